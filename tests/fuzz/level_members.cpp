// The line readers of a level's members: the description, the moving
// floor, the trolleys, the wall bricks and the blocks. The first byte picks
// the reader, the rest is the file. Reading never crashes or hangs; what
// was read is stepped and never gives a NaN position.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/stream.h"
#include "game/block.h"
#include "game/brick.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/moving_floor.h"
#include "game/trolley.h"
#include "game/world.h"
#include "physics/phys_engine.h"
#include "shell/globals.h"
#include "platform/services.h"

using namespace velmora;

namespace {

void CheckWorld() {
  for (auto it = G_World->Physics->Particles.begin(); it.Valid(); it.Next())
    if (std::isnan(it->x) || std::isnan(it->y)) std::abort();
  for (auto it = G_Blocks.begin(); it.Valid(); it.Next())
    if (std::isnan(it->RenderX) || std::isnan(it->RenderY)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static bool once = [] {
    SetServices({.Now = [] { return G_Now; }});
    return true;
  }();
  (void)once;
  G_Now = 100000;
  ResetGameState();
  G_Game->Paused = 0;
  // A floor and walls for whatever is read.
  TPhysEngine_Static::Create(150, 590, 650, 590, 0.6f, 4, 1, G_World->Physics.get());
  TPhysEngine_Static::Create(150, 60, 150, 590, 0.5f, 4, 1, G_World->Physics.get());
  TPhysEngine_Static::Create(650, 60, 650, 590, 0.5f, 4, 1, G_World->Physics.get());
  auto s = std::make_shared<TMemoryStream>(data + 1, size - 1);
  switch (data[0] % 6) {
    case 0: G_Level->LoadLevel(s); break;
    case 1: G_Level->LoadLevelNew(s); break;
    case 2: G_World->MovingFloor = TFloor::Load(s); break;
    case 3: TTrolley::LoadTrolley(s); TTrolley::Reset(); break;
    case 4:
      TBrick::Load(s);
      for (int i = 0; i < 40; ++i) {
        TBrick::UpdateBricks(1);
        TBrick::Hit(float(185 + (i * 37) % 400), float(210 + (i * 53) % 400), 10);
      }
      (void)TBrick::SaveText();
      break;
    default: TBlock::LoadBlocks(*s); break;
  }
  const int steps = G_Blocks.Count() < 150 ? 100 : 5;
  for (int i = 0; i < steps; ++i) {
    G_Now += 17;
    G_World->Update(1);
    TBlock::UpdateBlocks(1);
    TBrick::UpdateBricks(1);
    CheckWorld();
  }
  ResetGameState();
  return 0;
}
