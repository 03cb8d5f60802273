// The contact sheet: every picture of the manifest, scaled into a cell with
// its identifier, frame count and size, on one large PNG for review.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "decl_util.h"

namespace velmora::datagen {

namespace {

// Draws the given pictures into one sheet (the caller destroys it).
cairo_surface_t* DrawSheet(const std::vector<const Pic*>& pics, int cell) {
  // Cells are at least 120 px wide, the picture area is 13/20 of that in integer maths, and the
  // extra 40 px hold the two text lines drawn at +14 and +28. With cell 200: pic_h 130 and cell_h
  // 170.
  const int cell_w = std::max(120, cell), pic_h = cell_w * 13 / 20, cell_h = pic_h + 40;
  // Columns are capped so the sheet stays about 2000 px wide: cell 200 gives 10 columns, and a
  // cell wider than 2000 still gets one.
  const int max_cols = std::max(1, 2000 / cell_w);
  int n = int(pics.size());
  // With no pictures, cols and rows fall back to 1, so an empty list still yields one blank cell
  // of background.
  const int cols = std::max(1, std::min(max_cols, n));
  // Rows round up: 23 pictures in 10 columns need 3 rows.
  int rows = std::max(1, (n + cols - 1) / cols);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cell_w, rows * cell_h);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.2, 0.21, 0.24);
  cairo_paint(cr);
  TextStyle st = Style(Face::Sans, 10);
  st.outline_width = 0;
  st.shadow = 0;
  for (int i = 0; i < n; ++i) {
    const Pic& p = *pics[i];
    // Cells fill row by row, left to right.
    double x = (i % cols) * cell_w, y = (i / cols) * cell_h;
    // Checkerboard behind, so transparency shows.
    for (int cy = 0; cy < pic_h; cy += 10)
      for (int cx = 0; cx < cell_w - 8; cx += 10) {
        // The parity of the 10 px square index alternates the two greys.
        bool dark = ((cx + cy) / 10) % 2;
        cairo_set_source_rgb(cr, dark ? 0.55 : 0.65, dark ? 0.55 : 0.65, dark ? 0.58 : 0.68);
        cairo_rectangle(cr, x + 4 + cx, y + 4 + cy, 10, 10);
        cairo_fill(cr);
      }
    // Render hands back a new surface, which is destroyed once it has been painted.
    cairo_surface_t* s = p.Render();
    double sw = p.SheetWidth(), sh = p.SheetHeight();
    // The scale fits the whole strip into the 4 px inset area and is capped at 1, so pictures are
    // shrunk but never enlarged: a 400x100 strip in a 200 px cell gives min(192/400, 130/100, 1) =
    // 0.48.
    double k = std::min({(cell_w - 8) / sw, pic_h / sh, 1.0});
    cairo_save(cr);
    // Clipping keeps the picture out of the label band and the neighbouring cells.
    cairo_rectangle(cr, x + 4, y + 4, cell_w - 8, pic_h);
    cairo_clip(cr);
    // Centres the scaled picture in the inset area; in the example above that leaves (192 - 192) /
    // 2 = 0 px across and (130 - 48) / 2 = 41 px down.
    cairo_translate(cr, x + 4 + (cell_w - 8 - sw * k) / 2, y + 4 + (pic_h - sh * k) / 2);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
    // Pictures without an identifier are labelled with their file path.
    std::string label = p.id.empty() ? p.path : p.id;
    char info[64];
    // The temporary string behind c_str lives until the call ends; a 64x32 picture with 4 frames
    // reads "64x32 x4", and one without frames just "64x32".
    std::snprintf(info, sizeof info, "%dx%d%s", p.w, p.h,
                  p.frames >= 1 ? (" x" + std::to_string(p.frames)).c_str() : "");
    // FitText adapts the style so the label fits 3 px inside each cell edge.
    DrawText(cr, FitText(st, label, cell_w - 6), label, x + cell_w / 2.0, y + pic_h + 14);
    DrawText(cr, st, info, x + cell_w / 2.0, y + pic_h + 28);
  }
  cairo_destroy(cr);
  return sheet;
}

}  // namespace

// An empty filter keeps every picture; otherwise a picture is kept when the filter is a substring
// of its identifier or its path. Declared pictures come before loose ones.
bool WriteContactSheet(const Manifest& m, const std::string& out_png, const std::string& filter, int cell) {
  std::vector<const Pic*> pics;
  for (const auto* list : {&m.pics, &m.loose_pics})
    for (const auto& p : *list)
      if (filter.empty() || p.id.find(filter) != std::string::npos || p.path.find(filter) != std::string::npos)
        pics.push_back(&p);
  cairo_surface_t* sheet = DrawSheet(pics, cell);
  // The sheet is freed whatever the write returned, and the summary is printed even when writing
  // failed.
  bool ok = WritePng(sheet, out_png);
  cairo_surface_destroy(sheet);
  std::printf("contact sheet: %zu pictures -> %s\n", pics.size(), out_png.c_str());
  return ok;
}

