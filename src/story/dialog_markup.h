// The phrase markup shared by the printer, the dialog consumers and the data
// generator's dialog check: the colour names, the speakers each screen knows,
// and the removal of markup from one phrase. Free of the drawing and content
// layers, so the generator compiles it in as it is.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// Colour codes of the markup (1..8) and the pause tag.
enum : int { DIALOG_COLOUR_DEFAULT = 0, DIALOG_PAUSE = 9 };
// The colour names in code order 1..8.
const std::vector<std::string>& DialogColourNames();

// Speakers known to the in-level clouds and the comic, in test order.
const std::vector<std::string>& LevelSpeakers();
// Speakers known to the village conversations, in test order.
const std::vector<std::string>& VillageSpeakers();

struct TDialogTag {
  int mode = 0;     // 1..8 a colour, 9 a pause
  int pos_in = 0;   // number of the first character of the span (pause: the character after it)
  int pos_out = 0;  // number of the first character after the span
};

// A phrase with its markup removed.
struct TCleanPhrase {
  std::string text;  // the shown text: breaks as '\r', one trailing space
  std::vector<TDialogTag> tags;
  int pauses = 0;
};
// Removes the markup of a phrase. <Name> becomes `name` taken literally (a
// name never acts as markup). A colour tag is taken only when no span is
// open and a closing tag only for the open colour; other colour tags are
// dropped. A span left open runs to the end. Other text in angle brackets
// stays as written.
TCleanPhrase CleanPhraseMarkup(const std::string& content, const std::string& name);
// How long a cleaned phrase stays: 70 x length + 800 x pauses + 1000 ms.
int PhraseTime(const TCleanPhrase& clean);

}  // namespace velmora
