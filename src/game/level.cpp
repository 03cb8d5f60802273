/*
 * Turns level numbers into archive paths, reads the stage and island of each level into the
 * G_LevelInfo table, sets the session's Level, Stage and Round from that table, and builds a
 * playable stage from one level archive. CountLevels must run first, because GetInfo, SetLevel and
 * PrevLevel read G_LevelCount and G_LevelInfo. GetStage and GetIsland open another level's
 * description through TLevelArchiveScope, which puts the previous archive path back on every
 * return. Load points the archive at the level, empties the stage, and then reads the members in a
 * fixed order: description, world, floor, bricks, trolleys, obstacles, blocks, water and path. If
 * a required member fails, refuse empties the stage again and Load returns 0.
 */
#include "game/level.h"

#include <cmath>
#include <cstdio>

#include "content/data_file.h"
#include "content/log.h"
#include "content/poly_anim.h"
#include "content/xml.h"
#include "core/bytes.h"
#include "effects/emitter.h"
#include "game/block.h"
#include "game/brick.h"
#include "game/game.h"
#include "game/game_hooks.h"
#include "game/game_state.h"
#include "game/stage_links.h"
#include "game/world.h"
#include "game/world_image.h"
#include "physics/obstacle.h"
#include "shell/globals.h"

#include "game/trolley.h"
#include "game/moving_floor.h"
#include "game/water.h"

namespace velmora {

namespace {

constexpr int kMaxLevel = 999;

// Both helpers convert the attribute text of one tag line. FloatAttr turns NaN or infinity into 0,
// so a bad number cannot reach a position, scale or angle.
int IntAttr(const std::string& line, const char* name) { return XmlStrToInt(TagAttr(line, name)); }
float FloatAttr(const std::string& line, const char* name) {
  float v = XmlStrToFloat(TagAttr(line, name));
  return std::isfinite(v) ? v : 0.0f;
}

// A picture path of a level file must stay inside the data folder: relative,
// no ".." parts. Anything else is not a picture of ours.
bool SafeDataPath(const std::string& path) {
  // Rejects paths that are empty or start at a root, whether written with a slash or a backslash.
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  // Catches the drive-letter form, such as "C:pic.png".
  if (path.size() > 1 && path[1] == ':') return false;
  // Backslashes are turned into slashes first, so "a\..\b" still splits into a ".." part.
  std::string p = Replace(path, "\\", "/");
  for (const std::string& part : Split(p, '/'))
    if (part == "..") return false;
  return true;
}

// Opens a member of level n's archive while keeping the current archive.
class TLevelArchiveScope {
 public:
  // The constructor saves the current level path before switching, and the destructor restores it.
  // A loaded level's archive therefore stays current after another level has been looked at.
  explicit TLevelArchiveScope(int n) : saved_(TPak::LevelPath()) { TPak::SetLevelPath(TLevel::FileName(n)); }
  ~TLevelArchiveScope() { TPak::SetLevelPath(saved_); }

