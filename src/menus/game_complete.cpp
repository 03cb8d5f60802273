/*
 * The closing screen of the campaign: a fixed 800 by 600 picture behind a black veil. A click
 * after the fade-in starts the fade-out. Finish then runs once: it submits the score, removes the
 * screen, marks the campaign finished, resets the progress and opens the credits.
 */
#include "menus/game_complete.h"

#include "content/data_file.h"
#include "content/log.h"
#include "game/game.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "game/player.h"
#include "gui/gui_common.h"
#include "menus/complete_install.h"
#include "menus/credits.h"
#include "menus/profile.h"
#include "menus/scores.h"
#include "platform/graphics_state.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/sound.h"

namespace velmora {

TGameComplete::TGameComplete() {
  Clip = TClip::NONE;
  Modal = 1;
  Fade = std::make_shared<TFade>();
}

std::shared_ptr<TGameComplete> ShowGameComplete() {
  complete::EnsureResources();
  auto g = std::make_shared<TGameComplete>();
  g->Resize(0, 0, 800, 600);
  G_WidgetManager.AddWidget(g);
  g->StartShow();
  return g;
}

void TGameComplete::AddedToManager() {
  if (auto s = OpenDataFile("data/img/game/gamecomplete.jpg")) Image = TImage::Load(*s);
  // A missing picture only logs a warning; the first credits landscape is shown in its place.
  if (!Image) {
    LogWrite("data/img/game/gamecomplete.jpg is missing; the credits landscape stands in", LOG_WARNING);
    Image = GuiImage("IMAGE_CREDITS_BACK_01");
  }
}

void TGameComplete::StartShow() {
  PlayMusic("MUSIC_CREDITS", 1);
  Fade->InitOut(1, -0.02f, 1);
}

void TGameComplete::StartHiding() {
  Fade->Init(0, 0.04f, 1);
  hiding = 1;
}

void FinishCampaign() {
  auto profile = CurrentProfile();
  // Nothing is marked without a profile and its progress data.
  if (!profile || !profile->data) return;
  // Marked before the progress is erased (the erase keeps the mark), so the
  // finished campaign and the free level choice it brings survive.
  profile->data->GameCompleted = 1;
  EraseGame(*profile->data);
  // Clears the custom-level flag so the next game starts from the reset campaign.
  if (G_Game) G_Game->CustomLevel = 0;
  profile->Save();
}

void TGameComplete::Finish() {
  if (finished_) return;
  finished_ = true;
  // Keeps this widget alive through its own removal.
  TWidgetRef keep = shared_from_this();
  // The score is submitted before FinishCampaign erases the progress.
  SubmitScore();
  if (G_WidgetManager.Contains(this)) G_WidgetManager.RemoveWidget(keep);
  FinishCampaign();
  ShowCredits();
}

void TGameComplete::Update(float dt) {
  if (finished_) return;
  // Clicks count only once the veil has fully cleared and no fade-out is running.
  if (!hiding && Fade->alpha <= 0 && (G_Mouse.Bt1Hit || G_Mouse.Bt2Hit)) StartHiding();
  Fade->Update(dt);
  // finished_ then blocks any later Update, so Finish runs once.
  if (hiding && Fade->alpha >= 1) Finish();
}

void TGameComplete::Draw() {
  TGraphicsStateGuard guard;
  SetOrigin((float)G_CanvasOffsetX, 0);
  SetBlend(ALPHA);
  SetAlpha(1);
  SetColor(255, 255, 255);
  if (Image) DrawImage(Image, Image->HandleX(), Image->HandleY());
  // On a screen wider than 800, the side bands are painted black.
  if (G_CanvasOffsetX > 0) {
    SetOrigin(0, 0);
    SetColor(0, 0, 0);
    DrawRect(0, 0, (float)G_CanvasOffsetX, (float)G_VirtualHeight);
    DrawRect((float)(G_CanvasOffsetX + 800), 0, (float)(G_VirtualWidth - G_CanvasOffsetX - 800), (float)G_VirtualHeight);
  }
  Fade->Draw();
}

}  // namespace velmora
