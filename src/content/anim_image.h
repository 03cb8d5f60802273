// Frame animations over the animation-strip resources, and sector images.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/vector.h"
#include "platform/image.h"

namespace velmora {

// The game clock the animations run on: the clock service (services.h).
int AnimClock();

class TAnimImage;
using TAnimImageRef = std::shared_ptr<TAnimImage>;

class TAnimImage {
 public:
  int Frame = 0;
  int Frames = 0;
  int UpdTime = 0;    // game time of the last frame change
  int AnimSpeed = 0;  // milliseconds per frame; 0 or less stops advancing
  int FrameWidth = 0, FrameHeight = 0;
  TImageRef Image;
  int OneShoot = 0;
  int Paused = 0;
  int Mirrored = 0;
  std::string ResName;

  // An animation of a loaded strip resource; `speed` -1 takes the
  // resource's own. None when the identifier is not a loaded strip.
  static TAnimImageRef Load2(const std::string& id, int speed = -1);

  // 1 when Frame >= Frames - 1.
  int CheckComplete() const { return Frame >= Frames - 1 ? 1 : 0; }
  // Advances when due (at most one frame per call), then draws the frame.
  void Draw(float x, float y);
  // Advances when due without drawing; a finished one-shot is rewound.
  void Update();

 private:
  void Advance(bool rewindFinished);
};

// Switches between the resource's image and its horizontally mirrored copy
// (made once per resource, on first demand, and shared).
void ToggleAnimMirror(TAnimImage& anim);

class TSectorImage;
using TSectorImageRef = std::shared_ptr<TSectorImage>;

// An image shown only inside a pie sector between two angles (0 up,
// growing clockwise), drawn as at most 8 wedges of up to 45 degrees.
class TSectorImage {
 public:
  static constexpr int max_triangles = 8;
  TImageRef image;
  TVector pos;
  float fromdegree = 0, todegree = 0;
  float angle = 0;

  static TSectorImageRef Create(const TImageRef& image, const TVector& centre);
  void SetPos(const TVector& centre) { pos = centre; }
  void SetDrawSector(int from, int to);
  void Draw();
};

}  // namespace velmora
