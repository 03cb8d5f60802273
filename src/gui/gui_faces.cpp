/*
 * Paints control pictures in code. Each Make function fills a new pixmap by layering anti-aliased
 * rounded rectangles, strokes and gradients with source-over blending, then wraps it in an image.
 * Edges come from a signed distance with a one-pixel falloff, and wood and parchment textures come
 * from sine streaks and a coordinate hash, so equal sizes always give equal pictures. Multi-frame
 * strips pack several planks of one size as the frames of one image.
 */
#include "gui/gui_faces.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

struct RGB {
  float r, g, b;
};

constexpr RGB kWood{0x8A, 0x5A, 0x2B};
constexpr RGB kWoodLight{0xB5, 0x7B, 0x3E};
constexpr RGB kWoodDark{0x5E, 0x3B, 0x1A};
constexpr RGB kParch{0xF3, 0xE2, 0xB8};
constexpr RGB kParchDark{0xE2, 0xC9, 0x8F};
constexpr RGB kInk{0x4A, 0x35, 0x20};

RGB Mix(RGB a, RGB b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
RGB Scale(RGB a, float k) { return {a.r * k, a.g * k, a.b * k}; }

// A repeatable value in [0, 1) for integer coordinates.
float Hash(int x, int y, int seed) {
  // The same inputs always give the same value; the low 24 bits divided by 2^24 stay below 1.
  uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + (uint32_t)seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777216.0f;
}

int Clamp255(float v) { return (int)std::clamp(v, 0.0f, 255.0f); }

// Source-over blend of colour c with coverage a onto the pixel.
void Blend(TPixmap& p, int x, int y, RGB c, float a) {
  if (a <= 0) return;
  a = std::min(a, 1.0f);
  uint32_t d = p.ReadPixel(x, y);
  float da = PixelA(d) / 255.0f;
  // Alpha is a + da(1 - a), and colours are weighted by coverage then divided by it. So a = 0.5
  // over a transparent pixel gives alpha 0.5 and exactly colour c.
  float oa = a + da * (1 - a);
  if (oa <= 0) return;
  float r = (c.r * a + PixelR(d) * da * (1 - a)) / oa;
  float g = (c.g * a + PixelG(d) * da * (1 - a)) / oa;
  float b = (c.b * a + PixelB(d) * da * (1 - a)) / oa;
  p.WritePixel(x, y, PackARGB(Clamp255(oa * 255 + 0.5f), Clamp255(r), Clamp255(g), Clamp255(b)));
}

// Signed distance from the pixel centre to a rounded rectangle (negative inside).
float RoundRectDist(float px, float py, float x0, float y0, float x1, float y1, float rad) {
  // Clamping into the rectangle shrunk by rad finds the nearest point of that core, so corners
  // become circles of radius rad; any point inside the core gets -rad.
  float cx = std::clamp(px, x0 + rad, x1 - rad);
  float cy = std::clamp(py, y0 + rad, y1 - rad);
  float dx = px - cx, dy = py - cy;
  return std::sqrt(dx * dx + dy * dy) - rad;
}

RGB Grey(RGB c) {
  float l = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
  return {l, l, l};
}

// Fills a rounded rectangle with a per-pixel colour function.
template <class F>
void FillRound(TPixmap& p, float x0, float y0, float x1, float y1, float rad, F colour) {
  for (int y = (int)std::floor(y0); y < (int)std::ceil(y1); ++y)
    for (int x = (int)std::floor(x0); x < (int)std::ceil(x1); ++x) {
      float d = RoundRectDist(x + 0.5f, y + 0.5f, x0, y0, x1, y1, rad);
      // Coverage falls from 1 to 0 over one pixel: a pixel centre on the edge (d = 0) gets 0.5.
      float a = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (a > 0) Blend(p, x, y, colour(x, y), a);
    }
}

TImageRef FramesToImage(const std::vector<TPixmapRef>& frames) {
  // All frames take the first frame's size; an empty list or a missing first frame gives no image.
  if (frames.empty() || !frames[0]) return nullptr;
  auto img = TImage::Create(frames[0]->Width(), frames[0]->Height(), (int)frames.size());
  if (!img) return nullptr;
  for (size_t i = 0; i < frames.size(); ++i) img->SetFramePixmap((int)i, *frames[i]);
  return img;
}

TImageRef One(const TPixmapRef& p) { return p ? TImage::FromPixmap(*p, IMAGEFLAG_FILTERED) : nullptr; }

// Wood grain: horizontal streaks with a little noise.
RGB WoodAt(int x, int y, int h, int seed) {
  // Streaks run along x, bent by a slow sine of x so they waver.
  float streak = std::sin((y + 3 * std::sin(x * 0.05f + seed)) * 0.9f) * 0.5f + 0.5f;
  float n = Hash(x / 3, y, seed) * 0.15f;
  RGB c = Mix(kWood, kWoodLight, streak * 0.55f + n);
  // Shade falls from 1.12 at the top toward 0.82 at the bottom, e.g. 0.97 halfway; max keeps h = 0
  // from dividing by zero.
  float shade = 1.12f - 0.3f * (float)y / std::max(1, h);  // light from the top
  return Scale(c, shade);
}

}  // namespace

