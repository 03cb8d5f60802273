// Bitmap fonts: descriptor reading, measuring, and drawing checked on the
// pixels of the canvas (software renderer on the dummy video driver).
#include <gtest/gtest.h>

#include <cstring>

#include "content/bm_font.h"
#include "content/data_file.h"
#include "content_fixture.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "platform/services.h"

using namespace velmora;

namespace {

// A tiny font: glyphs are solid white blocks as wide as their advance, so
// the ink of a text covers exactly its measured width. 'A' 3 wide, 'B' 2
// wide, 'V' 4 wide (kerning A,V = -1), space advances 2 with no ink.
const char* kFontXml =
    "<?xml version=\"1.0\"?>\n<font>\n"
    "  <info face=\"tiny\" size=\"8\" padding=\"PAD\" spacing=\"1,1\"/>\n"
    "  <common lineHeight=\"6\" base=\"5\" scaleW=\"16\" scaleH=\"8\" pages=\"1\"/>\n"
    "  <pages><page id=\"0\" file=\"tiny_0.png\"/></pages>\n"
    "  <chars count=\"4\">\n"
    "    <char id=\"65\" x=\"0\" y=\"0\" width=\"3\" height=\"5\" xoffset=\"0\" yoffset=\"1\" xadvance=\"3\" page=\"0\"/>\n"
    "    <char id=\"66\" x=\"4\" y=\"0\" width=\"2\" height=\"5\" xoffset=\"0\" yoffset=\"1\" xadvance=\"2\" page=\"0\"/>\n"
    "    <char id=\"86\" x=\"8\" y=\"0\" width=\"4\" height=\"5\" xoffset=\"0\" yoffset=\"1\" xadvance=\"4\" page=\"0\"/>\n"
    "    <char id=\"32\" x=\"0\" y=\"0\" width=\"0\" height=\"0\" xoffset=\"0\" yoffset=\"0\" xadvance=\"2\" page=\"0\"/>\n"
    "  </chars>\n"
    "  <kernings count=\"1\"><kerning first=\"65\" second=\"86\" amount=\"-1\"/></kernings>\n"
    "</font>\n";

class FontTest : public ContentDirTest {
 protected:
  void SetUp() override {
    ContentDirTest::SetUp();
    SetHeadless(true);
    auto page = TPixmap::Create(16, 8);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 3; ++x) page->WritePixel(x, y, 0xFFFFFFFF);
      for (int x = 4; x < 6; ++x) page->WritePixel(x, y, 0xFFFFFFFF);
      for (int x = 8; x < 12; ++x) page->WritePixel(x, y, 0xFFFFFFFF);
    }
    WriteBytes("data/fonts/tiny_0.png", page->EncodePNG());
  }
  void TearDown() override {
    SetBMFont(nullptr);
    ContentDirTest::TearDown();
  }
  TBMFontRef LoadTiny(const std::string& padding = "0,0,0,0") {
    std::string xml = kFontXml;
    xml.replace(xml.find("PAD"), 3, padding);
    WriteFile("data/fonts/tiny.xml", xml);
    return LoadBMFont("data/fonts/tiny.xml");
  }
  // Columns and rows of the canvas holding ink (any channel above 128).
  static void InkBox(const TPixmap& p, int& x0, int& x1, int& y0, int& y1) {
    x0 = y0 = 1 << 30;
    x1 = y1 = -1;
    for (int y = 0; y < p.Height(); ++y)
      for (int x = 0; x < p.Width(); ++x)
        if (PixelR(p.ReadPixel(x, y)) > 128) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x + 1);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y + 1);
        }
  }
};

}  // namespace

