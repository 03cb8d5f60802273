/*
 * Runs the end-of-stage form and its parts. ShowLevelComplete slides the form in from above the
 * screen; AddedToManager then copies the stage's numbers from G_Game and G_Player, books them
 * through ComputeStageResult (bonus into the player's score, level record set and saved) and
 * builds the button, two effect layers, the clock and six TCount2 counters. Each Update advances
 * those visuals, starts counters through StartCounters and steps Tally, a state machine over state
 * 0..14 that pops in TShowImage labels one row at a time, waits on each counter, adds the time
 * bonus and shows the stars. DePress jumps to state 14 and hides; RemovedFromManager kills the
 * emitters, labels and counters and removes the child widgets.
 */
#include "menus/level_complete.h"

#include <algorithm>
#include <cmath>

#include "effects/effect_resources.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/player.h"
#include "gui/gui_faces.h"
#include "gui/message_box.h"
#include "menus/complete_install.h"
#include "menus/level_record.h"
#include "platform/graphics_state.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/sound.h"
#include "shell/text_wrap.h"

namespace velmora {

// --- effects layer ------------------------------------------------------------

TEffectsWidget::TEffectsWidget() {
  // The layer takes no mouse input and is not clipped, so particles may spread past any edge.
  MouseSensetive = 0;
  Clip = TClip::NONE;
}

std::shared_ptr<TEffectsWidget> TEffectsWidget::Create() {
  auto w = std::make_shared<TEffectsWidget>();
  // Sized to the whole virtual screen so emitters placed in screen coordinates anywhere are drawn.
  w->Resize(0, 0, G_VirtualWidth, G_VirtualHeight);
  G_WidgetManager.AddWidget(w);
  return w;
}

// --- rolling number -----------------------------------------------------------

std::shared_ptr<TCount2> TCount2::CreateCount(const std::shared_ptr<TLevelComplete>& parent, int x, int y, int start,
                                              int target, const TImageFontRef& font, float speed, int align, int over,
                                              int drawable, int width) {
  auto c = std::make_shared<TCount2>();
  c->Parent = parent;
  c->Sound = "SOUND_SCORE_COUNT";
  // Init resets flag and done but not started, so the counter stays idle until its owner calls
  // Start.
  c->Init(x, y, start, target, font, speed, align, over, drawable, width);
  return c;
}

void TCount2::Init(int nx, int ny, int start, int target, const TImageFontRef& font, float speed, int align, int over,
                   int drawable, int w) {
  x = nx;
  y = ny;
  StartAmmount = start;
  TargetAmmount = target;
  Ammount = (float)start;
  Font = font;
  Speed = speed;
  Align = align;
  Over = over;
  Drawable = drawable;
  width = w;
  flag = 0;
  done = 0;
}

int TCount2::Divisor(int span) {
  // Larger spans get larger divisors but far less than proportionally, so big numbers roll faster
  // per frame; a span of 500 gives 180.
  if (span > 1000000) return 300;
  if (span > 100000) return 280;
  if (span > 10000) return 240;
  if (span > 1000) return 200;
  if (span > 100) return 180;
  if (span > 10) return 150;
  if (span > 1) return 100;
  return 10;
}

void TCount2::Update(float dt) {
  // This test comes before the started check, so a counter whose start equals its target (for
  // example zero combos) reports done at once, without being started; that lets the next counter
  // in the chain begin.
  if (TargetAmmount == StartAmmount || Ammount == (float)TargetAmmount) {
    done = 1;
    Progress = 1;
    return;
  }
  if (Death || !started) return;
  const int span = std::abs(StartAmmount - TargetAmmount);
  // The step per time unit is span / divisor x Speed: 0 to 500 at speed 3 gives 500 / 180 x 3,
  // about 8.33, so roughly 60 units of dt.
  CurrentStep = (float)span / (float)Divisor(span) * Speed;
  // d is truncated toward zero; at 491.67 of 500 it is -8, under the step of 8.33, so the next
  // branch lands on 500.
  const int d = (int)(Ammount - (float)TargetAmmount);
  // flag keeps the landing burst to one per run; Init clears it when the counter is reused.
  if ((float)std::abs(d) < CurrentStep && flag == 0) {
    // The last step: land on the target with a burst of stars over it.
    float w = 0;
    // The burst is centred on the text width of the current value within the counter's box,
    // following Align (left edge, centre of the width, or right edge).
    if (Font) w = Font->StringWidth(std::to_string((int)Ammount));
    float cx = x + w / 2;
    if (Align == 2) cx = x + width - w / 2;
    else if (Align == 1) cx = x + width / 2.0f;
    flag = 1;
    Ammount = (float)TargetAmmount;
    // Parent is weak, so a counter that outlives its form just lands without a burst.
    if (auto p = Parent.lock()) {
      if (p->EffectsOver) {
        // Counter x and y are form-relative, so the form's position is added to place the stars on
        // screen.
        p->EffectsOver->Layer.AddEmitter(TEmitter::Create(p->_x + cx - 5, p->_y + y + 15, "EFFECT_STARS_04"));
      }
    }
    done = 1;
    Progress = 1;
    return;
  }
  // The count sound is played on every stepping frame.
  PlaySound(Sound, 0, 0);
  const float step = dt * CurrentStep;
  // Never past the target, however long the frame was.
  if (Ammount < (float)TargetAmmount) Ammount = std::min(Ammount + step, (float)TargetAmmount);
  else Ammount = std::max(Ammount - step, (float)TargetAmmount);
  // Progress is the share of the target reached; a target of 0 counts as complete. Tally turns it
  // into the clock's fill.
  Progress = TargetAmmount != 0 ? Ammount / (float)TargetAmmount : 1.0f;
}

void TCount2::Draw() {
  TGraphicsStateGuard guard;
  SetImageFont(Font);
  SetScale(1, 1);
  SetAlpha(1);
  SetColor(255, 255, 255);
  // The fallback font is drawn in a fixed dark colour instead of white.
  if (IsFallbackFont(Font)) SetColor(0x4A, 0x35, 0x20);
  DrawTextWrapped((float)x, (float)y, std::to_string((int)Ammount), (float)width, Align, 1);
}

// --- pop-in picture -----------------------------------------------------------

std::shared_ptr<TShowImage> TShowImage::Create(const TImageRef& image, int x, int y, const TWidgetRef& parent) {
  auto s = std::make_shared<TShowImage>();
  s->Drawable = 0;
  s->Image = image;
  s->Parent = parent;
  s->scale = 0;
  // x is kept as the image's centre (left edge plus half the width), so scaling grows and shrinks
  // the picture about its middle.
  s->x = x + (image ? image->Width() / 2 : 0);
  s->y = y;
  return s;
}

void TShowImage::Kill() {
  Death = 1;
  // Dropping the parent, image and impulse lets them be freed while this object is still held in
  // the form's fields.
  Parent.reset();
  Image.reset();
  Impulse.reset();
}

void TShowImage::Update(float dt) {
  if (Death) return;
  switch (state) {
    case 0:
      // At scale_speed 0.1 the picture reaches full size after 10 units of dt, then clamps to 1.
      scale += dt * scale_speed;
      if (scale >= 1) {
        scale = 1;
        state = 1;
      }
      break;
    case 1:
      Impulse = std::make_shared<TImpulse>();
      // Arguments are passed as given; the impulse's strength then drives the scale until it dies.
      Impulse->Init(0.03f, 0.1f, 0.12f, 1);
      state = 2;
      break;
    case 2:
      if (Impulse) Impulse->Update(dt);
      if (!Impulse || Impulse->Death) {
        // The bounce ends by snapping back to exactly full size, so Settled labels are always
        // drawn at scale 1.
        scale = 1;
        state = 3;
      } else {
        scale += dt * Impulse->impulse_strength;
      }
      break;
    default:
      break;
  }
}

void TShowImage::Draw() {
  if (Death || !Image) return;
  TGraphicsStateGuard guard;
  SetScale(scale, scale);
  // Pictures without a centred handle pop in about their centre too.
  DrawImage(Image, (float)x - Image->Width() / 2.0f + Image->HandleX(),
            (float)y - Image->Height() / 2.0f + Image->HandleY());
}

// --- booking ------------------------------------------------------------------

TStageResult ComputeStageResult(int scores, int oldScores, float bonusTime, int mode, int combos, int orbics,
                                int maxCombo, int stage) {
  TStageResult r;
  // Only the points won this stage count, e.g. 12500 now minus 9000 before gives 3500.
  r.LevelScore = scores - oldScores;
  // A time share above 1 is limited to 1, which makes the bonus 0.
  r.BonusTime = std::min(bonusTime, 1.0f);
  r.BonusScore = mode == RELAXED ? 0 : (int)((1.0 - (double)r.BonusTime) * 2000.0);
  int s = 3;
  // Stars come from combos per orb released times 120, then clamped to 3..5: 10 combos over 300
  // orbs gives 4, 20 over 300 gives 8, clamped to 5; no orbs leaves 3.
  if (orbics > 0) s = (int)((double)combos / (double)orbics * 120.0);
  s = std::clamp(s, 3, 5);
  // Five stars also need a best combo of at least 3 and a time share of at most 0.8; otherwise
  // they drop to four.
  if (s == 5 && maxCombo < 3) s = 4;
  if (s == 5 && bonusTime > 0.8f) s = 4;
  // Stage 1 lifts three stars to four, so that stage never shows fewer than four.
  if (s == 3 && stage == 1) s = 4;
  r.Stars = s;
  return r;
}

// --- the form -----------------------------------------------------------------

namespace {

TImageFontRef ScoresFont() { return GuiFont("FONT_COMPLETE_SCORES"); }

// The last form opened (for the probe).
std::weak_ptr<TLevelComplete> g_lastForm;

}  // namespace

int LevelCompleteState() {
  auto f = g_lastForm.lock();
  // A form that has left the widget manager reports -1 even while the weak pointer can still lock
  // it.
  return f && G_WidgetManager.Contains(f.get()) ? f->state : -1;
}

std::shared_ptr<TLevelComplete> ShowLevelComplete() {
  complete::EnsureResources();
  G_Mouse.Show();
  // The pointer is shown and moved to the centre column, 300 down, so it starts over the form.
  G_Mouse.Position((float)G_VirtualCentreX, 300);
  auto f = std::make_shared<TLevelComplete>();
  f->Fadeable = 1;
  TImageRef panel = GuiImage("IMAGE_COMPLETE_FRAME");
  f->SetImage(panel ? panel : MakePanel(330, 450));
  // Starts wholly above the top edge so the show slides it down.
  f->SetPosition((float)(G_VirtualCentreX - f->_width / 2), (float)-f->_height);
  G_WidgetManager.AddWidget(f);
  f->StartShow();
  g_lastForm = f;
  return f;
}

void TLevelComplete::StartShow() {
  PlayMusic("MUSIC_LEVEL_COMPLETE", 0);
  // This form turns off the slide sound before the base show reads it.
  SlideSound = 0;
  TDialogStatic::StartShow();
}

void TLevelComplete::AddedToManager() {
  // The cast gives the counters a typed parent; they hold it weakly.
  auto self = std::static_pointer_cast<TLevelComplete>(shared_from_this());
  EffectsOver = TEffectsWidget::Create();
  Effects = TEffectsWidget::Create();
  // Only the lower effect layer becomes the form's child; EffectsOver is tracked through its own
  // field.
  child = Effects;

  Salute = TEmitter::Create((float)(G_CanvasOffsetX + 100), 600, "EFFECT_SALUTE");
  if (Salute && Salute->Config && Salute->Config->Color) {
    // A fresh pair of colours for every win (kept by the shared effect).
    auto& c = *Salute->Config->Color;
    // Each channel is drawn from 40..255 while the alpha of the start and end colours is kept.
    c.StartColor(Rand(40, 255), Rand(40, 255), Rand(40, 255), c.a0);
    c.EndColor(Rand(40, 255), Rand(40, 255), Rand(40, 255), c.a1);
  }
  Effects->Layer.AddEmitter(Salute);

  BUTTON_OK = CreateStripButton("IMAGE_GUI_BT_OK", Button_OK_ID, self);
  G_WidgetManager.AddWidget(BUTTON_OK);

  // Take the stage's numbers, then book the result.
  TGame* g = G_Game.get();
  TPlayer* p = G_Player.get();
  // Any mode other than RELAXED is booked as NORMAL, and with no game every number is 0.
  Mode = g ? (g->GameMode == RELAXED ? RELAXED : NORMAL) : NORMAL;
  BonusTime = g ? g->BonusTime : 0;
  Combos = g ? g->Combos : 0;
  MaxCombo = g ? g->MaxCombo : 0;
  Orbics = g ? g->OrbicsReleased : 0;
  Coins = g ? g->LevelMoney : 0;
  const TStageResult r = ComputeStageResult(p ? p->scores : 0, p ? p->old_scores : 0, BonusTime, Mode, Combos, Orbics,
                                            MaxCombo, g ? g->Stage : 0);
  LevelScore = r.LevelScore;
  BonusScore = r.BonusScore;
  Stars = r.Stars;
  if (g) {
    // The game keeps the limited time share and its released-orb count is cleared once booked.
    g->BonusTime = r.BonusTime;
    g->OrbicsReleased = 0;
  }
  // Only the bonus is added; the stage's own points are already in the player's score.
  if (p) p->scores += BonusScore;
  std::string name = complete::CurrentPlayerName();
  if (name.empty()) name = "Player";
  // The record takes the stage points plus bonus, level 1 when there is no game, and is written to
  // disk at once.
  TLevelRecord::SetRecord(g ? g->Level : 1, Mode, name, LevelScore + BonusScore);
  TLevelRecord::Save();

  Clock = GuiImage("IMAGE_CLOCK");
  // The clock's shadow starts filled to the time share, e.g. 0.3 gives 108 degrees.
  ClockAngle = r.BonusTime * 360.0f;
  ClockShadow = TSectorImage::Create(GuiImage("IMAGE_CLOCK_SHADOW"), TVector(256, 296));
  ClockShadow->SetDrawSector((int)ClockAngle, 0);
  ClockPip = GuiImage("IMAGE_CLOCK_PIP");
  ClockArrow = GuiImage("IMAGE_CLOCK_ARROW");

  const TImageFontRef font = ScoresFont();
  // Counters right-align (align 2) in a 250-wide box at form-relative positions; coins alone
  // left-align at x 85. The total first counts to LevelScore; Tally later reruns it with the
  // bonus.
  ScoreCount = TCount2::CreateCount(self, 40, 99, 0, LevelScore, font, 3, 2, 0, 0, 250);
  CombosCount = TCount2::CreateCount(self, 40, 133, 0, Combos, font, 3, 2, 0, 0, 250);
  MaxComboCount = TCount2::CreateCount(self, 40, 169, 0, MaxCombo, font, 3, 2, 0, 0, 250);
  OrbicsCount = TCount2::CreateCount(self, 40, 207, 0, Orbics, font, 2, 2, 0, 0, 250);
  CoinsCount = TCount2::CreateCount(self, 85, 242, 0, Coins, font, 3, 0, 0, 0, 250);
  CoinsCount->Sound = "SOUND_COMPLETE_COINS";
  TotalScoreCount = TCount2::CreateCount(self, 40, 329, 0, LevelScore, font, 3, 2, 0, 0, 250);
  PlaceButtons();
}

void TLevelComplete::Resize(float nx, float ny, int w, int h) {
  TDialogStatic::Resize(nx, ny, w, h);
  if (TimeBonus) {
    // Keeps the time-bonus emitter and its live particles at the clock centre (256, 294 from the
    // form) while the form slides.
    TimeBonus->x = nx + 256;
    TimeBonus->y = ny + 294;
    TimeBonus->PositionParticles(nx + 256, ny + 294);
  }
}

void TLevelComplete::PlaceButtons() {
  if (BUTTON_OK) BUTTON_OK->SetPosition((float)(int)(_x + 105), (float)(int)(_y + 395));
}

void TLevelComplete::DePress(int id) {
  if (closed_ || (Updater && Updater->IsHiding())) return;
  PressedID = id;
  // State 14 ends the tally, so nothing more pops in while the form hides.
  state = 14;
  StartHiding();
}

void TLevelComplete::DeliverResult() {
  // The fade starts once only, and only when OK closed the form.
  if (PressedID == Button_OK_ID && !Fade_flag) {
    Fade_flag = 1;
    if (G_Fade) G_Fade->Init(0, 0.008f, 1);
  }
}

TShowImageRef TLevelComplete::Label(const std::string& id, int lx, int ly) {
  TImageRef img = GuiImage(id);
  return TShowImage::Create(img, lx, ly, shared_from_this());
}

// Null entries are skipped, so labels and stars not yet popped in are not updated.
void TLevelComplete::ForEachVisual(const std::function<void(TVisuals&)>& fn) {
  for (TVisuals* v : std::initializer_list<TVisuals*>{ScoreCount.get(), CombosCount.get(), MaxComboCount.get(),
                                                      OrbicsCount.get(), CoinsCount.get(), TotalScoreCount.get(),
                                                      ScoreImg.get(), CombosImg.get(), MaxComboImg.get(),
                                                      OrbicsImg.get(), CoinsImg.get(), TimeBonusImg.get(),
                                                      TotalScoreImg.get(), NoImg.get(), StarImg[0].get(),
                                                      StarImg[1].get(), StarImg[2].get(), StarImg[3].get(),
                                                      StarImg[4].get()})
    if (v) fn(*v);
}

void TLevelComplete::StartCounters() {
  // Each counter runs once its label is on the form and the one before it
  // has finished (the score counter once its label has settled).
  if (ScoreImg && ScoreImg->Settled()) ScoreCount->Start();
  if (CombosImg && ScoreCount->done) CombosCount->Start();
  if (MaxComboImg && CombosCount->done) MaxComboCount->Start();
  if (OrbicsImg && MaxComboCount->done) OrbicsCount->Start();
  if (CoinsImg && OrbicsCount->done) CoinsCount->Start();
  // In RELAXED no coin count gates the total; it starts once the "no" picture for the time bonus
  // exists.
  if (TotalScoreImg && (Mode == RELAXED ? NoImg != nullptr : CoinsCount->done != 0)) TotalScoreCount->Start();
}

void TLevelComplete::Update(float dt) {
  if (closed_) return;
  if (!(Updater && Updater->IsHiding())) {
    // Keys are read only while the form is not sliding out.
    if (KeyHit(KEY_ENTER) | KeyHit(KEY_ESCAPE)) DePress(Button_OK_ID);
  }
  // The extra reference keeps the form alive through the base update, which may remove it from the
  // manager; closed_ is then set by RemovedFromManager and the rest is skipped.
  TWidgetRef keep = shared_from_this();
  TDialogStatic::Update(dt);
  if (closed_ || !ScoreCount) return;
  ForEachVisual([dt](TVisuals& v) { v.Update(dt); });
  StartCounters();
  Tally();
}

void TLevelComplete::Tally() {
  switch (state) {
    case 0:
      // The tally begins only after the form has settled in place.
      if (Settled()) state = 1;
      break;
    case 1:
      if (!ScoreImg) ScoreImg = Label("IMAGE_SCORE", 54, 115);
      if (ScoreCount->done) state = 2;
      break;
    case 2:
      if (!CombosImg) CombosImg = Label("IMAGE_COMBOS", 56, 150);
      if (CombosCount->done) state = 3;
      break;
    case 3:
      if (!MaxComboImg) MaxComboImg = Label("IMAGE_MAX_COMBO", 56, 185);
      if (MaxComboCount->done) state = 4;
      break;
    case 4:
      if (!OrbicsImg) OrbicsImg = Label("IMAGE_ORBICS", 55, 222);
      if (OrbicsCount->done) state = 5;
      break;
    case 5:
      // The coins label waits until the orbs label has finished its pop-in as well as for the orbs
      // count.
      if (!CoinsImg && OrbicsImg->Settled()) CoinsImg = Label("IMAGE_COINS", 38, 244);
      if (CoinsImg && CoinsCount->done) state = 6;
      break;
    case 6:
      if (!TimeBonusImg) {
        TimeBonusImg = Label("IMAGE_TIME_BONUS", 54, 297);
        TotalScoreImg = Label("IMAGE_TOTAL_SCORE", 54, 344);
      }
      // RELAXED shows a "no" picture whose right edge sits at x 290 and reruns the total from 0 to
      // the stage points without bonus, at speed 2.
      if (Mode == RELAXED) {
        TImageRef no = GuiImage("IMAGE_NO");
        NoImg = TShowImage::Create(no, 290 - (no ? no->Width() : 0), 297, shared_from_this());
        TotalScoreCount->Init(40, 329, 0, LevelScore, ScoresFont(), 2, 2, 0, 0, 250);
        state = 7;
      } else if (TotalScoreCount->done) {
        TimeBonus = TEmitter::Create(490, 350, "EFFECT_TIME_BONUS");
        if (TimeBonus) {
          TimeBonus->x = _x + 256;
          TimeBonus->y = _y + 294;
          if (EffectsOver) EffectsOver->Layer.AddEmitter(TimeBonus);
        }
        PlaySound("SOUND_COMPLETE_CLOCK");
        TotalScoreCount->Init(40, 329, LevelScore, LevelScore + BonusScore, ScoresFont(), 2, 2, 0, 0, 250);
        state = 7;
      }
      break;
    case 7:
      if (Mode == NORMAL) {
        // The clock fills with whichever is larger, the time share or the total's progress: 3000
        // points plus 1400 bonus start at 3000/4400, about 245 degrees, and reach 360.
        ClockAngle = std::max(BonusTime * 360.0f, TotalScoreCount->Progress * 360.0f);
        ClockAngle = std::min(ClockAngle, 360.0f);
        if (ClockShadow) ClockShadow->SetDrawSector((int)ClockAngle, 0);
      }
      if (TotalScoreCount->done) state = 8;
      break;
    case 8:
      if (Mode == NORMAL && TimeBonus) TimeBonus->Stop();
      state = 9;
      break;
    case 9:
      StarImg[0] = Label("IMAGE_STAR", 74, 380);
      PlaySound("SOUND_COMPLETE_STARS", 0, 1);
      // The first star always shows; with fewer than 2 stars the tally ends here.
      state = Stars < 2 ? 14 : 10;
      break;
    case 10:
    case 11:
    case 12:
    case 13: {
      // States 10..13 map to star indexes 1..4; each star waits for the one before it to settle
      // and sits 40 to the right of it.
      const int k = state - 9;  // the star to show next
      if (k >= Stars) {
        state = 14;
        break;
      }
      if (StarImg[k - 1] && StarImg[k - 1]->Settled()) {
        StarImg[k] = Label("IMAGE_STAR", 74 + 40 * k, 380);
        PlaySound("SOUND_COMPLETE_STARS", 0, 1);
        // With 3 stars: state 10 shows star 1 and moves to 11, state 11 shows star 2 and, as 3 is
        // reached, ends at 14.
        state = k + 1 >= Stars ? 14 : state + 1;
      }
      break;
    }
    default:
      break;
  }
}

void TLevelComplete::Draw() {
  TGraphicsStateGuard guard;
  DrawImage(Image, 0, 0);
  const std::pair<TShowImage*, TCount2*> rows[] = {
      {ScoreImg.get(), ScoreCount.get()},         {CombosImg.get(), CombosCount.get()},
      {MaxComboImg.get(), MaxComboCount.get()},   {OrbicsImg.get(), OrbicsCount.get()},
      {CoinsImg.get(), CoinsCount.get()},         {TotalScoreImg.get(), TotalScoreCount.get()}};
  for (const auto& [label, count] : rows) {
    // A row is drawn only once its label exists, and its number only once that counter has
    // started.
    if (!label) continue;
    label->Draw();
    if (count && count->started) count->Draw();
  }
  if (NoImg) NoImg->Draw();
  for (auto& s : StarImg)
    if (s) s->Draw();
  if (TimeBonusImg) {
    TimeBonusImg->Draw();
    if (Mode == NORMAL) {
      SetRotation(0);
      if (Clock) DrawImage(Clock, 228, 267);
      if (ClockShadow) ClockShadow->Draw();
      if (ClockArrow) {
        // The hand follows the shadow's angle when a shadow exists, otherwise ClockAngle.
        SetRotation(ClockShadow ? ClockShadow->angle : ClockAngle);
        DrawImage(ClockArrow, 257, 296);
        SetRotation(0);
      }
      if (ClockPip) DrawImage(ClockPip, 257, 296);
    }
  }
}

void TLevelComplete::RemovedFromManager() {
  // Removal may be reported more than once; only the first does the cleanup.
  if (removed_) return;
  removed_ = true;
  closed_ = true;
  // Emitters are only flagged dead, leaving their layers to drop them.
  if (Salute) Salute->Death = 1;
  if (TimeBonus) TimeBonus->Death = 1;
  for (TShowImage* s : {ScoreImg.get(), CombosImg.get(), MaxComboImg.get(), OrbicsImg.get(), CoinsImg.get(),
                        TimeBonusImg.get(), TotalScoreImg.get(), NoImg.get()})
    if (s) s->Kill();
  for (auto& s : StarImg)
    if (s) s->Kill();
  for (TCount2* c : {ScoreCount.get(), CombosCount.get(), MaxComboCount.get(), OrbicsCount.get(), CoinsCount.get(),
                     TotalScoreCount.get()})
    if (c) c->Kill();
  // The child link is cleared before the lower layer is removed so the form no longer refers to
  // it.
  if (child == Effects) child.reset();
  RemoveControl(Effects);
  RemoveControl(EffectsOver);
  RemoveControl(BUTTON_OK);
}

}  // namespace velmora
