// Turns a row of the campaign table into the files of a level: the
// container and chute of the world, the starting pile with its colours
// (never three of a colour already touching), armour, bonuses, parasites and
// bosses, trolleys, the moving floor, bricks, breakable rocks, sliding
// shelves on paths, water and the decorations of the level's theme.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "levels/campaign.h"

namespace velmora::datagen {

namespace {

// Stage geometry the game assumes (800 x 600 canvas, panels at the sides).
constexpr double kWallL = 150, kWallR = 650, kFloorY = 590, kLineR = 4;
constexpr double kScale = 0.55;
constexpr double kHalf = 26.4;                          // 48 x scale: centre to resting surface
constexpr double kCol0 = kWallL + kLineR + kHalf;       // 180.4
constexpr double kColPitch = (kWallR - kWallL - 2 * (kLineR + kHalf)) / 8;  // 54.9
constexpr double kRow0 = kFloorY - kLineR - kHalf;      // 559.6
constexpr double kRowPitch = 53.2;
constexpr double kTouch = 84.0;  // 74.6 in the rules; diagonal neighbours (76.3) squeeze closer in a pile

// Column centres of the pile. Columns 1..6 lie within the crane's reach
// (x 238..540) and clear of the corner slopes.
double ColX(int k) { return k <= 0 ? kCol0 : k >= 8 ? kCol0 + 8 * kColPitch : 245.0 + kColPitch * (k - 1); }

// Trolley bins are authored at the parked position.
constexpr double kBinRow0 = 517.6, kBinRow1 = 470.0, kBinRow2 = 422.4;

// A small deterministic random stream (the same numbers on every machine).
struct LevelRng {
  uint64_t s;
  explicit LevelRng(uint64_t seed) : s(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  uint32_t Next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return (uint32_t)(s >> 33);
  }
  int Below(int n) { return n <= 0 ? 0 : (int)(Next() % (uint32_t)n); }
};

struct Cell {
  double x, y;
  int group;    // cells of different groups never touch (each trolley is its own group)
  int colour;   // 1..7 once coloured; 0 free
  int fixed = 0;  // already decided (replacement colours)
  bool top = false;
};

// Size of the same-colour touching set that contains cell i.
int ClusterSize(const std::vector<Cell>& cells, size_t i) {
  std::vector<size_t> stack = {i};
  std::vector<char> seen(cells.size(), 0);
  seen[i] = 1;
  int n = 0;
  while (!stack.empty()) {
    size_t k = stack.back();
    stack.pop_back();
    ++n;
    for (size_t j = 0; j < cells.size(); ++j) {
      if (seen[j] || cells[j].colour != cells[i].colour || cells[j].group != cells[k].group) continue;
      if (std::hypot(cells[j].x - cells[k].x, cells[j].y - cells[k].y) >= kTouch) continue;
      seen[j] = 1;
      stack.push_back(j);
    }
  }
  return n;
}

// Colours every free cell with 1..colours so that no same-colour touching
// set reaches three, preferring pairs (a pair plus one drop makes a match).
// Tries layouts until one has every colour and no set of three; otherwise
// the best try (fewest offending cells) stands.
void Colour(std::vector<Cell>& cells, int colours, uint32_t seed, int level) {
  std::vector<Cell> best;
  int best_bad = 1 << 30;
  for (int attempt = 0; attempt < 200; ++attempt) {
    LevelRng rng(seed + attempt * 101u);
    for (Cell& c : cells)
      if (!c.fixed) c.colour = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (cells[i].fixed) continue;
      std::vector<int> order;
      for (int c = 1; c <= colours; ++c) order.push_back(c);
      for (int k = (int)order.size() - 1; k > 0; --k) std::swap(order[k], order[rng.Below(k + 1)]);
      // Half of the time, first try the colour of a touching neighbour.
      if (rng.Below(2) == 0) {
        for (size_t j = 0; j < i; ++j) {
          if (cells[j].group != cells[i].group || cells[j].colour < 1 || cells[j].colour > colours) continue;
          if (std::hypot(cells[j].x - cells[i].x, cells[j].y - cells[i].y) >= kTouch) continue;
          auto it = std::find(order.begin(), order.end(), cells[j].colour);
          if (it != order.end()) std::rotate(order.begin(), it, it + 1);
          break;
        }
      }
      int chosen = 0, least = 1 << 30;
      for (int c : order) {
        cells[i].colour = c;
        int size = ClusterSize(cells, i);
        if (size <= 2) {
          chosen = c;
          break;
        }
        if (size < least) {
          least = size;
          chosen = -c;
        }
      }
      cells[i].colour = std::abs(chosen);
    }
    int bad = 0;
    for (size_t i = 0; i < cells.size(); ++i)
      if (!cells[i].fixed || cells[i].colour <= 7)
        if (cells[i].colour >= 1 && cells[i].colour <= 7 && ClusterSize(cells, i) >= 3) ++bad;
    std::vector<int> present(8, 0);
    for (const Cell& c : cells)
      if (c.colour >= 1 && c.colour <= 7) present[c.colour] = 1;
    int n = 0;
    for (int c = 1; c <= colours; ++c) n += present[c];
    int free_cells = 0;
    for (const Cell& c : cells) free_cells += c.fixed ? 0 : 1;
    bad += 1000 * (std::min(colours, free_cells) - n);
    if (bad < best_bad) {
      best_bad = bad;
      best = cells;
    }
    if (bad == 0) return;
  }
  cells = best;
  std::fprintf(stderr, "datagen: level %d: colours left %d cells in sets of three or a colour out\n", level, best_bad);
}

TStaticDesc Line(double x1, double y1, double x2, double y2, double friction = 0.5, double radius = kLineR) {
  TStaticDesc s;
  s.x1 = x1;
  s.y1 = y1;
  s.x2 = x2;
  s.y2 = y2;
  s.friction = friction;
  s.radius = radius;
  return s;
}

bool Waves(int type) { return type == 2 || type == 20 || type == 200 || type == 4; }

// Level-specific replacements of a time-freeze bonus in the game's block
// loader: the colour it becomes (0 when it stays a bonus kind).
int FreezeReplacement(int level) {
  switch (level) {
    case 50: return 1;
    case 51: return 2;
    case 61: return 3;
    default: return 0;
  }
}

void AddImage(TLevelDescription& d, const std::string& path, int layer, int x, int y, int floor = 0,
              int obstacle = 0, double alpha = 1) {
  TLevelImageDesc im;
  im.path = path;
  im.layer = layer;
  im.x = x;
  im.y = y;
  im.floor = floor;
  im.obstacle = obstacle;
  im.alpha = alpha;
  d.images.push_back(im);
}

bool SnowTheme(Theme t) {
  return t == Theme::Pines || t == Theme::IceCave || t == Theme::Aurora || t == Theme::Frozen ||
         t == Theme::EvilSnow;
}

// Props of the theme on every layer: 0 behind the pile, 1-3 in front of it
// (between the interface layers), 4 over everything. None covers the crane's
// path or the critical line's area in the middle.
void Decorate(TLevelFilesDesc& lv, const LevelSpec& s, bool has_floor) {
  TLevelDescription& d = lv.description;
  const bool snow = SnowTheme(s.theme);
  auto P = [&](const char* name) { return DecoPath(name, snow); };
  const int variant = s.num % 3;
  switch (s.theme) {
    case Theme::Oasis:
    case Theme::Dunes:
      AddImage(d, P("deco_palm"), 0, variant == 1 ? 520 : 156, 392);
      AddImage(d, P("deco_cactus"), 0, variant == 1 ? 170 : 566, 482);
      break;
    case Theme::Workshop:
      AddImage(d, P("deco_crate"), 0, variant == 2 ? 172 : 570, 530);
      AddImage(d, P("deco_palm"), 0, variant == 2 ? 515 : 160, 392, 0, 0, 0.9);
      break;
    case Theme::EvilDesert:
    case Theme::Ruins:
      AddImage(d, P("deco_crystal_evil"), 0, variant == 0 ? 160 : 580, 500);
      AddImage(d, P("deco_skull"), 0, variant == 0 ? 575 : 168, 542);
      break;
    case Theme::Pines:
    case Theme::Frozen:
      AddImage(d, P("deco_pine"), 0, variant == 1 ? 530 : 154, 392);
      AddImage(d, P("deco_snowman"), 0, variant == 1 ? 168 : 562, 482);
      break;
    case Theme::IceCave:
    case Theme::Aurora:
      AddImage(d, P("deco_crystal"), 0, variant == 2 ? 164 : 578, 500);
      AddImage(d, P("deco_pine"), 0, variant == 2 ? 530 : 154, 392, 0, 0, 0.85);
      break;
    case Theme::EvilSnow:
      AddImage(d, P("deco_crystal_evil"), 0, 164, 500);
      AddImage(d, P("deco_crystal_evil"), 0, 578, 500);
      break;
  }
  // The sign with the level's stage sits behind the pile at the left wall.
  AddImage(d, P("deco_sign"), 0, 160, 250, 0, 0, 0.95);
  // In front: ground cover along the bottom (rides a moving floor), a lamp
  // and hanging props at the top corners.
  AddImage(d, P("deco_ground"), 1, 150, 578, has_floor ? 1 : 0);
  AddImage(d, P("deco_ground"), 1, 400, 579, has_floor ? 1 : 0);
  AddImage(d, P("deco_lamp"), 2, 612, 250);
  AddImage(d, P("deco_hang"), 3, 152, 44);
  AddImage(d, P("deco_hang_r"), 4, 558, 44);
}

}  // namespace

