// The particle engine: a small position-based ("Verlet") simulation in 2D.
//
// Bodies are groups of circular particles tied by distance constraints; the
// world also holds thick static segments and radial force fields. One engine
// exists per playing field; the owner calls Update once per frame.
//
// Ownership: the engine lists and the group chains hold the objects; the
// back-references (particle -> group, anything -> engine) do not. Game code
// may keep references to particles and groups after they left the world;
// their engine pointer is then none.
//
// Determinism: every list is walked in its order, all maths is float with a
// fixed order of operations, and time is read only through the injected
// clock, so the same inputs give the same bits on every run. The broad
// phase (UseBroadPhase) only skips work that cannot change a result.
//
// Structural changes (adding or removing particles, constraints, groups,
// statics and force fields) go only through the Create/Remove/Del functions
// below; the engine's lists are readable from outside but not writable, so
// its walk caches always hold exactly the listed objects.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/list.h"
#include "core/stream.h"
#include "physics/physics_hooks.h"

namespace velmora {

class TPhysEngine;
class TPhysEngine_Particle;
class TPhysEngine_Constraint;
class TPhysEngine_Group;
class TPhysEngine_Static;
class TForce;
class TStaticNode;

using TPhysParticleRef = std::shared_ptr<TPhysEngine_Particle>;
using TPhysConstraintRef = std::shared_ptr<TPhysEngine_Constraint>;
using TPhysGroupRef = std::shared_ptr<TPhysEngine_Group>;
using TPhysStaticRef = std::shared_ptr<TPhysEngine_Static>;
using TForceRef = std::shared_ptr<TForce>;
using TPhysEngineRef = std::shared_ptr<TPhysEngine>;

// The game rules that live inside the engine, all of them here, because they
// are kept while contacts are resolved (the game decides everything else
// from what they leave behind):
// - contacts between game bodies (class != NONE) are recorded in the groups'
//   lists: CollideList3 every touch, CollideList the same class when both are
//   released, CollideListBonus a bonus touched, CollideList2 a parasite or a
//   boss touched; the lists hold the latest step only;
// - a FIRST_LANDING body becomes LANDED at its first touch, and an Active
//   body gets its ActiveStartTime then;
// - two released game bodies that overlap lose their "fall" marks (a body
//   gets one when a particle moves more than 15 px at once);
// - the parasite clock: a body touched by a parasite or a boss, or lying on
//   a static marked Parazite, holds a ParaziteOnBoard state (below) and adds
//   the game time between touches to ParaziteOnBoardTime.
namespace phys_class {
constexpr int NONE = 0;          // not a game body: no contacts recorded
constexpr int PARASITE = 8;      // converts what it touches
constexpr int BONUS = 9;         // contacts go to CollideListBonus
constexpr int BOSS = 11;         // touches count like a parasite's
constexpr int FIRST_LANDING = 100;  // a body that has not touched anything yet...
constexpr int LANDED = 200;         // ...becomes this at its first contact
constexpr int BOSS_BROWNIE = 6;     // boss kind whose touch marks the strong state

// ParaziteOnBoard states.
constexpr int ON_BOARD_NONE = 0;
constexpr int ON_BOARD_TOUCHED = 1;  // by a parasite or a boss body
constexpr int ON_BOARD_STATIC = 2;   // lying on a Parazite static
constexpr int ON_BOARD_BROWNIE = 3;  // by the brownie boss
}  // namespace phys_class

// Where the physics files write their diagnostics: G_PhysDebugLog
// (physics_hooks.h); nothing happens when it is empty.
void PhysDebugLog(const std::string& text);

// Float to int, truncating toward zero; NaN gives 0 and values out of range
// saturate (a plain cast would be undefined there).
int PhysTrunc(float v);

class TPhysEngine_Particle : public std::enable_shared_from_this<TPhysEngine_Particle> {
 public:
  TPhysEngine* Physics = nullptr;
  std::string name = "particle";
  float x = 0, y = 0;    // position
  float ox = 0, oy = 0;  // position at the previous step
  float tx = 0, ty = 0;  // constraint displacement of the current step
  float mass = 1.0f;     // <= 0: never integrated
  float friction = 0.75f;
  float radius = 8.0f;
  int inactive = 0;
  int col_occured = 0;
  float col_friction = 0;
  TPhysParticleRef nxt;                  // next particle of the same group
  std::weak_ptr<TPhysEngine_Group> grp;  // owning group
  int static_ = 0;                       // the "static" flag: pinned
  int breakable = 0;
  int WaterDrop = 0;
  int underwater = 0;
  int sticky = 0;
  float sticky_strength = 4.0f;
  int dusty = 0;

