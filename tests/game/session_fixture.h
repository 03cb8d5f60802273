// Fixture for the session tests: the stage fixture's temporary data folder
// and fixture levels, plus the session's own objects (the interface, the
// player's saved progress) and frames of the whole session (TGame::Update).
#pragma once

#include <memory>
#include <vector>

#include "effects/visuals.h"
#include "game/game.h"
#include "game/game_data.h"
#include "game/game_hooks.h"
#include "game/game_menu.h"
#include "game/ingame_interface.h"
#include "game/red_line.h"
#include "game/thermometer.h"
#include "shell/widget.h"
#include "stage_fixture.h"

namespace velmora::test {

class SessionFixture : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    G_GameHooks = TGameHooks();
    G_WidgetManager.Reset();
    G_InGameInterface = std::make_shared<TInGameInterface>();
    G_Player->Data = std::make_shared<TGameData>();
    G_Thermometer->Init();
    G_RedLine->Init();
  }
  void TearDown() override {
    G_GameHooks = TGameHooks();
    G_WidgetManager.Reset();
    G_InGameInterface.reset();
    StageFixture::TearDown();
  }

  // Levels 1.. with the given stages, each an empty clear-the-stage level
  // (won as soon as play starts) unless `blocks` gives it a block.
  void WriteStages(const std::vector<int>& stages, bool withBlock = false, int time = 90000) {
    for (size_t i = 0; i < stages.size(); ++i) {
      int num = int(i) + 1;
      std::vector<TBlockDesc> blocks;
      if (withBlock) blocks.push_back(Block(1, 400));
      TLevelFilesDesc l = FixtureLevel(num, blocks);
      l.description.params.stage = stages[i];
      l.description.params.time = time;
      WriteLevelFile(l);
    }
    TLevel::CountLevels();
  }

  // Starts level n as the menus do (not a custom level unless asked).
  void Begin(int n, int mode = NORMAL, bool custom = false) { StartLevel(n, mode, custom); }

  // One frame of the session.
  void GameFrame(float dt = 1) {
    clock += 1000.0 / 60.0 * dt;
    G_Now = int(clock);
    G_Game->Update(dt);
  }
  void GameFrames(int n) {
    for (int i = 0; i < n; ++i) GameFrame();
  }
  // Game time passes without updates (a modal menu holds the session).
  void Wait(int ms) {
    clock += ms;
    G_Now = int(clock);
  }
  // Runs frames until the start pause is over (at most 20 s).
  bool PlayStarts() {
    for (int i = 0; i < 1200; ++i) {
      if (!G_Game->Paused && G_Game->PauseState == 0) return true;
      GameFrame();
    }
    return false;
  }
  // Runs frames until `cond` holds (at most `frames`).
  template <class F>
  bool RunUntil(F cond, int frames = 3000) {
    for (int i = 0; i < frames; ++i) {
      if (cond()) return true;
      GameFrame();
    }
    return cond();
  }
};

}  // namespace velmora::test
