// Blocks: the body, the blocks file, eyes and animation, drawing. The rules
// that act on blocks every frame are in block_rules.cpp.
#include "game/block.h"

#include <cmath>
#include <unordered_map>

#include "content/log.h"
#include "content/poly_anim.h"
#include "content/res_manager.h"
#include "content/xml.h"
#include "core/bytes.h"
#include "effects/block_smoke.h"
#include "effects/electro.h"
#include "effects/emitter.h"
#include "effects/light.h"
#include "effects/resizer.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/stage_links.h"
#include "game/world.h"
#include "physics/phys_engine.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/random.h"
#include "shell/globals.h"

#include "game/trolley.h"

namespace velmora {

// Brownie is set by MakeFileBlock to a file block whose boss class is BROWNIE, and cleared by
// ClearBlocks.
std::shared_ptr<TBlock> TBlock::Brownie;
int TBlock::ComboCount = 0;
int TBlock::ComboTime = 0;
float TBlock::ComboX = 0, TBlock::ComboY = 0;
int TBlock::EnemyPresent = 0, TBlock::BossPresent = 0;
// CreatedCount supplies IDs; Create and Copy each pre-increment it, so IDs start at 1.
int TBlock::CreatedCount = 0;
int TBlock::CoinBurstUntil = 0;
// MakeFileBlock reads LoadingLevel to choose level-specific replacements.
int TBlock::LoadingLevel = 0;

namespace {

// Picture indexes this with class_ - 1 for classes RED..SKY.
const char* const kColourIds[7] = {"IMAGE_BLOCK_RED",    "IMAGE_BLOCK_GREEN", "IMAGE_BLOCK_BLUE", "IMAGE_BLOCK_ORANGE",
                                   "IMAGE_BLOCK_PURPLE", "IMAGE_BLOCK_BROWN", "IMAGE_BLOCK_SKY"};
// Picture first folds boss_class into PARAZ..SMALL_ELITE and then indexes here, appending _BLINK
// while the boss blinks.
const char* const kBossIds[8] = {nullptr,
                                 "IMAGE_BOSS_PARAZ",
                                 "IMAGE_BOSS_YETI",
                                 "IMAGE_BOSS_EVIL_YETI",
                                 "IMAGE_BOSS_ELITE",
                                 "IMAGE_BOSS_BROWNIE_FULL",
                                 "IMAGE_BOSS_BROWNIE",
                                 "IMAGE_BOSS_SMALL_ELITE"};

// Images go through the stage image set; Init resets that set and preloads every id used below.
TImageRef Pic(const std::string& id) { return StageImage(id); }

constexpr float kPi = 3.14159265358979f;

// Keeps file coordinates inside a sane range (far outside the stage the
// block is dropped as off screen anyway).
float SaneCoord(float v) {
  // NaN or infinity becomes 0, and anything beyond ±20000 is clamped to the edge.
  if (!std::isfinite(v)) return 0;
  if (v > 20000) return 20000;
  if (v < -20000) return -20000;
  return v;
}

}  // namespace

// --- body ---------------------------------------------------------------------

std::shared_ptr<TPhysEngine_Group> TBlock::CreateBlockGroup() {
  // Without a world or physics there is no body. Load then returns early, and every body method
  // below checks Group first.
  if (!G_World || !G_World->Physics) return nullptr;
  TPhysEngine* engine = G_World->Physics.get();
  auto g = TPhysEngine_Group::Create(engine);
  if (!g) return nullptr;
  g->name = "box";
  g->docollisions = 1;
  g->selfcollision = 0;
  return g;
}

void TBlock::Load(float s) {
  // !(s > 0) also catches NaN. Any scale outside (0, 5] becomes NORMAL_SCALE.
  if (!(s > 0) || !std::isfinite(s) || s > 5) s = NORMAL_SCALE;
  scale = s;
  Group = CreateBlockGroup();
  if (!Group) return;
  TPhysEngine* engine = Group->Physics;
  // The template: corners on a 64-px square around the centre, scaled.
  struct P {
    const char* name;
    float dx, dy, mass, radius;
  };
  // At s = 0.5 the corners sit at ±16 with radius 8, and the centre particle has radius 24.
  static const P kParts[] = {{"particle", -32, -32, 1.0f, 16},  {"particle(2)", 32, -32, 1.0f, 16},
                             {"particle(3)", -32, 32, 1.0f, 16}, {"align", 32, 32, 0.8f, 16},
                             {"center", 0, 0, 1.0f, 48}};
  std::shared_ptr<TPhysEngine_Particle> parts[5];
  for (int i = 0; i < 5; ++i) {
    parts[i] = TPhysEngine_Particle::Create(Group, kParts[i].dx * s, kParts[i].dy * s, engine);
    parts[i]->name = kParts[i].name;
    parts[i]->mass = kParts[i].mass;
    parts[i]->radius = kParts[i].radius * s;
    parts[i]->friction = 0.5f;
    // Only the four corners are sticky and dusty; the centre is not.
    if (i < 4) {
      parts[i]->sticky = 1;
      parts[i]->dusty = 1;
    }
  }
  // Every pair of the five particles is linked: 10 constraints named constraint(21) to
  // constraint(30).
  int k = 21;
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j) {
      auto c = TPhysEngine_Constraint::Create(Group, parts[i], parts[j], engine);
      if (c) {
        c->name = "constraint(" + std::to_string(k++) + ")";
        c->stiffness = 1.0f;
      }
    }
  UpLeft = parts[0];
  UpRight = parts[1];
  DownLeft = parts[2];
  // Align and DownRight are the same particle.
  Align = DownRight = parts[3];
  Center = parts[4];
  SyncGroup();
}

