/*
 * Turns level descriptors into the member files the level loaders read: text members with one tag
 * per line, a binary path, and the .lvl archive that holds them. Every number goes through Int or
 * LevelNum, which build the digits by hand, so the output never depends on the locale. Text values
 * go through Clean so they cannot break the line grammar. LevelMembers names each member from
 * params.num and lists them in a fixed order. WriteLevelArchive then writes the count, one
 * directory record per member with a precomputed offset, and the bodies in the same order.
 */
#include "game/level_writer.h"

#include <cmath>
#include <cstring>

#include "content/pak_format.h"

namespace velmora {

namespace {

// The absolute value is taken in unsigned arithmetic, so INT64_MIN becomes 2^63 without overflow.
std::string Int(int64_t v) {
  if (v == 0) return "0";
  bool neg = v < 0;
  uint64_t u = neg ? (uint64_t)0 - (uint64_t)v : (uint64_t)v;
  std::string s;
  while (u) {
    s.insert(s.begin(), char('0' + u % 10));
    u /= 10;
  }
  return neg ? "-" + s : s;
}

// ` name="value"`
std::string A(const char* name, const std::string& value) {
  // Nothing is escaped here; callers pass text values through Clean first.
  return std::string(" ") + name + "=\"" + value + "\"";
}
std::string AI(const char* name, int64_t v) { return A(name, Int(v)); }
std::string AF(const char* name, double v) { return A(name, LevelNum(v)); }

// Values must not break the line grammar: no spaces, quotes or angle
// brackets. Such bytes become '_' (no file we make has them).
std::string Clean(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c == ' ' || c == '"' || c == '<' || c == '>' || c == '=' || (unsigned char)c < 32) c = '_';
  return out;
}

std::string StaticAttrs(const TStaticDesc& s, bool world) {
  // World statics also carry path, obstacle, hp and parazite, while floor elements carry only
  // their geometry.
  std::string out = AF("x1", s.x1) + AF("y1", s.y1) + AF("x2", s.x2) + AF("y2", s.y2) +
                    AF("friction", s.friction) + AF("radius", s.radius);
  if (world)
    out += AI("path", s.path) + AI("obstacle", s.obstacle) + AI("hp", s.hp) + AI("parazite", s.parazite);
  return out;
}

void PutInt(std::vector<uint8_t>& out, int32_t v) {
  // Little-endian by shifting, whatever the host's byte order: 0x01020304 is written as 04 03 02
  // 01.
  uint32_t u = (uint32_t)v;
  for (int i = 0; i < 4; ++i) out.push_back((uint8_t)(u >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t u;
  // memcpy copies the float's bits without breaking aliasing rules.
  std::memcpy(&u, &f, 4);
  PutInt(out, (int32_t)u);
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

std::string LevelNum(double v) {
  if (!std::isfinite(v)) return "0";
  // Thousandths, rounded half away from zero; then digits by hand.
  int64_t m = (int64_t)std::llround(v * 1000.0);
  if (m == 0) return "0";
  bool neg = m < 0;
  uint64_t u = neg ? (uint64_t)0 - (uint64_t)m : (uint64_t)m;
  std::string s = Int((int64_t)(u / 1000));
  int frac = (int)(u % 1000);
  if (frac) {
    // Always three digits, then trailing zeros are removed: a fraction of 400 gives "400" and then
    // "4".
    std::string f = {char('0' + frac / 100), char('0' + frac / 10 % 10), char('0' + frac % 10)};
    while (!f.empty() && f.back() == '0') f.pop_back();
    s += "." + f;
  }
  return neg ? "-" + s : s;
}

std::string WriteLevelDescription(const TLevelDescription& d) {
  const TLevelParamsDesc& p = d.params;
  std::string out = "<level>\n";
  out += "<params" + AI("num", p.num) + AI("stage", p.stage) + AI("time", p.time) + AI("gentime", p.gentime) +
         AI("parazite", p.parazite) + AI("gametype", p.gametype) + AI("blocks", p.blocks) +
         AI("water", p.water) + AI("waterlevel", p.waterlevel) + A("tileset", Clean(p.tileset)) + "/>\n";
  for (const TLevelImageDesc& im : d.images)
    out += "<image" + A("path", Clean(im.path)) + AI("layer", im.layer) + AI("floor", im.floor) +
           AI("x", im.x) + AI("y", im.y) + AF("scale", im.scale) + AF("alpha", im.alpha) +
           AF("angle", im.angle) + AI("obstacle", im.obstacle) + "/>\n";
  out += "</level>\n";
  return out;
}

std::string WriteWorld(const TWorldDesc& w) {
  std::string out = "<world" + AF("gravity", w.gravity) + AI("iterations", w.iterations) +
                    AF("timestep", w.timestep) + ">\n";
  for (const TGroupDesc& g : w.groups) {
    out += "   <group" + A("name", Clean(g.name)) + A("collisions", g.collisions ? "true" : "false") +
           A("selfcollision", g.selfcollision ? "true" : "false") + ">\n";
    for (const TParticleDesc& p : g.particles)
      out += "      <particle" + A("name", Clean(p.name)) + AF("x", p.x) + AF("y", p.y) + AF("mass", p.mass) +
             AF("friction", p.friction) + AF("radius", p.radius) + AI("static", p.static_) + "/>\n";
    for (const TConstraintDesc& c : g.constraints) {
      double len = c.length;
      // A length of 0 or less is replaced by the distance between the first particles with the
      // matching names. Particles at (0,0) and (3,4) give 5. If either name is not found, the
      // given length is written as it is.
      if (len <= 0) {
        // The distance of the two particles as written.
        const TParticleDesc *a = nullptr, *b = nullptr;
        for (const TParticleDesc& p : g.particles) {
          if (!a && p.name == c.particle1) a = &p;
          if (!b && p.name == c.particle2) b = &p;
        }
        if (a && b) len = std::hypot(b->x - a->x, b->y - a->y);
      }
      out += "      <constraint" + A("name", Clean(c.name)) + A("particle1", Clean(c.particle1)) +
             A("particle2", Clean(c.particle2)) + AF("length", len) + AF("stiffness", c.stiffness) +
             A("type", Clean(c.type)) + "/>\n";
    }
    out += "   </group>\n";
  }
  for (const TStaticDesc& s : w.statics) out += "   <static" + StaticAttrs(s, true) + "/>\n";
  out += "</world>\n";
  return out;
}

std::string WriteFloor(const TFloorDesc& f) {
  std::string out = "<floor" + AF("dy", f.dy) + ">\n";
  for (const TStaticDesc& e : f.elements) out += "<element" + StaticAttrs(e, false) + "/>\n";
  out += "</floor>\n";
  return out;
}

std::string WriteTrolleys(const std::vector<int>& stays) {
  std::string out = "<trolleys>\n";
  for (size_t i = 0; i < stays.size(); ++i)
    out += "<trolley" + AI("id", (int64_t)i + 1) + AI("time", stays[i]) + "/>\n";
  out += "</trolleys>\n";
  return out;
}

std::string WriteBlocks(const std::vector<TBlockDesc>& blocks) {
  // The order of these names matches the indices of pinned and of px and py.
  static const char* kParts[5] = {"upleft", "upright", "downleft", "downright", "center"};
  std::string out = "<blocks>\n";
  for (const TBlockDesc& b : blocks) {
    out += "<block" + AI("class", b.cls) + AI("boss_class", b.boss_class) + AI("money", b.money) +
           AI("bonus_class", b.bonus_class) + AF("scale", b.scale) + AI("trolley", b.trolley) + "/>\n";
    // Scale 0.55 gives h = 17.6. With cx = 100, upleft is at x 82.4 and upright at x 117.6.
    const double h = BlockHalfSize(b.scale);
    const double px[5] = {b.cx - h, b.cx + h, b.cx - h, b.cx + h, b.cx};
    const double py[5] = {b.cy - h, b.cy - h, b.cy + h, b.cy + h, b.cy};
    for (int i = 0; i < 5; ++i)
      out += std::string("<") + kParts[i] + AF("x", px[i]) + AF("y", py[i]) + AI("static", b.pinned[i] ? 1 : 0) +
             "/>\n";
  }
  out += "</blocks>\n";
  return out;
}

void TBrickWallDesc::KeepLowerRows(int rows, int hp) {
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) {
      // With rows = 3, rows 5, 6 and 7 stay bricks and the rest become empty. Every cell, empty or
      // not, gets the new hp.
      bool keep = y >= 8 - rows;
      cell[x][y].empty = keep ? 0 : 1;
      cell[x][y].hp = hp;
    }
}

std::string WriteBricks(const TBrickWallDesc& wall) {
  std::string out = "<bricks>\n";
  // Both loops count down, so the first node written is (7,7) and the last is (0,0).
  for (int x = 7; x >= 0; --x)
    for (int y = 7; y >= 0; --y) {
      const TBrickCellDesc& c = wall.cell[x][y];
      out += "   <node" + AI("x", x) + AI("y", y) + AI("hp", c.hp) + AI("empty", c.empty) + "/>\n";
    }
  out += "</bricks>\n";
  return out;
}

std::vector<uint8_t> WritePath(const std::vector<TPathNodeDesc>& nodes) {
  // The 6-byte tag plus the 4-byte count give the 10-byte empty path. Each node adds 8 fields of 4
  // bytes, 32 bytes in all.
  std::vector<uint8_t> out = {'p', 'a', 't', 'h', '\r', '\n'};
  PutInt(out, (int32_t)nodes.size());
  for (const TPathNodeDesc& n : nodes) {
    PutInt(out, n._id);
    PutInt(out, n.id);
    PutInt(out, n.x);
    PutInt(out, n.y);
    PutInt(out, n.turn);
    PutFloat(out, n.speed);
    PutInt(out, n.nxt_id);
    PutInt(out, n.prev_id);
  }
  return out;
}

std::vector<uint8_t> WriteLevelArchive(const std::vector<TLevelArchiveMember>& members) {
  std::vector<uint8_t> out;
  const int32_t n = (int32_t)members.size();
  PutInt(out, n);
  // The first body starts after the 4-byte count and the n directory records. Each later offset
  // adds the size of the body before it.
  int64_t offset = 4 + (int64_t)PAK_RECORD_SIZE * n;
  for (const TLevelArchiveMember& m : members) {
    std::string key;
    for (char c : m.name) {
      // Names are cut to PAK_NAME_LEN, ASCII capitals are lowered, and the name is padded with
      // spaces. Each byte is then shifted by PAK_NAME_OFFSET, wrapping within a byte.
      if ((int)key.size() == PAK_NAME_LEN) break;
      unsigned char u = (unsigned char)c;
      key.push_back((char)((u >= 'A' && u <= 'Z') ? u + 32 : u));
    }
    key.resize(PAK_NAME_LEN, ' ');
    for (char c : key) out.push_back((uint8_t)((uint8_t)c + PAK_NAME_OFFSET));
    // Each record holds the encoded name, then the body size, then the body offset.
    PutInt(out, (int32_t)m.data.size());
    PutInt(out, (int32_t)offset);
    offset += (int64_t)m.data.size();
  }
  // Bodies are appended in the same order as the records, which keeps the precomputed offsets
  // correct.
  for (const TLevelArchiveMember& m : members) out.insert(out.end(), m.data.begin(), m.data.end());
  return out;
}

std::string LevelMemberName(int num, const std::string& suffix) {
  // A negative number becomes 0, and larger numbers are taken modulo 1000: 1007 gives "007", as
  // does 7.
  std::string d = Int(num < 0 ? 0 : num % 1000);
  while (d.size() < 3) d = "0" + d;
  return "data/levels/level" + d + suffix;
}

std::vector<TLevelArchiveMember> LevelMembers(const TLevelFilesDesc& level) {
  // Every member name is taken from params.num, whatever number the archive is saved under.
  const int n = level.description.params.num;
  std::vector<TLevelArchiveMember> m;
  m.push_back({LevelMemberName(n, ".xml"), Bytes(WriteLevelDescription(level.description))});
  m.push_back({LevelMemberName(n, "_world.xml"), Bytes(WriteWorld(level.world))});
  // The floor, bricks and trolleys are added only when their flags are set. The description,
  // world, blocks and path are always added.
  if (level.has_floor) m.push_back({LevelMemberName(n, "_floor.xml"), Bytes(WriteFloor(level.floor))});
  if (level.has_bricks) m.push_back({LevelMemberName(n, "_bricks.xml"), Bytes(WriteBricks(level.bricks))});
  if (level.has_trolleys)
    m.push_back({LevelMemberName(n, "_trolley.xml"), Bytes(WriteTrolleys(level.trolleys))});
  m.push_back({LevelMemberName(n, "_blocks.xml"), Bytes(WriteBlocks(level.blocks))});
  m.push_back({LevelMemberName(n, "_path.dat"), WritePath(level.path)});
  return m;
}

std::vector<uint8_t> WriteLevel(const TLevelFilesDesc& level) { return WriteLevelArchive(LevelMembers(level)); }

}  // namespace velmora
