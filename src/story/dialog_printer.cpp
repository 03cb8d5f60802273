/*
 * Creates a typewriter for one phrase. Create cleans the phrase, writes the cleaned text and its
 * time back into it, then wraps and places the text with the font's widths and hands each glyph to
 * AddChar. AddChar gives each glyph a growing delay from the shared birthtime. Update reveals the
 * glyphs whose delay has passed, and Draw paints them in the colour of the span that holds them.
 */
#include "story/dialog_printer.h"

#include "shell/globals.h"
#include "shell/sound.h"
#include "shell/text_layout.h"
#include "shell/text_wrap.h"

namespace velmora {

void DialogColour(int mode, int& r, int& g, int& b) {
  // Row 0 is the default grey and rows 1..8 follow the colour codes; any other mode falls back to
  // row 0.
  static const int kRgb[9][3] = {{20, 20, 20}, {0, 0, 200},    {200, 0, 0},  {255, 150, 0}, {0, 0, 0},
                                 {255, 255, 255}, {80, 200, 255}, {94, 65, 17}, {0, 158, 60}};
  if (mode < 0 || mode > 8) mode = 0;
  r = kRgb[mode][0], g = kRgb[mode][1], b = kRgb[mode][2];
}

std::shared_ptr<TDialogPrinter> TDialogPrinter::Create(float x, float y, const TDialogPhraseRef& phrase, float width,
                                                       int centred, int visible, const TImageFontRef& font,
                                                       int delay) {
  auto p = std::make_shared<TDialogPrinter>();
  p->Drawable = 0;
  p->time = delay;
  p->Font = font;
  TCleanPhrase clean = CleanPhraseMarkup(phrase ? phrase->Content : std::string(), DialogPlayerName());
  p->tags = clean.tags;
  if (phrase) {
    phrase->Content = clean.text;
    phrase->Time = PhraseTime(clean);
  }
  // A centred layout takes the middle of the box, truncated to a whole pixel.
  if (centred) x = float(int(x + width / 2));
  // Without a font every width and the line height stay 0.
  float cw[256] = {0};
  float lineHeight = 0;
  if (font) {
    MeasureFontCodes(*font, cw);
    lineHeight = font->StringHeight("A");
  }
  p->Text = clean.text;
  WrapPreparedText(p->Text, width, cw);
  std::vector<TGlyphPlace> places;
  p->Lines = PlaceWrappedText(p->Text, x, y, centred ? 1 : 0, lineHeight, cw, &places);
  for (const TGlyphPlace& g : places) p->AddChar(g.index, g.x, g.y);
  if (!visible)
    for (auto& ch : p->chars) ch.visible = 0;
  // A phrase with no glyphs is done at once.
  p->done = p->chars.empty() ? 1 : 0;
  return p;
}

void TDialogPrinter::AddChar(size_t index, float x, float y) {
  TDialogChar ch;
  ch.char_ = std::string(1, Text[index]);
  ch.x = int(x);
  ch.y = int(y);
  // Ids count from 1 like the tag positions, so pauses and spans line up with the characters.
  ch.id = int(index) + 1;
  time += 40;
  for (const TDialogTag& t : tags)
    if (t.mode == DIALOG_PAUSE && t.pos_in == ch.id) time += 800;
  ch.time = time;
  ch.birthtime = G_Now;
  chars.push_back(ch);
}

void TDialogPrinter::Update(float dt) {
  bool hidden = false, typed = false;
  for (TDialogChar& ch : chars) {
    if (ch.visible) continue;
    if (G_Now > ch.birthtime + ch.time) {
      ch.visible = 1;
      if (ch.char_ != " ") typed = true;
    } else {
      hidden = true;
    }
  }
  // At most one sound per update, however many characters appear; spaces never trigger it.
  if (typed && !Sound.empty()) PlaySound(Sound, 0, 0);
  done = hidden ? 0 : 1;
}

void TDialogPrinter::Draw() {
  if (!Font) return;
  int r0, g0, b0;
  GetColor(r0, g0, b0);
  for (const TDialogChar& ch : chars) {
    mode = 0;
    for (const TDialogTag& t : tags)
      if (t.mode >= 1 && t.mode <= 8 && t.pos_in <= ch.id && ch.id < t.pos_out) mode = t.mode;
    if (!ch.visible || ch.char_ == " ") continue;
    int r, g, b;
    if (mode == 0) r = DefaultR, g = DefaultG, b = DefaultB;
    else DialogColour(mode, r, g, b);
    SetColor(r, g, b);
    Font->DrawString(ch.char_, float(ch.x), float(ch.y));
  }
  // Restores the caller's drawing colour.
  SetColor(r0, g0, b0);
}

void TDialogPrinter::Hurry() {
  // Delays count from the unchanged birthtime, so a character due at 920 ms becomes due at 230 ms
  // and may appear on the next update.
  for (TDialogChar& ch : chars) ch.time = int(ch.time * 0.25);
}

}  // namespace velmora
