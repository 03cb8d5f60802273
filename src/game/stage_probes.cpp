/*
 * Registers named probe fields, each a lambda that returns a JSON fragment built from the stage's
 * global state when it is called, not when it is registered. The fields cover the
 * released-creature goal, brick, obstacle, block, visual, emitter, particle, constraint and
 * contact counts, the colour census, the whole block list and the level's last error.
 * StageBlocksJson builds the block array that the "block_list" field returns, and Num formats
 * every float value.
 */
#include "game/stage_probes.h"

#include <cmath>
#include <cstdio>

#include "game/block.h"
#include "game/brick.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/trolley.h"
#include "game/world.h"
#include "effects/visuals.h"
#include "physics/obstacle.h"
#include "physics/phys_engine.h"
#include "shell/app.h"

namespace velmora {

namespace {

// NaN and infinity become null because JSON has no literal for them; other values get two
// decimals, e.g. 3.14159 gives "3.14".
std::string Num(float v) {
  if (!std::isfinite(v)) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", double(v));
  return buf;
}

}  // namespace

// Objects follow G_Blocks order, and the `first` flag keeps a comma off the front, so an empty
// stage gives "[]"; "trolley" is 0 for a block that no bin holds.
std::string StageBlocksJson() {
  std::string out = "[";
  bool first = true;
  for (auto it = G_Blocks.begin(); it.Valid(); it.Next()) {
    const auto& b = it.Value();
    if (!first) out += ",";
    first = false;
    out += "{\"id\":" + std::to_string(b->ID) + ",\"class\":" + std::to_string(b->class_) +
           ",\"bonus\":" + std::to_string(b->bonus_class) + ",\"boss\":" + std::to_string(b->boss_class) +
           ",\"armor\":" + std::to_string(b->armor) + ",\"released\":" + std::to_string(b->Released) +
           ",\"hidden\":" + std::to_string(b->hided) + ",\"ticket\":" + std::to_string(b->Ticket) +
           ",\"x\":" + Num(b->RenderX) + ",\"y\":" + Num(b->RenderY) +
           ",\"trolley\":" + std::to_string(TTrolley::TrolleyBlock(b)) + "}";
  }
  return out + "]";
}

void RegisterStageProbes() {
  // The static flag makes registration happen once per process, whatever the number of calls.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterProbeField("creatures_to_release",
                     [] { return G_World ? Num(G_World->CreaturesToRelease) : std::string("null"); });
  RegisterProbeField("released_block_count", [] { return std::to_string(G_ReleasedBlockCount); });
  RegisterProbeField("colours_on_stage", [] {
    std::string s = "[";
    // Comma-joined, e.g. colours {2, 5} give "[2,5]".
    for (size_t i = 0; i < G_ColoursOnStage.size(); ++i) s += (i ? "," : "") + std::to_string(G_ColoursOnStage[i]);
    return s + "]";
  });
  RegisterProbeField("brick_count", [] { return std::to_string(G_BrickCount); });
  RegisterProbeField("brick_wall", [] { return std::to_string(G_BrickWallActive); });
  RegisterProbeField("obstacle_count", [] { return std::to_string(TObstacle::Count()); });
  RegisterProbeField("critical_warning", [] { return std::to_string(TBlock::CriticalWarning); });
  RegisterProbeField("combo_count", [] { return std::to_string(TBlock::ComboCount); });
  RegisterProbeField("block_count", [] { return std::to_string(G_Blocks.Count()); });
  RegisterProbeField("block_list", [] { return StageBlocksJson(); });
  // The sizes of the lists a long run must keep bounded.
  RegisterProbeField("visual_count", [] { return std::to_string(G_VisualsList.Count()); });
  RegisterProbeField("emitter_count", [] { return std::to_string(G_StageEmitters.Count()); });
  RegisterProbeField("particle_count", [] {
    return std::to_string(G_World && G_World->Physics ? G_World->Physics->Particles.Count() : 0);
  });
  RegisterProbeField("constraint_count", [] {
    return std::to_string(G_World && G_World->Physics ? G_World->Physics->Constraints.Count() : 0);
  });
  RegisterProbeField("contact_count", [] {
    // Adds the four collide-list sizes of every block's group; blocks without a group add nothing.
    size_t n = 0;
    for (auto it = G_Blocks.begin(); it.Valid(); it.Next())
      if (it->Group)
        n += it->Group->CollideList.Count() + it->Group->CollideList2.Count() + it->Group->CollideList3.Count() +
             it->Group->CollideListBonus.Count();
    return std::to_string(n);
  });
  RegisterProbeField("level_error", [] {
    // A missing level gives the empty string "". Quotes and backslashes get a backslash, and every
    // byte outside 32..126 is dropped, so control characters and multi-byte UTF-8 vanish, e.g. a"b
    // becomes "a\"b".
    std::string e = G_Level ? G_Level->LastError : std::string();
    std::string q = "\"";
    for (unsigned char c : e) {
      if (c == '"' || c == '\\') q += '\\';
      if (c >= 32 && c < 127) q += char(c);
    }
    return q + "\"";
  });
}

}  // namespace velmora
