// TComics, the intro comic: eleven pages shown in a horizontal band, each
// picture drifting, zooming or turning while the page's narration is typed
// under it; page 9 is the interactive physics scene (comics_level.h).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gui/button_widget.h"
#include "platform/image.h"
#include "shell/widget.h"
#include "story/comics_level.h"
#include "story/dialog_printer.h"
#include "story/story_hooks.h"

namespace velmora {

// One picture of a page (no image: a black page).
struct TPageData {
  TImageRef Image;
  bool black = false;
  float x = 400, y = 300;
  float dx = 0, dy = 0;
  float scale = 1, scale_speed = 0.0003f;
  float alpha = 0, alpha_speed = 0.01f;
  float angle = 0, angle_speed = 0;
};

class TComicsPage {
 public:
  std::vector<TPageData> Data;
  int id = 0;
  int state = 0;  // 0 still, 1 fading in, 2 shown, 3 leaving, 4 faded out
  int birth_time = 0;
  int life_time = 10000;
  float width = 460, width_speed = 0;

  void Update(float dt);
  void Draw();
};
using TComicsPageRef = std::shared_ptr<TComicsPage>;

// The narration of one page, typed centred under the band. Its times run on
// the platform clock.
class TComicsDialog {
 public:
  int id = 0;
  std::deque<TDialogPhraseRef> Phrases;
  TDialogPhraseRef Phrase;
  TDialogPrinterRef PhrasePrinter;
  TImageFontRef Font;
  int Death = 0;
  float alpha = 0, alpha_speed = 0.03f;
  int x = 0, y = 550;
  int birthtime = 0;
  int state = 0;
  int skipped = 0;

  static std::shared_ptr<TComicsDialog> Create(int number, int delay, int state);
  void NextPhrase();
  void SkipPhrase();
  void Update(float dt);
  void Draw();
  void Remove();
  // The current phrase is the last one.
  bool OnLast() const { return Phrase && Phrases.size() == 1; }
  bool PrinterDone() const { return !PhrasePrinter || PhrasePrinter->done; }
};
using TComicsDialogRef = std::shared_ptr<TComicsDialog>;

class TComics : public TWidget {
 public:
  enum : int { ButtonSkip_ID = 1, ButtonClose_ID = 2 };
  std::vector<TComicsPageRef> List;
  int id = 0;
  int showing = 0, hiding = 0;
  TComicsPageRef CurrentPage, PrevPage;
  TComicsDialogRef Dialog;
  TButtonWidgetRef ButtonSkip, ButtonClose;
  std::unique_ptr<TComicsLevel> Level;
  // The screen's own black veil (fades in at the start, out at the end).
  float fade = 0, fade_speed = 0;
  int closed = 0;

  // Comic `id` (only 1 exists; others give a comic without pages that
  // closes at once).
  static std::shared_ptr<TComics> Create(int id);
  void Update(float dt) override;
  void Draw() override;
  void ShowLevel();
  // Leaves the screen and goes on (the village, or level 1 until it exists).
  void Close();
  void SetPosition(float x, float y) override;
  void AddedToManager() override;
  void RemovedFromManager() override;
  void DePress(int id) override;
  void StartShow();
  void StartHiding();
  int PageIndex() const;

 private:
  void ApplyArrival(TComicsPage& page);
  void HandOver(size_t index);
};

// Opens comic `id` as the current screen (music on).
void ShowComics(int id);

}  // namespace velmora
