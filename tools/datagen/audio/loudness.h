// Loudness of interleaved float audio, all on the K-weighted signal:
// - integrated loudness (LUFS) for the music: 400 ms blocks with 75 %
//   overlap, absolute gate at -70 LUFS and relative gate at -10 LU;
// - the loudest window level for the sound effects: the mean square over a
//   sliding window (400 ms "momentary", 3 s "short-term");
// - the share of a sound's energy above a frequency (from its spectrum).
// Header-only so that the tests measure with the same code.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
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

// The K-weighted signal summed over channels as energy: one value per frame,
// the sum of the squared weighted samples of all channels.
inline std::vector<double> KWeightedEnergy(const std::vector<float>& interleaved, int channels, int rate) {
  std::vector<double> e;
  if (channels <= 0) return e;
  const size_t frames = interleaved.size() / channels;
  e.assign(frames, 0.0);
  for (int c = 0; c < channels; ++c) {
    Biquad shelf = KShelf(rate), hp = KHighPass(rate);
    for (size_t i = 0; i < frames; ++i) {
      double y = hp.Process(shelf.Process(interleaved[i * channels + c]));
      e[i] += y * y;
    }
  }
  return e;
}

inline double EnergyToLufs(double mean_square) {
  return mean_square > 0 ? -0.691 + 10.0 * std::log10(mean_square) : -100.0;
}

// The loudest level (LUFS) of a window of `window` seconds slid over the
// sound in steps of `step` seconds. A window reaching past the end counts
// the missing part as silence, so a 50 ms click is measured as 50 ms of
// sound in the window, the way a listener hears it against a longer sound.
// -100 for silence or empty input.
inline double MaxWindowLoudness(const std::vector<float>& interleaved, int channels, int rate, double window,
                                double step) {
  std::vector<double> e = KWeightedEnergy(interleaved, channels, rate);
  if (e.empty() || rate <= 0 || window <= 0) return -100.0;
  const size_t win = std::max<size_t>(1, static_cast<size_t>(window * rate + 0.5));
  const size_t hop = std::max<size_t>(1, static_cast<size_t>(step * rate + 0.5));
  std::vector<double> prefix(e.size() + 1, 0.0);
  for (size_t i = 0; i < e.size(); ++i) prefix[i + 1] = prefix[i] + e[i];
  double best = 0;
  for (size_t start = 0;; start += hop) {
    const size_t end = std::min(e.size(), start + win);
    best = std::max(best, (prefix[end] - prefix[start]) / static_cast<double>(win));
    if (end == e.size()) break;
  }
  return EnergyToLufs(best);
}

// The loudest 400 ms window ("momentary" level), stepped by 10 ms: the
// level the sound effects are matched on.
inline double MaxMomentaryLoudness(const std::vector<float>& interleaved, int channels, int rate) {
  return MaxWindowLoudness(interleaved, channels, rate, 0.4, 0.01);
}

// The loudest 3 s window ("short-term" level), stepped by 100 ms.
inline double MaxShortTermLoudness(const std::vector<float>& interleaved, int channels, int rate) {
  return MaxWindowLoudness(interleaved, channels, rate, 3.0, 0.1);
}

// In-place radix-2 FFT of a power-of-two length.
inline void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  const double pi = 3.14159265358979323846;
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w(std::cos(-2 * pi / len), std::sin(-2 * pi / len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk(1.0, 0.0);
      for (size_t k = 0; k < len / 2; ++k) {
        std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        wk *= w;
      }
    }
  }
}

