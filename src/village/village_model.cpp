/*
 * Implements TVillage's model of the desert or snow village. Load reads the walk graph and the
 * site list, and each site with a main picture gets the next running ID. A purchase goes Buy →
 * BuildStart, which sets the site Building and gives it a timer, emitters and a bar. Each frame
 * Update → UpdateSite → UpdateConstruction steps the timer until its Death calls BuildFinish,
 * which makes the site stand, replaces a non-connected parent, recounts the classes and refreshes
 * the graph. Screen work is queued through Emit and drained by TakeEvents, and
 * CaptureSites/ApplySites save and restore built sites and their villager lists.
 */
#include "village/village_model.h"

#include <algorithm>
#include <cmath>

#include "content/data_file.h"
#include "content/log.h"
#include "content/res_manager.h"
#include "core/bytes.h"
#include "core/stream.h"
#include "effects/building_progress.h"
#include "effects/emitter.h"
#include "effects/fx_draw.h"
#include "effects/light.h"
#include "effects/visuals.h"
#include "game/game_state.h"
#include "game/player.h"
#include "game/wallet.h"
#include "platform/color.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "platform/services.h"
#include "village/village_layout.h"

namespace velmora {

namespace {

bool IsRoad(const TUpgrade& u) { return u.Class() == kUpgradeRoad; }
bool IsRoad2(const TUpgrade& u) { return u.Class() == kUpgradeRoad2; }
// Roads of either stage get no price label, progress bar or build emitters in BuildStart, and no
// finish beam in BuildFinish.
bool IsAnyRoad(const TUpgrade& u) { return IsRoad(u) || IsRoad2(u); }

// Classes villagers visit but never live in.
bool IsPublicClass(std::string_view c) {
  // SettleCreature refuses these classes as homes.
  return c == kUpgradeTavern || c == kUpgradeMarket || c == kUpgradeTelescope || c == kUpgradeSchool ||
         c == kUpgradeTower;
}

// Removes every occurrence of x, not only the first.
void EraseValue(std::vector<int>& v, int x) { v.erase(std::remove(v.begin(), v.end(), x), v.end()); }
bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// With a mask file present, an optional picture that does not open gives nullptr, while a required
// one is still handed to LoadMaskedImage. Without a mask the plain picture is read, or nullptr
// when it does not open.
TImageRef LoadPicture(const std::string& picture, const std::string& mask, bool required) {
  if (TStreamRef m = OpenDataFile(mask)) {
    if (OpenDataFile(picture)) return LoadMaskedImage(picture, mask);
    return required ? LoadMaskedImage(picture, mask) : nullptr;
  }
  TStreamRef s = OpenDataFile(picture);
  return s ? TImage::Load(*s) : nullptr;
}

// The construction timer without the visuals list: the site owns it, so
// hiding the village cannot lose a running construction.
std::shared_ptr<TBlinker> MakeBlinker(const TUpgrade& u) {
  // The timer sits on the site's centre, truncated toward zero. It starts at count 10 of 10 at
  // speed 0.02. A second-stage road runs twice as fast with acceleration and starts one count
  // lower, at 9.
  auto b = std::make_shared<TBlinker>();
  b->x = int(std::trunc(u.CenterX()));
  b->y = int(std::trunc(u.CenterY()));
  b->state = 1;
  b->count = b->max_count = 10;
  b->speed = 0.02f;
  if (IsRoad2(u)) {
    b->accel_flag = 1;
    b->speed = 0.04f;
    b->count = 9;
  }
  return b;
}

std::shared_ptr<TBuildingProgress> MakeProgress(float x, float y) {
  auto p = std::make_shared<TBuildingProgress>();
  p->x = x;
  p->y = y;
  p->ImageBack = fx::Picture("IMAGE_GUI_BUILD_PROGRESS_BACK");
  p->ImageFront = fx::Picture("IMAGE_GUI_BUILD_PROGRESS_FRONT");
  // Without a front picture the bar keeps its default size.
  if (p->ImageFront) {
    p->width = p->ImageFront->Width();
    p->height = p->ImageFront->Height();
  }
  return p;
}

// Alpha of an image's first frame at (x, y) clamped into the image.
int AlphaAt(const TImageRef& img, int x, int y) {
  // Missing images or empty first frames read as fully transparent. Out-of-range coordinates read
  // the nearest edge pixel, so (-5, 3) reads (0, 3).
  if (!img) return 0;
  const TPixmap* p = img->Pixmap(0);
  if (!p || p->Width() <= 0 || p->Height() <= 0) return 0;
  x = std::clamp(x, 0, p->Width() - 1);
  y = std::clamp(y, 0, p->Height() - 1);
  return PixelA(p->ReadPixel(x, y));
}

}  // namespace

// -1 means no construction timer; UpdateConstruction only acts on counts of 0 and above.
int TUpgrade::BlinkCount() const { return Blinker ? Blinker->count : -1; }

TUpgradeArt LoadUpgradeArt(const std::string& path) {
  TUpgradeArt a;
  // The extension is split off only when the last dot comes after the last slash. "a/b/hut.png"
  // gives base "a/b/hut" and ext "png", so the shadow is "a/b/hut_shadow.png" with mask
  // "a/b/hut_shadow_.png".
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  std::string base = path, ext;
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    base = path.substr(0, dot);
    ext = path.substr(dot + 1);
  }
  auto pic = [&](const char* suffix) { return base + suffix + "." + ext; };
  auto mask = [&](const char* suffix) { return base + suffix + "_." + ext; };
  a.Image = LoadPicture(path, mask(""), true);
  // Without the main picture the art comes back empty and Create will refuse the site, so no
  // companions are loaded.
  if (!a.Image) return a;
  a.Shadow = LoadPicture(pic("_shadow"), mask("_shadow"), false);
  a.Light = LoadPicture(pic("_light"), mask("_light"), false);
  a.Light2 = LoadPicture(pic("_light2"), mask("_light2"), false);
  a.Banner = LoadPicture(pic("_banner"), mask("_banner"), false);
  a.Over = LoadPicture(pic("_over"), mask("_over"), false);
  return a;
}

