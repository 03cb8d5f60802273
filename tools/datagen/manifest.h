// The identifier manifest: every picture, strip, effect and data file of the
// picture side with its kind, scope, file and geometry. It writes "res.xml"
// together with the fonts, sounds and music that the media side declares.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "manifest_types.h"

namespace velmora::datagen {

// Paints one cell (frame) of a picture into a w x h area at the origin.
using Painter = std::function<void(cairo_t* cr, int frame, int w, int h)>;

enum class Format { Png, Jpeg, JpegMasked };

struct Pic {
  std::string id, scope, path;
  int w = 0, h = 0;
  int frames = 0;  // 0: a plain image; >= 1: an animimage strip of that many cells
  int animspeed = -1;
  bool midhandle = false;
  int hx = 0, hy = 0;
  Format format = Format::Png;
  int quality = 90;
  Painter paint;

  // Fluent set-up, so one line declares one picture.
  Pic& Strip(int n, int speed = -1) { frames = n; animspeed = speed; return *this; }
  Pic& Mid() { midhandle = true; return *this; }
  Pic& Handle(int x, int y) { hx = x; hy = y; return *this; }
  Pic& Jpeg(int q = 88) { format = Format::Jpeg; quality = q; return *this; }
  Pic& Masked(int q = 90) { format = Format::JpegMasked; quality = q; return *this; }
  Pic& Paint(Painter p) { paint = std::move(p); return *this; }

  // Strip layout: a grid of cells in row-major order, at most 2048 px wide.
  int Columns() const;
  int Rows() const;
  int SheetWidth() const { return w * Columns(); }
  int SheetHeight() const { return h * Rows(); }
  // Paints the whole sheet (all cells) into a new surface.
  cairo_surface_t* Render() const;
};

struct EffectDef {
  std::string id, scope, path;
  std::string xml;  // the whole effect file
};

// A data file written as it stands (polygon animations, log.xsl, ...).
struct DataFile {
  std::string path;
  std::string bytes;
};

class Manifest {
 public:
  Pic& Image(const std::string& id, const std::string& scope, const std::string& path, int w, int h);
  EffectDef& Effect(const std::string& id, const std::string& scope, const std::string& path,
                    const std::string& xml);
  void File(const std::string& path, const std::string& bytes);
  // A picture the game loads by path, not through res.xml (splash logo).
  Pic& Loose(const std::string& path, int w, int h);

  std::vector<Pic> pics;
  std::vector<Pic> loose_pics;
  std::vector<EffectDef> effects;
  std::vector<DataFile> files;
  std::vector<ResEntry> media;  // fonts, sounds and music of the media side
  std::vector<std::string> faults;  // data faults found while declaring; generation fails on any

  const Pic* FindPic(const std::string& id) const;
  // Every record of res.xml in file order.
  std::vector<ResEntry> Records() const;
  std::string ResXml() const;
};

// The scopes in load order.
extern const char* const kScopes[7];

// Declarations, one per area of the game.
void DeclareInterface(Manifest& m);  // loading screen, cursors, GUI parts, dialogs
void DeclareGame(Manifest& m);       // the puzzle screen
void DeclareVillage(Manifest& m);    // both villages, trophies
void DeclareMenus(Manifest& m);      // main menu, map, level select, scores
void DeclareComics(Manifest& m);
void DeclareEffects(Manifest& m);    // particle pictures and effect files
void DeclarePolyAnims(Manifest& m);  // polygon animation files
void DeclareExtras(Manifest& m);     // log.xsl, splash configuration
void DeclareCrane(Manifest& m);      // crane bodies (cable, handle) and the cable band
void DeclareMenuWorld(Manifest& m);  // data/world/menu.xml, the main menu's physics scene
void DeclareCredits(Manifest& m);    // the credits picture and the closing picture

// Builds the whole manifest (pictures, effects, files and media records).
Manifest BuildManifest();

// Writes the picture side under root (pictures, effects, files, res.xml,
// icon, splash logo). Returns false after printing on stderr.
bool GenerateArt(const Manifest& m, const std::string& root, int jobs);
// Draws every picture (or those whose identifier or path contains `filter`).
bool WriteContactSheet(const Manifest& m, const std::string& out_png, const std::string& filter = "",
                       int cell = 200);
// One PNG sheet per group of pictures plus README.md and the loading mock
// into `dir`; the group of a picture comes from its folder (SheetGroup).
bool WriteContactSheets(const Manifest& m, const std::string& dir, int cell = 160);
std::string SheetGroup(const std::string& path);
bool WriteIcon(const std::string& path);
bool WriteLoadingMock(const Manifest& m, const std::string& out_png);

}  // namespace velmora::datagen
