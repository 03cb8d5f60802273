/*
 * The credits screen. AddedToManager loads the pictures, restarts the scroll, the hint blink and
 * the background timer, and fades in from black. Each Update scrolls the text, blinks the hint and
 * swaps the landscape. Any key or click starts the hiding fade, and Close runs once the veil is
 * fully dark. Close goes to the main menu screen, or removes the widget itself when that screen is
 * not installed.
 */
#include "menus/credits.h"

#include <algorithm>
#include <cmath>

#include "gui/gui_common.h"
#include "gui/gui_hooks.h"
#include "menus/complete_install.h"
#include "platform/graphics_state.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/screens.h"
#include "shell/sound.h"
#include "shell/text_wrap.h"

namespace velmora {

TCredits::TCredits() {
  Clip = TClip::NONE;
  Fade = std::make_shared<TFade>();
}

std::shared_ptr<TCredits> MakeCredits() {
  complete::EnsureResources();
  auto c = std::make_shared<TCredits>();
  c->Resize(0, 0, G_VirtualWidth, G_VirtualHeight);
  return c;
}

void ShowCredits() {
  // The installed screen takes over when it exists; otherwise the credits are added directly as a
  // widget.
  if (ShowScreen(TScreen::Credits)) return;
  G_WidgetManager.AddWidget(MakeCredits());
}

void TCredits::AddedToManager() {
  Backs[0] = GuiImage("IMAGE_CREDITS_BACK_01");
  Backs[1] = GuiImage("IMAGE_CREDITS_BACK_02");
  Back = Backs[0];
  Text = GuiImage("IMAGE_CREDITS_TEXT");
  y = 500;
  hiding = 0;
  closed_ = false;
  alpha = 0;
  alpha_state = 0;
  // Counted from now, so the first landscape gets its full 20 seconds.
  ChangeTime = G_Now;
  StartShow();
}

void TCredits::RemovedFromManager() {
  // The pictures are dropped when the screen leaves, and reloaded if it is added again.
  Backs[0] = Backs[1] = Back = Text = nullptr;
}

void TCredits::StartShow() {
  PlayMusic("MUSIC_CREDITS", 1);
  Fade->InitOut(1, -0.02f, 1);
}

void TCredits::StartHiding() {
  PlayMusic("MUSIC_MENU", 1);
  Fade->Init(0, 0.04f, 1);
  hiding = 1;
}

void TCredits::Close() {
  if (closed_) return;
  closed_ = true;
  // Holds a reference so that removal cannot destroy the widget while Close is still running.
  TWidgetRef keep = shared_from_this();
  if (!ShowScreen(TScreen::MainMenu) && G_WidgetManager.Contains(this)) G_WidgetManager.RemoveWidget(keep);
}

void TCredits::Update(float dt) {
  if (closed_) return;
  bool any = G_Mouse.Bt1Hit || G_Mouse.Bt2Hit;
  // Key codes 1 to 191 are polled. Any one held, or any click, starts the hiding.
  for (int vk = 1; vk <= 191 && !any; ++vk) any = KeyDown(vk) != 0;
  if (any) StartHiding();
  Fade->Update(dt);
  y += dy * dt;
  const float h = Text ? (float)Text->Height() : 0.0f;
  // Wraps once the whole picture has left the top. A picture 1000 high restarts after (500 + 1000)
  // / 0.4 = 3750 units.
  if (y < -h) y = 500;
  if (hiding && Fade->alpha >= 1) {
    Close();
    return;
  }
  // The hint's opacity bounces between 0 and 1, taking 50 units each way at 0.02.
  if (alpha_state == 0) {
    alpha += alpha_speed * dt;
    if (alpha > 1) {
      alpha = 1;
      alpha_state = 1;
    }
  } else {
    alpha -= alpha_speed * dt;
    if (alpha < 0) {
      alpha = 0;
      alpha_state = 0;
    }
  }
  if (ChangeTime + 20000 < G_Now) {
    ChangeTime = G_Now;
    Back = Back == Backs[0] ? Backs[1] : Backs[0];
  }
}

void TCredits::Draw() {
  TGraphicsStateGuard guard;
  SetOrigin(0, 0);
  SetColor(0, 0, 0);
  DrawRect(0, 0, (float)G_VirtualWidth, (float)G_VirtualHeight);
  SetColor(255, 255, 255);
  // Text and landscape are clipped to the screen minus 50-pixel bands at the top and bottom; the
  // bottom band then holds the hint.
  SetViewport(0, 50, G_VirtualWidth, G_VirtualHeight - 100);
  if (Back) DrawImage(Back, G_VirtualCentreX - Back->Width() / 2.0f + Back->HandleX(), G_VirtualCentreY - Back->Height() / 2.0f + Back->HandleY());
  if (Text) DrawImage(Text, (float)(G_VirtualCentreX - Text->Width() / 2), std::trunc(y));
  SetViewport(0, G_VirtualHeight - 50, G_VirtualWidth, 50);
  TImageFontRef font = GuiFont("FONT_HI");
  SetImageFont(font);
  SetAlpha(alpha);
  const std::string hint = GuiText(19, "Press any key to return to the menu");
  // Width is capped at the 500-pixel wrap width so the hint stays centred.
  const float w = std::min(TextWidth(hint), 500.0f);
  DrawTextWrapped(G_VirtualCentreX - w / 2, (float)(G_VirtualHeight - 40), hint, 500, 0, 1);
  SetAlpha(1);
  SetViewport(0, 0, G_VirtualWidth, G_VirtualHeight);
  // Drawn last, with the full viewport, so the veil covers everything.
  Fade->Draw();
}

}  // namespace velmora
