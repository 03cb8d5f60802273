// The title screen's fade in and out (the shared screen fade G_Fade).
#pragma once

namespace velmora {

class TMainMenuUpdater {
 public:
  int state = 0;  // 0 idle, 1 showing, 2 hiding
  int Death = 0;
  void StartShow();
  void StartHiding();
  // Watches the fade (the visuals list steps it, once a frame).
  void Update(float dt);
  int IsDeath() const { return Death; }
  int IsHiding() const { return state == 2; }
  int IsShowing() const { return state == 1; }
};

}  // namespace velmora
