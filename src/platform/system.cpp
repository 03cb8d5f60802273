/*
 * Wraps the operating system for the platform: environment and folder lookups, locale-independent
 * date formatting, the desktop mode with a test override, message boxes, a flock-based
 * single-instance lock and the system pointer. The lock file descriptor, the override size, the
 * pointer flag and the custom cursor are file-level state shared by the calls that set and release
 * them. ResetPlatform puts every platform module back to its start state in one call.
 */
#include "platform/system.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "core/stream.h"
#include "platform/audio.h"
#include "platform/collision.h"
#include "platform/color.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/render_internal.h"
#include "platform/services.h"

namespace velmora {

void PlatformLog(const std::string& text) { Services().Log(text); }

std::string GetEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
}

std::string AppDataDir() {
  std::string x = GetEnv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, so the result is always either absolute or the HOME-based
  // path.
  if (!x.empty() && x[0] == '/') return x;
  std::string home = GetEnv("HOME");
  // Without HOME the folder becomes "./.local/share", relative to the working directory.
  if (home.empty()) home = ".";
  return home + "/.local/share";
}

std::string CurrentDir() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  // If the current directory cannot be read, "." is returned.
  return ec ? std::string(".") : p.string();
}

namespace {
// Month and day names of the C locale, whatever the process locale is.
const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* kMonthsLong[] = {"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};
const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* kDaysLong[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                           "Saturday"};
}  // namespace

std::string FormatDateTime(const std::string& pattern, std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  // Name conversions are done here so the result never depends on the
  // locale; the numeric ones go through strftime.
  std::string out;
  char buf[64];
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    // A lone '%' at the end of the pattern is copied as it stands.
    if (c != '%' || i + 1 >= pattern.size()) {
      out += c;
      continue;
    }
    char k = pattern[++i];
    switch (k) {
      // The modulo keeps the table index in range even if tm holds an out-of-range field.
      case 'b': case 'h': out += kMonths[tm.tm_mon % 12]; break;
      case 'B': out += kMonthsLong[tm.tm_mon % 12]; break;
      case 'a': out += kDays[tm.tm_wday % 7]; break;
      case 'A': out += kDaysLong[tm.tm_wday % 7]; break;
      case 'd': case 'e': case 'H': case 'I': case 'j': case 'm': case 'M': case 'S':
      case 'y': case 'Y': case 'F': case 'T': case 'D': case 'R': case '%': case 'u': case 'w': {
        char f[3] = {'%', k, 0};
        // strftime returns 0 when the output does not fit, and then nothing is appended; each
        // listed conversion fits in the 64-byte buffer.
        size_t n = std::strftime(buf, sizeof buf, f, &tm);
        out.append(buf, n);
        break;
      }
      // Conversions not listed are kept verbatim, so "%Z" stays "%Z".
      default:
        out += '%';
        out += k;
    }
  }
  return out;
}

std::string FormatDateTime(const std::string& pattern) {
  return FormatDateTime(pattern, std::time(nullptr));
}

namespace {
int g_deskW = 0, g_deskH = 0;
int g_lockFd = -1;
bool g_pointerShown = true;
SDL_Cursor* g_cursor = nullptr;
}  // namespace

void SetDesktopOverride(int width, int height) {
  g_deskW = width;
  g_deskH = height;
}

void DesktopMode(int& width, int& height, int& bpp, int& hz) {
  // The override applies only when both sides are positive, so 0, 0 clears it.
  if (g_deskW > 0 && g_deskH > 0) {
    width = g_deskW;
    height = g_deskH;
    bpp = 32;
    hz = 60;
    return;
  }
  // These values stay in place when video cannot start or the desktop query fails.
  width = 800;
  height = 600;
  bpp = 32;
  hz = 60;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // Headless runs never start video just to query the desktop.
    if (IsHeadless()) return;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  }
  SDL_DisplayMode m;
  if (SDL_GetDesktopDisplayMode(0, &m) == 0) {
    width = m.w;
    height = m.h;
    bpp = (int)SDL_BITSPERPIXEL(m.format);
    hz = m.refresh_rate;
  }
}

void ShowMessageBox(const std::string& title, const std::string& text) { Services().MessageBox(title, text); }

void NativeMessageBox(const std::string& title, const std::string& text) {
  bool shown = false;
  // Never under the dummy driver: SDL would start an external dialog program.
  if (!IsHeadless() && plat::Display().window) {
    const char* drv = SDL_GetCurrentVideoDriver();
    if (drv && std::string(drv) != "dummy" && std::string(drv) != "offscreen")
      shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                       plat::Display().window) == 0;
  }
  // Any case where no box was shown, headless or failed alike, ends up on stderr.
  if (!shown) std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

bool AcquireInstanceLock(const std::string& folder, const std::string& name) {
  // Any lock already held is dropped first, so a repeated call does not leak the earlier
  // descriptor.
  ReleaseInstanceLock();
  // Only safe characters: the name can never leave the folder.
  std::string safe;
  for (unsigned char c : name)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_')
      safe += (char)c;
  // A name with no allowed characters falls back to "instance.lock".
  if (safe.empty()) safe = "instance";
  CreateDir(folder);
  std::string path = LoosePath(folder) + "/" + safe + ".lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return true;  // cannot lock at all: do not stop the game
  // The lock is non-blocking: when another open holds it, the call fails at once and returns false
  // instead of waiting.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  // The descriptor stays open for as long as the lock is held; closing it releases the lock.
  g_lockFd = fd;
  return true;
}

void ReleaseInstanceLock() {
  if (g_lockFd >= 0) {
    ::flock(g_lockFd, LOCK_UN);
    ::close(g_lockFd);
    g_lockFd = -1;
  }
}

void ShowPointer() {
  // The flag is recorded even without video, so PointerShown reports the requested state.
  g_pointerShown = true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}
void HidePointer() {
  g_pointerShown = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}
bool PointerShown() { return g_pointerShown; }

bool SetImageCursor(const TPixmap& picture, int hotX, int hotY) {
  if (!plat::Display().window || picture.Width() <= 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(picture.Pixels()), picture.Width(), picture.Height(), 32,
      picture.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  // The temporary surface only borrows the pixmap's pixels and is freed as soon as the cursor is
  // created.
  SDL_Cursor* c = SDL_CreateColorCursor(s, hotX, hotY);
  SDL_FreeSurface(s);
  if (!c) return false;
  SDL_SetCursor(c);
  // The new cursor is made active before the previous one is freed, so the active cursor never
  // points at a freed one.
  if (g_cursor) SDL_FreeCursor(g_cursor);
  g_cursor = c;
  return true;
}

void SetArrowCursor() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // The default arrow is set before the custom cursor is freed, for the same reason.
  SDL_SetCursor(SDL_GetDefaultCursor());
  if (g_cursor) {
    SDL_FreeCursor(g_cursor);
    g_cursor = nullptr;
  }
}

void ResetPlatform() {
  ResetDrawState();
  ClearGraphicsStates();
  ResetInput();
  ResetAudio();
  ResetCollisions();
  InitColors();
  // Reseeds with the same value used at program start, so a reset run replays the start-up
  // sequence.
  SeedRnd(0x56656C6Dull);
}

}  // namespace velmora
