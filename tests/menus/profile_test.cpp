// Player profiles: the byte format, parse-then-apply on damaged files, the
// folder listing, selecting, creating and deleting players, and saves that
// survive the process being killed.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <random>

#include "content/log.h"
#include "profile_fixture.h"

namespace velmora {
namespace {

TProfileRecord FullRecord() {
  TProfileRecord r;
  r.version = PROFILE_VERSION;
  r.name = "Ann";
  r.data.GameMode = 1;
  r.data.Stage = 3;
  r.data.Level = 12;
  r.data.Island = 2;
  r.data.Skill = 0.75f;
  r.data.Scores = 12345;
  r.data.Money = 678;
  r.data.DayTime = 6;
  r.data.GameCompleted = 1;
  r.data.Skips = 2;
  TVillageRecord& v = r.village;
  v.ParaziteDamage = 4;
  TVillagerRecord c;
  c.ID = 17;
  c.x = 300;
  c.y = -20;
  c.speed = 1.5f;
  c.name = u"B\u00e9a";
  c.creature_color = 3;
  c.hided = 1;
  c.unhide_time = 3000;
  c.house = "tavern";
  c.sweet_home = "";
  v.villagers.push_back(c);
  c.ID = 1000;
  c.name = u"";
  v.villagers.push_back(c);
  v.upgrades.push_back({"tavern", 0, {17}, {17, 1000}});
  v.upgrades.push_back({"road2", 1, {}, {}});
  v.trophies.push_back({"key", 1, 0});
  v.trophies.push_back({"clover", 0, 1});
  v.Portal_state = 2;
  v.gate = 3;
  return r;
}

TEST(ProfileFormat, RoundTripKeepsEveryField) {
  TProfileRecord r = FullRecord();
  std::vector<uint8_t> b = SerializeProfile(r);
  TProfileRecord back;
  std::string err;
  ASSERT_EQ(ParseProfile(b.data(), b.size(), back, err), TProfileParse::OK) << err;
  EXPECT_EQ(back.name, "Ann");
  EXPECT_EQ(back.data.Level, 12);
  EXPECT_EQ(back.data.Skill, 0.75f);
  EXPECT_EQ(back.data.Skips, 2);
  EXPECT_EQ(back.village, r.village);
  EXPECT_EQ(SerializeProfile(back), b);
}

TEST(ProfileFormat, HeaderBytesAreLittleEndianAtTheirOffsets) {
  TProfileRecord r;
  r.version = PROFILE_VERSION;
  r.name = "Ann";
  r.data.Stage = 1;
  r.data.Level = 1;
  r.data.Island = 1;
  r.data.DayTime = 1;
  std::vector<uint8_t> b = SerializeProfile(r);
  // version (10) + name (4) + has-data (1) + header (37) + parasite, 3 counts, portal, gate (24)
  ASSERT_EQ(b.size(), 76u);
  EXPECT_EQ(b[0], 9);
  EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 10), "ver. 1.35");
  EXPECT_EQ(b[10], 3);
  EXPECT_EQ(b[14], 1);                            // has data
  EXPECT_EQ(b[19], 1);                            // Stage
  EXPECT_EQ(b[23], 1);                            // Level
  EXPECT_EQ(b[51], 3);                            // Skips
}

// Cut short in the header, a file is refused whole; cut short in the
// village (which comes last), the village is dropped whole and the rest kept.
TEST(ProfileFormat, EveryShortenedFileLosesNoMoreThanItsVillage) {
  TProfileRecord full = FullRecord();
  std::vector<uint8_t> b = SerializeProfile(full);
  const size_t headerEnd = 10 + 4 + 1 + 37;  // version, name, has-data, header
  for (size_t n = 0; n < b.size(); ++n) {
    TProfileRecord out;
    std::string err;
    TProfileParse res = ParseProfile(b.data(), n, out, err);
    EXPECT_TRUE(out.village.villagers.empty() && out.village.trophies.empty()) << "half-read at " << n;
    if (n < headerEnd) {
      ASSERT_NE(res, TProfileParse::OK) << "length " << n;
      EXPECT_FALSE(err.empty());
    } else {
      ASSERT_EQ(res, TProfileParse::OK) << "length " << n;
      EXPECT_FALSE(out.villageError.empty()) << "length " << n;
      EXPECT_EQ(out.data.Level, full.data.Level);
      EXPECT_EQ(out.village, TVillageRecord());
    }
  }
}

