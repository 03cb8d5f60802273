// The slide-in / slide-out animator of dialogs: moves a widget from just off
// the left (or top) edge to the centre with growing speed and a bounce, and
// back out.
#pragma once

#include <memory>

#include "shell/accel_object.h"
#include "shell/widget.h"

namespace velmora {

class TWidgetUpdater {
 public:
  TWidget* Widget = nullptr;  // the animated widget (its owner; outlives the updater)
  int State = 0;              // 0 idle, 1 showing, 2 hiding
  int x = 0, y = 0;           // slide horizontally / vertically
  float pos0 = 0;             // shown position
  float pos1 = 0;             // hidden position
  float accel0 = 0, accel1 = 0;  // speed growth for showing / hiding
  std::shared_ptr<TAccelObject> Accel;
  int Death = 0;  // hiding finished: the owner removes the widget
  int Dir = 1;
  int sound = 0;  // play the slide sounds

  static std::shared_ptr<TWidgetUpdater> Create(TWidget* widget, int sound);
  // Centred shown position and hidden position just off the left/top edge.
  void Init(int slideX, int slideY, float accelShow, float accelHide);
  // Slides in; a non-zero strength bounces at arrival.
  void StartShow(float strength, float attenuation, float speed);
  void StartHiding();
  void Update(float dt);
  void UpdateShowing(float dt);
  void UpdateHiding(float dt);
  int IsDeath() const { return Death; }
  int IsHiding() const { return State == 2; }
  int IsShowing() const { return State == 1; }
};

}  // namespace velmora
