// Moving statics: every static of the world with the same non-zero `path`
// id is one rigid piece that shuttles along a chain of waypoints read from
// the level's "_path.dat".
//
// A piece has one state (the node it last reached, the node it heads for,
// its direction), kept alike on all of its statics. Each update it moves by
// speed x dt towards its target; it arrives when its reference point (the
// mean of its segments' midpoints) is within one speed unit of the node or
// would pass it, and then lands exactly on the node, so bent paths are
// followed at any frame rate. A particle jammed deep into a piece reverses
// the whole piece back towards the node it came from.
//
// File layout (little-endian): the line "path" (CR LF), int32 N, then N
// records of int32 _id, id, x, y, turn, float32 speed, int32 nxt_id, prev_id.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/list.h"
#include "core/stream.h"
#include "physics/phys_engine.h"

namespace velmora {

class TStaticNode;
using TStaticNodeRef = std::shared_ptr<TStaticNode>;

// A waypoint.
class TStaticNode {
 public:
  int x = 0, y = 0;
  int selectionX = 0, selectionY = 0;  // editing only
  float speed = 0;                     // pixels per dt unit while leaving this node
  int turn = 0;                        // 1: a piece arriving here reverses
  float radius = 10.0f;                // editing only
  int id = 0;                          // the path id
  int _id = 0;                         // the node's own number
  std::weak_ptr<TStaticNode> nxt, prev;
  int nxt_id = 0, prev_id = 0;

  static TStaticNodeRef Create(int x, int y, float speed, int turn, int id);
  static void CreateConnection(const TStaticNodeRef& a, const TStaticNodeRef& b);
};

class TStaticPath {
 public:
  TList<TStaticNode> Waypoints;
  // The world whose statics ride the paths.
  TPhysEngine* Physics = nullptr;

  static std::shared_ptr<TStaticPath> Create();
  void Clear();
  TStaticNodeRef CreateNode(int x, int y, float speed, int turn, int id);
  // Reads a path file; 0 for a wrong marker, a count that does not fit the
  // stream, or a short record (the path is then empty).
  int Load(TStream& stream);
  int Load(const TStreamRef& stream) { return stream ? Load(*stream) : 0; }
  // Writes the path file; 1 on success.
  int Save(const std::string& path) const;
  std::vector<uint8_t> Bytes() const;

  // Moves every piece once; called before the physics step.
  void Update(float dt);
  // Moves the piece the static belongs to.
  void MoveStatic(const TPhysStaticRef& st, float dt);
  // Picks the next target of the static's piece in its direction; at the end
  // of the path the piece turns back; with no link at all it stays put.
  void NextStep(const TPhysStaticRef& st);
  // Reverses the static's piece towards the node it came from.
  void BlockStatic(const TPhysStaticRef& st);

  // The piece of a path id (statics in list order) and its reference point.
  std::vector<TPhysStaticRef> Piece(int path) const;
  static bool ReferencePoint(const std::vector<TPhysStaticRef>& piece, float& x, float& y);

 private:
  void Shift(const std::vector<TPhysStaticRef>& piece, float dx, float dy);
  void Share(const std::vector<TPhysStaticRef>& piece, const TPhysEngine_Static& from);
};

using TStaticPathRef = std::shared_ptr<TStaticPath>;

}  // namespace velmora
