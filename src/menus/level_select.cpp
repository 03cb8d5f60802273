/*
 * Implements the level select panel, its ten reusable level icons and the unlock and paging rules
 * they use. ShowLevelSelect builds the panel at y 830 and starts its slide. AddedToManager makes
 * the controls and icons, loads page 0 and starts the drop cascade, which Update then continues
 * one icon at a time. Icons report presses back through their weak Listener to IconPressed, and
 * the panel's DePress handles the buttons. Play, Random and Back all go through StartHiding, whose
 * hide cascade and fade-out end in Finish; Finish removes the panel, then starts the level or
 * shows the previous screen.
 */
#include "menus/level_select.h"

#include <algorithm>
#include <cstdio>

#include "content/data_file.h"
#include "content/draw_helpers.h"
#include "content/log.h"
#include "effects/visuals.h"
#include "game/game.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "gui/gui_common.h"
#include "gui/gui_faces.h"
#include "gui/gui_hooks.h"
#include "gui/message_box.h"
#include "menus/main_menu.h"
#include "menus/world_map.h"
#include "platform/graphics_state.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/screens.h"
#include "shell/sound.h"
#include "shell/text_wrap.h"

namespace velmora {

namespace {

// Show and hide cascades, as grid cells.
constexpr int kShowCells[10] = {8, 4, 0, 5, 1, 6, 2, 11, 7, 3};
constexpr int kHideCells[10] = {8, 11, 4, 5, 6, 7, 0, 1, 2, 3};

// Inverse of IconCell: cell 11 maps back to icon 9.
int IconOfCell(int c) { return c < 9 ? c : 9; }
// Columns are 200 px apart and rows 183 px. Example: cell 11 is column 3, row 2, so x = 610 +
// G_CanvasOffsetX, rest y = 369 and enter y = -231, which is exactly 600 px above its rest.
int CellX(int c) { return (c % 4) * 200 + G_CanvasOffsetX + 10; }
int CellRestY(int c) { return (c / 4) * 183 + 3; }
int CellEnterY(int c) { return (c / 4) * 183 - 597; }
// The y that hiding icons fall toward, below the lowest row's rest of 369.
constexpr int kIconHiddenY = 770;

// Creates the shared fade once; StartShow and the hide cascade then drive it through Init.
void EnsureFade() {
  if (!G_Fade) {
    G_Fade = std::make_shared<TFade>();
    G_Fade->Constant = 1;
  }
}

// Returns a GUI image by id. For locked faces with no image, a generated lock picture is made at
// the first call's size and shared by every later call, whatever w and h they pass. An unlocked
// missing image gives null.
TImageRef SharedImage(const char* id, int w, int h, bool locked) {
  if (TImageRef img = GuiImage(id)) return img;
  static TImageRef lockFace;
  if (locked) {
    if (!lockFace) lockFace = MakeLockedFace(w, h);
    return lockFace;
  }
  return nullptr;
}

}  // namespace

// Removes the 1 that G_LevelCount adds, never going below 0.
int ShippedLevelCount(int levelCount) { return std::max(0, levelCount - 1); }

int LevelPages(int levelCount) { return std::max(0, levelCount) / 10; }

// Ids of 68 and up are refused whatever the count. Example: Level 5 without completion unlocks ids
// 1..4, while id 5, the next level, stays locked.
bool LevelUnlocked(int id, const TGameData* data, int levelCount) {
  if (id < 1 || id > ShippedLevelCount(levelCount) || id >= 68) return false;
  if (!data) return false;
  return data->GameCompleted || id < data->Level;
}

// Example: Level 5 with a count of 68 gives min(4, min(67, 67)) = 4. A completed game gives 67,
// capped by the shipped count. Level 0 or 1 clamps to 0, which locks the Random button.
int RandomLevelRange(const TGameData* data, int levelCount) {
  if (!data) return 0;
  int n = data->GameCompleted ? 67 : data->Level - 1;
  n = std::min(n, std::min(67, ShippedLevelCount(levelCount)));
  return std::max(0, n);
}

std::string LevelPicturePath(int id) {
  char buf[64];
  // The id is clamped to 0..999 so that %03d always yields three digits.
  std::snprintf(buf, sizeof buf, "data/img/gui/level_select/%03d.jpg", std::max(0, std::min(id, 999)));
  return buf;
}

// ---------------------------------------------------------------------------
// TLevelIcon

void TLevelIcon::Change(int levelId) {
  // Hidden covers ids past the last shipped level (G_LevelCount counts one more than the files)
  // and ids of 68 and up, matching LevelUnlocked's cap.
  id = levelId;
  Hidden = id >= G_LevelCount || id >= 68;
  Locked = LevelUnlocked(id, MenuPlayerData(), G_LevelCount) ? 0 : 1;
  // The old picture is dropped first. A hidden icon, or a level with no picture file, therefore
  // ends with no Image, and Draw uses the numbered frame.
  Image.reset();
  if (!Hidden) {
    if (TStreamRef s = OpenDataFile(LevelPicturePath(id))) Image = TImage::Load(*s);
  }
  // The records are reset so that a hidden icon, or a missing GetRecord hook, never keeps the
  // previous page's results.
  NormalRecord = RelaxedRecord = TLevelResult();
  if (!Hidden && G_MenuLinks.GetRecord) {
    NormalRecord = G_MenuLinks.GetRecord(id, 0);
    RelaxedRecord = G_MenuLinks.GetRecord(id, 1);
  }
}

void TLevelIcon::StartShow() {
  // Landed and sound are cleared so that Update plays the landing once. The icon jumps to start_y
  // before the accelerator pulls it toward target_y.
  State = 1;
  ShowTime = G_Now;
  sound = 0;
  Landed = 0;
  Accel = std::make_shared<TAccelObject>();
  Accel->SpeedAccel = 0.9f;
  Accel->Target = (float)target_y;
  // The bounce is only attached here; Update starts it on the first stop.
  auto bounce = std::make_shared<TImpulse>();
  bounce->Init(4.0f, 0.6f, 0.15f, 0);
  Accel->ObjectImpulse = bounce;
  Resize((float)target_x, (float)start_y, 180, 180);
}

void TLevelIcon::StartHiding() {
  State = 2;
  // HideTime paces the hide cascade in TLevelSelect::Update.
  HideTime = G_Now;
  Accel = std::make_shared<TAccelObject>();
  Accel->SpeedAccel = 2.5f;
  Accel->Target = (float)kIconHiddenY;
}

void TLevelIcon::Update(float dt) {
  if (State == 1 && Accel) {
    float yy = _y;
    Accel->Update(dt, yy, 1);
    // Runs on the first stop only: the brick sound (skipped for hidden icons) and the bounce start
    // once per show.
    if (Accel->Stopped && !sound) {
      sound = 1;
      Landed = 1;
      if (!Hidden) PlaySound("SOUND_BRICK_FALL", 0, 1);
      if (Accel->impulse) Accel->impulse->started = 1;
    }
    // When the accelerator is done, the icon snaps to its exact rest y and State 0 makes it
    // pressable again.
    if (Accel->IsDeath()) {
      State = 0;
      yy = (float)target_y;
    }
    Resize(_x, yy, 180, 180);
  } else if (State == 2 && Accel) {
    float yy = _y;
    Accel->Update(dt, yy, 1);
    Resize(_x, yy, 180, 180);
    if (Accel->Stopped) Landed = 0;
  }
  auto ls = Listener.lock();
  const bool selected = ls && ls->Selected.get() == this;
  // A selected icon pulses between 0.1 and 0.6 at a tenth of OverAlphaSpeed. Example: at the
  // default 0.1 each dt unit moves it by 0.01, so one half-swing of 0.5 takes 50 units.
  // IconPressed zeroes AlphaState so that a new selection starts rising.
  if (selected) {
    if (AlphaState == 0) {
      OverAlpha += 0.1f * OverAlphaSpeed * dt;
      if (OverAlpha >= 0.6f) {
        OverAlpha = 0.6f;
        AlphaState = 1;
      }
    } else {
      OverAlpha -= 0.1f * OverAlphaSpeed * dt;
      if (OverAlpha <= 0.1f) {
        OverAlpha = 0.1f;
        AlphaState = 0;
      }
    }
  } else if (IsOver && !Hidden) {
    OverAlpha = std::min(0.4f, OverAlpha + OverAlphaSpeed * dt);
  } else {
    OverAlpha = std::max(0.0f, OverAlpha - OverAlphaSpeed * dt);
  }
}

void TLevelIcon::Draw() {
  if (Hidden) return;
  TGraphicsStateGuard guard;
  float ox = 0, oy = 0;
  GetOrigin(ox, oy);
  // The whole face shifts by TranslateX/Y while it is held with the pointer on it.
  if (IsDown && IsOver) SetOrigin(ox + TranslateX, oy + TranslateY);
  SetBlend(ALPHA);
  // Locked faces never show the level picture or the glow.
  if (Locked) {
    if (TImageRef l = SharedImage("IMAGE_LEVEL_LOCKED", 160, 160, true)) DrawImage(l, 10, 10);
  } else if (Image) {
    DrawImageRect(Image, 10, 10, 160, 160);
    // A second copy drawn in LIGHT blend at OverAlpha gives the hover and selection glow.
    if (OverAlpha > 0) {
      TGraphicsStateGuard g2;
      SetBlend(LIGHT);
      SetAlpha(OverAlpha);
      DrawImageRect(Image, 10, 10, 160, 160);
    }
  } else {
    // No picture in the data set: a tidy frame with the number.
    TGraphicsStateGuard g2;
    // The number is centred on 90,90, the middle of the 180 px icon.
    SetColor(0xE2, 0xC9, 0x8F);
    DrawRect(10, 10, 160, 160);
    SetColor(0xF3, 0xE2, 0xB8);
    DrawRect(16, 16, 148, 148);
    SetColor(0x4A, 0x35, 0x20);
    SetImageFont(GuiFont("FONT_LEVEL_SELECT"));
    const std::string n = std::to_string(id);
    DrawText(n, 90 - TextWidth(n) / 2, 90 - TextHeight(n) / 2);
  }
  if (TImageRef b = GuiImage("IMAGE_LEVEL_BORDER")) {
    DrawImage(b, 0, 0);
  } else {
    TGraphicsStateGuard g2;
    SetColor(0x8A, 0x5A, 0x2B);
    SetLineWidth(6);
    DrawLine(4, 4, 176, 4);
    DrawLine(176, 4, 176, 176);
    DrawLine(176, 176, 4, 176);
    DrawLine(4, 176, 4, 4);
  }
  auto ls = Listener.lock();
  if (ls && ls->Selected.get() == this) {
    // The selector is drawn twice: once plainly and once in LIGHT blend at the pulsing OverAlpha.
    if (TImageRef s = GuiImage("IMAGE_LEVEL_SELECTOR")) {
      DrawImage(s, 0, 0);
      TGraphicsStateGuard g2;
      SetBlend(LIGHT);
      SetAlpha(OverAlpha);
      DrawImage(s, 0, 0);
    }
  }
  SetImageFont(GuiFont("FONT_LEVEL_SELECT"));
  const std::string n = std::to_string(id);
  // The number is right-aligned so that its last digit ends at x 150.
  DrawText(n, 150 - TextWidth(n), 22);
}

void TLevelIcon::MouseDown(int button) {
  // Only the first button counts, only on existing levels and only while the icon is still, so
  // falling icons can't be pressed; the click sound plays once per hold.
  if (button != 1 || Hidden || State != 0) return;
  if (!IsDown) GuiPlaySound(SOUND_BT_CLICK_ID, 0);
  IsDown = 1;
}

void TLevelIcon::MouseUp(int button) {
  // A press counts only when it is released over the icon; IsDown is cleared either way.
  if (button == 1 && IsDown && IsOver) DePress(1);
  IsDown = 0;
}

void TLevelIcon::DePress(int code) {
  if (Hidden) return;
  auto ls = Listener.lock();
  if (!ls) return;
  // Two presses less than 200 ms apart on the already selected icon act as Play. PressedTime
  // starts at -100000, so the first press is never a double.
  const bool twice = G_Now - PressedTime < 200;
  PressedTime = G_Now;
  if (twice && ls->Selected.get() == this) {
    ls->DePress(TLevelSelect::BUTTON_PLAY_ID);
    return;
  }
  ls->IconPressed(std::static_pointer_cast<TLevelIcon>(shared_from_this()));
}

// ---------------------------------------------------------------------------
// TLevelSelect

TLevelSelect::TLevelSelect() { Clip = TClip::NONE; }

std::shared_ptr<TLevelSelect> ShowLevelSelect(int fromMainMenu) {
  // The fade must exist before StartShow calls Init on it.
  EnsureFade();
  auto ls = std::make_shared<TLevelSelect>();
  ls->MainMenu = fromMainMenu;
  ls->Image = GuiImage("IMAGE_LEVEL_FRAME");
  // Without the frame image a generated 380 by 230 panel is used, so Draw and Resize always have
  // an Image.
  if (!ls->Image) ls->Image = MakePanel(380, 230);
  ls->Resize((float)(G_VirtualCentreX - ls->Image->Width() / 2), 830, ls->Image->Width(), ls->Image->Height());
  G_WidgetManager.AddWidget(ls);
  ls->StartShow();
  return ls;
}

void TLevelSelect::AddedToManager() {
  TWidgetRef self = shared_from_this();
  Back = GuiImage("IMAGE_LEVEL_BACK");
  Font = GuiFont("FONT_LEVEL_SELECT");
  BUTTON_PLAY = CreateStripButton("IMAGE_BUTTON_PLAY", BUTTON_PLAY_ID, self, 130, 46);
  BUTTON_PLAY->LockedImage = GuiImage("IMAGE_BUTTON_PLAY_LOCKED");
  BUTTON_RANDOM = CreateStripButton("IMAGE_BUTTON_RANDOM", BUTTON_RANDOM_ID, self, 130, 46);
  BUTTON_RANDOM->LockedImage = GuiImage("IMAGE_BUTTON_RANDOM_LOCKED");
  BUTTON_RANDOM->TranslateX = BUTTON_RANDOM->TranslateY = 1;
  BUTTON_BACK = CreateStripButton("IMAGE_BUTTON_BACK", BUTTON_BACK_ID, self, 130, 46);
  BUTTON_BACK->TranslateX = BUTTON_BACK->TranslateY = 1;
  // An arrow with no image gets a generated 40 px strip and a text label; with an image the label
  // is empty.
  auto arrow = [&](const char* img, const char* on, int id, const char* label) {
    TImageRef face = GuiImage(img);
    auto b = CreateButton(0, 0, face, face ? "" : label, id, self, 1, 1);
    b->OverImage = GuiImage(on);
    if (!face) {
      b->SetAnim(MakeButtonStrip(40, 40));
      b->Font = GuiFont("FONT_POPUP");
    }
    return b;
  };
  BUTTON_ARROW_L = arrow("IMAGE_GUI_ARROWL", "IMAGE_GUI_ARROWL_ON", BUTTON_ARROW_L_ID, "<");
  BUTTON_ARROW_R = arrow("IMAGE_GUI_ARROWR", "IMAGE_GUI_ARROWR_ON", BUTTON_ARROW_R_ID, ">");
  // Missing checkbox images are replaced by generated faces, and the width is forced to 40.
  auto box = [&](int checked, int id) {
    TImageRef on = GuiImage("IMAGE_GUI_CHECKBOX_ON"), off = GuiImage("IMAGE_GUI_CHECKBOX_OFF");
    if (!on) on = MakeCheckFace(40, true);
    if (!off) off = MakeCheckFace(40, false);
    auto cb = CreateCheckbox(on, off, checked, 0, 0, id, self);
    cb->Resize(0, 0, 40, cb->_height);
    return cb;
  };
  CB_NORMAL = box(1, CB_NORMAL_ID);
  CB_RELAXED = box(0, CB_RELAXED_ID);
  for (const TWidgetRef& w : std::initializer_list<TWidgetRef>{BUTTON_PLAY, BUTTON_RANDOM, BUTTON_BACK,
                                                               BUTTON_ARROW_L, BUTTON_ARROW_R, CB_NORMAL,
                                                               CB_RELAXED})
    G_WidgetManager.AddWidget(w);

  // The header is reloaded before MenuPlayerData is read by LoadPage and RandomLevelRange below.
  if (MenuHasProfile() && G_MenuLinks.ReloadHeader) G_MenuLinks.ReloadHeader();
  pages = LevelPages(G_LevelCount);
  page = 0;
  for (int k = 0; k < 10; ++k) {
    auto icon = std::make_shared<TLevelIcon>();
    // Icons hold the panel only weakly; the panel already owns them through Icon.
    icon->Listener = std::static_pointer_cast<TLevelSelect>(self);
    Icon[k] = icon;
  }
  LoadPage(0);
  for (int k = 0; k < 10; ++k) {
    const int c = IconCell(k);
    Icon[k]->target_x = CellX(c);
    Icon[k]->target_y = CellRestY(c);
    Icon[k]->start_y = CellEnterY(c);
    // Every icon starts at its enter y, 600 px above its rest.
    Icon[k]->Resize((float)CellX(c), (float)CellEnterY(c), 180, 180);
    G_WidgetManager.AddWidget(Icon[k]);
  }
  ShowIndex = 0;
  // The first icon of the cascade starts at once; ShowIndex 1 lets Update start the rest.
  Icon[IconOfCell(kShowCells[0])]->StartShow();
  ShowIndex = 1;
  const int n = RandomLevelRange(MenuPlayerData(), G_LevelCount);
  // The random level is drawn once per opening; 0 means there is nothing to pick.
  RandomLevel = n > 0 ? Rand(1, n) : 0;
  BUTTON_RANDOM->locked = RandomLevel == 0 ? 1 : 0;
  if (G_Game) G_Game->GameMode = NORMAL;
  PlaceControls();
}

void TLevelSelect::RemovedFromManager() {
  // removed_ makes this run once, and each widget is removed only if the manager still holds it.
  if (removed_) return;
  removed_ = true;
  for (auto& icon : Icon)
    if (icon && G_WidgetManager.Contains(icon.get())) G_WidgetManager.RemoveWidget(icon);
  for (const TWidgetRef& w : std::initializer_list<TWidgetRef>{BUTTON_PLAY, BUTTON_RANDOM, BUTTON_BACK,
                                                               BUTTON_ARROW_L, BUTTON_ARROW_R, CB_NORMAL,
                                                               CB_RELAXED})
    if (w && G_WidgetManager.Contains(w.get())) G_WidgetManager.RemoveWidget(w);
  // Keys and mouse input are flushed so that the press that closed the panel does not reach the
  // next screen.
  FlushKeys();
  G_Mouse.Flush();
}

void TLevelSelect::LoadPage(int p) {
  page = p;
  // The selection is cleared because the reused icons now show other levels.
  Selected.reset();
  SelectedID = 0;
  for (int k = 0; k < 10; ++k)
    if (Icon[k]) Icon[k]->Change(IconLevel(page, k));
}

void TLevelSelect::StartShow() {
  EnsureFade();
  // The fade runs down from 1 while the updater slides the panel between y 830 and 370 with a
  // bounce.
  G_Fade->Init(1, -0.038f, 1);
  Updater = TWidgetUpdater::Create(this, 0);
  Updater->y = 1;
  Updater->pos0 = 370;
  Updater->pos1 = 830;
  Updater->accel0 = 0.4f;
  Updater->accel1 = 0.9f;
  Updater->Dir = -1;
  Updater->StartShow(4.0f, 0.6f, 0.15f);
}

void TLevelSelect::StartHiding() {
  // The guard stops a second press from restarting the hide. HideIndex 0 tells Update to start the
  // first icon.
  if (Hiding) return;
  Hiding = 1;
  Updater->sound = 1;
  Updater->StartHiding();
  HideIndex = 0;
}

void TLevelSelect::PlaceControls() {
  // This runs on every Update, so the controls follow the sliding panel; all offsets are from its
  // corner.
  const float x0 = _x, y0 = _y;
  if (BUTTON_PLAY) BUTTON_PLAY->SetPosition(x0 + 85, y0 + 171);
  if (BUTTON_BACK) BUTTON_BACK->SetPosition(x0 - 201, y0 + 185);
  if (BUTTON_RANDOM) BUTTON_RANDOM->SetPosition(x0 + 467, y0 + 185);
  if (BUTTON_ARROW_L) BUTTON_ARROW_L->SetPosition(x0 - 5, y0 + 156);
  if (BUTTON_ARROW_R) BUTTON_ARROW_R->SetPosition(x0 + 305, y0 + 156);
  if (CB_NORMAL) CB_NORMAL->SetPosition(x0 + 162, y0 + 129);
  if (CB_RELAXED) CB_RELAXED->SetPosition(x0 + 200, y0 + 129);
  // Play is locked with no selection or a locked one, matching the check in DePress.
  if (BUTTON_PLAY) BUTTON_PLAY->locked = (!Selected || Selected->Locked) ? 1 : 0;
}

void TLevelSelect::IconPressed(const TLevelIconRef& icon) {
  if (Hiding || !icon) return;
  Selected = icon;
  icon->AlphaState = 0;
  SelectedID = icon->id;
  // The parts are joined with the two-character backslash-n sequence, as in ShowRecord.
  LevelText = GuiText(6, "Level") + "\\n" + std::to_string(icon->id);
  ShowRecord();
}

void TLevelSelect::ShowRecord() {
  if (!Selected) return;
  // The mode comes from G_Game, and is NORMAL when there is no game.
  const int mode = G_Game ? G_Game->GameMode : NORMAL;
  const TLevelResult& r = mode == RELAXED ? Selected->RelaxedRecord : Selected->NormalRecord;
  NamesText = "1. " + r.names[0] + "\\n2. " + r.names[1] + "\\n3. " + r.names[2];
  ScoresText = FormatThousands(r.scores[0]) + "\\n" + FormatThousands(r.scores[1]) + "\\n" +
               FormatThousands(r.scores[2]);
}

void TLevelSelect::DePress(int id) {
  if (Hiding) return;
  switch (id) {
    case BUTTON_PLAY_ID:
      if (Selected && !Selected->Locked) {
        PressedID = id;
        StartHiding();
      }
      break;
    case BUTTON_RANDOM_ID:
      if (RandomLevel != 0 && BUTTON_RANDOM && !BUTTON_RANDOM->locked) {
        PressedID = id;
        StartHiding();
      }
      break;
    case BUTTON_BACK_ID:
      PressedID = id;
      StartHiding();
      break;
    case BUTTON_ARROW_L_ID:
      // The arrows wrap: left from page 0 goes to the last page, right from the last goes to 0.
      // Both work even during the cascade.
      LoadPage(page <= 0 ? pages : page - 1);
      break;
    case BUTTON_ARROW_R_ID:
      LoadPage(page >= pages ? 0 : page + 1);
      break;
  }
}

// The two checkboxes act as a radio pair: the clicked one is forced on even when the click turned
// it off, and the records are refreshed for the new mode.
void TLevelSelect::CheckBoxChecked(int id, int state) {
  if (id == CB_NORMAL_ID) {
    if (CB_NORMAL) CB_NORMAL->Checked = 1;
    if (CB_RELAXED) CB_RELAXED->Checked = 0;
    if (G_Game) G_Game->GameMode = NORMAL;
  } else if (id == CB_RELAXED_ID) {
    if (CB_RELAXED) CB_RELAXED->Checked = 1;
    if (CB_NORMAL) CB_NORMAL->Checked = 0;
    if (G_Game) G_Game->GameMode = RELAXED;
  }
  ShowRecord();
}

void TLevelSelect::Update(float dt) {
  if (Done) return;
  // A strong reference is held because Finish removes the panel from the manager during this call.
  TWidgetRef keep = shared_from_this();
  if (Updater) Updater->Update(dt);
  if (G_Fade) G_Fade->Update(dt);
  PlaceControls();
  // The show cascade: each icon once the one before has fallen for 100 ms.
  if (!Hiding && ShowIndex > 0 && ShowIndex < 10) {
    const auto& prev = Icon[IconOfCell(kShowCells[ShowIndex - 1])];
    // A previous icon that is no longer showing also releases the next one, so the cascade cannot
    // stall.
    if (prev->State != 1 || G_Now - prev->ShowTime > 100) {
      Icon[IconOfCell(kShowCells[ShowIndex])]->StartShow();
      ++ShowIndex;
    }
  }
  if (Hiding) {
    // The hide cascade starts the first icon at once, then each next one 50 ms after the one
    // before. 50 ms after the last, the fade runs toward 1, and at full fade HideIndex 11 ends in
    // Finish.
    if (HideIndex == 0) {
      Icon[IconOfCell(kHideCells[0])]->StartHiding();
      HideIndex = 1;
    } else if (HideIndex < 10) {
      const auto& prev = Icon[IconOfCell(kHideCells[HideIndex - 1])];
      if (G_Now - prev->HideTime > 50) {
        Icon[IconOfCell(kHideCells[HideIndex])]->StartHiding();
        ++HideIndex;
      }
    } else if (HideIndex == 10) {
      const auto& last = Icon[IconOfCell(kHideCells[9])];
      if (G_Now - last->HideTime > 50) {
        G_Fade->Init(0, 0.038f, 1);
        HideIndex = 11;
      }
    } else if (G_Fade && G_Fade->alpha >= 1) {
      Finish();
      return;
    }
  } else if (KeyHit(KEY_ESCAPE)) {
    // Escape acts as Back while the panel is not hiding.
    DePress(BUTTON_BACK_ID);
  }
}

void TLevelSelect::Finish() {
  // Done is set first so that Update does nothing more while the removal and the next screen run.
  Done = 1;
  const int id = PressedID;
  TWidgetRef keep = shared_from_this();
  G_WidgetManager.RemoveWidget(keep);
  // Random puts the level drawn at opening in place of the selection.
  if (id == BUTTON_RANDOM_ID) SelectedID = RandomLevel;
  if (id == BUTTON_PLAY_ID || id == BUTTON_RANDOM_ID) {
    Start();
    return;
  }
  // Back returns to the screen the panel was opened from.
  if (MainMenu) {
    ShowScreen(TScreen::MainMenu);
  } else {
    ShowScreen(TScreen::Map);
  }
}

void TLevelSelect::Start() {
  // A custom level: the saved campaign (its level and its mode) stays as it
  // is; the mode chosen here is only the session's.
  const int mode = G_Game ? G_Game->GameMode : NORMAL;
  LogWrite("Custom level " + std::to_string(SelectedID) + (mode == RELAXED ? " (relaxed)" : " (normal)"));
  MenuStartLevel(SelectedID, mode, true);
}

void TLevelSelect::Draw() {
  TGraphicsStateGuard guard;
  float ox = 0, oy = 0;
  GetOrigin(ox, oy);  // not clipped: the manager leaves the screen's origin
  // The viewport covers the whole virtual screen so that the black fill and the background reach
  // past the panel.
  SetViewport(0, 0, G_VirtualWidth, G_VirtualHeight);
  SetOrigin(ox, oy);
  SetColor(0, 0, 0);
  DrawRect(0, 0, (float)G_VirtualWidth, (float)G_VirtualHeight);
  SetColor(255, 255, 255);
  if (Back) DrawImage(Back, (float)G_CanvasOffsetX, 0);
  // The fade covers only the background; the panel drawn after it stays unfaded.
  if (G_Fade) G_Fade->Draw();
  SetOrigin(ox + _x, oy + _y);
  DrawImage(Image, 0, 0);
  SetImageFont(Font);
  if (IsFallbackFont(Font)) SetColor(0x4A, 0x35, 0x20);
  // With no selection a prompt is shown, for a locked level a lock notice, otherwise the level
  // label, names and scores in three columns.
  if (!Selected) {
    DrawTextWrapped(90, 55, GuiText(33, "Choose a level"), 220, 1, 1);
  } else if (Selected->Locked) {
    DrawTextWrapped(50, 32, GuiText(32, "This level is still locked"), 300, 1, 1);
  } else {
    DrawTextWrapped(60, 48, LevelText, 50, 1, 1);
    DrawTextWrapped(160, 36, NamesText, 200, 0, 1);
    DrawTextWrapped(210, 36, ScoresText, 135, 2, 1);
  }
}

}  // namespace velmora
