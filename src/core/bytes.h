// Byte strings: text is std::string of bytes, one byte one character 0-255.
// Helpers here never depend on the C locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// ASCII-only case mapping (bytes >= 128 are left alone).
inline unsigned char LowerByte(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
inline unsigned char UpperByte(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
std::string Lower(std::string_view s);
std::string Upper(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string Trim(std::string_view s);
std::vector<std::string> Split(std::string_view s, char sep);
bool StartsWith(std::string_view s, std::string_view prefix);
std::string Replace(std::string_view s, std::string_view from, std::string_view to);

// Locale-independent number parsing. Leading and trailing blanks are
// allowed; on anything else `ok` (when given) is false and the fallback is
// returned. Integers saturate instead of overflowing.
int ParseInt(std::string_view s, int fallback = 0, bool* ok = nullptr);
int64_t ParseInt64(std::string_view s, int64_t fallback = 0, bool* ok = nullptr);
float ParseFloat(std::string_view s, float fallback = 0.0f, bool* ok = nullptr);
double ParseDouble(std::string_view s, double fallback = 0.0, bool* ok = nullptr);

// Locale-independent formatting.
std::string IntToStr(int64_t v);
// Shortest text that reads back as the same float ("1", "0.5", "-3.25").
std::string FloatToStr(float v);

}  // namespace velmora
