// TCheckbox: a two-picture check box. A left click released over it toggles
// it and reports CheckBoxChecked(ID, new state) to the listener.
#pragma once

#include "gui/gui_common.h"
#include "platform/image.h"

namespace velmora {

class TCheckbox : public TWidget {
 public:
  TImageRef CheckedImage, UnCheckedImage;
  int Checked = 0;
  TListenerRef Listener;
  int ID = 0;
  int Locked = 0;

  void Draw() override;
  void MouseUp(int button) override;
  // Moves the box, keeping its size.
  void SetPosition(float nx, float ny) override { Resize(nx, ny, _width, _height); }
};

using TCheckboxRef = std::shared_ptr<TCheckbox>;

// A new check box at (x, y) sized to the checked picture. Not added to the
// widget manager.
TCheckboxRef CreateCheckbox(const TImageRef& checkedImage, const TImageRef& uncheckedImage, int checked, float x,
                            float y, int id, const TWidgetRef& listener);

}  // namespace velmora
