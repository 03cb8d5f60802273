/*
 * Keeps a single input and window state that SDL events and the Inject functions update and that
 * the game's query functions read. PollSystem drains the SDL queue. It turns key codes into
 * virtual-key numbers, UTF-8 text into Latin-1 bytes in a bounded queue, and window pointer
 * positions into canvas units. Hit counters, wheel steps and the close flag build up between
 * queries and are cleared when read, while the Down flags follow the current state. Injected
 * events go through the same helpers as real ones, so they are counted the same way.
 */
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <deque>

#include "platform/graphics.h"
#include "platform/render_internal.h"

namespace velmora {

namespace {
// Key arrays are indexed by virtual-key number and mouse arrays by button 1..3; index 0 of each is
// never written, because every entry point rejects it.
struct TInputState {
  int keyHits[256] = {};
  bool keyDown[256] = {};
  std::deque<int> chars;
  float mx = 0, my = 0;
  int mouseHits[4] = {};
  bool mouseDown[4] = {};
  int wheel = 0;
  bool focus = true;
  bool forcedFocus = false;
  bool minimised = false;
  bool suspended = false;
  bool closeRequested = false;
};
// Every function in this file reads and writes this one instance directly.
TInputState g_in;

// Once 256 characters are pending, further ones are dropped until GetChar drains the queue.
constexpr size_t kMaxChars = 256;

// A hit counts only on an up-to-down change, so a second "down" without an "up" between adds
// nothing; unmapped keys arrive as 0 and are ignored.
void KeyEvent(int vk, bool down) {
  if (vk <= 0 || vk > 255) return;
  if (down && !g_in.keyDown[vk]) ++g_in.keyHits[vk];
  g_in.keyDown[vk] = down;
}

// Shift, Control and Alt also report their side-neutral codes.
void KeyWithNeutral(int vk, bool down) {
  KeyEvent(vk, down);
  int neutral = 0, other = 0;
  if (vk == KEY_LSHIFT || vk == KEY_RSHIFT) {
    neutral = KEY_SHIFT;
    other = vk == KEY_LSHIFT ? KEY_RSHIFT : KEY_LSHIFT;
  } else if (vk == KEY_LCONTROL || vk == KEY_RCONTROL) {
    neutral = KEY_CONTROL;
    other = vk == KEY_LCONTROL ? KEY_RCONTROL : KEY_LCONTROL;
  } else if (vk == KEY_LALT || vk == KEY_RALT) {
    neutral = KEY_ALT;
    other = vk == KEY_LALT ? KEY_RALT : KEY_LALT;
  }
  // The neutral key stays down while either side is held: with both Shifts down, releasing LShift
  // passes false || keyDown[RSHIFT] = true, so KEY_SHIFT stays down and, being already down, gains
  // no hit. KeyEvent(vk) runs first, so the other side's flag is current.
  if (neutral) KeyEvent(neutral, down || g_in.keyDown[other]);
}

// Values outside 1..255 are dropped, and a full queue drops the newest character.
void PushChar(int c) {
  if (c <= 0 || c > 255) return;
  if (g_in.chars.size() < kMaxChars) g_in.chars.push_back(c);
}

// Decodes UTF-8 text input into Latin-1 bytes; other characters are dropped.
void TextEvent(const char* s) {
  const unsigned char* p = (const unsigned char*)s;
  while (*p) {
    unsigned c = *p;
    // ASCII bytes pass through unchanged.
    if (c < 0x80) {
      PushChar((int)c);
      ++p;
    } else if ((c & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
      unsigned cp = ((c & 0x1F) << 6) | (p[1] & 0x3F);
      if (cp >= 0xA0 && cp <= 0xFF) PushChar((int)cp);
      p += 2;
    } else {
      ++p;
      while ((*p & 0xC0) == 0x80) ++p;
    }
  }
}

// Buttons other than the three main ones map to 0, which InjectMouseButton ignores.
int GameButton(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}
}  // namespace

// Letters become upper case ('q' gives 'Q', 81) and digits keep their code. Function keys are
// offsets from the first key of each group: F9 gives KEY_F1 + 6 + 2 = 120. This relies on the SDL
// codes within each group being consecutive.
int VirtualKeyFromSDL(int32_t k) {
  if (k >= 'a' && k <= 'z') return k - 'a' + 'A';
  if (k >= '0' && k <= '9') return k;
  switch (k) {
    case SDLK_BACKSPACE: return KEY_BACKSPACE;
    case SDLK_TAB: return KEY_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_RETURN2: return KEY_ENTER;
    case SDLK_PAUSE: return KEY_PAUSE;
    case SDLK_CAPSLOCK: return KEY_CAPSLOCK;
    case SDLK_ESCAPE: return KEY_ESCAPE;
    case SDLK_SPACE: return KEY_SPACE;
    case SDLK_PAGEUP: return KEY_PAGEUP;
    case SDLK_PAGEDOWN: return KEY_PAGEDOWN;
    case SDLK_END: return KEY_END;
    case SDLK_HOME: return KEY_HOME;
    case SDLK_LEFT: return KEY_LEFT;
    case SDLK_UP: return KEY_UP;
    case SDLK_RIGHT: return KEY_RIGHT;
    case SDLK_DOWN: return KEY_DOWN;
    case SDLK_INSERT: return KEY_INSERT;
    case SDLK_DELETE: return KEY_DELETE;
    case SDLK_KP_0: return KEY_NUMPAD0;
    case SDLK_KP_1: return KEY_NUMPAD0 + 1;
    case SDLK_KP_2: return KEY_NUMPAD0 + 2;
    case SDLK_KP_3: return KEY_NUMPAD0 + 3;
    case SDLK_KP_4: return KEY_NUMPAD0 + 4;
    case SDLK_KP_5: return KEY_NUMPAD0 + 5;
    case SDLK_KP_6: return KEY_NUMPAD0 + 6;
    case SDLK_KP_7: return KEY_NUMPAD0 + 7;
    case SDLK_KP_8: return KEY_NUMPAD0 + 8;
    case SDLK_KP_9: return KEY_NUMPAD0 + 9;
    case SDLK_KP_MULTIPLY: return KEY_MULTIPLY;
    case SDLK_KP_PLUS: return KEY_ADD;
    case SDLK_KP_MINUS: return KEY_SUBTRACT;
    case SDLK_KP_PERIOD: return KEY_DECIMAL;
    case SDLK_KP_DIVIDE: return KEY_DIVIDE;
    case SDLK_F1: case SDLK_F2: case SDLK_F3: case SDLK_F4: case SDLK_F5: case SDLK_F6:
      return KEY_F1 + (k - SDLK_F1);
    case SDLK_F7: case SDLK_F8: case SDLK_F9: case SDLK_F10: case SDLK_F11: case SDLK_F12:
      return KEY_F1 + 6 + (k - SDLK_F7);
    case SDLK_LSHIFT: return KEY_LSHIFT;
    case SDLK_RSHIFT: return KEY_RSHIFT;
    case SDLK_LCTRL: return KEY_LCONTROL;
    case SDLK_RCTRL: return KEY_RCONTROL;
    case SDLK_LALT: return KEY_LALT;
    case SDLK_RALT: return KEY_RALT;
    case SDLK_SEMICOLON: return KEY_SEMICOLON;
    case SDLK_EQUALS: return KEY_EQUALS;
    case SDLK_COMMA: return KEY_COMMA;
    case SDLK_MINUS: return KEY_MINUS;
    case SDLK_PERIOD: return KEY_PERIOD;
    case SDLK_SLASH: return KEY_SLASH;
    case SDLK_BACKQUOTE: return KEY_BACKQUOTE;
    case SDLK_LEFTBRACKET: return KEY_LBRACKET;
    case SDLK_BACKSLASH: return KEY_BACKSLASH;
    case SDLK_RIGHTBRACKET: return KEY_RBRACKET;
    case SDLK_QUOTE: return KEY_QUOTE;
    default: return 0;
  }
}

// Does nothing until SDL video is initialised. SDL_QUIT and a window close request set the same
// flag.
void PollSystem() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: g_in.closeRequested = true; break;
      case SDL_APP_WILLENTERBACKGROUND: g_in.suspended = true; break;
      case SDL_APP_DIDENTERFOREGROUND: g_in.suspended = false; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: g_in.closeRequested = true; break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: g_in.focus = true; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: g_in.focus = false; break;
          case SDL_WINDOWEVENT_MINIMIZED: g_in.minimised = true; break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED: g_in.minimised = false; plat::OnWindowResized(); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED: plat::OnWindowResized(); break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        int vk = VirtualKeyFromSDL(e.key.keysym.sym);
        // Auto-repeat never reaches KeyWithNeutral, so KeyHit counts only the first press of a
        // held key.
        if (e.type == SDL_KEYDOWN && e.key.repeat) {
          // Auto-repeat: typed-character keys without text events still count.
          if (vk == KEY_BACKSPACE) PushChar(8);
          if (vk == KEY_ENTER) PushChar(13);
          break;
        }
        // Keys with no mapping give vk 0, which KeyEvent drops.
        KeyWithNeutral(vk, e.type == SDL_KEYDOWN);
        if (e.type == SDL_KEYDOWN) {
          if (vk == KEY_BACKSPACE) PushChar(8);
          if (vk == KEY_ENTER) PushChar(13);
        }
        break;
      }
      case SDL_TEXTINPUT: TextEvent(e.text.text); break;
      // WindowToCanvas writes straight into mx and my.
      case SDL_MOUSEMOTION: WindowToCanvas((float)e.motion.x, (float)e.motion.y, g_in.mx, g_in.my); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // The position is updated before the button, so MouseX/MouseY at the moment of a hit match
        // the click point.
        WindowToCanvas((float)e.button.x, (float)e.button.y, g_in.mx, g_in.my);
        InjectMouseButton(GameButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      // Signed steps add up until MouseZ reads them.
      case SDL_MOUSEWHEEL: g_in.wheel += e.wheel.y; break;
      default: break;
    }
  }
}

