// The effects view: shows the particle effects of "res.xml" at the pointer
// (arrow keys cycle through them, a click restarts a one-shot effect) and,
// on a second page (Tab or PageDown), the visual effect objects.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content/data_file.h"
#include "content/log.h"
#include "content/res_manager.h"
#include "core/stream.h"
#include "demos/demos.h"
#include "effects/alarm.h"
#include "effects/blink.h"
#include "effects/box_explode.h"
#include "effects/cloud.h"
#include "effects/count.h"
#include "effects/fish.h"
#include "effects/message_label.h"
#include "effects/ring.h"
#include "effects/chain_lights.h"
#include "effects/effect_resources.h"
#include "effects/electro.h"
#include "effects/emitter.h"
#include "effects/flash.h"
#include "effects/flying_char.h"
#include "effects/light.h"
#include "effects/screen_shake.h"
#include "effects/visual_target.h"
#include "effects/visuals.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/mathx.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/simple_font.h"
#include "shell/widget.h"

namespace velmora {
namespace {

// A point that arcs and lights can follow.
struct TDemoPoint : TVisualTarget {
  float x = 0, y = 0;
  float TargetX() const override { return x; }
  float TargetY() const override { return y; }
};

// The single full-screen widget of the effects view: page 0 shows one particle effect from the
// data set at the pointer, page 1 shows the visual effect objects; Tab, PageDown or PageUp flips
// between them.
class TEffectsDemoView : public TWidget {
 public:
  std::vector<std::string> ids;
  size_t current = 0;
  int page = 0;
  // Holds the page-one emitters; it is updated and drawn only while page is 0.
  TEffectsLayer layer;
  // The emitter now on show; it is stopped before it is replaced, so only one runs at a time.
  TEmitterRef shown;
  // Time of the last showing, pushed forward each frame while the emitter lives, so the 600 ms
  // restart delay counts from its death.
  int restartTime = 0;
  // Page two.
  std::vector<TLightRef> lights;
  std::shared_ptr<TDemoPoint> p1, p2;
  std::shared_ptr<TBlockElectro> arc;
  TElectroRef ray;
  std::shared_ptr<TImpulse> bounce;
  std::shared_ptr<TAlarm> alarm;
  std::shared_ptr<TCount> count;
  TBMFontRef font;
  // G_Now of the last four-second programme, cloud and fish on page two.
  int cycleTime = 0, cloudTime = 0, fishTime = 0;
  // Sum of dt since start; it drives the swinging arc ends.
  float tick = 0;

  TEffectsDemoView() {
    Resize(0, 0, G_VirtualWidth, G_VirtualHeight);
    Clip = TClip::NONE;
  }

  // A pointer at exactly (0, 0) is taken as not yet moved, and the effect sits at (400, 330)
  // instead.
  float PointerX() const { return (G_Mouse.x == 0 && G_Mouse.y == 0) ? 400.0f : G_Mouse.x; }
  float PointerY() const { return (G_Mouse.x == 0 && G_Mouse.y == 0) ? 330.0f : G_Mouse.y; }

  void ShowEffect() {
    if (shown) shown->Stop();
    shown.reset();
    if (ids.empty()) return;
    shown = TEmitter::Create(PointerX(), PointerY(), ids[current], 0);
    layer.AddEmitter(shown);
    restartTime = G_Now;
  }

