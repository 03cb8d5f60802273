// Effect files, emitters and their particles, the effects layer.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "effects/effect.h"
#include "effects/emitter.h"
#include "effects/flash.h"
#include "effects/fx_random.h"
#include "effects/visuals.h"
#include "platform/image.h"
#include "platform/services.h"

namespace velmora {
namespace {

// Every element and attribute of the grammar, with letter case mixed.
const char* kFullEffect = R"(<?xml version="1.0"?>
<spark>
  <Heritage><c name="colorRed"/><c name="ColorBlue"/><c name=""/></Heritage>
  <ZigZag enabled="1" radius_dt="0.5" radius_min="4" speed="10"/>
  <UserDraw enabled="0"/>
  <Glowing enabled="1"/>
  <Child name="EFFECT_TRAIL"/>
  <Trajectory id="1"/>
  <Image value="IMAGE_DOT" blend="4"/>
  <Image2 value="0"/>
  <Image3 value="IMAGE_STRIP"/>
  <Salute enabled="1" emitter="EFFECT_BURST"/>
  <PosX min="-3" max="5"/> <PosY min="1" max="2"/>
  <Frame min="1" max="2"/> <AnimSpeed min="40" max="60"/>
  <SpeedX min="0.5" max="1.5"/> <SpeedY min="-1" max="1"/>
  <Speed min="2" max="4"/> <Rotation min="-5" max="5"/> <Dir min="80" max="100"/>
  <ScaleX min="0.5" max="0.7"/> <ScaleY min="9" max="9"/>
  <Scale start="1" end="3" start2="1.5" end2="3.5"/>
  <Shadow enabled="1" min="2" max="4"/>
  <LifeTime min="500.9" max="800.2"/>
  <GenSpeed value="20"/> <GravitationX value="0.01"/> <GravitationY value="0.2"/>
  <TimeOut value="1000.7"/> <TimeDelay value="250.5"/>
  <Magnet enabled="1" x="400" y="300" speed="10" force="2" timeout="100"/>
  <AnimDir rand="1"/>
  <ALPHA start="0.9" end="0.1"/>
  <Red start="200" End="100"/> <green start="20" end="40"/> <Blue start="255" END="0"/>
  <Red start="1" End="1"/>
</spark>)";

class EmitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The global state is cleared before the services and resources are installed, so nothing left
    // by an earlier test reaches this one.
    ResetEffects();
    G_EffectsEnv = {};
    // The services clock reads `now` through `this`, so a test moves time forward simply by adding
    // to `now` before calling Update or a layer update.
    SetServices({.Now = [this] { return now; }});
    G_EffectResources = {};
    // Ids missing from `effects` resolve to nullptr, which is how the child and fireworks tests
    // get "no effect". Tests that need a child or burst effect put it into the map before the
    // emitter runs.
    G_EffectResources.Effect = [this](const std::string& id) -> TEffectRef {
      auto it = effects.find(id);
      return it == effects.end() ? nullptr : it->second;
    };
    // With a constant 0.5, PosX -10..30 gives 10, so an emitter at x 100 places its particle at
    // 110.
    SetEffectsRandomSource([] { return 0.5; });
  }
  void TearDown() override {
    // The random source is reset first, then the same globals that SetUp cleared, so the next test
    // starts clean.
    SetEffectsRandomSource(nullptr);
    ResetEffects();
    G_EffectsEnv = {};
    ResetServices();
    G_EffectResources = {};
  }
  // LoadBytes parses the raw text and returns null when there is no element, as the
  // loader-defaults test shows.
  static TEffectRef Load(const std::string& xml) { return TEffect::LoadBytes(xml.data(), xml.size()); }
  // Runs the emitter in steps of `ms` with dt = ms / (1000 / 60).
  void Run(TEmitter& e, int ms, int steps) {
    for (int i = 0; i < steps; ++i) {
      now += ms;
      e.Update(ms * 0.06f, now);
    }
  }
  // The clock starts at 1000 ms. Emission times count from the emitter's creation, and a time is
  // emitted only once the clock is strictly past it. So a rate of one per second needs now = 2001
  // for the first particle.
  int now = 1000;
  // These are the effects returned by the id lookup in SetUp, keyed by the names used in Child and
  // Salute elements.
  std::map<std::string, TEffectRef> effects;
};

