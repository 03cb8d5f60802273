// Number conversions shared by every subsystem.
#pragma once

#include <climits>

namespace velmora {

// Float to int, truncating toward zero. NaN gives 0 and values beyond the
// int range are held at its ends (a plain cast would be undefined there):
// data files and long runs may hold anything.
inline int SaturatingTrunc(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483648.0f) return INT_MAX;
  if (v <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace velmora
