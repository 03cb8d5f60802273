/*
 * Simulates particle effects: a TEmitter takes its settings from a TEffect, spawns TParticle
 * records on a millisecond emission clock, advances and culls them each update, and draws glowing
 * particles before the rest. A particle may carry a child emitter that rides along with it, nested
 * at most MAX_CHILD_DEPTH deep, and a salute flag that StartFireworks turns into a new burst
 * emitter when the particle expires. TEffectsLayer keeps a screen's emitters in a TList, runs
 * fireworks, updates and removal once per frame, and splits drawing by DrawUnder.
 * EmitterCachesReset forgets cached pictures and reseeds the effects random source with a fixed
 * value.
 */
#include "effects/emitter.h"

#include "core/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effects/effects_env.h"
#include "effects/flash.h"
#include "effects/fx_draw.h"
#include "effects/fx_random.h"
#include "platform/mathx.h"

namespace velmora {

namespace {

const TImageRef FlashImage() { return fx::Picture("IMAGE_FLASH"); }

// A fresh colour object, so that heritage writes into a child emitter's colour leave the child
// effect's shared colour untouched.
TColorRef CopyColor(const TColor& c) {
  auto n = std::make_shared<TColor>(c);
  return n;
}

// Copies the current value and both ramp ends of one channel: 0 is red, 1 is green, and any other
// value is blue.
void CopyChannel(TColor& to, const TColor& from, int which) {
  switch (which) {
    case 0: to.r = from.r; to.r0 = from.r0; to.r1 = from.r1; break;
    case 1: to.g = from.g; to.g0 = from.g0; to.g1 = from.g1; break;
    default: to.b = from.b; to.b0 = from.b0; to.b1 = from.b1; break;
  }
}

// Only ASCII capitals are lowered, so "ColorRed" and "COLORRED" both give 0, and an unknown name
// gives -1 and is skipped by the caller.
int HeritageChannel(const std::string& name) {
  std::string l;
  l.reserve(name.size());
  for (unsigned char c : name) l.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
  if (l == "colorred") return 0;
  if (l == "colorgreen") return 1;
  if (l == "colorblue") return 2;
  return -1;
}

// Float to int for effect values (effect files may hold anything).
int ToInt(float v) { return SaturatingTrunc(v); }

}  // namespace

void EmitterCachesReset() {
  fx::ForgetPictures();
  SeedEffectsRandom(1);
}

// ---- TParticle ----

void TParticle::Update(float dt) { Update(dt, EffectsNow()); }
void TParticle::Draw(float scale) { Draw(scale, EffectsNow()); }

void TParticle::Update(float dt, int now) {
  // 1. Homing on the magnet point.
  if (Magnet && (*Magnet)[0] != 0 && static_cast<long long>(now) > TimeStart + static_cast<long long>(ToInt((*Magnet)[5]))) {
    const TMagnet& m = *Magnet;
    // The aim is taken from where the particle will be after this step, not from where it is now.
    float nx = m[1] - x - (SpeedX + Sin(Dir) * Speed) * dt;
    float ny = m[2] - y - (SpeedY + Cos(Dir) * Speed) * dt;
    float a = ATan2(nx, ny);  // heading: 0 = +y, 90 = +x
    if (a < 0) a += 360;
    float ddx = m[1] - x, ddy = m[2] - y;
    float d = std::sqrt(ddx * ddx + ddy * ddy);
    // Wrap across 0/360 so that the turn goes the short way: Dir 10 with a at 350 makes Dir 370, a
    // turn of -20 rather than +340; the next line handles the mirror case.
    if (Dir >= 0 && Dir <= 90 && a >= 270 && a <= 360) Dir += 360;
    if (a >= 0 && a <= 90 && Dir >= 270 && Dir <= 360) a += 360;
    // Turns a fraction of the remaining angle each step, scaled by dt and the magnet's turn rate.
    Dir += dt * (a - Dir) * 0.05f * m[4];
    if (d <= 0) {
      Death = 1;  // already there
    } else {
      // Speed grows as the target nears and is then capped by [3]: with [3]=2, d=300 gives
      // 1+300/300=2, and d=100 gives 4, capped to 2. The particle dies once it is closer than one
      // step.
      Speed = 1 + m[3] * 150 / d;
      if (d < std::fabs(Speed)) Death = 1;
    }
    if (Speed > m[3]) Speed = m[3];
  }
  // 2. Sideways wobble.
  if (Trajectory == 1) {
    // The offset swings up to 30 units across the heading and is kept apart from x, y, so the path
    // itself is not bent.
    float w = Sin(static_cast<float>(TrajectoryAngle)) * 30;
    _x = Sin(Dir - 90) * w;
    _y = Cos(Dir - 90) * w;
    // TrajectoryAngle is an int, so each step adds the truncated sum; with dt under 0.2 the angle
    // does not move.
    TrajectoryAngle = ToInt(TrajectoryAngle + 5 * dt);
    if (TrajectoryAngle > 360 || TrajectoryAngle < 0) TrajectoryAngle = 0;
  }
  // 3. Motion.
  float px = x, py = y;
  float sd = Sin(Dir), cd = Cos(Dir);
  x += SpeedX * dt;
  y += SpeedY * dt;
  x += sd * Speed * dt;
  y += cd * Speed * dt;
  // 4. Rotation: without a spin the particle faces its motion.
  if (angleSpeed == 0) {
    // Facing comes from this step's displacement; a particle that did not move keeps its previous
    // angle.
    float mx = x - px, my = y - py;
    if (mx != 0 || my != 0) angle = ATan2(my, mx);
  }
  angle += angleSpeed * dt;
  if (angle >= 360) angle -= 360;
  if (angle <= -360) angle += 360;
  // A non-finite angle is reset to 0 so it cannot carry over to later steps.
  if (!std::isfinite(angle)) angle = 0;
  // 5. Gravity.
  SpeedX += GravitationX * dt;
  SpeedY += GravitationY * dt;
  // 6. Scale, reaching the midpoint of start and end at the end of life.
  float age = static_cast<float>(static_cast<long long>(now) - TimeStart);
  float den = static_cast<float>(Lifetime) + age;
  // Factor age/(Lifetime+age) reaches 1/2 at the end of life: with Start 1, End 3 and Lifetime
  // 1000, age 0 gives 1 and age 1000 gives 1+1000*2/2000=2.
  Scale = den != 0 ? StartScale + age * (EndScale - StartScale) / den : StartScale;
  // 7. The child emitter rides along.
  if (Child) {
    // The child moves by the same velocity and copies the wobble offset before its own update, so
    // its trail stays on the particle.
    Child->x += SpeedX * dt;
    Child->y += SpeedY * dt;
    Child->x += sd * Speed * dt;
    Child->y += cd * Speed * dt;
    Child->_x = _x;
    Child->_y = _y;
    Child->Update(dt, now);
    // A stopped child with no particles left is marked dead and released here.
    if (Child->Particles.empty() && Child->GenerationStop) {
      Child->Death = 1;
      Child.reset();
    }
  }
}

void TParticle::Draw(float scale, int now) {
  if (!Hidden) {
    float px = (x + _x) * scale, py = (y + _y) * scale;
    // Halo.
    if (Glowing && static_cast<long long>(now) - TimeStart > 180) {
      const TImageRef flash = FlashImage();
      if (flash && GlowingAlpha > 0) {
        fx::Push();
        fx::SetBlend(fx::BLEND_LIGHT);
        fx::SetColor(255, 255, 255);
        fx::SetScale(3 * scale, 3 * scale);
        fx::SetRotation(0);
        fx::SetAlpha(GlowingAlpha);
        fx::DrawImage(flash, px, py);
        fx::Pop();
      }
      GlowingAlpha = std::max(0.0f, GlowingAlpha - 0.001f);
    }
    fx::SetScale(ScaleX * Scale * scale, ScaleY * Scale * scale);
    // The colour ramp is evaluated at the particle's age across its Lifetime.
    if (Color) fx::ApplyRamp(*Color, static_cast<int>(static_cast<long long>(now) - TimeStart), Lifetime);
    int frames = Image ? Image->Frames() : 0;
    if (strip && frames > 0) {
      // Steps one frame per AnimSpeed ms. Forward play wraps, so with 4 frames the sequence is 3
      // then 0. Backward play stops at 0.
      if (static_cast<long long>(now) >= static_cast<long long>(updTime) + AnimSpeed) {
        Frame += AnimDir ? -1 : 1;
        if (Frame < 0) Frame = 0;
        if (Frame >= frames) Frame = 0;
        updTime = now;
      }
    }
    // A frame index out of range is drawn as frame 0.
    int frame = (Frame >= 0 && Frame < frames) ? Frame : 0;
    // The shadow is drawn first, dark and at 20% alpha, offset by ShadowOffcet on both axes,
    // inside its own push/pop.
    if (Shadow && Image) {
      fx::Push();
      fx::SetColor(10, 10, 30);
      fx::SetBlend(fx::BLEND_ALPHA);
      fx::SetAlpha(0.2f);
      fx::SetRotation(angle);
      fx::DrawImage(Image, px + ShadowOffcet, py + ShadowOffcet, strip ? frame : 0);
      fx::Pop();
    }
    if (Image) {
      if (angle != 0) fx::SetRotation(angle);
      fx::DrawImage(Image, px, py, strip ? frame : 0);
      // Rotation is set only for a nonzero angle, so it must be reset here or the next particle
      // with angle 0 would inherit it.
      if (angle != 0) fx::SetRotation(0);
    }
  }
  // The child is drawn at scale 1 even when this particle is hidden.
  if (Child) Child->Draw(1.0f);
}

// ---- TEmitter ----

TEmitterRef TEmitter::Create(float x, float y, const TEffectRef& effect, int under) {
  // No effect gives no emitter, so callers must check the result.
  if (!effect) return nullptr;
  auto e = std::make_shared<TEmitter>();
  int now = EffectsNow();
  e->Config = effect;
  // Magnet and Color are taken as references to the effect's own objects; SetColors swaps in a new
  // colour rather than editing the shared one.
  e->Magnet = effect->Magnet;
  e->GenSpeed = effect->GenSpeed;
  e->x = e->oldX = x;
  e->y = e->oldY = y;
  e->OldTime = now;
  e->TimeStart = now;
  e->TimeLeft = effect->TimeOut;
  e->DrawUnder = under;
  e->Trajectory = effect->Trajectory;
  e->Color = effect->Color;
  if (effect->ZigZag) {
    // The circling radius starts at the minimum and grows by ZigZag_Radius_dt per dt in Update.
    e->zigzag_radius = effect->ZigZag_Radius_min;
    e->zigzag_speed = effect->ZigZag_speed;
  }
  return e;
}

TEmitterRef TEmitter::Create(float x, float y, const std::string& effectId, int under) {
  return Create(x, y, FindEffect(effectId), under);
}

void TEmitter::SetIntervals(int a, int b) {
  // Sorted so that Interval[0] <= Interval[1]; the pending interval is dropped so the next
  // emission uses the new range.
  Interval[0] = std::min(a, b);
  Interval[1] = std::max(a, b);
  nextInterval_ = 0;
}

void TEmitter::SetColors(int r1, int g1, int b1, int r2, int g2, int b2) {
  // Alpha ends come from the effect, or 1 when there is none.
  float a0 = Config ? Config->alpha[0] : 1.0f, a1 = Config ? Config->alpha[1] : 1.0f;
  auto c = NewColorAlpha(r1, g1, b1, a0);
  c->StartColor(r1, g1, b1, a0);
  c->EndColor(r2, g2, b2, a1);
  c->UseAlpha = 1;
  Color = c;
}

int TEmitter::NextInterval() {
  if (Interval[1] > 0) {
    // The random interval is kept until a spawn clears it, so repeated calls within one emission
    // step see the same wait; after SetIntervals(50, 20) each particle waits between 20 and 50 ms.
    if (nextInterval_ <= 0) nextInterval_ = std::max(1, FxRand(std::max(1, Interval[0]), Interval[1]));
    return nextInterval_;
  }
  if (!(GenSpeed > 0)) return 0;  // no emission rate: nothing is emitted
  // Rate to interval: GenSpeed 30 gives 33 ms. Any rate above 1000 truncates to 0 and is raised to
  // 1 ms, so at most one particle per millisecond.
  double i = 1000.0 / GenSpeed;
  if (i > 1e9) i = 1e9;
  return std::max(1, static_cast<int>(i));
}

size_t TEmitter::CountParticles() const {
  size_t n = Particles.size();
  for (const auto& p : Particles)
    if (p.Child) n += p.Child->CountParticles();
  return n;
}

void TEmitter::Spawn(int now) {
  const TEffect& c = *Config;
  TParticle p;
  p.ox = x;
  p.oy = y;
  // Spawn point is randomised inside the PosX and PosY ranges around the emitter, plus the wobble
  // offset.
  p.x = x + FxRnd(c.PosX[0], c.PosX[1]) + _x;
  p.y = y + FxRnd(c.PosY[0], c.PosY[1]) + _y;
  p.SpeedX = FxRnd(c.SpeedX[0], c.SpeedX[1]);
  p.SpeedY = FxRnd(c.SpeedY[0], c.SpeedY[1]);
  p.angleSpeed = FxRnd(c.Rotation[0], c.Rotation[1]);
  p.Speed = FxRnd(c.Speed[0], c.Speed[1]);
  p.Dir = FxRnd(c.Dir[0], c.Dir[1]);
  p.ScaleX = FxRnd(c.ScaleX[0], c.ScaleX[1]);
  // Scaling is uniform: ScaleY copies ScaleX.
  p.ScaleY = p.ScaleX;
  p.Trajectory = c.Trajectory;
  p.Magnet = Magnet;
  if (!c.ChildName.empty()) {
    TEffectRef ce = FindEffect(c.ChildName);
    // Trails of trails stop at MAX_CHILD_DEPTH: effects that name each other
    // as children would otherwise nest without end.
    if (ce && depth_ < MAX_CHILD_DEPTH) {
      p.Child = Create(p.x, p.y, ce, 0);
      p.Child->depth_ = depth_ + 1;
      // The child's clocks start at spawn time, not at the moment it was created.
      p.Child->TimeStart = p.Child->OldTime = now;
      // The child keeps the colour of this emitter so that its heritage channels can copy from it
      // later.
      p.Child->Parent = Color;
      if (!ce->Heritage.empty() && ce->Color) p.Child->Color = CopyColor(*ce->Color);
    }
  }
  p.Salute = c.Salute;
  if (c.Salute) p.SaluteEmitter = c.SaluteEmitter;
  p.Glowing = c.Glowing;
  // Start scale is drawn from Scale[0]..Scale[2] and end scale from Scale[1]..Scale[3].
  p.StartScale = FxRnd(c.Scale[0], c.Scale[2]);
  p.EndScale = FxRnd(c.Scale[1], c.Scale[3]);
  p.AnimSpeed = ToInt(FxRnd(c.AnimSpeed[0], c.AnimSpeed[1]));
  // This draw happens for every particle, so the random stream advances the same way whether
  // AnimDir is set or not; the shadow draw below does likewise.
  int dirDraw = FxRand(0, 1);
  if (c.AnimDir) p.AnimDir = dirDraw;
  // The lifetime lies between Lifetime[0] and Lifetime[1]; the difference is taken in double so
  // large bounds cannot overflow int.
  p.Lifetime = ToInt(static_cast<float>(c.Lifetime[0] + (static_cast<double>(c.Lifetime[1]) - c.Lifetime[0]) * FxUnit()));
  int shadow = FxRand(ToInt(c.Shadow[0]), ToInt(c.Shadow[1]));
  if (c.ShadowEnabled) {
    p.Shadow = 1;
    p.ShadowOffcet = shadow;
  }
  p.GravitationX = c.GravitationX;
  p.GravitationY = c.GravitationY;
  int slot = FxRand(0, std::clamp(c.Images, 0, 4));
  p.Image = c.Image[slot].image;
  // The slot counts as a strip only when it actually holds an image.
  p.strip = c.Image[slot].strip && p.Image;
  p.Color = Color;
  float fr = (p.AnimDir == 1) ? FxRnd(c.Frame[0], c.Frame[1]) : 0.0f;
  if (p.AnimDir != 1) {
    float frames = p.strip ? static_cast<float>(p.Image->Frames()) : 0.0f;
    // Forward play starts counted back from the end: with 10 frames and Frame {1, 3} the start
    // lies in 7..9. Reverse play uses the Frame range as given.
    fr = FxRnd(frames - c.Frame[0], frames - c.Frame[1]);
  }
  if (p.strip) p.Frame = ToInt(fr);
  // Heritage copies the named channels from the parent colour into this emitter's own colour on
  // every spawn, and only when the two colours are different objects.
  if (Parent && Color && Color != Parent)
    for (const auto& h : c.Heritage) {
      int ch = HeritageChannel(h);
      if (ch >= 0) CopyChannel(*Color, *Parent, ch);
    }
  p.TimeStart = now;
  p.updTime = now;
  p.Blend = c.Blend;
  Particles.push_back(std::move(p));
}

void TEmitter::Update(float dt) { Update(dt, EffectsNow()); }

void TEmitter::Update(float dt, int now) {
  if (!Config) {
    Death = 1;
    return;
  }
  const TEffect& c = *Config;
  // 1. Circling.
  if (c.ZigZag) {
    x = oldX + Sin(t) * zigzag_radius;
    y = oldY + Cos(t) * zigzag_radius;
    t += zigzag_speed * dt;
    if (t > 360) t = 0;
    zigzag_radius += c.ZigZag_Radius_dt * dt;
  }
  // 2. A paused emitter restarts its clock when it resumes; so does one
  // whose start delay is still running (no burst when the delay ends).
  const bool delayed = !(static_cast<long long>(TimeStart) + c.TimeDelay < now);
  if (Pause || (delayed && c.TimeDelay > 0)) OldTime = 0;
  // 3. Emission.
  if (!Pause && !GenerationStop && !delayed) {
    if (c.TimeOut > 0 && TimeLeft <= 0) GenerationStop = 1;
    // An OldTime of 0 marks a restarted clock; setting it to now keeps a pause or delay from
    // building up a backlog.
    if (OldTime == 0) OldTime = now;
    int spawned = 0;
    while (!GenerationStop) {
      int iv = NextInterval();
      if (iv <= 0) {
        // No rate: time passes without particles; a budget still runs out.
        if (c.TimeOut > 0) {
          long long left = static_cast<long long>(TimeLeft) - (static_cast<long long>(now) - OldTime);
          TimeLeft = static_cast<int>(std::max<long long>(left, INT32_MIN));
          if (TimeLeft <= 0) GenerationStop = 1;
        }
        OldTime = now;
        break;
      }
      // Only whole intervals strictly before now are emitted: OldTime 1000, iv 33 and now 1100
      // spawn at 1033, 1066 and 1099, leaving OldTime at 1099.
      if (!(static_cast<long long>(OldTime) + iv < now)) break;
      if (spawned >= MAX_SPAWNS_PER_UPDATE) {
        // Too far behind: skip the rest of the backlog without spawning.
        long long behind = static_cast<long long>(now) - OldTime;
        // With OldTime 2560, iv 10 and now 6000: behind is 3440 and k is 343, so OldTime becomes
        // 5990, and 5990+10 is not below 6000.
        long long k = (behind - 1) / iv;  // whole intervals with OldTime + iv < now
        OldTime = static_cast<int>(OldTime + k * iv);
        long long left = static_cast<long long>(TimeLeft) - k * iv;
        TimeLeft = static_cast<int>(std::max<long long>(left, INT32_MIN));
        if (c.TimeOut > 0 && TimeLeft <= 0) GenerationStop = 1;
        nextInterval_ = 0;
        break;
      }
      OldTime += iv;
      if (c.TimeOut > 0) TimeLeft -= iv;  // an endless emitter keeps no budget
      nextInterval_ = 0;
      if (c.TimeOut > 0 && TimeLeft <= 0) {
        GenerationStop = 1;
        break;
      }
      // The count goes up even when MAX_PARTICLES blocks the spawn, so time and budget still
      // advance when the emitter is full.
      ++spawned;
      if (Particles.size() < MAX_PARTICLES) Spawn(now);
    }
  }
  // 4. Particles.
  bool slow = false;
  if (cutable) {
    float fps = EffectsAverageFps();
    // A cutable emitter running below 70% of the target rate (under 42 fps at a target of 60)
    // drops every particle this update; a rate of 0 does not count as slow.
    slow = fps > 0 && fps < 0.7f * EffectsTargetFps();
  }
  const bool border = BorderRect[0] || BorderRect[1] || BorderRect[2] || BorderRect[3];
  size_t keep = 0;
  for (size_t i = 0; i < Particles.size(); ++i) {
    TParticle& p = Particles[i];
    p.Update(dt, now);
    bool drop = false;
    if (p.Death) {
      // Set only for particles that ended by their own Death flag, which homing sets on arrival.
      Magneted = 1;
      drop = true;
    }
    if (!drop && border) {
      int px = ToInt(p.x), py = ToInt(p.y);
      // p.x == p.x is false for NaN, so a non-finite position is dropped; the rectangle's edges
      // count as inside.
      if (!(p.x == p.x) || !(p.y == p.y) || !(px >= BorderRect[0] && px <= BorderRect[0] + BorderRect[2] && py >= BorderRect[1] &&
            py <= BorderRect[1] + BorderRect[3]))
        drop = true;
    }
    if (!drop && p.Expired(now)) drop = true;
    if (!drop && slow) drop = true;
    if (drop) {
      // The child is stopped and emptied before release so that it leaves no trail behind.
      if (p.Child) {
        p.Child->GenerationStop = 1;
        p.Child->Particles.clear();
        p.Child.reset();
      }
      continue;
    }
    // In-place compaction keeps the surviving particles in their order.
    if (keep != i) Particles[keep] = std::move(p);
    ++keep;
  }
  Particles.resize(keep);
  // 5. Done.
  if (Particles.empty() && GenerationStop) Death = 1;
}

void TEmitter::RemoveParticle(size_t i) {
  if (i >= Particles.size()) return;
  TParticle& p = Particles[i];
  if (p.Child) {
    p.Child->GenerationStop = 1;
    p.Child->Particles.clear();
  }
  // Erasing destroys the particle along with its child reference, and the particles after it shift
  // down.
  Particles.erase(Particles.begin() + static_cast<long>(i));
}

void TEmitter::PositionParticles(float nx, float ny) {
  for (auto& p : Particles) p.Position(nx, ny);
}

void TEmitter::Draw(float scale) {
  // Effects drawn by their owner are skipped here; the owner calls DrawForced instead.
  if (!Config || Config->UserDraw) return;
  DrawForced(scale);
}

void TEmitter::DrawForced(float scale) {
  if (!Config || Particles.empty()) return;
  int now = EffectsNow();
  fx::Push();
  for (auto& p : Particles) {
    // Glowing particles are drawn first with the light blend; the rest are marked and drawn in a
    // second pass with the effect's blend.
    if (p.Glowing) {
      fx::SetBlend(fx::BLEND_LIGHT);
      p.Draw(scale, now);
    } else {
      p.ToDraw = 1;
    }
  }
  fx::SetBlend(Config->Blend);
  for (auto& p : Particles) {
    if (!p.ToDraw) continue;
    // Smoke particles always use the light blend, after which the effect's blend is restored for
    // the next particle.
    if (p.Smoke && Config->Blend != fx::BLEND_LIGHT) {
      fx::SetBlend(fx::BLEND_LIGHT);
      p.Draw(scale, now);
      fx::SetBlend(Config->Blend);
    } else {
      p.Draw(scale, now);
    }
    p.ToDraw = 0;
  }
  fx::Pop();
}

// ---- fireworks and the effects layer ----

int StartFireworks(TEmitter& e, TList<TEmitter>& sink, int now) {
  int started = 0;
  for (auto& p : e.Particles) {
    // Only expired, visible particles with a salute qualify; a particle whose burst effect is
    // unknown keeps its flag and is retried on each later update.
    if (!p.Salute || p.Hidden || !p.Expired(now)) continue;
    TEffectRef fe = FindEffect(p.SaluteEmitter);
    if (!fe) continue;  // an unknown burst effect is none
    float px = p.x + p._x, py = p.y + p._y;
    auto burst = TEmitter::Create(px, py, fe, 0);
    int r = FxRand(80, 220), g = FxRand(80, 220), b = FxRand(80, 220);
    // The burst gets a colour of its own: recolouring the shared effect
    // would repaint every burst in flight.
    burst->SetColors(r, g, b, r, g, b);
    sink.AddLast(burst);
    auto white = TColor::Create(255, 255, 255);
    TFlash::CreateFlash(ToInt(px), ToInt(py), 2.0f, 0.2f, white, 12.0f, 0);
    p.Salute = 0;  // one burst per particle
    ++started;
  }
  return started;
}

void TEffectsLayer::Update(float dt) {
  int now = EffectsNow();
  particles = 0;
  for (auto it = Emitters.begin(); it.Valid(); it.Next()) {
    TEmitterRef e = it.Value();
    // Counted before the update, so the figure covers the particles as they stood at the start of
    // the frame.
    particles += static_cast<int>(e->Particles.size());
    StartFireworks(*e, Emitters, now);
    e->Update(dt, now);
    if (e->Death) Emitters.Remove(e);
  }
}

void TEffectsLayer::Draw() {
  fx::Push();
  for (auto it = Emitters.begin(); it.Valid(); it.Next())
    if (!it->DrawUnder) it->Draw(1.0f);
  fx::Pop();
}

void TEffectsLayer::DrawUnderEmitters(float scale) {
  fx::Push();
  for (auto it = Emitters.begin(); it.Valid(); it.Next())
    if (it->DrawUnder) it->Draw(scale);
  fx::Pop();
}

void TEffectsLayer::Clear() {
  // Each emitter's particles are cleared before the list is emptied, which also drops any child
  // emitters they hold.
  for (auto it = Emitters.begin(); it.Valid(); it.Next()) it->Particles.clear();
  Emitters.Clear();
}

}  // namespace velmora
