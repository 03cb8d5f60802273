// TWindow and TDialog: a framed window of the control set. Its frame is a
// 3 x 3 sheet of tiles (corners, edges, centre) stretched by tiling to any
// size, with optional ornaments on the edges, a header line and wrapped
// text lines. Controls placed in it keep their offsets (TWidget x, y) and
// move with it; it can be dragged by its body while Movable.
#pragma once

#include <string>

#include "core/vector.h"
#include "gui/gui_common.h"
#include "platform/color.h"
#include "platform/image.h"

namespace velmora {

class TWindow : public TWidget {
 public:
  std::string id;
};

class TDialog : public TWindow {
 public:
  TImageRef Image;  // nine frames cut row by row from a 3 x 3 sheet
  int IsDown = 0;
  int Tile_Width = 0, Tile_Height = 0;
  TImageRef Tile_Up, Tile_Down, Tile_Left, Tile_Right;  // optional edge ornaments
  int Tile_UpW = 0, Tile_DownW = 0, Tile_LeftH = 0, Tile_RightH = 0;
  std::string mDialogHeader;
  std::string mDialogLines;
  TRect mContentInsets;  // left (x), top (y), right (width), bottom (height)
  TImageFontRef HEADER_FONT, LINES_FONT;
  TColorRef COLOR_HEADER = NewColor(255, 244, 214);
  TColorRef COLOR_LINES = NewColor(255, 255, 255);
  int Movable = 1;

  // Cuts the sheet into nine tiles of (width / 3) x (height / 3).
  void SetImage(const TImageRef& sheet);
  // Sets an ornament (0 up, 1 down, 2 left, 3 right) and its size.
  void SetOrnament(int edge, const TImageRef& image);
  // Adds a control at (ox, oy) inside the dialog; it is added to the widget
  // manager now when the dialog is there, else when the dialog is added.
  void AddChild(const TWidgetRef& w, int ox, int oy);
  // Height that fits the header and the lines at this width.
  int GetPreferredHeight(int width);
  // Centres the dialog on the screen.
  void CenterToScreen();

  void Resize(float nx, float ny, int width, int height) override;
  void Update(float dt) override;
  void Draw() override;
  void AddedToManager() override;
  void RemovedFromManager() override;
  void MouseDown(int button) override;
  void MouseUp(int button) override;
  void MouseMove(int dx, int dy) override;

 private:
  void PlaceChildren();
  void DrawFrame();
};

using TDialogRef = std::shared_ptr<TDialog>;

}  // namespace velmora
