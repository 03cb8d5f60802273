// Checks of the generated fonts, sounds, music and text tables, read back
// through the game's own readers (data files, font descriptors, text
// tables, Ogg Vorbis decoding). Every test skips when no data set has been
// generated.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "../../tools/datagen/audio/loudness.h"
#include "../../tools/datagen/audio/sound_families.h"
#include "content/bm_font.h"
#include "content/data_file.h"
#include "content/text_tables.h"
#include "platform/audio.h"
#include "platform/pixmap.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

// The VELMORA_DATA_ROOT environment variable, when set, overrides the data directory inside the
// build tree.
fs::path Root() {
  if (const char* e = std::getenv("VELMORA_DATA_ROOT")) return e;
  return fs::path(VELMORA_BINARY_DIR) / "data";
}

// One media record of res.xml: kind, identifier, file, attributes.
struct Record {
  // kind is the tag name. id and path already carry the current setdefaults prefixes, while attrs
  // keeps each attribute exactly as written on the line.
  std::string kind, id, path;
  std::map<std::string, std::string> attrs;
};

// The bmfont, sound and music records of res.xml (the generator writes each
// on one line; setdefaults prefixes are applied).
std::vector<Record> MediaRecords() {
  // If res.xml cannot be opened, getline fails at once and the result is an empty list.
  std::ifstream f(Root() / "res.xml");
  std::vector<Record> out;
  std::string line, prefix, idprefix;
  // Matches name="value" pairs with double-quoted values only. If a name repeats on one line, its
  // last value wins in the map.
  const std::regex attr(R"re(([A-Za-z]+)="([^"]*)")re");
  while (std::getline(f, line)) {
    std::smatch m;
    // Takes the first opening tag on the line. A line holding only a closing tag such as
    // "</resources>" has '/' after '<', so it does not match and is skipped, as are lines with no
    // tag.
    if (!std::regex_search(line, m, std::regex(R"(<\s*([A-Za-z]+))"))) continue;
    std::string tag = m[1];
    std::map<std::string, std::string> a;
    for (std::sregex_iterator it(line.begin(), line.end(), attr), end; it != end; ++it) a[(*it)[1]] = (*it)[2];
    // Each resources group starts with no prefixes, so defaults from one group do not leak into
    // the next.
    if (tag == "resources") {
      prefix.clear();
      idprefix.clear();
    } else if (tag == "setdefaults") {
      // A missing attribute or "#NONE#" leaves the current prefix as it was, rather than clearing
      // it.
      if (a.count("path") && a["path"] != "#NONE#") prefix = a["path"];
      if (a.count("idprefix") && a["idprefix"] != "#NONE#") idprefix = a["idprefix"];
    } else if (tag == "bmfont" || tag == "sound" || tag == "music") {
      // The prefixes are plain concatenation: idprefix "SOUND_" and id "X" give "SOUND_X".
      out.push_back({tag, idprefix + a["id"], prefix + a["path"], a});
    }
  }
  return out;
}

// Re-reads and re-parses res.xml on every call.
std::vector<Record> RecordsOf(const std::string& kind) {
  std::vector<Record> r;
  for (auto& rec : MediaRecords())
    if (rec.kind == kind) r.push_back(rec);
  return r;
}

class MediaData : public ::testing::Test {
 protected:
  // Skips rather than fails when no data set exists. SetDataRoot points the game's data-file and
  // text readers at the generated set.
  void SetUp() override {
    if (!fs::exists(Root() / "res.xml")) GTEST_SKIP() << "no generated data set at " << Root();
    SetDataRoot(Root().string());
  }
  // The hook holds a reference to a caller's local pixmap, so it is cleared here. The data-file,
  // root and text-table state is also reset, so no test inherits another's state.
  void TearDown() override {
    G_FontPageLoaderHook = nullptr;
    ResetDataFiles();
    SetDataRoot("");
    ResetTextTables();
  }

  // Returns an empty vector when the file cannot be opened. ParseWav then rejects it on its size
  // check.
  static std::vector<uint8_t> ReadData(const std::string& path) {
    TStreamRef s = OpenDataFile(path);
    if (!s) return {};
    return s->ReadAll();
  }

  // Loads a font descriptor with its page decoded into `page`.
  static TBMFontRef LoadFont(const std::string& path, TPixmapRef& page) {
    // The hook captures `page` by reference, so `page` must outlive every font load until TearDown
    // clears the hook. It decodes the page bytes into `page` and returns no image to the font
    // itself. If the page bytes are empty, `page` keeps whatever it held before, which matters
    // where one `page` is reused across several loads.
    G_FontPageLoaderHook = [&page](const std::string& p, int) -> TImageRef {
      std::vector<uint8_t> bytes = ReadData(p);
      if (!bytes.empty()) page = TPixmap::LoadMemory(bytes.data(), bytes.size());
      return nullptr;
    };
    TStreamRef s = OpenDataFile(path);
    if (!s) return nullptr;
    return TBMFont::LoadFrom(*s, path);
  }
};

// Greedy word wrap by the font's own measure: the number of lines a text
// takes in a box `width` pixels wide ("\n" markers force a break).
int WrappedLines(const TBMFont& font, const std::string& text, int width) {
  // Paragraphs are split on the two-character text "\n" (backslash, n), not on a newline byte.
  // Each paragraph counts at least one line, even when empty.
  int lines = 0;
  size_t start = 0;
  // The `<=` lets a trailing marker produce a final empty paragraph. "Hi\n" gives 2: "Hi" is one
  // line, and the empty rest is another.
  while (start <= text.size()) {
    size_t brk = text.find("\\n", start);
    std::string para = text.substr(start, brk == std::string::npos ? std::string::npos : brk - start);
    std::istringstream words(para);
    std::string word, line;
    int n = 1;
    while (words >> word) {
      std::string next = line.empty() ? word : line + " " + word;
      // A word always goes onto an empty line, so one word wider than the box still counts as a
      // single line. Example: if "one two" measures 90 and "one two three" 140 in a 100 px box,
      // "three" starts line two, giving 2.
      if (!line.empty() && font.TextWidth(next) > width) {
        ++n;
        line = word;
      } else {
        line = next;
      }
    }
    lines += n;
    if (brk == std::string::npos) break;
    // Skips both characters of the marker.
    start = brk + 2;
  }
  return lines;
}

// The twelve font ids the coverage test requires to be declared and complete.
const char* const kFonts[] = {"FONT_COMICS",       "FONT_COMIC",          "FONT_HI",
                              "FONT_HELP",         "FONT_POPUP",          "FONT_USERLIST",
                              "FONT_LEVEL_SELECT", "FONT_HIGH_SCORES",    "FONT_COMPLETE_SCORES",
                              "FONT_VILLAGE_SCORES", "FONT_BUILD_01",     "FONT_BUILD_02"};

// ------------------------------------------------------------------ fonts

TEST_F(MediaData, EveryFontCoversPrintableAsciiWithGlyphsOnItsPage) {
  std::map<std::string, Record> declared;
  for (auto& r : RecordsOf("bmfont")) declared[r.id] = r;
  for (const char* id : kFonts) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(declared.count(id)) << "not declared in res.xml";
    TPixmapRef page;
    TBMFontRef font = LoadFont(declared[id].path, page);
    ASSERT_TRUE(font) << declared[id].path;
    ASSERT_TRUE(page) << "page image missing or unreadable";
    // Each font must use exactly one page and no padding, since the test checks every glyph
    // against that single page image.
    EXPECT_EQ(font->PageCount, 1);
    EXPECT_EQ(font->Padding, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_GT(font->Height, 0);
    // Codes 32 to 126 are the printable ASCII range. The space (32) gets the bounds checks, then
    // skips the ink check.
    for (int code = 32; code <= 126; ++code) {
      const TBMChar* c = font->FindCode(static_cast<unsigned char>(code));
      ASSERT_NE(c, nullptr) << "no glyph for code " << code;
      EXPECT_GT(c->xadvance, 0) << code;
      EXPECT_GE(c->x, 0);
      EXPECT_GE(c->y, 0);
      EXPECT_LE(c->x + c->width, page->Width()) << code;
      EXPECT_LE(c->y + c->height, page->Height()) << code;
      if (code == 32) continue;
      ASSERT_GT(c->width * c->height, 0) << "empty glyph for code " << code;
      // Something is drawn inside the rectangle, and the glyph sits on the line.
      int covered = 0;
      // Counts the pixels with nonzero alpha inside the glyph's rectangle on the page.
      for (int y = c->y; y < c->y + c->height; ++y)
        for (int x = c->x; x < c->x + c->width; ++x) covered += PixelA(page->Row(y)[x]) > 0;
      EXPECT_GT(covered, 0) << code;
      // A glyph may reach at most 2 px above the top of the line or below the font Height.
      EXPECT_GE(c->yoffset, -2) << code;
      EXPECT_LE(c->yoffset + c->height, font->Height + 2) << code;
    }
  }
}

TEST_F(MediaData, FontMetricsFitTheirPlaces) {
  std::map<std::string, Record> declared;
  for (auto& r : RecordsOf("bmfont")) declared[r.id] = r;
  // One `page` is shared by all three loads; only metrics are checked here, not pixels.
  TPixmapRef page;
  // The score table's rows are 35 px apart.
  TBMFontRef scores = LoadFont(declared["FONT_HIGH_SCORES"].path, page);
  ASSERT_TRUE(scores);
  // LineHeight must stay under the 35 px row spacing, so rows do not overlap.
  EXPECT_LT(scores->LineHeight(), 35);
  // Level numbers are right-aligned in a 40 px box.
  TBMFontRef levels = LoadFont(declared["FONT_LEVEL_SELECT"].path, page);
  ASSERT_TRUE(levels);
  // Two-digit samples including wide digits such as "88" and "00".
  for (const char* n : {"88", "67", "00"}) EXPECT_LE(levels->TextWidth(n), 40) << n;
  // An eight-character player name fits the profile list.
  TBMFontRef users = LoadFont(declared["FONT_USERLIST"].path, page);
  ASSERT_TRUE(users);
  EXPECT_LE(users->TextWidth("WWWWWWWW"), 200);
}

// A page image written by the font baker can be viewed; this dumps one
// sample line per font as a picture for a look by eye (not a check).
TEST_F(MediaData, FontSampleSheet) {
  const char* out_env = std::getenv("VELMORA_FONT_SHEET");
  // Runs only on request; the environment variable names the output file.
  if (!out_env) GTEST_SKIP() << "set VELMORA_FONT_SHEET=out.png to draw the sample sheet";
  const int W = 640, H = 400;
  TPixmapRef sheet_ref = TPixmap::Create(W, H);
  ASSERT_TRUE(sheet_ref);
  TPixmap& sheet = *sheet_ref;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) sheet.WritePixel(x, y, PackARGB(255, 0x2D, 0x5F, 0x8A));
  int pen_y = 4;
  for (auto& r : RecordsOf("bmfont")) {
    TPixmapRef page;
    TBMFontRef font = LoadFont(r.path, page);
    if (!font || !page) continue;
    int pen_x = 4;
    // A range-for over the string literal also visits its terminating zero byte. It is looked up
    // like any other code and skipped when the font has no glyph for it.
    for (unsigned char ch : "Velmora! 0123456789 +250 gjq?") {
      const TBMChar* c = font->FindCode(ch);
      if (!c) continue;
      for (int y = 0; y < c->height; ++y)
        for (int x = 0; x < c->width; ++x) {
          // The destination is the pen position plus the glyph's offsets. Pixels outside the sheet
          // are dropped one by one.
          int cx = pen_x + c->xoffset + x, cy = pen_y + c->yoffset + y;
          if (cx < 0 || cy < 0 || cx >= W || cy >= H) continue;
          uint32_t s = page->Row(c->y + y)[c->x + x];
          uint32_t& d = sheet.Row(cy)[cx];
          // Source-over blend by the page pixel's alpha, with an opaque result. At a = 0.5, a
          // destination channel of 95 and a source of 255 give 95*0.5 + 255*0.5 + 0.5 = 175.5,
          // which truncates to 175.
          float a = PixelA(s) / 255.0f;
          auto mix = [a](int dst, int src) { return static_cast<int>(dst * (1 - a) + src * a + 0.5f); };
          d = PackARGB(255, mix(PixelR(d), PixelR(s)), mix(PixelG(d), PixelG(s)), mix(PixelB(d), PixelB(s)));
        }
      pen_x += c->xadvance;
    }
    // Rows advance by the font's line height plus 4 px. Fonts past the bottom are clipped pixel by
    // pixel rather than stopped.
    pen_y += font->LineHeight() + 4;
  }
  EXPECT_TRUE(sheet.SavePNG(out_env));
}

// ------------------------------------------------------------------ sounds

struct Wav {
  // channels, rate and bits come from the fmt chunk. samples holds the data chunk read as 16-bit
  // little-endian values whatever `bits` says; the test checks bits separately.
  int channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
};

bool ParseWav(const std::vector<uint8_t>& b, Wav& w) {
  // Little-endian readers. The top byte is cast to uint32_t before the 24-bit shift so values of
  // 128 or more do not shift into the sign of an int.
  auto u32 = [&](size_t o) { return b[o] | b[o + 1] << 8 | b[o + 2] << 16 | uint32_t(b[o + 3]) << 24; };
  auto u16 = [&](size_t o) { return uint16_t(b[o] | b[o + 1] << 8); };
  // 44 bytes is the smallest canonical header: 12 for RIFF/WAVE, 24 for the fmt chunk and 8 for
  // the data chunk header.
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) return false;
  for (size_t o = 12; o + 8 <= b.size();) {
    uint32_t len = u32(o + 4);
    // A chunk whose stated length runs past the end rejects the whole file.
    if (o + 8 + len > b.size()) return false;
    if (!std::memcmp(b.data() + o, "fmt ", 4)) {
      // Only format tag 1 (integer PCM) is accepted.
      if (u16(o + 8) != 1) return false;
      w.channels = u16(o + 10);
      w.rate = static_cast<int>(u32(o + 12));
      w.bits = u16(o + 22);
    } else if (!std::memcmp(b.data() + o, "data", 4)) {
      // Reads pairs of bytes; an odd trailing byte in the chunk is ignored.
      for (size_t i = 0; i + 1 < len; i += 2) w.samples.push_back(static_cast<int16_t>(u16(o + 8 + i)));
    }
    // RIFF chunks are padded to an even length, so a chunk of length 5 advances 8 + 5 + 1 = 14
    // bytes.
    o += 8 + len + (len & 1);
  }
  // Chunk order does not matter. Success needs only a fmt chunk with channels and a non-empty data
  // chunk by the end.
  return w.channels > 0 && !w.samples.empty();
}

