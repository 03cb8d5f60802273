/*
 * Keeps a class-wide list of textured polygons loaded from XML and animates and draws them. Each
 * Update moves every corner along an ellipse around its rest point and rebuilds the polygon's flat
 * xyuv buffer of screen position and texture coordinates. Draw hands that buffer to
 * DrawTexturedPoly, so a polygon draws nothing until it has been updated at least once. DrawAnim
 * draws only the polygons on the given layer.
 */
#include "content/poly_anim.h"

#include <cmath>

#include "content/res_manager.h"
#include "content/xml.h"
#include "platform/mathx.h"

namespace velmora {

void DrawTexturedPoly(const TImageRef& image, const std::vector<float>& xyuv, int frame, int count) {
  // Fewer than six floats cannot describe two vertices. For example, 11 floats give have = 2, and
  // the n < 3 test below refuses it.
  if (!image || xyuv.size() <= 5) return;
  int have = static_cast<int>(xyuv.size() / 4);
  int n = count < 0 ? have : std::min(count, have);
  if (n < 3) return;
  DrawImagePoly(image, xyuv.data(), n, frame);
}

TList<TPolyAnim>& TPolyAnim::List() {
  static TList<TPolyAnim> list;
  return list;
}

TPolyAnimRef TPolyAnim::Create() {
  auto p = std::make_shared<TPolyAnim>();
  List().AddLast(p);
  return p;
}

void TPolyAnim::LoadTree(const sdXMLnode* root) {
  if (!root) return;
  // The first Poly and every later sibling are polygons; within one, the
  // first Point and every later sibling are corners.
  for (sdXMLnode* p = XmlChild(root, "Poly/"); p; p = p->NextNode) {
    TPolyAnimRef poly = Create();
    // The image is looked up by id in the resource manager, so its scope must already be loaded. A
    // missing id leaves Image empty and the polygon draws nothing.
    poly->Image = G_ResManager->GetImage(XmlChildAttrText(p, "Image/", "value", "0"));
    poly->x = XmlChildAttrFloat(p, "Pos/", "x", 0);
    poly->y = XmlChildAttrFloat(p, "Pos/", "y", 0);
    poly->layer = XmlChildAttrInt(p, "Pos/", "layer", 0);
    for (sdXMLnode* c = XmlChild(p, "Point/"); c; c = c->NextNode) {
      TPointRef pt = TPoint::Create();
      pt->ox = static_cast<float>(XmlChildAttrInt(c, "Pos/", "x", 0));
      pt->oy = static_cast<float>(XmlChildAttrInt(c, "Pos/", "y", 0));
      pt->u = XmlChildAttrFloat(c, "Tex/", "u", 0);
      pt->v = XmlChildAttrFloat(c, "Tex/", "v", 0);
      pt->scale = TVector(XmlChildAttrFloat(c, "Amp/", "x", 0), XmlChildAttrFloat(c, "Amp/", "y", 0));
      pt->anim_speed = XmlChildAttrFloat(c, "Anim/", "speed", 0);
      pt->angle = XmlChildAttrFloat(c, "Anim/", "angle", 0);
      poly->AddPoint(pt);
    }
  }
}

void TPolyAnim::Load(const std::string& path) {
  sdXMLnodeRef root = XmlLoad(path);
  LoadTree(root.get());
}

void TPolyAnim::UpdateAnim(float dt) {
  for (auto it = List().begin(); it.Valid(); it.Next()) it->Update(dt);
}

void TPolyAnim::DrawAnim(int layer) {
  for (auto it = List().begin(); it.Valid(); it.Next())
    if (it->layer == layer) it->Draw();
}

void TPolyAnim::ClearPoly() {
  // Each polygon's corners are released before the list itself is emptied.
  for (auto it = List().begin(); it.Valid(); it.Next()) it->Points.clear();
  List().Clear();
}

void TPolyAnim::Update(float dt) {
  for (size_t k = 0; k < Points.size(); ++k) {
    TPoint& p = *Points[k];
    p.angle += p.anim_speed * dt;
    // Wraps a phase that has passed 360; for example, 370 becomes 10.
    if (p.angle > 360) p.angle = std::fmod(p.angle, 360.0f);
    // A negative speed can take the phase below 0, and one addition brings it back: -5 becomes
    // 355.
    if (p.angle < 0) p.angle += 360;
    // The corner's offset from its rest point. At phase 0 it is (scale.x, 0).
    p.velocity = TVector(Cos(p.angle) * p.scale.x, Sin(p.angle) * p.scale.y);
    p.Update(dt);
    size_t i = 4 * k;
    // The buffer grows to fit the corner count and is never shrunk.
    if (xyuv.size() < i + 4) xyuv.resize(i + 4);
    // Corner positions are relative to the polygon, so the polygon's own x and y are added here.
    xyuv[i] = p.x + x;
    xyuv[i + 1] = p.y + y;
    xyuv[i + 2] = p.u;
    xyuv[i + 3] = p.v;
  }
}

void TPolyAnim::Draw() { DrawTexturedPoly(Image, xyuv, 0, -1); }

}  // namespace velmora
