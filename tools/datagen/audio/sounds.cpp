// Sound effects: each one is a short recipe over a few voices (tones with
// glides and FM, filtered noise, knocks, pops, chimes, thuds, crackle). The
// result is cleaned of DC and given 5 ms fades, then matched on loudness to
// its family's target with a look-ahead limiter keeping peaks at -1 dBFS.
#include "audio/sounds.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <map>

#include "audio/loudness.h"
#include "audio/sound_families.h"
#include "audio/synth.h"

namespace velmora::datagen {

namespace {

using namespace synth;

enum class Band { Low, Band, High };

// A mono sound under construction.
class Sfx {
 public:
  Sfx(double seconds, const std::string& name)
      : buf_(static_cast<size_t>(seconds * kRate) + 1, 0.0), rng_(SeedOf(name)) {}

  // A tone gliding from f0 to f1 over `glide` seconds, with an attack/decay
  // envelope, cut at `len`. fmRatio/fmIndex add a modulator whose index
  // decays with time constant fmDecay; `harm` adds a second and third
  // harmonic for warmth.
  void Tone(double at, double len, double f0, double f1, double glide, double amp, double attack,
            double decay, double fmRatio = 0, double fmIndex = 0, double fmDecay = 1,
            double harm = 0) {
    size_t s0 = Index(at);
    size_t n = static_cast<size_t>(len * kRate);
    double phase = 0, mphase = 0;
    for (size_t i = 0; i < n && s0 + i < buf_.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      double f = Glide(f0, f1, t, glide);
      double mod = 0;
      if (fmIndex > 0) {
        mod = fmIndex * std::exp(-t / fmDecay) * Sine(mphase);
        mphase += f * fmRatio / kRate;
      }
      double p = phase + mod / kTwoPi;
      double v = Sine(p);
      if (harm > 0) v += harm * (0.5 * Sine(2 * p) + 0.25 * Sine(3 * p));
      double tail = std::min(1.0, (len - t) / 0.005);  // no click at the cut
      buf_[s0 + i] += amp * v * AttackDecay(t, attack, decay) * tail;
      phase += f / kRate;
    }
  }

  // Filtered noise: the cutoff glides exponentially from c0 to c1 over len.
  void Noise(double at, double len, double amp, double attack, double decay, double c0, double c1,
             double q, Band band) {
    size_t s0 = Index(at);
    size_t n = static_cast<size_t>(len * kRate);
    Svf f;
    for (size_t i = 0; i < n && s0 + i < buf_.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      if (i % 16 == 0) f.Set(Glide(c0, c1, t, len), q);
      f.Process(rng_.Bipolar());
      double v = band == Band::Low ? f.low : band == Band::Band ? f.band : f.high;
      double tail = std::min(1.0, (len - t) / 0.005);
      buf_[s0 + i] += amp * v * AttackDecay(t, attack, decay) * tail;
    }
  }

  // A wooden knock: a short pitched body and a little click of noise.
  void Knock(double at, double f, double amp) {
    Tone(at, 0.12, f * 1.5, f, 0.01, amp, 0.001, 0.025, 2.01, 1.2, 0.01);
    Tone(at, 0.08, f * 2.7, f * 2.6, 0.01, amp * 0.25, 0.001, 0.012);
    Noise(at, 0.03, amp * 0.5, 0.0005, 0.006, f * 4, f * 3, 1.5, Band::Band);
  }

  // A bubbly pop: a quick upward glide with a fast decay, a wet overtone
  // and a tiny click so that it reads on small speakers.
  void Pop(double at, double f, double amp) {
    Tone(at, 0.14, f * 0.6, f * 1.6, 0.05, amp, 0.002, 0.035, 0, 0, 1, 0.3);
    Tone(at, 0.1, f * 1.8, f * 4.2, 0.05, amp * 0.3, 0.002, 0.025);
    Click(at, 3200, amp * 0.35);
  }

  // A short bright tick of band-limited noise: the contact of a hit.
  void Click(double at, double centre, double amp) {
    Noise(at, 0.025, amp, 0.0003, 0.004, centre, centre * 0.8, 1.2, Band::Band);
  }

  // A low thud for landings: the low body keeps the weight, a struck
  // attack (FM that dies within tens of milliseconds), a mid ring and a
  // gritty contact give it an edge that small speakers still play.
  void Thud(double at, double f, double amp) {
    Tone(at, 0.4, f * 2.2, f, 0.05, amp, 0.002, 0.11, 1.0, 3.5, 0.03, 0.4);
    Tone(at, 0.2, f * 8.3, f * 7.9, 0.03, amp * 0.5, 0.001, 0.06);
    Tone(at, 0.12, f * 13.7, f * 13.1, 0.02, amp * 0.3, 0.001, 0.035);
    Noise(at, 0.15, amp * 0.6, 0.001, 0.03, 900, 200, 0.7, Band::Low);
    Noise(at, 0.14, amp * 4.0, 0.0005, 0.04, 1800, 900, 1.0, Band::Band);
    Click(at, 3500, amp * 2.5);
  }

  // Crackle: `count` random ticks of bright noise over [at, at + len],
  // each with a random pitch and a level scaled by `shape(x)` (x in 0..1
  // over the span).
  void Crackle(double at, double len, int count, double amp, double lo, double hi,
               const std::function<double(double)>& shape) {
    for (int i = 0; i < count; ++i) {
      double x = rng_.Uniform();
      double centre = lo + (hi - lo) * rng_.Uniform();
      double a = amp * (0.4 + 0.6 * rng_.Uniform()) * shape(x);
      Noise(at + x * len, 0.02, a, 0.0002, 0.003, centre, centre, 2.0, Band::Band);
    }
  }

  // Amplitude wobble over [at, at + len] at `hz`: 0 depth leaves it alone,
  // 1 swings the level from full to silence.
  void Tremolo(double at, double len, double hz, double depth) {
    size_t s0 = Index(at), n = static_cast<size_t>(len * kRate);
    for (size_t i = 0; i < n && s0 + i < buf_.size(); ++i)
      buf_[s0 + i] *= 1.0 - depth * 0.5 * (1.0 + Sine(hz * static_cast<double>(i) / kRate));
  }