// Element and attribute names are matched regardless of letter case, as Red, green, ALPHA, End and
// END show. Decimal times are cut to whole milliseconds.
TEST_F(EmitterTest, FullGrammarLoads) {
  auto e = Load(kFullEffect);
  ASSERT_TRUE(e);
  // Heritage keeps the non-empty names in file order. The third entry, with an empty name, is
  // dropped.
  EXPECT_EQ(e->Heritage, (std::vector<std::string>{"colorRed", "ColorBlue"}));
  EXPECT_EQ(e->ZigZag, 1);
  EXPECT_FLOAT_EQ(e->ZigZag_Radius_dt, 0.5f);
  EXPECT_FLOAT_EQ(e->ZigZag_Radius_min, 4);
  EXPECT_FLOAT_EQ(e->ZigZag_speed, 10);
  EXPECT_EQ(e->UserDraw, 0);
  EXPECT_EQ(e->Glowing, 1);
  EXPECT_EQ(e->ChildName, "EFFECT_TRAIL");
  EXPECT_EQ(e->Trajectory, 1);
  // Blend comes from the blend attribute of the first Image element.
  EXPECT_EQ(e->Blend, 4);
  EXPECT_EQ(e->Images, 2);  // Image3 without Image2
  // Slots keep their file positions: Image3 fills index 2 while index 1 stays empty. Image2's
  // value "0" does not count as a slot.
  EXPECT_EQ(e->Image[0].id, "IMAGE_DOT");
  EXPECT_EQ(e->Image[2].id, "IMAGE_STRIP");
  EXPECT_EQ(e->Salute, 1);
  EXPECT_EQ(e->SaluteEmitter, "EFFECT_BURST");
  // Each array holds min at index 0 and max at index 1. Alpha stores start 0.9 then end 0.1, so
  // nothing sorts a pair with lo above hi.
  struct Range {
    const char* name;
    const float* v;
    float lo, hi;
  } ranges[] = {
      {"PosX", e->PosX, -3, 5},      {"PosY", e->PosY, 1, 2},         {"Frame", e->Frame, 1, 2},
      {"AnimSpeed", e->AnimSpeed, 40, 60}, {"SpeedX", e->SpeedX, 0.5f, 1.5f}, {"SpeedY", e->SpeedY, -1, 1},
      {"Speed", e->Speed, 2, 4},     {"Rotation", e->Rotation, -5, 5}, {"Dir", e->Dir, 80, 100},
      {"ScaleX", e->ScaleX, 0.5f, 0.7f}, {"ScaleY", e->ScaleY, 9, 9},   {"Shadow", e->Shadow, 2, 4},
      {"Alpha", e->alpha, 0.9f, 0.1f},
  };
  // The row name is streamed into each failure message so that a failing range can be identified.
  for (const auto& r : ranges) {
    EXPECT_FLOAT_EQ(r.v[0], r.lo) << r.name;
    EXPECT_FLOAT_EQ(r.v[1], r.hi) << r.name;
  }
  // Scale holds start, end, start2 and end2 in that order.
  EXPECT_FLOAT_EQ(e->Scale[0], 1);
  EXPECT_FLOAT_EQ(e->Scale[1], 3);
  EXPECT_FLOAT_EQ(e->Scale[2], 1.5f);
  EXPECT_FLOAT_EQ(e->Scale[3], 3.5f);
  EXPECT_EQ(e->ShadowEnabled, 1);
  // 500.9 and 800.2 become 500 and 800: the fraction is dropped, not rounded. TimeOut 1000.7 and
  // TimeDelay 250.5 below behave the same way.
  EXPECT_EQ(e->Lifetime[0], 500);
  EXPECT_EQ(e->Lifetime[1], 800);
  EXPECT_FLOAT_EQ(e->GenSpeed, 20);
  EXPECT_FLOAT_EQ(e->GravitationX, 0.01f);
  EXPECT_FLOAT_EQ(e->GravitationY, 0.2f);
  EXPECT_EQ(e->TimeOut, 1000);
  EXPECT_EQ(e->TimeDelay, 250);
  // The magnet values compare in attribute order: enabled, x, y, speed, force, timeout.
  EXPECT_EQ(*e->Magnet, (TMagnet{1, 400, 300, 10, 2, 100}));
  EXPECT_EQ(e->AnimDir, 1);
  ASSERT_TRUE(e->Color);
  // Start and end of the ramp; the first Red element wins.
  EXPECT_EQ(e->Color->r0, 200);
  EXPECT_EQ(e->Color->r1, 100);
  EXPECT_EQ(e->Color->g0, 20);
  EXPECT_EQ(e->Color->g1, 40);
  EXPECT_EQ(e->Color->b0, 255);
  EXPECT_EQ(e->Color->b1, 0);
  EXPECT_FLOAT_EQ(e->Color->a0, 0.9f);
  EXPECT_FLOAT_EQ(e->Color->a1, 0.1f);
  EXPECT_EQ(e->Color->UseAlpha, 1);
}

// Absent attributes take the loader's defaults. ScaleX is 1..1, Scale end and end2 are 1, and
// SaluteEmitter is the string "0". A disabled Magnet keeps none of its other attributes.
TEST_F(EmitterTest, MissingKeysGiveTheLoaderDefaults) {
  auto e = Load("<fx><Magnet enabled=\"0\" x=\"5\"/><Scale start=\"2\"/></fx>");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Blend, 0);  // solid when the file has no Image blend
  EXPECT_FLOAT_EQ(e->GenSpeed, 0);
  EXPECT_EQ(e->TimeOut, 0);
  EXPECT_FLOAT_EQ(e->ScaleX[0], 1);
  EXPECT_FLOAT_EQ(e->ScaleX[1], 1);
  EXPECT_FLOAT_EQ(e->Scale[0], 2);
  EXPECT_FLOAT_EQ(e->Scale[2], 2);  // start2 defaults to start
  EXPECT_FLOAT_EQ(e->Scale[1], 1);
  EXPECT_FLOAT_EQ(e->Scale[3], 1);
  EXPECT_EQ(e->SaluteEmitter, "0");
  EXPECT_EQ(e->Images, 0);
  EXPECT_FALSE(e->Image[0].image);
  EXPECT_EQ((*e->Magnet)[1], 0);  // ignored while disabled
  // The loader returns null for empty bytes, for text with no element, and for a null stream.
  EXPECT_FALSE(Load(""));
  EXPECT_FALSE(Load("no element here"));
  EXPECT_FALSE(TEffect::Load(TStreamRef()));
}

