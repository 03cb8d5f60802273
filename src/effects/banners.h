// Banners and one-off pictures: the time-freeze clock, the skip and hurry
// banners of the village story, the brownie's appearance.
#pragma once

#include <functional>
#include <memory>

#include "effects/visuals.h"
#include "platform/image.h"

namespace velmora {

// The clock shown while time is frozen: grows in, stays for its life time,
// then swells and fades out.
class TTimeFreeze : public TVisuals {
 public:
  TImageRef Image;  // "IMAGE_CLOCK"
  float alpha = 0, scale = 0.5f, alpha_speed = 0.05f, scale_speed = 0.03f;
  int BirthTime = 0, LifeTime = 5000, state = 0;

  static std::shared_ptr<TTimeFreeze> Create(int lifetime);
  // True while a time freeze is shown.
  static bool Running();
  void Update(float dt) override;
  void Draw() override;
};

// "IMAGE_SKIP", pulsing at the bottom of the screen while story walks run.
class TSkipMove : public TVisuals {
 public:
  TImageRef Image;
  int state = 0;  // 0 growing, 1 shrinking
  float scale = 0;
  // Whether a villager with a fixed point still walks, and the click that
  // skips the walk (installed by the village).
  static std::function<bool()> WalkRunning;
  static std::function<void()> SkipMove;

  static std::shared_ptr<TSkipMove> Create();
  void Update(float dt) override;
  void Draw() override;
};

// "IMAGE_HURRY" popping up over everything at the start of an invasion.
class THurry : public TVisuals {
 public:
  TImageRef Image;
  float scale = 0, scale_speed = 0.04f;
  std::shared_ptr<TImpulse> Impulse;
  int state = 0;
  int StartTime = 0;
  // The village's side: on creation (panel away, input off), whether the
  // banner may leave (default: 10 s passed or a click), and at its end.
  static std::function<void()> OnStart;
  static std::function<bool(const THurry&)> MayLeave;
  static std::function<void()> OnEnd;

  static std::shared_ptr<THurry> Create();
  void Update(float dt) override;
  void Draw() override;
};

// The brownie's appearance: a white glare over the screen that fades.
class TShowBrownie : public TVisuals {
 public:
  int BirthTime = 0;
  int LifeTime = 900;
  static std::shared_ptr<TShowBrownie> Create();
  void Update(float dt) override;
  void Draw() override;
};

}  // namespace velmora