// Read-and-clear: two presses between queries return 2, and then 0.
int KeyHit(int vk) {
  if (vk <= 0 || vk > 255) return 0;
  int n = g_in.keyHits[vk];
  g_in.keyHits[vk] = 0;
  return n;
}

int KeyDown(int vk) { return (vk > 0 && vk <= 255 && g_in.keyDown[vk]) ? 1 : 0; }

// keyDown is left alone, so held keys still read as held.
void FlushKeys() {
  std::fill(std::begin(g_in.keyHits), std::end(g_in.keyHits), 0);
  g_in.chars.clear();
}

int GetChar() {
  if (g_in.chars.empty()) return 0;
  int c = g_in.chars.front();
  g_in.chars.pop_front();
  return c;
}

float MouseX() { return g_in.mx; }
float MouseY() { return g_in.my; }

// Read-and-clear, like KeyHit.
int MouseZ() {
  int w = g_in.wheel;
  g_in.wheel = 0;
  return w;
}

int MouseHit(int button) {
  if (button < 1 || button > 3) return 0;
  int n = g_in.mouseHits[button];
  g_in.mouseHits[button] = 0;
  return n;
}

int MouseDown(int button) { return (button >= 1 && button <= 3 && g_in.mouseDown[button]) ? 1 : 0; }

