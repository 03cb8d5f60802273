// A paragraph wrapped by DrawTextWrapped in a bitmap font is exactly as high
// as DrawTextWrapped reports, and each line as wide as BMTextWidth says
// (pixels of the canvas, software renderer on the dummy video driver).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/bm_font.h"
#include "content/data_file.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "shell/text_wrap.h"

using namespace velmora;

namespace {

// Glyphs are solid blocks filling their whole cell (xadvance = width,
// lineHeight = glyph height), so ink rows and columns measure the layout.
// 'a' 4 px, 'b' 6 px, space 3 px (no ink); line height 8.
void WriteFont(const std::string& dir) {
  auto page = TPixmap::Create(16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 11; ++x)
      if (x != 4) page->WritePixel(x, y, 0xFFFFFFFF);
  auto png = page->EncodePNG();
  std::ofstream(dir + "/w_0.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  std::ofstream(dir + "/w.xml")
      << "<font><info face=\"w\" padding=\"0,0,0,0\"/><common lineHeight=\"8\" pages=\"1\"/>"
         "<pages><page id=\"0\" file=\"w_0.png\"/></pages><chars count=\"3\">"
         "<char id=\"97\" x=\"0\" y=\"0\" width=\"4\" height=\"8\" xadvance=\"4\"/>"
         "<char id=\"98\" x=\"5\" y=\"0\" width=\"6\" height=\"8\" xadvance=\"6\"/>"
         "<char id=\"32\" x=\"0\" y=\"0\" width=\"0\" height=\"0\" xadvance=\"3\"/>"
         "</chars></font>";
}

}  // namespace

TEST(BitmapFontWrap, ParagraphHeightMatchesTheReportedHeight) {
  std::string dir = (std::filesystem::temp_directory_path() / ("velmora_wrap_" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(dir);
  WriteFont(dir);
  SetHeadless(true);
  ASSERT_TRUE(Graphics(200, 120, 0)) << GraphicsError();
  ASSERT_TRUE(LoadBMFont(dir + "/w.xml"));
  struct Case {
    const char* text;
    float width;
    int lines;
  } cases[] = {
      {"aaaa bbbb aaaa bbbb", 60, 2},  // 4 words of 16/24 px: two per line
      {"ab\\nba\\nab", 200, 3},        // explicit breaks
      {"bbbbbbbbbbbbbbbbbbbb", 30, 1},  // a word wider than the box stays whole
      {"a b a b a b", 12, 6},         // every word alone on its line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SetClsColor(0, 0, 0);
    Cls();
    ResetDrawState();
    int h = DrawTextWrapped(10, 10, c.text, c.width, 0, 1);
    EXPECT_EQ(h, c.lines * BMFontHeight());
    auto grab = GrabCanvas();
    ASSERT_TRUE(grab);
    int top = -1, bottom = -1;
    for (int y = 0; y < grab->Height(); ++y)
      for (int x = 0; x < grab->Width(); ++x)
        if (PixelR(grab->ReadPixel(x, y)) > 128) {
          if (top < 0) top = y;
          bottom = y + 1;
        }
    EXPECT_EQ(top, 10);
    EXPECT_EQ(bottom - top, h);
    // Measuring without drawing reports the same height.
    EXPECT_EQ(DrawTextWrapped(10, 10, c.text, c.width, 0, 0), h);
  }
  // One line: the ink is exactly BMTextWidth wide.
  Cls();
  DrawTextWrapped(10, 10, "abba", 200, 0, 1);
  auto grab = GrabCanvas();
  int left = -1, right = -1;
  for (int x = 0; x < grab->Width(); ++x)
    if (PixelR(grab->ReadPixel(x, 12)) > 128) {
      if (left < 0) left = x;
      right = x + 1;
    }
  EXPECT_EQ(left, 10);
  EXPECT_EQ(right - left, BMTextWidth("abba"));
  SetBMFont(nullptr);
  CloseGraphics();
  std::filesystem::remove_all(dir);
}
