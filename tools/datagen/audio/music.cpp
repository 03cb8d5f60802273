// Music: each track is written as a list of notes (chord progressions,
// melodies built from short motifs fitted to the chords, bass, broken
// chords, pads and light percussion), then rendered by small instruments
// into a stereo buffer. Looping tracks are rendered circularly: a note that
// rings past the end continues at the start, and the reverb runs over the
// loop twice so that its tail at the start is the one of the end. The mix is
// brought to about -14 LUFS and its peaks are kept under -1 dBFS.
#include "audio/music.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

#include "audio/loudness.h"
#include "audio/synth.h"

namespace velmora::datagen {

namespace {

using namespace synth;

// The instruments Voice can render. Kick, Snare, Hat, Shaker, Wood, Tambourine, Ride and Crash
// ignore the note's pitch, which is why the drum parts pass 0 for it.
enum class Inst {
  Pluck, Marimba, Pad, Bass, Lead, Bell, Brass, Kick, Snare, Hat, Shaker, Wood,
  Flute, Whistle, Saw, Celesta, Tambourine, Ride, Crash, Harp
};

// One note event; beat and len are in beats, so the same list renders at the song's tempo.
struct Note {
  double beat;  // start, in beats from the start of the track
  double len;   // in beats
  int midi;
  double vel;   // 0..1
  Inst inst;
  double pan;   // -1 left .. 1 right
};

// A whole track as data: Render turns bars and bpm into the loop length and mixes the notes into
// it.
struct Song {
  double bpm = 100;
  int bars = 32;
  // A looping song wraps notes, reverb and tone filters round its end; otherwise `tail` seconds
  // are added after the last bar.
  bool loop = true;
  double tail = 0;      // seconds of ring-out after the last bar (non-looping)
  double reverb = 0.25; // wet level
  // Tone of the whole mix: a high shelf from 2.5 kHz (the air) and a low
  // shelf under 200 Hz (the boom), in dB.
  double air_db = 0, low_db = 0;
  std::vector<Note> notes;
};

// ---------------------------------------------------------------- harmony

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
// Natural minor; Key::Midi indexes either table with a degree folded into 0..6.
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// Division rounded toward minus infinity, so degrees below the root land in the octave beneath:
// FloorDiv(-1, 7) is -1, where plain -1 / 7 would give 0.
int FloorDiv(int a, int b) { return (a >= 0) ? a / b : -((-a + b - 1) / b); }

struct Key {
  int root;          // MIDI note of degree 0 in the melody's octave
  const int* scale;  // seven semitone offsets
  // MIDI note of a diatonic degree index (0 = root, 7 = root an octave up).
  int Midi(int degree) const {
    // Example in F major (root 65): degree -1 gives oct -1 and scale[6] = 11, so 65 - 12 + 11 =
    // 64; degree 9 gives 65 + 12 + 4 = 81.
    int oct = FloorDiv(degree, 7);
    return root + 12 * oct + scale[degree - 7 * oct];
  }
  // Chord tones (root, third, fifth) of the chord on `chord`, as MIDI notes
  // placed inside [lo, lo + 12).
  std::vector<int> ChordIn(int chord, int lo) const {
    std::vector<int> out;
    // Stacked thirds: degrees chord, chord + 2 and chord + 4, each folded by octaves into the
    // window. In F major with lo 55, chord 4 gives 72, 76 and 79, folded to 60, 64 and 55,
    // returned sorted as 55, 60, 64.
    for (int k : {0, 2, 4}) {
      int m = Midi(chord + k);
      while (m < lo) m += 12;
      while (m >= lo + 12) m -= 12;
      out.push_back(m);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  // Only the chord's root, folded into [lo, lo + 12) the same way.
  int RootIn(int chord, int lo) const {
    int m = Midi(chord);
    while (m < lo) m += 12;
    while (m >= lo + 12) m -= 12;
    return m;
  }
};

// True when the degree is the root, third or fifth of the chord in any octave; the double modulo
// keeps negative differences in 0..6, e.g. degree -1 over chord 4 gives ((-5 % 7) + 7) % 7 = 2, a
// third.
bool IsChordTone(int degree, int chord) {
  int d = ((degree - chord) % 7 + 7) % 7;
  return d == 0 || d == 2 || d == 4;
}

// ---------------------------------------------------------------- melody

struct Motif {
  std::vector<double> rhythm;  // note lengths in beats, summing to 8 (two bars)
  std::vector<int> steps;      // diatonic step taken before each note
};

// Picks one one-bar rhythm from the bank for each of the two bars (every pattern sums to four
// beats, so the motif always spans eight), then a diatonic step for each note. The first step is
// forced to 0 so the motif starts on the previous note's degree; later steps keep the size drawn
// from kSteps and take their sign from `dir`, which flips whenever Below(4) returns 0.
Motif MakeMotif(Rng& rng, bool busy) {
  static const std::vector<std::vector<double>> kBusy = {
      {1, 0.5, 0.5, 1, 1}, {0.5, 0.5, 1, 0.5, 0.5, 1}, {1.5, 0.5, 1, 1},
      {0.5, 0.5, 0.5, 0.5, 2}, {1, 1, 0.5, 0.5, 1}, {0.5, 1, 0.5, 2}};
  static const std::vector<std::vector<double>> kCalm = {
      {2, 1, 1}, {1, 1, 2}, {3, 1}, {1.5, 0.5, 2}, {1, 1, 1, 1}, {2, 2}};
  const auto& bank = busy ? kBusy : kCalm;
  Motif m;
  for (int bar = 0; bar < 2; ++bar) {
    const auto& r = bank[rng.Below(static_cast<int>(bank.size()))];
    m.rhythm.insert(m.rhythm.end(), r.begin(), r.end());
  }
  // Small steps are listed more than once, so they are drawn more often than leaps of three or
  // four degrees.
  static const int kSteps[] = {1, -1, 2, -2, 1, -1, 0, 3, -3, 1, -1, 4};
  int dir = rng.Below(2) ? 1 : -1;
  for (size_t i = 0; i < m.rhythm.size(); ++i) {
    int s = kSteps[rng.Below(12)];
    // Melodies mostly move in one direction for a while, then turn.
    if (rng.Below(4) == 0) dir = -dir;
    m.steps.push_back(i == 0 ? 0 : std::abs(s) * dir);
  }
  return m;
}

// How one melodic part is played: lo and hi bound the degrees PlayMotif may choose, and vel and
// pan go into every note.
struct MelodyVoice {
  Key key;
  int lo, hi;  // degree range
  Inst inst;
  double vel;
  double pan;
  int octave_double = 0;  // also play an octave up on this instrument when set
  Inst double_inst = Inst::Marimba;
};

// Plays a motif over two bars starting at `bar`, fitting strong beats to the
// chords; returns the last degree. With `cadence` the second bar ends in a
// long chord root.
int PlayMotif(Song& song, const MelodyVoice& v, const Motif& m, int bar,
              const std::vector<int>& chords, int prev, bool cadence, Rng& rng) {
  double pos = 0;
  for (size_t i = 0; i < m.rhythm.size(); ++i) {
    double len = m.rhythm[i];
    // Every one-bar rhythm sums to four beats, so the first note of the second bar starts exactly
    // at pos 4 and the cadence replaces that whole bar.
    if (cadence && pos >= 4) {
      // The second bar holds one long note on the chord's root or third.
      int chord = chords[(bar + 1) % chords.size()];
      // Among the degrees in range, the root or third (difference 0 or 2 mod 7) nearest the
      // previous note wins; when none exists the previous degree is kept.
      int best = prev, dist = 99;
      for (int d = v.lo; d <= v.hi; ++d)
        if ((((d - chord) % 7 + 7) % 7 == 0 || ((d - chord) % 7 + 7) % 7 == 2) &&
            std::abs(d - prev) < dist) {
          dist = std::abs(d - prev);
          best = d;
        }
      // The held note ends half a beat before the motif does: from pos 4 it lasts 3.5 beats.
      len = 8 - pos - 0.5;
      song.notes.push_back({bar * 4.0 + pos, len, v.key.Midi(best), v.vel, v.inst, v.pan});
      return best;
    }
    // Chords are indexed by absolute bar modulo the chord list, which lines up with the phrase
    // since each phrase starts on a multiple of eight bars: bar 10 at pos 5 reads chords[(10 + 1)
    // % 8], that is chords[3].
    int chord = chords[(bar + static_cast<int>(pos) / 4) % chords.size()];
    int d = prev + m.steps[i];
    // A step that leaves the range is mirrored first, and the clamp catches a mirrored step that
    // still leaves it.
    if (d > v.hi || d < v.lo) d = prev - m.steps[i];
    d = std::clamp(d, v.lo, v.hi);
    // Strong positions are the first and third beats of each bar (pos 0, 2, 4, 6); rhythm values
    // are multiples of 0.5, so the exact comparison holds.
    bool strong = std::fmod(pos, 2.0) == 0.0;
    if (strong && !IsChordTone(d, chord)) {
      // Move to the nearest chord tone, towards the step's direction first.
      int up = d, down = d;
      while (!IsChordTone(up, chord)) ++up;
      while (!IsChordTone(down, chord)) --down;
      // Takes the upper chord tone when it is no farther than the lower one and still within hi,
      // or when the lower one falls under lo. Degree 1 over chord 0 finds up 2 and down 0 at equal
      // distance, so 2 is chosen if hi allows.
      d = (up - d <= d - down && up <= v.hi) || down < v.lo ? up : down;
    }
    // Off-beat notes are played at 82 % of the voice's velocity, with a small random variation on
    // top.
    double vel = v.vel * (strong ? 1.0 : 0.82) * (0.95 + 0.1 * rng.Uniform());
    // Notes are shortened to leave a gap before the next one: a half-beat note sounds for 0.45
    // beats, a two-beat note for 1.9.
    double play = len * (len <= 0.5 ? 0.9 : 0.95);
    song.notes.push_back({bar * 4.0 + pos, play, v.key.Midi(d), vel, v.inst, v.pan});
    // The optional double is an octave up at 35 % velocity, on the opposite side of the stereo
    // field shifted a further 0.2 left.
    if (v.octave_double)
      song.notes.push_back({bar * 4.0 + pos, play, v.key.Midi(d) + 12, vel * 0.35, v.double_inst,
                            -v.pan - 0.2});
    prev = d;
    pos += len;
  }
  return prev;
}

// An eight-bar phrase: a a' b cadence.
int PlayPhrase(Song& song, const MelodyVoice& v, const Motif& a, const Motif& b, int bar,
               const std::vector<int>& chords, int prev, Rng& rng) {
  // Motif a is stated twice, b once, and a again closing on the cadence; `prev` carries the last
  // degree through, so each motif continues from where the one before ended.
  prev = PlayMotif(song, v, a, bar, chords, prev, false, rng);
  prev = PlayMotif(song, v, a, bar + 2, chords, prev, false, rng);
  prev = PlayMotif(song, v, b, bar + 4, chords, prev, false, rng);
  return PlayMotif(song, v, a, bar + 6, chords, prev, true, rng);
}

// ---------------------------------------------------------------- accompaniment

// One chord per bar for eight bars starting at `bar`.
void Pad(Song& song, const Key& key, const std::vector<int>& chords, int bar, double vel) {
  // Each chord's three tones sit in the octave starting ten semitones under the key root (55..66
  // for root 65) and last the whole bar.
  for (size_t i = 0; i < chords.size(); ++i)
    for (int m : key.ChordIn(chords[i], key.root - 10))
      song.notes.push_back({(bar + i) * 4.0, 4.0, m, vel, Inst::Pad, 0});
}

enum class BassStyle { Whole, Half, Bounce, RootFifth };

void Bass(Song& song, const Key& key, const std::vector<int>& chords, int bar, double vel,
          BassStyle style) {
  for (size_t i = 0; i < chords.size(); ++i) {
    double b = (bar + i) * 4.0;
    // The bass window is [root - 31, root - 19): for root 65 that is 34..45.
    int r = key.RootIn(chords[i], key.root - 31);
    int fifth = key.RootIn(chords[i] + 4, key.root - 31);
    // The fifth is kept above the root, so it is never the lower note of a bar.
    if (fifth < r) fifth += 12;
    switch (style) {
      case BassStyle::Whole:
        song.notes.push_back({b, 3.9, r, vel, Inst::Bass, 0});
        break;
      case BassStyle::Half:
        song.notes.push_back({b, 1.9, r, vel, Inst::Bass, 0});
        // Half: root on beat one, and on beat three the fifth in odd bars and the root again in
        // even ones.
        song.notes.push_back({b + 2, 1.9, i % 2 ? fifth : r, vel * 0.9, Inst::Bass, 0});
        break;
      case BassStyle::RootFifth:
        song.notes.push_back({b, 1.4, r, vel, Inst::Bass, 0});
        song.notes.push_back({b + 1.5, 0.45, r, vel * 0.8, Inst::Bass, 0});
        song.notes.push_back({b + 2, 1.9, fifth, vel * 0.9, Inst::Bass, 0});
        break;
      case BassStyle::Bounce:
        // Bounce: eighth notes alternating between the root and its octave, the upper ones softer.
        for (int k = 0; k < 8; ++k)
          song.notes.push_back({b + k * 0.5, 0.4, (k % 2) ? r + 12 : r, vel * (k % 2 ? 0.75 : 1.0),
                                Inst::Bass, 0});
        break;
    }
  }
}

enum class ArpStyle { Eighths, Quarters, Offbeat };

void Arp(Song& song, const Key& key, const std::vector<int>& chords, int bar, double vel, Inst inst,
         double pan, ArpStyle style, int shift = 0) {
  // Index pattern over the four tones (three chord tones and the root an octave up): up, then back
  // down, ending on the second tone.
  static const int kOrder[8] = {0, 1, 2, 3, 2, 1, 0, 1};
  for (size_t i = 0; i < chords.size(); ++i) {
    // The window starts five semitones under the key root; shift 12 moves the whole arpeggio an
    // octave higher.
    std::vector<int> tones = key.ChordIn(chords[i], key.root - 5 + shift);
    tones.push_back(tones[0] + 12);
    double b = (bar + i) * 4.0;
    switch (style) {
      case ArpStyle::Eighths:
        for (int k = 0; k < 8; ++k)
          song.notes.push_back({b + k * 0.5, 0.5, tones[kOrder[k]], vel * (k % 2 ? 0.8 : 1.0), inst, pan});
        break;
      case ArpStyle::Quarters:
        for (int k = 0; k < 4; ++k)
          song.notes.push_back({b + k, 1.0, tones[kOrder[k]], vel, inst, pan});
        break;
      case ArpStyle::Offbeat:
        // Offbeat: the three chord tones together on each "and" of the bar, spread across the
        // stereo field by 0.15 per voice around `pan`.
        for (int k = 0; k < 4; ++k)
          for (int t = 0; t < 3; ++t)
            song.notes.push_back({b + k + 0.5, 0.3, tones[t], vel * 0.7, inst, pan + 0.15 * (t - 1)});
        break;
    }
  }
}

enum class Beat { None, Shaker, Light, Drive, Travel, Gentle };

// Writes `bars` bars of one pattern from `bar` on. Each hit uses midi 0, and its length has no
// effect, since Voice gives every drum instrument a fixed duration.
void Drums(Song& song, int bar, int bars, Beat beat, double vel) {
  for (int i = 0; i < bars; ++i) {
    double b = (bar + i) * 4.0;
    switch (beat) {
      case Beat::None:
        break;
      case Beat::Shaker:
        for (int k = 0; k < 8; ++k)
          song.notes.push_back({b + k * 0.5, 0.2, 0, vel * (k % 2 ? 0.5 : 0.8), Inst::Shaker, -0.3});
        for (int k = 0; k < 4; ++k) song.notes.push_back({b + k + 0.5, 0.2, 0, vel * 0.55, Inst::Hat, 0.35});
        break;
      case Beat::Gentle:
        // Brushes: a soft kick, shaker in eighths, a light ride and rim.
        song.notes.push_back({b, 0.5, 0, vel * 0.7, Inst::Kick, 0});
        for (int k = 0; k < 8; ++k)
          song.notes.push_back({b + k * 0.5, 0.2, 0, vel * (k % 2 ? 0.5 : 0.75), Inst::Shaker, -0.3});
        for (int k = 0; k < 4; ++k) song.notes.push_back({b + k, 0.5, 0, vel * 0.45, Inst::Ride, 0.3});
        song.notes.push_back({b + 3, 0.2, 0, vel * 0.5, Inst::Wood, 0.35});
        break;
      case Beat::Travel:
        // A walking beat: kick on one and three, tambourine on two and
        // four, hats in eighths.
        song.notes.push_back({b, 0.5, 0, vel, Inst::Kick, 0});
        song.notes.push_back({b + 2, 0.5, 0, vel * 0.85, Inst::Kick, 0});
        song.notes.push_back({b + 1, 0.4, 0, vel * 0.7, Inst::Tambourine, -0.25});
        song.notes.push_back({b + 3, 0.4, 0, vel * 0.75, Inst::Tambourine, -0.25});
        for (int k = 0; k < 8; ++k)
          song.notes.push_back({b + k * 0.5, 0.2, 0, vel * (k % 2 ? 0.65 : 0.4), Inst::Hat, 0.3});
        break;
      case Beat::Light:
        song.notes.push_back({b, 0.5, 0, vel, Inst::Kick, 0});
        song.notes.push_back({b + 2, 0.5, 0, vel * 0.85, Inst::Kick, 0});
        for (int k = 0; k < 8; ++k)
          song.notes.push_back({b + k * 0.5, 0.2, 0, vel * (k % 2 ? 0.45 : 0.7), Inst::Shaker, -0.3});
        song.notes.push_back({b + 1.5, 0.2, 0, vel * 0.5, Inst::Wood, 0.35});
        song.notes.push_back({b + 3.5, 0.2, 0, vel * 0.4, Inst::Wood, 0.35});
        for (int k = 0; k < 4; ++k) song.notes.push_back({b + k + 0.5, 0.2, 0, vel * 0.6, Inst::Hat, 0.3});
        song.notes.push_back({b + 1, 0.4, 0, vel * 0.5, Inst::Tambourine, -0.2});
        song.notes.push_back({b + 3, 0.4, 0, vel * 0.55, Inst::Tambourine, -0.2});
        break;
      case Beat::Drive:
        song.notes.push_back({b, 0.5, 0, vel, Inst::Kick, 0});
        song.notes.push_back({b + 1.5, 0.5, 0, vel * 0.7, Inst::Kick, 0});
        song.notes.push_back({b + 2, 0.5, 0, vel * 0.95, Inst::Kick, 0});
        song.notes.push_back({b + 1, 0.5, 0, vel * 0.7, Inst::Snare, 0.1});
        song.notes.push_back({b + 3, 0.5, 0, vel * 0.75, Inst::Snare, 0.1});
        // Sixteenth hats: the "and" of each beat (k % 4 == 2) is loudest, the beats themselves
        // 0.5, the remaining sixteenths 0.35.
        for (int k = 0; k < 16; ++k)
          song.notes.push_back({b + k * 0.25, 0.2, 0, vel * (k % 4 == 2 ? 0.75 : k % 2 ? 0.35 : 0.5), Inst::Hat, 0.3});
        // A crash opens every fourth bar counted from the start of this call.
        if (i % 4 == 0) song.notes.push_back({b, 1.0, 0, vel * 0.6, Inst::Crash, -0.3});
        break;
    }
  }
}

// ---------------------------------------------------------------- the tracks

struct Theme {
  Key key;
  std::vector<int> a, b, c;  // eight chords each (scale degrees)
  // Four motifs made once per theme, so every song built from the same theme repeats the same
  // melodic material.
  Motif ma, mb, mc, md;
};

// Key of F major (root 65). The generator gets the same seed on every call, so Menu and Credits,
// which both call this, get identical motifs; the calm or busy choice and the order of the four
// MakeMotif calls fix which motif is which, and changing them changes both songs.
Theme MenuTheme() {
  Theme t{{65, kMajor}, {0, 5, 3, 4, 0, 5, 1, 4}, {3, 4, 2, 5, 3, 1, 4, 4}, {3, 4, 5, 0, 3, 4, 0, 4},
          {}, {}, {}, {}};
  Rng rng(SeedOf("menu theme"));
  t.ma = MakeMotif(rng, false);
  t.mb = MakeMotif(rng, false);
  t.mc = MakeMotif(rng, true);
  t.md = MakeMotif(rng, false);
  return t;
}

// An 80 s loop at 96 bpm (32 bars of four 0.625 s beats): four eight-bar phrases over a, b, a, c,
// with the third phrase doubled by a celesta an octave up.
Song Menu() {
  Song s;
  s.bpm = 96;
  s.bars = 32;
  s.reverb = 0.3;
  s.air_db = 4;
  s.low_db = -4;
  Theme t = MenuTheme();
  Rng rng(SeedOf("MUSIC_MENU"));
  MelodyVoice lead{t.key, 4, 13, Inst::Pluck, 0.8, 0.1};
  MelodyVoice lead2 = lead;
  lead2.octave_double = 1;
  lead2.double_inst = Inst::Celesta;
  // Degree 7 is the key root an octave up, inside the 4..13 range of the lead.
  int prev = 7;
  prev = PlayPhrase(s, lead, t.ma, t.mb, 0, t.a, prev, rng);
  prev = PlayPhrase(s, lead, t.mc, t.md, 8, t.b, prev, rng);
  prev = PlayPhrase(s, lead2, t.ma, t.mb, 16, t.a, prev, rng);
  PlayPhrase(s, lead, t.mc, t.mb, 24, t.c, prev, rng);
  // The accompaniment follows the same a, b, a, c order as the melody phrases, one part per eight
  // bars; the first part's arpeggio is softer.
  const std::vector<int>* parts[] = {&t.a, &t.b, &t.a, &t.c};
  for (int p = 0; p < 4; ++p) {
    Pad(s, t.key, *parts[p], p * 8, 0.3);
    Bass(s, t.key, *parts[p], p * 8, 0.6, BassStyle::Half);
    Arp(s, t.key, *parts[p], p * 8, p == 0 ? 0.3 : 0.4, Inst::Marimba, -0.35, ArpStyle::Eighths, 12);
  }
  // Shaker only for the first eight bars, then the brushed pattern for the remaining 24.
  Drums(s, 0, 8, Beat::Shaker, 0.4);
  Drums(s, 8, 24, Beat::Gentle, 0.45);
  return s;
}

// Reuses the menu theme over 40 bars at 100 bpm (96 s). The phrases move between a pluck doubled
// by a celesta and an undoubled saw lead; the bass changes from halves to root-fifth after the
// first part, and the arpeggio alternates marimba and pluck.
Song Credits() {
  Song s;
  s.bpm = 100;
  s.bars = 40;
  s.reverb = 0.3;
  s.air_db = 6;
  s.low_db = -3;
  Theme t = MenuTheme();
  Rng rng(SeedOf("MUSIC_CREDITS"));
  MelodyVoice lead{t.key, 4, 14, Inst::Saw, 0.7, 0.0};
  lead.octave_double = 0;
  MelodyVoice pluck{t.key, 4, 14, Inst::Pluck, 0.7, -0.15, 1, Inst::Celesta};
  int prev = 7;
  prev = PlayPhrase(s, pluck, t.ma, t.mb, 0, t.a, prev, rng);
  prev = PlayPhrase(s, lead, t.mc, t.md, 8, t.b, prev, rng);
  prev = PlayPhrase(s, lead, t.ma, t.mb, 16, t.a, prev, rng);
  prev = PlayPhrase(s, pluck, t.mc, t.mb, 24, t.c, prev, rng);
  PlayPhrase(s, lead, t.ma, t.md, 32, t.a, prev, rng);
  const std::vector<int>* parts[] = {&t.a, &t.b, &t.a, &t.c, &t.a};
  for (int p = 0; p < 5; ++p) {
    Pad(s, t.key, *parts[p], p * 8, 0.35);
    Bass(s, t.key, *parts[p], p * 8, 0.65, p == 0 ? BassStyle::Half : BassStyle::RootFifth);
    Arp(s, t.key, *parts[p], p * 8, 0.35, p % 2 ? Inst::Pluck : Inst::Marimba, -0.35,
        ArpStyle::Eighths, 12);
  }
  Drums(s, 0, 8, Beat::Shaker, 0.4);
  Drums(s, 8, 32, Beat::Light, 0.55);
  return s;
}

// G major (root 67) at 112 bpm: a whistle lead for the first 16 bars, then a marimba doubled by
// the whistle; the pad enters only in the second half, and the travel beat runs throughout.
Song Map() {
  Song s;
  s.bpm = 112;
  s.bars = 32;
  s.reverb = 0.22;
  s.air_db = 3;
  s.low_db = -2;
  Key key{67, kMajor};
  std::vector<int> a = {0, 4, 5, 3, 0, 4, 3, 4}, b = {5, 3, 0, 4, 5, 3, 1, 4};
  Rng rng(SeedOf("MUSIC_MAP"));
  Motif ma = MakeMotif(rng, true), mb = MakeMotif(rng, false), mc = MakeMotif(rng, true),
        md = MakeMotif(rng, true);
  MelodyVoice lead{key, 0, 10, Inst::Whistle, 0.75, 0.1};
  int prev = 4;
  prev = PlayPhrase(s, lead, ma, mb, 0, a, prev, rng);
  prev = PlayPhrase(s, lead, mc, md, 8, b, prev, rng);
  MelodyVoice lead2{key, 0, 10, Inst::Marimba, 0.85, 0.1, 1, Inst::Whistle};
  prev = PlayPhrase(s, lead2, ma, mb, 16, a, prev, rng);
  PlayPhrase(s, lead2, mc, ma, 24, b, prev, rng);
  const std::vector<int>* parts[] = {&a, &b, &a, &b};
  for (int p = 0; p < 4; ++p) {
    Bass(s, key, *parts[p], p * 8, 0.6, BassStyle::RootFifth);
    Arp(s, key, *parts[p], p * 8, 0.4, Inst::Pluck, -0.35, ArpStyle::Eighths);
    if (p >= 2) Pad(s, key, *parts[p], p * 8, 0.25);
  }
  Drums(s, 0, 32, Beat::Travel, 0.5);
  return s;
}

// A minor (root 57) at 120 bpm, all motifs busy: bouncing octave bass, offbeat stabs and the
// driving beat, with the second half's pluck doubled by a bell.
Song Game() {
  Song s;
  s.bpm = 120;
  s.bars = 32;
  s.reverb = 0.16;
  s.air_db = 2;
  s.low_db = -2;
  Key key{57, kMinor};
  std::vector<int> a = {0, 5, 2, 6, 0, 5, 2, 6}, b = {3, 0, 5, 6, 3, 5, 6, 6};
  Rng rng(SeedOf("MUSIC_GAME"));
  Motif ma = MakeMotif(rng, true), mb = MakeMotif(rng, true), mc = MakeMotif(rng, true),
        md = MakeMotif(rng, true);
  MelodyVoice lead{key, 7, 17, Inst::Marimba, 0.85, 0.05};
  int prev = 9;
  prev = PlayPhrase(s, lead, ma, mb, 0, a, prev, rng);
  prev = PlayPhrase(s, lead, mc, md, 8, b, prev, rng);
  MelodyVoice lead2{key, 7, 17, Inst::Pluck, 0.8, 0.05, 1, Inst::Bell};
  prev = PlayPhrase(s, lead2, ma, mb, 16, a, prev, rng);
  PlayPhrase(s, lead2, mc, ma, 24, b, prev, rng);
  const std::vector<int>* parts[] = {&a, &b, &a, &b};
  for (int p = 0; p < 4; ++p) {
    Bass(s, key, *parts[p], p * 8, 0.6, BassStyle::Bounce);
    Arp(s, key, *parts[p], p * 8, 0.4, Inst::Pluck, -0.4, ArpStyle::Offbeat);
    Pad(s, key, *parts[p], p * 8, 0.2);
  }
  Drums(s, 0, 32, Beat::Drive, 0.6);
  return s;
}

// D major (root 62) at 80 bpm, 24 bars (72 s): three phrases, the last over the b chords again,
// with a flute lead, harp arpeggios, whole-bar bass and the brushed beat.
Song Village() {
  Song s;
  s.bpm = 80;
  s.bars = 24;
  s.reverb = 0.35;
  s.air_db = 4;
  s.low_db = -3;
  Key key{62, kMajor};
  std::vector<int> a = {0, 3, 0, 4, 0, 3, 4, 0}, b = {3, 0, 3, 4, 5, 3, 1, 4};
  Rng rng(SeedOf("MUSIC_VILLAGE"));
  Motif ma = MakeMotif(rng, false), mb = MakeMotif(rng, false), mc = MakeMotif(rng, false),
        md = MakeMotif(rng, false);
  MelodyVoice lead{key, 4, 13, Inst::Flute, 0.75, 0.1};
  int prev = 7;
  prev = PlayPhrase(s, lead, ma, mb, 0, a, prev, rng);
  prev = PlayPhrase(s, lead, mc, md, 8, b, prev, rng);
  PlayPhrase(s, lead, ma, mb, 16, b, prev, rng);
  const std::vector<int>* parts[] = {&a, &b, &b};
  for (int p = 0; p < 3; ++p) {
    Pad(s, key, *parts[p], p * 8, 0.3);
    Bass(s, key, *parts[p], p * 8, 0.5, BassStyle::Whole);
    Arp(s, key, *parts[p], p * 8, 0.45, Inst::Harp, -0.35, ArpStyle::Eighths);
  }
  Drums(s, 0, 24, Beat::Gentle, 0.35);
  return s;
}

// A one-shot jingle built from explicit MIDI notes instead of phrases. Three bars at 132 bpm are
// 12 beats, about 5.45 s, plus the 1.6 s tail; the last notes start on beat 5 and the held chord
// runs to beat 9.5, so its ring-out lands inside the rendered length.
Song LevelComplete() {
  Song s;
  s.bpm = 132;
  s.bars = 3;
  s.loop = false;
  s.tail = 1.6;
  s.reverb = 0.3;
  s.air_db = 3;
  s.low_db = -2;
  // C major: a rising arpeggio, a IV - V turn and a held tonic with sparkle.
  const int arp[] = {60, 64, 67, 72, 76, 79};
  for (int i = 0; i < 6; ++i) {
    s.notes.push_back({i * 0.5, 0.45, arp[i], 0.8, Inst::Brass, 0.1});
    s.notes.push_back({i * 0.5, 0.45, arp[i] + 12, 0.35, Inst::Bell, -0.2});
  }
  for (int m : {65, 69, 72}) s.notes.push_back({3.0, 0.9, m, 0.7, Inst::Brass, -0.1});
  for (int m : {67, 71, 74}) s.notes.push_back({4.0, 0.9, m, 0.75, Inst::Brass, 0.1});
  for (int m : {60, 64, 67, 72}) s.notes.push_back({5.0, 4.5, m, 0.8, Inst::Brass, 0});
  // Four sparkle bells on beat five, each 0.04 beats per semitone later than the lowest: 84 at
  // 5.0, 88 at 5.16, 91 at 5.28, 96 at 5.48.
  for (int m : {84, 88, 91, 96}) s.notes.push_back({5.0 + (m - 84) * 0.04, 2.0, m, 0.4, Inst::Bell, 0.3});
  s.notes.push_back({3.0, 1.0, 41, 0.8, Inst::Bass, 0});
  s.notes.push_back({4.0, 1.0, 43, 0.8, Inst::Bass, 0});
  s.notes.push_back({5.0, 4.0, 36, 0.9, Inst::Bass, 0});
  s.notes.push_back({3.0, 0.5, 0, 0.7, Inst::Kick, 0});
  s.notes.push_back({4.0, 0.5, 0, 0.7, Inst::Kick, 0});
  s.notes.push_back({5.0, 0.5, 0, 0.9, Inst::Kick, 0});
  s.notes.push_back({5.0, 0.5, 0, 0.6, Inst::Snare, 0});
  s.notes.push_back({5.0, 2.0, 0, 0.8, Inst::Crash, -0.2});
  for (int i = 0; i < 6; ++i) s.notes.push_back({i * 0.5, 0.2, 0, 0.5 + 0.05 * i, Inst::Hat, 0.3});
  s.notes.push_back({3.0, 0.4, 0, 0.7, Inst::Tambourine, -0.3});
  s.notes.push_back({4.0, 0.4, 0, 0.7, Inst::Tambourine, -0.3});
  return s;
}

// Maps a music id to a function that builds its Song; RenderMusic returns an empty buffer for an
// id missing here, and each call of a function builds its song afresh.
const std::map<std::string, std::function<Song()>>& Songs() {
  static const std::map<std::string, std::function<Song()>> m = {
      {"MENU", Menu}, {"MAP", Map}, {"GAME", Game}, {"VILLAGE", Village},
      {"CREDITS", Credits}, {"LEVEL_COMPLETE", LevelComplete}};
  return m;
}

// ---------------------------------------------------------------- instruments

// Timbres of the sustained instruments.
const WaveTable kPadWave({{1, 1.0, 0.0}, {2, 0.25, 0.26 / kTwoPi}, {3, 1.0 / 9, 0.39 / kTwoPi},
                          {4, 1.0 / 16, 0.52 / kTwoPi}});
const WaveTable kBassWave({{1, 1.0, 0.0}, {2, 0.3, 0.0}, {3, 0.08, 0.0}});
const WaveTable kLeadWave({{1, 1.0, 0.0}, {2, 0.18, 0.0}, {3, 0.06, 0.0}});

// Renders one note as mono samples (the caller pans it).
std::vector<float> Voice(const Note& n, double seconds, Rng& rng) {
  // `seconds` is the note's sounding time. Each branch picks its own buffer length, often longer
  // than the note so the release can ring, and every buffer fades linearly toward zero over its
  // last 10 to 20 ms, so cutting it off there does not click.
  double f = NoteHz(n.midi);
  auto make = [&](double len) { return std::vector<float>(static_cast<size_t>(len * kRate)); };
  switch (n.inst) {
    case Inst::Pluck:
    case Inst::Harp: {
      // Plucked string: a filtered noise burst circulating in a delay line
      // (a harp's burst is brighter and rings longer).
      const bool harp = n.inst == Inst::Harp;
      double len = std::min(seconds + 0.8, 2.5);
      auto out = make(len);
      double period = kRate / f;
      // The two-point average in the loop adds half a sample of delay, so the line is made half a
      // sample shorter than the period to keep the pitch.
      double delay = period - 0.5;
      // Per-pass gain giving -60 dB after T seconds: the wave circulates f·T times, and
      // 0.001^(1/(f·T)) over all of them is 0.001. T is 2.8 s at midi 60 and 2.0 s at midi 80,
      // clamped to 0.8..3.0 and stretched by 1.4 for the harp.
      double loss = std::pow(0.001, 1.0 / (f * std::clamp(2.8 - (n.midi - 60) * 0.04, 0.8, 3.0) * (harp ? 1.4 : 1.0)));
      const double bright = harp ? 0.9 : 0.7;
      std::vector<double> y(out.size(), 0.0);
      double lp = 0;
      size_t burst = static_cast<size_t>(std::ceil(period));
      // Linear interpolation between samples for the fractional delay; reads before the start give
      // silence.
      auto at = [&](double pos) {
        if (pos < 0) return 0.0;
        size_t j = static_cast<size_t>(pos);
        double fr = pos - j;
        double a = y[j], b = j + 1 < y.size() ? y[j + 1] : 0.0;
        return a + (b - a) * fr;
      };
      for (size_t i = 0; i < y.size(); ++i) {
        double exc = 0;
        // The excitation is one period of low-passed noise; `bright` sets how much high content
        // the burst keeps.
        if (i < burst) {
          lp += bright * (rng.Bipolar() - lp);
          exc = lp;
        }
        double d = i - delay;
        y[i] = exc + loss * 0.5 * (at(d) + at(d - 1.0));
      }
      // Release starts 0.1 s after the note ends and falls with a 0.12 s time constant.
      double rel_start = seconds + 0.1;
      for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = t < 0.002 ? t / 0.002 : 1.0;
        if (t > rel_start) env *= std::exp(-(t - rel_start) / 0.12);
        double fade = std::min(1.0, (len - t) / 0.02);
        out[i] = static_cast<float>(y[i] * env * fade * 1.6 * n.vel);
      }
      return out;
    }
    case Inst::Marimba: {
      // Fixed 1.2 s regardless of the note: a struck bar with partials at 1, 3.93 and 9.2 times
      // the pitch.
      double len = 1.2;
      auto out = make(len);
      // The fundamental's decay shortens with pitch: 0.9 at midi 60, 0.5 at midi 80, clamped to
      // 0.25..1.0, then scaled by 0.35 s.
      double d0 = std::clamp(0.9 - (n.midi - 60) * 0.02, 0.25, 1.0);
      // Decays as per-sample factors: cheaper than an exp per sample.
      const double k1 = std::exp(-1.0 / (0.35 * d0 * kRate)), k2 = std::exp(-1.0 / (0.06 * kRate)),
                   k3 = std::exp(-1.0 / (0.015 * kRate));
      double e1 = 1, e2 = 0.28, e3 = 0.08;
      for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double a = std::min(1.0, t / 0.002);
        // Upper partials are skipped once they fall under 1e-5, saving their sine calls.
        double v = Sine(f * t) * e1 + (e2 > 1e-5 ? e2 * Sine(f * 3.93 * t) : 0.0) +
                   (e3 > 1e-5 ? e3 * Sine(f * 9.2 * t) : 0.0);
        e1 *= k1;
        e2 *= k2;
        e3 *= k3;
        double fade = std::min(1.0, (len - t) / 0.02);
        out[i] = static_cast<float>(0.55 * n.vel * a * v * fade);
      }
      return out;
    }
    case Inst::Pad: {
      double len = seconds + 0.8;
      auto out = make(len);
      // Two copies detuned by ±0.35 % beat slowly against each other.
      const double detune[2] = {0.9965, 1.0035};
      // After the note ends the level falls with a 0.25 s time constant; the extra 0.8 s of buffer
      // covers 3.2 of them, leaving about 4 % before the final fade.
      const double rel = std::exp(-1.0 / (0.25 * kRate));
      double env_rel = 1.0;
      for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (double dt : detune) v += kPadWave.At(f * dt * t);
        double env = t < 0.45 ? t / 0.45 : 1.0;
        if (t > seconds) {
          env_rel *= rel;
          env *= env_rel;
        }
        double fade = std::min(1.0, (len - t) / 0.02);
        out[i] = static_cast<float>(0.09 * n.vel * v * env * fade);
      }
      return out;
    }
    case Inst::Bass: {
      double len = seconds + 0.15;
      auto out = make(len);
      for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Phase modulation by the note's own sine, with an index of 1.2 that dies away in about 50
        // ms, brightens the attack; dividing by kTwoPi turns the index into cycles, the unit of f
        // * t.
        double idx = 1.2 * std::exp(-t / 0.05);
        double p = f * t + idx * Sine(f * t) / kTwoPi;
        double v = kBassWave.At(p);
        // A 4 ms attack, then the level settles from 1.0 to 0.6 with a 0.25 s time constant.
        double env = std::min(1.0, t / 0.004) * (0.6 + 0.4 * std::exp(-t / 0.25));
        if (t > seconds) env *= std::exp(-(t - seconds) / 0.03);
        double fade = std::min(1.0, (len - t) / 0.01);
        out[i] = static_cast<float>(0.5 * n.vel * v * env * fade);
      }
      return out;
    }
    case Inst::Lead: {
      double len = seconds + 0.3;
      auto out = make(len);
      double phase = 0;
      for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Vibrato of ±0.4 % at 5.2 Hz, faded in between 0.2 and 0.5 s; the phase is summed per
        // sample because the frequency changes, where f * t would jump.
        double vib = 1.0 + 0.004 * std::min(1.0, std::max(0.0, t - 0.2) / 0.3) * Sine(5.2 * t);
        phase += f * vib / kRate;
        double v = kLeadWave.At(phase);
        double env = AttackRelease(t, 0.05, seconds, 0.08);
        double fade = std::min(1.0, (len - t) / 0.02);
        out[i] = static_cast<float>(0.32 * n.vel * v * env * fade);
      }
      return out;
    }
    case Inst::Bell: {
      double len = 1.5;
      auto out = make(len);
      for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Inharmonic FM at 3.5 times the pitch, its index of 1.8 decaying with a 0.25 s constant,
        // so the strike is brighter than the ring.
        double idx = 1.8 * std::exp(-t / 0.25);
        double v = Sine(f * t + idx * Sine(3.5 * f * t) / kTwoPi);
        double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.45);
        double fade = std::min(1.0, (len - t) / 0.02);
        out[i] = static_cast<float>(0.3 * n.vel * v * env * fade);
      }
      return out;
    }
    case Inst::Brass: {
      double len = seconds + 0.3;
      auto out = make(len);
      for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = AttackRelease(t, 0.04, seconds, 0.1);
        // The modulation index follows the envelope, from 0.6 at silence to 2.8 at full level, so
        // the tone brightens as it swells.
        double idx = 0.6 + 2.2 * env;
        double v = Sine(f * t + idx * Sine(f * t) / kTwoPi);
        double fade = std::min(1.0, (len - t) / 0.02);
        out[i] = static_cast<float>(0.3 * n.vel * v * env * fade);
      }
      return out;
    }
    case Inst::Flute:
    case Inst::Whistle: {
      // A wooden flute (a whistle an octave up, with more chiff): a soft
      // breathy tone with a gentle vibrato and air around it.
      const bool whistle = n.inst == Inst::Whistle;
      // A whistle sounds an octave above the note: midi 69 (440 Hz) plays at 880 Hz with the
      // breath filter set to 2640 Hz; the filter setting stops rising at 9000 Hz.
      const double fw = whistle ? f * 2 : f;
      double len = seconds + 0.25;
      auto out = make(len);
      Svf breath;
      breath.Set(std::min(fw * 3.0, 9000.0), 1.5);
      double phase = 0;
      for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double vib = 1.0 + 0.006 * std::min(1.0, std::max(0.0, t - 0.25) / 0.3) * Sine(5.0 * t);
        phase += fw * vib / kRate;
        double tone = Sine(phase) + 0.28 * Sine(2 * phase) + 0.12 * Sine(3 * phase) + 0.05 * Sine(4 * phase);
        breath.Process(rng.Bipolar());
        double env = AttackRelease(t, whistle ? 0.03 : 0.06, seconds, 0.07);
        // The chiff is extra breath noise dying with a 30 ms constant, stronger for the whistle
        // (0.9 against 0.5).
        double chiff = std::exp(-t / 0.03) * (whistle ? 0.9 : 0.5);
        double v = tone * env + breath.band * (0.35 * env + chiff);
        double fade = std::min(1.0, (len - t) / 0.02);
        out[i] = static_cast<float>(0.3 * n.vel * v * fade);
      }
      return out;
    }
    case Inst::Saw: {
      // A bright singing lead: a band-limited saw whose upper harmonics
      // open with the attack and settle, with vibrato.
      double len = seconds + 0.25;
      auto out = make(len);
      // Harmonics stay under about 15 kHz, between 3 and 14 of them: 440 Hz gets 14 (34 is
      // clamped), 2000 Hz gets 7.
      const int harmonics = std::max(3, std::min(14, static_cast<int>(15000 / f)));
      double phase = 0;
      for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double vib = 1.0 + 0.005 * std::min(1.0, std::max(0.0, t - 0.15) / 0.3) * Sine(5.5 * t);
        phase += f * vib / kRate;
        // Harmonic k is weighted by open^(k - 1) / k: at the attack open is 1.0, a plain saw, and
        // it settles toward 0.45, rolling off the upper harmonics.
        double open = 0.45 + 0.55 * std::exp(-t / 0.25);
        double v = 0, roll = 1.0;
        for (int k = 1; k <= harmonics; ++k) {
          v += roll * Sine(k * phase) / k;
          roll *= open;
        }
        double env = AttackRelease(t, 0.02, seconds, 0.08);
        double fade = std::min(1.0, (len - t) / 0.02);
        out[i] = static_cast<float>(0.26 * n.vel * v * env * fade);
      }
      return out;
    }
    case Inst::Celesta: {
      // A music box: a struck bar with a glassy fourth partial.
      double len = 1.6;
      auto out = make(len);
      for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double idx = 1.4 * std::exp(-t / 0.12);
        // FM at four times the pitch, plus a direct fourth partial that fades with a 0.2 s
        // constant.
        double v = Sine(f * t + idx * Sine(4.0 * f * t) / kTwoPi) + 0.25 * Sine(4.0 * f * t) * std::exp(-t / 0.2);
        double env = std::min(1.0, t / 0.001) * std::exp(-t / 0.5);
        double fade = std::min(1.0, (len - t) / 0.02);
        out[i] = static_cast<float>(0.25 * n.vel * v * env * fade);
      }
      return out;
    }
    case Inst::Tambourine:
    case Inst::Ride:
    case Inst::Crash: {
      // Metal: jingles or a cymbal, bright noise over inharmonic partials.
      const bool tamb = n.inst == Inst::Tambourine, crash = n.inst == Inst::Crash;
      // Lengths and decay constants: tambourine 0.25 s and 0.06 s, ride 0.7 s and 0.25 s, crash
      // 1.8 s and 0.6 s; ride and crash share one set of partials.
      double len = tamb ? 0.25 : crash ? 1.8 : 0.7;
      double decay = tamb ? 0.06 : crash ? 0.6 : 0.25;
      auto out = make(len);
      Svf hp;
      hp.Set(tamb ? 6500 : crash ? 4000 : 5500, 0.7);
      static const double kJingle[6] = {5230, 6170, 7040, 7910, 8650, 9520};
      static const double kRide[6] = {3120, 4270, 5180, 6330, 7450, 8810};
      const double* partials = tamb ? kJingle : kRide;
      for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        hp.Process(rng.Bipolar());
        double ring = 0;
        for (int k = 0; k < 6; ++k) ring += Sine(partials[k] * t + 0.17 * k);
        double env = std::min(1.0, t / 0.0015) * std::exp(-t / decay);
        // The crash is mostly noise (partials at 0.04); the ring of the partials decays 1.5 times
        // slower than the noise.
        double v = hp.high * (crash ? 1.0 : 0.8) + ring * (crash ? 0.04 : tamb ? 0.12 : 0.09) * std::exp(-t / (decay * 1.5));
        // A tambourine shakes twice.
        if (tamb) v *= 1.0 + 0.8 * std::exp(-std::pow((t - 0.045) / 0.01, 2));
        double fade = std::min(1.0, (len - t) / 0.02);
        out[i] = static_cast<float>((crash ? 0.35 : 0.3) * n.vel * v * env * fade);
      }
      return out;
    }
    case Inst::Kick: {
      auto out = make(0.35);
      double phase = 0;
      for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The frequency comes from Glide between 150 and 48 Hz; the phase is summed per sample
        // because that frequency moves.
        phase += Glide(150, 48, t, 0.06) / kRate;
        double env = std::min(1.0, t / 0.001) * std::exp(-t / 0.12);
        double fade = std::min(1.0, (0.35 - t) / 0.02);
        out[i] = static_cast<float>(0.8 * n.vel * Sine(phase) * env * fade);
      }
      return out;
    }
    case Inst::Snare:
    case Inst::Hat:
    case Inst::Shaker: {
      double len = n.inst == Inst::Snare ? 0.3 : 0.12;
      auto out = make(len);
      Svf filt;
      // One state-variable filter over noise serves all three: the snare takes band and high
      // outputs at 1900 Hz plus a 190 Hz tone, the hat the high output at 7500 Hz, the shaker the
      // band output at 5500 Hz with an 8 ms attack.
      if (n.inst == Inst::Snare) filt.Set(1900, 0.7);
      if (n.inst == Inst::Hat) filt.Set(7500, 0.7);
      if (n.inst == Inst::Shaker) filt.Set(5500, 1.2);
      for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        filt.Process(rng.Bipolar());
        double v, env;
        if (n.inst == Inst::Snare) {
          v = 0.7 * filt.band + 0.45 * filt.high + 0.5 * Sine(190 * t) * std::exp(-t / 0.04);
          env = std::exp(-t / 0.09);
        } else if (n.inst == Inst::Hat) {
          v = 1.3 * filt.high;
          env = std::exp(-t / 0.03);
        } else {
          v = filt.band;
          env = std::min(1.0, t / 0.008) * std::exp(-t / 0.035);
        }
        double fade = std::min(1.0, (len - t) / 0.01);
        out[i] = static_cast<float>(0.35 * n.vel * v * env * fade);
      }
      return out;
    }
    case Inst::Wood: {
      auto out = make(0.1);
      for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // A 0.1 s click of two sines at 1150 and 3200 Hz with an 18 ms decay.
        double v = Sine(1150 * t) + 0.3 * Sine(3200 * t);
        double env = std::min(1.0, t / 0.0008) * std::exp(-t / 0.018);
        double fade = std::min(1.0, (0.1 - t) / 0.01);
        out[i] = static_cast<float>(0.3 * n.vel * v * env * fade);
      }
      return out;
    }
  }
  return {};
}

