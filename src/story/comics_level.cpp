/*
 * Builds and runs the comic's interactive physics page. TComicsBlock wraps one physics group
 * loaded from a box stream, looks up its five named particles, and draws an image over its four
 * corners. Corner positions are read from and written to a tag-line text format.
 * TComicsLevel::Create loads the world and three blocks and starts in state 1. Each frame, Update
 * advances the fades, the hint blink, the band opening, the physics and the clicks, in that order,
 * and Draw paints inside a horizontal band whose height is `width`. Up to three spaced clicks drop
 * stones and shove Brownie, and the third sets Time, which BrownieLanded and ReadyToFlash read.
 */
#include "story/comics_level.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "content/bm_font.h"
#include "content/data_file.h"
#include "content/log.h"
#include "content/res_manager.h"
#include "content/text_tables.h"
#include "content/xml.h"
#include "effects/screen_shake.h"
#include "platform/graphics.h"
#include "shell/globals.h"
#include "shell/sound.h"

namespace velmora {

namespace {
// Returns null when no resource manager exists; a block with a null Image is drawn as a plain
// polygon instead.
TImageRef Img(const char* id) { return G_ResManager ? G_ResManager->GetImage(id) : nullptr; }
void Shake(int amount, float attenuation) { TScreenShake::CreateScreenShake(amount, attenuation); }
}  // namespace

// ---- TComicsBlock ----

std::shared_ptr<TComicsBlock> TComicsBlock::Create(float x, float y, TPhysEngine* engine, const TStreamRef& box) {
  // Physics must be set before Load, because Load fails without an engine; on failure the
  // half-built block is dropped and null is returned.
  auto b = std::make_shared<TComicsBlock>();
  b->Physics = engine;
  if (!b->Load(box)) return nullptr;
  b->Position(x, y, 0);
  return b;
}

// Fails on a null engine or stream, on a group that does not load, or on any missing named
// particle.
bool TComicsBlock::Load(const TStreamRef& box) {
  if (!Physics || !box) return false;
  Group = Physics->LoadGroup(box);
  if (!Group) return false;
  Center = TPhysEngine_Particle::Find(Group, "center");
  Align = TPhysEngine_Particle::Find(Group, "align");
  // DownRight is the same particle as Align, so a "downright" tag in Init moves the align
  // particle.
  DownRight = Align;
  UpLeft = TPhysEngine_Particle::Find(Group, "particle");
  UpRight = TPhysEngine_Particle::Find(Group, "particle(2)");
  DownLeft = TPhysEngine_Particle::Find(Group, "particle(3)");
  // A group that lacks a named particle is deleted from the engine and released, so no half-set-up
  // body stays in the world.
  if (!Center || !Align || !UpLeft || !UpRight || !DownLeft) {
    Group->Del();
    Group.reset();
    return false;
  }
  // Center is made sticky but not dusty; listing Align once also covers DownRight.
  for (auto& p : {Center, Align, UpLeft, UpRight, DownLeft}) p->sticky = 1;
  for (auto& p : {Align, UpLeft, UpRight, DownLeft}) p->dusty = 1;
  // The box file's corners are 64 px apart (352 to 416), and 64 × 1.2 = 76.8, which is the corner
  // spread in the corner files (for example, Ello's 241.6 to 318.4).
  Group->Scale(1.2f);
  return true;
}

void TComicsBlock::Init(const TStreamRef& source) {
  if (!source || !Group) return;
  // Caps reading at 64 lines, so a stream that never yields an empty line cannot loop forever.
  for (int guard = 0; guard < 64; ++guard) {
    std::string line = ReadTagLine(*source);
    if (line.empty()) break;
    std::string tag = TagName(line);
    TPhysParticleRef p;
    // The wrapping block line carries no position; any tag other than the five corner names stops
    // reading.
    if (tag == "block") continue;  // the block line of the saved form
    if (tag == "upright") p = UpRight;
    else if (tag == "upleft") p = UpLeft;
    else if (tag == "downright") p = DownRight;
    else if (tag == "downleft") p = DownLeft;
    else if (tag == "center") p = Center;
    else break;
    if (!p) continue;
    // The static flag is set before the particle is placed.
    p->static_ = XmlStrToInt(TagAttr(line, "static"));
    p->Position(XmlStrToFloat(TagAttr(line, "x")), XmlStrToFloat(TagAttr(line, "y")));
  }
}

// Writes the same block format the corner files use; a null particle is left out of the output.
std::string TComicsBlock::SaveText() const {
  std::ostringstream s;
  s << "  <block>\n";
  auto line = [&](const char* name, const TPhysParticleRef& p) {
    if (!p) return;
    s << "    <" << name << " x=\"" << p->x << "\" y=\"" << p->y << "\" static=\"" << p->static_ << "\"/>\n";
  };
  line("UpRight", UpRight);
  line("UpLeft", UpLeft);
  line("DownRight", DownRight);
  line("DownLeft", DownLeft);
  line("Center", Center);
  s << "  </block>\n";
  return s.str();
}

// Writes to path + ".tmp" and then renames it, so a failed write leaves the old file in place; on
// failure the temporary file stays behind.
bool TComicsBlock::Save(const std::string& path) const {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << SaveText();
    out.flush();
    if (!out) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

void TComicsBlock::Position(float x, float y, int flag) {
  if (Group) Group->Position(x, y, flag);
}
void TComicsBlock::Translate(float dx, float dy) {
  if (Group) Group->Translate(dx, dy);
}
void TComicsBlock::Move(float dx, float dy) {
  if (Group) Group->Move(dx, dy);
}

// Deletes the group in the engine and clears every particle reference, so Draw returns early
// afterwards.
void TComicsBlock::Del() {
  if (Group) Group->Del();
  Group.reset();
  Center = Align = UpLeft = UpRight = DownLeft = DownRight = nullptr;
}

void TComicsBlock::Draw() {
  if (!Group || !Center || !UpRight || !UpLeft || !DownLeft || !DownRight) return;
  // Each corner is drawn 1.6 times farther from the centre than it really is: a corner 38.4 px
  // right of the centre is drawn 61.44 px right of it. Only x is shifted by the canvas offset.
  const float cx = Center->x, cy = Center->y, ox = float(G_CanvasOffsetX);
  auto px = [&](const TPhysParticleRef& p) { return cx + 1.6f * (p->x - cx) + ox; };
  auto py = [&](const TPhysParticleRef& p) { return cy + 1.6f * (p->y - cy); };
  // Holds four vertices as x, y, u, v: UpRight (1,0), UpLeft (0,0), DownLeft (0,1) and DownRight
  // (1,1), so the image's top-left sits at UpLeft.
  float q[16] = {px(UpRight), py(UpRight), 1, 0, px(UpLeft),    py(UpLeft),    0, 0,
                 px(DownLeft), py(DownLeft), 0, 1, px(DownRight), py(DownRight), 1, 1};
  if (Image) {
    DrawImagePoly(Image, q, 4);
  } else {
    // Takes x and y from every fourth pair of q and drops the texture coordinates.
    float xy[8] = {q[0], q[1], q[4], q[5], q[8], q[9], q[12], q[13]};
    DrawPoly(xy, 4);
  }
}

// ---- TComicsLevel ----

std::unique_ptr<TComicsLevel> TComicsLevel::Create(std::function<TStreamRef(const std::string&)> open) {
  auto l = std::make_unique<TComicsLevel>();
  // A null opener falls back to OpenDataFile.
  l->Open = open ? std::move(open) : std::function<TStreamRef(const std::string&)>(OpenDataFile);
  l->Physics = std::make_unique<TPhysEngine>();
  l->Physics->Clock = [] { return G_Now; };
  // If the world does not load, the error is logged and the level is destroyed by returning null.
  if (!l->Physics->LoadWorld(l->Open("data/img/comics/comics.xml"))) {
    LogWrite("Comics: the scene data/img/comics/comics.xml does not load", LOG_ERROR);
    return nullptr;
  }
  // Each entry holds the slot to fill, the spawn point, the corner file and the image id. The
  // spawn points equal the Center values of the corner files.
  struct Body {
    TComicsBlockRef* slot;
    float x, y;
    const char* corners;
    const char* picture;
  } bodies[] = {{&l->Ello, 280, 430, "data/img/comics/ello.xml", "IMAGE_COMICS_ELLO"},
                {&l->Redrice, 400, 430, "data/img/comics/redrice.xml", "IMAGE_COMICS_REDRICE"},
                {&l->Brownie, 528, 208, "data/img/comics/brownie.xml", "IMAGE_COMICS_BROWNIE"}};
  for (Body& b : bodies) {
    *b.slot = TComicsBlock::Create(b.x, b.y, l->Physics.get(), l->Open("data/world/box.xml"));
    if (!*b.slot) {
      LogWrite("Comics: the body data/world/box.xml does not load", LOG_ERROR);
      return nullptr;
    }
    (*b.slot)->Init(l->Open(b.corners));
    (*b.slot)->Image = Img(b.picture);
  }
  // BrownieLanded treats class_ 200 as landed; here the Brownie starts at 100.
  l->Brownie->Group->class_ = 100;
  l->Back = Img("IMAGE_COMICS_INTRO_09_BACK");
  // The band starts 460 px high and opens at 2 px per dt unit once 2 s have passed since
  // width_time.
  l->width = 460;
  l->width_speed = 2;
  l->width_time = G_Now;
  l->state = 1;
  l->HintText = TableText(G_StringDat, 20);
  return l;
}

void TComicsLevel::Clear() {
  if (Physics) Physics->ClearWorld();
  for (auto* b : {&Ello, &Redrice, &Brownie, &Stone01, &Stone02, &Stone03})
    if (*b) {
      (*b)->Del();
      b->reset();
    }
}

// With no Brownie, landing counts once three clicks are in. A class_ of 200 counts at any time.
// Otherwise, after the third click, landing counts when the centre leaves the x range -100..900,
// falls below y 700, becomes non-finite, or 5000 ms pass after Time (Time 10000 gives true at
// 15001).
bool TComicsLevel::BrownieLanded() const {
  if (!Brownie || !Brownie->Group) return clicks >= 3;
  if (Brownie->Group->class_ == 200) return true;
  if (clicks < 3) return false;
  const TPhysParticleRef& c = Brownie->Center;
  if (c && (c->y > 700 || c->x < -100 || c->x > 900 || !std::isfinite(c->x) || !std::isfinite(c->y))) return true;
  return Time != 0 && G_Now > Time + 5000;
}

// Requires Time to be set, more than 500 ms to have passed since it, and the landing test to pass.
bool TComicsLevel::ReadyToFlash() const { return Time != 0 && Time + 500 < G_Now && BrownieLanded(); }

void TComicsLevel::Update(float dt, bool clicked) {
  // a. fading in, the flash
  if (state == 1) {
    // Rises 0.01 per dt unit, so 100 units of dt reach full opacity and move to state 2; the flash
    // rises four times faster, in 25 units.
    Alpha += alpha_speed * dt;
    if (Alpha >= 1) Alpha = 1, state = 2;
  } else if (state == 3) {
    white_alpha += alpha_speed * 4 * dt;
    if (white_alpha >= 1) white_alpha = 1, state = 4;
  }
  // b. the hint blinks while the player hesitates
  if (width == 600 && width_time + 3000 < G_Now && click_time + 5000 < G_Now && clicks < 3) {
    if (text_state == 0 || text_state == 4) text_state = 1;
  } else if (text_state == 1 || text_state == 2) {
    text_state = 3;
  }
  // States 1 and 2 fade in and out in turn at 0.02 per dt, 50 units each way. State 3 fades to 0
  // and parks in state 4, which a new blink restarts.
  switch (text_state) {
    case 1:
      text_alpha += 0.02f * dt;
      if (text_alpha >= 1) text_alpha = 1, text_state = 2;
      break;
    case 2:
      text_alpha -= 0.02f * dt;
      if (text_alpha <= 0) text_alpha = 0, text_state = 1;
      break;
    case 3:
      text_alpha -= 0.02f * dt;
      if (text_alpha <= 0) text_alpha = 0, text_state = 4;
      break;
    default: break;
  }
  // c. the band opens
  if (width < 600 && width_time + 2000 < G_Now) {
    width += width_speed * dt;
    if (width >= 600) width = 600, width_time = G_Now;
  }
  // d. physics
  if (Physics) Physics->Update(dt);
  // e. clicks
  if (clicked && clicks <= 3 && width == 600) {
    // A click counts only if it is the first or comes more than 2000 ms after the last counted
    // one; a sooner click only gives a small shake and a click sound.
    if (clicks == 0 || G_Now > click_time + 2000) {
      PlaySound("SOUND_COMICS_CLICK");
      ++clicks;
      click_time = G_Now;
      // Spawns a box 40 px above the canvas, with the stone image. Its scale multiplies the 1.2
      // from Load, so 0.1 gives 0.12 of the box file. It returns null if the box does not load,
      // and Draw skips null stones.
      auto stone = [&](float x, float scale, float mx, float my) {
        auto s = TComicsBlock::Create(x, -40, Physics.get(), Open("data/world/box.xml"));
        if (!s) return s;
        s->Image = Img("IMAGE_COMICS_STONE_01");
        s->Group->Scale(scale);
        s->Move(mx, my);
        return s;
      };
      switch (clicks) {
        case 1:
          Stone01 = stone(10, 0.1f, 1, 0);
          Stone02 = stone(260, 0.15f, -1, -6);
          if (Brownie) Brownie->Move(-5, -2);
          Shake(10, 0.5f);
          PlaySound("SOUND_COMICS_STONE_01");
          break;
        case 2:
          Stone03 = stone(732, 0.12f, -0.5f, 0);
          if (Brownie) Brownie->Move(-5, -2);
          Shake(10, 0.5f);
          PlaySound("SOUND_COMICS_STONE_02");
          break;
        case 3:
          if (Brownie) Brownie->Move(-7, -2);
          Shake(10, 0.5f);
          // Kept at least 1, because a zero Time means "no third click" in BrownieLanded and
          // ReadyToFlash.
          Time = std::max(G_Now, 1);
          break;
        default: break;
      }
    } else {
      Shake(3, 0.5f);
      PlaySound("SOUND_COMICS_CLICK");
    }
  }
}

// Saves the viewport, origin, alpha and blend, and restores them at the end; colour, scale and
// rotation are set but not restored.
void TComicsLevel::Draw() {
  int vx, vy, vw, vh;
  GetViewport(vx, vy, vw, vh);
  float ox, oy;
  GetOrigin(ox, oy);
  float a0 = GetAlpha();
  int blend = GetBlend();
  // An 800 px wide band of height `width` centred on G_VirtualCentreY: at width 460 it spans from
  // 230 above the centre to 230 below it.
  SetViewport(G_CanvasOffsetX, int(G_VirtualCentreY - width / 2), 800, int(width));
  SetAlpha(Alpha);
  SetColor(255, 255, 255);
  SetScale(1, 1);
  SetRotation(0);
  if (Back) {
    DrawImage(Back, float(G_VirtualCentreX), float(G_VirtualCentreY));
  } else {
    // Without a background image, a flat colour fills the canvas.
    SetColor(140, 200, 240);
    DrawRect(float(G_CanvasOffsetX), 0, 800, 600);
    SetColor(255, 255, 255);
  }
  // Redrice, Ello and Brownie are drawn first, with the stones on top.
  for (auto* b : {&Redrice, &Ello, &Brownie, &Stone01, &Stone02, &Stone03})
    if (*b) (*b)->Draw();
  // The flash widens the viewport to the whole virtual screen and adds white with the LIGHT blend.
  if (white_alpha != 0) {
    SetBlend(LIGHT);
    SetAlpha(white_alpha);
    SetColor(255, 255, 255);
    SetViewport(0, 0, G_VirtualWidth, G_VirtualHeight);
    DrawRect(0, 0, float(G_VirtualWidth), float(G_VirtualHeight));
  }
  // The hint is drawn over the whole screen, 40 px above its bottom edge.
  if (text_alpha > 0 && !HintText.empty()) {
    SetViewport(0, 0, G_VirtualWidth, G_VirtualHeight);
    SetBlend(ALPHA);
    SetAlpha(text_alpha);
    SetColor(255, 255, 255);
    TBMFontRef font = G_ResManager ? G_ResManager->GetBMFont("FONT_COMICS") : nullptr;
    if (font) font->DrawText(HintText, float(G_VirtualCentreX), float(G_VirtualHeight - 40), true, false);
  }
  SetBlend(blend);
  SetAlpha(a0);
  SetOrigin(ox, oy);
  SetViewport(vx, vy, vw, vh);
}

}  // namespace velmora
