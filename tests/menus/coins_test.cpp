// One number of coins: what a save holds, what a level earns (and a retry
// gives back), what a village purchase takes, and what the next save and
// load find are the same wallet's.
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/services.h"
#include "profile_fixture.h"
#include "village/village_model.h"

namespace velmora {
namespace {

using CoinsTest = UserFolderTest;

TEST_F(CoinsTest, LevelVillageAndSaveAgreeOnOneWallet) {
  struct Case {
    const char* what;
    int saved, chest;
    bool retried;  // the stage was lost and begun again
    int cost;
    bool bought;
    int after;
  } cases[] = {
      {"chest then purchase", 500, 50, false, 400, true, 150},
      {"purchase takes the last coin", 350, 50, false, 400, true, 0},
      {"one coin short: nothing taken", 300, 99, false, 400, false, 399},
      {"a retry gives back the failed try's coins", 500, 200, true, 600, false, 500},
      {"a free site with nothing held", 0, 0, false, 0, true, 0},
  };
  SetServices({.Now = [] { return 1000; }});
  auto pix = TPixmap::Create(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pix->WritePixel(x, y, PackARGB(255, 90, 90, 90));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(dir + "/Ann.dat", ProfileBytes("Ann", 3, c.saved));
    TProfile::LoadProfiles();
    ASSERT_TRUE(TProfile::SearchByName("Ann"));
    TProfile::SearchByName("Ann")->SetUser();
    TWallet& w = G_Player->wallet;
    ASSERT_EQ(w.Coins(), c.saved) << "the load sets the wallet";
    // The level: the stage begins, a chest pays, perhaps the stage is lost.
    w.BeginStage();
    w.Earn(c.chest);
    if (c.retried) w.RestoreStageStart();
    // The village buys with the same wallet.
    TVillage v;
    TUpgradeDesc d;
    d.name = d.path = "hut1";
    d.type = "hut";
    d.cost = c.cost;
    TUpgradeArt art;
    art.Image = TImage::FromPixmap(*pix);
    TUpgrade* site = v.Create(d, art);
    ASSERT_TRUE(site);
    v.FindParents();
    EXPECT_EQ(v.Buy(site->ID, w, 1000), c.bought);
    EXPECT_EQ(w.Coins(), c.after);
    // The save writes that number, and loading it gives it back.
    ASSERT_TRUE(CurrentProfile()->Save());
    TProfileRecord back;
    std::string err;
    std::vector<uint8_t> b = Bytes(dir + "/Ann.dat");
    ASSERT_EQ(ParseProfile(b.data(), b.size(), back, err), TProfileParse::OK) << err;
    EXPECT_EQ(back.data.Money, c.after);
    w.Set(12345);
    ResetProfiles();
    TProfile::LoadProfiles();
    TProfile::SearchByName("Ann")->SetUser();
    EXPECT_EQ(G_Player->wallet.Coins(), c.after);
    EXPECT_EQ(G_Player->wallet.StageStart(), c.after);
    ResetProfiles();
  }
  ResetServices();
}

}  // namespace
}  // namespace velmora