// ---------------------------------------------------------------- loading

bool TVillage::Load(int k) {
  // An unknown kind loads the desert files but is still stored as given.
  const TVillageFiles& f = VillageFiles(k);
  kind = k;
  bool ok = true;
  if (TStreamRef g = OpenDataFile(std::string(f.nodes))) {
    // LoadGraph is called before `&& ok`, so it always runs. A failed graph still lets the site
    // list load.
    ok = LoadGraph(*g) && ok;
  } else {
    LogWrite("[Nodes ERROR : Load] " + std::string(f.nodes) + " not found", LOG_ERROR);
    ok = false;
  }
  TStreamRef s = OpenDataFile(std::string(f.upgrades));
  if (!s) {
    LogWrite("[Upgrades ERROR  :  Load] Failed to load the specified url!", LOG_ERROR);
    return false;
  }
  // Same order here: LoadSites runs even when the graph failed.
  return LoadSites(*s) && ok;
}

bool TVillage::LoadGraph(TStream& stream) {
  std::string err;
  if (!Graph.Load(stream, &err)) {
    LogWrite("[Nodes ERROR : Load] " + err, LOG_ERROR);
    return false;
  }
  // The graph takes its walkable nodes from the sites already in the registry.
  UpdateGraph();
  return true;
}

bool TVillage::LoadSites(TStream& stream, TUpgradeArtLoader art) {
  std::vector<TUpgradeDesc> list;
  std::string err;
  if (!ReadUpgradesFile(stream, list, &err)) {
    LogWrite("[Upgrades ERROR : Load] " + err, LOG_ERROR);
    return false;
  }
  // The old registry is dropped only after the list parsed. A null loader gives every site empty
  // art, so Create leaves all of them out.
  Clear();
  for (const TUpgradeDesc& d : list) Create(d, art ? art(d.path) : TUpgradeArt());
  // Parents are resolved by name only once every site exists, since a parent may come later in the
  // file.
  FindParents();
  UpdateGraph();
  return true;
}

TUpgrade* TVillage::Create(const TUpgradeDesc& desc, TUpgradeArt art) {
  // A refused site uses no ID, because nextID_ is only raised after this check.
  if (!art.Image) return nullptr;
  TUpgrade u;
  u.desc = desc;
  u.ID = ++nextID_;
  size_t slash = desc.path.rfind('/');
  // The last path component, extension included: "data/x/hut01.png" gives "hut01.png".
  u.name = slash == std::string::npos ? desc.path : desc.path.substr(slash + 1);
  u.appear_level = desc.level + 1;
  u.capacity = UpgradeCapacity(desc.type);
  u.w = art.Image->Width();
  u.h = art.Image->Height();
  // Sites with a second light picture fade their light more slowly.
  u.Light_speed = art.Light2 ? 0.003f : 0.008f;
  u.art = std::move(art);
  sites_.push_back(std::move(u));
  // The pointer is into sites_, so a later push_back that grows the vector may move the site.
  return &sites_.back();
}

void TVillage::StopEffects(TUpgrade& u) {
  // Each emitter is told to stop generating before the site drops it.
  for (auto* e : {&u.Emitter01, &u.Emitter02, &u.Emitter03, &u.building_effect, &u.smoke_effect}) {
    if (*e) (*e)->GenerationStop = 1;
    e->reset();
  }
  u.Ambient.reset();
  u.Blinker.reset();
  u.Progress.reset();
}

// Effects are stopped before the sites go. IDs restart, so the next Create hands out 1.
void TVillage::Clear() {
  for (TUpgrade& u : sites_) StopEffects(u);
  sites_.clear();
  nextID_ = 0;
  Buildings.fill(0);
  HoveredUpgrade = 0;
  HoverAlpha = 0;
  HoverSeen = 0;
  events_.clear();
}

