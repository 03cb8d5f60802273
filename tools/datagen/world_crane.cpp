// The crane's physics bodies and its cable band: "data/world/cable.xml" (a
// slack chain of twelve particles whose two ends the game pins) and
// "data/world/handle.xml" (the connector, pinned, with two claws hanging
// from it), plus the texture the cable is drawn with.
#include <cstdio>
#include <string>

#include "decl_util.h"
#include "manifest.h"

namespace velmora::datagen {

namespace {

std::string Num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.3f", v);
  return b;
}

// Twelve particles "particle" .. "particle(11)" 32 px apart, tied by
// pull-only links so the cable hangs slack between its pinned ends.
std::string CableXml() {
  std::string s = "<group name=\"cable\" collisions=\"false\" selfcollision=\"false\">\n";
  const int n = 12;
  auto pname = [](int i) { return i == 0 ? std::string("particle") : "particle(" + std::to_string(i) + ")"; };
  for (int i = 0; i < n; ++i) {
    const std::string name = pname(i);
    s += "   <particle name=\"" + name + "\" x=\"" + Num(i * 32.0) + "\" y=\"0.000\" mass=\"0.300\" friction=\"0.900\"" +
         " radius=\"2.000\" static=\"" + std::string(i == 0 || i == n - 1 ? "1" : "0") + "\"/>\n";
  }
  for (int i = 0; i + 1 < n; ++i)
    s += "   <constraint name=\"link" + std::to_string(i) + "\" particle1=\"" + pname(i) + "\" particle2=\"" +
         pname(i + 1) + "\" length=\"32.000\" stiffness=\"0.900\" type=\"pull\"/>\n";
  s += "</group>\n";
  return s;
}

// The connector "particle(3)" is pinned; the claws "particle(2)" (left) and
// "particle" (right) hang 30 px to each side, a little below it, so the
// handle rocks gently like a pendulum when the crane starts or stops.
std::string HandleXml() {
  return "<group name=\"handle\" collisions=\"false\" selfcollision=\"false\">\n"
         "   <particle name=\"particle\" x=\"30.000\" y=\"6.000\" mass=\"1.000\" friction=\"0.900\" radius=\"6.000\" static=\"0\"/>\n"
         "   <particle name=\"particle(2)\" x=\"-30.000\" y=\"6.000\" mass=\"1.000\" friction=\"0.900\" radius=\"6.000\" static=\"0\"/>\n"
         "   <particle name=\"particle(3)\" x=\"0.000\" y=\"0.000\" mass=\"1.000\" friction=\"0.900\" radius=\"6.000\" static=\"1\"/>\n"
         "   <constraint name=\"left\" particle1=\"particle(3)\" particle2=\"particle(2)\" length=\"30.594\" stiffness=\"1.000\" type=\"pull-push\"/>\n"
         "   <constraint name=\"right\" particle1=\"particle(3)\" particle2=\"particle\" length=\"30.594\" stiffness=\"1.000\" type=\"pull-push\"/>\n"
         "   <constraint name=\"span\" particle1=\"particle(2)\" particle2=\"particle\" length=\"60.000\" stiffness=\"1.000\" type=\"pull-push\"/>\n"
         "</group>\n";
}

}  // namespace

void DeclareCrane(Manifest& m) {
  m.File("data/world/cable.xml", CableXml());
  m.File("data/world/handle.xml", HandleXml());
  // The cable band: a twisted cord drawn along x.
  m.Image("IMAGE_CABLE_TEX", "Init", "data/img/game/cable_tex.png", 64, 8).Paint([](cairo_t* cr, int, int w, int h) {
    DrawRope(cr, -4, h / 2.0, w + 4, h / 2.0, h - 2);
  });
}

}  // namespace velmora::datagen
