/*
 * Information scrolls that unroll under a target. Init splits the target's text into a title and a
 * body, measures the unrolled length from the wrapped body, and starts state 1. Update moves
 * length to that size and switches to state 2. In state 3 it rolls back to zero and sets Death.
 * Draw paints the top cap, a strip as long as length, the bottom cap under it, and only the body
 * lines that fit the strip. Init and Draw wrap with the same font and width w - 25, so the
 * measured and drawn lines agree.
 */
#include "effects/scroll.h"

#include <cmath>
#include <vector>

#include "effects/fx_draw.h"

namespace velmora {
namespace {

// Spaces end words and a newline ends the line, keeping empty lines. A word moves to a new line
// when adding it would be too wide. A word wider than width alone still fills a line, because an
// empty line always takes it. Repeated spaces collapse, since empty words are skipped. With no
// font every candidate fits, so only newlines break. A trailing newline adds no empty last line,
// and empty text gives no lines.
std::vector<std::string> Wrap(const TBMFontRef& font, const std::string& text, float width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto fits = [&](const std::string& s) { return !font || font->TextWidth(s) <= width; };
  auto flush_word = [&] {
    if (word.empty()) return;
    std::string cand = line.empty() ? word : line + " " + word;
    if (fits(cand) || line.empty()) {
      line = cand;
    } else {
      lines.push_back(line);
      line = word;
    }
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') {
      flush_word();
    } else if (c == '\n') {
      flush_word();
      lines.push_back(line);
      line.clear();
    } else {
      word.push_back(c);
    }
  }
  flush_word();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

void TScroll::Init(const TVisualTargetRef& target, const TBMFontRef& font, float dy) {
  Upgrade = target;
  Font = font;
  top = fx::Picture("IMAGE_GUI_SCROLL_TOP");
  bottom = fx::Picture("IMAGE_GUI_SCROLL_BOTTOM");
  // Without the pictures, w, th and bh keep their member defaults.
  if (top) {
    w = static_cast<float>(top->Width());
    th = static_cast<float>(top->Height());
  }
  if (bottom) bh = static_cast<float>(bottom->Height());
  speed = 10;
  if (target) {
    x = target->TargetX();
    y = target->TargetY() + dy;
    std::string text = target->TargetText();
    // With no newline, npos makes substr take the whole text as the title, and the body stays
    // empty.
    size_t nl = text.find('\n');
    title = text.substr(0, nl);
    body = nl == std::string::npos ? std::string() : text.substr(nl + 1);
  }
  float lh = Font ? static_cast<float>(Font->LineHeight()) : 16.0f;
  // One line height per wrapped body line plus one for the title. Three body lines at height 16
  // give 64.
  target_length = static_cast<float>(Wrap(Font, body, w - 25).size()) * lh + lh;
  length = 0;
  state = 1;
}

std::shared_ptr<TScroll> TScroll::Create(const TVisualTargetRef& upgrade, const TBMFontRef& font) {
  auto s = std::make_shared<TScroll>();
  s->Init(upgrade, font, 0);
  AddVisual(s);
  return s;
}

std::shared_ptr<TCreatureScroll> TCreatureScroll::Create(const TVisualTargetRef& creature, const TBMFontRef& font) {
  auto s = std::make_shared<TCreatureScroll>();
  // The creature scroll sits 100 px above its target rather than at it.
  s->Init(creature, font, -100);
  AddVisual(s);
  return s;
}

void TScroll::Update(float dt) {
  if (state == 1) {
    // The gap is compared with speed but stepped by speed * dt. With a target of 64 and speed 10
    // at dt 1, length goes 10, 20 … 60, then the 4 left snap it to 64 and state becomes 2.
    if (std::fabs(target_length - length) > speed) {
      length += (target_length > length ? speed : -speed) * dt;
    } else {
      length = target_length;
      state = 2;
    }
  } else if (state == 3) {
    // Only state 3 rolls up; state 2 holds its length.
    length -= speed * dt;
    if (length <= 0) {
      length = 0;
      Death = 1;
    }
  }
}

void TScroll::Draw() {
  fx::Push();
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetAlpha(1);
  fx::SetScale(1, 1);
  fx::SetRotation(0);
  fx::SetColor(255, 255, 255);
  if (top) fx::DrawImage(top, x, y);
  fx::SetColor(255, 232, 153);
  // The strip starts under the top cap and is inset 5 px on the left and 6 px on the right of the
  // cap width.
  fx::FillRect(x + 5, y + th, w - 11, length);
  fx::SetColor(255, 255, 255);
  // The bottom cap rides on length, so it moves down as the scroll unrolls.
  if (bottom) fx::DrawImage(bottom, x, y + length + th);
  if (length > 0) {
    if (DrawPortrait) DrawPortrait(x + 25, y + th + 10);
    if (Font) {
      float lh = static_cast<float>(Font->LineHeight());
      fx::SetColor(40, 20, 20);
      Font->DrawText(title, x + 45, y + th);
      // The body starts one line height plus a 5 px gap below the title.
      float ty = y + th + lh + 5;
      for (const auto& line : Wrap(Font, body, w - 25)) {
        if (ty + lh > y + th + length + 5) break;  // only what is unrolled
        Font->DrawText(line, x + 15, ty);
        ty += lh;
      }
    }
  }
  fx::Pop();
}

}  // namespace velmora