void TVillage::FinishConstructions(int now) {
  // BuildFinish adds no sites, so this reference loop stays valid.
  for (TUpgrade& u : sites_)
    if (u.Building()) BuildFinish(u.ID, now);
  for (TUpgrade& u : sites_) u.ScrollOpen = false;
  HoveredUpgrade = 0;
  HoverAlpha = 0;
  HoverSeen = 0;
}

// ---------------------------------------------------------------- registry

TUpgrade* TVillage::Search(int id) {
  for (TUpgrade& u : sites_)
    if (u.ID == id) return &u;
  return nullptr;
}

const TUpgrade* TVillage::Search(int id) const {
  for (const TUpgrade& u : sites_)
    if (u.ID == id) return &u;
  return nullptr;
}

TUpgrade* TVillage::FindUpgrade(std::string_view name) {
  // The first match in registry order wins.
  for (TUpgrade& u : sites_)
    if (EqualsNoCase(u.UpgradeName(), name)) return &u;
  return nullptr;
}

// When several sites carry the parent's name, the last one in registry order becomes the parent. A
// hidden connected child of a built parent stands at once, without a construction, and the graph
// is refreshed only if one did.
void TVillage::FindParents() {
  bool stoodUp = false;
  for (TUpgrade& b : sites_) {
    for (TUpgrade& a : sites_) {
      if (&a == &b || b.desc.parent != a.UpgradeName()) continue;
      b.parent = a.ID;
      if (b.desc.connected != 0 && a.Built() && b.state == TSiteState::Hidden) {
        b.state = TSiteState::Standing;
        stoodUp = true;
      }
    }
  }
  if (stoodUp) UpdateGraph();
}

// A standing site counts itself as 1 plus each other built site of its class. The count is written
// only on a match, so a standing site with two such others gets 3, and one with none keeps 0. In
// the last loop, the first site of a class copies its count onto every site of the class, and
// later sites then copy that same value.
void TVillage::CountBuilt() {
  for (TUpgrade& u : sites_) u.upgrade_count = 0;
  for (TUpgrade& a : sites_) {
    if (!a.Standing()) continue;
    int n = 1;
    for (const TUpgrade& b : sites_)
      if (&a != &b && b.Built() && b.Class() == a.Class()) a.upgrade_count = ++n;
  }
  for (const TUpgrade& a : sites_)
    for (TUpgrade& b : sites_)
      if (b.Class() == a.Class()) b.upgrade_count = a.upgrade_count;
}

int TVillage::CountStanding(std::string_view cls) const {
  int n = 0;
  for (const TUpgrade& u : sites_)
    if (u.Standing() && u.Class() == cls) ++n;
  return n;
}

// ---------------------------------------------------------------- construction

bool TVillage::Buy(int site, TWallet& wallet, int now) {
  TUpgrade* u = Search(site);
  // Short-circuit order means Spend is reached only for an existing hidden site.
  if (!u || u->state != TSiteState::Hidden || !wallet.Spend(u->desc.cost)) return false;
  if (IsRoad2(*u)) {
    // The roads flag is set at purchase, so BuildFinish starts the second stage of first-stage
    // roads that finish later.
    Buildings[ROADS] = 1;
    // Every road that stands gets its second stage now.
    std::vector<int> start;
    // IDs are collected before any start so the scan sees states as they were. The bought site
    // itself may be collected here; its own BuildStart below then finds it Building and returns.
    for (const TUpgrade& r : sites_)
      if (IsRoad2(r) && r.state == TSiteState::Hidden && r.parent)
        if (const TUpgrade* p = Search(r.parent); p && IsRoad(*p) && p->Standing()) start.push_back(r.ID);
    for (int id : start) BuildStart(id, now);
  }
  BuildStart(site, now);
  return true;
}

