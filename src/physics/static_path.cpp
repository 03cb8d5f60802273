/*
 * Loads, saves and drives waypoint chains for moving statics. Load reads a text marker, a count
 * and fixed 32-byte records, then resolves the nxt/prev links by each node's _id; Bytes writes the
 * same layout back. At run time, Update finds each distinct path id among the engine's statics and
 * passes the first static of that piece to MoveStatic. MoveStatic shifts the whole piece towards
 * its target node, lands it on the node on arrival and calls NextStep. NextStep and BlockStatic
 * copy the lead's state to every static of the piece through Share.
 */
#include "physics/static_path.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/mathx.h"

namespace velmora {

TStaticNodeRef TStaticNode::Create(int x, int y, float speed, int turn, int id) {
  auto n = std::make_shared<TStaticNode>();
  n->x = x, n->y = y;
  n->speed = speed;
  n->turn = turn;
  n->id = id;
  return n;
}

// The links are weak pointers, so they do not keep either node alive on their own.
void TStaticNode::CreateConnection(const TStaticNodeRef& a, const TStaticNodeRef& b) {
  if (!a || !b) return;
  a->nxt = b;
  b->prev = a;
}

std::shared_ptr<TStaticPath> TStaticPath::Create() { return std::make_shared<TStaticPath>(); }

void TStaticPath::Clear() { Waypoints.Clear(); }

TStaticNodeRef TStaticPath::CreateNode(int x, int y, float speed, int turn, int id) {
  auto n = TStaticNode::Create(x, y, speed, turn, id);
  Waypoints.AddLast(n);
  return n;
}

int TStaticPath::Load(TStream& s) {
  Clear();
  // The marker line, read byte by byte so nothing of the binary part is
  // consumed, and never longer than a marker can be.
  std::string marker;
  char c;
  bool ended = false;
  while (marker.size() < 16 && s.Read(&c, 1) == 1) {
    if (c == '\n') {
      ended = true;
      break;
    }
    marker.push_back(c);
  }
  if (!marker.empty() && marker.back() == '\r') marker.pop_back();
  // If no newline comes within 16 bytes, or the text is anything other than "path" after a
  // trailing CR is dropped, the load fails before any binary data is read.
  if (!ended || marker != "path") return 0;
  uint8_t head[4];
  if (s.Read(head, 4) != 4) return 0;
  // The count is put together byte by byte, so it does not depend on host byte order; bytes 03 00
  // 00 00 give 3.
  const int32_t n = (int32_t)((uint32_t)head[0] | (uint32_t)head[1] << 8 | (uint32_t)head[2] << 16 |
                              (uint32_t)head[3] << 24);
  // The count must fit the bytes that follow.
  if (n < 0 || (int64_t)n * 32 > s.Size() - s.Pos()) return 0;
  // Each record is eight 4-byte fields, that is 32 bytes, so N = 3 needs at least 96 bytes after
  // the count.
  std::vector<TStaticNodeRef> nodes;
  nodes.reserve((size_t)n);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t _id = s.ReadInt(), id = s.ReadInt(), x = s.ReadInt(), y = s.ReadInt(), turn = s.ReadInt();
    const float speed = s.ReadFloat();
    const int32_t nxt = s.ReadInt(), prev = s.ReadInt();
    // A short read fails the whole load and empties the path, including the nodes already added by
    // CreateNode.
    if (s.Failed()) {
      Clear();
      return 0;
    }
    auto node = CreateNode(x, y, speed, turn, id);
    node->_id = _id;
    node->nxt_id = nxt;
    node->prev_id = prev;
    nodes.push_back(node);
  }
  // Links by _id; with repeated numbers the last node of that number wins.
  std::unordered_map<int, TStaticNodeRef> byId;
  for (const auto& node : nodes) byId[node->_id] = node;
  for (const auto& node : nodes) {
    // An id of 0 means no link, so a node whose _id is 0 can never be reached through a link.
    if (node->nxt_id != 0) {
      auto it = byId.find(node->nxt_id);
      if (it != byId.end()) node->nxt = it->second;
    }
    if (node->prev_id != 0) {
      auto it = byId.find(node->prev_id);
      if (it != byId.end()) node->prev = it->second;
    }
  }
  return 1;
}

// Fields are written in Load's order. Each link is written as its target's current _id, or 0 when
// the weak pointer is empty or expired; the stored nxt_id/prev_id are not used.
std::vector<uint8_t> TStaticPath::Bytes() const {
  TMemoryStream m;
  m.WriteString("path\r\n");
  m.WriteInt((int32_t)Waypoints.Count());
  for (auto it = Waypoints.begin(); it.Valid(); it.Next()) {
    const TStaticNode& n = *it;
    m.WriteInt(n._id), m.WriteInt(n.id), m.WriteInt(n.x), m.WriteInt(n.y), m.WriteInt(n.turn);
    m.WriteFloat(n.speed);
    auto nx = n.nxt.lock();
    auto pv = n.prev.lock();
    m.WriteInt(nx ? nx->_id : 0);
    m.WriteInt(pv ? pv->_id : 0);
  }
  return m.Data();
}

int TStaticPath::Save(const std::string& path) const {
  auto b = Bytes();
  return WriteFileAtomic(path, b.data(), b.size()) ? 1 : 0;
}

std::vector<TPhysStaticRef> TStaticPath::Piece(int path) const {
  std::vector<TPhysStaticRef> out;
  // Statics with path 0 do not ride a path, so they never form a piece.
  if (!Physics || path == 0) return out;
  for (auto it = Physics->Statics.begin(); it.Valid(); it.Next())
    if (it->path == path) out.push_back(it.Value());
  return out;
}