// Emission counts over time: a table of rate, delay, budget and the particle
// counts after each step.
TEST_F(EmitterTest, EmissionClockCatchUpBudgetAndDelay) {
  // Budget row: one particle every 100 ms from 1000 emits at 1100 through 1900, which is nine
  // particles by 1950. The tenth interval ends at 2000, which uses up the 1000 ms TimeOut, so no
  // later step adds any more.
  struct Case {
    const char* name;
    std::string xml;
    std::vector<std::pair<int, size_t>> steps;  // (ms to advance, expected particles)
  } cases[] = {
      {"one every 50 ms, a stall catches up",
       R"(<e><GenSpeed value="20"/><LifeTime min="100000" max="100000"/></e>)",
       {{50, 0}, {1, 1}, {50, 2}, {200, 6}}},  // 1150 .. 1300 all lie before 1301
      {"budget: nine particles, the tenth interval stops emission",
       R"(<e><GenSpeed value="10"/><TimeOut value="1000"/><LifeTime min="100000" max="100000"/></e>)",
       {{950, 9}, {100, 9}, {5000, 9}}},
      {"nothing during the delay",
       R"(<e><GenSpeed value="100"/><TimeDelay value="500"/><LifeTime min="100000" max="100000"/></e>)",
       {{250, 0}, {250, 0}, {11, 0}, {30, 2}}},  // the clock starts when the delay ends
      {"no rate, no particles", R"(<e><LifeTime min="1000" max="1000"/></e>)", {{1000, 0}, {1000, 0}}},
  };
  // Delay row: the emission clock starts at the first update after the 500 ms delay, which is
  // 1511. Times 1521 and 1531 lie before 1541, giving 2 particles, while 1541 itself does not
  // count.
  for (auto& c : cases) {
    now = 1000;
    // Each case gets a fresh emitter at the origin. Update is given dt 1 because only the counts
    // are checked.
    auto e = TEmitter::Create(0, 0, Load(c.xml));
    ASSERT_TRUE(e) << c.name;
    for (auto [ms, expect] : c.steps) {
      now += ms;
      e->Update(1, now);
      EXPECT_EQ(e->Particles.size(), expect) << c.name << " at +" << now - 1000;
    }
  }
}

// Ten particles a second for a 1000 ms budget, each living 300 ms, stepped every 10 ms until no
// particle remains and emission has stopped.
TEST_F(EmitterTest, BudgetedEmitterDiesWhenTheLastParticleExpires) {
  auto e = TEmitter::Create(0, 0, Load(R"(<e><GenSpeed value="10"/><TimeOut value="1000"/><LifeTime min="300" max="300"/></e>)"));
  int lastBirth = 0;
  while (e->Particles.size() || !e->GenerationStop) {
    now += 10;
    size_t before = e->Particles.size();
    e->Update(1, now);
    // This records the clock of the update that added a particle, which can be up to 10 ms after
    // its emission time.
    if (e->Particles.size() > before) lastBirth = now;
    // This bounds the loop in case the emitter never empties.
    ASSERT_LT(now, 10000);
  }
  EXPECT_EQ(e->Death, 1);
  // The emission time 1900 is only passed at the update at 1910, which is therefore the last
  // birth.
  EXPECT_EQ(lastBirth, 1000 + 900 + 10);  // spawned at the update after 1900
  // The particle born at 1910 lives 300 ms, so the loop runs past 2210 before the emitter dies.
  EXPECT_GT(now, lastBirth + 300);
}

// Positions, scale and colour of one particle over time, with every random
// draw at the middle of its range.
TEST_F(EmitterTest, ParticleMotionScaleAndColourMatchHandValues) {
  // GenSpeed 1 with TimeOut 1500 emits exactly once, at 2000. The next emission would fall at
  // 3000, past the budget.
  auto fx = Load(R"(<e><GenSpeed value="1"/><TimeOut value="1500"/><LifeTime min="1000" max="1000"/>
    <PosX min="-10" max="30"/> <PosY min="4" max="4"/>
    <SpeedX min="1" max="1"/> <GravitationY value="0.5"/>
    <Speed min="1" max="3"/> <Dir min="90" max="90"/> <Rotation min="2" max="2"/>
    <Scale start="1" end="3"/>
    <Red start="200" End="100"/> <Green start="0" End="100"/> <Blue start="50" End="50"/>
    <Alpha start="1" end="0"/></e>)");
  auto e = TEmitter::Create(100, 200, fx);
  // At now 2001 the emission at 2000 is due. dt 0 spawns the particle without moving it.
  now += 1001;
  e->Update(0, now);  // spawn, no motion yet
  ASSERT_EQ(e->Particles.size(), 1u);
  TParticle& p = e->Particles[0];
  EXPECT_FLOAT_EQ(p.x, 110);  // 100 + mid(-10, 30)
  EXPECT_FLOAT_EQ(p.y, 204);
  // Speed is the midpoint of 1..3.
  EXPECT_FLOAT_EQ(p.Speed, 2);
  // Scale follows start + (end - start) * age / (age + lifetime). With lifetime 1000 and age 250
  // that is 1 + 500 / 1250 = 1.4. As age nears the lifetime, the value approaches the midpoint 2.
  struct Step {
    int ms;
    float dt, x, y, angle, scale;
    int r, g;
    float a;
  } steps[] = {
      // x += SpeedX*dt + sin(90)*Speed*dt; y += SpeedY*dt (SpeedY grows by 0.5*dt after the move)
      {0, 1.0f, 113, 204, 2, 1.0f, 200, 0, 1.0f},
      {250, 1.0f, 116, 204.5f, 4, 1.0f + 250 * 2.0f / 1250, 175, 25, 0.75f},
      {250, 2.0f, 122, 206.5f, 8, 1.0f + 500 * 2.0f / 1500, 150, 50, 0.5f},
      {499, 1.0f, 125, 208.5f, 10, 1.0f + 999 * 2.0f / 1999, 101, 99, 0.001f},
  };
  // The colour rows are linear in age over the 1000 ms life. At age 999 red falls by 99.9 and
  // green rises by 99.9. The table's 101 and 99 show that the fraction is dropped.
  for (const auto& s : steps) {
    now += s.ms;
    e->Update(s.dt, now);
    ASSERT_EQ(e->Particles.size(), 1u);
    TParticle& q = e->Particles[0];
    EXPECT_NEAR(q.x, s.x, 1e-3) << now;
    EXPECT_NEAR(q.y, s.y, 1e-3) << now;
    EXPECT_NEAR(q.angle, s.angle, 1e-4) << now;
    EXPECT_NEAR(q.Scale, s.scale, 1e-5) << now;
    // CalcColor is given the particle's age and lifetime explicitly, so the colour is read at the
    // same age as the motion.
    q.Color->CalcColor(now - q.TimeStart, q.Lifetime);
    EXPECT_EQ(q.Color->r, s.r) << now;
    EXPECT_EQ(q.Color->g, s.g) << now;
    EXPECT_EQ(q.Color->b, 50) << now;
    EXPECT_NEAR(q.Color->a, s.a, 1e-5) << now;
  }
  // The scale approaches the midpoint (2) of start 1 and end 3.
  EXPECT_NEAR(e->Particles[0].Scale, 2.0f, 0.01f);
  // The steps total 999 ms, so now is 3000. Two more milliseconds make the age 1001, past the 1000
  // ms lifetime.
  now += 2;
  e->Update(1, now);
  EXPECT_TRUE(e->Particles.empty());  // expired past 1000 ms
}

