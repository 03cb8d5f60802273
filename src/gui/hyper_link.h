// THyperLink: a line of text that reacts like a button: it lights up while
// hovered, plays the click sound when pressed and reports DePress(ID) when
// released over it.
#pragma once

#include <string>

#include "gui/gui_common.h"
#include "platform/color.h"

namespace velmora {

class THyperLink : public TWidget {
 public:
  std::string Text;
  // Ink on parchment, warming to red-brown under the pointer; a link on
  // wood or on a scene sets cream and highlight instead.
  TColorRef NormalColor = NewColor(0x4A, 0x35, 0x20);
  TColorRef OverColor = NewColor(0xA0, 0x46, 0x1E);
  TImageFontRef Font;
  TListenerRef Listener;
  int ID = 0;
  int IsDown = 0;

  void Draw() override;
  void MouseDown(int button) override;
  void MouseUp(int button) override;
};

using THyperLinkRef = std::shared_ptr<THyperLink>;

// A new link; the owner sizes and places it. Not added to the manager.
THyperLinkRef CreateHyperLink(const std::string& text, const TImageFontRef& font, int id,
                              const TWidgetRef& listener);

}  // namespace velmora
