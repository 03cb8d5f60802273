// The rules of the puzzle as they act on blocks every frame: clusters,
// tickets, timed removal, combos and scores, bonuses, parasites and bosses,
// the critical line, the colour census and the colours the crane offers.
//
// Removal is "collect, then remove": Remove() queues its block, and the
// first (outermost) call works the queue off, so a removal that triggers
// more removals (explosions, the brownie's death, the parabomb) never
// deletes a block while another removal is half done. Walks over G_Blocks
// work on a snapshot and skip blocks deleted meanwhile.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "content/log.h"
#include "content/res_manager.h"
#include "content/text_tables.h"
#include "effects/alarm.h"
#include "effects/banners.h"
#include "effects/block_smoke.h"
#include "effects/box_explode.h"
#include "effects/creature.h"
#include "effects/electro.h"
#include "effects/emitter.h"
#include "effects/flash.h"
#include "effects/flying_char.h"
#include "effects/light.h"
#include "effects/message_label.h"
#include "effects/resizer.h"
#include "effects/ring.h"
#include "effects/screen_shake.h"
#include "effects/stone.h"
#include "game/block.h"
#include "game/brick.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/player.h"
#include "game/stage_links.h"
#include "game/world.h"
#include "physics/obstacle.h"
#include "physics/phys_engine.h"
#include "platform/color.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "shell/sound.h"

#include "game/trolley.h"
#include "game/moving_floor.h"
#include "game/ray.h"

