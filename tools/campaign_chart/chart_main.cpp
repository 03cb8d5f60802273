// campaign-chart CAMPAIGN.CSV OUT.PNG
//
// Draws the difficulty curve of the campaign from the automatic player's
// results: per level the level's time (grey bar), the median time the win
// bot needed in normal mode (orange line) and in relaxed mode (blue dots),
// the median score (green line, right axis), and a red mark where the win
// bot lost any run. The desert and snow halves are shaded apart.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Per-level tallies built from the CSV rows. Every row of a level overwrites level_s, so the last
// row wins. win_normal_s and score are pushed together, and only for won normal-mode win-bot runs,
// so they always have equal length. win_runs counts all normal-mode win-bot runs and win_wins
// counts the won ones.
struct LevelStats {
  double level_s = 0;
  std::vector<double> win_normal_s, win_relaxed_s, score;
  int win_runs = 0, win_wins = 0;
};

// Takes its argument by value, so sorting leaves the caller's vector untouched. An empty vector
// returns -1, which the plotting code reads as "no value". Example: {3,1,2} gives 2; {4,1,3,2}
// sorts to 1,2,3,4 and gives (2+3)/2 = 2.5.
double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Splits at every comma and does not handle quotes. std::getline drops a trailing empty field, so
// "a,b," yields two fields.
std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream ss(line);
  std::string f;
  while (std::getline(ss, f, ',')) out.push_back(f);
  return out;
}

