// What the controls put on the canvas, read back pixel by pixel: the faces
// of a button in each state, its pressed offset and its locked tint.
#include <gtest/gtest.h>

#include "gui/button_widget.h"
#include "gui/checkbox.h"
#include "gui/dialog.h"
#include "gui/dialog_button.h"
#include "gui_fixture.h"
#include "platform/graphics_state.h"

using namespace velmora;

namespace {

class DrawTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    SetHeadless(true);
    if (!GraphicsOpen() && !Graphics(800, 600)) GTEST_SKIP() << "no display: " << GraphicsError();
  }
  // Clears the canvas to black and draws the widget tree.
  void Render() {
    SetClsColor(0, 0, 0);
    Cls();
    ResetDrawState();
    G_WidgetManager.Draw();
  }
  static int R(uint32_t p) { return PixelR(p); }
  static int G(uint32_t p) { return PixelG(p); }
  static int B(uint32_t p) { return PixelB(p); }
  // A strip of solid frames: red, green, blue.
  static TImageRef Strip(int w, int h) {
    auto img = TImage::Create(w, h, 3);
    const uint32_t colours[3] = {PackARGB(255, 255, 0, 0), PackARGB(255, 0, 255, 0), PackARGB(255, 0, 0, 255)};
    for (int f = 0; f < 3; ++f) {
      if (auto p = img->Lock(f)) p->Fill(colours[f]);
      img->Unlock(f);
    }
    return img;
  }
};

}  // namespace

TEST_F(DrawTest, ButtonFacesPressedOffsetAndLockedTint) {
  auto listener = std::make_shared<TRecorder>();
  auto b = CreateButton(100, 100, nullptr, "", 1, listener, 2, 3);
  b->SetAnim(Strip(40, 20));
  G_WidgetManager.AddWidget(b);

  Render();  // normal: frame 0 over the whole rectangle
  EXPECT_EQ(R(ReadCanvasPixel(100, 100)), 255);
  EXPECT_EQ(R(ReadCanvasPixel(139, 119)), 255);
  EXPECT_EQ(R(ReadCanvasPixel(140, 100)), 0);  // one past the right edge

  Move(120, 110);
  Frames(10);  // the highlight is full: frame 1 covers frame 0
  Render();
  EXPECT_EQ(G(ReadCanvasPixel(120, 110)), 255);
  EXPECT_EQ(R(ReadCanvasPixel(120, 110)), 0);

  Down();
  Frames();  // pressed and hovered: frame 2, shifted by (2, 3) and clipped with it
  Render();
  EXPECT_EQ(B(ReadCanvasPixel(102, 103)), 255);
  EXPECT_EQ(B(ReadCanvasPixel(141, 122)), 255);
  const uint32_t corner = ReadCanvasPixel(101, 102);
  EXPECT_EQ(R(corner) + G(corner) + B(corner), 0);  // uncovered by the shift
  Up();
  Frames();

  b->locked = 1;
  Move(500, 500);
  Frames(12);
  Render();  // no locked face: frame 0 tinted (100, 100, 100)
  const uint32_t p = ReadCanvasPixel(120, 110);
  EXPECT_NEAR(R(p), 100, 2);
  EXPECT_EQ(G(p), 0);
  EXPECT_EQ(GraphicsStateDepth(), 0);
}

TEST_F(DrawTest, DialogButtonShiftsItsCapsWhilePressed) {
  // One picture, three 10 x 10 thirds: red left cap, green middle, blue right cap.
  auto pic = TImage::Create(30, 10, 1);
  if (auto p = pic->Lock(0)) {
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 30; ++x)
        p->WritePixel(x, y, PackARGB(255, x < 10 ? 255 : 0, x >= 10 && x < 20 ? 255 : 0, x >= 20 ? 255 : 0));
  }
  pic->Unlock(0);
  auto b = CreateDialogButton(1, pic, std::make_shared<TRecorder>(), 200, 200, 40);
  G_WidgetManager.AddWidget(b);
  Render();
  EXPECT_EQ(R(ReadCanvasPixel(200, 200)), 255);
  EXPECT_EQ(G(ReadCanvasPixel(215, 205)), 255);
  EXPECT_EQ(B(ReadCanvasPixel(239, 209)), 255);
  Move(220, 205);
  Down();
  Frames();
  Render();  // held under the pointer: one pixel right and down, clipped with it
  EXPECT_EQ(R(ReadCanvasPixel(201, 201)), 255);
  EXPECT_EQ(B(ReadCanvasPixel(240, 210)), 255);
  const uint32_t corner = ReadCanvasPixel(200, 200);
  EXPECT_EQ(R(corner) + G(corner) + B(corner), 0);
  Up();
  Frames();
  EXPECT_EQ(GraphicsStateDepth(), 0);
}

TEST_F(DrawTest, CheckboxShowsItsStateAndLockedLook) {
  auto on = TImage::Create(10, 10);
  on->Lock(0)->Fill(PackARGB(255, 0, 200, 0));
  on->Unlock(0);
  auto off = TImage::Create(10, 10);
  off->Lock(0)->Fill(PackARGB(255, 200, 200, 200));
  off->Unlock(0);
  auto box = CreateCheckbox(on, off, 1, 50, 50, 1, nullptr);
  G_WidgetManager.AddWidget(box);
  Render();
  EXPECT_EQ(G(ReadCanvasPixel(55, 55)), 200);
  EXPECT_EQ(R(ReadCanvasPixel(55, 55)), 0);
  box->Locked = 1;  // the unchecked face, grey at half alpha
  Render();
  const uint32_t p = ReadCanvasPixel(55, 55);
  EXPECT_NEAR(R(p), 39, 3);
  EXPECT_EQ(R(p), G(p));
}

TEST_F(DrawTest, FramedWindowPutsTilesInTheirPlaces) {
  // A 3 x 3 sheet of 10-pixel tiles, each a different red level 10..90.
  auto sheet = TImage::Create(30, 30);
  auto px = sheet->Lock(0);
  for (int ty = 0; ty < 3; ++ty)
    for (int tx = 0; tx < 3; ++tx)
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) px->WritePixel(tx * 10 + x, ty * 10 + y, PackARGB(255, 10 + 10 * (ty * 3 + tx), 0, 0));
  sheet->Unlock(0);
  auto d = std::make_shared<TDialog>();
  d->SetImage(sheet);
  EXPECT_EQ(d->Tile_Width, 10);
  ASSERT_NE(d->Image, nullptr);
  EXPECT_EQ(d->Image->Frames(), 9);
  d->Resize(200, 100, 55, 42);
  G_WidgetManager.AddWidget(d);
  Render();
  struct Probe {
    int x, y, tile;
  } probes[] = {
      {200, 100, 0}, {209, 109, 0}, {210, 100, 1}, {244, 100, 1}, {254, 100, 2}, {200, 110, 3},
      {227, 120, 4}, {244, 131, 4}, {254, 131, 5}, {200, 141, 6}, {230, 141, 7}, {254, 141, 8},
  };
  for (const auto& p : probes)
    EXPECT_EQ(R(ReadCanvasPixel(p.x, p.y)), 10 + 10 * p.tile) << p.x << "," << p.y;
  EXPECT_EQ(R(ReadCanvasPixel(255, 100)), 0);  // outside
}
