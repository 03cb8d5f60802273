// Fonts, sounds, music and text tables of the data set. The picture side of
// the generator calls these; they live in fonts/, audio/ and text/.
#pragma once

#include <string>
#include <vector>

#include "manifest_types.h"

namespace velmora::datagen {

// Appends the "res.xml" records of every font, sound and music track.
void DeclareMedia(std::vector<ResEntry>& out);

// Writes every font, sound, music track and text table under `root` (the
// game root: files go to root + "/" + ResEntry::path and to root +
// "/data/lang/..."). Uses up to `jobs` threads. Returns false after printing
// a message on stderr when something could not be made.
bool GenerateMedia(const std::string& root, int jobs);

}  // namespace velmora::datagen