std::shared_ptr<TBlock> TBlock::Create(float x, float y, float vx, float vy) {
  auto b = std::make_shared<TBlock>();
  const int now = G_Now;
  b->class_ = Rand(1, 4);
  b->BlinkTime = now + Rand(2000, 6000);
  b->StateLifeTime = Rand(2000, 5000);
  b->TicketRemoveTime = Rand(300, 400);
  b->ID = ++CreatedCount;
  b->Load(NORMAL_SCALE);
  // Position, then Move, then the render position, so the first frame draws where the body starts.
  b->Position(x, y, 1);
  b->Move(vx, vy);
  b->RenderX = x;
  b->RenderY = y;
  b->SyncGroup();
  b->Light = TLight::Create();
  // The first SyncGroup ran before Light existed. This call is the one that can set up the new
  // light with the block's colour.
  b->SyncGroup();
  G_Blocks.AddLast(b);
  return b;
}

void TBlock::SyncGroup() {
  // lightClass_ packs the three classes into one number (class 3, bonus 0, boss 0 gives 300). The
  // light is only re-initialised when that number changes.
  if (Light && lightClass_ != class_ * 100 + bonus_class * 10 + boss_class) {
    lightClass_ = class_ * 100 + bonus_class * 10 + boss_class;
    TColor c = LightColour();
    Light->Init(shared_from_this(), NewColor(c.r, c.g, c.b));
  }
  if (!Group) return;
  Group->class_ = class_;
  Group->boss_class = boss_class;
  Group->Released = Released;
}

void TBlock::SetTargetScale(float s) {
  // Accepts (0.05, 20] and rescales the body by the ratio to the last draw scale. Going 1 → 0.8
  // applies 0.8, and a following 0.8 → 0.9 applies 1.125, so repeated resizer calls never
  // compound.
  if (!(s > 0.05f) || !std::isfinite(s) || s > 20) return;
  Rescale(s / drawScale_);
  drawScale_ = s;
}

void TBlock::Rescale(float f) {
  // The factor must be positive and finite. The body is scaled in place and scale is multiplied to
  // match.
  if (!(f > 0) || !std::isfinite(f)) return;
  if (Group) Group->Scale(f);
  scale *= f;
}

void TBlock::SetClass() {
  if (class_ != BOSS) {
    // A class of 0 or below is not a creature of ours: read it as red.
    if (class_ <= 0) class_ = RED;
    // armour = int(log10(class)), class = int(class / 10^armour)
    int a = 0;
    // Class 23 becomes class 2 with armour 1; class 300 becomes class 3 with armour 2.
    while (class_ >= 10) {
      class_ /= 10;
      ++a;
    }
    armor = max_armor = a;
  }
  SyncGroup();
}

