/*
 * Runs a story dialog over a level. TDialog_ keeps a queue of speaker phrases and brings them up
 * one at a time, with a TDialogPrinter typing each one. It fades the cloud out and in when the
 * speaker changes and points the tutorial pointer on chosen phrases of round 1. TDialogGame is a
 * modal widget that owns one TDialog_: it waits for birthtime, turns the space key and its buttons
 * into skip and close, keeps the buttons next to the speaker's cloud, and closes itself once the
 * dialog runs out. g_current weakly tracks the last created widget for CurrentStoryDialog.
 */
#include "story/dialog.h"

#include <algorithm>

#include "content/bm_font.h"
#include "content/res_manager.h"
#include "game/game.h"
#include "game/game_state.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "gui/tutorial_pointer.h"

namespace velmora {

namespace {
// Weak, so it never keeps a closed widget alive; Remove clears it only while it still points to
// that widget.
std::weak_ptr<TDialogGame> g_current;

TImageRef Res(const char* id) { return G_ResManager ? G_ResManager->GetImage(id) : nullptr; }
}  // namespace

// Copies the split phrases but brings none up yet; without G_Game, Round stays 0 and no tutorial
// hook fires.
std::shared_ptr<TDialog_> TDialog_::Create(int number, const TImageFontRef& font, int redriceX, int elloX, int y) {
  auto d = std::make_shared<TDialog_>();
  for (auto& p : SplitDialogPhrases(DialogText(number), LevelSpeakers())) d->Phrases.push_back(p);
  d->Font = font;
  d->RedriceX = redriceX;
  d->ElloX = elloX;
  d->CreaturesY = y;
  d->img = Res("IMAGE_GUI_DIALOG_CLOUD");
  if (G_Game) {
    d->Stage = G_Game->Stage;
    d->Round = G_Game->Round;
    d->GameMode = G_Game->GameMode;
  }
  return d;
}

// Returns 0 for any other author, including the empty author before the first phrase.
int TDialog_::Anchor() const {
  if (Author == "Redrice") return RedriceX;
  if (Author == "Ello") return ElloX;
  return 0;
}

// Sets skip only for phrase 5 of stage 1 in RELAXED mode; every other case just points or does
// nothing.
void TDialog_::TutorialHooks(int id, bool& skip) {
  skip = false;
  if (Round != 1) return;
  if (Stage == 1) {
    // Level 1's dialog walks over the screen: the crane, the clock (phrase 5,
    // about the time limit, is not shown in RELAXED), the jar of freed
    // creatures and the holder of the red line; 4 and 8 only fade.
    switch (id) {
      case 3: StoryPointerPoint(kPointCrane.x, kPointCrane.y, kPointCrane.circle); break;
      case 5:
        if (GameMode == RELAXED) skip = true;
        else StoryPointerPoint(kPointClock.x, kPointClock.y, kPointClock.circle);
        break;
      case 6: StoryPointerPoint(kPointJar.x, kPointJar.y, kPointJar.circle); break;
      case 7: StoryPointerPoint(kPointRedLine.x, kPointRedLine.y, kPointRedLine.circle); break;
      default: break;  // every new phrase fades the last pointer
    }
  } else if (Stage == 17 && id == 6) {
    StoryPointerPoint(kPointChute.x, kPointChute.y, kPointChute.circle);
  }
}

void TDialog_::NextPhrase() {
  // A RELAXED stage 1 skips its time-limit phrase: loop instead of recursing.
  for (int guard = 0; guard < 1 << 16; ++guard) {
    if (Death) return;
    std::string previous = Author;
    // The deque keeps the current phrase at its front, so it is popped only when the front still
    // is that phrase.
    if (Phrase) {
      if (!Phrases.empty() && Phrases.front() == Phrase) Phrases.pop_front();
      Phrase.reset();
    }
    if (PhrasePrinter) {
      PhrasePrinter->Death = 1;
      PhrasePrinter.reset();
    }
    // Fades the last pointer on every new phrase, so a hook can set a fresh one afterwards.
    StoryPointerFade();
    if (Phrases.empty()) {
      // At least 1, because a zero Death means the dialog is still running.
      Death = std::max(G_Now, 1);
      StoryPointerFade();
      return;
    }
    Phrase = Phrases.front();
    Phrase->BirthTime = G_Now;
    int delay = 0;
    // When the speaker changes, the cloud restarts from transparent and the printer waits 300 ms.
    if (Phrase->Author != previous) {
      alpha = 0;
      delay = 300;
    }
    Author = Phrase->Author;
    // The 220 px width matches the level-cloud width the script checker wraps to.
    PhrasePrinter = TDialogPrinter::Create(float(Anchor()), float(CreaturesY), Phrase, 220, 0, 1, Font, delay);
    bool skip = false;
    TutorialHooks(Phrase->id, skip);
    // A skipped phrase loops again; the next pass pops it and brings up the following one.
    if (!skip) return;
  }
}

void TDialog_::SkipPhrase() {
  if (PhrasePrinter) PhrasePrinter->Hurry();
}

void TDialog_::Update(float dt) {
  if (!Phrase) return;
  if (PhrasePrinter) PhrasePrinter->Update(dt);
  // While the phrase's time lasts, the cloud fades in at 0.03 per dt. After that, Phrases[1] is
  // the next phrase, because the front is the current one.
  if (Phrase->BirthTime + Phrase->Time >= G_Now) {
    alpha = std::min(1.0f, alpha + alpha_speed * dt);
    return;
  }
  NextAuthor = Phrases.size() > 1 ? Phrases[1]->Author : std::string();
  // The same speaker continues at once, at full alpha, with no fade.
  if (NextAuthor == Author) {
    NextPhrase();
    alpha = 1;
  } else {
    // On a speaker change, or at the end, the cloud fades out first. NextPhrase then either brings
    // the next phrase up or sets Death.
    alpha -= alpha_speed * dt;
    if (alpha <= 0) {
      alpha = 0;
      NextPhrase();
    }
  }
}

void TDialog_::Draw() {
  if (!Phrase) return;
  float a0 = GetAlpha();
  int x = Anchor();
  // Multiplies the caller's alpha by the cloud's alpha and restores it afterwards.
  SetAlpha(a0 * alpha);
  SetColor(255, 255, 255);
  if (img) {
    DrawImage(img, float(x - 20), float(CreaturesY - 20));
  } else {
    SetColor(255, 250, 235);
    DrawOval(float(x - 20), float(CreaturesY - 20), 260, 120);
  }
  if (PhrasePrinter) PhrasePrinter->Draw();
  SetAlpha(a0);
  SetColor(255, 255, 255);
}

void TDialog_::Remove() {
  // Empties the queue and the printer's text and marks the printer dead before dropping it.
  Phrases.clear();
  if (PhrasePrinter) {
    PhrasePrinter->chars.clear();
    PhrasePrinter->tags.clear();
    PhrasePrinter->Death = 1;
  }
  PhrasePrinter.reset();
  Phrase.reset();
}

// ---- TDialogGame ----

std::shared_ptr<TDialogGame> TDialogGame::Create(int number, int delay, int state, std::function<void()> onClosed) {
  auto g = std::make_shared<TDialogGame>();
  g->Number = number;
  // Shown `delay` ms from now; until then only the pointer updates.
  g->birthtime = G_Now + delay;
  g->state = state;
  g->OnClosed = std::move(onClosed);
  TImageFontRef font;
  if (G_ResManager) font = G_ResManager->GetBMFont("FONT_COMIC");
  g->Dialog = TDialog_::Create(number, font, 45, 145, 300);
  g->Modal = 1;
  // At least 800 wide, so wider virtual screens are covered too.
  g->Resize(0, 0, std::max(800, G_VirtualWidth), 600);
  g->Clip = TClip::NONE;
  g_current = g;
  G_WidgetManager.AddWidget(g);
  return g;
}

void TDialogGame::AddedToManager() {
  auto self = shared_from_this();
  auto make = [&](const char* strip, int id) {
    // Buttons start hidden at y 365; a button whose animation gives no width gets 34 × 34.
    auto b = CreateButton(0, 365, nullptr, "", id, self);
    b->SetAnim(Res(strip));
    if (b->_width == 0) b->Resize(0, 365, 34, 34);
    b->SetHided(1);
    G_WidgetManager.AddWidget(b);
    return b;
  };
  // Each button is made only once, even if the widget is added again.
  if (!ButtonSkip) ButtonSkip = make("DIALOG_BT_SKIP", ButtonSkip_ID);
  if (!ButtonClose) ButtonClose = make("DIALOG_BT_CLOSE", ButtonClose_ID);
}

void TDialogGame::Update(float dt) {
  if (Death) return;
  G_StoryPointer.Update(dt);
  if (G_Now < birthtime) return;
  // Space (key 32) acts as the skip button. That can close the dialog, so Death is checked again.
  if (KeyHit(32)) DePress(ButtonSkip_ID);
  if (Death) return;
  G_Mouse.Show();
  Dialog->Update(dt);
  // Brings the first phrase up on the first update after birthtime.
  if (!Dialog->Phrase && !Dialog->Death) Dialog->NextPhrase();
  if (Dialog->Death) {
    Remove();
    return;
  }
  // Buttons show only while the cloud is fully opaque, 150 and 185 px right of the speaker's
  // anchor, and hide during fades.
  bool opaque = Dialog->alpha >= 1.0f;
  int bx = Dialog->Anchor() + G_CanvasOffsetX;
  for (auto& [b, dx] : {std::pair{ButtonSkip, 150}, std::pair{ButtonClose, 185}}) {
    if (!b) continue;
    if (opaque) {
      b->SetPosition(float(bx + dx), 365);
      if (!b->Visible) b->SetHided(0);
    } else if (b->Visible) {
      b->SetHided(1);
    }
  }
}

void TDialogGame::DePress(int id) {
  if (Death) return;
  if (id == ButtonSkip_ID) {
    if (!Dialog->Phrase) return;
    // The first press finishes the typing; a press after the phrase is fully typed moves on to the
    // next phrase.
    if (Dialog->PrinterDone()) Dialog->NextPhrase();
    else Dialog->SkipPhrase();
    if (Dialog->Death) Remove();
  } else if (id == ButtonClose_ID) {
    Remove();
  }
}

void TDialogGame::Remove() {
  // The Death guard makes closing run once.
  if (Death) return;
  Death = std::max(G_Now, 1);
  Dialog->Remove();
  StoryPointerFade();
  if (ButtonSkip) G_WidgetManager.RemoveWidget(ButtonSkip);
  if (ButtonClose) G_WidgetManager.RemoveWidget(ButtonClose);
  // Keeps the widget alive while the manager drops its own reference.
  auto keep = shared_from_this();
  G_WidgetManager.RemoveWidget(keep);
  if (auto cur = g_current.lock(); cur.get() == this) g_current.reset();
  if (OnClosed) {
    // Moved out and cleared before the call, so a nested Remove cannot run it twice.
    auto done = std::move(OnClosed);
    OnClosed = nullptr;
    done();
  }
}

void TDialogGame::Draw() {
  if (G_Now < birthtime || Death) return;
  float ox, oy;
  GetOrigin(ox, oy);
  // The dialog is drawn relative to the canvas offset; the origin is restored before the pointer
  // is drawn.
  SetOrigin(float(G_CanvasOffsetX), 0);
  SetScale(1, 1);
  SetAlpha(1);
  SetBlend(ALPHA);
  Dialog->Draw();
  SetOrigin(ox, oy);
  G_StoryPointer.Draw();
}

std::shared_ptr<TDialogGame> CurrentStoryDialog() { return g_current.lock(); }

}  // namespace velmora
