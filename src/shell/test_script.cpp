// The test mode's script: parsing "frame N command" lines, and playing them
// back as injected input at the start of each frame, with the grabs at its end.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "content/log.h"
#include "core/bytes.h"
#include "core/stream.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "shell/app.h"
#include "shell/frame.h"
#include "shell/sound.h"
#include "shell/test_mode.h"

namespace velmora {

namespace {

// What the script of this run has left to do.
struct TScriptRun {
  // Sorted by frame by ParseScript. nextEvent is the index of the first event not yet applied.
  std::vector<TScriptEvent> events;
  size_t nextEvent = 0;
  // Each entry is the frame an action is due, paired with the action; presses by click and key add
  // their release here.
  std::vector<std::pair<int64_t, std::function<void()>>> later;  // releases of click/key
  std::vector<std::string> grabs;                                // grabs of this frame
  int64_t closeAskedAt = -1;  // the frame --frames asked to close at, -1 not yet
};

// Replaced as a whole by LoadTestScript and ResetTestMode.
TScriptRun g_run;

void ApplyEvent(const TScriptEvent& e) {
  // TestModeFrameStart runs due releases before applying events, so a press lasts at least one
  // frame. For example, "frame 10 click 1" presses in frame 10 and releases at the start of frame
  // 11.
  int64_t next = e.frame + 1;
  if (e.cmd == "move") {
    InjectMouseMove(e.a, e.b);
  } else if (e.cmd == "down") {
    InjectMouseButton(int(e.a), true);
  } else if (e.cmd == "up") {
    InjectMouseButton(int(e.a), false);
  } else if (e.cmd == "click") {
    int b = int(e.a);
    InjectMouseButton(b, true);
    g_run.later.push_back({next, [b] { InjectMouseButton(b, false); }});
  } else if (e.cmd == "key") {
    int vk = int(e.a);
    InjectKey(vk, true);
    g_run.later.push_back({next, [vk] { InjectKey(vk, false); }});
  } else if (e.cmd == "wheel") {
    InjectMouseWheel(int(e.a));
  } else if (e.cmd == "focus") {
    // Gaining focus is also forced when the run is headless. Losing focus clears the forced focus
    // before the loss is injected.
    if (e.a != 0) {
      InjectFocus(true);
      SetForcedFocus(G_AppOptions.headless);
    } else {
      SetForcedFocus(false);
      InjectFocus(false);
    }
  } else if (e.cmd == "minimise") {
    InjectMinimised(e.a != 0);
  } else if (e.cmd == "close") {
    InjectClose();
  } else if (e.cmd == "grab") {
    // Only queued here; TestModeFrameEnd saves it after the frame has been drawn.
    g_run.grabs.push_back(e.text);
  } else if (e.cmd == "sound") {
    // Played at the default offset, with overlap.
    PlaySound(e.text);
  }
}

}  // namespace

// Parsing stops at the first bad line, and the message gives its 1-based number, counting blank
// and comment lines. On failure `events` holds the lines parsed before the bad one.
bool ParseScript(const std::string& source, std::vector<TScriptEvent>& events, std::string& error) {
  events.clear();
  int lineNo = 0;
  for (const std::string& raw : Split(source, '\n')) {
    ++lineNo;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> w;
    // Tabs count as spaces, and runs of separators give no empty words.
    for (const std::string& p : Split(Replace(line, "\t", " "), ' '))
      if (!p.empty()) w.push_back(p);
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why + ": " + line;
      return false;
    };
    if (w.size() < 3 || w[0] != "frame") return fail("expected 'frame N command'");
    bool ok = false;
    TScriptEvent e;
    e.frame = ParseInt64(w[1], 0, &ok);
    if (!ok || e.frame < 0) return fail("bad frame number");
    e.cmd = Lower(w[2]);
    // Returns false when the word is missing, does not parse, or is infinite or NaN.
    auto num = [&](size_t k, float& out) {
      bool good = false;
      if (k < w.size()) out = ParseFloat(w[k], 0, &good);
      return good && std::isfinite(out);
    };
    if (e.cmd == "move") {
      if (w.size() != 5 || !num(3, e.a) || !num(4, e.b)) return fail("expected 'move x y'");
    } else if (e.cmd == "down" || e.cmd == "up" || e.cmd == "click") {
      // The button must be a whole number from 1 to 3; "2.0" passes as 2 and "2.5" fails.
      if (w.size() != 4 || !num(3, e.a) || e.a < 1 || e.a > 3 || e.a != std::floor(e.a))
        return fail("expected a button 1, 2 or 3");
    } else if (e.cmd == "key") {
      if (w.size() != 4 || !num(3, e.a) || e.a < 1 || e.a > 255 || e.a != std::floor(e.a))
        return fail("expected a key code 1..255");
    } else if (e.cmd == "wheel") {
      if (w.size() != 4 || !num(3, e.a)) return fail("expected 'wheel steps'");
    } else if (e.cmd == "focus" || e.cmd == "minimise" || e.cmd == "minimize") {
      // Only the literal words "0" and "1" are accepted.
      if (w.size() != 4 || (w[3] != "0" && w[3] != "1")) return fail("expected 0 or 1");
      // Both spellings are stored as "minimise", which is the only form ApplyEvent checks.
      if (e.cmd == "minimize") e.cmd = "minimise";
      e.a = w[3] == "1" ? 1.0f : 0.0f;
    } else if (e.cmd == "close") {
      if (w.size() != 3) return fail("'close' takes nothing");
    } else if (e.cmd == "grab") {
      if (w.size() < 4) return fail("expected 'grab file.png'");
      // The file name is the rest of the line (it may hold spaces).
      size_t pos = line.find("grab");
      // The name is what follows the first "grab" in the trimmed line. For example, "frame 3 grab
      // my shot.png" gives "my shot.png".
      e.text = Trim(line.substr(pos + 4));
    } else if (e.cmd == "sound") {
      if (w.size() != 4) return fail("expected 'sound SOUND_ID'");
      e.text = w[3];
    } else {
      // The command is echoed as written, before it was lowercased.
      return fail("unknown command '" + w[2] + "'");
    }
    events.push_back(e);
  }
  // Stable order by frame; events of one frame keep their script order.
  std::stable_sort(events.begin(), events.end(),
                   [](const TScriptEvent& a, const TScriptEvent& b) { return a.frame < b.frame; });
  return true;
}

