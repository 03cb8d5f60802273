// TDialog_, a two-speaker dialog in a speech cloud (the guides Redrice and
// Ello), and TDialogGame, the modal widget that shows one over a level with
// a skip and a close button.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "gui/button_widget.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "shell/widget.h"
#include "story/dialog_printer.h"
#include "story/dialog_script.h"

namespace velmora {

// Where the tutorial pointer of the story dialogs points, in canvas
// coordinates (a negative x is drawn mirrored: the arrow sits right of |x|).
struct TPointerTarget {
  int x, y, circle;
};
// Level 1: the crane's head at its rest place, the clock of the left panel,
// the jar of freed creatures (left edge of its tube) and the purple holder
// of the red line (its left edge).
constexpr TPointerTarget kPointCrane{390, 55, 1};
constexpr TPointerTarget kPointClock{-60, 222, 1};
constexpr TPointerTarget kPointJar{682, 400, 0};
constexpr TPointerTarget kPointRedLine{640, 194, 0};
// Level 31 (stage 17): the mouth of the chute the waves roll in by.
constexpr TPointerTarget kPointChute{612, 234, 1};

class TDialog_ {
 public:
  std::deque<TDialogPhraseRef> Phrases;  // the current phrase first, then the ones to come
  TDialogPhraseRef Phrase;               // current
  TDialogPrinterRef PhrasePrinter;
  std::string Author, NextAuthor;
  TImageFontRef Font;
  int Death = 0;  // G_Now (at least 1) once finished
  TImageRef img;  // the cloud
  float alpha = 0, alpha_speed = 0.03f;
  int ElloX = 145, RedriceX = 45, CreaturesY = 300;
  // Where the tutorial hooks look (taken from G_Game when created).
  int Stage = 0, Round = 0, GameMode = 0;

  // Splits dialog `number` into Redrice's and Ello's phrases. The first
  // phrase comes up at the first Update (or NextPhrase).
  static std::shared_ptr<TDialog_> Create(int number, const TImageFontRef& font, int redriceX, int elloX, int y);
  void Remove();
  // Drops the current phrase and brings the next one up (with the cloud
  // faded in again and 300 ms more when the speaker changes).
  void NextPhrase();
  // Types the rest of the current phrase four times faster.
  void SkipPhrase();
  void Update(float dt);
  void Draw();
  // The x of the current speaker's cloud.
  int Anchor() const;
  bool PrinterDone() const { return !PhrasePrinter || PhrasePrinter->done; }

 private:
  void TutorialHooks(int phraseId, bool& skip);
};
using TDialogRef = std::shared_ptr<TDialog_>;

class TDialogGame : public TWidget {
 public:
  enum : int { ButtonSkip_ID = 1, ButtonClose_ID = 2 };
  int birthtime = 0;
  TDialogRef Dialog;
  int state = 0;
  TButtonWidgetRef ButtonSkip, ButtonClose;
  int Paused = 0, PausedTime = 0;
  int Death = 0;
  int Number = 0;
  // Runs once when the dialog closes (the level goes on).
  std::function<void()> OnClosed;

  // A dialog `number` shown `delay` ms from now, added to the widget manager
  // as a modal widget covering the screen.
  static std::shared_ptr<TDialogGame> Create(int number, int delay, int state, std::function<void()> onClosed = {});
  void AddedToManager() override;
  void Update(float dt) override;
  void DePress(int id) override;
  // Closes the dialog: removes it and its buttons and runs OnClosed.
  void Remove();
  void Draw() override;
};

// The story dialog on show over a level, or none.
std::shared_ptr<TDialogGame> CurrentStoryDialog();

}  // namespace velmora