// ---------------------------------------------------------------- reverb

// A small stereo reverb: eight damped combs and four all-passes per side.
class Reverb {
 public:
  Reverb() {
    // Delay lengths in samples; the right side adds 23 samples to every line, so the two sides
    // decorrelate.
    const int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int alls[4] = {556, 441, 341, 225};
    for (int s = 0; s < 2; ++s) {
      for (int i = 0; i < 8; ++i) comb_[s][i].buf.assign(combs[i] + 23 * s, 0.0f);
      for (int i = 0; i < 4; ++i) all_[s][i].buf.assign(alls[i] + 23 * s, 0.0f);
    }
  }
  void Process(float in, float& l, float& r) {
    float* outs[2] = {&l, &r};
    for (int s = 0; s < 2; ++s) {
      float acc = 0;
      for (auto& c : comb_[s]) {
        float y = c.buf[c.idx];
        // A one-pole low-pass in the feedback path: each trip round the comb loses highs (damping
        // 0.3) and level (gain 0.83), which sets how long the tail rings.
        c.store = y * (1 - kDamp) + c.store * kDamp;
        c.buf[c.idx] = in + c.store * kFeedback;
        if (++c.idx == c.buf.size()) c.idx = 0;
        acc += y;
      }
      for (auto& a : all_[s]) {
        float b = a.buf[a.idx];
        float y = -acc + b;
        // Four diffusers in series after the combs, each feeding back half of its delayed sample,
        // smear the comb echoes.
        a.buf[a.idx] = acc + b * 0.5f;
        if (++a.idx == a.buf.size()) a.idx = 0;
        acc = y;
      }
      *outs[s] = acc;
    }
  }