void TVillage::BuildStart(int site, int now) {
  TUpgrade* u = Search(site);
  // Only hidden sites start, so repeated or recursive calls are harmless.
  if (!u || u->state != TSiteState::Hidden) return;
  const std::string& cls = u->Class();
  const float cx = u->CenterX(), cy = u->CenterY();
  const bool snow = kind == kVillageSnow;
  if (!IsAnyRoad(*u) && cls != kUpgradeBridge) {
    Emit({TVillageEventKind::PriceLabel, u->ID, cx, cy, u->desc.cost});
    // The scroll target is 259 minus the site's x: a site at x 500 gives -241. A bridge scrolls to
    // a fixed 300 with no price label, and roads do neither.
    Emit({TVillageEventKind::ScrollTo, u->ID, 0, 0, int(259 - u->desc.x), 0.5f});
    Emit({TVillageEventKind::StopScrolling, u->ID});
  } else if (cls == kUpgradeBridge) {
    Emit({TVillageEventKind::ScrollTo, u->ID, 0, 0, 300, 0.5f});
    Emit({TVillageEventKind::StopScrolling, u->ID});
  }
  Emit({TVillageEventKind::HidePanel, u->ID});
  u->state = TSiteState::Building;
  u->alpha = 0;
  u->Blinker = MakeBlinker(*u);
  // The bar is placed 40 left of and 80 below the timer's centre.
  if (!IsAnyRoad(*u)) u->Progress = MakeProgress(float(u->Blinker->x - 40), float(u->Blinker->y + 80));
  if (IsRoad2(*u)) {
    // This emitter goes only to the effects layer; the site keeps no handle, so StopEffects cannot
    // stop it.
    Effects.AddEmitter(TEmitter::Create(cx, cy, "EFFECT_UPGRADE_BUILD_ROAD2"));
    ServicePlaySound("SOUND_BUILD_ROAD", 0, 0);
  }
  if (!IsAnyRoad(*u)) {
    u->Emitter01 = TEmitter::Create(cx, cy, snow ? "EFFECT_UPGRADE_BUILD_SNOW" : "EFFECT_UPGRADE_BUILD_BEFORE");
    u->Emitter02 = TEmitter::Create(cx, cy, snow ? "EFFECT_UPGRADE_BUILD_SNOW2" : "EFFECT_UPGRADE_BUILD_BEFORE2");
    // The beam starts paused above the view. UpdateConstruction releases it once the timer's count
    // drops below 7. Its border rect ends 100 below the centre, so a centre y of 200 gives a
    // bottom of 300.
    u->Emitter03 = TEmitter::Create(cx, -30, snow ? "EFFECT_BEAM_SNOW" : "EFFECT_BEAM");
    if (u->Emitter03) {
      u->Emitter03->Pause = 1;
      int bottom = int(std::trunc(cy + 100));
      if (snow) {
        int r[4] = {-500, -100, 2000, bottom};
        std::copy(r, r + 4, u->Emitter03->BorderRect);
      } else {
        int r[4] = {-100, -100, 1000, bottom};
        std::copy(r, r + 4, u->Emitter03->BorderRect);
      }
    }
    if (!snow) {
      // Only the desert gets the ambient construction light.
      u->Ambient = TLight::Create();
      u->Ambient->Init2(std::trunc(cx), std::trunc(cy), NewColor(200, 200, 237), 5.0f, 0);
      u->Ambient->Speed = 0.02f;
    }
    Effects.AddEmitter(u->Emitter01);
    Effects.AddEmitter(u->Emitter02);
    Effects.AddEmitter(u->Emitter03);
    ServicePlaySound("SOUND_BUILD_START", 0, 1);
  }
  // A building's price counts as score.
  if (!IsAnyRoad(*u) && cls != kUpgradeBridge && u->desc.cost > 0) {
    // The Score event goes out even when there is no player to credit.
    if (G_Player) G_Player->scores += u->desc.cost;
    Emit({TVillageEventKind::Score, u->ID, 0, 0, u->desc.cost});
  }
  // Connected children are built together with it.
  std::vector<int> children;
  for (const TUpgrade& c : sites_)
    if (c.ID != site && c.desc.connected != 0 && c.parent == site) children.push_back(c.ID);
  // Each child runs through a full BuildStart of its own, including label, score and its own
  // connected children.
  for (int id : children) BuildStart(id, now);
}

void TVillage::SetBuildingFlag(const TUpgrade& u) {
  const std::string& c = u.Class();
  // A first-stage road sets no flag; only road2 marks ROADS. Flags are cleared only by Clear.
  if (c == kUpgradeTavern) Buildings[TAVERN] = 1;
  else if (c == kUpgradeCenter) Buildings[CENTER] = 1;
  else if (c == kUpgradeMarket) Buildings[MARKET] = 1;
  else if (c == kUpgradeSchool) Buildings[SCHOOL] = 1;
  else if (c == kUpgradeTelescope) Buildings[TELESCOPE] = 1;
  else if (c == kUpgradeTower) Buildings[TOWER] = 1;
  else if (c == kUpgradeRoad2) Buildings[ROADS] = 1;
}

void TVillage::Replace(TUpgrade& successor, TUpgrade& parent) {
  // Lists are merged without duplicates. The parent's smoke stops, and the successor smokes if it
  // has a chimney, even when nobody moved over.
  parent.state = TSiteState::Replaced;
  // Residents and visitors move over, so everyone who lived in or was in
  // the old building is in the new one (HomeOf / HouseOf follow).
  for (int v : parent.CreatureList)
    if (!Contains(successor.CreatureList, v)) successor.CreatureList.push_back(v);
  for (int v : parent.LivingCreatureList)
    if (!Contains(successor.LivingCreatureList, v)) successor.LivingCreatureList.push_back(v);
  parent.CreatureList.clear();
  parent.LivingCreatureList.clear();
  StopSmoke(parent);
  if (!successor.smoke_effect && successor.HasChimney()) StartSmoke(successor);
}

