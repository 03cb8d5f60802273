/*
 * Draws and animates the frame around the playing field. TSwing runs two seesaw characters as a
 * tiny jump simulation, and TInGameInterface loads the panel, clock, gear and counter pictures,
 * steps everything in Update and paints it in Draw, one numbered layer per call. Load must run
 * before Draw for any picture to appear; each picture may be null and each draw step skips it or
 * falls back. Update rolls the point and coin counters toward G_Player's values, while gears and
 * swing follow G_Game's pause and over flags.
 */
#include "game/ingame_interface.h"

#include <algorithm>
#include <cmath>

#include "content/bm_font.h"
#include "content/res_manager.h"
#include "content/text_tables.h"
#include "effects/cloud.h"
#include "effects/count.h"
#include "effects/emitter.h"
#include "effects/flash.h"
#include "effects/light.h"
#include "game/block.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/player.h"
#include "game/red_line.h"
#include "game/world.h"
#include "platform/color.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/random.h"
#include "shell/globals.h"

namespace velmora {

namespace {

// Null when no resource manager exists, which is why every picture field below may be null.
TImageRef Img(const std::string& id) { return G_ResManager ? G_ResManager->GetImage(id) : nullptr; }

// Sets blend, colour, alpha, rotation and scale back, so each drawing starts from the same state
// whatever the previous draw left.
void Plain() {
  SetBlend(ALPHA);
  SetColor(255, 255, 255);
  SetAlpha(1);
  SetRotation(0);
  SetScale(1, 1);
}

// Text with a dark shadow, centred on x.
void ShadowText(const TBMFontRef& font, const std::string& s, float cx, float y, float scale) {
  if (!font) return;
  TGraphicsStateGuard guard;
  // Width is measured unscaled and multiplied by scale so the centring matches the scaled text;
  // e.g. 100 pixels at 0.8 starts 40 left of cx. The shadow goes first, two pixels down-right,
  // then the text over it.
  float w = float(font->TextWidth(s)) * scale;
  SetScale(scale, scale);
  SetColor(20, 12, 6);
  SetAlpha(0.7f);
  font->DrawString(s, cx - w / 2 + 2, y + 2);
  SetColor(255, 236, 170);
  SetAlpha(1);
  font->DrawString(s, cx - w / 2, y);
}

std::string TableTextOr(int n, const char* fallback) {
  const std::string& s = TableText(G_StringDat, n);
  // An empty table entry falls back to the given literal, so the labels do not draw blank.
  return s.empty() ? std::string(fallback) : s;
}

// Where the pieces sit on the 800 x 600 canvas (the art's own places).
constexpr float kSwingCX = 60, kSwingTop = 4;
constexpr float kPointsY = 336, kMoneyY = 466;
constexpr float kGearsX = 60, kGearsY = 566;
constexpr float kRightGearsX = 734, kRightGearsY = 120;

}  // namespace

// ---------------------------------------------------------------- TSwing --

TSwing::TSwing() {
  // The characters stand at -48 and 48 on the board, whose ends move between -10 and 10; Draw
  // places them at 0.75 of that, at -36 and 36.
  lx = -48;
  rx = 48;
  miny = -10;
  maxy = 10;
  def_jump_impulse = 5.2f;
  def_g_force = 0.32f;
  c1_g_force = c2_g_force = def_g_force;
  c1_scale = c2_scale = 0.62f;
}

void TSwing::Start(float f) {
  // Only the first character gets an upward speed; the second starts on the board and is thrown up
  // when the first lands. With f = 1, c1 leaves at 5.2 and loses 0.32 of speed per unit of dt.
  state = 1;
  c1_jump_impulse = def_jump_impulse * f;
  c2_jump_impulse = 0;
  c1_jump_state = 1;
  c2_jump_state = 0;
}

void TSwing::Stop() { state = 0; }

float TSwing::Tilt() const { return std::clamp((ry - ly) * 1.2f, -14.0f, 14.0f); }

void TSwing::Update(float dt) {
  // A non-finite or negative dt counts as no time, and dt above 4 is capped, so one long stall
  // cannot throw a character through a huge step.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  dt = std::min(dt, 4.0f);
  const int now = G_Now;
  // Each character: on the board (state 0) or in the air (state 1). A
  // landing tilts the board and throws the other one up.
  auto step = [&](float& h, float& v, int& st, float g, float& board, float& other, int& otherState,
                  float& otherV) {
    // Height moves by the old speed, then gravity lowers the speed. Example: h = 0, v = 5.2, dt =
    // 1 gives h = 5.2 and v = 4.88.
    if (st == 1) {
      h += v * dt;
      v -= g * dt;
      if (h <= 0) {
        h = 0;
        st = 0;
        // On landing this end of the board goes to maxy (10) and the other end to miny (-10); the
        // easing below then pulls both back toward 0.
        board = float(maxy);
        other = float(miny);
        // Only while bouncing and only if the partner rests: it is thrown with 0.85 to 1.15 times
        // the default impulse, 4.42 to 5.98 for 5.2. After Stop, characters that land stay down.
        if (state == 1 && otherState == 0) {
          otherState = 1;
          otherV = def_jump_impulse * (0.85f + 0.3f * float(Rand(0, 100)) / 100.0f);
        }
      }
    }
  };
  // c1 is stepped before c2, so when c1 lands, c2's launch speed is already set and c2 rises in
  // this same frame.
  step(c1_jump_h, c1_jump_impulse, c1_jump_state, c1_g_force, ly, ry, c2_jump_state, c2_jump_impulse);
  step(c2_jump_h, c2_jump_impulse, c2_jump_state, c2_g_force, ry, ly, c1_jump_state, c1_jump_impulse);
  // The board eases back to level.
  ly += (0 - ly) * std::min(1.0f, 0.06f * dt);
  ry += (0 - ry) * std::min(1.0f, 0.06f * dt);
  // The stretch grows only with upward speed while airborne and is capped at 1.15; e.g. impulse
  // 5.2 gives 1.104, and a falling character (negative impulse) gives 1.
  c1_jump_scale = 1 + std::min(0.15f, c1_jump_impulse > 0 && c1_jump_state ? 0.02f * c1_jump_impulse : 0.0f);
  c2_jump_scale = 1 + std::min(0.15f, c2_jump_impulse > 0 && c2_jump_state ? 0.02f * c2_jump_impulse : 0.0f);
  // Blinking now and then.
  if (c1_Blink && now - c1_BlinkTime > 140) c1_Blink = 0;
  if (c2_Blink && now - c2_BlinkTime > 140) c2_Blink = 0;
  if (!c1_Blink && Rand(0, 200) == 0) { c1_Blink = 1; c1_BlinkTime = now; }
  if (!c2_Blink && Rand(0, 200) == 0) { c2_Blink = 1; c2_BlinkTime = now; }
}

void TSwing::Draw(float x, float y) {
  TGraphicsStateGuard guard;
  Plain();
  // A compact seesaw in the top slot of the left panel: the beam, two
  // ropes, the tilting board, the two characters on its ends.
  if (Top) DrawImageRect(Top, x - 52, y, 104, 22);
  auto rope = Img("IMAGE_SWING_ROPE");
  auto platform = Img("IMAGE_SWING_PLATFORM");
  // The board's centre is 112 below the top; each rope runs from 12 below the top to its board
  // end, lowered by half that end's offset.
  float boardY = y + 112;
  for (float side : {-1.0f, 1.0f}) {
    float bx = x + side * 40;
    float by = boardY + (side < 0 ? ly : ry) * 0.5f;
    if (rope) DrawImageRect(rope, bx - 2.5f, y + 12, 5, by - (y + 12));
  }
  float tilt = Tilt();
  if (platform) {
    TGraphicsStateGuard g2;
    // The handle is moved to the picture's centre so the tilt turns the platform around its
    // middle.
    platform->SetHandle(platform->Width() / 2.0f, platform->Height() / 2.0f);
    SetRotation(tilt);
    SetScale(0.62f, 0.8f);
    DrawImage(platform, x, boardY + (ly + ry) * 0.25f);
  }
  // Tilt is in degrees; radians are needed to place the characters along the tilted board with cos
  // and sin.
  float rad = tilt * 3.14159265f / 180.0f;
  auto character = [&](const TImageRef& img, const TImageRef& blink, int blinking, float ox, float h, float sc) {
    TImageRef pic = blinking && blink ? blink : img;
    if (!pic) return;
    TGraphicsStateGuard g3;
    float bx = x + ox * std::cos(rad);
    // Each character stands 24 above the board line and rises 0.6 per unit of jump height. Its
    // scale squashes width and height oppositely, e.g. sc 1.1 gives 0.682 wide by 0.558 tall.
    float by = boardY + (ly + ry) * 0.25f + ox * std::sin(rad) - 24 - h * 0.6f;
    SetScale(c1_scale * sc, c1_scale * (2 - sc));
    DrawImage(pic, bx, by);
  };
  character(c1, c1b, c1_Blink, float(lx) * 0.75f, c1_jump_h, c1_jump_scale);
  character(c2, c2b, c2_Blink, float(rx) * 0.75f, c2_jump_h, c2_jump_scale);
}

// ------------------------------------------------------ TInGameInterface --

TInGameInterface::TInGameInterface() { SwingTop = std::make_shared<TSwing>(); }

void TInGameInterface::Load() {
  // The swing is recreated if it was dropped, and every picture is fetched again, so Load can run
  // more than once.
  if (!SwingTop) SwingTop = std::make_shared<TSwing>();
  SwingTop->Top = Img("IMAGE_SWING_TOP");
  SwingTop->c1 = Img("IMAGE_REDRICE");
  SwingTop->c1b = Img("IMAGE_REDRICE_BLINK");
  SwingTop->c2 = Img("IMAGE_ELLO");
  SwingTop->c2b = Img("IMAGE_ELLO_BLINK");
  Gears = TAnimImage::Load2("IMAGE_GEARS");
  RightGears = TAnimImage::Load2("IMAGE_RIGHT_GEARS");
  RightPanelBack = Img("IMAGE_RIGHT_PANEL_BACK");
  LevelScore = Img("IMAGE_LEVELSCORE");
  Rope = Img("IMAGE_SWING_ROPE");
  Body = Img("IMAGE_SWING_BODY");
  Platform = Img("IMAGE_SWING_PLATFORM");
  BigWheel = Img("IMAGE_SWING_BIG_WHEEL");
  Wheel = Img("IMAGE_SWING_WHEEL");
  ClockShadow = TSectorImage::Create(Img("IMAGE_CLOCK_SHADOW"), TVector(float(ClockX), float(ClockY)));
  ClockPip = Img("IMAGE_CLOCK_PIP");
  ClockArrow = Img("IMAGE_CLOCK_ARROW");
  ClockCap = Img("IMAGE_CLOCK_CAP");
  ClockFace = Img("IMAGE_TROLLEY_CLOCK");
  Sky = Img("IMAGE_SKY");
  Thermometer = Img("IMAGE_THERMOMETER");
  ThermometerFill = Img("IMAGE_THERMOMETER_FILL");
  Font = G_ResManager ? G_ResManager->GetBMFont("FONT_POPUP") : nullptr;
  // SetVillage applies the current Island again; the background follows the session's level, or
  // level 1 without a session.
  SetVillage(Island);
  SetBack(G_Game ? G_Game->Level : 1);
  if (!Points) Points = std::make_shared<TCount>();
  if (!Money) Money = std::make_shared<TCount>();
  // Both counters get the same font, centring and speed and are set Drawable = 0; layer 3 of Draw
  // prints their values through ShadowText.
  for (auto* c : {Points.get(), Money.get()}) {
    c->Font = Font;
    c->Centered = 1;
    c->Speed = 12;
    c->Drawable = 0;
  }
  Points->SetPosition(60, int(kPointsY));
  Money->SetPosition(60, int(kMoneyY));
}

void TInGameInterface::SetVillage(int island) {
  // Any island other than 2 counts as 1, and missing snow panels fall back to the default panels.
  Island = island == 2 ? 2 : 1;
  LeftPanel = Img(Island == 2 ? "IMAGE_SNOW_LEFT_PANEL" : "IMAGE_LEFT_PANEL");
  RightPanel = Img(Island == 2 ? "IMAGE_SNOW_RIGHT_PANEL" : "IMAGE_RIGHT_PANEL");
  if (!LeftPanel) LeftPanel = Img("IMAGE_LEFT_PANEL");
  if (!RightPanel) RightPanel = Img("IMAGE_RIGHT_PANEL");
  LeftPanelX = 0;
  LeftPanelY = 0;
  RightPanelX = 668;
  RightPanelY = 0;
}

void TInGameInterface::SetBack(int level) {
  std::string id = TLevel::BackgroundOf(level);
  Back = Img(id);
  if (!Back) Back = Img("IMAGE_BACK");
}

void TInGameInterface::ResetCounters() {
  // Setting both the shown and the target amount makes the counters jump to the player's values
  // with no rolling; without a player both go to 0.
  int pts = G_Player ? G_Player->scores : 0, coins = G_Player ? G_Player->wallet.Coins() : 0;
  if (Points) {
    Points->Ammount = float(pts);
    Points->TargetAmmount = pts;
  }
  if (Money) {
    Money->Ammount = float(coins);
    Money->TargetAmmount = coins;
  }
}

void TInGameInterface::UpdateSwing(float dt) {
  if (!SwingTop) return;
  bool playing = G_Game && !G_Game->Paused && !G_Game->Over;
  // Bouncing starts when play runs and stops on pause or game over; Update is still called, so
  // characters in the air land after Stop.
  if (playing && SwingTop->state == 0) SwingTop->Start(1);
  if (!playing && SwingTop->state == 1) SwingTop->Stop();
  SwingTop->Update(dt);
}

void TInGameInterface::UpdateGears() {
  // The machinery turns while the level runs.
  bool running = G_Game && !G_Game->Paused;
  // AnimSpeed 0 freezes the gear frames while paused.
  if (Gears) Gears->AnimSpeed = running ? 60 : 0;
  if (RightGears) RightGears->AnimSpeed = running ? 60 : 0;
  if (Gears) Gears->Update();
  if (RightGears) RightGears->Update();
  if (running) {
    // The wheels turn a fixed step per call, not per dt. fmod keeps the angles within one turn,
    // e.g. 359 + 1.5 gives 0.5, and w_angle at -359 becomes -1.6.
    bw_angle = std::fmod(bw_angle + 1.5f, 360.0f);
    w_angle = std::fmod(w_angle - 2.6f, 360.0f);
  }
}

void TInGameInterface::Update(float dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  UpdateSwing(dt);
  UpdateGears();
  if (G_Player) {
    if (Points) Points->SetTarget(G_Player->scores);
    if (Money) Money->SetTarget(G_Player->wallet.Coins());
  }
  if (Points) Points->Update(dt);
  // The coins wait while a chest's coin burst flies.
  if (Money) {
    Money->flag = TBlock::CoinBurstUntil != 0 ? 1 : 0;
    Money->Update(dt);
  }
  if (ClockLight) ClockLight->Update(dt);
  // Each emitter steps first; one that dies on this step leaves a flash of random colour, and all
  // dead emitters are removed in the separate loop below.
  Emitters.ForEach([dt](const std::shared_ptr<TEmitter>& e) {
    e->Update(dt);
    if (e->Death) {
      // A finished emitter leaves a coloured glow behind.
      TFlash::CreateFlash(int(e->x), int(e->y), 1.0f, 0.6f, NewColor(Rand(80, 220), Rand(80, 220), Rand(80, 220)), 0.03f, 1);
    }
  });
  for (auto it = Emitters.begin(); it.Valid(); it.Next())
    if (it->Death) Emitters.Remove(it.Value());
  // Clouds drift over the sky.
  int now = G_Now;
  // The first Update only starts the timer, so the first cloud comes after CloudGenSpeed (9000)
  // clock units, not at once.
  if (!CloudInit) {
    CloudInit = 1;
    CloudGenTime = now;
  }
  // No new cloud while TCloud::CountClouds reports 4 or more; each new one starts at x -150, off
  // the left edge, at a height from 30 to 150.
  if (now - CloudGenTime > CloudGenSpeed && TCloud::CountClouds() < 4) {
    CloudGenTime = now;
    auto c = TCloud::Create(-150, float(Rand(30, 150)), 0, 0);
    if (c) {
      c->Drawable = 0;
      // Drift dx starts at 0.25 and scale at 0.5, each plus a small random amount.
      c->dx = 0.25f + float(Rand(0, 20)) / 100.0f;
      c->scale = 0.5f + float(Rand(0, 30)) / 100.0f;
    }
  }
}

void TInGameInterface::SetClockLight(int on) {
  if (!on) {
    ClockLight.reset();
    return;
  }
  // Turning the light on twice keeps the existing one; it sits on the clock's centre.
  if (ClockLight) return;
  ClockLight = TLight::Create();
  ClockLight->Init2(float(ClockX), float(ClockY), NewColor(200, 30, 50), 1.6f, 1);
}

void TInGameInterface::AddEmitter(const std::shared_ptr<TEmitter>& e) {
  if (e) Emitters.AddLast(e);
}

void TInGameInterface::Clear() {
  Emitters.Clear();
  ClockLight.reset();
  // Angle and time go back to 0, so the next level's clock starts empty.
  ClockAngle = 0;
  ClockTime = 0;
}

void TInGameInterface::Draw(int layer) {
  TGraphicsStateGuard guard;
  Plain();
  SetHandle(0, 0);
  // Relaxed mode shows no used time on the clock and no seconds below it.
  const bool relaxed = G_Game && G_Game->GameMode == RELAXED;
  switch (layer) {
    case -2: {
      // Sky tiles, the background, clouds in the sky.
      // The sky shows only where there is no background picture (the
      // backgrounds are opaque; filling the canvas twice costs a software
      // renderer dearly).
      if (Sky && !Back) {
        // The step is at least 1, so a zero-width sky picture cannot stall the loop.
        for (int x = 0; x < 800; x += std::max(1, Sky->Width())) DrawImage(Sky, float(x), 0);
      }
      if (Back) DrawImage(Back, 0, 0);
      else {
        // Without any background a flat colour fills the 800 x 600 canvas.
        SetColor(120, 170, 220);
        DrawRect(0, 0, 800, 600);
        SetColor(255, 255, 255);
      }
      TCloud::DrawClouds(0);
      break;
    }
    case -1: {
      // Machinery behind the stage: the big wheel of the swing and the back
      // of the right panel.
      if (RightPanelBack) DrawImage(RightPanelBack, float(RightPanelX), float(RightPanelY));
      break;
    }
    case 0: {
      if (LeftPanel) DrawImage(LeftPanel, float(LeftPanelX), float(LeftPanelY));
      if (RightPanel) DrawImage(RightPanel, float(RightPanelX), float(RightPanelY));
      break;
    }
    case 1: {
      // Gears and wheels.
      if (Gears && Gears->Image) DrawImage(Gears->Image, kGearsX - 48, kGearsY - 48, Gears->Frame);
      if (RightGears && RightGears->Image)
        DrawImage(RightGears->Image, kRightGearsX - 40, kRightGearsY - 40, RightGears->Frame);
      if (BigWheel) {
        TGraphicsStateGuard g;
        SetRotation(bw_angle);
        SetScale(0.5f, 0.5f);
        DrawImage(BigWheel, kSwingCX - 46, kSwingTop + 10);
      }
      if (Wheel) {
        TGraphicsStateGuard g;
        SetRotation(w_angle);
        SetScale(0.6f, 0.6f);
        DrawImage(Wheel, kSwingCX + 46, kSwingTop + 10);
      }
      // The red line is drawn here, with the front machinery.
      if (G_RedLine) G_RedLine->Draw();
      break;
    }
    case 2: {
      if (SwingTop) SwingTop->Draw(kSwingCX, kSwingTop);
      break;
    }
    case 3: {
      // The clock: face, the used time as a shadowed sector, arrow, pip, cap.
      float cx = float(ClockX), cy = float(ClockY);
      if (ClockFace) DrawImage(ClockFace, cx - ClockFace->Width() / 2.0f, cy - ClockFace->Height() / 2.0f + 2);
      // Example: in normal mode an angle of 400 is clamped to 360 and draws a full sector, and -5
      // draws none.
      float a = relaxed ? 0 : std::clamp(ClockAngle, 0.0f, 360.0f);
      // At angle 0 no sector is drawn at all.
      if (ClockShadow && ClockShadow->image && a > 0) {
        TGraphicsStateGuard g;
        SetColor(40, 20, 60);
        SetAlpha(0.55f);
        ClockShadow->SetPos(TVector(cx, cy));
        ClockShadow->SetDrawSector(0, int(a));
        ClockShadow->Draw();
      }
      if (ClockPip) DrawImage(ClockPip, cx, cy - 20);
      if (ClockArrow) {
        TGraphicsStateGuard g;
        SetRotation(a);
        DrawImage(ClockArrow, cx, cy);
      }
      if (ClockCap) DrawImage(ClockCap, cx, cy);
      if (ClockLight) ClockLight->Draw(0.9f);
      // Negative time shows as 0.
      if (!relaxed) ShadowText(Font, std::to_string(std::max(0, ClockTime)), cx, cy + 30, 0.8f);
      // Counters in the slots of the left panel.
      if (Points) ShadowText(Font, std::to_string(Points->Value()), 60, kPointsY, 1.0f);
      if (Money) ShadowText(Font, std::to_string(Money->Value()), 60, kMoneyY, 1.0f);
      // The labels sit 26 above their counters at 0.7 scale.
      ShadowText(Font, TableTextOr(57, "Score"), 60, kPointsY - 26, 0.7f);
      ShadowText(Font, TableTextOr(58, "Coins:"), 60, kMoneyY - 26, 0.7f);
      for (auto& e : Emitters) e.Draw();
      break;
    }
    default:
      break;
  }
}

}  // namespace velmora