TEST(ProfileFormat, HugeAndNegativeCountsAndLengthsDropTheVillage) {
  TProfileRecord r = FullRecord();
  std::vector<uint8_t> good = SerializeProfile(r);
  // Offset of the villager count: version, name, has-data, header, parasite damage.
  size_t villagerCount = 10 + 4 + 1 + 37 + 4;
  struct Case {
    size_t offset;
    int32_t value;
  } cases[] = {
      {villagerCount, 0x7fffffff},
      {villagerCount, -1},
      {villagerCount, 1000000},
      {villagerCount + 4 + 16, 0x7ffffff0},  // the first villager's name length
      {villagerCount + 4 + 16, -5},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = good;
    for (int i = 0; i < 4; ++i) b[c.offset + size_t(i)] = uint8_t(uint32_t(c.value) >> (8 * i));
    TProfileRecord out;
    std::string err;
    EXPECT_EQ(ParseProfile(b.data(), b.size(), out, err), TProfileParse::OK) << c.offset << " " << c.value;
    EXPECT_NE(out.villageError.find("village record"), std::string::npos) << out.villageError;
    EXPECT_EQ(out.village, TVillageRecord());
    EXPECT_EQ(out.data.Level, r.data.Level);
  }
}

TEST(ProfileFormat, VersionAndGarbage) {
  std::vector<uint8_t> other = UserFolderTest::ProfileBytes("Bob", 5, 1, "ver. 1.20");
  TProfileRecord out;
  std::string err;
  EXPECT_EQ(ParseProfile(other.data(), other.size(), out, err), TProfileParse::OTHER_VERSION);
  EXPECT_EQ(err, "Save file version(ver. 1.20) <> game version (ver. 1.35)");
  EXPECT_EQ(out.data.Level, 0);  // nothing of another version is read
  std::vector<uint8_t> junk = {0x7f, 'E', 'L', 'F', 2, 1, 1, 0, 0};
  EXPECT_EQ(ParseProfile(junk.data(), junk.size(), out, err), TProfileParse::NOT_PROFILE);
  EXPECT_EQ(ParseProfile(nullptr, 0, out, err), TProfileParse::NOT_PROFILE);
}

TEST(ProfileFormat, ClampOnRead) {
  struct Case {
    const char* what;
    void (*set)(TGameData&);
    bool (*check)(const TGameData&);
  } cases[] = {
      {"island 7", [](TGameData& d) { d.Island = 7; }, [](const TGameData& d) { return d.Island == 1; }},
      {"island 2 kept", [](TGameData& d) { d.Island = 2; }, [](const TGameData& d) { return d.Island == 2; }},
      {"mode 9", [](TGameData& d) { d.GameMode = 9; }, [](const TGameData& d) { return d.GameMode == 0; }},
      {"day 0", [](TGameData& d) { d.DayTime = 0; }, [](const TGameData& d) { return d.DayTime == 1; }},
      {"day 6 kept", [](TGameData& d) { d.DayTime = 6; }, [](const TGameData& d) { return d.DayTime == 6; }},
      {"nan skill", [](TGameData& d) { d.Skill = std::numeric_limits<float>::quiet_NaN(); },
       [](const TGameData& d) { return d.Skill == 0; }},
      {"inf skill", [](TGameData& d) { d.Skill = INFINITY; }, [](const TGameData& d) { return d.Skill == 0; }},
      {"money -5", [](TGameData& d) { d.Money = -5; }, [](const TGameData& d) { return d.Money == 0; }},
      {"score -1", [](TGameData& d) { d.Scores = -1; }, [](const TGameData& d) { return d.Scores == 0; }},
      {"level 99 of 40", [](TGameData& d) { d.Level = 99; }, [](const TGameData& d) { return d.Level == 40; }},
      {"level -3", [](TGameData& d) { d.Level = -3; }, [](const TGameData& d) { return d.Level == 0; }},
  };
  G_LevelCount = 40;
  for (const Case& c : cases) {
    TGameData d;
    d.Island = 1;
    d.DayTime = 1;
    c.set(d);
    ClampGameData(d);
    EXPECT_TRUE(c.check(d)) << c.what;
  }
  G_LevelCount = 0;
  EXPECT_EQ(StoredDayTime(1), 6);
  EXPECT_EQ(StoredDayTime(6), 5);
}

