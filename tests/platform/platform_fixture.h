// Shared fixture for the platform tests: a headless 800x600 display with the
// software renderer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/system.h"
#include "platform/services.h"

namespace velmora {

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHeadless(true);
    SetGraphicsDriver(TDriver::SOFTWARE);
    ASSERT_TRUE(Graphics(800, 600)) << GraphicsError();
    ResetPlatform();
    SetClsColor(0, 0, 0);
    Cls();
  }
  void TearDown() override { ResetPlatform(); }

  static TImageRef SolidImage(int w, int h, uint32_t argb) {
    auto img = TImage::Create(w, h, 1, 0);
    img->Lock(0)->Fill(argb);
    img->Unlock(0);
    return img;
  }
  // Bounding box of the pixels of `pm` that differ from `bg`; false if none.
  static bool Bounds(const TPixmap& pm, uint32_t bg, int& x0, int& y0, int& x1, int& y1) {
    x0 = y0 = 1 << 30;
    x1 = y1 = -1;
    for (int y = 0; y < pm.Height(); ++y)
      for (int x = 0; x < pm.Width(); ++x)
        if (pm.ReadPixel(x, y) != bg) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x + 1);
          y1 = std::max(y1, y + 1);
        }
    return x1 >= 0;
  }
};

// Collects the platform log while alive.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    SetServices({.Log = [this](const std::string& s) { lines.push_back(s); }});
  }
  ~LogCapture() { ResetServices(); }
};

}  // namespace velmora
