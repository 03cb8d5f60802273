// Stand-in for the fonts, sounds, music and text tables while their
// generator sources are not in the tree yet (left out of the build as soon
// as tools/datagen/audio/ has sources).
#include "media.h"

namespace velmora::datagen {

void DeclareMedia(std::vector<ResEntry>&) {}

bool GenerateMedia(const std::string&, int) { return true; }

}  // namespace velmora::datagen
