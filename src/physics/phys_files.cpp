// World and group files: the tree reader (LoadWorld, LoadGroup), the line
// reader (LoadWorldOld) and the writers (SaveWorld, TPhysEngine_Group.Save).
//
// Both readers apply the same attribute rules: a missing or empty attribute
// keeps the engine's default, and so does a number too large for a float.
#include <cmath>
#include <cstdio>
#include <functional>

#include "content/data_file.h"
#include "content/xml.h"
#include "core/bytes.h"
#include "physics/phys_engine.h"

namespace velmora {

namespace {

// Reads one attribute's text; "" for missing or empty.
using AttrFn = std::function<std::string(const char*)>;

// Returns whether `out` was written. On false the caller's value stays, which is how every Apply
// function below keeps the engine's defaults. A text that parses to infinity or NaN counts as
// absent.
bool GetFloat(const AttrFn& a, const char* name, float& out) {
  std::string t = a(name);
  if (t.empty()) return false;
  float v = XmlStrToFloat(t);
  if (!std::isfinite(v)) return false;
  out = v;
  return true;
}

// Unlike GetFloat there is no range check here: whatever XmlStrToInt makes of a non-empty text is
// stored.
bool GetInt(const AttrFn& a, const char* name, int& out) {
  std::string t = a(name);
  if (t.empty()) return false;
  out = XmlStrToInt(t);
  return true;
}

// Only gravity, iterations and timestep are read from the world tag. Every other engine setting
// keeps its current value.
void ApplyWorld(TPhysEngine& e, const AttrFn& a) {
  GetFloat(a, "gravity", e.GRAVITY);
  float it = 0;
  if (GetFloat(a, "iterations", it)) {
    // The field is one byte: keep the count within 1 .. 255 instead of
    // letting it wrap.
    int n = PhysTrunc(it);
    // The count goes through a float first, so "2.7" gives 2, "0" or "-3" give 1, and "300" gives
    // 255.
    e.ITERATIONS = (uint8_t)(n < 1 ? 1 : n > 255 ? 255 : n);
  }
  GetFloat(a, "timestep", e.TIMESTEP);
}

// Only the exact texts "true" and "false" change docollisions; any other text leaves it. For
// selfcollision, any non-empty text other than "true" switches it off.
void ApplyGroup(TPhysEngine_Group& g, const AttrFn& a) {
  std::string name = a("name");
  if (!name.empty()) g.name = name;
  std::string c = a("collisions");
  if (c == "true") g.docollisions = 1;
  else if (c == "false") g.docollisions = 0;
  std::string s = a("selfcollision");
  if (!s.empty()) g.selfcollision = (s == "true") ? 1 : 0;
}

// The name is assigned directly, so it replaces the free name that Create chose through Rename.
void ApplyParticle(TPhysEngine_Particle& p, const AttrFn& a) {
  std::string name = a("name");
  if (!name.empty()) p.name = name;
  // Setting the old position together with the position makes the particle start at rest. A
  // missing x or y leaves it at 0, where AddParticle created it.
  if (GetFloat(a, "x", p.x)) p.ox = p.x;
  if (GetFloat(a, "y", p.y)) p.oy = p.y;
  GetFloat(a, "mass", p.mass);
  GetFloat(a, "friction", p.friction);
  GetFloat(a, "radius", p.radius);
  GetInt(a, "static", p.static_);
}

// A read length replaces the distance that Create measured between the two ends.
void ApplyConstraint(TPhysEngine_Constraint& c, const AttrFn& a) {
  std::string name = a("name");
  if (!name.empty()) c.name = name;
  GetFloat(a, "length", c.length);
  GetFloat(a, "stiffness", c.stiffness);
  // A missing or unknown type falls back to PULLPUSH. This is also how the "pull-push" and
  // "unknown" texts written by TypeName are read back.
  std::string t = a("type");
  if (t == "pull") c.ctype = TPhysEngine::PULL;
  else if (t == "push") c.ctype = TPhysEngine::PUSH;
  else c.ctype = TPhysEngine::PULLPUSH;
}

// Looks up a constraint end: "name" in the group being read, or
// "name@group" in the first group of that name (world files only).
TPhysParticleRef ResolveEnd(TPhysEngine& e, const TPhysGroupRef& g, const std::string& ref, bool allowOther) {
  // An empty reference gives none, and TPhysEngine_Constraint::Create then refuses the constraint.
  if (ref.empty()) return nullptr;
  size_t at = ref.find('@');
  if (at == std::string::npos) return TPhysEngine_Particle::Find(g, ref);
  // In group files the whole text, "@group" included, is looked up as a particle name in the group
  // being read. It therefore matches only a particle whose name literally contains it.
  if (!allowOther) {
    PhysDebugLog("[TPhysEngine WARNING : LoadGroup] Constraint pointing to a particle in another group!");
    return TPhysEngine_Particle::Find(g, ref);
  }
  // "p1@wheel" looks for "p1" in the first group named "wheel" in engine list order. With no such
  // group, Find receives none and returns none.
  auto other = TPhysEngine_Group::Find(ref.substr(at + 1), &e);
  return TPhysEngine_Particle::Find(other, ref.substr(0, at));
}

// The particle starts at (0, 0), and its attributes overwrite that afterwards.
void AddParticle(TPhysEngine& e, const TPhysGroupRef& g, const AttrFn& a) {
  auto p = TPhysEngine_Particle::Create(g, 0, 0, &e);
  if (p) ApplyParticle(*p, a);
}

// Both ends are resolved first. When Create refuses (a missing end, the same particle twice, or an
// already tied pair), the line is dropped and nothing is logged.
void AddConstraint(TPhysEngine& e, const TPhysGroupRef& g, const AttrFn& a, bool allowOther) {
  auto p1 = ResolveEnd(e, g, a("particle1"), allowOther);
  auto p2 = ResolveEnd(e, g, a("particle2"), allowOther);
  auto c = TPhysEngine_Constraint::Create(g, p1, p2, &e);
  if (c) ApplyConstraint(*c, a);
}

// Creating with flag 1 puts the static into the world at once. Friction and radius start at 1 and
// are then overwritten from the attributes.
void AddStatic(TPhysEngine& e, const AttrFn& a) {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetFloat(a, "x1", x1);
  GetFloat(a, "y1", y1);
  GetFloat(a, "x2", x2);
  GetFloat(a, "y2", y2);
  auto s = TPhysEngine_Static::Create(x1, y1, x2, y2, 1.0f, 1.0f, 1, &e);
  GetFloat(a, "friction", s->friction);
  GetFloat(a, "radius", s->radius);
  GetInt(a, "path", s->path);
  GetInt(a, "obstacle", s->obstacle);
  GetInt(a, "hp", s->hp);
  int para = 0;
  // Only the low byte of the number is kept.
  if (GetInt(a, "parazite", para)) s->Parazite = (uint8_t)para;
  // The box follows the radius read from the file.
  s->Update();
}

// The function keeps the node pointer, so it may only be called while the loaded tree (root) is
// alive.
AttrFn NodeAttrs(const sdXMLnode* n) {
  return [n](const char* name) { return XmlAttrText(n, name, ""); };
}

// The line is captured by reference, so the function is only valid until `line` is reassigned.
// LoadWorldOld uses each one at once, before reading the next line.
AttrFn LineAttrs(const std::string& line) {
  return [&line](const char* name) { return TagAttr(line, name); };
}

// Nine significant digits are enough to bring any float back unchanged when read. The '#' flag
// keeps the decimal point and trailing zeros, so 100 is written as "100.000000".
std::string F(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%#.9g", (double)v);
  for (char* c = buf; *c; ++c)
    if (*c == ',') *c = '.';  // whatever the C locale says
  return buf;
}

// Each attribute starts with a space, so the pieces can be appended directly after the tag name.
std::string Attr(const char* name, const std::string& value) { return std::string(" ") + name + "=\"" + value + "\""; }
std::string Attr(const char* name, float v) { return Attr(name, F(v)); }
std::string AttrI(const char* name, int v) { return Attr(name, std::to_string(v)); }

const char* TypeName(int t) {
  switch (t) {
    case TPhysEngine::PULLPUSH: return "pull-push";
    case TPhysEngine::PULL: return "pull";
    case TPhysEngine::PUSH: return "push";
    default: return "unknown";
  }
}

// Any docollisions or selfcollision value other than 1 is written as "false".
std::string GroupTag(const TPhysEngine_Group& g) {
  return "<group" + Attr("name", g.name) + Attr("collisions", g.docollisions == 1 ? "true" : "false") +
         Attr("selfcollision", g.selfcollision == 1 ? "true" : "false") + ">";
}

// With qualify set, an end in another group gets "@" and its group's name, the form ResolveEnd
// reads in world files. A missing end gives "", which makes the reader drop the constraint.
std::string EndName(const TPhysEngine_Particle* p, const TPhysEngine_Group& owner, bool qualify) {
  if (!p) return "";
  auto pg = p->grp.lock();
  if (qualify && pg && pg.get() != &owner) return p->name + "@" + pg->name;
  return p->name;
}

std::string ConstraintLine(const TPhysEngine_Constraint& c, const TPhysEngine_Group& g, bool qualify) {
  return "<constraint" + Attr("name", c.name) + Attr("particle1", EndName(c.p1.get(), g, qualify)) +
         Attr("particle2", EndName(c.p2.get(), g, qualify)) + Attr("length", c.length) +
         Attr("stiffness", c.stiffness) + Attr("type", TypeName(c.ctype)) + "/>";
}

// Shared front part of both savers: the ".xml" rule and the overwrite rule.
bool PrepareSave(std::string& path, int overwrite, const char* who) {
  // Any '.' counts, including one in a directory name. "levels/one" becomes "levels/one.xml",
  // while "./one" stays as it is.
  if (path.find('.') == std::string::npos) path += ".xml";
  // A non-zero FileType for the final path is taken as "already there". With overwrite set, this
  // check is skipped.
  if (!overwrite && FileType(path) != 0) {
    PhysDebugLog(std::string("[TPhysEngine ERROR : ") + who +
                 "] Path already exists, and overwrite = False was specified!");
    return false;
  }
  return true;
}

// Both savers report a failed write the same way and return false.
bool WriteText(const std::string& path, const std::string& text, const char* who) {
  if (!WriteFileAtomic(path, text.data(), text.size())) {
    PhysDebugLog(std::string("[TPhysEngine ERROR : ") + who + "] Failed to create/overwrite the specified path!");
    return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Tree form

int TPhysEngine::LoadWorld(const std::string& path) { return LoadWorld(OpenDataFile(path)); }

// The stream and the root tag are checked before ClearWorld, so an unreadable file leaves the
// current world in place. The root tag must be exactly "world", while child tags are compared in
// lower case.
int TPhysEngine::LoadWorld(const TStreamRef& source) {
  if (!source) {
    PhysDebugLog("[TPhysEngine ERROR : LoadWorld] Failed to load the specified path!");
    return 0;
  }
  sdXMLnodeRef root = XmlLoad(source);
  if (!root || root->Tag != "world") {
    PhysDebugLog("[TPhysEngine ERROR : LoadWorld] The file does not begin with a world tag!");
    return 0;
  }
  ClearWorld();
  ApplyWorld(*this, NodeAttrs(root.get()));
  // Groups are created in file order, and "name@group" ends are searched among the groups already
  // in the engine. An end can therefore only point into a group read earlier or into its own
  // group. Unknown tags are skipped.
  for (const sdXMLnode* n = root->firstchild; n; n = n->NextNode) {
    std::string tag = Lower(n->Tag);
    if (tag == "group") {
      auto g = TPhysEngine_Group::Create(this);
      ApplyGroup(*g, NodeAttrs(n));
      for (const sdXMLnode* c = n->firstchild; c; c = c->NextNode) {
        std::string ct = Lower(c->Tag);
        if (ct == "particle") AddParticle(*this, g, NodeAttrs(c));
        else if (ct == "constraint") AddConstraint(*this, g, NodeAttrs(c), true);
      }
    } else if (tag == "static") {
      AddStatic(*this, NodeAttrs(n));
    }
  }
  return 1;
}

TPhysGroupRef TPhysEngine::LoadGroup(const std::string& path, const std::string& name) {
  return LoadGroup(OpenDataFile(path), name);
}

// Returns none for a missing stream, a root that is not a group tag (any case), or a root whose
// name differs from a non-empty `name`. The world is not cleared; the group is added to it.
TPhysGroupRef TPhysEngine::LoadGroup(const TStreamRef& source, const std::string& name) {
  if (!source) {
    PhysDebugLog("[TPhysEngine ERROR : LoadGroup] Failed to load the specified path!");
    return nullptr;
  }
  sdXMLnodeRef root = XmlLoad(source);
  if (!root || Lower(root->Tag) != "group") return nullptr;
  if (!name.empty() && XmlAttrText(root.get(), "name", "") != name) return nullptr;
  auto g = TPhysEngine_Group::Create(this);
  ApplyGroup(*g, NodeAttrs(root.get()));
  for (const sdXMLnode* c = root->firstchild; c; c = c->NextNode) {
    std::string ct = Lower(c->Tag);
    if (ct == "particle") AddParticle(*this, g, NodeAttrs(c));
    else if (ct == "constraint") AddConstraint(*this, g, NodeAttrs(c), false);
  }
  return g;
}

// ---------------------------------------------------------------------------
// Line form

int TPhysEngine::LoadWorldOld(const std::string& path) { return LoadWorldOld(OpenDataFile(path)); }

// One tag per line. Particles and constraints belong to the last group line above them, and those
// that appear before any group are dropped.
int TPhysEngine::LoadWorldOld(const TStreamRef& source) {
  if (!source) {
    PhysDebugLog("[TPhysEngine ERROR : LoadWorld] Failed to load the specified path!");
    return 0;
  }
  std::string line = ReadTagLine(*source);
  if (TagName(line) != "world") {
    PhysDebugLog("[TPhysEngine ERROR : LoadWorld] The file does not begin with a world tag!");
    return 0;
  }
  ClearWorld();
  ApplyWorld(*this, LineAttrs(line));
  TPhysGroupRef current;
  for (;;) {
    line = ReadTagLine(*source);
    // An empty result from ReadTagLine ends the reading normally.
    if (line.empty()) break;
    std::string tag = TagName(line);
    if (tag == "group") {
      current = TPhysEngine_Group::Create(this);
      ApplyGroup(*current, LineAttrs(line));
    } else if (tag == "particle") {
      if (current) AddParticle(*this, current, LineAttrs(line));
    } else if (tag == "constraint") {
      if (current) AddConstraint(*this, current, LineAttrs(line), true);
    } else if (tag == "static") {
      AddStatic(*this, LineAttrs(line));
    } else {
      break;  // any other tag ends the world
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Writers

std::string TPhysEngine::WorldText() const {
  // ITERATIONS is a byte and is written as its number through AttrI.
  std::string out = "<world" + Attr("gravity", GRAVITY) + AttrI("iterations", ITERATIONS) +
                    Attr("timestep", TIMESTEP) + ">\n";
  for (auto it = Groups.begin(); it.Valid(); it.Next()) {
    const TPhysEngine_Group& g = *it;
    if (g.class_ != phys_class::NONE) continue;  // game objects are not saved
    out += "   " + GroupTag(g) + "\n";
    // Particles are written in chain order and then constraints, so every constraint end names a
    // particle the loader has already created.
    for (const TPhysEngine_Particle* p = g.frstp.get(); p; p = p->nxt.get())
      out += "      <particle" + Attr("name", p->name) + Attr("x", p->x) + Attr("y", p->y) + Attr("mass", p->mass) +
             Attr("friction", p->friction) + Attr("radius", p->radius) + AttrI("static", p->static_) + "/>\n";
    for (const TPhysEngine_Constraint* c = g.frstc.get(); c; c = c->nxt.get())
      out += "      " + ConstraintLine(*c, g, true) + "\n";
    out += "   </group>\n";
  }
  for (auto it = Statics.begin(); it.Valid(); it.Next()) {
    const TPhysEngine_Static& s = *it;
    // These attributes are exactly the ones AddStatic reads back. Other static state, such as its
    // turn or its reference point, is not written.
    out += "   <static" + Attr("x1", s.x1) + Attr("y1", s.y1) + Attr("x2", s.x2) + Attr("y2", s.y2) +
           Attr("radius", s.radius) + Attr("friction", s.friction) + AttrI("obstacle", s.obstacle) +
           AttrI("hp", s.hp) + AttrI("parazite", s.Parazite) + AttrI("path", s.path) + "/>\n";
  }
  out += "</world>\n";
  return out;
}

int TPhysEngine::SaveWorld(const std::string& path, int overwrite) {
  // The path is copied because PrepareSave may append ".xml".
  std::string p = path;
  if (!PrepareSave(p, overwrite, "SaveWorld")) return 0;
  return WriteText(p, WorldText(), "SaveWorld") ? 1 : 0;
}

int TPhysEngine_Group::Save(const std::string& path, int overwrite) {
  std::string p = path;
  if (!PrepareSave(p, overwrite, "SaveGroup")) return 0;
  std::string out = GroupTag(*this) + "\n";
  // Group files carry no "static" attribute, so particles read back from them keep the default 0.
  for (const TPhysEngine_Particle* q = frstp.get(); q; q = q->nxt.get())
    out += "   <particle" + Attr("name", q->name) + Attr("x", q->x) + Attr("y", q->y) + Attr("mass", q->mass) +
           Attr("friction", q->friction) + Attr("radius", q->radius) + "/>\n";
  // Ends are written without a group suffix, matching LoadGroup, which reads them only within the
  // group.
  for (const TPhysEngine_Constraint* c = frstc.get(); c; c = c->nxt.get())
    out += "   " + ConstraintLine(*c, *this, false) + "\n";
  out += "</group>\n";
  return WriteText(p, out, "SaveGroup") ? 1 : 0;
}

}  // namespace velmora
