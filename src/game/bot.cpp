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

// What the player remembers from frame to frame. Blocks are remembered by
// their ID, never by address: a freed block's address is soon reused by a
// new one, and a comparison with it would make the play depend on the heap.
struct TBotMemory {
  int levelStart = 0;  // G_Game->PlayTime of the level this memory belongs to
  int waitUntil = 0;
  float target = 390;
  int swappedFor = 0;  // ID of the carried block already swapped
  bool rayHolding = false;
  int holdSince = 0;
  int rayTarget = 0;   // ID of the block under the beam
};
TBotMemory g_mem;

bool ColourBlock(const TBlock& b) { return b.class_ >= 1 && b.class_ <= 7; }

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

// Size of the same-colour cluster that b belongs to.
int ClusterSize(const std::vector<std::shared_ptr<TBlock>>& all, const TBlock& b) {
  std::vector<const TBlock*> open{&b}, seen{&b};
  while (!open.empty()) {
    const TBlock* c = open.back();
    open.pop_back();
    for (auto& o : all) {
      if (o->class_ != b.class_ || std::find(seen.begin(), seen.end(), o.get()) != seen.end()) continue;
      if (Dist(*c, *o) < kTouch) {
        seen.push_back(o.get());
        open.push_back(o.get());
      }
    }
  }
  return int(seen.size());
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
  const float lo = float(G_Player->MinX) + 2, hi = float(G_Player->MaxX) - 2;
  // While a trolley stands, its bin comes first.
  std::vector<std::shared_ptr<TBlock>> pool;
  if (TTrolley::AnyStanding())
    for (auto& b : all)
      if (b->Center->x >= 220 && b->Center->x <= 542 && b->Center->y > 390) pool.push_back(b);
  if (pool.empty()) pool = all;
  TChoice best;
  float bestScore = -1e9f;
  for (auto& b : pool) {
    if (!ColourBlock(*b)) continue;
    const float bx = b->Center->x;
    if (bx < lo - 10 || bx > hi + 10 || !Exposed(all, *b)) continue;
    const bool swap = b->class_ != carried;
    if (swap && (other == 0 || b->class_ != other)) continue;
    const int size = ClusterSize(all, *b);
    float score = float(size) + (size + 1 >= TBlock::MIN_CLUSTER ? 2.0f : 0.0f) - (swap ? 1.0f : 0.0f) +
                  b->Center->y / 600.0f;
    if (score > bestScore) {
      bestScore = score;
      best.x = Clamp(bx, lo, hi);
      best.swap = swap;
      best.found = true;
    }
  }
  if (best.found) return best;
  // Nothing to match: where the pile is lowest, away from other colours.
  float bestY = -1;
  for (float x = lo; x <= hi; x += 10) {
    float s = Surface(all, x);
    for (auto& o : all)
      if (o->class_ != carried && std::fabs(o->Center->x - x) < 40) s -= 20;
    if (s > bestY) bestY = s, best.x = x;
  }
  return best;
}

// The careless player: builds the pile up as high as it can, choosing for
// each drop the place and colour (the carried one or, by a swap, the other)
// that matches nothing, and among those the highest spot.
TChoice ChooseStack(int carried, int other) {
  auto all = PlayBlocks();
  const float lo = float(G_Player->MinX) + 2, hi = float(G_Player->MaxX) - 2;
  auto sameNear = [&](int cls, float x, float y) {
    int n = 0;
    for (auto& o : all)
      if (o->class_ == cls && std::fabs(o->Center->x - x) < kTouch && std::fabs(o->Center->y - y) < kTouch) ++n;
    return n;
  };
  TChoice c;
  float bestCost = 1e9f;
  for (float x = lo; x <= hi; x += 10) {
    const float s = Surface(all, x);
    const float land = s - 50;  // where a drop comes to rest on this column
    for (int k = 0; k < 2; ++k) {
      const int cls = k == 0 ? carried : other;
      if (k == 1 && (other == 0 || other == carried)) continue;
      // A match would take the pile down: far worse than a lower spot.
      const float cost = 1000.0f * float(sameNear(cls, x, land)) + s + (k == 1 ? 5.0f : 0.0f);
      if (cost < bestCost) {
        bestCost = cost;
        c.x = x;
        c.swap = k == 1;
      }
    }
  }
  c.found = true;
  return c;
}

}  // namespace

int BotSteer(float x, float v, float t) {
  const float want = Clamp(0.15f * (t - x), -12, 12);
  return int(std::lround(5 * (want - v)));
}

void BotReset() { g_mem = TBotMemory(); }

TBotInput BotDecide(const std::string& strategy) {
  TBotInput in;
  if (strategy != "win" && strategy != "stack") return in;
  if (!G_Game || !G_Player || !G_Player->Handle || !G_Player->Handle->Connector) return in;
  if (G_Game->Paused || !G_Player->enabled || G_Game->Outcome || G_Game->Over || G_Game->Complete) return in;
  // A new level (or a retry) starts with a fresh memory.
  if (g_mem.levelStart != G_Game->PlayTime) {
    g_mem = TBotMemory();
    g_mem.levelStart = G_Game->PlayTime;
  }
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
      if (top->ID != g_mem.rayTarget) g_mem.holdSince = now, g_mem.rayTarget = top->ID;
    }
    return in;
  }
  g_mem.rayHolding = false;

  auto carried = h->ElectroBlock;
  // After a drop, a match is given time to go; near the end of a clear-the-
  // stage level the last matches are waited out in full, so the stage can
  // empty instead of always holding the newest drop.
  const bool endgame = G_ReleasedBlockCount <= 4;
  const int wait = endgame ? g_mem.waitUntil + 3000 : g_mem.waitUntil;
  if (!carried || !G_Player->respawned || (now < wait && AnyTicket())) {
    in.dx = BotSteer(x, v, g_mem.target);
    return in;
  }
  const int cls = carried->class_;
  const int other = cls == G_Player->CurrentBlockClass ? G_Player->NextBlockClass : G_Player->CurrentBlockClass;
  TChoice c = strategy == "stack" ? ChooseStack(cls, other) : ChooseWin(cls, other);
  g_mem.target = c.x;
  in.dx = BotSteer(x, v, c.x);
  if (c.swap && g_mem.swappedFor != carried->ID) {
    in.press2 = 1;
    g_mem.swappedFor = carried->ID;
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
  int maxMs = 15 * 60000;  // longer than the longest level (10 minutes)
  int startNow = 0;
  std::FILE* record = nullptr;
  std::string recordPath, recordTemp;
  int b1 = 0, b2 = 0;
  int status = -1;
  std::string reason;
  int removals = 0;
  int bestCombo = 0;
  std::map<int, std::weak_ptr<TBlock>> ticketed;  // by block ID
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
    if (it->Ticket) r.ticketed.emplace(it->ID, it.Value());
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