  // A particle appended to the group's chain and to the engine; none when
  // the group or the engine is none.
  static TPhysParticleRef Create(const TPhysGroupRef& group, float x, float y, TPhysEngine* engine);
  // First particle of the group's chain with exactly this name.
  static TPhysParticleRef Find(const TPhysGroupRef& group, const std::string& name);
  // Displaces the particle in sub-steps, pushing it out of statics.
  void Move(float dx, float dy);
  // Takes the name, or the first free name + "(2)", "(3)", ... in its group.
  void Rename(const std::string& newName);
  // Teleports (old position too; velocity becomes zero).
  void Position(float px, float py);
  // Shifts the position; velocity becomes zero.
  void Translate(float dx, float dy);
  // Removes its constraints, unlinks it from its group and from the engine.
  void Remove();
  // Lets go of the engine; a particle still in the world is removed first,
  // so nothing is ever simulated without an engine.
  void Del();

  bool InWorld() const { return inWorld_; }

 private:
  friend class TPhysEngine;
  friend class TPhysEngine_Group;
  bool inWorld_ = false;
  std::weak_ptr<TList<TPhysEngine_Particle>::Link> link_;
};

class TPhysEngine_Constraint : public std::enable_shared_from_this<TPhysEngine_Constraint> {
 public:
  TPhysEngine* Physics = nullptr;
  std::string name = "constraint";
  int ctype = 0;  // PULLPUSH, PULL, PUSH
  float length = 0;
  float stiffness = 1.0f;
  TPhysParticleRef p1, p2;
  TPhysConstraintRef nxt;  // next constraint of the same group
  std::weak_ptr<TPhysEngine_Group> grp;
  uint8_t temporary = 0;  // glue: breaks when stretched

  // None when the engine or group is none, p1 = p2, an end is none, or the
  // two particles are already tied. Otherwise inserted by length (longest
  // first, after equals) and appended to the group's chain.
  static TPhysConstraintRef Create(const TPhysGroupRef& group, const TPhysParticleRef& p1,
                                   const TPhysParticleRef& p2, TPhysEngine* engine);
  static TPhysConstraintRef Find(const TPhysGroupRef& group, const std::string& name);
  void Rename(const std::string& newName);
  void Remove();
  // As for particles: removed first when still in the world.
  void Del();

  bool InWorld() const { return inWorld_; }

 private:
  friend class TPhysEngine;
  friend class TPhysEngine_Particle;
  bool inWorld_ = false;
  std::weak_ptr<TList<TPhysEngine_Constraint>::Link> link_;
};

class TPhysEngine_Group : public std::enable_shared_from_this<TPhysEngine_Group> {
 public:
  ~TPhysEngine_Group();
  TPhysEngine* Physics = nullptr;
  int fall = 0;
  int fall2 = 0;
  std::string name = "group";
  int docollisions = 1;
  float radius = 0;
  int selfcollision = 0;
  int centerx = 0, centery = 0;
  TPhysParticleRef frstp;
  TPhysConstraintRef frstc;
  int water = 0;
  int class_ = 0;  // the game class code ("class")
  int boss_class = 0;
  TList<TPhysEngine_Group> CollideList;
  TList<TPhysEngine_Group> CollideList2;
  TList<TPhysEngine_Group> CollideList3;
  TList<TPhysEngine_Group> CollideListBonus;
  int inClosedList = 0, inOpenList = 0, CollidedObjects = 0;
  int ParaziteOnBoard = 0;
  int ParaziteOnBoardTime = 0;
  int ParaziteUpdTime = 0;
  int ActiveStartTime = 0;
  int Active = 0, Death = 0, Released = 0;

  static TPhysGroupRef Create(TPhysEngine* engine);
  static TPhysGroupRef Find(const std::string& name, TPhysEngine* engine);
  // Move on each particle with mass > 0.
  void Move(float dx, float dy);
  // Clears the displacements and sets the old positions to the positions.
  void Reset();
  void Rename(const std::string& newName);
  // Places the centre of the particles' box on (x, y); flag != 0 stops the body.
  void Position(float px, float py, int flag);
  void Translate(float dx, float dy);
  void Remove();
  // Empties the contact lists and lets go of the engine; a group still in
  // the world is removed first (with its particles and constraints).
  void Del();
  // Writes the group file; 1 on success.
  int Save(const std::string& path, int overwrite);
  void Scale(float f);
  // Turns about the centre by `angle` degrees: Turn moves (statics collide),
  // Rotate teleports.
  void Turn(float angle);
  void Rotate(float angle);