void TVillage::BuildFinish(int site, int now) {
  TUpgrade* u = Search(site);
  // Only a running construction finishes; any other state returns with no event.
  if (!u || u->state != TSiteState::Building) return;
  const std::string cls = u->Class();
  ++BuildFinishCount;
  if (cls != kUpgradeRoad) LogWrite(cls + " has been constructed", LOG_MESSAGE);
  Emit({TVillageEventKind::Finished, site, 0, 0, BuildFinishCount});
  if (kind == kVillageDesert && cls == kUpgradeTavern)
    Emit({TVillageEventKind::Conversation, site, 0, 0, 1029, 0, 3000});
  Emit({TVillageEventKind::ShowPanel, site});
  // UpdateRent shows the rent sign 2000 ms after RentTime. UpdateSite pauses the build emitters
  // 2800 ms and 3300 ms after BuildingEndTime.
  u->BuildingEndTime = u->RentTime = now;
  if (u->Emitter03) u->Emitter03->Pause = 1;
  u->Ambient.reset();
  Emit({TVillageEventKind::Shake, site, 0, 0, 2, 0.5f});
  if (cls == kUpgradeBridge) Emit({TVillageEventKind::CreateAirship, site});
  SetBuildingFlag(*u);
  if (cls == kUpgradeCenter) Emit({TVillageEventKind::RemoveCampFire, site});
  if (cls == kUpgradeCenter || cls == kUpgradeTavern) {
    Emit({TVillageEventKind::Salute, site});
    Emit({TVillageEventKind::ScrollTo, site, 0, 0, 0, 0.1f});
    Emit({TVillageEventKind::Celebrate, site});
  }
  if (u->IsHut()) Emit({TVillageEventKind::CelebrateHomeless, site});
  // The bar fills up on its own and goes.
  if (u->Progress) {
    // The bar is set full and handed to the visuals list, which runs it after the site drops it.
    u->Progress->SetState(100);
    AddVisual(u->Progress);
  }
  u->Progress.reset();
  u->Blinker.reset();
  u->alpha = 0;
  // The state changes before UpdateGraph, which asks Built() of every site.
  u->state = TSiteState::Standing;
  const float cx = u->CenterX(), cy = u->CenterY();
  if (!IsAnyRoad(*u)) {
    Effects.AddEmitter(TEmitter::Create(cx, cy, "EFFECT_AFTER_BEAM"));
  } else if (IsRoad2(*u)) {
    Effects.AddEmitter(TEmitter::Create(cx, cy, "EFFECT_UPGRADE_BRICKS"));
    Effects.AddEmitter(TEmitter::Create(cx, cy, "EFFECT_UPGRADE_BUILD"));
    u->building_effect = TEmitter::Create(cx, cy, "EFFECT_UPGRADE_BUILD_UNDER");
  }
  UpdateGraph();
  // Only a non-connected successor replaces a built parent; connected children stand beside it.
  if (u->parent && u->desc.connected == 0)
    if (TUpgrade* p = Search(u->parent); p && p->Built()) Replace(*u, *p);
  // The count runs after Replace so the parent's new state is counted.
  CountBuilt();
  // A road finished after the roads were bought gets its second stage now.
  if (Buildings[ROADS] && cls == kUpgradeRoad) {
    std::vector<int> next;
    for (const TUpgrade& r : sites_)
      if (r.parent == site) next.push_back(r.ID);
    // Every child of the road is passed, whatever its class; BuildStart ignores those not hidden.
    for (int id : next) BuildStart(id, now);
  }
  Emit({TVillageEventKind::PrepareDialog, site});
}

void TVillage::UpdateConstruction(TUpgrade& u, float dt, int now) {
  if (!IsRoad(u)) {
    if (u.Emitter03) {
      // The beam is released once the count is in 0..6; a paused one stays paused at earlier
      // counts.
      if (u.BlinkCount() >= 0 && u.BlinkCount() < 7 && u.Emitter03->Pause) u.Emitter03->Pause = 0;
      // Generation speeds ramp per step and stop rising once past their caps, which they may
      // overshoot by one step.
      if (u.Emitter03->GenSpeed < 150) u.Emitter03->GenSpeed += 0.2f * dt;
    }
    if (u.Emitter01 && u.Emitter01->GenSpeed < 70) u.Emitter01->GenSpeed += 0.15f * dt;
  }
  if (u.Blinker) {
    u.Blinker->Update(dt);
    if (u.Progress) {
      // The bar follows the timer's count.
      if (u.Blinker->max_count > 0)
        u.Progress->SetState(100.0f - float(u.Blinker->count - 1) * 100.0f / float(u.Blinker->max_count));
      u.Progress->Update(dt);
    }
    // Only second-stage roads fade in with the timer; other sites stay at alpha 0 while building.
    u.alpha = IsRoad2(u) ? u.Blinker->alpha : 0;
    // BuildFinish drops the timer, so nothing may use u.Blinker after this line.
    if (u.Blinker->Death) BuildFinish(u.ID, now);
  }
}

