#include <cmath>

#include "platform/graphics_state.h"
#include "platform/color.h"
#include "platform_fixture.h"

namespace velmora {
namespace {

void ExpectColor(uint32_t px, int r, int g, int b, const std::string& what) {
  EXPECT_NEAR(PixelR(px), r, 2) << what;
  EXPECT_NEAR(PixelG(px), g, 2) << what;
  EXPECT_NEAR(PixelB(px), b, 2) << what;
}

struct BlendCase {
  int mode;
  float alpha;
  int r, g, b;  // expected over blue (0, 0, 255)
};

// A white image tinted red at the given alpha, and a filled rectangle and
// polygon in the same state, over blue.
TEST_F(DisplayTest, BlendModesOverBlue) {
  const BlendCase cases[] = {
      {MASK, 0.5f, 255, 0, 0},     // kept texels are drawn unblended
      {MASK, 0.4f, 0, 0, 255},     // below one half: nothing
      {SOLID, 0.5f, 255, 0, 0},    // no blending
      {ALPHA, 0.5f, 128, 0, 127},  // src*a + dst*(1-a)
      {LIGHT, 0.5f, 128, 0, 255},  // dst + src*a
      {SHADE, 0.5f, 0, 0, 0},      // dst * src
      {99, 0.5f, 255, 0, 0},       // unknown modes draw as solid
  };
  auto white = SolidImage(20, 20, 0xFFFFFFFFu);
  for (const auto& c : cases) {
    std::string what = "mode " + std::to_string(c.mode) + " alpha " + std::to_string(c.alpha);
    SetClsColor(0, 0, 255);
    Cls();
    SetBlend(c.mode);
    SetAlpha(c.alpha);
    SetColor(255, 0, 0);
    DrawImage(white, 100, 100);
    DrawRect(300, 100, 20, 20);
    float poly[] = {500, 100, 520, 100, 520, 120, 500, 120};
    DrawPoly(poly, 4);
    ExpectColor(ReadCanvasPixel(510, 110), c.r, c.g, c.b, "polygon, " + what);
    ExpectColor(ReadCanvasPixel(110, 110), c.r, c.g, c.b, "image, " + what);
    ExpectColor(ReadCanvasPixel(310, 110), c.r, c.g, c.b, "rectangle, " + what);
    // Untouched pixels stay blue.
    ExpectColor(ReadCanvasPixel(200, 110), 0, 0, 255, "outside, " + what);
  }
}

TEST_F(DisplayTest, MaskModeSkipsTexelsBelowHalfAlpha) {
  auto img = TImage::Create(2, 1, 1, 0);
  img->Lock(0)->WritePixel(0, 0, PackARGB(200, 255, 255, 255));
  img->Lock(0)->WritePixel(1, 0, PackARGB(100, 255, 255, 255));
  img->Unlock(0);
  SetClsColor(0, 0, 255);
  Cls();
  SetBlend(MASK);
  SetScale(10, 10);
  DrawImage(img, 0, 0);
  ExpectColor(ReadCanvasPixel(5, 5), 255, 255, 255, "alpha 200 kept");
  ExpectColor(ReadCanvasPixel(15, 5), 0, 0, 255, "alpha 100 skipped");
}

TEST_F(DisplayTest, CentredImageRotated90) {
  auto img = SolidImage(100, 50, 0xFFFFFFFFu);
  img->MidHandle();
  SetRotation(90);
  DrawImage(img, 400, 300);
  auto pm = GrabCanvas();
  int x0, y0, x1, y1;
  ASSERT_TRUE(Bounds(*pm, 0xFF000000u, x0, y0, x1, y1));
  EXPECT_EQ(x0, 375);
  EXPECT_EQ(x1, 425);
  EXPECT_EQ(y0, 250);
  EXPECT_EQ(y1, 350);
  EXPECT_EQ(pm->ReadPixel(400, 300), 0xFFFFFFFFu);
}

// The transform: handle at the position, scale, then the origin added last.
TEST_F(DisplayTest, ScaleHandleAndOrigin) {
  auto img = SolidImage(10, 20, 0xFF00FF00u);
  img->SetHandle(5, 0);
  SetScale(2, 3);
  SetOrigin(50, 40);
  DrawImage(img, 100, 100);
  int x0, y0, x1, y1;
  ASSERT_TRUE(Bounds(*GrabCanvas(), 0xFF000000u, x0, y0, x1, y1));
  EXPECT_EQ(x0, 140);  // 100 + 50 - 5*2
  EXPECT_EQ(x1, 160);
  EXPECT_EQ(y0, 140);
  EXPECT_EQ(y1, 200);  // 20 * 3
}

TEST_F(DisplayTest, ViewportWithoutWidthChangesNothing) {
  auto img = SolidImage(64, 64, 0xFFFFFFFFu);
  for (int w : {0, -1, -500}) {
    Cls();
    auto before = GrabCanvas();
    SetViewport(10, 10, w, 300);
    DrawRect(0, 0, 800, 600);
    DrawImage(img, 20, 20);
    TileImage(img, 0, 0);
    DrawLine(0, 0, 799, 599);
    DrawOval(0, 0, 400, 400);
    float poly[] = {0, 0, 700, 0, 0, 500};
    DrawPoly(poly, 3);
    auto after = GrabCanvas();
    EXPECT_TRUE(std::equal(before->Pixels(), before->Pixels() + 800 * 600, after->Pixels()))
        << "width " << w;
  }
  // A viewport entirely outside the canvas draws nothing either.
  SetViewport(900, 10, 50, 50);
  DrawRect(0, 0, 2000, 2000);
  int x0, y0, x1, y1;
  EXPECT_FALSE(Bounds(*GrabCanvas(), 0xFF000000u, x0, y0, x1, y1));
}

TEST_F(DisplayTest, ViewportClips) {
  SetViewport(100, 50, 30, 20);
  DrawRect(0, 0, 800, 600);
  int x0, y0, x1, y1;
  ASSERT_TRUE(Bounds(*GrabCanvas(), 0xFF000000u, x0, y0, x1, y1));
  EXPECT_EQ(x0, 100);
  EXPECT_EQ(y0, 50);
  EXPECT_EQ(x1, 130);
  EXPECT_EQ(y1, 70);

  // A scaled image cut by the viewport keeps its texels in place (the
  // software renderer's clipped copy would stretch a later texel over it).
  auto strip = TImage::Create(4, 1, 1, 0);
  const uint32_t colors[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  for (int i = 0; i < 4; ++i) strip->Lock(0)->WritePixel(i, 0, colors[i]);
  strip->Unlock(0);
  Cls();
  SetViewport(25, 0, 100, 100);
  SetScale(10, 10);
  DrawImage(strip, 0, 0);
  SetScale(1, 1);
  DrawImageRect(strip, 0, 20, 40, 10);
  DrawSubImageRect(strip, 0, 40, 40, 10, 0, 0, 4, 1);
  for (int y : {5, 25, 45}) {
    EXPECT_EQ(ReadCanvasPixel(24, y), 0xFF000000u) << y;
    EXPECT_EQ(ReadCanvasPixel(27, y), colors[2]) << y;  // not the last texel stretched
  }
}

TEST_F(DisplayTest, TileCoversWholeViewport) {
  // A 2x2 checker tile so each tile's placement is visible.
  auto img = TImage::Create(32, 32, 1, 0);
  auto pm = img->Lock(0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) pm->WritePixel(x, y, (x < 16) == (y < 16) ? 0xFFFF0000u : 0xFF00FF00u);
  img->Unlock(0);
  img->MidHandle();   // ignored by tiling
  SetScale(3, 3);     // ignored by tiling
  SetRotation(30);    // ignored by tiling
  SetOrigin(40, 40);  // ignored by tiling
  struct {
    float x, y;
  } starts[] = {{13, 7}, {-1000, 5000}, {100, 50}, {129.5f, 69.5f}};
  for (auto s : starts) {
    Cls();
    SetViewport(100, 50, 300, 200);
    TileImage(img, s.x, s.y);
    auto grab = GrabCanvas();
    int bad = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        bool inside = x >= 100 && x < 400 && y >= 50 && y < 250;
        uint32_t p = grab->ReadPixel(x, y);
        if (inside) {
          // Texel of the wrapped tile at this pixel.
          int tx = (int)std::floor(x - s.x), ty = (int)std::floor(y - s.y);
          tx = ((tx % 32) + 32) % 32;
          ty = ((ty % 32) + 32) % 32;
          uint32_t want = (tx < 16) == (ty < 16) ? 0xFFFF0000u : 0xFF00FF00u;
          if (std::fmod(s.x, 1.0f) == 0 && std::fmod(s.y, 1.0f) == 0 && p != want) ++bad;
          if (p == 0xFF000000u) ++bad;
        } else if (p != 0xFF000000u) {
          ++bad;
        }
      }
    EXPECT_EQ(bad, 0) << "start " << s.x << "," << s.y;
  }
}

TEST_F(DisplayTest, LineHasWidthAndCoversEnds) {
  SetLineWidth(5);
  DrawLine(100, 100, 200, 100);
  int x0, y0, x1, y1;
  ASSERT_TRUE(Bounds(*GrabCanvas(), 0xFF000000u, x0, y0, x1, y1));
  EXPECT_EQ(x0, 100);
  EXPECT_EQ(x1, 201);
  EXPECT_EQ(y1 - y0, 5);
  Cls();
  SetLineWidth(0);  // thinner than a pixel still shows one pixel
  DrawLine(10, 10, 10, 20);
  ASSERT_TRUE(Bounds(*GrabCanvas(), 0xFF000000u, x0, y0, x1, y1));
  EXPECT_EQ(x1 - x0, 1);
  EXPECT_EQ(y0, 10);
  EXPECT_EQ(y1, 21);
}

TEST_F(DisplayTest, OvalAndPolygon) {
  DrawOval(100, 100, 60, 40);
  int x0, y0, x1, y1;
  ASSERT_TRUE(Bounds(*GrabCanvas(), 0xFF000000u, x0, y0, x1, y1));
  EXPECT_NEAR(x0, 100, 1);
  EXPECT_NEAR(x1, 160, 1);
  EXPECT_NEAR(y0, 100, 1);
  EXPECT_NEAR(y1, 140, 1);
  EXPECT_EQ(ReadCanvasPixel(102, 102), 0xFF000000u);  // corner outside the ellipse
  Cls();
  std::vector<float> tri = {10, 10, 50, 10, 10, 50};
  DrawPoly(tri);
  EXPECT_EQ(ReadCanvasPixel(15, 15), 0xFFFFFFFFu);
  EXPECT_EQ(ReadCanvasPixel(45, 45), 0xFF000000u);
}

TEST_F(DisplayTest, SubRectAndTexturedPolygon) {
  auto img = TImage::Create(4, 1, 1, 0);
  auto pm = img->Lock(0);
  pm->WritePixel(0, 0, 0xFFFF0000u);
  pm->WritePixel(1, 0, 0xFF00FF00u);
  pm->WritePixel(2, 0, 0xFF0000FFu);
  pm->WritePixel(3, 0, 0xFFFFFFFFu);
  img->Unlock(0);
  img->SetHandle(2, 0);  // not used by sub-rectangle draws
  DrawSubImageRect(img, 10, 10, 20, 20, 1, 0, 1, 1);
  EXPECT_EQ(ReadCanvasPixel(20, 20), 0xFF00FF00u);
  int x0, y0, x1, y1;
  ASSERT_TRUE(Bounds(*GrabCanvas(), 0xFF000000u, x0, y0, x1, y1));
  EXPECT_EQ(x0, 10);
  EXPECT_EQ(x1, 30);
  Cls();
  // A quad mapping the blue texel only.
  float q[] = {100, 100, 0.5f, 0, 140, 100, 0.75f, 0, 140, 140, 0.75f, 1, 100, 140, 0.5f, 1};
  DrawImagePoly(img, q, 4);
  EXPECT_EQ(ReadCanvasPixel(120, 120), 0xFF0000FFu);
}

TEST_F(DisplayTest, NoneAndBadFramesDrawNothing) {
  auto img = SolidImage(8, 8, 0xFFFFFFFFu);
  DrawImage(nullptr, 0, 0);
  DrawImage(img, 0, 0, 1);
  DrawImage(img, 0, 0, -1);
  DrawImageRect(nullptr, 0, 0, 10, 10);
  TileImage(nullptr, 0, 0);
  GrabImage(nullptr, 0, 0);
  DrawImagePoly(img, nullptr, 4);
  DrawText("no font", 0, 0);
  EXPECT_EQ(TextWidth("no font"), 0);
  int x0, y0, x1, y1;
  EXPECT_FALSE(Bounds(*GrabCanvas(), 0xFF000000u, x0, y0, x1, y1));
}

// Images live on the CPU: they load before the display, survive a re-open,
// and a lock/unlock reaches the screen.
TEST_F(DisplayTest, ImagesOutliveTheDisplay) {
  CloseGraphics();
  auto img = SolidImage(10, 10, 0xFFFF0000u);
  DrawImage(img, 0, 0);  // no display: nothing, no crash
  ASSERT_TRUE(Graphics(800, 600));
  Cls();
  DrawImage(img, 0, 0);
  EXPECT_EQ(ReadCanvasPixel(5, 5), 0xFFFF0000u);
  ASSERT_TRUE(Graphics(640, 480));  // re-open with another size
  EXPECT_EQ(VirtualWidth(), 640);
  Cls();
  DrawImage(img, 0, 0);
  EXPECT_EQ(ReadCanvasPixel(5, 5), 0xFFFF0000u);
  img->Lock(0)->Fill(0xFF0000FFu);
  img->Unlock(0);
  DrawImage(img, 0, 0);
  EXPECT_EQ(ReadCanvasPixel(5, 5), 0xFF0000FFu);
}

TEST_F(DisplayTest, GrabImageAndScreenshotFiles) {
  SetColor(10, 200, 30);
  DrawRect(0, 0, 5, 5);
  auto img = TImage::Create(10, 10, 2, 0);
  GrabImage(img, 0, 0, 1);
  EXPECT_EQ(img->Pixmap(1)->ReadPixel(2, 2), PackARGB(255, 10, 200, 30));
  EXPECT_EQ(img->Pixmap(1)->ReadPixel(7, 7), 0xFF000000u);

  auto shot = GrabCanvas();
  ASSERT_TRUE(shot);
  std::string dir = ::testing::TempDir();
  for (const std::string name : {"shot.bmp", "shot.png"}) {
    std::string path = dir + "/" + name;
    ASSERT_TRUE(name.back() == 'p' ? shot->SaveBMP(path) : shot->SavePNG(path));
    auto back = TPixmap::Load(path);
    ASSERT_TRUE(back) << name;
    ASSERT_EQ(back->Width(), 800);
    ASSERT_EQ(back->Height(), 600);
    EXPECT_TRUE(std::equal(shot->Pixels(), shot->Pixels() + 800 * 600, back->Pixels())) << name;
  }
}

// A wide canvas in a 4:3 window is letterboxed, and pointer positions map
// back through the same fit.
TEST_F(DisplayTest, PresentRectIsAspectFit) {
  SetVirtualResolution(1066, 600);
  Flip();
  int x, y, w, h;
  GetPresentRect(x, y, w, h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(w, 800);
  EXPECT_NEAR(h, 450, 1);
  EXPECT_NEAR(y, 75, 1);
  float cx, cy;
  WindowToCanvas(400, 300, cx, cy);
  EXPECT_NEAR(cx, 533, 1);
  EXPECT_NEAR(cy, 300, 1);
  float wx, wy;
  CanvasToWindow(cx, cy, wx, wy);
  EXPECT_NEAR(wx, 400, 0.5);
  EXPECT_NEAR(wy, 300, 0.5);
}

// A state saved with the whole-canvas viewport still covers the whole
// canvas after the canvas grows (the wide modes switch at run time).
TEST_F(DisplayTest, WholeCanvasViewportFollowsResize) {
  PushGraphicsState();
  PopGraphicsState();
  SetVirtualResolution(1066, 600);
  int x, y, w, h;
  GetViewport(x, y, w, h);
  EXPECT_EQ(w, 1066);
  DrawRect(0, 0, 1066, 600);
  EXPECT_EQ(ReadCanvasPixel(1000, 10), 0xFFFFFFFFu);
}

TEST_F(DisplayTest, FlipKeepsTheCanvas) {
  SetColor(0, 0, 255);
  DrawRect(0, 0, 10, 10);
  Flip();
  Flip();
  EXPECT_EQ(ReadCanvasPixel(5, 5), 0xFF0000FFu);
  SetColor(255, 0, 0);
  DrawRect(0, 0, 10, 10);  // still drawing into the canvas after a flip
  EXPECT_EQ(ReadCanvasPixel(5, 5), 0xFFFF0000u);
}

TEST_F(DisplayTest, GraphicsStateStack) {
  SetBlend(LIGHT);
  SetRotation(30);
  SetScale(2, 3);
  SetAlpha(0.25f);
  SetColor(1, 2, 3);
  SetViewport(1, 2, 3, 4);
  SetOrigin(5, 6);
  SetLineWidth(7);
  PushGraphicsState();
  SetBlend(SHADE);
  SetRotation(0);
  SetScale(1, 1);
  SetAlpha(1);
  SetColor(9, 9, 9);
  SetViewport(0, 0, 10, 10);
  SetOrigin(0, 0);
  SetLineWidth(1);
  PopGraphicsState();
  EXPECT_EQ(GetBlend(), LIGHT);
  EXPECT_EQ(GetRotation(), 30);
  float sx, sy, ox, oy;
  GetScale(sx, sy);
  GetOrigin(ox, oy);
  EXPECT_EQ(sx, 2);
  EXPECT_EQ(sy, 3);
  EXPECT_EQ(ox, 5);
  EXPECT_EQ(oy, 6);
  EXPECT_EQ(GetAlpha(), 0.25f);
  int r, g, b, vx, vy, vw, vh;
  GetColor(r, g, b);
  GetViewport(vx, vy, vw, vh);
  EXPECT_EQ(r * 10000 + g * 100 + b, 10203);
  EXPECT_EQ(vx * 1000 + vy * 100 + vw * 10 + vh, 1234);
  EXPECT_EQ(GetLineWidth(), 7);
  // A pop with nothing saved changes nothing.
  PopGraphicsState();
  EXPECT_EQ(GetBlend(), LIGHT);
  EXPECT_EQ(GraphicsStateDepth(), 0);
}

TEST(ColorTest, SetClampsAndRampInterpolates) {
  ResetDrawState();
  auto c = NewColor(300, -5, 255);
  c->Set();
  int r, g, b;
  GetColor(r, g, b);
  EXPECT_EQ(r * 1000000 + g * 1000 + b, 254000254);

  auto ramp = NewColor(0, 0, 0);
  ramp->StartColor(0, 0, 0, 0);
  ramp->EndColor(255, 100, 10, 1);
  ramp->CalcColor(1, 3);
  EXPECT_EQ(ramp->r * 1000000 + ramp->g * 1000 + ramp->b, 85033003);
  EXPECT_EQ(ramp->fulltime, 0);
  ramp->SetCalcColor(3, 3);
  EXPECT_EQ(ramp->fulltime, 1);
  GetColor(r, g, b);
  EXPECT_EQ(r * 1000000 + g * 1000 + b, 254100010);
  // T = 0 does nothing at all.
  ramp->SetNewColor(1, 1, 1);
  ramp->SetCalcColor(5, 0);
  EXPECT_EQ(ramp->r, 1);

  SetAlpha(1);
  auto withAlpha = NewColorAlpha(10, 20, 30, 0.5f);
  withAlpha->Set();
  EXPECT_EQ(GetAlpha(), 0.5f);
  NewColor(1, 2, 3)->Set();  // UseAlpha 0 leaves alpha
  EXPECT_EQ(GetAlpha(), 0.5f);
  ASSERT_TRUE(G_ColorShadow);
  EXPECT_EQ(G_ColorShadow->b, 30);
}

}  // namespace
}  // namespace velmora
