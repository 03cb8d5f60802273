// Small building blocks for synthesized sound: a seeded random source, a
// sine table, envelopes and filters. Header-only so that the tests can use
// the same code the generator does.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora::datagen::synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// xorshift32: the same numbers on every machine and every run.
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // Uniform in [0, 1).
  double Uniform() { return (Next() >> 8) * (1.0 / 16777216.0); }
  // Uniform in [-1, 1).
  double Bipolar() { return Uniform() * 2.0 - 1.0; }
  // Integer in [0, n - 1]; 0 when n <= 0.
  int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint32_t>(n)) : 0; }

 private:
  uint32_t s_;
};

// A stable seed from a name (FNV-1a).
inline uint32_t SeedOf(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// Sine by table lookup with linear interpolation; phase in cycles.
class SineTable {
 public:
  static const SineTable& Get() {
    static const SineTable t;
    return t;
  }
  float At(double phase) const {
    double p = phase - std::floor(phase);
    double x = p * kSize;
    int i = static_cast<int>(x);
    float f = static_cast<float>(x - i);
    return table_[i] + (table_[i + 1] - table_[i]) * f;
  }

 private:
  static constexpr int kSize = 8192;
  SineTable() : table_(kSize + 1) {
    for (int i = 0; i <= kSize; ++i) table_[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
  }
  std::vector<float> table_;
};

inline float Sine(double phase) { return SineTable::Get().At(phase); }

// One period of a fixed mix of harmonics, looked up like the sine table:
// a note with several partials then costs one lookup per sample.
class WaveTable {
 public:
  struct Partial {
    int harmonic;
    double amp, phase;  // phase in cycles
  };
  explicit WaveTable(const std::vector<Partial>& partials) : table_(kSize + 1) {
    for (int i = 0; i <= kSize; ++i) {
      double v = 0;
      for (const Partial& p : partials) v += p.amp * std::sin(kTwoPi * (p.harmonic * double(i) / kSize + p.phase));
      table_[i] = static_cast<float>(v);
    }
  }
  float At(double phase) const {
    double p = phase - std::floor(phase);
    double x = p * kSize;
    int i = static_cast<int>(x);
    float f = static_cast<float>(x - i);
    return table_[i] + (table_[i + 1] - table_[i]) * f;
  }

 private:
  static constexpr int kSize = 4096;
  std::vector<float> table_;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Attack (linear) then exponential decay with time constant `decay` (s).
inline double AttackDecay(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Attack, hold at 1 until `length`, then a release of time constant `release`.
inline double AttackRelease(double t, double attack, double length, double release) {
  if (t < 0) return 0;
  double a = t < attack ? t / attack : 1.0;
  if (t > length) a *= std::exp(-(t - length) / release);
  return a;
}

// Linear interpolation of a value over [0, 1], clamped.
inline double Lerp(double a, double b, double x) { return a + (b - a) * std::clamp(x, 0.0, 1.0); }

// Exponential glide from f0 to f1 over `time` seconds, then held at f1.
inline double Glide(double f0, double f1, double t, double time) {
  if (time <= 0 || t >= time) return f1;
  return f0 * std::pow(f1 / f0, std::max(0.0, t) / time);
}

// State-variable filter (trapezoidal form): low, band and high outputs from
// one update; stable for any cutoff below Nyquist.
class Svf {
 public:
  void Set(double cutoff, double q) {
    cutoff = std::clamp(cutoff, 10.0, kRate * 0.45);
    g_ = std::tan(kPi * cutoff / kRate);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
  }
  void Process(double x) {
    double v3 = x - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    low = v2;
    band = v1;
    high = x - k_ * v1 - v2;
  }
  double low = 0, band = 0, high = 0;

 private:
  double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// One-pole high-pass (removes DC and rumble).
class HighPass1 {
 public:
  explicit HighPass1(double cutoff) : a_(std::exp(-kTwoPi * cutoff / kRate)) {}
  double Process(double x) {
    double y = a_ * (y_ + x - x_);
    x_ = x;
    y_ = y;
    return y;
  }

 private:
  double a_, x_ = 0, y_ = 0;
};

// Peak of a signal (absolute).
inline double Peak(const std::vector<float>& s) {
  double p = 0;
  for (float v : s) p = std::max(p, static_cast<double>(std::fabs(v)));
  return p;
}

inline double Rms(const std::vector<float>& s) {
  if (s.empty()) return 0;
  double acc = 0;
  for (float v : s) acc += static_cast<double>(v) * v;
  return std::sqrt(acc / s.size());
}

}  // namespace velmora::datagen::synth
