// The main menu's physics scene, data/world/menu.xml: four soft-body signs
// hanging in pairs from two ropes off the top beam, and the logo's group.
//
// Each sign is a stiff body of seven particles: the four corners the picture
// is mapped onto, the centre and two side particles whose squares (with the
// centre's) cover the painted plank for the pointer. The inner particles are
// light, so the pointer's push (which only reaches particles near it) sets
// the whole sign swinging; the low gravity gives a slow, dreamy swing. A rope is a chain from a
// pinned knot on the beam down to a ring above the sign, two ties from the
// ring to the sign's top corners, and two short chains down to the second
// sign. Rest lengths are the authored distances, so the file hangs at rest.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "manifest.h"

namespace velmora::datagen {

namespace {

struct P {
  std::string name;
  double x, y, mass, radius;
  int pinned;
};

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string Particle(const P& p) {
  return "      <particle name=\"" + p.name + "\" x=\"" + Num(p.x) + "\" y=\"" + Num(p.y) + "\" mass=\"" +
         Num(p.mass) + "\" friction=\"0.50\" radius=\"" + Num(p.radius) + "\" static=\"" +
         std::to_string(p.pinned) + "\"/>\n";
}

std::string Tie(const std::string& a, const std::string& b, double stiffness = 1.0) {
  return "      <constraint particle1=\"" + a + "\" particle2=\"" + b + "\" stiffness=\"" + Num(stiffness) +
         "\" type=\"pull-push\"/>\n";
}

// Half the corner rectangle of a sign (the picture is drawn 1.3 times larger).
constexpr double kHalfW = 85, kHalfH = 31;

std::string Sign(const std::string& group, double cx, double cy) {
  std::vector<P> ps = {
      {"center", cx, cy, 0.3, 40, 0},
      {"particle(1)", cx - kHalfW, cy - kHalfH, 1.0, 12, 0},
      {"particle(2)", cx + kHalfW, cy - kHalfH, 1.0, 12, 0},
      {"particle(3)", cx - kHalfW, cy + kHalfH, 1.0, 12, 0},
      {"particle(4)", cx + kHalfW, cy + kHalfH, 1.0, 12, 0},
      {"side(1)", cx - 75, cy, 0.15, 36, 0},
      {"side(2)", cx + 75, cy, 0.15, 36, 0},
  };
  std::string out = "   <group name=\"" + group + "\" collisions=\"true\" selfcollision=\"false\">\n";
  for (const auto& p : ps) out += Particle(p);
  // Every pair tied: the sign keeps its shape and only wobbles a little.
  for (size_t i = 0; i < ps.size(); ++i)
    for (size_t j = i + 1; j < ps.size(); ++j) out += Tie(ps[i].name, ps[j].name);
  out += "   </group>\n";
  return out;
}

// A rope from the beam at x down to the sign `upper` (centre y0), then on to
// `lower` (centre y1).
std::string Rope(const std::string& group, double x, double y0, double y1, const std::string& upper,
                 const std::string& lower) {
  std::string out = "   <group name=\"" + group + "\" collisions=\"false\" selfcollision=\"false\">\n";
  std::vector<P> ps;
  const double top = 22, ring = y0 - kHalfH - 64;
  const int segments = 5;
  for (int i = 0; i <= segments; ++i)
    ps.push_back({"rope" + std::to_string(i), x, top + (ring - top) * i / segments, i == 0 ? 0.0 : 0.2, 4,
                  i == 0 ? 1 : 0});
  // The two short chains between the signs, one under each corner.
  const double gapTop = y0 + kHalfH, gapBottom = y1 - kHalfH;
  ps.push_back({"link(1)", x - kHalfW, (gapTop + gapBottom) / 2, 0.2, 4, 0});
  ps.push_back({"link(2)", x + kHalfW, (gapTop + gapBottom) / 2, 0.2, 4, 0});
  for (const auto& p : ps) out += Particle(p);
  // Drawn as a rope: only chain links, in order from the beam down.
  for (int i = 0; i < segments; ++i) out += Tie("rope" + std::to_string(i), "rope" + std::to_string(i + 1));
  const std::string ringName = "rope" + std::to_string(segments);
  out += Tie(ringName, "particle(1)@" + upper);
  out += Tie(ringName, "particle(2)@" + upper);
  out += Tie("particle(3)@" + upper, "link(1)");
  out += Tie("link(1)", "particle(1)@" + lower);
  out += Tie("particle(4)@" + upper, "link(2)");
  out += Tie("link(2)", "particle(2)@" + lower);
  out += "   </group>\n";
  return out;
}

// The logo's group: pinned, out of every collision (the logo sways by code).
std::string Logo() {
  const double cx = 410, cy = 75, hw = 220, hh = 85;
  std::vector<P> ps = {
      {"center", cx, cy, 0, 8, 1},           {"particle(1)", cx - hw, cy - hh, 0, 8, 1},
      {"particle(2)", cx + hw, cy - hh, 0, 8, 1}, {"particle(3)", cx - hw, cy + hh, 0, 8, 1},
      {"particle(4)", cx + hw, cy + hh, 0, 8, 1},
  };
  std::string out = "   <group name=\"logo\" collisions=\"false\" selfcollision=\"false\">\n";
  for (const auto& p : ps) out += Particle(p);
  out += "   </group>\n";
  return out;
}

}  // namespace

// Sign centres: left rope x 250 (start over options), right rope x 550
// (scores over quit); upper row y 250, lower row y 362.
std::string MenuWorldXml() {
  std::string out = "<world gravity=\"25.0\" iterations=\"8\" timestep=\"0.08\">\n";
  out += Sign("button_start", 250, 250);
  out += Sign("button_options", 250, 362);
  out += Sign("button_scores", 550, 250);
  out += Sign("button_quit", 550, 362);
  out += Rope("left_rope", 250, 250, 362, "button_start", "button_options");
  out += Rope("right_rope", 550, 250, 362, "button_scores", "button_quit");
  out += Logo();
  out += "</world>\n";
  return out;
}

void DeclareMenuWorld(Manifest& m) { m.File("data/world/menu.xml", MenuWorldXml()); }

}  // namespace velmora::datagen
