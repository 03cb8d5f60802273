// The village data check: reads a village's site list, walk graph,
// walkability picture and site pictures with the game's own readers and
// says everything that would break the game (a parent that does not exist,
// a door missing, a node in the water, a site nobody can reach ...).
// Every message names the village and the site or node concerned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pixmap.h"
#include "village/upgrade_file.h"
#include "village/walk_graph.h"

namespace velmora {

// One village's data as the check sees it.
struct TVillageData {
  int kind = 1;                       // 1 desert, 2 snow
  std::vector<TUpgradeDesc> sites;    // the site list in file order
  TWalkGraph graph;
  std::vector<uint8_t> graphBytes;    // the graph file as stored
  TPixmapRef walkability;             // none when missing
  int walkabilityOffsetX = 0;         // picture x = village x + this
  // Per site: the main picture opens (-1: it does not) and how many of its
  // pixels have alpha above 100.
  std::vector<int> opaquePixels;
};

// Reads village `kind` through the data files (loose or archived). False
// (and `error`) when the site list or the graph cannot be read at all;
// missing pictures are left for the check to report.
bool LoadVillageData(int kind, TVillageData& out, std::string& error);

// Everything wrong with `d`; empty when it passes.
std::vector<std::string> CheckVillageData(const TVillageData& d);

}  // namespace velmora