TEST_F(MediaData, SoundsAreCleanShortAndPeakAtMostMinusOneDb) {
  std::vector<Record> sounds = RecordsOf("sound");
  // At least 46 sound records must be declared.
  ASSERT_GE(sounds.size(), 46u);
  // 32767 * 10^(-1/20) is about 29203.6, which rounds to 29204. The check below allows one more
  // for rounding.
  const int ceiling = static_cast<int>(std::lround(32767 * std::pow(10.0, -1.0 / 20)));  // -1 dBFS
  for (const Record& r : sounds) {
    SCOPED_TRACE(r.id);
    Wav w;
    ASSERT_TRUE(ParseWav(ReadData(r.path), w)) << r.path;
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.bits, 16);
    int peak = 0;
    double energy = 0;
    for (int16_t s : w.samples) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      energy += double(s) * s;
    }
    // Sample count equals frame count only because the channel count is checked to be 1.
    double seconds = double(w.samples.size()) / w.rate;
    // Relative to full scale: a full-scale sine is about -3 dB and a full-scale square wave 0 dB,
    // so under -6 dB rules out a near-square signal.
    double rms_db = 20 * std::log10(std::sqrt(energy / w.samples.size()) / 32767);
    std::cout << "  " << r.id << ": " << seconds << " s, peak " << 20 * std::log10(peak / 32767.0)
              << " dBFS, RMS " << rms_db << " dBFS\n";
    // Matched on loudness (below), so only the ceiling holds for the peak.
    EXPECT_LE(peak, ceiling + 1) << "over -1 dBFS";
    EXPECT_LT(rms_db, -6) << "square-wave loud: clipped or distorted";
    EXPECT_LE(seconds, 5.0) << "tail too long";
    const bool loop = r.attrs.count("loop") && r.attrs.at("loop") == "1";
    // The game's own sound loader takes it whole.
    TStreamRef stream = OpenDataFile(r.path);
    ASSERT_TRUE(stream);
    TSoundRef sound = TSound::Load(*stream, loop);
    ASSERT_TRUE(sound) << "the game cannot load " << r.path;
    // The game's loader must yield exactly as many frames as the file holds samples.
    EXPECT_EQ(static_cast<size_t>(sound->Frames()), w.samples.size());
    if (loop) {
      // A loop's last sample leads into its first like any other step.
      int max_step = 0;
      for (size_t i = 1; i < w.samples.size(); ++i)
        max_step = std::max(max_step, std::abs(w.samples[i] - w.samples[i - 1]));
      // The wrap from last sample to first may be no larger than the largest step inside the
      // sound.
      EXPECT_LE(std::abs(w.samples.front() - w.samples.back()), max_step);
    } else {
      // Non-looping sounds must start and end within 100 of zero, out of 32767.
      EXPECT_LE(std::abs(w.samples.front()), 100) << "starts with a click";
      EXPECT_LE(std::abs(w.samples.back()), 100) << "ends with a click";
    }
  }
}