// One spawn consumes sixteen draws. Each draw is placed against its range: PosX 0..8 at 0.0 gives
// 0, Dir 0..10 at 0.3 gives 3, and Lifetime 100..300 at 0.5 gives 200.
TEST_F(EmitterTest, RandomDrawsFollowTheirRanges) {
  // A stream of draws in spawn order: PosX, PosY, SpeedX, SpeedY, Rotation,
  // Speed, Dir, ScaleX, StartScale, EndScale, AnimSpeed, AnimDir, Lifetime,
  // Shadow, image slot, start frame.
  std::vector<double> draws = {0.0, 0.25, 0.5, 0.75, 0.1, 0.2, 0.3, 0.4, 0.6, 0.9, 0.5, 0.7, 0.5, 0.99, 0.1, 0.5};
  size_t at = 0;
  // The lambda captures `at` by reference, so the test can count how many draws the spawn used.
  // The modulo repeats the stream if more are taken.
  SetEffectsRandomSource([&] { return draws[at++ % draws.size()]; });
  auto fx = Load(R"(<e><GenSpeed value="1"/><LifeTime min="100" max="300"/>
    <PosX min="0" max="8"/><PosY min="0" max="8"/><SpeedX min="0" max="4"/><SpeedY min="0" max="4"/>
    <Rotation min="0" max="10"/><Speed min="0" max="10"/><Dir min="0" max="10"/><ScaleX min="1" max="2"/>
    <Scale start="1" end="5" start2="2" end2="6"/><AnimSpeed min="0" max="100"/><AnimDir rand="1"/>
    <Shadow enabled="1" min="0" max="9"/></e>)");
  // The emitter sits at the origin, so the particle's position equals the PosX and PosY draws.
  auto e = TEmitter::Create(0, 0, fx);
  now += 1001;
  e->Update(0, now);
  ASSERT_EQ(e->Particles.size(), 1u);
  const TParticle& p = e->Particles[0];
  EXPECT_EQ(at, 16u);
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, 2);
  EXPECT_FLOAT_EQ(p.SpeedX, 2);
  EXPECT_FLOAT_EQ(p.SpeedY, 3);
  EXPECT_FLOAT_EQ(p.angleSpeed, 1);
  EXPECT_FLOAT_EQ(p.Speed, 2);
  EXPECT_FLOAT_EQ(p.Dir, 3);
  EXPECT_FLOAT_EQ(p.ScaleX, 1.4f);
  EXPECT_FLOAT_EQ(p.ScaleY, 1.4f);  // ScaleY follows ScaleX, whatever the file says
  // StartScale is drawn over start..start2 (1..2 at 0.6), and EndScale over end..end2 (5..6 at
  // 0.9).
  EXPECT_FLOAT_EQ(p.StartScale, 1.6f);
  EXPECT_FLOAT_EQ(p.EndScale, 5.9f);
  EXPECT_EQ(p.AnimSpeed, 50);
  EXPECT_EQ(p.AnimDir, 1);   // Rand(0, 1) at 0.7
  EXPECT_EQ(p.Lifetime, 200);
  EXPECT_EQ(p.Shadow, 1);
  // The shadow offset draw at 0.99 over 0..9 comes out as 9.
  EXPECT_EQ(p.ShadowOffcet, 9);
}