  // Empties the four contact lists.
  void ClearContacts();
  int ParticleCount() const;
  bool InWorld() const { return inWorld_; }

 private:
  friend class TPhysEngine;
  friend class TPhysEngine_Particle;
  friend class TPhysEngine_Constraint;
  // Computes centerx/centery from the particle centres; false when empty.
  bool CentreFromParticles();
  void TurnImpl(float angle, bool teleport);
  bool inWorld_ = false;
  std::weak_ptr<TList<TPhysEngine_Group>::Link> link_;
};

class TPhysEngine_Static : public std::enable_shared_from_this<TPhysEngine_Static> {
 public:
  int path = 0;
  std::shared_ptr<TStaticNode> Node, NextNode;
  int turn = 0;
  int blocked = 0;
  float ox = 0, oy = 0;
  int obstacle = 0;
  int hp = 0;
  TPhysEngine* Physics = nullptr;
  uint8_t Parazite = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  float minx = 0, maxx = 0, miny = 0, maxy = 0;
  float dx = 0, dy = 0;
  float radius = 1.0f;
  float friction = 1.0f;
  int RayApply = 0, RayTime = 0;

  static TPhysStaticRef Create(float x1, float y1, float x2, float y2, float friction, float radius,
                               int flag, TPhysEngine* engine);
  void Move(float mx, float my);
  // Moves so that the reference point (ox, oy) lands on (x, y).
  void Position(float px, float py);
  // Recomputes the bounding box.
  void Update();
  void Remove();

  bool InWorld() const { return inWorld_; }

 private:
  friend class TPhysEngine;
  bool inWorld_ = false;
  std::weak_ptr<TList<TPhysEngine_Static>::Link> link_;
};

class TForce {
 public:
  TPhysEngine* Physics = nullptr;
  int x = 0, y = 0;
  float strength = 0;
  float radius = 0;
  int birth = 0;
  int life = 0;
  int death = 0;
  int constant = 0;

  static TForceRef Create(int x, int y, float radius, float strength, int life, TPhysEngine* engine,
                          int constant = 0);
  // Marks the field dead once its life is over (unless constant).
  void Update();
  // Adds the field's push on the point (px, py) to fx, fy.
  void Force(int px, int py, float& fx, float& fy, int underwater) const;
};

class TPhysEngine {
 public:
  enum : int { PULLPUSH = 0, PULL = 1, PUSH = 2 };
  enum : int { SLEEPSTOPPED = 1, SLEEPOUTOFRANGE = 2 };

  TPhysEngine();
  ~TPhysEngine();
  TPhysEngine(const TPhysEngine&) = delete;
  TPhysEngine& operator=(const TPhysEngine&) = delete;

  float GRAVITY = 100.0f;
  float GRAVITYX = 0;
  float GRAVITYY = 0;
  uint8_t ITERATIONS = 1;
  float TIMESTEP = 0.05f;
  float STOPLIMIT = 0.1f;
  int SLEEPMODE = 0;
  int RANGECENTERX = 0, RANGECENTERY = 0;
  int RANGEWIDTH = 0, RANGEHEIGHT = 0;
  float COLSTOPLIMIT = 0.05f;
  float PHYSICSTIME = 0;  // smoothed real duration of a step (ms), a statistic only

 private:
  // The lists themselves; only the engine and its objects' Create/Remove/Del
  // change them, so the walk caches below always hold the same elements.
  TList<TPhysEngine_Constraint> constraintList_;
  TList<TPhysEngine_Group> groupList_;
  TList<TPhysEngine_Particle> particleList_;
  TList<TPhysEngine_Static> staticList_;
  TList<TForce> forceList_;

 public:
  // Read-only views of the lists, in walk order. Objects enter through their
  // Create (or the file loaders) and leave through their Remove or Del.
  const TList<TPhysEngine_Constraint>& Constraints = constraintList_;
  const TList<TPhysEngine_Group>& Groups = groupList_;
  const TList<TPhysEngine_Particle>& Particles = particleList_;
  const TList<TPhysEngine_Static>& Statics = staticList_;
  const TList<TForce>& Forces = forceList_;
  float TimeStepOld = 0;
  float TimeStepCoef = 0;

  // The game clock of this engine (milliseconds); unset, the clock service
  // (services.h) is used.
  std::function<int()> Clock;
  // Called when a dusty particle hits a static fast (dust effect at x, y).
  std::function<void(int, int)> OnDust;
  // true: grids for group pairs and statics and a set for the glue duplicate
  // check; false: the straightforward loops. Both give the same bits.
  bool UseBroadPhase = true;