using ProfileFolderTest = UserFolderTest;

TEST_F(ProfileFolderTest, OddFilesAreSkippedLoggedAndLeftUntouched) {
  Put(dir + "/Zed.dat", ProfileBytes("Zed", 7, 50));
  Put(dir + "/Amy.dat", ProfileBytes("Amy", 3, 10));
  Put(dir + "/garbage.dat", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  std::vector<uint8_t> trunc = ProfileBytes("Cut", 9, 9);
  trunc.resize(30);
  Put(dir + "/Cut.dat", trunc);
  std::vector<uint8_t> huge = ProfileBytes("Huge", 9, 9);
  huge[57] = huge[58] = huge[59] = 0xff, huge[60] = 0x7f;  // villager count 2^31-1
  Put(dir + "/Huge.dat", huge);
  Put(dir + "/Old.dat", ProfileBytes("Old", 4, 4, "ver. 1.10"));
  Put(dir + "/empty.dat", {});
  ASSERT_EQ(mkfifo((dir + "/fifo.dat").c_str(), 0644), 0);
  ASSERT_EQ(mkdir((dir + "/folder.dat").c_str(), 0755), 0);
  ASSERT_EQ(symlink("/dev/zero", (dir + "/dev.dat").c_str()), 0);
  Put(dir + "/Amy.dat.tmp", ProfileBytes("Tmp", 1, 1));  // a leftover temporary file
  // Snapshot every file's bytes and time.
  std::map<std::string, std::pair<std::vector<uint8_t>, timespec>> before;
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    struct stat st;
    lstat(e.path().c_str(), &st);
    before[e.path()] = {e.is_regular_file() ? Bytes(e.path()) : std::vector<uint8_t>(), st.st_mtim};
  }

  TProfile::LoadProfiles();  // must not block on the FIFO nor read /dev/zero

  // Real players (damaged and older ones too, so their owners see them),
  // sorted; never the junk.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Amy", "Cut", "Huge", "Old", "Zed"}));
  EXPECT_TRUE(TProfile::SearchByName("cut")->damaged);
  EXPECT_TRUE(TProfile::SearchByName("old")->otherVersion);
  EXPECT_EQ(TProfile::SearchByName("old")->data->Level, 0);  // another version's progress is not read
  EXPECT_EQ(TProfile::SearchByName("zed")->data->Level, 7);
  // No user.dat: the last listed is current.
  EXPECT_EQ(CurrentProfile()->name, "Zed");
  EXPECT_EQ(G_Player->wallet.Coins(), 50);
  for (auto& [path, snap] : before) {
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_mtim.tv_nsec, snap.second.tv_nsec) << path;
    if (S_ISREG(st.st_mode)) {
      EXPECT_EQ(Bytes(path), snap.first) << path;
    }
  }
}

TEST_F(ProfileFolderTest, UserDatPicksThePlayerIgnoringCase) {
  Put(dir + "/Amy.dat", ProfileBytes("Amy", 3, 10));
  Put(dir + "/Bob.dat", ProfileBytes("Bob", 5, 20));
  Put(G_UserDataDir + "/user.dat", {3, 'a', 'M', 'y'});
  TProfile::LoadProfiles();
  ASSERT_TRUE(CurrentProfile());
  EXPECT_EQ(CurrentProfile()->name, "Amy");
  EXPECT_EQ(G_Player->Data->Level, 3);
  EXPECT_EQ(G_Game->Level, 3);
  // A user.dat whose length byte runs past its end is ignored.
  Put(G_UserDataDir + "/user.dat", {200, 'A', 'm', 'y'});
  TProfile::LoadProfiles();
  EXPECT_EQ(CurrentProfile()->name, "Bob");
}