// Segments (0,0)-(10,0) and (10,10)-(30,10) have midpoints (5,0) and (20,10), so the reference
// point is (12.5, 5). It is also stored as ox, oy on every static of the piece.
bool TStaticPath::ReferencePoint(const std::vector<TPhysStaticRef>& piece, float& x, float& y) {
  if (piece.empty()) return false;
  float sx = 0, sy = 0;
  for (const auto& s : piece) {
    sx += (s->x1 + s->x2) / 2;
    sy += (s->y1 + s->y2) / 2;
  }
  x = sx / (float)piece.size();
  y = sy / (float)piece.size();
  for (const auto& s : piece) s->ox = x, s->oy = y;
  return true;
}

void TStaticPath::Shift(const std::vector<TPhysStaticRef>& piece, float dx, float dy) {
  // A non-finite offset would spread NaN or infinity into every coordinate of the piece, so the
  // offset is dropped.
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  for (const auto& s : piece) s->Move(dx, dy);
}

void TStaticPath::Share(const std::vector<TPhysStaticRef>& piece, const TPhysEngine_Static& from) {
  for (const auto& s : piece) {
    s->Node = from.Node;
    s->NextNode = from.NextNode;
    s->turn = from.turn;
    s->blocked = 0;
  }
}

// Distinct path ids are collected first, so each piece moves once per call, however many statics
// it has.
void TStaticPath::Update(float dt) {
  if (!Physics) return;
  std::vector<int> ids;
  for (auto it = Physics->Statics.begin(); it.Valid(); it.Next())
    if (it->path != 0 && std::find(ids.begin(), ids.end(), it->path) == ids.end()) ids.push_back(it->path);
  for (int id : ids) {
    auto piece = Piece(id);
    if (!piece.empty()) MoveStatic(piece[0], dt);
  }
}

void TStaticPath::NextStep(const TPhysStaticRef& st) {
  if (!st) return;
  auto piece = Piece(st->path);
  if (!st->Node) return;
  // A turn of 1 walks prev links; any other value walks nxt links.
  auto pick = [&] { return st->turn == 1 ? st->Node->prev.lock() : st->Node->nxt.lock(); };
  auto next = pick();
  if (!next) {
    st->turn = st->turn == 1 ? 0 : 1;  // end of the path: shuttle back
    next = pick();
  }
  st->NextNode = next;  // none: a node without links, the piece stays put
  Share(piece, *st);
}

void TStaticPath::BlockStatic(const TPhysStaticRef& st) {
  if (!st) return;
  auto piece = Piece(st->path);
  // Without both nodes there is nothing to swap. Share still clears blocked on every static of the
  // piece.
  if (st->Node && st->NextNode) {
    // Head back to the node last reached.
    std::swap(st->Node, st->NextNode);
    st->turn = st->turn == 1 ? 0 : 1;
  }
  st->blocked = 0;
  Share(piece, *st);
}

void TStaticPath::MoveStatic(const TPhysStaticRef& st, float dt) {
  if (!st || st->path == 0) return;
  auto piece = Piece(st->path);
  if (piece.empty()) return;
  const TPhysStaticRef& lead = piece[0];
  // The caller may pass any static of the piece. Its state is copied onto piece[0], which then
  // carries the piece.
  if (lead != st) {
    lead->Node = st->Node, lead->NextNode = st->NextNode, lead->turn = st->turn;
  }
  float rx, ry;
  ReferencePoint(piece, rx, ry);
  // On a piece's first move, it takes the first waypoint in list order whose path id matches and
  // adopts that node's turn. It then picks a target and shifts so that its reference point sits on
  // the node.
  if (!lead->Node) {
    TStaticNodeRef first;
    for (auto it = Waypoints.begin(); it.Valid(); it.Next())
      if (it->id == lead->path) {
        first = it.Value();
        break;
      }
    if (!first) return;  // no waypoint for this path: the piece never moves
    lead->Node = first;
    lead->turn = first->turn;
    NextStep(lead);
    Shift(piece, (float)first->x - rx, (float)first->y - ry);
    ReferencePoint(piece, rx, ry);
    return;
  }
  bool blocked = false;
  // If any static of the piece is blocked, the whole piece reverses before this frame's move.
  for (const auto& s : piece) blocked = blocked || s->blocked != 0;
  if (blocked) BlockStatic(lead);
  auto from = lead->Node;
  auto to = lead->NextNode;
  // The speed comes from the node being left, so each leg can have its own speed.
  const float v = from->speed;
  if (!to || !(v > 0) || !std::isfinite(v) || !std::isfinite(dt) || !(dt > 0)) return;
  const float a = ATan2((float)to->y - (float)from->y, (float)to->x - (float)from->x);
  // The step follows the straight line to the target. From (0,0) to (30,40) with v = 5 and dt = 1,
  // the piece moves by (3, 4).
  const float mx = Cos(a) * dt * v, my = Sin(a) * dt * v;
  Shift(piece, mx, my);
  ReferencePoint(piece, rx, ry);
  const float ex = (float)to->x - rx, ey = (float)to->y - ry;
  // Within one speed unit of the node, or about to pass it.
  const bool arrived = (std::fabs(ey) < v && std::fabs(ex) < v) || ex * mx + ey * my <= 0;
  if (!arrived) return;
  lead->Node = to;
  // A node with turn set flips the direction on arrival, so NextStep then follows the other link.
  if (to->turn) lead->turn = lead->turn == 1 ? 0 : 1;
  Shift(piece, ex, ey);  // land exactly on the node
  ReferencePoint(piece, rx, ry);
  NextStep(lead);
}

}  // namespace velmora
