/*
 * Checks a dialog script's raw text against the screens that show it. Three id lists name the
 * dialogs of the level clouds, the comic band and the village frames; the village list takes each
 * id from 1001 to 1051 missing from the level list, plus fixed 2000s. LintDialogScript first scans
 * the script line by line for layout and collects each dialog's (speaker, content) phrases. It
 * then checks every listed id for presence, phrase count, speakers, markup, comic wrapping and
 * fit, using the given character-width tables. Finally it reports dialogs no list names, returning
 * messages prefixed by the dialog id.
 */
#include "story/dialog_lint.h"

#include <algorithm>
#include <map>
#include <set>

#include "shell/text_layout.h"
#include "story/dialog_markup.h"

namespace velmora {

const std::vector<int>& LevelDialogIds() {
  static const std::vector<int> ids = {1004, 1005, 1006, 1009, 1010, 1012, 1013, 1017, 1018, 1022, 1023, 1026,
                                       1027, 1033, 1034, 1035, 1036, 1039, 1040, 1045, 1046, 1049, 1050, 2006,
                                       2007, 2008, 2012, 2015, 2029, 2030, 2031, 2035, 2036, 2037, 2038, 2039};
  return ids;
}

const std::vector<int>& ComicDialogIds() {
  static const std::vector<int> ids = [] {
    std::vector<int> v;
    // 3001 to 3011 inclusive: eleven comic dialogs.
    for (int n = 3001; n <= 3011; ++n) v.push_back(n);
    return v;
  }();
  return ids;
}

const std::vector<int>& VillageDialogIds() {
  static const std::vector<int> ids = [] {
    std::vector<int> v;
    const auto& level = LevelDialogIds();
    for (int n = 1001; n <= 1051; ++n)
      if (std::find(level.begin(), level.end(), n) == level.end()) v.push_back(n);
    for (int n : {2001, 2002, 2003, 2004, 2005, 2009, 2010, 2011, 2013, 2014, 2016, 2017, 2018, 2019, 2020, 2021,
                  2022, 2024, 2025, 2026, 2027, 2028, 2032, 2034, 2040})
      v.push_back(n);
    return v;
  }();
  return ids;
}

namespace {

// Wrap width, the most lines allowed, and the widest single line allowed.
struct Box {
  float width;
  int lines;
  float maxLine;  // widest line allowed (the comic keeps clear of its buttons)
};

// The printer's own layout of a phrase: number of lines and widest line.
void Layout(const std::string& content, const float* cw, float width, int& lines, float& widest) {
  // The longest names the profiles allow, in wide letters.
  TCleanPhrase clean = CleanPhraseMarkup(content, "Wwwwwwwwww");
  // Every Name tag is replaced by a ten-letter wide placeholder, so the fit is measured for the
  // widest allowed name.
  std::string t = clean.text;
  WrapPreparedText(t, width, cw);
  lines = PlaceWrappedText(t, 0, 0, 0, 0, cw, nullptr);
  widest = 0;
  float w = 0;
  // Runs one past the end so the last line is measured too. A space just before a '\r' or the end
  // is not counted: "ab " measures as "ab".
  for (size_t i = 0; i <= t.size(); ++i) {
    if (i == t.size() || t[i] == '\r') {
      // The trailing space of the last line does not show.
      widest = std::max(widest, w);
      w = 0;
    } else if (!(t[i] == ' ' && (i + 1 == t.size() || t[i + 1] == '\r'))) {
      w += cw[(unsigned char)t[i]];
    }
  }
}

// The markup of a phrase: only known tags, colour spans closed and not nested.
std::string CheckMarkup(const std::string& content) {
  const auto& colours = DialogColourNames();
  std::string open;
  for (size_t i = 0; i < content.size(); ++i) {
    if (content[i] != '<') continue;
    size_t e = content.find('>', i);
    if (e == std::string::npos) return "a '<' without '>'";
    std::string tag = content.substr(i + 1, e - i - 1);
    // Jumps past the tag; Pause and Name are allowed anywhere and never open a span.
    i = e;
    if (tag == "Pause" || tag == "Name") continue;
    bool closing = !tag.empty() && tag[0] == '/';
    std::string base = closing ? tag.substr(1) : tag;
    if (std::find(colours.begin(), colours.end(), base) == colours.end()) return "unknown tag <" + tag + ">";
    if (!closing) {
      // Only one colour span may be open at a time.
      if (!open.empty()) return "colour <" + base + "> inside <" + open + ">";
      open = base;
    } else {
      if (open != base) return "stray </" + base + ">";
      open.clear();
    }
  }
  if (!open.empty()) return "colour <" + open + "> not closed";
  return "";
}

}  // namespace

std::vector<std::string> LintDialogScript(const std::string& bytes, const TDialogLintFonts& fonts) {
  std::vector<std::string> issues;
  auto add = [&](int id, const std::string& what) {
    issues.push_back((id ? std::to_string(id) + ": " : std::string()) + what);
  };
  // Looks only at the first byte, and only when at least three bytes are present.
  if (bytes.size() >= 3 && (unsigned char)bytes[0] == 0xEF) add(0, "byte-order mark");
  // Raw lines: markers on lines of their own, unquoted increasing ids, one
  // closed phrase per line, no indentation.
  std::map<int, std::vector<std::pair<std::string, std::string>>> dialogs;  // id -> (speaker, content)
  // open is the id of the dialog being read, 0 between dialogs; last is the largest id seen so
  // far.
  int open = 0, last = 0, lineNo = 0;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    std::string where = "line " + std::to_string(lineNo) + ": ";
    // Reported once per line; a '\r' left by CRLF line endings (13) also counts as non-printable.
    for (unsigned char c : line)
      if (c < 32 || c > 126) {
        add(open, where + "not printable ASCII");
        break;
      }
    if (!open) {
      size_t at = line.find("<Dialog id=");
      if (at == std::string::npos) {
        if (line.find("</Dialog>") != std::string::npos) add(0, where + "</Dialog> outside a dialog");
        continue;
      }
      std::string rest = line.substr(at + 11);
      size_t gt = rest.find('>');
      std::string num = gt == std::string::npos ? "" : rest.substr(0, gt);
      // The marker must be exactly "<Dialog id=N>" with 1 to 9 digits, so stoi cannot overflow an
      // int.
      if (line != "<Dialog id=" + num + ">" || num.empty() || num.size() > 9 ||
          num.find_first_not_of("0123456789") != std::string::npos) {
        add(0, where + "write the open marker alone, id unquoted: " + line);
        continue;
      }
      open = std::stoi(num);
      // An id that does not increase is still read and kept, with only an issue added.
      if (open <= last) add(open, "ids must increase (after " + std::to_string(last) + ")");
      last = std::max(last, open);
      // Creates an empty entry, so a dialog with no phrases counts as present with 0 phrases.
      dialogs[open];
      continue;
    }
    if (line.find("</Dialog>") != std::string::npos) {
      // A closing line with extra text still closes the dialog.
      if (line != "</Dialog>") add(open, where + "text on the closing line is lost");
      open = 0;
      continue;
    }
    if (line.empty()) continue;
    if (line[0] != '<' || line.back() != '>') {
      add(open, where + "one phrase per line, no indentation: " + line);
      continue;
    }
    // For "<Ello>Hi</Ello>" this gives the speaker "Ello", the closing tag "</Ello>" and the
    // content "Hi"; the length test keeps the content length from going negative.
    size_t gt = line.find('>');
    std::string speaker = line.substr(1, gt - 1);
    std::string close = "</" + speaker + ">";
    if (line.size() < gt + 1 + close.size() || line.compare(line.size() - close.size(), close.size(), close) != 0) {
      add(open, where + "phrase not closed by " + close);
      continue;
    }
    std::string content = line.substr(gt + 1, line.size() - gt - 1 - close.size());
    // A second closing tag inside the content means two phrases share the line.
    if (content.find(close) != std::string::npos) add(open, where + "two phrases on one line");
    dialogs[open].push_back({speaker, content});
  }
  // A dialog still open at end of file is reported.
  if (open) add(open, "dialog not closed");

