// Operating-system services: environment, folders, dates, the desktop,
// message boxes, the single-instance lock, the system pointer, and the
// platform's problem log.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "platform/pixmap.h"

namespace velmora {

// Where the platform reports problems (bad image or sound files, failed
// device openings): the log service (services.h; stderr until the shell
// installs the event log).
void PlatformLog(const std::string& text);

// The value of an environment variable, "" when unset.
std::string GetEnv(const std::string& name);
// The per-user application-data folder: $XDG_DATA_HOME, else ~/.local/share
// (the stand-in for the Windows APPDATA value).
std::string AppDataDir();
std::string CurrentDir();

// Formats the local time with strftime in the C locale ("%d %b %Y" gives
// "05 Mar 2026"); the no-argument form uses the current time.
std::string FormatDateTime(const std::string& pattern);
std::string FormatDateTime(const std::string& pattern, std::time_t when);

// The desktop mode of the first display. With an override set (tests,
// --desktop) that size is returned instead; bpp 32 and hz 60 then.
void DesktopMode(int& width, int& height, int& bpp, int& hz);
void SetDesktopOverride(int width, int height);  // 0, 0 clears it

// A modal message box through the message-box service (services.h): by
// default the platform's box, or stderr headless or when the box cannot show.
void ShowMessageBox(const std::string& title, const std::string& text);

// Single-instance lock: an flock on "<folder>/<name>.lock". `name` is reduced
// to letters, digits, '-' and '_' so it can never leave the folder. True when
// this process holds the lock; false when another process holds it.
bool AcquireInstanceLock(const std::string& folder, const std::string& name);
void ReleaseInstanceLock();

// The system pointer.
void ShowPointer();
void HidePointer();
bool PointerShown();
// Uses a picture as the system pointer with its hot spot; false when the
// cursor cannot be made (no display). SetArrowCursor returns to the arrow.
bool SetImageCursor(const TPixmap& picture, int hotX, int hotY);
void SetArrowCursor();

// Resets every platform module to its start state (drawing state, graphics
// stack, input, audio voices, collision layers, colours, random seed).
void ResetPlatform();

}  // namespace velmora
