#include <cstdio>

#include "demos/demos.h"

namespace velmora {

int RunEffectsDemo(const std::vector<std::string>& args) {
  std::fprintf(stderr, "this view is not built yet\n");
  return 1;
}

}  // namespace velmora
