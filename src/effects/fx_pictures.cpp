/*
 * Looks pictures up by resource id at most once, keeping each result in a function-local map until
 * ForgetPictures clears it.
 */
#include <map>

#include "effects/effect.h"
#include "effects/fx_draw.h"

namespace velmora::fx {
namespace {
std::map<std::string, TImageRef>& Cache() {
  static std::map<std::string, TImageRef> c;
  return c;
}
}  // namespace

TImageRef Picture(const std::string& id) {
  auto& c = Cache();
  auto it = c.find(id);
  if (it != c.end()) return it->second;
  TImageRef img;
  if (G_EffectResources.Image) img = G_EffectResources.Image(id).image;
  // Misses are cached too, so an id that was unknown, or looked up before a loader was set, stays
  // empty until ForgetPictures.
  c[id] = img;
  return img;
}

void ForgetPictures() { Cache().clear(); }

}  // namespace velmora::fx
