// Review pictures of the villages: every site in every state (hidden,
// under construction, standing by day, lit at night) at 100 % on its own
// patch of ground, and both whole villages with everything built, by day,
// by night and with the walk graph drawn over.
#include <cmath>
#include <cstdio>
#include <string>

#include "art.h"
#include "manifest.h"
#include "decl_util.h"
#include "village/village.h"

namespace velmora::datagen::village {

namespace {

// Carries what the drawing helpers need for one picture: the manifest for looking up pictures, the
// village being drawn, and the horizontal window. WriteScene fills x0 and w per village;
// WriteSitePage passes zeros, which the helpers it calls never read.
struct Scene {
  const Manifest& m;
  const Village& v;
  double x0;  // village x of the scene picture's left edge
  // Width of the whole-village picture in pixels; its height is always 600, matching the sky
  // gradient in DrawBack.
  int w;
};

// Paints one frame of a picture that may hold several, with the frame's top-left at (x, y). A null
// picture draws nothing, so a missing manifest entry leaves a gap instead of failing.
void DrawPicAt(cairo_t* cr, const Pic* p, double x, double y, double alpha = 1, int frame = 0) {
  if (!p) return;
  cairo_surface_t* s = p->Render();
  int cols = p->Columns();
  // Frames are laid out row by row in Columns() columns: with 4 columns, frame 6 sits in column 2,
  // row 1, so its offset is (2 w, 1 h).
  double fx = (frame % cols) * p->w, fy = (frame / cols) * p->h;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, p->w, p->h);
  cairo_clip(cr);
  // The clip keeps one frame's rectangle, and the surface is shifted left and up by that frame's
  // offset so the chosen frame lands exactly inside it.
  cairo_set_source_surface(cr, s, x - fx, y - fy);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  // The surface returned by Render is released here, once it has been painted.
  cairo_surface_destroy(s);
}

// Sky, backgrounds and the fixed scenery, in village coordinates.
void DrawBack(cairo_t* cr, const Scene& sc, bool night) {
  // The sky gradient runs over y 0 to 600, the full height of the whole-village pictures; the site
  // cells use the same village coordinates, so each cell shows the sky as it is at its site's
  // height.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 600);
  RGB top = night ? pal::kNightTop : (sc.v.snow ? Hex(0x9CCFF0) : pal::kSkyTop);
  RGB low = night ? pal::kNightLow : (sc.v.snow ? Hex(0xE8F4FC) : pal::kSkyLow);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, low.r, low.g, low.b);
  // The sky rectangle spans x -2000 to 3000 and y -100 to 700, wide enough for the snow village's
  // window (x -560 to 1680) and for every shifted site cell.
  cairo_rectangle(cr, -2000, -100, 5000, 800);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Places a picture by its handle: pictures flagged midhandle are centred on the point, the
  // others are offset by their own hx, hy. An id the manifest lacks is skipped.
  auto at = [&](const char* id, double px, double py) {
    const Pic* pic = sc.m.FindPic(id);
    if (!pic) return;
    double hx = pic->midhandle ? pic->w / 2.0 : pic->hx, hy = pic->midhandle ? pic->h / 2.0 : pic->hy;
    DrawPicAt(cr, pic, px - hx, py - hy);
  };
  if (!sc.v.snow) {
    at("IMAGE_VILLAGE_BACK", 259, 0);
  } else {
    at("IMAGE_SNOW_BACK_LEFT", 191, 0);
    at("IMAGE_SNOW_BACK_MIDDLE", 849, 0);
    at("IMAGE_SNOW_BACK_RIGHT", 1733, 0);
  }
}

// Fixed scenery that stands in front of the buildings; only WriteScene draws it, after the sites,
// so it covers them. The site cells leave it out.
void DrawFront(cairo_t* cr, const Scene& sc) {
  if (!sc.v.snow) {
    DrawPicAt(cr, sc.m.FindPic("IMAGE_PORTAL_STONE_03"), 517, 450);
  } else {
    DrawPicAt(cr, sc.m.FindPic("IMAGE_SNOW_BRIDGE"), 733, 307);
    DrawPicAt(cr, sc.m.FindPic("IMAGE_SNOW_GATE_OPENED"), 290, 115);
  }
}

