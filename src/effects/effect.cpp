/*
 * Parses effect files into TEffect objects. Load and LoadBytes pass the parsed XML root to
 * FromTree, which reads each key through helpers that find a direct child by tag, ignoring case,
 * and fall back to a default when the child is absent. Image identifiers go through the callbacks
 * in G_EffectResources, so pictures resolve only once those callbacks are installed; FindEffect
 * looks effects up through the same table.
 */
#include "effects/effect.h"

#include "core/numeric.h"

#include <cmath>
#include <limits>

#include "content/xml.h"
#include "core/bytes.h"

namespace velmora {

TEffectResources G_EffectResources;

TEffectRef FindEffect(const std::string& id) {
  // An empty id or a missing callback returns none without calling anything.
  if (id.empty() || !G_EffectResources.Effect) return nullptr;
  return G_EffectResources.Effect(id);
}

// Effects built in code start with a transparent black colour; FromTree replaces it.
TEffect::TEffect() { Color = NewColorAlpha(0, 0, 0, 0); }

namespace {

// Only ASCII A to Z are folded, so "LifeTime" matches "lifetime" while other bytes must match
// exactly; a length difference fails at once.
bool SameName(const std::string& a, const char* b) {
  size_t n = std::char_traits<char>::length(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// The first direct child of root with this tag, ignoring case.
const sdXMLnode* Key(const sdXMLnode* root, const char* tag) {
  // Only direct children are searched, and the first match wins over later duplicates.
  for (const sdXMLnode* n = root->firstchild; n; n = n->NextNode)
    if (SameName(n->Tag, tag)) return n;
  return nullptr;
}

float F(const sdXMLnode* root, const char* tag, const char* attr, float def) {
  const sdXMLnode* n = Key(root, tag);
  return n ? XmlAttrFloat(n, attr, def) : def;
}
int I(const sdXMLnode* root, const char* tag, const char* attr, int def) {
  const sdXMLnode* n = Key(root, tag);
  return n ? XmlAttrInt(n, attr, def) : def;
}
std::string S(const sdXMLnode* root, const char* tag, const char* attr, const char* def) {
  const sdXMLnode* n = Key(root, tag);
  return n ? XmlAttrText(n, attr, def) : std::string(def);
}

// min and max share one default, so a missing ScaleX gives 1 to 1.
void MinMax(const sdXMLnode* root, const char* tag, float out[2], float def) {
  out[0] = F(root, tag, "min", def);
  out[1] = F(root, tag, "max", def);
}

TEffectImage ImageSlot(const std::string& id) {
  // An empty id, "0" or a missing callback gives an empty, non-strip slot that still keeps its id.
  if (id.empty() || id == "0" || !G_EffectResources.Image) return TEffectImage{nullptr, false, id};
  TEffectImage slot = G_EffectResources.Image(id);
  slot.id = id;
  // An unresolved image is never marked as a strip.
  if (!slot.image) slot.strip = false;
  return slot;
}

TEffectRef FromTree(const sdXMLnode* root) {
  if (!root) return nullptr;
  auto e = std::make_shared<TEffect>();

  // Heritage children are taken in order, skipping any without a name.
  if (const sdXMLnode* h = Key(root, "Heritage"))
    for (const sdXMLnode* c = h->firstchild; c; c = c->NextNode) {
      std::string name = XmlAttrText(c, "name", "");
      if (!name.empty()) e->Heritage.push_back(name);
    }
  e->ZigZag = I(root, "ZigZag", "enabled", 0);
  e->ZigZag_Radius_dt = F(root, "ZigZag", "radius_dt", 0);
  e->ZigZag_Radius_min = F(root, "ZigZag", "radius_min", 0);
  e->ZigZag_speed = F(root, "ZigZag", "speed", 0);
  e->UserDraw = I(root, "UserDraw", "enabled", 0);
  e->Glowing = I(root, "Glowing", "enabled", 0);
  e->ChildName = S(root, "Child", "name", "");
  e->Trajectory = I(root, "Trajectory", "id", 0);

  e->Blend = I(root, "Image", "blend", 0);
  e->Image[0] = ImageSlot(S(root, "Image", "value", "0"));
  static const char* const kSlots[] = {"Image2", "Image3", "Image4", "Image5"};
  // Image2 to Image5 fill slots 1 to 4, and Images records the last one filled: given Image2 and
  // Image4 only, Images is 3; a "0" value leaves both the slot and Images untouched.
  for (int i = 0; i < 4; ++i) {
    if (!Key(root, kSlots[i])) continue;
    std::string v = S(root, kSlots[i], "value", "0");
    if (v.empty() || v == "0") continue;
    e->Image[i + 1] = ImageSlot(v);
    e->Images = i + 1;
  }

  e->Salute = I(root, "Salute", "enabled", 0);
  e->SaluteEmitter = S(root, "Salute", "emitter", "0");

  MinMax(root, "PosX", e->PosX, 0);
  MinMax(root, "PosY", e->PosY, 0);
  MinMax(root, "Frame", e->Frame, 0);
  MinMax(root, "AnimSpeed", e->AnimSpeed, 0);
  MinMax(root, "SpeedX", e->SpeedX, 0);
  MinMax(root, "SpeedY", e->SpeedY, 0);
  MinMax(root, "Speed", e->Speed, 0);
  MinMax(root, "Rotation", e->Rotation, 0);
  MinMax(root, "Dir", e->Dir, 0);
  MinMax(root, "ScaleX", e->ScaleX, 1.0f);
  MinMax(root, "ScaleY", e->ScaleY, 1.0f);

  e->Scale[0] = F(root, "Scale", "start", 1.0f);
  e->Scale[1] = F(root, "Scale", "end", 1.0f);
  // start2 and end2 default to the already read start and end.
  e->Scale[2] = F(root, "Scale", "start2", e->Scale[0]);
  e->Scale[3] = F(root, "Scale", "end2", e->Scale[1]);

  e->ShadowEnabled = I(root, "Shadow", "enabled", 0);
  e->Shadow[0] = static_cast<float>(I(root, "Shadow", "min", 0));
  e->Shadow[1] = static_cast<float>(I(root, "Shadow", "max", 0));

  // Lifetime, TimeOut and TimeDelay are read as floats and converted to int through
  // SaturatingTrunc.
  e->Lifetime[0] = SaturatingTrunc(F(root, "LifeTime", "min", 0));
  e->Lifetime[1] = SaturatingTrunc(F(root, "LifeTime", "max", 0));
  e->GenSpeed = F(root, "GenSpeed", "value", 0);
  e->GravitationX = F(root, "GravitationX", "value", 0);
  e->GravitationY = F(root, "GravitationY", "value", 0);
  e->TimeOut = SaturatingTrunc(F(root, "TimeOut", "value", 0));
  e->TimeDelay = SaturatingTrunc(F(root, "TimeDelay", "value", 0));

  // The fields go straight into the shared magnet array; x, y, speed, force and timeout are read
  // only when enabled is non-zero, and otherwise stay 0.
  TMagnet& m = *e->Magnet;
  m[0] = F(root, "Magnet", "enabled", 0);
  if (m[0] != 0) {
    m[1] = F(root, "Magnet", "x", 0);
    m[2] = F(root, "Magnet", "y", 0);
    m[3] = F(root, "Magnet", "speed", 0);
    m[4] = F(root, "Magnet", "force", 0);
    m[5] = F(root, "Magnet", "timeout", 0);
  }
  e->AnimDir = I(root, "AnimDir", "rand", 0);
  e->alpha[0] = F(root, "Alpha", "start", 0);
  e->alpha[1] = F(root, "Alpha", "end", 0);

  // The start and end channels build the colour ramp with the start and end alpha; the R, G and B
  // arrays are left unfilled.
  int r0 = I(root, "Red", "start", 0), r1 = I(root, "Red", "End", 0);
  int g0 = I(root, "Green", "start", 0), g1 = I(root, "Green", "End", 0);
  int b0 = I(root, "Blue", "start", 0), b1 = I(root, "Blue", "End", 0);
  e->Color = NewColorAlpha(r0, g0, b0, e->alpha[0]);
  e->Color->StartColor(r0, g0, b0, e->alpha[0]);
  e->Color->EndColor(r1, g1, b1, e->alpha[1]);
  e->Color->UseAlpha = 1;
  return e;
}

}  // namespace

// FromTree returns none when parsing yields no root element.
TEffectRef TEffect::Load(TStream& source) { return FromTree(XmlLoad(source).get()); }
// A null stream reference gives none without reading.
TEffectRef TEffect::Load(const TStreamRef& source) { return source ? Load(*source) : nullptr; }
TEffectRef TEffect::LoadBytes(const void* data, size_t size) {
  auto root = XmlLoadBytes(data, size);
  return FromTree(root.get());
}

}  // namespace velmora
