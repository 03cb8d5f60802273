// Maths in degrees, computed in double and returned as float.
#pragma once

#include <cmath>

namespace velmora {

constexpr double DEG_TO_RAD = 3.14159265358979323846 / 180.0;

inline float Sin(float deg) { return (float)std::sin(deg * DEG_TO_RAD); }
inline float Cos(float deg) { return (float)std::cos(deg * DEG_TO_RAD); }
inline float Tan(float deg) { return (float)std::tan(deg * DEG_TO_RAD); }
inline float ASin(float v) { return (float)(std::asin((double)v) / DEG_TO_RAD); }
inline float ACos(float v) { return (float)(std::acos((double)v) / DEG_TO_RAD); }
inline float ATan(float v) { return (float)(std::atan((double)v) / DEG_TO_RAD); }
// Angle of (x, y) in degrees, -180..180.
inline float ATan2(float y, float x) { return (float)(std::atan2((double)y, (double)x) / DEG_TO_RAD); }
inline float Sqr(float v) { return (float)std::sqrt((double)v); }
inline float Exp(float v) { return (float)std::exp((double)v); }

}  // namespace velmora
