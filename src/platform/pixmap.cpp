// Pixmaps and the picture codecs: PNG (libpng), JPEG (libjpeg), BMP (SDL),
// icon files; writers for 24-bit BMP and PNG.
#include "platform/pixmap.h"

#include <SDL.h>
#include <jpeglib.h>
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>

#include "platform/graphics.h"
#include "platform/system.h"

namespace velmora {

namespace {

// Decoders refuse pictures with more pixels than this (64 MB of pixels).
constexpr int64_t kMaxPixels = (int64_t)1 << 24;

// Each side must be 1..MAX_IMAGE_SIDE, and the area at most 2^24 pixels: 4096x4096 passes exactly,
// while 4097x4096 fails. The int64_t arguments keep w * h from overflowing.
bool SizeOk(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w <= MAX_IMAGE_SIDE && h <= MAX_IMAGE_SIDE && w * h <= kMaxPixels;
}

// ---- PNG ------------------------------------------------------------------

struct TPngRead {
  // Caller's buffer, borrowed for the length of the decode.
  const uint8_t* data;
  size_t size;
  // Bytes already handed to libpng; never more than size.
  size_t pos;
  // The picture being decoded lives here, in memory libpng can reach, so a
  // longjmp out of the decoder never leaves it in a stale register.
  TPixmapRef result;
};

// Compares against the bytes left, so a read past the end becomes png_error, which longjmps out
// through PngErrorFn and never copies out of bounds.
void PngReadFn(png_structp png, png_bytep out, png_size_t n) {
  auto* r = (TPngRead*)png_get_io_ptr(png);
  if (n > r->size - r->pos) png_error(png, "the file ends early");
  std::memcpy(out, r->data + r->pos, n);
  r->pos += n;
}

// The error pointer is DecodePng's why string. This function must not return normally: libpng
// expects control to leave, so it jumps back to the setjmp in DecodePng.
void PngErrorFn(png_structp png, png_const_charp msg) {
  auto* why = (std::string*)png_get_error_ptr(png);
  if (why) *why = msg ? msg : "error";
  png_longjmp(png, 1);
}
// Warnings are ignored and the decode goes on.
void PngWarnFn(png_structp, png_const_charp) {}

TPixmapRef DecodePng(const uint8_t* data, size_t size, std::string& why) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, PngErrorFn, PngWarnFn);
  if (!png) return nullptr;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }
  TPngRead reader{data, size, 0, nullptr};
  // Everything that must survive a longjmp is created before setjmp.
  TPixmapRef& result = reader.result;
  std::vector<png_bytep> rows;
  std::vector<uint8_t> rgba;
  // Any png_error lands here: both structs are freed and a partly filled pixmap is released.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    reader.result.reset();
    return nullptr;
  }
  png_set_read_fn(png, &reader, PngReadFn);
  // libpng rejects oversized headers already inside png_read_info, and chunk allocations are
  // capped at 8 MiB.
  png_set_user_limits(png, MAX_IMAGE_SIDE, MAX_IMAGE_SIDE);
  png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, ctype = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &ctype, &interlace, nullptr, nullptr);
  if (!SizeOk(w, h)) png_error(png, "picture too large");
  // These transforms bring every colour type to 8-bit RGBA, or to BGRA when direct. For example,
  // 16-bit grey without alpha is stripped to 8 bits, widened to RGB and given an 0xFF alpha byte
  // after each pixel.
  if (depth == 16) png_set_strip_16(png);
  if (ctype == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (ctype == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (ctype == PNG_COLOR_TYPE_GRAY || ctype == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(ctype & PNG_COLOR_MASK_ALPHA)) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // On a little-endian machine B, G, R, A bytes are the pixmap's 0xAARRGGBB
  // words: the rows are decoded straight into the pixmap, with no second
  // buffer and no conversion pass.
  constexpr bool direct = std::endian::native == std::endian::little;
  if (direct) png_set_bgr(png);
  // Makes png_read_image run every interlace pass into the same rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row pointers below assume exactly 4 bytes per pixel, so any other layout fails before
  // anything is written.
  if (png_get_rowbytes(png, info) != (size_t)w * 4) png_error(png, "unexpected pixel layout");
  // Stored in reader.result through the reference, so the error path can release it.
  result = TPixmap::Create((int)w, (int)h);
  if (!result) png_error(png, "out of memory");
  uint8_t* base = direct ? reinterpret_cast<uint8_t*>(result->Pixels()) : nullptr;
  if (!direct) {
    rgba.resize((size_t)w * h * 4);
    base = rgba.data();
  }
  rows.resize(h);
  // Rows are contiguous and top to bottom, with no padding, matching the pixmap layout.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = base + (size_t)y * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!direct) {
    uint32_t* dp = result->Pixels();
    const uint8_t* sp = rgba.data();
    // The temporary buffer holds R, G, B, A bytes, which are repacked into 0xAARRGGBB words.
    for (size_t i = 0, n = (size_t)w * h; i < n; ++i, sp += 4) dp[i] = PackARGB(sp[3], sp[0], sp[1], sp[2]);
  }
  return std::move(result);
}

