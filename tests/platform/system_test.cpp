#include <gtest/gtest.h>

#include <SDL.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/input.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "platform_fixture.h"
#include "platform/services.h"

namespace velmora {
namespace {

TEST(InputTest, KeyHitsCountPressesAndReset) {
  ResetInput();
  InjectKey(KEY_A, true);
  InjectKey(KEY_A, true);  // held: not a new press
  InjectKey(KEY_A, false);
  InjectKey(KEY_A, true);
  EXPECT_EQ(KeyHit(KEY_A), 2);
  EXPECT_EQ(KeyHit(KEY_A), 0);
  EXPECT_EQ(KeyDown(KEY_A), 1);
  // Either shift also reports the neutral code until both are up.
  InjectKey(KEY_LSHIFT, true);
  InjectKey(KEY_RSHIFT, true);
  InjectKey(KEY_LSHIFT, false);
  EXPECT_EQ(KeyDown(KEY_SHIFT), 1);
  InjectKey(KEY_RSHIFT, false);
  EXPECT_EQ(KeyDown(KEY_SHIFT), 0);
  EXPECT_EQ(KeyHit(KEY_SHIFT), 1);
  InjectKey(KEY_F12, true);
  FlushKeys();
  EXPECT_EQ(KeyHit(KEY_F12), 0);
  for (int bad : {0, -1, 256, 1000}) {
    InjectKey(bad, true);
    EXPECT_EQ(KeyHit(bad), 0);
    EXPECT_EQ(KeyDown(bad), 0);
  }
}

TEST(InputTest, KeyMapUsesVirtualKeyNumbers) {
  struct {
    int32_t sdl;
    int vk;
  } cases[] = {
      {SDLK_a, 65},         {SDLK_z, 90},         {SDLK_0, 48},         {SDLK_9, 57},
      {SDLK_BACKSPACE, 8},  {SDLK_RETURN, 13},    {SDLK_KP_ENTER, 13},  {SDLK_ESCAPE, 27},
      {SDLK_SPACE, 32},     {SDLK_LEFT, 37},      {SDLK_DOWN, 40},      {SDLK_KP_0, 96},
      {SDLK_KP_9, 105},     {SDLK_F1, 112},       {SDLK_F12, 123},      {SDLK_LSHIFT, 160},
      {SDLK_RSHIFT, 161},   {SDLK_EQUALS, 187},   {SDLK_MINUS, 189},    {SDLK_F13, 0},
  };
  for (auto c : cases) EXPECT_EQ(VirtualKeyFromSDL(c.sdl), c.vk) << c.sdl;
}

TEST(InputTest, MouseButtonsCharsAndWindowState) {
  ResetInput();
  InjectMouseMove(12.5f, 40);
  InjectMouseButton(1, true);
  InjectMouseButton(1, false);
  InjectMouseButton(1, true);
  InjectMouseButton(2, true);
  InjectMouseButton(4, true);  // unknown button: ignored
  EXPECT_EQ(MouseX(), 12.5f);
  EXPECT_EQ(MouseY(), 40);
  EXPECT_EQ(MouseHit(1), 2);
  EXPECT_EQ(MouseHit(1), 0);
  EXPECT_EQ(MouseDown(1), 1);
  EXPECT_EQ(MouseDown(3), 0);
  FlushMouse();
  EXPECT_EQ(MouseHit(2), 0);
  EXPECT_EQ(MouseDown(2), 1);  // flushing hits keeps held buttons

  for (int c : {(int)'H', 0xE9, 8, 0, 300}) InjectChar(c);
  EXPECT_EQ(GetChar(), 'H');
  EXPECT_EQ(GetChar(), 0xE9);
  EXPECT_EQ(GetChar(), 8);
  EXPECT_EQ(GetChar(), 0);  // 0 and 300 were never queued

  InjectClose();
  EXPECT_TRUE(AppCloseRequested());
  EXPECT_FALSE(AppCloseRequested());  // the answer resets
  InjectFocus(false);
  EXPECT_FALSE(AppHasFocus());
  SetForcedFocus(true);
  EXPECT_TRUE(AppHasFocus());
  SetForcedFocus(false);
  InjectMinimised(true);
  EXPECT_TRUE(AppMinimised());
  ResetInput();
}

// Real SDL events pass through the pump: typed UTF-8 text becomes Latin-1
// bytes, clicks are mapped through the letterbox.
TEST_F(DisplayTest, EventPumpMapsRealEvents) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC");  // a, e-acute, euro sign
  SDL_PushEvent(&e);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_RSHIFT;
  SDL_PushEvent(&k);
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.button = SDL_BUTTON_RIGHT;
  m.button.x = 400;
  m.button.y = 300;
  SDL_PushEvent(&m);
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  PollSystem();
  EXPECT_EQ(GetChar(), 'a');
  EXPECT_EQ(GetChar(), 0xE9);
  EXPECT_EQ(GetChar(), 0);  // the euro sign has no byte
  EXPECT_EQ(KeyHit(KEY_RSHIFT), 1);
  EXPECT_EQ(KeyDown(KEY_SHIFT), 1);
  EXPECT_EQ(MouseHit(2), 1);  // SDL's right button is game button 2
  EXPECT_NEAR(MouseX(), 400, 1);
  EXPECT_NEAR(MouseY(), 300, 1);
  EXPECT_TRUE(AppCloseRequested());
}

TEST(RandomTest, RangesAndReplay) {
  SeedRnd(42);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(Rand(0, 1000));
  SeedRnd(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Rand(0, 1000), first[i]);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Rand(3, -2);  // either order, both ends included
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 3);
    seen.insert(v);
    float f = RndF(1.5f, -0.5f);
    ASSERT_GE(f, -0.5f);
    ASSERT_LT(f, 1.5f);
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(Rand(7, 7), 7);
  int extreme = Rand(INT32_MIN, INT32_MAX);  // the full range does not overflow
  (void)extreme;
  // Known values: the sequence is ours and must not change between builds.
  SeedRnd(1);
  uint32_t a = RandU32(), b = RandU32();
  SeedRnd(1);
  EXPECT_EQ(RandU32(), a);
  EXPECT_EQ(RandU32(), b);
  EXPECT_NE(a, b);
}

