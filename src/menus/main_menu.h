// TMainMenu: the title screen. A small physics scene (data/world/menu.xml):
// four soft-body signs hang from two ropes and a radial force follows the
// pointer, so moving the pointer pushes them about. Around them a tiled sky,
// clouds, a zeppelin now and then, a pulsing light, the swaying logo, a
// creature hopping along the bottom, an eye that peeks at the pointer, the
// version, a hint line, the greeting and the link to the player list.
//
// Also here: the sign buttons (TPhysButton), the logo, the creature, the
// zeppelin and the new-game choice TGameSelect (normal, relaxed or a level).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/anim_image.h"
#include "gui/button_widget.h"
#include "gui/dialog_static.h"
#include "gui/hyper_link.h"
#include "physics/phys_engine.h"
#include "platform/image.h"
#include "shell/widget.h"

namespace velmora {

class TMainMenu;

// Air drag of the menu scene: the share of its speed a particle keeps each
// step. Without it a rope pendulum would swing for minutes.
constexpr float kMenuAirDrag = 0.98f;

// Below this speed (pixels per step) a particle stops: low, so that the
// pointer's gentle push is not swallowed.
constexpr float kMenuStopLimit = 0.03f;

// Settings of the menu scene that its file does not carry (the stop limit).
void PrepareMenuPhysics(TPhysEngine& physics);
// One step of the menu scene: the engine's step, then the air drag on every
// free particle.
void MenuPhysicsStep(TPhysEngine& physics, float dt);

// A sign hanging from a rope, drawn as a textured quad over its corner
// particles and hit-tested through the squares of its particles' radii.
class TPhysButton {
 public:
  int ID = 0;
  float x = 0, y = 0;
  int isDown = 0, isOver = 0, wasOver = 0;
  int Hit = 0;  // 1 pressed here, 2 held here
  TImageRef Anim;  // strip: 0 normal, 1 hover, 2 pressed
  TPhysGroupRef Group;
  TPhysParticleRef Center, UpLeft, UpRight, DownLeft, DownRight;
  float OverAlphaSpeed = 0.1f;
  float OverAlpha = 0;

  void Update(float dt);
  void Draw();
  // True when (px, py) lies within +-radius of one of the group's particles.
  bool Contains(float px, float py) const;
  // The four drawn corners (x, y pairs: up-left, up-right, down-right,
  // down-left), scaled 1.3 about (Center.x, Center.y - 5).
  std::vector<float> Quad() const;
};
using TPhysButtonRef = std::shared_ptr<TPhysButton>;

class TPhysLogo {
 public:
  TImageRef Img;
  TPhysGroupRef Group;
  float startX = 190, startY = -10;
  float currentX = 190, currentY = -10;
  float angle = 0, speed = 1.5f, radius = 2.0f;
  void Update(float dt);
  void Draw();
};

// The creature hopping across the bottom of the title screen.
class TMenuCreature {
 public:
  TImageRef img;  // strip "IMAGE_GUI_DIALOG_REDRICE_BIG"
  int Blink = 0, BlinkTime = 0, BlinkLifeTime = 200, NextBlink = 0;
  float def_jump_impulse = -3.3f, def_g_force = 0.13f;
  float x = 0, y = 565, scale = 1;
  float jump_h = 0, jump_impulse = 0, g_force = 0;
  int jump_state = 0;  // 0 standing, 1 take-off, 2 in the air
  float jump_scale = 1, scale_dy = 0, dx = 1.6f;
  int jumps_num = 5, jumps = 0;
  int birth = 0, jump_back = 0;
  int frame = 5, frame_upd = 0, frame_time = 100;
  int death = 0, Stop = 0, StopTime = 3000, face_state = 0;

  static std::shared_ptr<TMenuCreature> Create();
  void TakeOff();
  void Update(float dt);
  void Draw();
};

class TMenuZeppelin {
 public:
  TImageRef img;
  float x = 0, y = 0, start_y = 0, radius = 0, dx = 0, dy = 0, angle = 0;
  int death = 0;
  float scale = 1;
  static std::shared_ptr<TMenuZeppelin> Create();
  void Update(float dt);
  void Draw();
};

class TMainMenuUpdater {
 public:
  TMainMenu* menu = nullptr;
  int state = 0;  // 0 idle, 1 showing, 2 hiding
  int Death = 0;
  void StartShow();
  void StartHiding();
  void Update(float dt);
  int IsDeath() const { return Death; }
  int IsHiding() const { return state == 2; }
  int IsShowing() const { return state == 1; }
};

class TMainMenu : public TWidget {
 public:
  static constexpr int Button_START_ID = 1, Button_OPTIONS_ID = 2, Button_SCORES_ID = 3, Button_QUIT_ID = 4,
                       Button_LEVEL_ID = 5, USER_LINK_ID = 6;
  static constexpr int QUIT_YES = 15001, QUIT_NO = 15002;

  std::shared_ptr<TPhysEngine> Physics;
  TForceRef Force;
  TPhysGroupRef LeftRope, RightRope;
  std::vector<TPhysButtonRef> Buttons;
  THyperLinkRef UserLink;
  TPhysLogo Logo;
  TImageRef LogoPortal, Layer, Rope, LogoRope, Light, Bon, Sky;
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
  int quitBoxOpen_ = 0;
};

using TMainMenuRef = std::shared_ptr<TMainMenu>;

// The kept title screen (made on first use).
TMainMenuRef MainMenuScreen();

// What the new-game choice sends the world map when normal or relaxed was
// picked there (the map erases the progress and starts a new campaign).
constexpr int kMapNewGameFromSelect = 1002;

// The new-game choice: normal, relaxed, or the level select.
class TGameSelect : public TDialogStatic {
 public:
  static constexpr int BUTTON_NORMAL_ID = 1, BUTTON_RELAXED_ID = 2, BUTTON_LEVEL_ID = 3, BUTTON_CROSS_ID = 4;
  TButtonWidgetRef BUTTON_NORMAL, BUTTON_RELAXED, BUTTON_LEVEL, BUTTON_CROSS;
  int MainMenu = 1;  // opened from the main menu (0: from the map)
  TListenerRef Owner;  // the screen that opened it

  TGameSelect() { SlideSound = 1; }
  void AddedToManager() override;
  void RemovedFromManager() override;
  void DePress(int code) override;

 protected:
  void PlaceButtons() override;
  void HandleKeys() override;
  void DeliverResult() override;

 private:
  bool removed_ = false;
};

// Opens the new-game choice over `owner` (the main menu or the map).
std::shared_ptr<TGameSelect> ShowGameSelect(int fromMainMenu, const TWidgetRef& owner);

// Starts a new campaign at level 1 in the mode of G_Game: the intro comic
// when it is installed, else level 1 itself.
void StartNewCampaign();

}  // namespace velmora