TEST_F(ProfileFolderTest, StoredNameNeverBecomesAPath) {
  Put(dir + "/eve.dat", ProfileBytes("../../etc/x", 2, 2));
  TProfile::LoadProfiles();
  ASSERT_EQ(Names(), std::vector<std::string>{"eve"});
  G_Player->wallet.Set(99);
  ASSERT_TRUE(CurrentProfile()->Save());
  EXPECT_EQ(CurrentProfile()->path, dir + "/eve.dat");
  TProfileRecord back;
  std::string err;
  std::vector<uint8_t> b = Bytes(dir + "/eve.dat");
  ASSERT_EQ(ParseProfile(b.data(), b.size(), back, err), TProfileParse::OK);
  EXPECT_EQ(back.name, "eve");
  EXPECT_EQ(back.data.Money, 99);
}

TEST_F(ProfileFolderTest, CreateRefusesTakenAndUnsafeNames) {
  Put(dir + "/carl.dat", {1, 2, 3});  // not a profile, but the file is someone's
  TProfile::LoadProfiles();
  EXPECT_TRUE(ProfileNameTaken("CARL"));
  EXPECT_EQ(TProfile::Create("Carl", true), nullptr);
  EXPECT_EQ(Bytes(dir + "/carl.dat"), (std::vector<uint8_t>{1, 2, 3}));
  for (const char* bad : {"", "a/b", "..", "NineChars", "sp ace", "\xe9t\xe9"})
    EXPECT_EQ(TProfile::Create(bad, true), nullptr) << bad;
  TProfileRef ann = TProfile::Create("Ann", true);
  ASSERT_TRUE(ann);
  EXPECT_EQ(TProfile::Create("ANN", true), nullptr);
  TProfileRecord back;
  std::string err;
  std::vector<uint8_t> b = Bytes(dir + "/Ann.dat");
  ASSERT_EQ(ParseProfile(b.data(), b.size(), back, err), TProfileParse::OK);
  EXPECT_EQ(back.data.Level, 1);
  EXPECT_EQ(back.data.Stage, 1);
  EXPECT_EQ(back.data.Island, 1);
  EXPECT_EQ(back.data.Skips, 3);
}

TEST_F(ProfileFolderTest, RemoveDeletesExactlyItsOwnFile) {
  Put(dir + "/Bob.dat", ProfileBytes("Bob", 2, 2));
  Put(dir + "/bob.dat", ProfileBytes("bob", 3, 3));
  Put(dir + "/Dan.dat", ProfileBytes("Dan", 4, 4));
  Put(G_UserDataDir + "/user.dat", {3, 'D', 'a', 'n'});
  TProfile::LoadProfiles();
  ASSERT_EQ(G_Profiles.size(), 3u);
  ASSERT_EQ(CurrentProfile()->name, "Dan");
  G_Player->wallet.Set(444);  // Dan's live coins
  TProfileRef bob;
  for (auto& p : G_Profiles)
    if (p->path == dir + "/Bob.dat") bob = p;
  ASSERT_TRUE(bob);
  bob->Remove();
  EXPECT_EQ(FileType(dir + "/Bob.dat"), 0);
  EXPECT_EQ(FileType(dir + "/bob.dat"), 1);
  // Not the current player: Dan stays, with his live game.
  EXPECT_EQ(CurrentProfile()->name, "Dan");
  EXPECT_EQ(G_Player->wallet.Coins(), 444);
  // Removing the current player selects the last one through SetUser: the
  // live game becomes that player's, never Dan's.
  CurrentProfile()->Remove();
  ASSERT_TRUE(CurrentProfile());
  EXPECT_EQ(CurrentProfile()->name, "bob");
  EXPECT_EQ(G_Player->wallet.Coins(), 3);
  EXPECT_EQ(Bytes(G_UserDataDir + "/user.dat"), (std::vector<uint8_t>{3, 'b', 'o', 'b'}));
  CurrentProfile()->Remove();
  EXPECT_FALSE(CurrentProfile());
  EXPECT_TRUE(G_Player->Data);
}

