// Game complete: the closing picture of the campaign. A click fades it out;
// then the score is entered, the campaign is marked finished, the progress
// starts over and the credits roll.
#pragma once

#include <memory>

#include "effects/visuals.h"
#include "platform/image.h"
#include "shell/widget.h"

namespace velmora {

class TGameComplete : public TWidget {
 public:
  TImageRef Image;
  int hiding = 0;
  // The screen's own black veil.
  std::shared_ptr<TFade> Fade;

  TGameComplete();
  void StartShow();
  void StartHiding();
  void AddedToManager() override;
  void Update(float dt) override;
  void Draw() override;

 private:
  void Finish();
  bool finished_ = false;
};

// Opens the game-complete screen (the village's final fireworks have ended).
std::shared_ptr<TGameComplete> ShowGameComplete();
// The campaign is finished: marks the current player's campaign complete,
// starts their progress over (keeping that mark) and saves the profile.
void FinishCampaign();

}  // namespace velmora
