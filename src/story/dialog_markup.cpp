/*
 * Cleans the markup out of one phrase and holds the name lists that the rest of the dialog code
 * reads. CleanPhraseMarkup walks the content once, copying shown characters into the text and
 * turning each colour span or pause into a tag whose positions are 1-based numbers in that text.
 * PhraseTime takes its result, so a phrase's time is known only after cleaning.
 */
#include "story/dialog_markup.h"

namespace velmora {

const std::vector<std::string>& DialogColourNames() {
  static const std::vector<std::string> n = {"Blue", "Red", "Yellow", "Black", "White", "Sky", "Brown", "Green"};
  return n;
}

const std::vector<std::string>& LevelSpeakers() {
  static const std::vector<std::string> s = {"Redrice", "Ello"};
  return s;
}

const std::vector<std::string>& VillageSpeakers() {
  static const std::vector<std::string> s = {"Redrice",  "Ello",     "NamelessOne", "Orbus",     "Brownie1", "Brownie2",
                                             "Brownie3", "Snowball", "Mechanicus",  "Parazite", "Empty"};
  return s;
}

TCleanPhrase CleanPhraseMarkup(const std::string& content, const std::string& name) {
  TCleanPhrase out;
  const auto& colours = DialogColourNames();
  // Only one colour span is open at a time, so spans never nest or overlap.
  int open = -1;  // index into out.tags of the open colour span
  for (size_t i = 0; i < content.size();) {
    char c = content[i];
    // Only the two characters backslash and n make a break ('\r'); a lone backslash stays as
    // written.
    if (c == '\\' && i + 1 < content.size() && content[i + 1] == 'n') {
      out.text += '\r';
      i += 2;
      continue;
    }
    if (c == '<') {
      // A '<' with no '>' after it is kept as an ordinary character.
      size_t close = content.find('>', i);
      if (close != std::string::npos) {
        std::string tag = content.substr(i + 1, close - i - 1);
        bool handled = true;
        // The number the next appended character will get; with "Hi" already in the text, pos is
        // 3.
        int pos = int(out.text.size()) + 1;
        if (tag == "Pause") {
          out.tags.push_back(TDialogTag{DIALOG_PAUSE, pos, pos});
          ++out.pauses;
        } else if (tag == "Name") {
          // The name is appended without being scanned, so markup-like text in a name is shown as
          // written.
          out.text += name;
        } else {
          bool closing = !tag.empty() && tag[0] == '/';
          std::string base = closing ? tag.substr(1) : tag;
          int code = 0;
          for (size_t k = 0; k < colours.size(); ++k)
            if (colours[k] == base) code = int(k) + 1;
          if (code == 0) {
            handled = false;
          } else if (!closing) {
            if (open < 0) {
              out.tags.push_back(TDialogTag{code, pos, -1});
              open = int(out.tags.size()) - 1;
            }
          } else if (open >= 0 && out.tags[size_t(open)].mode == code) {
            out.tags[size_t(open)].pos_out = pos;
            open = -1;
          }
        }
        // For an unknown tag only the '<' is copied here, and the scan goes on from the next
        // character, so the tag stays in the text as written.
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    out.text += c;
    ++i;
  }
  out.text += ' ';
  // A span still open reaches one past the trailing space, so it covers every character.
  if (open >= 0) out.tags[size_t(open)].pos_out = int(out.text.size()) + 1;
  return out;
}

// Example: a cleaned text of 10 characters with one pause gives 700 + 800 + 1000 = 2700 ms.
int PhraseTime(const TCleanPhrase& clean) { return 70 * int(clean.text.size()) + 800 * clean.pauses + 1000; }

}  // namespace velmora