// The loudest-window measure and the spectrum share the sounds are judged by.
std::vector<float> SineOf(double hz, double amp, double seconds, int rate = 44100) {
  // Sample count truncates: 0.1 s at 44100 Hz gives 4410 samples.
  std::vector<float> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(amp * std::sin(2 * M_PI * hz * i / rate));
  return s;
}

TEST(SoundMeasures, LoudestWindowIsKWeightedAndCountsShortSoundsAsShort) {
  using datagen::synth::MaxMomentaryLoudness;
  // A full-scale 997 Hz sine in one channel is the reference -3.01 LUFS.
  EXPECT_NEAR(MaxMomentaryLoudness(SineOf(997, 1.0, 1.0), 1, 44100), -3.01, 0.1);
  // Level follows amplitude: 20 dB down is 20 LU down.
  EXPECT_NEAR(MaxMomentaryLoudness(SineOf(997, 0.1, 1.0), 1, 44100), -23.01, 0.1);
  // The window is 400 ms: 100 ms of the same tone is a quarter of the energy.
  EXPECT_NEAR(MaxMomentaryLoudness(SineOf(997, 1.0, 0.1), 1, 44100), -3.01 - 6.02, 0.15);
  // The loudest window wins, wherever it lies: silence then the tone.
  std::vector<float> late(44100, 0.0f);
  std::vector<float> tone = SineOf(997, 1.0, 0.5);
  late.insert(late.end(), tone.begin(), tone.end());
  EXPECT_NEAR(MaxMomentaryLoudness(late, 1, 44100), -3.01, 0.1);
  // K-weighting: a 40 Hz rumble counts for less, a 4 kHz tone for more.
  EXPECT_LT(MaxMomentaryLoudness(SineOf(40, 1.0, 1.0), 1, 44100), -5.0);
  EXPECT_GT(MaxMomentaryLoudness(SineOf(4000, 1.0, 1.0), 1, 44100), -0.5);
  // The 3 s window spreads a 1 s tone over three seconds.
  EXPECT_NEAR(datagen::synth::MaxShortTermLoudness(SineOf(997, 1.0, 1.0), 1, 44100), -3.01 - 4.77, 0.1);
  // Silence and empty input both give a floor at or below -100 rather than a failure.
  EXPECT_LE(MaxMomentaryLoudness(std::vector<float>(1000, 0.0f), 1, 44100), -100.0);
  EXPECT_LE(MaxMomentaryLoudness({}, 1, 44100), -100.0);
}

