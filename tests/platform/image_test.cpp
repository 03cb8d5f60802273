/*
 * Checks image handling on the CPU side. Pixmaps decode from PNG, BMP and JPEG bytes, and damaged
 * buffers must fail with a log line. Sprite sheets are cut into masked frames, opaque texels
 * register for point collision on layers, and an icon file built in memory sets the window icon.
 * JPEG input comes from a small libjpeg encoder written here, and the shared fixture supplies the
 * headless display and log capture.
 */
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <cstdio>
#include <fstream>

#include "core/stream.h"
#include "platform/collision.h"
#include "platform_fixture.h"

namespace velmora {
namespace {

// A small picture with distinct quadrants and a half-transparent corner.
TPixmapRef TestPicture() {
  // An 8x6 picture has 48 pixels in four quadrants, the bottom-right one at alpha 0x80, so one
  // texel per quadrant is enough to check colour, row order and alpha handling in each format.
  auto pm = TPixmap::Create(8, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      pm->WritePixel(x, y, x < 4 ? (y < 3 ? 0xFFFF0000u : 0xFF00FF00u) : (y < 3 ? 0xFF0000FFu : 0x80FFFFFFu));
  return pm;
}

// Encodes the pixmap as an RGB JPEG at quality 100 into memory. Alpha is dropped because only
// three channels per texel are written.
std::vector<uint8_t> EncodeJpeg(const TPixmap& pm) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  // jpeg_mem_dest allocates the output buffer and fills in mem and size once compression finishes.
  // The bytes are copied out and the buffer is released with free below.
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = pm.Width();
  c.image_height = pm.Height();
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(pm.Width() * 3);
  // next_scanline advances by one with each jpeg_write_scanlines call, so each pass packs and
  // writes one row.
  while (c.next_scanline < c.image_height) {
    const uint32_t* s = pm.Row(c.next_scanline);
    for (int x = 0; x < pm.Width(); ++x) {
      row[3 * x] = PixelR(s[x]);
      row[3 * x + 1] = PixelG(s[x]);
      row[3 * x + 2] = PixelB(s[x]);
    }
    JSAMPROW rp = row.data();
    jpeg_write_scanlines(&c, &rp, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  free(mem);
  return out;
}

TEST(PixmapCodecs, RoundTripsThroughEveryFormat) {
  auto pm = TestPicture();
  auto png = TPixmap::LoadMemory(pm->EncodePNG().data(), pm->EncodePNG().size());
  ASSERT_TRUE(png);
  // PNG keeps all 48 ARGB values exactly, including the half-transparent corner.
  EXPECT_TRUE(std::equal(pm->Pixels(), pm->Pixels() + 48, png->Pixels()));  // alpha kept

  auto bmpBytes = pm->EncodeBMP();
  auto bmp = TPixmap::LoadMemory(bmpBytes.data(), bmpBytes.size());
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->Width(), 8);
  EXPECT_EQ(bmp->ReadPixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(bmp->ReadPixel(7, 5), 0xFFFFFFFFu);  // 24-bit: alpha becomes opaque
  EXPECT_EQ(bmp->ReadPixel(0, 5), 0xFF00FF00u);  // rows bottom-up in the file

  auto jpgBytes = EncodeJpeg(*pm);
  auto jpg = TPixmap::LoadMemory(jpgBytes.data(), jpgBytes.size());
  ASSERT_TRUE(jpg);
  EXPECT_EQ(jpg->Height(), 6);
  // Texel (1,1) lies in the red quadrant. JPEG is lossy, so only rough channel bounds are checked.
  uint32_t p = jpg->ReadPixel(1, 1);
  EXPECT_EQ(PixelA(p), 255);
  EXPECT_GT(PixelR(p), 200);
  EXPECT_LT(PixelB(p), 60);

  // Through a bounded stream view, as archive entries are read.
  auto bytes = pm->EncodePNG();
  // Five 'x' bytes come before the PNG and seven 'y' bytes after it. The sub-stream starts at
  // offset 5 with the PNG's length, so decoding works only if the loader stays inside that window.
  std::vector<uint8_t> padded(5, 'x');
  padded.insert(padded.end(), bytes.begin(), bytes.end());
  padded.insert(padded.end(), 7, 'y');
  auto parent = std::make_shared<TMemoryStream>(padded);
  TSubStream sub(parent, 5, (int64_t)bytes.size());
  EXPECT_TRUE(TImage::Load(sub, 0));
}

TEST(PixmapCodecs, BadFilesGiveNoneAndALogLine) {
  auto pm = TestPicture();
  auto png = pm->EncodePNG();
  auto bmp = pm->EncodeBMP();
  auto jpg = EncodeJpeg(*pm);
  // Both helpers take a copy, so each case damages its own buffer. cut clamps n so a vector never
  // grows, and XOR with a nonzero mask always changes the byte.
  auto cut = [](std::vector<uint8_t> v, size_t n) {
    v.resize(std::min(n, v.size()));
    return v;
  };
  auto flip = [](std::vector<uint8_t> v, size_t at) {
    v[at] ^= 0x5A;
    return v;
  };
  // A bitmap header claiming a huge picture in a tiny file.
  auto huge = bmp;
  // In a BMP header the four bytes at offset 18 hold the width, little-endian, so the width
  // becomes 0x7FFFFFFF while the file stays small.
  huge[18] = 0xFF;
  huge[19] = 0xFF;
  huge[20] = 0xFF;
  huge[21] = 0x7F;
  struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"garbage", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"png signature only", cut(png, 8)},
      {"png half", cut(png, png.size() / 2)},
      {"png without its end", cut(png, png.size() - 12)},
      {"png damaged header", flip(png, 20)},
      {"png damaged data", flip(png, png.size() - 20)},
      {"jpeg half", cut(jpg, jpg.size() / 2)},
      {"jpeg header only", cut(jpg, 20)},
      {"bmp half", cut(bmp, bmp.size() / 2)},
      {"bmp header only", cut(bmp, 30)},
      {"bmp huge size", huge},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh capture, so a log line from an earlier case cannot satisfy the check.
    LogCapture log;
    EXPECT_FALSE(TPixmap::LoadMemory(c.bytes.data(), c.bytes.size())) << c.name;
    EXPECT_FALSE(log.lines.empty()) << c.name;
  }
  LogCapture log;
  EXPECT_FALSE(TImage::Load("/nonexistent/picture.png"));
  ASSERT_FALSE(log.lines.empty());
  // The first log line must name the path that failed.
  EXPECT_NE(log.lines[0].find("/nonexistent/picture.png"), std::string::npos);
}

TEST(ImageTest, MaskedLoadAndStrips) {
  // A 3x2 sheet of 2x2 cells; each cell is filled with its number in blue,
  // and cell 1 has a magenta texel.
  auto sheet = TPixmap::Create(6, 4);
  // Cell n sits at column n % 3 and row n / 3, and every texel in it holds blue n. For example,
  // cell 4 covers x 2..3 and y 2..3.
  for (int cell = 0; cell < 6; ++cell)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) sheet->WritePixel((cell % 3) * 2 + x, (cell / 3) * 2 + y, PackARGB(255, 0, 0, cell));
  // Texel (2,0) is the top-left texel of cell 1.
  sheet->WritePixel(2, 0, PackARGB(255, 255, 0, 255));

