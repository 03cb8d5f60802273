/*
 * Decides which keys type which name characters and which finished names may become a profile file
 * name. UpdateNameEntry edits the name in place one update at a time; IsSafeProfileName is the
 * check a box applies before confirming.
 */
#include "gui/name_entry.h"

#include "core/bytes.h"
#include "platform/input.h"

namespace velmora {

bool IsNameChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsSafeProfileName(const std::string& name) {
  if (name.empty() || name.size() > static_cast<size_t>(MAX_NAME_LENGTH)) return false;
  for (unsigned char c : name)
    if (!IsNameChar(c)) return false;
  const std::string up = Upper(name);
  if (up == "CON" || up == "PRN" || up == "AUX" || up == "NUL") return false;
  // This catches COM or LPT followed by one digit, such as "LPT1"; "COM10" has five characters and
  // is allowed.
  if (up.size() == 4 && (StartsWith(up, "COM") || StartsWith(up, "LPT")) && up[3] >= '0' && up[3] <= '9')
    return false;
  return true;
}

void UpdateNameEntry(std::string& name, const std::function<int(int)>& keyHit,
                     const std::function<int(int)>& keyDown) {
  const bool shift = (keyDown && (keyDown(KEY_LSHIFT) || keyDown(KEY_RSHIFT)));
  const bool room = name.size() < static_cast<size_t>(MAX_NAME_LENGTH);
  std::string add;
  if (keyHit) {
    for (int k = 'A'; k <= 'Z'; ++k)
      if (keyHit(k) > 0) add = std::string(1, static_cast<char>(shift ? k : k + 32));
    // Digits in the order 1..9, 0; the keypad digit counts as its digit.
    for (int i = 1; i <= 10; ++i) {
      const int d = i % 10;
      const int main = keyHit('0' + d);
      // 96 + d is the keypad code of digit d, so keypad 5 is 101.
      const int pad = keyHit(96 + d);
      if ((main > 0 || pad > 0) && !shift) add = std::string(1, static_cast<char>('0' + d));
    }
  }
  if (room && !add.empty()) name += add;
  if (keyHit && keyHit(KEY_BACKSPACE) > 0 && !name.empty()) name.pop_back();
}

}  // namespace velmora
