// Fuzz target: an effect file is read, then an emitter of it runs for a few
// dozen frames in an effects layer (children and fireworks included) and is
// drawn. Nothing may crash, hang or grow without bound.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "effects/effect.h"
#include "effects/emitter.h"
#include "effects/visuals.h"
#include "platform/services.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int now = 0;
  static TEffectRef helper = [] {
    const char* xml = R"(<e><GenSpeed value="50"/><TimeOut value="100"/><LifeTime min="50" max="100"/></e>)";
    return TEffect::LoadBytes(xml, std::strlen(xml));
  }();
  ResetEffects();
  SetServices({.Now = [] { return now; }});
  G_EffectResources.Effect = [](const std::string& id) { return id == "0" ? TEffectRef() : helper; };

  auto fx = TEffect::LoadBytes(data, size);
  if (!fx) return 0;
  now = 1000;
  TEffectsLayer layer;
  auto e = TEmitter::Create(400, 300, fx, 0);
  layer.AddEmitter(e);
  e->SetIntervals(size % 7, size % 13);
  for (int i = 0; i < 40; ++i) {
    // Frame lengths from the input's first bytes: 1 .. 256 ms, sometimes a long stall.
    int ms = 1 + (size ? data[i % size] : 16);
    if (i == 20) ms = 100000;
    now += ms;
    layer.Update(ms * 0.06f);
    TVisuals::UpdateVisuals(ms * 0.06f);
    layer.Draw();
  }
  layer.Clear();
  ResetEffects();
  return 0;
}
