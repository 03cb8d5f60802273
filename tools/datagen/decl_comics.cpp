#include "decl_util.h"

namespace velmora::datagen {

void DeclareComics(Manifest& m) {}

}  // namespace velmora::datagen