// Maps a path to its sheet name: "data/img/<group>/..." gives the group, except gui and levels,
// which split by the next folder ("data/img/gui/menu/a.png" gives "gui_menu"); another
// "data/<dir>/..." gives dir ("data/world/box.xml" gives "world"); anything else, including a file
// directly in data/img/, gives "misc".
std::string SheetGroup(const std::string& path) {
  const std::string img = "data/img/";
  if (path.compare(0, img.size(), img) != 0) {
    if (path.compare(0, 5, "data/") == 0) {
      size_t slash = path.find('/', 5);
      return slash == std::string::npos ? "misc" : path.substr(5, slash - 5);
    }
    return "misc";
  }
  std::string rest = path.substr(img.size());
  size_t slash = rest.find('/');
  if (slash == std::string::npos) return "misc";
  std::string group = rest.substr(0, slash);
  // The interface and the levels are large: one sheet per sub-folder.
  if (group == "gui" || group == "levels") {
    size_t next = rest.find('/', slash + 1);
    if (next != std::string::npos) return group + "_" + rest.substr(slash + 1, next - slash - 1);
  }
  return group;
}

// The map keeps groups sorted by name, so the sheets and the README rows come out in alphabetical
// order.
bool WriteContactSheets(const Manifest& m, const std::string& dir, int cell) {
  std::map<std::string, std::vector<const Pic*>> groups;
  for (const auto* list : {&m.pics, &m.loose_pics})
    for (const auto& p : *list) groups[SheetGroup(p.path)].push_back(&p);
  std::string readme =
      "# The look of Velmora at a glance\n\n"
      "Every picture of the data set, one sheet per group, drawn by the generator:\n"
      "`datagen --contact-sheets docs/art` (run it again after changing the art).\n"
      "Each cell shows the picture (all frames of a strip) scaled down to fit,\n"
      "over a checkerboard where it is transparent, with its identifier (or file)\n"
      "and its size and frame count. The loading screen is shown as the game lays\n"
      "it out in `loading_mock.png`.\n\n"
      "| sheet | pictures |\n|---|---|\n";
  // Asking for the parents of a dummy file inside dir creates dir itself.
  bool ok = MakeParentDirs(dir + "/x");
  for (const auto& [name, pics] : groups) {
    cairo_surface_t* sheet = DrawSheet(pics, cell);
    // ok stays on the right of &&, so every later file is still written after one fails.
    ok = WritePng(sheet, dir + "/" + name + ".png") && ok;
    cairo_surface_destroy(sheet);
    readme += "| [" + name + "](" + name + ".png) | " + std::to_string(pics.size()) + " |\n";
  }
  ok = WriteLoadingMock(m, dir + "/loading_mock.png") && ok;
  readme += "\nThe mock of the loading screen: [loading_mock](loading_mock.png).\n";
  ok = WriteTextFile(dir + "/README.md", readme) && ok;
  std::printf("contact sheets: %zu groups -> %s\n", groups.size(), dir.c_str());
  return ok;
}

}  // namespace velmora::datagen

namespace velmora::datagen {

// A mock of the loading screen for reviewing the layout: the backdrop at 0,0;
// the sign and the caption centred on the 800 px screen, the sign at y 242;
// the fill in the sign's slot, 103 by 58 from its corner.
static cairo_surface_t* DrawLoadingMock(const Manifest& m) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 600);
  cairo_t* cr = cairo_create(s);
  // A black background shows wherever the backdrop is missing or transparent.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  // Pictures missing from the manifest are skipped; a positive clip_w narrows the visible width,
  // otherwise the whole picture shows.
  auto draw = [&](const char* id, double x, double y, double clip_w) {
    const Pic* p = m.FindPic(id);
    if (!p) return;
    cairo_surface_t* img = p->Render();
    cairo_save(cr);
    cairo_rectangle(cr, x, y, clip_w > 0 ? clip_w : p->w, p->h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, img, x, y);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(img);
  };
  auto centred = [&](const char* id) {
    const Pic* p = m.FindPic(id);
    // A missing picture is placed at x 0; a 301 px wide picture gets floor(249.5) = 249.
    return p ? std::floor((800 - p->w) / 2.0) : 0.0;
  };
  // The empty frame's x is shared by the fill, so both stay aligned even when their widths differ.
  const double frame_x = centred("IMAGE_LOADING_EMPTY"), frame_y = 242;
  // Drawing order sets the stacking: backdrop, caption, empty frame, then the fill on top.
  draw("IMAGE_LOADING_BACK", 0, 0, 0);
  draw("IMAGE_LOADING_TEXT", centred("IMAGE_LOADING_TEXT"), 500, 0);
  draw("IMAGE_LOADING_EMPTY", frame_x, frame_y, 0);
  const Pic* full = m.FindPic("IMAGE_LOADING_FULL");
  // Only 60% of the fill's width shows, as a partly loaded bar.
  draw("IMAGE_LOADING_FULL", frame_x + 103, frame_y + 58, full ? full->w * 0.6 : 0);
  TextStyle st = Style(Face::Comic, 20, {1, 1, 1});
  st.outline_width = 0;
  st.shadow = 0;
  // x 400 is the middle of the 800 px mock.
  DrawText(cr, st, "Tip: three creatures of one colour that touch are freed.", 400, 555);
  cairo_destroy(cr);
  return s;
}

// As with the sheets, the surface is freed whatever the write returned.
bool WriteLoadingMock(const Manifest& m, const std::string& out_png) {
  cairo_surface_t* s = DrawLoadingMock(m);
  bool ok = WritePng(s, out_png);
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace velmora::datagen