TEST(SoundMeasures, LoudestShortWindowRms) {
  using datagen::synth::MaxRmsDb;
  // A full-scale sine is -3 dB RMS; a 20 ms blip counts 20 of the 50 ms.
  EXPECT_NEAR(MaxRmsDb(SineOf(1000, 1.0, 0.5), 1, 44100), -3.01, 0.05);
  // 20 ms of a 50 ms window is 10*log10(0.4) = -3.98 dB.
  EXPECT_NEAR(MaxRmsDb(SineOf(1000, 1.0, 0.02), 1, 44100), -3.01 - 3.98, 0.1);
  std::vector<float> quiet_then_loud = SineOf(1000, 0.1, 1.0), loud = SineOf(500, 0.5, 0.1);
  quiet_then_loud.insert(quiet_then_loud.end(), loud.begin(), loud.end());
  // The 0.5-amplitude burst is -6.02 - 3.01 = -9.03 dB and fills a whole window, so it wins over
  // the -23 dB quiet tone before it.
  EXPECT_NEAR(MaxRmsDb(quiet_then_loud, 1, 44100), -9.03, 0.1);
  EXPECT_LE(MaxRmsDb({}, 1, 44100), -100.0);
}

TEST(SoundMeasures, ShareOfEnergyAboveAFrequency) {
  using datagen::synth::EnergyShareAbove;
  // 200 Hz sits below the 500 Hz split and 1000 Hz above it, so the shares are near 0 and near 1.
  EXPECT_LT(EnergyShareAbove(SineOf(200, 0.5, 0.3), 44100, 500), 0.01);
  EXPECT_GT(EnergyShareAbove(SineOf(1000, 0.5, 0.3), 44100, 500), 0.99);
  std::vector<float> mix = SineOf(200, 0.5, 0.3), high = SineOf(1000, 0.5, 0.3);
  for (size_t i = 0; i < mix.size(); ++i) mix[i] += high[i];
  // Equal amplitudes carry equal energy, so half the energy lies above the split.
  EXPECT_NEAR(EnergyShareAbove(mix, 44100, 500), 0.5, 0.02);
  // All-zero input gives exactly 0 rather than a division by zero energy.
  EXPECT_EQ(EnergyShareAbove(std::vector<float>(64, 0.0f), 44100, 500), 0.0);
  // The windowed measure the music is judged by agrees.
  auto b = datagen::synth::BandShares(mix, 44100, 500, 2000);
  EXPECT_NEAR(b.below, 0.5, 0.02);
  EXPECT_LT(b.above, 0.01);
  std::vector<float> bright = SineOf(200, 0.5, 0.3), hi = SineOf(4000, 0.5, 0.3);
  for (size_t i = 0; i < bright.size(); ++i) bright[i] += hi[i];
  // Here the high half is at 4000 Hz, beyond the 2000 Hz edge, so it lands in `above`.
  EXPECT_NEAR(datagen::synth::BandShares(bright, 44100, 500, 2000).above, 0.5, 0.02);
}

