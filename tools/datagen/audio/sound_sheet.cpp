// The sound sheet: every sound effect and music track of the data set
// measured and drawn as a spectrogram, so the whole set is seen at a glance
// (`datagen --sound-sheet DIR`): DIR/README.md holds the tables, DIR/sounds.png
// and DIR/music.png the pictures.
#include "audio/sound_sheet.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstdio>
#include <thread>

#include "art.h"
#include "decl_util.h"
#include "audio/loudness.h"
#include "audio/music.h"
#include "audio/sound_families.h"
#include "audio/sounds.h"
#include "audio/synth.h"
#include <vorbis/vorbisfile.h>
#include <fstream>
#include <iterator>

namespace velmora::datagen {

namespace {

using synth::kRate;

// A spectrogram as dB values, `cols` columns (time) by `rows` rows
// (frequency, log-spaced from 40 Hz at the bottom row to 20 kHz at the top).
std::vector<float> Spectrogram(const std::vector<float>& mono, int cols, int rows) {
  // Short sounds get a shorter window, so their time shape stays visible.
  const size_t n = mono.size() > 40000 ? 2048 : mono.size() > 8000 ? 1024 : 512;
  const double pi = 3.14159265358979323846;
  // Row-major, with the top row holding the highest band; every cell starts at -120 dB, so an
  // empty sound draws as a uniform floor.
  std::vector<float> db(static_cast<size_t>(cols) * rows, -120.0f);
  if (mono.empty()) return db;
  std::vector<double> win(n);
  // A periodic Hann window (dividing by n, not n - 1) that tapers each slice to zero at its ends.
  for (size_t i = 0; i < n; ++i) win[i] = 0.5 - 0.5 * std::cos(2 * pi * i / n);
  std::vector<std::complex<double>> a(n);
  std::vector<double> power(n / 2 + 1);
  // A Hann window sums to n/2, so a sine of amplitude A puts A·n/4 into its bin; squared that is
  // A²·n²/16, and this factor of 16/n² turns it back into A², so amplitude 1 reads 0 dB.
  const double norm = 4.0 / (n * n * 0.25);  // a full-scale sine reads about 0 dB
  for (int c = 0; c < cols; ++c) {
    // The column's window is centred on its share of the sound.
    double centre = (c + 0.5) * mono.size() / cols;
    // Near the ends the window reaches past the sound; those taps are filled with zeros below
    // instead of being read out of range.
    long start = static_cast<long>(centre) - static_cast<long>(n / 2);
    for (size_t i = 0; i < n; ++i) {
      long j = start + static_cast<long>(i);
      a[i] = (j >= 0 && j < static_cast<long>(mono.size())) ? mono[j] * win[i] : 0.0;
    }
    // The transform works in place: the spectrum is read back from `a`, so `a` is refilled for
    // every column.
    synth::Fft(a);
    for (size_t k = 0; k <= n / 2; ++k) power[k] = std::norm(a[k]) * norm;
    for (int r = 0; r < rows; ++r) {
      // The bins between this row's edges; the strongest one is shown.
      double lo = 40.0 * std::pow(500.0, static_cast<double>(r) / rows);
      double hi = 40.0 * std::pow(500.0, static_cast<double>(r + 1) / rows);
      // A bin is kRate / n wide (about 86 Hz at n = 512), so several low rows map to the same bin;
      // k1 is kept at least k0 so each row reads one bin, and at most n / 2, the Nyquist bin.
      size_t k0 = static_cast<size_t>(lo * n / kRate), k1 = static_cast<size_t>(hi * n / kRate);
      k1 = std::min(std::max(k1, k0), n / 2);
      double p = 0;
      for (size_t k = k0; k <= k1; ++k) p = std::max(p, power[k]);
      // The tiny offset keeps log10 finite, giving -140 dB for silence.
      db[static_cast<size_t>(rows - 1 - r) * cols + c] = static_cast<float>(10 * std::log10(p + 1e-14));
    }
  }
  return db;
}

// A dark-blue to yellow-white colour ramp over -90..0 dB.
void Ramp(float db, double& r, double& g, double& b) {
  // -90 dB maps to 0 and 0 dB to 1, anything lower stays darkest; at -45 dB, x = 0.5 gives r 0.5,
  // g 0.375, b 0.625.
  double x = std::clamp((db + 90.0) / 90.0, 0.0, 1.0);
  r = std::clamp(1.6 * x - 0.3, 0.0, 1.0);
  g = std::clamp(1.5 * x * x, 0.0, 1.0);
  b = std::clamp(0.35 + 0.9 * x - 1.4 * x * x * x, 0.0, 1.0);
}

void DrawSpectrogram(cairo_t* cr, const std::vector<float>& mono, double x, double y, int w, int h) {
  std::vector<float> db = Spectrogram(mono, w, h);
  // Rows are addressed by the surface's stride, which may be wider than w × 4 bytes; each pixel is
  // one 32-bit word with red in bits 16..23.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  // Cairo needs a flush before its pixels are written directly and mark_dirty after, otherwise it
  // may draw stale data.
  cairo_surface_flush(s);
  unsigned char* px = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      double r, g, b;
      Ramp(db[static_cast<size_t>(row) * w + col], r, g, b);
      uint32_t v = (uint32_t(r * 255) << 16) | (uint32_t(g * 255) << 8) | uint32_t(b * 255);
      *reinterpret_cast<uint32_t*>(px + row * stride + col * 4) = v;
    }
  cairo_surface_mark_dirty(s);
  cairo_set_source_surface(cr, s, x, y);
  cairo_paint(cr);
  cairo_surface_destroy(s);
  // Guides at 500 Hz and 2 kHz.
  for (double hz : {500.0, 2000.0}) {
    // The same log mapping as the rows, inverted: 500 Hz sits about 41 % of the height above the
    // bottom, 2 kHz about 63 %.
    double gy = y + h - h * std::log(hz / 40.0) / std::log(500.0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 1);
    // Half-pixel offsets put a one-pixel line on pixel centres so it stays sharp.
    cairo_move_to(cr, x, std::floor(gy) + 0.5);
    cairo_line_to(cr, x + w, std::floor(gy) + 0.5);
    cairo_stroke(cr);
  }
}

std::string Fixed(double v, int digits = 1) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

// Reads a 16-bit PCM WAV or an Ogg Vorbis file as interleaved floats.
bool ReadAudioFile(const std::string& path, std::vector<float>& out, int& channels, int& rate) {
  out.clear();
  // Only the ".ogg" ending picks the Vorbis decoder; every other path is parsed as WAV.
  if (path.size() > 4 && path.substr(path.size() - 4) == ".ogg") {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    vorbis_info* vi = ov_info(&vf, -1);
    channels = vi->channels;
    rate = static_cast<int>(vi->rate);
    int section = 0;
    for (;;) {
      float** pcm = nullptr;
      // The decoder hands back planar channels, n samples each; they are interleaved here. A zero
      // or negative return, end of stream or error, stops the read.
      long n = ov_read_float(&vf, &pcm, 4096, &section);
      if (n <= 0) break;
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) out.push_back(pcm[c][i]);
    }
    ov_clear(&vf);
    // A stream that decodes to nothing counts as unreadable.
    return !out.empty();
  }
  std::ifstream f(path, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF") return false;
  auto le16 = [&](size_t p) { return d[p] | (d[p + 1] << 8); };
  auto le32 = [&](size_t p) { return uint32_t(le16(p)) | (uint32_t(le16(p + 2)) << 16); };
  size_t pos = 12;
  int bits = 0;
  // Walks the RIFF chunks after the 12-byte header; the "fmt " chunk must come before "data", or
  // bits is still 0 and the read fails.
  while (pos + 8 <= d.size()) {
    std::string tag(d.begin() + pos, d.begin() + pos + 4);
    size_t size = le32(pos + 4);
    if (tag == "fmt ") {
      channels = le16(pos + 10);
      rate = static_cast<int>(le32(pos + 12));
      bits = le16(pos + 22);
    } else if (tag == "data") {
      if (bits != 16 || channels < 1) return false;
      // A data chunk longer than the bytes actually present is cut to them, so a truncated file
      // yields the samples it holds.
      size = std::min(size, d.size() - pos - 8);
      for (size_t i = 0; i + 1 < size; i += 2)
        out.push_back(static_cast<int16_t>(le16(pos + 8 + i)) / 32768.0f);
      return true;
    }
    // RIFF pads odd-sized chunks to an even length.
    pos += 8 + size + (size & 1);
  }
  return false;
}

}  // namespace

