// TEffect: one particle effect description, loaded from an effect file.
//
// An effect file is an XML document whose root may have any name; each key
// is a direct child of the root, matched ignoring letter case, the first
// occurrence winning. A missing element or attribute gives its default.
// Images are resource identifiers: a plain image is stored as such, an
// animation strip is stored as a strip that every particle animates on its
// own; "0" or an unknown identifier leaves the slot empty.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/stream.h"
#include "platform/color.h"
#include "platform/image.h"

namespace velmora {

class TEffect;
using TEffectRef = std::shared_ptr<TEffect>;

// The magnet point shared by an effect and everything made from it:
// enabled, x, y, speed, force, timeout (ms).
using TMagnet = std::array<float, 6>;
using TMagnetRef = std::shared_ptr<TMagnet>;

// One image slot of an effect.
struct TEffectImage {
  TImageRef image;    // none = the slot draws nothing
  bool strip = false; // an animation strip: particles animate their own frame
  std::string id;     // the resource identifier as written
};

class TEffect {
 public:
  float GenSpeed = 10.0f;  // particles per second
  float x = 0, y = 0;      // not used by emitters
  int Blend = 3;           // blend code of the particles
  int TimeDelay = 0;       // ms after creation before emission starts
  int TimeStart = 0;
  int TimeOut = 0;         // emission budget in ms; < 1 = never runs out
  int Lifetime[2] = {0, 0};
  float PosX[2] = {0, 0}, PosY[2] = {0, 0};
  float SpeedX[2] = {0, 0}, SpeedY[2] = {0, 0};
  float ScaleX[2] = {1, 1}, ScaleY[2] = {1, 1};
  float Scale[4] = {1, 1, 1, 1};  // start, end, start2, end2
  float alpha[2] = {0, 0};
  float R[2] = {0, 0}, G[2] = {0, 0}, B[2] = {0, 0};  // declared, not filled
  float GravitationX = 0, GravitationY = 0;
  TEffectImage Image[5];
  int Images = 0;          // highest used slot index
  float Dir[2] = {0, 0};   // degrees, 0 = +y, 90 = +x
  float Speed[2] = {0, 0};
  TColorRef Color;         // colour and alpha ramp, shared
  int ShadowEnabled = 0;
  float Shadow[2] = {0, 0};
  float AnimSpeed[2] = {0, 0};
  float Frame[2] = {0, 0};
  int AnimDir = 0;
  float Rotation[2] = {0, 0};
  std::string ChildName;
  int Trajectory = 0;
  int Salute = 0;
  std::string SaluteEmitter;
  std::vector<std::string> Heritage;
  int Glowing = 0;
  int ZigZag = 0;
  float ZigZag_Radius_dt = 0, ZigZag_Radius_min = 0, ZigZag_speed = 0;
  int UserDraw = 0;
  TMagnetRef Magnet = std::make_shared<TMagnet>(TMagnet{});

  TEffect();

  // Reads an effect file from the stream (to its end). None when the stream
  // is none or holds no element.
  static TEffectRef Load(TStream& source);
  static TEffectRef Load(const TStreamRef& source);
  // Reads an effect file from bytes in memory (tests and the fuzzer).
  static TEffectRef LoadBytes(const void* data, size_t size);
};

// How effect files find their images and effects find each other. Installed
// by InstallEffectResources() (resource manager) or by tests.
struct TEffectResources {
  // A plain image or an animation strip by identifier (none when unknown).
  std::function<TEffectImage(const std::string& id)> Image;
  // An effect by identifier (none when unknown or not loaded).
  std::function<TEffectRef(const std::string& id)> Effect;
};
extern TEffectResources G_EffectResources;

// Looks an effect up through G_EffectResources; none when unknown.
TEffectRef FindEffect(const std::string& id);

}  // namespace velmora