TColor TBlock::LightColour() const {
  TColor c;
  auto set = [&c](int r, int g, int b) {
    // The current and base components are set alike, so the colour starts at its base.
    c.r = c.r0 = r;
    c.g = c.g0 = g;
    c.b = c.b0 = b;
  };
  switch (class_) {
    case 1: set(200, 0, 0); break;
    case 2: set(0, 200, 0); break;
    case 3: set(0, 0, 200); break;
    case 4: set(200, 200, 0); break;
    case 5: set(200, 0, 200); break;
    case 6: set(150, 78, 0); break;
    case 7: set(0, 253, 252); break;
    case 8: set(90, 90, 60); break;
    case 9: bonus_class == ICE ? set(180, 250, 255) : set(150, 78, 0); break;
    // Both yetis get the icy light; every other boss gets the dark one.
    case 11: (boss_class == YETI || boss_class == EVIL_YETI) ? set(180, 250, 255) : set(90, 90, 60); break;
    default: set(255, 255, 255); break;
  }
  return c;
}

bool TBlock::IsEnemy() const {
  // Parasites and the listed bosses count as enemies; the two yetis do not.
  if (class_ == PARAZITE) return true;
  if (class_ != BOSS) return false;
  return boss_class == PARAZ || boss_class == ELITE || boss_class == BROWNIE_FULL || boss_class == BROWNIE ||
         boss_class == SMALL_ELITE;
}

void TBlock::Position(float x, float y, int i) {
  // These forward to the body and do nothing without one.
  if (Group) Group->Position(x, y, i);
}
void TBlock::Translate(float dx, float dy) {
  if (Group) Group->Translate(dx, dy);
}
void TBlock::Move(float mx, float my) {
  if (Group) Group->Move(mx, my);
}

void TBlock::Del() {
  // Deleted makes every draw pass skip the block from now on.
  Deleted = 1;
  // Effects are stopped before their references are dropped, so none keeps running without its
  // block.
  if (auto s = std::dynamic_pointer_cast<TEvilSmoke>(EvilSmoke)) s->Kill();
  if (auto f = std::dynamic_pointer_cast<TEvilSmoke>(FreezeEffect)) f->Kill();
  if (FreezeEffect2) FreezeEffect2->Stop();
  if (auto p = std::dynamic_pointer_cast<TPulser>(Pulser)) p->Stop();
  for (auto& e : Electros)
    if (auto be = std::dynamic_pointer_cast<TBlockElectro>(e)) be->Destroy();
  Electros.clear();
  EvilSmoke.reset();
  FreezeEffect.reset();
  FreezeEffect2.reset();
  Pulser.reset();
  if (Light) Light->Remove();
  // Contacts are cleared before the group leaves the engine.
  if (Group) {
    Group->ClearContacts();
    Group->Remove();
    Group->Del();
  }
  Group.reset();
  Center.reset();
  Align.reset();
  UpLeft.reset();
  UpRight.reset();
  DownLeft.reset();
  DownRight.reset();
}

std::shared_ptr<TBlock> TBlock::Copy() const {
  auto b = std::make_shared<TBlock>();
  // Every plain field, then a body of its own.
  b->RayApply = 0;
  b->Color = Color;
  b->RenderX = RenderX;
  b->RenderY = RenderY;
  b->Angle = Angle;
  b->Released = Released;
  b->scale = scale;
  b->hided = hided;
  b->BoxBlinkSpeed = BoxBlinkSpeed;
  b->State = State;
  b->Blink = Blink;
  b->BlinkTime = BlinkTime;
  b->StateTime = StateTime;
  b->StateLifeTime = StateLifeTime;
  b->TicketRemoveTime = TicketRemoveTime;
  b->Money = Money;
  b->armor = armor;
  b->max_armor = max_armor;
  b->class_ = class_;
  b->bonus_class = bonus_class;
  b->boss_class = boss_class;
  b->name = name;
  // The copy gets a new ID rather than the source's.
  b->ID = ++CreatedCount;
  // drawScale_ is copied so that later SetTargetScale ratios start from the same base.
  b->drawScale_ = drawScale_;
  // Load builds a new body at the copied scale, which the particle copy below then shapes.
  b->Load(scale);
  // The same geometry, particle by particle.
  auto copyP = [](const std::shared_ptr<TPhysEngine_Particle>& to, const std::shared_ptr<TPhysEngine_Particle>& from) {
    if (!to || !from) return;
    to->x = from->x;
    to->y = from->y;
    to->ox = from->ox;
    to->oy = from->oy;
    to->radius = from->radius;
    to->static_ = from->static_;
    to->WaterDrop = from->WaterDrop;
  };
  copyP(b->UpLeft, UpLeft);
  copyP(b->UpRight, UpRight);
  copyP(b->DownLeft, DownLeft);
  copyP(b->DownRight, DownRight);
  copyP(b->Center, Center);
  if (b->Group && Group) {
    TPhysEngine_Constraint* d = b->Group->frstc.get();
    // Both constraint lists come from Load in the same order, so they are walked in step, stopping
    // at the shorter.
    for (TPhysEngine_Constraint* c = Group->frstc.get(); c && d; c = c->nxt.get(), d = d->nxt.get()) {
      d->length = c->length;
      d->stiffness = c->stiffness;
    }
  }
  b->Light = TLight::Create();
  b->SyncGroup();
  G_Blocks.AddLast(b);
  return b;
}

