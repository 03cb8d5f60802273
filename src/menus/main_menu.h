// TMainMenu: the title screen. A small physics scene (data/world/menu.xml):
// four soft-body signs hang from two ropes and a radial force follows the
// pointer, so moving the pointer pushes them about. Around them a tiled sky,
// clouds, a zeppelin now and then, a pulsing light, the swaying logo, a
// creature hopping along the bottom, an eye that peeks at the pointer, the
// version, a hint line, the greeting and the link to the player list.
//
// The signs are in phys_button.h, the logo, creature and zeppelin in
// menu_decor.h, the fade in main_menu_updater.h and the new-game choice in
// game_select.h; the menu's input and actions are in main_menu_input.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/anim_image.h"
#include "gui/hyper_link.h"
#include "menus/main_menu_updater.h"
#include "menus/menu_decor.h"
#include "menus/phys_button.h"
#include "physics/phys_engine.h"
#include "platform/image.h"
#include "shell/widget.h"

namespace velmora {

class TMainMenu : public TWidget {
 public:
  static constexpr int Button_START_ID = 1, Button_OPTIONS_ID = 2, Button_SCORES_ID = 3, Button_QUIT_ID = 4,
                       Button_LEVEL_ID = 5, USER_LINK_ID = 6;
  static constexpr int QUIT_YES = 15001, QUIT_NO = 15002;
  // Where the version text and the greeting's plate go in the scene.
  static constexpr float kVersionX = 80, kVersionY = 577;
  static constexpr float kPlateX = 240, kPlateY = 494;
  // The creature peeking from the bottom-right corner.
  static constexpr float kEyeX = 713, kEyeY = 542;

  std::shared_ptr<TPhysEngine> Physics;
  TForceRef Force;
  TPhysGroupRef LeftRope, RightRope;
  std::vector<TPhysButtonRef> Buttons;
  THyperLinkRef UserLink;
  TPhysLogo Logo;
  TImageRef LogoPortal, Layer, Rope, LogoRope, Light, Bon, Sky;
  TImageRef Plate;  // under the greeting and the player link
  TPhysButtonRef SelectedButton, SelectedButtonOld;
  int CloudGenTime = 0, CloudGenSpeed = 3000;
  std::string HelpText, UserText;
  int HelpVisible = 1, UserVisible = 1;
  TAnimImageRef Eye;
  int EyeShoot = 0;
  int UserInputEnabled = 1;
  std::shared_ptr<TMenuZeppelin> Zeppelin;
  int ZeppelinGenSpeed = 30000, ZeppelinGenTime = 0;
  float LightAlpha = 0.1f, LightSpeed = 0.002f;
  TMainMenuUpdater MainMenuUpdater;
  int PressedID = 0;
  std::vector<std::shared_ptr<TMenuCreature>> Creatures;
  int CreatureTime = 0, CreatureInterval = 6000, CreatureWave = 0;
  int NameBoxOpen = 0;  // the new-player name box is up
  int Loaded = 0;

  TMainMenu();
  void SetHided(int h) override;
  void StartShow();
  void StartHiding();
  // Builds the scene (clouds, physics, signs, force, logo, pictures, texts).
  void Load();
  void UserInput();
  // Drops the scene: physics, polygon animations, signs, clouds, creatures.
  void Clear();
  TPhysButtonRef ButtonAt(float px, float py) const;
  void PressButton(const TPhysButtonRef& b);
  void AddButton(const std::string& name, int id);
  void Update(float dt) override;
  void Draw() override;
  void DePress(int code) override;
  void AddedToManager() override;
  void RemovedFromManager() override;

  // The greeting for the current player (" " without one).
  void RefreshGreeting();
  // Hides or shows the hint, the greeting and the link together.
  void ShowTexts(int on);
  // The quit question (Escape and QUIT).
  void AskQuit();

 private:
  void DrawRopes();
  void UpdateCreatures(float dt);
  void ActOnPressed();
  // Where the menu's 800-wide scene starts in the virtual screen.
  static float SceneX();
};

using TMainMenuRef = std::shared_ptr<TMainMenu>;

// The kept title screen (made on first use).
TMainMenuRef MainMenuScreen();

}  // namespace velmora