  // Rebuilds the view for page p. The layer, the shared visuals list and the page-two objects are
  // dropped first, so nothing of the other page stays alive or keeps drawing.
  void EnterPage(int p) {
    page = p;
    layer.Clear();
    shown.reset();
    TVisuals::ClearVisuals();
    lights.clear();
    arc.reset();
    ray.reset();
    bounce.reset();
    alarm.reset();
    if (page == 0) {
      ShowEffect();
      return;
    }
    // The visual objects, each in its own place.
    for (int i = 0; i < 3; ++i) {
      auto l = TLight::Create();
      static const int kCol[3][3] = {{255, 200, 120}, {120, 200, 255}, {200, 255, 140}};
      // Three lights 90 px apart at x 110, 200 and 290, each with its own colour and a parameter
      // rising 1.2, 1.6, 2.0.
      l->Init2(110.0f + i * 90, 170, TColor::Create(kCol[i][0], kCol[i][1], kCol[i][2]), 1.2f + 0.4f * i, 1);
      lights.push_back(l);
    }
    p1 = std::make_shared<TDemoPoint>();
    p2 = std::make_shared<TDemoPoint>();
    // The arc joins p1 and p2, which UpdateVisualsPage moves each frame through TargetX and
    // TargetY.
    arc = TBlockElectro::Create(p1, p2, 0);
    ray = TElectro::Create(560, 120, 560, 260, 5, 2);
    TChainLights::CreateChain(715, 17, 715, 200, 10, 5);
    TChainLights::CreateChain(691, 218, 602, 235, 5, 10);
    alarm = TAlarm::Create(1, 0.05f);
    TBlink::Create(740, 500);
    for (int i = 0; i < 4; ++i) {
      TCloud::Create(-100.0f + i * 230, 300.0f + (i % 2) * 25, i % 2, 1);
    }
    G_CloudField.shadowFrom = 360;
    G_CloudField.shadowTo = 420;
    // Uses the font RunEffectsDemo picked before EnterPage(0); it may be null when the data set
    // has no loaded font.
    count = TCount::CreateCount(560, 520, 0, 0, font, 20, 1, 0, 1);
    count->Shadow = 1;
    // Sets the clock 100 s back, so the four-second programme fires on the first update of page
    // two.
    cycleTime = G_Now - 100000;
  }

  void Update(float dt) override {
    if (KeyHit(KEY_TAB) || KeyHit(KEY_PAGEDOWN) || KeyHit(KEY_PAGEUP)) EnterPage(1 - page);
    tick += dt;
    if (page == 0) {
      if (!ids.empty() && (KeyHit(KEY_RIGHT) || KeyHit(KEY_DOWN))) {
        // Wraps forward: with 5 ids, 4 goes to 0.
        current = (current + 1) % ids.size();
        ShowEffect();
      }
      if (!ids.empty() && (KeyHit(KEY_LEFT) || KeyHit(KEY_UP))) {
        // ids.size() is added before subtracting so the unsigned index cannot underflow: with 5
        // ids, (0 + 5 - 1) % 5 = 4.
        current = (current + ids.size() - 1) % ids.size();
        ShowEffect();
      }
      if (G_Mouse.Bt1Hit) ShowEffect();
      if (shown) {
        // The current and previous coordinates are both set to the pointer, so the two agree each
        // frame.
        shown->x = shown->oldX = PointerX();
        shown->y = shown->oldY = PointerY();
        // One-shot effects start again a moment after they end.
        if (shown->Death && G_Now - restartTime > 600) ShowEffect();
        // shown is tested again because ShowEffect just replaced it.
        if (shown && shown->Death == 0) restartTime = G_Now;
      } else if (!ids.empty() && G_Now - restartTime > 600) {
        ShowEffect();
      }
      layer.Update(dt);
    } else {
      UpdateVisualsPage(dt);
    }
    TVisuals::UpdateVisuals(dt);
  }

