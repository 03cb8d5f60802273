// TWater: the water of a water stage (G_World->Water): a row of wave
// columns with a textured surface, splashes where blocks enter, buoyancy,
// edge waves and the occasional shoal of jumping fish.
#pragma once

#include <memory>
#include <vector>

#include "core/vector.h"

namespace velmora {

class TEmitter;

class TWater {
 public:
  std::vector<TVector> cH;         // per column: x = shown height, y = its change per update
  std::vector<TVector> H0, H, H1;  // x: column x, y: height one step ago / now / next
  float DampingCoef = 0.95f;
  int todo = 0;
  int count = 0;   // updates since the last step
  int steps = 9;   // updates per step
  int WaterLevel = 0;  // y of the calm surface
  float WaveSize = 0.8f;
  float WaveSpeed = 25;  // disturbances per wave burst
  int WavePeriod = 450;
  int FishTime = 0;
  int FishGenTime = 6000;
  std::shared_ptr<TEmitter> Effect;  // the bubbling effect (set by the stage)
  int WaveGenTime = 0;
  int WaveGenNum = 0;
  int WaveGen = 1;

  // Column pairs for Create: count + 1 entries (column x, random start height
  // -2..2), x = x0, x0 + spacing, ...
  static std::vector<TVector> WaterArray(int x0, int spacing, int count);
  // A water of the given columns with its calm surface at y = level. Fewer
  // than three columns give none (there would be no inner column).
  static std::shared_ptr<TWater> Create(const std::vector<TVector>& columns, int level);

  void Update(float dt);
  void Draw();
  // Disturbs column i (adds f to its height of one step ago).
  void Set(int i, float f);
  // Takes the bubbling effect away.
  void Remove();

  // The y of the shown surface over column i (WaterLevel + shown height).
  float SurfaceY(int i) const;
  int Columns() const { return int(H.size()); }
  // The inner column nearest to x (1 .. Columns() - 2).
  int NearestInner(float x) const;

  // Splash and buoyancy over every block particle (part of Update; exposed
  // for tests).
  void ApplyToBlocks();
};

}  // namespace velmora
