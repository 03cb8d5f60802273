/*
 * Holds the hooks the menus install and resolves GUI text. A non-empty answer from G_GuiTextHook
 * wins; otherwise the loaded string table G_StringDat is read, and an empty table entry gives the
 * caller's fallback.
 */
#include "gui/gui_hooks.h"

#include "content/text_tables.h"

namespace velmora {

std::function<void()> G_OpenPlayerListHook;
std::function<bool(const std::string&)> G_ProfileExistsHook;
std::function<void(const std::string&)> G_NewProfileHook;
std::function<void()> G_NameBoxClosedHook;
std::function<std::string(int)> G_GuiTextHook;

std::string GuiText(int n, const std::string& fallback) {
  if (G_GuiTextHook) {
    std::string t = G_GuiTextHook(n);
    if (!t.empty()) return t;
  }
  // Also reached when the hook is set but returns an empty string for this number.
  const std::string& t = TableText(G_StringDat, n);
  return t.empty() ? fallback : t;
}

void ResetGuiHooks() {
  G_OpenPlayerListHook = nullptr;
  G_ProfileExistsHook = nullptr;
  G_NewProfileHook = nullptr;
  G_NameBoxClosedHook = nullptr;
  G_GuiTextHook = nullptr;
}

}  // namespace velmora
