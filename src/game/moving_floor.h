// TFloor: the moving floor, a set of the stage's static lines that rise (or
// sink) steadily. Every removal of blocks pushes it down for a moment.
#pragma once

#include <memory>

#include "core/list.h"
#include "core/stream.h"

namespace velmora {

class TPhysEngine_Static;
class TImage;

class TFloor {
 public:
  TList<TPhysEngine_Static> Static;  // the lines that form the floor
  float x = 0, y = 0;                // distance moved
  float dx = 0, dy = 0;              // current speed per frame unit
  float _dx = 0, _dy = 0;            // normal speed
  int Slow = 0;
  int SlowStartTime = 0;
  int SlowLifeTime = 1000;
  int DustTime = 0;
  std::shared_ptr<TImage> Image;  // "IMAGE_FLOOR"
  std::shared_ptr<TImage> Leg;    // "IMAGE_FLOOR_LEG"
  int sound = 0;                  // the floor sound has started

  // A floor moving at (dx, dy) per frame unit.
  static std::shared_ptr<TFloor> Create(float dx, float dy);
  // The stage's floor file (line form / tree form): none on a bad file.
  // Every world line with exactly the listed end points joins the floor;
  // "dy" is doubled in relaxed mode.
  static std::shared_ptr<TFloor> Load(const TStreamRef& s);
  static std::shared_ptr<TFloor> LoadNew(const TStreamRef& s);

  void Init(float dx, float dy);
  // Adds every world line with exactly these end points; the number added.
  int Add(float x1, float y1, float x2, float y2);
  void Move(float dx, float dy);
  // After a removal: sink at least at dy for SlowLifeTime.
  void SlowDown(float dx, float dy);
  void Update(float dt);
  void Draw();
  // Forgets the lines and stops the floor sound.
  void Remove();
};

}  // namespace velmora
