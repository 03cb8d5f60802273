// The site list of a village, "upgrades.xml": one line per building site,
// read with the line tag reader.
//
//   <upgrades>
//   <upgrade path="data/img/villages/desert/hut1.png" x="540" y="170" cx="60" cy="75" px="88" py="12"
//            type="hut" name="hut1" level="1" id="1" parent="" connected="0" cost="100" happiness="0"/>
//   ...
//   </upgrades>
//
// (each <upgrade .../> on one line). The first tag line must be <upgrades>
// (a declaration or a self-closing <upgrades/> is refused); reading stops at
// the first tag line that is not an <upgrade>. Blank lines, one-line
// comments and closing tags are skipped. A missing attribute reads as "" or 0.
//
// The writer (upgrade_writer.cpp) depends on core only, so the data
// generator compiles it in; the reader needs the content layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TStream;

// Site classes ("type").
inline constexpr std::string_view kUpgradeHut = "hut", kUpgradeHut2 = "hut2", kUpgradeHut3 = "hut3",
                                  kUpgradeTavern = "tavern", kUpgradeCenter = "center",
                                  kUpgradeMarket = "market", kUpgradeSchool = "school",
                                  kUpgradeTelescope = "telescope", kUpgradeTower = "tower",
                                  kUpgradeRoad = "road", kUpgradeRoad2 = "road2", kUpgradeBridge = "bridge";

// One <upgrade> line, as stored.
struct TUpgradeDesc {
  std::string path;   // main picture, working-folder path ("data/img/villages/desert/hut1.png")
  float x = 0, y = 0; // top-left of every picture of the site
  int cx = 0, cy = 0; // building centre relative to (x, y) (read as decimals, truncated)
  int px = 0, py = 0; // chimney mouth relative to (x, y); 0,0 = none
  std::string type;   // class (see above)
  std::string name;   // unique site name
  int level = 0;      // first offered in stage level + 1
  int id = 0;         // running number; informative
  std::string parent; // site this one extends (connected) or replaces, or ""
  int connected = 0;  // 1: built together with its parent
  int cost = 0;       // coins (also added to the score)
  float happiness = 0;// kept, unused

  bool operator==(const TUpgradeDesc&) const = default;
};

// How many villagers a site of this class houses or serves: hut 2, hut2 3,
// hut3 4, tavern 5, anything else 4.
int UpgradeCapacity(std::string_view type);
// Homes: hut, hut2, hut3.
bool IsHutClass(std::string_view type);

// The file text: "<upgrades>", one line per site with all fifteen
// attributes, "</upgrades>", LF line ends. Values that would break the line
// grammar (blanks, quotes, angle brackets) have those bytes turned into '_'.
std::string WriteUpgradesFile(const std::vector<TUpgradeDesc>& sites);

// Reads a site list. False when the first tag line is not <upgrades>
// (`error` then holds the reason; `out` is untouched). Lines after it are
// read until the first tag line that is not <upgrade> or the end.
bool ReadUpgradesFile(TStream& stream, std::vector<TUpgradeDesc>& out, std::string* error = nullptr);
// One <upgrade ...> tag line into a record (missing attributes 0 / "").
TUpgradeDesc ParseUpgradeLine(std::string_view line);

}  // namespace velmora
