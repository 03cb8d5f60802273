// TElectro: a jagged electric arc between two points, redrawn with new
// random kinks several times a second. Arcs live in a class-wide list that
// the visuals update; owners draw them with one of the looks.
// TBlockElectro: a visual arc between two blocks of a ticketed group.
#pragma once

#include <memory>
#include <vector>

#include "effects/visual_target.h"
#include "effects/visuals.h"

namespace velmora {

struct TElectroVector {
  float x = 0, y = 0;
};

class TElectro;
using TElectroRef = std::shared_ptr<TElectro>;

class TElectro {
 public:
  std::vector<TElectroVector> Vertices;
  float radius = 6;  // largest sideways kink
  float width = 2;   // core line width
  int hided = 0;
  int ray = 0;       // 1: a straight beam with a light jitter (the crane's ray)
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int updTime = 0, updEvery = 40;  // ms between new kinks

  // A new arc between two points, added to the class-wide list.
  static TElectroRef Create(float x1, float y1, float x2, float y2, float radius = 6, float width = 2);
  // Moves the end points (the kinks follow at the next update).
  void SetPoints(float x1, float y1, float x2, float y2);
  // New kinks when due.
  void Update(float dt);
  // Rebuilds the vertices now.
  void Kink();
  // The looks: blue-white, thin golden, evil violet, wide portal cyan.
  void Draw();
  void Draw2();
  void EvilDraw();
  void PortalDraw();

  // Class-wide list.
  static std::vector<TElectroRef>& List();
  static void UpdateElectro(float dt);
  static void Clear();
  // Takes this arc out of the class-wide list.
  void Remove();

 private:
  void DrawLook(int r, int g, int b, float glow, float core);
};

class TBlockElectro : public TVisuals {
 public:
  TVisualTargetWeak Block1, Block2;
  TElectroRef Electro;
  int evil = 0;

  static std::shared_ptr<TBlockElectro> Create(const TVisualTargetRef& b1, const TVisualTargetRef& b2, int evil = 0);
  // Ends the arc at once.
  void Destroy();
  // Takes it out of G_VisualsList.
  void Remove();
  void Update(float dt) override;
  void Draw() override;
};

}  // namespace velmora
