// The demo scene of the drawing and widget layer (velmora --demo): every
// blend mode, rotated and scaled images, a tiled background, a clipped
// widget, a slide-in panel with a bounce, a modal dialog over a veil and the
// image cursor. Its pictures are drawn here in code, so it runs without the
// data set.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/bm_font.h"
#include "content/res_manager.h"
#include "core/stream.h"
#include "demos/demos.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/image.h"
#include "platform/input.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/label.h"
#include "shell/mouse.h"
#include "shell/simple_font.h"
#include "shell/text_wrap.h"
#include "shell/widget.h"
#include "shell/widget_updater.h"

namespace velmora {

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

TImageRef MakeImage(int w, int h, const std::function<uint32_t(int, int)>& pixel) {
  TImageRef img = TImage::Create(w, h, 1, IMAGEFLAG_FILTERED);
  if (!img) return nullptr;
  if (TPixmapRef p = img->Lock(0)) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p->WritePixel(x, y, pixel(x, y));
  }
  img->Unlock(0);
  return img;
}

// Sand with soft dunes: the tiled background.
TImageRef MakeSandTile() {
  return MakeImage(64, 64, [](int x, int y) {
    float d = std::sin((x + y * 0.5f) * 6.2831853f / 64.0f) * 0.5f + 0.5f;
    float e = std::sin(y * 6.2831853f / 32.0f + x * 0.05f) * 0.5f + 0.5f;
    int r = int(230 + 14 * d - 10 * e), g = int(200 + 12 * d - 12 * e), b = int(140 + 10 * d - 14 * e);
    return PackARGB(255, r, g, b);
  });
}

// A white ball with a soft edge and light from the upper left.
TImageRef MakeBall(int size) {
  TImageRef img = MakeImage(size, size, [size](int x, int y) {
    float cx = size * 0.5f, r = size * 0.5f;
    float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cx) / r;
    float d = std::sqrt(dx * dx + dy * dy);
    float a = Clamp01((1.0f - d) / 0.25f);
    float light = Clamp01(1.0f - 0.35f * std::sqrt((dx + 0.4f) * (dx + 0.4f) + (dy + 0.4f) * (dy + 0.4f)));
    int c = int(175 + 80 * light);
    return PackARGB(int(a * 255), c, c, c);
  });
  if (img) img->MidHandle();
  return img;
}

// A red block creature: a rounded square with an outline and two eyes.
TImageRef MakeBlock(int size) {
  TImageRef img = MakeImage(size, size, [size](int x, int y) {
    float s = float(size), m = 3, rad = s * 0.22f;
    float qx = std::fabs(x + 0.5f - s / 2) - (s / 2 - m - rad), qy = std::fabs(y + 0.5f - s / 2) - (s / 2 - m - rad);
    float ox = qx > 0 ? qx : 0, oy = qy > 0 ? qy : 0;
    float dist = std::sqrt(ox * ox + oy * oy) + std::fmin(std::fmax(qx, qy), 0.0f) - rad;  // < 0 inside
    if (dist > 0.5f) return PackARGB(0, 0, 0, 0);
    int a = dist > -0.5f ? int((0.5f - dist) * 255) : 255;
    if (dist > -3) return PackARGB(a, 120, 24, 22);  // outline: a darker red
    float shade = Clamp01(1.0f - (x + y) / (2.0f * s));
    int r = int(200 + 40 * shade), g = int(40 + 30 * shade), b = int(38 + 20 * shade);
    // Eyes.
    for (float ex : {s * 0.35f, s * 0.65f}) {
      float ddx = x + 0.5f - ex, ddy = y + 0.5f - s * 0.42f;
      float d2 = ddx * ddx + ddy * ddy, er = s * 0.11f;
      if (d2 < er * er * 0.3f) return PackARGB(255, 30, 20, 20);
      if (d2 < er * er) return PackARGB(255, 255, 250, 240);
    }
    return PackARGB(255, r, g, b);
  });
  if (img) img->MidHandle();
  return img;
}

// The arrow cursor: cream with a dark brown outline; hot spot at the tip.
TImageRef MakeArrowCursor() {
  static const char* rows[] = {
      "X...........", "XX..........", "XOX.........", "XOOX........", "XOOOX.......", "XOOOOX......",
      "XOOOOOX.....", "XOOOOOOX....", "XOOOOOOOX...", "XOOOOOOOOX..", "XOOOOOXXXXX.", "XOOXOOX.....",
      "XOX.XOOX....", "XX..XOOX....", "X....XOOX...", ".....XOOX...", "......XX....",
  };
  const int h = 17, w = 12, scale = 2;
  return MakeImage(w * scale, h * scale, [](int x, int y) {
    char c = rows[y / scale][x / scale];
    if (c == 'X') return PackARGB(255, 58, 36, 18);
    if (c == 'O') return PackARGB(255, 255, 244, 214);
    return PackARGB(0, 0, 0, 0);
  });
}