// Appends each chunk libpng produces to the vector set as the I/O pointer.
void PngWriteFn(png_structp png, png_bytep data, png_size_t n) {
  auto* out = (std::vector<uint8_t>*)png_get_io_ptr(png);
  out->insert(out->end(), data, data + n);
}
// Nothing to flush when writing to memory.
void PngFlushFn(png_structp) {}

// ---- JPEG -----------------------------------------------------------------

struct TJpegError {
  // Keep mgr first: JpegErrorExit recovers the whole struct by casting cinfo->err.
  jpeg_error_mgr mgr;
  jmp_buf jump;
  // Filled by the decoder's message formatter or by DecodeJpeg's own failure texts.
  char msg[JMSG_LENGTH_MAX];
  // The picture being decoded (kept in memory the decoder reaches, so a
  // longjmp never leaves it stale).
  TPixmapRef result;
};

// Formats the message into msg before jumping back to the setjmp in DecodeJpeg.
void JpegErrorExit(j_common_ptr cinfo) {
  auto* e = (TJpegError*)cinfo->err;
  cinfo->err->format_message(cinfo, e->msg);
  longjmp(e->jump, 1);
}

// Warnings (corrupt data, a truncated file) fail the load too: a damaged
// picture is none, not a grey-filled one.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
  // Trace messages (level 0 and above) are ignored.
  if (level < 0) JpegErrorExit(cinfo);
}

