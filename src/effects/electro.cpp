/*
 * Draws electric arcs as polylines whose inner vertices are pushed sideways by random amounts,
 * re-rolled every updEvery milliseconds. Each TElectro stays alive in a function-local static list
 * that UpdateElectro walks, and Remove and Clear take arcs out of it. TBlockElectro is a visual
 * that holds one arc, moves its ends onto its two targets each update, and destroys itself once
 * either target is gone.
 */
#include "effects/electro.h"

#include <algorithm>
#include <cmath>

#include "effects/fx_draw.h"
#include "effects/fx_random.h"

namespace velmora {

std::vector<TElectroRef>& TElectro::List() {
  static std::vector<TElectroRef> list;
  return list;
}

TElectroRef TElectro::Create(float ax, float ay, float bx, float by, float r, float w) {
  auto e = std::make_shared<TElectro>();
  e->radius = r;
  e->width = w;
  e->SetPoints(ax, ay, bx, by);
  e->Kink();
  e->updTime = EffectsNow();
  List().push_back(e);
  return e;
}

void TElectro::SetPoints(float ax, float ay, float bx, float by) {
  x1 = ax;
  y1 = ay;
  x2 = bx;
  y2 = by;
}

void TElectro::Kink() {
  float dx = x2 - x1, dy = y2 - y1;
  float len = std::sqrt(dx * dx + dy * dy);
  // One segment per 12 units of length, from 2 to 64 segments; a 100-long arc gets 8 segments and
  // 9 vertices.
  int n = std::clamp(static_cast<int>(len / 12), 2, 64);
  // Unit normal of the arc; a zero-length arc gets no sideways offset, which also keeps the
  // division away from zero.
  float nx = len > 0 ? -dy / len : 0, ny = len > 0 ? dx / len : 0;
  // A ray keeps only 30% of the radius, so it stays close to a straight beam.
  float r = ray ? radius * 0.3f : radius;
  Vertices.assign(static_cast<size_t>(n + 1), TElectroVector{});
  for (int i = 0; i <= n; ++i) {
    float f = static_cast<float>(i) / n;
    // Kinks are largest in the middle and vanish at the ends.
    float off = (i == 0 || i == n) ? 0 : FxRnd(-r, r) * std::sin(f * 3.14159265f);
    Vertices[static_cast<size_t>(i)] = {x1 + dx * f + nx * off, y1 + dy * f + ny * off};
  }
}

void TElectro::Update(float) {
  int now = EffectsNow();
  // The arc is re-kinked when the interval has passed and also when the clock has gone backwards,
  // so a clock reset does not freeze the arc.
  if (now - updTime >= updEvery || now < updTime) {
    updTime = now;
    Kink();
  } else if (!Vertices.empty()) {
    // Keep the ends on the points between kinks.
    Vertices.front() = {x1, y1};
    Vertices.back() = {x2, y2};
  }
}

void TElectro::DrawLook(int r, int g, int b, float glow, float core) {
  if (hided || Vertices.size() < 2) return;
  fx::Push();
  fx::SetBlend(fx::BLEND_LIGHT);
  fx::SetScale(1, 1);
  fx::SetRotation(0);
  fx::SetColor(r, g, b);
  fx::SetAlpha(0.35f);
  fx::SetLineWidth(width * glow);
  // Two passes over the same segments: first a wide, translucent glow in the base colour, then a
  // narrower core lightened by 120 per channel (capped at 255) and never thinner than 1.
  for (size_t i = 1; i < Vertices.size(); ++i)
    fx::Line(Vertices[i - 1].x, Vertices[i - 1].y, Vertices[i].x, Vertices[i].y);
  fx::SetColor(std::min(255, r + 120), std::min(255, g + 120), std::min(255, b + 120));
  fx::SetAlpha(0.9f);
  fx::SetLineWidth(std::max(1.0f, width * core));
  for (size_t i = 1; i < Vertices.size(); ++i)
    fx::Line(Vertices[i - 1].x, Vertices[i - 1].y, Vertices[i].x, Vertices[i].y);
  fx::Pop();
}

void TElectro::Draw() { DrawLook(90, 150, 255, 3.0f, 0.6f); }
void TElectro::Draw2() { DrawLook(255, 200, 80, 2.0f, 0.5f); }
void TElectro::EvilDraw() { DrawLook(190, 60, 230, 3.0f, 0.6f); }
void TElectro::PortalDraw() { DrawLook(60, 230, 230, 4.5f, 0.8f); }

void TElectro::UpdateElectro(float dt) {
  auto list = List();  // a copy: an update may remove arcs
  for (auto& e : list) e->Update(dt);
}

void TElectro::Clear() { List().clear(); }

void TElectro::Remove() {
  auto& l = List();
  // Matches by raw pointer; an arc that is not in the list leaves the list unchanged.
  l.erase(std::remove_if(l.begin(), l.end(), [this](const TElectroRef& e) { return e.get() == this; }), l.end());
}

void ElectroUpdate(float dt) { TElectro::UpdateElectro(dt); }
void ElectroClear() { TElectro::Clear(); }

// ---- TBlockElectro ----

std::shared_ptr<TBlockElectro> TBlockElectro::Create(const TVisualTargetRef& b1, const TVisualTargetRef& b2, int ev) {
  auto v = std::make_shared<TBlockElectro>();
  v->Block1 = b1;
  v->Block2 = b2;
  v->evil = ev;
  // A block missing at creation puts that end at the origin; the next Update then destroys the
  // visual.
  float ax = b1 ? b1->TargetX() : 0, ay = b1 ? b1->TargetY() : 0;
  float bx = b2 ? b2->TargetX() : 0, by = b2 ? b2->TargetY() : 0;
  v->Electro = TElectro::Create(ax, ay, bx, by);
  AddVisual(v);
  return v;
}

void TBlockElectro::Destroy() {
  Death = 1;
  // Only the list entry is dropped; this visual still holds Electro, so Draw can keep drawing the
  // frozen arc until the visual is gone.
  if (Electro) Electro->Remove();
}

void TBlockElectro::Remove() {
  if (Electro) Electro->Remove();
  G_VisualsList.Remove(this);
}

void TBlockElectro::Update(float) {
  auto a = Block1.lock(), b = Block2.lock();
  // The blocks are held weakly, so an expired target ends the arc at once instead of keeping the
  // block alive.
  if (!a || !b) {
    Destroy();
    return;
  }
  if (Electro) Electro->SetPoints(a->TargetX(), a->TargetY(), b->TargetX(), b->TargetY());
}

void TBlockElectro::Draw() {
  if (!Electro) return;
  if (evil)
    Electro->EvilDraw();
  else
    Electro->Draw();
}

}  // namespace velmora