void TBlock::MoveBlocks(float dx, float dy) {
  for (auto& b : Refs(G_Blocks))
    if (b->Group) b->Group->Move(dx, dy);
}

void TBlock::ClearBlocks() {
  // Each block is deleted before the list is emptied, so bodies and effects are released first.
  G_Blocks.ForEach([](const std::shared_ptr<TBlock>& b) { b->Del(); });
  G_Blocks.Clear();
  Brownie.reset();
}

// --- blocks file --------------------------------------------------------------

namespace {

int BossArmour(int kind) {
  // Unknown boss kinds get armour 1.
  switch (kind) {
    case TBlock::PARAZ: return 16;
    case TBlock::YETI:
    case TBlock::EVIL_YETI: return 20;
    case TBlock::ELITE: return 32;
    case TBlock::BROWNIE_FULL: return 17;
    case TBlock::BROWNIE: return 52;
    case TBlock::SMALL_ELITE: return 6;
    default: return 1;
  }
}

void ApplyReplacement(TBlock& b, int level) {
  // Only a TIME_FREEZE bonus is replaced, and only on levels 50, 51, 56 and 61. On level 56 it
  // becomes chest 01 holding 100 money.
  if (b.class_ != TBlock::BONUS || b.bonus_class != TBlock::TIME_FREEZE) return;
  auto become = [&b](int cls, int bonus, int armour) {
    b.class_ = cls;
    b.bonus_class = bonus;
    b.armor = b.max_armor = armour;
  };
  switch (level) {
    case 50: become(TBlock::RED, 0, 1); break;
    case 51: become(TBlock::GREEN, 0, 1); break;
    case 56:
      become(TBlock::BONUS, TBlock::CHEST_01, 1);
      b.Money = 100;
      break;
    case 61: become(TBlock::BLUE, 0, 2); break;
    default: break;
  }
}

// Which particle a line names, or none.
std::shared_ptr<TPhysEngine_Particle> NamedParticle(TBlock& b, const std::string& tag) {
  // Tags are compared in lower case; anything else names no particle.
  if (tag == "upright") return b.UpRight;
  if (tag == "upleft") return b.UpLeft;
  if (tag == "downright") return b.DownRight;
  if (tag == "downleft") return b.DownLeft;
  if (tag == "center") return b.Center;
  return nullptr;
}

bool IsParticleTag(const std::string& tag) {
  return tag == "upright" || tag == "upleft" || tag == "downright" || tag == "downleft" || tag == "center";
}

struct TBlockFields {
  int cls = 0, boss = 0, money = 0, bonus = 0, trolley = 0;
  float scale = 0;
};

std::shared_ptr<TBlock> MakeFileBlock(const TBlockFields& f) {
  // The random class and timers from Create are kept except where the file overrides them. The
  // body stays at 0,0 until particle lines place it.
  auto b = TBlock::Create(0, 0, 0, 0);
  b->class_ = f.cls;
  // Non-boss classes go through SetClass, which splits armour digits off the class.
  if (b->class_ != TBlock::BOSS) b->SetClass();
  if (b->class_ == TBlock::BOSS) {
    b->boss_class = f.boss;
    // A boss class outside PARAZ..SMALL_ELITE falls back to PARAZ.
    if (b->boss_class < TBlock::PARAZ || b->boss_class > TBlock::SMALL_ELITE) b->boss_class = TBlock::PARAZ;
    b->armor = b->max_armor = BossArmour(b->boss_class);
    if (b->boss_class == TBlock::BROWNIE) TBlock::Brownie = b;
  }
  b->Money = f.money < 0 ? 0 : f.money;
  if (b->class_ == TBlock::BONUS) b->bonus_class = f.bonus;
  // A missing or bad scale is the normal one (a zero scale would collapse
  // the body to a point).
  float s = f.scale;
  // File scales are capped at 3, tighter than Load's 5. A valid scale other than NORMAL_SCALE
  // rescales the body by s / NORMAL_SCALE.
  if (!(s > 0) || !std::isfinite(s) || s > 3) s = TBlock::NORMAL_SCALE;
  if (s != TBlock::NORMAL_SCALE) b->Rescale(s / TBlock::NORMAL_SCALE);
  // Level replacements apply only in game type 1.
  if (G_Level && G_Level->gametype == 1) ApplyReplacement(*b, TBlock::LoadingLevel);
  b->Released = 1;
  // The block colour is its light colour after all class changes.
  b->Color = b->LightColour();
  b->SyncGroup();
  if (f.trolley != 0) TTrolley::AddTrolleyBlock(f.trolley, b);
  return b;
}

void MarkWaterDrops(TBlock& b) {
  // This runs after every accepted line, so each file block ends with all five particles marked.
  for (auto* p : {&b.UpLeft, &b.UpRight, &b.DownLeft, &b.DownRight, &b.Center})
    if (*p) (*p)->WaterDrop = 1;
}

void PlaceParticle(TBlock& b, const std::string& tag, float x, float y, int st) {
  auto p = NamedParticle(b, tag);
  if (!p) return;
  p->Position(SaneCoord(x), SaneCoord(y));
  // Any non-zero static value pins the particle.
  p->static_ = st ? 1 : 0;
}

}  // namespace