  // Soft saturation over [at, at + len]: adds harmonics to a low growl.
  void Drive(double at, double len, double drive) {
    size_t s0 = Index(at), n = static_cast<size_t>(len * kRate);
    const double norm = 1.0 / std::tanh(drive);
    for (size_t i = s0; i < s0 + n && i < buf_.size(); ++i) buf_[i] = std::tanh(drive * buf_[i]) * norm;
  }

  // A glassy chime: inharmonic partials with long, unequal decays.
  void Chime(double at, double f, double amp, double decay) {
    static const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    static const double gains[] = {1.0, 0.45, 0.22, 0.1};
    for (int k = 0; k < 4; ++k)
      Tone(at, decay * 4, f * ratios[k], f * ratios[k], 0, amp * gains[k], 0.002, decay / (1 + k));
  }

  // A small coin: two close high partials that beat a little.
  void Coin(double at, double f, double amp) {
    Tone(at, 0.35, f, f, 0, amp, 0.001, 0.09);
    Tone(at, 0.35, f * 1.503, f * 1.503, 0, amp * 0.7, 0.001, 0.07);
    Tone(at, 0.2, f * 2.71, f * 2.71, 0, amp * 0.3, 0.001, 0.04);
  }

  // A soft marimba-like note.
  void Marimba(double at, double f, double amp) {
    Tone(at, 0.8, f, f, 0, amp, 0.002, 0.25);
    Tone(at, 0.4, f * 3.93, f * 3.93, 0, amp * 0.25, 0.001, 0.05);
    Tone(at, 0.2, f * 9.2, f * 9.2, 0, amp * 0.08, 0.001, 0.015);
  }

  // A struck body: decaying partials at `f` times each mode's ratio, all
  // starting together (a mallet, a coin, a latch). `bright` scales the
  // level of the upper modes, `length` how long they ring.
  struct Mode {
    double ratio, gain, decay;
  };
  void Struck(double at, double f, double amp, const std::vector<Mode>& modes, double bright = 1.0,
              double length = 1.0) {
    size_t s0 = Index(at);
    for (size_t m = 0; m < modes.size(); ++m) {
      const Mode& md = modes[m];
      double fm = f * md.ratio;
      if (fm >= kRate * 0.45) continue;
      double g = amp * md.gain * (m == 0 ? 1.0 : bright);
      double decay = md.decay * length;
      size_t n = static_cast<size_t>(std::min(6.0 * decay + 0.01, 4.0) * kRate);
      const double k = std::exp(-1.0 / (decay * kRate));
      double e = 1, phase = 0.25 * m;  // spread the partials' phases
      for (size_t i = 0; i < n && s0 + i < buf_.size(); ++i) {
        double a = std::min(1.0, static_cast<double>(i) / (0.0007 * kRate));
        buf_[s0 + i] += g * a * e * Sine(phase);
        phase += fm / kRate;
        e *= k;
      }
    }
  }

  // Air and space: a small room (four damped combs, two all-passes) over
  // the whole sound, whose tail of `tail` seconds is added after its end.
  void Room(double wet, double size, double tail) {
    size_t old = buf_.size();
    buf_.resize(old + static_cast<size_t>(tail * kRate), 0.0);
    static const int kCombs[4] = {1116, 1277, 1422, 1557}, kAll[2] = {556, 341};
    struct Line {
      std::vector<double> b;
      size_t i = 0;
      double store = 0;
    };
    Line combs[4], alls[2];
    for (int c = 0; c < 4; ++c) combs[c].b.assign(static_cast<size_t>(kCombs[c] * size) + 1, 0.0);
    for (int c = 0; c < 2; ++c) alls[c].b.assign(static_cast<size_t>(kAll[c] * size) + 1, 0.0);
    const double feedback = 0.8, damp = 0.35;
    std::vector<double> out(buf_.size());
    for (size_t n = 0; n < buf_.size(); ++n) {
      double in = buf_[n] * 0.25, acc = 0;
      for (Line& c : combs) {
        double y = c.b[c.i];
        c.store = y * (1 - damp) + c.store * damp;
        c.b[c.i] = in + c.store * feedback;
        if (++c.i == c.b.size()) c.i = 0;
        acc += y;
      }
      for (Line& a : alls) {
        double b = a.b[a.i];
        double y = -acc + b;
        a.b[a.i] = acc + b * 0.5;
        if (++a.i == a.b.size()) a.i = 0;
        acc = y;
      }
      out[n] = buf_[n] + wet * acc;
    }
    // The tail dies out before the end instead of being cut.
    const size_t fade = std::min(buf_.size(), static_cast<size_t>(tail * 0.6 * kRate));
    for (size_t k = 0; k < fade; ++k) {
      double x = static_cast<double>(k) / fade;
      out[buf_.size() - 1 - k] *= x * x;
    }
    buf_.swap(out);
  }

  // A whoosh: noise through a resonant band whose centre sweeps from c0
  // to c1 along a smooth rise-and-fall envelope of `len` seconds.
  void Whoosh(double at, double len, double amp, double c0, double c1, double q) {
    size_t s0 = Index(at), n = static_cast<size_t>(len * kRate);
    Svf f, f2;
    for (size_t i = 0; i < n && s0 + i < buf_.size(); ++i) {
      double x = static_cast<double>(i) / n;
      if (i % 16 == 0) {
        double c = c0 * std::pow(c1 / c0, x);
        f.Set(c, q);
        f2.Set(c * 2.1, q * 0.7);
      }
      double r = rng_.Bipolar();
      f.Process(r);
      f2.Process(r);
      double env = std::sin(kPi * std::pow(x, 0.7));
      buf_[s0 + i] += amp * env * env * (f.band + 0.5 * f2.band);
    }
  }

  Rng& rng() { return rng_; }

