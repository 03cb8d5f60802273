#include "decl_util.h"

namespace velmora::datagen {

void DeclareMenus(Manifest& m) {}

}  // namespace velmora::datagen
