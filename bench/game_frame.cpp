// The whole frame of a running level: a busy water level (water, a trolley,
// a pile of creatures, effects, the full interface) updated and drawn to the
// canvas, with the software renderer and with OpenGL under the offscreen
// driver, against the logic alone (update without drawing).
//
// Needs the data set: VELMORA_DATA_ROOT (default build/data under the
// working folder). The fixture level is written to a temporary folder.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/data_file.h"
#include "content/res_manager.h"
#include "content/text_tables.h"
#include "effects/effect_resources.h"
#include "effects/effects_env.h"
#include "effects/visuals.h"
#include "game/game.h"
#include "game/game_install.h"
#include "game/game_state.h"
#include "game/level_writer.h"
#include "game/player.h"
#include "content/anim_image.h"
#include "physics/phys_engine.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "platform/services.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

std::string Group(const std::string& name, int n, double step, double mass, double radius, bool pinEnds) {
  std::string s = "<group name=\"" + name + "\" collisions=\"false\" selfcollision=\"false\">\n";
  for (int i = 0; i < n; ++i) {
    s += "   <particle name=\"particle" + (i ? "(" + std::to_string(i) + ")" : std::string()) + "\" x=\"" +
         std::to_string(int(i * step)) + "\" y=\"0\" mass=\"" + LevelNum(mass) + "\" radius=\"" +
         LevelNum(radius) + "\"" + ((pinEnds && (i == 0 || i == n - 1)) ? " static=\"1\"" : "") + "/>\n";
  }
  for (int i = 0; i + 1 < n; ++i)
    s += "   <constraint particle1=\"particle" + (i ? "(" + std::to_string(i) + ")" : std::string()) +
         "\" particle2=\"particle(" + std::to_string(i + 1) + ")\" length=\"" + LevelNum(step) +
         "\" type=\"pull\"/>\n";
  return s + "</group>\n";
}

const char* kHandle = R"XML(<group name="handle" collisions="false" selfcollision="false">
   <particle name="particle" x="30" y="6" mass="1" radius="6"/>
   <particle name="particle(2)" x="-30" y="6" mass="1" radius="6"/>
   <particle name="particle(3)" x="0" y="0" mass="1" radius="6" static="1"/>
   <constraint particle1="particle(3)" particle2="particle(2)" length="30.594"/>
   <constraint particle1="particle(3)" particle2="particle" length="30.594"/>
   <constraint particle1="particle(2)" particle2="particle" length="60"/>
</group>
)XML";

// The temporary data folder with the fixture level; "" when there is no data set.
std::string PrepareData() {
  static std::string dir;
  if (!dir.empty()) return dir;
  const char* env = std::getenv("VELMORA_DATA_ROOT");
  fs::path data = fs::absolute(env ? env : "build/data");
  if (!fs::exists(data / "res.xml")) return "";
  fs::path d = fs::temp_directory_path() / ("velmora_bench_frame_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d / "data" / "levels");
  fs::create_directories(d / "data" / "world");
  fs::create_symlink(data / "res.xml", d / "res.xml");
  for (const auto& e : fs::directory_iterator(data / "data"))
    if (e.path().filename() != "levels" && e.path().filename() != "world")
      fs::create_symlink(e.path(), d / "data" / e.path().filename());
  std::ofstream(d / "data/world/cable.xml") << Group("cable", 12, 32, 0.3, 2, true);
  std::ofstream(d / "data/world/handle.xml") << kHandle;

  TLevelFilesDesc l;
  l.description.params = {1, 1, 600000, 0, 0, 1, 0, 1, 470, "desert"};
  l.world.statics.push_back({150, 60, 150, 590, 0.5, 4});
  l.world.statics.push_back({150, 590, 650, 590, 0.6, 4});
  l.world.statics.push_back({650, 590, 650, 60, 0.5, 4});
  // A pile of three rows of creatures, no three of a colour together.
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 8; ++i) {
      TBlockDesc b;
      b.cls = 1 + (i + 3 * row) % 7;
      b.cx = 190 + i * 55 + (row % 2) * 20;
      b.cy = 560 - row * 40;
      l.blocks.push_back(b);
    }
  l.has_trolleys = true;
  l.trolleys = {600000};
  std::vector<uint8_t> bytes = WriteLevel(l);
  std::ofstream f(d / "data/levels/level001.lvl", std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  dir = d.string();
  return dir;
}

int64_t g_clock = 0;

void Frame(bool draw) {
  g_clock += 1000 / 60;
  G_Now = int(g_clock);
  G_Game->Update(1);
  if (draw) {
    Cls();
    G_Game->Draw();
    Flip();
    benchmark::DoNotOptimize(ReadCanvasPixel(400, 300));
  }
}

// Starts the level once the display is open (images make their textures
// for the renderer in use).
bool StartFixture(std::string& why) {
  std::string dir = PrepareData();
  if (dir.empty()) {
    why = "no data set (set VELMORA_DATA_ROOT)";
    return false;
  }
  if (chdir(dir.c_str()) != 0) {
    why = "cannot enter " + dir;
    return false;
  }
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    SetServices({.Now = [] { return G_Now; }});
    InstallEffectResources();
    SetDataRoot(dir);
    ResetDataFiles();
    LoadNumberedTexts();
    SeedRnd(5);
    CreateGameObjects();
  }
  // Relaxed: no clock, so the level runs for as long as the benchmark does.
  StartLevel(1, RELAXED, true);
  // Past the start pause and the first settling of the pile.
  for (int i = 0; i < 400; ++i) Frame(false);
  if (G_Game->LoadFailed) {
    why = "the fixture level did not load";
    return false;
  }
  return true;
}

bool Open(const char* videoDriver, TDriver renderDriver, const char* want, std::string& why) {
  QuitGraphics();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriver);
  SetHeadless(false);
  SetGraphicsDriver(renderDriver);
  if (!Graphics(800, 600)) {
    why = GraphicsError();
    return false;
  }
  if (RendererName() != want) {
    why = std::string("renderer ") + want + " did not open (got " + RendererName() + ")";
    return false;
  }
  return true;
}

void Run(benchmark::State& state, const char* videoDriver, TDriver renderDriver, const char* want, bool draw) {
  std::string why;
  if ((draw && !Open(videoDriver, renderDriver, want, why)) || !StartFixture(why)) {
    state.SkipWithError(why.c_str());
    QuitGraphics();
    return;
  }
  uint64_t calls0 = GetDrawStats().geometryCalls;
  for (auto _ : state) Frame(draw);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["blocks"] = double(G_Blocks.Count());
  if (draw) {
    state.counters["geometry_calls/frame"] =
        double(GetDrawStats().geometryCalls - calls0) / double(std::max<int64_t>(1, state.iterations()));
    state.SetLabel(RendererName());
  }
  QuitGraphics();
}

void BM_GameFrame_LogicOnly(benchmark::State& s) { Run(s, "dummy", TDriver::SOFTWARE, "software", false); }
void BM_GameFrame_Software(benchmark::State& s) { Run(s, "dummy", TDriver::SOFTWARE, "software", true); }
void BM_GameFrame_OpenGL_Offscreen(benchmark::State& s) { Run(s, "offscreen", TDriver::OPENGL, "opengl", true); }

}  // namespace

BENCHMARK(BM_GameFrame_LogicOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_GameFrame_Software)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_GameFrame_OpenGL_Offscreen)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

BENCHMARK_MAIN();