// Every sound sits within its family's band of short-term level (the
// loudest 50 ms RMS), the whole set within kSetSpreadDb, and no more than
// kLowShareCeiling of a sound's energy lies below 500 Hz unless it is one
// of the sounds meant to rumble.
TEST_F(MediaData, SoundsAreMatchedOnShortTermLevelAndReachSmallSpeakers) {
  std::vector<Record> sounds = RecordsOf("sound");
  ASSERT_FALSE(sounds.empty());
  // quietest starts at 0 and loudest at -200, so the first real level, at or below 0 dBFS,
  // replaces both.
  double quietest = 0, loudest = -200;
  for (const Record& r : sounds) {
    SCOPED_TRACE(r.id);
    // Strips a leading "SOUND_" (rfind at position 0 is a starts-with test) to get the key the
    // family table uses.
    const std::string id = r.id.rfind("SOUND_", 0) == 0 ? r.id.substr(6) : r.id;
    auto family = datagen::SoundFamilies().find(id);
    ASSERT_NE(family, datagen::SoundFamilies().end()) << "no loudness family";
    Wav w;
    ASSERT_TRUE(ParseWav(ReadData(r.path), w)) << r.path;
    std::vector<float> pcm(w.samples.size());
    // Dividing by 32768 maps the 16-bit samples into [-1, 1).
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = w.samples[i] / 32768.0f;
    const double level = datagen::synth::MaxRmsDb(pcm, w.channels, w.rate);
    const double low = datagen::synth::BandShares(pcm, w.rate, datagen::kLowBelowHz, 2000).below;
    std::cout << "  " << r.id << " (" << datagen::FamilyName(family->second) << "): loudest 50 ms " << level
              << " dBFS RMS, " << 100 * low << " % below 500 Hz\n";
    EXPECT_NEAR(level, datagen::FamilyTargetRmsDb(family->second), datagen::kFamilyToleranceDb)
        << datagen::FamilyName(family->second);
    if (!datagen::IsMeantToRumble(id)) EXPECT_LE(low, datagen::kLowShareCeiling) << "muffled on small speakers";
    quietest = std::min(quietest, level);
    loudest = std::max(loudest, level);
  }
  // The whole set must span no more than kSetSpreadDb between its quietest and loudest sound.
  EXPECT_LE(loudest - quietest, datagen::kSetSpreadDb) << quietest << " .. " << loudest << " dBFS";
}

// ------------------------------------------------------------------ music

size_t ReadCb(void* ptr, size_t size, size_t n, void* src) {
  // vorbisfile asks for items of `size` bytes, so the byte count is turned back into an item
  // count. A zero size is treated as 1.
  return static_cast<TStream*>(src)->Read(ptr, size * n) / (size ? size : 1);
}
int SeekCb(void* src, ogg_int64_t off, int whence) {
  auto* s = static_cast<TStream*>(src);
  // Maps SEEK_CUR and SEEK_END to the current position or the size, and anything else to 0. The
  // return is 0 on success and -1 on failure, as vorbisfile expects.
  int64_t base = whence == SEEK_CUR ? s->Pos() : whence == SEEK_END ? s->Size() : 0;
  return s->Seek(base + off) ? 0 : -1;
}
long TellCb(void* src) { return static_cast<long>(static_cast<TStream*>(src)->Pos()); }

// Decodes a whole Ogg Vorbis file to interleaved floats.
bool DecodeOgg(TStreamRef stream, std::vector<float>& out, int& channels, int& rate) {
  OggVorbis_File vf;
  // No close callback is given, so ov_clear never closes the stream. Its lifetime stays with the
  // TStreamRef held by value for the whole decode.
  ov_callbacks cb{ReadCb, SeekCb, nullptr, TellCb};
  if (ov_open_callbacks(stream.get(), &vf, nullptr, 0, cb) != 0) return false;
  // -1 asks for the info of the current logical bitstream. The channel count and rate are taken
  // once, before decoding.
  vorbis_info* vi = ov_info(&vf, -1);
  channels = vi->channels;
  rate = static_cast<int>(vi->rate);
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    // ov_read_float returns frames per channel, with samples in pcm[channel][frame]. A negative
    // value is a decode error and fails the whole decode; 0 is the end of the file.
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&vf);
      return false;
    }
    if (n == 0) break;
    // Interleaves frame by frame: L0 R0 L1 R1 and so on.
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) out.push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  return true;
}