  // The finished samples: DC removed, 5 ms fades, then the peak brought to
  // -1 dBFS.
  std::vector<float> Finish(bool fades = true) {
    HighPass1 hp(25.0);
    std::vector<float> out(buf_.size());
    const size_t fade = static_cast<size_t>(0.005 * kRate);
    for (size_t i = 0; i < buf_.size(); ++i) {
      double v = fades ? hp.Process(buf_[i]) : buf_[i];
      if (fades) {
        if (i < fade) v *= static_cast<double>(i) / fade;
        size_t back = buf_.size() - 1 - i;
        if (back < fade) v *= static_cast<double>(back) / fade;
      }
      out[i] = static_cast<float>(v);
    }
    double peak = Peak(out);
    double gain = peak > 0 ? DbToGain(-1.0) / peak : 0.0;
    for (float& v : out) v = static_cast<float>(v * gain);
    return out;
  }

  std::vector<double>& raw() { return buf_; }

 private:
  size_t Index(double at) const { return static_cast<size_t>(std::max(0.0, at) * kRate); }

  std::vector<double> buf_;
  Rng rng_;
};

using Recipe = std::function<std::vector<float>(const std::string&)>;
using Mode = Sfx::Mode;

// The materials of struck bodies.
const std::vector<Mode> kWood = {{1, 1, 0.05}, {2.57, 0.45, 0.025}, {4.21, 0.22, 0.012}, {6.3, 0.1, 0.007}};
const std::vector<Mode> kBar = {{1, 1, 0.32}, {3.93, 0.3, 0.07}, {9.2, 0.09, 0.018}};  // a marimba bar
const std::vector<Mode> kGlass = {{1, 1, 0.45}, {2.76, 0.45, 0.25}, {5.40, 0.25, 0.12}, {8.93, 0.12, 0.07}};
const std::vector<Mode> kCoin = {{1, 1, 0.22},     {1.503, 0.75, 0.18}, {2.21, 0.45, 0.13},
                                 {2.76, 0.35, 0.1}, {3.42, 0.25, 0.07},  {4.13, 0.15, 0.05}};
const std::vector<Mode> kIron = {{1, 1, 0.12},     {1.58, 0.75, 0.1},   {2.31, 0.55, 0.08},
                                 {3.13, 0.4, 0.055}, {4.37, 0.25, 0.04}, {5.9, 0.15, 0.03}};

// Notes used by the tuned sounds (C major pentatonic around C5).
constexpr double C5 = 523.25, D5 = 587.33, E5 = 659.26, G5 = 783.99, A5 = 880.0, C6 = 1046.5,
                 E6 = 1318.5, G6 = 1568.0;

// A match: the group bursts with a wet pop (the transient), marimba bars
// climb a major chord, one more bar for each size of group (the body), and
// glassy sparkles ring on in a small room (the tail). Bigger groups climb
// higher and sparkle more.
std::vector<float> BlockRemove(const std::string& name, int level) {
  Sfx s(0.3 + 0.09 * level, name);
  static const double notes[] = {C5, E5, G5, C6, E6};
  s.Click(0, 4200, 0.5);
  s.Pop(0, 420 + 70 * level, 0.45);
  for (int i = 0; i < level; ++i) {
    double at = 0.012 + i * 0.055;
    s.Struck(at, notes[i], 0.5, kBar, 1.4);
    s.Struck(at, notes[i] * 2, 0.12, kGlass, 1.0, 0.35);
  }
  for (int i = 0; i < 2 * level - 1; ++i) {
    double at = 0.03 + s.rng().Uniform() * (0.05 + 0.06 * level);
    s.Struck(at, 3000 + 2600 * s.rng().Uniform(), 0.05 + 0.02 * level, kGlass, 0.8, 0.3);
  }
  s.Room(0.35, 0.9, 0.3);
  return s.Finish();
}

// The ray's loop over exactly `seconds`: a buzzing 110 Hz voice rich in
// overtones whose bright band sweeps up and down twice per loop, a slow
// warble, a beating shimmer and crackle. Every part repeats a whole number
// of times per loop and the crackle wraps around, so the last sample leads
// smoothly into the first.
std::vector<float> RayLoop(const std::string& name, double seconds) {
  Sfx s(seconds, name);
  auto& b = s.raw();
  b.resize(static_cast<size_t>(seconds * kRate));
  const size_t len = b.size();
  const double n = static_cast<double>(len);
  const double base = std::round(110 * seconds);  // cycles of the voice per loop
  const double warble = std::round(7 * seconds), sweep = std::round(2 * seconds);
  const double wobble = std::round(31 * seconds);
  for (size_t i = 0; i < len; ++i) {
    double x = i / n;
    // Vibrato of about +-4 Hz: a phase offset that repeats `warble` times.
    double phase = base * x + (4.0 * seconds / (kTwoPi * warble)) * Sine(warble * x);
    double centre = 1400 + 900 * Sine(sweep * x);  // the bright band, 500..2300 Hz
    double v = 0.45 * Sine(phase);
    for (int k = 2; k <= 28; ++k) {
      double d = (k * 110.0 - centre) / 380.0;
      double w = 0.35 * std::exp(-d * d) + 0.12 / k;
      v += w * Sine(k * phase);
    }
    v += 0.08 * (Sine(std::round(1760 * seconds) * x) + Sine(std::round(1767 * seconds) * x));
    v *= 0.8 + 0.2 * Sine(wobble * x);
    b[i] = v;
  }
  // Crackle: short bright ticks, wrapped around the loop.
  Rng& rng = s.rng();
  const int ticks = static_cast<int>(70 * seconds);
  const size_t tick_len = static_cast<size_t>(0.008 * kRate);
  for (int t = 0; t < ticks; ++t) {
    size_t at = static_cast<size_t>(rng.Uniform() * n);
    double amp = 0.5 + 0.7 * rng.Uniform();
    double prev = 0;
    for (size_t j = 0; j < tick_len; ++j) {
      double r = rng.Bipolar();
      b[(at + j) % len] += amp * (r - prev) * 0.5 * std::exp(-static_cast<double>(j) / (0.0015 * kRate));
      prev = r;
    }
  }
  return s.Finish(false);
}

const std::map<std::string, Recipe>& Recipes() {
  static const std::map<std::string, Recipe> r = {
      {"BLOCK_ARMOR",
       [](const std::string& n) {
         // Armour takes a hit: a metal plate rings under a dull knock.
         Sfx s(0.55, n);
         s.Click(0, 3000, 0.4);
         s.Struck(0, 520, 0.55, kIron, 1.3, 1.2);
         s.Struck(0, 300, 0.35, kWood, 1.0);
         s.Room(0.2, 0.8, 0.15);
         return s.Finish();
       }},
      {"BLOCK_ICE",
       [](const std::string& n) {
         // Ice cracks: a crisp crackle and glassy splinters.
         Sfx s(0.45, n);
         s.Noise(0, 0.1, 0.6, 0.0005, 0.02, 6000, 3000, 1.2, Band::High);
         s.Crackle(0, 0.12, 10, 0.6, 2500, 7000, [](double x) { return 1.0 - 0.6 * x; });
         s.Struck(0.005, 2093, 0.3, kGlass, 1.0, 0.3);
         s.Struck(0.03, 2637, 0.22, kGlass, 1.0, 0.3);
         s.Struck(0.06, 3136, 0.16, kGlass, 1.0, 0.3);
         s.Room(0.25, 0.8, 0.15);
         return s.Finish();
       }},
      {"BLOCK_RELEASE",
       [](const std::string& n) {
         // The crane lets go: a ratchet, the latch's sharp iron tick, the
         // clank of the jaws opening and a short drop of air, in the
         // crane's little cabin.
         Sfx s(0.3, n);
         for (int i = 0; i < 3; ++i) s.Click(i * 0.014, 3600 - i * 300, 0.35);
         s.Struck(0.04, 1480, 0.45, kIron, 1.2, 0.35);
         s.Struck(0.052, 410, 0.55, kIron, 1.2, 0.6);
         s.Noise(0.05, 0.06, 0.6, 0.001, 0.015, 2400, 1400, 1.2, Band::Band);
         s.Whoosh(0.06, 0.2, 0.5, 1800, 700, 1.5);
         s.Room(0.2, 0.6, 0.15);
         return s.Finish();
       }},
      {"BLOCK_REMOVE_01", [](const std::string& n) { return BlockRemove(n, 1); }},
      {"BLOCK_REMOVE_02", [](const std::string& n) { return BlockRemove(n, 2); }},
      {"BLOCK_REMOVE_03", [](const std::string& n) { return BlockRemove(n, 3); }},
      {"BLOCK_REMOVE_04", [](const std::string& n) { return BlockRemove(n, 5); }},
      {"BONUS_EXPLOSION",
       [](const std::string& n) {
         Sfx s(1.0, n);
         s.Thud(0, 55, 0.9);
         s.Noise(0, 1.0, 0.9, 0.002, 0.18, 3000, 150, 0.8, Band::Low);
         s.Noise(0.01, 0.3, 2.0, 0.001, 0.06, 5000, 1500, 0.7, Band::Band);
         s.Crackle(0.01, 0.7, 40, 1.5, 1500, 5000, [](double x) { return 1.0 - 0.8 * x; });
         s.Room(0.35, 1.2, 0.5);
         return s.Finish();
       }},
      {"BONUS_PARABOMB",
       [](const std::string& n) {
         Sfx s(0.9, n);
         s.Tone(0, 0.45, 1400, 500, 0.45, 0.35, 0.02, 1.0);
         s.Thud(0.45, 60, 0.8);
         s.Noise(0.45, 0.45, 0.6, 0.002, 0.09, 2500, 200, 0.8, Band::Low);
         s.Room(0.3, 1.1, 0.4);
         return s.Finish();
       }},
      {"BONUS_RESIZE",
       [](const std::string& n) {
         // A block grows: a rubbery stretch upwards with a wobble, then a
         // springy settle on two marimba bars.
         Sfx s(0.6, n);
         s.Pop(0, 500, 0.4);
         s.Tone(0, 0.3, 330, 880, 0.28, 0.45, 0.01, 1.0, 2.0, 1.6, 0.2, 0.5);
         s.Tremolo(0, 0.3, 18, 0.35);
         s.Whoosh(0, 0.3, 0.4, 900, 3500, 2.0);
         s.Struck(0.28, G5, 0.45, kBar, 1.3, 0.8);
         s.Struck(0.36, C6, 0.4, kBar, 1.3, 0.8);
         s.Room(0.25, 0.8, 0.15);
         return s.Finish();
       }},
      {"BOSS",
       [](const std::string& n) {
         // A boss: a deep impact, a growling low chord with a rough throat,
         // an iron ring of its armour and a big hall after it.
         Sfx s(1.4, n);
         s.Thud(0, 48, 1.0);
         s.Click(0, 2500, 1.0);
         s.Tone(0, 1.3, 98, 62, 1.0, 0.6, 0.03, 0.5, 0.5, 4.0, 0.6, 0.8);
         s.Tone(0, 1.3, 147, 93, 1.0, 0.35, 0.05, 0.45, 1.0, 2.5, 0.5, 0.6);
         s.Tone(0, 1.2, 196, 124, 1.0, 0.2, 0.05, 0.4, 1.0, 2.0, 0.5, 0.6);
         s.Drive(0, 1.4, 3.0);
         s.Noise(0, 1.2, 3.5, 0.04, 0.45, 1500, 700, 1.0, Band::Band);
         s.Noise(0, 1.0, 1.4, 0.03, 0.3, 3500, 1800, 1.2, Band::Band);
         s.Tremolo(0, 1.3, 23, 0.45);
         s.Struck(0.01, 140, 0.5, kIron, 1.4, 3.0);
         s.Crackle(0, 0.9, 30, 1.0, 1500, 4500, [](double x) { return 1.0 - 0.7 * x; });
         s.Room(0.45, 1.3, 0.7);
         return s.Finish();
       }},
      {"BRICK_EXPLOSION",
       [](const std::string& n) {
         Sfx s(0.8, n);
         s.Thud(0, 80, 0.6);
         for (int i = 0; i < 9; ++i) {
           double at = 0.02 + i * 0.05 + s.rng().Uniform() * 0.03;
           s.Noise(at, 0.12, 1.8 - i * 0.12, 0.001, 0.02, 900 + s.rng().Uniform() * 1500, 600, 2.5,
                   Band::Band);
         }
         s.Crackle(0.01, 0.5, 30, 1.5, 1500, 5000, [](double x) { return 1.0 - 0.8 * x; });
         s.Room(0.3, 1.1, 0.4);
         return s.Finish();
       }},
      {"BRICK_FALL",
       [](const std::string& n) {
         Sfx s(0.45, n);
         s.Thud(0, 70, 0.8);
         s.Knock(0.005, 620, 0.5);  // the brick's own clack
         s.Noise(0.02, 0.2, 2.0, 0.002, 0.05, 1200, 500, 2.0, Band::Band);
         s.Crackle(0.01, 0.15, 8, 1.2, 1800, 4500, [](double x) { return 1.0 - 0.6 * x; });
         s.Room(0.2, 0.8, 0.15);
         return s.Finish();
       }},
      {"BT_CLICK",
       [](const std::string& n) {
         // A wooden button: a snap and a hollow knock.
         Sfx s(0.08, n);
         s.Click(0, 4500, 0.35);
         s.Struck(0, 880, 0.7, kWood, 1.2);
         s.Struck(0.002, 1760, 0.2, kWood, 1.0, 0.5);
         s.Room(0.15, 0.5, 0.08);
         return s.Finish();
       }},
      {"BUILD_ROAD",
       [](const std::string& n) {
         Sfx s(0.9, n);
         for (int i = 0; i < 3; ++i) {
           s.Knock(i * 0.22, 300 + i * 15, 0.8);
           s.Knock(i * 0.22, 900 + i * 40, 0.35);
           s.Noise(i * 0.22 + 0.01, 0.15, 2.0, 0.002, 0.05, 2500, 1000, 1.0, Band::Band);
           s.Click(i * 0.22, 3000, 1.2);
         }
         s.Room(0.2, 0.8, 0.15);
         return s.Finish();
       }},
      {"BUILD_START",
       [](const std::string& n) {
         Sfx s(0.9, n);
         s.Knock(0, 320, 0.8);
         s.Knock(0.15, 340, 0.7);
         s.Marimba(0.3, C5, 0.4);
         s.Marimba(0.38, E5, 0.4);
         s.Marimba(0.46, G5, 0.45);
         s.Room(0.2, 0.8, 0.15);
         return s.Finish();
       }},
      {"CHEST",
       [](const std::string& n) {
         // A chest opens: hinges creak, the lid knocks back.
         Sfx s(0.6, n);
         s.Tone(0, 0.25, 420, 560, 0.25, 0.25, 0.05, 1.0, 3.3, 2.5, 1.0);  // creak
         s.Noise(0, 0.25, 0.3, 0.05, 1.0, 900, 1800, 6.0, Band::Band);
         s.Click(0.28, 3500, 0.3);
         s.Struck(0.28, 380, 0.6, kWood, 1.2);
         s.Struck(0.29, 760, 0.3, kIron, 1.0, 0.4);
         s.Room(0.2, 0.8, 0.15);
         return s.Finish();
       }},
      {"CHEST_COINS",
       [](const std::string& n) {
         // Coins spill out: a cascade of bright metal clinks, each a small
         // coin ringing on its own, over a shimmer of glitter.
         Sfx s(0.85, n);
         for (int i = 0; i < 11; ++i) {
           double at = i * 0.045 + s.rng().Uniform() * 0.03;
           double f = 1900 + s.rng().Uniform() * 1500;
           s.Click(at, 6000, 0.12);
           s.Struck(at, f, 0.32 - 0.012 * i, kCoin, 1.0, 0.5 + 0.5 * s.rng().Uniform());
         }
         s.Noise(0.02, 0.6, 0.25, 0.01, 0.2, 9000, 7000, 1.0, Band::High);
         s.Room(0.3, 0.8, 0.3);
         return s.Finish();
       }},
      {"CLOCK_WARNING",
       [](const std::string& n) {
         Sfx s(4.1, n);
         for (int i = 0; i < 8; ++i) {
           s.Knock(i * 0.5, i % 2 ? 1400 : 1100, 0.6);
           if (i % 2 == 0) s.Tone(i * 0.5, 0.5, 880, 880, 0, 0.12, 0.005, 0.12, 2.0, 1.0, 0.05);
         }
         return s.Finish();
       }},
      {"COMICS_CLICK",
       [](const std::string& n) {
         // A page turns: a papery flick.
         Sfx s(0.1, n);
         s.Noise(0, 0.07, 1.3, 0.0005, 0.015, 3500, 2000, 1.0, Band::Band);
         s.Struck(0, 1200, 0.3, kWood, 1.0, 0.5);
         return s.Finish();
       }},
      {"COMICS_EXPLOSION",
       [](const std::string& n) {
         Sfx s(1.6, n);
         s.Thud(0, 45, 1.0);
         s.Noise(0, 1.6, 1.0, 0.003, 0.35, 4000, 120, 0.7, Band::Low);
         s.Noise(0.02, 0.5, 0.3, 0.002, 0.08, 6000, 1500, 0.7, Band::Band);
         s.Room(0.35, 1.3, 0.6);
         return s.Finish();
       }},
      {"COMICS_STONE_01",
       [](const std::string& n) {
         Sfx s(0.35, n);
         s.Thud(0, 120, 0.4);
         s.Knock(0, 780, 0.6);
         s.Noise(0, 0.15, 2.0, 0.0005, 0.03, 1800, 900, 3.0, Band::Band);
         s.Crackle(0.005, 0.12, 6, 1.0, 2000, 5000, [](double x) { return 1.0 - 0.5 * x; });
         s.Room(0.2, 0.8, 0.15);
         return s.Finish();
       }},
      {"COMICS_STONE_02",
       [](const std::string& n) {
         Sfx s(0.35, n);
         s.Thud(0, 95, 0.7);
         s.Knock(0, 690, 0.4);
         s.Noise(0, 0.15, 2.0, 0.0005, 0.035, 1400, 700, 3.0, Band::Band);
         s.Noise(0.06, 0.1, 1.2, 0.0005, 0.025, 2200, 1200, 3.0, Band::Band);
         s.Crackle(0.005, 0.15, 8, 1.0, 1800, 4500, [](double x) { return 1.0 - 0.5 * x; });
         s.Room(0.2, 0.8, 0.15);
         return s.Finish();
       }},
      {"COMPLETE_CLOCK",
       [](const std::string& n) {
         // Time left turns into points: a clock's tick and a bell.
         Sfx s(0.6, n);
         s.Click(0, 5000, 0.2);
         s.Struck(0, 1300, 0.3, kWood, 1.0, 0.6);
         s.Struck(0.02, 1318.5, 0.5, kGlass, 1.0, 0.5);
         s.Room(0.25, 0.8, 0.2);
         return s.Finish();
       }},
      {"COMPLETE_COINS",
       [](const std::string& n) {
         // The coins of the level land in the purse: four clinks climbing,
         // a glint on top.
         Sfx s(0.5, n);
         for (int i = 0; i < 4; ++i) {
           double at = i * 0.05 + s.rng().Uniform() * 0.015;
           s.Click(at, 6500, 0.12);
           s.Struck(at, 2300 + i * 260, 0.3, kCoin, 1.0, 0.6);
         }
         s.Struck(0.2, 2 * G6, 0.12, kGlass, 1.0, 0.5);
         s.Noise(0.15, 0.3, 0.2, 0.01, 0.1, 9500, 8000, 1.0, Band::High);
         s.Room(0.3, 0.8, 0.3);
         return s.Finish();
       }},
      {"COMPLETE_STARS",
       [](const std::string& n) {
         // The stars of the score: glass bells climbing a chord, each with
         // a glint, and a shimmer that rings on in a hall.
         Sfx s(1.0, n);
         const double notes[] = {C6, E6, G6, 2093.0};
         for (int i = 0; i < 4; ++i) {
           s.Click(i * 0.07, 7000, 0.1);
           s.Struck(i * 0.07, notes[i], 0.45, kGlass, 1.1, 0.8);
           s.Struck(i * 0.07, notes[i] * 0.5, 0.2, kBar, 1.0, 0.8);
         }
         s.Noise(0.2, 0.6, 0.2, 0.05, 0.2, 9000, 7000, 1.0, Band::High);
         s.Room(0.4, 1.1, 0.4);
         return s.Finish();
       }},
      {"DIALOG_PRINT",
       [](const std::string& n) {
         // One letter printed: a small typewriter tap.
         Sfx s(0.05, n);
         s.Click(0, 4500, 0.4);
         s.Struck(0, 1500, 0.35, kWood, 1.0, 0.5);
         return s.Finish();
       }},
      {"FLOOR",
       [](const std::string& n) {
         Sfx s(0.7, n);
         s.Tone(0, 0.7, 62, 66, 0.7, 0.5, 0.06, 0.3, 1.5, 2.0, 0.4, 0.5);
         s.Noise(0, 0.7, 0.4, 0.05, 0.3, 500, 350, 2.0, Band::Band);
         s.Drive(0, 0.7, 2.0);
         // Stone grinding on stone: a gritty mid band that judders, and grit.
         s.Noise(0, 0.7, 3.5, 0.04, 0.3, 1300, 800, 1.2, Band::Band);
         s.Tremolo(0, 0.7, 17, 0.6);
         s.Crackle(0, 0.55, 25, 1.0, 1500, 4500, [](double x) { return 1.0 - 0.6 * x; });
         s.Knock(0, 160, 0.4);
         s.Knock(0, 480, 0.4);
         s.Room(0.2, 0.8, 0.15);
         return s.Finish();
       }},
      {"FLYING_TEXT",
       [](const std::string& n) {
         // A message flies in: a bright swish with two glassy notes.
         Sfx s(0.4, n);
         s.Whoosh(0, 0.3, 0.6, 1200, 5000, 2.0);
         s.Struck(0.08, E6, 0.25, kGlass, 1.0, 0.4);
         s.Struck(0.15, A5 * 2, 0.2, kGlass, 1.0, 0.4);
         s.Room(0.25, 0.8, 0.15);
         return s.Finish();
       }},
      {"PARAZITE_CAPTURE",
       [](const std::string& n) {
         // A parasite takes a block: a sinking, gurgling slide down and a
         // wet pop as it closes.
         Sfx s(0.7, n);
         s.Tone(0, 0.6, 700, 180, 0.5, 0.5, 0.01, 0.25, 1.5, 3.0, 0.3, 0.5);
         s.Noise(0, 0.5, 1.0, 0.01, 0.2, 2500, 600, 4.0, Band::Band);
         s.Tremolo(0, 0.6, 14, 0.4);
         s.Pop(0.5, 320, 0.45);
         s.Room(0.2, 0.8, 0.12);
         return s.Finish();
       }},
      {"PARAZITE_CLICK",
       [](const std::string& n) {
         // A parasite is poked: a squelchy pop.
         Sfx s(0.16, n);
         s.Pop(0, 420, 0.7);
         s.Pop(0.01, 980, 0.4);
         s.Noise(0, 0.05, 1.2, 0.001, 0.012, 1600, 900, 2.0, Band::Band);
         s.Room(0.15, 0.6, 0.08);
         return s.Finish();
       }},
      {"PARAZITE_REMOVE",
       [](const std::string& n) {
         Sfx s(0.6, n);
         s.Pop(0, 300, 0.8);
         s.Noise(0, 0.2, 0.3, 0.001, 0.04, 3000, 600, 0.8, Band::Low);
         s.Chime(0.06, G5 * 2, 0.25, 0.12);
         s.Chime(0.12, E6, 0.2, 0.12);
         s.Room(0.2, 0.8, 0.15);
         return s.Finish();
       }},
      {"PARAZITE_REMOVE_VILLAGE",
       [](const std::string& n) {
         Sfx s(0.8, n);
         s.Thud(0, 90, 0.5);
         s.Pop(0, 240, 0.7);
         s.Noise(0, 0.4, 0.35, 0.002, 0.08, 3500, 400, 0.8, Band::Low);
         s.Chime(0.08, C6, 0.25, 0.15);
         s.Chime(0.15, G6, 0.2, 0.15);
         s.Room(0.2, 0.8, 0.15);
         return s.Finish();
       }},
      {"PORTAL",
       [](const std::string& n) {
         Sfx s(2.8, n);
         for (int k = 0; k < 3; ++k)
           s.Tone(0, 2.3, 110 * (k + 1), 220 * (k + 1) * 1.003, 2.0, 0.25 / (k + 1), 1.2, 0.6, 2.0,
                  1.5, 2.0);
         s.Noise(0, 2.2, 0.3, 1.5, 0.4, 300, 5000, 1.5, Band::Band);
         const double notes[] = {C5, E5, G5, C6, E6};
         for (int i = 0; i < 5; ++i) s.Chime(1.6 + i * 0.09, notes[i], 0.3, 0.3);
         s.Room(0.35, 1.2, 0.5);
         return s.Finish();
       }},
      {"PUSHER",
       [](const std::string& n) {
         Sfx s(0.55, n);
         s.Noise(0, 0.4, 0.4, 0.03, 0.2, 300, 900, 3.0, Band::Band);
         s.Noise(0, 0.4, 2.5, 0.03, 0.2, 700, 1800, 2.0, Band::Band);
         s.Tone(0, 0.4, 70, 90, 0.4, 0.3, 0.03, 0.2, 2.0, 1.5, 0.3);
         s.Knock(0.4, 200, 0.7);
         s.Knock(0.4, 640, 0.4);
         s.Click(0.4, 3000, 1.2);
         s.Room(0.2, 0.8, 0.15);
         return s.Finish();
       }},
      {"RAY", [](const std::string& n) { return RayLoop(n, 1.0); }},
      {"RAY_END",
       [](const std::string& n) {
         Sfx s(0.5, n);
         // The beam collapses: a falling buzz, a resonant sweep down and
         // crackle that dies away, closed by a small zap.
         s.Tone(0, 0.5, 660, 110, 0.4, 0.6, 0.002, 0.15, 1.0, 2.0, 0.2, 0.5);
         s.Noise(0, 0.2, 0.15, 0.001, 0.05, 3000, 500, 1.0, Band::Band);
         s.Noise(0, 0.45, 2.0, 0.002, 0.15, 4000, 300, 5.0, Band::Band);
         s.Tremolo(0, 0.5, 26, 0.4);
         s.Crackle(0, 0.35, 25, 1.2, 2000, 6000, [](double x) { return 1.0 - x; });
         s.Pop(0.36, 900, 0.3);
         s.Room(0.2, 0.8, 0.15);
         return s.Finish();
       }},
      {"RAY_START",
       [](const std::string& n) {
         Sfx s(0.8, n);
         // The beam charges: a rising buzz, a resonant sweep climbing with
         // it, a quickening flutter and crackle that thickens.
         s.Tone(0, 0.8, 110, 660, 0.7, 0.5, 0.3, 0.5, 2.0, 1.5, 1.0, 0.6);
         s.Tone(0, 0.8, 220, 1320, 0.7, 0.15, 0.4, 0.5);
         s.Noise(0, 0.8, 2.0, 0.4, 0.6, 400, 3500, 5.0, Band::Band);
         s.Tremolo(0, 0.8, 21, 0.35);
         s.Crackle(0.1, 0.7, 35, 1.2, 2000, 6000, [](double x) { return 0.3 + 0.7 * x; });
         s.Room(0.2, 0.8, 0.15);
         return s.Finish();
       }},
      {"REDLINE_WARNING",
       [](const std::string& n) {
         Sfx s(2.2, n);
         for (int i = 0; i < 4; ++i) {
           double at = i * 0.55;
           s.Tone(at, 0.25, 523.25, 523.25, 0, 0.45, 0.02, 0.12, 1.0, 1.2, 0.1, 0.4);
           s.Tone(at + 0.25, 0.28, 392.0, 392.0, 0, 0.45, 0.02, 0.12, 1.0, 1.2, 0.1, 0.4);
         }
         s.Room(0.2, 0.8, 0.15);
         return s.Finish();
       }},
      {"RED_LINE",
       [](const std::string& n) {
         // The pile touches the red line: a warm, rising horn.
         Sfx s(0.7, n);
         s.Noise(0, 0.6, 0.5, 0.1, 0.25, 800, 3000, 3.0, Band::Band);
         s.Tone(0, 0.6, 330, 520, 0.5, 0.35, 0.05, 0.3, 1.0, 1.6, 0.4, 0.5);
         s.Room(0.2, 0.8, 0.15);
         return s.Finish();
       }},
      {"SCORE_COUNT",
       [](const std::string& n) {
         // One tick of the counter: a tiny bright coin tap.
         Sfx s(0.07, n);
         s.Click(0, 6000, 0.2);
         s.Struck(0, 2637, 0.6, kCoin, 0.8, 0.15);
         return s.Finish();
       }},
      {"SLIDE_IN",
       [](const std::string& n) {
         // A panel swings in: a rising whoosh of air that lands with a
         // soft wooden knock.
         Sfx s(0.45, n);
         s.Whoosh(0, 0.36, 1.0, 600, 3200, 2.2);
         s.Struck(0.34, 520, 0.35, kWood, 1.0);
         s.Click(0.34, 4000, 0.12);
         s.Room(0.2, 0.7, 0.12);
         return s.Finish();
       }},
      {"SLIDE_OUT",
       [](const std::string& n) {
         // A panel swings away: the whoosh falls.
         Sfx s(0.4, n);
         s.Click(0, 3500, 0.1);
         s.Whoosh(0, 0.36, 1.0, 3200, 600, 2.2);
         s.Room(0.2, 0.7, 0.12);
         return s.Finish();
       }},
      {"THERMOMETER",
       [](const std::string& n) {
         // The jar fills: bubbles rise and a bell says it is full.
         Sfx s(1.1, n);
         for (int i = 0; i < 10; ++i) s.Pop(i * 0.075, 420 * std::pow(1.11, i), 0.5);
         s.Struck(0.8, C6, 0.45, kGlass, 1.0, 0.6);
         s.Struck(0.8, C5, 0.25, kBar, 1.0, 0.6);
         s.Room(0.25, 0.8, 0.2);
         return s.Finish();
       }},
      {"TROLLEY_OUT",
       [](const std::string& n) {
         // A trolley rolls off: iron wheels clank over the rail joints, the
         // rail hums and an axle squeaks.
         Sfx s(0.9, n);
         s.Noise(0, 0.85, 1.6, 0.08, 0.4, 800, 1400, 1.5, Band::Band);
         for (int i = 0; i < 6; ++i) {
           double at = 0.04 + i * 0.125;
           double g = 1.0 - 0.1 * i;
           s.Click(at, 3000, 0.3 * g);
           s.Struck(at, 520, 0.4 * g, kIron, 1.0, 0.5);
           s.Struck(at + 0.035, 610, 0.28 * g, kIron, 1.0, 0.4);
         }
         s.Tone(0.1, 0.35, 1800, 2150, 0.3, 0.1, 0.05, 0.12, 1.01, 1.0, 0.3);
         s.Room(0.2, 0.8, 0.15);
         return s.Finish();
       }},
      {"TROPHY",
       [](const std::string& n) {
         // A trophy: a fanfare of glass and marimba on a rising chord, a
         // warm low bar under it and a long shimmer.
         Sfx s(1.4, n);
         const double notes[] = {G5, C6, E6, G6};
         for (int i = 0; i < 4; ++i) {
           s.Struck(i * 0.09, notes[i], 0.4, kGlass, 1.1, 1.0);
           s.Struck(i * 0.09, notes[i], 0.3, kBar, 1.0, 1.0);
         }
         s.Struck(0.36, C5, 0.3, kBar, 1.0, 1.5);
         s.Noise(0.1, 0.9, 0.15, 0.1, 0.3, 9000, 7000, 1.0, Band::High);
         s.Room(0.4, 1.2, 0.5);
         return s.Finish();
       }},
  };
  return r;
}

// A look-ahead limiter: the gain reaches what the loudest peak needs 2 ms
// before it and recovers with a 40 ms time constant, so that no sample
// passes `ceiling` and the shape of the sound is kept.
void Limit(std::vector<float>& s, double ceiling) {
  const size_t n = s.size();
  if (n == 0) return;
  std::vector<double> g(n);
  for (size_t i = 0; i < n; ++i) {
    double a = std::fabs(s[i]);
    g[i] = a > ceiling ? ceiling / a : 1.0;
  }
  const double attack_step = 1.0 / (0.002 * kRate);
  for (size_t i = n - 1; i-- > 0;) g[i] = std::min(g[i], g[i + 1] + attack_step);
  const double release = 1.0 - std::exp(-1.0 / (0.04 * kRate));
  for (size_t i = 1; i < n; ++i) g[i] = std::min(g[i], g[i - 1] + (1.0 - g[i - 1]) * release);
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<float>(s[i] * g[i]);
}

// Brings the loudest 50 ms RMS to `target` dBFS with peaks at most at
// -1 dBFS. A loop is saturated softly instead of limited (a limiter would
// mark its seam).
void MatchLoudness(std::vector<float>& s, double target, bool loop) {
  const double ceiling = DbToGain(-1.0);
  for (int pass = 0; pass < 8; ++pass) {
    double level = MaxRmsDb(s, 1, kRate);
    if (level <= -100.0) return;
    double gain = DbToGain(target - level);
    if (std::fabs(target - level) < 0.02 && Peak(s) <= ceiling) return;
    for (float& v : s) v = static_cast<float>(v * gain);
    if (Peak(s) <= ceiling) return;
    if (loop) {
      // Bent sample by sample, so the loop's seam stays as smooth as it was.
      for (float& v : s) v = static_cast<float>(ceiling * std::tanh(v / ceiling));
      continue;
    }
    Limit(s, ceiling);
  }
}

}  // namespace

const std::vector<SoundDef>& SoundList() {
  static const std::vector<SoundDef> list = [] {
    std::vector<SoundDef> l;
    for (const auto& [id, recipe] : Recipes()) l.push_back({id, id == "RAY"});
    return l;
  }();
  return list;
}

std::vector<float> RenderSound(const std::string& id) {
  auto it = Recipes().find(id);
  auto family = SoundFamilies().find(id);
  if (it == Recipes().end() || family == SoundFamilies().end()) return {};
  std::vector<float> s = it->second("SOUND_" + id);
  MatchLoudness(s, FamilyTargetRmsDb(family->second), id == "RAY");
  return s;
}

std::string SoundFileName(const std::string& id) {
  std::string s;
  for (unsigned char c : id) s += static_cast<char>(std::tolower(c));
  return s + ".wav";
}

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int rate) {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  u32(36 + data);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * 2));
  u16(2);
  u16(16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  u32(data);
  for (float v : samples) {
    long q = std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0);
    u16(static_cast<uint16_t>(static_cast<int16_t>(q)));
  }
  return out;
}

}  // namespace velmora::datagen