bool TBlock::LoadBlocks(const TStreamRef& s) {
  if (!s) {
    LogWrite("[LoadBlocks ERROR] Failed to load the specified path!", LOG_ERROR);
    return false;
  }
  return LoadBlocks(*s);
}

bool TBlock::LoadBlocks(TStream& s) {
  std::string line = ReadTagLine(s);
  if (TagName(line) != "blocks") {
    LogWrite("[TBlock ERROR : LoadBlocks] The file does not begin with a blocks tag!", LOG_ERROR);
    return false;
  }
  std::shared_ptr<TBlock> cur;
  // Particle lines before the first block are ignored. An empty line or the first unknown tag
  // stops reading, and the function still returns true, keeping the blocks read so far.
  for (line = ReadTagLine(s); !line.empty(); line = ReadTagLine(s)) {
    std::string tag = TagName(line);
    if (tag == "block") {
      TBlockFields f;
      f.cls = XmlStrToInt(TagAttr(line, "class"));
      f.boss = XmlStrToInt(TagAttr(line, "boss_class"));
      f.money = XmlStrToInt(TagAttr(line, "money"));
      f.bonus = XmlStrToInt(TagAttr(line, "bonus_class"));
      f.scale = XmlStrToFloat(TagAttr(line, "scale"));
      f.trolley = XmlStrToInt(TagAttr(line, "trolley"));
      cur = MakeFileBlock(f);
    } else if (IsParticleTag(tag)) {
      if (cur)
        PlaceParticle(*cur, tag, XmlStrToFloat(TagAttr(line, "x")), XmlStrToFloat(TagAttr(line, "y")),
                      XmlStrToInt(TagAttr(line, "static")));
    } else {
      break;
    }
    if (cur) MarkWaterDrops(*cur);
  }
  return true;
}

bool TBlock::LoadBlocksNew(TStream& s) {
  sdXMLnodeRef root = XmlLoad(s);
  // Tags are compared in lower case here; otherwise the rules are the same as for the line format.
  if (!root || Lower(root->Tag) != "blocks") {
    LogWrite("[TBlock ERROR : LoadBlocks] The file does not begin with a blocks tag!", LOG_ERROR);
    return false;
  }
  std::shared_ptr<TBlock> cur;
  for (const sdXMLnode* n = root->firstchild; n; n = n->NextNode) {
    std::string tag = Lower(n->Tag);
    if (tag == "block") {
      TBlockFields f;
      f.cls = XmlAttrInt(n, "class");
      f.boss = XmlAttrInt(n, "boss_class");
      f.money = XmlAttrInt(n, "money");
      f.bonus = XmlAttrInt(n, "bonus_class");
      f.scale = XmlAttrFloat(n, "scale");
      f.trolley = XmlAttrInt(n, "trolley");
      cur = MakeFileBlock(f);
    } else if (IsParticleTag(tag)) {
      if (cur) PlaceParticle(*cur, tag, XmlAttrFloat(n, "x"), XmlAttrFloat(n, "y"), XmlAttrInt(n, "static"));
    } else {
      break;
    }
    if (cur) MarkWaterDrops(*cur);
  }
  return true;
}

