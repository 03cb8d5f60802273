// Shared set-up for the end-of-level screens: a throw-away player data
// folder, a clean widget manager, fresh game and player objects, and a
// frame runner.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "effects/visuals.h"
#include "game/game.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "game/player.h"
#include "menus/level_record.h"
#include "menus/profile.h"
#include "platform/input.h"
#include "shell/app.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/widget.h"
#include "platform/services.h"

namespace velmora {

// Each test gets its own scratch data folder and freshly reset globals; the test files derive from
// this class through aliases.
class CompleteTest : public ::testing::Test {
 public:
  std::string dir;
  std::vector<std::string> sounds;

  void SetUp() override {
    // The process id and the test name make the folder unique for each test and each run, and
    // remove_all clears anything left over before the folder is recreated.
    dir = (std::filesystem::temp_directory_path() /
           ("velmora_complete_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Profile and record files are written into the scratch folder, which File() builds paths
    // into.
    G_UserDir = dir;
    G_UserDataDir = dir;
    ResetProfiles();
    G_WidgetManager.Reset();
    G_Mouse.Reset();
    ResetInput();
    ResetShellGlobals();
    ResetLevelRecords();
    // The fixed level count and clock make the expectations repeatable: G_Now starts at 1000 and
    // Frames adds 17 per frame.
    G_LevelCount = 67;
    G_Now = 1000;
    G_Game = std::make_shared<TGame>();
    G_Player = std::make_shared<TPlayer>();
    G_Player->Data = std::make_shared<TGameData>();
    // An existing fade object is kept, but Init resets it for each test.
    if (!G_Fade) G_Fade = std::make_shared<TFade>();
    G_Fade->Init(0, 0, 1);
    sounds.clear();
    // The sound hook captures this fixture, so TearDown must call ResetServices before the fixture
    // is gone.
    SetServices({.PlaySound = [this](const std::string& id, float, int) { sounds.push_back(id); }});
  }
  void TearDown() override {
    G_WidgetManager.Reset();
    ResetServices();
    ResetInput();
    ResetLevelRecords();
    ResetProfiles();
    G_UserDataDir.clear();
    G_UserDir.clear();
    std::filesystem::remove_all(dir);
  }
  // n manager updates of one frame unit each, the clock 1000/60 ms apart.
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Hits are cleared before each update, so a click set by a test would be lost. Tests that
      // need a click call G_WidgetManager.Update directly.
      G_Mouse.Bt1Hit = G_Mouse.Bt2Hit = 0;
      G_WidgetManager.Update(1.0f);
      G_Now += 17;
    }
  }
  static void Tap(int vk) {
    // A press and a release are both queued and read on the next frame's update.
    InjectKey(vk, true);
    InjectKey(vk, false);
  }
  // A null widget counts as not listed, so members that may already have been freed can be
  // checked.
  static bool InList(const TWidget* w) { return w && G_WidgetManager.Contains(w); }
  std::string File(const std::string& name) const { return dir + "/" + name; }
};

}  // namespace velmora
