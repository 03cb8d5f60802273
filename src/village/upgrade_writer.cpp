// The site list writer and the class table (core only: the data generator
// compiles this file in).
#include <cmath>

#include "core/bytes.h"
#include "village/upgrade_file.h"

namespace velmora {

namespace {

// Bytes that would break the line grammar become '_'.
std::string Clean(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == ' ' || c == '"' || c == '<' || c == '>' || c == '=' || (unsigned char)c < 32) c = '_';
  return out;
}

std::string Attr(const char* key, std::string_view value) {
  // Each attribute carries its own leading blank as key="value", so the pieces concatenate
  // directly after the tag name.
  return std::string(" ") + key + "=\"" + Clean(value) + "\"";
}
std::string AttrI(const char* key, int v) { return Attr(key, IntToStr(v)); }
// NaN or infinite floats are written as 0 so the file always holds a number.
std::string AttrF(const char* key, float v) { return Attr(key, std::isfinite(v) ? FloatToStr(v) : "0"); }

}  // namespace

int UpgradeCapacity(std::string_view type) {
  if (type == kUpgradeHut) return 2;
  if (type == kUpgradeHut2) return 3;
  if (type == kUpgradeHut3) return 4;
  if (type == kUpgradeTavern) return 5;
  // Any other class, including an empty or misspelled type, gets the default 4.
  return 4;
}

bool IsHutClass(std::string_view type) {
  return type == kUpgradeHut || type == kUpgradeHut2 || type == kUpgradeHut3;
}

std::string WriteUpgradesFile(const std::vector<TUpgradeDesc>& sites) {
  std::string out = "<upgrades>\n";
  for (const TUpgradeDesc& s : sites) {
    // All fifteen attributes are written in a fixed order whether set or not; a default record
    // writes zeros and empty strings.
    out += "<upgrade" + Attr("path", s.path) + AttrF("x", s.x) + AttrF("y", s.y) + AttrI("cx", s.cx) +
           AttrI("cy", s.cy) + AttrI("px", s.px) + AttrI("py", s.py) + Attr("type", s.type) +
           Attr("name", s.name) + AttrI("level", s.level) + AttrI("id", s.id) + Attr("parent", s.parent) +
           AttrI("connected", s.connected) + AttrI("cost", s.cost) + AttrF("happiness", s.happiness) + "/>\n";
  }
  out += "</upgrades>\n";
  return out;
}

}  // namespace velmora
