/*
 * Moves a floating label by TranslateY x dt and ages it on each update. Draw writes the wrapped
 * text with the colour ramp at its current age and removes the label once its age passes its
 * lifetime. CreateMessageLabel centres the box on the given point and measures the wrapped text
 * height.
 */
#include "gui/message_label.h"

#include "platform/graphics_state.h"
#include "shell/text_wrap.h"

namespace velmora {

void TMessageLabel::Update(float dt) {
  _y += dt * TranslateY;
  PassedTime += dt;
}

void TMessageLabel::Draw() {
  {
    TGraphicsStateGuard guard;
    SetBlend(ALPHA);
    // The ramp's position and length are passed as whole update units.
    if (Color) Color->SetCalcColor((int)PassedTime, (int)Time);
    if (Font) SetImageFont(Font);
    DrawTextWrapped(0.0f, 0.0f, Text, (float)_width, 1, 1);
  }
  // The removal comes after the text is drawn, so the label still shows on its last frame.
  if (PassedTime > Time) {
    // Removal during the draw walk is safe: the manager walks a snapshot.
    TWidgetRef self = shared_from_this();
    G_WidgetManager.RemoveWidget(self);
  }
}

TMessageLabelRef CreateMessageLabel(const std::string& text, float cx, float cy, int width, int height,
                                    const TImageFontRef& font, float drift, float lifetime) {
  auto l = std::make_shared<TMessageLabel>();
  l->Text = text;
  l->Font = font;
  l->TranslateY = drift;
  l->Time = lifetime;
  l->Resize(cx - width / 2.0f, cy - height / 2.0f, width, height);
  {
    TGraphicsStateGuard guard;
    if (font) SetImageFont(font);
    l->Height = DrawTextWrapped(0.0f, 0.0f, text, (float)width, 1, 0);
  }
  return l;
}

}  // namespace velmora
