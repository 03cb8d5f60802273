// TPusher: the paddle at the top right that shoves each newly dropped wave
// block into play.
#pragma once

#include <memory>
#include <vector>

#include "core/list.h"

namespace velmora {

class TPhysEngine_Static;
class TImage;

class TPusher {
 public:
  TList<TPhysEngine_Static> Static;  // arm and paddle
  int State = 0;                     // 0 waiting, 1 pushing, 2 returning
  int Time = 0;
  float x = 0, y = 0;  // offset from rest
  float accel = 0, maxaccel = 0, curaccel = 0;
  float dx = 0, dy = 0;
  int Ready = 0;  // a block waits to be pushed
  std::shared_ptr<TImage> Image;  // "IMAGE_TOLKALKA"
  int ReactionTime = 530;

  // --- class-wide (every pusher of the stage) ---
  static std::shared_ptr<TPusher> Create();
  static void UpdatePusher(float dt);
  static void DrawPusher();
  static void DeletePusher();
  // A new block lies at the top right: every pusher gets ready.
  static void MakeReady();
  static TList<TPusher>& List();

  void Load();
  void Move(float dx, float dy);
  void Update(float dt);
  void Draw();

 private:
  // The lines at rest; a move places them at rest + (x, y), so the paddle
  // comes back to exactly where it started.
  struct Line {
    float x1, y1, x2, y2;
  };
  std::vector<Line> rest_;
};

}  // namespace velmora
