// TDialogButton: a button of any width made from a three-frame picture (left
// cap, middle tile, right cap); the middle tile repeats across the width.
#pragma once

#include "gui/button_widget.h"

namespace velmora {

class TDialogButton : public TButtonWidget {
 public:
  TImageRef Image;  // three frames: left cap, middle tile, right cap

  TDialogButton() {
    TranslateX = 1;
    TranslateY = 1;
  }
  // Cuts the picture into three frames of (width / 3) x height. A picture
  // narrower than three pixels gives no frames.
  void SetImage(const TImageRef& image);
  // The width is rounded down to a whole number of cap widths.
  void Resize(float nx, float ny, int width, int height) override;
  void Draw() override;
  // Width of one cap (0 without a picture).
  int CapWidth() const { return Image ? Image->Width() : 0; }
};

using TDialogButtonRef = std::shared_ptr<TDialogButton>;

// A new dialog button at (x, y) of width x the picture's height, with its
// caption, id and listener. Not added to the widget manager.
TDialogButtonRef CreateDialogButton(int id, const TImageRef& image, const TWidgetRef& listener, float x = 0,
                                    float y = 0, int width = 0, const std::string& label = "",
                                    const TImageFontRef& font = nullptr);

}  // namespace velmora
