// TCloud: a cloud drifting across the village, the map or the trophy room,
// with its shadow on the ground. Clouds are visuals that their screen draws
// itself (DrawClouds), back clouds behind the scene and front clouds over it.
#pragma once

#include <memory>

#include "effects/visuals.h"
#include "platform/color.h"
#include "platform/image.h"

namespace velmora {

// Where clouds appear and vanish, and the band their shadows fall in.
struct TCloudField {
  float spawnX = -200, removalX = 1200, shadowFrom = 100, shadowTo = 700;
};
extern TCloudField G_CloudField;

class TCloud : public TVisuals {
 public:
  float x = 0, y = 0, shadow_y = 0, scale = 1, angle = 0, angle_speed = 0, dx = 0, dy = 0;
  TImageRef image;
  TColorRef Color;  // tint (the village colour); none = white
  float shadow_alpha = 0.25f;
  int shadow = 0;
  int front = 0;    // 1: drawn over the scene

  // A cloud at (x, y): `front` 1 for a front cloud, `shadow` 1 to cast a shadow.
  static std::shared_ptr<TCloud> Create(float x, float y, int front, int shadow);
  // Back clouds before front ones, each layer from far (small) to near.
  static void SortClouds();
  // Tints every cloud.
  static void SetCloudsColor(const TColorRef& c);
  // Draws the clouds of a layer (shadows first), shifted by (ox, oy).
  static void DrawClouds(int front, float ox = 0, float oy = 0);
  // Every cloud in G_VisualsList.
  static int CountClouds();

  void Update(float dt) override;
  void Draw() override;
  void DrawShadow(float ox, float oy);
};

}  // namespace velmora
