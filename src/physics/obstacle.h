// Breakable obstacles: every static with the same non-zero `obstacle` id,
// together with the level picture of that id, forms one obstacle. Blasts
// and the crane's ray take its hit points; damage frames come from a
// "_anim" strip next to the picture; at 0 it breaks apart.
//
// The obstacle list is module-wide (one level at a time). Effects, sounds
// and the screen shake belong to higher subsystems: they are reached
// through the hooks below, which the game installs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/list.h"
#include "physics/phys_engine.h"
#include "platform/image.h"

namespace velmora {

// The part of a level picture an obstacle uses. The level's picture
// element derives from it (or fills one in) and owns its removal.
class TObstaclePicture {
 public:
  virtual ~TObstaclePicture() = default;
  int obstacle = 0;  // obstacle id, 0 none
  int hided = 0;     // 1: the picture itself is not drawn
  int layer = 0;
  float x = 0, y = 0;
  float alpha = 1, scale = 1, angle = 0;
  int moving_floor = 0;  // 1: rides the moving floor
  float floor_dy = 0;
  std::string path;           // the picture's file
  int width = 0, height = 0;  // the picture's size (cells of the damage strip)
  // Takes the picture out of the level.
  virtual void Delete() {}
};
using TObstaclePictureRef = std::shared_ptr<TObstaclePicture>;

class TObstacle;
using TObstacleRef = std::shared_ptr<TObstacle>;

// The debris effect, the screen shake, the level number and the moving
// floor are reached through the hooks of physics_hooks.h; the breaking
// sound through the sound service (services.h).

// The module-wide list and the parasite-obstacle flag.
extern TList<TObstacle> G_Obstacles;
extern int G_ParaziteObstacle;

class TObstacle : public std::enable_shared_from_this<TObstacle> {
 public:
  int id = 0;
  int hp = 10;
  int max_hp = 10;
  TList<TPhysEngine_Static> Statics;
  TObstaclePictureRef Image;
  TImageRef Anim;
  int Frame = 0;
  int Parazite = 0;

  // A new obstacle appended to the list.
  static TObstacleRef Create(int id);
  static TObstacleRef Search(int id);
  static void Clear();
  // Gathers the world's statics and the level's pictures by obstacle id and
  // loads the damage strips.
  static void Load(TPhysEngine* world, const TList<TObstaclePicture>& pictures);
  static void Update();
  static void Draw(int layer);
  // A blast at (x, y) of radius r: every obstacle static in reach loses hp.
  static void Hit(float x, float y, float r, float damage);
  // The obstacle static crossed by the vertical ray at craneX whose midpoint
  // is the highest one above `limit` (none if no static qualifies).
  static TPhysStaticRef RayHit(float limit, float craneX);
  // The number of obstacles left (0: none left).
  static int Count();

  // Makes a world static (friction 0.1) that belongs to this obstacle.
  TPhysStaticRef AddStatic(float x1, float y1, float x2, float y2, TPhysEngine* world);
  void UpdateObstacle(float dt) {}
  void DrawObstacle(int layer);
  // Breaks it: shake, sound, debris, picture and statics gone, out of the list.
  void Remove();
  // 0 intact, then 1, 2 (normal) or 1 .. 4 (parasite) as damage grows.
  int DamageFrame() const;
  // The debris effect of this obstacle.
  std::string DebrisEffect() const;
};

}  // namespace velmora