TPixmapRef PaintPlank(int w, int h, float light, bool grey) {
  auto p = TPixmap::Create(w, h);
  if (!p) return nullptr;
  // The radius is at most 10 and less for small planks, e.g. a 20-pixel height gives 7.
  float rad = std::min(10.0f, std::min(w, h) * 0.35f);
  auto tone = [&](RGB c) {
    c = Scale(c, 1 + light);
    return grey ? Grey(c) : c;
  };
  // Soft shadow below, outline, then the grained face.
  FillRound(*p, 1, 2, w - 0.0f, h - 0.0f, rad, [&](int, int) { return RGB{20, 10, 0}; });
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = p->ReadPixel(x, y);
      // The shadow keeps 35% of its alpha. It sits 1 pixel right and 2 down, so once the face
      // covers it only a soft rim remains at the bottom and right.
      p->WritePixel(x, y, (v & 0x00FFFFFFu) | ((uint32_t)(PixelA(v) * 0.35f) << 24));
    }
  FillRound(*p, 0, 0, w - 1.0f, h - 2.0f, rad, [&](int, int) { return tone(kWoodDark); });
  FillRound(*p, 2.5f, 2.5f, w - 3.5f, h - 4.5f, std::max(1.0f, rad - 2.5f),
            [&](int x, int y) { return tone(WoodAt(x, y, h, 7)); });
  // Highlight along the top edge.
  for (int x = (int)rad; x < w - (int)rad; ++x) Blend(*p, x, 3, tone(RGB{255, 230, 180}), 0.35f);
  return p;
}

TImageRef MakeButtonStrip(int w, int h) {
  // Three frames of equal size: plain, 22% brighter and 18% darker.
  return FramesToImage({PaintPlank(w, h, 0), PaintPlank(w, h, 0.22f), PaintPlank(w, h, -0.18f)});
}

TImageRef MakeLockedFace(int w, int h) { return One(PaintPlank(w, h, -0.1f, true)); }