 private:
  static constexpr float kDamp = 0.3f, kFeedback = 0.83f;
  struct Line {
    std::vector<float> buf;
    size_t idx = 0;
    float store = 0;
  };
  // Lines per side: index 0 is left, 1 is right.
  Line comb_[2][8], all_[2][4];
};

// Keeps |x| under `ceiling` with a smooth knee starting at `knee`. Works
// sample by sample, so a seamless loop stays seamless.
float SoftLimit(float x, float knee, float ceiling) {
  float a = std::fabs(x);
  if (a <= knee) return x;
  // tanh maps everything above the knee into the remaining headroom. With knee 0.45 and ceiling
  // 0.708 (-3 dBFS), an input of 1.0 comes out at about 0.70.
  float y = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
  return x < 0 ? -y : y;
}

// A shelving filter (the usual cookbook form): `db` of gain above (high) or
// below (low) `hz`.
Biquad Shelf(bool high, double hz, double db) {
  // `a` is the square root of the linear gain (db / 40), and an alpha of sin(w) / 2 · √2 gives a
  // shelf slope of 1. At 6 dB, a is about 1.41.
  double a = std::pow(10.0, db / 40.0), w = kTwoPi * hz / kRate;
  double cw = std::cos(w), alpha = std::sin(w) / 2 * std::sqrt(2.0);
  double sa = 2 * std::sqrt(a) * alpha;
  double b0, b1, b2, a0, a1, a2;
  if (high) {
    b0 = a * ((a + 1) + (a - 1) * cw + sa);
    b1 = -2 * a * ((a - 1) + (a + 1) * cw);
    b2 = a * ((a + 1) + (a - 1) * cw - sa);
    a0 = (a + 1) - (a - 1) * cw + sa;
    a1 = 2 * ((a - 1) - (a + 1) * cw);
    a2 = (a + 1) - (a - 1) * cw - sa;
  } else {
    b0 = a * ((a + 1) - (a - 1) * cw + sa);
    b1 = 2 * a * ((a - 1) - (a + 1) * cw);
    b2 = a * ((a + 1) - (a - 1) * cw - sa);
    a0 = (a + 1) + (a - 1) * cw + sa;
    a1 = -2 * ((a - 1) + (a + 1) * cw);
    a2 = (a + 1) + (a - 1) * cw - sa;
  }
  return Biquad(b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0);
}

