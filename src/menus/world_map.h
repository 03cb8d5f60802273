// TMapMode: the world map between the main menu and play. Two islands bob
// on the sea under a sky that runs through a three-minute day; only the
// island of the current campaign can be hovered and clicked. A bottom panel
// offers continue, new game and main menu.
#pragma once

#include <memory>
#include <string>

#include "gui/button_widget.h"
#include "platform/color.h"
#include "platform/image.h"
#include "shell/image_widget.h"
#include "shell/widget.h"
#include "shell/widget_updater.h"
#include "village/day_cycle.h"

namespace velmora {

class TIsland {
 public:
  TImageRef img, label;
  TImageRef scroll;  // strip "IMAGE_MAP_SCROLL"
  int time = 0;
  float startX = 0, startY = 0, currentX = 0, CurrentY = 0;
  float radius = 5, angle = 0, speed = 0.5f, scale = 1;
  int id = 0;  // collision layer bit
  float alpha = 0;
  int kind = 0;  // 1 desert, 2 snow; 0 a background island
  int hovered = 0;

  // The desert (1) or snow (2) island; `villageKind` picks the snow picture.
  static std::shared_ptr<TIsland> Create(int kind, int villageKind);
  static std::shared_ptr<TIsland> Create2(const TImageRef& image, float startX, float startY, float radius,
                                          float speed);
  void Update(float dt);
  // Draws the island; `hitLayer` registers it for pixel hit tests (0: not).
  void Draw(float ox, float oy, uint32_t hitLayer);
  void DrawLabel();
};
using TIslandRef = std::shared_ptr<TIsland>;

// Collision bits of the two islands (fixed, so repeated visits never run out).
constexpr uint32_t kIslandBit[3] = {0, 2, 4};

class TMapMode : public TWidget {
 public:
  static constexpr int Button_CONTINUE_ID = 1, Button_NEWGAME_ID = 2, Button_MAINMENU_ID = 3;
  TButtonWidgetRef Button_CONTINUE, Button_NEWGAME, Button_MAINMENU;
  std::shared_ptr<TImageWidget> Back;
  TIslandRef Island1, Island2, BackIsland1, BackIsland2;
  TImageRef Sky, Night_Sky, Completed;
  int CloudGenTime = 0, CloudGenSpeed = 2000;
  int VillageTime = 0;
  TDayCycle Day;
  std::shared_ptr<TWidgetUpdater> Updater;
  int PressedID = 0;
  int Hiding = 0;
  int VillageKind = 1;

  TMapMode();
  void SetHided(int h) override;
  void DePress(int id) override;
  void UserInput();
  void StartShow();
  void StartHiding();
  void Update(float dt) override;
  void Draw() override;
  void AddedToManager() override;
  void RemovedFromManager() override;
  // The island under canvas point (x, y) that can be pressed, or none.
  TIslandRef IslandAt(float x, float y) const;

 private:
  void PlaceButtons();
  void Finish();
  int cursorHand_ = 0;
};
using TMapModeRef = std::shared_ptr<TMapMode>;

// The kept map screen (made on first use).
TMapModeRef MapScreen();

}  // namespace velmora
