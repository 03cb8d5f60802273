// TListbox: a column of text rows, one of them selected. A left press on a
// row selects it; rows beyond the control's height are reached by scrolling
// (mouse wheel over the list, or Scroll).
#pragma once

#include <string>
#include <vector>

#include "gui/gui_common.h"
#include "platform/image.h"

namespace velmora {

class TListbox : public TWidget {
 public:
  TImageFontRef Font;
  std::vector<std::string> List;  // the rows
  int Selected = 1;               // 1-based selected row
  TImageRef Selector;             // optional marker of the selected row (centred handle)
  int TopRow = 1;                 // first row shown (1 until scrolled)

  // Row height: the font's line height x 0.8 (0 without a font).
  float RowHeight() const;
  // Rows that fit in the control's height (at least 1).
  int VisibleRows() const;
  // Scrolls by `rows` (positive: down), kept within the list.
  void Scroll(int rows);
  // Makes sure row `row` is shown.
  void ScrollTo(int row);

  void Update(float dt) override;
  void Draw() override;
  void MouseDown(int button) override;
  void AddedToManager() override;
  void RemovedFromManager() override;

  // The selected string, "" if none.
  std::string GetSelected() const { return Get(Selected); }
  // The i-th string (1-based), "" out of range.
  std::string Get(int i) const;
};

using TListboxRef = std::shared_ptr<TListbox>;

}  // namespace velmora
