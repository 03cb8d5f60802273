// The controls view run as a player would use it: the real program in its
// test mode, driven by a mouse and keyboard script. Checks the notifications
// written to the event log and pixels of the grabbed screens.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/pixmap.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Layout of the view (see src/demos/gui_demo.cpp).
const char* kScript = R"(
frame 5 grab normal.png
frame 10 move 90 72
frame 30 grab hover.png
frame 35 down 1
frame 40 grab pressed.png
frame 45 up 1
frame 50 move 374 205
frame 55 down 1
frame 60 move 320 260
frame 64 grab dragging.png
frame 66 move 100 260
frame 68 up 1
frame 70 move 600 205
frame 72 move 46 230
frame 74 click 1
frame 80 move 390 72
frame 82 down 1
frame 86 grab locked.png
frame 88 up 1
frame 95 move 670 230
frame 97 click 1
frame 110 move 90 126
frame 112 click 1
frame 220 grab message.png
frame 225 key 27
frame 300 move 390 126
frame 302 click 1
frame 380 key 66
frame 382 key 190
frame 384 key 79
frame 386 key 49
frame 388 key 8
frame 390 key 66
frame 392 grab input.png
frame 395 key 13
frame 480 move 240 126
frame 482 click 1
frame 560 key 13
frame 640 close
)";

class GuiDemoRun : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    if (!fs::exists(VELMORA_EXE)) GTEST_SKIP() << "the program is not built";
    dir = fs::temp_directory_path() / ("velmora_gui_demo_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << kScript;
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }
};

TEST_F(GuiDemoRun, ScriptedSessionReportsEveryNotification) {
  const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + VELMORA_EXE +
                          " --gui-demo --headless --fixed-dt --user-dir " + (dir / "user").string() + " --script " +
                          (dir / "script.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadAll(dir / "out.txt");
  const std::string log = ReadAll(dir / "user" / "data" / "log.xml");
  // In order: a click on Normal; the slider dragged and clamped at 0; the
  // Music box checked; nothing from the locked button; a list row picked;
  // the message box
  // answered No with Escape (2 x 15002); the name box confirmed with "bob"
  // (the '.' refused, Backspace used); the modal wait answered with Enter.
  const char* expected[] = {"DePress 1",        "ScrollBarChanged 30 0.", "ScrollBarChanged 30 0<",
                            "CheckBoxChecked 21 1", "ListSelected", "DePress 5",             "DePress 30004",
                            "DePress 7",        "InputFinished 7 'bob'",     "DePress 6",
                            "WaitForResult 15000"};
  size_t at = 0;
  for (const char* e : expected) {
    const size_t p = log.find(e, at);
    ASSERT_NE(p, std::string::npos) << "missing or out of order: " << e << "\n" << log;
    at = p;
  }
  EXPECT_EQ(log.find("DePress 3<"), std::string::npos) << "the locked button clicked";

  auto load = [&](const char* name) {
    auto p = velmora::TPixmap::Load((dir / name).string());
    EXPECT_NE(p, nullptr) << name;
    return p;
  };
  auto bright = [](uint32_t p) { return velmora::PixelR(p) + velmora::PixelG(p) + velmora::PixelB(p); };
  auto hover = load("hover.png"), pressed = load("pressed.png"), locked = load("locked.png");
  auto dragging = load("dragging.png"), normal = load("normal.png"), message = load("message.png");
  auto input = load("input.png");
  ASSERT_TRUE(hover && pressed && locked && dragging && normal && message && input);
  // The Normal button (20, 50, 140 x 44) has its dark outline on its top
  // row; pressed, the face moves down by 2 pixels.
  EXPECT_LT(bright(hover->ReadPixel(90, 50)), 300);
  EXPECT_GT(bright(pressed->ReadPixel(90, 51)), 500);
  EXPECT_LT(bright(pressed->ReadPixel(90, 52)), 300);
  // Hovered, the face is lighter than without the pointer.
  EXPECT_GT(bright(hover->ReadPixel(40, 80)), bright(normal->ReadPixel(40, 80)));
  // The locked button (320, 50) is grey, pressed or not.
  const uint32_t g = locked->ReadPixel(340, 80);
  EXPECT_NEAR(velmora::PixelR(g), velmora::PixelB(g), 12);
  // While dragging, the marker has followed the pointer (to about x 326 on
  // the track's centre line y 205), away from where it stood.
  EXPECT_NE(dragging->ReadPixel(326, 205), normal->ReadPixel(326, 205));
  // The message box darkens the screen below it.
  EXPECT_LT(bright(message->ReadPixel(30, 560)), bright(normal->ReadPixel(30, 560)));
  EXPECT_NE(input->ReadPixel(400, 300), normal->ReadPixel(400, 300));
}

}  // namespace
