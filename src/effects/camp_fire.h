// TCampFire: the village camp fire: its fire place pictures, flames, smoke
// and sparks from emitters, a flickering light and an ambient glow. The
// village keeps it, updates and draws it itself (it is not in the visuals
// list); state 1 burns, state 0 is out (the flames die down).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "effects/emitter.h"
#include "effects/light.h"
#include "effects/visuals.h"

namespace velmora {

class TCampFire : public TVisuals {
 public:
  float x = 0, y = 0;
  int state = 1;
  TImageRef Image, Image2, Image3;  // fire place, its lit version, the glow
  float alpha = 1;                  // how much the fire burns (lit picture, light)
  uint8_t alpha_state = 0;
  TEmitterRef Body, Body2, Smoke, Smoke2, Sparks, Sparks2;
  TLightRef Light, Ambient;

  // A fire at (x, y) with the two fire place pictures ("IMAGE_FIRE_PLACE",
  // "IMAGE_FIRE_PLACE2" in the desert).
  static std::shared_ptr<TCampFire> Create(float x, float y, const std::string& place = "IMAGE_FIRE_PLACE",
                                           const std::string& place2 = "IMAGE_FIRE_PLACE2");
  // 1 lights the fire, 0 puts it out.
  void SetState(int s);
  void Update(float dt) override;
  void Draw() override;
  // The light of the fire, drawn by the village in its light pass.
  void DrawLight();
  // Puts the fire out at once and ends it.
  void Kill();

 private:
  void Start();
};

}  // namespace velmora
