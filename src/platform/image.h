// Images: one or more frames of equal size kept as CPU pixmaps, with textures
// created lazily for the current display (so images may load before the
// display opens and survive a display re-open), plus a handle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/stream.h"
#include "platform/pixmap.h"

namespace velmora {

// Load flags.
enum : int {
  IMAGEFLAG_MASKED = 1,     // the mask colour becomes transparent
  IMAGEFLAG_FILTERED = 2,   // bilinear filtering when scaled
  IMAGEFLAG_MIPMAPPED = 4,  // accepted, no effect
  IMAGEFLAG_DYNAMIC = 8,    // accepted, no effect (every frame can be locked)
  IMAGEFLAG_DEFAULT = IMAGEFLAG_MASKED | IMAGEFLAG_FILTERED,
  IMAGEFLAG_ALL = 15,
};

class TImage;
using TImageRef = std::shared_ptr<TImage>;

struct TImageTextures;  // per-display texture cache (internal)

class TImage {
 public:
  ~TImage();
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;

  // Loads a PNG, JPEG or BMP picture as a one-frame image. None (and a line
  // through the platform log hook) when it cannot be read.
  static TImageRef Load(const std::string& path, int flags = IMAGEFLAG_DEFAULT);
  static TImageRef Load(TStream& stream, int flags = IMAGEFLAG_DEFAULT);
  // Loads an animation strip: cells of cellW x cellH cut row by row from the
  // sheet, `count` cells starting at cell `first`. None when a cell size is
  // not positive, count < 1, or the sheet holds fewer cells.
  static TImageRef LoadAnim(const std::string& path, int cellW, int cellH, int first, int count,
                            int flags = IMAGEFLAG_DEFAULT);
  static TImageRef LoadAnim(TStream& stream, int cellW, int cellH, int first, int count,
                            int flags = IMAGEFLAG_DEFAULT);
  // An image of `frames` transparent frames of w x h. None when a size is not
  // positive.
  static TImageRef Create(int w, int h, int frames = 1, int flags = IMAGEFLAG_DEFAULT);
  // A one-frame image holding a copy of the pixmap (the mask colour applies
  // when the flags say masked).
  static TImageRef FromPixmap(const TPixmap& pixmap, int flags = IMAGEFLAG_DEFAULT);
  // Cuts a strip from a pixmap as LoadAnim does.
  static TImageRef FromPixmapStrip(const TPixmap& sheet, int cellW, int cellH, int first,
                                   int count, int flags = IMAGEFLAG_DEFAULT);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Frames() const { return (int)frames_.size(); }
  int Flags() const { return flags_; }

  // The image point placed at the drawing position.
  void SetHandle(float x, float y) { handleX_ = x; handleY_ = y; }
  void MidHandle() { handleX_ = width_ * 0.5f; handleY_ = height_ * 0.5f; }
  float HandleX() const { return handleX_; }
  float HandleY() const { return handleY_; }

  // Direct pixel access to a frame. Lock returns the frame's pixmap (none for
  // a bad frame); Unlock marks its texture for re-upload before the next draw.
  TPixmapRef Lock(int frame = 0);
  void Unlock(int frame = 0);
  // Read-only access to a frame's pixels (none for a bad frame).
  const TPixmap* Pixmap(int frame = 0) const;
  // Replaces frame `frame` with a copy of the pixmap, cropped or padded with
  // transparency to the image size. Returns false for a bad frame.
  bool SetFramePixmap(int frame, const TPixmap& pixmap);
  // True when texel (x, y) of the frame has alpha >= 128.
  bool OpaqueAt(int frame, int x, int y) const;

  // Internal: the texture cache of this image for the current display.
  TImageTextures* Textures() const { return tex_.get(); }
  bool Dirty(int frame) const;
  void ClearDirty(int frame);

 private:
  TImage(int w, int h, int frames, int flags);
  int width_ = 0, height_ = 0, flags_ = 0;
  float handleX_ = 0, handleY_ = 0;
  std::vector<TPixmapRef> frames_;
  std::vector<uint8_t> dirty_;
  std::unique_ptr<TImageTextures> tex_;
};

// Drawing under the drawing state (graphics.h). Every function accepts none
// and a frame out of range as "draw nothing".

// Draws frame f with the image handle at (x, y): rotated, scaled, tinted,
// blended by the drawing state; the origin is added last.
void DrawImage(const TImageRef& img, float x, float y, int frame = 0);
// Draws frame f stretched into the rectangle (x, y, w, h) (the handle scaled
// with it), under rotation, scale and origin.
void DrawImageRect(const TImageRef& img, float x, float y, float w, float h, int frame = 0);
// Draws the sub-rectangle (sx, sy, sw, sh) of frame f stretched into
// (x, y, w, h). The image handle is not used: (x, y) is the top-left corner
// before the transform. Used by bitmap fonts.
void DrawSubImageRect(const TImageRef& img, float x, float y, float w, float h, float sx, float sy,
                      float sw, float sh, int frame = 0);
// Tiles frame f over the whole viewport, wrapping in both directions, one
// tile placed with its top-left corner at (x, y). Identity transform: origin,
// scale, rotation and the handle are ignored; colour, alpha, blend apply.
void TileImage(const TImageRef& img, float x, float y, int frame = 0);
// Draws a textured convex polygon: `count` vertices of four floats each
// (x, y, u, v), u and v from 0 to 1 across the frame. From each position the
// drawing-state handle is subtracted; it is then rotated and scaled and moved
// by the origin (the same rule as primitives).
// Drawn as a fan from the first vertex; fewer than 3 vertices draw nothing.
void DrawImagePoly(const TImageRef& img, const float* xyuv, int count, int frame = 0);
// Copies the canvas rectangle at (x, y) of the image size into frame f
// (alpha set to 255). Nothing without a display.
void GrabImage(const TImageRef& img, float x, float y, int frame = 0);

}  // namespace velmora
