/*
 * Destructible obstacles. Load groups physics statics and pictures that share an obstacle number
 * into one TObstacle in the global G_Obstacles list. Hit applies blast damage, hides the picture
 * and spawns debris, and Remove breaks the obstacle: effects, sound, picture and statics. Draw
 * picks a damage frame from the remaining hit points and draws it over the picture. The hooks let
 * the rest of the game supply effects, screen shake, the level number and the moving floor; any
 * hook may be left empty.
 */
#include "physics/obstacle.h"

#include <algorithm>
#include <cmath>

#include "content/data_file.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/services.h"

namespace velmora {

std::function<void(const std::string&, int, int)> G_ObstacleEffectHook;
std::function<void(float, float)> G_ObstacleShakeHook;
std::function<int()> G_ObstacleLevelHook;
std::function<bool(float&)> G_ObstacleFloorHook;

TList<TObstacle> G_Obstacles;
// Set by Update when any obstacle is Parazite.
int G_ParaziteObstacle = 0;

namespace {

void Debris(const std::string& effect, float x, float y) {
  // The coordinates are passed through PhysTrunc before reaching the effect hook.
  if (G_ObstacleEffectHook) G_ObstacleEffectHook(effect, PhysTrunc(x), PhysTrunc(y));
}

// "a/b/rock.png" -> "a/b/rock_anim.png"; "" when the name has no extension.
std::string AnimPath(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.find_last_of("/\\");
  // The dot must come after the last slash: "a.b/rock" has no extension and gives "".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return path.substr(0, dot) + "_anim" + path.substr(dot);
}

}  // namespace

TObstacleRef TObstacle::Create(int id) {
  auto o = std::make_shared<TObstacle>();
  o->id = id;
  // Each obstacle made here is also registered in G_Obstacles.
  G_Obstacles.AddLast(o);
  return o;
}

TObstacleRef TObstacle::Search(int id) {
  // Returns the first match found by a linear walk.
  for (auto it = G_Obstacles.begin(); it.Valid(); it.Next())
    if (it->id == id) return it.Value();
  return nullptr;
}

void TObstacle::Clear() {
  G_Obstacles.Clear();
  G_ParaziteObstacle = 0;
}

int TObstacle::Count() { return (int)G_Obstacles.Count(); }

void TObstacle::Load(TPhysEngine* world, const TList<TObstaclePicture>& pictures) {
  if (world) {
    for (auto it = world->Statics.begin(); it.Valid(); it.Next()) {
      const auto& s = it.Value();
      // Statics with obstacle number below 1 belong to no obstacle. Statics with the same number
      // join one obstacle; the last one with nonzero hp sets hp and max_hp, and any Parazite
      // static marks the whole obstacle.
      if (s->obstacle < 1) continue;
      auto o = Search(s->obstacle);
      if (!o) o = Create(s->obstacle);
      o->Statics.AddLast(s);
      if (s->hp != 0) o->hp = o->max_hp = s->hp;
      if (s->Parazite != 0) o->Parazite = 1;
    }
  }
  for (auto it = pictures.begin(); it.Valid(); it.Next()) {
    if (it->obstacle < 1) continue;
    auto o = Search(it->obstacle);
    if (!o) o = Create(it->obstacle);
    // The last picture with a given number is the one kept.
    o->Image = it.Value();
  }
  for (auto it = G_Obstacles.begin(); it.Valid(); it.Next()) {
    TObstacle& o = *it;
    if (!o.Image) continue;
    std::string anim = AnimPath(o.Image->path);
    if (anim.empty()) continue;
    auto stream = OpenDataFile(anim);
    if (!stream) continue;
    // The last argument, 4 or 2, matches the highest DamageFrame for each kind; the strip is drawn
    // at frame minus 1.
    o.Anim = TImage::LoadAnim(*stream, o.Image->width, o.Image->height, 0, o.Parazite ? 4 : 2);
  }
}

void TObstacle::Update() {
  int any = 0;
  // Recomputed on each Draw from every obstacle.
  for (auto it = G_Obstacles.begin(); it.Valid(); it.Next()) any |= it->Parazite ? 1 : 0;
  G_ParaziteObstacle = any;
}

void TObstacle::Draw(int layer) {
  Update();
  TGraphicsStateGuard guard;
  G_Obstacles.ForEach([layer](const TObstacleRef& o) { o->DrawObstacle(layer); });
}

std::string TObstacle::DebrisEffect() const {
  if (Parazite) return "EFFECT_BRICK3";
  const int level = G_ObstacleLevelHook ? G_ObstacleLevelHook() : 0;
  // Level 66, or obstacle 6 on level 60, uses the first brick effect.
  if ((level == 60 && id == 6) || level == 66) return "EFFECT_BRICK1";
  return "EFFECT_BRICK2";
}

int TObstacle::DamageFrame() const {
  if (Parazite) {
    // Parazite obstacles have five stages, one per fifth of max_hp: hp 70 of 100 is not above 80
    // but is above 60, so frame 1.
    const float h = (float)hp, m = (float)max_hp;
    if (h > 0.8f * m) return 0;
    if (h > 0.6f * m) return 1;
    if (h > 0.4f * m) return 2;
    if (h > 0.2f * m) return 3;
    return 4;
  }
  const int64_t m = max_hp;  // hit points come from files: no overflow
  // Other obstacles have three stages: with max 90, hp 30 or less gives 2, hp below 60 gives 1,
  // and 60 or more gives 0.
  if (hp <= m / 3) return 2;
  if (hp < m * 2 / 3) return 1;
  return 0;
}

void TObstacle::Hit(float x, float y, float r, float damage) {
  // Copies of the lists: an obstacle that breaks leaves them mid-walk.
  std::vector<TObstacleRef> all;
  for (auto it = G_Obstacles.begin(); it.Valid(); it.Next()) all.push_back(it.Value());
  for (const auto& o : all) {
    std::vector<TPhysStaticRef> statics;
    for (auto it = o->Statics.begin(); it.Valid(); it.Next()) statics.push_back(it.Value());
    for (const auto& s : statics) {
      // The static's bounding box is tested against the blast's square; each overlapping static
      // takes the damage again, so a blast across three segments of one obstacle deals the damage
      // three times.
      if (!(s->minx < x + r && s->maxx > x - r && s->miny < y + r && s->maxy > y - r)) continue;
      o->hp = PhysTrunc((float)o->hp - damage);
      if (o->Image) {
        const int64_t m = o->max_hp;
        // The picture is hidden below 3/4 of max_hp for Parazite and below 2/3 for others; nothing
        // here shows it again.
        const bool hide = o->Parazite ? o->hp < m * 3 / 4 : o->hp < m * 2 / 3;
        if (hide) o->Image->hided = 1;
      }
      // Debris where the blast meets the segment: its point closest to the
      // centre, when that lies within the blast.
      const float dx = s->x2 - s->x1, dy = s->y2 - s->y1;
      const float len2 = dx * dx + dy * dy;
      // The projection is clamped to the segment, and a zero-length segment uses its first end.
      // For segment (0,0)-(10,0) and a blast at (4,3) with r 5, t is 0.4 and (4,0) lies 3 away, so
      // debris spawns there.
      float t = len2 > 0 ? ((x - s->x1) * dx + (y - s->y1) * dy) / len2 : 0;
      t = std::clamp(t, 0.0f, 1.0f);
      const float cx = s->x1 + dx * t, cy = s->y1 + dy * t;
      if ((cx - x) * (cx - x) + (cy - y) * (cy - y) <= r * r) Debris(o->DebrisEffect(), cx, cy);
      if (o->hp <= 0) {
        o->Remove();
        // Only the inner loop ends; the walk goes on with the next obstacle.
        break;  // it is gone: none of its other statics count any more
      }
    }
  }
}

TPhysStaticRef TObstacle::RayHit(float limit, float craneX) {
  // Among statics that span craneX and reach into y 0 to 600 there, returns the one with the
  // smallest midpoint y below limit, or null.
  TPhysStaticRef best;
  float bestY = 0;
  for (auto it = G_Obstacles.begin(); it.Valid(); it.Next()) {
    for (auto st = it->Statics.begin(); st.Valid(); st.Next()) {
      const auto& s = st.Value();
      const float lo = std::min(s->x1, s->x2), hi = std::max(s->x1, s->x2);
      if (craneX < lo || craneX > hi) continue;
      float ylo, yhi;
      // Vertical segments use their whole y range; others use the y where they cross craneX. The
      // pick itself compares midpoints, not crossings.
      if (s->x1 == s->x2) {
        ylo = std::min(s->y1, s->y2), yhi = std::max(s->y1, s->y2);
      } else {
        ylo = yhi = s->y1 + (craneX - s->x1) * (s->y2 - s->y1) / (s->x2 - s->x1);
      }
      if (yhi < 0 || ylo > 600) continue;
      const float mid = (s->y1 + s->y2) / 2;
      if (!(mid < limit)) continue;
      if (!best || mid < bestY) best = s, bestY = mid;
    }
  }
  return best;
}

TPhysStaticRef TObstacle::AddStatic(float x1, float y1, float x2, float y2, TPhysEngine* world) {
  auto s = TPhysEngine_Static::Create(x1, y1, x2, y2, 1.0f, 1.0f, 1, world);
  if (!s) return nullptr;
  // The friction is set after creation, replacing whatever Create gave.
  s->friction = 0.1f;
  Statics.AddLast(s);
  return s;
}

void TObstacle::DrawObstacle(int layer) {
  // Nothing is drawn without a picture on this layer and a loaded strip; frame 0, undamaged, draws
  // nothing.
  if (!Image || Image->layer != layer || !Anim) return;
  Frame = DamageFrame();
  if (Frame == 0) return;
  float y = Image->y;
  float floorY;
  // On a moving floor, y follows the hook's floor value minus floor_dy whenever the hook reports
  // one.
  if (Image->moving_floor && G_ObstacleFloorHook && G_ObstacleFloorHook(floorY)) y = floorY - Image->floor_dy;
  TGraphicsStateGuard guard;
  SetAlpha(Image->alpha);
  SetScale(Image->scale, Image->scale);
  SetRotation(Image->angle);
  DrawImage(Anim, Image->x, y, Frame - 1);
}

void TObstacle::Remove() {
  // Removing the obstacle from G_Obstacles can drop its last reference; this one keeps it alive to
  // the end.
  auto keep = shared_from_this();
  if (G_ObstacleShakeHook) G_ObstacleShakeHook(4, 0.5f);
  ServicePlaySound("SOUND_BRICK_EXPLOSION");
  const std::string effect = DebrisEffect();
  // Each static makes three bursts: at its midpoint and at both ends.
  for (auto it = Statics.begin(); it.Valid(); it.Next()) {
    const auto& s = it.Value();
    Debris(effect, (s->x1 + s->x2) / 2, (s->y1 + s->y2) / 2);
    Debris(effect, s->x1, s->y1);
    Debris(effect, s->x2, s->y2);
  }
  if (Image) {
    Image->Delete();
    Image.reset();
  }
  // The statics leave the physics world before the list is cleared and the obstacle leaves the
  // registry.
  for (auto it = Statics.begin(); it.Valid(); it.Next()) it->Remove();
  Statics.Clear();
  G_Obstacles.Remove(keep);
}

}  // namespace velmora
