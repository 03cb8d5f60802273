// A throw-away user folder for the profile and options tests, with the game
// objects the profiles read and write (G_Game, G_Player).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/stream.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/player.h"
#include "menus/profile.h"
#include "shell/app.h"

namespace velmora {

// Each test gets a fresh temporary user folder with a data subfolder, new game and player objects,
// no levels and an empty profile list; TearDown clears the profiles and deletes the folder.
class UserFolderTest : public ::testing::Test {
 public:
  std::string dir;

  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
    char tmpl[] = "/tmp/velmora-profile-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    G_UserDir = dir;
    G_UserDataDir = dir + "/data";
    CreateDir(G_UserDataDir);
    G_Game = std::make_shared<TGame>();
    G_Player = std::make_shared<TPlayer>();
    G_LevelCount = 0;
    ResetProfiles();
  }
  void TearDown() override {
    ResetProfiles();
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing in teardown.
    std::filesystem::remove_all(dir, ec);
  }

  std::vector<uint8_t> Bytes(const std::string& path) {
    std::vector<uint8_t> b;
    ReadFileBytes(path, b);
    return b;
  }
  void Put(const std::string& path, const std::vector<uint8_t>& b) {
    // The ASSERT returns only from Put; the test itself goes on after a failed write.
    ASSERT_TRUE(WriteFileAtomic(path, b.data(), b.size()));
  }
  // A sound profile file for `name` at `level` with `money`.
  static std::vector<uint8_t> ProfileBytes(const std::string& name, int level, int money,
                                           const std::string& version = PROFILE_VERSION) {
    // One trophy keeps the village non-empty, so tests can tell when a damaged village was
    // dropped.
    TProfileRecord r;
    r.version = version;
    r.name = name;
    r.data.Level = level;
    r.data.Stage = 1;
    r.data.Island = 1;
    r.data.DayTime = 1;
    r.data.Money = money;
    r.village.trophies.push_back({"key", 1, 0});
    return SerializeProfile(r);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> n;
    for (auto& p : G_Profiles) n.push_back(p->name);
    return n;
  }
};

}  // namespace velmora
