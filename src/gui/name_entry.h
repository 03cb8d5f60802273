// Typing a player name: which keys give which characters, and which names
// are safe to store as "<name>.dat" in the profile folder.
#pragma once

#include <functional>
#include <string>

namespace velmora {

// Longest name the input boxes accept.
constexpr int MAX_NAME_LENGTH = 8;

// One update of text entry. `keyHit(code)` returns the number of presses of
// a key since it was last asked (and resets it); `keyDown(code)` whether it
// is held. Letters A-Z (65-90) give lower case, or upper case with Shift;
// digits 0-9 (48-57) and keypad digits (96-105) are taken without Shift
// only. Keys are tested in the order a..z, 1..9, 0 and the last one hit in
// that order is the one character added. Nothing else can be typed, and
// nothing is added once the name holds MAX_NAME_LENGTH characters.
// Backspace then removes the last character.
//
// Every letter and digit key is asked each update, also at the length
// limit, so a key refused at the limit is not kept pending and typed later.
void UpdateNameEntry(std::string& name, const std::function<int(int)>& keyHit,
                     const std::function<int(int)>& keyDown);

// True for a character a name may hold: A-Z, a-z, 0-9.
bool IsNameChar(unsigned char c);

// True when `name` can be stored as "<name>.dat": 1 to MAX_NAME_LENGTH
// characters of A-Z, a-z, 0-9, and not a device name that some systems
// reserve (CON, PRN, AUX, NUL, COM0-9, LPT0-9, in any case). Such a name
// has no path separator, no dot, no control character and is never empty.
bool IsSafeProfileName(const std::string& name);

}  // namespace velmora
