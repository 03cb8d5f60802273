// TEmitter: places particles of an effect at a fixed rate, moves them and
// drops them when they expire.
//
// Emission runs on a millisecond clock that catches up after a stall, but
// never by more than MAX_SPAWNS_PER_UPDATE particles in one update (the rest
// of the backlog is skipped, its time still counting against the budget),
// and an emitter never holds more than MAX_PARTICLES live particles. An
// emission rate of zero or less emits nothing; the interval is at least 1 ms.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/list.h"
#include "effects/effect.h"
#include "effects/particle.h"

namespace velmora {

class TEmitter;
using TEmitterRef = std::shared_ptr<TEmitter>;

class TEmitter : public std::enable_shared_from_this<TEmitter> {
 public:
  static constexpr int LINEAR = 0;
  static constexpr int SINUSOID = 1;
  static constexpr int MAX_SPAWNS_PER_UPDATE = 256;
  static constexpr size_t MAX_PARTICLES = 32768;
  static constexpr int MAX_CHILD_DEPTH = 3;

  float GenSpeed = 0;          // particles per second (copied from the effect)
  int BorderRect[4] = {0, 0, 0, 0};  // x, y, width, height; all 0 = none
  int cutable = 0;             // drops its particles while the frame rate is low
  TEffectRef Config;
  std::vector<TParticle> Particles;
  float x = 0, oldX = 0, y = 0, oldY = 0;
  float _x = 0, _y = 0;        // offset added to every new particle
  int TimeStart = 0;
  int TimeLeft = 0;            // remaining emission budget, ms
  int GenerationStop = 0;
  int Death = 0;
  int Pause = 0;
  TMagnetRef Magnet;
  int Magneted = 0;
  int Trajectory = 0;
  int OldTime = 0;             // emission clock
  TColorRef Parent;            // colour of the parent particle's emitter (Heritage)
  int DrawUnder = 0;
  int DrawOver = 0;
  float zigzag_radius = 0, t = 0, zigzag_speed = 0;

  // The colour the particles use: the effect's shared one, unless this
  // emitter was given colours of its own (SetColors) or inherits channels.
  TColorRef Color;
  // Two emission intervals in ms: when set (> 0), each particle waits a
  // random interval between them instead of 1000 / GenSpeed.
  int Interval[2] = {0, 0};

  TEmitter() = default;
  TEmitter(const TEmitter&) = delete;
  TEmitter& operator=(const TEmitter&) = delete;

  // A new emitter of the effect at (x, y); none when the effect is none.
  // `under` = 1: drawn by its owner below other layers.
  static TEmitterRef Create(float x, float y, const TEffectRef& effect, int under = 0);
  // The same with an effect identifier (none when the effect is unknown).
  static TEmitterRef Create(float x, float y, const std::string& effectId, int under = 0);

  void cut() { cutable = 1; }
  void uncut() { cutable = 0; }
  // Circles, emits and advances the particles; `now` is the game clock.
  void Update(float dt, int now);
  void Update(float dt);
  // Draws the particles, unless the effect is drawn by its owner (UserDraw).
  void Draw(float scale = 1.0f);
  // Draws the particles even when the effect has UserDraw (for the owner).
  void DrawForced(float scale = 1.0f);
  // Drops particle i (stopping and clearing its child emitter).
  void RemoveParticle(size_t i);
  // Every particle's draw offset follows the emitter moved to (x, y).
  void PositionParticles(float nx, float ny);

  // Sets the two emission intervals (ms); both <= 0 returns to GenSpeed.
  void SetIntervals(int a, int b);
  // Gives this emitter colours of its own: the ramp runs from the first to
  // the second colour, with the effect's alpha start and end.
  void SetColors(int r1, int g1, int b1, int r2, int g2, int b2);
  // Stops emitting; the emitter dies once its particles are gone.
  void Stop() { GenerationStop = 1; }
  // Live particles, children's included.
  size_t CountParticles() const;

 private:
  void Spawn(int now);
  int NextInterval();  // ms, >= 1; 0 = no emission
  int nextInterval_ = 0;
  int depth_ = 0;    // 0 for a top emitter, 1 for a particle's trail ...
};

// Starts the fireworks of every expired, visible particle of `e` that has
// Salute: a new emitter of its SaluteEmitter effect at the particle's place
// with a random colour (each channel 80..220) and the effect's alpha, plus a
// white flash. The new emitters go to `sink`. Returns the number started.
int StartFireworks(TEmitter& e, TList<TEmitter>& sink, int now);

// The effects layer: the list of live emitters of a screen, updated and
// drawn once per frame. (The full-screen widget of the shell wraps it.)
class TEffectsLayer {
 public:
  TList<TEmitter> Emitters;
  int particles = 0;  // live particles counted at the last update

  void AddEmitter(const TEmitterRef& e) {
    if (e) Emitters.AddLast(e);
  }
  // Counts particles, starts fireworks, updates the emitters and drops the
  // dead ones.
  void Update(float dt);
  // Draws every emitter whose DrawUnder is 0.
  void Draw();
  // Draws the emitters whose DrawUnder is set (for owners that draw them
  // below their other layers), at scale.
  void DrawUnderEmitters(float scale = 1.0f);
  // Clears every emitter's particles and the list.
  void Clear();
};

}  // namespace velmora
