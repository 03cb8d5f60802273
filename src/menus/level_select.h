// TLevelSelect: the panel that slides up from the bottom to replay a level
// already passed (any level once the campaign is complete) in either mode.
// Ten TLevelIcons per page drop in one after another; the panel shows the
// best three results of the chosen level, offers a random pick, and starts
// the level as a custom level, which never changes the saved campaign.
#pragma once

#include <memory>
#include <string>

#include "gui/button_widget.h"
#include "gui/checkbox.h"
#include "menus/menus_install.h"
#include "shell/accel_object.h"
#include "shell/widget.h"
#include "shell/widget_updater.h"

namespace velmora {

struct TGameData;
class TLevelSelect;

// --- the rules, apart from the screen (tests) ---
// Levels the data set holds: G_LevelCount is 1 + the level files found.
int ShippedLevelCount(int levelCount);
// The last page index: floor(levelCount / 10) (6 for 67 levels).
int LevelPages(int levelCount);
// True when level `id` may be played: it exists and either the campaign is
// complete or the player has passed it (id < the saved next level).
bool LevelUnlocked(int id, const TGameData* data, int levelCount);
// How many levels a random pick chooses from: the next level - 1, or every
// level once the campaign is complete, 0 without data; never more than the
// levels that exist.
int RandomLevelRange(const TGameData* data, int levelCount);
// The level a page's icon k (0..9) shows, and the grid cell it sits in.
inline int IconLevel(int page, int k) { return page * 10 + k + 1; }
inline int IconCell(int k) { return k < 9 ? k : 11; }
// The picture path of a level ("data/img/gui/level_select/007.jpg").
std::string LevelPicturePath(int id);

class TLevelIcon : public TWidget {
 public:
  int id = 0;
  TImageRef Image;
  int Locked = 1;
  int Hidden = 0;  // a level that does not exist: not drawn, no presses
  TLevelResult NormalRecord, RelaxedRecord;
  std::shared_ptr<TAccelObject> Accel;
  int State = 0;  // 0 still, 1 showing, 2 hiding
  int start_x = 0, start_y = 0, target_x = 0, target_y = 0;
  int ShowTime = 0, HideTime = 0;
  int sound = 0;
  int TranslateX = 1, TranslateY = 1;
  float OverAlpha = 0, OverAlphaSpeed = 0.1f;
  int AlphaState = 0;
  int IsDown = 0;
  std::weak_ptr<TLevelSelect> Listener;
  int PressedTime = -100000;
  int Landed = 0;

  // Points the icon at level `levelId` (picture, lock, records).
  void Change(int levelId);
  void StartShow();
  void StartHiding();
  int IsShowed() const { return State == 0 && Landed; }
  int IsShowing() const { return State == 1; }
  int IsHided() const { return State == 0 && !Landed; }
  int IsHiding() const { return State == 2; }
  void Update(float dt) override;
  void Draw() override;
  void MouseDown(int button) override;
  void MouseUp(int button) override;
  void DePress(int code) override;
};
using TLevelIconRef = std::shared_ptr<TLevelIcon>;

class TLevelSelect : public TWidget {
 public:
  static constexpr int BUTTON_PLAY_ID = 1, BUTTON_RANDOM_ID = 2, BUTTON_BACK_ID = 3, BUTTON_ARROW_L_ID = 4,
                       BUTTON_ARROW_R_ID = 5, CB_NORMAL_ID = 6, CB_RELAXED_ID = 7;
  TButtonWidgetRef BUTTON_PLAY, BUTTON_RANDOM, BUTTON_BACK, BUTTON_ARROW_L, BUTTON_ARROW_R;
  TCheckboxRef CB_NORMAL, CB_RELAXED;
  TImageRef Back, Image;
  std::shared_ptr<TWidgetUpdater> Updater;
  int PressedID = 0;
  int MainMenu = 1;
  TImageFontRef Font;
  std::string LevelText, NamesText, ScoresText;
  TLevelIconRef Icon[10];
  int page = 0, pages = 0;
  int SelectedID = 0;
  int RandomLevel = 0;
  TLevelIconRef Selected;  // the selected icon of this page, or none
  int ShowIndex = 0;       // next icon of the show cascade
  int HideIndex = 0;       // next icon of the hide cascade
  int Hiding = 0;
  int Done = 0;

  TLevelSelect();
  void LoadPage(int p);
  // Starts the chosen level as a custom level.
  void Start();
  void AddedToManager() override;
  void RemovedFromManager() override;
  void Update(float dt) override;
  void Draw() override;
  void DePress(int id) override;
  void CheckBoxChecked(int id, int state) override;
  void StartShow();
  void StartHiding();
  // An icon was pressed (its own handler calls this).
  void IconPressed(const TLevelIconRef& icon);
  // Shows the records of the selected icon in the current mode.
  void ShowRecord();

 private:
  void PlaceControls();
  void Finish();
  bool removed_ = false;
};

// Opens the level select (fromMainMenu 1: back goes to the main menu, 0: to
// the map).
std::shared_ptr<TLevelSelect> ShowLevelSelect(int fromMainMenu);

}  // namespace velmora
