// The event log: "log.xml" in the per-user data folder, with a copy of the
// "log.xsl" stylesheet beside it so that a browser shows it formatted.
//
// Entries come in four kinds and are grouped in sections. A section opens
// when a caller names a new one and ends when the next one opens or the log
// closes. Every line is flushed at once, so a run that stops without the exit
// sequence still leaves every entry written so far. Entry texts are escaped
// (&amp; &lt; &gt;), so the file stays well-formed XML.
//
// Failures of the log itself are silent. Entries written before the first
// LogOpen are kept (up to a bound) and written right after the header; after
// LogClose entries are dropped.
#pragma once

#include <string>

namespace velmora {

// Entry kinds.
enum : int { LOG_MESSAGE = 0, LOG_ERROR = 1, LOG_WARNING = 2, LOG_DIVIDER = 3 };

// Creates (or overwrites) folder + "log.xml" and copies "log.xsl" from the
// current folder beside it. `folder` may end in a separator or not. When the
// file cannot be created the log stays closed.
void LogOpen(const std::string& folder);

// Writes one entry. A non-empty `section` different from the current one
// starts that section; "" writes into whichever section is open. Kinds outside
// 0..3 are written as messages.
void LogWrite(const std::string& text, int kind = LOG_MESSAGE, const std::string& section = "");

// Ends the open section (if any) and starts `name`.
void LogBeginSection(const std::string& name);
// Ends the open section; nothing when none is open.
void LogEndSection();
// Ends the open section, writes the closing line and closes the file.
void LogClose();

// True while "log.xml" is open for writing.
bool LogIsOpen();
// Full path of the log file of this run ("" before LogOpen succeeded).
std::string LogPath();
// The section currently open ("" when none).
std::string LogCurrentSection();

// Escapes & < > for an XML text node (other bytes are kept as they are).
std::string LogEscape(const std::string& text);

// Closes the log without writing anything and forgets entries kept from
// before opening (for tests).
void ResetLog();

}  // namespace velmora