// ---------------------------------------------------------------- frame

void TVillage::UpdateRent(TUpgrade& u, float dt, int now) {
  // State 0 waits until 2000 ms after a nonzero RentTime, and a zero RentTime never starts the
  // sign. States 1 and 2 then swing the scale between 0.55 and 0.65 at RentSpeed.
  switch (u.RentState) {
    case 0:
      u.RentScale = 0;
      if (u.RentTime && now - u.RentTime > 2000) {
        u.RentState = 1;
        u.RentScale = 0.55f;
      }
      break;
    case 1:
      u.RentScale += u.RentSpeed * dt;
      if (u.RentScale >= 0.65f) {
        u.RentScale = 0.65f;
        u.RentState = 2;
      }
      break;
    default:
      u.RentScale -= u.RentSpeed * dt;
      if (u.RentScale <= 0.55f) {
        u.RentScale = 0.55f;
        u.RentState = 1;
      }
      break;
  }
}

void TVillage::UpdateLight(TUpgrade& u, float dt, int now, bool night) {
  // Sites without either light picture keep no light state.
  if (!u.art.Light && !u.art.Light2) return;
  // The centre's light burns at night even when nobody is in.
  bool someone = !u.CreatureList.empty() || u.Class() == kUpgradeCenter;
  bool on = u.Light_state == TLightState::Brightening || u.Light_state == TLightState::Flickering;
  // A pending change waits for a delay drawn once per site; later changes
  // come as soon as their condition holds (the delay has long passed).
  auto delayPassed = [&] {
    // The first request only draws a 500–2000 ms delay and stamps the time, returning false.
    // Light_time is never restamped after that.
    if (u.Light_timeout == 0) {
      u.Light_timeout = Rand(500, 2000);
      u.Light_time = now;
      return false;
    }
    return now - u.Light_time > u.Light_timeout;
  };
  // The light goes off when night ends, the building empties or the site stops standing, for
  // example once replaced.
  if (on && (!night || !someone || !u.Standing())) {
    if (delayPassed()) u.Light_state = TLightState::SwitchingOff;
  } else if (u.Light_state == TLightState::Off && night && someone && u.Standing()) {
    bool first = u.Light_timeout == 0;
    if (delayPassed()) u.Light_state = TLightState::Brightening;
    // Alpha is zeroed only on the very first request, so the first fade starts from dark.
    if (first) u.Light_alpha = 0;
  }
  switch (u.Light_state) {
    case TLightState::Brightening:
      // At Light_speed 0.008 and dt 16, alpha rises 0.128 per frame. It climbs to 1, then flickers
      // between 0.8 and 1.
      u.Light_alpha += u.Light_speed * dt;
      if (u.Light_alpha > 1) {
        u.Light_alpha = 1;
        u.Light_state = TLightState::Flickering;
      }
      break;
    case TLightState::Flickering:
      u.Light_alpha -= u.Light_speed * dt;
      if (u.Light_alpha < 0.8f) {
        u.Light_alpha = 0.8f;
        u.Light_state = TLightState::Brightening;
      }
      break;
    case TLightState::SwitchingOff:
      u.Light_alpha -= u.Light_speed * dt;
      if (u.Light_alpha < 0) {
        u.Light_alpha = 0;
        u.Light_state = TLightState::Off;
      }
      break;
    default:
      break;
  }
}

void TVillage::UpdateSite(TUpgrade& u, float dt, int now, const TVillageFrame& frame) {
  UpdateRent(u, dt, now);
  // The info scroll opens once the highlight is full and rolls up as soon
  // as the site is no longer the hovered one.
  if (u.ID == HoveredUpgrade && frame.steady && !u.ScrollOpen && !frame.carrying && HoverAlpha >= kHoverAlpha)
    u.ScrollOpen = true;
  else if (u.ScrollOpen && u.ID != HoveredUpgrade)
    u.ScrollOpen = false;
  if (u.Ambient) u.Ambient->Update(dt);
  // Once both emitters are paused, BuildingEndTime goes back to 0 so these checks stop.
  if (u.BuildingEndTime) {
    if (now - u.BuildingEndTime > 2800 && u.Emitter01) u.Emitter01->Pause = 1;
    if (now - u.BuildingEndTime > 3300) {
      if (u.Emitter02) u.Emitter02->Pause = 1;
      u.BuildingEndTime = 0;
    }
  }
  if (u.Building()) UpdateConstruction(u, dt, now);
  // The highlight fades in while the mouse stays on the hovered site and
  // out otherwise; each site's update steps it once.
  if (HoveredUpgrade && HoverSeen) {
    // The fade is stepped once per site, so a frame with N sites moves it N × 0.002 × dt.
    HoverAlpha = std::min(kHoverAlpha, HoverAlpha + 0.002f * dt);
  } else {
    HoverAlpha -= 0.002f * dt;
    if (HoverAlpha <= 0) {
      HoverAlpha = 0;
      // A faded-out highlight also releases the hovered site.
      HoveredUpgrade = 0;
    }
  }
  UpdateLight(u, dt, now, frame.night);
}

