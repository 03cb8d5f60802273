/*
 * Implements G_Mouse's per-frame reading and cursor switching. Init picks a cursor once per id: it
 * asks G_CursorLookupHook for a picture unless the system cursor is pinned, then hides or shows
 * the real pointer to match. Update latches the buttons and moves the position. The image cursor
 * moves by relative motion, and the real pointer is re-centred each frame; the system cursor
 * copies the pointer. In a window, the real pointer is let out when the drawn cursor crosses the
 * canvas edge and recaptured when it comes back.
 */
#include "shell/mouse.h"

#include <SDL.h>

#include <map>

#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/system.h"
#include "shell/globals.h"

namespace velmora {

TMouse G_Mouse;
std::function<TCursorPicture(const std::string&)> G_CursorLookupHook;

namespace {

// Video counts as up only when SDL video is initialised, graphics are open and the run is not
// headless.
bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && GraphicsOpen() && !IsHeadless(); }

float ClampF(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void SetSystemCursor(int id) {
  if (!VideoUp()) return;
  // Each cursor kind is created once and reused; unknown ids fall back to the arrow.
  static std::map<int, SDL_Cursor*> cache;
  SDL_SystemCursor kind = SDL_SYSTEM_CURSOR_ARROW;
  switch (id) {
    case CURSOR_HAND: kind = SDL_SYSTEM_CURSOR_HAND; break;
    case CURSOR_NO: kind = SDL_SYSTEM_CURSOR_NO; break;
    case CURSOR_BUSY: kind = SDL_SYSTEM_CURSOR_WAIT; break;
    default: break;
  }
  // The reference stores a new cursor in the cache slot; a failed creation stays null and is tried
  // again on the next call.
  SDL_Cursor*& c = cache[kind];
  if (!c) c = SDL_CreateSystemCursor(kind);
  if (c) SDL_SetCursor(c);
}

TWinRect GetWindowOuterRect() {
  int x = 0, y = 0, w = 0, h = 0;
  GetWindowRect(x, y, w, h);
  return TWinRect{x, y, x + w, y + h};
}

TWinPoint GetGlobalPointer() {
  TWinPoint p;
  // Without video the point stays at 0,0.
  if (VideoUp()) SDL_GetGlobalMouseState(&p.x, &p.y);
  return p;
}

void TMouse::Flush() {
  Bt1Down = Bt2Down = 0;
  Bt1Up = Bt2Up = 0;
  dx = dy = 0;
}

void TMouse::DefaultInit() { Init(CURSOR_ARROW, "IMAGE_GUI_CURSOR_01", 1); }
void TMouse::BusyInit() { Init(CURSOR_BUSY, "IMAGE_CURSOR_BUSY", 1); }

void TMouse::SystemInit() {
  system = 1;
  Init(CURSOR_ARROW, "", 20);
}

// Zeroing ID and custom makes the Init below run in full, as a switch to a new cursor.
void TMouse::CustomInit() {
  ID = 0;
  custom = 0;
  system = 0;
  old_custom = 0;
  G_Mouse.Init(CURSOR_ARROW, "IMAGE_GUI_CURSOR_01", 1);
}

void TMouse::Init(int sysCursor, const std::string& name, int id) {
  if (id == ID) return;
  int wasCustom = custom;
  ID = id;
  image.reset();
  animUpdate = nullptr;
  animDraw = nullptr;
  // With the system pin or no hook, there is no picture, so custom becomes 0.
  if (!system && G_CursorLookupHook) {
    TCursorPicture pic = G_CursorLookupHook(name);
    image = pic.image;
    animUpdate = pic.update;
    animDraw = pic.draw;
  }
  custom = (image || animDraw) ? 1 : 0;
  if (custom) {
    HidePointer();
  } else {
    SetSystemCursor(sysCursor);
    ShowPointer();
  }
  // When the cursor becomes an image, it takes over the pointer's position, and in relative mode
  // the real pointer is parked at the centre; when it turns back into a system cursor, the real
  // pointer goes to where the drawn one was.
  if (!wasCustom && custom) {
    // The drawn cursor starts where the pointer is.
    x = MouseX();
    y = MouseY();
    if (!absolute) MoveMouse(float(G_VirtualCentreX), float(G_VirtualCentreY));
  } else if (wasCustom && !custom) {
    MoveMouse(x, y);
  }
}

void TMouse::Update(float dt) {
  // While suspended nothing is read, so the latches and the position keep their values.
  if (G_Suspended) return;
  for (int b = 1; b <= 3; ++b) BtHeld[b] = MouseDown(b) ? 1 : 0;
  // Down stays 1 while held; a release clears Down and sets Up, which stays set until the next
  // press or Flush.
  auto latch = [](int held, int& down, int& up) {
    if (held) {
      down = 1;
      up = 0;
    } else if (down) {
      down = 0;
      up = 1;
    }
  };
  latch(BtHeld[1], Bt1Down, Bt1Up);
  latch(BtHeld[2], Bt2Down, Bt2Up);
  Bt1Hit = MouseHit(1);
  Bt2Hit = MouseHit(2);

  bool windowed = !IsFullScreen() && !IsHeadless();
  if (!out) {
    if (custom && !absolute) {
      // For example, a pointer at 410 with the centre at 400, sensitivity 1.5 and dt 2 gives dx
      // 15, and x advances by 30.
      dx = (MouseX() - G_VirtualCentreX) * sensivity;
      dy = (MouseY() - G_VirtualCentreY) * sensivity;
      MoveMouse(float(G_VirtualCentreX), float(G_VirtualCentreY));
      x += dx * dt;
      y += dy * dt;
    } else {
      dx = MouseX() - x;
      dy = MouseY() - y;
      x = MouseX();
      y = MouseY();
    }
  }
  // The system pointer is moved back to match the clamped position.
  if (!FreeMove) {
    x = ClampF(x, 0, float(G_VirtualWidth));
    y = ClampF(y, 0, float(G_VirtualHeight));
    if (!custom) MoveMouse(x, y);
  }
  if (windowed && custom && !absolute) {
    // The pointer as seen from the window, in canvas units.
    TWinRect r = GetWindowOuterRect();
    TWinPoint g = GetGlobalPointer();
    float px = 0, py = 0;
    WindowToCanvas(float(g.x - r.L), float(g.y - r.T), px, py);
    // On re-entry the drawn cursor jumps to the pointer with zero motion, and the real pointer is
    // hidden and re-centred again.
    if (out && px >= 0 && py >= 0 && px <= GraphicsWidth() && py <= GraphicsHeight()) {
      out = 0;
      x = px;
      y = py;
      dx = dy = 0;
      HidePointer();
      MoveMouse(float(G_VirtualCentreX), float(G_VirtualCentreY));
    }
    if (!out && (int(x) < 0 || int(y) < 0 || int(x) > GraphicsWidth() || int(y) > GraphicsHeight())) {
      // The real pointer leaves the window where the drawn cursor left it.
      float wx = 0, wy = 0;
      CanvasToWindow(x, y, wx, wy);
      SDL_WarpMouseGlobal(r.L + int(wx), r.T + int(wy));
      ShowPointer();
      out = 1;
    }
  }
  // The image cursor stays inside the virtual screen even when FreeMove is set.
  if (custom) {
    x = ClampF(x, 0, float(G_VirtualWidth));
    y = ClampF(y, 0, float(G_VirtualHeight));
    if (animUpdate) animUpdate(dt);
  }
}

void TMouse::Hide() {
  if (hided) return;
  hided = 1;
  // The real pointer is toggled only for the system cursor; the image cursor keeps it hidden, and
  // Draw checks hided.
  if (!custom) HidePointer();
}

void TMouse::Show() {
  if (!hided) return;
  hided = 0;
  if (!custom) ShowPointer();
}

void TMouse::Center() {
  x = float(G_VirtualCentreX);
  y = float(G_VirtualCentreY);
  MoveMouse(x, y);
}

void TMouse::Move(float nx, float ny) {
  x = nx;
  y = ny;
  dx = dy = 0;
  // In relative mode the real pointer stays at the centre, and only the stored position moves.
  if (custom && !absolute) MoveMouse(float(G_VirtualCentreX), float(G_VirtualCentreY));
  else MoveMouse(nx, ny);
}

void TMouse::Draw() {
  if (hided || !custom) return;
  TGraphicsStateGuard guard;
  SetOrigin(0, 0);
  // The animated drawing takes precedence; the still image is drawn at whole pixels.
  if (animDraw) animDraw(x, y);
  else if (image) DrawImage(image, float(int(x)), float(int(y)));
}

void TMouse::Reset() {
  *this = TMouse();
}

}  // namespace velmora