// The song's tone shaping over the interleaved mix. A loop is filtered
// twice round, so the filters' state at its start is the one its end left.
void ShapeTone(const Song& song, std::vector<float>& out) {
  if (song.air_db == 0 && song.low_db == 0) return;
  const size_t frames = out.size() / 2;
  for (int c = 0; c < 2; ++c) {
    // Each channel gets its own filters, the high shelf feeding the low one.
    Biquad air = Shelf(true, 2500, song.air_db), low = Shelf(false, 200, song.low_db);
    // A non-looping song starts at pass 1 and is filtered once; a loop's pass 0 only warms the
    // filter state.
    for (int pass = song.loop ? 0 : 1; pass < 2; ++pass)
      for (size_t i = 0; i < frames; ++i) {
        double y = low.Process(air.Process(out[2 * i + c]));
        if (pass == 1) out[2 * i + c] = static_cast<float>(y);
      }
  }
}

std::vector<float> Render(const Song& song) {
  // Example: 96 bpm gives 0.625 s per beat, so 32 bars last 80 s and the loop is 80 · kRate
  // frames.
  const double beat_s = 60.0 / song.bpm;
  const size_t loop_len = static_cast<size_t>(std::llround(song.bars * 4 * beat_s * kRate));
  const size_t total = song.loop ? loop_len : loop_len + static_cast<size_t>(song.tail * kRate);
  std::vector<float> left(total, 0.0f), right(total, 0.0f);
  // The instruments' noise comes from one generator seeded by the note count, so a song renders
  // the same every run, with notes drawing in list order.
  Rng rng(SeedOf("notes") ^ static_cast<uint32_t>(song.notes.size()));
  for (const Note& n : song.notes) {
    std::vector<float> v = Voice(n, n.len * beat_s, rng);
    double pan = std::clamp(n.pan, -1.0, 1.0);
    // Constant-power pan: pan -1 gives gains 1 and 0, pan 0 gives 0.707 on both, pan 1 gives 0 and
    // 1.
    float gl = static_cast<float>(std::cos((pan + 1) * kPi / 4));
    float gr = static_cast<float>(std::sin((pan + 1) * kPi / 4));
    size_t start = static_cast<size_t>(std::llround(n.beat * beat_s * kRate));
    for (size_t i = 0; i < v.size(); ++i) {
      size_t idx = start + i;
      // In a loop a note ringing past the end wraps to the start; otherwise samples past the tail
      // are dropped.
      if (song.loop) {
        idx %= loop_len;
      } else if (idx >= total) {
        break;
      }
      left[idx] += v[i] * gl;
      right[idx] += v[i] * gr;
    }
  }
  // Reverb: over a loop the first pass only primes the tail.
  std::vector<float> wl(total), wr(total);
  Reverb rev;
  for (int pass = song.loop ? 0 : 1; pass < 2; ++pass)
    for (size_t i = 0; i < total; ++i) rev.Process((left[i] + right[i]) * 0.015f, wl[i], wr[i]);
  std::vector<float> out(total * 2);
  // The reverb output is scaled by three times the song's wet level: reverb 0.3 mixes it in at
  // 0.9.
  const float wet = static_cast<float>(song.reverb * 3.0);
  for (size_t i = 0; i < total; ++i) {
    out[2 * i] = left[i] + wet * wl[i];
    out[2 * i + 1] = right[i] + wet * wr[i];
  }
  ShapeTone(song, out);
  // Loudness to -14 LUFS with peaks kept under -3 dBFS (the codec
  // overshoots bright percussion by a decibel or two): the soft limit takes
  // a little loudness off, so the gain is found again on the limited mix.
  const float ceiling = static_cast<float>(DbToGain(-3.0));
  // Each pass scales and limits a copy of the unlimited mix, so the gain is never applied twice.
  const std::vector<float> dry = out;
  const double level = IntegratedLoudness(dry, 2, kRate);
  // Silence (IntegratedLoudness under -90) keeps unity gain. Example: a mix at -20 LUFS starts at
  // +6 dB; if limiting leaves it at -14.3, the next pass uses +6.3 dB.
  double gain_db = level > -90 ? -14.0 - level : 0.0;
  for (int pass = 0; pass < 3; ++pass) {
    const float gain = static_cast<float>(DbToGain(gain_db));
    for (size_t i = 0; i < out.size(); ++i) out[i] = SoftLimit(dry[i] * gain, 0.45f, ceiling);
    double lufs = IntegratedLoudness(out, 2, kRate);
    // Stops within 0.05 LU of the target, on silence, or after three passes, whichever comes
    // first.
    if (lufs <= -90 || std::fabs(lufs + 14.0) < 0.05) break;
    gain_db += -14.0 - lufs;
  }
  if (!song.loop) {
    // A one-shot gets a 5 ms linear fade at both ends, applied in the same loop, so it starts from
    // zero and ends near it.
    size_t fade = static_cast<size_t>(0.005 * kRate);
    for (size_t i = 0; i < fade && i < total; ++i) {
      float g = static_cast<float>(i) / fade;
      out[2 * i] *= g;
      out[2 * i + 1] *= g;
      out[2 * (total - 1 - i)] *= g;
      out[2 * (total - 1 - i) + 1] *= g;
    }
  }
  return out;
}

}  // namespace