// These cases cover huge, negative, tiny and NaN rates, and stalls of up to 100,000,000 ms. Each
// update may add at most MAX_SPAWNS_PER_UPDATE particles, and the total may never exceed
// MAX_PARTICLES.
TEST_F(EmitterTest, HighRatesAndLongStallsStayBounded) {
  struct Case {
    const char* xml;
    int stall;
  } cases[] = {
      {R"(<e><GenSpeed value="10000"/><LifeTime min="100000" max="100000"/></e>)", 16},
      {R"(<e><GenSpeed value="10000"/><LifeTime min="100000" max="100000"/></e>)", 100000000},
      {R"(<e><GenSpeed value="1e30"/><LifeTime min="100" max="100"/></e>)", 1000000},
      {R"(<e><GenSpeed value="-5"/><LifeTime min="100" max="100"/></e>)", 1000000},
      {R"(<e><GenSpeed value="1e-30"/><LifeTime min="100" max="100"/></e>)", 1000000},
      {R"(<e><GenSpeed value="nan"/><LifeTime min="100" max="100"/></e>)", 1000000},
  };
  for (const auto& c : cases) {
    now = 1000;
    auto e = TEmitter::Create(0, 0, Load(c.xml));
    ASSERT_TRUE(e);
    size_t before = 0;
    for (int i = 0; i < 200; ++i) {
      now += c.stall;
      // The clock is wrapped back to 1000 before it can overflow an int, so these cases also step
      // time backwards.
      if (now > 2000000000) now = 1000;
      before = e->Particles.size();
      e->Update(1, now);
      // The min keeps the subtraction from wrapping in size_t when expiries shrink the list.
      EXPECT_LE(e->Particles.size() - std::min(before, e->Particles.size()),
                static_cast<size_t>(TEmitter::MAX_SPAWNS_PER_UPDATE))
          << c.xml;
      EXPECT_LE(e->Particles.size(), TEmitter::MAX_PARTICLES) << c.xml;
    }
  }
  // A one-frame stall at 10,000 per second emits one particle per millisecond.
  now = 1000;
  auto e = TEmitter::Create(0, 0, Load(cases[0].xml));
  now += 17;
  e->Update(1, now);
  // The emission times 1001 through 1016 lie before 1017, giving 16.
  EXPECT_EQ(e->Particles.size(), 16u);
}

TEST_F(EmitterTest, BacklogSkippedByTheCapStillSpendsTheBudget) {
  // One particle per millisecond, a 5000 ms budget and a 1 ms life, followed by a 60 s stall.
  auto e = TEmitter::Create(0, 0, Load(R"(<e><GenSpeed value="1000"/><TimeOut value="5000"/><LifeTime min="1" max="1"/></e>)"));
  now += 60000;
  e->Update(1, now);
  EXPECT_EQ(e->Particles.size(), static_cast<size_t>(TEmitter::MAX_SPAWNS_PER_UPDATE));
  // Emission stops even though the cap kept the emitter from spawning most of the budget's
  // particles.
  EXPECT_EQ(e->GenerationStop, 1);
  now += 10;
  e->Update(1, now);
  // Ten milliseconds later every capped particle has outlived its 1 ms life, so the emitter dies.
  EXPECT_EQ(e->Death, 1);
}

TEST_F(EmitterTest, MagnetPullsAtUpToItsSpeedAndArrivalMarksTheEmitter) {
  auto fx = Load(R"(<e><GenSpeed value="1"/><TimeOut value="1500"/><LifeTime min="100000" max="100000"/>
    <Magnet enabled="1" x="0" y="0" speed="10" force="20" timeout="0"/></e>)");
  // The particle starts 500 px from the magnet at the origin, since 300, 400 and 500 form a 3-4-5
  // triangle.
  auto e = TEmitter::Create(300, 400, fx);
  now += 1001;
  e->Update(0, now);
  ASSERT_EQ(e->Particles.size(), 1u);
  float lastD = 500;
  int frames = 0;
  // The loop ends when the emitter reports arrival. The particle is gone by then.
  while (!e->Magneted) {
    now += 16;
    e->Update(1, now);
    if (!e->Particles.empty()) {
      const TParticle& p = e->Particles[0];
      float d = std::hypot(p.x, p.y);
      // Force is 20, but each frame with dt 1 may close at most the magnet speed of 10.
      EXPECT_LE(lastD - d, 10.0f + 1e-3f);  // never faster than the magnet speed
      lastD = d;
    }
    ASSERT_LT(++frames, 500);
  }
  EXPECT_TRUE(e->Particles.empty());
  // This leaves some slack below the 50 frames a straight 10 px-per-frame path would need.
  EXPECT_GT(frames, 45);  // 500 px at no more than 10 per frame
}

