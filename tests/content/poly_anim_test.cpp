// Polygon animations, frame animations, sector images and small helpers.
#include <gtest/gtest.h>

#include "content/anim_image.h"
#include "content/draw_helpers.h"
#include "content/poly_anim.h"
#include "content/res_manager.h"
#include "content/xml.h"
#include "content_fixture.h"
#include "core/bytes.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "platform/services.h"

using namespace velmora;

namespace {

class AnimTest : public ContentDirTest {
 protected:
  void SetUp() override {
    ContentDirTest::SetUp();
    SetHeadless(true);
    ResetResManager();
    G_ResNotFoundHook = [](const std::string&) {};
    SetServices({.Now = [this] { return now; }});
    TPolyAnim::ClearPoly();
  }
  void TearDown() override {
    TPolyAnim::ClearPoly();
    ResetServices();
    G_ResNotFoundHook = nullptr;
    ResetResManager();
    if (GraphicsOpen()) CloseGraphics();
    ContentDirTest::TearDown();
  }
  // A loaded image resource (w x h, `frames` frames, each frame filled with
  // its own colour) declared as a strip.
  void Strip(const std::string& id, int w, int h, int frames, int speed) {
    auto sheet = TPixmap::Create(w * frames, h);
    for (int f = 0; f < frames; ++f)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) sheet->WritePixel(f * w + x, y, PackARGB(255, 10 * f, x, y));
    WriteBytes("data/" + Lower(id) + ".png", sheet->EncodePNG());
    G_ResManager->DeclareAnimImage("data/" + id + ".png", id, w, h, frames, speed, 0, "Init", 0, 0, 0);
  }
  void Image(const std::string& id, int w, int h) {
    auto p = TPixmap::Create(w, h);
    p->Fill(0xFFFFFFFF);
    WriteBytes("data/" + Lower(id) + ".png", p->EncodePNG());
    G_ResManager->DeclareImage("data/" + id + ".png", id, "Init", 0, 0, 0, "0", 0);
  }
  int now = 1000;
};

uint64_t DrawCalls() { return GetDrawStats().geometryCalls; }

}  // namespace

TEST_F(AnimTest, PolygonFileAndCornerMotion) {
  Image("IMAGE_TEX", 8, 8);
  G_ResManager->LoadScope("Init");
  WriteFile("data/poly.xml",
            "<polyanim>\n"
            " <Poly><Image value=\"IMAGE_TEX\"/><Pos x=\"100.5\" y=\"50\" layer=\"2\"/>\n"
            "  <Point><Pos x=\"10.9\" y=\"20\"/><Tex u=\"0.25\" v=\"0.5\"/><Amp x=\"10\" y=\"5\"/>"
            "<Anim speed=\"0\" angle=\"90\"/></Point>\n"
            "  <Point><Pos x=\"30\" y=\"0\"/><Amp x=\"1\" y=\"1\"/><Anim speed=\"3\" angle=\"359\"/></Point>\n"
            "  <Point><Pos x=\"0\" y=\"30\"/><Anim speed=\"-5\" angle=\"2\"/></Point>\n"
            " </Poly>\n"
            " <Poly><Image value=\"IMAGE_NONE\"/><Pos layer=\"1\"/><Point/></Poly>\n"
            "</polyanim>\n");
  TPolyAnim::Load("data/poly.xml");
  TPolyAnim::Load("data/missing.xml");  // adds nothing
  auto& list = TPolyAnim::List();
  ASSERT_EQ(list.Count(), 2u);
  auto p = list.First();
  EXPECT_TRUE(p->Image);
  EXPECT_FLOAT_EQ(p->x, 100.5f);
  EXPECT_EQ(p->layer, 2);
  ASSERT_EQ(p->Points.size(), 3u);
  EXPECT_FLOAT_EQ(p->Points[0]->ox, 10.0f);  // corner positions read as integers
  EXPECT_FLOAT_EQ(p->Points[0]->u, 0.25f);
  EXPECT_EQ(list.Last()->Image, nullptr);  // unknown identifier: no image

  TPolyAnim::UpdateAnim(1.0f);
  // Amp (10, 5), speed 0, phase 90: at (ox, oy + 5).
  EXPECT_NEAR(p->Points[0]->x, 10.0f, 1e-4);
  EXPECT_NEAR(p->Points[0]->y, 25.0f, 1e-4);
  EXPECT_FLOAT_EQ(p->Points[1]->angle, 2.0f);    // 359 + 3 wraps to 2
  EXPECT_FLOAT_EQ(p->Points[2]->angle, 357.0f);  // 2 - 5 wraps below 0
  ASSERT_EQ(p->xyuv.size(), 12u);
  EXPECT_NEAR(p->xyuv[0], 110.5f, 1e-4);
  EXPECT_NEAR(p->xyuv[1], 75.0f, 1e-4);
  EXPECT_FLOAT_EQ(p->xyuv[2], 0.25f);
  EXPECT_EQ(list.Last()->xyuv.size(), 4u);

  ASSERT_TRUE(Graphics(64, 64, 0));
  struct Case {
    int layer;
    uint64_t calls;
  } cases[] = {{2, 1}, {1, 0}, {0, 0}};  // one corner draws nothing
  for (const auto& c : cases) {
    uint64_t before = DrawCalls();
    TPolyAnim::DrawAnim(c.layer);
    EXPECT_EQ(DrawCalls() - before, c.calls) << c.layer;
  }
  TPolyAnim::ClearPoly();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_TRUE(p->Points.empty());
}

