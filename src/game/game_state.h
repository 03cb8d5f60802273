// The puzzle game's shared state.
//
// Every piece of the puzzle (stage, blocks, rules, crane, trolleys, floor,
// session, interface, bricks) reads and writes the same few objects. They are
// declared here, once, so each piece can be built and tested alone on a small
// fixture level: a test creates what it needs (ResetGameState() gives fresh,
// empty objects) and runs one piece.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/list.h"

namespace velmora {

class TGame;
class TPlayer;
class TWorld;
class TLevel;
class TBlock;
class TTrolley;
class TThermometer;
class TRedLine;
class TInGameInterface;
class TBrick;

// Game modes (TGame::GameMode and the profile's mode).
constexpr int NORMAL = 0;
constexpr int RELAXED = 1;

// The session: the level being played, its clock, win and loss (owned by the
// session, game.h).
extern std::shared_ptr<TGame> G_Game;
// The crane, the player's control state, the level's scores and coins
// (player.h).
extern std::shared_ptr<TPlayer> G_Player;
// The stage container: physics world, floor, pusher, water, trolleys
// (world.h).
extern std::shared_ptr<TWorld> G_World;
// Level numbering, the description of the loaded level (level.h).
extern std::shared_ptr<TLevel> G_Level;
// Every creature block on the stage, in creation order (block.h).
extern TList<TBlock> G_Blocks;
// The trolleys in order of arrival (trolley.h).
extern TList<TTrolley> G_Trolleys;
// The level-timer gauge and the critical line (thermometer.h, red_line.h).
extern std::shared_ptr<TThermometer> G_Thermometer;
extern std::shared_ptr<TRedLine> G_RedLine;
// Panels, clock, swing, sky of the running level (ingame_interface.h).
extern std::shared_ptr<TInGameInterface> G_InGameInterface;

// Wall bricks still standing, and whether a wall is on the stage.
extern int G_BrickCount;
extern int G_BrickWallActive;
// Released blocks per colour class on the stage (index = class 0..7); the
// crane offers only colours present (block rules).
extern std::vector<int> G_ColoursOnStage;
// Blocks in play (released, not removed).
extern int G_ReleasedBlockCount;
// Number of levels found at start-up, and per level its stage and island
// (index = level number; entry 0 unused).
extern int G_LevelCount;
struct TLevelInfo {
  int stage = 0;
  int island = 1;
};
extern std::vector<TLevelInfo> G_LevelInfo;

// Fresh objects for every global above (the classes' own defaults), empty
// lists and zero counters. Used at game start-up and by tests.
void ResetGameState();

}  // namespace velmora
