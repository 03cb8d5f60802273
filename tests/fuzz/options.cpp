// Fuzz target: the options.dat reader. Every value read lands in range.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "menus/options.h"

using namespace velmora;

static void Check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TOptionsValues v;
  TOptionsParse res = ParseOptions(data, size, v, 1);
  // BAD is returned exactly when the input is shorter than 14 bytes. Any input of 14 bytes or more
  // must get some other result, whatever its content.
  Check((res == TOptionsParse::BAD) == (size < 14));
  for (float f : {v.sound, v.music, v.sens}) Check(std::isfinite(f) && f >= 0 && f <= 1);
  for (int b : {v.fullScreen, v.wideScreen, v.customCursor}) Check(b == 0 || b == 1);
  // A refused input leaves the values equal to a default-built TOptionsValues.
  if (res == TOptionsParse::BAD) Check(v == TOptionsValues());
  std::vector<uint8_t> out = SerializeOptions(v);
  Check(out.size() == 15);
  TOptionsValues back;
  // Whatever was read writes out as 15 bytes, and those bytes must read back as OK with equal
  // values.
  Check(ParseOptions(out.data(), out.size(), back, 0) == TOptionsParse::OK && back == v);
  return 0;
}
