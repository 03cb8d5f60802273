#include "decl_util.h"

namespace velmora::datagen {

void DeclarePolyAnims(Manifest& m) {}

}  // namespace velmora::datagen
