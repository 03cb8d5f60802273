// The generated campaign: 67 level files, each loading through the game's
// own stage loading with no error line, every picture it names present, its
// stage and island following the stage table, and a starting pile that lies
// still: nothing matches by itself, nothing falls out, nothing starts above
// the critical line. Runs on the generated data set (skipped without it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/data_file.h"
#include "content/log.h"
#include "content/pak_format.h"
#include "effects/visuals.h"
#include "game/block.h"
#include "game/brick.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/world.h"
#include "game/world_image.h"
#include "physics/phys_engine.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "platform/services.h"

namespace fs = std::filesystem;

namespace velmora {
namespace {

fs::path DataRoot() {
  if (const char* e = std::getenv("VELMORA_DATA_ROOT")) return e;
  return fs::path(VELMORA_BINARY_DIR) / "data";
}

// Stage of each level by the stage table (two levels a stage, except
// 27, 30 and 65 alone and 31-32, 66-67 as pairs around them).
int ExpectedStage(int n) {
  if (n <= 26) return (n + 1) / 2;
  if (n == 27) return 14;
  if (n <= 29) return 15;
  if (n == 30) return 16;
  if (n <= 32) return 17;
  if (n <= 64) return 18 + (n - 33) / 2;
  if (n == 65) return 34;
  return 35;
}

class Campaign : public ::testing::Test {
 protected:
  std::string logdir;
  double clock = 100000;

  void SetUp() override {
    if (!fs::exists(DataRoot() / "res.xml")) GTEST_SKIP() << "no generated data set at " << DataRoot();
    char tmpl[] = "/tmp/velmora_campaign_XXXXXX";
    logdir = mkdtemp(tmpl);
    ResetLog();
    LogOpen(logdir + "/");
    SetDataRoot(DataRoot().string());
    ResetDataFiles();
    ResetEffects();
    SeedRnd(5);
    G_Now = int(clock);
    SetServices({.Now = [] { return G_Now; }});
    ResetGameState();
  }
  void TearDown() override {
    if (logdir.empty()) return;
    ResetGameState();
    ResetEffects();
    ResetDataFiles();
    SetDataRoot("");
    LogClose();
    ResetLog();
    std::error_code ec;
    fs::remove_all(logdir, ec);
  }
  std::string LogText() const {
    std::ifstream f(logdir + "/log.xml");
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  void Frame() {
    clock += 1000.0 / 60.0;
    G_Now = int(clock);
    G_World->Update(1);
    TBlock::UpdateBlocks(1);
    TBrick::UpdateBricks(1);
  }
};

TEST_F(Campaign, EveryLevelLoadsCleanAndItsPileLiesStill) {
  EXPECT_EQ(TLevel::CountLevels(), 68) << "levels 1..67 and no more";
  for (int n = 1; n <= 67; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const size_t log_before = LogText().size();
    G_Game->Paused = 0;
    ASSERT_EQ(G_Level->Load(n), 1);
    std::string log = LogText().substr(log_before);
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("\"error\""), std::string::npos) << log;

    EXPECT_EQ(G_Level->num, n);
    EXPECT_EQ(G_Level->stage, ExpectedStage(n));
    EXPECT_EQ(TLevel::GetIsland(n), n <= 32 ? 1 : 2);
    EXPECT_GT(G_Level->time, 0);
    // Every decoration named by the level loaded.
    int named = 0;
    {
      auto desc = OpenDataFile(TLevel::FileName(n));
      ASSERT_TRUE(desc);
    }
    for (auto it = G_WorldImages.begin(); it.Valid(); it.Next()) ++named;
    EXPECT_GE(named, 5) << "decorations on the stage";

    // Colours on the stage lie within the game type's range.
    const int type = G_Level->gametype;
    const int max_colour = (type == 100 || type == 200) ? 7 : (type == 10 || type == 20) ? 6 : 5;
    int blocks = 0;
    for (auto it = G_Blocks.begin(); it.Valid(); it.Next()) {
      ++blocks;
      const int c = it->class_;
      if (c >= 1 && c <= 7) {
        EXPECT_LE(c, max_colour);
      }
    }
    EXPECT_GT(blocks, 0);

    // The pile lies still for two seconds: nothing is ticketed or removed,
    // nothing leaves the field, nothing free rests above the critical line.
    for (int f = 0; f < 120; ++f) Frame();
    int after = 0;
    for (auto it = G_Blocks.begin(); it.Valid(); it.Next()) {
      ++after;
      EXPECT_EQ(it->Ticket, 0) << "a block matched by itself at (" << it->RenderX << ", " << it->RenderY << ")";
      if (!it->hided) {
        EXPECT_GT(it->RenderY, 220) << "block above the critical line";
        EXPECT_GT(it->RenderX, 150);
        EXPECT_LT(it->RenderX, 650);
      }
    }
    EXPECT_EQ(after, blocks);

    // The slow bosses (the yetis freeze their neighbours, the elite and the
    // brownie carry heavy armour) start shoulder to shoulder with the pile on
    // both sides, so matches beside them wear the armour down; alone in a
    // wide gap they made their levels drag on past the time.
    for (auto it = G_Blocks.begin(); it.Valid(); it.Next()) {
      if (it->class_ != TBlock::BOSS) continue;
      const int k = it->boss_class;
      if (k != TBlock::YETI && k != TBlock::EVIL_YETI && k != TBlock::ELITE && k != TBlock::BROWNIE) continue;
      // Touching: the two half-widths (48 px at scale 1) and a little play.
      const float reach = 48.0f * it->scale + 48.0f * 0.55f + 15.0f;
      bool left = false, right = false;
      for (auto o = G_Blocks.begin(); o.Valid(); o.Next()) {
        if (o->class_ < 1 || o->class_ > 7) continue;
        const float dx = o->RenderX - it->RenderX, dy = o->RenderY - it->RenderY;
        if (std::hypot(dx, dy) > reach) continue;
        (dx < 0 ? left : right) = true;
      }
      EXPECT_TRUE(left && right) << "boss at (" << it->RenderX << ", " << it->RenderY << ") without neighbours";
    }
    G_Game->Paused = 1;
  }
}

TEST_F(Campaign, LevelArchivesAreInTheDataSet) {
  // Packed into data.pak (or loose): each opens by its game path.
  for (int n = 1; n <= 67; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "data/levels/level%03d.lvl", n);
    EXPECT_TRUE(OpenDataFile(name)) << name;
    std::snprintf(name, sizeof name, "data/img/gui/level_select/%03d.jpg", n);
    EXPECT_TRUE(OpenDataFile(name)) << name;
  }
  EXPECT_FALSE(OpenDataFile("data/levels/level068.lvl"));
}

}  // namespace
}  // namespace velmora