  // Frames start at cell 1, so frame f holds blue f + 1, and frame 0 carries the magenta texel
  // that masking must clear.
  auto strip = TImage::FromPixmapStrip(*sheet, 2, 2, 1, 4, IMAGEFLAG_MASKED);
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->Frames(), 4);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(PixelB(strip->Pixmap(f)->ReadPixel(1, 1)), f + 1);
  EXPECT_EQ(PixelA(strip->Pixmap(0)->ReadPixel(0, 0)), 0);  // magenta became transparent
  auto plain = TImage::FromPixmapStrip(*sheet, 2, 2, 1, 1, 0);
  EXPECT_EQ(PixelA(plain->Pixmap(0)->ReadPixel(0, 0)), 255);

  // This asks for cells 3 to 6, but the sheet holds only cells 0 to 5.
  EXPECT_FALSE(TImage::FromPixmapStrip(*sheet, 2, 2, 3, 4, 0));  // runs past the sheet
  EXPECT_FALSE(TImage::FromPixmapStrip(*sheet, 0, 2, 0, 1, 0));
  EXPECT_FALSE(TImage::FromPixmapStrip(*sheet, 7, 2, 0, 1, 0));  // wider than the sheet
  EXPECT_FALSE(TImage::Create(0, 5));
  EXPECT_FALSE(TImage::Create(5, 5, 0));