int MeasureFiles(const std::vector<std::string>& files) {
  std::printf("| file | seconds | loudness (LUFS) | loudest 50 ms RMS (dBFS) | peak (dBFS) | samples at full scale | "
              "above 2 kHz (%%) | below 500 Hz (%%) |\n|---|---|---|---|---|---|---|---|\n");
  int bad = 0;
  for (const std::string& path : files) {
    std::vector<float> pcm;
    int channels = 0, rate = 0;
    // A file at any other rate is reported and counted like an unreadable one; the rest are still
    // measured.
    if (!ReadAudioFile(path, pcm, channels, rate) || rate != kRate) {
      std::fprintf(stderr, "datagen: cannot read %s (16-bit WAV or Ogg Vorbis at 44.1 kHz)\n", path.c_str());
      ++bad;
      continue;
    }
    SoundFigures f = MeasureSound(pcm, channels);
    size_t full = 0;
    // The threshold 32767/32768 counts both 16-bit extremes, +32767 and -32768.
    for (float v : pcm) full += std::fabs(v) >= 32767.0f / 32768.0f;
    // With no '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is kept.
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::printf("| %s | %.1f | %.2f | %.1f | %.2f | %zu | %.1f | %.1f |\n", name.c_str(), f.seconds,
                f.integrated_lufs, f.rms50_db, f.peak_db, full, 100 * f.above2k, 100 * f.below500);
  }
  return bad ? 1 : 0;
}