  struct Consumer {
    const std::vector<int>* ids;
    const std::vector<std::string>* speakers;
    const float* cw;
    Box box;
    const char* what;
  } consumers[] = {
      {&LevelDialogIds(), &LevelSpeakers(), fonts.comic, {220, 3, 220}, "level cloud"},
      {&ComicDialogIds(), &LevelSpeakers(), fonts.comics, {780, 2, 640}, "comic band"},
      {&VillageDialogIds(), &VillageSpeakers(), fonts.comic, {340, 4, 340}, "village frame"},
  };
  // Minimum phrase counts; 3009 needs none and must stay empty, and every other id needs at least
  // one phrase.
  const std::map<int, size_t> minimum = {{1004, 8}, {2006, 7}, {1024, 3}, {1047, 3}};
  for (const Consumer& c : consumers)
    for (int id : *c.ids) {
      auto it = dialogs.find(id);
      if (it == dialogs.end()) {
        add(id, "missing");
        continue;
      }
      const auto& phrases = it->second;
      size_t need = minimum.count(id) ? minimum.at(id) : (id == 3009 ? 0 : 1);
      if (phrases.size() < need)
        add(id, "needs " + std::to_string(need) + " phrases, has " + std::to_string(phrases.size()));
      if (id == 3009 && !phrases.empty()) add(id, "the interactive page's dialog stays empty");
      for (const auto& [speaker, content] : phrases) {
        if (std::find(c.speakers->begin(), c.speakers->end(), speaker) == c.speakers->end())
          add(id, "speaker " + speaker + " is not shown in the " + c.what);
        std::string m = CheckMarkup(content);
        if (!m.empty()) add(id, m + ": " + content);
        // "<White></White>" is exactly 15 characters, so the size test ensures both tags fit
        // without overlapping.
        if (c.ids == &ComicDialogIds() &&
            (content.rfind("<White>", 0) != 0 || content.size() < 15 ||
             content.compare(content.size() - 8, 8, "</White>") != 0))
          add(id, "comic narration is wrapped in <White>: " + content);
        // The fit check is skipped when no width table is given for the font.
        if (c.cw) {
          int lines = 0;
          float widest = 0;
          Layout(content, c.cw, c.box.width, lines, widest);
          // Fails on too many lines or on a line wider than maxLine; the comic band wraps at 780
          // but allows only 640.
          if (lines > c.box.lines || widest > c.box.maxLine)
            add(id, std::string("does not fit the ") + c.what + " (" + std::to_string(lines) + " lines, " +
                        std::to_string(int(widest)) + " px): " + content);
        }
      }
    }
  // Every other dialog of the file is a known spare (2023, 2033) or an error.
  std::set<int> known(LevelDialogIds().begin(), LevelDialogIds().end());
  known.insert(ComicDialogIds().begin(), ComicDialogIds().end());
  known.insert(VillageDialogIds().begin(), VillageDialogIds().end());
  // 2023 and 2033 are accepted although no list names them; any other unlisted id is reported.
  known.insert({2023, 2033});
  for (auto& [id, phrases] : dialogs)
    if (!known.count(id)) add(id, "no screen opens this dialog");
  return issues;
}

}  // namespace velmora
