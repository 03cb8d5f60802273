// Fixture levels for the stage tests: a temporary data folder, levels
// written with the level writers the data generator uses, the shared game
// state reset, a game clock, the event log captured, and one frame of the
// stage (world, blocks, rules, bricks) at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/data_file.h"
#include "content/log.h"
#include "effects/visuals.h"
#include "game/block.h"
#include "game/brick.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/level_writer.h"
#include "game/player.h"
#include "game/world.h"
#include "physics/phys_engine.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "crane_fixture.h"
#include "platform/services.h"

namespace velmora::test {

// The resting centre y of a 0.55 block on the fixture floor (y 590, radius 4).
constexpr double kRestY = 590 - 4 - 26.4;

// An open box: floor y 590 from x 150 to 650, walls up to y 60.
inline TWorldDesc FixtureWorld() {
  TWorldDesc w;
  w.statics.push_back({150, 60, 150, 590, 0.5, 4});
  w.statics.push_back({150, 590, 650, 590, 0.6, 4});
  w.statics.push_back({650, 590, 650, 60, 0.5, 4});
  return w;
}

inline TBlockDesc Block(int cls, double cx, double cy = kRestY) {
  TBlockDesc b;
  b.cls = cls;
  b.cx = cx;
  b.cy = cy;
  return b;
}

// A clear-the-stage level of these blocks.
inline TLevelFilesDesc FixtureLevel(int num, const std::vector<TBlockDesc>& blocks) {
  TLevelFilesDesc l;
  l.description.params.num = num;
  l.description.params.stage = num;
  l.description.params.time = 90000;
  l.description.params.gametype = 1;
  l.world = FixtureWorld();
  l.blocks = blocks;
  return l;
}

class StageFixture : public ::testing::Test {
 protected:
  std::string dir;
  double clock = 100000;

  void SetUp() override {
    char tmpl[] = "/tmp/velmora_stage_XXXXXX";
    dir = mkdtemp(tmpl);
    std::filesystem::create_directories(dir + "/data/world");
    std::filesystem::create_directories(dir + "/data/levels");
    std::ofstream(dir + "/data/world/cable.xml") << kCableXml;
    std::ofstream(dir + "/data/world/handle.xml") << kHandleXml;
    ResetLog();
    LogOpen(dir + "/");
    SetDataRoot(dir);
    ResetDataFiles();
    ResetEffects();
    SeedRnd(11);
    G_Now = int(clock);
    SetServices({.Now = [] { return G_Now; }});
    ResetGameState();
    G_Game->Paused = 0;
  }
  void TearDown() override {
    ResetGameState();
    ResetEffects();
    ResetDataFiles();
    SetDataRoot("");
    LogClose();
    ResetLog();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::string LevelPath(int n) const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "/data/levels/level%03d.lvl", n);
    return dir + buf;
  }
  void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void WriteText(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir + "/" + rel).parent_path());
    std::ofstream(dir + "/" + rel, std::ios::binary) << text;
  }
  void WriteLevelFile(const TLevelFilesDesc& l) {
    WriteBytes(LevelPath(l.description.params.num), WriteLevel(l));
    ResetDataFiles();
  }
  // Writes the level and loads it; true when the stage is ready.
  bool LoadFixture(const TLevelFilesDesc& l) {
    WriteLevelFile(l);
    return G_Level->Load(l.description.params.num) == 1;
  }

  std::string LogText() const {
    std::ifstream f(dir + "/log.xml");
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  // One frame of the stage: 1000/60 ms of game time.
  void Frame() {
    clock += 1000.0 / 60.0;
    G_Now = int(clock);
    G_World->Update(1);
    TBlock::UpdateBlocks(1);
    TBrick::UpdateBricks(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A block made by the crane's way (Create), released at (x, y).
  std::shared_ptr<TBlock> Drop(int cls, float x, float y) {
    auto b = TBlock::Create(x, y, 0, 0);
    b->class_ = cls;
    b->Released = 1;
    b->SyncGroup();
    return b;
  }
  int CountClass(int cls) const {
    int n = 0;
    for (auto it = G_Blocks.begin(); it.Valid(); it.Next())
      if (it->class_ == cls) ++n;
    return n;
  }
};

}  // namespace velmora::test
