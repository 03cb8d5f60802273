#include "village/walk_graph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/stream.h"

namespace velmora {

namespace {

constexpr std::string_view kMagic = "nodes";
constexpr std::string_view kDoorSuffix = "_door";

// A cost read as a float, as a node keeps it: truncated, walls at 255, never
// below 0 (a negative cost would let the search go round in circles).
int CostFromFloat(float f) {
  if (std::isnan(f) || f >= float(kImpassableCost)) return kImpassableCost;
  if (f <= 0) return 0;
  return int(f);
}

class TByteReader {
 public:
  TByteReader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  size_t Left() const { return n_ - pos_; }
  // A line: ends at LF, NUL or the end; CR bytes are dropped.
  std::string Line() {
    std::string s;
    while (pos_ < n_) {
      uint8_t c = p_[pos_++];
      if (c == '\n' || c == 0) break;
      if (c != '\r') s.push_back(char(c));
    }
    return s;
  }
  bool U8(uint8_t& v) {
    if (Left() < 1) return false;
    v = p_[pos_++];
    return true;
  }
  bool I32(int32_t& v) {
    if (Left() < 4) return false;
    uint32_t u = uint32_t(p_[pos_]) | uint32_t(p_[pos_ + 1]) << 8 | uint32_t(p_[pos_ + 2]) << 16 |
                 uint32_t(p_[pos_ + 3]) << 24;
    pos_ += 4;
    v = int32_t(u);
    return true;
  }
  bool F32(float& v) {
    int32_t i;
    if (!I32(i)) return false;
    std::memcpy(&v, &i, 4);
    return true;
  }
  // Whether a line can still be read (at least its end or one byte).
  bool AtEnd() const { return pos_ >= n_; }

 private:
  const uint8_t* p_;
  size_t n_, pos_ = 0;
};

void PutI32(std::vector<uint8_t>& out, int32_t v) {
  uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}

void PutLine(std::vector<uint8_t>& out, std::string_view s) {
  out.insert(out.end(), s.begin(), s.end());
  out.push_back('\r');
  out.push_back('\n');
}

// Integer coordinates as the file keeps them (values outside int32 clamp).
int32_t FileInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483520.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return int32_t(v);
}

}  // namespace

bool TNode::IsDoor(std::string* site) const {
  std::string_view p = ParentUpgrade;
  if (p.size() < kDoorSuffix.size() || p.substr(p.size() - kDoorSuffix.size()) != kDoorSuffix) return false;
  if (site) *site = std::string(p.substr(0, p.size() - kDoorSuffix.size()));
  return true;
}

const TNode* TWalkGraph::Node(int id) const {
  if (id < 1 || id > int(nodes_.size())) return nullptr;
  return &nodes_[size_t(id - 1)];
}

int TWalkGraph::Create(float x, float y, int radius, int cost, std::string parentUpgrade) {
  TNode n;
  n.ID = int(nodes_.size()) + 1;
  n.x = x;
  n.y = y;
  n.Radius = radius;
  n.MovementCost = std::clamp(cost, 0, kImpassableCost);
  n.ParentUpgrade = std::move(parentUpgrade);
  nodes_.push_back(std::move(n));
  return nodes_.back().ID;
}

bool TWalkGraph::CreateConnection(int a, int b) {
  if (a == b || !Node(a) || !Node(b)) return false;
  TNode& na = nodes_[size_t(a - 1)];
  if (std::find(na.NeighbourList.begin(), na.NeighbourList.end(), b) != na.NeighbourList.end()) return false;
  na.NeighbourList.push_back(b);
  nodes_[size_t(b - 1)].NeighbourList.push_back(a);
  return true;
}

bool TWalkGraph::Load(const uint8_t* bytes, size_t size, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  TByteReader r(bytes, size);
  if (r.Line() != kMagic) return fail("the file does not begin with \"nodes\"");
  uint8_t n = 0;
  if (!r.U8(n)) return fail("the node count is missing");
  TWalkGraph g;
  for (int i = 0; i < n; ++i) {
    int32_t x, y, radius;
    float cost;
    if (!r.I32(x) || !r.I32(y) || !r.I32(radius) || !r.F32(cost))
      return fail("node " + std::to_string(i + 1) + " of " + std::to_string(n) + " is cut short");
    g.Create(float(x), float(y), std::max<int32_t>(radius, 0), CostFromFloat(cost), r.Line());
  }
  // Links until the end, a byte 255 or an incomplete pair.
  for (;;) {
    uint8_t a, b;
    if (!r.U8(a) || !r.U8(b) || a == 255 || b == 255) break;
    g.CreateConnection(a, b);
  }
  *this = std::move(g);
  if (error) error->clear();
  return true;
}

bool TWalkGraph::Load(TStream& stream, std::string* error) {
  std::vector<uint8_t> bytes = stream.ReadAll();
  return Load(bytes.data(), bytes.size(), error);
}

bool TWalkGraph::Save(std::vector<uint8_t>& out, std::string* error) const {
  out.clear();
  if (nodes_.size() > size_t(kMaxGraphNodes)) {
    if (error) *error = "a graph file holds at most " + std::to_string(kMaxGraphNodes) + " nodes";
    return false;
  }
  PutLine(out, kMagic);
  out.push_back(uint8_t(nodes_.size()));
  for (const TNode& n : nodes_) {
    PutI32(out, FileInt(n.x));
    PutI32(out, FileInt(n.y));
    PutI32(out, n.Radius);
    float c = float(n.MovementCost);
    int32_t bits;
    std::memcpy(&bits, &c, 4);
    PutI32(out, bits);
    PutLine(out, n.ParentUpgrade);
  }
  for (const TNode& n : nodes_)
    for (int nb : n.NeighbourList) {
      out.push_back(uint8_t(n.ID));
      out.push_back(uint8_t(nb));
    }
  out.push_back(255);
  out.push_back(255);
  if (error) error->clear();
  return true;
}