 private:
  std::string saved_;
};

// Reads the first two tag lines of level n's description.
bool ReadHead(int n, std::string& first, std::string& second, bool& opened) {
  TLevelArchiveScope scope(n);
  // Returns false only when the member stream is missing. If the file holds fewer than two tag
  // lines, the lines that were not read come back as whatever ReadTagLine returns at the end.
  TStreamRef s = TPak::PakSmall(TLevel::BaseName(n) + ".xml");
  opened = s != nullptr;
  if (!s) return false;
  first = ReadTagLine(*s);
  second = ReadTagLine(*s);
  return true;
}


// Only "desert" (1) and "snow" (2) are recognised, ignoring case. Any other tileset, including an
// empty one, gives 0.
int IslandOfTileset(const std::string& t) {
  std::string l = Lower(t);
  if (l == "desert") return 1;
  if (l == "snow") return 2;
  return 0;
}

}  // namespace

std::string TLevel::FileName(int n) { return BaseName(n) + ".lvl"; }

std::string TLevel::BaseName(int n) {
  // Clamps n to 0..999 so that %03d always writes three digits. For example, 7 gives
  // "data/levels/level007" and 1500 gives ".../level999".
  if (n < 0) n = 0;
  if (n > kMaxLevel) n = kMaxLevel;
  char buf[32];
  std::snprintf(buf, sizeof buf, "data/levels/level%03d", n);
  return buf;
}

std::string TLevel::BackgroundOf(int n) {
  // Level 25 gives IMAGE_BACK_EVIL and level 66 gives IMAGE_SNOW_BACK_EVIL. Zero and negative
  // numbers fall into the first branch.
  if (n <= 20) return "IMAGE_BACK";
  if (n <= 31) return "IMAGE_BACK_EVIL";
  if (n <= 46) return "IMAGE_SNOW_BACK";
  if (n <= 65) return "IMAGE_SNOW_BACK2";
  return "IMAGE_SNOW_BACK_EVIL";
}

int TLevel::CountLevels() {
  int found = 0;
  // Counting stops at the first missing file, so a gap ends it. With files 1..12 and 14, found is
  // 12, G_LevelCount is 13, and level 14 is never seen.
  for (int n = 1; n <= kMaxLevel; ++n) {
    if (!OpenDataFile(FileName(n))) break;
    found = n;
  }
  G_LevelCount = found + 1;
  // One row per existing level (row 0 unused); the stage of a level past
  // the last is worked out by GetInfo.
  G_LevelInfo.assign(G_LevelCount, TLevelInfo{});
  // Each call opens that level's archive member, so every description is read once here. After
  // this, GetInfo answers from the table.
  for (int n = 1; n < G_LevelCount; ++n) {
    G_LevelInfo[n].stage = GetStage(n);
    G_LevelInfo[n].island = GetIsland(n);
  }
  return G_LevelCount;
}

int TLevel::GetIsland(int n) {
  // Level 32 is given island 1 before any file is read.
  if (n == 32) return 1;
  if (n < 1 || n > G_LevelCount) return 0;
  std::string first, second;
  bool opened = false;
  // A missing description, or first lines that are not level and params, gives 0.
  if (!ReadHead(n, first, second, opened)) return 0;
  if (TagName(first) != "level" || TagName(second) != "params") return 0;
  return IslandOfTileset(TagAttr(second, "tileset"));
}

int TLevel::GetStage(int n) {
  if (n <= 0) return -1;
  // With a session, a level past the last one gets the current stage + 1. Without a session it
  // gets the last row's stage + 1: a last stage of 6 gives 7. It gives 0 while that row's stage is
  // still 0.
  if (n >= G_LevelCount) {
    if (G_Game) return G_Game->Stage + 1;
    // Before the session exists: one past the last level's stage.
    int last = G_LevelCount - 1;
    if (last >= 1 && last < (int)G_LevelInfo.size() && G_LevelInfo[last].stage > 0)
      return G_LevelInfo[last].stage + 1;
    return 0;
  }
  TLevelArchiveScope scope(n);
  TStreamRef s = TPak::PakSmall(BaseName(n) + ".xml");
  if (!s) {
    LogWrite("[GetStage ERROR] Failed to load the specified url!", LOG_ERROR);
    return 0;
  }
  std::string line = ReadTagLine(*s);
  if (TagName(line) != "level") {
    LogWrite("[Level ERROR] The file does not begin with a level tag!", LOG_ERROR);
    return 0;
  }
  // Image lines before params are skipped. An empty line or any other tag ends the search with 0.
  for (line = ReadTagLine(*s); !line.empty(); line = ReadTagLine(*s)) {
    std::string tag = TagName(line);
    if (tag == "params") return IntAttr(line, "stage");
    if (tag != "image") break;
  }
  return 0;
}

int TLevel::GetInfo(int n, int column) {
  // Column 0 returns the stage. The size check keeps the table read in bounds even if G_LevelInfo
  // is shorter than G_LevelCount; in that case the stage is read from the file.
  if (column == 0) {
    if (n < 1) return -1;
    if (n >= G_LevelCount) return GetStage(n);
    if (n < (int)G_LevelInfo.size()) return G_LevelInfo[n].stage;
    return GetStage(n);
  }
  if (n == 32) return 1;
  if (n < 1 || n > G_LevelCount) return 0;
  if (n < (int)G_LevelInfo.size()) return G_LevelInfo[n].island;
  return 0;
}

void TLevel::SetLevel(int n) {
  if (!G_Game) return;
  G_Game->Level = n;
  const int stage = GetInfo(n, 0);
  G_Game->Stage = stage;
  // The round: 1 + the number of levels just below of the same stage.
  int round = 1;
  // Counts back over consecutive lower levels with the same stage, up to a round of 50. For
  // example, with levels 5, 6 and 7 in stage 2 and level 4 in stage 1, n=7 gives round 3.
  for (int k = n - 1; k >= 1 && round < 50 && GetInfo(k, 0) == stage; --k) ++round;
  G_Game->Round = round;
  if (G_Level) G_Level->Background = BackgroundOf(n);
  // The village of the level's island is loaded only when play starts past level 1 or the level is
  // custom. Island 0 loads nothing.
  if (G_StartLevel > 1 || G_Game->CustomLevel) {
    int island = GetInfo(n, 1);
    if (island != 0 && G_GameHooks.LoadVillage) G_GameHooks.LoadVillage(island);
  }
}

int TLevel::NextLevel() {
  int n = G_Game ? G_Game->Level + 1 : 1;
  // With G_LevelCount 13 and Level 12, the result 13 is clamped to 12. With no levels counted
  // (G_LevelCount 1), n is left unclamped.
  if (G_LevelCount > 1 && n >= G_LevelCount) n = G_LevelCount - 1;
  return n;
}

int TLevel::PrevLevel() {
  if (!G_Game) return 1;
  int n = G_Game->Level;
  if (G_Game->CustomLevel) return n;
  const int stage = GetInfo(n, 0);
  while (n > 1 && GetInfo(n - 1, 0) == stage) --n;
  return n;
}

namespace {

// The attributes of one description element, in the line form (one tag per
// line) or the tree form; both give the same fields, and floats that do not
// read as finite numbers count as 0.
struct TLineAttrs {
  // Holds a reference to the line, so it is only built as a temporary inside the statement that
  // uses it.
  const std::string& line;
  bool Has(const char* name) const { return !TagAttr(line, name).empty(); }
  std::string Text(const char* name) const { return TagAttr(line, name); }
  int Int(const char* name) const { return IntAttr(line, name); }
  float Float(const char* name) const { return FloatAttr(line, name); }
};

struct TNodeAttrs {
  const sdXMLnode* node;
  // Presence is tested differently in the two forms: here an attribute counts when it exists,
  // while TLineAttrs counts it only when its text is non-empty.
  bool Has(const char* name) const { return XmlAttribute(node, name) != nullptr; }
  std::string Text(const char* name) const { return XmlAttrText(node, name); }
  int Int(const char* name) const { return XmlAttrInt(node, name); }
  float Float(const char* name) const {
    float v = XmlAttrFloat(node, name);
    return std::isfinite(v) ? v : 0.0f;
  }
};

// <params>: the level's numbers; a missing attribute keeps the field's value.
template <class Attrs>
void ApplyParams(TLevel& l, const Attrs& a) {
  // A field is written only when its attribute is present, so a partial params line overlays the
  // values already held.
  auto set = [&](const char* name, int& field) {
    if (a.Has(name)) field = a.Int(name);
  };
  set("num", l.num);
  set("stage", l.stage);
  set("time", l.time);
  set("gentime", l.GenTime);
  // Applied after gentime is read, truncating the result: 2000 becomes 3000 and 1001 becomes 1501.
  if (G_Game && G_Game->GameMode == RELAXED) l.GenTime = int(l.GenTime * 1.5);
  set("parazite", l.parazite);
  set("gametype", l.gametype);
  set("blocks", l.blocks);
  set("water", l.water);
  set("waterlevel", l.waterlevel);
  // An empty tileset keeps the previous one, and gives island 0, so no village is loaded.
  std::string t = a.Text("tileset");
  if (!t.empty()) l.tileset = t;
  int island = IslandOfTileset(t);
  if (island != 0 && G_GameHooks.LoadVillage) G_GameHooks.LoadVillage(island);
}

// <image>: one decoration (pictures outside the data folder are skipped).
template <class Attrs>
void AddImage(const Attrs& a) {
  std::string path = a.Text("path");
  // A path that fails the check, or an image that cannot be created, is dropped without a log
  // entry.
  if (!SafeDataPath(path)) return;
  auto w = TWorldImage::Create(path, 0, 0);
  if (!w) return;
  w->layer = a.Int("layer");
  w->moving_floor = a.Int("floor");
  w->x = float(a.Int("x"));
  w->y = float(a.Int("y"));
  w->scale = a.Float("scale");
  w->alpha = a.Float("alpha");
  w->angle = a.Float("angle");
  w->obstacle = a.Int("obstacle");
}

}  // namespace

int TLevel::LoadLevel(const TStreamRef& s) {
  if (!s) {
    LogWrite("[LoadLevel ERROR] Failed to load the specified url!", LOG_ERROR);
    return 0;
  }
  std::string line = ReadTagLine(*s);
  if (TagName(line) != "level") {
    LogWrite("[Level ERROR] The file does not begin with a level tag!", LOG_ERROR);
    return 0;
  }
  // Stops at an empty line or at the first tag that is neither params nor image. It still returns
  // 1 when no params were found, and the fields keep their values.
  for (line = ReadTagLine(*s); !line.empty(); line = ReadTagLine(*s)) {
    std::string tag = TagName(line);
    if (tag == "params")
      ApplyParams(*this, TLineAttrs{line});
    else if (tag == "image")
      AddImage(TLineAttrs{line});
    else
      break;
  }
  return 1;
}

int TLevel::LoadLevelNew(const TStreamRef& s) {
  if (!s) {
    LogWrite("[LoadLevel ERROR] Failed to load the specified url!", LOG_ERROR);
    return 0;
  }
  sdXMLnodeRef root = XmlLoad(s);
  // The root tag is compared case-insensitively here, and so are the children in the loop below.
  if (!root || Lower(root->Tag) != "level") {
    LogWrite("[Level ERROR] The file does not begin with a level tag!", LOG_ERROR);
    return 0;
  }
  // Only direct children of the root are visited, and the first other tag ends the loop.
  for (const sdXMLnode* n = root->firstchild; n; n = n->NextNode) {
    std::string tag = Lower(n->Tag);
    LogWrite("loadlevel curline tag: " + tag);
    if (tag == "params")
      ApplyParams(*this, TNodeAttrs{n});
    else if (tag == "image")
      AddImage(TNodeAttrs{n});
    else
      break;
  }
  return 1;
}

int TLevel::Load(int n) {
  // Cleared first, so a successful load leaves LastError empty.
  LastError.clear();
  // The world is created here if needed, so that refuse always has a world to clear.
  if (!G_World) G_World = std::make_shared<TWorld>();
  auto refuse = [&](const std::string& why) {
    LastError = why;
    LogWrite("[LoadLevel ERROR] Level " + std::to_string(n) + " refused: " + why, LOG_ERROR);
    // Leave an empty stage behind, never a half-built one.
    TBlock::ClearBlocks();
    TWorldImage::Clear();
    TBrick::Clear();
    TObstacle::Clear();
    G_World->Clear();
    G_ReleasedBlockCount = 0;
    G_ColoursOnStage.assign(8, 0);
    return 0;
  };
  // The range is checked before the archive path is changed.
  if (n < 1 || n > kMaxLevel) return refuse("there is no level " + std::to_string(n));

  // 1. The archive.
  const std::string base = BaseName(n);
  // Unlike TLevelArchiveScope, this leaves the level path pointing at this level for every later
  // PakSmall call.
  TPak::SetLevelPath(FileName(n));
  TPak::Init();

  // 2. An empty stage.
  TWorldImage::Clear();
  TBlock::ClearBlocks();
  TBrick::Clear();
  TObstacle::Clear();
  G_World->Clear();
  // The block rules are reset only after everything is cleared, and before any block is loaded.
  TBlock::ResetRules();

  // 3. The description.
  TStreamRef desc = TPak::PakSmall(base + ".xml");
  // With no description, the level is refused here only if the archive directory is empty and the
  // .lvl file cannot be opened. Otherwise LoadLevel receives the null stream, returns 0, and the
  // next line refuses with the description message.
  if (!desc && TPak::Directory().empty() && !OpenDataFile(FileName(n)))
    return refuse("the level file " + FileName(n) + " is missing");
  if (!LoadLevel(desc)) return refuse("its description " + base + ".xml is missing or damaged");

  // 4. The world and what stands in it.
  if (!G_World->LoadOld(TPak::PakSmall(base + "_world.xml")))
    return refuse("its world " + base + "_world.xml is missing or damaged");
  // The floor is optional: a missing member makes TFloor::Load return nullptr, which leaves
  // MovingFloor null.
  G_World->MovingFloor = TFloor::Load(TPak::PakSmall(base + "_floor.xml"));
  TBrick::Clear();
  TBrick::Load(TPak::PakSmall(base + "_bricks.xml"));
  TTrolley::LoadTrolley(TPak::PakSmall(base + "_trolley.xml"));
  {
    // Obstacles are loaded only after the world statics and the description's images exist,
    // because they take the physics engine and the picture list together.
    TList<TObstaclePicture> pictures;
    for (auto& w : Refs(G_WorldImages)) pictures.AddLast(w);
    TObstacle::Load(G_World->Physics.get(), pictures);
  }

  // 5. Decorations on the floor.
  TWorldImage::Init();

  // 6. The blocks lying on the stage.
  TBlock::LoadingLevel = n;
  // LoadingLevel is set before LoadBlocks runs.
  if (!TBlock::LoadBlocks(TPak::PakSmall(base + "_blocks.xml")))
    return refuse("its blocks " + base + "_blocks.xml are missing or damaged");

  // 7. Census.
  TBlock::Census();

  // 8. Trolleys: copies, all parked, the first one rolls in.
  TTrolley::Reset();

  // 9. Polygon animations.
  TPolyAnim::ClearPoly();
  TPolyAnim::Load("data/img/levels/desert/polyanim_ingame.xml");

  // 10. Water.
  if (water) {
    G_World->Water = TWater::Create(TWater::WaterArray(156, 29, 16), waterlevel);
    TPolyAnim::Load("data/img/levels/desert/polyanim_water.xml");
    auto e = TEmitter::Create(330, 600, "EFFECT_BUBBLES", 1);
    if (e) {
      // The intervals shrink as waterlevel rises: 100 gives 10000..12500 and 200 gives
      // 8000..10000.
      e->SetIntervals(12000 - 20 * waterlevel, 15000 - 25 * waterlevel);
      // The emitter is attached to the water when the water was created, and is otherwise kept on
      // the world.
      if (G_World->Water) G_World->Water->Effect = e;
      else G_World->WaterEmitter = e;
    }
  }

  // 11. The moving statics. A missing path is an empty one.
  G_StaticPath->Clear();
  // The path is cleared and bound to this world's physics before loading. A missing member leaves
  // it empty, and a damaged one is cleared again so that the stage still loads.
  G_StaticPath->Physics = G_World->Physics.get();
  if (TStreamRef path = TPak::PakSmall(base + "_path.dat")) {
    if (!G_StaticPath->Load(path)) {
      LogWrite("[LoadLevel ERROR] The path " + base + "_path.dat is damaged; the stage has no moving parts.",
               LOG_ERROR);
      G_StaticPath->Clear();
    }
  }

  // 12. Parameters for the session.
  if (G_Game) {
    // These values are copied only when a session exists.
    G_Game->GenTime = GenTime;
    G_Game->parazite = parazite;
    G_Game->GameType = gametype;
  }

  // 13. What the player must release.
  if (gametype == 1 || gametype == 10 || gametype == 100)
    G_World->CreaturesToRelease = float(G_ReleasedBlockCount - 1);
  else
    G_World->CreaturesToRelease = float(blocks);
  return 1;
}

}  // namespace velmora