  // Mirroring the 6-wide sheet maps x to 5 - x, so (3,0) comes from (2,0) and (0,3) from (5,3).
  auto mirrored = sheet->MirrorX();
  EXPECT_EQ(mirrored->ReadPixel(3, 0), sheet->ReadPixel(2, 0));
  EXPECT_EQ(mirrored->ReadPixel(0, 3), sheet->ReadPixel(5, 3));
}

TEST(CollisionTest, PointHitsOpaqueTexelsOnItsLayers) {
  ResetPlatform();
  auto img = TImage::Create(10, 10, 1, 0);
  auto pm = img->Lock(0);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 5; ++x) pm->WritePixel(x, y, 0xFFFFFFFFu);  // left half opaque
  img->Unlock(0);
  img->MidHandle();
  // With the mid handle, scale 2 and no rotation, the image placed at (100,100) spans 90..110 on
  // both axes. Its opaque left half covers x 90..100.
  SetScale(2, 2);
  CollideImage(img, 100, 100, 0, 2, 7);  // covers 90..110, opaque 90..100
  SetScale(1, 1);
  SetRotation(90);
  CollideImage(img, 300, 300, 0, 4, 8);  // rotated: the opaque half is on top
  SetRotation(0);
  // Query layers act as a bit mask: 6 contains bit 2 and finds the first image, while 4 finds only
  // the rotated one.
  struct {
    float x, y;
    uint32_t layers;
    int64_t tag;  // 0: no hit
  } cases[] = {
      {95, 100, 2, 7},  {90, 90, 2, 7},   {89, 100, 2, 0}, {105, 100, 2, 0},
      {95, 100, 4, 0},  {95, 100, 6, 7},  {300, 297, 4, 8}, {300, 302, 4, 0},
  };
  for (auto c : cases) {
    auto hits = CollidePoint(c.x, c.y, c.layers);
    if (c.tag == 0) {
      EXPECT_TRUE(hits.empty()) << c.x << "," << c.y;
    } else {
      ASSERT_EQ(hits.size(), 1u) << c.x << "," << c.y;
      EXPECT_EQ(hits[0].tag, c.tag);
    }
  }
  // Clearing layer 2 removes only the first image, and the rotated one on layer 4 still answers.
  ResetCollisions(2);
  EXPECT_TRUE(CollidePoint(95, 100, 2).empty());
  EXPECT_EQ(CollidePoint(300, 297, 4).size(), 1u);
  CollideImage(nullptr, 0, 0, 0, 1);  // none is ignored
  // Resetting at both ends keeps collision entries and draw state from leaking between tests.
  ResetPlatform();
}

TEST_F(DisplayTest, WindowIconFromIconFile) {
  auto png = TPixmap::Create(16, 16)->EncodePNG();
  std::vector<uint8_t> ico = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0};
  // The 14 header bytes plus the 8 bytes appended here put the PNG data at offset 22. The size and
  // offset are appended little-endian.
  uint32_t size = (uint32_t)png.size(), off = 22;
  for (int i = 0; i < 4; ++i) ico.push_back((size >> (8 * i)) & 255);
  for (int i = 0; i < 4; ++i) ico.push_back((off >> (8 * i)) & 255);
  ico.insert(ico.end(), png.begin(), png.end());
  std::string path = ::testing::TempDir() + "/test.ico";
  ASSERT_TRUE(WriteFileAtomic(path, ico.data(), ico.size()));
  EXPECT_TRUE(SetWindowIconFile(path));
  // Keeping 30 bytes leaves only 8 PNG bytes, while the entry still claims the full size.
  ico.resize(30);  // truncated entry
  ASSERT_TRUE(WriteFileAtomic(path, ico.data(), ico.size()));
  EXPECT_FALSE(SetWindowIconFile(path));
}

}  // namespace
}  // namespace velmora
