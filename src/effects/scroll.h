// TScroll and TCreatureScroll: the parchment that unrolls under an upgrade
// or a villager to show what it is about, and rolls up again.
// States: 1 opening, 2 open, 3 closing; finished scrolls leave the list.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "content/bm_font.h"
#include "effects/visual_target.h"
#include "effects/visuals.h"
#include "platform/image.h"

namespace velmora {

class TScroll : public TVisuals {
 public:
  float x = 0, y = 0, w = 200, th = 20, bh = 20, target_length = 0, length = 0, speed = 10;
  TImageRef top, bottom;  // "IMAGE_GUI_SCROLL_TOP", "IMAGE_GUI_SCROLL_BOTTOM"
  int state = 1;
  TBMFontRef Font;
  TVisualTargetWeak Upgrade;
  std::string title;  // first line of the target's text
  std::string body;   // the rest
  // Draws the owner's picture on the open scroll (a villager's body), if set.
  std::function<void(float x, float y)> DrawPortrait;

  static std::shared_ptr<TScroll> Create(const TVisualTargetRef& upgrade, const TBMFontRef& font = nullptr);
  // Starts rolling up.
  void Close() {
    if (state != 3) state = 3;
  }
  void Update(float dt) override;
  void Draw() override;

 protected:
  void Init(const TVisualTargetRef& target, const TBMFontRef& font, float dy);
};

class TCreatureScroll : public TScroll {
 public:
  static std::shared_ptr<TCreatureScroll> Create(const TVisualTargetRef& creature, const TBMFontRef& font);
};

}  // namespace velmora