TEST_F(EmitterTest, ChildTrailsAndHeritageWithoutTouchingTheSharedColour) {
  // The trail's Heritage names colorGreen, so its emitter takes green from the parent effect.
  effects["EFFECT_TRAIL"] = Load(R"(<e><GenSpeed value="100"/><LifeTime min="50" max="50"/>
    <Heritage><x name="colorGreen"/></Heritage><Red start="1" End="2"/><Green start="3" End="4"/></e>)");
  // One parent particle, born at 1100 and living 300 ms, moves right at 2 px per frame.
  auto parent = Load(R"(<e><GenSpeed value="10"/><TimeOut value="150"/><LifeTime min="300" max="300"/>
    <Child name="EFFECT_TRAIL"/><SpeedX min="2" max="2"/><Green start="77" End="88"/></e>)");
  auto e = TEmitter::Create(0, 0, parent);
  now += 101;
  e->Update(1, now);
  ASSERT_EQ(e->Particles.size(), 1u);
  // The particle holds its child emitter, so the test can keep the emitter after the particle is
  // gone.
  auto child = e->Particles[0].Child;
  ASSERT_TRUE(child);
  for (int i = 0; i < 5; ++i) {
    now += 20;
    e->Update(1, now);
  }
  EXPECT_GT(child->Particles.size(), 0u);
  // The child's emitter rides with the particle and took the parent's green.
  EXPECT_NEAR(child->x, e->Particles[0].x, 1e-4);
  EXPECT_EQ(child->Color->g0, 77);
  EXPECT_EQ(child->Color->g1, 88);
  EXPECT_EQ(child->Color->r0, 1);
  // The inherited colour goes into the child's own Color, and the shared trail effect keeps its
  // green of 3.
  EXPECT_EQ(effects["EFFECT_TRAIL"]->Color->g0, 3);  // the shared effect keeps its colour
  // Removing the particle stops and clears its child; the emitter then dies.
  for (int i = 0; i < 40 && !e->Death; ++i) {
    now += 20;
    e->Update(1, now);
  }
  EXPECT_EQ(e->Death, 1);
  EXPECT_EQ(child->GenerationStop, 1);
  EXPECT_TRUE(child->Particles.empty());
}

TEST_F(EmitterTest, UnknownChildOrFireworksEffectIsNone) {
  // The Child and Salute names are absent from `effects`, so the lookup returns nullptr for both.
  auto fx = Load(R"(<e><GenSpeed value="100"/><TimeOut value="100"/><LifeTime min="10" max="10"/>
    <Child name="EFFECT_NOWHERE"/><Salute enabled="1" emitter="EFFECT_NONE"/></e>)");
  TEffectsLayer layer;
  layer.AddEmitter(TEmitter::Create(0, 0, fx));
  // Creating from an unknown id gives no emitter, and the layer adds neither that nor nullptr.
  layer.AddEmitter(TEmitter::Create(0, 0, "EFFECT_UNKNOWN"));  // none: ignored
  layer.AddEmitter(nullptr);
  EXPECT_EQ(layer.Emitters.Count(), 1u);
  // The layer update takes no time argument, so the test only advances `now`. After 800 ms the 100
  // ms budget and 10 ms lives are long over.
  for (int i = 0; i < 50; ++i) {
    now += 16;
    layer.Update(1);
  }
  EXPECT_TRUE(layer.Emitters.Empty());
  // The visuals list stays empty because no burst was started.
  EXPECT_TRUE(G_VisualsList.Empty());  // no flash for a burst that did not start
}

TEST_F(EmitterTest, FireworksBurstWithOwnColourAndAFlash) {
  effects["EFFECT_BURST"] = Load(R"(<e><GenSpeed value="1000"/><TimeOut value="20"/><LifeTime min="100" max="100"/>
    <Alpha start="1" end="0.5"/><Red start="9" End="9"/></e>)");
  // The rocket emits once at 1100. Its particle climbs at 3 px per frame and expires 200 ms later,
  // which starts the burst.
  auto rocket = Load(R"(<e><GenSpeed value="10"/><TimeOut value="150"/><LifeTime min="200" max="200"/>
    <Salute enabled="1" emitter="EFFECT_BURST"/><SpeedY min="-3" max="-3"/></e>)");
  TEffectsLayer layer;
  layer.AddEmitter(TEmitter::Create(400, 500, rocket));
  std::vector<TEmitterRef> bursts;
  for (int i = 0; i < 30; ++i) {
    now += 16;
    layer.Update(1);
    // Emitters are collected by identity, so a burst seen on several frames is counted once.
    for (auto it = layer.Emitters.begin(); it.Valid(); it.Next())
      if (it->Config == effects["EFFECT_BURST"] &&
          std::find(bursts.begin(), bursts.end(), it.Value()) == bursts.end())
        bursts.push_back(it.Value());
  }
  ASSERT_EQ(bursts.size(), 1u);
  const TColor& c = *bursts[0]->Color;
  // The burst gets its own Color object. Its red lies in 80..220 and is constant over the life,
  // while alpha is kept from the effect.
  EXPECT_NE(&c, effects["EFFECT_BURST"]->Color.get());
  EXPECT_GE(c.r0, 80);
  EXPECT_LE(c.r0, 220);
  EXPECT_EQ(c.r0, c.r1);
  EXPECT_FLOAT_EQ(c.a0, 1.0f);
  EXPECT_FLOAT_EQ(c.a1, 0.5f);
  EXPECT_EQ(effects["EFFECT_BURST"]->Color->r0, 9);
  EXPECT_LT(bursts[0]->y, 500);  // where the rocket was when it expired
  int flashes = 0;
  // Flashes are counted by their dynamic type among all the visuals.
  for (auto it = G_VisualsList.begin(); it.Valid(); it.Next()) flashes += dynamic_cast<TFlash*>(&*it) != nullptr;
  EXPECT_EQ(flashes, 1);
}

