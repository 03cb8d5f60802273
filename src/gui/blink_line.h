// TBlinkLine: the text caret of the input boxes, a short vertical line whose
// alpha fades down and up.
#pragma once

namespace velmora {

class TBlinkLine {
 public:
  int height = 0;      // caret height in pixels
  int state = 0;       // 0 fading out, 1 fading in
  float alpha = 1.0f;
  float speed = 0.04f;

  explicit TBlinkLine(int h = 0) : height(h) {}
  void Update(float dt);
  // Draws the caret with its top at (x, y), with a soft shadow.
  void Draw(float x, float y) const;
};

}  // namespace velmora
