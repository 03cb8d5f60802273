// How the program wires the layers below the shell to itself: the services
// (clock, sound, log, message box, random stream), the effects' view of the
// display and frame rate, and the look-ups through the resource manager.
#include "content/anim_image.h"
#include "content/bm_font.h"
#include "content/log.h"
#include "content/res_manager.h"
#include "content/text_tables.h"
#include "effects/effect_resources.h"
#include "effects/effects_env.h"
#include "platform/random.h"
#include "platform/services.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/sound.h"
#include "shell/test_mode.h"

namespace velmora {

void InstallShellServices() {
  G_EffectsEnv.AverageFps = [] { return float(G_FPSCounter.averageFPS); };
  G_EffectsEnv.TargetFps = [] { return G_FrameSync.TargetFPS; };
  G_EffectsEnv.VirtualWidth = [] { return G_VirtualWidth; };
  G_EffectsEnv.VirtualHeight = [] { return G_VirtualHeight; };
  G_EffectsEnv.CanvasOffsetX = [] { return G_CanvasOffsetX; };
  // The services of every layer: the game clock, the mixer, the event log
  // (every message box is written to it too) and the seeded generator.
  SetServices({
      .Now = [] { return G_Now; },
      .PlaySound = [](const std::string& id, float offset, int overlap) { PlaySound(id, offset, overlap); },
      .Log = [](const std::string& text) { LogWrite(text, LOG_ERROR); },
      .MessageBox =
          [](const std::string& title, const std::string& text) {
            LogWrite(title + ": " + text, LOG_ERROR);
            NativeMessageBox(title, text);
          },
      .Random = BuiltInRandom,
  });
  // Effect files load as resources of kind effect.
  InstallEffectResources();
  // Look-ups through the resource manager; unknown identifiers give none.
  G_SoundLookupHook = [](const std::string& id) -> TSoundRef {
    return G_ResManager && !G_ResManager->Resources.Empty() ? G_ResManager->GetSound(id) : nullptr;
  };
  G_MusicLookupHook = [](const std::string& id) -> std::string {
    return G_ResManager && !G_ResManager->Resources.Empty() ? G_ResManager->GetMusic(id) : std::string();
  };
  G_CursorLookupHook = [](const std::string& name) {
    TCursorPicture pic;
    if (!G_ResManager || G_ResManager->Resources.Empty() || name.empty()) return pic;
    TResRef res = G_ResManager->GetRes(name);
    if (!res) return pic;
    if (res->Kind() == TResKind::IMAGE) {
      pic.image = G_ResManager->GetImage(name);
    } else if (res->Kind() == TResKind::ANIMIMAGE) {
      if (TAnimImageRef anim = TAnimImage::Load2(name, -1)) {
        pic.update = [anim](float) { anim->Update(); };
        pic.draw = [anim](float x, float y) { anim->Draw(x, y); };
      }
    }
    return pic;
  };
  G_PauseFontHook = []() -> TImageFontRef {
    return G_ResManager && !G_ResManager->Resources.Empty() ? G_ResManager->GetBMFont("FONT_HI") : nullptr;
  };
  G_PauseTextHook = []() -> std::string {
    const std::string& t = TableText(G_StringDat, 44);
    return t.empty() ? std::string("Paused") : t;
  };
}

}  // namespace velmora