TPixmapRef DecodeJpeg(const uint8_t* data, size_t size, std::string& why) {
  jpeg_decompress_struct cinfo;
  TJpegError err;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.emit_message = JpegEmitMessage;
  err.msg[0] = 0;
  TPixmapRef& result = err.result;
  std::vector<uint8_t> row;
  // Every failure, whether from the library or raised below, arrives here with its text in msg.
  if (setjmp(err.jump)) {
    why = err.msg;
    jpeg_destroy_decompress(&cinfo);
    err.result.reset();
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  // Reads directly from the caller's buffer without copying.
  jpeg_mem_src(&cinfo, data, (unsigned long)size);
  jpeg_read_header(&cinfo, TRUE);
  // Checked on the header's size before any pixel memory is allocated.
  if (!SizeOk(cinfo.image_width, cinfo.image_height)) {
    std::strcpy(err.msg, "picture too large");
    longjmp(err.jump, 1);
  }
#ifdef JCS_EXTENSIONS
  // B, G, R, A bytes are the pixmap's words on a little-endian machine: the
  // rows are decoded in place.
  constexpr bool direct = std::endian::native == std::endian::little;
#else
  constexpr bool direct = false;
#endif
#ifdef JCS_EXTENSIONS
  cinfo.out_color_space = direct ? JCS_EXT_BGRA : JCS_RGB;
#else
  cinfo.out_color_space = JCS_RGB;
#endif
  jpeg_start_decompress(&cinfo);
  // Any other channel count fails the load instead of misreading rows.
  if (cinfo.output_components != (direct ? 4 : 3)) {
    std::strcpy(err.msg, "unexpected colour layout");
    longjmp(err.jump, 1);
  }
  int w = (int)cinfo.output_width, h = (int)cinfo.output_height;
  result = TPixmap::Create(w, h);
  if (!result) {
    std::strcpy(err.msg, "out of memory");
    longjmp(err.jump, 1);
  }
  if (!direct) row.resize((size_t)w * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Read before jpeg_read_scanlines, which advances output_scanline.
    int y = (int)cinfo.output_scanline;
    uint32_t* dp = result->Row(y);
    JSAMPROW rp = direct ? reinterpret_cast<JSAMPROW>(dp) : row.data();
    // A row count other than 1 is treated as truncated data.
    if (jpeg_read_scanlines(&cinfo, &rp, 1) != 1) {
      std::strcpy(err.msg, "the file ends early");
      longjmp(err.jump, 1);
    }
    // RGB rows become opaque ARGB pixels.
    if (!direct)
      for (int x = 0; x < w; ++x) dp[x] = PackARGB(255, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return result;
}

// ---- BMP ------------------------------------------------------------------

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }
// Little-endian field readers; the callers check bounds first.
uint16_t Le16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

TPixmapRef DecodeBmp(const uint8_t* data, size_t size, std::string& why) {
  // Check the declared size first so a tiny file cannot ask for gigabytes.
  if (size < 26) {
    why = "the file ends early";
    return nullptr;
  }
  // The header size chooses the layout: 12 means 16-bit sizes at 18 and 20, and 40 or more means
  // 32-bit signed sizes at 18 and 22. The check size >= 26 covers every field read here.
  uint32_t hsize = Le32(data + 14);
  int64_t w, h;
  if (hsize == 12) {
    w = Le16(data + 18);
    h = (int16_t)Le16(data + 20);
  } else if (hsize >= 40 && size >= 26) {
    w = (int32_t)Le32(data + 18);
    h = (int32_t)Le32(data + 22);
  } else {
    why = "unknown bitmap header";
    return nullptr;
  }
  // A negative height marks top-down rows; only the magnitude matters for the size check, and SDL
  // handles the orientation.
  if (h < 0) h = -h;
  if (!SizeOk(w, h)) {
    why = "bad picture size";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, (int)size);
  if (!rw) return nullptr;
  // The 1 makes SDL close rw itself, on success and on failure.
  SDL_Surface* s = SDL_LoadBMP_RW(rw, 1);
  if (!s) {
    why = SDL_GetError();
    return nullptr;
  }
  // ARGB8888 is a packed 32-bit 0xAARRGGBB word, which matches the pixmap format, so rows can be
  // copied as they are.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!c) {
    why = SDL_GetError();
    return nullptr;
  }
  TPixmapRef pm = TPixmap::Create(c->w, c->h);
  if (pm) {
    SDL_LockSurface(c);
    // Copied row by row because the surface pitch can exceed w * 4.
    for (int y = 0; y < c->h; ++y)
      std::memcpy(pm->Row(y), (const uint8_t*)c->pixels + (size_t)y * c->pitch, (size_t)c->w * 4);
    SDL_UnlockSurface(c);
  }
  SDL_FreeSurface(c);
  return pm;
}

}  // namespace

// ---- TPixmap ------------------------------------------------------------------

TPixmapRef TPixmap::Create(int w, int h) {
  if (!SizeOk(w, h)) return nullptr;
  return std::make_shared<TPixmap>(w, h);
}

// The format is chosen from the first bytes: the eight-byte PNG signature, FF D8 FF for JPEG, or
// "BM". Any failure is logged with its reason, and an empty reason is logged as "error".
TPixmapRef TPixmap::LoadMemory(const uint8_t* data, size_t size) {
  std::string why;
  TPixmapRef pm;
  if (!data || size < 4) {
    why = "not a picture";
  } else if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
    pm = DecodePng(data, size, why);
  } else if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    pm = DecodeJpeg(data, size, why);
  } else if (data[0] == 'B' && data[1] == 'M') {
    pm = DecodeBmp(data, size, why);
  } else {
    why = "not a PNG, JPEG or BMP picture";
  }
  if (!pm) PlatformLog("Picture could not be read: " + (why.empty() ? std::string("error") : why));
  return pm;
}

