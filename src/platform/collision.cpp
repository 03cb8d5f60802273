/*
 * Keeps a flat list of image registrations and answers point queries against it. CollideImage
 * reads the drawing state at call time: it gets the rotate-and-scale matrix through
 * TransformPoint, inverts it and stores it with the origin-shifted position and the image handle.
 * Later changes to the drawing state therefore leave earlier registrations where they were drawn.
 * CollidePoint maps a point back into texel space through the stored inverse and asks the image
 * whether that texel is opaque. ResetCollisions clears layer bits and drops the entries left with
 * none.
 */
#include "platform/collision.h"

#include <cmath>

#include "platform/graphics.h"

namespace velmora {

namespace {
struct TEntry {
  TImageRef image;
  int frame;
  int64_t tag;
  uint32_t layers;
  // Inverse transform: canvas point -> image texel.
  float px, py;          // drawing position + origin
  float i00, i01, i10, i11;  // inverse of the rotate-and-scale matrix
  float hx, hy;          // image handle
};
std::vector<TEntry> g_entries;
}  // namespace

void CollideImage(const TImageRef& img, float x, float y, int frame, uint32_t layers, int64_t tag) {
  if (!img || frame < 0 || frame >= img->Frames() || layers == 0) return;
  float m00, m01, m10, m11;
  // Transforming the two unit vectors reads off the matrix columns: (m00, m10) from (1, 0) and
  // (m01, m11) from (0, 1).
  TransformPoint(1, 0, m00, m10);
  TransformPoint(0, 1, m01, m11);
  float det = m00 * m11 - m01 * m10;
  if (std::fabs(det) < 1e-12f) return;  // scaled to nothing: covers no point
  float ox, oy;
  GetOrigin(ox, oy);
  TEntry e;
  e.image = img;
  e.frame = frame;
  e.tag = tag;
  e.layers = layers;
  e.px = x + ox;
  e.py = y + oy;
  // Inverse of a 2x2 matrix: swap the diagonal, negate the off-diagonal and divide by the
  // determinant. Example: scale 2, 2 with no rotation gives det 4, i00 = i11 = 0.5 and i01 = i10 =
  // 0.
  e.i00 = m11 / det;
  e.i01 = -m01 / det;
  e.i10 = -m10 / det;
  e.i11 = m00 / det;
  e.hx = img->HandleX();
  e.hy = img->HandleY();
  g_entries.push_back(std::move(e));
}

std::vector<TCollisionHit> CollidePoint(float x, float y, uint32_t layers) {
  std::vector<TCollisionHit> hits;
  // The pixel's centre is what is tested.
  float cx = x + 0.5f, cy = y + 0.5f;
  for (const auto& e : g_entries) {
    if (!(e.layers & layers)) continue;
    float dx = cx - e.px, dy = cy - e.py;
    // Texel = inverse matrix times the offset from the drawn position, plus the handle. With no
    // rotation or scale, a point 3 pixels right of the position lands 3 texels right of the
    // handle.
    float lx = e.i00 * dx + e.i01 * dy + e.hx;
    float ly = e.i10 * dx + e.i11 * dy + e.hy;
    // floor, not truncation, so a point just left of or above the image maps to texel -1 instead
    // of 0.
    int tx = (int)std::floor(lx), ty = (int)std::floor(ly);
    if (e.image->OpaqueAt(e.frame, tx, ty)) hits.push_back({e.image, e.frame, e.tag});
  }
  return hits;
}

void ResetCollisions(uint32_t layers) {
  std::vector<TEntry> keep;
  for (auto& e : g_entries) {
    // Only the given layers are removed; an entry that is also on other layers stays registered on
    // those.
    e.layers &= ~layers;
    if (e.layers) keep.push_back(std::move(e));
  }
  g_entries.swap(keep);
}

}  // namespace velmora
