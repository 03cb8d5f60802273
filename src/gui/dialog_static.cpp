/*
 * Runs the life of a modal picture panel. StartShow and StartHiding each replace the slide
 * updater, and DePress records the pressed code and starts hiding. Update advances the slide and
 * re-places the buttons; once hiding has finished, it closes, delivers the result and leaves the
 * widget manager.
 */
#include "gui/dialog_static.h"

#include <algorithm>

#include "shell/globals.h"

namespace velmora {

void TDialogStatic::SetImage(const TImageRef& image) {
  Image = image;
  if (image) Resize(_x, _y, image->Width(), image->Height());
}

void TDialogStatic::StartShow() {
  Updater = TWidgetUpdater::Create(this, SlideSound);
  Updater->Init(0, 1, 0.9f, 1.5f);
  Updater->StartShow(4.0f, 0.6f, 0.15f);
  fade_state = 1;
}

void TDialogStatic::StartHiding() {
  Updater = TWidgetUpdater::Create(this, SlideSound);
  Updater->Init(0, 1, 0.9f, 1.5f);
  Updater->StartHiding();
  fade_state = 2;
}

bool TDialogStatic::Settled() const {
  return Updater && Updater->IsShowing() && Updater->Accel && Updater->Accel->Stopped;
}

void TDialogStatic::Update(float dt) {
  if (closed_) return;
  // A strong reference keeps the panel alive until this call returns, even if removal drops the
  // manager's hold on it.
  TWidgetRef keep = shared_from_this();
  if (Updater) Updater->Update(dt);
  PlaceButtons();
  if (Updater && Updater->IsHiding() && Updater->IsDeath()) {
    // Set before delivering, so a later DePress or Update does nothing and the result goes out
    // once.
    closed_ = true;
    DeliverResult();
    G_WidgetManager.RemoveWidget(keep);
    return;
  }
  HandleKeys();
}

void TDialogStatic::Draw() { DrawImage(Image, 0, 0); }

void TDialogStatic::DePress(int code) {
  if (closed_) return;
  PressedID = code;
  StartHiding();
}

void TDialogStatic::MouseDown(int button) {
  if (button == 1) IsDown = 1;
}

void TDialogStatic::MouseUp(int button) { IsDown = 0; }

void TDialogStatic::MouseMove(int dx, int dy) {
  if (!IsDown || (dx == 0 && dy == 0)) return;
  float nx = _x + dx, ny = _y + dy;
  nx = std::max(0.0f, std::min(nx, (float)(G_VirtualWidth - _width)));
  ny = std::max(0.0f, std::min(ny, (float)(G_VirtualHeight - _height)));
  SetPosition(nx, ny);
  PlaceButtons();
}

void TDialogStatic::RemoveControl(const TWidgetRef& w) {
  if (w && G_WidgetManager.Contains(w.get())) G_WidgetManager.RemoveWidget(w);
}

}  // namespace velmora
