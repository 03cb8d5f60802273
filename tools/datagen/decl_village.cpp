#include "decl_util.h"

namespace velmora::datagen {

void DeclareVillage(Manifest& m) {}

}  // namespace velmora::datagen