TPixmapRef TPixmap::Load(TStream& stream) {
  std::vector<uint8_t> bytes = stream.ReadAll();
  return LoadMemory(bytes.data(), bytes.size());
}

// A decode failure logs twice: first the reason from LoadMemory, then this path.
TPixmapRef TPixmap::Load(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) {
    PlatformLog("Picture not found: " + path);
    return nullptr;
  }
  auto pm = LoadMemory(bytes.data(), bytes.size());
  if (!pm) PlatformLog("Picture could not be read: " + path);
  return pm;
}

uint32_t TPixmap::ReadPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[(size_t)y * width_ + x];
}

void TPixmap::WritePixel(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[(size_t)y * width_ + x] = argb;
}

void TPixmap::Fill(uint32_t argb) { std::fill(pixels_.begin(), pixels_.end(), argb); }

TPixmapRef TPixmap::Copy() const { return std::make_shared<TPixmap>(*this); }

// Source pixels outside this pixmap leave the copy's zero, which is transparent. Window(-2, 0, 4,
// 1) on a 3-wide pixmap leaves columns 0 and 1 empty and fills columns 2 and 3 from source x 0 and
// 1.
TPixmapRef TPixmap::Window(int x, int y, int w, int h) const {
  auto pm = Create(w, h);
  if (!pm) return nullptr;
  for (int row = 0; row < h; ++row) {
    int sy = y + row;
    if (sy < 0 || sy >= height_) continue;
    for (int col = 0; col < w; ++col) {
      int sx = x + col;
      if (sx >= 0 && sx < width_) pm->pixels_[(size_t)row * w + col] = pixels_[(size_t)sy * width_ + sx];
    }
  }
  return pm;
}

TPixmapRef TPixmap::MirrorX() const {
  auto pm = std::make_shared<TPixmap>(width_, height_);
  for (int y = 0; y < height_; ++y) {
    const uint32_t* s = Row(y);
    uint32_t* d = pm->Row(y);
    for (int x = 0; x < width_; ++x) d[x] = s[width_ - 1 - x];
  }
  return pm;
}

// Only the RGB bits are compared; a match keeps its colour and loses its alpha, so 0xFFFF00FF
// becomes 0x00FF00FF under MaskColor(255, 0, 255).
void TPixmap::MaskColor(int r, int g, int b) {
  uint32_t key = PackARGB(0, r, g, b);
  for (auto& p : pixels_)
    if ((p & 0x00FFFFFFu) == key) p &= 0x00FFFFFFu;
}

std::vector<uint8_t> TPixmap::EncodeBMP() const {
  // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, which rounds up to 16.
  size_t rowBytes = ((size_t)width_ * 3 + 3) & ~(size_t)3;
  size_t imageBytes = rowBytes * height_;
  // 54 = a 14-byte file header plus a 40-byte info header; fields left unset stay zero.
  std::vector<uint8_t> out(54 + imageBytes, 0);
  auto put16 = [&](size_t at, uint16_t v) {
    out[at] = v & 255;
    out[at + 1] = v >> 8;
  };
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 255;
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, (uint32_t)out.size());
  put32(10, 54);
  put32(14, 40);
  put32(18, (uint32_t)width_);
  put32(22, (uint32_t)height_);
  put16(26, 1);
  put16(28, 24);
  put32(34, (uint32_t)imageBytes);
  put32(38, 2835);
  put32(42, 2835);
  for (int y = 0; y < height_; ++y) {
    // Pixmap row 0 goes into the last file row, because BMP rows run bottom-up.
    uint8_t* d = out.data() + 54 + rowBytes * (height_ - 1 - y);
    const uint32_t* s = Row(y);
    for (int x = 0; x < width_; ++x) {
      d[3 * x] = (uint8_t)PixelB(s[x]);
      d[3 * x + 1] = (uint8_t)PixelG(s[x]);
      d[3 * x + 2] = (uint8_t)PixelR(s[x]);
    }
  }
  return out;
}

