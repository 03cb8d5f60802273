// TInGameInterface: the machinery and gauges around the playing field (one
// instance, G_InGameInterface): side panels, sky, background and clouds,
// gears, the swing with the two characters, the level clock, the points and
// coin counters. It takes no input; it reads G_Game, G_Player and G_World
// and is drawn in layers between the stage's own decorations:
//   -2 sky, background, clouds (behind everything)
//   -1 machinery behind the stage
//    0 panels over the stage's floor
//  1-3 front machinery, swing, clock parts, counters
#pragma once

#include <memory>
#include <string>

#include "content/anim_image.h"
#include "core/list.h"
#include "platform/image.h"

namespace velmora {

class TLight;
class TCount;
class TEmitter;
class TBMFont;

// The seesaw at the top of the screen with Redrice and Ello bouncing on it.
class TSwing {
 public:
  TImageRef Top;
  TImageRef c1, c1b, c2, c2b;
  int c1_Blink = 0, c1_BlinkTime = 0, c2_Blink = 0, c2_BlinkTime = 0;
  int lx = 0;
  float ly = 0;
  int rx = 0;
  float ry = 0;
  int miny = 0, maxy = 0;
  float dy = 0, def_jump_impulse = 0, def_g_force = 0;
  float c1_x = 0, c1_y = 0, c1_scale = 1, c2_x = 0, c2_y = 0, c2_scale = 1;
  float c1_jump_h = 0, c1_jump_impulse = 0;
  int c1_jump_state = 0;
  float c1_g_force = 0, c1_jump_scale = 0;
  float c2_jump_h = 0, c2_jump_impulse = 0;
  int c2_jump_state = 0;
  float c2_g_force = 0, c2_jump_scale = 0;
  float c1_scale_dy = 0, c2_scale_dy = 0, c1_dx = 0, c2_dx = 0;
  int state = 0;  // 1 bouncing, 0 resting

  TSwing();
  // Starts the bouncing with the strength f (1 = normal).
  void Start(float f);
  // The characters land and stay.
  void Stop();
  void Update(float dt);
  // Draws the seesaw with its top-centre at (x, y).
  void Draw(float x, float y);
  // The seesaw's tilt in degrees (positive: right end down).
  float Tilt() const;
};

class TInGameInterface {
 public:
  std::shared_ptr<TSwing> SwingTop;
  int SwingX = 400, SwingY = 0, SwingState = 0;
  TAnimImageRef Gears;
  int GearsX = 0, GearsY = 0, GearsState = 0;
  TAnimImageRef RightGears;
  int RightGearsX = 0, RightGearsY = 0, RightGearsState = 0;
  TImageRef LeftPanel;
  int LeftPanelX = 0, LeftPanelY = 0;
  TImageRef RightPanel;
  int RightPanelX = 668, RightPanelY = 0;
  TImageRef RightPanelBack;
  TImageRef LevelScore;
  TImageRef Rope, Body, Platform;
  TImageRef BigWheel;
  float bw_angle = 0;
  TImageRef Wheel;
  float w_angle = 0;
  TSectorImageRef ClockShadow;
  int ClockTime = 0;  // whole seconds left shown
  TImageRef ClockPip, ClockArrow;
  std::shared_ptr<TLight> ClockLight;  // lit at 25 s left
  TImageRef ClockCap;
  TImageRef Back, Sky;
  int CloudGenTime = 0, CloudGenSpeed = 9000, CloudInit = 0;

  // Counters of points and coins (they roll toward G_Player's values), and
  // emitters attached to the interface.
  std::shared_ptr<TCount> Points, Money;
  TList<TEmitter> Emitters;
  // The clock: angle in degrees of the level time used (0..360).
  float ClockAngle = 0;
  TImageRef Thermometer, ThermometerFill, ClockFace;
  std::shared_ptr<TBMFont> Font;
  int Island = 1;  // 1 desert, 2 snow

  TInGameInterface();
  // Fetches every picture (resources of the "Init" scope must be loaded).
  void Load();
  // Panels of the island of the level being played (G_Level's tileset).
  void SetVillage(int island);
  // Background picture by level number.
  void SetBack(int level);
  // Counters back to the player's values at once (a new level).
  void ResetCounters();
  void UpdateSwing(float dt);
  void UpdateGears();
  void Update(float dt);
  void Draw(int layer);
  // Lights the 25-second warning light / puts it out.
  void SetClockLight(int on);
  void AddEmitter(const std::shared_ptr<TEmitter>& e);
  // Clouds and emitters away (level end).
  void Clear();

  // Where the clock sits (its centre) and the counters are drawn.
  static constexpr int ClockX = 60, ClockY = 222;
};

}  // namespace velmora
