// Shared between the parts of the data-set generator: one resource record
// of "res.xml" as the generator declares it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velmora::datagen {

struct ResEntry {
  std::string kind;   // "image", "animimage", "bmfont", "effect", "sound", "music"
  std::string id;     // full identifier, e.g. "SOUND_BT_CLICK"
  std::string scope;  // "Init", "Menu", "Map", "Village", "Village2", "Music", "Comics"
  std::string path;   // file path relative to the game root, lower case, forward slashes
  // Further attributes written verbatim on the record, e.g. {"loop","1"}.
  std::vector<std::pair<std::string, std::string>> attrs;
};

}  // namespace velmora::datagen