namespace velmora {

int TBlock::CriticalWarning = 0;

namespace {

// The block of each group, rebuilt every frame by UpdateBlocks.
std::unordered_map<const TPhysEngine_Group*, TBlock*> g_groupBlock;
// The removal queue and whether it is being worked off.
std::vector<std::shared_ptr<TBlock>> g_removeQueue;
// True while the outermost Remove() works off the queue; any Remove() called meanwhile, from an
// explosion, a bonus or the brownie's death, only appends its block and returns.
bool g_removing = false;
// Starts far in the past, so the first removal of a stage always plays its sound; RemoveNow then
// lets at most one removal sound start per 80 ms.
int g_lastRemoveSound = -1000000;
// One hop timer for all bosses. The first boss to update after the interval runs out hops and
// rolls the next interval, so two bosses never hop in the same interval.
int g_hopTime = 0, g_hopInterval = 0;
// Keeps the red-line warning to one PlaySound per warning period and lets UpdateBlocks stop it
// once no block sets CriticalWarning.
bool g_warningPlaying = false;
// The cluster (component) of each group this frame, the wave given to a
// component that earned tickets this frame, and the waves already removing.
std::unordered_map<const TPhysEngine_Group*, int> g_component;
// Keyed by component number, so every group of one cluster gets the same wave. Cleared with
// g_component each frame.
std::unordered_map<int, int> g_componentWave;
// Waves with at least one block already removed; their other blocks keep their tickets even if the
// cluster breaks up.
std::vector<int> g_committedWaves;
int g_waveCounter = 0;

// A group found in no component (not walked this frame) gets a fresh wave of its own. Otherwise
// the component's wave is created on first request and reused. Example: groups A and B both in
// component 3 get the same number, say 7.
int WaveOf(const TPhysEngine_Group* g) {
  auto it = g_component.find(g);
  if (it == g_component.end()) return ++g_waveCounter;
  auto w = g_componentWave.find(it->second);
  if (w != g_componentWave.end()) return w->second;
  return g_componentWave[it->second] = ++g_waveCounter;
}
// Wave 0 means "no wave" and is never committed.
bool Committed(int wave) {
  return wave != 0 && std::find(g_committedWaves.begin(), g_committedWaves.end(), wave) != g_committedWaves.end();
}

// With no game running, type 1 is assumed, which is one of the clear-the-stage types.
int GameType() { return G_Game ? G_Game->GameType : 1; }
bool Paused() { return G_Game && G_Game->Paused; }
// The clock the stage's physics stamps contacts with (ParaziteUpdTime,
// ActiveStartTime): compare those stamps with this, never with G_Now.
int ContactNow() { return G_World && G_World->Physics ? G_World->Physics->Now() : G_Now; }
bool ClearTheStageType(int t) { return t == 1 || t == 10 || t == 100; }
// The number of colours a game type draws from. Types 200 and 100 give 7, types 20 and 10 give 6,
// and every other type gives 5; the draw is Rand(1, range).
int ColourRange(int t) {
  if (t == 200 || t == 100) return 7;
  if (t == 20 || t == 10) return 6;
  return 5;
}

// Valid only while UpdateBlocks runs: g_groupBlock is rebuilt at its start and cleared at its end,
// so outside it this returns nullptr.
TBlock* BlockOf(const std::shared_ptr<TPhysEngine_Group>& g) {
  auto it = g_groupBlock.find(g.get());
  return it == g_groupBlock.end() ? nullptr : it->second;
}

bool IsOrdinary(int cls) { return cls >= TBlock::RED && cls <= TBlock::SKY; }

TBMFontRef InGameFont() { return G_ResManager ? G_ResManager->GetBMFont("FONT_INGAME") : nullptr; }

// Centres the text on cx using the in-game font's text width. Empty text shows nothing.
void Fly(const std::string& text, float cx, float y, int time) {
  if (text.empty()) return;
  TBMFontRef font = InGameFont();
  float x = cx - TFlyingChar::TextWidth(font, text) / 2.0f;
  TFlyingChar::CreateFlyingText(text, x, y, time, 1.0f, font, 0, 0, 1);
}

void FloorJolt(float dy) {
  if (G_World && G_World->MovingFloor) G_World->MovingFloor->SlowDown(0, dy);
}

void ForgetInTrolleys(const std::shared_ptr<TBlock>& b) {
  TTrolley::ForgetBlock(b);
}

TPhysEngine* Physics() { return G_World && G_World->Physics ? G_World->Physics.get() : nullptr; }

// The block hanging from the crane is exempt from off-screen removal and from the brownie's sweep,
// and Discard detaches it from the crane first.
bool CarriedByCrane(const TBlock* b) { return G_Player && G_Player->box.get() == b; }

// Removes `b` at once, with every reward and effect (the body of Remove).
void RemoveNow(const std::shared_ptr<TBlock>& b);

}  // namespace

// --- class-wide ---------------------------------------------------------------

void TBlock::ResetRules() {
  // Leaves no queued removal, half-done removal flag or stale group lookup from the previous
  // stage.
  ComboCount = 0;
  ComboTime = 0;
  ComboX = ComboY = 0;
  EnemyPresent = BossPresent = 0;
  CoinBurstUntil = 0;
  CriticalWarning = 0;
  Brownie.reset();
  g_groupBlock.clear();
  g_removeQueue.clear();
  g_removing = false;
  g_lastRemoveSound = -1000000;
  g_hopTime = 0;
  g_hopInterval = 0;
  g_warningPlaying = false;
  g_component.clear();
  g_componentWave.clear();
  g_committedWaves.clear();
}

void TBlock::Census() {
  // Eight slots indexed by colour class; slot 0 is unused.
  G_ColoursOnStage.assign(8, 0);
  G_ReleasedBlockCount = 0;
  auto count = [](const TBlock& b) {
    if (b.Deleted || !b.Released) return;
    // Chests count as released blocks like ordinary ones; other bonuses do not.
    if (b.class_ != BONUS || b.bonus_class == CHEST_01 || b.bonus_class == CHEST_02) ++G_ReleasedBlockCount;
    if (!b.hided && b.class_ >= RED && b.class_ <= PARAZITE && b.class_ < (int)G_ColoursOnStage.size())
      G_ColoursOnStage[b.class_] = 1;
  };
  // While a trolley unloads, the colours come from its bin only.
  auto cur = TTrolley::Current();
  // While a visible trolley unloads, the released count still comes from every block on the stage,
  // but the colour flags come only from the blocks in that trolley's bin.
  if (cur && !cur->hided) {
    for (auto& b : Refs(G_Blocks)) {
      if (b->Deleted || !b->Released) continue;
      if (b->class_ != BONUS || b->bonus_class == CHEST_01 || b->bonus_class == CHEST_02) ++G_ReleasedBlockCount;
    }
    for (auto& b : Refs(cur->Blocks))
      if (!b->Deleted && b->Released && b->class_ >= RED && b->class_ <= PARAZITE) G_ColoursOnStage[b->class_] = 1;
    return;
  }
  for (auto& b : Refs(G_Blocks)) count(*b);
}

int TBlock::GenerateClass() {
  const int t = GameType();
  const int range = ColourRange(t);
  int c = Rand(1, range);
  // Only the listed game types steer the draw toward colours on the stage, and only once some
  // block is released; other types keep the plain random colour.
  if ((t == 1 || t == 10 || t == 100 || t == 4 || t == 6) && G_ReleasedBlockCount > 0) {
    int present = 0;
    for (int k = 1; k < (int)G_ColoursOnStage.size(); ++k)
      if (G_ColoursOnStage[k]) ++present;
    if (present == 0) return c;
    // With a parasite-like enemy and at most one colour present, or with any boss on the stage,
    // the colour stays fully random.
    if ((present < 2 && EnemyPresent) || BossPresent) return c;
    // A colour present on the stage, drawn among those the type allows.
    std::vector<int> choice;
    for (int k = 1; k <= range && k < (int)G_ColoursOnStage.size(); ++k)
      if (G_ColoursOnStage[k]) choice.push_back(k);
    if (choice.empty()) return c;
    // A random colour already on the stage is kept. Otherwise one present colour is drawn.
    // Example: range 5, colours 2 and 4 present, c = 3 gives 2 or 4 with equal chance.
    if (std::find(choice.begin(), choice.end(), c) != choice.end()) return c;
    return choice[Rand(0, (int)choice.size() - 1)];
  }
  return c;
}

// A null or already deleted block is ignored, and a block already queued is not queued twice.
void TBlock::Remove(const std::shared_ptr<TBlock>& block) {
  if (!block || block->Deleted) return;
  if (std::find(g_removeQueue.begin(), g_removeQueue.end(), block) == g_removeQueue.end())
    g_removeQueue.push_back(block);
  if (g_removing) return;
  g_removing = true;
  // Indexed loop because RemoveNow may append to the queue; blocks queued during the walk are
  // worked off in the same pass.
  for (size_t i = 0; i < g_removeQueue.size(); ++i) {
    // Copied by value: a push_back during RemoveNow can reallocate the vector, and the copy also
    // keeps the block alive while Discard drops its other owners.
    std::shared_ptr<TBlock> b = g_removeQueue[i];
    if (!b->Deleted) RemoveNow(b);
  }
  g_removeQueue.clear();
  g_removing = false;
}

void TBlock::Discard(const std::shared_ptr<TBlock>& block) {
  if (!block) return;
  // The crane's box and the brownie pointer are dropped before Del, so neither keeps pointing at a
  // deleted block.
  if (CarriedByCrane(block.get())) G_Player->box.reset();
  if (Brownie == block) Brownie.reset();
  block->Del();
  G_Blocks.Remove(block);
  ForgetInTrolleys(block);
}

void TBlock::UpdateBlocks(float dt) {
  const int now = G_Now;
  // 1. Enemy flags.
  EnemyPresent = BossPresent = 0;

  // The blocks of this frame, and the group of each.
  std::vector<std::shared_ptr<TBlock>> blocks;
  // A snapshot of this frame's blocks. Removals and discards during the pass change G_Blocks but
  // not this list, so later steps check Deleted instead.
  blocks.reserve(G_Blocks.Count());
  g_groupBlock.clear();
  for (auto& b : Refs(G_Blocks)) {
    blocks.push_back(b);
    if (b->Group) g_groupBlock[b->Group.get()] = b.get();
  }

  // 2. The coin burst of an opened chest ends.
  if (CoinBurstUntil != 0 && now >= CoinBurstUntil) CoinBurstUntil = 0;

  // 3. Cluster sizes: the connected same-class released clusters.
  for (auto& b : blocks)
    if (b->Group) {
      b->Group->CollidedObjects = 0;
      b->Group->inClosedList = 0;
      b->Group->inOpenList = 0;
    }
  // Depth-first walk over CollideList with an explicit stack. inOpenList marks a group already
  // pushed, inClosedList one already visited. Only groups that belong to a block are followed.
  std::vector<TPhysEngine_Group*> stack, members;
  g_component.clear();
  g_componentWave.clear();
  int component = 0;
  // Each block not reached by an earlier walk starts a new component, numbered from 1 in G_Blocks
  // order.
  for (auto& b : blocks) {
    TPhysEngine_Group* g = b->Group.get();
    if (!g || g->inClosedList) continue;
    members.clear();
    stack.assign(1, g);
    g->inOpenList = 1;
    while (!stack.empty()) {
      TPhysEngine_Group* cur = stack.back();
      stack.pop_back();
      cur->inClosedList = 1;
      members.push_back(cur);
      for (auto& n : Refs(cur->CollideList)) {
        TPhysEngine_Group* ng = n.get();
        if (!ng || ng->inOpenList || !g_groupBlock.count(ng)) continue;
        ng->inOpenList = 1;
        stack.push_back(ng);
      }
    }
    ++component;
    for (TPhysEngine_Group* m : members) {
      // CollidedObjects becomes the size of the whole component on every member. Example: three
      // touching groups each get 3, which meets MIN_CLUSTER.
      m->CollidedObjects = (int)members.size();
      g_component[m] = component;
    }
  }
  // The walk flags are zeroed again, so the next frame's walk starts from unvisited groups.
  for (auto& b : blocks)
    if (b->Group) b->Group->inClosedList = b->Group->inOpenList = 0;

  // 4. Every block.
  CriticalWarning = 0;
  for (auto& b : blocks)
    if (!b->Deleted) b->Update(dt);
  // No block stood over the line this frame, so the warning loop stops.
  if (!CriticalWarning && g_warningPlaying) {
    StopSound("SOUND_REDLINE_WARNING");
    g_warningPlaying = false;
  }

  // Waves are forgotten once no ticket is left.
  if (!g_committedWaves.empty()) {
    bool any = false;
    for (auto& b : blocks)
      if (!b->Deleted && b->Ticket) any = true;
    // Once no live block holds a ticket, every wave is finished and the committed list is emptied.
    if (!any) g_committedWaves.clear();
  }

  // 5. Electric links between ticketed blocks of one colour.
  for (size_t i = 0; i < blocks.size(); ++i) {
    TBlock& a = *blocks[i];
    // Both blocks of a pair must carry TicketElectro, have no bonus ticket pending and share an
    // ordinary colour. A pair whose blocks are both already linked gets no new link.
    if (a.Deleted || !a.TicketElectro || a.bonus_apply || !IsOrdinary(a.class_)) continue;
    for (size_t j = i + 1; j < blocks.size(); ++j) {
      TBlock& c = *blocks[j];
      if (c.Deleted || !c.TicketElectro || c.bonus_apply || c.class_ != a.class_) continue;
      if (a.Electro && c.Electro) continue;
      auto e = TBlockElectro::Create(blocks[i], blocks[j], 0);
      if (e) {
        a.Electros.push_back(e);
        c.Electros.push_back(e);
      }
      a.Electro = c.Electro = 1;
    }
  }

  // 6. The alarm while a block has stood above the line for half the loss time.
  if (G_Game && G_Game->Alarm) {
    bool alarm = false;
    // The alarm sounds once any block has been over the line for more than 4000 ms; this check
    // ignores paused time. It stays silent during a skipped round.
    if (!G_Game->SkipRound)
      for (auto& b : blocks)
        if (!b->Deleted && b->CriticalTime != 0 && now - b->CriticalTime > 4000) alarm = true;
    G_Game->Alarm->Pause(alarm ? 0 : 1);
  }

  // 7. The combo ends.
  if (ComboCount > 0 && now >= ComboTime + int(900 * dt)) {
    std::string text;
    if (ComboCount >= 10) text = TableText(G_StringDat, 46) + TableText(G_StringDat, 47);
    else if (ComboCount >= 7) text = TableText(G_StringDat, 48) + TableText(G_StringDat, 49);
    else if (ComboCount >= 4)
      text = TableText(G_StringDat, 50) + TableText(G_StringDat, 51) + TableText(G_StringDat, 52);
    if (ComboCount >= 4) {
      // Text placed at the combo's last ticket, but never lower than y 560.
      Fly(text, ComboX, std::min(ComboY, 560.0f), 1000);
      if (G_Game) ++G_Game->Combos;
    }
    ComboCount = 0;
  }

  // 8. Census and lights.
  Census();
  for (auto& b : Refs(G_Blocks))
    if (b->Light) b->Light->Update(dt);

  // 9. Colour rescue for the crane.
  const int t = GameType();
  // In clear-the-stage types with no enemy or boss, the crane is never left offering a colour that
  // is gone from the stage.
  if (ClearTheStageType(t) && G_ReleasedBlockCount > 0 && !EnemyPresent && !BossPresent && G_Player) {
    const int range = ColourRange(t);
    std::vector<int> present;
    for (int k = 1; k <= range; ++k)
      if (G_ColoursOnStage[k]) present.push_back(k);
    if (!present.empty()) {
      auto pick = [&present] { return present[Rand(0, (int)present.size() - 1)]; };
      auto& carried = G_Player->box;
      // Example: the crane holds a green block (2) and only red and blue remain. The block is
      // recoloured to 1 or 3, its light colour and group are synced, and a new next class is
      // drawn.
      if (carried && IsOrdinary(carried->class_) && !G_ColoursOnStage[carried->class_]) {
        carried->class_ = pick();
        carried->Color = carried->LightColour();
        carried->SyncGroup();
        G_Player->NextBlockClass = GenerateClass();
      }
      const int next = G_Player->NextBlockClass;
      // The queued next class is also redrawn among the present colours when its own colour is
      // gone.
      if (next >= 1 && next < 8 && !G_ColoursOnStage[next]) G_Player->NextBlockClass = pick();
    }
  }

  // The contact lists are read: empty them, so that they never grow.
  for (auto& b : Refs(G_Blocks))
    if (b->Group) b->Group->ClearContacts();
  g_groupBlock.clear();
}

// --- per block ------------------------------------------------------------------

void TBlock::Update(float dt) {
  const int now = G_Now;
  // 1. Enemy flags.
  if (IsEnemy()) EnemyPresent = 1;
  if (class_ == BOSS) BossPresent = 1;
  // 2. Activity expires.
  if (Group && Group->Active && Group->ActiveStartTime != 0 &&
      ContactNow() - Group->ActiveStartTime > int(1000 * dt)) {
    // Activity lasts 1000·dt ms on the physics clock from ActiveStartTime, then both flags are
    // cleared.
    Group->Active = 0;
    Group->ActiveStartTime = 0;
  }
  // 3. Animation and position.
  UpdateBoxBlink();
  BlinkUpdate();
  StateUpdate();
  if (Center) {
    RenderX = Center->x;
    RenderY = Center->y;
    // Displacement of the centre particle since its previous position; used as the velocity for
    // motion blur.
    vx = Center->x - Center->ox;
    vy = Center->y - Center->oy;
    // The body's tilt in degrees from the centre-to-Align vector, shifted by 135°.
    if (Align)
      Angle = std::atan2(Center->y - Align->y, Center->x - Align->x) * 180.0f / 3.14159265f + 180.0f - 45.0f;
  }
  // 4. Contacts.
  if (!Paused()) {
    UpdateParaziteEffects(dt);
    // Stops here if the block was deleted during the parasite step, before its contacts are read.
    if (Deleted) return;
    UpdateCollisions(dt);
  }
  // 5. The critical line.
  const float line = G_World ? float(G_World->CriticalLine) : 200.0f;
  // Only a RenderY of line + 20 or more clears the timer; any smaller value counts as over the
  // line for a released, shown block.
  if (RenderY >= line + 20) {
    CriticalTime = 0;
  } else if (Released && !hided && !(G_Game && G_Game->SkipRound)) {
    CriticalWarning = 1;
    if (!Ticket) State = OUCH;
    if (CriticalTime == 0) {
      CriticalTime = now;
      CriticalPaused = G_Game ? G_Game->PausedTime : 0;
    }
    const bool over = G_Game && (G_Game->Over || G_Game->Complete);
    if (!over) {
      // Time over the line minus the game's paused time added since the timer started. Example:
      // entered at 10000, now 15000, 1000 ms paused meanwhile gives 4000, so the warning plays
      // (3000 or more) and the loss comes at 8000.
      const int above = now - CriticalTime - ((G_Game ? G_Game->PausedTime : 0) - CriticalPaused);
      if (above >= 3000 && !g_warningPlaying) {
        PlaySound("SOUND_REDLINE_WARNING");
        g_warningPlaying = true;
      }
      // The stage is lost: the game is marked over with its timer stamped, the warning stops and
      // the crane is disabled.
      if (above >= 8000) {
        Fly(TableText(G_StringDat, 9), 380, 260, 1200);
        if (G_Game) {
          G_Game->Timer = now;
          G_Game->Over = 1;
        }
        StopSound("SOUND_REDLINE_WARNING");
        g_warningPlaying = false;
        if (G_Player) G_Player->enabled = 0;
        LogWrite("Player looses");
      }
    }
  }
  // 6. Tickets and the edges of the stage.
  CheckTicket();
  // Skipped when the ticket just removed the block.
  if (!Deleted) CheckOffScreen();
}

void TBlock::UpdateCollisions(float dt) {
  if (!Group) return;
  const int now = G_Now;
  // 1. No enemy contact this frame: the contact is forgotten (surfaces keep
  // theirs for a while).
  if (Group->CollideList2.Empty() && Group->ParaziteOnBoard != 2) {
    // Surface state 2 survives frames without enemy contact; UpdateParaziteEffects ages it out
    // after 2000 ms.
    Group->ParaziteOnBoard = 0;
    Group->ParaziteOnBoardTime = 0;
    Group->ParaziteUpdTime = 0;
  }
  // Only the ordinary colours form clusters and take or lose tickets here; parasites, bonuses and
  // bosses get theirs through a neighbouring cluster.
  if (!IsOrdinary(class_)) return;
  // A block whose ticket was just taken (TakeTicket restamps TicketTime) cannot be ticketed again
  // until TicketRemoveTime plus 100·dt ms have passed.
  auto mayTicket = [now, dt](const TBlock& b) { return now - b.TicketTime > b.TicketRemoveTime + int(100 * dt); };
  // Visits the live parasites, bonuses and bosses touching this block through its enemy and bonus
  // contact lists.
  auto touchingSpecial = [this](const std::function<void(TBlock&)>& fn) {
    for (auto* list : {&Group->CollideList2, &Group->CollideListBonus})
      for (auto& g : Refs(*list))
        if (TBlock* o = BlockOf(g))
          if (!o->Deleted && (o->class_ == PARAZITE || o->class_ == BONUS || o->class_ == BOSS)) fn(*o);
  };
  if (Group->CollidedObjects >= MIN_CLUSTER) {
    // 2. A matching cluster: its enemies and bonuses go with it.
    const int wave = WaveOf(Group.get());
    touchingSpecial([&](TBlock& o) {
      if (mayTicket(o) && !o.Ticket) {
        o.GiveTicket(0);
        o.TicketWave = wave;
      }
    });
    // Marked every frame the cluster holds, so the electric links in UpdateBlocks join all the
    // cluster's blocks.
    GiveTicketElectro();
    if (mayTicket(*this) && !Ticket) {
      GiveTicket(0);
      TicketWave = wave;
    }
    // The contacts are consumed so the same touch is not counted again this frame.
    Group->ClearContacts();
    Group->CollidedObjects = 0;
  } else if (Ticket && !bonus_apply && !Committed(TicketWave)) {
    // 3. The cluster broke up before its removal.
    touchingSpecial([](TBlock& o) {
      if (o.Ticket) o.TakeTicket();
    });
    // The cluster fell below MIN_CLUSTER and none of its wave is gone yet, so the touching
    // specials and this block all lose their tickets. A block with a bonus ticket keeps its own.
    TakeTicket();
    Group->ClearContacts();
  }
}

void TBlock::GiveTicket(int bonus) {
  // A second ticket never resets the removal time of the first.
  if (Ticket) return;
  TicketTime = G_Now;
  Ticket = 1;
  bonus_apply = bonus;
  // Every ticket restarts the combo timer and moves the combo text to this block.
  ComboTime = G_Now;
  ComboX = RenderX;
  ComboY = RenderY;
  State = OUCH;
}

void TBlock::GiveTicketElectro() { TicketElectro = 1; }

void TBlock::TakeTicket() {
  // The restamp here is what mayTicket measures the re-ticket delay from.
  TicketTime = G_Now;
  Ticket = TicketElectro = bonus_apply = 0;
  TicketWave = 0;
  if (Group) {
    Group->CollidedObjects = 0;
    Group->ClearContacts();
  }
  for (auto& e : Electros)
    if (auto be = std::dynamic_pointer_cast<TBlockElectro>(e)) be->Destroy();
  Electros.clear();
  Electro = 0;
}

void TBlock::CheckTicket() {
  if (!Ticket || G_Now < TicketTime + TicketRemoveTime) return;
  // The wave must be committed before TakeTicket, which zeroes TicketWave.
  if (TicketWave != 0 && !Committed(TicketWave)) g_committedWaves.push_back(TicketWave);
  TakeTicket();
  // Only blocks that will really go add to the combo; an armoured hit, a parasite or a bonus does
  // not.
  if (armor == 0 && class_ != PARAZITE && class_ != BONUS) ++ComboCount;
  Remove(shared_from_this());
}

bool TBlock::CheckOffScreen() {
  if (hided || Deleted) return false;
  if (RenderX >= -250 && RenderX <= 850 && RenderY >= -50 && RenderY <= 650 && std::isfinite(RenderX) &&
      std::isfinite(RenderY))
    return false;
  // Off screen means RenderX outside -250..850, RenderY outside -50..650, or either coordinate not
  // finite. The crane's block is kept even then.
  if (CarriedByCrane(this)) return false;
  Discard(shared_from_this());
  return true;
}

namespace {

void RemoveNow(const std::shared_ptr<TBlock>& bp) {
  TBlock& b = *bp;
  const int now = G_Now;
  // 1. The combo multiplier.
  int m = 1;
  if (TBlock::ComboCount >= 4) {
    // Multiplier from combo size with integer division: 4 to 6 give 2, 7 to 9 give 3, 10 to 12
    // give 4. Below 4 it stays 1.
    m = (TBlock::ComboCount + 2) / 3;
    if (G_Game && m > G_Game->MaxCombo) G_Game->MaxCombo = m;
  }
  // 2. The removal sound.
  if (b.armor == 0 && !(b.class_ == TBlock::BONUS && b.bonus_class == TBlock::ICE) &&
      now - g_lastRemoveSound >= 80) {
    // Sound by combo: under 4 plays _01, 4–6 _02, 7–9 _03, 10 and up _04.
    const int c = TBlock::ComboCount;
    PlaySound(c < 4 ? "SOUND_BLOCK_REMOVE_01" : c <= 6 ? "SOUND_BLOCK_REMOVE_02"
                                                        : c <= 9 ? "SOUND_BLOCK_REMOVE_03" : "SOUND_BLOCK_REMOVE_04");
    g_lastRemoveSound = now;
  }
  // 3. Bonuses act.
  if (b.class_ == TBlock::BONUS) b.BonusApply();
  // 4. The floor sinks a little.
  FloorJolt(b.IsEnemy() || b.class_ == TBlock::BOSS ? 0.05f : 0.03f);
  // 5. Points.
  if (IsOrdinary(b.class_)) {
    // Points come before the armour step, so an armoured ordinary block scores on every hit.
    // Example: combo 7 gives m 3 and +30.
    const int pts = 10 * m;
    if (G_Player) G_Player->scores += pts;
    TAdvancedMessageLabel::CreateLabel("+" + std::to_string(pts), b.RenderX, b.RenderY - 20, InGameFont(),
                                       NewColor(255, 255, 255));
  }
  // 6. Effects.
  b.Explode(m);
  // Explode may have deleted the block itself (the brownie sweep can reach it); nothing more is
  // done then.
  if (b.Deleted) return;
  // 7. Armour takes the hit.
  if (b.armor > 0) {
    --b.armor;
    PlaySound(b.class_ == TBlock::BONUS && b.bonus_class == TBlock::ICE ? "SOUND_BLOCK_ICE" : "SOUND_BLOCK_ARMOR");
    return;
  }
  // 8. Gone.
  TObstacle::Hit(b.RenderX, b.RenderY, b.scale * 72.73f, 1);
  if (G_Player) G_Player->ReleasedCreatures += 1;
  TBlock::Discard(bp);
}

}  // namespace

void TBlock::Explode(int m) {
  const float x = RenderX, y = RenderY;
  // 1. Frost ends.
  if (auto f = std::dynamic_pointer_cast<TEvilSmoke>(FreezeEffect)) f->Kill();
  FreezeEffect.reset();
  if (FreezeEffect2) FreezeEffect2->Stop();
  FreezeEffect2.reset();
  // 2. The box bursts.
  if (class_ == BONUS && bonus_class == ICE) {
    // Ice bursts with its own emitter. Enemies and bosses get no box burst or creature.
    AddStageEmitter("EFFECT_ICE", x, y);
  } else if (!IsEnemy() && class_ != BOSS) {
    TBoxExplode::Create(x, y);
    if (armor == 0) {
      int frame = 0;
      TImageRef img = Picture(frame);
      // The freed creature is drawn at 0.8 of the normal size, scaled by how far the body was
      // resized from NORMAL_SCALE.
      TCreature::Create(img, x, y, scale / NORMAL_SCALE * 0.8f, frame);
      AddStageEmitter("EFFECT_PUFF", x, y);
      AddStageEmitter("EFFECT_PUFF", x, y - 10);
    }
  }
  // 3. Sparks, shake, flash, blast, bricks.
  if (armor == 0) {
    AddStageEmitter("EFFECT_SPARKS", x, y);
    // A combo multiplier of 2 or more shakes the screen; 3 or more also flashes.
    if (m > 1) TScreenShake::CreateScreenShake(2, 0.5f);
    if (m > 2) TFlash::CreateFlash(int(x), int(y), 4.5f, 0.4f, NewColor(255, 255, 255), 0.02f, 1);
    if (TPhysEngine* ph = Physics()) TForce::Create(int(x), int(y), 100, 210, 30, ph);
    for (auto* p : {&UpLeft, &UpRight, &DownLeft, &DownRight, &Center})
      if (*p) TBrick::Hit((*p)->x, (*p)->y, 10);
  }
  // 4. Enemies.
  if (class_ == PARAZITE && armor == 0) {
    AddStageEmitter("EFFECT_PARAZITE_EXPLODE", x, y);
    AddStageEmitter("EFFECT_PARAZITE_EXPLODE", x, y - 12);
    PlaySound("SOUND_PARAZITE_REMOVE");
  } else if (class_ == BOSS && armor == 0) {
    PlaySound("SOUND_BONUS_EXPLOSION");
    PlaySound("SOUND_BOSS");
    for (int i = 0; i < 4; ++i) AddStageEmitter("EFFECT_PARAZITE_EXPLODE", x + Rand(-20, 20), y + Rand(-20, 20));
    if (TPhysEngine* ph = Physics()) TForce::Create(int(x), int(y), 150, 210, 30, ph);
    TScreenShake::CreateScreenShake(10, 0.5f);
    TFlash::CreateFlash(int(x), int(y), 4.5f, 0.5f, NewColor(255, 255, 255), 0.02f, 1);
    if (boss_class == YETI && G_ResManager) TCreature::Create(G_ResManager->GetImage("IMAGE_BLOCK_SKY"), x, y, 1, 0);
    // The brownie's death clears the stage: the release target counts as met, the game switches to
    // type 1, and every other block except the crane's loses its armour and is queued for removal.
    if (boss_class == BROWNIE) {
      auto self = shared_from_this();
      if (Brownie == self) Brownie.reset();
      if (G_Player && G_World) G_Player->ReleasedCreatures = G_World->CreaturesToRelease;
      if (G_Game) G_Game->GameType = 1;
      std::vector<std::shared_ptr<TBlock>> rest;
      for (auto& o : Refs(G_Blocks))
        if (o != self && !o->Deleted && !CarriedByCrane(o.get())) rest.push_back(o);
      // Called from inside RemoveNow, so these Remove calls only queue; the outer loop removes
      // them after this block is done.
      for (auto& o : rest) {
        o->armor = 0;
        Remove(o);
      }
    }
  }
}

void TBlock::BonusApply() {
  // An armoured bonus (an ice block) does nothing until its last armour point is gone.
  if (armor > 0) return;
  const float x = RenderX, y = RenderY;
  switch (bonus_class) {
    case EXPLOSION: {
      // bonused marks blocks already hit by an explosion, so an explosion never hits the same
      // block twice and never hits the bomb itself.
      bonused = 1;
      auto self = shared_from_this();
      std::vector<std::shared_ptr<TBlock>> hit;
      for (auto& o : Refs(G_Blocks)) {
        if (o == self || o->Deleted || o->hided || o->bonused) continue;
        // Blast radius 120 around the bomb's centre; hidden blocks are spared.
        if (std::hypot(o->RenderX - x, o->RenderY - y) > 120) continue;
        hit.push_back(o);
      }
      for (auto& o : hit) {
        // Bonuses in the blast are ticketed rather than removed, so they go off after their own
        // ticket delay.
        if (o->class_ == BONUS) {
          o->GiveTicket(0);
        } else if (o->class_ == BOSS) {
          o->bonused = 1;
          // Bosses lose 4 armour, floored at 0; yetis also start freezing.
          o->armor = std::max(0, o->armor - 4);
          if ((o->boss_class == YETI || o->boss_class == EVIL_YETI) && !o->FreezeEffect)
            o->FreezeEffect = TFreezeEffect::Create(o);
        } else if (IsOrdinary(o->class_)) {
          o->bonused = 1;
          o->armor = 0;
          Remove(o);
        }
      }
      TFlash::CreateFlash(int(x), int(y), 4.5f, 0.5f, NewColor(255, 230, 180), 0.02f, 1);
      AddStageEmitter("EFFECT_SPARKS", x, y);
      AddStageEmitter("EFFECT_PUFF", x, y);
      TScreenShake::CreateScreenShake(8, 0.5f);
      PlaySound("SOUND_BONUS_EXPLOSION");
      break;
    }
    case CHEST_01:
    case CHEST_02: {
      if (G_Player) G_Player->wallet.Earn(Money);
      if (G_Game) G_Game->LevelMoney += Money;
      // The coin emitter and coin sound start only when no burst is running; every chest extends
      // the burst to 1500 ms after this one.
      if (CoinBurstUntil == 0) {
        AddStageEmitter("EFFECT_COINS", 120, 150);
        PlaySound("SOUND_CHEST_COINS");
      }
      CoinBurstUntil = G_Now + 1500;
      PlaySound("SOUND_CHEST");
      // In round 2 of stages 8, 9 and 10, a second-kind chest also drops a trophy stone.
      if (bonus_class == CHEST_02 && G_Game && G_Game->Round == 2 && G_ResManager) {
        const char* stone = G_Game->Stage == 8 ? "TROPHY_STONE_01"
                            : G_Game->Stage == 9 ? "TROPHY_STONE_02_2"
                            : G_Game->Stage == 10 ? "TROPHY_STONE_03_2" : nullptr;
        if (stone) TStone::Create(G_ResManager->GetImage(stone), x, y, 0, -2, 1, 3000);
      }
      break;
    }
    case PARABOMB: {
      std::vector<std::shared_ptr<TBlock>> hit;
      for (auto& o : Refs(G_Blocks))
        if (!o->Deleted && (o->class_ == PARAZITE || (o->class_ == BOSS && o->IsEnemy()))) hit.push_back(o);
      // Every parasite on the stage is queued for removal. Enemy bosses only lose 3 armour,
      // floored at 0.
      for (auto& o : hit) {
        if (o->class_ == PARAZITE) {
          o->armor = 0;
          Remove(o);
        } else {
          o->armor = std::max(0, o->armor - 3);
        }
      }
      TFlash::CreateFlash(int(x), int(y), 4.5f, 0.5f, NewColor(200, 255, 200), 0.02f, 1);
      TScreenShake::CreateScreenShake(8, 0.5f);
      PlaySound("SOUND_BONUS_PARABOMB");
      break;
    }
    case ICE: PlaySound("SOUND_BLOCK_ICE"); break;
    case TIME_FREEZE:
      AddStageEmitter("EFFECT_TIME_BONUS", x, y);
      TTimeFreeze::Create(10000);
      if (G_Game) G_Game->TimeFreeze = 1;
      PlaySound("SOUND_BONUS_EXPLOSION");
      break;
    case RESIZE: {
      auto self = shared_from_this();
      for (auto& o : Refs(G_Blocks)) {
        // Each other ordinary or parasite block shrinks once; Resized keeps a second resize bonus
        // from shrinking it again.
        if (o == self || o->Deleted || o->hided || o->Resized || o->class_ == BONUS || o->class_ == BOSS) continue;
        TResizer::Create(o, 0.004f, 0.2f);
        o->Resized = 1;
      }
      PlaySound("SOUND_BONUS_RESIZE");
      break;
    }
    case RAY:
      TRay::Create();
      AddStageEmitter("EFFECT_RAY_BURST", x, y);
      break;
    default: break;
  }
}

void TBlock::UpdateParaziteEffects(float dt) {
  const int now = G_Now;
  // 1. Boss hops (one shared timer).
  if (class_ == BOSS && now - g_hopTime > g_hopInterval && Group) {
    // An even chance of a quick follow-up hop (500–800 ms) or a long rest (3000–4000 ms).
    g_hopInterval = Rand(0, 1) ? Rand(500, 800) : Rand(3000, 4000);
    g_hopTime = now;
    switch (boss_class) {
      case PARAZ:
      case ELITE:
      case BROWNIE_FULL:
      case BROWNIE: Move(RndF(-3, 3), RndF(-10, -6)); break;
      case EVIL_YETI: Move(RndF(-2, 2), RndF(-7, -3)); break;
      case YETI:
        if (Center) Center->Move(RndF(-2, 2), RndF(-7, -5));
        break;
      default: break;
    }
  }
  if (!Group) return;
  // Contact state on the group: 0 no enemy contact, 2 a parasite surface, and 3 is the state that
  // lets the brownie's armour choose what a captured block becomes.
  const int state = Group->ParaziteOnBoard;
  auto fadeSmoke = [this] {
    if (auto s = std::dynamic_pointer_cast<TEvilSmoke>(EvilSmoke)) s->Kill();
    EvilSmoke.reset();
  };
  auto fadeFrost = [this] {
    if (auto f = std::dynamic_pointer_cast<TEvilSmoke>(FreezeEffect)) f->Kill();
    FreezeEffect.reset();
    if (FreezeEffect2) FreezeEffect2->Stop();
    FreezeEffect2.reset();
  };
  auto stopPulse = [this] {
    if (auto p = std::dynamic_pointer_cast<TPulser>(Pulser)) p->Stop();
    Pulser.reset();
  };
  // 2. Out of contact.
  if (!IsEnemy() && class_ != BONUS && class_ != BOSS && state == 0) {
    stopPulse();
    if (EvilSmoke) fadeSmoke();
    if (FreezeEffect) fadeFrost();
    // Returns a block's face from OUCH to a random look direction (1..4) unless it holds a ticket
    // or stands over the line.
    if (State == OUCH && !Ticket && CriticalTime == 0) State = Rand(1, 4);
    return;
  }
  // Bonuses and bosses in contact get no smoke, frost or capture.
  if (!IsOrdinary(class_)) return;
  // 3. A parasite surface.
  if (state == 2) {
    // The surface stays in force while contact was stamped less than 2000 ms ago on the physics
    // clock; after that it is forgotten.
    if (ContactNow() - Group->ParaziteUpdTime < 2000) {
      if (!EvilSmoke) EvilSmoke = TEvilSmoke::Create(shared_from_this());
    } else {
      Group->ParaziteOnBoard = 0;
      Group->ParaziteOnBoardTime = 0;
      fadeSmoke();
    }
    return;
  }
  // 4. Enemy contact.
  bool frost = false;
  // Touching a yeti or evil yeti makes the contact frost instead of capture.
  for (auto& g : Refs(Group->CollideList2))
    if (TBlock* o = BlockOf(g))
      if (o->class_ == BOSS && (o->boss_class == YETI || o->boss_class == EVIL_YETI)) frost = true;
  State = OUCH;
  if (frost) {
    if (!FreezeEffect) FreezeEffect = TFreezeEffect::Create(shared_from_this());
  } else if (!EvilSmoke) {
    EvilSmoke = TEvilSmoke::Create(shared_from_this());
  }
  const int t = Group->ParaziteOnBoardTime;
  // Frost takes 10000 ms of contact, capture 15000.
  const int limit = frost ? 10000 : 15000;
  // 5. Warnings before the capture.
  if (t >= limit - int(2000 * dt) && !Pulser) Pulser = TPulser::Create(shared_from_this(), 0.01f, 0.08f);
  // The pulser starts about 2000·dt ms before the limit, and frost also shows its emitter from
  // 9500 ms.
  if (frost && t >= 9500 && !FreezeEffect2) FreezeEffect2 = AddStageEmitter("EFFECT_FROST", RenderX, RenderY);
  if (t < limit) return;
  stopPulse();
  if (frost) {
    // 6. Frozen into an ice block.
    class_ = BONUS;
    // Frozen: the block becomes an ice bonus with three armour points, so three removals are
    // needed to break it.
    bonus_class = ICE;
    armor = max_armor = 3;
  } else {
    // 7. Captured.
    float r = -1;
    // r is the brownie's remaining armour fraction, used only in state 3. Example: 3 of 10 gives
    // 0.3, an evil yeti with armour 10; 0.6 gives a small elite; 0.9 an armoured parasite.
    if (state == 3 && Brownie && Brownie->max_armor > 0) r = float(Brownie->armor) / float(Brownie->max_armor);
    // r of 0 or less, which includes no brownie or another state, leaves a plain parasite with its
    // armour unchanged.
    if (r > 0 && r <= 0.4f) {
      class_ = BOSS;
      boss_class = EVIL_YETI;
      Rescale(1.5f);
      armor = max_armor = 10;
    } else if (r > 0.4f && r <= 0.8f) {
      class_ = BOSS;
      boss_class = SMALL_ELITE;
      Rescale(1.15f);
      armor = max_armor = 6;
    } else if (r > 0.8f) {
      class_ = PARAZITE;
      armor = max_armor = 2;
    } else {
      class_ = PARAZITE;
    }
    PlaySound("SOUND_PARAZITE_CAPTURE");
    TRing::Create(shared_from_this());
    TFlash::CreateFlash(int(RenderX), int(RenderY), 3.0f, 0.4f, NewColor(160, 255, 160), 0.02f, 1);
  }
  fadeSmoke();
  fadeFrost();
  Group->ParaziteOnBoard = 0;
  Group->ParaziteOnBoardTime = 0;
  // The new class needs its light colour, and SyncGroup copies class and boss kind to the physics
  // group.
  Color = LightColour();
  SyncGroup();
}

}  // namespace velmora
