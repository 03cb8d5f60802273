/*
 * Writes an XML log, log.xml, with entries grouped under section elements, all behind one mutex
 * around a function-local TLogState. Entries written before the first LogOpen wait in a bounded
 * queue and are replayed once the file opens. After a log has been opened once, entries written
 * while it is closed are dropped. LogClose closes the open section and the root element. ResetLog
 * returns everything, the queue included, to its initial state.
 */
#include "content/log.h"

#include <cctype>

#include <cstdio>
#include <deque>
#include <mutex>

#include "core/stream.h"

namespace velmora {

namespace {

struct TPendingEntry {
  std::string text;
  int kind;
  std::string section;
};

// Entries written before the first LogOpen; bounded so a run whose log never
// opens cannot grow without end.
constexpr size_t kMaxPending = 256;

struct TLogState {
  std::mutex lock;
  FILE* file = nullptr;
  std::string path;
  std::string section;
  // Set once a file has opened; it stops queuing while the log is closed afterwards.
  bool everOpened = false;
  std::deque<TPendingEntry> pending;
};

TLogState& State() {
  static TLogState s;
  return s;
}

const char* KindName(int kind) {
  // Unknown kinds are written as "message".
  switch (kind) {
    case LOG_ERROR: return "error";
    case LOG_WARNING: return "warning";
    case LOG_DIVIDER: return "divider";
    default: return "message";
  }
}

// Writes one line with CR LF and flushes it.
void PutLine(TLogState& s, const std::string& line) {
  // Flushing after every line keeps the file complete up to the last entry if the process stops.
  if (!s.file) return;
  std::fwrite(line.data(), 1, line.size(), s.file);
  std::fwrite("\r\n", 1, 2, s.file);
  std::fflush(s.file);
}

void EndSectionLocked(TLogState& s) {
  if (!s.file || s.section.empty()) return;
  PutLine(s, "\t</" + s.section + ">");
  s.section.clear();
}

// A section name as an XML element name: letters, digits, '_', '-' and '.'
// stay, anything else becomes '_', and a name that cannot start an element
// (a digit, '-', '.') gets a leading '_'. "gui demo" is written <gui_demo>.
std::string SectionElementName(const std::string& name) {
  // The c < 128 test keeps only ASCII letters and digits. "1abc" becomes "_1abc", and an empty
  // name stays empty.
  std::string out;
  for (unsigned char c : name)
    out += (std::isalnum(c) && c < 128) || c == '_' || c == '-' || c == '.' ? char(c) : '_';
  if (!out.empty() && !(std::isalpha((unsigned char)out[0]) || out[0] == '_')) out.insert(0, "_");
  return out;
}

void BeginSectionLocked(TLogState& s, const std::string& name) {
  if (!s.file) return;
  // Closes any open section first, so sections never nest. A name that sanitizes to empty leaves
  // no section open.
  EndSectionLocked(s);
  s.section = SectionElementName(name);
  if (!s.section.empty()) PutLine(s, "\t<" + s.section + ">");
}

void WriteLocked(TLogState& s, const std::string& text, int kind, const std::string& section) {
  // Compares sanitized names, so "gui demo" does not reopen an open <gui_demo>. An empty section
  // argument writes into whatever section is open.
  if (!section.empty() && SectionElementName(section) != s.section) BeginSectionLocked(s, section);
  const char* el = KindName(kind);
  PutLine(s, std::string("\t\t<") + el + ">" + LogEscape(text) + "</" + el + ">");
}

}  // namespace

// Escapes only &, < and >, which is enough for element text; quotes are left as they are.
std::string LogEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += static_cast<char>(c);
    }
  }
  return out;
}

void LogOpen(const std::string& folder) {
  TLogState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  std::string dir = folder;
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  std::string path = LoosePath(dir + "log.xml");
  // "wb" truncates any earlier log.xml. When fopen fails, path and everOpened keep their earlier
  // values and queued entries stay queued.
  s.file = std::fopen(path.c_str(), "wb");
  s.section.clear();
  if (!s.file) return;
  s.path = path;
  s.everOpened = true;
  CopyFile("log.xsl", LoosePath(dir + "log.xsl"));  // a failed copy is ignored
  PutLine(s, "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"yes\"?>");
  PutLine(s, "<?xml-stylesheet type=\"text/xsl\" href=\"log.xsl\"?>");
  PutLine(s, "<log>");
  // Replayed after the header lines so the entries land inside <log>, each in its recorded
  // section.
  while (!s.pending.empty()) {
    TPendingEntry e = std::move(s.pending.front());
    s.pending.pop_front();
    WriteLocked(s, e.text, e.kind, e.section);
  }
}

void LogWrite(const std::string& text, int kind, const std::string& section) {
  TLogState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.file) {
    // An entry is dropped once the queue holds kMaxPending entries or once a log has been opened
    // before.
    if (!s.everOpened && s.pending.size() < kMaxPending) s.pending.push_back({text, kind, section});
    return;
  }
  WriteLocked(s, text, kind, section);
}

void LogBeginSection(const std::string& name) {
  TLogState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  BeginSectionLocked(s, name);
}

void LogEndSection() {
  TLogState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  EndSectionLocked(s);
}

void LogClose() {
  TLogState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.file) return;
  EndSectionLocked(s);
  PutLine(s, "</log>");
  std::fclose(s.file);
  s.file = nullptr;
}

bool LogIsOpen() {
  TLogState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  return s.file != nullptr;
}

std::string LogPath() {
  TLogState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  return s.path;
}

std::string LogCurrentSection() {
  TLogState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  return s.section;
}

void ResetLog() {
  TLogState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  // Closes without writing closing tags and clears everOpened, so entries queue again until the
  // next LogOpen.
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.path.clear();
  s.section.clear();
  s.everOpened = false;
  s.pending.clear();
}

}  // namespace velmora
