// Keyboard, mouse and window events, polled once per frame through the
// event pump. Keys use the common virtual-key numbers (1..255); mouse
// buttons are 1 left, 2 right, 3 middle; positions are in canvas units.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// Virtual-key numbers the game uses.
enum : int {
  KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_SHIFT = 16, KEY_CONTROL = 17,
  KEY_ALT = 18, KEY_PAUSE = 19, KEY_CAPSLOCK = 20, KEY_ESCAPE = 27, KEY_SPACE = 32,
  KEY_PAGEUP = 33, KEY_PAGEDOWN = 34, KEY_END = 35, KEY_HOME = 36,
  KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40,
  KEY_INSERT = 45, KEY_DELETE = 46,
  KEY_0 = 48, KEY_9 = 57, KEY_A = 65, KEY_Z = 90,
  KEY_NUMPAD0 = 96, KEY_NUMPAD9 = 105, KEY_MULTIPLY = 106, KEY_ADD = 107,
  KEY_SUBTRACT = 109, KEY_DECIMAL = 110, KEY_DIVIDE = 111,
  KEY_F1 = 112, KEY_F12 = 123,
  KEY_LSHIFT = 160, KEY_RSHIFT = 161, KEY_LCONTROL = 162, KEY_RCONTROL = 163,
  KEY_LALT = 164, KEY_RALT = 165,
  KEY_SEMICOLON = 186, KEY_EQUALS = 187, KEY_COMMA = 188, KEY_MINUS = 189,
  KEY_PERIOD = 190, KEY_SLASH = 191, KEY_BACKQUOTE = 192,
  KEY_LBRACKET = 219, KEY_BACKSLASH = 220, KEY_RBRACKET = 221, KEY_QUOTE = 222,
};

// Reads every pending system event and updates the input and window state.
// Flip calls it too.
void PollSystem();

// Number of presses of key `vk` since its last query (then reset to 0).
int KeyHit(int vk);
// 1 while the key is held.
int KeyDown(int vk);
// Forgets every pending key hit and typed character.
void FlushKeys();
// The next typed character as a byte 1..255 (Latin-1; other characters are
// dropped), 0 when none is pending. Enter gives 13, Backspace 8.
int GetChar();

float MouseX();
float MouseY();
// Wheel steps since the last query (then reset); positive is away from the user.
int MouseZ();
int MouseHit(int button);
int MouseDown(int button);
void FlushMouse();
// Moves the pointer to a canvas position (and the mouse state with it).
void MoveMouse(float x, float y);

// Window state from the event pump.
// True when the window has keyboard focus (always true while forced).
bool AppHasFocus();
bool AppMinimised();
// True while the system has put the application in the background.
bool AppSuspended();
// True when the user asked to close the window; the answer resets.
bool AppCloseRequested();
// Headless runs force focus on (dummy windows never receive it).
void SetForcedFocus(bool on);

// Scripted input for the test mode and unit tests: same effect as the real
// events. Positions are canvas units.
void InjectKey(int vk, bool down);
void InjectChar(int ch);
void InjectMouseMove(float x, float y);
void InjectMouseButton(int button, bool down);
void InjectMouseWheel(int steps);
void InjectFocus(bool focused);
void InjectMinimised(bool minimised);
void InjectClose();

// Clears all input and window state (tests).
void ResetInput();

// Maps an SDL key code to a virtual-key number (0 when it has none).
int VirtualKeyFromSDL(int32_t sdlKeycode);

}  // namespace velmora