// --- eyes and animation -------------------------------------------------------

void TBlock::UpdateBoxBlink() {
  // Only armoured blocks animate their overlay.
  if (armor <= 0) return;
  const int now = G_Now;
  // The first delay is random within BoxBlinkSpeed, so blocks do not glint together.
  if (BoxBlinkTime == 0) BoxBlinkTime = now + Rand(0, BoxBlinkSpeed);
  if (now < BoxBlinkTime) return;
  ++BoxBlinkFrame;
  // Frames 1 to 3 each last 100 ms. Then frame 0 holds for BoxBlinkSpeed.
  if (BoxBlinkFrame > 3) {
    BoxBlinkFrame = 0;
    BoxBlinkTime = now + BoxBlinkSpeed;
  } else {
    BoxBlinkTime = now + 100;
  }
}

void TBlock::BlinkUpdate() {
  const int now = G_Now;
  // Time freeze steps every 200 ms and others every 100 ms. The last frame is 8 for a parabomb, 3
  // for time freeze and 7 otherwise.
  const int step = (class_ == BONUS && bonus_class == TIME_FREEZE) ? 200 : 100;
  if (now - BonusAnimTime >= step) {
    BonusAnimTime = now;
    ++BonusAnimFrame;
    const int last = (bonus_class == PARABOMB) ? 8 : (bonus_class == TIME_FREEZE) ? 3 : 7;
    if (BonusAnimFrame > last) BonusAnimFrame = 0;
  }
  if (Blink) {
    // A blink lasts 200 ms, and the next may come 2 to 6 s later.
    if (now >= BlinkTime + 200) {
      Blink = 0;
      BlinkTime = now + Rand(2000, 6000);
    }
  } else if (now >= BlinkTime && Rand(0, 15) == 0) {
    Blink = 1;
    BlinkTime = now;
  }
}

void TBlock::StateUpdate() {
  const int now = G_Now;
  if (now < StateTime + StateLifeTime) return;
  // Half the time the eyes go neutral (0), otherwise to a random state 1 to 4, and they hold it
  // for 1 to 3 s.
  State = Rand(0, 1) ? Rand(1, 4) : 0;
  StateTime = now;
  StateLifeTime = Rand(1000, 3000);
}

// --- drawing ------------------------------------------------------------------

void TBlock::Init() {
  ResetStageImages();
  for (const char* id : kColourIds) Pic(id);
  for (const char* id : {"IMAGE_BLOCK_STEEL", "IMAGE_BLOCK_GOLD", "IMAGE_BONUS_EXPLOSION", "IMAGE_BONUS_PARABOMB",
                         "IMAGE_BONUS_FREEZE", "IMAGE_BONUS_RESIZE", "IMAGE_BONUS_RAY", "IMAGE_CHEST_01",
                         "IMAGE_CHEST_02", "IMAGE_BLOCK_ICE", "IMAGE_PARAZITE", "IMAGE_PARAZITE_BLINK",
                         "IMAGE_SHADOW", "IMAGE_BOSS_BAR", "IMAGE_BOSS_BAR_FILL"})
    Pic(id);
}

