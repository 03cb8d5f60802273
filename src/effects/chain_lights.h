// TChainLights: lamps on a chain that light up one after the other, like a
// light running along the chain. Each object is one lamp; the lamps live in
// a class-wide list that the visuals update and draw.
//
// CreateChain(x1, y1, x2, y2, count, speed) hangs `count` lamps evenly from
// the first point to the second; the light moves on one lamp every
// `speed` x 10 ms and, after the last lamp, starts again at the first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora {

class TChainLights;
using TChainLightsRef = std::shared_ptr<TChainLights>;

class TChainLights {
 public:
  int ID = 0;         // position of the lamp in its chain
  int angle = 0;      // direction of the chain, degrees
  uint8_t ON = 0;     // lit
  float alpha = 0;    // current glow
  int x = 0, y = 0;
  int updTime = 0;    // start of the running light's current cycle
  int cycleTime = 0;  // length of one run along the chain, ms
  int step = 50;      // ms per lamp
  int chain = 0;      // which chain the lamp belongs to

  // Hangs a chain; returns its first lamp (none for a count below 1).
  static TChainLightsRef CreateChain(int x1, int y1, int x2, int y2, int count, int speed);
  // Every lamp goes out / the running light starts again.
  static void Stop();
  static void Go();
  static bool Running();
  static void UpdateLights(float dt);
  static void DrawLights();
  static void Clear();
  static std::vector<TChainLightsRef>& List();
};

}  // namespace velmora
