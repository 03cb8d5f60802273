/*
 * Draws a text link in the hover or normal colour and turns a press followed by a release over it
 * into DePress(ID) on its listener. The click sound plays once per press.
 */
#include "gui/hyper_link.h"

#include "platform/graphics_state.h"
#include "shell/text_wrap.h"

namespace velmora {

void THyperLink::Draw() {
  TGraphicsStateGuard guard;
  SetScale(1, 1);
  if (Font) SetImageFont(Font);
  const TColorRef& c = IsOver ? OverColor : NormalColor;
  if (c) c->Set();
  DrawTextWrapped(0.0f, 0.0f, Text, (float)_width, 1, 1);
}

void THyperLink::MouseDown(int button) {
  // IsDown stops repeated press events from sounding again before the release clears it.
  if (IsDown) return;
  GuiPlaySound(SOUND_BT_CLICK_ID, 0);
  IsDown = 1;
}

void THyperLink::MouseUp(int button) {
  if (IsOver) {
    // The listener is held weakly: if it has gone, the release reports nothing.
    if (auto l = Listener.lock()) l->DePress(ID);
  }
  // Cleared on every release, also one off the link, so the next press
  // sounds again.
  IsDown = 0;
}

THyperLinkRef CreateHyperLink(const std::string& text, const TImageFontRef& font, int id,
                              const TWidgetRef& listener) {
  auto l = std::make_shared<THyperLink>();
  l->Text = text;
  l->Font = font;
  l->ID = id;
  l->Listener = listener;
  return l;
}

}  // namespace velmora
