// TFlyingChar: one character of a flying text. A text flies in letter by
// letter: each character rises into place, hangs there for its time, then
// scatters with a damped bounce and fades out.
#pragma once

#include <memory>
#include <string>

#include "content/bm_font.h"
#include "effects/visuals.h"

namespace velmora {

class TFlyingChar : public TVisuals {
 public:
  std::string Char;   // the character (one byte)
  float x = 0, y = 0; // resting place (top-left of the character)
  float dy = 0;       // current rise offset (starts below, reaches 0)
  float velocity = 1; // rise and scatter speed factor
  int time = 1000;    // ms to hang in place
  TBMFontRef Font;
  int mode = 0, flag = 0;
  int state = 0;      // 0 rising, 1 hanging, 2 scattering
  int BirthTime = 0, HangTime = 0;
  float alpha = 0, scale = 1;
  float sx = 0, sdy = 0;  // scatter drift
  std::shared_ptr<TImpulse> Impulse;

  // One flying character at (x, y).
  static std::shared_ptr<TFlyingChar> CreateFlyingChar(const std::string& ch, float x, float y, float velocity,
                                                       int time, const TBMFontRef& font, int mode, int flag);
  // A whole text starting at (x, y), character by character, with small
  // random offsets; plays "SOUND_FLYING_TEXT" once when `sound` is set.
  // Callers that want it centred subtract half of TextWidth(font, text).
  static void CreateFlyingText(const std::string& text, float x, float y, int time, float velocity,
                               const TBMFontRef& font, int mode, int flag, int sound);
  // Width of a text in a font (0 without a font).
  static float TextWidth(const TBMFontRef& font, const std::string& text);
  // Ends every flying character at once (a skipped round).
  static void RemoveAll();

  void Update(float dt) override;
  void Draw() override;
};

}  // namespace velmora
