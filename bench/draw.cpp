// Drawing speed: frames per second for 2,000 rotated, tinted 64x64 sprites
// on the 800x600 canvas, per renderer available without a screen.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/random.h"

using namespace velmora;

namespace {

struct Sprite {
  float x, y, rot;
  int r, g, b;
};

TImageRef MakeBall() {
  auto img = TImage::Create(64, 64, 1, IMAGEFLAG_FILTERED);
  auto pm = img->Lock(0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float dx = x - 31.5f, dy = y - 31.5f;
      float d = std::sqrt(dx * dx + dy * dy);
      int a = d < 30 ? 255 : d < 32 ? (int)((32 - d) * 127) : 0;
      pm->WritePixel(x, y, PackARGB(a, 255, 255 - x * 2, 255 - y * 3));
    }
  img->Unlock(0);
  img->MidHandle();
  return img;
}

// Opens the display for one renderer; false (with a reason) when it does not open.
bool OpenFor(const char* videoDriver, TDriver renderDriver, const char* want, std::string& why) {
  QuitGraphics();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriver);
  SetHeadless(false);
  SetGraphicsDriver(renderDriver);
  if (!Graphics(800, 600)) {
    why = GraphicsError();
    return false;
  }
  if (RendererName() != want) {
    why = std::string("renderer ") + want + " did not open (got " + RendererName() + ")";
    return false;
  }
  return true;
}

void DrawSprites(benchmark::State& state, const char* videoDriver, TDriver renderDriver,
                 const char* want, bool rotate = true) {
  std::string why;
  if (!OpenFor(videoDriver, renderDriver, want, why)) {
    state.SkipWithError(why.c_str());
    QuitGraphics();
    return;
  }
  auto ball = MakeBall();
  SeedRnd(7);
  std::vector<Sprite> sprites(2000);
  for (auto& s : sprites) s = {RndF(0, 800), RndF(0, 600), RndF(0, 360), Rand(64, 255), Rand(64, 255), Rand(64, 255)};
  SetBlend(ALPHA);
  SetAlpha(0.8f);
  int frame = 0;
  for (auto _ : state) {
    SetClsColor(20, 30, 40);
    Cls();
    for (auto& s : sprites) {
      if (rotate) SetRotation(s.rot + frame);
      SetColor(s.r, s.g, s.b);
      DrawImage(ball, s.x, s.y);
    }
    Flip();
    // Read one pixel so the frame is really finished before the clock stops.
    benchmark::DoNotOptimize(ReadCanvasPixel(400, 300));
    ++frame;
  }
  state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  state.SetLabel(RendererName());
  ResetDrawState();
  QuitGraphics();
}

void BM_Sprites2000_Software(benchmark::State& state) {
  DrawSprites(state, "dummy", TDriver::SOFTWARE, "software");
}
// For comparison: the same sprites upright (the software renderer then
// copies rectangles instead of filling triangles).
void BM_Sprites2000_Software_Upright(benchmark::State& state) {
  DrawSprites(state, "dummy", TDriver::SOFTWARE, "software", false);
}
void BM_Sprites2000_OpenGL_Offscreen(benchmark::State& state) {
  DrawSprites(state, "offscreen", TDriver::OPENGL, "opengl");
}

}  // namespace

BENCHMARK(BM_Sprites2000_Software)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_Sprites2000_Software_Upright)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_Sprites2000_OpenGL_Offscreen)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

BENCHMARK_MAIN();