TEST_F(FontTest, DescriptorFields) {
  TBMFontRef f = LoadTiny("2,3,4,5");
  ASSERT_TRUE(f);
  EXPECT_EQ(GetCurrentBMFont(), f);
  EXPECT_EQ(f->Name, "tiny");
  EXPECT_EQ(f->Height, 6);
  EXPECT_EQ(f->CharCount, 4);
  EXPECT_EQ(f->KerningCount, 1);
  EXPECT_EQ((std::array<int, 4>{2, 3, 4, 5}), f->Padding);
  EXPECT_EQ((std::array<int, 2>{1, 1}), f->Spacing);
  ASSERT_EQ(f->Pages.size(), 1u);
  ASSERT_TRUE(f->Pages[0]);
  EXPECT_EQ(f->PageWidth, 16);
  // Padding left 5 + right 3: every character moves the pen by xadvance + 8.
  EXPECT_EQ(BMTextWidth("AB"), 3 + 8 + 2 + 8);
  EXPECT_EQ(BMFontHeight(), 6 + 2 + 4);
  // Kerning is left out of the width; missing characters count nothing.
  EXPECT_EQ(f->TextWidth("AV"), 3 + 4 + 16);
  EXPECT_EQ(f->TextWidth("A\xe9?"), 3 + 8);
  EXPECT_EQ(f->TextWidth(""), 0);
  EXPECT_EQ(f->GetKerning(f->FindChar("A"), f->FindChar("V")), -1);
  EXPECT_EQ(f->GetKerning(f->FindChar("V"), f->FindChar("A")), 0);
  EXPECT_EQ(f->FindChar("x"), nullptr);
}

TEST_F(FontTest, InfoAttributeEdgeCases) {
  struct Case {
    const char* info;
    std::array<int, 4> padding;
    std::array<int, 2> spacing;
  } cases[] = {
      {"<info spacing=\"7\"/>", {0, 0, 0, 0}, {0, 7}},  // no comma: the number is the second part
      {"<info padding=\"1,2\"/>", {1, 2, 0, 0}, {0, 0}},
      {"<info/>", {0, 0, 0, 0}, {0, 0}},
      {"<info padding=\",,,9\" spacing=\"3,\"/>", {0, 0, 0, 9}, {3, 0}},
  };
  for (const auto& c : cases) {
    std::string xml = std::string("<font>") + c.info + "</font>";
    TMemoryStream s(xml.data(), xml.size());
    TBMFontRef f = TBMFont::LoadFrom(s, "x.xml");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Padding, c.padding) << c.info;
    EXPECT_EQ(f->Spacing, c.spacing) << c.info;
  }
}

TEST_F(FontTest, HostileCountsAndPageIdsAreContained) {
  const char* docs[] = {
      "<font><pages><page id=\"0\" file=\"tiny_0.png\"/></pages><common pages=\"1\"/></font>",  // pages first
      "<font><common pages=\"2000000000\"/><chars count=\"2000000000\"><char id=\"65\"/></chars></font>",
      "<font><common pages=\"-5\"/><chars count=\"-5\"><char id=\"65\"/></chars></font>",
      "<font><common pages=\"1\"/><pages><page id=\"7\" file=\"tiny_0.png\"/></pages>"
      "<chars count=\"1\"><char id=\"65\" width=\"3\" height=\"3\" xadvance=\"3\" page=\"9\"/><char id=\"66\"/></chars></font>",
  };
  Graphics(32, 16, 0);
  for (const char* d : docs) {
    TMemoryStream s(d, strlen(d));
    TBMFontRef f = TBMFont::LoadFrom(s, "data/fonts/x.xml");
    ASSERT_TRUE(f) << d;
    EXPECT_LE(f->Pages.size(), 256u);
    EXPECT_LE(f->Chars.size(), 1u);
    EXPECT_GE(f->TextWidth("AB"), 0);
    f->DrawText("AB", 0, 0, true, true);  // pages out of range: nothing drawn, no crash
  }
  CloseGraphics();
}

