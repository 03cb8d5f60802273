// A small stage for the crane, trolley, floor, pusher and wave tests: the
// shared game state reset, the crane's two body files in a temporary data
// folder, and a game clock the test advances frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/data_file.h"
#include "core/stream.h"
#include "effects/visuals.h"
#include "game/block.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/handle.h"
#include "game/player.h"
#include "game/thermometer.h"
#include "game/world.h"
#include "physics/phys_engine.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "platform/services.h"

namespace velmora::test {

// The crane bodies as the data set makes them: a slack cable of twelve
// particles and a handle whose connector is pinned, claws 30 px aside.
inline const char* kCableXml = R"XML(<group name="cable" collisions="false" selfcollision="false">
   <particle name="particle" x="0" y="0" mass="0.3" radius="2" static="1"/>
   <particle name="particle(1)" x="32" y="0" mass="0.3" radius="2"/>
   <particle name="particle(2)" x="64" y="0" mass="0.3" radius="2"/>
   <particle name="particle(3)" x="96" y="0" mass="0.3" radius="2"/>
   <particle name="particle(4)" x="128" y="0" mass="0.3" radius="2"/>
   <particle name="particle(5)" x="160" y="0" mass="0.3" radius="2"/>
   <particle name="particle(6)" x="192" y="0" mass="0.3" radius="2"/>
   <particle name="particle(7)" x="224" y="0" mass="0.3" radius="2"/>
   <particle name="particle(8)" x="256" y="0" mass="0.3" radius="2"/>
   <particle name="particle(9)" x="288" y="0" mass="0.3" radius="2"/>
   <particle name="particle(10)" x="320" y="0" mass="0.3" radius="2"/>
   <particle name="particle(11)" x="352" y="0" mass="0.3" radius="2" static="1"/>
   <constraint particle1="particle" particle2="particle(1)" length="32" type="pull"/>
   <constraint particle1="particle(1)" particle2="particle(2)" length="32" type="pull"/>
   <constraint particle1="particle(2)" particle2="particle(3)" length="32" type="pull"/>
   <constraint particle1="particle(3)" particle2="particle(4)" length="32" type="pull"/>
   <constraint particle1="particle(4)" particle2="particle(5)" length="32" type="pull"/>
   <constraint particle1="particle(5)" particle2="particle(6)" length="32" type="pull"/>
   <constraint particle1="particle(6)" particle2="particle(7)" length="32" type="pull"/>
   <constraint particle1="particle(7)" particle2="particle(8)" length="32" type="pull"/>
   <constraint particle1="particle(8)" particle2="particle(9)" length="32" type="pull"/>
   <constraint particle1="particle(9)" particle2="particle(10)" length="32" type="pull"/>
   <constraint particle1="particle(10)" particle2="particle(11)" length="32" type="pull"/>
</group>
)XML";
inline const char* kHandleXml = R"XML(<group name="handle" collisions="false" selfcollision="false">
   <particle name="particle" x="30" y="6" mass="1" radius="6"/>
   <particle name="particle(2)" x="-30" y="6" mass="1" radius="6"/>
   <particle name="particle(3)" x="0" y="0" mass="1" radius="6" static="1"/>
   <constraint particle1="particle(3)" particle2="particle(2)" length="30.594"/>
   <constraint particle1="particle(3)" particle2="particle" length="30.594"/>
   <constraint particle1="particle(2)" particle2="particle" length="60"/>
</group>
)XML";

inline TStreamRef TextStream(const std::string& s) { return std::make_shared<TMemoryStream>(s.data(), s.size()); }

class CraneFixture : public ::testing::Test {
 protected:
  std::string dir;
  double clock = 0;  // exact game time; G_Now is its truncation

  void SetUp() override {
    char tmpl[] = "/tmp/velmora_crane_XXXXXX";
    dir = mkdtemp(tmpl);
    std::filesystem::create_directories(dir + "/data/world");
    std::ofstream(dir + "/data/world/cable.xml") << kCableXml;
    std::ofstream(dir + "/data/world/handle.xml") << kHandleXml;
    SetDataRoot(dir);
    ResetEffects();
    SeedRnd(7);
    G_Now = 1000;
    clock = 1000;
    SetServices({.Now = [] { return G_Now; }});
    ResetGameState();
    G_Game->GameType = 1;
    G_Game->Paused = 0;
    G_Mouse.Reset();
  }
  void TearDown() override {
    ResetGameState();
    ResetDataFiles();
    G_Mouse.Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Advances the game clock by one frame of 1000/60 ms.
  void Tick() {
    clock += 1000.0 / 60.0;
    G_Now = int(clock);
  }
  // Jumps the clock by ms.
  void Wait(int ms) {
    clock += ms;
    G_Now = int(clock);
  }
  // One frame of the crane with this pointer motion and these button hits.
  void Frame(float dx = 0, int hit1 = 0, int hit2 = 0, int held1 = -1) {
    Tick();
    G_Mouse.dx = dx;
    G_Mouse.Bt1Hit = hit1;
    G_Mouse.Bt2Hit = hit2;
    G_Mouse.BtHeld[1] = held1 >= 0 ? held1 : hit1;
    G_Player->Update(1);
    G_Mouse.dx = 0;
    G_Mouse.Bt1Hit = G_Mouse.Bt2Hit = 0;
  }
  // A stage with the crane loaded and its first creature in the claws.
  void LoadCrane() {
    G_Player->Load();
    ASSERT_TRUE(G_Player->Handle) << "the crane did not load";
    G_Player->Init();
  }
  float ConnectorX() const { return G_Player->Handle->Connector->x; }
  // Puts the connector at x (the handle body and cable follow).
  void PlaceConnector(float x) { G_Player->Handle->Translate(x - ConnectorX(), 0); }
};

}  // namespace velmora::test
