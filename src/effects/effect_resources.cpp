/*
 * Connects effects to the resource manager by installing the loader hook, which parses effect
 * streams with TEffect::Load, and two lookups that resolve identifiers through G_ResManager.
 */
#include "effects/effect_resources.h"

#include "content/res_manager.h"
#include "effects/effect.h"

namespace velmora {

void InstallEffectResources() {
  G_EffectLoaderHook = [](const TStreamRef& stream, const std::string&) -> TEffectRef {
    return TEffect::Load(stream);
  };
  G_EffectResources.Image = [](const std::string& id) -> TEffectImage {
    if (!G_ResManager) return {};
    // An animation resource that holds an image takes priority and is flagged as a strip;
    // otherwise the plain image is returned with the strip flag off.
    if (auto strip = G_ResManager->GetAnimRes(id)) {
      if (auto* img = std::get_if<TImageRef>(&strip->Data)) return TEffectImage{*img, true, id};
    }
    return TEffectImage{G_ResManager->GetImage(id), false, id};
  };
  G_EffectResources.Effect = [](const std::string& id) -> TEffectRef {
    return G_ResManager ? G_ResManager->GetEffect(id) : nullptr;
  };
}

}  // namespace velmora
