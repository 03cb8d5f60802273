/*
 * Moves a set of stage physics statics together as a floor, by dx and dy per time unit. Load and
 * LoadNew read dy, doubled in relaxed mode, and the element segments; Add picks out the engine's
 * statics with exactly those coordinates. Update starts the floor sound once, throws dust while
 * rising, restores the base speed when a SlowDown runs out, and then moves every static. Draw
 * positions the images from the first static, and Remove drops the statics and stops the sound.
 */
#include "game/moving_floor.h"

#include "content/log.h"
#include "content/xml.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/handle.h"
#include "physics/phys_engine.h"
#include "platform/graphics_state.h"
#include "platform/image.h"
#include "platform/random.h"

namespace velmora {

namespace {

bool Relaxed() { return G_Game && G_Game->GameMode == RELAXED; }

}  // namespace

std::shared_ptr<TFloor> TFloor::Create(float dx, float dy) {
  auto f = std::make_shared<TFloor>();
  f->Init(dx, dy);
  f->Image = GameImage("IMAGE_FLOOR");
  f->Leg = GameImage("IMAGE_FLOOR_LEG");
  return f;
}

void TFloor::Init(float ndx, float ndy) {
  // _dx and _dy keep the base speed that Update restores after a slowdown.
  dx = _dx = ndx;
  dy = _dy = ndy;
  x = y = 0;
  Slow = 0;
  SlowStartTime = 0;
  SlowLifeTime = 1000;
  DustTime = 0;
  sound = 0;
}

int TFloor::Add(float x1, float y1, float x2, float y2) {
  TPhysEngine* e = StagePhysics();
  if (!e) return 0;
  int n = 0;
  for (auto it = e->Statics.begin(); it.Valid(); it.Next()) {
    const TPhysEngine_Static& s = *it;
    // Coordinates must match a world static exactly, as floats. Every matching static is taken,
    // but none is added twice. Returns how many were added, and 0 when there is no engine.
    if (s.x1 == x1 && s.y1 == y1 && s.x2 == x2 && s.y2 == y2 && !Static.Contains(it.Value())) {
      Static.AddLast(it.Value());
      ++n;
    }
  }
  return n;
}

std::shared_ptr<TFloor> TFloor::Load(const TStreamRef& s) {
  if (!s) {
    LogWrite("[TFloor ERROR : Load] Failed to load the specified path!");
    return nullptr;
  }
  std::string line = ReadTagLine(s);
  if (TagName(line) != "floor") {
    LogWrite("[TFloor ERROR : Load] The file does not begin with a floor tag!");
    return nullptr;
  }
  float fdy = XmlStrToFloat(TagAttr(line, "dy"));
  // In relaxed mode dy is doubled: -0.5 becomes -1.0.
  if (Relaxed()) fdy *= 2;
  auto f = Create(0, fdy);
  for (;;) {
    line = ReadTagLine(s);
    // The first empty line or non-element tag ends the list. A floor with no elements is still
    // returned.
    if (line.empty() || TagName(line) != "element") break;
    f->Add(XmlStrToFloat(TagAttr(line, "x1")), XmlStrToFloat(TagAttr(line, "y1")),
           XmlStrToFloat(TagAttr(line, "x2")), XmlStrToFloat(TagAttr(line, "y2")));
  }
  return f;
}

std::shared_ptr<TFloor> TFloor::LoadNew(const TStreamRef& s) {
  if (!s) {
    LogWrite("[TFloor ERROR : Load] Failed to load the specified path!");
    return nullptr;
  }
  auto root = XmlLoad(s);
  // Here the root tag is compared case-sensitively.
  if (!root || root->Tag != "floor") {
    LogWrite("[TFloor ERROR : Load] The file does not begin with a floor tag!");
    return nullptr;
  }
  float fdy = XmlAttrFloat(root, "dy");
  if (Relaxed()) fdy *= 2;
  auto f = Create(0, fdy);
  for (const sdXMLnode* c = root->firstchild; c; c = c->NextNode) {
    if (c->Tag != "element") break;
    f->Add(XmlAttrFloat(c, "x1"), XmlAttrFloat(c, "y1"), XmlAttrFloat(c, "x2"), XmlAttrFloat(c, "y2"));
  }
  return f;
}

void TFloor::Move(float mx, float my) {
  for (auto it = Static.begin(); it.Valid(); it.Next()) it->Move(mx, my);
  x += mx;
  y += my;
}

void TFloor::SlowDown(float sdx, float sdy) {
  Slow = 1;
  // The larger dy is kept: with dy -1 and sdy -0.2 the floor rises more slowly, at -0.2. dx is
  // replaced outright.
  if (sdy > dy) dy = sdy;
  dx = sdx;
  SlowStartTime = GameNow();
}

void TFloor::Update(float dt) {
  if (G_Game && G_Game->Paused) return;
  const int now = GameNow();
  if (!sound) {
    sound = 1;
    GamePlaySound("SOUND_FLOOR");
  }
  // Dust appears only while the floor rises faster than 0.04, at most once every 8 time units, and
  // then with probability dt/30, at both ends of the first static.
  if (dy < -0.04f && now - DustTime >= 8 && !Static.Empty()) {
    DustTime = now;
    if (RndF(0, 30) < dt) {
      auto l = Static.First();
      StageEmitter(l->x1 + 5, l->y1 + 5, "EFFECT_DUST");
      StageEmitter(l->x2 - 5, l->y2 + 5, "EFFECT_DUST");
    }
  }
  // Once SlowLifeTime has passed (1000 after Init), the base speeds come back and the sound plays
  // again.
  if (Slow && now - SlowStartTime > SlowLifeTime) {
    Slow = 0;
    dx = _dx;
    dy = _dy;
    GamePlaySound("SOUND_FLOOR");
  }
  Move(dt * dx, dt * dy);
}

void TFloor::Draw() {
  if (Static.Empty()) return;
  auto l = Static.First();
  TGraphicsStateGuard guard;
  // The images are drawn at fixed offsets from the first static's start, with x truncated to a
  // whole number.
  if (Leg) DrawImage(Leg, float(int(l->x1 + 159)), l->y1 + 70);
  if (Image) DrawImage(Image, float(int(l->x1 - 43)), l->y1 - 3);
}

void TFloor::Remove() {
  Static.Clear();
  // Clearing the flag makes the next Update start the sound again.
  if (sound) GameStopSound("SOUND_FLOOR");
  sound = 0;
}

}  // namespace velmora