void Panel(float x, float y, float w, float h, int r, int g, int b, int br, int bg, int bb) {
  SetBlend(ALPHA);
  SetAlpha(1);
  SetColor(br, bg, bb);
  DrawRect(x, y, w, h);
  SetColor(r, g, b);
  DrawRect(x + 3, y + 3, w - 6, h - 6);
}

// Captions use the built-in font, so the layout holds with or without a data set.
void Text(const std::string& s, float x, float y, int r, int g, int b, bool centre = false) {
  TImageFontRef f = DefaultShellFont();
  float w = centre ? f->StringWidth(s) : 0;
  SetBlend(ALPHA);
  SetAlpha(1);
  SetColor(r, g, b);
  f->DrawString(s, x - w / 2, y);
}

struct TDemoArt {
  TImageRef sand, ball, block, cursor;
};
TDemoArt g_art;

// The tiled, slowly drifting background.
class TTiledBackground : public TWidget {
 public:
  TTiledBackground() {
    MouseSensetive = 0;
    Resize(0, 0, G_VirtualWidth, G_VirtualHeight);
  }
  void Draw() override {
    SetBlend(SOLID);
    SetColor(255, 255, 255);
    TileImage(g_art.sand, float(G_Now / 40 % 64), float(G_Now / 80 % 64));
  }
};

// The five blend modes: a white ball tinted red at alpha 0.5 over a backdrop
// of blue and white, and a filled square in the same mode.
class TBlendPanel : public TWidget {
 public:
  TBlendPanel() {
    MouseSensetive = 0;
    Resize(20, 44, 760, 170);
  }
  void Draw() override {
    Panel(0, 0, 760, 170, 243, 226, 184, 138, 90, 43);
    const char* names[] = {"MASK", "SOLID", "ALPHA", "LIGHT", "SHADE"};
    const int modes[] = {MASK, SOLID, ALPHA, LIGHT, SHADE};
    for (int i = 0; i < 5; ++i) {
      float bx = 14 + i * 149.0f, by = 12;
      SetBlend(SOLID);
      SetAlpha(1);
      SetColor(0, 0, 255);
      DrawRect(bx, by, 136, 110);
      SetColor(240, 240, 240);
      DrawRect(bx, by, 136, 40);
      SetColor(242, 194, 48);
      DrawRect(bx + 100, by, 36, 110);
      TGraphicsStateGuard g;
      SetBlend(modes[i]);
      SetColor(255, 0, 0);
      SetAlpha(0.5f);
      DrawImage(g_art.ball, bx + 52, by + 55);
      DrawRect(bx + 96, by + 70, 34, 34);
      SetBlend(ALPHA);
      SetAlpha(1);
      Text(names[i], bx + 68, by + 118, 74, 53, 32, true);
    }
  }
};

// Rotated and scaled block creatures; the angle follows the game clock.
class TSpinPanel : public TWidget {
 public:
  TSpinPanel() {
    MouseSensetive = 0;
    Resize(20, 226, 370, 170);
  }
  void Draw() override {
    Panel(0, 0, 370, 170, 243, 226, 184, 138, 90, 43);
    Text("rotated and scaled", 185, 8, 74, 53, 32, true);
    const float scales[] = {0.6f, 1.0f, 1.5f};
    const float xs[] = {55, 150, 275};
    for (int i = 0; i < 3; ++i) {
      TGraphicsStateGuard g;
      SetBlend(ALPHA);
      SetColor(255, 255, 255);
      SetAlpha(1);
      SetScale(scales[i], scales[i]);
      SetRotation(G_Now * 0.06f * (i % 2 ? -1 : 1) + i * 30);
      DrawImage(g_art.block, xs[i], 95);
    }
  }
};

// A widget drawing far beyond its rectangle: the manager clips it.
class TClipDemo : public TWidget {
 public:
  TClipDemo() {
    MouseSensetive = 0;
    Resize(410, 226, 370, 170);
  }
  void Draw() override {
    Panel(0, 0, 370, 170, 169, 216, 240, 46, 107, 79);
    SetBlend(ALPHA);
    for (int k = 12; k >= 1; --k) {
      SetColor(k % 2 ? 46 : 244, k % 2 ? 107 : 248, k % 2 ? 79 : 252);
      float r = k * 26.0f + float(G_Now / 30 % 26);
      DrawOval(330 - r, 120 - r, 2 * r, 2 * r);
    }
    SetColor(27, 42, 90);
    DrawRect(0, 0, 370, 26);
    Text("clipped to its rectangle", 12, 6, 244, 248, 252);
  }
};

