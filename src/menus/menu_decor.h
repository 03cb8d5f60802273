// What moves around the title screen's signs: the swaying logo, the creature
// hopping along the bottom and the zeppelin drifting across the sky.
#pragma once

#include <memory>

#include "physics/phys_engine.h"
#include "platform/image.h"

namespace velmora {

class TPhysLogo {
 public:
  TImageRef Img;
  TPhysGroupRef Group;
  float startX = 190, startY = -10;
  float currentX = 190, currentY = -10;
  float angle = 0, speed = 1.5f, radius = 2.0f;
  void Update(float dt);
  void Draw();
};

// The creature hopping across the bottom of the title screen.
class TMenuCreature {
 public:
  TImageRef img;  // strip "IMAGE_GUI_DIALOG_REDRICE_BIG"
  int Blink = 0, BlinkTime = 0, BlinkLifeTime = 200, NextBlink = 0;
  float def_jump_impulse = -3.3f, def_g_force = 0.13f;
  float x = 0, y = 565, scale = 1;
  float jump_h = 0, jump_impulse = 0, g_force = 0;
  int jump_state = 0;  // 0 standing, 1 take-off, 2 in the air
  float jump_scale = 1, scale_dy = 0, dx = 1.6f;
  int jumps_num = 5, jumps = 0;
  int birth = 0, jump_back = 0;
  int frame = 5, frame_upd = 0, frame_time = 100;
  int death = 0, Stop = 0, StopTime = 3000, face_state = 0;

  static std::shared_ptr<TMenuCreature> Create();
  void TakeOff();
  void Update(float dt);
  void Draw();
};

class TMenuZeppelin {
 public:
  TImageRef img;
  float x = 0, y = 0, start_y = 0, radius = 0, dx = 0, dy = 0, angle = 0;
  int death = 0;
  float scale = 1;
  static std::shared_ptr<TMenuZeppelin> Create();
  void Update(float dt);
  void Draw();
};

}  // namespace velmora
