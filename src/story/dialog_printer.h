// TDialogPrinter, the typewriter: lays out one phrase with the game's word
// wrap, removes its markup (colour spans and pauses become tags, <Name>
// becomes the player's name, "\n" a line break) and shows it letter by
// letter, 40 ms apart, 800 ms more at a pause, with a typing sound.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "effects/visuals.h"
#include "platform/graphics.h"
#include "story/dialog_script.h"

namespace velmora {

// Colour codes of the markup (1..8) and the pause tag.
enum : int { DIALOG_COLOUR_DEFAULT = 0, DIALOG_PAUSE = 9 };
// The colour names in code order 1..8.
const std::vector<std::string>& DialogColourNames();
// The drawing colour of code 1..8 (r, g, b); 0 gives (20, 20, 20).
void DialogColour(int mode, int& r, int& g, int& b);

struct TDialogTag {
  int mode = 0;     // 1..8 a colour, 9 a pause
  int pos_in = 0;   // number of the first character of the span (pause: the character after it)
  int pos_out = 0;  // number of the first character after the span
};

struct TDialogChar {
  std::string char_;  // the character
  int x = 0, y = 0;   // where it is drawn
  int visible = 0;
  int id = 0;         // its number in the cleaned text, from 1
  int time = 0;       // delay after birthtime, ms
  int birthtime = 0;  // G_Now when laid out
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

class TDialogPrinter : public TVisuals {
 public:
  int time = 0;  // running delay while characters are added, ms
  std::vector<TDialogTag> tags;
  std::vector<TDialogChar> chars;
  int mode = 0;  // colour of the character drawn last
  int done = 0;  // every character is visible
  TImageFontRef Font;
  std::string Text;  // the laid-out text (breaks as '\r')
  int Lines = 0;
  // The colour of unmarked text (the caller's choice; (20, 20, 20) unless set).
  int DefaultR = 20, DefaultG = 20, DefaultB = 20;
  // The typing sound; "" for silence.
  std::string Sound = "SOUND_DIALOG_PRINT";

  // Lays out `phrase` at (x, y) in a box `width` wide (centred lines around
  // x + width / 2 when `centred`) in `font` and schedules its characters
  // after `delay` ms. Rewrites the phrase's Content (cleaned) and Time. The
  // caller keeps the printer, updates and draws it.
  static std::shared_ptr<TDialogPrinter> Create(float x, float y, const TDialogPhraseRef& phrase, float width,
                                                int centred, int visible, const TImageFontRef& font, int delay);
  // Schedules the character at `index` of Text (placed at x, y).
  void AddChar(size_t index, float x, float y);
  // Shows every character whose time has come (plays the typing sound).
  void Update(float dt) override;
  // Draws the visible characters in their colours under the drawing state.
  void Draw() override;
  // Speeds the rest of the phrase up: every delay x 0.25 (truncated).
  void Hurry();
};
using TDialogPrinterRef = std::shared_ptr<TDialogPrinter>;

}  // namespace velmora
