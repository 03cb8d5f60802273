// Writers of the level files: the description, the world, the floor, the
// trolleys, the blocks, the wall bricks, the path and the ".lvl" archive
// that holds them. The data generator builds the campaign with them and
// the tests build fixture levels with them, so every file the game reads
// and every file we make comes from one grammar.
//
// Every attribute is always written (an absent attribute reads as 0, which
// for `scale` or `alpha` means an invisible picture). Text files are one
// element per line with LF line ends; numbers never depend on the locale.
// This file depends on core and the archive constants only, so the data
// generator compiles it in directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// Numbers as the level files write them: integers plain, other values with
// at most three decimals and no trailing zeros ("282.4", "-0.012", "100").
std::string LevelNum(double v);

// --- description (levelNNN.xml) -------------------------------------------

struct TLevelParamsDesc {
  int num = 1;
  int stage = 1;
  int time = 90000;      // ms
  int gentime = 0;       // ms between waves (wave types only)
  int parazite = 0;      // 1: waves may bring parasites
  int gametype = 1;      // 1, 10, 100, 2, 20, 200 or 4
  int blocks = 0;        // creatures to release (types 2, 20, 200, 4)
  int water = 0;
  int waterlevel = 100;  // y of the water surface
  std::string tileset = "desert";
};

// One decoration picture.
struct TLevelImageDesc {
  std::string path;  // image file path (not a resource id)
  int layer = 0;     // 0 behind the blocks, 1-4 in front
  int floor = 0;     // 1: rides on the moving floor
  int x = 0, y = 0;
  double scale = 1, alpha = 1, angle = 0;
  int obstacle = 0;  // links it to the breakable statics of that id
};

struct TLevelDescription {
  TLevelParamsDesc params;
  std::vector<TLevelImageDesc> images;
};

std::string WriteLevelDescription(const TLevelDescription& d);

// --- world (levelNNN_world.xml, the physics line form) ---------------------

struct TStaticDesc {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double friction = 0.5;
  double radius = 4;
  int path = 0;      // moving static: path id of the _path.dat nodes
  int obstacle = 0;  // breakable obstacle id
  int hp = 0;        // obstacle hit points (0: the default)
  int parazite = 0;  // 1: parasite surface
};

struct TParticleDesc {
  std::string name;
  double x = 0, y = 0, mass = 1, friction = 0.75, radius = 8;
  int static_ = 0;
};

struct TConstraintDesc {
  std::string name, particle1, particle2;
  double length = 0;  // 0: written as the distance of the two particles
  double stiffness = 1;
  std::string type = "pull-push";
};

struct TGroupDesc {
  std::string name = "group";
  bool collisions = true, selfcollision = false;
  std::vector<TParticleDesc> particles;
  std::vector<TConstraintDesc> constraints;
};

struct TWorldDesc {
  double gravity = 100;
  int iterations = 1;
  double timestep = 0.05;
  std::vector<TGroupDesc> groups;  // written before the statics
  std::vector<TStaticDesc> statics;
};

std::string WriteWorld(const TWorldDesc& w);

// --- moving floor (levelNNN_floor.xml) --------------------------------------

struct TFloorDesc {
  double dy = 0;  // px per frame unit; negative rises
  // Each element must also be a static of the world with the same numbers;
  // the first is the drawing reference.
  std::vector<TStaticDesc> elements;
};

std::string WriteFloor(const TFloorDesc& f);

// --- trolleys (levelNNN_trolley.xml) ----------------------------------------

// Stay of each trolley in ms, in order; trolley ids are 1 .. n.
std::string WriteTrolleys(const std::vector<int>& stays);

// --- blocks (levelNNN_blocks.xml) -------------------------------------------

struct TBlockDesc {
  int cls = 1;          // colour c x 10^armour, 8 parasite, 9 bonus, 11 boss
  int boss_class = 0;   // for class 11
  int money = 0;        // coins of a chest
  int bonus_class = 0;  // for class 9
  double scale = 0.55;
  int trolley = 0;      // 0 free; k loaded into trolley k (parked position)
  double cx = 0, cy = 0;
  // static flag of upleft, upright, downleft, downright, center.
  std::array<int, 5> pinned{0, 0, 0, 0, 0};
};

// Half the distance between the corner particles of a block of `scale`.
inline double BlockHalfSize(double scale) { return 32.0 * scale; }
std::string WriteBlocks(const std::vector<TBlockDesc>& blocks);

// --- wall bricks (levelNNN_bricks.xml) --------------------------------------

struct TBrickCellDesc {
  int hp = 40;
  int empty = 0;
};

// The 8 x 8 wall, [column][row], row 0 at the top. Every cell starts as a
// 40 hp brick, as the game's wall does.
struct TBrickWallDesc {
  std::array<std::array<TBrickCellDesc, 8>, 8> cell;
  // Leaves only the lowest `rows` rows as bricks of `hp`; the rows above
  // become empty placeholders.
  void KeepLowerRows(int rows, int hp);
};

// In the layout of the wall's own save: "<bricks>", one node per cell from
// the last column to the first and, within a column, the last row to the
// first, each indented by three spaces, then "</bricks>".
std::string WriteBricks(const TBrickWallDesc& wall);

// --- path (levelNNN_path.dat) -----------------------------------------------

struct TPathNodeDesc {
  int32_t _id = 0;  // unique, non-zero
  int32_t id = 0;   // path id of the statics
  int32_t x = 0, y = 0;
  int32_t turn = 0;
  float speed = 0;  // px per frame unit when leaving this node
  int32_t nxt_id = 0, prev_id = 0;
};

// "path\r\n", the count, then 32 bytes per node. No nodes gives the 10-byte
// empty path.
std::vector<uint8_t> WritePath(const std::vector<TPathNodeDesc>& nodes);

// --- the level archive (levelNNN.lvl) ---------------------------------------

struct TLevelArchiveMember {
  std::string name;  // full path, lower case
  std::vector<uint8_t> data;
};

// An archive in the data archive's layout (count, 108-byte records with the
// shared name offset, bodies in directory order). Names are lower-cased and
// padded; a name longer than 100 characters is cut, as the packer cuts it.
std::vector<uint8_t> WriteLevelArchive(const std::vector<TLevelArchiveMember>& members);

// A whole level. Optional members are written only when present (a missing
// floor, brick or trolley member is logged once by the game and means "none").
struct TLevelFilesDesc {
  TLevelDescription description;
  TWorldDesc world;
  bool has_floor = false;
  TFloorDesc floor;
  bool has_bricks = false;
  TBrickWallDesc bricks;
  bool has_trolleys = false;
  std::vector<int> trolleys;
  std::vector<TBlockDesc> blocks;
  std::vector<TPathNodeDesc> path;
};

// "data/levels/level" + three digits (+ suffix), e.g. LevelMemberName(7, "_world.xml").
std::string LevelMemberName(int num, const std::string& suffix);
// The members in the recommended order: .xml, _world, _floor, _bricks,
// _trolley, _blocks, _path. The level number is params.num.
std::vector<TLevelArchiveMember> LevelMembers(const TLevelFilesDesc& level);
std::vector<uint8_t> WriteLevel(const TLevelFilesDesc& level);

}  // namespace velmora
