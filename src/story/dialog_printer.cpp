#include "story/dialog_printer.h"

#include "shell/globals.h"
#include "shell/sound.h"
#include "shell/text_layout.h"
#include "shell/text_wrap.h"

namespace velmora {

const std::vector<std::string>& DialogColourNames() {
  static const std::vector<std::string> n = {"Blue", "Red", "Yellow", "Black", "White", "Sky", "Brown", "Green"};
  return n;
}

void DialogColour(int mode, int& r, int& g, int& b) {
  static const int kRgb[9][3] = {{20, 20, 20}, {0, 0, 200},    {200, 0, 0},  {255, 150, 0}, {0, 0, 0},
                                 {255, 255, 255}, {80, 200, 255}, {94, 65, 17}, {0, 158, 60}};
  if (mode < 0 || mode > 8) mode = 0;
  r = kRgb[mode][0], g = kRgb[mode][1], b = kRgb[mode][2];
}

TCleanPhrase CleanPhraseMarkup(const std::string& content, const std::string& name) {
  TCleanPhrase out;
  const auto& colours = DialogColourNames();
  int open = -1;  // index into out.tags of the open colour span
  for (size_t i = 0; i < content.size();) {
    char c = content[i];
    if (c == '\\' && i + 1 < content.size() && content[i + 1] == 'n') {
      out.text += '\r';
      i += 2;
      continue;
    }
    if (c == '<') {
      size_t close = content.find('>', i);
      if (close != std::string::npos) {
        std::string tag = content.substr(i + 1, close - i - 1);
        bool handled = true;
        int pos = int(out.text.size()) + 1;
        if (tag == "Pause") {
          out.tags.push_back(TDialogTag{DIALOG_PAUSE, pos, pos});
          ++out.pauses;
        } else if (tag == "Name") {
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
  if (open >= 0) out.tags[size_t(open)].pos_out = int(out.text.size()) + 1;
  return out;
}

int PhraseTime(const TCleanPhrase& clean) { return 70 * int(clean.text.size()) + 800 * clean.pauses + 1000; }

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
  if (centred) x = float(int(x + width / 2));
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
  p->done = p->chars.empty() ? 1 : 0;
  return p;
}

void TDialogPrinter::AddChar(size_t index, float x, float y) {
  TDialogChar ch;
  ch.char_ = std::string(1, Text[index]);
  ch.x = int(x);
  ch.y = int(y);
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
  SetColor(r0, g0, b0);
}

void TDialogPrinter::Hurry() {
  for (TDialogChar& ch : chars) ch.time = int(ch.time * 0.25);
}

}  // namespace velmora
