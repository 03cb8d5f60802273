// Internal to the platform library: the live display and the drawing state
// shared by the display, drawing-state, batching, primitive, image, texture
// cache, read-back and input modules. Not for other subsystems.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/pixmap.h"

namespace velmora {

// Per-image texture cache for one display generation.
struct TImageTextures {
  unsigned gen = 0;                  // display generation the textures belong to
  std::vector<SDL_Texture*> tex;     // one per frame
  std::vector<SDL_Texture*> mask;    // thresholded copies for MASK drawing
  std::vector<int> maskThreshold;    // alpha byte threshold of each mask copy
  void Release();                    // destroys textures of the live generation
};

namespace plat {

struct TDisplay {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* canvas = nullptr;
  SDL_Texture* white = nullptr;
  unsigned gen = 1;  // bumped whenever the renderer goes away
  int canvasW = 800, canvasH = 600;
  int presentX = 0, presentY = 0, presentW = 800, presentH = 600;
  bool fullscreen = false;
  bool software = false;  // SDL's software renderer is in use
};

TDisplay& Display();
// Recomputes the aspect-fit rectangle from the window's drawable size.
void UpdatePresentRect();
// Called by the input module on window events.
void OnWindowResized();

// The drawing state every draw reads.
struct TDrawState {
  int r = 255, g = 255, b = 255;
  float alpha = 1;
  int blend = ALPHA;
  float sx = 1, sy = 1, rot = 0;
  float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
  float ox = 0, oy = 0, hx = 0, hy = 0;
  int vx = 0, vy = 0, vw = 800, vh = 600;
  bool vpFull = true;  // the viewport follows the canvas size
  float lineW = 1;
  TImageFontRef font;
  int clsR = 0, clsG = 0, clsB = 0;
  int maskR = 255, maskG = 0, maskB = 255;
};

// Everything the drawing files share: the state, the display, the batch
// buffers and the scratch space of polygons and mask copies. CloseGraphics
// gives the buffers back.
struct TRenderState {
  TDrawState state;
  TDisplay display;
  bool headless = false;
  TDriver driver = TDriver::DEFAULT;
  std::string error;
  bool videoInit = false;
  TDrawStats stats;
  // The clip rectangle last given to SDL; reapplied after target switches.
  bool clipValid = false;
  bool clipNull = true;
  SDL_Rect clipApplied{0, 0, 0, 0};
  // Reused vertex and index buffers: no allocation per draw once warm.
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  // Scratch: fan indices, polygon corners, the thresholded copy of a frame.
  std::vector<int> fan;
  std::vector<float> polyX, polyY, polyU, polyV;
  TPixmap maskCopy{1, 1};
  // Drops the batch buffers and the scratch space.
  void ReleaseBuffers();
};
extern TRenderState g_render;

inline Uint8 ClampByte(int v) { return (Uint8)(v < 0 ? 0 : v > 255 ? 255 : v); }
inline Uint8 AlphaByte(float a) {
  float v = a * 255.0f + 0.5f;
  return (Uint8)(v < 0 ? 0 : v > 255 ? 255 : (int)v);
}

// --- batching (render_batch.cpp) ---
// Sets the clip for the next draw; false when nothing may be drawn.
bool PrepareClip();
SDL_BlendMode SdlBlend(int blend);
// The vertex colour for the current state.
SDL_Color VertexColor(bool maskCopy);
void EnsureQuadIndices(size_t quads);
// Appends one quad: local corners (lx0, ly0)-(lx1, ly1) relative to the
// drawing position (px, py), through the state matrix, then the origin.
inline void PushQuad(float lx0, float ly0, float lx1, float ly1, float px, float py, float u0,
                     float v0, float u1, float v1, SDL_Color c) {
  const auto& s = g_render.state;
  float bx = px + s.ox, by = py + s.oy;
  float xs[4] = {lx0, lx1, lx1, lx0};
  float ys[4] = {ly0, ly0, ly1, ly1};
  float us[4] = {u0, u1, u1, u0};
  float vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    SDL_Vertex v;
    v.position.x = xs[i] * s.m00 + ys[i] * s.m01 + bx;
    v.position.y = xs[i] * s.m10 + ys[i] * s.m11 + by;
    v.color = c;
    v.tex_coord.x = us[i];
    v.tex_coord.y = vs[i];
    g_render.verts.push_back(v);
  }
}
// `exact`: every quad maps texels one to one (no scaling).
void Submit(SDL_Texture* tex, SDL_BlendMode mode, const int* idx, int nidx, bool exact = true);
void SubmitQuads(SDL_Texture* tex, SDL_BlendMode mode, bool exact = true);
// True when the state draws texels one to one (no scale, no rotation).
bool UnitMatrix();
// Mode and colour for an untextured primitive; false when nothing is drawn.
bool PrimitiveMode(SDL_BlendMode& mode, SDL_Color& c);
// Draws a fan whose points are given relative to the drawing position
// (px, py) (already minus the handle) with texture coordinates.
void SubmitFan(SDL_Texture* tex, SDL_BlendMode mode, const float* lx, const float* ly, const float* u,
               const float* v, int n, float px, float py, SDL_Color c);

// --- texture cache (texture_cache.cpp) ---
// The texture of a frame for the live display (uploading when needed).
// `maskThreshold` >= 0 asks for the copy whose texels with alpha below it are
// transparent and the rest opaque.
SDL_Texture* FrameTexture(const TImage& img, int frame, int maskThreshold);
inline bool ValidFrame(const TImageRef& img, int frame) {
  return img && frame >= 0 && frame < img->Frames() && img->Width() > 0 && img->Height() > 0;
}

}  // namespace plat
}  // namespace velmora
