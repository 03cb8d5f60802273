/*
 * Keeps the global list of decoration pictures and draws them layer by layer. A picture loads with
 * its mask when a companion mask file exists. Init must run once the moving floor exists: it
 * records each picture's distance to the floor, and Draw keeps that distance for pictures flagged
 * moving_floor. Clear calls Del on each picture, then empties the list.
 */
#include "game/world_image.h"

#include "content/data_file.h"
#include "content/res_manager.h"
#include "game/game_state.h"
#include "game/stage_links.h"
#include "game/world.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"

#include "game/moving_floor.h"

namespace velmora {

TList<TWorldImage> G_WorldImages;

namespace {

int g_nextId = 0;

// The y of the moving floor's reference line, when there is a floor.
bool FloorReferenceY(float& y) {
  if (G_World && G_World->MovingFloor) {
    auto first = G_World->MovingFloor->Static.First();
    if (first) {
      y = first->y1;
      return true;
    }
  }
  (void)y;
  return false;
}

// When the masked load fails, this falls back to the plain picture.
TImageRef LoadPicture(const std::string& path) {
  std::string mask = CompanionMaskPath(path);
  if (!mask.empty() && OpenDataFile(mask)) {
    if (TImageRef img = LoadMaskedImage(path, mask)) return img;
  }
  TStreamRef s = OpenDataFile(path);
  if (!s) return nullptr;
  return TImage::Load(*s);
}

}  // namespace

std::shared_ptr<TWorldImage> TWorldImage::Create(const std::string& path, float x, float y) {
  TImageRef img = LoadPicture(path);
  if (!img) return nullptr;
  auto w = std::make_shared<TWorldImage>();
  size_t slash = path.find_last_of("/\\");
  // Both separators count, so "stage\\deco/tree.png" is named "tree.png".
  w->name = slash == std::string::npos ? path : path.substr(slash + 1);
  w->path = path;
  w->Image = img;
  w->x = x;
  w->y = y;
  w->alpha = 1;
  w->scale = 1;
  w->width = img->Width();
  w->height = img->Height();
  // IDs start at 1 and keep rising; Clear does not reset them.
  w->ID = ++g_nextId;
  G_WorldImages.AddLast(w);
  return w;
}

void TWorldImage::Clear() {
  G_WorldImages.ForEach([](const std::shared_ptr<TWorldImage>& w) { w->Del(); });
  G_WorldImages.Clear();
}

void TWorldImage::Init() {
  float fy = 0;
  if (!FloorReferenceY(fy)) return;
  for (auto& w : Refs(G_WorldImages)) w->floor_dy = fy - w->y;
}

void TWorldImage::Draw(int layer) {
  PushGraphicsState();
  SetBlend(ALPHA);
  SetColor(255, 255, 255);
  float fy = 0;
  const bool floor = FloorReferenceY(fy);
  for (auto& w : Refs(G_WorldImages)) {
    if (w->layer != layer || w->hided || !w->Image) continue;
    SetAlpha(w->alpha);
    SetScale(w->scale, w->scale);
    SetRotation(w->angle);
    // Example: Init with the floor at 400 and y = 350 gives floor_dy 50. With the floor later at
    // 420, the picture is drawn at 370.
    const float y = (w->moving_floor && floor) ? fy - w->floor_dy : w->y;
    DrawImage(w->Image, w->x, y);
  }
  SetAlpha(1);
  SetScale(1, 1);
  SetRotation(0);
  // Obstacles of the same layer are drawn after the pictures, with scale and rotation reset.
  TObstacle::Draw(layer);
  PopGraphicsState();
}

void TWorldImage::Del() {
  G_WorldImages.Remove(this);
  Image.reset();
}

}  // namespace velmora
