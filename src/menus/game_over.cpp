/*
 * The game-over panel. ShowGameOver adds it above the screen at y = -600, and an updater slides it
 * down. PlaceButtons moves the Retry and Skip buttons along with the panel on each Update.
 * Pressing either button starts the slide out. When that animation has ended, Update removes the
 * panel once and restarts or skips the level. RemovedFromManager removes the buttons and hides the
 * mouse that AddedToManager showed.
 */
#include "menus/game_over.h"

#include "game/game.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "game/player.h"
#include "gui/message_box.h"
#include "menus/complete_install.h"
#include "platform/graphics_state.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/sound.h"

namespace velmora {

TGameOver::TGameOver() {
  Modal = 1;
  Fadeable = 1;
  Clip = TClip::NONE;
}

bool TGameOver::SkipLocked() {
  // No skips left, level 31 or 67, or a custom level (the session's rule).
  return !G_Game || !G_Game->CanSkip();
}

namespace {
// Weak, so GameOverOpen never keeps a closed panel alive.
std::weak_ptr<TGameOver> g_lastGameOver;
}

int GameOverOpen() {
  auto g = g_lastGameOver.lock();
  // Returns 1 only while the last panel is alive and still in the manager.
  return g && G_WidgetManager.Contains(g.get()) ? 1 : 0;
}

std::shared_ptr<TGameOver> ShowGameOver() {
  complete::EnsureResources();
  // Stops the warning sound so it does not keep playing over the panel.
  StopSound("SOUND_REDLINE_WARNING");
  auto g = std::make_shared<TGameOver>();
  g->Resize(0, -600, 800, 600);
  G_WidgetManager.AddWidget(g);
  g->StartShow();
  // Remembered only after StartShow, so the probe sees a panel already sliding in.
  g_lastGameOver = g;
  return g;
}

void TGameOver::StartShow() {
  Updater = TWidgetUpdater::Create(this, 0);
  Updater->Init(0, 1, 0.9f, 1.5f);
  Updater->StartShow(4.0f, 0.6f, 0.15f);
  fade_state = 1;
}

void TGameOver::AddedToManager() {
  TWidgetRef self = shared_from_this();
  G_Mouse.Show();
  Image = GuiImage("IMAGE_GAMEOVER");
  Text1 = GuiImage("IMAGE_GAMEOVER_TEXT_01");
  BUTTON_RETRY = CreateStripButton("IMAGE_BUTTON_RETRY", Button_RETRY_ID, self, 130, 46);
  BUTTON_SKIP = CreateStripButton("IMAGE_BUTTON_SKIP", Button_SKIP_ID, self, 130, 46);
  G_WidgetManager.AddWidget(BUTTON_RETRY);
  G_WidgetManager.AddWidget(BUTTON_SKIP);
  // A locked Skip still shows, but it takes no presses and no skip count is drawn.
  if (SkipLocked()) {
    BUTTON_SKIP->locked = 1;
    Text2 = nullptr;
  } else {
    // Without player data, the three-skip picture is used.
    const int skips = (G_Player && G_Player->Data) ? G_Player->Data->Skips : 3;
    Text2 = GuiImage("IMAGE_SKIP" + std::to_string(skips));
  }
  PlaceButtons();
}

void TGameOver::PlaceButtons() {
  // Offsets from the panel's corner plus the canvas offset, matching the picture drawn at
  // G_CanvasOffsetX.
  if (BUTTON_RETRY) BUTTON_RETRY->SetPosition(_x + 200 + G_CanvasOffsetX, _y + 484);
  if (BUTTON_SKIP) BUTTON_SKIP->SetPosition(_x + 404 + G_CanvasOffsetX, _y + 486);
}

void TGameOver::DePress(int id) {
  // Presses are ignored once the panel has acted or while it is sliding out, so a double click
  // cannot start two actions.
  if (acted_ || (Updater && Updater->IsHiding())) return;
  if (id == Button_SKIP_ID && SkipLocked()) return;
  if (id != Button_RETRY_ID && id != Button_SKIP_ID) return;
  PressedID = id;
  // A fresh updater replaces the show animation and slides the panel out. Update acts when it
  // ends.
  Updater = TWidgetUpdater::Create(this, 0);
  Updater->Init(0, 1, 0.9f, 1.5f);
  Updater->StartHiding();
  fade_state = 2;
}

void TGameOver::Update(float dt) {
  if (acted_) return;
  // Keeps the panel alive while it removes itself.
  TWidgetRef keep = shared_from_this();
  if (Updater) Updater->Update(dt);
  // Called every frame, so the buttons follow the panel while it slides.
  PlaceButtons();
  if (Updater && Updater->IsHiding() && Updater->IsDeath()) {
    acted_ = true;
    // The panel is removed before the game restarts or skips. acted_ keeps this from running
    // again.
    G_WidgetManager.RemoveWidget(keep);
    if (!G_Game) return;
    if (PressedID == Button_RETRY_ID) {
      G_Game->Clear();
      G_Game->Restart();
    } else if (PressedID == Button_SKIP_ID) {
      // The game checks the skips left itself, so one is spent only after
      // the skip was taken.
      const bool skipped = G_Game->Skip();
      // Only a skip the game accepted is spent, and the count never goes below 0.
      if (skipped && G_Player && G_Player->Data && G_Player->Data->Skips > 0) G_Player->Data->Skips--;
    }
  }
}

void TGameOver::Draw() {
  TGraphicsStateGuard guard;
  SetOrigin((float)G_CanvasOffsetX, 0);
  SetBlend(ALPHA);
  SetColor(255, 255, 255);
  SetAlpha(1);
  if (Image) DrawImage(Image, 0, 0);
  if (Text1) {
    // The text picture is drawn at 70% size.
    SetScale(0.7f, 0.7f);
    DrawImage(Text1, 400, 450);
    SetScale(1, 1);
  }
  if (Text2) DrawImage(Text2, 485, 561);
  if (G_CanvasOffsetX > 0) {
    // The bands beside the 800-wide picture on a wide screen.
    SetOrigin(0, 0);
    SetColor(0, 0, 0);
    DrawRect(0, 0, (float)G_CanvasOffsetX, (float)G_VirtualHeight);
    DrawRect((float)(G_CanvasOffsetX + 800), 0, (float)(G_VirtualWidth - G_CanvasOffsetX - 800), (float)G_VirtualHeight);
  }
}

void TGameOver::RemovedFromManager() {
  // Guards against a second removal of the buttons.
  if (removed_) return;
  removed_ = true;
  if (BUTTON_RETRY && G_WidgetManager.Contains(BUTTON_RETRY.get())) G_WidgetManager.RemoveWidget(BUTTON_RETRY);
  if (BUTTON_SKIP && G_WidgetManager.Contains(BUTTON_SKIP.get())) G_WidgetManager.RemoveWidget(BUTTON_SKIP);
  G_Mouse.Hide();
}

}  // namespace velmora
