/*
 * Reads the site list: ReadUpgradesFile checks the opening tag, then turns each following
 * <upgrade> tag line into a TUpgradeDesc through ParseUpgradeLine, which reads every attribute
 * with the xml helpers.
 */
#include "village/upgrade_file.h"

#include <cmath>

#include "content/xml.h"
#include "core/stream.h"

namespace velmora {

namespace {

// A decimal attribute truncated toward zero (values beyond int clamp).
int TruncatedInt(std::string_view text) {
  float f = XmlStrToFloat(text);
  // A NaN reading maps to 0 instead of going through an undefined int conversion.
  if (std::isnan(f)) return 0;
  // 2147483520 is the largest float below 2^31; any value at or above it would overflow int(f), so
  // it saturates at the int maximum.
  if (f >= 2147483520.0f) return 2147483647;
  if (f <= -2147483648.0f) return -2147483647 - 1;
  // int() truncates toward zero: cx="60.9" gives 60 and "-3.7" gives -3.
  return int(f);
}

}  // namespace

TUpgradeDesc ParseUpgradeLine(std::string_view line) {
  TUpgradeDesc d;
  d.path = TagAttr(line, "path");
  d.x = XmlStrToFloat(TagAttr(line, "x"));
  d.y = XmlStrToFloat(TagAttr(line, "y"));
  d.cx = TruncatedInt(TagAttr(line, "cx"));
  d.cy = TruncatedInt(TagAttr(line, "cy"));
  d.px = XmlStrToInt(TagAttr(line, "px"));
  d.py = XmlStrToInt(TagAttr(line, "py"));
  d.type = TagAttr(line, "type");
  d.name = TagAttr(line, "name");
  d.level = XmlStrToInt(TagAttr(line, "level"));
  d.id = XmlStrToInt(TagAttr(line, "id"));
  d.parent = TagAttr(line, "parent");
  d.connected = XmlStrToInt(TagAttr(line, "connected"));
  d.cost = XmlStrToInt(TagAttr(line, "cost"));
  d.happiness = XmlStrToFloat(TagAttr(line, "happiness"));
  return d;
}

bool ReadUpgradesFile(TStream& stream, std::vector<TUpgradeDesc>& out, std::string* error) {
  if (TagName(ReadTagLine(stream)) != "upgrades") {
    if (error) *error = "The file does not begin with upgrades tag!";
    return false;
  }
  // Cleared only after the header passed, so a refused file leaves the caller's list as it was.
  out.clear();
  for (;;) {
    std::string line = ReadTagLine(stream);
    // An empty result from ReadTagLine ends the list, as does the first tag not named upgrade,
    // such as the closing </upgrades>.
    if (line.empty() || TagName(line) != "upgrade") break;
    out.push_back(ParseUpgradeLine(line));
  }
  // On success any earlier error text is wiped.
  if (error) error->clear();
  return true;
}

}  // namespace velmora
