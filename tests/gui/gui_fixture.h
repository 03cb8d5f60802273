// Shared set-up for the GUI tests: a clean widget manager driven by a
// synthetic mouse, a recording listener, a fixed-size font and a capture of
// the sounds played.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/widget.h"
#include "platform/services.h"

namespace velmora {

// Records the notifications it receives, one line each.
class TRecorder : public TWidget {
 public:
  std::vector<std::string> events;
  int overs = 0, enters = 0, leaves = 0;
  void DePress(int id) override { events.push_back("DePress " + std::to_string(id)); }
  void CheckBoxChecked(int id, int s) override {
    events.push_back("Check " + std::to_string(id) + " " + std::to_string(s));
  }
  void ScrollBarChanged(int id, float v) override { values.push_back(v); }
  void InputFinished(int id, const std::string& t) override {
    events.push_back("Input " + std::to_string(id) + " '" + t + "'");
  }
  void EventMouseOver(int) override { ++overs; }
  void EventMouseEnter(int) override { ++enters; }
  void EventMouseLeave(int) override { ++leaves; }
  std::vector<float> values;
};

// Every character 8 pixels wide, lines 20 pixels high; draws nothing.
class TFixedFont : public TImageFont {
 public:
  void DrawString(const std::string&, float, float) override {}
  float StringWidth(const std::string& t) override { return 8.0f * t.size(); }
  float StringHeight(const std::string&) override { return 20.0f; }
};

class GuiTest : public ::testing::Test {
 protected:
  std::vector<std::string> sounds;

  void SetUp() override {
    G_WidgetManager.Reset();
    G_Mouse.Reset();
    ResetInput();
    G_Now = 1000;
    sounds.clear();
    SetServices({.PlaySound = [this](const std::string& id, float, int) { sounds.push_back(id); }});
  }
  void TearDown() override {
    G_WidgetManager.Reset();
    ResetServices();
    ResetInput();
  }
  // Pointer position and buttons as the next frame will read them.
  void Move(float x, float y) {
    G_Mouse.x = x;
    G_Mouse.y = y;
  }
  void Down(int b = 1) { G_Mouse.BtHeld[b] = 1; }
  void Up(int b = 1) { G_Mouse.BtHeld[b] = 0; }
  // Runs n manager updates of one frame unit each, the clock 1000/60 ms apart.
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      G_WidgetManager.Update(1.0f);
      G_Now += 17;
    }
  }
  // Press and release at (x, y), each held for one frame.
  void ClickAt(float x, float y, int b = 1) {
    Move(x, y);
    Frames();
    Down(b);
    Frames();
    Up(b);
    Frames();
  }
  static TImageRef Img(int w, int h, int frames = 1) { return TImage::Create(w, h, frames); }
};

}  // namespace velmora
