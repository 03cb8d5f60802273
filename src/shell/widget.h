// TWidget, the base of every screen, dialog, control and panel, and
// TWidgetManager, which keeps them in one ordered list (first = bottom),
// updates them, draws them back to front with clipping, finds the widget
// under the pointer and routes pointer enter, leave, press and release.
//
// Modality is a property of the list: while a modal widget is in the list,
// only it and the widgets added after it receive updates and pointer input;
// the widgets below still draw.
#pragma once

#include <memory>
#include <string>

#include "core/list.h"

namespace velmora {

class TWidget;
using TWidgetRef = std::shared_ptr<TWidget>;

// Where a widget's drawing is cut off.
enum class TClip {
  NONE,    // not at all
  SCREEN,  // at its own rectangle, kept inside the virtual screen
  CANVAS,  // at its own rectangle, kept inside the 800-wide canvas
};

class TWidget : public std::enable_shared_from_this<TWidget> {
 public:
  TWidget() = default;
  virtual ~TWidget() = default;
  TWidget(const TWidget&) = delete;
  TWidget& operator=(const TWidget&) = delete;

  // --- fields ---
  float _x = 0, _y = 0;              // top-left position (virtual screen)
  int _width = 0, _height = 0;       // size; also the hit rectangle
  float _originx = 0, _originy = 0;  // extra drawing offset
  int IsOver = 0;                    // the pointer is over this widget this frame
  int Modal = 0;                     // set before adding: becomes the top modal widget
  int MouseSensetive = 1;            // takes part in hit testing
  int Enable = 1;                    // updated and hit-tested only when set
  int Visible = 1;                   // drawn only when set
  TClip Clip = TClip::SCREEN;        // drawing limited to the widget's own rectangle, and to which area
  int Fadeable = 0;                  // draws a darkening veil over everything below it
  int fade_state = 0;                // veil direction: 1 darken, 2 lighten, 0 none
  int mResult = -1;                  // result of a modal wait; >= 0 ends the wait
  TList<TWidget> Widgets;            // owners' sub-widgets (the manager does not walk it)
  int x = 0, y = 0;                  // spare integer position for subclasses
  TWidgetRef child;                  // drawn immediately before (under) this widget
  int drawed = 0;                    // drawn in the current frame

  // --- virtual operations ---
  // Advances the widget by dt frame units (1 = one 60 Hz frame).
  virtual void Update(float dt) {}
  // Draws the widget; the origin and viewport are set by the manager.
  virtual void Draw() {}
  // Stores position and size.
  virtual void Resize(float nx, float ny, int width, int height);
  // Moves the widget, keeping its size (through Resize).
  virtual void SetPosition(float nx, float ny);
  // Modal wait: runs frames until mResult >= 0; removes the widget from the
  // manager when `remove` is set; returns mResult.
  virtual int WaitForResult(int remove);

  // Notifications a control sends to its listener widget, with its ID.
  virtual void DePress(int id) {}
  virtual void EventMouseLeave(int id) {}
  virtual void EventMouseEnter(int id) {}
  virtual void EventMouseOver(int id) {}
  virtual void CheckBoxChecked(int id, int state) {}
  virtual void ScrollBarChanged(int id, float value) {}
  virtual void InputFinished(int id, const std::string& text) {}

  // Pointer events from the manager.
  virtual void MouseMove(int dx, int dy) {}
  virtual void MouseLeave() {}
  virtual void MouseEnter() {}  // repeated every frame while the pointer rests on the widget
  // Brackets the widget's time in the manager's list.
  virtual void AddedToManager() {}
  virtual void RemovedFromManager() {}
  virtual void MouseUp(int button) {}
  virtual void MouseDown(int button) {}  // every frame while held on this widget

  virtual void SetEnable(int e) { Enable = e; }
  virtual void SetVisible(int v) { Visible = v; }
  // Hides (disables and makes invisible) or shows the widget.
  virtual void SetHided(int h) {
    SetEnable(!h);
    SetVisible(!h);
  }
};

class TWidgetManager {
 public:
  TList<TWidget> WidgetsList;  // z-order, first = bottom
  float OldMouseX = 0, OldMouseY = 0;
  int OldMouseButton = 0;
  TWidgetRef CurrentWidget;
  TWidgetRef LastDownWidget;
  bool PressOnBackground = false;  // the held button went down over no widget
  TWidgetRef TopModalWidget;
  float fade_alpha = 0;
  float fade_speed = 0.05f;

  // The widget under (x, y) (edges are outside), or none.
  TWidgetRef WidgetAt(int px, int py) const;
  void MouseMove();
  void MouseDown_(int button);
  void MouseUp(int button);
  // Pointer routing, run at the start of every Update.
  void UpdateListener();
  void Update(float dt);
  void Draw();
  void DrawWidget(const TWidgetRef& w);
  // Appends on top; a widget with Modal set becomes the top modal widget.
  void AddWidget(const TWidgetRef& w);
  // Inserts w right below `before`; nothing when `before` is not in the list.
  void AddWidgetBefore(const TWidgetRef& w, const TWidgetRef& before);
  // Removes w (its RemovedFromManager runs even when it was not in the list).
  void RemoveWidget(const TWidgetRef& w);

  // Empties the list and resets every field (for tests and shutdown).
  void Reset();
  bool Contains(const TWidget* w) const { return WidgetsList.Contains(w); }
};

extern TWidgetManager G_WidgetManager;

// Creates a widget of type T, adds it to G_WidgetManager and returns it.
template <class T, class... A>
std::shared_ptr<T> AddNewWidget(A&&... args) {
  auto w = std::make_shared<T>(std::forward<A>(args)...);
  G_WidgetManager.AddWidget(w);
  return w;
}

}  // namespace velmora