std::shared_ptr<TImage> TBlock::Picture(int& frame) const {
  frame = 0;
  // Blinking overrides the eye state except when it is OUCH.
  const int eyes = (Blink && State != OUCH) ? EYES_BLINK : State;
  if (class_ >= RED && class_ <= SKY) {
    frame = eyes;
    return Pic(kColourIds[class_ - 1]);
  }
  if (class_ == PARAZITE) return Pic(Blink ? "IMAGE_PARAZITE_BLINK" : "IMAGE_PARAZITE");
  if (class_ == BOSS) {
    int k = (boss_class >= PARAZ && boss_class <= SMALL_ELITE) ? boss_class : PARAZ;
    return Pic(std::string(kBossIds[k]) + (Blink ? "_BLINK" : ""));
  }
  if (class_ == BONUS) {
    // Armour 3 or more shows frame 0, 2 shows 1, 1 shows 2, and 0 or less shows 3, so chests and
    // ice look worn as they are hit.
    const int byArmour = std::max(0, std::min(3, 3 - armor));
    switch (bonus_class) {
      case EXPLOSION: frame = BonusAnimFrame; return Pic("IMAGE_BONUS_EXPLOSION");
      case PARABOMB: frame = BonusAnimFrame; return Pic("IMAGE_BONUS_PARABOMB");
      case TIME_FREEZE: frame = BonusAnimFrame; return Pic("IMAGE_BONUS_FREEZE");
      case RESIZE: frame = BonusAnimFrame; return Pic("IMAGE_BONUS_RESIZE");
      case RAY: frame = BonusAnimFrame; return Pic("IMAGE_BONUS_RAY");
      case CHEST_01: frame = byArmour; return Pic("IMAGE_CHEST_01");
      case CHEST_02: frame = byArmour; return Pic("IMAGE_CHEST_02");
      case ICE: frame = byArmour; return Pic("IMAGE_BLOCK_ICE");
      default: frame = BonusAnimFrame; return Pic("IMAGE_BONUS_EXPLOSION");
    }
  }
  // Other classes have no picture, and Draw skips them.
  return nullptr;
}

namespace {

float Enlargement(const TBlock& b) {
  // The picture is drawn larger than the body: 1.5 times for every non-boss.
  if (b.class_ != TBlock::BOSS) return 1.5f;
  switch (b.boss_class) {
    case TBlock::PARAZ:
    case TBlock::BROWNIE: return 1.6f;
    case TBlock::ELITE:
    case TBlock::BROWNIE_FULL:
    case TBlock::SMALL_ELITE: return 1.7f;
    case TBlock::YETI: return 2.0f;
    case TBlock::EVIL_YETI: return 2.3f;
    default: return 1.5f;
  }
}

// The four corners (upper left, upper right, lower right, lower left)
// moved out from the centre by factor k.
bool Corners(const TBlock& b, float k, float out[8]) {
  if (!b.UpLeft || !b.UpRight || !b.DownRight || !b.DownLeft || !b.Center) return false;
  const float cx = b.Center->x, cy = b.Center->y;
  const TPhysEngine_Particle* c[4] = {b.UpLeft.get(), b.UpRight.get(), b.DownRight.get(), b.DownLeft.get()};
  for (int i = 0; i < 4; ++i) {
    // With k = 1.5, a corner 32 px from the centre is drawn 48 px from it. The quad follows the
    // body's rotation and squash.
    out[2 * i] = cx + (c[i]->x - cx) * k;
    out[2 * i + 1] = cy + (c[i]->y - cy) * k;
    if (!std::isfinite(out[2 * i]) || !std::isfinite(out[2 * i + 1])) return false;
  }
  return true;
}

void DrawQuad(const TImageRef& img, const float q[8], int frame) {
  if (!img) return;
  // The frame is clamped into the image's frames; an image with no frames falls to 0.
  if (frame >= img->Frames()) frame = img->Frames() - 1;
  if (frame < 0) frame = 0;
  // The UVs map the whole frame onto the four corners in order.
  static const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  std::vector<float> xyuv(16);
  for (int i = 0; i < 4; ++i) {
    xyuv[4 * i] = q[2 * i];
    xyuv[4 * i + 1] = q[2 * i + 1];
    xyuv[4 * i + 2] = uv[2 * i];
    xyuv[4 * i + 3] = uv[2 * i + 1];
  }
  DrawTexturedPoly(img, xyuv, frame);
}

}  // namespace