TEST_F(EmitterTest, RemovalRulesBorderCutAndPause) {
  auto fx = Load(R"(<e><GenSpeed value="100"/><LifeTime min="100000" max="100000"/><SpeedX min="5" max="5"/></e>)");
  // Border: particles leave once their truncated x passes x + width.
  auto b = TEmitter::Create(0, 0, fx);
  // BorderRect index 2 is the width and index 3 is the height. The particle starts at x 0 and
  // moves 5 per frame.
  b->BorderRect[2] = 20;
  b->BorderRect[3] = 10;
  now += 11;
  b->Update(0, now);
  ASSERT_EQ(b->Particles.size(), 1u);
  // The clock does not advance, so these updates only move the one particle, and no new particle
  // is spawned.
  for (int i = 0; i < 4; ++i) b->Update(1, now);  // x = 20: still inside (inclusive)
  EXPECT_EQ(b->Particles.size(), 1u);
  b->Update(1, now);
  EXPECT_TRUE(b->Particles.empty());

  // Cutable: everything goes while the averaged frame rate is below 70 %.
  float fps = 60;
  G_EffectsEnv.AverageFps = [&] { return fps; };
  // At 100 a second, this emitter emits at 1021 through 1051 before 1061.
  auto c = TEmitter::Create(0, 0, fx);
  c->cut();
  now += 50;
  c->Update(1, now);
  EXPECT_EQ(c->Particles.size(), 4u);
  // A rate of 41 falls under the 70 % threshold that 60 passes, so every particle is removed.
  fps = 41;
  now += 10;
  c->Update(1, now);
  EXPECT_TRUE(c->Particles.empty());
  fps = 0;  // not measured yet: nothing is cut
  now += 10;
  c->Update(1, now);
  // With no measured rate, nothing is cut, and the emission 10 ms later survives.
  EXPECT_EQ(c->Particles.size(), 1u);
  c->uncut();

  // Pause: no emission, and no burst of particles on resuming.
  auto p = TEmitter::Create(0, 0, fx);
  // A full second passes while paused. On resuming, the same clock value spawns nothing, and only
  // one particle follows 15 ms later.
  p->Pause = 1;
  now += 1000;
  p->Update(1, now);
  EXPECT_TRUE(p->Particles.empty());
  p->Pause = 0;
  p->Update(1, now);
  now += 15;
  p->Update(1, now);
  EXPECT_EQ(p->Particles.size(), 1u);
}

TEST_F(EmitterTest, ZeroLifetimeHasAFiniteScaleAndZigZagCircles) {
  // With a zero lifetime, the scale formula would divide 0 by 0 at age 0.
  auto fx = Load(R"(<e><GenSpeed value="100"/><LifeTime min="0" max="0"/><Scale start="2" end="4"/>
    <ZigZag enabled="1" radius_min="10" radius_dt="1" speed="90"/></e>)");
  auto e = TEmitter::Create(100, 100, fx);
  // The circle radius starts at radius_min. Each update adds radius_dt and advances the angle by
  // speed degrees.
  EXPECT_FLOAT_EQ(e->zigzag_radius, 10);
  now += 11;
  e->Update(1, now);
  // x = oldX + sin(0) * 10, y = oldY + cos(0) * 10, then t = 90, radius 11
  EXPECT_FLOAT_EQ(e->x, 100);
  EXPECT_FLOAT_EQ(e->y, 110);
  ASSERT_EQ(e->Particles.size(), 1u);
  EXPECT_FLOAT_EQ(e->Particles[0].Scale, 2);  // 0 / 0 avoided: the start scale
  now += 1;
  // The angle is now 90 and the radius 11, so the emitter moves to 100 + 11, 100 + 0 around its
  // starting point.
  e->Update(1, now);
  EXPECT_TRUE(e->Particles.empty());  // a zero lifetime expires in the next millisecond
  EXPECT_NEAR(e->x, 111, 1e-4);
  EXPECT_NEAR(e->y, 100, 1e-4);
}

TEST_F(EmitterTest, PositionParticlesMakesTheCloudFollow) {
  // Three particles are due at 1010, 1020 and 1030.
  auto e = TEmitter::Create(50, 60, Load(R"(<e><GenSpeed value="100"/><LifeTime min="1000" max="1000"/></e>)"));
  now += 31;
  e->Update(0, now);
  ASSERT_EQ(e->Particles.size(), 3u);
  // Each particle's _x and _y become the new point minus the emitter's position: 70 - 50 = 20 and
  // 50 - 60 = -10.
  e->PositionParticles(70, 50);
  for (const auto& p : e->Particles) {
    EXPECT_FLOAT_EQ(p._x, 20);
    EXPECT_FLOAT_EQ(p._y, -10);
  }
  e->RemoveParticle(1);
  // An index past the end removes nothing.
  e->RemoveParticle(99);
  EXPECT_EQ(e->Particles.size(), 2u);
}