// Button-down flags and the position survive.
void FlushMouse() {
  std::fill(std::begin(g_in.mouseHits), std::end(g_in.mouseHits), 0);
  g_in.wheel = 0;
}

// The stored position changes even when headless or without a window; only the system pointer move
// needs a real window.
void MoveMouse(float x, float y) {
  g_in.mx = x;
  g_in.my = y;
  auto& d = plat::Display();
  if (d.window && !IsHeadless()) {
    float wx, wy;
    CanvasToWindow(x, y, wx, wy);
    SDL_WarpMouseInWindow(d.window, (int)wx, (int)wy);
  }
}

// Forced focus wins over a lost-focus event.
bool AppHasFocus() { return g_in.forcedFocus || g_in.focus; }
bool AppMinimised() { return g_in.minimised; }
bool AppSuspended() { return g_in.suspended; }

// A second call returns false until another close event or InjectClose.
bool AppCloseRequested() {
  bool c = g_in.closeRequested;
  g_in.closeRequested = false;
  return c;
}

void SetForcedFocus(bool on) { g_in.forcedFocus = on; }

// Goes through the same path as real keys, so the side-neutral codes update too.
void InjectKey(int vk, bool down) {
  KeyWithNeutral(vk, down);
}

void InjectChar(int ch) { PushChar(ch); }

// Unlike MoveMouse, this never moves the system pointer.
void InjectMouseMove(float x, float y) {
  g_in.mx = x;
  g_in.my = y;
}

// As with keys, a hit counts only on an up-to-down change.
void InjectMouseButton(int button, bool down) {
  if (button < 1 || button > 3) return;
  if (down && !g_in.mouseDown[button]) ++g_in.mouseHits[button];
  g_in.mouseDown[button] = down;
}

void InjectMouseWheel(int steps) { g_in.wheel += steps; }
void InjectFocus(bool focused) { g_in.focus = focused; }
void InjectMinimised(bool minimised) { g_in.minimised = minimised; }
void InjectClose() { g_in.closeRequested = true; }

// Everything returns to its defaults (focus true, nothing pending), but forced focus is kept so
// that headless runs stay focused.
void ResetInput() {
  bool forced = g_in.forcedFocus;
  g_in = TInputState();
  g_in.forcedFocus = forced;
}

}  // namespace velmora