void TBlock::Draw() {
  if (hided || Deleted) return;
  int frame = 0;
  TImageRef img = Picture(frame);
  if (!img) return;
  const float k = Enlargement(*this);
  float q[8];
  if (!Corners(*this, k, q)) return;
  // Motion blur behind the body.
  if (Blur && BlurAlpha > 0) {
    const int now = G_Now;
    // BlurAlpha drops by 0.06 whenever more than 20 ms have passed, so the trail fades on its own.
    if (now - Blurtime > 20) {
      BlurAlpha -= 0.06f;
      Blurtime = now;
    }
    if (BlurAlpha > 0 && img->Width() > 0) {
      // The ghost scale comes from the enlarged top edge, at 85% of it in image pixels.
      const float side = std::hypot(q[2] - q[0], q[3] - q[1]);
      const float s = 0.85f * side / float(img->Width());
      const float offs[3] = {-1.2f, -0.5f, 0.2f};
      PushGraphicsState();
      SetRotation(Angle);
      SetScale(s, s);
      SetAlpha(BlurAlpha);
      // Three ghosts at -1.2, -0.5 and 0.2 times vx, vy from the render position.
      for (float o : offs) DrawImage(img, RenderX + o * vx, RenderY + o * vy, std::min(frame, img->Frames() - 1));
      PopGraphicsState();
      // Rotation, scale and alpha are reset after the pop for the quad below.
      SetRotation(0);
      SetScale(1, 1);
      SetAlpha(1);
    }
  }
  DrawQuad(img, q, frame);
  // Classes RED to PARAZITE with armour get steel at armour 1 and gold above that, animated by
  // BoxBlinkFrame.
  if (class_ >= RED && class_ <= PARAZITE && armor > 0) {
    TImageRef over = Pic(armor == 1 ? "IMAGE_BLOCK_STEEL" : "IMAGE_BLOCK_GOLD");
    DrawQuad(over, q, BoxBlinkFrame);
  }
}

void TBlock::DrawOver() {
  if (hided || Deleted || class_ != BOSS || max_armor <= 0) return;
  TImageRef bar = Pic("IMAGE_BOSS_BAR"), fill = Pic("IMAGE_BOSS_BAR_FILL");
  if (!bar) return;
  // half is half the drawn height, so the bar sits 2 px above the top of the enlarged picture.
  const float half = 32.0f * scale * Enlargement(*this);
  // A short bar right above the boss, no wider than the gap it stands in.
  const float x = RenderX - bar->Width() / 2.0f, y = RenderY - half - bar->Height() - 2;
  // Armour 8 of 16 fills half the bar, and the fill is centred inside it.
  const float ratio = std::max(0.0f, std::min(1.0f, float(armor) / float(max_armor)));
  PushGraphicsState();
  SetHandle(0, 0);
  SetRotation(0);
  SetScale(1, 1);
  DrawImageRect(bar, x, y, float(bar->Width()), float(bar->Height()));
  if (fill && ratio > 0)
    DrawImageRect(fill, x + (bar->Width() - fill->Width()) / 2.0f, y + (bar->Height() - fill->Height()) / 2.0f,
                  fill->Width() * ratio, float(fill->Height()));
  PopGraphicsState();
}

namespace {
// How strongly a bonus or boss glows through the pile.
constexpr float kGlowAlpha = 0.6f;
}  // namespace

void TBlock::DrawLight() {
  if (hided || Deleted) return;
  float q[8];
  // The shadow is drawn 1.6 times the body and shifted 5 px right and down.
  if (Corners(*this, 1.6f, q)) {
    for (int i = 0; i < 4; ++i) {
      q[2 * i] += 5;
      q[2 * i + 1] += 5;
    }
    DrawQuad(Pic("IMAGE_SHADOW"), q, 0);
  }
  // Bonuses and bosses glow in their light colour, pulsing, under the block.
  if (Light && (class_ == BONUS || class_ == BOSS)) Light->Draw(kGlowAlpha);
}

void TBlock::DrawBlocks() {
  PushGraphicsState();
  SetScale(1, 1);
  SetRotation(0);
  SetBlend(ALPHA);
  SetAlpha(1);
  SetColor(255, 255, 255);
  SetHandle(0, 0);
  // All bodies are drawn first and all boss bars after, so no block covers a bar.
  for (auto& b : Refs(G_Blocks)) b->Draw();
  for (auto& b : Refs(G_Blocks)) b->DrawOver();
  PopGraphicsState();
}

void TBlock::DrawBlockLights() {
  PushGraphicsState();
  SetScale(1, 1);
  SetRotation(0);
  SetBlend(ALPHA);
  SetColor(255, 255, 255);
  SetHandle(0, 0);
  // Shadows and glows are drawn at 0.8 alpha as the base.
  SetAlpha(0.8f);
  for (auto& b : Refs(G_Blocks)) b->DrawLight();
  PopGraphicsState();
}

}  // namespace velmora
