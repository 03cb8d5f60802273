// The intro comic: full pages, the planet, the orbs and the creatures of the
// interactive page (scope "Comics", loaded only while the comic is open).
#include <cmath>

#include "decl_util.h"
#include "story/comics_scene_data.h"

namespace velmora::datagen {

namespace {

void PaintPage(cairo_t* cr, int, int w, int h, int page) {
  // Each page: a scene of the islands' story with its own mood.
  switch (page) {
    case 1:  // the islands at dawn
      DrawLandscape(cr, w, h, Island::Desert, 201, true);
      break;
    case 2: {  // night over the sea
      DrawSky(cr, w, h, pal::kNightTop, pal::kNightLow);
      Rng rng(3);
      for (int i = 0; i < 120; ++i) {
        Ellipse(cr, rng.Uniform(0, w), rng.Uniform(0, h * 0.6), 1.2, 1.2);
        cairo_set_source_rgba(cr, 1, 1, 0.9, rng.Uniform(0.4, 1));
        cairo_fill(cr);
      }
      // The moon and its path on the sea, two islands far away.
      Ellipse(cr, w * 0.72, h * 0.22, 46, 46);
      SetColor(cr, Hex(0xFFF6D8));
      cairo_fill(cr);
      Ellipse(cr, w * 0.74, h * 0.2, 40, 40);
      SetColor(cr, pal::kNightTop);
      cairo_fill(cr);
      cairo_rectangle(cr, 0, h * 0.7, w, h * 0.3);
      SetColor(cr, Hex(0x1E4A6A));
      cairo_fill(cr);
      for (int i = 0; i < 12; ++i) {
        Ellipse(cr, w * 0.7 + (i % 3 - 1) * 14, h * 0.72 + i * 12, 30 - i * 2, 2);
        cairo_set_source_rgba(cr, 1, 0.96, 0.8, 0.5);
        cairo_fill(cr);
      }
      for (auto [ix, iw] : {std::pair{0.2, 120.0}, {0.45, 80.0}}) {
        Ellipse(cr, w * ix, h * 0.7, iw, 26);
        SetColor(cr, Hex(0x16304A));
        cairo_fill(cr);
      }
      break;
    }
    case 3: {  // space behind the planet
      DrawSky(cr, w, h, Hex(0x101838), Hex(0x3E5FA8));
      Rng rng(33);
      for (int i = 0; i < 160; ++i) {
        Ellipse(cr, rng.Uniform(0, w), rng.Uniform(0, h), rng.Uniform(0.6, 1.6), rng.Uniform(0.6, 1.6));
        cairo_set_source_rgba(cr, 1, 1, 0.95, rng.Uniform(0.4, 1));
        cairo_fill(cr);
      }
      break;
    }
    case 4: DrawLandscape(cr, w, h, Island::DesertEvil, 204, true); break;
    case 6: DrawLandscape(cr, w, h, Island::Snow, 206, true); break;
    case 7: DrawLandscape(cr, w, h, Island::SnowEvil, 207, true); break;
    case 9: DrawLandscape(cr, w, h, Island::Desert, 209, true); break;
    case 11: DrawLandscape(cr, w, h, Island::Snow2, 211, true); break;
    default: DrawLandscape(cr, w, h, Island::Desert, 299, true); break;
  }
  // A few creatures in the scene.
  if (page != 3 && page != 2) {
    for (int i = 0; i < 3; ++i) {
      CreatureLook l;
      int c = (page + i * 2) % 7;
      l.fill = pal::kBlock[c];
      l.mark = c;
      l.mouth = page == 4 || page == 7 ? 3 : 4;
      DrawCreature(cr, l, page == 4 || page == 7 ? 5 : (i + page) % 5, w * 0.3 + i * 110, h * 0.66 - (i % 2) * 16, 90, 90);
    }
  }
}

}  // namespace

void DeclareComics(Manifest& m) {
  const std::string C = "Comics", d = "data/img/comics/";
  // The interactive page's world, body and corner files.
  m.File(d + "comics.xml", comics_scene::kWorldXml);
  m.File("data/world/box.xml", comics_scene::kBoxXml);
  m.File(d + "ello.xml", comics_scene::kElloXml);
  m.File(d + "redrice.xml", comics_scene::kRedriceXml);
  m.File(d + "brownie.xml", comics_scene::kBrownieXml);
  for (int page : {1, 2, 3, 4, 6, 7, 9, 11}) {
    char id[32], file[32];
    std::snprintf(id, sizeof id, "IMAGE_COMICS_INTRO_%02d", page);
    std::snprintf(file, sizeof file, "intro_%02d.jpg", page);
    m.Image(id, C, d + file, 800, 600).Mid().Jpeg().Paint([page](cairo_t* cr, int f, int w, int h) { PaintPage(cr, f, w, h, page); });
  }
  m.Image("IMAGE_COMICS_INTRO_09_BACK", C, d + "intro_09_back.jpg", 800, 600).Mid().Jpeg()
      .Paint([](cairo_t* cr, int, int w, int h) { DrawSky(cr, w, h, Hex(0x3E5FA8), Hex(0xFDE9B0)); });
  m.Image("IMAGE_COMICS_INTRO_PLANET", C, d + "planet.png", 300, 300).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    double r = w / 2.0 - 6;
    Ellipse(cr, w / 2.0, h / 2.0, r, r);
    ShadedFillRound(cr, pal::kSea, w / 2.0, h / 2.0, r, 3);
    Rng rng(8);
    for (int i = 0; i < 5; ++i) {
      double a = rng.Uniform(0, 6.28), d = rng.Uniform(0, r * 0.6);
      Ellipse(cr, w / 2.0 + std::cos(a) * d, h / 2.0 + std::sin(a) * d, rng.Uniform(20, 40), rng.Uniform(12, 26));
      ShadedFill(cr, i % 2 ? pal::kSand : pal::kSnow, 0, 0, w, h, 2);
    }
  });
  m.Image("IMAGE_COMICS_ORBICS", C, d + "orbics.png", 200, 200).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    for (int i = 0; i < 7; ++i) {
      double a = i * 2 * M_PI / 7;
      double x = w / 2.0 + std::cos(a) * w * 0.3, y = h / 2.0 + std::sin(a) * h * 0.3;
      Ellipse(cr, x, y, 16, 16);
      ShadedFillRound(cr, pal::kBlock[i], x, y, 16, 2);
    }
  });
  m.Image("IMAGE_COMICS_PARTICLES", C, d + "particles.png", 300, 300).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    Rng rng(12);
    for (int i = 0; i < 40; ++i) {
      double x = rng.Uniform(20, w - 20), y = rng.Uniform(20, h - 20);
      Star(cr, x, y, rng.Uniform(3, 8), 1.5, 4);
      cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.9);
      cairo_fill(cr);
    }
  });
  m.Image("IMAGE_COMICS_REDRICE", C, d + "redrice.png", 128, 128).Paint(CreaturePainter(CharacterLook(Character::Redrice), 0));
  m.Image("IMAGE_COMICS_ELLO", C, d + "ello.png", 128, 128).Paint(CreaturePainter(CharacterLook(Character::Ello), 0));
  m.Image("IMAGE_COMICS_BROWNIE", C, d + "brownie.png", 128, 128).Paint(CreaturePainter(CharacterLook(Character::Brownie), 0));
  m.Image("IMAGE_COMICS_STONE_01", C, d + "stone_01.png", 128, 128).Paint([](cairo_t* cr, int, int w, int h) {
    cairo_move_to(cr, 10, h * 0.55);
    cairo_line_to(cr, w * 0.3, 12);
    cairo_line_to(cr, w * 0.75, 18);
    cairo_line_to(cr, w - 10, h * 0.6);
    cairo_line_to(cr, w * 0.55, h - 10);
    cairo_line_to(cr, w * 0.2, h - 16);
    cairo_close_path(cr);
    ShadedFill(cr, Hex(0x9A8FB8), 0, 0, w, h, 3);
  });
}

}  // namespace velmora::datagen
