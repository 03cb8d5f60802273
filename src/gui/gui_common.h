// Small helpers shared by the controls: the click sound and listener calls.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics.h"
#include "platform/image.h"
#include "shell/widget.h"

namespace velmora {

// Identifier of the sound every button and link plays when pressed.
inline const char* const SOUND_BT_CLICK_ID = "SOUND_BT_CLICK";

// Plays a sound through the shell's sound hook (nothing when none is set).
// `overlap` 0 leaves an already playing copy alone instead of restarting it.
void GuiPlaySound(const std::string& id, int overlap = 0);

// A control's listener: a weak back-reference, so a control never keeps the
// screen that owns it alive.
using TListenerRef = std::weak_ptr<TWidget>;

// Resources by identifier from the resource manager; none when absent.
TImageRef GuiImage(const std::string& id);
// A font by identifier; the shell's built-in font when it is absent, so text
// always shows.
TImageFontRef GuiFont(const std::string& id);

// True for the shell's built-in font (drawn in the current colour, so
// callers pick a readable ink for it).
bool IsFallbackFont(const TImageFontRef& font);

// Line height of a font (0 for none).
int FontLineHeight(const TImageFontRef& font);

}  // namespace velmora
