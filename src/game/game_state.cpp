#include "game/game_state.h"

#include "game/game_hooks.h"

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

}  // namespace velmora