// Draws one layer of one site at its place in village coordinates; PaintSite paints with the
// site's top-left at the origin, hence the translate.
void DrawLayer(cairo_t* cr, const Site& s, bool snow, Layer l, double alpha = 1) {
  // Layers found to have no visible pixels are skipped before any group is pushed.
  if (!HasLayer(s, snow, l)) return;
  cairo_save(cr);
  cairo_translate(cr, s.x, s.y);
  // The additive operator makes windows, lamps and glows brighten what lies under them instead of
  // covering it. It is set before push_group, so it is the operator in force when the group is
  // painted back.
  if (l == Layer::Light || l == Layer::Light2 || l == Layer::Banner) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  // Painting into a group and then painting the group with alpha fades the layer as a whole, e.g.
  // 0.9 for the lights, rather than fading each stroke inside it.
  cairo_push_group(cr);
  PaintSite(cr, s, snow, l);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void Villager(cairo_t* cr, const Manifest& m, double x, double y, int colour) {
  // Seven sprite ids; the colour number is taken modulo 7, so the eighth villager repeats the
  // first one's colour.
  static const char* ids[7] = {"IMAGE_VILLAGE_CREATURE_RED",   "IMAGE_VILLAGE_CREATURE_GREEN",
                               "IMAGE_VILLAGE_CREATURE_BLUE",  "IMAGE_VILLAGE_CREATURE_YELLOW",
                               "IMAGE_VILLAGE_CREATURE_PURPLE", "IMAGE_VILLAGE_CREATURE_BROWN",
                               "IMAGE_VILLAGE_CREATURE_SKY"};
  // Frame 6 of the villager sprite, its top-left 20 px left of and 25 px above the given point.
  DrawPicAt(cr, m.FindPic(ids[colour % 7]), x - 20, y - 25, 1, 6);
}

// Night: a deep blue multiply over what is drawn so far.
void NightTint(cairo_t* cr) {
  // Multiplying by a constant colour darkens every pixel already on the surface, sky included, and
  // leaves whatever is drawn afterwards untouched.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
  cairo_set_source_rgb(cr, 0.32, 0.36, 0.62);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Which sites stand when everything is built: the last of each chain, the
// pavings instead of their roads.
bool StandsAtEnd(const Village& v, const Site& s) {
  // A site is left out as soon as any site names it as parent and has connected unset; a site
  // nobody names as parent always stands. Each call walks the whole site list.
  for (const auto& o : v.sites)
    if (o.parent == s.name && !o.connected) return false;
  return true;
}

// Draws every standing site layer by layer, each pass covering all sites before the next begins,
// so no site's body can cover another site's front parts or shadow. With night set, the tint falls
// between the bodies and the lights.
void DrawSites(cairo_t* cr, const Scene& sc, bool night, const std::function<bool(const Site&)>& stands) {
  for (const auto& s : sc.v.sites)
    if (stands(s)) DrawLayer(cr, s, sc.v.snow, Layer::Main);
  if (night) NightTint(cr);
  for (const auto& s : sc.v.sites)
    if (stands(s)) {
      DrawLayer(cr, s, sc.v.snow, Layer::Banner);
      if (night) DrawLayer(cr, s, sc.v.snow, Layer::Light, 0.9);
    }
  // k numbers the villagers in site order so that neighbouring doors get different colours.
  int k = 0;
  // A door x of 0 marks a site with no door, which gets no villager.
  for (const auto& s : sc.v.sites)
    if (stands(s) && s.door.x != 0) Villager(cr, sc.m, s.door.x + 14, s.door.y + 8, k++);
  // Shadows and front parts go last, over the villagers, so a villager appears to stand between
  // the building and its porch, barrels or fences.
  for (const auto& s : sc.v.sites)
    if (stands(s)) {
      DrawLayer(cr, s, sc.v.snow, Layer::Shadow);
      DrawLayer(cr, s, sc.v.snow, Layer::Over);
      if (night) DrawLayer(cr, s, sc.v.snow, Layer::Light2, 0.9);
    }
}

bool WriteScene(const Manifest& m, const Village& v, const std::string& path, bool night, bool graph) {
  // The window shows village x -260 to 1070 for the desert and -560 to 1680 for the snow island,
  // both 600 px high.
  Scene sc{m, v, v.snow ? -560.0 : -260.0, v.snow ? 2240 : 1330};
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sc.w, 600);
  cairo_t* cr = cairo_create(out);
  // Shifting by -x0 lets everything below draw in village coordinates: for the desert, village x
  // -260 lands on picture x 0.
  cairo_translate(cr, -sc.x0, 0);
  DrawBack(cr, sc, night);
  // This first tint darkens only the backdrop; DrawSites is called with night off, and the second
  // tint then darkens the buildings, so at night the backdrop is tinted twice.
  if (night) NightTint(cr);
  DrawSites(cr, sc, false, [&](const Site& s) { return StandsAtEnd(v, s); });
  if (night) NightTint(cr);
  DrawFront(cr, sc);
  // At night the lit windows, lamp pools and glows of every standing site are added last, over the
  // tinted scene and the fixed scenery, so nothing darkens them afterwards.
  if (night)
    for (const auto& s : v.sites)
      if (StandsAtEnd(v, s)) {
        DrawLayer(cr, s, v.snow, Layer::Light, 0.9);
        DrawLayer(cr, s, v.snow, Layer::Light2, 0.9);
        DrawLayer(cr, s, v.snow, Layer::Banner);
      }
  if (graph) {
    const auto& n = v.graph.nodes;
    cairo_set_line_width(cr, 1.5);
    // Links and camp entries number the nodes from 1, hence the -1 on each index.
    for (auto [a, b] : v.graph.links) {
      cairo_move_to(cr, n[a - 1].x, n[a - 1].y);
      cairo_line_to(cr, n[b - 1].x, n[b - 1].y);
      // A link is drawn white only when neither end node has an owner; otherwise it is blue.
      bool plain = n[a - 1].owner.empty() && n[b - 1].owner.empty();
      cairo_set_source_rgba(cr, plain ? 1 : 0.2, plain ? 1 : 0.4, plain ? 1 : 1, 0.85);
      cairo_stroke(cr);
    }
    TextStyle st = Style(Face::Sans, 9);
    st.outline_width = 1.5;
    st.shadow = 0;
    // Nodes are labelled i + 1 so the numbers match the 1-based link and camp lists.
    for (size_t i = 0; i < n.size(); ++i) {
      bool camp = false;
      for (int c : v.camp) camp = camp || c == int(i + 1);
      cairo_arc(cr, n[i].x, n[i].y, n[i].radius, 0, 2 * M_PI);
      // Colour by priority: a camp node gets the first colour whatever its owner, then unowned
      // nodes, then owners whose name contains "_door", then every other owned node.
      RGB col = camp ? Hex(0xFF8A3A) : n[i].owner.empty() ? Hex(0xFFFFFF)
                : n[i].owner.find("_door") != std::string::npos ? Hex(0x40E060) : Hex(0x4A7AFF);
      SetColor(cr, col, 0.8);
      cairo_fill(cr);
      DrawText(cr, st, std::to_string(i + 1), n[i].x, n[i].y - 12);
    }
    for (auto p : v.anchors) {
      cairo_arc(cr, p.x, p.y, 4, 0, 2 * M_PI);
      cairo_set_source_rgb(cr, 1, 0.1, 0.6);
      cairo_fill(cr);
    }
  }
  // The context is released before the surface is written; the surface itself lives until WritePng
  // has run.
  cairo_destroy(cr);
  bool ok = WritePng(out, path);
  cairo_surface_destroy(out);
  return ok;
}

// One page of the contact sheet: for each site a row of four cells.
bool WriteSitePage(const Manifest& m, const Village& v, size_t first, size_t count, const std::string& path) {
  // Each row is an 18 px label strip above a 236 px cell, and the four columns are the four states
  // in the states array below.
  const int cell_w = 300, cell_h = 236, label_h = 18, cols = 4;
  // Clamps the last page: with 14 sites, first 12 and count 6 give n = 2. first must not exceed
  // the site count, since the subtraction is unsigned; WriteVillageSheets only passes values below
  // it.
  size_t n = std::min(count, v.sites.size() - first);
  // The page is 1200 px wide and 254 px per row, e.g. 1524 px high for six sites.
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cell_w, int(n) * (cell_h + label_h));
  cairo_t* cr = cairo_create(out);
  cairo_set_source_rgb(cr, 0.16, 0.16, 0.2);
  cairo_paint(cr);
  Scene sc{m, v, 0, 0};
  TextStyle st = Style(Face::Sans, 12);
  st.outline_width = 0;
  st.shadow = 0;
  const char* states[4] = {"hidden", "building", "standing", "night"};
  for (size_t i = 0; i < n; ++i) {
    const Site& s = v.sites[first + i];
    for (int state = 0; state < 4; ++state) {
      // Top-left of this state's cell: the column comes from the state, the row from the site.
      double ox = state * cell_w, oy = i * (cell_h + label_h);
      cairo_save(cr);
      // The clip is inset 2 px at the sides and starts below the label strip, so neighbouring
      // cells keep a visible gap and nothing spills into the label.
      cairo_rectangle(cr, ox + 2, oy + label_h, cell_w - 4, cell_h - 2);
      cairo_clip(cr);
      // The site's centre at the cell's centre, at 100 %.
      double vx = s.x + s.w / 2.0, vy = s.y + s.h / 2.0;
      // Worked example: a site at x 400 and 120 wide has its middle at village x 460; in column 1
      // (ox 300) the shift is 300 + 150 - 460 = -10, which puts village x 460 at page x 450, the
      // cell's middle.
      cairo_translate(cr, ox + cell_w / 2.0 - vx, oy + label_h + cell_h / 2.0 - vy);
      // The background is drawn in village coordinates, so each cell shows the real sky and
      // backdrop behind that site; only the night column gets the night sky.
      DrawBack(cr, sc, state == 3);
      if (state == 3) NightTint(cr);
      // The building state shows a progress bar below the site's cx, cy instead of the building:
      // the back picture in full and the front clipped to 60 % of 80 px, i.e. 48 px.
      if (state == 1) {
        // Example of the clamp below: for a site 112 high with cy 56, by starts at s.y + 136; 136
        // + 10 exceeds 112 + 30, so the bar moves up to s.y + 132.
        double bx = s.x + s.cx - 40, by = s.y + s.cy + 80;
        if (by + 10 > s.y + s.h + 30) by = s.y + s.h + 20;  // keep it inside the cell for review
        DrawPicAt(cr, m.FindPic("IMAGE_GUI_BUILD_PROGRESS_BACK"), bx, by);
        cairo_save(cr);
        cairo_rectangle(cr, bx, by, 80 * 0.6, 10);
        cairo_clip(cr);
        DrawPicAt(cr, m.FindPic("IMAGE_GUI_BUILD_PROGRESS_FRONT"), bx, by);
        cairo_restore(cr);
      }
      // Standing and night follow DrawSites' layer order for a single site: body, tint at night,
      // banner, window light, villager, shadow, front parts, front lamps.
      if (state >= 2) {
        DrawLayer(cr, s, v.snow, Layer::Main);
        if (state == 3) NightTint(cr);
        DrawLayer(cr, s, v.snow, Layer::Banner);
        if (state == 3) DrawLayer(cr, s, v.snow, Layer::Light, 0.9);
        // The villager's colour follows the row index, so each row on a page differs; the offset
        // (16, 6) here differs slightly from the whole-village scene's (14, 8).
        if (s.door.x != 0) Villager(cr, m, s.door.x + 16, s.door.y + 6, int(i));
        DrawLayer(cr, s, v.snow, Layer::Shadow);
        DrawLayer(cr, s, v.snow, Layer::Over);
        if (state == 3) DrawLayer(cr, s, v.snow, Layer::Light2, 0.9);
      }
      // Restoring drops the clip and the shift, so the label is placed in page coordinates,
      // centred over its cell.
      cairo_restore(cr);
      std::string label = s.name + " (" + KindName(s.kind) + ") " + states[state];
      DrawText(cr, st, label, ox + cell_w / 2.0, oy + 10);
    }
  }
  cairo_destroy(cr);
  bool ok = WritePng(out, path);
  cairo_surface_destroy(out);
  return ok;
}

}  // namespace

bool WriteVillageSheets(const Manifest& m, const std::string& dir) {
  // Results are combined with &=, so every picture is still attempted after a failure, and the
  // return is false if any one of them failed.
  bool ok = true;
  for (const Village* v : {&Desert(), &Snow()}) {
    std::string name = v->snow ? "snow" : "desert";
    ok &= WriteScene(m, *v, dir + "/" + name + "_day.png", false, false);
    ok &= WriteScene(m, *v, dir + "/" + name + "_night.png", true, false);
    ok &= WriteScene(m, *v, dir + "/" + name + "_graph.png", false, true);
    // Six sites per page, numbered from 1: a village of 14 sites gives pages 1, 2 and 3 holding 6,
    // 6 and 2 sites.
    for (size_t first = 0, page = 1; first < v->sites.size(); first += 6, ++page)
      ok &= WriteSitePage(m, *v, first, 6, dir + "/" + name + "_sites_" + std::to_string(page) + ".png");
  }
  return ok;
}

}  // namespace velmora::datagen::village
