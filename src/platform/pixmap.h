// CPU pixel maps: the pixels of every image frame live here, so images can be
// loaded before a display exists, locked and written, mirrored and grabbed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/stream.h"

namespace velmora {

class TPixmap;
using TPixmapRef = std::shared_ptr<TPixmap>;

// Packs 0..255 channels into the pixmap's pixel format 0xAARRGGBB.
constexpr uint32_t PackARGB(int a, int r, int g, int b) {
  return ((uint32_t)(a & 255) << 24) | ((uint32_t)(r & 255) << 16) | ((uint32_t)(g & 255) << 8) |
         (uint32_t)(b & 255);
}
constexpr int PixelA(uint32_t p) { return (int)(p >> 24); }
constexpr int PixelR(uint32_t p) { return (int)((p >> 16) & 255); }
constexpr int PixelG(uint32_t p) { return (int)((p >> 8) & 255); }
constexpr int PixelB(uint32_t p) { return (int)(p & 255); }

// A rectangle of 32-bit pixels, each 0xAARRGGBB (alpha in the high byte),
// rows top to bottom without padding.
class TPixmap {
 public:
  // A new pixmap of w x h pixels, all 0 (transparent black). None when the
  // size is not positive or too large.
  static TPixmapRef Create(int w, int h);
  // Decodes a PNG, JPEG or BMP file (the format is found from the first
  // bytes). None for a missing, truncated or corrupt file; the reason goes to
  // the platform log hook.
  static TPixmapRef Load(const std::string& path);
  static TPixmapRef Load(TStream& stream);
  static TPixmapRef LoadMemory(const uint8_t* data, size_t size);
  // Decodes the first picture of an icon file (PNG data, or a 32-bit
  // bitmap); none when the file is not one.
  static TPixmapRef LoadIconMemory(const uint8_t* data, size_t size);

  int Width() const { return width_; }
  int Height() const { return height_; }
  uint32_t* Pixels() { return pixels_.data(); }
  const uint32_t* Pixels() const { return pixels_.data(); }
  uint32_t* Row(int y) { return pixels_.data() + (size_t)y * width_; }
  const uint32_t* Row(int y) const { return pixels_.data() + (size_t)y * width_; }
  // Reads a pixel; 0 outside the pixmap.
  uint32_t ReadPixel(int x, int y) const;
  // Writes a pixel; ignored outside the pixmap.
  void WritePixel(int x, int y, uint32_t argb);
  void Fill(uint32_t argb);

  // A deep copy.
  TPixmapRef Copy() const;
  // A copy of the part [x, x+w) x [y, y+h); parts outside are transparent.
  TPixmapRef Window(int x, int y, int w, int h) const;
  // A copy flipped left to right (column c of the copy is column w-1-c).
  TPixmapRef MirrorX() const;
  // Makes every pixel of colour (r, g, b) transparent (alpha 0).
  void MaskColor(int r, int g, int b);

  // Writers: 24-bit BMP (bottom-up, rows padded to 4 bytes; alpha dropped)
  // and 8-bit RGBA PNG. Both write atomically (temporary file + rename).
  bool SaveBMP(const std::string& path) const;
  bool SavePNG(const std::string& path) const;
  // In-memory encodings of the same formats.
  std::vector<uint8_t> EncodeBMP() const;
  std::vector<uint8_t> EncodePNG() const;

  TPixmap(int w, int h) : width_(w), height_(h), pixels_((size_t)w * h, 0) {}

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
};

// Largest accepted image side; decoders refuse anything bigger.
constexpr int MAX_IMAGE_SIDE = 16384;

}  // namespace velmora