TLevelFilesDesc BuildLevel(const LevelSpec& s) {
  TLevelFilesDesc lv;
  TLevelParamsDesc& p = lv.description.params;
  p.num = s.num;
  p.stage = s.stage;
  p.time = s.time;
  p.gametype = s.type;
  p.gentime = Waves(s.type) ? s.gentime : 0;
  p.parazite = s.parazite;
  p.blocks = Waves(s.type) ? std::max(1, s.release) : 0;
  p.water = s.water ? 1 : 0;
  p.waterlevel = s.water ? s.water : 100;
  p.tileset = s.num <= 32 ? "desert" : "snow";

  // --- world -------------------------------------------------------------
  const bool trolleys = !s.trolleys.empty();
  const bool snow = p.tileset == "snow" || SnowTheme(s.theme);
  TWorldDesc& w = lv.world;
  // The left wall leaves room for the trolleys to roll in.
  w.statics.push_back(Line(kWallL, 60, kWallL, trolleys ? 380 : kFloorY));
  const TStaticDesc floor = Line(kWallL, kFloorY, kWallR, kFloorY, 0.6);
  w.statics.push_back(floor);
  if (!trolleys) {
    // Corner slopes: nothing comes to rest in a bottom corner out of the
    // crane's reach; a creature there rolls back toward the middle.
    w.statics.push_back(Line(kWallL, 380, 218, kFloorY, 0.3));
    w.statics.push_back(Line(kWallR, 380, 560, kFloorY, 0.3));
    AddImage(lv.description, DecoPath("deco_wedge_l", snow), 0, 148, 378);
    AddImage(lv.description, DecoPath("deco_wedge_r", snow), 0, 558, 378);
  }
  if (Waves(s.type)) {
    // The chute under the drop point: a stop on the right and a slope down
    // into the field along the chain of lights; the wall meets the slope.
    w.statics.push_back(Line(kWallR, kFloorY, kWallR, 232));
    w.statics.push_back(Line(700, 20, 700, 214));
    w.statics.push_back(Line(700, 214, 600, 240, 0.3));
  } else {
    w.statics.push_back(Line(kWallR, kFloorY, kWallR, 240));
  }
  // Every member is written, so that loading a level logs nothing: a level
  // without a moving floor gets a floor file with no elements (nothing
  // moves), one without a wall a wall of empty placeholders, one without
  // trolleys an empty trolley list.
  lv.has_floor = true;
  lv.floor.dy = s.floor_dy;
  if (s.floor_dy != 0) lv.floor.elements.push_back(floor);
  lv.has_bricks = true;
  lv.bricks.KeepLowerRows(0, 40);
  lv.has_trolleys = true;

  // The crane reaches x 238..540: columns 0, 7 and 8 (x 180, 565 and 620)
  // lie beyond it, so what the design stacks there joins the nearest column
  // the crane reaches (1 or 6), at most four high so the towers stand.
  std::string shape = s.shape;
  shape.resize(9, '0');
  shape[1] = char('0' + std::min(4, (shape[1] - '0') + (shape[0] - '0')));
  shape[6] = char('0' + std::min(4, (shape[6] - '0') + (shape[7] - '0') + (shape[8] - '0')));
  shape[0] = shape[7] = shape[8] = '0';

  // The middle span left free by the pile shape (rocks, bosses, shelves).
  int first_free = -1, last_free = -1;
  for (int k = 1; k < 7; ++k)
    if (shape[k] == '0') {
      if (first_free < 0) first_free = k;
      last_free = k;
    }
  if (first_free < 0) first_free = last_free = 4;
  const double span_l = ColX(first_free) - kHalf;
  const double span_r = ColX(last_free) + kHalf;
  const double mid = (span_l + span_r) / 2;

  // Breakable rocks: a low mound of two lines standing on the floor, with
  // its picture (and damage strip) of the same id.
  for (int i = 0; i < s.obstacles; ++i) {
    const double wdt = (span_r - span_l) / s.obstacles;
    const double cx = span_l + wdt * (i + 0.5);
    const int id = s.obstacle_id + i;
    const double half = std::min(70.0, wdt / 2 - 6);
    for (auto [x1, y1, x2, y2] : {std::array<double, 4>{cx - half, kFloorY - 4, cx, kFloorY - 46},
                                  std::array<double, 4>{cx, kFloorY - 46, cx + half, kFloorY - 4}}) {
      TStaticDesc st = Line(x1, y1, x2, y2, 0.5, 6);
      st.obstacle = id;
      st.hp = s.obstacle_hp;
      st.parazite = s.parasite_obstacle;
      w.statics.push_back(st);
    }
    const char* pic = s.parasite_obstacle ? "paraz_rock" : (s.num == 60 ? "machine" : "rock");
    AddImage(lv.description, DecoPath(pic, snow), 0, (int)std::lround(cx - 80), (int)kFloorY - 66, 0, id);
  }

  // Sliding shelves: a short thick line riding a straight path.
  for (int i = 0; i < s.moving; ++i) {
    const int path_id = i + 1;
    const double y = i == 0 ? 420 : 330;
    const double len = 90;
    // Over the free middle of the pile, or over the middle of the field
    // when the pile leaves no room below (the shelf rides above it).
    const double sl = span_r - span_l < 200 ? 263.8 : span_l, sr = span_r - span_l < 200 ? 536.2 : span_r;
    const double x_from = std::max(kWallL + 60.0, sl + len / 2 + 4);
    const double x_to = std::min(kWallR - 60.0, sr - len / 2 - 4);
    TStaticDesc shelf = Line(x_from - len / 2, y, x_from + len / 2, y, 0.6, 6);
    shelf.path = path_id;
    w.statics.push_back(shelf);
    const int a = path_id * 10 + 1, b = path_id * 10 + 2;
    const bool reverse = i == 1;
    TPathNodeDesc n1{a, path_id, (int32_t)std::lround(reverse ? x_to : x_from), (int32_t)y, 1, 0.5f, b, 0};
    TPathNodeDesc n2{b, path_id, (int32_t)std::lround(reverse ? x_from : x_to), (int32_t)y, 1, 0.5f, 0, a};
    lv.path.push_back(n1);
    lv.path.push_back(n2);
    // The rail the shelf slides along.
    AddImage(lv.description, DecoPath("deco_rail", snow), 0, (int)std::lround((x_from + x_to) / 2 - 130),
             (int)y - 5);
  }

  // --- the starting pile ------------------------------------------------
  std::vector<Cell> cells;
  for (int k = 0; k < 9; ++k) {
    const int h = shape[k] - '0';
    for (int j = 0; j < h; ++j) cells.push_back({ColX(k), kRow0 - kRowPitch * j, 0, 0, 0, j == h - 1});
  }
  // Trolley bins, one group per trolley.
  std::vector<int> cell_trolley(cells.size(), 0);
  if (trolleys) {
    int t = 1;
    for (size_t i = 0; i <= s.trolley_shape.size(); ++i) {
      if (i == s.trolley_shape.size() || s.trolley_shape[i] == '|') {
        ++t;
        continue;
      }
      // Rows of this bin: count the digits before this one in the same bin.
      int row = 0;
      for (size_t k = i; k > 0 && s.trolley_shape[k - 1] != '|'; --k) ++row;
      const int n = s.trolley_shape[i] - '0';
      for (int c = 0; c < n; ++c) {
        double x = row == 1 ? -122.5 + 55 * c : -150 + 55 * c;
        double y = row == 0 ? kBinRow0 : row == 1 ? kBinRow1 : kBinRow2;
        cells.push_back({x, y, t, 0, 0, true});
        cell_trolley.push_back(t);
      }
    }
  }

  // Special creatures take the top places, spread from the middle out.
  std::vector<size_t> tops;
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i].top && cell_trolley[i] == 0) tops.push_back(i);
  std::stable_sort(tops.begin(), tops.end(), [&](size_t a, size_t b) {
    return std::fabs(cells[a].x - 400) < std::fabs(cells[b].x - 400);
  });
  std::vector<int> special(cells.size(), 0);  // 0 colour; 9 bonus; 8 parasite
  std::vector<int> special_kind(cells.size(), 0);
  size_t next_top = 0;
  auto take_top = [&]() -> int {
    while (next_top < tops.size() && special[tops[next_top]]) ++next_top;
    // Alternate ends of the list so specials do not all sit together.
    if (next_top >= tops.size()) return -1;
    return (int)tops[next_top++];
  };
  for (int b : s.bonuses) {
    int i = take_top();
    if (i < 0) break;
    special[i] = 9;
    special_kind[i] = b;
    if (b == 6 && FreezeReplacement(s.num)) {
      cells[i].colour = FreezeReplacement(s.num);
      cells[i].fixed = 1;
    }
  }
  for (int k = 0; k < s.parasites; ++k) {
    int i = take_top();
    if (i < 0) break;
    special[i] = 8;
  }
  // Specials do not join colour clusters (except the loader's replacements).
  for (size_t i = 0; i < cells.size(); ++i)
    if (special[i] && !cells[i].fixed) {
      cells[i].colour = 100 + (int)i;
      cells[i].fixed = 1;
    }
  Colour(cells, s.colours, s.seed, s.num);

  // Armour on ordinary creatures below the top, spread by the seed.
  LevelRng arng(s.seed ^ 0xA5A5u);
  std::vector<int> armour(cells.size(), 0);
  auto plate = [&](int count, int level) {
    for (int k = 0; k < count; ++k) {
      std::vector<size_t> can;
      for (size_t i = 0; i < cells.size(); ++i)
        if (!special[i] && !armour[i]) can.push_back(i);
      if (can.empty()) return;
      armour[can[arng.Below((int)can.size())]] = level;
    }
  };
  plate(s.armour3, 3);
  plate(s.armour2, 2);
  plate(s.armour1, 1);

  for (size_t i = 0; i < cells.size(); ++i) {
    TBlockDesc b;
    b.cx = cells[i].x;
    b.cy = cells[i].y;
    b.trolley = cell_trolley[i];
    if (special[i] == 9) {
      b.cls = 9;
      b.bonus_class = special_kind[i];
      if (b.bonus_class == 2 || b.bonus_class == 3) b.money = s.chest_money > 0 ? s.chest_money : 50;
    } else if (special[i] == 8) {
      b.cls = 8;
    } else {
      int c = cells[i].colour;
      for (int a = 0; a < armour[i]; ++a) c *= 10;
      b.cls = c;
    }
    lv.blocks.push_back(b);
  }
  if (s.boss) {
    TBlockDesc b;
    b.cls = 11;
    b.boss_class = s.boss;
    // A boss in a one-column gap stands shoulder to shoulder with the pile
    // (every match beside it wears its armour down); a wider gap gives it
    // room to stand larger.
    b.scale = s.boss_scale > 0 ? s.boss_scale : first_free == last_free ? 0.6 : 0.65;
    b.cx = mid;
    b.cy = kFloorY - kLineR - 48 * b.scale;
    lv.blocks.push_back(b);
  }

  // --- the rest ----------------------------------------------------------
  lv.trolleys = s.trolleys;
  if (s.brick_rows > 0) {
    // Bricks stand only under the middle of the pile, where the lowest
    // creatures rest squarely on them: each removal there breaks them.
    lv.bricks.KeepLowerRows(s.brick_rows, s.brick_hp > 0 ? s.brick_hp : 40);
    for (int x : {0, 1, 6, 7})
      for (int y = 0; y < 8; ++y) lv.bricks.cell[x][y].empty = 1;
  }
  Decorate(lv, s, s.floor_dy != 0);
  return lv;
}

}  // namespace velmora::datagen
