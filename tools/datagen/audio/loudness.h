// Integrated loudness (LUFS) of interleaved float audio: K-weighting, 400 ms
// blocks with 75 % overlap, absolute gate at -70 LUFS and relative gate at
// -10 LU. Header-only so that the tests measure with the same code.
#pragma once

#include <cmath>
#include <vector>

namespace velmora::datagen::synth {

class Biquad {
 public:
  Biquad(double b0, double b1, double b2, double a1, double a2)
      : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}
  double Process(double x) {
    double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  double b0_, b1_, b2_, a1_, a2_, z1_ = 0, z2_ = 0;
};

// The two K-weighting stages (a high shelf around 1.7 kHz and a high-pass
// around 38 Hz) designed for the given sample rate.
inline Biquad KShelf(double rate) {
  const double pi = 3.14159265358979323846;
  double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
  double k = std::tan(pi * f0 / rate);
  double vh = std::pow(10.0, gain_db / 20.0);
  double vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1.0 + k / q + k * k;
  return Biquad((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0);
}

inline Biquad KHighPass(double rate) {
  const double pi = 3.14159265358979323846;
  double f0 = 38.13547087602444, q = 0.5003270373238773;
  double k = std::tan(pi * f0 / rate);
  double a0 = 1.0 + k / q + k * k;
  return Biquad(1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0);
}

// Integrated loudness in LUFS; -70 or below for silence.
inline double IntegratedLoudness(const std::vector<float>& interleaved, int channels, int rate) {
  if (channels <= 0 || interleaved.empty()) return -100.0;
  size_t frames = interleaved.size() / channels;
  size_t hop = static_cast<size_t>(rate) / 10;  // 100 ms: 400 ms blocks overlap by 75 %
  size_t hops = frames / hop;
  std::vector<double> hop_energy(hops, 0.0);
  for (int c = 0; c < channels; ++c) {
    Biquad shelf = KShelf(rate), hp = KHighPass(rate);
    for (size_t i = 0; i < hops * hop; ++i) {
      double y = hp.Process(shelf.Process(interleaved[i * channels + c]));
      hop_energy[i / hop] += y * y;
    }
  }
  std::vector<double> blocks;
  for (size_t h = 0; h + 4 <= hops; ++h) {
    double e = (hop_energy[h] + hop_energy[h + 1] + hop_energy[h + 2] + hop_energy[h + 3]) / (4.0 * hop);
    blocks.push_back(e);
  }
  auto lufs = [](double e) { return e > 0 ? -0.691 + 10.0 * std::log10(e) : -100.0; };
  auto gated_mean = [&](double gate) {
    double sum = 0;
    int n = 0;
    for (double e : blocks)
      if (lufs(e) > gate) {
        sum += e;
        ++n;
      }
    return n ? sum / n : 0.0;
  };
  double abs_mean = gated_mean(-70.0);
  if (abs_mean <= 0) return -100.0;
  return lufs(gated_mean(lufs(abs_mean) - 10.0));
}

}  // namespace velmora::datagen::synth
