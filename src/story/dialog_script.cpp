/*
 * Reads the numbered dialog script and splits dialogs into phrases. ReadDialogScript is a
 * line-driven state machine with three states: outside a dialog, inside a kept dialog, and inside
 * a skipped one. LoadDialogs runs it over the file and replaces G_DialogsDat, which DialogText
 * indexes by number minus DIALOG_FIRST_ID. SplitDialogPhrases cuts a dialog's text into speaker
 * phrases for the printer, and DialogPlayerName supplies the name that replaces <Name>.
 */
#include "story/dialog_script.h"

#include "content/log.h"
#include "content/text_tables.h"

namespace velmora {

std::vector<std::string> G_DialogsDat;
std::function<std::string()> G_PlayerNameHook;

namespace {

// The dialog number after "<Dialog id=" up to the next ">": digits, maybe in
// quotes. -1 when there is no number or no ">".
int ParseDialogId(const std::string& line, size_t at) {
  size_t end = line.find('>', at);
  if (end == std::string::npos) return -1;
  std::string s = line.substr(at, end - at);
  size_t b = s.find_first_not_of(" \t\"'");
  // A trailing '/' is trimmed too, so both ` "1004"` and `1004/` read as 1004.
  size_t e = s.find_last_not_of(" \t\"'/");
  if (b == std::string::npos) return -1;
  s = s.substr(b, e - b + 1);
  // At most nine digits, so n never exceeds 999999999 and the int cannot overflow.
  if (s.empty() || s.size() > 9) return -1;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int ReadDialogScript(TTextStream& in, std::vector<std::string>& out) {
  static const std::string kOpen = "<Dialog id=";
  std::string line, text;
  // Once current is nonzero, only a "</Dialog>" line returns the reader to the outside state, even
  // for a skipped dialog.
  int current = 0;  // 0 outside a dialog, -1 inside a dialog that is skipped
  int last = 0, stored = 0;
  bool cut = false;
  while (in.ReadLine(line)) {
    if (current == 0) {
      size_t at = line.find(kOpen);
      // Outside a dialog, lines without the opening marker are comments and are dropped.
      if (at == std::string::npos) continue;
      int id = ParseDialogId(line, at + kOpen.size());
      text.clear();
      cut = false;
      // An out-of-range id sets the skip state (-1), so the lines up to its "</Dialog>" are
      // swallowed rather than read as comments.
      if (id < DIALOG_FIRST_ID || id > DIALOG_LAST_ID) {
        LogWrite("Dialogs: bad dialog id in \"" + line + "\"; the dialog is skipped", LOG_WARNING);
        current = -1;
        continue;
      }
      // A dialog out of order is only logged; it is still stored in its own slot.
      if (id <= last) LogWrite("Dialogs: dialog " + std::to_string(id) + " comes after " + std::to_string(last), LOG_WARNING);
      current = id;
      continue;
    }
    // The closing line is tested before joining, so none of its text is kept.
    if (line.find("</Dialog>") != std::string::npos) {
      if (current > 0) {
        // Dialog 1004 goes to slot 3.
        size_t slot = size_t(current - DIALOG_FIRST_ID);
        // The table only grows, so a dialog read late never cuts off higher slots.
        if (out.size() < slot + 1) out.resize(slot + 1);
        out[slot] = text;
        ++stored;
        if (current > last) last = current;
      }
      current = 0;
      continue;
    }
    if (current > 0) {
      if (text.size() + line.size() > DIALOG_MAX_TEXT) {
        if (!cut) LogWrite("Dialogs: dialog " + std::to_string(current) + " is too long; cut", LOG_WARNING);
        cut = true;
        // Appends only up to the cap; once cut, the remaining room is 0, so later lines add
        // nothing.
        text.append(line, 0, DIALOG_MAX_TEXT - text.size());
      } else {
        text += line;
      }
    }
  }
  // An unclosed dialog's text never reaches `out`.
  if (current != 0) LogWrite("Dialogs: the last dialog is not closed; it is skipped", LOG_WARNING);
  return stored;
}

bool LoadDialogs(const std::string& path) {
  TTextStreamRef in = TextFileReader::CreateStream(path, 1, 0);
  if (!in) {
    LogWrite("Dialogs: cannot open " + path + "; the story stays silent", LOG_ERROR);
    return false;
  }
  std::vector<std::string> table;
  int n = ReadDialogScript(*in, table);
  // The whole table is replaced, even by an empty one, whenever the file opens.
  G_DialogsDat = std::move(table);
  LogWrite("Dialogs: " + std::to_string(n) + " dialogs read from " + path);
  return true;
}

const std::string& DialogText(int n) {
  static const std::string kNone;
  // Numbers below the first id, and numbers past the table, give the shared empty string.
  if (n < DIALOG_FIRST_ID) return kNone;
  size_t i = size_t(n - DIALOG_FIRST_ID);
  return i < G_DialogsDat.size() ? G_DialogsDat[i] : kNone;
}

std::shared_ptr<TDialogPhrase> TDialogPhrase::Create(const std::string& content, const std::string& author) {
  auto p = std::make_shared<TDialogPhrase>();
  p->Content = content;
  p->Author = author;
  // A rough time from the raw markup length; the printer replaces it.
  p->Time = 70 * int(content.size()) + 1000;
  return p;
}

std::vector<TDialogPhraseRef> SplitDialogPhrases(const std::string& text, const std::vector<std::string>& speakers) {
  std::vector<TDialogPhraseRef> phrases;
  std::vector<std::string> opens, closes;
  for (const std::string& s : speakers) {
    opens.push_back("<" + s + ">");
    closes.push_back("</" + s + ">");
  }
  std::string acc;
  int speaker = -1;
  int counter = 0;
  for (char c : text) {
    acc += c;
    if (speaker < 0) {
      // Opening tags are checked only when a '>' completes one; text before the tag is dropped by
      // clearing acc.
      if (c != '>') continue;
      for (size_t k = 0; k < opens.size(); ++k)
        if (EndsWith(acc, opens[k])) {
          speaker = int(k);
          acc.clear();
          break;
        }
    } else if (c == '>' && EndsWith(acc, closes[size_t(speaker)])) {
      auto p = TDialogPhrase::Create(acc.substr(0, acc.size() - closes[size_t(speaker)].size()), speakers[size_t(speaker)]);
      p->id = ++counter;
      phrases.push_back(p);
      acc.clear();
      speaker = -1;
    }
  }
  return phrases;
}

std::string DialogPlayerName() {
  std::string name = G_PlayerNameHook ? G_PlayerNameHook() : std::string();
  // No profile (a custom level, a test run): a phrase never reads with a hole.
  if (name.find_first_not_of(" \t") == std::string::npos) return kDialogDefaultName;
  return name;
}

}  // namespace velmora
