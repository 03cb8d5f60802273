// Measures of the generated sounds and music, and the sound sheet that
// shows them all.
#pragma once

#include <string>
#include <vector>

namespace velmora::datagen {

struct SoundFigures {
  double seconds = 0;
  double peak_db = -100;          // dBFS
  double integrated_lufs = -100;  // the music's loudness
  double momentary_lufs = -100;   // the loudest 400 ms, K-weighted
  double rms50_db = -100;         // the loudest 50 ms RMS, dBFS
  double below500 = 0;            // share of the energy below 500 Hz
  double above2k = 0;             // share at or above 2 kHz
};

// Measures interleaved samples at 44.1 kHz.
SoundFigures MeasureSound(const std::vector<float>& interleaved, int channels);

// Prints a table of the figures of WAV (16 bit) and Ogg Vorbis files at
// 44.1 kHz, with the count of samples at full scale; 1 when one cannot be
// read.
int MeasureFiles(const std::vector<std::string>& files);

// Renders every sound and track and writes DIR/README.md (the tables),
// DIR/sounds.png and DIR/music.png (spectrograms). False when a file cannot
// be written.
bool WriteSoundSheet(const std::string& dir, int jobs);

}  // namespace velmora::datagen