TEST_F(ProfileFolderTest, SwitchingPlayersNeverCarriesLiveState) {
  Put(dir + "/Amy.dat", ProfileBytes("Amy", 8, 100));
  Put(dir + "/Bob.dat", ProfileBytes("Bob", 2, 5));
  TProfile::LoadProfiles();
  TProfile::SearchByName("Amy")->SetUser();
  G_Player->wallet.Set(900);
  G_Game->Level = 9;
  TProfile::SearchByName("Bob")->SetUser();
  ASSERT_TRUE(CurrentProfile()->Save());
  TProfile::SearchByName("Bob")->LoadHeader();
  EXPECT_EQ(TProfile::SearchByName("Bob")->data->Money, 5);
  EXPECT_EQ(TProfile::SearchByName("Bob")->data->Level, 2);
}

TEST_F(ProfileFolderTest, DamagedOrOlderFileIsKeptBesideBeforeTheFirstSave) {
  std::vector<uint8_t> cut = ProfileBytes("Cut", 9, 9);
  cut.resize(40);
  Put(dir + "/Cut.dat", cut);
  Put(dir + "/Old.dat", ProfileBytes("Old", 4, 4, "ver. 1.10"));
  TProfile::LoadProfiles();
  TProfileRef c = TProfile::SearchByName("Cut");
  c->SetUser();
  // Reading it again changes nothing live and nothing on disk.
  EXPECT_FALSE(c->LoadData());
  EXPECT_EQ(Bytes(dir + "/Cut.dat"), cut);
  ASSERT_TRUE(c->Save());
  EXPECT_EQ(Bytes(dir + "/Cut.dat.bad"), cut);
  TProfileRef o = TProfile::SearchByName("Old");
  std::vector<uint8_t> old = Bytes(dir + "/Old.dat");
  o->SetUser();
  ASSERT_TRUE(o->Save());
  EXPECT_EQ(Bytes(dir + "/Old.dat.bak"), old);
  // The kept copies are never listed as players.
  TProfile::LoadProfiles();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Cut", "Old"}));
}

TEST_F(ProfileFolderTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
  TProfileRef a = TProfile::Create("Ann", true);
  ASSERT_TRUE(a);
  std::vector<uint8_t> before = Bytes(a->path);
  // The temporary file cannot be made (a folder is in its way).
  ASSERT_EQ(mkdir((a->path + ".tmp").c_str(), 0755), 0);
  G_Player->wallet.Set(1234);
  EXPECT_FALSE(a->Save());
  EXPECT_EQ(Bytes(a->path), before);
  rmdir((a->path + ".tmp").c_str());
  EXPECT_TRUE(a->Save());
  EXPECT_NE(Bytes(a->path), before);
}

TEST_F(ProfileFolderTest, CustomLevelsNeverTouchTheCampaign) {
  TProfileRef a = TProfile::Create("Ann", true);
  std::vector<uint8_t> before = Bytes(a->path);
  G_Game->CustomLevel = 1;
  G_Game->Level = 30;
  a->Save();
  EXPECT_EQ(Bytes(a->path), before);
}

TEST_F(ProfileFolderTest, NewGameKeepsACompletedCampaign) {
  TGameData d;
  d.GameCompleted = 1;
  d.Level = 40;
  d.Money = 5;
  EraseGame(d);
  EXPECT_EQ(d.GameCompleted, 1);
  EXPECT_EQ(d.Level, 0);
  EXPECT_EQ(d.Skips, 3);
  EXPECT_EQ(G_Game->Level, 1);
  d.Level = 3;
  d.EraseData();
  EXPECT_EQ(d.GameCompleted, 1);
}

TEST_F(ProfileFolderTest, DebugStartOnAnEmptyFolderMakesAPlayer) {
  TProfile::LoadProfiles();
  ASSERT_FALSE(CurrentProfile());
  TProfileRef p = EnsureProfile();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->name, "Player");
  EXPECT_EQ(FileType(dir + "/Player.dat"), 1);
  EXPECT_EQ(EnsureProfile(), p);
}