SoundFigures MeasureSound(const std::vector<float>& interleaved, int channels) {
  SoundFigures f;
  double peak = 0;
  for (float v : interleaved) peak = std::max(peak, static_cast<double>(std::fabs(v)));
  // Pure silence reads -100 dB instead of the log of zero.
  f.peak_db = peak > 0 ? 20 * std::log10(peak) : -100.0;
  // Frames divided by kRate, so the figure holds only for material at that rate.
  f.seconds = channels > 0 ? static_cast<double>(interleaved.size()) / channels / kRate : 0;
  f.integrated_lufs = synth::IntegratedLoudness(interleaved, channels, kRate);
  f.momentary_lufs = synth::MaxMomentaryLoudness(interleaved, channels, kRate);
  f.rms50_db = synth::MaxRmsDb(interleaved, channels, kRate);
  synth::BandShare b = synth::BandShares(synth::ToMono(interleaved, channels), kRate, 500, 2000);
  f.below500 = b.below;
  f.above2k = b.above;
  return f;
}

bool WriteSoundSheet(const std::string& dir, int jobs) {
  // Asking for the parents of a dummy "x" inside dir creates dir itself.
  if (!MakeParentDirs(dir + "/x")) return false;
  struct Item {
    std::string id;
    bool music;
    std::vector<float> pcm;  // mono for sounds, stereo for music
    SoundFigures fig;
  };
  std::vector<Item> items;
  // Music comes first, then sounds, each in its list's order; the drawing and table loops below
  // keep that order.
  for (const MusicDef& m : MusicList()) items.push_back({m.id, true, {}, {}});
  for (const SoundDef& s : SoundList()) items.push_back({s.id, false, {}, {}});
  // Each fetch_add hands out one index, so each item is rendered by exactly one thread, and
  // threads touch only their own Item, which needs no lock as long as items is not resized
  // meanwhile.
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i; (i = next.fetch_add(1)) < items.size();) {
      Item& it = items[i];
      it.pcm = it.music ? RenderMusic(it.id) : RenderSound(it.id);
      it.fig = MeasureSound(it.pcm, it.music ? 2 : 1);
    }
  };
  std::vector<std::thread> threads;
  // jobs - 1 extra threads; the calling thread works too, so jobs of 0 or 1 renders on this thread
  // alone.
  for (int i = 1; i < std::max(1, jobs); ++i) threads.emplace_back(worker);
  worker();
  // All results must be in before any drawing reads them.
  for (auto& t : threads) t.join();

  TextStyle st = Style(Face::Sans, 11);
  st.outline_width = 0;
  st.shadow = 0;
  // Music: one wide row per track.
  {
    // Each row holds a label at 10 px, the spectrogram from 22 px down, and 24 px of gap below it.
    const int w = 1100, h = 150, row = h + 46;
    int n = static_cast<int>(MusicList().size());
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w + 20, n * row + 10);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.13, 0.14, 0.17);
    cairo_paint(cr);
    int k = 0;
    for (const Item& it : items) {
      if (!it.music) continue;
      double y = 10 + k++ * row;
      const SoundFigures& f = it.fig;
      std::string label = "MUSIC_" + it.id + "   " + Fixed(f.seconds) + " s   " + Fixed(f.integrated_lufs) +
                          " LUFS   peak " + Fixed(f.peak_db) + " dBFS   above 2 kHz " + Fixed(100 * f.above2k) +
                          " %   below 500 Hz " + Fixed(100 * f.below500) + " %";
      DrawText(cr, st, label, 10 + w / 2.0, y + 10);
      // Stereo music is summed to mono for its picture; the sounds are mono already.
      DrawSpectrogram(cr, synth::ToMono(it.pcm, 2), 10, y + 22, w, h);
    }
    cairo_destroy(cr);
    bool ok = WritePng(s, dir + "/music.png");
    cairo_surface_destroy(s);
    // A failed write stops here, before sounds.png and README.md.
    if (!ok) return false;
  }
  // Sounds: a grid of cells.
  {
    const int cw = 230, ch = 110, cols = 6, cell_h = ch + 44;
    int n = static_cast<int>(SoundList().size());
    // Rounds up, so 45 sounds need 8 rows of 6.
    int rows = (n + cols - 1) / cols;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * (cw + 10) + 10, rows * cell_h + 10);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.13, 0.14, 0.17);
    cairo_paint(cr);
    int k = 0;
    for (const Item& it : items) {
      if (it.music) continue;
      // k = 7 lands in column 1, row 1, at x 250 and y 164.
      double x = 10 + (k % cols) * (cw + 10), y = 10 + (k / cols) * cell_h;
      ++k;
      const SoundFigures& f = it.fig;
      DrawText(cr, FitText(st, it.id, cw), it.id, x + cw / 2.0, y + 8);
      std::string info = Fixed(f.seconds, 2) + " s  " + Fixed(f.rms50_db) + " dB rms  >2k " +
                         Fixed(100 * f.above2k, 0) + "%  <500 " + Fixed(100 * f.below500, 0) + "%";
      DrawText(cr, FitText(st, info, cw), info, x + cw / 2.0, y + 24);
      DrawSpectrogram(cr, it.pcm, x, y + 34, cw, ch);
    }
    cairo_destroy(cr);
    bool ok = WritePng(s, dir + "/sounds.png");
    cairo_surface_destroy(s);
    if (!ok) return false;
  }

  std::string md =
      "# The sound of Velmora at a glance\n\n"
      "Every sound effect and music track of the data set, measured as generated\n"
      "(`datagen --sound-sheet docs/sound`; run it again after changing a sound).\n"
      "The pictures are spectrograms: time to the right, frequency upwards on a\n"
      "log scale from 40 Hz to 20 kHz, with guides at 500 Hz and 2 kHz; brighter\n"
      "is louder (0 to -90 dB).\n\n"
      "- [music.png](music.png): the six themes\n"
      "- [sounds.png](sounds.png): every effect\n\n"
      "Loudness: integrated (LUFS) for the music; for the effects the loudest\n"
      "50 ms RMS (dBFS, a full-scale square wave is 0) and the loudest 400 ms\n"
      "K-weighted window (LUFS). Energy shares are of the mono sum.\n\n"
      "## Music\n\n"
      "| track | seconds | loudness (LUFS) | peak (dBFS) | above 2 kHz (%) | above 2 kHz (dB to the whole) | below 500 Hz (%) |\n"
      "|---|---|---|---|---|---|---|\n";
  for (const Item& it : items) {
    if (!it.music) continue;
    const SoundFigures& f = it.fig;
    md += "| MUSIC_" + it.id + " | " + Fixed(f.seconds) + " | " + Fixed(f.integrated_lufs, 2) + " | " +
          Fixed(f.peak_db) + " | " + Fixed(100 * f.above2k) + " | " +
          Fixed(10 * std::log10(std::max(f.above2k, 1e-9))) + " | " + Fixed(100 * f.below500) + " |\n";
  }
  md +=
      "\n## Effects\n\n"
      "| sound | family | seconds | loudest 50 ms RMS (dBFS) | loudest 400 ms (LUFS) | peak (dBFS) | above 2 kHz "
      "(%) | below 500 Hz (%) |\n"
      "|---|---|---|---|---|---|---|---|\n";
  // hi starts below any reading, so the first sound sets it.
  double lo = 0, hi = -200;
  for (const Item& it : items) {
    if (it.music) continue;
    const SoundFigures& f = it.fig;
    auto fam = SoundFamilies().find(it.id);
    // An id missing from the family table is listed as "?".
    std::string family = fam == SoundFamilies().end() ? "?" : FamilyName(fam->second);
    if (IsMeantToRumble(it.id)) family += " (rumble)";
    md += "| SOUND_" + it.id + " | " + family + " | " + Fixed(f.seconds, 2) + " | " + Fixed(f.rms50_db) + " | " +
          Fixed(f.momentary_lufs) + " | " + Fixed(f.peak_db) + " | " + Fixed(100 * f.above2k) + " | " +
          Fixed(100 * f.below500) + " |\n";
    lo = std::min(lo, f.rms50_db);
    hi = std::max(hi, f.rms50_db);
  }
  // For example, readings from -15.2 to -10.1 dBFS give a spread of 5.1 dB.
  md += "\nThe loudest 50 ms RMS spreads " + Fixed(hi - lo) + " dB across the effects (" + Fixed(lo) + " .. " +
        Fixed(hi) + " dBFS).\n";
  // The README is written last, after both pictures have been written successfully.
  if (!WriteTextFile(dir + "/README.md", md)) return false;
  std::printf("sound sheet: %zu tracks and sounds -> %s\n", items.size(), dir.c_str());
  return true;
}

}  // namespace velmora::datagen
