// The comic's interactive page, headless: the shipped scene files, scripted
// clicks at seeded moments, and the brownie must tumble onto somebody.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "core/stream.h"
#include "effects/visuals.h"
#include "shell/globals.h"
#include "story/comics_level.h"
#include "story/comics_scene_data.h"

using namespace velmora;

namespace {

TStreamRef Mem(const char* text) { return std::make_shared<TMemoryStream>(text, std::strlen(text)); }

TStreamRef OpenScene(const std::string& path) {
  using namespace comics_scene;
  if (path == "data/img/comics/comics.xml") return Mem(kWorldXml);
  if (path == "data/world/box.xml") return Mem(kBoxXml);
  if (path == "data/img/comics/ello.xml") return Mem(kElloXml);
  if (path == "data/img/comics/redrice.xml") return Mem(kRedriceXml);
  if (path == "data/img/comics/brownie.xml") return Mem(kBrownieXml);
  return nullptr;
}

struct SceneRun {
  int contactFrame = -1;   // first frame with the brownie's class at 200
  int flashFrame = -1;     // first frame ReadyToFlash
  int thirdClickFrame = -1;
  bool movedBeforeClick = false;
  bool contactBeforeThird = false;
};

// Runs the scene at 60 frames a second; the player clicks as soon as the
// band is open and then every 2.1-4 s (seeded), plus a few early clicks that
// must only shake the screen.
SceneRun RunScene(unsigned seed, int maxFrames = 60 * 40) {
  SceneRun r;
  G_Now = 1000;
  auto level = TComicsLevel::Create(OpenScene);
  EXPECT_TRUE(level);
  if (!level) return r;
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> gap(2100, 4000), early(100, 1800);
  const float bx = level->Brownie->Center->x, by = level->Brownie->Center->y;
  int nextClick = -1, spam = -1;
  for (int f = 0; f < maxFrames; ++f) {
    G_Now = 1000 + f * 1000 / 60;
    bool click = false;
    if (level->width == 600 && nextClick < 0) nextClick = G_Now + 500 + int(rng() % 1500);
    if (nextClick >= 0 && G_Now >= nextClick && level->clicks < 4) {
      click = true;
      nextClick = G_Now + gap(rng);
      spam = G_Now + early(rng);
    } else if (spam >= 0 && G_Now >= spam) {
      click = true;  // too soon after the last counted click
      spam = -1;
    }
    int before = level->clicks;
    level->Update(1, click);
    TVisuals::UpdateVisuals(1);
    if (before == 0 && level->clicks == 0 &&
        (std::fabs(level->Brownie->Center->x - bx) > 2 || std::fabs(level->Brownie->Center->y - by) > 2))
      r.movedBeforeClick = true;
    if (level->clicks == 3 && r.thirdClickFrame < 0) r.thirdClickFrame = f;
    if (level->Brownie->Group->class_ == 200 && r.contactFrame < 0) {
      r.contactFrame = f;
      if (level->clicks < 3) r.contactBeforeThird = true;
    }
    if (level->ReadyToFlash() && r.flashFrame < 0) {
      r.flashFrame = f;
      break;
    }
  }
  level->Clear();
  return r;
}

}  // namespace

TEST(ComicsScene, ScriptedClicksTumbleTheBrownieOntoSomebodyFromTenSeeds) {
  for (unsigned seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SceneRun r = RunScene(seed);
    EXPECT_FALSE(r.movedBeforeClick) << "the brownie must rest on its shelf until shoved";
    ASSERT_GE(r.thirdClickFrame, 0);
    EXPECT_GE(r.contactFrame, 0) << "no real contact (only the fallback would end the page)";
    ASSERT_GE(r.flashFrame, 0);
    // The hand-over comes within 5 s of the third click.
    EXPECT_LE(r.flashFrame - r.thirdClickFrame, 5 * 60);
    EXPECT_FALSE(r.contactBeforeThird) << "the brownie fell before the third shove";
  }
}

TEST(ComicsScene, ClicksCountOnlyOnTheOpenBandAndTwoSecondsApart) {
  G_Now = 1000;
  auto level = TComicsLevel::Create(OpenScene);
  ASSERT_TRUE(level);
  level->Update(1, true);  // the band is still 460 high
  EXPECT_EQ(level->clicks, 0);
  int f = 0;
  for (; f < 600 && level->width < 600; ++f) {
    G_Now = 1000 + f * 17;
    level->Update(1, false);
  }
  ASSERT_EQ(level->width, 600);
  level->Update(1, true);
  EXPECT_EQ(level->clicks, 1);
  EXPECT_TRUE(level->Stone01 && level->Stone02);
  G_Now += 1500;
  level->Update(1, true);  // too soon: only a shake
  EXPECT_EQ(level->clicks, 1);
  EXPECT_FALSE(level->Stone03);
  G_Now += 600;
  level->Update(1, true);
  EXPECT_EQ(level->clicks, 2);
  EXPECT_TRUE(level->Stone03);
  EXPECT_EQ(level->Time, 0);
  EXPECT_FALSE(level->ReadyToFlash());
  level->Clear();
  TVisuals::ClearVisuals();
}