void TVillage::Update(float dt, int now, const TVillageFrame& frame) {
  // Hover is picked first so HoverSeen reflects this frame when the sites step the fade.
  HoverUpgrade(frame.mouseX, frame.mouseY, frame.hoverAllowed, now);
  // By ID: a finish may start other constructions, never add sites.
  for (size_t i = 0; i < sites_.size(); ++i) UpdateSite(sites_[i], dt, now, frame);
}

bool TVillage::HoverHit(const TUpgrade& u, float x, float y) const {
  // The box test includes its edges. A point on the right edge gives px = w, which AlphaAt clamps
  // to w-1.
  if (x < u.desc.x || x > u.desc.x + float(u.w) || y < u.desc.y || y > u.desc.y + float(u.h)) return false;
  int px = int(std::trunc(x - u.desc.x)), py = int(std::trunc(y - u.desc.y));
  // A pixel counts as a hit when its alpha in the main or over picture exceeds 100.
  return AlphaAt(u.art.Image, px, py) > 100 || AlphaAt(u.art.Over, px, py) > 100;
}

void TVillage::HoverUpgrade(float x, float y, bool allowed, int now) {
  // When hover is not allowed, HoveredUpgrade stays set and UpdateSite fades it out.
  HoverSeen = 0;
  if (!allowed) return;
  for (const TUpgrade& u : sites_) {
    const std::string& c = u.Class();
    // Roads, the centre and the bridge are never hovered; the first hit in registry order wins.
    if (!u.Standing() || c == kUpgradeRoad || c == kUpgradeRoad2 || c == kUpgradeCenter || c == kUpgradeBridge)
      continue;
    if (!HoverHit(u, x, y)) continue;
    HoveredUpgrade = u.ID;
    HoverSeen = 1;
    HoverTime = now;
    HoverOffsetX = int(std::trunc(x - u.desc.x));
    HoverOffsetY = int(std::trunc(y - u.desc.y));
    return;
  }
}

std::vector<TVillageEvent> TVillage::TakeEvents() {
  std::vector<TVillageEvent> out;
  // The swap leaves events_ empty for the next frame.
  out.swap(events_);
  return out;
}

// ---------------------------------------------------------------- graph

void TVillage::UpdateGraph() {
  // A name counts as built when any built site carries it.
  Graph.UpdateGraph([this](std::string_view name) {
    for (const TUpgrade& u : sites_)
      if (u.Built() && u.UpgradeName() == name) return true;
    return false;
  });
}

int TVillage::FindDoorNode(int site) const {
  const TUpgrade* u = Search(site);
  if (!u) return 0;
  const TUpgrade* p = u->parent ? Search(u->parent) : nullptr;
  std::string door;
  for (const TNode& n : Graph.Nodes())
    if (n.IsDoor(&door) && (door == u->UpgradeName() || (p && door == p->UpgradeName()))) return n.ID;
  return 0;
}

int TVillage::FindDoorUpgrade(std::string_view name) const {
  for (const TUpgrade& u : sites_) {
    // Only the first built site of that name is considered; the return 0 below ends the search.
    if (u.UpgradeName() != name || !u.Built()) continue;
    if (u.Standing()) return u.ID;
    // Replaced: the standing successor (down the chain).
    int at = u.ID;
    // The guard caps the walk at one step per site. A chain ending in a site that does not stand
    // yields 0.
    for (int guard = 0; guard < int(sites_.size()); ++guard) {
      int next = 0;
      for (const TUpgrade& s : sites_)
        if (s.parent == at && s.desc.connected == 0 && s.Built()) {
          next = s.ID;
          if (s.Standing()) return s.ID;
          break;
        }
      if (!next) break;
      at = next;
    }
    return 0;
  }
  return 0;
}

// ---------------------------------------------------------------- residents

bool TVillage::SettleCreature(int v, int site) {
  TUpgrade* u = Search(site);
  // Unlike SettleAllCreatures, this does not ask HasRoom.
  if (!u || v == 0 || IsPublicClass(u->Class()) || !u->IsHut()) return false;
  // HomeOf returns the ID of an existing site, so this Search finds it.
  if (int home = HomeOf(v); home && home != site) EraseValue(Search(home)->LivingCreatureList, v);
  if (!Contains(u->LivingCreatureList, v)) u->LivingCreatureList.push_back(v);
  return true;
}

