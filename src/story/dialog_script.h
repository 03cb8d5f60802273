// Dialog scripts: the numbered dialogs of "data/lang/Dialogs.dat" and the
// phrase grammar every dialog consumer shares (in-level clouds, the comic,
// the village conversations).
//
// A dialog is a run of phrases "<Speaker>...</Speaker>"; text outside a
// phrase of a speaker the consumer knows is never shown. Inside a phrase:
// colour spans <Blue>..</Blue> (Red, Yellow, Black, White, Sky, Brown,
// Green), <Pause>, <Name> and the forced break "\n" (backslash, n). The
// markup itself is handled by the printer (dialog_printer.h).
//
// This module needs only the content layer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/stream.h"
#include "story/dialog_markup.h"
#include "story/story_hooks.h"

namespace velmora {
class TTextStream;
}

namespace velmora {

// Dialog n lives at index n - 1001.
constexpr int DIALOG_FIRST_ID = 1001;
// The highest dialog number taken (a larger one would only blow the table up).
constexpr int DIALOG_LAST_ID = 99999;
// The longest dialog text kept (longer ones are cut and logged).
constexpr size_t DIALOG_MAX_TEXT = 65535;

extern std::vector<std::string> G_DialogsDat;

// Reads the dialog script from a text stream into `out` (which only grows).
// Lines outside a dialog are comments; a line containing "<Dialog id=N>"
// opens dialog N (quotes around N are tolerated; the rest of the line is
// ignored); a line containing "</Dialog>" closes it; lines in between are
// joined without separator. Ids below 1001, unreadable ids and ids out of
// order are logged; a bad id's dialog (also one above DIALOG_LAST_ID) is skipped; an id out of order still
// lands in its slot and never shortens the table. Returns the number of
// dialogs stored.
int ReadDialogScript(TTextStream& in, std::vector<std::string>& out);
// Loads "data/lang/Dialogs.dat" (loose, encoding from a byte-order mark) into
// G_DialogsDat. False (logged) when the file does not open.
bool LoadDialogs(const std::string& path = "data/lang/Dialogs.dat");
// The text of dialog n, "" when there is none.
const std::string& DialogText(int n);

// One phrase of a dialog.
class TDialogPhrase {
 public:
  int id = 0;           // 1, 2, 3 ... in the dialog
  std::string Content;  // the phrase text (markup until a printer cleans it)
  std::string Author;   // the speaker
  int Time = 0;         // how long it stays, ms
  int BirthTime = 0;    // G_Now (or the platform clock) when it came up

  // Time = 70 x length + 1000 (the printer recomputes it from the cleaned text).
  static std::shared_ptr<TDialogPhrase> Create(const std::string& content, const std::string& author);
};
using TDialogPhraseRef = std::shared_ptr<TDialogPhrase>;

// Splits a dialog text into its phrases. The text is scanned once: outside a
// phrase the first speaker tag of `speakers` (tested in list order) to
// complete starts a phrase; inside, the speaker's closing tag ends it. A
// phrase left open at the end is dropped. Phrases are numbered from 1.
std::vector<TDialogPhraseRef> SplitDialogPhrases(const std::string& text, const std::vector<std::string>& speakers);

// The name for <Name> comes from G_PlayerNameHook (story_hooks.h);
// kDialogDefaultName when there is no profile (no hook, or an empty or blank
// name).
inline constexpr const char* kDialogDefaultName = "friend";
std::string DialogPlayerName();

}  // namespace velmora
