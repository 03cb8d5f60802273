// Connects the effects to the resource manager: effect files load as
// resources of kind effect, and effects find their images, strips and
// other effects by identifier through G_ResManager.
#pragma once

namespace velmora {

// Installs G_EffectLoaderHook and G_EffectResources. Call once at start-up
// (before res.xml is loaded); calling it again does no harm.
void InstallEffectResources();

}  // namespace velmora
