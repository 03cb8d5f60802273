// Fixed facts of the two villages that the game's code relies on and the
// data must honour: where each village's files are, the camp nodes, the
// points the story sends villagers to, the site names the story builds.
// The data generator includes this header too, so the two cannot drift.
#pragma once

#include <array>
#include <string_view>

namespace velmora {

// Village kinds (also the island number).
inline constexpr int kVillageDesert = 1, kVillageSnow = 2;

struct TVillageFiles {
  std::string_view folder;       // "data/img/villages/desert"
  std::string_view upgrades;     // the site list
  std::string_view nodes;        // the walk graph
  std::string_view walkability;  // where a carried villager may be dropped
  std::string_view polyanim;     // polygon animations
  int walkabilityOffsetX;        // picture x = village x + this
};

inline constexpr TVillageFiles kDesertFiles = {
    "data/img/villages/desert", "data/img/villages/desert/upgrades.xml", "data/img/villages/desert/nodes1.dat",
    "data/img/villages/desert/walkability.jpg", "data/img/villages/desert/polyanim.xml", 0};
inline constexpr TVillageFiles kSnowFiles = {
    "data/img/villages/snow", "data/img/villages/snow/upgrades.xml", "data/img/villages/snow/nodes2.dat",
    "data/img/villages/snow/walkability.jpg", "data/img/villages/snow/polyanim.xml", 374};

// The files of kind 1 or 2 (anything else: the desert's).
inline constexpr const TVillageFiles& VillageFiles(int kind) { return kind == kVillageSnow ? kSnowFiles : kDesertFiles; }

// Nodes around the camp fire where homeless villagers wait; plain nodes.
inline constexpr std::array<int, 9> kDesertCampNodes = {20, 21, 22, 23, 24, 25, 33, 37, 38};
inline constexpr std::array<int, 6> kSnowCampNodes = {5, 30, 57, 58, 59, 60};

// Camp fires (village coordinates).
struct TVillagePoint {
  float x, y;
  std::string_view what;
  std::string_view owner = "";  // the site a node there belongs to ("" = plain)
};
inline constexpr TVillagePoint kDesertCampFire = {470, 390, "camp fire"};
inline constexpr TVillagePoint kSnowCampFire = {509, 373, "camp fire"};

// Points the story walks villagers to: each needs a graph node within
// kAnchorReach, walkable when its owner stands.
inline constexpr float kAnchorReach = 20;
inline constexpr std::array<TVillagePoint, 13> kDesertAnchors = {{
    {255, 125, "cave mouth"},
    {425, 365, "fire side"},
    {450, 350, "fire side"},
    {275, 126, "return point"},
    {245, 140, "return point"},
    {445, 555, "portal point"},
    {468, 535, "portal point"},
    {255, 116, "escape point"},
    {60, 380, "left field"},
    {80, 380, "left field"},
    {-80, 170, "airship dock", "bridge"},
    {-100, 170, "airship dock", "bridge"},
    {400, 300, "celebration"},
}};
inline constexpr std::array<TVillagePoint, 10> kSnowAnchors = {{
    {290, 190, "cave mouth"},
    {115, 148, "tower door", "tower01_door"},
    {-100, 250, "guides' arrival"},
    {-70, 250, "guides' arrival"},
    {60, 140, "guides' point"},
    {80, 140, "guides' point"},
    {-270, 330, "wreck (the wizard)"},
    {250, 350, "strangers"},
    {285, 355, "strangers"},
    {320, 350, "strangers"},
}};

// Site names the story relies on.
inline constexpr std::string_view kDesertBridgeSite = "bridge";  // class bridge; PLAY waits for it at stage 15
inline constexpr std::string_view kSnowTowerSite = "tower01";    // class tower; built by the story

}  // namespace velmora