TEST_F(FontTest, MissingDescriptorGivesNoneAndNoCurrentFont) {
  std::vector<std::string> boxes;
  SetServices({.MessageBox = [&](const std::string&, const std::string& t) { boxes.push_back(t); }});
  LoadTiny();
  EXPECT_EQ(LoadBMFont("data/fonts/none.xml"), nullptr);
  EXPECT_EQ(GetCurrentBMFont(), nullptr);
  EXPECT_EQ(BMTextWidth("A"), 0);
  ResetServices();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Font not found: data/fonts/none.xml");
}

TEST_F(FontTest, PageImagesAreWidenedToPowersOfTwo) {
  auto pm = TPixmap::Create(200, 100);
  pm->WritePixel(199, 99, 0xFF102030);
  WriteBytes("data/fonts/odd.png", pm->EncodePNG());
  TImageRef img = LoadImage2("data/fonts/odd.png", IMAGEFLAG_FILTERED);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->Width(), 256);
  EXPECT_EQ(img->Height(), 128);
  EXPECT_EQ(img->Pixmap(0)->ReadPixel(199, 99), 0xFF102030u);
  EXPECT_EQ(PixelA(img->Pixmap(0)->ReadPixel(200, 99)), 0);
  TImageRef same = LoadImage2("data/fonts/tiny_0.png", 0);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->Width(), 16);
  SetServices({.MessageBox = [](const std::string&, const std::string&) {}});
  EXPECT_EQ(LoadImage2("data/fonts/none.png", 0), nullptr);
  ResetServices();
}

// The ink of a drawn text spans exactly BMTextWidth, at the pen arithmetic's
// positions, for plain, centred, right-aligned and scaled text.
TEST_F(FontTest, DrawnTextCoversExactlyItsWidth) {
  ASSERT_TRUE(Graphics(96, 32, 0)) << GraphicsError();
  struct Case {
    const char* text;
    const char* padding;
    bool centre, right;
    float scale;
    float x;
    int x0;  // expected first ink column
    int w;   // expected ink width
  } cases[] = {
      {"ABAB", "0,0,0,0", false, false, 1, 10, 10, 10},
      {"BA B", "0,0,0,0", false, false, 1, 10, 10, 9},
      {"AB", "0,0,0,0", true, false, 1, 40, 40 - 2, 5},   // width 5: shifted by 5/2 = 2
      {"AB", "0,0,0,0", false, true, 1, 40, 35, 5},
      {"AB", "0,0,0,0", false, false, 2, 10, 10, 10},
      {"AB", "1,2,0,3", false, false, 1, 10, 13, 3 + 2 + 3 + 2},  // left padding 3 moves every glyph
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TBMFontRef f = LoadTiny(c.padding);
    SetClsColor(0, 0, 0);
    Cls();
    ResetDrawState();
    SetScale(c.scale, c.scale);
    DrawBMText(c.text, c.x, 4, c.centre, c.right);
    auto grab = GrabCanvas();
    ASSERT_TRUE(grab);
    int x0, x1, y0, y1;
    InkBox(*grab, x0, x1, y0, y1);
    EXPECT_EQ(x0, c.x0);
    EXPECT_EQ(x1 - x0, c.w);
    if (std::string(c.padding) == "0,0,0,0" && c.scale == 1 && !c.centre && !c.right) {
      EXPECT_EQ(x1 - x0, BMTextWidth(c.text));
      EXPECT_EQ(y0, 4 + 1);  // y is the line top; glyphs sit yoffset below it
      EXPECT_EQ(y1, 4 + 1 + 5);
    }
  }
  // Kerning pulls V one pixel towards A when drawn, not when measured.
  LoadTiny();
  Cls();
  ResetDrawState();
  DrawBMText("AV", 10, 4);
  auto grab = GrabCanvas();
  int x0, x1, y0, y1;
  InkBox(*grab, x0, x1, y0, y1);
  EXPECT_EQ(x1 - x0, BMTextWidth("AV") - 1);
  CloseGraphics();
}
