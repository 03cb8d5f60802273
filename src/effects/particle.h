// TParticle: one particle of an emitter.
#pragma once

#include <memory>
#include <string>

#include "effects/effect.h"

namespace velmora {

class TEmitter;

class TParticle {
 public:
  float x = 0, y = 0;    // position
  float _x = 0, _y = 0;  // draw offset (wobble, a moved emitter)
  float ox = 0, oy = 0;  // emitter position at spawn
  float SpeedX = 0, SpeedY = 0;
  float ScaleX = 1, ScaleY = 1;
  float Scale = 1, StartScale = 1, EndScale = 1;
  TMagnetRef Magnet;
  float GravitationX = 0, GravitationY = 0;
  int Lifetime = 0;  // ms
  int Blend = 3;
  int TimeStart = 0;  // spawn time
  TImageRef Image;    // none draws nothing
  bool strip = false; // Image is an animation strip with a frame of its own
  float Dir = 0, Speed = 0;
  TColorRef Color;
  int AnimDir = 0, Shadow = 0, ShadowOffcet = 0, Frame = 0, updTime = 0, AnimSpeed = 0;
  float angle = 0, angleSpeed = 0;
  int Smokie = 0;
  float SmokeDensity = 0, SmokeWait = 0;
  int Salute = 0;
  std::string SaluteEmitter;
  int Smoke = 0, Trajectory = 0, TrajectoryAngle = 0;
  std::shared_ptr<TEmitter> Child;
  int Hidden = 0, Glowing = 0;
  float GlowingAlpha = 0.2f;
  int ToDraw = 0, Death = 0;

  // Moves, turns, scales and homes the particle; `now` is the game clock.
  void Update(float dt, int now);
  void Update(float dt);
  // Draws it at scale (positions are multiplied by scale too).
  void Draw(float scale, int now);
  void Draw(float scale);
  // Draw offset so that the particle follows an emitter moved to (x, y).
  void Position(float nx, float ny) {
    _x = nx - ox;
    _y = ny - oy;
  }
  // True once its life is over at `now`.
  bool Expired(int now) const { return static_cast<long long>(now) > static_cast<long long>(TimeStart) + Lifetime; }
};

}  // namespace velmora