// A panel that slides in from the left with a bounce, waits, slides out and
// comes back.
class TSlidePanel : public TWidget {
 public:
  std::shared_ptr<TWidgetUpdater> slide;
  int nextAt = 300;
  TSlidePanel() {
    MouseSensetive = 0;
    Resize(0, 410, 360, 140);
    slide = TWidgetUpdater::Create(this, 1);
    slide->Init(1, 0, 0.6f, 0.6f);
    _x = slide->pos1;
  }
  void Update(float dt) override {
    slide->Update(dt);
    if (G_Now >= nextAt) {
      if (slide->State != 1) {
        _x = slide->pos1;
        slide->StartShow(60, 1.2f, 0.045f);
        nextAt = G_Now + 7000;
      }
    }
    if (slide->State == 1 && G_Now >= nextAt - 1200) slide->StartHiding();
  }
  void Draw() override {
    Panel(0, 0, 360, 140, 181, 123, 62, 94, 59, 26);
    Panel(10, 10, 340, 120, 243, 226, 184, 226, 201, 143);
    SetColor(74, 53, 32);
    SetBMFont(nullptr);
    DrawTextWrapped(22, 22, "A panel slides in with a bounce, waits and slides out again.\\nWords wrap in their box.",
                    316, 0, 1);
  }
};

// A modal dialog with the darkening veil: the widgets below stop (the blocks
// stop turning) but still draw.
class TDemoDialog : public TWidget {
 public:
  int openedAt = 0;
  TDemoDialog() {
    Modal = 1;
    Fadeable = 1;
    fade_state = 1;
    Resize(G_VirtualCentreX - 170.0f, 200, 340, 170);
    openedAt = G_Now;
  }
  void Update(float) override {
    if (G_Now - openedAt > 4000 || KeyHit(KEY_SPACE)) Close();
  }
  void MouseUp(int) override {
    if (IsOver) Close();
  }
  void Close() {
    if (mResult < 0) mResult = 1;
    G_WidgetManager.RemoveWidget(shared_from_this());
  }
  void Draw() override {
    Panel(0, 0, 340, 170, 181, 123, 62, 94, 59, 26);
    Panel(10, 10, 320, 150, 243, 226, 184, 226, 201, 143);
    Text("A modal dialog", 170, 24, 74, 53, 32, true);
    SetColor(74, 53, 32);
    SetBMFont(nullptr);
    DrawTextWrapped(24, 56, "The world below stops and the veil darkens it. Click here or press Space.", 292, 1, 1);
  }
};

// Opens the dialog now and then, and on Space.
class TDemoDirector : public TWidget {
 public:
  int nextDialog = 3500;
  TDemoDirector() { MouseSensetive = 0; Clip = TClip::NONE; }
  void Update(float) override {
    if (G_Now >= nextDialog || KeyHit(KEY_SPACE)) {
      nextDialog = G_Now + 12000;
      G_WidgetManager.AddWidget(std::make_shared<TDemoDialog>());
    }
  }
  void Draw() override {
    Text("Space: dialog  F12: screenshot  Esc: quit", 780 - 42 * 12, 570, 58, 36, 18);
    Text("fps " + std::to_string(G_FPSCounter.averageFPS), 20, 570, 58, 36, 18);
  }
};

}  // namespace

int RunDemoScene(const std::vector<std::string>& args) {
  g_art.sand = MakeSandTile();
  g_art.ball = MakeBall(84);
  g_art.block = MakeBlock(64);
  g_art.cursor = MakeArrowCursor();

  // With a data set beside the program, its fonts and cursor are used.
  TBMFontRef titleFont;
  if (G_ResManager && G_ResManager->Resources.Empty() && FileType("res.xml") == 1) {
    LoadResourceFile("res.xml");
    G_ResManager->LoadScope("Init");
    // The title band is 40 px high: the comic face fits it, the big title face does not.
    titleFont = G_ResManager->GetBMFont("FONT_COMICS");
    if (!titleFont) titleFont = G_ResManager->GetBMFont("FONT_HI");
    SetBMFont(nullptr);
  }

  // The image cursor: the data set's arrow when loaded, else the one drawn here.
  auto previous = G_CursorLookupHook;
  G_CursorLookupHook = [previous](const std::string& name) {
    TCursorPicture pic = previous ? previous(name) : TCursorPicture();
    if (pic.Empty() && name == "IMAGE_GUI_CURSOR_01") pic.image = g_art.cursor;
    return pic;
  };
  if (G_CustomCursor) {
    G_Mouse.ID = 0;
    G_Mouse.system = 0;
    G_Mouse.DefaultInit();
  }

  G_WidgetManager.AddWidget(std::make_shared<TTiledBackground>());
  auto title = std::make_shared<TLabel>();
  title->text = "Velmora - the drawing and widget layer";
  title->LabelColor = NewColor(58, 36, 18);
  title->Font = titleFont;
  title->Resize(20, 14, 0, 0);
  G_WidgetManager.AddWidget(title);
  G_WidgetManager.AddWidget(std::make_shared<TBlendPanel>());
  G_WidgetManager.AddWidget(std::make_shared<TSpinPanel>());
  G_WidgetManager.AddWidget(std::make_shared<TClipDemo>());
  G_WidgetManager.AddWidget(std::make_shared<TSlidePanel>());
  G_WidgetManager.AddWidget(std::make_shared<TDemoDirector>());
  G_EachFrameHook = [] {
    if (KeyHit(KEY_ESCAPE)) ExitGame();
  };
  RunMainLoop();
  return 0;
}

}  // namespace velmora