// align is the fraction of the text's advance width moved left of x: 0 starts at x, 0.5 centres on
// x and 1 ends at x. y is the baseline.
void Text(cairo_t* cr, double x, double y, const std::string& s, double size, double align = 0) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_move_to(cr, x - e.x_advance * align, y);
  cairo_show_text(cr, s.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: campaign-chart CAMPAIGN.CSV OUT.PNG\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "campaign-chart: cannot read %s\n", argv[1]);
    return 1;
  }
  std::map<int, LevelStats> levels;
  int runs = 0, seeds_max = 0;
  std::string line;
  // Each row needs at least 13 fields. Column 0 is the level, 1 the mode, 2 the bot, 3 feeds
  // seeds_max, 4 the result, 7 the run time and 12 the level time (both in milliseconds), and 8
  // the score.
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    auto f = SplitCsv(line);
    if (f.size() < 13) continue;
    int lv = std::atoi(f[0].c_str());
    if (lv < 1 || lv > 999) continue;
    LevelStats& s = levels[lv];
    // runs counts every accepted row, whatever its bot or mode, before the win-bot filter below.
    ++runs;
    seeds_max = std::max(seeds_max, std::atoi(f[3].c_str()));
    s.level_s = std::atof(f[12].c_str()) / 1000.0;
    if (f[2] != "win") continue;
    double t = std::atof(f[7].c_str()) / 1000.0;
    // Any mode other than "normal" is treated as relaxed. Relaxed runs never touch win_runs, so a
    // relaxed loss does not raise the red mark.
    if (f[1] == "normal") {
      ++s.win_runs;
      if (f[4] == "won") {
        ++s.win_wins;
        s.win_normal_s.push_back(t);
        s.score.push_back(std::atof(f[8].c_str()));
      }
    } else if (f[4] == "won") {
      s.win_relaxed_s.push_back(t);
    }
  }
  if (levels.empty()) {
    std::fprintf(stderr, "campaign-chart: no results in %s\n", argv[1]);
    return 1;
  }
  // std::map keeps its keys sorted, so these are the lowest and highest levels seen. Levels
  // missing between them still get an empty slot on the x axis.
  const int first = levels.begin()->first, last = levels.rbegin()->first;
  // The floors of 60 s and 100 points keep both axes non-zero even when every value is small.
  double max_t = 60, max_score = 100;
  for (auto& [lv, s] : levels) {
    max_t = std::max(max_t, s.level_s);
    for (double t : s.win_normal_s) max_t = std::max(max_t, t);
    for (double t : s.win_relaxed_s) max_t = std::max(max_t, t);
    for (double v : s.score) max_score = std::max(max_score, v);
  }
  // Rounding up to whole minutes and to 500 points keeps the six grid steps even. A longest time
  // of 130 s gives max_t 180, which is 30 s per line; a top score of 1720 gives 2000.
  max_t = std::ceil(max_t / 60) * 60;
  max_score = std::ceil(max_score / 500) * 500;

  // These margins surround the plot area, which is pw = 1050 by ph = 400 pixels.
  const int W = 1200, H = 520, L = 70, R = 80, T = 60, B = 60;
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
  cairo_t* cr = cairo_create(surf);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_source_rgb(cr, 1, 0.99, 0.96);
  cairo_paint(cr);
  const double pw = W - L - R, ph = H - T - B;
  const int n = last - first + 1;
  // X returns the centre of a level's slot. With levels 1..60, n = 60, each slot is 17.5 px wide
  // and level 1 sits at L + 8.75. Yt and Ys flip the axis because cairo's y grows downward, so 0
  // lands on the bottom edge T + ph.
  auto X = [&](double lv) { return L + (lv - first + 0.5) * pw / n; };
  auto Yt = [&](double t) { return T + ph - t / max_t * ph; };
  auto Ys = [&](double v) { return T + ph - v / max_score * ph; };

  // Islands.
  for (int lv = first; lv <= last; ++lv) {
    // Levels up to 32 get the warm tint and later ones the cool tint; each band covers exactly one
    // slot.
    if (lv <= 32) cairo_set_source_rgb(cr, 0.99, 0.94, 0.82);
    else cairo_set_source_rgb(cr, 0.9, 0.95, 0.99);
    cairo_rectangle(cr, X(lv) - pw / n / 2, T, pw / n, ph);
    cairo_fill(cr);
  }
  // Grid and axes.
  cairo_set_line_width(cr, 1);
  for (int k = 0; k <= 6; ++k) {
    double t = max_t * k / 6, y = Yt(t);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
    cairo_move_to(cr, L, y);
    cairo_line_to(cr, W - R, y);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.25, 0.2, 0.15);
    // The same six divisions label both axes, seconds on the left and score on the right, so each
    // grid line serves both.
    Text(cr, L - 6, y + 4, std::to_string((int)t) + " s", 11, 1);
    Text(cr, W - R + 6, y + 4, std::to_string((int)(max_score * k / 6)), 11, 0);
  }
  for (int lv = first; lv <= last; ++lv)
    if (lv == first || lv % 5 == 0) Text(cr, X(lv), H - B + 16, std::to_string(lv), 11, 0.5);
  Text(cr, L + pw / 2, H - 18, "level", 13, 0.5);
  Text(cr, L, 28, "Campaign difficulty: time to win (win bot, median) and score per level", 16, 0);
  {
    char sub[160];
    std::snprintf(sub, sizeof sub, "%d runs over %d levels (%d..%d), seeds up to %d", runs, (int)levels.size(), first,
                  last, seeds_max);
    Text(cr, W - R, 28, sub, 11, 1);
  }

  // Level time bars.
  for (auto& [lv, s] : levels) {
    cairo_set_source_rgba(cr, 0.4, 0.4, 0.45, 0.25);
    double w = pw / n * 0.7;
    // Bars are 70% of a slot wide and run from the baseline Yt(0) up to Yt(level_s).
    cairo_rectangle(cr, X(lv) - w / 2, Yt(s.level_s), w, Yt(0) - Yt(s.level_s));
    cairo_fill(cr);
  }
  // Median score (green) and time to win (orange) lines, relaxed dots (blue).
  auto polyline = [&](auto get, double r, double g, double b, double width) {
    // get returns a device y, or a negative value for a level with no data. A negative value ends
    // the current subpath so the line never spans a gap, and the next value starts a new subpath
    // with move_to. The whole path is then stroked once.
    bool open = false;
    for (auto& [lv, s] : levels) {
      double v = get(s);
      if (v < 0) {
        open = false;
        continue;
      }
      if (!open) cairo_move_to(cr, X(lv), v);
      else cairo_line_to(cr, X(lv), v);
      open = true;
    }
    cairo_set_source_rgb(cr, r, g, b);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // A dot on every level, so a lone value between gaps still shows.
    for (auto& [lv, s] : levels) {
      double v = get(s);
      if (v < 0) continue;
      // 6.2832 is about 2π, a full circle; the dot radius grows with the line width.
      cairo_arc(cr, X(lv), v, width + 1, 0, 6.2832);
      cairo_fill(cr);
    }
  };
  // The score line is drawn first, so the thicker orange time line lies on top of it.
  polyline([&](const LevelStats& s) { double m = Median(s.score); return m < 0 ? -1 : Ys(m); }, 0.24, 0.62, 0.3, 2);
  polyline([&](const LevelStats& s) { double m = Median(s.win_normal_s); return m < 0 ? -1 : Yt(m); }, 0.9, 0.45, 0.1,
           3);
  for (auto& [lv, s] : levels) {
    double m = Median(s.win_relaxed_s);
    if (m >= 0) {
      cairo_arc(cr, X(lv), Yt(m), 3.5, 0, 6.2832);
      cairo_set_source_rgb(cr, 0.2, 0.4, 0.85);
      cairo_fill(cr);
    }
    // More normal runs than wins means at least one loss. The mark sits near the top of the plot,
    // above that level.
    if (s.win_runs > s.win_wins) {
      cairo_set_source_rgb(cr, 0.85, 0.15, 0.15);
      Text(cr, X(lv), T + 12, "x", 13, 0.5);
    }
  }
  // Legend.
  struct Key {
    const char* text;
    double r, g, b;
  } keys[] = {{"level time", 0.6, 0.6, 0.65},
              {"time to win, normal (median)", 0.9, 0.45, 0.1},
              {"time to win, relaxed (median)", 0.2, 0.4, 0.85},
              {"score, normal (median, right axis)", 0.24, 0.62, 0.3},
              {"x  the win bot lost a run", 0.85, 0.15, 0.15}};
  double lx = L + 10;
  for (const Key& k : keys) {
    cairo_set_source_rgb(cr, k.r, k.g, k.b);
    cairo_rectangle(cr, lx, 38, 14, 8);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.25, 0.2, 0.15);
    Text(cr, lx + 18, 46, k.text, 11, 0);
    cairo_text_extents_t e;
    cairo_text_extents(cr, k.text, &e);
    // Each entry starts 30 px past the previous text's advance. The extents are measured at size
    // 11, the size Text just set.
    lx += 30 + e.x_advance;
  }
  // The context is released before writing; the surface keeps its own reference. The flush ensures
  // every drawing operation is in its pixels before encoding.
  cairo_destroy(cr);
  cairo_surface_flush(surf);
  bool ok = cairo_surface_write_to_png(surf, argv[2]) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surf);
  if (!ok) std::fprintf(stderr, "campaign-chart: cannot write %s\n", argv[2]);
  return ok ? 0 : 1;
}
