// datagen OUT_ROOT [--jobs N]          writes the whole game root
// datagen --contact-sheet OUT.png      draws every picture with its identifier
// datagen --contact-sheets DIR         one sheet per group, README.md, loading mock
// datagen --sound-sheet DIR           every sound and track measured, spectrograms
// datagen --village-sheets DIR        every site in every state, both villages whole
// datagen --colour-check [OUT.png]   block marks in colour-blind views
// datagen --res-xml                    prints res.xml
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "manifest.h"
#include "audio/sound_sheet.h"
#include "media.h"
#include "village/village.h"

using namespace velmora::datagen;

namespace velmora::datagen {
// Its int result goes straight back as the process exit status, and main passes an empty string
// when no output path follows the option.
int ColourCheck(const std::string& out_png);  // colour_check.cpp
}

// Printed to stdout with status 0 for --help, and to stderr with status 2 for a command-line
// mistake.
static const char kUsage[] =
    "usage: datagen OUT_ROOT [--jobs N]            make the whole data set under OUT_ROOT\n"
    "       datagen --contact-sheet OUT.png [--filter TEXT] [--cell PX]\n"
    "                                              one sheet of every picture (or those matching TEXT)\n"
    "       datagen --contact-sheets DIR [--cell PX]\n"
    "                                              one sheet per group of pictures, with a README\n"
    "       datagen --sound-sheet DIR               every sound and track measured, with spectrograms\n"
    "       datagen --measure FILE...               loudness, peak and spectrum of WAV and Ogg files\n"
    "       datagen --loading-mock OUT.png          the loading screen as the game lays it out\n"
    "       datagen --village-sheets DIR            every village site in every state, both villages whole\n"
    "       datagen --colour-check [OUT.png]        check the block marks in colour-blind views\n"
    "       datagen --res-xml                       print the resource list\n"
    "       datagen --help                          this text\n";

// A mistake on the command line: the usage on stderr, status 2.
static int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// Arguments are read left to right. --help, --loading-mock, --measure, --sound-sheet,
// --village-sheets and --colour-check act and return at once, so nothing after them is read. The
// other options only record settings, which take effect once the scan ends, in this order:
// --res-xml, then --contact-sheet, then --contact-sheets, then the full build.
int main(int argc, char** argv) {
  std::string out, sheet, sheets_dir, filter;
  // A cell of 200 doubles as "not given": --contact-sheets turns it into 160, even when --cell 200
  // is typed explicitly.
  int jobs = 2, cell = 200;
  bool res_only = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--jobs" && i + 1 < argc) {
      // atoi gives 0 for text that is not a number, so "--jobs x" runs on one thread.
      jobs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--contact-sheet" && i + 1 < argc) {
      sheet = argv[++i];
    } else if (a == "--contact-sheets" && i + 1 < argc) {
      sheets_dir = argv[++i];
    } else if (a == "--cell" && i + 1 < argc) {
      cell = std::atoi(argv[++i]);
    } else if (a == "--filter" && i + 1 < argc) {
      filter = argv[++i];
    } else if (a == "--loading-mock" && i + 1 < argc) {
      Manifest m = BuildManifest();
      return WriteLoadingMock(m, argv[++i]) ? 0 : 1;
    } else if (a == "--measure") {
      // Every remaining argument is taken as a file, even one starting with '-'.
      return MeasureFiles(std::vector<std::string>(argv + i + 1, argv + argc));
    } else if (a == "--sound-sheet" && i + 1 < argc) {
      std::string dir = argv[++i];
      return WriteSoundSheet(dir, jobs) ? 0 : 1;
    } else if (a == "--village-sheets" && i + 1 < argc) {
      Manifest m = BuildManifest();
      return village::WriteVillageSheets(m, argv[++i]) ? 0 : 1;
    } else if (a == "--colour-check") {
      // The next argument is used as the output path whatever it looks like, so "--colour-check
      // --help" writes to a file named --help.
      return ColourCheck(i + 1 < argc ? argv[i + 1] : "");
    } else if (a == "--res-xml") {
      res_only = true;
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else if (out.empty()) {
      out = a;
    }
  }
  Manifest m = BuildManifest();
  if (res_only) {
    std::fputs(m.ResXml().c_str(), stdout);
    return 0;
  }
  if (!sheet.empty()) return WriteContactSheet(m, sheet, filter, cell) ? 0 : 1;
  // The picture sheet and the group sheets never both run, because --contact-sheet returns first.
  if (!sheets_dir.empty()) return WriteContactSheets(m, sheets_dir, cell == 200 ? 160 : cell) ? 0 : 1;
  if (out.empty()) return Usage();

  auto t0 = std::chrono::steady_clock::now();
  bool ok = GenerateArt(m, out, jobs);
  auto t1 = std::chrono::steady_clock::now();
  // GenerateMedia is called before ok is tested, so media are still made after an art failure, and
  // either failure fails the run.
  ok = GenerateMedia(out, jobs) && ok;
  auto t2 = std::chrono::steady_clock::now();
  auto ms = [](auto a, auto b) {
    return (long)std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
  };
  std::printf("datagen: %zu pictures, %zu effects, %zu media records; art %ld ms, media %ld ms\n",
              m.pics.size(), m.effects.size(), m.media.size(), ms(t0, t1), ms(t1, t2));
  if (!ok) std::fprintf(stderr, "datagen: FAILED\n");
  return ok ? 0 : 1;
}
