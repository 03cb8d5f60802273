// TBoxExplode: the shards of a bursting box flying apart, turning and
// fading. TExplChild is one shard.
#pragma once

#include <memory>
#include <vector>

#include "effects/visuals.h"
#include "platform/image.h"

namespace velmora {

struct TExplChild {
  int Angle = 0;            // direction, degrees
  float Size = 0;           // distance flown
  float Speed = 0;
  int frame = 0, updTime = 0, AnimSpeed = 40, Frames = 1;
  float ScaleB = 1;
  TImageRef Image;
  float alpha = 1;
  float spin = 0, fall = 0;
};

class TBoxExplode : public TVisuals {
 public:
  std::vector<TExplChild> List;
  float x = 0, y = 0;

  // `count` shards from (x, y); none image = "IMAGE_PART_SHARD".
  static std::shared_ptr<TBoxExplode> Create(float x, float y, const TImageRef& image = nullptr, int count = 8);
  void Update(float dt) override;
  void Draw() override;
};

}  // namespace velmora
