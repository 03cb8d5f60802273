// Game logic per frame, without drawing: the stage (moving statics,
// physics, emitters), the block rules over every block, the wall. A busy
// clear-the-stage level of 72 blocks piled in eight rows, colours laid out
// so that no three of one colour touch (the pile stays whole).
//
//   bench_game
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "content/data_file.h"
#include "effects/visuals.h"
#include "game/block.h"
#include "game/brick.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/level_writer.h"
#include "game/world.h"
#include "physics/phys_engine.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "platform/services.h"

using namespace velmora;

namespace {

// Two static particles 352 px apart; the stage writes this to data/world/cable.xml.
const char* kCable = R"X(<group name="cable" collisions="false" selfcollision="false">
   <particle name="particle" x="0" y="0" mass="0.3" radius="2" static="1"/>
   <particle name="particle(11)" x="352" y="0" mass="0.3" radius="2" static="1"/>
</group>
)X";
// Three particles, only the centre one static; the stage writes this to data/world/handle.xml.
const char* kHandle = R"X(<group name="handle" collisions="false" selfcollision="false">
   <particle name="particle" x="30" y="6" mass="1" radius="6"/>
   <particle name="particle(2)" x="-30" y="6" mass="1" radius="6"/>
   <particle name="particle(3)" x="0" y="0" mass="1" radius="6" static="1"/>
</group>
)X";

// Builds a level in a fresh temp folder, loads it into the global game state, and steps frames on
// its own clock.
struct Stage {
  std::string dir;
  // The clock is in milliseconds and kept as a double so the 1000/60 step accumulates without
  // losing the fraction; G_Now receives its integer part.
  double clock = 100000;

  explicit Stage(int rows) {
    char tmpl[] = "/tmp/velmora_bench_game_XXXXXX";
    dir = mkdtemp(tmpl);
    std::filesystem::create_directories(dir + "/data/world");
    std::filesystem::create_directories(dir + "/data/levels");
    std::ofstream(dir + "/data/world/cable.xml") << kCable;
    std::ofstream(dir + "/data/world/handle.xml") << kHandle;
    TLevelFilesDesc l;
    l.description.params.gametype = 100;
    // These three statics form the container: a left wall and a right wall at x 150 and 650, and a
    // floor at y 590.
    l.world.statics.push_back({150, 60, 150, 590, 0.5, 4});
    l.world.statics.push_back({150, 590, 650, 590, 0.6, 4});
    l.world.statics.push_back({650, 590, 650, 60, 0.5, 4});
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < 9; ++c) {
        TBlockDesc b;
        // Colours run 1..7. Along a row, neighbouring blocks always differ, and each row starts 3
        // further on: row 0 begins with 1, row 1 with 4.
        b.cls = (3 * r + c) % 7 + 1;
        // Blocks are 54 px apart, odd rows are shifted 4 px right, and rows rise 54 px from y
        // 559.6.
        b.cx = 182 + 54 * c + (r % 2) * 4;
        b.cy = 559.6 - 54 * r;
        l.blocks.push_back(b);
      }
    l.has_bricks = true;
    l.bricks.KeepLowerRows(2, 40);
    auto bytes = WriteLevel(l);
    std::ofstream(dir + "/data/levels/level001.lvl", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    SetDataRoot(dir);
    ResetDataFiles();
    SeedRnd(3);
    // G_Now must hold the starting time before the clock service is installed and the level loads.
    G_Now = int(clock);
    SetServices({.Now = [] { return G_Now; }});
    ResetGameState();
    G_Game->GameMode = RELAXED;
    Load();
  }
  ~Stage() {
    ResetGameState();
    ResetEffects();
    ResetDataFiles();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Load() {
    // After loading, 300 frames (about five seconds of game time) let the pile come to rest before
    // timing begins.
    G_Level->Load(1);
    // Settle the pile before measuring.
    for (int i = 0; i < 300; ++i) Frame();
  }
  void Frame() {
    clock += 1000.0 / 60.0;
    G_Now = int(clock);
    // Per frame, the order is world physics first, then block rules, bricks and visuals.
    G_World->Update(1);
    TBlock::UpdateBlocks(1);
    TBrick::UpdateBricks(1);
    TVisuals::UpdateVisuals(1);
  }
};

void GameLogicFrame(benchmark::State& state) {
  Stage stage((int)state.range(0));
  // The block count after settling is the baseline for deciding when to reload.
  size_t blocks = G_Blocks.Count();
  for (auto _ : state) {
    stage.Frame();
    // Once more than 8 blocks are gone (with 72 blocks, below 64), the level is reloaded with the
    // clock paused, so timed frames always run on a nearly whole pile.
    if (G_Blocks.Count() + 8 < blocks) {
      state.PauseTiming();
      stage.Load();
      state.ResumeTiming();
    }
  }
  state.counters["blocks"] = (double)G_Blocks.Count();
  state.counters["particles"] = (double)G_World->Physics->Particles.Count();
}

}  // namespace

// With 9 blocks per row, 7 rows give 63 blocks and 8 rows give 72.
BENCHMARK(GameLogicFrame)->Arg(7)->Arg(8)->ArgNames({"rows"})->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
