// The tutorial pointer: an arrow (mirrored for a negative x) with an
// optional pulsing circle, that fades in when it points and fades out when
// told. There is one, G_StoryPointer: the level dialogs steer it, and the
// village's tutorial steers the same one (it lives here, below both).
#pragma once

#include <memory>

namespace velmora {

class TTutorialPointer {
 public:
  int x = 0, y = 0;  // canvas coordinates of the tip; x < 0 mirrors the arrow
  int circle = 0;
  float alpha = 0;
  int hiding = 0;
  int shown = 0;  // pointing (not faded out)
  float pulse = 0;
  int points = 0;  // how many times it was told to point

  // Points at (x, y), with the circle when `circle`.
  void Create(int px, int py, int withCircle);
  // Fades the pointer out.
  void StartHiding2();
  void Update(float dt);
  // Draws at the canvas position (adds G_CanvasOffsetX).
  void Draw();
};

// The pointer.
extern TTutorialPointer G_StoryPointer;

// Points / fades the pointer.
void StoryPointerPoint(int x, int y, int circle);
void StoryPointerFade();

}  // namespace velmora