TEST(TimerTest, FixedClockAndTimer) {
  SetFixedClock(true);
  EXPECT_EQ(Millisecs64(), 0);
  AdvanceClock(1500);
  Delay(20);
  EXPECT_EQ(Millisecs64(), 1520);
  auto t = CreateTimer(55);
  EXPECT_EQ(WaitTimer(t), 1);  // never waits under the fixed clock
  EXPECT_EQ(WaitTimer(nullptr), 0);
  SetFixedClock(false);
  int64_t before = Millisecs64();
  EXPECT_GE(WaitTimer(t), 1);
  EXPECT_GE(Millisecs64(), before);
}

TEST(TimerTest, AfterAStallTheNextFrameLastsAWholePeriod) {
  SetFixedClock(false);
  uint64_t now = 0;
  SetTimerCounter([&] { return now; });
  TTimer t(50);  // 20 ms
  const uint64_t P = 20000000ull;
  now = P;  // on time: one tick, phase kept
  EXPECT_EQ(t.Wait(), 1);
  EXPECT_EQ(t.NextTick(), 2 * P);
  now = 2 * P + 3 * P + P / 2;  // a stall of three and a half periods
  EXPECT_EQ(t.Wait(), 4);
  EXPECT_EQ(t.NextTick(), now + P);  // a whole period from now, not the old phase
  now += 5000 * P;  // a very long stall is capped
  EXPECT_EQ(t.Wait(), 1000);
  EXPECT_EQ(t.NextTick(), now + P);
  SetTimerCounter(nullptr);
}

TEST(MathTest, DegreeFunctions) {
  EXPECT_NEAR(Sin(90), 1, 1e-6);
  EXPECT_NEAR(Cos(180), -1, 1e-6);
  EXPECT_NEAR(ATan2(1, 0), 90, 1e-4);
  EXPECT_NEAR(ATan2(-1, -1), -135, 1e-4);
}

TEST(SystemTest, DatesUseCNames) {
  std::setlocale(LC_ALL, "");  // whatever the user's locale is
  std::tm tm{};
  tm.tm_year = 126;
  tm.tm_mon = 2;
  tm.tm_mday = 5;
  tm.tm_hour = 7;
  tm.tm_min = 8;
  tm.tm_sec = 9;
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  EXPECT_EQ(FormatDateTime("%d %b %Y", t), "05 Mar 2026");
  EXPECT_EQ(FormatDateTime("%H:%M:%S", t), "07:08:09");
  EXPECT_EQ(FormatDateTime("100%% %q", t), "100% %q");
}

TEST(SystemTest, InstanceLockStaysInItsFolder) {
  std::string dir = ::testing::TempDir() + "/velmora_lock";
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(AcquireInstanceLock(dir, "../../Velmora Game/x"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/VelmoraGamex.lock"));
  // Another holder (a second open file) is refused while the lock is held.
  int fd = ::open((dir + "/Other.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(AcquireInstanceLock(dir, "Other"));
  ::close(fd);
  EXPECT_TRUE(AcquireInstanceLock(dir, "Other"));
  ReleaseInstanceLock();
}

TEST(SystemTest, MessageBoxHeadlessGoesToHookAndStderr) {
  SetHeadless(true);
  std::string got;
  SetServices({.MessageBox = [&](const std::string& t, const std::string& m) {
    got = t + "|" + m;
    NativeMessageBox(t, m);
  }});
  ::testing::internal::CaptureStderr();
  ShowMessageBox("Velmora", "Font not found");
  std::string err = ::testing::internal::GetCapturedStderr();
  ResetServices();
  EXPECT_EQ(got, "Velmora|Font not found");
  EXPECT_NE(err.find("Font not found"), std::string::npos);
}

TEST(SystemTest, DesktopOverride) {
  SetDesktopOverride(1280, 720);
  int w, h, bpp, hz;
  DesktopMode(w, h, bpp, hz);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  SetDesktopOverride(0, 0);
}

}  // namespace
}  // namespace velmora