TEST_F(AnimTest, PolygonsAreSiblingsWhateverTheirNames) {
  Image("IMAGE_TEX", 8, 8);
  G_ResManager->LoadScope("Init");
  std::string doc = "<p><Poly><Point/><Point/><Other/></Poly><Extra><Point/></Extra></p>";
  auto root = XmlLoadBytes(doc.data(), doc.size());
  TPolyAnim::LoadTree(root.get());
  auto& list = TPolyAnim::List();
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.First()->Points.size(), 3u);
  EXPECT_EQ(list.Last()->Points.size(), 1u);
  // A polygon without corners of its own finds those of a later polygon
  // (the path lookup goes on over same-named siblings).
  TPolyAnim::ClearPoly();
  doc = "<p><Poly><Pos layer=\"1\"/></Poly><Poly><Pos layer=\"2\"/><Point/><Point/><Point/></Poly></p>";
  root = XmlLoadBytes(doc.data(), doc.size());
  TPolyAnim::LoadTree(root.get());
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.First()->layer, 1);
  EXPECT_EQ(list.First()->Points.size(), 3u);
}

TEST_F(AnimTest, FrameAnimationTiming) {
  Strip("STRIP", 4, 2, 5, 100);
  G_ResManager->LoadScope("Init");
  ASSERT_TRUE(Graphics(32, 32, 0));
  auto a = TAnimImage::Load2("strip");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Frames, 5);
  EXPECT_EQ(a->AnimSpeed, 100);
  EXPECT_EQ(TAnimImage::Load2("STRIP", 40)->AnimSpeed, 40);
  EXPECT_EQ(TAnimImage::Load2("NOT_A_STRIP"), nullptr);
  // Drawn every 16 ms: the frame changes on the first draw more than 100 ms
  // after the last change, one frame at a time.
  std::vector<int> changes;
  for (int t = 1000; t <= 1400; t += 16) {
    now = t;
    int before = a->Frame;
    a->Draw(0, 0);
    if (a->Frame != before) changes.push_back(t);
  }
  EXPECT_EQ(changes, (std::vector<int>{1112, 1224, 1336}));
  now = 100000;
  a->Update();
  EXPECT_EQ(a->Frame, 4);  // never catches up more than one frame
  // One-shot: stays on its last frame when drawn; Update rewinds it.
  auto o = TAnimImage::Load2("STRIP", 10);
  o->OneShoot = 1;
  for (int i = 0; i < 20; ++i) {
    now += 11;
    o->Draw(0, 0);
  }
  EXPECT_EQ(o->Frame, 4);
  EXPECT_EQ(o->CheckComplete(), 1);
  o->Update();
  EXPECT_EQ(o->Frame, 0);
  EXPECT_EQ(o->Paused, 1);
}

TEST_F(AnimTest, MirrorIsMadeOnceAndShared) {
  Strip("STRIP", 4, 2, 3, 100);
  G_ResManager->LoadScope("Init");
  auto a = TAnimImage::Load2("STRIP"), b = TAnimImage::Load2("STRIP");
  TImageRef own = a->Image;
  ToggleAnimMirror(*a);
  ASSERT_NE(a->Image, own);
  EXPECT_EQ(a->Mirrored, 1);
  EXPECT_EQ(a->Image->Frames(), 3);
  // Column c of the copy is column width-1-c of the source, frame by frame.
  for (int f = 0; f < 3; ++f)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(a->Image->Pixmap(f)->ReadPixel(x, 1), own->Pixmap(f)->ReadPixel(3 - x, 1));
  ToggleAnimMirror(*b);
  EXPECT_EQ(b->Image, a->Image);  // the same copy
  ToggleAnimMirror(*a);
  EXPECT_EQ(a->Image, own);
  EXPECT_EQ(a->Mirrored, 0);
}

TEST_F(AnimTest, SectorWedges) {
  Image("IMAGE_DISC", 20, 10);
  G_ResManager->LoadScope("Init");
  ASSERT_TRUE(Graphics(64, 64, 0));
  auto s = TSectorImage::Create(G_ResManager->GetImage("IMAGE_DISC"), TVector(32, 32));
  struct Case {
    int from, to;
    uint64_t wedges;
    float lo, hi;
  } cases[] = {
      {270, 90, 4, 90, 270},  // swapped into order: the lower half
      {0, 360, 8, 0, 360},
      {0, 10, 1, 0, 10},
      {0, 0, 1, 0, 0},
      {0, 720, 8, 0, 720},  // nothing beyond 8 wedges
  };
  for (const auto& c : cases) {
    s->SetDrawSector(c.from, c.to);
    EXPECT_EQ(s->fromdegree, c.lo);
    EXPECT_EQ(s->todegree, c.hi);
    EXPECT_EQ(s->angle, c.hi);
    uint64_t before = DrawCalls();
    s->Draw();
    EXPECT_EQ(DrawCalls() - before, c.wedges) << c.from << ".." << c.to;
  }
  // The lower half: ink below the centre, none above it.
  SetClsColor(0, 0, 0);
  Cls();
  ResetDrawState();
  s->SetDrawSector(270, 90);
  s->Draw();
  EXPECT_GT(PixelR(ReadCanvasPixel(32, 35)), 128);
  EXPECT_EQ(PixelR(ReadCanvasPixel(32, 29)), 0);
}

TEST(DrawHelpers, Table) {
  EXPECT_EQ(PointInRect(10, 5, 0, 0, 10, 10), 1);
  EXPECT_EQ(PointInRect(11, 5, 0, 0, 10, 10), 0);
  EXPECT_EQ(PointInRect(0, 0, 0, 0, 0, 0), 1);
  EXPECT_FLOAT_EQ(Distance(0, 0, 3, 4), 5.0f);
  struct Case {
    int n;
    const char* text;
  } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1234, "-1,234"},
               {INT32_MIN, "-2,147,483,648"}};
  for (const auto& c : cases) EXPECT_EQ(FormatThousands(c.n), c.text);
}
