/*
 * Makes, moves and draws drifting clouds that live in the shared visuals list but are left out of
 * the general draw pass. Create picks a random picture, size and drift speed, with front clouds
 * larger and faster. Update moves them right and kills them past G_CloudField.removalX. The static
 * helpers find clouds in G_VisualsList by dynamic cast: SortClouds orders them, SetCloudsColor
 * tints them, and DrawClouds draws one layer's shadows and then its clouds.
 */
#include "effects/cloud.h"

#include <algorithm>
#include <vector>

#include "effects/fx_draw.h"
#include "effects/fx_random.h"

namespace velmora {

TCloudField G_CloudField;

std::shared_ptr<TCloud> TCloud::Create(float x, float y, int front, int shadow) {
  auto c = std::make_shared<TCloud>();
  c->x = x;
  c->y = y;
  c->front = front;
  c->shadow = shadow;
  c->Drawable = 0;  // drawn by its screen through DrawClouds
  static const char* kPictures[] = {"IMAGE_CLOUD_01", "IMAGE_CLOUD_02", "IMAGE_CLOUD_03", "IMAGE_CLOUD_04"};
  c->image = fx::Picture(kPictures[FxRand(0, 3)]);
  // Front clouds scale 0.9 to 1.3 and back ones 0.5 to 0.85; a front cloud's drift is 0.35 times
  // 0.8 to 1.25, so 0.28 to 0.4375 per dt.
  c->scale = front ? FxRnd(0.9f, 1.3f) : FxRnd(0.5f, 0.85f);
  c->dx = (front ? 0.35f : 0.18f) * FxRnd(0.8f, 1.25f);
  c->dy = 0;
  c->angle_speed = FxRnd(-0.01f, 0.01f);
  // The shadow's height is fixed at creation, somewhere in the field's band, while its x follows
  // the cloud.
  c->shadow_y = FxRnd(G_CloudField.shadowFrom, G_CloudField.shadowTo);
  c->shadow_alpha = front ? 0.22f : 0.12f;
  AddVisual(c);
  return c;
}

void TCloud::SortClouds() {
  std::vector<std::shared_ptr<TCloud>> clouds;
  for (auto it = G_VisualsList.begin(); it.Valid(); it.Next())
    if (auto c = std::dynamic_pointer_cast<TCloud>(it.Value())) clouds.push_back(c);
  // Back clouds (front 0) come first and, within a layer, smaller ones first so larger ones are
  // drawn over them; stable_sort keeps equal clouds in their old order.
  std::stable_sort(clouds.begin(), clouds.end(), [](const auto& a, const auto& b) {
    if (a->front != b->front) return a->front < b->front;
    return a->scale < b->scale;
  });
  // Moving each cloud to the end in sorted order leaves all clouds at the tail of the list in that
  // order.
  for (auto& c : clouds) {
    G_VisualsList.Remove(TVisualsRef(c));
    G_VisualsList.AddLast(c);
  }
}

void TCloud::SetCloudsColor(const TColorRef& col) {
  for (auto it = G_VisualsList.begin(); it.Valid(); it.Next())
    if (auto* c = dynamic_cast<TCloud*>(&*it)) c->Color = col;
}

int TCloud::CountClouds() {
  int n = 0;
  for (auto it = G_VisualsList.begin(); it.Valid(); it.Next()) n += dynamic_cast<TCloud*>(&*it) != nullptr;
  return n;
}

void TCloud::DrawClouds(int fr, float ox, float oy) {
  // All shadows of the layer go first so no cloud is covered by another cloud's shadow.
  for (auto it = G_VisualsList.begin(); it.Valid(); it.Next())
    if (auto* c = dynamic_cast<TCloud*>(&*it))
      if (c->front == fr && c->shadow) c->DrawShadow(ox, oy);
  fx::Push();
  // One origin shift moves the whole layer, so a screen can scroll its clouds.
  fx::SetOrigin(ox, oy);
  for (auto it = G_VisualsList.begin(); it.Valid(); it.Next())
    if (auto* c = dynamic_cast<TCloud*>(&*it))
      if (c->front == fr && !c->Death) c->Draw();
  fx::Pop();
}

void TCloud::Update(float dt) {
  x += dx * dt;
  y += dy * dt;
  angle += angle_speed * dt;
  if (x > G_CloudField.removalX) Death = 1;
}

void TCloud::DrawShadow(float ox, float oy) {
  TImageRef img = fx::Picture("IMAGE_CLOUD_SHADOW");
  // With no shadow picture, the cloud's own picture is used, tinted dark.
  if (!img) img = image;
  if (!img) return;
  fx::Push();
  fx::SetOrigin(ox, oy);
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetColor(10, 10, 30);
  fx::SetAlpha(shadow_alpha);
  // The shadow is squashed to 60% height and drawn 40 to the right of the cloud.
  fx::SetScale(scale, scale * 0.6f);
  fx::SetRotation(0);
  fx::DrawImage(img, x + 40, shadow_y);
  fx::Pop();
}

void TCloud::Draw() {
  if (!image) return;
  fx::Push();
  fx::SetBlend(fx::BLEND_ALPHA);
  if (Color)
    fx::SetColor(Color->r, Color->g, Color->b);
  else
    fx::SetColor(255, 255, 255);
  // Front clouds are drawn slightly more opaque (0.95) than back ones (0.85).
  fx::SetAlpha(front ? 0.95f : 0.85f);
  fx::SetScale(scale, scale);
  fx::SetRotation(angle);
  fx::DrawImage(image, x, y);
  fx::Pop();
}

}  // namespace velmora
