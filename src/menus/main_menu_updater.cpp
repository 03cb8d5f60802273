#include "menus/main_menu_updater.h"

#include "effects/visuals.h"
#include "shell/frame.h"

namespace velmora {

namespace {

// The screen fade lives in the visuals list, which the menu updates once a
// frame: the updater only starts it and watches it.
void EnsureFadeObject() {
  if (!G_Fade) {
    G_Fade = std::make_shared<TFade>();
    G_Fade->Constant = 1;
  }
  if (!G_VisualsList.Contains(G_Fade.get())) AddVisual(G_Fade);
}

}  // namespace

void TMainMenuUpdater::StartShow() {
  EnsureFadeObject();
  G_Fade->Init(1, -0.05f, 1);
  state = 1;
  Death = 0;
}

void TMainMenuUpdater::StartHiding() {
  EnsureFadeObject();
  G_Fade->Init(0, 0.1f, 1);
  state = 2;
  Death = 0;
}

void TMainMenuUpdater::Update(float) {
  if (!G_Fade || state == 0) return;
  if (state == 1 && G_Fade->alpha <= 0) state = 0;
  if (state == 2 && G_Fade->alpha >= 1) Death = 1;
}
}  // namespace velmora
