/*
 * Builds images from blank frames, decoded pictures or cells cut from a sheet, each frame its own
 * shared pixmap with a per-frame dirty flag that starts set. Every creation path checks sizes with
 * FramesFit first. Lock, Unlock and SetFramePixmap give pixel access and set the dirty flag, which
 * the drawing side reads with Dirty and clears with ClearDirty. The image's texture cache is
 * released when the image is destroyed.
 */
#include "platform/image.h"

#include "platform/graphics.h"
#include "platform/render_internal.h"
#include "platform/system.h"

namespace velmora {

TImage::TImage(int w, int h, int frames, int flags)
    : width_(w), height_(h), flags_(flags), tex_(std::make_unique<TImageTextures>()) {
  frames_.reserve(frames);
  for (int i = 0; i < frames; ++i) frames_.push_back(std::make_shared<TPixmap>(w, h));
  // Every new frame starts dirty so its texture gets built on first use.
  dirty_.assign(frames, 1);
}

TImage::~TImage() {
  if (tex_) tex_->Release();
}

namespace {
void ApplyMask(TPixmap& pm, int flags) {
  if (!(flags & IMAGEFLAG_MASKED)) return;
  int r, g, b;
  GetMaskColor(r, g, b);
  pm.MaskColor(r, g, b);
}
}  // namespace

namespace {
// The total pixel count over all frames is capped at 2^26, computed in 64 bits so a large product
// cannot overflow; e.g. 64 frames of 1024 x 1024 is exactly 2^26 and one frame more fails,
// provided each side is within MAX_IMAGE_SIDE.
bool FramesFit(int w, int h, int frames) {
  return w > 0 && h > 0 && frames >= 1 && w <= MAX_IMAGE_SIDE && h <= MAX_IMAGE_SIDE &&
         (int64_t)w * h * frames <= ((int64_t)1 << 26);
}
}  // namespace

TImageRef TImage::Create(int w, int h, int frames, int flags) {
  if (!FramesFit(w, h, frames)) return nullptr;
  return TImageRef(new TImage(w, h, frames, flags));
}

TImageRef TImage::FromPixmap(const TPixmap& pixmap, int flags) {
  // The pixmap is copied into the blank frame and only the copy is masked, so the caller's pixmap
  // is left unchanged.
  auto img = Create(pixmap.Width(), pixmap.Height(), 1, flags);
  if (!img) return nullptr;
  *img->frames_[0] = pixmap;
  ApplyMask(*img->frames_[0], flags);
  return img;
}

TImageRef TImage::FromPixmapStrip(const TPixmap& sheet, int cellW, int cellH, int first, int count,
                                  int flags) {
  if (cellW <= 0 || cellH <= 0 || first < 0 || count < 1) return nullptr;
  // Only whole cells count: a 100-pixel-wide sheet with 32-pixel cells has 3 columns, and its last
  // 4 pixels are never used.
  int cols = sheet.Width() / cellW, rows = sheet.Height() / cellH;
  // In 64 bits so first + count cannot overflow; e.g. 3 columns by 2 rows hold cells 0 to 5, so
  // first 4 with count 3 is refused.
  if ((int64_t)first + count > (int64_t)cols * rows) return nullptr;
  if (!FramesFit(cellW, cellH, count)) return nullptr;
  // The cells are cut into the frames directly (no blank frames made first).
  auto img = TImageRef(new TImage(cellW, cellH, 0, flags));
  for (int i = 0; i < count; ++i) {
    int cell = first + i;
    // Cells run row by row: with 3 columns, cell 4 sits at column 1, row 1.
    auto part = sheet.Window((cell % cols) * cellW, (cell / cols) * cellH, cellW, cellH);
    // A failed cut drops the half-built image and returns none.
    if (!part) return nullptr;
    ApplyMask(*part, flags);
    img->frames_.push_back(std::move(part));
    img->dirty_.push_back(1);
  }
  return img;
}

TImageRef TImage::Load(TStream& stream, int flags) {
  auto pm = TPixmap::Load(stream);
  if (!pm || !FramesFit(pm->Width(), pm->Height(), 1)) return nullptr;
  // The freshly decoded pixmap is nobody else's: it becomes the only frame
  // as it is, instead of being copied into a new blank frame.
  auto img = TImageRef(new TImage(pm->Width(), pm->Height(), 0, flags));
  // Masks the decoded pixmap in place, which is possible because nothing else holds it.
  ApplyMask(*pm, flags);
  img->frames_.push_back(std::move(pm));
  img->dirty_.push_back(1);
  return img;
}

TImageRef TImage::Load(const std::string& path, int flags) {
  auto pm = TPixmap::Load(path);
  // The path overload copies through FromPixmap, unlike the stream overload.
  return pm ? FromPixmap(*pm, flags) : nullptr;
}

TImageRef TImage::LoadAnim(TStream& stream, int cellW, int cellH, int first, int count, int flags) {
  auto pm = TPixmap::Load(stream);
  if (!pm) return nullptr;
  auto img = FromPixmapStrip(*pm, cellW, cellH, first, count, flags);
  // Logged only when the picture decoded but the strip is refused.
  if (!img) PlatformLog("Animation strip does not fit its picture");
  return img;
}

TImageRef TImage::LoadAnim(const std::string& path, int cellW, int cellH, int first, int count,
                           int flags) {
  auto pm = TPixmap::Load(path);
  if (!pm) return nullptr;
  auto img = FromPixmapStrip(*pm, cellW, cellH, first, count, flags);
  if (!img) PlatformLog("Animation strip does not fit its picture: " + path);
  return img;
}

// The returned pixmap is the frame itself; edits reach the texture only after Unlock marks it
// dirty.
TPixmapRef TImage::Lock(int frame) {
  if (frame < 0 || frame >= Frames()) return nullptr;
  return frames_[frame];
}

void TImage::Unlock(int frame) {
  if (frame >= 0 && frame < Frames()) dirty_[frame] = 1;
}

const TPixmap* TImage::Pixmap(int frame) const {
  if (frame < 0 || frame >= Frames()) return nullptr;
  return frames_[frame].get();
}

bool TImage::SetFramePixmap(int frame, const TPixmap& pixmap) {
  if (frame < 0 || frame >= Frames()) return false;
  // A same-size pixmap is copied whole; otherwise the top-left image-sized window is taken, and
  // when Window gives none the frame is kept and false returned.
  if (pixmap.Width() == width_ && pixmap.Height() == height_) {
    *frames_[frame] = pixmap;
  } else {
    auto part = pixmap.Window(0, 0, width_, height_);
    if (!part) return false;
    *frames_[frame] = *part;
  }
  dirty_[frame] = 1;
  return true;
}

bool TImage::OpaqueAt(int frame, int x, int y) const {
  if (frame < 0 || frame >= Frames() || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  // Alpha 128 or more counts as opaque; positions outside the frame give false.
  return PixelA(frames_[frame]->ReadPixel(x, y)) >= 128;
}

bool TImage::Dirty(int frame) const { return frame >= 0 && frame < Frames() && dirty_[frame]; }

void TImage::ClearDirty(int frame) {
  if (frame >= 0 && frame < Frames()) dirty_[frame] = 0;
}

}  // namespace velmora