// A child process saves a profile and the options in a loop, each save with
// a larger value; it is killed at a random moment. Whatever the moment, each
// file is whole: the last value saved, or the one before.
TEST_F(ProfileFolderTest, SavesSurviveSigkill) {
  TProfileRef a = TProfile::Create("Ann", true);
  ASSERT_TRUE(a);
  std::string options = G_UserDataDir + "/options.dat";
  std::mt19937 rng(1234);
  int lastMoney = 0;
  uint32_t lastOpt = 0;
  int killedMidway = 0;
  for (int round = 0; round < 200; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      for (int k = 1;; ++k) {
        G_Player->wallet.Set(lastMoney + k);
        a->Save();
        std::vector<uint8_t> o(15, 1);
        uint32_t v = lastOpt + uint32_t(k);
        for (int i = 0; i < 4; ++i) o[size_t(i)] = uint8_t(v >> (8 * i));
        WriteFileSafely(options, o, "options");
        // After the first pair the parent may strike at any moment.
        if (k == 1) (void)!write(ready[1], "x", 1);
      }
    }
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    usleep(std::uniform_int_distribution<int>(0, 5000)(rng));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<uint8_t> b = Bytes(a->path);
    TProfileRecord rec;
    std::string err;
    ASSERT_EQ(ParseProfile(b.data(), b.size(), rec, err), TProfileParse::OK) << "round " << round << ": " << err;
    ASSERT_GE(rec.data.Money, lastMoney);
    if (rec.data.Money > lastMoney + 1) ++killedMidway;
    lastMoney = rec.data.Money;
    std::vector<uint8_t> o = Bytes(options);
    {
      ASSERT_EQ(o.size(), 15u) << "round " << round;
      uint32_t v = uint32_t(o[0]) | uint32_t(o[1]) << 8 | uint32_t(o[2]) << 16 | uint32_t(o[3]) << 24;
      ASSERT_GE(v, lastOpt);
      lastOpt = v;
    }
  }
  // The kills landed while saves were going on, not only before the first.
  EXPECT_GE(lastMoney, 200);  // at least one whole save a round
  RecordProperty("profile_saves_completed", lastMoney);
  RecordProperty("rounds_with_several_saves", killedMidway);
  // The folder holds the player, its temporary file at most, and nothing
  // that lists as a player.
  TProfile::LoadProfiles();
  EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A profile whose village record is damaged: listed with its progress, the
// village dropped with a log line, the damaged file kept beside at the next
// save.
TEST_F(ProfileFolderTest, ADamagedVillageIsDroppedAndTheRestKept) {
  ResetLog();
  LogOpen(dir + "/");
  std::vector<uint8_t> b = ProfileBytes("Vic", 9, 70);
  b.resize(b.size() - 10);  // cut inside the village record
  Put(dir + "/Vic.dat", b);
  TProfile::LoadProfiles();
  TProfileRef p = TProfile::SearchByName("vic");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->data->Level, 9);
  EXPECT_EQ(p->data->Money, 70);
  EXPECT_TRUE(p->village.trophies.empty());
  EXPECT_TRUE(p->damaged);
  LogClose();
  std::vector<uint8_t> log = Bytes(dir + "/log.xml");
  EXPECT_NE(std::string(log.begin(), log.end()).find("the village of Vic.dat is damaged"), std::string::npos);
  ResetLog();
  ASSERT_TRUE(p->Save());
  EXPECT_EQ(Bytes(dir + "/Vic.dat.bad"), b);
  std::vector<uint8_t> now = Bytes(dir + "/Vic.dat");
  TProfileRecord rec;
  std::string err;
  EXPECT_EQ(ParseProfile(now.data(), now.size(), rec, err), TProfileParse::OK);
  EXPECT_TRUE(rec.villageError.empty());
  EXPECT_EQ(rec.data.Level, 9);
}

}  // namespace
}  // namespace velmora
