// The level-complete form: slides down when a stage is won, books the result
// (time bonus into the score, the level record), then tallies score, combos,
// best combo, orbs, coins, time bonus and total with rolling counters and
// pop-in labels, fills the clock while the time bonus is added and ends with
// three to five stars under fireworks.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "content/anim_image.h"
#include "effects/emitter.h"
#include "effects/visuals.h"
#include "gui/button_widget.h"
#include "gui/dialog_static.h"

namespace velmora {

class TLevelComplete;

// A full-screen layer of particle emitters kept in the widget manager.
class TEffectsWidget : public TWidget {
 public:
  TEffectsLayer Layer;
  TEffectsWidget();
  // A new layer added to the widget manager.
  static std::shared_ptr<TEffectsWidget> Create();
  void Update(float dt) override { Layer.Update(dt); }
  void Draw() override { Layer.Draw(); }
};
using TEffectsWidgetRef = std::shared_ptr<TEffectsWidget>;

// A rolling number. Its owner updates and draws it.
class TCount2 : public TVisuals {
 public:
  float Progress = 0;
  float Ammount = 0;
  int StartAmmount = 0, TargetAmmount = 0;
  TImageFontRef Font;
  int x = 0, y = 0;  // relative to the owner
  float Speed = 1;
  float CurrentStep = 0;
  int flag = 0;      // the final step was taken
  int started = 0;
  int Align = 0;     // 0 left, 1 centred, 2 right
  int done = 0;
  std::weak_ptr<TLevelComplete> Parent;
  std::string Sound = "SOUND_SCORE_COUNT";
  int width = 250;

  static std::shared_ptr<TCount2> CreateCount(const std::shared_ptr<TLevelComplete>& parent, int x, int y, int start,
                                              int target, const TImageFontRef& font, float speed, int align,
                                              int over, int drawable, int width);
  void Init(int x, int y, int start, int target, const TImageFontRef& font, float speed, int align, int over,
            int drawable, int width);
  void Start() { started = 1; }
  void Kill() {
    Death = 1;
    Parent.reset();
  }
  void SetPosition(int nx, int ny) {
    x = nx;
    y = ny;
  }
  // Frame units a count of `span` is divided into (about divisor / Speed frames).
  static int Divisor(int span);
  void Update(float dt) override;
  void Draw() override;
};
using TCount2Ref = std::shared_ptr<TCount2>;

// A picture that pops in: grows from nothing, then bounces and settles.
class TShowImage : public TVisuals {
 public:
  std::weak_ptr<TWidget> Parent;
  TImageRef Image;
  std::shared_ptr<TImpulse> Impulse;
  float scale = 0;
  float scale_speed = 0.1f;
  int state = 0;  // 0 growing, 1 about to bounce, 2 bouncing, 3 settled
  int x = 0, y = 0;

  static std::shared_ptr<TShowImage> Create(const TImageRef& image, int x, int y, const TWidgetRef& parent);
  void Kill();
  bool Settled() const { return state == 3; }
  void Update(float dt) override;
  void Draw() override;
};
using TShowImageRef = std::shared_ptr<TShowImage>;

// What a won stage books: the stage's points, the time bonus and the stars.
struct TStageResult {
  int LevelScore = 0;
  int BonusScore = 0;
  int Stars = 3;
  float BonusTime = 0;  // limited to 1
};
// The bookkeeping of a won stage. The bonus is trunc((1 - BonusTime) x 2000)
// worked out with BonusTime as a single and the product in double (0.3 gives
// 1399); 0 in RELAXED.
TStageResult ComputeStageResult(int scores, int oldScores, float bonusTime, int mode, int combos, int orbics,
                                int maxCombo, int stage);

class TLevelComplete : public TDialogStatic {
 public:
  static constexpr int Button_OK_ID = 1;
  TButtonWidgetRef BUTTON_OK;
  TEmitterRef Salute, TimeBonus;
  TImageRef ClockPip, ClockArrow;
  TCount2Ref ScoreCount, CombosCount, MaxComboCount, OrbicsCount, CoinsCount, TotalScoreCount;
  TShowImageRef ScoreImg, CombosImg, MaxComboImg, OrbicsImg, CoinsImg, TimeBonusImg, TotalScoreImg, NoImg;
  TShowImageRef StarImg[5];
  int state = 0;  // tally step 0..14
  TEffectsWidgetRef Effects, EffectsOver;
  TImageRef Clock;
  TSectorImageRef ClockShadow;
  float ClockAngle = 0;
  int Fade_flag = 0;
  int Stars = 3;
  int LevelScore = 0;
  int BonusScore = 0;
  // Taken when the form opens.
  int Mode = 0;
  float BonusTime = 0;
  int Combos = 0, MaxCombo = 0, Orbics = 0, Coins = 0;

  TLevelComplete() { Modal = 0; }

  void AddedToManager() override;
  void RemovedFromManager() override;
  void StartShow() override;
  void Update(float dt) override;
  void Draw() override;
  void DePress(int id) override;
  void Resize(float nx, float ny, int w, int h) override;

 protected:
  void PlaceButtons() override;
  void DeliverResult() override;

 private:
  void Tally();
  void StartCounters();
  TShowImageRef Label(const std::string& id, int lx, int ly);
  void ForEachVisual(const std::function<void(TVisuals&)>& fn);
  bool removed_ = false;
};

// Opens the form (a stage was won) and returns it.
std::shared_ptr<TLevelComplete> ShowLevelComplete();
// The tally step of the open form (0..14), -1 when none is open (probe).
int LevelCompleteState();

}  // namespace velmora
