// Visual effect objects: small one-off animations that live in one
// process-wide list, are updated and drawn once per frame by the screen that
// shows them and remove themselves when they are done.
//
// Layers: an object with neither `Under` nor `Over` set is drawn by
// DrawVisuals(), `Under` only by DrawVisuals_Under(), `Over` only by
// DrawVisuals_Over(); one with both flags is never drawn. `Drawable` = 0
// keeps an object out of every layer (its owner draws it).
//
// Objects created while the list is being updated are appended at its end
// and updated in the same pass (the walk reaches the new tail).
#pragma once

#include <memory>

#include "core/list.h"
#include "effects/effects_env.h"

namespace velmora {

class TVisuals : public std::enable_shared_from_this<TVisuals> {
 public:
  int Death = 0;     // 1 when finished; the list drops it at the next update
  int Under = 0;     // drawn in the under layer
  int Over = 0;      // drawn in the over layer
  int Drawable = 1;  // drawn at all by the layer passes
  int Constant = 0;  // survives ClearVisuals

  TVisuals() = default;
  TVisuals(const TVisuals&) = delete;
  TVisuals& operator=(const TVisuals&) = delete;
  virtual ~TVisuals() = default;

  // Advances the object by the frame factor dt (sixtieths of a second).
  virtual void Update(float dt) = 0;
  // Draws the object with the current drawing state as base.
  virtual void Draw() = 0;

  // Chain lights, electric arcs, then every visual in list order; an object
  // whose Death is set after its update leaves the list.
  static void UpdateVisuals(float dt);
  // Normal layer (and the chain lights), under layer, over layer. Each pushes
  // the graphics state and sets the origin to (canvas offset x, 0).
  static void DrawVisuals();
  static void DrawVisuals_Under();
  static void DrawVisuals_Over();
  // Drops every arc, every chain light and every visual that is not Constant.
  static void ClearVisuals();
};

using TVisualsRef = std::shared_ptr<TVisuals>;

// The process-wide list of visuals.
extern TList<TVisuals> G_VisualsList;

// Appends a visual to G_VisualsList (none is ignored).
void AddVisual(const TVisualsRef& v);

// Screen-shake offsets added to every widget origin; set by TScreenShake,
// 0 otherwise. Owned here because the shake writes them; the shell reads them.
extern float G_ShakeX;
extern float G_ShakeY;

// For tests and restarts: empties G_VisualsList (constant ones too), the arcs,
// the chain lights, the shake offsets and the emitter caches. Leaves the hooks.
void ResetEffects();

// A black veil over the screen: once Init has set it, alpha moves by
// speed * dt within 0 .. max_alpha; nothing moves while `pause` is set. As it
// stands it is owned by one object (the earthquake keeps one); TFade below is
// the same veil as a visual.
class TFade2 {
 public:
  float alpha = 0, speed = 0;
  int pause = 0, set = 0;
  float max_alpha = 1;
  // Veil size: the virtual screen at the last Init.
  int width = 800, height = 600;

  void Init(float alpha, float speed, float max_alpha);
  void Update(float dt);
  void Draw();

 protected:
  // true: the veil covers the whole window, margins included; false: the
  // current view only.
  bool wholeWindow_ = false;
};

// Full-screen black veil as a visual (G_Fade and friends), drawn in the over
// layer.
class TFade : public TVisuals, public TFade2 {
 public:
  TFade() {
    max_alpha = 0;
    wholeWindow_ = true;
  }
  int paused = 0;
  // Saved copies for SetPaused.
  int _over = 0, _pause = 0, _set = 0;
  float _speed = 0, _alpha = 0, _max_alpha = 0;

  // TFade2::Init, in the over layer.
  void Init(float alpha, float speed, float max_alpha);
  void InitOut(float a, float s, float m) { Init(a, s, m); }
  void InitMenuIn(float a, float s, float m) { Init(a, s, m); }
  void InitMenuOut(float a, float s, float m) { Init(a, s, m); }
  // A new fade, initialised and appended to G_VisualsList.
  static std::shared_ptr<TFade> Create(float alpha, float speed, float max_alpha);

  void Update(float dt) override { TFade2::Update(dt); }
  void Draw() override { TFade2::Draw(); }
  // 1 saves alpha, speed, Over, pause, set, max_alpha; 0 restores them.
  // Repeating the current state does nothing.
  void SetPaused(int p);
};

// Damped bounce value: impulse_strength = scale * e^(-attenuation * t) *
// cos(180 * t degrees); t grows by Speed * dt and the impulse dies past pi.
// Created with started = 0 it stays still (and alive) until its owner sets
// `started` = 1.
class TImpulse : public TVisuals {
 public:
  float impulse_strength = 0;  // current output (a displacement)
  float attenuation_coef = 0;
  float impulse_t = 0;
  float impulse_scale = 0;
  int started = 1;
  float Speed = 0;
  int dir = 0;

  void Init(float scale, float attenuation, float speed, int started);
  // A new impulse, initialised and appended to G_VisualsList.
  static std::shared_ptr<TImpulse> CreateImpulse(float scale, float attenuation, float speed, int started);

  void Update(float dt) override;
  void Draw() override {}
};

}  // namespace velmora