void TWalkGraph::UpdateGraph(const std::function<bool(std::string_view name)>& built) {
  for (TNode& n : nodes_) {
    std::string_view p = n.ParentUpgrade;
    if (p.empty()) {
      n.Unwalkable = 0;
      continue;
    }
    bool stands;
    if (size_t comma = p.find(','); comma != std::string_view::npos) {
      stands = built(p.substr(0, comma)) || built(p.substr(comma + 1));
    } else {
      std::string site;
      stands = built(p) || (n.IsDoor(&site) && built(site));
    }
    n.Unwalkable = stands ? 0 : 1;
  }
}

int TWalkGraph::Find(float x, float y) const {
  int best = 0;
  double bestD = 0;
  for (const TNode& n : nodes_) {
    double dx = double(n.x) - x, dy = double(n.y) - y, d = dx * dx + dy * dy;
    if (best == 0 || d <= bestD) {
      best = n.ID;
      bestD = d;
    }
  }
  return best;
}

int TWalkGraph::Heuristics(const TNode& a, const TNode& b) {
  // Each square truncated before the sum, as the walkers' distances are.
  double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
  double s = std::trunc(dx * dx) + std::trunc(dy * dy);
  double h = double(kPathDistanceWeight) * std::sqrt(s);
  return h >= 1e9 ? 1000000000 : int(h);
}

int TWalkGraph::StepCost(const TNode& from, const TNode& to) {
  double dx = double(from.x) - to.x, dy = double(from.y) - to.y;
  double s = std::trunc(dx * dx) + std::trunc(dy * dy);
  double c = double(to.MovementCost) + double(kPathDistanceWeight) * std::sqrt(s);
  return c >= 1e9 ? 1000000000 : int(c);
}

// The search.
//
// A best-first search over (unwalkable nodes entered, cost): a way that
// crosses fewer nodes of unbuilt sites always wins, and among those the
// cheaper one, where entering a node costs its movement cost plus twice the
// distance. The estimate (twice the straight distance, truncated) never
// overstates the remaining cost when every node costs at least 1, so the
// first time the goal is taken from the open set its way is a shortest one.
// A graph with free nodes (cost 0) is searched without the estimate.
//
// Where ways are equally good the choice is fixed: the open node with the
// lowest estimate first, and among equals the one opened first; neighbours
// in link order; a node keeps the first predecessor that reached it unless a
// strictly better one comes.
TPath TWalkGraph::FindPath(int from, int to) const {
  TPath path;
  const TNode* start = Node(from);
  const TNode* goal = Node(to);
  if (!start || !goal || from == to || goal->MovementCost >= kImpassableCost) return path;

  bool useEstimate = true;
  for (const TNode& n : nodes_)
    if (n.MovementCost < 1) {
      useEstimate = false;
      break;
    }

  struct TState {
    int64_t g = 0;   // cost so far
    int u = 0;       // unwalkable nodes entered
    int parent = 0;  // predecessor ID
    int seq = 0;     // when first opened
    uint8_t open = 0, closed = 0;
  };
  struct TEntry {
    int u;
    int64_t f;
    int seq;
    int id;
  };
  // Min-heap on (u, f, seq).
  auto later = [](const TEntry& a, const TEntry& b) {
    if (a.u != b.u) return a.u > b.u;
    if (a.f != b.f) return a.f > b.f;
    return a.seq > b.seq;
  };
  const size_t n = nodes_.size();
  std::vector<TState> st(n + 1);
  std::vector<TEntry> heap;
  heap.reserve(64);
  int nextSeq = 0;

  auto h = [&](const TNode& node) -> int64_t { return useEstimate ? Heuristics(node, *goal) : 0; };
  st[size_t(from)].open = 1;
  st[size_t(from)].seq = nextSeq++;
  heap.push_back({0, h(*start), st[size_t(from)].seq, from});

  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    TEntry e = heap.back();
    heap.pop_back();
    TState& cs = st[size_t(e.id)];
    if (cs.closed || e.u != cs.u || e.f != cs.g + h(nodes_[size_t(e.id - 1)])) continue;  // stale entry
    cs.closed = 1;
    cs.open = 0;
    if (e.id == to) {
      for (int id = to; id != 0; id = (id == from ? 0 : st[size_t(id)].parent))
        path.WaypointList.push_back(id);
      std::reverse(path.WaypointList.begin(), path.WaypointList.end());
      return path;
    }
    const TNode& c = nodes_[size_t(e.id - 1)];
    for (int bid : c.NeighbourList) {
      const TNode& b = nodes_[size_t(bid - 1)];
      TState& bs = st[size_t(bid)];
      if (b.MovementCost >= kImpassableCost || bs.closed) continue;
      int64_t g = cs.g + StepCost(c, b);
      int u = cs.u + b.Unwalkable;
      if (bs.open && !(u < bs.u || (u == bs.u && g < bs.g))) continue;
      if (!bs.open) {
        bs.open = 1;
        bs.seq = nextSeq++;
      }
      bs.g = g;
      bs.u = u;
      bs.parent = e.id;
      heap.push_back({u, g + h(b), bs.seq, bid});
      std::push_heap(heap.begin(), heap.end(), later);
    }
  }
  return path;
}

}  // namespace velmora