bool LoadTestScript(const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) {
    error = "cannot read the script " + path;
    return false;
  }
  std::vector<TScriptEvent> events;
  // The whole file is parsed as one string; g_run is left as it was when parsing fails.
  if (!ParseScript(std::string(bytes.begin(), bytes.end()), events, error)) {
    error = path + ": " + error;
    return false;
  }
  // Grab files are relative to the script's folder.
  std::string scriptDir = std::filesystem::path(path).parent_path().string();
  for (TScriptEvent& e : events)
    if (e.cmd == "grab" && !e.text.empty() && e.text[0] != '/') e.text = scriptDir + "/" + e.text;
  // The reset also drops pending releases, queued grabs and the close request.
  g_run = TScriptRun();
  g_run.events = std::move(events);
  return true;
}

void ResetTestMode() { g_run = TScriptRun(); }

void TestModeFrameStart() {
  int64_t f = G_FrameNumber;
  // Each due action is erased before it runs and the index is not advanced, so the entry moved
  // into slot i is checked next.
  for (size_t i = 0; i < g_run.later.size();) {
    if (g_run.later[i].first <= f) {
      auto fn = std::move(g_run.later[i].second);
      g_run.later.erase(g_run.later.begin() + long(i));
      fn();
    } else {
      ++i;
    }
  }
  // Every event at or before the current frame runs in script order, so events of frames that were
  // skipped are still all applied.
  while (g_run.nextEvent < g_run.events.size() && g_run.events[g_run.nextEvent].frame <= f)
    ApplyEvent(g_run.events[g_run.nextEvent++]);
  // Asked once, at frame N (frame 1 for --frames 0); a later frame (inside
  // the exit sequence) does not ask again.
  if (G_AppOptions.frames >= 0 && g_run.closeAskedAt < 0 && f >= G_AppOptions.frames) {
    g_run.closeAskedAt = f;
    InjectClose();
  }
}

void TestModeFrameEnd() {
  for (const std::string& path : g_run.grabs) {
    // Each queued grab takes its own capture of the canvas. A failure is only logged, and the run
    // continues.
    TPixmapRef p = GrabCanvas();
    if (!p || !p->SavePNG(path)) LogWrite("grab failed: " + path, LOG_ERROR);
  }
  g_run.grabs.clear();
  // A probeEvery of 0 or less means every frame. For example, 5 writes on frames 0, 5, 10 and so
  // on.
  int every = G_AppOptions.probeEvery > 0 ? G_AppOptions.probeEvery : 1;
  if (G_FrameNumber % every == 0) WriteProbe(nullptr);
}

}  // namespace velmora
