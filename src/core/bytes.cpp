/*
 * Locale-free byte string helpers: ASCII case mapping, trimming, splitting and replacing, plus
 * number parsing and formatting. ParseInt and ParseFloat go through the 64-bit and double parsers
 * and then clamp to their narrower type, so all parsers share one trimming and validation path,
 * while formatting relies on std::to_chars.
 */
#include "core/bytes.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace velmora {

std::string Lower(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = static_cast<char>(LowerByte(static_cast<unsigned char>(c)));
  return r;
}

std::string Upper(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = static_cast<char>(UpperByte(static_cast<unsigned char>(c)));
  return r;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerByte(static_cast<unsigned char>(a[i])) != LowerByte(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The six C whitespace bytes; unlike isspace, the answer never changes with the locale.
static bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && IsBlank(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && IsBlank(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

// Every separator splits, so "a,,b" gives "a", "", "b", and an empty input gives one empty string:
// the result is never empty.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(sep, start);
    if (p == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      break;
    }
    out.emplace_back(s.substr(start, p - start));
    start = p + 1;
  }
  return out;
}

// substr clamps to the size of s, so a prefix longer than s compares unequal and gives false.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
  // An empty pattern would match at the same spot forever, so the text is returned unchanged.
  if (from.empty()) return std::string(s);
  std::string r;
  size_t start = 0;
  for (;;) {
    // Matches are replaced left to right without overlap because the search resumes after each
    // match: "aaa" with "aa" -> "b" gives "ba".
    size_t p = s.find(from, start);
    if (p == std::string_view::npos) break;
    r.append(s.substr(start, p - start));
    r.append(to);
    start = p + from.size();
  }
  r.append(s.substr(start));
  return r;
}

static std::string_view TrimView(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && IsBlank(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && IsBlank(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

int64_t ParseInt64(std::string_view s, int64_t fallback, bool* ok) {
  s = TrimView(s);
  bool neg = false;
  size_t i = 0;
  // A lone sign leaves nothing to read and fails like an empty string.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i >= s.size()) {
    if (ok) *ok = false;
    return fallback;
  }
  const int64_t lim = std::numeric_limits<int64_t>::max();
  int64_t v = 0;
  bool sat = false;
  for (; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < '0' || c > '9') {
      if (ok) *ok = false;
      return fallback;
    }
    if (!sat) {
      // v * 10 + d stays within int64 exactly when v is at most (max - d) / 10; once past that,
      // the loop only checks that the remaining characters are digits, so "-9223372036854775808"
      // ends at the int64 minimum.
      if (v > (lim - (c - '0')) / 10) sat = true;
      else v = v * 10 + (c - '0');
    }
  }
  if (ok) *ok = true;
  if (sat) return neg ? std::numeric_limits<int64_t>::min() : lim;
  return neg ? -v : v;
}

int ParseInt(std::string_view s, int fallback, bool* ok) {
  bool good = false;
  int64_t v = ParseInt64(s, fallback, &good);
  if (ok) *ok = good;
  if (!good) return fallback;
  // A value that parsed fine but does not fit an int is held at the int ends: "3000000000" gives
  // INT_MAX.
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

double ParseDouble(std::string_view s, double fallback, bool* ok) {
  s = TrimView(s);
  // std::from_chars does not accept a leading plus, so it is dropped here; the whole trimmed text
  // must be consumed, so "1.5x" fails.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  double v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (s.empty() || res.ptr != s.data() + s.size() || (res.ec != std::errc() && res.ec != std::errc::result_out_of_range)) {
    if (ok) *ok = false;
    return fallback;
  }
  if (ok) *ok = true;
  return v;
}

float ParseFloat(std::string_view s, float fallback, bool* ok) {
  bool good = false;
  double v = ParseDouble(s, fallback, &good);
  if (ok) *ok = good;
  if (!good) return fallback;
  // Doubles beyond the float range, infinity included, are held at plus or minus the largest
  // float, so "1e39" gives FLT_MAX.
  if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
  if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::max();
  return static_cast<float>(v);
}

std::string IntToStr(int64_t v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string FloatToStr(float v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

}  // namespace velmora