// Every theme decodes, loops without a seam, sits at -14 LUFS with the
// others within 1 dB of each other, and is bright: its energy at or above
// 2 kHz no more than 12 dB below the whole.
TEST_F(MediaData, MusicDecodesLoopsWithoutASeamAndSitsNearMinus14Lufs) {
  std::vector<Record> tracks = RecordsOf("music");
  std::vector<std::string> ids;
  for (auto& r : tracks) ids.push_back(r.id);
  // EXPECT rather than ASSERT, so every missing id is reported and the declared tracks are still
  // checked.
  for (const char* id : {"MUSIC_MENU", "MUSIC_MAP", "MUSIC_GAME", "MUSIC_VILLAGE", "MUSIC_CREDITS",
                         "MUSIC_LEVEL_COMPLETE"})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id << " not declared";
  double quietest = 0, loudest = -200;
  for (const Record& r : tracks) {
    SCOPED_TRACE(r.id);
    TStreamRef s = OpenDataFile(r.path);
    ASSERT_TRUE(s) << r.path;
    std::vector<float> pcm;
    int channels = 0, rate = 0;
    ASSERT_TRUE(DecodeOgg(s, pcm, channels, rate));
    ASSERT_EQ(channels, 2);
    ASSERT_EQ(rate, 44100);
    // Stereo is asserted above, so the interleaved size halves to frames.
    const size_t frames = pcm.size() / 2;
    const double seconds = double(frames) / rate;
    double peak = 0;
    for (float v : pcm) peak = std::max(peak, double(std::fabs(v)));
    const double lufs = datagen::synth::IntegratedLoudness(pcm, 2, rate);
    const double high = datagen::synth::BandShares(datagen::synth::ToMono(pcm, 2), rate, 500, 2000).above;
    // Flooring the share at 1e-9 keeps the log finite (-90 dB). A share of 0.063 is about -12 dB,
    // the limit.
    const double high_db = 10 * std::log10(std::max(high, 1e-9));
    std::cout << "  " << r.id << ": " << seconds << " s, peak " << 20 * std::log10(peak) << " dBFS, "
              << lufs << " LUFS, above 2 kHz " << high_db << " dB\n";
    EXPECT_LT(peak, 1.0) << "clips";
    EXPECT_NEAR(lufs, -14.0, 0.5);
    EXPECT_GE(high_db, -12.0) << "muffled";
    quietest = std::min(quietest, lufs);
    loudest = std::max(loudest, lufs);
    // The level-complete jingle is short and needs no loop, so it skips the length, gap and seam
    // checks.
    if (r.id == "MUSIC_LEVEL_COMPLETE") {
      EXPECT_GE(seconds, 2.0);
      EXPECT_LE(seconds, 15.0);
      continue;
    }
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);
    // No hole anywhere in the loop: every two seconds carry music.
    const size_t window = 2 * static_cast<size_t>(rate);
    // This inner quietest shadows the one for the loudness spread. The first window's level sets
    // it.
    double quietest = 0;
    for (size_t start = 0; start + window <= frames; start += window) {
      double e = 0;
      for (size_t i = start; i < start + window; ++i) e += pcm[2 * i] * pcm[2 * i] + pcm[2 * i + 1] * pcm[2 * i + 1];
      // The mean square over both channels' samples. 1e-20 keeps pure silence finite, at -200 dB.
      double db = 10 * std::log10(e / (2.0 * window) + 1e-20);
      quietest = start == 0 ? db : std::min(quietest, db);
    }
    EXPECT_GT(quietest, -35.0) << "a silent stretch";
    // The jump from the last frame back to the first is no bigger than the
    // steps the music takes anyway (the 99.9th percentile of its steps).
    for (int c = 0; c < 2; ++c) {
      std::vector<float> steps;
      steps.reserve(frames);
      for (size_t i = 1; i < frames; ++i) steps.push_back(std::fabs(pcm[2 * i + c] - pcm[2 * (i - 1) + c]));
      // nth_element only places the element at the percentile index: with 1,000,000 steps, that is
      // index 999,000.
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
      float p999 = steps[steps.size() * 999 / 1000];
      // The seam is the jump from the last frame back to the first when the track loops.
      float seam = std::fabs(pcm[c] - pcm[2 * (frames - 1) + c]);
      EXPECT_LE(seam, p999) << "channel " << c;
    }
  }
  // Uses the outer quietest and loudest, gathered across all tracks including the jingle.
  EXPECT_LE(loudest - quietest, 1.0) << "the themes differ in loudness";
}

// ------------------------------------------------------------------ texts

