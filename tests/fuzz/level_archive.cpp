// A whole level archive (".lvl"), as an entry of the main archive: its
// directory, every member through the stage loading, then 100 frames of the
// stage. Never a crash or a hang, never a NaN position.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/data_file.h"
#include "content/pak_format.h"
#include "core/stream.h"
#include "game/block.h"
#include "game/brick.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/world.h"
#include "physics/phys_engine.h"
#include "shell/globals.h"
#include "platform/services.h"

using namespace velmora;

namespace {

// A world piece packed next to the level: a group of three particles, one of them static.
const char kHandle[] =
    "<group name=\"handle\" collisions=\"false\" selfcollision=\"false\">\n"
    "<particle name=\"particle\" x=\"30\" y=\"6\" mass=\"1\" radius=\"6\"/>\n"
    "<particle name=\"particle(2)\" x=\"-30\" y=\"6\" mass=\"1\" radius=\"6\"/>\n"
    "<particle name=\"particle(3)\" x=\"0\" y=\"0\" mass=\"1\" radius=\"6\" static=\"1\"/>\n"
    "</group>\n";
// A world piece with two static particles 352 apart.
const char kCable[] =
    "<group name=\"cable\" collisions=\"false\" selfcollision=\"false\">\n"
    "<particle name=\"particle\" x=\"0\" y=\"0\" mass=\"0.3\" radius=\"2\" static=\"1\"/>\n"
    "<particle name=\"particle(11)\" x=\"352\" y=\"0\" mass=\"0.3\" radius=\"2\" static=\"1\"/>\n"
    "</group>\n";

// Builds an in-memory main archive holding the input as level001 plus the two world pieces.
std::vector<uint8_t> MainArchive(const uint8_t* lvl, size_t size) {
  std::vector<TPakInput> files;
  files.push_back({"data/levels/level001.lvl", std::vector<uint8_t>(lvl, lvl + size)});
  files.push_back({"data/world/handle.xml", std::vector<uint8_t>(kHandle, kHandle + sizeof kHandle - 1)});
  files.push_back({"data/world/cable.xml", std::vector<uint8_t>(kCable, kCable + sizeof kCable - 1)});
  TMemoryStream out;
  WritePak(out, files);
  return out.Data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs once per process: the clock service reads G_Now, and the data root points at a path that
  // does not exist.
  static bool once = [] {
    SetServices({.Now = [] { return G_Now; }});
    SetDataRoot("/nonexistent-velmora-fuzz");
    return true;
  }();
  (void)once;
  // The clock restarts at the same value for every input.
  G_Now = 100000;
  std::vector<uint8_t> pak = MainArchive(data, size);
  // The stream reads straight from `pak`'s buffer. It is cleared again before `pak` goes out of
  // scope at the end of this function.
  SetMainArchiveStream(std::make_shared<TMemoryStream>(pak.data(), pak.size()));
  ResetGameState();
  G_Game->Paused = 0;
  if (G_Level->Load(1)) {
    // 100 frames for fewer than 150 blocks, otherwise only 5, so large levels do not slow the
    // fuzzer.
    const int steps = G_Blocks.Count() < 150 ? 100 : 5;
    for (int i = 0; i < steps; ++i) {
      G_Now += 17;
      G_World->Update(1);
      TBlock::UpdateBlocks(1);
      TBrick::UpdateBricks(1);
      // Any NaN coordinate in a physics particle aborts the run as a crash.
      for (auto it = G_World->Physics->Particles.begin(); it.Valid(); it.Next())
        if (std::isnan(it->x) || std::isnan(it->y)) std::abort();
    }
  }
  // Game state is reset while the archive stream is still set, and only then is the stream
  // cleared.
  ResetGameState();
  SetMainArchiveStream(nullptr);
  return 0;
}