TImageRef MakePanel(int w, int h) {
  auto p = TPixmap::Create(w, h);
  if (!p) return nullptr;
  // E.g. a 400 x 300 panel gets radius 18 (the cap, below 20% of 300) and frame 14 (300 / 16 = 18,
  // clamped to 14).
  float rad = std::min(18.0f, std::min(w, h) * 0.2f);
  int frame = std::clamp(std::min(w, h) / 16, 4, 14);
  // Dark outline, grained frame, parchment inside.
  FillRound(*p, 0, 0, (float)w, (float)h, rad, [&](int, int) { return kWoodDark; });
  // Adding y / 2 to x slants the grain.
  FillRound(*p, 2, 2, w - 2.0f, h - 2.0f, rad - 2, [&](int x, int y) { return WoodAt(x + y / 2, y, h, 3); });
  FillRound(*p, (float)frame, (float)frame, (float)(w - frame), (float)(h - frame), std::max(2.0f, rad - frame),
            [&](int, int) { return kWoodDark; });
  FillRound(*p, frame + 1.5f, frame + 1.5f, w - frame - 1.5f, h - frame - 1.5f, std::max(2.0f, rad - frame - 1.5f),
            [&](int x, int y) {
              float n = Hash(x / 2, y / 2, 11) * 0.25f + Hash(x / 9, y / 9, 5) * 0.35f;
              // Parchment darkens toward the frame over its first 24 pixels. The mix is scaled by
              // 0.75 plus up to 0.24 of noise, so it never reaches pure kParch.
              float edge = std::min({x - frame, y - frame, w - frame - x, h - frame - y}) / 24.0f;
              return Mix(kParchDark, kParch, std::clamp(edge, 0.0f, 1.0f) * (0.75f + n * 0.4f));
            });
  return One(p);
}

TImageRef MakeCheckFace(int size, bool checked) {
  auto p = TPixmap::Create(size, size);
  if (!p) return nullptr;
  float s = (float)size;
  FillRound(*p, 0, 0, s, s, s * 0.2f, [&](int, int) { return kWoodDark; });
  FillRound(*p, 2.5f, 2.5f, s - 2.5f, s - 2.5f, s * 0.15f, [&](int x, int y) {
    return Mix(kParch, kParchDark, (float)y / s);
  });
  if (checked) {
    // A tick of two thick strokes.
    auto stroke = [&](float ax, float ay, float bx, float by, float wdt) {
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          float px = x + 0.5f, py = y + 0.5f;
          float vx = bx - ax, vy = by - ay;
          // Projects the pixel onto segment a-b with t clamped to [0, 1], so the ends are round;
          // coverage then falls off over one pixel at half the width.
          float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
          float dx = px - (ax + t * vx), dy = py - (ay + t * vy);
          float a = std::clamp(wdt / 2 + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
          Blend(*p, x, y, RGB{0x3D, 0x8A, 0x2A}, a);
        }
    };
    // A short stroke down to the joint and a long one up to the right, each 14% of the size wide.
    stroke(s * 0.22f, s * 0.52f, s * 0.42f, s * 0.74f, s * 0.14f);
    stroke(s * 0.42f, s * 0.74f, s * 0.80f, s * 0.24f, s * 0.14f);
  }
  return One(p);
}

TImageRef MakeTrack(int w, int h, bool full) {
  auto p = TPixmap::Create(w, h);
  if (!p) return nullptr;
  float rad = h * 0.5f;
  FillRound(*p, 0, 0, (float)w, (float)h, rad, [&](int, int) { return kWoodDark; });
  FillRound(*p, 2, 2, w - 2.0f, h - 2.0f, rad - 2, [&](int x, int y) {
    if (full) return Mix(RGB{0xFF, 0xD3, 0x4D}, RGB{0xC9, 0x8A, 0x2B}, (float)y / h);
    return Mix(RGB{0x3A, 0x24, 0x12}, kWood, (float)y / h);
  });
  return One(p);
}

TImageRef MakeMarker(int size, bool on) {
  auto p = TPixmap::Create(size, size);
  if (!p) return nullptr;
  float s = (float)size, c = s / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = x + 0.5f - c, dy = y + 0.5f - c;
      float d = std::sqrt(dx * dx + dy * dy);
      // The dark disc fills to half a pixel inside the radius and the face two pixels further in,
      // leaving a dark ring.
      float outer = std::clamp(c - 0.5f - d, 0.0f, 1.0f);
      float inner = std::clamp(c - 2.5f - d, 0.0f, 1.0f);
      Blend(*p, x, y, kWoodDark, outer);
      // The highlight peaks 30% of the radius up and left of the centre.
      float hl = std::clamp(1 - std::sqrt((dx + c * 0.3f) * (dx + c * 0.3f) + (dy + c * 0.3f) * (dy + c * 0.3f)) / c, 0.0f, 1.0f);
      RGB face = on ? Mix(RGB{0xFF, 0xD3, 0x4D}, RGB{255, 250, 220}, hl) : Mix(kWood, kWoodLight, hl);
      Blend(*p, x, y, face, inner);
    }
  return One(p);
}

