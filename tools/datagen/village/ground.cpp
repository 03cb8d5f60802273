/*
 * Tells whether a villager may stand at a point in the desert or snow village, and gives the back
 * edge, west shore and stream curves that test uses. Open first rejects points above BackLine or
 * below y 596. It then rejects the village's own cliffs, water and stone shapes, and finally each
 * prop's trunk band and foot ellipse. Each ground is built on the first call to DesertGround or
 * SnowGround and shared read-only after that.
 */
#include "village/ground.h"

#include <algorithm>
#include <cmath>

namespace velmora::datagen::village {

namespace {

double Lerp(const std::vector<std::pair<double, double>>& pts, double t) {
  if (t <= pts.front().first) return pts.front().second;
  for (size_t i = 1; i < pts.size(); ++i)
    if (t <= pts[i].first) {
      double k = (t - pts[i - 1].first) / (pts[i].first - pts[i - 1].first);
      return pts[i - 1].second + (pts[i].second - pts[i - 1].second) * k;
    }
  return pts.back().second;
}

// Strictly inside the axis-aligned ellipse, so a point on the rim counts as outside; rx and ry
// must be nonzero.
bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
  double dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy < 1;
}

Ground MakeDesert() {
  Ground g;
  g.snow = false;
  using P = Prop;
  g.props = {
      {P::Palm, 360, 150, 120}, {P::Palm, 560, 150, 104}, {P::Palm, 30, 470, 110},  {P::Palm, 830, 190, 130},
      {P::Palm, 960, 300, 120}, {P::Palm, 1010, 520, 140}, {P::Palm, 836, 592, 96}, {P::Palm, 890, 455, 100},
      {P::Rock, 160, 160, 26},  {P::Rock, 700, 160, 30},  {P::Rock, 1040, 200, 34}, {P::Cactus, 860, 320, 44},
      {P::Bush, 20, 330, 22},   {P::Bush, 500, 170, 20},  {P::Bush, 940, 580, 24},  {P::Cactus, 590, 590, 36},
      {P::Bush, 740, 410, 18},
  };
  return g;
}

Ground MakeSnow() {
  Ground g;
  g.snow = true;
  using P = Prop;
  g.props = {
      {P::Pine, -430, 210, 130}, {P::Pine, -380, 560, 120}, {P::Pine, -20, 560, 110},  {P::Pine, 200, 180, 120},
      {P::Pine, 580, 200, 110},  {P::Pine, 780, 220, 130},  {P::Pine, 1010, 560, 120}, {P::Pine, 1240, 190, 140},
      {P::Pine, 1330, 420, 120}, {P::Pine, 1480, 250, 130}, {P::Pine, 1560, 540, 110}, {P::Pine, 1600, 360, 120},
      {P::Pine, -500, 420, 110}, {P::Rock, -180, 170, 28},  {P::Rock, 800, 580, 28},   {P::Snowman, 1400, 560, 40},
      {P::Rock, 1300, 300, 26},  {P::Crate, -40, 380, 22},  {P::Bush, 170, 560, 20},   {P::Pine, 1290, 590, 90},
  };
  return g;
}

}  // namespace

// Two summed sines make a gently wavy back edge; in the desert, x 0 gives 124 + 9·sin 0.5 ≈ 128.3.
double Ground::BackLine(double x) const {
  if (!snow) {
    if (x > 215 && x < 295) return 110;  // the cave's threshold
    return 124 + 9 * std::sin(x * 0.021 + 0.5) + 4 * std::sin(x * 0.057);
  }
  return 140 + 8 * std::sin(x * 0.017 + 1.3) + 4 * std::sin(x * 0.049);
}

double Ground::ShoreX(double y) const {
  return Lerp({{120, 156}, {230, 128}, {300, 62}, {380, 18}, {480, 0}, {600, -24}}, y);
}

// Drifts 0.12 east per unit of y from x 884 at y 290, with an extra 0.55 below y 470; y 570 gives
// 884 + 33.6 + 55 = 972.6.
double Ground::StreamX(double y) const { return 884 + (y - 290) * 0.12 + std::max(0.0, y - 470) * 0.55; }

bool Ground::Open(double x, double y) const {
  if (y < BackLine(x) || y > 596) return false;
  if (!snow) {
    if (x < ShoreX(y) || x > 1090) return false;
    if (InEllipse(x, y, 572, 504, 50, 40)) return false;  // the portal's ring of stones
  } else {
    // West of -350 the snow is out of the walkability picture (x + 374 < 24).
    if (x < -350 || x > 1660) return false;
    if (x > 300 && x < 468 && y < 276) return false;                 // rock face, cave and gate
    if (x > 452 && x < 566 && y < 266) return false;                 // the waterfall's cliff
    if (InEllipse(x, y, 500, 284, 52, 18)) return false;            // its pool
    if (y > 296 && std::fabs(x - StreamX(y)) < 38) return false;    // the stream (frozen above 296)
    if (InEllipse(x, y, 262, 480, 24, 14) || InEllipse(x, y, 747, 482, 24, 14)) return false;  // geysers
  }
  for (const auto& p : props) {
    if ((p.kind == Prop::Palm || p.kind == Prop::Pine) && std::fabs(x - p.x) < p.size * 0.3 &&
        y > p.y - p.size * 0.9 && y < p.y + 6)
      return false;  // behind or on the tree: a walker there would be drawn over it
    // Trees block only a narrow foot ellipse (14% of height) besides the trunk band above. Other
    // props block a wider one (70% of size), centred slightly above the foot point.
    double r = p.kind == Prop::Palm || p.kind == Prop::Pine ? p.size * 0.14 : p.size * 0.7;
    if (InEllipse(x, y, p.x, p.y - r * 0.2, r, r * 0.7)) return false;
  }
  return true;
}

const Ground& DesertGround() {
  // Built on the first call; later calls return the same object.
  static const Ground g = MakeDesert();
  return g;
}
const Ground& SnowGround() {
  static const Ground g = MakeSnow();
  return g;
}

}  // namespace velmora::datagen::village