TEST_F(MediaData, EveryTextNumberTheGameReadsExists) {
  struct Table {
    const char* file;
    std::vector<int> numbers;
  };
  // The numbers the game reads from each table. An empty text from TableText counts as missing.
  std::vector<int> strings = {3, 6, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                              31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49,
                              50, 51, 52, 53, 55, 56, 57, 58, 59, 60};
  std::vector<int> trophies = {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  std::vector<int> upgrades;
  for (int i = 1; i <= 24; ++i) upgrades.push_back(i);
  for (const Table& t : {Table{"data/lang/String.dat", strings}, Table{"data/lang/Trophy.dat", trophies},
                         Table{"data/lang/Upgrades.dat", upgrades}}) {
    std::vector<std::string> table = LoadNumberedTable(DataPath(t.file));
    for (int n : t.numbers) EXPECT_FALSE(TableText(table, n).empty()) << t.file << " has no text " << n;
  }
  std::vector<std::string> strs = LoadNumberedTable(DataPath("data/lang/String.dat"));
  // Text 53 must be exactly this title, not just present.
  EXPECT_EQ(TableText(strs, 53), "Velmora");
}

TEST_F(MediaData, PhraseListsAreFullWithoutEmptyPhrases) {
  TStrings s;
  // LoadStrings fills every phrase array checked below.
  s.LoadStrings();
  const std::vector<std::pair<const char*, std::vector<std::string>*>> lists = {
      {"reds", &s.RedArray},       {"yellows", &s.YellowArray},     {"blues", &s.BlueArray},
      {"greens", &s.GreenArray},   {"purples", &s.PurpleArray},     {"browns", &s.BrownArray},
      {"skyes", &s.SkyArray},      {"happy", &s.HappyArray},        {"unhappy", &s.UnhappyArray},
      {"home", &s.HomeArray},      {"sleep", &s.SleepArray},        {"trees", &s.TreesArray},
      {"beer", &s.BeerArray},      {"empty", &s.EmptyArray},        {"load", &s.LoadArray},
      {"quest", &s.QuestArray},    {"magic", &s.MagicArray},        {"school", &s.SchoolArray},
      {"telescope", &s.TelescopeArray}, {"market", &s.MarketArray}, {"yeti", &s.SnowballArray},
      {"names", &s.NamesArray}};
  for (auto& [name, list] : lists) {
    // Each list needs at least five phrases.
    EXPECT_GE(list->size(), 5u) << name;
    for (const std::string& p : *list) EXPECT_FALSE(p.empty()) << name << " has an empty phrase";
  }
  // size() counts bytes, so names are limited to 12 bytes.
  for (const std::string& n : s.NamesArray) EXPECT_LE(n.size(), 12u) << n;
}

// Texts drawn in fixed boxes fit them when wrapped with the font they are
// drawn in.
TEST_F(MediaData, TextsFitTheirBoxes) {
  std::map<std::string, Record> fonts;
  for (auto& r : RecordsOf("bmfont")) fonts[r.id] = r;
  // One `page` serves all loads; only the fonts' metrics are used.
  TPixmapRef page;
  std::map<std::string, TBMFontRef> loaded;
  for (const char* id : {"FONT_COMICS", "FONT_HELP", "FONT_POPUP", "FONT_HI", "FONT_BUILD_01", "FONT_BUILD_02"}) {
    loaded[id] = LoadFont(fonts[id].path, page);
    ASSERT_TRUE(loaded[id]) << id;
  }
  std::vector<std::string> strs = LoadNumberedTable(DataPath("data/lang/String.dat"));
  std::vector<std::string> ups = LoadNumberedTable(DataPath("data/lang/Upgrades.dat"));
  std::vector<std::string> trophies = LoadNumberedTable(DataPath("data/lang/Trophy.dat"));
  struct Box {
    const std::vector<std::string>* table;
    std::vector<int> numbers;
    const char* font;
    int width, max_lines;
  };
  // Each box gives the table, the text numbers, the font they are drawn in, the box width in px
  // and the most lines allowed. Every font named here is one of the six loaded above.
  const std::vector<Box> boxes = {
      {&strs, {18, 21, 22, 26, 31}, "FONT_HELP", 600, 2},  // tutorial pointer, 600 x 60
      {&strs, {58}, "FONT_HELP", 75, 1},                   // coins label of the build dialog
      {&strs, {32}, "FONT_POPUP", 300, 3},                 // locked level
      {&strs, {33}, "FONT_POPUP", 220, 2},                 // no level chosen
      {&strs, {23, 24, 25, 42, 43, 55, 56, 59}, "FONT_POPUP", 330, 4},  // message boxes
      {&strs, {16}, "FONT_HI", 250, 1},                    // main-menu player link
      {&strs, {19}, "FONT_HI", 500, 1},                    // credits line
      {&strs, {20}, "FONT_COMICS", 780, 1},                // comic hint
      {&ups, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23}, "FONT_BUILD_01", 290, 1},
      {&ups, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}, "FONT_BUILD_02", 290, 9},
      {&trophies, {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, "FONT_COMICS", 360, 7},
  };
  for (const Box& b : boxes)
    for (int n : b.numbers) {
      const std::string& text = TableText(*b.table, n);
      EXPECT_LE(WrappedLines(*loaded[b.font], text, b.width), b.max_lines) << n << ": " << text;
    }
  TStrings s;
  s.LoadStrings();
  for (const std::string& tip : s.LoadArray)
    EXPECT_LE(WrappedLines(*loaded["FONT_COMICS"], tip, 600), 2) << "loading tip: " << tip;
}

