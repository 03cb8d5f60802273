// Calls the content layer makes to the layers above it (and the two seams
// tests use). Each is installed once; left empty, the caller takes its plain
// path.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/stream.h"
#include "platform/image.h"

namespace velmora {

class TEffect;

// Builds an effect from its file (stream, path -> the effect or none).
// Installed by the effects subsystem (InstallEffectResources, at start-up);
// empty, effect resources load as none.
extern std::function<std::shared_ptr<TEffect>(const TStreamRef& stream, const std::string& path)>
    G_EffectLoaderHook;
// Receives the "Not found <id>" lines of resource look-ups. Installed by the
// automatic player (bot.cpp) to count them; empty, the line goes to stdout.
extern std::function<void(const std::string& line)> G_ResNotFoundHook;
// Loads a font page. Installed only by tests and fuzzing (pages without
// image files); empty, LoadImage2 loads it.
extern std::function<TImageRef(const std::string& path, int flags)> G_FontPageLoaderHook;

}  // namespace velmora
