/*
 * Thin hooks from the controls to the shell. Sounds go to the sound service, images and fonts come
 * from the global resource manager, the shell's default font stands in for a missing font, and
 * line height is the height of a capital A.
 */
#include "gui/gui_common.h"

#include "content/bm_font.h"
#include "content/res_manager.h"
#include "shell/globals.h"
#include "shell/simple_font.h"
#include "platform/services.h"

namespace velmora {

void GuiPlaySound(const std::string& id, int overlap) {
  ServicePlaySound(id, 0.0f, overlap);
}

TImageRef GuiImage(const std::string& id) {
  if (!G_ResManager) return nullptr;
  return G_ResManager->GetImage(id);
}

TImageFontRef GuiFont(const std::string& id) {
  TImageFontRef f;
  if (G_ResManager) f = G_ResManager->GetBMFont(id);
  return f ? f : DefaultShellFont();
}

bool IsFallbackFont(const TImageFontRef& font) { return font && font == DefaultShellFont(); }

int FontLineHeight(const TImageFontRef& font) {
  if (!font) return 0;
  return (int)font->StringHeight("A");
}

}  // namespace velmora
