// The physics view: a world drawn as lines and circles. Without a world
// file, boxes keep falling into a bin with a platform riding an L-shaped
// path; with one (tree or line form), that world is shown and stepped.
// A click throws a blast at the pointer; B drops a box there; R restarts.
#include <cstdio>
#include <string>
#include <vector>

#include "demos/demos.h"
#include "physics/phys_shapes.h"
#include "physics/static_path.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/simple_font.h"
#include "shell/widget.h"

namespace velmora {
namespace {

class TPhysicsDemoView : public TWidget {
 public:
  TPhysEngine engine;
  TStaticPath path;
  std::string worldFile;
  std::string status;
  int frames = 0;
  int dropped = 0;

  TPhysicsDemoView() {
    Resize(0, 0, G_VirtualWidth, G_VirtualHeight);
    Clip = TClip::NONE;
    engine.Clock = [] { return G_Now; };
    path.Physics = &engine;
  }

  void Restart() {
    frames = dropped = 0;
    path.Clear();
    if (!worldFile.empty()) {
      if (engine.LoadWorld(worldFile) || engine.LoadWorldOld(worldFile)) {
        status = worldFile.substr(worldFile.find_last_of("/\\") + 1);
        // A level world "levelNNN_world.xml" rides the paths of "levelNNN_path.dat".
        const std::string tail = "_world.xml";
        if (worldFile.size() > tail.size() && worldFile.compare(worldFile.size() - tail.size(), tail.size(), tail) == 0) {
          auto stream = TFileStream::Open(worldFile.substr(0, worldFile.size() - tail.size()) + "_path.dat");
          if (stream && path.Load(*stream)) status += " + path";
        }
        return;
      }
      status = "could not read " + worldFile + "; showing the built-in world";
      std::fprintf(stderr, "physics view: %s\n", status.c_str());
    }
    engine.ClearWorld();
    MakeContainer(&engine, 60, 560, 680, 460);
    TPhysEngine_Static::Create(60, 300, 200, 340, 0.8f, 3, 1, &engine);  // a slope
    // The platform: two segments riding path 1 along an L.
    auto a = TPhysEngine_Static::Create(0, 0, 50, 0, 1, 4, 1, &engine);
    auto b = TPhysEngine_Static::Create(50, 0, 100, 0, 1, 4, 1, &engine);
    a->path = b->path = 1;
    auto n1 = path.CreateNode(300, 250, 1.2f, 0, 1);
    auto n2 = path.CreateNode(600, 250, 1.2f, 0, 1);
    auto n3 = path.CreateNode(600, 110, 1.0f, 0, 1);
    TStaticNode::CreateConnection(n1, n2);
    TStaticNode::CreateConnection(n2, n3);
    status = "built-in world";
  }

  void Update(float dt) override {
    if (KeyHit('R')) Restart();
    const float mx = G_Mouse.x, my = G_Mouse.y;
    if (G_Mouse.Bt1Hit) TForce::Create((int)mx, (int)my, 150, 210, 30, &engine);
    if (KeyHit('B')) MakeBoxBody(&engine, mx, my);
    if (worldFile.empty() && dropped < 24 && frames % 45 == 0) {
      MakeBoxBody(&engine, 180.0f + (dropped * 97) % 420, 40);
      ++dropped;
    }
    ++frames;
    path.Update(dt);
    engine.Update(dt);
  }

  static void Text(const std::string& s, float x, float y) {
    SetColor(230, 235, 245);
    SetAlpha(1);
    SetBlend(ALPHA);
    DefaultShellFont()->DrawString(s, x, y);
  }

  void Draw() override {
    SetScale(1, 1);
    SetRotation(0);
    SetBlend(SOLID);
    SetAlpha(1);
    SetColor(24, 28, 40);
    DrawRect(0, 0, (float)G_VirtualWidth, (float)G_VirtualHeight);
    SetBlend(ALPHA);
    for (auto it = engine.Statics.begin(); it.Valid(); it.Next()) {
      const TPhysEngine_Static& s = *it;
      if (s.path) SetColor(240, 150, 60);
      else if (s.obstacle) SetColor(200, 90, 90);
      else SetColor(150, 160, 175);
      SetLineWidth(std::max(1.0f, s.radius * 2));
      DrawLine(s.x1, s.y1, s.x2, s.y2);
    }
    SetLineWidth(1);
    SetColor(90, 200, 140);
    for (auto it = engine.Constraints.begin(); it.Valid(); it.Next())
      if (it->p1 && it->p2) DrawLine(it->p1->x, it->p1->y, it->p2->x, it->p2->y);
    for (auto it = engine.Particles.begin(); it.Valid(); it.Next()) {
      const TPhysEngine_Particle& p = *it;
      SetAlpha(0.35f);
      if (p.static_) SetColor(240, 210, 90);
      else SetColor(120, 170, 255);
      DrawOval(p.x - p.radius, p.y - p.radius, p.radius * 2, p.radius * 2);
    }
    SetAlpha(0.25f);
    SetColor(255, 120, 80);
    for (auto it = engine.Forces.begin(); it.Valid(); it.Next())
      DrawOval(it->x - it->radius, it->y - it->radius, it->radius * 2, it->radius * 2);
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s  groups %zu particles %zu constraints %zu  %.2f ms",
                  status.c_str(), engine.Groups.Count(), engine.Particles.Count(), engine.Constraints.Count(),
                  (double)engine.PHYSICSTIME);
    Text(buf, 10, 8);
    Text("CLICK: blast   B: drop a box   R: restart", 10, 580);
  }
};

}  // namespace

int RunPhysicsDemo(const std::vector<std::string>& args) {
  auto view = std::make_shared<TPhysicsDemoView>();
  if (!args.empty()) view->worldFile = args[0];
  view->Restart();
  G_WidgetManager.AddWidget(view);
  RunMainLoop();
  return 0;
}

}  // namespace velmora
