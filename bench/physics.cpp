// Cost of one physics step: box bodies piled in a container, the
// straightforward loops against the broad phase.
//
//   bench_physics                 all sizes, both ways
//   bench_physics --benchmark_filter=Step/400
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "physics/phys_shapes.h"

using namespace velmora;

namespace {

// N boxes dropped in five rows into a container as wide as it takes, then
// left to settle, so the step measured is one of a resting pile whose depth
// (and so the work per body) does not change with N.
std::unique_ptr<TPhysEngine> Pile(int n, bool broad) {
  auto e = std::make_unique<TPhysEngine>();
  e->ClearWorld();
  e->UseBroadPhase = broad;
  const int cols = (n + 4) / 5;
  const float pitch = 100;
  const float width = cols * pitch + 20;
  MakeContainer(e.get(), 0, 0, width, 40000);
  for (int i = 0; i < n; ++i) {
    const int c = i % cols, r = i / cols;
    MakeBoxBody(e.get(), 60 + c * pitch + (r % 2) * 6, -60 - r * 110.0f);
  }
  for (int i = 0; i < 400; ++i) e->Update(1);
  return e;
}

void Step(benchmark::State& state) {
  const int n = (int)state.range(0);
  const bool broad = state.range(1) != 0;
  auto e = Pile(n, broad);
  for (auto _ : state) e->Update(1);
  state.SetLabel(broad ? "broad phase" : "straightforward");
  state.counters["bodies"] = n;
  state.counters["particles"] = (double)e->Particles.Count();
}

}  // namespace

BENCHMARK(Step)
    ->ArgsProduct({{50, 100, 200, 400, 800}, {0, 1}})
    ->ArgNames({"bodies", "broad"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

BENCHMARK_MAIN();
