// The credits: a tall picture scrolling up over two landscapes that take
// turns every 20 seconds, with a blinking hint at the bottom. Any key or
// click fades to black and returns to the main menu.
#pragma once

#include <memory>

#include "effects/visuals.h"
#include "platform/image.h"
#include "shell/widget.h"

namespace velmora {

class TCredits : public TWidget {
 public:
  TImageRef Backs[2];
  TImageRef Back;
  TImageRef Text;
  float y = 500;     // top of the credits picture
  float dy = -0.4f;  // pixels per frame unit
  int PressedID = 0;
  int hiding = 0;
  float alpha = 0;  // hint opacity
  float alpha_speed = 0.02f;
  int alpha_state = 0;  // 0 rising, 1 falling
  int ChangeTime = 0;   // G_Now of the last background change
  // The screen's own black veil (fades in at the start, out at the end).
  std::shared_ptr<TFade> Fade;

  TCredits();
  void StartShow();
  void StartHiding();
  // Leaves for the main menu.
  void Close();
  void AddedToManager() override;
  void RemovedFromManager() override;
  void Update(float dt) override;
  void Draw() override;
  void DePress(int id) override { StartHiding(); }

 private:
  bool closed_ = false;
};

// A new credits screen (the factory of TScreen::Credits).
std::shared_ptr<TCredits> MakeCredits();
// Shows the credits as the current screen.
void ShowCredits();

}  // namespace velmora
