/*
 * Plays the intro comic as a full-screen widget. Create builds comic 1's pages and pictures.
 * AddedToManager adds the skip and close buttons and starts a fade in from black. Each Update
 * advances the veil, the narration, the optional physics scene and every page, then hands over to
 * the next page once the current one reaches state 3. After the last page, StartHiding fades to
 * black, and Close removes the widget, unloads the Comics scope and calls G_ComicsFinishedHook.
 */
#include "story/comics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/bm_font.h"
#include "content/log.h"
#include "content/res_manager.h"
#include "effects/visuals.h"
#include "platform/graphics.h"
#include "platform/timer.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/sound.h"

namespace velmora {

// Called at the end of Close, which runs once per comic.
std::function<void()> G_ComicsFinishedHook;

namespace {
// Gives null without a resource manager; a picture without an image draws as a black page.
TImageRef Img(const std::string& id) { return G_ResManager ? G_ResManager->GetImage(id) : nullptr; }
}  // namespace

// ---- pages ----

void TComicsPage::Update(float dt) {
  // State 0 (replaced by a newer page) and state 4 (faded out) freeze the page entirely.
  if (state == 0 || state == 4) return;
  // Page 10 starts at 600 with width_speed -2, so its band narrows to 460 in 70 frame units.
  width = std::clamp(width + width_speed * dt, 460.0f, 600.0f);
  for (TPageData& p : Data) {
    p.x += p.dx * dt;
    p.y += p.dy * dt;
    p.scale += p.scale_speed * dt;
    // fmod keeps the sign of its first argument, so a backward spin gives a negative angle, which
    // the next line wraps: -0.04 becomes 359.96.
    p.angle = std::fmod(p.angle + p.angle_speed * dt, 360.0f);
    if (p.angle < 0) p.angle += 360.0f;
  }
  // With the default alpha_speed of 0.01, a fade in or out takes 100 frame units.
  if (state == 1) {
    for (TPageData& p : Data) {
      p.alpha += p.alpha_speed * dt;
      if (p.alpha >= 1) {
        p.alpha = 1;
        state = 2;
        break;
      }
    }
  } else if (state == 3) {
    for (TPageData& p : Data) {
      p.alpha -= p.alpha_speed * dt;
      if (p.alpha <= 0) {
        p.alpha = 0;
        state = 4;
        break;
      }
    }
  }
}

void TComicsPage::Draw() {
  float a0 = GetAlpha();
  for (const TPageData& p : Data) {
    // A black picture covers the whole screen and ends the loop, so pictures after it on the page
    // are not drawn.
    if (p.black || !p.Image) {
      SetRotation(0);
      SetScale(1, 1);
      SetAlpha(a0 * p.alpha);
      SetColor(0, 0, 0);
      DrawRect(0, 0, float(G_VirtualWidth), float(G_VirtualHeight));
      SetColor(255, 255, 255);
      break;
    }
    SetAlpha(a0 * p.alpha);
    SetScale(p.scale, p.scale);
    SetRotation(p.angle);
    DrawImage(p.Image, p.x, p.y);
    SetRotation(0);
    SetScale(1, 1);
  }
  SetAlpha(a0);
}

// ---- narration ----

std::shared_ptr<TComicsDialog> TComicsDialog::Create(int number, int delay, int state) {
  auto d = std::make_shared<TComicsDialog>();
  d->id = number;
  for (auto& p : SplitDialogPhrases(DialogText(number), LevelSpeakers())) d->Phrases.push_back(p);
  if (G_ResManager) d->Font = G_ResManager->GetBMFont("FONT_COMICS");
  d->x = G_CanvasOffsetX;
  d->y = G_VirtualHeight - 50;
  // Update and Draw do nothing until this absolute clock time passes, so delay holds the narration
  // back.
  d->birthtime = Millisecs() + delay;
  d->state = state;
  return d;
}

// The first call takes the front phrase, and later calls drop it and take the next one. Because
// the last phrase is never dropped, Death comes only from an empty list.
void TComicsDialog::NextPhrase() {
  if (Death) return;
  if (Phrase) {
    if (OnLast()) return;  // the last phrase stays on screen
    Phrases.pop_front();
    if (PhrasePrinter) PhrasePrinter->Death = 1;
    PhrasePrinter.reset();
    Phrase.reset();
  }
  if (Phrases.empty()) {
    Death = 1;
    return;
  }
  Phrase = Phrases.front();
  Phrase->BirthTime = Millisecs();
  skipped = 0;
  PhrasePrinter = TDialogPrinter::Create(float(x + 10), float(y), Phrase, 780, 1, 1, Font, 0);
  PhrasePrinter->DefaultR = PhrasePrinter->DefaultG = PhrasePrinter->DefaultB = 255;
}

void TComicsDialog::SkipPhrase() {
  // One hurry is allowed per phrase; NextPhrase clears skipped.
  if (skipped || !PhrasePrinter) return;
  skipped = 1;
  PhrasePrinter->Hurry();
}

void TComicsDialog::Update(float dt) {
  if (Death || Millisecs() < birthtime) return;
  if (!Phrase) {
    NextPhrase();
    return;
  }
  if (PhrasePrinter) PhrasePrinter->Update(dt);
  // When a phrase's time is up, it moves on (the last phrase stays) and alpha goes to full, so
  // only the first phrase fades in.
  if (Phrase->BirthTime + Phrase->Time < Millisecs()) {
    NextPhrase();
    alpha = 1;
  } else if (alpha < 1) {
    alpha = std::min(1.0f, alpha + alpha_speed * dt);
  }
}

void TComicsDialog::Draw() {
  if (Death || Millisecs() < birthtime || !Phrase || !PhrasePrinter) return;
  float a0 = GetAlpha();
  SetAlpha(a0 * alpha);
  SetColor(255, 255, 255);
  PhrasePrinter->Draw();
  SetAlpha(a0);
}

void TComicsDialog::Remove() {
  // Death stores a time; max keeps it non-zero so it still reads as set.
  if (!Death) Death = std::max(Millisecs(), 1);
  if (PhrasePrinter) PhrasePrinter->Death = 1;
  PhrasePrinter.reset();
  Phrase.reset();
  Phrases.clear();
}

// ---- the comic ----

std::shared_ptr<TComics> TComics::Create(int id) {
  // Loads the scope before the Img calls below need it; Close unloads it.
  if (G_ResManager) G_ResManager->LoadScope("Comics");
  auto c = std::make_shared<TComics>();
  c->id = id;
  if (id == 1) {
    for (int n = 1; n <= 11; ++n) {
      auto page = std::make_shared<TComicsPage>();
      page->id = n;
      page->birth_time = G_Now;
      TPageData first;
      first.x = float(G_VirtualCentreX);
      first.y = float(G_VirtualCentreY);
      if (n == 5 || n == 8) {
        first.black = true;
      } else if (n == 10) {
        first.Image = Img("IMAGE_COMICS_INTRO_09_BACK");
        first.scale_speed = 0;
      } else {
        char name[32];
        // Other pages take their two-digit number, for example IMAGE_COMICS_INTRO_03 for page 3.
        std::snprintf(name, sizeof name, "IMAGE_COMICS_INTRO_%02d", n);
        first.Image = Img(name);
      }
      page->Data.push_back(first);
      if (n == 3) {
        TPageData planet;
        planet.x = float(G_VirtualCentreX);
        planet.y = float(G_VirtualCentreY);
        planet.Image = Img("IMAGE_COMICS_INTRO_PLANET");
        planet.angle_speed = -0.04f;
        page->Data.push_back(planet);
      } else if (n == 10) {
        page->life_time = 6000;
        TPageData orbs;
        orbs.Image = Img("IMAGE_COMICS_ORBICS");
        orbs.scale = 0.7f;
        orbs.x = float(G_VirtualCentreX - 30);
        orbs.y = float(G_VirtualCentreY + 80);
        orbs.dy = -0.05f;
        orbs.scale_speed = 0.0005f;
        page->Data.push_back(orbs);
        TPageData sparks;
        sparks.Image = Img("IMAGE_COMICS_PARTICLES");
        sparks.scale = 0.7f;
        sparks.x = float(G_VirtualCentreX - 30);
        sparks.y = float(G_VirtualCentreY + 70);
        sparks.scale_speed = 0.0012f;
        sparks.angle_speed = -0.02f;
        page->Data.push_back(sparks);
      }
      c->List.push_back(page);
    }
    // Page 1 starts fading in at once and zooms out slowly, while later pages keep the default
    // zoom until ApplyArrival.
    c->CurrentPage = c->List.front();
    c->CurrentPage->state = 1;
    c->CurrentPage->Data[0].scale = 1;
    c->CurrentPage->Data[0].scale_speed = -0.00025f;
    // Narration numbers are (id + 2) * 1000 + page id, so page 1 of comic 1 uses 3001.
    c->Dialog = TComicsDialog::Create((id + 2) * 1000 + 1, 500, 0);
  } else {
    // With no pages, CurrentPage stays null and the first Update starts hiding.
    LogWrite("Comics: there is no comic " + std::to_string(id), LOG_WARNING);
  }
  c->Resize(0, 0, G_VirtualWidth, G_VirtualHeight);
  // The manager sets no viewport; Draw sets its own.
  c->Clip = TClip::NONE;
  return c;
}

int TComics::PageIndex() const {
  for (size_t i = 0; i < List.size(); ++i)
    if (List[i] == CurrentPage) return int(i);
  return -1;
}

void TComics::AddedToManager() {
  auto self = shared_from_this();
  // Buttons are created once and reused when the comic is added again; a strip without a size
  // falls back to 34 by 34.
  auto make = [&](const char* strip, int bid) {
    auto b = CreateButton(0, 0, nullptr, "", bid, self);
    b->SetAnim(Img(strip));
    if (b->_width == 0) b->Resize(0, 0, 34, 34);
    return b;
  };
  if (!ButtonSkip) ButtonSkip = make("DIALOG_BT_SKIP", ButtonSkip_ID);
  if (!ButtonClose) ButtonClose = make("DIALOG_BT_CLOSE", ButtonClose_ID);
  // Added after the comic, the buttons draw above it and, being smaller, win hit tests.
  G_WidgetManager.AddWidget(ButtonSkip);
  G_WidgetManager.AddWidget(ButtonClose);
  SetPosition(_x, _y);
  // Only the first addition starts the fade in.
  if (!showing && !hiding) StartShow();
}

void TComics::RemovedFromManager() {
  if (ButtonSkip) G_WidgetManager.RemoveWidget(ButtonSkip);
  if (ButtonClose) G_WidgetManager.RemoveWidget(ButtonClose);
  if (Level) {
    Level->Clear();
    Level.reset();
  }
  if (Dialog) Dialog->Remove();
}

void TComics::SetPosition(float nx, float ny) {
  TWidget::SetPosition(nx, ny);
  // The buttons sit 32 apart near the right of the 800-wide canvas.
  if (ButtonSkip) ButtonSkip->SetPosition(nx + G_CanvasOffsetX + 728, ny + 555);
  if (ButtonClose) ButtonClose->SetPosition(nx + G_CanvasOffsetX + 760, ny + 555);
}

void TComics::StartShow() {
  // The veil starts fully black and clears in 50 frame units.
  fade = 1;
  fade_speed = -0.02f;
  showing = 1;
  PlayMusic("MUSIC_MENU", 1);
}

void TComics::StartHiding() {
  if (Dialog) Dialog->Remove();
  // RemoveWidget would call RemovedFromManager even for a widget not in the list, so membership is
  // checked first.
  if (ButtonSkip && G_WidgetManager.Contains(ButtonSkip.get())) G_WidgetManager.RemoveWidget(ButtonSkip);
  if (ButtonClose && G_WidgetManager.Contains(ButtonClose.get())) G_WidgetManager.RemoveWidget(ButtonClose);
  // Only the first call turns the veil toward black, taking 25 units from clear; repeated calls
  // just remove the dialog and buttons again.
  if (!hiding) {
    fade = std::max(fade, 0.0f);
    fade_speed = 0.04f;
  }
  hiding = 1;
}

void TComics::ShowLevel() { Level = TComicsLevel::Create(); }

void TComics::Close() {
  if (closed) return;
  closed = 1;
  if (Level) {
    Level->Clear();
    Level.reset();
  }
  // Keeps the widget alive through its own removal from the list.
  auto keep = shared_from_this();
  if (G_WidgetManager.Contains(this)) G_WidgetManager.RemoveWidget(keep);
  if (G_ResManager) G_ResManager->UnLoadScope("Comics");
  LogWrite("Comics: the comic is over");
  if (G_ComicsFinishedHook) G_ComicsFinishedHook();
}

// Sets each page's motion as it becomes current. Page 9 hides the buttons, opens the physics scene
// and stops the music, and page 10 shows the buttons again.
void TComics::ApplyArrival(TComicsPage& page) {
  TPageData& p = page.Data.front();
  switch (page.id) {
    case 2: p.scale_speed = 0.00015f; break;
    case 4: p.scale_speed = 0.0002f; break;
    case 5: page.life_time = 7000; break;
    case 6:
      p.scale_speed = 0.0003f;
      page.life_time = 7000;
      break;
    case 7: p.scale_speed = 0.0002f; break;
    case 8: p.scale_speed = 0; break;
    case 9:
      if (ButtonSkip) ButtonSkip->SetHided(1);
      if (ButtonClose) ButtonClose->SetHided(1);
      ShowLevel();
      StopMusic();
      p.scale_speed = 0;
      // Page 9 fades in over 250 frame units.
      p.alpha_speed = 0.004f;
      break;
    case 10:
      if (ButtonSkip) ButtonSkip->SetHided(0);
      if (ButtonClose) ButtonClose->SetHided(0);
      p.scale_speed = 0;
      page.width = 600;
      page.width_speed = -2;
      break;
    case 11:
      p.y = 230;
      p.dy = 0.07f;
      p.scale = 1;
      p.scale_speed = 0.0003f;
      page.life_time = 6000;
      break;
    default: break;
  }
}

// At the last page, the comic hides instead. Otherwise the old page freezes at state 0 and, as
// PrevPage, keeps drawing under the new one while it fades in.
void TComics::HandOver(size_t index) {
  PrevPage = List[index];
  if (index + 1 >= List.size()) {
    StartHiding();
    PrevPage.reset();
    return;
  }
  List[index]->state = 0;
  CurrentPage = List[index + 1];
  CurrentPage->birth_time = G_Now;
  CurrentPage->state = 1;
  ApplyArrival(*CurrentPage);
  if (Dialog) Dialog->Remove();
  Dialog = TComicsDialog::Create((id + 2) * 1000 + CurrentPage->id, 500, 0);
}

void TComics::Update(float dt) {
  if (closed) return;
  TVisuals::UpdateVisuals(dt);
  fade = std::clamp(fade + fade_speed * dt, 0.0f, 1.0f);
  // Hiding ends once the veil is fully black.
  if (hiding && fade >= 1) {
    Close();
    return;
  }
  if (List.empty() && !hiding) StartHiding();
  if (Dialog) Dialog->Update(dt);
  if (Level) {
    // While the scene exists, the pages wait. When it reaches state 4, it is cleared and the
    // current page is set to leave, so it is handed over later in this same call.
    Level->Update(dt, G_Mouse.Bt1Hit != 0);
    if (Level->state == 2 && Level->ReadyToFlash()) Level->state = 3;
    if (Level->state != 4) return;
    Level->Clear();
    Level.reset();
    if (CurrentPage) {
      CurrentPage->Data.front().alpha = 1;
      CurrentPage->state = 3;
    }
    PlaySound("SOUND_COMICS_EXPLOSION");
  }
  for (size_t i = 0; i < List.size(); ++i) {
    TComicsPage& page = *List[i];
    page.Update(dt);
    // The current page leaves only when its last phrase is fully typed and out of time, its
    // life_time has passed, and it is fully shown.
    if (List[i] == CurrentPage && Dialog && Dialog->OnLast() && Dialog->PrinterDone() &&
        Dialog->Phrase->BirthTime + Dialog->Phrase->Time < Millisecs() && G_Now - page.birth_time > page.life_time &&
        page.state == 2)
      page.state = 3;
  }
  // At most one page is handed over per call.
  for (size_t i = 0; i < List.size(); ++i)
    if (List[i]->state == 3) {
      HandOver(i);
      break;
    }
}

void TComics::Draw() {
  float ox, oy;
  GetOrigin(ox, oy);
  int vx, vy, vw, vh;
  GetViewport(vx, vy, vw, vh);
  SetColor(0, 0, 0);
  SetAlpha(1);
  SetOrigin(0, 0);
  DrawRect(0, 0, float(G_VirtualWidth), float(G_VirtualHeight));
  SetColor(255, 255, 255);
  SetBlend(ALPHA);
  if (Level) {
    SetOrigin(G_ShakeX, G_ShakeY);
    Level->Draw();
  } else if (CurrentPage) {
    // The 800-wide band is centred vertically: a 460 band with G_VirtualCentreY 300 spans y 70 to
    // 530, just above the narration area.
    SetViewport(G_CanvasOffsetX, int(G_VirtualCentreY - CurrentPage->width / 2), 800, int(CurrentPage->width));
    SetOrigin(G_ShakeX, G_ShakeY);
    if (PrevPage) PrevPage->Draw();
    CurrentPage->Draw();
    SetOrigin(0, 0);
    SetScale(1, 1);
    SetViewport(G_CanvasOffsetX, 530, 800, 70);
    if (Dialog) Dialog->Draw();
  }
  SetViewport(vx, vy, vw, vh);
  // The veil is drawn last, over everything, with the saved viewport restored.
  if (fade > 0) {
    SetOrigin(0, 0);
    SetAlpha(fade);
    SetColor(0, 0, 0);
    DrawRect(0, 0, float(G_VirtualWidth), float(G_VirtualHeight));
    SetColor(255, 255, 255);
    SetAlpha(1);
  }
  SetOrigin(ox, oy);
}

// Skip first hurries the typing, and a press on a fully typed phrase moves to the next one. Once
// the last phrase is fully typed, the page leaves at once without waiting for its time limits.
void TComics::DePress(int bid) {
  if (hiding) return;
  if (bid == ButtonSkip_ID) {
    if (!Dialog || !Dialog->Phrase) return;
    if (Dialog->PrinterDone()) Dialog->NextPhrase();
    else Dialog->SkipPhrase();
    if (Dialog->PrinterDone() && Dialog->OnLast() && CurrentPage && CurrentPage->state != 0) CurrentPage->state = 3;
  } else if (bid == ButtonClose_ID) {
    StartHiding();
  }
}

// Adding the comic runs AddedToManager, which starts the show and its music, and the buttons are
// placed by SetPosition.
void ShowComics(int id) {
  auto c = TComics::Create(id);
  G_WidgetManager.AddWidget(c);
  c->SetPosition(0, 0);
  PlayMusic("MUSIC_MENU", 1);
}

}  // namespace velmora
