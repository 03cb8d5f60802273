// The probe file of the test mode: one JSON line of state per frame (or every
// --probe-every frames), with the fields other subsystems register.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/bytes.h"
#include "effects/visuals.h"
#include "platform/input.h"
#include "shell/app.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/sound.h"
#include "shell/test_mode.h"
#include "shell/widget.h"

namespace velmora {

namespace {

// Fields registered by other subsystems, written after the shell's own.
std::vector<std::pair<std::string, std::function<std::string()>>> g_probeFields;
FILE* g_probe = nullptr;

std::string JsonNumber(double v) {
  if (!std::isfinite(v)) return "null";
  return FloatToStr(float(v));
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 32) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

}  // namespace

void RegisterProbeField(const std::string& name, std::function<std::string()> valueJson) {
  for (auto& f : g_probeFields)
    if (f.first == name) {
      f.second = std::move(valueJson);
      return;
    }
  g_probeFields.push_back({name, std::move(valueJson)});
}

void WriteProbe(const char* event) {
  if (!g_probe) return;
  std::string line = "{";
  if (event) line += "\"event\":" + JsonString(event) + ",";
  line += "\"frame\":" + std::to_string(G_FrameNumber);
  line += ",\"now\":" + std::to_string(G_Now);
  line += ",\"dt\":" + JsonNumber(G_FrameSync.dt);
  line += ",\"fps\":" + std::to_string(G_FPSCounter.FPS);
  line += ",\"avg_fps\":" + std::to_string(G_FPSCounter.averageFPS);
  line += ",\"mouse_x\":" + JsonNumber(G_Mouse.x);
  line += ",\"mouse_y\":" + JsonNumber(G_Mouse.y);
  line += ",\"mouse_b1\":" + std::to_string(G_Mouse.Bt1Down);
  line += ",\"mouse_b2\":" + std::to_string(G_Mouse.Bt2Down);
  line += ",\"cursor_custom\":" + std::to_string(G_Mouse.custom);
  line += ",\"focus\":" + std::string(AppHasFocus() ? "1" : "0");
  line += ",\"minimised\":" + std::string(AppMinimised() ? "1" : "0");
  line += ",\"suspended\":" + std::to_string(G_Suspended);
  line += ",\"widgets\":" + std::to_string(G_WidgetManager.WidgetsList.Count());
  line += ",\"modal\":" + std::string(G_WidgetManager.TopModalWidget ? "1" : "0");
  line += ",\"fade_alpha\":" + JsonNumber(G_WidgetManager.fade_alpha);
  // The darkening veil over the still picture while the game is suspended.
  line += ",\"pause_veil\":" + JsonNumber(G_Suspended && G_Fade ? G_Fade->alpha : 0.0f);
  // The black screen fade of the screens (1 black, 0 clear).
  line += ",\"screen_fade\":" + JsonNumber(G_Fade ? G_Fade->alpha : 0.0f);
  line += ",\"sound_on\":" + std::to_string(G_SoundOn);
  // The music: its file and the volume its fade stands at.
  line += ",\"music\":" + JsonString(MusicState().channel ? MusicState().path : std::string());
  line += ",\"music_volume\":" + JsonNumber(MusicState().channel ? MusicState().fadeVolume : 0.0f);
  line += ",\"virtual_width\":" + std::to_string(G_VirtualWidth);
  for (auto& [name, fn] : g_probeFields) {
    std::string v = fn ? fn() : std::string();
    line += "," + JsonString(name) + ":" + (v.empty() ? "null" : v);
  }
  line += "}\n";
  std::fputs(line.c_str(), g_probe);
  std::fflush(g_probe);
}

bool OpenProbe(const std::string& path) {
  CloseProbe();
  g_probe = std::fopen(path.c_str(), "wb");
  return g_probe != nullptr;
}

void CloseProbe() {
  if (!g_probe) return;
  WriteProbe("exit");
  std::fclose(g_probe);
  g_probe = nullptr;
}

}  // namespace velmora
