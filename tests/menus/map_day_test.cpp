// The world map: its day clock and the pixel-exact island under the pointer.
#include <gtest/gtest.h>

#include <vector>

#include "game/game_data.h"
#include "game/game_state.h"
#include "game/player.h"
#include "menus/menus_install.h"
#include "menus/world_map.h"
#include "platform/collision.h"
#include "platform/graphics.h"
#include "shell/globals.h"
#include "shell/widget.h"

namespace velmora {
namespace {

// Ten minutes fast-forwarded in frames of 16 ms: the phases follow each
// other in order, each lasting exactly its share of the 180-second day,
// DAY and NIGHT included (their colour never changes, so a phase that waited
// for its end colour would end at once or never).
TEST(MapDay, EveryPhaseEndsOnElapsedTime) {
  TDayCycle day;
  day.Begin(MORNING2, 0);
  day.NextDayTime(0);
  ASSERT_EQ(day.DayTime, DAY);
  struct Change {
    int at, phase;
  };
  std::vector<Change> changes;
  int last = day.DayTime;
  for (int now = 0; now <= 600000; now += 16) {
    day.Advance(now);
    if (day.DayTime != last) {
      changes.push_back({now, day.DayTime});
      last = day.DayTime;
    }
    ASSERT_LE(now - day.StartTime, day.PhaseLength(day.DayTime)) << "phase " << day.DayTime << " overran";
  }
  // 600 s = three days and a third: at least 3 * 6 phase changes.
  ASSERT_GE(changes.size(), 18u);
  int prevAt = 0, prevPhase = DAY;
  for (const auto& c : changes) {
    EXPECT_EQ(c.phase, prevPhase == NIGHT ? MORNING1 : prevPhase + 1);
    const int len = day.PhaseLength(prevPhase);
    // Observed at the first frame at or after the phase's end.
    EXPECT_GE(c.at - prevAt, len - 16);
    EXPECT_LE(c.at - prevAt, len + 16);
    prevAt = c.at;
    prevPhase = c.phase;
  }
  EXPECT_EQ(day.PhaseLength(DAY), 75000);
  EXPECT_EQ(day.PhaseLength(NIGHT), 45000);
  EXPECT_EQ(day.PhaseLength(MORNING1), 15000);
}

TEST(MapDay, ColoursRampAndStarsFollowThePhase) {
  TDayCycle day;
  day.Begin(EVENING2, 0);
  day.Advance(7500);  // halfway from (255,100,100) to (70,70,70)
  EXPECT_NEAR(day.DayColor.r, (255 + 70) / 2, 1);
  EXPECT_NEAR(day.DayColor.g, 85, 1);
  day.Begin(DAY, 0);
  day.Advance(30000);
  EXPECT_EQ(day.DayColor.r, 255);
  EXPECT_EQ(day.StarsAlpha(30000), 0.0f);
  day.Begin(EVENING1, 1000);
  EXPECT_NEAR(day.StarsAlpha(1000 + 15000), 0.5f, 1e-4);  // two units to full
  EXPECT_EQ(day.StarsAlpha(1000 + 60000), 1.0f);
  day.Begin(MORNING1, 1000);
  EXPECT_NEAR(day.StarsAlpha(1000 + 11250), 0.5f, 1e-4);  // gone in one and a half units
  EXPECT_EQ(day.StarsAlpha(1000 + 40000), 0.0f);
  // A long gap (a closed lid) catches up without looping for ever.
  day.Begin(DAY, 0);
  day.Advance(10 * 180000 + 5);
  EXPECT_GE(day.DayTime, MORNING1);
  EXPECT_LE(day.DayTime, NIGHT);
}

// An island picture: an opaque disc in a transparent square.
TImageRef Disc(int size) {
  TImageRef img = TImage::Create(size, size);
  TPixmapRef p = img->Lock(0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int dx = x - size / 2, dy = y - size / 2;
      if (dx * dx + dy * dy < (size / 3) * (size / 3)) p->WritePixel(x, y, 0xFF808080u);
    }
  img->Unlock(0);
  img->MidHandle();
  return img;
}

class MapIslands : public ::testing::Test {
 protected:
  TMapModeRef map;
  void SetUp() override {
    G_WidgetManager.Reset();
    ResetCollisions();
    ResetGameState();
    G_MenuLinks = TMenuLinks();
    map = std::make_shared<TMapMode>();
    map->Resize(0, 0, G_VirtualWidth, G_VirtualHeight);
    map->Island1 = TIsland::Create2(Disc(120), 200, 300, 0, 0);
    map->Island1->kind = 1;
    map->Island1->scale = 0.8f;
    map->Island2 = TIsland::Create2(Disc(120), 590, 310, 0, 0);
    map->Island2->kind = 2;
    map->Island2->scale = 0.9f;
  }
  void TearDown() override {
    ResetCollisions();
    G_WidgetManager.Reset();
  }
};

TEST_F(MapIslands, OnlyTheCurrentIslandsOpaquePixelsCount) {
  map->VillageKind = 1;
  map->Draw();
  // Disc radius 40 at scale 0.8: 32 px around (200, 300) in the canvas.
  EXPECT_TRUE(map->IslandAt(G_CanvasOffsetX + 200.0f, 300));
  EXPECT_TRUE(map->IslandAt(G_CanvasOffsetX + 228.0f, 300));
  EXPECT_FALSE(map->IslandAt(G_CanvasOffsetX + 240.0f, 300)) << "transparent corner of the picture";
  EXPECT_FALSE(map->IslandAt(G_CanvasOffsetX + 400.0f, 500)) << "the sea";
  EXPECT_FALSE(map->IslandAt(G_CanvasOffsetX + 590.0f, 310)) << "the snow island is not yet open";
  map->VillageKind = 2;
  map->Draw();
  EXPECT_TRUE(map->IslandAt(G_CanvasOffsetX + 590.0f, 310));
  EXPECT_FALSE(map->IslandAt(G_CanvasOffsetX + 200.0f, 300));
}

TEST_F(MapIslands, ManyVisitsKeepTheIslandsClickable) {
  // Each visit makes the islands again; their hit bits never run out.
  for (int visit = 0; visit < 40; ++visit) {
    map->Island1 = TIsland::Create(1, 1);
    map->Island1->img = Disc(120);
    map->Island1->radius = 0;
    map->Island1->Update(0);
    map->VillageKind = 1;
    map->Draw();
  }
  EXPECT_TRUE(map->IslandAt(G_CanvasOffsetX + 200.0f, 300));
}

}  // namespace
}  // namespace velmora
