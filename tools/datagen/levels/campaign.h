// The campaign: 67 designed levels. The design table (campaign_table.cpp)
// says for every level what it teaches or asks; the builder
// (level_build.cpp) turns a row into the level's files with the game's own
// level writers; level_art.cpp draws the decorations, obstacle pictures and
// the level-select icons.
#pragma once

#include <string>
#include <vector>

#include "game/level_writer.h"
#include "manifest.h"

namespace velmora::datagen {

// Decoration themes: which props stand on the stage.
enum class Theme { Oasis, Workshop, Dunes, Ruins, EvilDesert, Pines, IceCave, Aurora, Frozen, EvilSnow };

// One row of the design table. Everything not set stays off.
struct LevelSpec {
  int num = 0, stage = 0;
  int type = 1;          // 1, 10, 100 clear; 2, 20, 200 release then clear; 4 clear with waves
  int colours = 3;       // colours used by the starting blocks (1 .. type's range)
  int time = 90000;      // level length, ms
  std::string shape;     // starting pile: one digit per column (9 columns), the column's height
  int armour1 = 0;       // blocks with one armour plate
  int armour2 = 0;       // blocks with two (gold)
  int armour3 = 0;
  int gentime = 0;       // waves: ms between announcements
  int release = 0;       // waves: creatures to release (types 2, 20, 200, 4)
  int parazite = 0;      // waves may bring parasites
  int parasites = 0;     // parasites already on the stage
  std::vector<int> bonuses;  // bonus kinds placed on the pile (1 explosion ... 8 ray)
  int chest_money = 0;       // coins in chests (bonus kinds 2 and 3)
  int boss = 0;              // boss kind 1..7 (0 none)
  double boss_scale = 0;     // its body scale (0: sized to the gap it stands in)
  double floor_dy = 0;       // moving floor speed (negative rises)
  std::vector<int> trolleys;  // stay of each trolley, ms
  std::string trolley_shape;  // per trolley, blocks: digits = rows in the bin (e.g. "21": 5 then 4)
  int brick_rows = 0, brick_hp = 0;
  int obstacles = 0, obstacle_hp = 0, parasite_obstacle = 0;
  int obstacle_id = 1;       // id of the first obstacle
  int moving = 0;            // moving statics on paths (0, 1 or 2)
  int water = 0;             // y of the water surface (0: no water)
  Theme theme = Theme::Oasis;
  uint32_t seed = 1;         // colour layout
  std::string note;          // what is new or hard about the level
};

// The 67 rows of the campaign, level 1 first.
const std::vector<LevelSpec>& CampaignTable();

// Builds the files of one level from its row.
TLevelFilesDesc BuildLevel(const LevelSpec& s);

// Declares the level archives (data/levels/levelNNN.lvl), the decoration
// and obstacle pictures and the level-select icons.
void DeclareLevels(Manifest& m);

// The decoration and obstacle pictures a theme uses (level_art.cpp).
struct DecoPic {
  std::string path;
  int w, h;
};
std::string DecoPath(const std::string& name, bool snow);
void DeclareLevelArt(Manifest& m);
void DeclareLevelIcons(Manifest& m, const std::vector<TLevelFilesDesc>& levels);

}  // namespace velmora::datagen
