/*
 * Rectangle hit test, point distance, thousands grouping of integers and a keyboard poll over key
 * codes 1..191.
 */
#include "content/draw_helpers.h"

#include <cmath>
#include <cstdint>

#include "platform/input.h"

namespace velmora {

int PointInRect(int px, int py, int x, int y, int w, int h) {
  // The right and bottom edges are summed in 64 bits, so x + w near INT_MAX does not overflow.
  return (x <= px && static_cast<int64_t>(px) <= static_cast<int64_t>(x) + w && y <= py &&
          static_cast<int64_t>(py) <= static_cast<int64_t>(y) + h)
             ? 1
             : 0;
}

float Distance(float x1, float y1, float x2, float y2) {
  double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

std::string FormatThousands(int n) {
  // Widened before negating, so INT_MIN turns into 2147483648 rather than overflowing.
  int64_t v = n;
  bool neg = v < 0;
  if (neg) v = -v;
  std::string digits = std::to_string(v);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // For 7 digits, commas go before indexes 1 and 4: 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return neg ? "-" + out : out;
}

int AnyKeyHit() {
  for (int vk = 1; vk <= 191; ++vk)
    if (KeyHit(vk)) return 1;
  return 0;
}

}  // namespace velmora