  void UpdateVisualsPage(float dt) {
    for (auto& l : lights) l->Update(dt);
    // p1 swings between x 290 and 370 at y 130; p2 stays at x 470 and moves between y 200 and 260.
    p1->x = 330 + 40 * Sin(tick * 3);
    p1->y = 130;
    p2->x = 470;
    p2->y = 230 + 30 * Cos(tick * 2);
    if (G_Now - cloudTime >= 2500) {
      cloudTime = G_Now;
      // Every 2500 ms a cloud starts off-screen at the left. Its y steps 290, 310, 330 and its
      // fourth argument alternates, both from G_Now / 2500: at 7500 ms the quotient 3 gives y 290
      // and 1.
      TCloud::Create(-200, 290.0f + (G_Now / 2500 % 3) * 20, G_Now / 2500 % 2, 1);
    }
    if (G_Now - fishTime >= 1500) {
      fishTime = G_Now;
      TFish::Create(40, 420, 1);
    }
    // A toggles the alarm, which EnterPage creates for page two only.
    if (KeyHit('A')) alarm->Pause(alarm->off ? 0 : 1);
    if (KeyHit('S')) TScreenShake::CreateScreenShake(6, 0.5f);
    // A little programme that repeats every four seconds.
    if (G_Now - cycleTime >= 4000) {
      cycleTime = G_Now;
      TFlash::CreateFlash(120, 420, 2.0f, 0.6f, TColor::Create(255, 255, 255), 2.0f, 1);
      TFlash::CreateFlash(220, 420, 1.0f, 0.5f, TColor::Create(255, 230, 180), 2.0f, 0);
      bounce = TImpulse::CreateImpulse(40, 0.8f, 0.05f, 1);
      std::string text = "WONDERFUL!";
      TStaticRing::Create(430, 480, 0.02f, 0.012f);
      TBoxExplode::Create(430, 480, nullptr, 10);
      TAdvancedMessageLabel::CreateLabel2("+50", 560, 470, font, TColor::Create(255, 230, 120), 0.4f, 0.9f, 0.008f);
      // Each cycle raises the counter's target by 50.
      if (count) count->SetTarget(count->TargetAmmount + 50);
      float w = TFlyingChar::TextWidth(font, text);
      // The text is centred on x 660 by starting half its measured width to the left.
      TFlyingChar::CreateFlyingText(text, 660 - w / 2, 510, 1200, 1.0f, font, 0, 0, 0);
    }
  }

  // Resets scale and rotation too, so labels are not drawn with state left behind by the effects.
  void DrawText(const std::string& s, float x, float y, int r = 255, int g = 255, int b = 255) {
    auto f = DefaultShellFont();
    SetColor(r, g, b);
    SetAlpha(1);
    SetBlend(ALPHA);
    SetScale(1, 1);
    SetRotation(0);
    f->DrawString(s, x, y);
  }

