// Polygon animation files: parts of background pictures that sway gently
// (palm crowns, the sea, waterfalls, banners on the menu scene).
#include <cstdio>

#include "decl_util.h"

namespace velmora::datagen {

namespace {

struct Placed {
  std::string id;
  double x, y, w, h;  // where the picture's top-left lands on the canvas, and its size
};

struct Corner {
  double x, y;       // canvas position
  double ax, ay;     // ellipse radii
  double speed, angle;
};

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

// One polygon over a placed picture; corners in canvas coordinates, the
// polygon's origin at the first corner.
std::string Poly(const Placed& p, int layer, const std::vector<Corner>& corners) {
  double ox = corners[0].x, oy = corners[0].y;
  std::string x = "  <Poly>\n";
  x += "    <Image value=\"" + p.id + "\"/>\n";
  x += "    <Pos x=\"" + Num(ox) + "\" y=\"" + Num(oy) + "\" layer=\"" + std::to_string(layer) + "\"/>\n";
  for (const auto& c : corners) {
    x += "    <Point><Pos x=\"" + std::to_string(int(c.x - ox)) + "\" y=\"" + std::to_string(int(c.y - oy)) +
         "\"/><Tex u=\"" + Num((c.x - p.x) / p.w) + "\" v=\"" + Num((c.y - p.y) / p.h) + "\"/><Amp x=\"" +
         Num(c.ax) + "\" y=\"" + Num(c.ay) + "\"/><Anim speed=\"" + Num(c.speed) + "\" angle=\"" + Num(c.angle) +
         "\"/></Point>\n";
  }
  x += "  </Poly>\n";
  return x;
}

// A band whose top edge ripples and whose bottom edge stays put.
std::vector<Corner> Band(double x0, double y0, double x1, double y1, double amp, double speed, double phase) {
  return {{x0, y1, 0, 0, 0, 0},
          {x0, y0, 0, 0, 0, 0},
          {(x0 + x1) / 2, y0, amp, amp * 0.6, speed, phase},
          {x1, y0, 0, 0, 0, 0},
          {x1, y1, 0, 0, 0, 0}};
}

// A region whose middle sways: fixed base, swaying top corners.
std::vector<Corner> Sway(double x0, double y0, double x1, double y1, double amp, double speed, double phase) {
  return {{x0, y1, 0, 0, 0, 0},
          {x0, y0, amp, amp * 0.5, speed, phase},
          {x1, y0, amp, amp * 0.5, speed * 1.1, phase + 60},
          {x1, y1, 0, 0, 0, 0}};
}

std::string File(const std::vector<std::string>& polys) {
  std::string x = "<?xml version=\"1.0\" encoding=\"us-ascii\"?>\n<polyanim>\n";
  for (const auto& p : polys) x += p;
  x += "</polyanim>\n";
  return x;
}

}  // namespace

void DeclarePolyAnims(Manifest& m) {
  // Puzzle screen: the desert background (800 x 600 at the origin).
  Placed back{"IMAGE_BACK", 0, 0, 800, 600};
  m.File("data/img/levels/desert/polyanim_ingame.xml",
         File({Poly(back, 0, Sway(150, 300, 260, 420, 2.5, 1.2, 0)),
               Poly(back, 0, Sway(560, 310, 660, 420, 2.0, 1.5, 90))}));
  m.File("data/img/levels/desert/polyanim_water.xml",
         File({Poly(back, 0, Band(0, 330, 400, 390, 2, 1.8, 0)), Poly(back, 0, Band(400, 330, 800, 390, 2, 1.6, 120))}));

  // Desert village: the picture's top-left lands at 259 - 759 = -500. The
  // sea shimmers in the west; palms by the cliff sway. Layer 0 only: the
  // picture is opaque ground wherever villagers walk.
  Placed village{"IMAGE_VILLAGE_BACK", -500, 0, 1700, 600};
  m.File("data/img/villages/desert/polyanim.xml",
         File({Poly(village, 0, Band(-500, 380, -120, 440, 2, 1.5, 0)),
               Poly(village, 0, Band(-500, 470, -80, 560, 2, 1.3, 140)),
               Poly(village, 0, Sway(770, 40, 900, 120, 2.0, 1.1, 30))}));

  // Snow village: the middle picture lands at 849 - 417 = 432; the stream
  // under the bridge ripples.
  Placed snow{"IMAGE_SNOW_BACK_MIDDLE", 432, 0, 1024, 600};
  m.File("data/img/villages/snow/polyanim.xml",
         File({Poly(snow, 0, Band(856, 340, 930, 470, 1.5, 1.6, 0))}));

  // Main menu scene at the origin; layers 0 and 1 between the clouds. The
  // front layers stay empty: a piece of the picture swaying in front of the
  // picture itself shows as a doubled patch over the village.
  Placed menu{"IMAGE_MAINMENU_LAYER", 0, 0, 800, 600};
  m.File("data/img/gui/main_menu/main_menu_anim.xml",
         File({Poly(menu, 0, Band(100, 330, 700, 390, 2, 1.4, 0)),
               Poly(menu, 1, Sway(200, 380, 320, 470, 2.5, 1.1, 45))}));
}

}  // namespace velmora::datagen
