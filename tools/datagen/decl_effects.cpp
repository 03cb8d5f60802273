#include "decl_util.h"

namespace velmora::datagen {

void DeclareEffects(Manifest& m) {}

}  // namespace velmora::datagen
