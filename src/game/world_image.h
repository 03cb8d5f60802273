// TWorldImage: a decoration picture of the stage, drawn on one of five
// layers (0 under the blocks, 1..4 over them), optionally riding on the
// moving floor, optionally the picture of a breakable obstacle.
#pragma once

#include <memory>
#include <string>

#include "core/list.h"
#include "physics/obstacle.h"
#include "platform/image.h"

namespace velmora {

class TWorldImage : public TObstaclePicture {
 public:
  std::string name;      // file name without folders
  int ID = 0;
  std::string savepath;
  TImageRef Image;

  // A decoration of the picture file at (x, y), appended to G_WorldImages;
  // none when the picture does not load. A masked companion
  // ("name_.ext") is used as its alpha when present.
  static std::shared_ptr<TWorldImage> Create(const std::string& path, float x, float y);
  static void Clear();
  // Notes every decoration's distance to the moving floor.
  static void Init();
  static void Draw(int layer);

  void Del();
  // TObstaclePicture: the obstacle broke.
  void Delete() override { hided = 1; }
};

extern TList<TWorldImage> G_WorldImages;

}  // namespace velmora
