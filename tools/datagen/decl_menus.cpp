// Main menu, profiles, world map, level select, level complete, scores,
// game over and credits.
#include <cmath>

#include "decl_util.h"

namespace velmora::datagen {

namespace {

void PaintIsland(cairo_t* cr, int, int w, int h, bool snow, bool open, bool back) {
  double cx = w / 2.0, cy = h * 0.45;
  // Rocky underside.
  cairo_move_to(cr, w * 0.08, cy);
  cairo_curve_to(cr, w * 0.2, h * 0.95, w * 0.45, h * 1.0, cx, h * 0.98);
  cairo_curve_to(cr, w * 0.6, h * 0.95, w * 0.85, h * 0.8, w * 0.92, cy);
  cairo_close_path(cr);
  ShadedFill(cr, snow ? Hex(0x7F95A8) : pal::kCliff, 0, cy, w, h - cy, 2.5);
  // Top surface.
  Ellipse(cr, cx, cy, w * 0.43, h * 0.2);
  ShadedFill(cr, snow ? pal::kSnow : pal::kSand, 0, cy - h * 0.2, w, h * 0.4, 2.5);
  if (back) return;
  Rng rng(snow ? 5 : 7);
  for (int i = 0; i < 5; ++i) {
    double x = cx + rng.Uniform(-w * 0.3, w * 0.3), y = cy + rng.Uniform(-h * 0.08, h * 0.06);
    if (snow) {
      cairo_move_to(cr, x, y - 26);
      cairo_line_to(cr, x + 10, y);
      cairo_line_to(cr, x - 10, y);
      cairo_close_path(cr);
      ShadedFill(cr, pal::kPine, x - 10, y - 26, 20, 26, 1.5);
    } else {
      Ellipse(cr, x, y - 14, 12, 6);
      ShadedFill(cr, Hex(0x4FA53A), x - 12, y - 20, 24, 12, 1.5);
      cairo_rectangle(cr, x - 1.5, y - 12, 3, 12);
      SetColor(cr, Hex(0x9A6B3A));
      cairo_fill(cr);
    }
  }
  // A hut or two.
  for (int i = 0; i < 2; ++i) {
    double x = cx - 30 + i * 50, y = cy - 6 + i * 4;
    if (snow) {
      cairo_arc(cr, x, y, 14, M_PI, 2 * M_PI);
      cairo_close_path(cr);
      ShadedFill(cr, pal::kSnow, x - 14, y - 14, 28, 14, 1.5);
    } else {
      RoundRect(cr, x - 12, y - 14, 24, 16, 4);
      ShadedFill(cr, Hex(0xD9A066), x - 12, y - 14, 24, 16, 1.5);
    }
  }
  if (snow && !open) {
    // Locked: a chain of ice around the island.
    Ellipse(cr, cx, cy, w * 0.4, h * 0.16);
    cairo_set_source_rgba(cr, 0.65, 0.85, 1, 0.75);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  }
}

void PaintScroll(cairo_t* cr, int frame, int w, int h) {
  // An unrolling parchment: frame 0 closed, last frame fully open.
  double t = frame / 7.0, pw = 16 + (w - 40) * t;
  double x0 = w / 2.0 - pw / 2, x1 = w / 2.0 + pw / 2;
  cairo_rectangle(cr, x0, 8, pw, h - 16);
  ShadedFill(cr, pal::kParchment, x0, 8, pw, h - 16, 1.5);
  for (double x : {x0, x1}) {
    RoundRect(cr, x - 7, 2, 14, h - 4, 7);
    ShadedFill(cr, pal::kParchmentDark, x - 7, 2, 14, h - 4, 1.8);
  }
}

void PaintMenuLayer(cairo_t* cr, int, int w, int h) {
  // The main menu scene: hills and a village clearing; the sky is left clear.
  DrawLandscape(cr, w, h, Island::Desert, 71, false);
  // A few huts of the village in the clearing, and a path between them.
  cairo_move_to(cr, 330, h);
  cairo_curve_to(cr, 360, 520, 420, 480, 470, 450);
  cairo_line_to(cr, 520, 450);
  cairo_curve_to(cr, 480, 490, 460, 540, 470, h);
  cairo_close_path(cr);
  ShadedFill(cr, Hex(0xE6C48A), 330, 450, 190, 150, 0);
  struct Spot { int kind; double x, y, s; };
  for (auto sp : {Spot{0, 120, 360, 130}, {3, 560, 350, 150}, {1, 250, 400, 110}, {2, 660, 420, 120}}) {
    cairo_save(cr);
    cairo_translate(cr, sp.x - sp.s / 2, sp.y);
    HutPainter(sp.kind, false)(cr, 0, int(sp.s), int(sp.s));
    cairo_restore(cr);
  }
  // Wooden frame posts at both sides where the ropes hang from.
  for (double x : {30.0, w - 70.0}) {
    DrawWoodRect(cr, x, 0, 40, h, 10, pal::kWood);
  }
  DrawWoodRect(cr, -10, -10, w + 20, 46, 8, pal::kWood);
}

void PaintLogo(cairo_t* cr, int, int w, int h) {
  DrawPlank(cr, 10, 10, w - 20, h - 20, "", kNormal);
  TextStyle st = Style(Face::Display, 96, pal::kHighlight);
  st.outline = Hex(0x5E3B1A);
  st.outline_width = 6;
  st.shadow = 4;
  DrawText(cr, FitText(st, "Velmora", w - 80), "Velmora", w / 2.0, h / 2.0 + 2);
}

void PaintMenuEye(cairo_t* cr, int frame, int w, int h) {
  // A creature peeking from the corner, blinking once (played once).
  CreatureLook l;
  l.fill = pal::kBlock[6];
  l.mark = 6;
  static const int eyes[8] = {0, 2, 2, 6, 0, 4, 4, 0};
  DrawCreature(cr, l, eyes[frame % 8], 0, 0, w, h);
}

Painter LabelPainter(const std::string& text, double size = 30) {
  return CaptionPainter(text, Style(Face::Display, size));
}

}  // namespace

void DeclareMenus(Manifest& m) {
  const std::string M = "Menu", P = "Map";
  const std::string mm = "data/img/gui/main_menu/", map = "data/img/map/", lv = "data/img/level_select/",
                    sc = "data/img/scores/";

  // Main menu.
  m.Image("IMAGE_MAINMENU_LAYER", M, mm + "layer.jpg", 800, 600).Masked().Paint(PaintMenuLayer);
  m.Image("IMAGE_MAINMENU_LIGHT", M, mm + "light.png", 320, 240).Paint(GlowPainter(Hex(0xFFE7A0), 1.0, 0.9));
  m.Image("IMAGE_MAINMENU_ROPE", M, mm + "rope.png", 64, 8).Paint([](cairo_t* cr, int, int w, int h) {
    DrawRope(cr, -4, h / 2.0, w + 4, h / 2.0, h - 2);
  });
  m.Image("IMAGE_MAINMENU_BON", M, mm + "bon.png", 24, 24).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    Ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 2, h / 2.0 - 2);
    ShadedFillRound(cr, Hex(0xD2A866), w / 2.0, h / 2.0, w / 2.0 - 2, 2);
  });
  m.Image("IMAGE_MAINMENU_LOGO", M, mm + "logo.png", 440, 170).Paint(PaintLogo);
  m.Image("IMAGE_MAINMENU_LOGO_ROPE", M, mm + "logo_rope.png", 64, 8).Paint([](cairo_t* cr, int, int w, int h) {
    DrawRope(cr, -4, h / 2.0, w + 4, h / 2.0, h - 2);
  });
  m.Image("IMAGE_MAINMENU_ZEPPELIN", M, mm + "zeppelin.png", 200, 125)
      .Paint([](cairo_t* cr, int, int w, int h) { DrawAirship(cr, w, h); });
  for (auto [id, cap] : {std::pair{"START", "Play"}, {"OPTIONS", "Options"}, {"SCORES", "Scores"}, {"QUIT", "Quit"}})
    m.Image(std::string("IMAGE_MAINMENU_BUTTON_") + id, M, mm + "button_" + Lower(id) + ".png", 220, 80).Strip(3)
        .Paint(ButtonPainter(cap));
  m.Image("IMAGE_MAINMENU_EYE", M, mm + "eye.png", 64, 64).Strip(8, 90).Paint(PaintMenuEye);
  m.Image("IMAGE_GUI_DIALOG_REDRICE_BIG", M, mm + "redrice_big.png", 120, 120).Strip(10, 100)
      .Paint([](cairo_t* cr, int f, int w, int h) {
        // 0-4 hop squash, 5 idle, 6-7 talking faces, 8 look up, 9 blink.
        CreatureLook l = CharacterLook(Character::Redrice);
        static const double squash[10] = {0.3, 0.15, 0, -0.1, 0, 0, 0, 0, 0, 0};
        static const int eyes[10] = {0, 0, 0, 0, 0, 0, 4, 2, 1, 6};
        static const int mouth[10] = {4, 4, 4, 4, 4, 0, 1, 4, 0, 0};
        l.squash = squash[f];
        l.mouth = mouth[f];
        DrawCreature(cr, l, eyes[f], 0, 0, w, h);
      });
  m.Image("IMAGE_MAINMENU_MODE_FRAME", M, mm + "mode_frame.png", 260, 220).Paint(PanelPainter());
  for (auto [id, cap] : {std::pair{"NORMAL", "Normal"}, {"RELAXED", "Relaxed"}, {"LEVEL", "Choose level"}})
    m.Image(std::string("IMAGE_MAINMENU_BUTTON_") + id, M, mm + "button_" + Lower(id) + ".png", 200, 46).Strip(3)
        .Paint(ButtonPainter(cap));
  m.Image("IMAGE_MAINMENU_USER_FRAME", M, mm + "user_frame.png", 320, 330).Paint(PanelPainter("Players"));
  m.Image("IMAGE_MAINMENU_SELECTOR", M, mm + "selector.png", 214, 28).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    RoundRect(cr, 1, 1, w - 2, h - 2, h / 2.0 - 1);
    cairo_set_source_rgba(cr, 1, 0.83, 0.3, 0.55);
    cairo_fill_preserve(cr);
    SetColor(cr, pal::kWood);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  });
  m.Image("IMAGE_MAINMENU_BUTTON_NEW", M, mm + "button_new.png", 110, 40).Strip(3).Paint(ButtonPainter("New"));
  m.Image("IMAGE_MAINMENU_BUTTON_DELETE", M, mm + "button_delete.png", 110, 40).Strip(3).Paint(ButtonPainter("Delete"));
  m.Image("IMAGE_MAINMENU_ARROW_UP", M, mm + "arrow_up.png", 40, 40).Strip(3).Paint(RoundButtonPainter(Glyph::Up));
  m.Image("IMAGE_MAINMENU_ARROW_DOWN", M, mm + "arrow_down.png", 40, 40).Strip(3).Paint(RoundButtonPainter(Glyph::Down));

  // World map.
  m.Image("IMAGE_NIGHT_SKY", P, map + "night_sky.png", 256, 256).Paint([](cairo_t* cr, int, int w, int h) {
    Rng rng(99);
    for (int i = 0; i < 70; ++i) {
      double x = rng.Uniform(0, w), y = rng.Uniform(0, h), r = rng.Uniform(0.6, 1.8);
      if (r > 1.5) {
        Star(cr, x, y, r * 2.2, r * 0.5, 4);
      } else {
        Ellipse(cr, x, y, r, r);
      }
      cairo_set_source_rgba(cr, 1, 1, 0.9, rng.Uniform(0.5, 1));
      cairo_fill(cr);
    }
  });
  m.Image("IMAGE_MAP_ISLAND1", P, map + "island1.png", 360, 260).Mid()
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintIsland(cr, f, w, h, false, true, false); });
  m.Image("IMAGE_MAP_ISLAND2", P, map + "island2.png", 340, 250).Mid()
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintIsland(cr, f, w, h, true, false, false); });
  m.Image("IMAGE_MAP_ISLAND2_OPEN", P, map + "island2_open.png", 340, 250).Mid()
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintIsland(cr, f, w, h, true, true, false); });
  m.Image("IMAGE_MAP_BACK_ISLAND1", P, map + "back_island1.png", 160, 110).Mid()
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintIsland(cr, f, w, h, false, true, true); });
  m.Image("IMAGE_MAP_BACK_ISLAND2", P, map + "back_island2.png", 140, 100).Mid()
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintIsland(cr, f, w, h, true, true, true); });
  m.Image("IMAGE_MAP_SCROLL", P, map + "scroll.png", 220, 56).Strip(8, 60).Mid().Paint(PaintScroll);
  m.Image("IMAGE_MAP_YELLOWROCKS", P, map + "yellowrocks.png", 190, 40).Mid()
      .Paint(CaptionPainter("Yellow Rocks", Style(Face::Display, 26, pal::kInk)));
  m.Image("IMAGE_MAP_SNOWBALL", P, map + "snowball.png", 190, 40).Mid()
      .Paint(CaptionPainter("Snowball", Style(Face::Display, 26, pal::kInk)));
  m.Image("IMAGE_COMPLETED", P, map + "completed.png", 130, 130).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    DrawStarShape(cr, w / 2.0, h / 2.0, w * 0.45, pal::kGold);
    DrawGlyph(cr, Glyph::Check, w / 2.0, h / 2.0 + 4, w * 0.16, pal::kBlock[1]);
  });
  m.Image("IMAGE_MAP_BACK", P, map + "back.png", 480, 106).Paint(PanelPainter("", 12));
  for (auto [id, cap] : {std::pair{"CONTINUE", "Continue"}, {"NEWGAME", "New game"}, {"MAINMENU", "Main menu"}})
    m.Image(std::string("IMAGE_MAP_BT_") + id, P, map + "bt_" + Lower(id) + ".png", 150, 46).Strip(3).Paint(ButtonPainter(cap));

  // Level select.
  m.Image("IMAGE_LEVEL_BACK", P, lv + "back.jpg", 800, 600).Jpeg().Paint([](cairo_t* cr, int, int w, int h) {
    DrawLandscape(cr, w, h, Island::Desert, 81, true);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source_rgba(cr, 0.23, 0.14, 0.07, 0.35);
    cairo_fill(cr);
  });
  m.Image("IMAGE_LEVEL_FRAME", P, lv + "frame.png", 380, 230).Paint(PanelPainter());
  m.Image("IMAGE_LEVEL_LOCKED", P, lv + "locked.png", 160, 160).Paint([](cairo_t* cr, int, int w, int h) {
    RoundRect(cr, 2, 2, w - 4, h - 4, 16);
    cairo_set_source_rgba(cr, 0.15, 0.1, 0.08, 0.6);
    cairo_fill(cr);
    double s = 26, cx = w / 2.0, cy = h / 2.0 + 8;
    cairo_arc(cr, cx, cy - s * 0.4, s * 0.7, M_PI, 2 * M_PI);
    SetColor(cr, Hex(0x8A8478));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    RoundRect(cr, cx - s, cy - s * 0.4, 2 * s, 1.6 * s, 6);
    ShadedFill(cr, pal::kGold, cx - s, cy - s * 0.4, 2 * s, 1.6 * s, 2.5);
  });
  m.Image("IMAGE_LEVEL_BORDER", P, lv + "border.png", 180, 180).Paint([](cairo_t* cr, int, int w, int h) {
    RoundRect(cr, 4, 4, w - 8, h - 8, 18);
    cairo_rectangle(cr, 12, 12, w - 24, h - 24);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    ShadedFill(cr, pal::kWood, 4, 4, w - 8, h - 8, 2.5);
  });
  m.Image("IMAGE_LEVEL_SELECTOR", P, lv + "selector.png", 180, 180).Paint([](cairo_t* cr, int, int w, int h) {
    RoundRect(cr, 3, 3, w - 6, h - 6, 18);
    cairo_set_source_rgba(cr, 1, 0.83, 0.3, 0.9);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  });
  for (auto [id, cap] : {std::pair{"PLAY", "Play"}, {"RANDOM", "Random"}, {"BACK", "Back"}, {"RETRY", "Retry"},
                         {"SKIP", "Skip"}})
    m.Image(std::string("IMAGE_BUTTON_") + id, P, lv + "button_" + Lower(id) + ".png", 130, 46).Strip(3).Paint(ButtonPainter(cap));
  m.Image("IMAGE_BUTTON_PLAY_LOCKED", P, lv + "button_play_locked.png", 130, 46).Paint(ButtonPainter("Play", kLocked));
  m.Image("IMAGE_BUTTON_RANDOM_LOCKED", P, lv + "button_random_locked.png", 130, 46).Paint(ButtonPainter("Random", kLocked));

  // Level complete, scores, game over.
  m.Image("IMAGE_COMPLETE_FRAME", P, sc + "complete_frame.png", 330, 450).Paint(PanelPainter("Well done!"));
  m.Image("IMAGE_SCORES_FRAME", P, sc + "scores_frame.png", 330, 450).Paint(PanelPainter());
  m.Image("IMAGE_SCORES_NORMAL", P, sc + "scores_normal.png", 200, 40).Mid().Paint(LabelPainter("Normal", 30));
  m.Image("IMAGE_SCORES_RELAXED", P, sc + "scores_relaxed.png", 200, 40).Mid().Paint(LabelPainter("Relaxed", 30));
  for (auto [id, cap] : {std::pair{"SCORE", "Score"}, {"COMBOS", "Combos"}, {"MAX_COMBO", "Max combo"},
                         {"ORBICS", "Orbs"}, {"TIME_BONUS", "Time bonus"}, {"TOTAL_SCORE", "Total"}})
    m.Image(std::string("IMAGE_") + id, P, sc + Lower(id) + ".png", 120, 30).Mid()
        .Paint(CaptionPainter(cap, Style(Face::Display, 22, pal::kInk)));
  m.Image("IMAGE_COINS", P, sc + "coins.png", 36, 36).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    DrawCoin(cr, w * 0.4, h * 0.55, w * 0.32);
    DrawCoin(cr, w * 0.6, h * 0.42, w * 0.32);
  });
  m.Image("IMAGE_NO", P, sc + "no.png", 90, 30).Paint(CaptionPainter("none", Style(Face::Display, 22, Hex(0xC0453A))));
  m.Image("IMAGE_STAR", P, sc + "star.png", 40, 40).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    DrawStarShape(cr, w / 2.0, h / 2.0 + 1, w / 2.0 - 2, pal::kGold);
  });
  m.Image("IMAGE_CLOCK", P, sc + "clock.png", 56, 58).Paint([](cairo_t* cr, int, int w, int h) {
    double cx = w / 2.0, cy = h / 2.0 + 1, r = 25;
    Ellipse(cr, cx, cy, r, r);
    ShadedFillRound(cr, pal::kGold, cx, cy, r, 2);
    Ellipse(cr, cx, cy, r * 0.8, r * 0.8);
    ShadedFillRound(cr, Hex(0xFFF8E6), cx, cy, r * 0.8, 1.2);
  });
  m.Image("IMAGE_GAMEOVER", P, sc + "gameover.jpg", 800, 600).Jpeg().Paint([](cairo_t* cr, int, int w, int h) {
    DrawLandscape(cr, w, h, Island::DesertEvil, 91, true);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.15, 0.4);
    cairo_fill(cr);
  });
  m.Image("IMAGE_GAMEOVER_TEXT_01", P, sc + "gameover_text_01.png", 520, 120).Mid()
      .Paint(CaptionPainter("Game over", Style(Face::Display, 90, pal::kGlow)));
  for (int i = 1; i <= 3; ++i)
    m.Image("IMAGE_SKIP" + std::to_string(i), P, sc + "skip" + std::to_string(i) + ".png", 220, 34)
        .Paint(CaptionPainter(std::to_string(i) + (i == 1 ? " skip left" : " skips left"), Style(Face::Comic, 22)));

  // Credits.
  m.Image("IMAGE_CREDITS_BACK_01", P, "data/img/credits/back_01.jpg", 800, 500).Mid().Jpeg()
      .Paint([](cairo_t* cr, int, int w, int h) { DrawLandscape(cr, w, h, Island::Desert, 101, true); });
  m.Image("IMAGE_CREDITS_BACK_02", P, "data/img/credits/back_02.jpg", 800, 500).Mid().Jpeg()
      .Paint([](cairo_t* cr, int, int w, int h) { DrawLandscape(cr, w, h, Island::Snow, 103, true); });
  // The credits picture itself: decl_credits.cpp.
}

}  // namespace velmora::datagen
