// TMouse, the game's pointer (G_Mouse): read once per frame from the
// platform, kept in virtual-screen coordinates with latched button states.
// Two cursor kinds: the window system's own pointer (system cursor) or a
// picture drawn by the game (image cursor) that moves by relative motion
// scaled by a sensitivity while the real pointer is held at the centre.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell/shell_hooks.h"

namespace velmora {

class TImage;

// System cursor identifiers (the window system's standard shapes).
enum : int { CURSOR_ARROW = 32512, CURSOR_BUSY = 32514, CURSOR_NO = 32648, CURSOR_HAND = 32649 };

struct TWinRect {
  int L = 0, T = 0, R = 0, B = 0;
};
struct TWinPoint {
  int x = 0, y = 0;
};

class TMouse {
 public:
  int ID = 0;       // cursor shape now set; Init with the same id does nothing
  int custom = 0;   // the image cursor is in use
  int system = 0;   // forces the system cursor (SystemInit)
  int old_custom = 0;
  int hided = 0;    // the cursor is hidden
  int out = 0;      // the image cursor let the real pointer leave the window
  std::shared_ptr<TImage> image;  // still cursor picture (its handle is the hot spot)
  // An animated cursor picture: advanced by dt and drawn at a position.
  std::function<void(float dt)> animUpdate;
  std::function<void(float x, float y)> animDraw;
  float x = 0, y = 0;    // position, virtual pixels
  float dx = 0, dy = 0;  // movement in the last update
  float x0 = 0, dx0 = 0;
  float sensivity = 1.0f;
  int Bt1Down = 0, Bt2Down = 0;
  int Bt1Up = 0, Bt2Up = 0;
  int Bt1Hit = 0, Bt2Hit = 0;
  int FreeMove = 1;  // 0 keeps the cursor inside the virtual screen
  // Held state of buttons 1 (left), 2 (right), 3 (middle), refreshed by Update;
  // the widget manager routes presses from it.
  int BtHeld[4] = {0, 0, 0, 0};
  // Test mode: the image cursor follows the real pointer's position exactly
  // (no re-centring, no sensitivity), so scripted moves place it.
  int absolute = 0;

  virtual ~TMouse() = default;

  // Clears the Down/Up latches and the movement.
  virtual void Flush();
  virtual void DefaultInit();
  virtual void BusyInit();
  // Pins the system cursor (no pictures) until CustomInit.
  virtual void SystemInit();
  // Clears the pin and sets the image arrow cursor on G_Mouse.
  virtual void CustomInit();
  virtual void SetSens(float value) { sensivity = value; }
  // Chooses the cursor shape: the picture `name` when it exists (and the
  // system cursor is not pinned), else the system cursor `sysCursor`.
  virtual void Init(int sysCursor, const std::string& name, int id);
  // Reads the pointer and buttons; once per frame before the widgets update.
  virtual void Update(float dt);
  virtual void Hide();
  virtual void Show();
  virtual void Center();
  virtual void Move(float nx, float ny);
  virtual void Position(float nx, float ny) { Move(nx, ny); }
  // Draws the image cursor (after the widgets, on top of everything).
  virtual void Draw();

  // Held state of button b (1..3) as last read.
  int ButtonHeld(int b) const { return b >= 1 && b <= 3 ? BtHeld[b] : 0; }
  // Puts every field back to its new-object value (for tests).
  void Reset();
};

extern TMouse G_Mouse;

// Cursor pictures are looked up through G_CursorLookupHook (shell_hooks.h).

// Window operations.
// Uses the window system's standard cursor `id` (CURSOR_*) over the window.
void SetSystemCursor(int id);
// The window's outer rectangle on the desktop.
TWinRect GetWindowOuterRect();
// The pointer's position on the desktop.
TWinPoint GetGlobalPointer();

}  // namespace velmora