TEST_F(EmitterTest, TwoEmissionIntervals) {
  auto e = TEmitter::Create(0, 0, Load(R"(<e><GenSpeed value="1"/><LifeTime min="100000" max="100000"/></e>)"));
  // Interval stores the smaller bound first. The draw at 0.5 gives 200 ms, so emissions fall at
  // 1200 through 2000, which is five by 2001.
  e->SetIntervals(300, 100);  // either order; u = 0.5 gives 200 ms
  EXPECT_EQ(e->Interval[0], 100);
  EXPECT_EQ(e->Interval[1], 300);
  now += 1001;
  e->Update(0, now);
  EXPECT_EQ(e->Particles.size(), 5u);
  // With both intervals at zero, emission returns to GenSpeed at one per second, adding one more
  // by 3001.
  e->SetIntervals(0, 0);  // back to GenSpeed: one a second
  now += 1000;
  e->Update(0, now);
  EXPECT_EQ(e->Particles.size(), 6u);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST_F(EmitterTest, ImageSlotsStripsAndStartFrames) {
  // The third argument is the frame count: one frame for the dot and six for the strip.
  auto dot = TImage::Create(4, 4, 1);
  auto strip = TImage::Create(4, 4, 6);
  ASSERT_TRUE(dot && strip);
  // The resolver returns the picture, a strip flag and the id. Unknown ids give an empty entry.
  G_EffectResources.Image = [&](const std::string& id) -> TEffectImage {
    if (id == "IMAGE_DOT") return {dot, false, id};
    if (id == "IMAGE_STRIP") return {strip, true, id};
    return {};
  };
  auto fx = Load(R"(<e><GenSpeed value="1000"/><LifeTime min="100000" max="100000"/>
    <Image value="IMAGE_DOT" blend="3"/><Image3 value="IMAGE_STRIP"/><Image4 value="IMAGE_NOWHERE"/>
    <Frame min="1" max="1"/></e>)");
  ASSERT_TRUE(fx);
  // Image, Image3 and Image4 are counted. Index 1 stays empty between them.
  EXPECT_EQ(fx->Images, 3);  // Image4 counts although its picture is unknown
  EXPECT_TRUE(fx->Image[2].strip);
  EXPECT_FALSE(fx->Image[1].image);
  EXPECT_FALSE(fx->Image[3].image);
  // Slot draws at u = 0.1, 0.3, 0.6, 0.9: slots 0, 1, 2, 3.
  for (double u : {0.1, 0.3, 0.6, 0.9}) {
    SetEffectsRandomSource([u] { return u; });
    // Each pass builds a new emitter at the current clock. At one emission per millisecond, the +2
    // step yields exactly one particle.
    auto e = TEmitter::Create(0, 0, fx);
    now += 2;
    e->Update(0, now);
    ASSERT_EQ(e->Particles.size(), 1u);
    const TParticle& p = e->Particles[0];
    if (u < 0.25) {
      EXPECT_EQ(p.Image, dot);
      EXPECT_FALSE(p.strip);
    } else if (u < 0.5 || u > 0.75) {
      EXPECT_FALSE(p.Image) << u;  // an empty slot draws nothing
    } else {
      EXPECT_EQ(p.Image, strip);
      EXPECT_TRUE(p.strip);
      // Forwards (AnimDir 0): frames - Frame = 6 - 1.
      EXPECT_EQ(p.Frame, 5);
      // Drawing advances the frame and wraps at the end of the strip.
      TParticle q = p;
      q.AnimSpeed = 0;
      // With AnimSpeed 0, every Draw call moves one frame, so frame 5 wraps to 0 on a six-frame
      // strip.
      q.Draw(1.0f, now);
      EXPECT_EQ(q.Frame, 0);
      q.Draw(1.0f, now);
      EXPECT_EQ(q.Frame, 1);
    }
  }
}

TEST_F(EmitterTest, UserDrawAndDrawUnderAreLeftToTheOwner) {
  auto owned = TEmitter::Create(0, 0, Load(R"(<e><UserDraw enabled="1"/><GenSpeed value="100"/><LifeTime min="1000" max="1000"/></e>)"));
  // The extra argument 1 sets DrawUnder on the new emitter.
  auto under = TEmitter::Create(0, 0, Load(R"(<e><GenSpeed value="100"/><LifeTime min="1000" max="1000"/></e>)"), 1);
  EXPECT_EQ(owned->Config->UserDraw, 1);
  EXPECT_EQ(under->DrawUnder, 1);
  TEffectsLayer layer;
  layer.AddEmitter(owned);
  layer.AddEmitter(under);
  // Each emitter emits at 1010 through 1040, giving four particles apiece.
  now += 50;
  layer.Update(1);
  EXPECT_EQ(layer.Emitters.Count(), 2u);
  now += 1;
  layer.Update(1);
  EXPECT_EQ(layer.particles, 8);  // counted before this update: 4 + 4
  // Without a display these draw nothing; they must simply be safe.
  layer.Draw();
  layer.DrawUnderEmitters(2.0f);
  owned->Draw();
  owned->DrawForced();
  // Clear empties the layer and the particles of the emitters it held.
  layer.Clear();
  EXPECT_TRUE(layer.Emitters.Empty());
  EXPECT_TRUE(owned->Particles.empty());
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST_F(EmitterTest, EffectsThatTrailEachOtherNestOnlyThreeDeep) {
  // A and B name each other as Child, so without a limit each new particle would start another
  // nested emitter.
  effects["EFFECT_A"] = Load(R"(<e><GenSpeed value="100"/><LifeTime min="100000" max="100000"/><Child name="EFFECT_B"/></e>)");
  effects["EFFECT_B"] = Load(R"(<e><GenSpeed value="100"/><LifeTime min="100000" max="100000"/><Child name="EFFECT_A"/></e>)");
  auto e = TEmitter::Create(0, 0, effects["EFFECT_A"]);
  for (int i = 0; i < 10; ++i) {
    now += 20;
    e->Update(1, now);
  }
  int depth = 0;
  const TEmitter* at = e.get();
  // The walk follows the first particle's child at each level, counting levels until a level has
  // no particle or no child.
  while (at && !at->Particles.empty() && at->Particles[0].Child) {
    at = at->Particles[0].Child.get();
    ++depth;
  }
  EXPECT_EQ(depth, TEmitter::MAX_CHILD_DEPTH);
}

}  // namespace
}  // namespace velmora
