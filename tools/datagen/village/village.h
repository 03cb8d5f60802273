// Both villages as the generator lays them out: the building sites with
// their pictures, the walk graph and the walkability picture. One table per
// village feeds upgrades.xml, the site pictures, the node file and the
// walkability picture, so that they always agree.
#pragma once

#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

namespace velmora::datagen {
class Manifest;
}

namespace velmora::datagen::village {

// The classes of upgrades.xml.
enum class Kind { Hut, Hut2, Hut3, Tavern, Center, Market, School, Telescope, Tower, Road, Road2, Bridge };
const char* KindName(Kind k);

struct Pt {
  double x = 0, y = 0;
};

struct Site {
  std::string name;
  Kind kind = Kind::Hut;
  std::string parent;  // "" or the name of the site this one extends or replaces
  int connected = 0;
  int level = 0;
  int cost = 0;
  int x = 0, y = 0, w = 0, h = 0;  // picture rectangle in village coordinates
  int cx = 0, cy = 0;              // centre, relative to (x, y)
  int px = 0, py = 0;              // chimney mouth, relative to (x, y); 0,0 = none
  Pt door;                         // door node (village coordinates); enterable classes only
  std::vector<Pt> road;            // roads and pavings: the track, door end first
  unsigned seed = 1;               // variation of the picture
};

struct Node {
  int x = 0, y = 0, radius = 10;
  float cost = 1;
  std::string owner;  // "", a site name, "<site>_door" or "a,b"
};

struct Graph {
  std::vector<Node> nodes;                 // ID = index + 1
  std::vector<std::pair<int, int>> links;  // node IDs, each pair once
};

struct Village {
  bool snow = false;
  std::string dir;         // "data/img/villages/desert/"
  std::string upgrades_path, nodes_path, walkability_path;
  std::vector<Site> sites;
  Graph graph;
  int walk_offset = 0;     // walkability picture x = village x + walk_offset
  int walk_w = 0, walk_h = 600;
  std::vector<int> camp;   // camp node IDs
  std::vector<Pt> anchors; // story points the graph must reach
};

const Village& Desert();
const Village& Snow();

// upgrades.xml in the exact line grammar the game reads.
std::string UpgradesXml(const Village& v);
// The node file bytes, written by the game's own writer ("" and `error` when
// the graph cannot be stored).
std::string NodesFile(const Graph& g, std::string* error);
// Checks the village for the rules the game and the story rely on; returns
// every fault found (empty when sound).
std::vector<std::string> CheckVillage(const Village& v);

// Painting.
enum class Layer { Main, Shadow, Over, Light, Light2, Banner };
// True when the site has a picture for this layer.
bool HasLayer(const Site& s, bool snow, Layer l);
// Paints one layer of a site's picture at the origin (w x h of the site).
void PaintSite(cairo_t* cr, const Site& s, bool snow, Layer l);
// A picture of a class for the build dialog and the menus (w x h, clean alpha).
void PaintIcon(cairo_t* cr, Kind k, bool snow, int w, int h);
// The walkability picture.
void PaintWalkability(cairo_t* cr, const Village& v);

// The ground pictures, painted in village coordinates (the sky left clear).
void PaintDesertBackdrop(cairo_t* cr);
void PaintSnowBackdrop(cairo_t* cr);
// The snow village's foreground bridge (IMAGE_SNOW_BRIDGE).
void PaintSnowBridge(cairo_t* cr, int w, int h);

// Declares every site picture, the walkability pictures, both upgrade lists
// and both node files.
void DeclareSites(Manifest& m);
// Review pictures (every site in every state, both villages whole) into dir.
bool WriteVillageSheets(const Manifest& m, const std::string& dir);

}  // namespace velmora::datagen::village
