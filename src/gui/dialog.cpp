/*
 * Draws and manages a framed dialog. SetImage cuts a 3 x 3 sheet into nine tiles, DrawFrame
 * repeats them over the centre, edges and corners while clipping each band through the viewport,
 * and Draw adds a centred header and wrapped lines. Children keep their offsets in their own x and
 * y, and PlaceChildren rebuilds their positions on every Resize and Update, so a drag carries them
 * along. Children enter and leave the global widget manager together with the dialog.
 */
#include "gui/dialog.h"

#include <algorithm>

#include "platform/graphics_state.h"
#include "shell/globals.h"
#include "shell/text_wrap.h"

namespace velmora {

void TDialog::SetImage(const TImageRef& sheet) {
  Image.reset();
  Tile_Width = Tile_Height = 0;
  if (!sheet) return;
  const TPixmap* src = sheet->Pixmap(0);
  // E.g. a 96 x 96 sheet gives nine 32 x 32 tiles from its first frame. A side under 3 pixels
  // gives none, and the tile sizes then stay 0, so DrawFrame draws nothing.
  const int tw = sheet->Width() / 3, th = sheet->Height() / 3;
  if (!src || tw <= 0 || th <= 0) return;
  Image = TImage::FromPixmapStrip(*src, tw, th, 0, 9, sheet->Flags());
  if (Image) {
    Tile_Width = tw;
    Tile_Height = th;
  }
}

void TDialog::SetOrnament(int edge, const TImageRef& image) {
  const int w = image ? image->Width() : 0, h = image ? image->Height() : 0;
  switch (edge) {
    case 0: Tile_Up = image; Tile_UpW = w; break;
    case 1: Tile_Down = image; Tile_DownW = w; break;
    case 2: Tile_Left = image; Tile_LeftH = h; break;
    case 3: Tile_Right = image; Tile_RightH = h; break;
    default: break;
  }
}

void TDialog::AddChild(const TWidgetRef& w, int ox, int oy) {
  if (!w) return;
  w->x = ox;
  w->y = oy;
  Widgets.AddLast(w);
  w->SetPosition(_x + ox, _y + oy);
  // The child is registered now only while the dialog is in the manager, and never twice;
  // otherwise AddedToManager adds it later.
  if (G_WidgetManager.Contains(this) && !G_WidgetManager.Contains(w.get())) G_WidgetManager.AddWidget(w);
}

int TDialog::GetPreferredHeight(int width) {
  int h = (int)(mContentInsets.y + mContentInsets.height);
  TGraphicsStateGuard guard;
  if (!mDialogHeader.empty()) h += FontLineHeight(HEADER_FONT);
  if (!mDialogLines.empty()) {
    if (LINES_FONT) SetImageFont(LINES_FONT);
    // The text is measured 4 pixels narrower than Draw wraps it, with 10 pixels added below the
    // text.
    const float inner = width - mContentInsets.x - mContentInsets.width - 4;
    h += DrawTextWrapped(0.0f, 0.0f, mDialogLines, inner, 1, 0) + 10;
  }
  return h;
}

void TDialog::CenterToScreen() {
  SetPosition((float)(G_VirtualCentreX - _width / 2), (float)(G_VirtualCentreY - _height / 2));
}

void TDialog::PlaceChildren() {
  for (auto it = Widgets.begin(); it.Valid(); it.Next()) it->SetPosition(_x + it->x, _y + it->y);
}

void TDialog::Resize(float nx, float ny, int width, int height) {
  TWindow::Resize(nx, ny, width, height);
  PlaceChildren();
}

void TDialog::Update(float dt) { PlaceChildren(); }

void TDialog::DrawFrame() {
  if (!Image || Tile_Width <= 0 || Tile_Height <= 0) return;
  const int tw = Tile_Width, th = Tile_Height, w = _width, h = _height;
  // A corner cell is one tile, or half the dialog when it is smaller than
  // three tiles.
  const int cw = w < 3 * tw ? w / 2 : tw;
  // E.g. a height of 50 with 32-pixel tiles gives 25-pixel corner rows and an empty middle band,
  // which band skips.
  const int ch = h < 3 * th ? h / 2 : th;
  int vx, vy, vw, vh;
  // The caller's viewport is saved so every band and corner clips to its intersection with it,
  // then restored.
  GetViewport(vx, vy, vw, vh);
  const int ox = (int)_x, oy = (int)_y;
  // Draws tile f repeatedly over the local band (bx, by, bw, bh), clipped to it.
  auto band = [&](int f, int bx, int by, int bw, int bh) {
    if (bw <= 0 || bh <= 0) return;
    const int l = std::max(vx, ox + bx), t = std::max(vy, oy + by);
    const int r = std::min(vx + vw, ox + bx + bw), b = std::min(vy + vh, oy + by + bh);
    if (r <= l || b <= t) return;
    SetViewport(l, t, r - l, b - t);
    // Whole tiles start at the band's origin; the last one overhangs and the viewport cuts it off.
    for (int y = by; y < by + bh; y += th)
      for (int x = bx; x < bx + bw; x += tw) DrawImage(Image, (float)x, (float)y, f);
  };
  // Frames are numbered row by row, so 4 is the centre and 1, 7, 3, 5 are the middles of the top,
  // bottom, left and right edges.
  band(4, cw, ch, w - 2 * cw, h - 2 * ch);  // centre
  band(1, cw, 0, w - 2 * cw, ch);           // top
  band(7, cw, h - ch, w - 2 * cw, ch);      // bottom
  band(3, 0, ch, cw, h - 2 * ch);           // left
  band(5, w - cw, ch, cw, h - 2 * ch);      // right
  // Corners, each drawn from its own corner of the cell.
  auto corner = [&](int f, int bx, int by, float dx, float dy) {
    const int l = std::max(vx, ox + bx), t = std::max(vy, oy + by);
    const int r = std::min(vx + vw, ox + bx + cw), b = std::min(vy + vh, oy + by + ch);
    if (r <= l || b <= t) return;
    SetViewport(l, t, r - l, b - t);
    DrawImage(Image, dx, dy, f);
  };
  corner(0, 0, 0, 0, 0);
  // Right and bottom corners are drawn at w - tw or h - th so the tile's outer edge meets the
  // dialog's edge, while the clip keeps only the cw x ch cell.
  corner(2, w - cw, 0, (float)(w - tw), 0);
  corner(6, 0, h - ch, 0, (float)(h - th));
  corner(8, w - cw, h - ch, (float)(w - tw), (float)(h - th));
  SetViewport(vx, vy, vw, vh);
  // Ornaments, centred on their edges, when shorter than the inner edge.
  if (Tile_Up && Tile_UpW < w - 2 * cw) DrawImage(Tile_Up, (float)((w - Tile_UpW) / 2), 0);
  // Centring and the fit test use the sizes stored by SetOrnament, but bottom and right placement
  // uses the image's own size.
  if (Tile_Down && Tile_DownW < w - 2 * cw)
    DrawImage(Tile_Down, (float)((w - Tile_DownW) / 2), (float)(h - Tile_Down->Height()));
  if (Tile_Left && Tile_LeftH < h - 2 * ch) DrawImage(Tile_Left, 0, (float)((h - Tile_LeftH) / 2));
  if (Tile_Right && Tile_RightH < h - 2 * ch)
    DrawImage(Tile_Right, (float)(w - Tile_Right->Width()), (float)((h - Tile_RightH) / 2));
}

void TDialog::Draw() {
  TGraphicsStateGuard guard;
  SetBlend(ALPHA);
  DrawFrame();
  float ty = (float)Tile_Height;
  if (!mDialogHeader.empty()) {
    if (HEADER_FONT) SetImageFont(HEADER_FONT);
    if (COLOR_HEADER) COLOR_HEADER->Set();
    DrawText(mDialogHeader, (float)(int)(_width / 2 - (int)TextWidth(mDialogHeader) / 2), ty);
    ty += FontLineHeight(HEADER_FONT) + 5;
  }
  if (!mDialogLines.empty()) {
    if (LINES_FONT) SetImageFont(LINES_FONT);
    if (COLOR_LINES) COLOR_LINES->Set();
    const float inner = _width - mContentInsets.x - mContentInsets.width;
    DrawTextWrapped(mContentInsets.x, ty, mDialogLines, inner, 1, 1);
  }
}

void TDialog::AddedToManager() {
  for (auto it = Widgets.begin(); it.Valid(); it.Next())
    if (!G_WidgetManager.Contains(it.Value().get())) G_WidgetManager.AddWidget(it.Value());
  PlaceChildren();
}

void TDialog::RemovedFromManager() {
  for (auto it = Widgets.begin(); it.Valid(); it.Next())
    if (G_WidgetManager.Contains(it.Value().get())) G_WidgetManager.RemoveWidget(it.Value());
}

void TDialog::MouseDown(int button) {
  if (button == 1) IsDown = 1;
}

void TDialog::MouseUp(int button) { IsDown = 0; }

void TDialog::MouseMove(int dx, int dy) {
  if (!Movable || !IsDown || (dx == 0 && dy == 0)) return;
  // Keeps the whole dialog on the virtual screen; max comes last, so a dialog wider than the
  // screen is pinned at 0.
  float nx = std::max(0.0f, std::min(_x + dx, (float)(G_VirtualWidth - _width)));
  float ny = std::max(0.0f, std::min(_y + dy, (float)(G_VirtualHeight - _height)));
  SetPosition(nx, ny);
}

}  // namespace velmora