const std::vector<MusicDef>& MusicList() {
  // The ids here are the keys of Songs(); GenerateMedia queues one encoding task per entry.
  static const std::vector<MusicDef> list = {{"MENU", true},    {"MAP", true},
                                             {"GAME", true},    {"VILLAGE", true},
                                             {"CREDITS", true}, {"LEVEL_COMPLETE", false}};
  return list;
}

std::vector<float> RenderMusic(const std::string& id) {
  // An unknown id yields an empty buffer; otherwise the Song is built fresh and rendered as
  // interleaved stereo.
  auto it = Songs().find(id);
  if (it == Songs().end()) return {};
  return Render(it->second());
}

std::string MusicFileName(const std::string& id) {
  // Lower-cases the id byte by byte: "LEVEL_COMPLETE" becomes "level_complete.ogg".
  std::string s;
  for (unsigned char c : id) s += static_cast<char>(std::tolower(c));
  return s + ".ogg";
}

bool EncodeOggVorbis(const std::vector<float>& stereo, float quality, std::vector<unsigned char>& out,
                     std::string& error) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  // Variable bit rate at the given quality, two channels at kRate; on failure only the info struct
  // has been set up, so only it is cleared.
  if (vorbis_encode_init_vbr(&vi, 2, kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    error = "vorbis_encode_init_vbr failed";
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", "Velmora");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x56454C4D);  // fixed serial: the same bytes on every run
  ogg_page og;
  ogg_packet op;
  auto write_page = [&](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  {
    ogg_packet h, hc, hcode;
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    // The three header packets are flushed onto their own pages before any audio page.
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    while (ogg_stream_flush(&os, &og) != 0) write_page(og);
  }
  const size_t frames = stereo.size() / 2;
  const size_t chunk = 4096;
  bool eos = false;
  for (size_t pos = 0; !eos;) {
    // Feeds at most 4096 frames per round; once pos reaches the end, n is 0 and wrote(0) tells the
    // encoder the input is over. Empty input takes this path at once.
    size_t n = std::min(chunk, frames - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      // De-interleaves into the encoder's per-channel buffers.
      for (size_t i = 0; i < n; ++i) {
        buf[0][i] = stereo[2 * (pos + i)];
        buf[1][i] = stereo[2 * (pos + i) + 1];
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    // Drains every finished block into packets and every full page into `out`; a page flagged
    // end-of-stream sets eos.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) {
          write_page(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (n == 0 && !eos) {
      // Everything is flushed once the end-of-stream page is out.
      while (ogg_stream_flush(&os, &og) != 0) {
        write_page(og);
        if (ogg_page_eos(&og)) eos = true;
      }
      // eos is forced after the final flush, so the loop ends even if no page carried the flag.
      eos = true;
    }
  }
  // Released in the reverse order of their setup.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return true;
}

}  // namespace velmora::datagen
