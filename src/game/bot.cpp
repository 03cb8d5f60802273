#include "game/bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "content/log.h"
#include "content/res_manager.h"
#include "core/bytes.h"
#include "game/block.h"
#include "game/game.h"
#include "game/game_install.h"
#include "game/game_state.h"
#include "game/handle.h"
#include "game/player.h"
#include "game/ray.h"
#include "game/trolley.h"
#include "game/world.h"
#include "physics/phys_engine.h"
#include "platform/input.h"
#include "shell/app.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"

namespace velmora {

namespace {

constexpr float kTouch = 74;     // centres closer than this touch
constexpr float kAbove = 45;     // a block within this column covers another
constexpr int kSettleMs = 800;   // wait after a drop
constexpr float kStageTop = 150; // blocks above this are still falling in

struct TBotMemory {
  int waitUntil = 0;
  float target = 390;
  const TBlock* swappedFor = nullptr;
  bool rayHolding = false;
  int holdSince = 0;
  const TBlock* rayTarget = nullptr;
};
TBotMemory g_mem;

bool InPlay(const TBlock& b) {
  return b.Released && !b.hided && b.Center && !b.ToRemove && b.Center->y > kStageTop && b.Center->y < 620;
}

std::vector<std::shared_ptr<TBlock>> PlayBlocks() {
  std::vector<std::shared_ptr<TBlock>> v;
  auto carried = G_Player && G_Player->Handle ? G_Player->Handle->ElectroBlock : nullptr;
  for (auto it = G_Blocks.begin(); it.Valid(); it.Next())
    if (it.Value() != carried && InPlay(*it)) v.push_back(it.Value());
  return v;
}

float Dist(const TBlock& a, const TBlock& b) {
  const float dx = a.Center->x - b.Center->x, dy = a.Center->y - b.Center->y;
  return std::sqrt(dx * dx + dy * dy);
}

bool Exposed(const std::vector<std::shared_ptr<TBlock>>& all, const TBlock& b) {
  for (auto& o : all)
    if (o.get() != &b && std::fabs(o->Center->x - b.Center->x) < kAbove && o->Center->y < b.Center->y - 10)
      return false;
  return true;
}

// The highest block centre near x (600 when the column is empty).
float Surface(const std::vector<std::shared_ptr<TBlock>>& all, float x) {
  float s = 600;
  for (auto& o : all)
    if (std::fabs(o->Center->x - x) < 30) s = std::min(s, o->Center->y);
  return s;
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool AnyTicket() {
  for (auto it = G_Blocks.begin(); it.Valid(); it.Next())
    if (it->Ticket) return true;
  return false;
}

struct TChoice {
  float x = 390;
  bool swap = false;
  bool found = false;
};

TChoice ChooseWin(int carried, int other) {
  auto all = PlayBlocks();
  std::vector<TBotPiece> pile;
  pile.reserve(all.size());
  for (auto& b : all) pile.push_back({b->Center->x, b->Center->y, b->class_});
  TBotStage st;
  st.lo = float(G_Player->MinX) + 2;
  st.hi = float(G_Player->MaxX) - 2;
  st.redLine = G_World ? float(G_World->CriticalLine) : 200.0f;
  st.now = G_Player->Handle->Connector->x;
  // While a trolley stands, what lands goes into its bin.
  if (TTrolley::AnyStanding()) st.binLo = 220, st.binHi = 542;
  TBotDrop d = BotChooseDrop(pile, carried, other, st);
  TChoice c;
  c.x = d.x;
  c.swap = d.swap;
  c.found = true;
  return c;
}

TChoice ChooseStack(int carried, int other) {
  auto all = PlayBlocks();
  const float lo = float(G_Player->MinX) + 2, hi = float(G_Player->MaxX) - 2;
  TChoice c;
  float top = 1e9f;
  for (float x = lo; x <= hi; x += 10) {
    const float s = Surface(all, x);
    if (s < top) top = s, c.x = x;
  }
  auto neighbours = [&](int cls) {
    int n = 0;
    for (auto& o : all)
      if (o->class_ == cls && std::fabs(o->Center->x - c.x) < kTouch && std::fabs(o->Center->y - top) < kTouch) ++n;
    return n;
  };
  if (other && other != carried && neighbours(other) < neighbours(carried)) c.swap = true;
  c.found = true;
  return c;
}

}  // namespace

int BotSteer(float x, float v, float t) {
  const float want = Clamp(0.15f * (t - x), -12, 12);
  return int(std::lround(5 * (want - v)));
}

namespace {

constexpr float kSpan = 50;   // centres closer than this across stack on each other
constexpr float kFloor = 560; // where a creature lands on an empty stage
constexpr float kJoin = 51;   // a landed creature touches centres this close

// Where a creature dropped at x comes to rest: on the highest creature
// under it, or on the floor.
// offCentre is how far it meets its support from that one's centre (a
// creature meeting another near its edge may roll off).
float LandingY(const std::vector<TBotPiece>& pile, float x, float& offCentre) {
  float y = kFloor;
  for (auto& p : pile) y = std::max(y, p.y);
  float land = y;
  offCentre = 0;
  for (auto& p : pile) {
    const float dx = std::fabs(p.x - x);
    if (dx >= kSpan) continue;
    const float top = p.y - std::sqrt(kSpan * kSpan - dx * dx);
    if (top < land) land = top, offCentre = dx;
  }
  return land;
}

bool Colour(int cls) { return cls >= TBlock::RED && cls <= TBlock::SKY; }

}  // namespace

TBotDrop BotChooseDrop(const std::vector<TBotPiece>& pile, int carried, int other, const TBotStage& st) {
  // Same-colour groups of the pile (touching centres).
  const size_t n = pile.size();
  std::vector<int> group(n, -1), size;
  for (size_t i = 0; i < n; ++i) {
    if (group[i] >= 0) continue;
    const int g = int(size.size());
    size.push_back(0);
    std::vector<size_t> open{i};
    group[i] = g;
    while (!open.empty()) {
      size_t c = open.back();
      open.pop_back();
      ++size[g];
      for (size_t j = 0; j < n; ++j) {
        if (group[j] >= 0 || pile[j].cls != pile[i].cls || !Colour(pile[j].cls)) continue;
        const float dx = pile[c].x - pile[j].x, dy = pile[c].y - pile[j].y;
        if (dx * dx + dy * dy < kTouch * kTouch) {
          group[j] = g;
          open.push_back(j);
        }
      }
    }
  }
  float lo = st.lo, hi = st.hi;
  if (st.binHi > st.binLo) lo = std::max(lo, st.binLo), hi = std::min(hi, st.binHi);
  if (lo > hi) lo = st.lo, hi = st.hi;
  // Candidate columns: a grid over the travel and every creature's own x.
  std::vector<float> xs;
  for (float x = lo; x <= hi; x += 6) xs.push_back(x);
  xs.push_back(hi);
  for (auto& p : pile)
    if (p.x >= lo - 10 && p.x <= hi + 10) xs.push_back(Clamp(p.x, lo, hi));
  TBotDrop best;
  float bestScore = -1e30f;
  std::vector<int> seen;
  for (float x : xs) {
    float off = 0;
    const float ly = LandingY(pile, x, off);
    const float unsure = std::max(0.0f, off - 20) * 1.5f;
    // Danger: how far into the band above the red line the creature would sit.
    const float danger = Clamp((st.redLine + 170 - ly) / 150, 0, 1.5f);
    for (int k = 0; k < 2; ++k) {
      const int c = k == 0 ? carried : other;
      if (k == 1 && (other == 0 || other == carried)) continue;
      int joined = 1, strangers = 0;
      seen.clear();
      for (size_t i = 0; i < n; ++i) {
        const float dx = pile[i].x - x, dy = pile[i].y - ly;
        if (dx * dx + dy * dy >= kJoin * kJoin) continue;
        if (pile[i].cls == c && Colour(c)) {
          if (std::find(seen.begin(), seen.end(), group[i]) == seen.end()) {
            seen.push_back(group[i]);
            joined += size[group[i]];
          }
        } else {
          ++strangers;
        }
      }
      const bool completes = Colour(c) && joined >= TBlock::MIN_CLUSTER;
      float score;
      if (!Colour(c)) {
        // A bonus: where the most creatures sit, the higher the better.
        score = float(strangers) * 10 + (st.redLine + 400 - ly) / 20;
      } else {
        score = completes ? 100.0f + 10.0f * float(joined) : (joined == 2 ? 30.0f : 0.0f);
        score -= 4.0f * float(strangers);
        score -= (completes ? 15.0f : 150.0f) * danger;
        score += ly / 60;
      }
      score -= unsure;
      if (k == 1) score -= 2;
      score -= std::fabs(x - st.now) / 300;
      if (score > bestScore) {
        bestScore = score;
        best.x = x;
        best.swap = k == 1;
        best.landY = ly;
        best.group = Colour(c) ? joined : 0;
      }
    }
  }
  return best;
}

void BotReset() { g_mem = TBotMemory(); }

TBotInput BotDecide(const std::string& strategy) {
  TBotInput in;
  if (strategy != "win" && strategy != "stack") return in;
  if (!G_Game || !G_Player || !G_Player->Handle || !G_Player->Handle->Connector) return in;
  if (G_Game->Paused || !G_Player->enabled || G_Game->Outcome || G_Game->Over || G_Game->Complete) return in;
  auto h = G_Player->Handle;
  const float x = h->Connector->x, v = G_Player->speed;
  const int now = G_Now;

  // The ray: hold the button over the topmost block until it burns.
  if (h->Ray) {
    // Only blocks the beam can reach (within 8 px of the travel range).
    auto all = PlayBlocks();
    std::shared_ptr<TBlock> top;
    for (auto& b : all) {
      const float bx = b->Center->x;
      if (bx < G_Player->MinX - 8 || bx > G_Player->MaxX + 8 || !Exposed(all, *b)) continue;
      if (!top || b->Center->y < top->Center->y) top = b;
    }
    // A beam that burns nothing for two seconds lets go and aims again.
    if (g_mem.rayHolding && now - g_mem.holdSince > 2000) {
      g_mem.rayHolding = false;
      g_mem.holdSince = now;
      in.dx = BotSteer(x, v, 390);
      return in;
    }
    if (!top) {
      g_mem.rayHolding = false;
      in.dx = BotSteer(x, v, 390);
      return in;
    }
    const float t = Clamp(top->Center->x, float(G_Player->MinX) + 2, float(G_Player->MaxX) - 2);
    in.dx = BotSteer(x, v, t);
    if (g_mem.rayHolding || (std::fabs(t - x) < 3 && std::fabs(v) < 0.5f && now - g_mem.holdSince > 300)) {
      in.hold1 = g_mem.rayHolding ? 1 : 0;
      in.press1 = g_mem.rayHolding ? 0 : 1;
      if (!g_mem.rayHolding) g_mem.holdSince = now;
      g_mem.rayHolding = std::fabs(t - x) < 8;
      if (top.get() != g_mem.rayTarget) g_mem.holdSince = now, g_mem.rayTarget = top.get();
    }
    return in;
  }
  g_mem.rayHolding = false;

  auto carried = h->ElectroBlock;
  if (!carried || !G_Player->respawned || (now < g_mem.waitUntil && AnyTicket())) {
    in.dx = BotSteer(x, v, g_mem.target);
    return in;
  }
  const int cls = carried->class_;
  const int other = cls == G_Player->CurrentBlockClass ? G_Player->NextBlockClass : G_Player->CurrentBlockClass;
  TChoice c = strategy == "stack" ? ChooseStack(cls, other) : ChooseWin(cls, other);
  g_mem.target = c.x;
  in.dx = BotSteer(x, v, c.x);
  if (c.swap && g_mem.swappedFor != carried.get()) {
    in.press2 = 1;
    g_mem.swappedFor = carried.get();
    return in;
  }
  if (std::fabs(c.x - x) < 3 && std::fabs(v) < 0.5f && now - G_Player->time > 600) {
    in.press1 = 1;
    g_mem.waitUntil = now + kSettleMs;
  }
  return in;
}

// ---------------------------------------------------------------------------
// The run

namespace {

struct TBotRun {
  std::string strategy;
  int maxMs = 10 * 60000;
  int startNow = 0;
  std::FILE* record = nullptr;
  std::string recordPath, recordTemp;
  int b1 = 0, b2 = 0;
  int status = -1;
  std::string reason;
  int removals = 0;
  int bestCombo = 0;
  std::map<const TBlock*, std::weak_ptr<TBlock>> ticketed;
};
TBotRun* g_run = nullptr;

void Record(const std::string& line) {
  if (!g_run || !g_run->record) return;
  std::fprintf(g_run->record, "frame %lld %s\n", (long long)G_FrameNumber, line.c_str());
}

void BotFrame() {
  TBotRun& r = *g_run;
  if (r.status >= 0) return;
  TBotInput in = BotDecide(r.strategy);
  if (in.dx != 0) {
    const int nx = int(std::lround(G_Mouse.x)) + in.dx, ny = int(std::lround(G_Mouse.y));
    InjectMouseMove(float(nx), float(ny));
    Record("move " + std::to_string(nx) + " " + std::to_string(ny));
  }
  const int want1 = (in.press1 || in.hold1) ? 1 : 0;
  if (want1 && !r.b1) {
    InjectMouseButton(1, true);
    Record("down 1");
  } else if (!want1 && r.b1) {
    InjectMouseButton(1, false);
    Record("up 1");
  }
  r.b1 = want1;
  if (in.press2 && !r.b2) {
    InjectMouseButton(2, true);
    Record("down 2");
  } else if (!in.press2 && r.b2) {
    InjectMouseButton(2, false);
    Record("up 2");
  }
  r.b2 = in.press2;
}

void BotCheck() {
  TBotRun& r = *g_run;
  if (r.status >= 0 || !G_Game) return;
  // Removals: blocks ticketed for removal that are gone.
  for (auto it = G_Blocks.begin(); it.Valid(); it.Next())
    if (it->Ticket) r.ticketed.emplace(it.Value().get(), it.Value());
  for (auto it = r.ticketed.begin(); it != r.ticketed.end();) {
    auto b = it->second.lock();
    if (!b || !G_Blocks.Contains(b)) {
      ++r.removals;
      it = r.ticketed.erase(it);
    } else {
      ++it;
    }
  }
  r.bestCombo = std::max({r.bestCombo, TBlock::ComboCount, G_Game->MaxCombo});
  if (G_Game->Outcome == 1 || (G_Game->Complete && !G_Game->Over)) {
    r.status = 0;
    r.reason = "won";
  } else if (G_Game->Outcome == 2 || G_Game->Over) {
    r.status = 1;
    r.reason = G_Game->TimeLeft() <= 0 ? "out of time" : "player looses";
  } else if (G_Now - r.startNow > r.maxMs) {
    r.status = 2;
    r.reason = "time limit";
  }
  if (r.status >= 0) G_Running = 0;
}

std::string Extra(const TAppOptions& o, const std::string& k) {
  auto it = o.extra.find(k);
  return it == o.extra.end() ? std::string() : it->second;
}

void PrintSummary(const TBotRun& r, int level, int mode) {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "{\"result\":%d,\"reason\":\"%s\",\"bot\":\"%s\",\"level\":%d,\"mode\":\"%s\",\"frames\":%lld,"
                "\"game_ms\":%d,\"score\":%d,\"removals\":%d,\"best_combo\":%d}\n",
                r.status, r.reason.c_str(), r.strategy.c_str(), level, mode == RELAXED ? "relaxed" : "normal",
                (long long)G_FrameNumber, G_Now - r.startNow, G_Player ? G_Player->scores : 0, r.removals,
                r.bestCombo);
  std::fputs(buf, stdout);
  std::fflush(stdout);
}

}  // namespace

void InstallBot() {
  RegisterCommandLineOption("max-minutes", true, "game minutes the automatic player plays before giving up");
  RegisterCommandLineOption("record", true, "write the automatic player's input as a --script file");
  // The crane's state in every probe line (what a replay is compared on).
  auto num = [](double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", v);
    return std::string(b);
  };
  auto crane = [](auto f) {
    return [f]() -> std::string {
      if (!G_Player || !G_Player->Handle || !G_Player->Handle->Connector) return "null";
      return f(*G_Player);
    };
  };
  RegisterProbeField("crane_x", crane([num](TPlayer& p) { return num(p.Handle->Connector->x); }));
  RegisterProbeField("crane_speed", crane([num](TPlayer& p) { return num(p.speed); }));
  RegisterProbeField("crane_carried", crane([](TPlayer& p) {
    return std::to_string(p.Handle->ElectroBlock ? p.Handle->ElectroBlock->class_ : 0);
  }));
  RegisterProbeField("crane_next", crane([](TPlayer& p) { return std::to_string(p.NextBlockClass); }));
  RegisterProbeField("crane_ray", crane([](TPlayer& p) {
    return std::to_string(p.Handle->Ray ? p.Handle->Ray->state : -1);
  }));
  RegisterProbeField("released_creatures", [num] { return G_Player ? num(G_Player->ReleasedCreatures) : "null"; });
  RegisterProbeField("blocks", [] { return std::to_string(G_Blocks.Count()); });
  RegisterProbeField("trolleys", [] {
    std::string s = "[";
    for (auto it = G_Trolleys.begin(); it.Valid(); it.Next()) {
      if (s.size() > 1) s += ",";
      s += std::to_string(it->state);
    }
    return s + "]";
  });
}

bool BotRequested(const TAppOptions& opts) { return opts.extra.count("bot") != 0; }

int RunBot(const TAppOptions& opts) {
  TBotRun run;
  run.strategy = Extra(opts, "bot");
  if (run.strategy != "win" && run.strategy != "idle" && run.strategy != "stack") {
    std::fprintf(stderr, "velmora: --bot must be win, idle or stack\n");
    return 2;
  }
  const std::string mm = Extra(opts, "max-minutes");
  if (!mm.empty()) {
    bool ok = false;
    float m = ParseFloat(mm, 0, &ok);
    if (!ok || !(m > 0) || m > 24 * 60) {
      std::fprintf(stderr, "velmora: --max-minutes needs a number of minutes\n");
      return 2;
    }
    run.maxMs = int(m * 60000);
  }
  const int level = CommandLineLevel(opts, 0);
  const int mode = CommandLineMode(opts);
  // stdout carries the summary line only.
  G_ResNotFoundHook = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  BotReset();
  g_run = &run;
  if (level <= 0 || !StartCommandLineLevel(opts, 0) || !G_Game || G_Game->LoadFailed) {
    run.status = 3;
    run.reason = "level could not be loaded";
    PrintSummary(run, level, mode);
    g_run = nullptr;
    return 3;
  }
  run.recordPath = Extra(opts, "record");
  if (!run.recordPath.empty()) {
    // Written beside the target and renamed at the end: a broken run never
    // leaves half a script in its place.
    run.recordTemp = run.recordPath + ".part";
    run.record = std::fopen(run.recordTemp.c_str(), "wb");
    if (!run.record) LogWrite("bot: cannot write " + run.recordPath, LOG_ERROR);
  }
  run.startNow = G_Now;
  auto prevStart = G_FrameStartHook;
  auto prevEnd = G_FrameEndHook;
  G_FrameStartHook = [prevStart] {
    if (prevStart) prevStart();
    BotFrame();
  };
  G_FrameEndHook = [prevEnd] {
    if (prevEnd) prevEnd();
    BotCheck();
  };
  RunMainLoop();
  G_FrameStartHook = prevStart;
  G_FrameEndHook = prevEnd;
  if (run.status < 0) {
    run.status = 2;
    run.reason = "closed";
  }
  if (run.record) {
    std::fclose(run.record);
    if (std::rename(run.recordTemp.c_str(), run.recordPath.c_str()) != 0)
      LogWrite("bot: cannot write " + run.recordPath, LOG_ERROR);
  }
  PrintSummary(run, level, mode);
  LogWrite("bot " + run.strategy + ": " + run.reason);
  g_run = nullptr;
  return run.status;
}

}  // namespace velmora