std::vector<int> TVillage::SettleAllCreatures(const std::vector<int>& homeless) {
  std::vector<int> settled;
  for (int v : homeless) {
    // Villagers with a home, including a repeat in `homeless`, are skipped. One with no room
    // anywhere stays out of the result.
    if (HomeOf(v)) continue;
    for (TUpgrade& u : sites_)
      if (u.Standing() && u.IsHut() && u.HasRoom()) {
        u.LivingCreatureList.push_back(v);
        settled.push_back(v);
        break;
      }
  }
  return settled;
}

void TVillage::StartSmoke(TUpgrade& u) {
  if (!u.HasChimney()) return;
  // An existing smoke emitter is unpaused rather than created again.
  if (u.smoke_effect) {
    u.smoke_effect->Pause = 0;
    return;
  }
  bool big = Rand(0, 1) == 1;
  // The smoke comes from the site's position plus its pipe offset, big or little at random.
  u.smoke_effect = TEmitter::Create(u.desc.x + float(u.desc.px), u.desc.y + float(u.desc.py),
                                    big ? "EFFECT_SMOKE_PIPE_BIG" : "EFFECT_SMOKE_PIPE_LITTLE");
  Effects.AddEmitter(u.smoke_effect);
}

void TVillage::StopSmoke(TUpgrade& u) {
  if (u.smoke_effect) u.smoke_effect->GenerationStop = 1;
  u.smoke_effect.reset();
}

void TVillage::AddCreature(int v, int site, int now) {
  TUpgrade* u = Search(site);
  if (!u || v == 0) return;
  // Leaving the previous building first keeps the villager inside one building; that building's
  // smoke stops if it empties.
  RemoveCreature(v);
  u->CreatureList.push_back(v);
  if (!u->smoke_effect) StartSmoke(*u);
}

void TVillage::RemoveCreature(int v) {
  for (TUpgrade& u : sites_) {
    if (!Contains(u.CreatureList, v)) continue;
    EraseValue(u.CreatureList, v);
    // Smoke stops only on buildings this call emptied.
    if (u.CreatureList.empty()) StopSmoke(u);
  }
}

void TVillage::ForgetCreature(int v) {
  RemoveCreature(v);
  for (TUpgrade& u : sites_) EraseValue(u.LivingCreatureList, v);
}

int TVillage::HomeOf(int v) const {
  // The first site in registry order wins.
  for (const TUpgrade& u : sites_)
    if (Contains(u.LivingCreatureList, v)) return u.ID;
  return 0;
}

int TVillage::HouseOf(int v) const {
  for (const TUpgrade& u : sites_)
    if (Contains(u.CreatureList, v)) return u.ID;
  return 0;
}

// ---------------------------------------------------------------- save

std::vector<TUpgradeRecord> TVillage::CaptureSites() const {
  std::vector<TUpgradeRecord> out;
  for (const TUpgrade& u : sites_) {
    // Hidden sites are not saved.
    if (!u.Built() && !u.Building()) continue;
    TUpgradeRecord r;
    r.upgrade_name = u.UpgradeName();
    // A construction still running is saved as finished: its coins are paid.
    r.Hide = u.state == TSiteState::Replaced ? 1 : 0;
    r.CreatureList.assign(u.CreatureList.begin(), u.CreatureList.end());
    r.LivingCreatureList.assign(u.LivingCreatureList.begin(), u.LivingCreatureList.end());
    out.push_back(std::move(r));
  }
  return out;
}

void TVillage::ApplySites(const std::vector<TUpgradeRecord>& saved, int now) {
  for (const TUpgradeRecord& r : saved) {
    TUpgrade* u = FindUpgrade(r.upgrade_name);
    if (!u) continue;
    // Any running construction's effects are dropped, since the site is set straight to its saved
    // state.
    StopEffects(*u);
    u->state = r.Hide ? TSiteState::Replaced : TSiteState::Standing;
    SetBuildingFlag(*u);
    // Setting RentTime 2001 ms back passes UpdateRent's 2000 ms test on the next frame.
    if (u->IsHut() && u->Standing()) u->RentTime = now - 2001;  // the sign shows at once
    for (int32_t v : r.LivingCreatureList)
      if (v != 0 && !HomeOf(v)) u->LivingCreatureList.push_back(v);
    for (int32_t v : r.CreatureList)
      if (v != 0 && !HouseOf(v)) u->CreatureList.push_back(v);
    if (!u->CreatureList.empty() && u->Standing()) StartSmoke(*u);
  }
  // Parents are resolved against the restored states, and hidden connected children of built
  // parents stand.
  FindParents();
  // A successor saved standing beside its standing parent (a save taken
  // while it was being built) replaces it now.
  for (TUpgrade& u : sites_)
    if (u.Standing() && u.parent && u.desc.connected == 0)
      if (TUpgrade* p = Search(u.parent); p && p->Standing()) Replace(u, *p);
  CountBuilt();
  UpdateGraph();
  // A site of 0 marks the dialog event as concerning no particular site.
  Emit({TVillageEventKind::PrepareDialog});
}

}  // namespace velmora
