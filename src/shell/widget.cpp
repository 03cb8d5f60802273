#include "shell/widget.h"

#include <vector>

#include "effects/visuals.h"
#include "platform/graphics_state.h"
#include "platform/input.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"

namespace velmora {

TWidgetManager G_WidgetManager;

void TWidget::Resize(float nx, float ny, int width, int height) {
  _x = nx;
  _y = ny;
  _width = width;
  _height = height;
}

void TWidget::SetPosition(float nx, float ny) { Resize(nx, ny, _width, _height); }

int TWidget::WaitForResult(int remove) {
  FlushKeys();
  FlushMouse();
  G_Mouse.Flush();
  G_WidgetManager.LastDownWidget.reset();
  TWidgetRef self = shared_from_this();  // keeps the widget alive while its frames run
  // A wait also ends when the program is asked to end while it runs (test
  // mode frame limit, or the exit sequence), so nothing can hang in it.
  while (mResult < 0 && !FrameLoopShouldStop()) {
    RunFrame();
    // A close request while the dialog waits is answered at once.
    if (AppCloseRequested()) ExitGame();
  }
  if (remove) G_WidgetManager.RemoveWidget(self);
  G_SkipFPSMeasure = 1;
  return mResult;
}

namespace {

// Walks the list bottom to top with the modal cut: while a top modal widget
// exists, widgets below it are skipped. Works on a snapshot, so handlers may
// add or remove any widget; removed widgets are not visited.
template <class F>
void WalkModal(const TWidgetManager& m, F&& fn) {
  std::vector<TWidgetRef> snap;
  snap.reserve(m.WidgetsList.Count());
  for (auto it = m.WidgetsList.begin(); it.Valid(); it.Next()) snap.push_back(it.Value());
  bool reached = m.TopModalWidget == nullptr || !m.WidgetsList.Contains(m.TopModalWidget);
  for (const auto& w : snap) {
    if (!reached) {
      if (w != m.TopModalWidget) continue;
      reached = true;
    }
    if (!m.WidgetsList.Contains(w.get())) continue;
    fn(w);
  }
}

}  // namespace

TWidgetRef TWidgetManager::WidgetAt(int px, int py) const {
  TWidgetRef best;
  long long bestArea = 0;
  bool reached = TopModalWidget == nullptr || !WidgetsList.Contains(TopModalWidget);
  for (auto it = WidgetsList.begin(); it.Valid(); it.Next()) {
    const TWidgetRef& w = it.Value();
    if (!reached) {
      if (w != TopModalWidget) continue;
      reached = true;
    }
    if (!w->MouseSensetive || !w->Enable) continue;
    // Strict on all four sides: the edges are outside.
    if (!(w->_x < px && px < w->_x + w->_width && w->_y < py && py < w->_y + w->_height)) continue;
    long long area = (long long)w->_width * (long long)w->_height;
    if (area >= 4000000LL) continue;
    // Smallest area wins; on equal areas the lower one (met first) stays.
    if (!best || area < bestArea) {
      best = w;
      bestArea = area;
    }
  }
  return best;
}

void TWidgetManager::MouseMove() {
  TWidgetRef w = WidgetAt(int(G_Mouse.x), int(G_Mouse.y));
  if (!w) {
    if (CurrentWidget) {
      CurrentWidget->IsOver = 0;
      TWidgetRef old = CurrentWidget;
      CurrentWidget.reset();
      old->MouseLeave();
    }
    return;
  }
  if (w != CurrentWidget) {
    TWidgetRef old = CurrentWidget;
    CurrentWidget = w;
    if (old) {
      old->IsOver = 0;
      old->MouseLeave();
    }
    w->IsOver = 1;
    w->MouseEnter();
  }
}

void TWidgetManager::MouseDown_(int button) {
  TWidgetRef w = WidgetAt(int(G_Mouse.x), int(G_Mouse.y));
  // A press that began on empty background belongs to nothing: a widget
  // entered later with the button still held gets nothing.
  if (OldMouseButton == 0) PressOnBackground = !w;
  if (w && !PressOnBackground && (!LastDownWidget || LastDownWidget == w)) {
    LastDownWidget = w;
    w->MouseDown(button);
  }
  OldMouseButton = button;
}

void TWidgetManager::MouseUp(int button) {
  TWidgetRef w = LastDownWidget;
  LastDownWidget.reset();
  OldMouseButton = 0;
  PressOnBackground = false;
  if (w) w->MouseUp(button);
}

void TWidgetManager::UpdateListener() {
  for (auto it = WidgetsList.begin(); it.Valid(); it.Next()) it->IsOver = 0;
  float mx = G_Mouse.x, my = G_Mouse.y;
  if (TWidgetRef w = WidgetAt(int(mx), int(my))) {
    w->IsOver = 1;
    w->MouseEnter();
  }
  int dx = int(mx - OldMouseX), dy = int(my - OldMouseY);
  if (dx != 0 || dy != 0) MouseMove();
  for (const TWidgetRef& w : [&] {
         std::vector<TWidgetRef> s;
         for (auto it = WidgetsList.begin(); it.Valid(); it.Next()) s.push_back(it.Value());
         return s;
       }()) {
    if (w->Enable && WidgetsList.Contains(w.get())) w->MouseMove(dx, dy);
  }
  int button = 0;
  for (int b = 1; b <= 3; ++b)
    if (G_Mouse.ButtonHeld(b)) button = b;
  if (button > 0) MouseDown_(button);
  if (OldMouseButton != button && OldMouseButton > 0) MouseUp(OldMouseButton);
  OldMouseX = mx;
  OldMouseY = my;
}

void TWidgetManager::Update(float dt) {
  UpdateListener();
  bool anyFade = false;
  WalkModal(*this, [&](const TWidgetRef& w) {
    if (!w->Enable) return;
    w->Update(dt);
    if (w->Fadeable) {
      anyFade = true;
      if (w->fade_state == 1) {
        fade_alpha += dt * fade_speed;
        if (fade_alpha > 0.7f) fade_alpha = 0.7f;
      } else if (w->fade_state == 2) {
        fade_alpha -= dt * fade_speed;
        if (fade_alpha < 0) fade_alpha = 0;
      } else {
        fade_alpha = 0;
      }
    }
  });
  if (!anyFade) fade_alpha = 0;
}

void TWidgetManager::Draw() {
  std::vector<TWidgetRef> snap;
  for (auto it = WidgetsList.begin(); it.Valid(); it.Next()) {
    it->drawed = 0;
    if (it->child) it->child->drawed = 0;  // a child outside the list too
    snap.push_back(it.Value());
  }
  for (const auto& w : snap) {
    if (w->drawed || !w->Visible) continue;
    TGraphicsStateGuard guard;
    if (w->Fadeable) {
      SetOrigin(0, 0);
      SetColor(0, 0, 0);
      SetAlpha(fade_alpha);
      DrawRect(0, 0, (float)G_VirtualWidth, (float)G_VirtualHeight);
      SetColor(255, 255, 255);
      SetAlpha(1);
    }
    // A child already drawn this frame (it is also in the list, lower down)
    // is not drawn a second time.
    if (w->child && !w->child->drawed) DrawWidget(w->child);
    SetColor(255, 255, 255);
    SetAlpha(1);
    DrawWidget(w);
  }
}

void TWidgetManager::DrawWidget(const TWidgetRef& w) {
  if (!w) return;
  TGraphicsStateGuard guard;
  if (w->Clip != TClip::NONE) {
    SetOrigin(w->_x + w->_originx + G_ShakeX, w->_y + w->_originy + G_ShakeY);
    int left = int(w->_x), top = int(w->_y), width = w->_width, height = w->_height;
    int minX = w->Clip == TClip::CANVAS ? G_CanvasOffsetX : 0;
    int maxX = w->Clip == TClip::CANVAS ? G_VirtualWidth - G_CanvasOffsetX : G_VirtualWidth;
    if (left < minX) {
      width -= minX - left;
      left = minX;
    }
    if (top < 0) {
      height += top;
      top = 0;
    }
    if (left + width > maxX) width = maxX - left;
    if (top + height > G_VirtualHeight) height = G_VirtualHeight - top;
    // Only a rectangle with both sides positive draws: a widget cut away
    // entirely must not draw with an inverted clip.
    if (width > 0 && height > 0) {
      SetViewport(left, top, width, height);
      w->Draw();
      w->drawed = 1;
    }
  } else {
    w->Draw();
    w->drawed = 1;
  }
}

void TWidgetManager::AddWidget(const TWidgetRef& w) {
  if (!w) return;
  WidgetsList.AddLast(w);
  if (w->Modal) TopModalWidget = w;
  w->AddedToManager();
}

void TWidgetManager::AddWidgetBefore(const TWidgetRef& w, const TWidgetRef& before) {
  if (!w || !before) return;
  auto link = WidgetsList.FindLink(before);
  if (!link) return;
  WidgetsList.InsertBeforeLink(link, w);
  w->AddedToManager();
}

void TWidgetManager::RemoveWidget(const TWidgetRef& w) {
  if (!w) return;
  TWidgetRef keep = w;
  WidgetsList.Remove(keep);
  if (TopModalWidget == keep) {
    TopModalWidget.reset();
    TWidgetRef found;
    WidgetsList.ForEachReverse([&](const TWidgetRef& o) {
      if (!found && o->Modal) found = o;
    });
    TopModalWidget = found;
  }
  keep->RemovedFromManager();
}

void TWidgetManager::Reset() {
  WidgetsList.Clear();
  OldMouseX = OldMouseY = 0;
  OldMouseButton = 0;
  PressOnBackground = false;
  CurrentWidget.reset();
  LastDownWidget.reset();
  TopModalWidget.reset();
  fade_alpha = 0;
  fade_speed = 0.05f;
}

}  // namespace velmora
