/*
 * Runs the quake scene as a numbered state machine stepped by Update: a 2 s wait, a veil fading
 * in, timed shaking phases, a veil change, and two strong one-shot shakes before the visual ends.
 * StoryHook is told each step number, so the village's scripted part runs in lockstep with these
 * states. States 4, 8 and 10 are never left by the code here. Shake limits how often screen shakes
 * start, and Draw only draws the veil.
 */
#include "effects/fade2.h"

#include "effects/flash.h"
#include "effects/ring.h"
#include "effects/screen_shake.h"

namespace velmora {

std::function<void(TQuakeEffect&, int)> TQuakeEffect::StoryHook;

std::shared_ptr<TQuakeEffect> TQuakeEffect::Create() {
  auto q = std::make_shared<TQuakeEffect>();
  q->StartTime = EffectsNow();
  // Backdating ShakeTime by 1000 ms lets the very first Shake fire at once instead of waiting out
  // the 200 ms gap.
  q->ShakeTime = q->StartTime - 1000;
  if (StoryHook) StoryHook(*q, 0);
  AddVisual(q);
  return q;
}

void TQuakeEffect::Shake(int amount) {
  int now = EffectsNow();
  // A shake at 1000 ms blocks further shakes until 1200 ms, however often Update calls this.
  if (now - ShakeTime >= 200) {
    ShakeTime = now;
    TScreenShake::CreateScreenShake(amount, 0.5f);
  }
}

void TQuakeEffect::Update(float dt) {
  Fade2.Update(dt);
  int now = EffectsNow();
  auto story = [this](int step) {
    if (StoryHook) StoryHook(*this, step);
  };
  switch (state) {
    case 0:
      if (now - StartTime >= 2000) {
        state = 1;
        story(1);
      }
      break;
    case 1:
      // State 1 lasts one update, so the veil is started only once.
      Fade2.Init(0, 0.004f, 0.4f);
      state = 2;
      break;
    case 2:
      // The tolerance lets an alpha that ends a rounding error short of 0.4 still count as
      // reached.
      if (Fade2.alpha >= 0.4f - 1e-6f) {
        BirthTime = now;
        state = 3;
      }
      break;
    case 3:
      Shake(2);
      story(3);
      if (now - BirthTime >= 3000) {
        state = 4;
        story(4);
      }
      break;
    // Shakes and reports step 3 on every update without ever leaving the state. Resetting
    // BirthTime each time means that state 5 counts its 2000 ms from the last update spent here.
    case 4:
      Shake(2);
      story(3);
      BirthTime = now;
      break;
    case 5:
      Shake(2);
      story(3);
      if (now - BirthTime >= 2000) {
        state = 6;
        story(6);
      }
      break;
    case 6:
      Fade2.Init(0.4f, -0.003f, 1.0f);
      BirthTime = now;
      state = 7;
      break;
    case 7:
      // Shakes only during the first 2 s. The last second before state 8 is still.
      if (now - BirthTime < 2000) Shake(1);
      if (now - BirthTime >= 3000) {
        state = 8;
        story(8);
      }
      break;
    case 9:
      state = 10;
      // States 9 and 11 each fire one stronger shake directly, bypassing Shake's 200 ms limit,
      // then move on at once to a waiting state.
      TScreenShake::CreateScreenShake(3, 0.5f);
      story(9);
      break;
    case 11:
      state = 12;
      TScreenShake::CreateScreenShake(3, 0.5f);
      story(11);
      break;
    case 12:
      Death = 1;
      break;
    default:  // 8 and 10 wait for the story
      break;
  }
}

void TQuakeEffect::Draw() { Fade2.Draw(); }

}  // namespace velmora