TImageRef MakeSelector(int w, int h) {
  auto p = TPixmap::Create(w, h);
  if (!p) return nullptr;
  FillRound(*p, 0, 0, (float)w, (float)h, h * 0.5f, [&](int, int) { return RGB{0xFF, 0xD3, 0x4D}; });
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = p->ReadPixel(x, y);
      p->WritePixel(x, y, (v & 0x00FFFFFFu) | ((uint32_t)(PixelA(v) * 0.45f) << 24));
    }
  auto img = One(p);
  if (img) img->MidHandle();
  return img;
}

TImageRef MakeFrameSheet(int tile) {
  int s = tile * 3;
  auto p = TPixmap::Create(s, s);
  if (!p) return nullptr;
  // Parchment spans 0.6 to 2.4 tiles, so the centre tile is all parchment and each border tile
  // holds part of the frame.
  float rad = tile * 0.6f;
  FillRound(*p, 0, 0, (float)s, (float)s, rad, [&](int, int) { return kWoodDark; });
  FillRound(*p, 2, 2, s - 2.0f, s - 2.0f, rad - 2, [&](int x, int y) { return WoodAt(x, y, s, 9); });
  FillRound(*p, tile * 0.6f, tile * 0.6f, s - tile * 0.6f, s - tile * 0.6f, 4, [&](int, int) { return kWoodDark; });
  FillRound(*p, tile * 0.6f + 1.5f, tile * 0.6f + 1.5f, s - tile * 0.6f - 1.5f, s - tile * 0.6f - 1.5f, 3,
            [&](int x, int y) { return Mix(kParchDark, kParch, 0.7f + Hash(x / 2, y / 2, 4) * 0.3f); });
  return One(p);
}

TImageRef MakeDialogButtonSheet(int cap, int h) {
  // Paint one plank three caps wide; its thirds are the left cap, a middle
  // tile (which repeats seamlessly: plain grain) and the right cap.
  auto p = PaintPlank(cap * 3, h);
  return One(p);
}

TImageRef MakeBarFill(int w, int h, int r, int g, int b) {
  auto p = TPixmap::Create(w, h);
  if (!p) return nullptr;
  RGB c{(float)r, (float)g, (float)b};
  FillRound(*p, 0, 0, (float)w, (float)h, std::min(w, h) * 0.5f, [&](int, int y) {
    // A top-to-bottom gradient from 125% to 70% of the colour; channels above 255 are clamped in
    // Blend.
    return Mix(Scale(c, 1.25f), Scale(c, 0.7f), (float)y / h);
  });
  return One(p);
}

TImageRef MakeBarLight(int w, int h) {
  auto p = TPixmap::Create(w, h);
  if (!p) return nullptr;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Alpha peaks at 35% of the height and fades to 0 at the top and at 70%, e.g. 0.8 at y =
      // 0.35h.
      float a = std::clamp(1 - std::fabs(y - h * 0.35f) / (h * 0.35f), 0.0f, 1.0f);
      Blend(*p, x, y, RGB{255, 255, 230}, a * 0.8f);
    }
  return One(p);
}

TImageRef MakeBarBorder(int w, int h) {
  auto p = TPixmap::Create(w, h);
  if (!p) return nullptr;
  // A half-width radius gives a tall border round ends.
  FillRound(*p, 0, 0, (float)w, (float)h, w * 0.5f, [&](int, int) { return kInk; });
  FillRound(*p, 2, 2, w - 2.0f, h - 2.0f, w * 0.5f - 2, [&](int x, int y) { return WoodAt(x, y, h, 2); });
  return One(p);
}

}  // namespace velmora
