// Cost of a frame of particles: update and draw with the software renderer,
// and the update alone, for 1,000, 5,000 and 20,000 live particles.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "effects/effect.h"
#include "effects/emitter.h"
#include "effects/fx_random.h"
#include "effects/visuals.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/services.h"

namespace velmora {
namespace {

// This is the clock the effects read through SetServices. It starts at 1000 and advances 16 per
// iteration, which is about one 60 Hz frame.
int g_now = 1000;

bool OpenDisplay() {
  // The static initialiser runs once per process, so every size of BM_UpdateAndDraw shares one
  // display. A failure is remembered and never retried.
  static bool open = [] {
    // The last argument 0 means an SDL_VIDEODRIVER already set in the environment is kept.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SetHeadless(true);
    SetGraphicsDriver(TDriver::SOFTWARE);
    return Graphics(800, 600, 0, 0);
  }();
  return open;
}

// An emitter holding n live particles spread over the canvas, moving,
// turning and fading, drawn with a small additive picture.
TEmitterRef MakeCloud(int n) {
  // Effect state is reset for each cloud so an earlier cloud does not carry over. The clock
  // service is then bound to g_now.
  ResetEffects();
  SetServices({.Now = [] { return g_now; }});
  // A lifetime of 100000000 means no particle expires during a run, so the live count stays at n.
  const char* xml = R"(<e><GenSpeed value="0"/><LifeTime min="100000000" max="100000000"/>
    <Image blend="4"/><Alpha start="1" end="0"/><Red start="255" End="120"/><Green start="200" End="80"/>
    <Blue start="120" End="40"/></e>)";
  auto fx = TEffect::LoadBytes(xml, std::char_traits<char>::length(xml));
  // The picture is created once and shared by every cloud and every particle.
  static TImageRef img;
  if (!img) {
    img = TImage::Create(16, 16, 1);
    if (img) {
      if (auto px = img->Lock(0)) px->Fill(0xC0FFFFFF);
      img->Unlock(0);
      img->MidHandle();
    }
  }
  auto e = TEmitter::Create(0, 0, fx, 0);
  // A fixed seed gives the same cloud, positions and speeds on every run.
  SeedEffectsRandom(7);
  // Reserving n slots avoids reallocating while the n particles are pushed.
  e->Particles.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    TParticle p;
    p.x = FxRnd(0, 800);
    p.y = FxRnd(0, 600);
    p.Speed = FxRnd(0.2f, 1.0f);
    p.Dir = FxRnd(0, 360);
    p.GravitationY = 0.0001f;
    p.angleSpeed = FxRnd(-2, 2);
    p.StartScale = 1;
    p.EndScale = 0.5f;
    p.Lifetime = 100000000;
    p.TimeStart = g_now;
    p.Image = img;
    p.Color = fx->Color;
    e->Particles.push_back(std::move(p));
  }
  return e;
}

void BM_Update(benchmark::State& state) {
  auto e = MakeCloud(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    g_now += 16;
    e->Update(1.0f, g_now);
    benchmark::DoNotOptimize(e->Particles.data());
  }
  // This reports the count after the loop; because nothing expires, it should still equal n.
  state.counters["particles"] = static_cast<double>(e->Particles.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UpdateAndDraw(benchmark::State& state) {
  if (!OpenDisplay()) {
    state.SkipWithError("no display");
    return;
  }
  auto e = MakeCloud(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    g_now += 16;
    e->Update(1.0f, g_now);
    Cls();
    e->Draw(1.0f);
    Flip();
  }
  state.counters["particles"] = static_cast<double>(e->Particles.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Update)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAndDraw)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
