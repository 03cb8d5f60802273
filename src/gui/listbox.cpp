/*
 * Lays out the rows at 0.8 of the font's line height from TopRow downward and marks the selected
 * row with the selector picture or a faint rectangle. Wheel turns and left presses are mapped onto
 * TopRow and Selected, both of which are 1-based.
 */
#include "gui/listbox.h"

#include <algorithm>

#include "platform/graphics_state.h"
#include "platform/input.h"
#include "shell/mouse.h"

namespace velmora {

float TListbox::RowHeight() const { return FontLineHeight(Font) * 0.8f; }

int TListbox::VisibleRows() const {
  const float r = RowHeight();
  if (r <= 0) return 1;
  return std::max(1, (int)(_height / r));
}

void TListbox::Scroll(int rows) {
  // The largest top row puts the last row on the bottom line. For example, 10 rows with 4 visible
  // gives maxTop 7; a list shorter than the view keeps TopRow at 1.
  const int maxTop = std::max(1, (int)List.size() - VisibleRows() + 1);
  TopRow = std::clamp(TopRow + rows, 1, maxTop);
}

void TListbox::ScrollTo(int row) {
  if (row < TopRow)
    Scroll(row - TopRow);
  else if (row >= TopRow + VisibleRows())
    Scroll(row - (TopRow + VisibleRows() - 1));
}

void TListbox::Update(float dt) {
  if (IsOver) {
    const int z = MouseZ();
    // A positive wheel value scrolls toward the first row.
    if (z != 0) Scroll(-z);
  }
}

void TListbox::Draw() {
  TGraphicsStateGuard guard;
  if (Font) SetImageFont(Font);
  if (IsFallbackFont(Font)) SetColor(0x4A, 0x35, 0x20);
  const float r = RowHeight();
  if (r <= 0) return;
  const float cx = _width / 2.0f;
  float y = 0;
  for (int i = TopRow; i <= (int)List.size() && y < _height; ++i, y += r) {
    if (i == Selected) {
      if (!Selector) {
        TGraphicsStateGuard inner;
        SetAlpha(0.2f);
        DrawRect(0, y, (float)_width, r);
      } else {
        DrawImage(Selector, cx, y + r / 2 + 4);
      }
    }
    const std::string& s = List[i - 1];
    DrawText(s, (float)(int)(cx - (int)TextWidth(s) / 2), y);
  }
}

void TListbox::MouseDown(int button) {
  if (button != 1) return;
  const float r = RowHeight();
  if (r <= 0) return;  // no font: no rows to pick
  // The row under the pointer is computed like this: with TopRow 3, r 20 and the pointer 45 below
  // the top, (int)(2.25 + 1) = 3, giving row 3 - 1 + 3 = 5.
  const int row = TopRow - 1 + (int)((G_Mouse.y - _y) / r + 1);
  if (row >= 1 && row <= (int)List.size()) Selected = row;
}

void TListbox::AddedToManager() {}

void TListbox::RemovedFromManager() {
  List.clear();
  Font.reset();
  Selector.reset();
}

std::string TListbox::Get(int i) const {
  if (i < 1 || i > (int)List.size()) return "";
  return List[i - 1];
}

}  // namespace velmora
