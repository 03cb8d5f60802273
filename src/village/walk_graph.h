// The village walk graph: nodes laid over the village picture (crossings,
// bends, doors) linked both ways, the file that stores them, and the search
// that finds a villager's way from one node to another.
//
// Some nodes belong to building sites that may not stand yet. Such a node is
// "unwalkable": the search avoids it and uses it only when no walkable way
// exists (it is not a wall; a node with a cost of 255 or more is a wall).
//
// This file depends on core only, so the data generator compiles it in and
// writes the graphs with the same code the game reads them with.
//
// File layout (little-endian):
//   line  "nodes"                 (a line ends at LF, NUL or the end; CR is dropped)
//   uint8 N                       (0..254 as we write it)
//   N x { int32 x; int32 y; int32 radius; float32 cost; line owner }   IDs 1..N
//   pairs of uint8 (a, b)         links, until the end or a byte 255
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TStream;

// Cost at or above which a node is never entered.
inline constexpr int kImpassableCost = 255;
// The most nodes a graph file can hold (IDs are bytes and 255 ends the links).
inline constexpr int kMaxGraphNodes = 254;
// Weight of distance in the step cost and the estimate.
inline constexpr float kPathDistanceWeight = 2.0f;

// One node. `ParentUpgrade` says what it belongs to:
//   ""        a plain node, always walkable;
//   "name"    walkable once the site `name` is built;
//   "name_door"  the door of site `name` (walkable once built; a path that
//             ends on it takes the walker inside);
//   "a,b"     walkable once either site is built.
struct TNode {
  int ID = 0;  // 1-based, file order
  float x = 0, y = 0;
  int Radius = 0;
  int MovementCost = 1;
  std::string ParentUpgrade;
  std::vector<int> NeighbourList;  // IDs, in link order
  int Unwalkable = 0;

  // True when the owner is a door ("…_door"); `site` gets the name before it.
  bool IsDoor(std::string* site = nullptr) const;
};

// A found way: the node IDs from the start to the goal, both included.
// Empty when there is none.
struct TPath {
  std::vector<int> WaypointList;
  bool Empty() const { return WaypointList.empty(); }
};

class TWalkGraph {
 public:
  // All nodes in ID order (node i has ID i + 1).
  const std::vector<TNode>& Nodes() const { return nodes_; }
  int Count() const { return int(nodes_.size()); }
  // The node with this ID, or none.
  const TNode* Node(int id) const;

  // Forgets every node.
  void Clear() { nodes_.clear(); }
  // Appends a node (the next ID) and returns its ID. A cost at or above 255
  // makes it a wall; costs below 0 count as 0.
  int Create(float x, float y, int radius, int cost, std::string parentUpgrade);
  // Links a and b both ways. False when they were linked already, are the
  // same node or either is missing.
  bool CreateConnection(int a, int b);

  // Reads a graph file. On success the graph is replaced; on failure it is
  // left as it was and `error` says why (a wrong first line, node records
  // cut short). A link list that ends early, an odd last byte and links that
  // name a missing node are not errors: those links are left out.
  bool Load(const uint8_t* bytes, size_t size, std::string* error = nullptr);
  bool Load(TStream& stream, std::string* error = nullptr);
  // The file bytes: every link written from both ends, then the terminator
  // ff ff. False (and `error`) when the graph has more than 254 nodes.
  bool Save(std::vector<uint8_t>& out, std::string* error = nullptr) const;

  // Marks each node walkable or not from what stands: `built(name)` says
  // whether a site of exactly that name is built (a replaced site still
  // counts as built).
  void UpdateGraph(const std::function<bool(std::string_view name)>& built);

  // The node nearest to (x, y); among equal distances the later one. 0 when
  // the graph is empty.
  int Find(float x, float y) const;

  // A shortest way from `from` to `to` (see walk_graph.cpp for the rules).
  // Empty when either is missing, when from is to, when the goal is a wall
  // or when no way exists.
  TPath FindPath(int from, int to) const;

  // The step cost of entering `to` from `from`: its movement cost plus
  // twice the distance, truncated.
  static int StepCost(const TNode& from, const TNode& to);
  // The estimate from a to b: twice the distance, each square truncated.
  static int Heuristics(const TNode& a, const TNode& b);

 private:
  std::vector<TNode> nodes_;
};

}  // namespace velmora