// Dialog scripts: every number the levels, the village and the comic open,
// in increasing order, with speakers the showing screen knows, phrase
// counts the story hooks need, and phrases that fit their cloud or frame.
TEST_F(MediaData, DialogScriptsHaveEveryNumberAndFitTheirFrames) {
  TTextStreamRef in = TextFileReader::CreateStream(DataPath("data/lang/Dialogs.dat"), 1, 0);
  ASSERT_TRUE(in) << "data/lang/Dialogs.dat missing";
  std::map<int, std::vector<std::string>> dialogs;
  // open holds the id of the dialog being read, and is 0 between dialogs.
  int last = 0, open = 0;
  std::string line;
  while (in->ReadLine(line)) {
    if (!open) {
      size_t at = line.find("<Dialog id=");
      if (at == std::string::npos) continue;
      // Parses the number just past the 11 characters of "<Dialog id=". atoi stops at '>', so
      // "<Dialog id=1004>" gives 1004.
      open = std::atoi(line.c_str() + at + 11);
      // Strictly increasing, so a repeated id fails too.
      EXPECT_GT(open, last) << "dialog ids must increase: " << line;
      last = open;
      // Creates the entry even if the dialog has no lines, so an empty dialog still counts as
      // present.
      dialogs[open];
    } else if (line.find("</Dialog>") != std::string::npos) {
      open = 0;
    } else {
      dialogs[open].push_back(line);
    }
  }
  // The file must not end inside a dialog.
  EXPECT_EQ(open, 0) << "last dialog not closed";

  std::vector<int> level = {1004, 1005, 1006, 1009, 1010, 1012, 1013, 1017, 1018, 1022, 1023, 1026, 1027,
                            1033, 1034, 1035, 1036, 1039, 1040, 1045, 1046, 1049, 1050, 2006, 2007, 2008,
                            2012, 2015, 2029, 2030, 2031, 2035, 2036, 2037, 2038, 2039};
  std::vector<int> comic;
  for (int n = 3001; n <= 3011; ++n) comic.push_back(n);
  std::vector<int> village;
  // The village set is every id from 1001 to 1051 that is not a level dialog, plus the 20xx ids
  // listed next.
  for (int n = 1001; n <= 1051; ++n)
    if (std::find(level.begin(), level.end(), n) == level.end()) village.push_back(n);
  for (int n : {2001, 2002, 2003, 2004, 2005, 2009, 2010, 2011, 2013, 2014, 2016, 2017, 2018, 2019, 2020,
                2021, 2022, 2024, 2025, 2026, 2027, 2028, 2032, 2034, 2040})
    village.push_back(n);
  // Minimum phrase counts for particular dialogs. Any other dialog needs one phrase, except 3009,
  // which may be empty.
  const std::map<int, size_t> min_phrases = {{1004, 8}, {2006, 7}, {1024, 3}, {1047, 3}};

  std::map<std::string, Record> fonts;
  for (auto& r : RecordsOf("bmfont")) fonts[r.id] = r;
  TPixmapRef page;
  TBMFontRef comic_font = LoadFont(fonts["FONT_COMIC"].path, page);
  TBMFontRef comics_font = LoadFont(fonts["FONT_COMICS"].path, page);
  ASSERT_TRUE(comic_font && comics_font);

  const std::regex phrase_re(R"(^<([A-Za-z0-9]+)>(.*)</([A-Za-z0-9]+)>$)");
  // Colour spans and pauses are removed before measuring, since they are not drawn as text.
  const std::regex span_re(R"(</?(Blue|Red|Yellow|Black|White|Sky|Brown|Green)>|<Pause>)");
  const std::regex any_tag_re(R"(<[^>]*>)");
  auto check = [&](const std::vector<int>& ids, const std::set<std::string>& speakers, const TBMFont& font,
                   int width, int max_lines, const char* what) {
    for (int id : ids) {
      SCOPED_TRACE(std::string(what) + " dialog " + std::to_string(id));
      ASSERT_TRUE(dialogs.count(id)) << "missing";
      const auto& phrases = dialogs[id];
      size_t need = min_phrases.count(id) ? min_phrases.at(id) : (id == 3009 ? 0 : 1);
      EXPECT_GE(phrases.size(), need);
      for (const std::string& p : phrases) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(p, m, phrase_re)) << "not one closed phrase: " << p;
        EXPECT_EQ(m[1], m[3]) << p;
        EXPECT_TRUE(speakers.count(m[1])) << "speaker " << m[1] << " is not shown here";
        std::string body = m[2];
        // Ids from 3001 up are the comic dialogs.
        if (id >= 3001) {
          EXPECT_TRUE(body.rfind("<White>", 0) == 0) << "comic text must be white: " << p;
        }
        std::string plain = std::regex_replace(body, span_re, "");
        size_t at;
        while ((at = plain.find("<Name>")) != std::string::npos) plain.replace(at, 6, "Wwwwwwww");
        // Any tag still left after the known ones are removed is unknown.
        EXPECT_FALSE(std::regex_search(plain, any_tag_re)) << "unknown tag in: " << p;
        EXPECT_LE(WrappedLines(font, plain, width), max_lines) << p;
      }
    }
  };
  // Each screen has its own speakers, font, cloud width and line limit: 220 px by 3 lines in
  // levels, 780 by 2 in the comic, 340 by 4 in the village.
  check(level, {"Redrice", "Ello"}, *comic_font, 220, 3, "in-level");
  check(comic, {"Redrice", "Ello"}, *comics_font, 780, 2, "comic");
  check(village,
        {"Redrice", "Ello", "NamelessOne", "Orbus", "Brownie1", "Brownie2", "Brownie3", "Snowball", "Mechanicus",
         "Parazite", "Empty"},
        *comic_font, 340, 4, "village");
}

}  // namespace
