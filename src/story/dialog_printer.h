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
#include "story/dialog_markup.h"
#include "story/dialog_script.h"

namespace velmora {

// The drawing colour of code 1..8 (r, g, b); 0 gives (20, 20, 20).
void DialogColour(int mode, int& r, int& g, int& b);

struct TDialogChar {
  std::string char_;  // the character
  int x = 0, y = 0;   // where it is drawn
  int visible = 0;
  int id = 0;         // its number in the cleaned text, from 1
  int time = 0;       // delay after birthtime, ms
  int birthtime = 0;  // G_Now when laid out
};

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