  void Draw() override {
    SetBlend(SOLID);
    SetAlpha(1);
    SetScale(1, 1);
    SetRotation(0);
    // Thirty 20 px bands fill 600 px, from (18, 22, 48) at the top to (47, 51, 106) at the bottom.
    for (int i = 0; i < 30; ++i) {  // a soft night-sky gradient
      SetColor(18 + i, 22 + i, 48 + i * 2);
      DrawRect(0, i * 20.0f, static_cast<float>(G_VirtualWidth), 20);
    }
    if (page == 0) {
      layer.Draw();
      std::string name = ids.empty() ? "no effects in res.xml" : ids[current];
      char buf[160];
      // With no ids this reads "... (0 of 0)"; snprintf cuts anything longer than 159 characters.
      std::snprintf(buf, sizeof buf, "%s  (%zu of %zu)", name.c_str(), ids.empty() ? 0 : current + 1, ids.size());
      DrawText(buf, 12, 10);
      std::snprintf(buf, sizeof buf, "particles %zu", shown ? shown->CountParticles() : size_t(0));
      DrawText(buf, 12, 30, 190, 200, 230);
      DrawText("LEFT/RIGHT: effect   CLICK: restart   TAB: visual objects", 12, 578, 160, 170, 200);
    } else {
      // Order sets the layering: clouds of layer 0, lights, fish, under-visuals, visuals, arcs,
      // the box and labels, then clouds of layer 1 and over-visuals on top.
      TCloud::DrawClouds(0);
      for (auto& l : lights) l->Draw(0.9f);
      TFish::DrawFishes();
      TVisuals::DrawVisuals_Under();
      TVisuals::DrawVisuals();
      if (arc && arc->Electro) arc->Electro->Draw();
      if (ray) ray->PortalDraw();
      // A box bouncing on the impulse.
      float off = bounce ? bounce->impulse_strength : 0;
      SetBlend(ALPHA);
      SetAlpha(1);
      SetColor(230, 180, 90);
      // The box rises by the impulse strength, so it jumps when a new impulse is made and settles
      // as it fades.
      DrawRect(300, 440 - off, 60, 60);
      DrawText("lights", 90, 230);
      DrawText("arcs", 380, 280);
      DrawText("flashes", 120, 470);
      DrawText("impulse", 300, 520);
      TCloud::DrawClouds(1);
      DrawText("flying text", 585, 545);
      DrawText("rings, shards", 380, 545);
      DrawText("label, count", 500, 440);
      DrawText("sparkle", 715, 525);
      DrawText("clouds, fish", 12, 300);
      DrawText("chain lights", 600, 250);
      TVisuals::DrawVisuals_Over();
      DrawText("visual objects   A: alarm   S: screen shake   TAB: effects", 12, 578, 160, 170, 200);
    }
  }
};

// Collects every loaded effect resource name in upper case, in first-seen order with duplicates
// dropped: "fire" and "FIRE" both give one "FIRE".
std::vector<std::string> EffectIds() {
  std::vector<std::string> ids;
  if (!G_ResManager) return ids;
  for (auto it = G_ResManager->Resources.begin(); it.Valid(); it.Next())
    if (it->Kind() == TResKind::EFFECT && it->Loaded()) {
      std::string id = it->Name;
      for (auto& c : id) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
  return ids;
}

}  // namespace

int RunEffectsDemo(const std::vector<std::string>& args) {
  InstallEffectResources();
  // The resource list is loaded only when FileType reports 1 for res.xml under the data path;
  // otherwise stderr gets a note and the view has no effects.
  if (FileType(DataPath("res.xml")) == 1) {
    LoadResourceFile("res.xml");
    std::vector<std::string> scopes;
    // Loads each distinct scope but "music", so every effect is loaded before EffectIds keeps only
    // loaded ones.
    for (auto it = G_ResManager->Resources.begin(); it.Valid(); it.Next())
      if (it->Scope != "music" && std::find(scopes.begin(), scopes.end(), it->Scope) == scopes.end())
        scopes.push_back(it->Scope);
    for (const auto& s : scopes) G_ResManager->LoadScope(s);
  } else {
    std::fprintf(stderr, "effects view: no res.xml under \"%s\"\n", DataRoot().c_str());
  }
  auto view = std::make_shared<TEffectsDemoView>();
  view->ids = EffectIds();
  // The first argument picks the starting effect; it is upper-cased to match the ids.
  if (!args.empty()) {
    std::string want = args[0];
    for (auto& c : want) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    auto at = std::find(view->ids.begin(), view->ids.end(), want);
    if (at == view->ids.end()) {
      std::fprintf(stderr, "effects view: unknown effect %s\n", args[0].c_str());
      view->ids.insert(view->ids.begin(), want);  // shown as "none": nothing appears
      at = view->ids.begin();
    }
    view->current = static_cast<size_t>(at - view->ids.begin());
  }
  // Any bitmap font of the data set serves for the texts of page two.
  if (G_ResManager)
    for (auto it = G_ResManager->Resources.begin(); it.Valid() && !view->font; it.Next())
      if (it->Kind() == TResKind::FONT && it->Loaded())
        if (auto* f = std::get_if<TBMFontRef>(&it->Data)) view->font = *f;
  G_WidgetManager.AddWidget(view);
  // Called after the widget, ids, current and font are set, since ShowEffect and page two read
  // them.
  view->EnterPage(0);
  RunMainLoop();
  return 0;
}

}  // namespace velmora
