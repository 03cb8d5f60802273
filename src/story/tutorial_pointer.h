// The tutorial pointer the level dialogs steer: an arrow (mirrored for a
// negative x) with an optional pulsing circle, that fades in when it points
// and fades out when told. The village installs its own pointer through
// G_StoryPointerHooks; without it the story draws this one itself.
#pragma once

#include <functional>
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

  // Points at (x, y), with the circle when `circle`.
  void Create(int px, int py, int withCircle);
  // Fades the pointer out.
  void StartHiding2();
  void Update(float dt);
  // Draws at the canvas position (adds G_CanvasOffsetX).
  void Draw();
};

// The village's pointer, when it installs one (both set or both empty).
struct TStoryPointerHooks {
  std::function<void(int x, int y, int circle)> Point;
  std::function<void()> Fade;
};
extern TStoryPointerHooks G_StoryPointerHooks;

// The story's own pointer (used while no hooks are installed).
extern TTutorialPointer G_StoryPointer;

// Points / fades through the hooks or the story's own pointer.
void StoryPointerPoint(int x, int y, int circle);
void StoryPointerFade();

}  // namespace velmora
