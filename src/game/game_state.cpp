/*
 * Defines every shared game global with its start value, and ResetGameState, which first empties
 * the block, image, brick, world and trolley stores of the old stage, then gives each shared
 * pointer a fresh default object and sets the counters back to zero.
 */
#include "game/game_state.h"

#include "game/block.h"
#include "game/brick.h"
#include "game/game.h"
#include "game/game_hooks.h"
#include "game/level.h"
#include "game/player.h"
#include "game/red_line.h"
#include "game/thermometer.h"
#include "game/world.h"
#include "game/world_image.h"

namespace velmora {

std::shared_ptr<TGame> G_Game;
std::shared_ptr<TPlayer> G_Player;
std::shared_ptr<TWorld> G_World;
std::shared_ptr<TLevel> G_Level;
TList<TBlock> G_Blocks;
TList<TTrolley> G_Trolleys;
std::shared_ptr<TThermometer> G_Thermometer;
std::shared_ptr<TRedLine> G_RedLine;
std::shared_ptr<TInGameInterface> G_InGameInterface;
int G_BrickCount = 0;
int G_BrickWallActive = 0;
std::vector<int> G_ColoursOnStage(8, 0);
int G_ReleasedBlockCount = 0;
int G_LevelCount = 0;
std::vector<TLevelInfo> G_LevelInfo;

TGameHooks G_GameHooks;

void ResetGameState() {
  // Blocks first: they hold bodies of the old world.
  TBlock::ClearBlocks();
  TWorldImage::Clear();
  TBrick::Clear();
  // The old world is cleared through the old pointer before it is replaced; on the very first call
  // G_World is still null and this step is skipped.
  if (G_World) G_World->Clear();
  G_Trolleys.Clear();
  G_World = std::make_shared<TWorld>();
  G_Level = std::make_shared<TLevel>();
  G_Game = std::make_shared<TGame>();
  G_Player = std::make_shared<TPlayer>();
  G_Thermometer = std::make_shared<TThermometer>();
  G_RedLine = std::make_shared<TRedLine>();
  // The interface belongs to the session screen, which makes it when shown.
  G_InGameInterface.reset();
  G_BrickCount = 0;
  G_BrickWallActive = 0;
  // assign keeps exactly eight slots, one per colour class 0..7, so code that indexes by class
  // stays in range after a reset.
  G_ColoursOnStage.assign(8, 0);
  G_ReleasedBlockCount = 0;
  TBlock::ResetRules();
}

}  // namespace velmora
