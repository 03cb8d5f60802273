/*
 * Slides a widget in from off the left or top edge to its centred position, and back out again.
 * Create binds the widget. Init works out the shown and hidden positions. StartShow or StartHiding
 * builds a fresh accelerating object aimed at one of them. Update, run each frame, advances that
 * object on the widget's coordinate, and a finished hide sets Death for the owner.
 */
#include "shell/widget_updater.h"

#include "effects/visuals.h"
#include "shell/globals.h"
#include "shell/sound.h"

namespace velmora {

std::shared_ptr<TWidgetUpdater> TWidgetUpdater::Create(TWidget* widget, int snd) {
  auto u = std::make_shared<TWidgetUpdater>();
  u->Widget = widget;
  u->sound = snd;
  return u;
}

// When both slideX and slideY are set, the vertical block runs second, so pos0 and pos1 end up
// with the vertical values. Example: a 400-wide widget with G_VirtualCentreX at 400 gives pos0 200
// and pos1 -400.
void TWidgetUpdater::Init(int slideX, int slideY, float accelShow, float accelHide) {
  x = slideX;
  y = slideY;
  if (Widget && x) {
    pos0 = float(G_VirtualCentreX - Widget->_width / 2);
    pos1 = float(-Widget->_width);
  }
  if (Widget && y) {
    pos0 = float(G_VirtualCentreY - Widget->_height / 2);
    pos1 = float(-Widget->_height);
  }
  accel0 = accelShow;
  accel1 = accelHide;
}

void TWidgetUpdater::StartShow(float strength, float attenuation, float speed) {
  State = 1;
  Death = 0;
  // Each start builds a new object, which replaces one still moving the other way.
  Accel = std::make_shared<TAccelObject>();
  Accel->SpeedAccel = accel0;
  Accel->Target = pos0;
  if (strength != 0) {
    // The bounce belongs to this slide alone: it is not in the visuals list,
    // waits until arrival and is advanced only by the accelerating object.
    auto bounce = std::make_shared<TImpulse>();
    bounce->Init(strength, attenuation, speed, 0);
    Accel->ObjectImpulse = bounce;
  }
  if (sound) {
    StopSound("SOUND_SLIDE_OUT");
    PlaySound("SOUND_SLIDE_IN", 0, 1);
  }
}

void TWidgetUpdater::StartHiding() {
  State = 2;
  Accel = std::make_shared<TAccelObject>();
  Accel->SpeedAccel = accel1;
  Accel->Target = pos1;
  if (sound) {
    StopSound("SOUND_SLIDE_IN");
    PlaySound("SOUND_SLIDE_OUT", 0, 1);
  }
}

void TWidgetUpdater::Update(float dt) {
  if (State == 1) UpdateShowing(dt);
  else if (State == 2) UpdateHiding(dt);
}

void TWidgetUpdater::UpdateShowing(float dt) {
  if (!Widget || !Accel) return;
  if (x) Accel->Update(dt, Widget->_x, Dir);
  if (y) Accel->Update(dt, Widget->_y, Dir);
  // The bounce starts only once the object reports it has stopped, so it plays at arrival.
  if (Accel->Stopped && Accel->ObjectImpulse) Accel->ObjectImpulse->started = 1;
}

void TWidgetUpdater::UpdateHiding(float dt) {
  if (!Widget || !Accel) return;
  if (x) Accel->Update(dt, Widget->_x, -Dir);
  if (y) Accel->Update(dt, Widget->_y, -Dir);
  // StartShow clears Death again, so showing a widget that was being hidden keeps it alive.
  if (Accel->IsDeath()) Death = 1;
}

}  // namespace velmora