// The share (0..1) of a mono signal's energy at or above `hz`, from its
// spectrum (the whole signal, zero-padded to a power of two). 0 for silence.
inline double EnergyShareAbove(const std::vector<float>& mono, int rate, double hz) {
  if (mono.empty() || rate <= 0) return 0.0;
  size_t n = 1;
  while (n < mono.size()) n <<= 1;
  std::vector<std::complex<double>> a(n);
  for (size_t i = 0; i < mono.size(); ++i) a[i] = mono[i];
  Fft(a);
  // Bins 0..n/2 (the upper half mirrors them for a real signal).
  double total = 0, high = 0;
  for (size_t k = 0; k <= n / 2; ++k) {
    const double weight = (k == 0 || k == n / 2) ? 1.0 : 2.0;
    const double p = std::norm(a[k]) * weight;
    total += p;
    if (static_cast<double>(k) * rate / n >= hz) high += p;
  }
  return total > 0 ? high / total : 0.0;
}

// The loudest RMS level (dBFS, a full-scale square wave is 0) of a window of
// `window` seconds (default 50 ms) stepped by `step` over interleaved
// audio, all channels together; -100 for silence. A window reaching past
// the end counts the missing part as silence.
inline double MaxRmsDb(const std::vector<float>& interleaved, int channels, int rate, double window = 0.05,
                       double step = 0.005) {
  if (channels <= 0 || rate <= 0 || interleaved.empty()) return -100.0;
  const size_t frames = interleaved.size() / channels;
  std::vector<double> prefix(frames + 1, 0.0);
  for (size_t i = 0; i < frames; ++i) {
    double e = 0;
    for (int c = 0; c < channels; ++c) e += double(interleaved[i * channels + c]) * interleaved[i * channels + c];
    prefix[i + 1] = prefix[i] + e / channels;
  }
  const size_t win = std::max<size_t>(1, static_cast<size_t>(window * rate + 0.5));
  const size_t hop = std::max<size_t>(1, static_cast<size_t>(step * rate + 0.5));
  double best = 0;
  for (size_t start = 0;; start += hop) {
    const size_t end = std::min(frames, start + win);
    best = std::max(best, (prefix[end] - prefix[start]) / static_cast<double>(win));
    if (end == frames) break;
  }
  return best > 0 ? 10.0 * std::log10(best) : -100.0;
}

// The shares (0..1) of a mono signal's energy below `low_hz` and at or
// above `high_hz`, from Hann-windowed 4096-point spectra with half overlap
// (cheap for minutes of music). Zeros for silence.
struct BandShare {
  double below = 0, above = 0;
};
inline BandShare BandShares(const std::vector<float>& mono, int rate, double low_hz, double high_hz) {
  BandShare out;
  if (mono.empty() || rate <= 0) return out;
  const size_t n = 4096, hop = n / 2;
  const double pi = 3.14159265358979323846;
  std::vector<double> win(n);
  for (size_t i = 0; i < n; ++i) win[i] = 0.5 - 0.5 * std::cos(2 * pi * i / n);
  double total = 0, low = 0, high = 0;
  std::vector<std::complex<double>> a(n);
  for (size_t start = 0; start < mono.size(); start += hop) {
    for (size_t i = 0; i < n; ++i) a[i] = start + i < mono.size() ? mono[start + i] * win[i] : 0.0;
    Fft(a);
    for (size_t k = 0; k <= n / 2; ++k) {
      const double p = std::norm(a[k]) * ((k == 0 || k == n / 2) ? 1.0 : 2.0);
      const double hz = static_cast<double>(k) * rate / n;
      total += p;
      if (hz < low_hz) low += p;
      if (hz >= high_hz) high += p;
    }
  }
  if (total > 0) {
    out.below = low / total;
    out.above = high / total;
  }
  return out;
}

// The mono sum (mean of the channels) of interleaved audio.
inline std::vector<float> ToMono(const std::vector<float>& interleaved, int channels) {
  if (channels <= 1) return interleaved;
  std::vector<float> m(interleaved.size() / channels);
  for (size_t i = 0; i < m.size(); ++i) {
    double v = 0;
    for (int c = 0; c < channels; ++c) v += interleaved[i * channels + c];
    m[i] = static_cast<float>(v / channels);
  }
  return m;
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