  // Releases the five lists.
  void Del();
  void ClearWorld();
  // World and group files.
  TPhysGroupRef LoadGroup(const std::string& path, const std::string& name = "");
  TPhysGroupRef LoadGroup(const TStreamRef& source, const std::string& name = "");
  int LoadWorldOld(const std::string& path);
  int LoadWorldOld(const TStreamRef& source);
  int LoadWorld(const std::string& path);
  int LoadWorld(const TStreamRef& source);
  int SaveWorld(const std::string& path, int overwrite);
  // The SaveWorld text (what SaveWorld writes).
  std::string WorldText() const;

  // One step.
  void Update(float dt);
  void UpdateForces();
  void ParticleCollisions();
  void SatisfyConstraints(float dt);
  void Verlet(float dt);

  // The current game time.
  int Now() const;

 private:
  friend class TPhysEngine_Particle;
  friend class TPhysEngine_Constraint;
  friend class TPhysEngine_Group;
  friend class TPhysEngine_Static;
  friend class TForce;

  struct PairHash {
    size_t operator()(const std::pair<const void*, const void*>& p) const {
      return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
    }
  };
  static std::pair<const void*, const void*> PairKey(const void* a, const void*b) {
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
  }

  // Walk caches: the lists' elements in list order. Removed elements stay
  // (flagged) until the next compaction so that walks survive removals.
  void SyncCaches();
  void CompactConstraints();
  void AddConstraintSorted(const TPhysConstraintRef& c);
  bool ConstraintExists(const TPhysEngine_Particle* a, const TPhysEngine_Particle* b) const;
  void ForgetConstraint(TPhysEngine_Constraint* c);
  void Resolve(TPhysEngine_Particle* s, TPhysEngine_Particle* p, float dx, float dy, float d);
  void CollideGroupPair(TPhysEngine_Group* G, TPhysEngine_Group* H, int now);
  void UpdateBounds();
  void MoveParticle(TPhysEngine_Particle* p, float dx, float dy);
  bool CollideStatic(TPhysEngine_Particle* p, TPhysEngine_Static* st, int n);
  void BuildGroupGrid();
  void BuildStaticGrid();
  void QueryStatics(float x, float y, float r, std::vector<int>& out) const;

  std::vector<TPhysParticleRef> particles_;
  std::vector<TPhysConstraintRef> constraints_;
  std::vector<TPhysGroupRef> groups_;
  std::vector<TPhysStaticRef> statics_;
  size_t liveConstraints_ = 0;
  bool constraintsHoles_ = false;
  bool particlesDirty_ = false, groupsDirty_ = false, staticsDirty_ = false;
  std::unordered_set<std::pair<const void*, const void*>, PairHash> pairs_;

  // A uniform grid of the broad phase: each cell lists the indices of the
  // boxes (group circles or static boxes) that overlap it; boxes that cannot
  // be placed or span too many cells are in `big`, candidates everywhere.
  struct Grid {
    float cell = 64, x0 = 0, y0 = 0;
    int w = 0, h = 0;
    std::vector<std::vector<int>> cells;
    std::vector<int> big;
    void Clear();
    // Spans (minx, miny)-(maxx, maxy) with cells of `size`, doubled until
    // there are at most maxCells.
    void Span(float minx, float miny, float maxx, float maxy, float size, int64_t maxCells);
    // The cell range of a box, clamped to the grid (empty when outside).
    void Range(float minx, float miny, float maxx, float maxy, int& cx0, int& cy0, int& cx1, int& cy1) const;
    // Files index i under the box's cells, or under `big` beyond maxSpan cells.
    void Insert(int i, float minx, float miny, float maxx, float maxy, int64_t maxSpan);
    // fn(index) for every entry of the cells under the box, then of `big`.
    template <class Fn>
    void ForEachNear(float minx, float miny, float maxx, float maxy, Fn fn) const {
      int cx0, cy0, cx1, cy1;
      Range(minx, miny, maxx, maxy, cx0, cy0, cx1, cy1);
      for (int yy = cy0; yy <= cy1; ++yy)
        for (int xx = cx0; xx <= cx1; ++xx)
          for (int idx : cells[(size_t)yy * w + xx]) fn(idx);
      for (int idx : big) fn(idx);
    }
  };

  // Broad phase state, valid only inside Update.
  bool inStep_ = false;
  bool staticGridOn_ = false;
  Grid staticGrid_;
  Grid groupGrid_;
  std::vector<int> candScratch_;
  std::vector<int> staticScratch_;
  std::vector<uint32_t> ggMark_;
  uint32_t ggStamp_ = 0;
};

}  // namespace velmora