// libpng sends its output to PngWriteFn, which appends to out. Any libpng error jumps back to the
// setjmp and returns an empty vector, which SavePNG treats as failure. Each row is repacked into
// R, G, B, A bytes in one reused buffer.
std::vector<uint8_t> TPixmap::EncodePNG() const {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> row((size_t)width_ * 4);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, PngWriteFn, PngFlushFn);
  png_set_IHDR(png, info, (png_uint_32)width_, (png_uint_32)height_, 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  for (int y = 0; y < height_; ++y) {
    const uint32_t* s = Row(y);
    for (int x = 0; x < width_; ++x) {
      row[4 * x] = (uint8_t)PixelR(s[x]);
      row[4 * x + 1] = (uint8_t)PixelG(s[x]);
      row[4 * x + 2] = (uint8_t)PixelB(s[x]);
      row[4 * x + 3] = (uint8_t)PixelA(s[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

bool TPixmap::SaveBMP(const std::string& path) const {
  auto bytes = EncodeBMP();
  return WriteFileAtomic(path, bytes.data(), bytes.size());
}

bool TPixmap::SavePNG(const std::string& path) const {
  auto bytes = EncodePNG();
  // An empty encoding returns false without touching the file.
  return !bytes.empty() && WriteFileAtomic(path, bytes.data(), bytes.size());
}

// ---- icon files -------------------------------------------------------------

// The first entry of an icon file: PNG data, or a 32-bit bitmap (bottom-up
// BGRA, height doubled for the unused AND mask).
TPixmapRef TPixmap::LoadIconMemory(const uint8_t* data, size_t n) {
  // The header's reserved word must be 0, its type 1 and its count at least 1; 22 bytes is the
  // 6-byte header plus the first 16-byte entry.
  if (!data || n < 22 || Le16(data) != 0 || Le16(data + 2) != 1 || Le16(data + 4) < 1)
    return nullptr;
  const uint8_t* e = data + 6;
  uint32_t size = Le32(e + 8), off = Le32(e + 12);
  // The data size is compared against n - off rather than off + size, so the sum cannot overflow.
  if (off >= n || size > n - off || size < 8) return nullptr;
  const uint8_t* p = data + off;
  // Embedded PNG data is decoded from just this entry's bytes.
  if (std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) return TPixmap::LoadMemory(p, size);
  if (size < 40 || Le32(p) < 40 || Le32(p) > size) return nullptr;
  int32_t w = (int32_t)Le32(p + 4), h2 = (int32_t)Le32(p + 8);
  uint16_t bpp = Le16(p + 14);
  // The stored height also counts the mask rows, so a 32x64 entry gives 32 rows; a negative height
  // fails SizeOk.
  int32_t h = h2 / 2;
  if (bpp != 32 || !SizeOk(w, h)) return nullptr;
  // Pixel data starts right after the info header and needs 4 bytes per pixel within the entry.
  size_t need = Le32(p) + (size_t)w * h * 4;
  if (need > size) return nullptr;
  auto pm = TPixmap::Create(w, h);
  const uint8_t* px = p + Le32(p);
  for (int y = 0; y < h; ++y) {
    // Rows are stored bottom-up and each pixel as B, G, R, A bytes.
    uint32_t* d = pm->Row(h - 1 - y);
    for (int x = 0; x < w; ++x, px += 4) d[x] = PackARGB(px[3], px[2], px[1], px[0]);
  }
  return pm;
}

// False when the file cannot be read, is not an icon this loader accepts, or SetWindowIcon fails.
bool SetWindowIconFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  auto pm = TPixmap::LoadIconMemory(bytes.data(), bytes.size());
  return pm && SetWindowIcon(*pm);
}

}  // namespace velmora
