/*
 * Keeps one class-wide brick wall as a column-major grid of shared bricks, with one bounce impulse
 * per column and the brick picked in the editor. CreateWall or Load builds the grid. Each frame,
 * UpdateBricks lets bricks drop into empty cells below and recounts G_BrickCount, Hit damages and
 * destroys them, and DrawBricks paints them. SaveText writes the grid as bricks-file nodes, and
 * Load (tag lines) or LoadNew (XML tree) reads them back into a fresh 8 x 8 wall. The mouse and
 * key handlers edit the wall through the selection.
 */
#include "game/brick.h"

#include <cstdio>
#include <fstream>

#include "content/log.h"
#include "content/res_manager.h"
#include "content/xml.h"
#include "core/bytes.h"
#include "effects/visuals.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/world.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "shell/sound.h"

namespace velmora {

namespace {

// grid[column][row]
std::vector<std::vector<std::shared_ptr<TBrick>>> g_grid;
// True from CreateWall until Clear, even after every brick is gone; UpdateBricks and Hit do
// nothing without it.
bool g_hasWall = false;
// Shared by all bricks of a column, so bricks landing together bounce with one impulse and make
// one burst of dust.
std::vector<std::shared_ptr<TImpulse>> g_bounce;  // one per column
// Set by SelectBrick; Hit and RemoveSelected drop it when its brick leaves the grid.
std::shared_ptr<TBrick> g_selected;

// No level means not snow; the tileset name is compared in lower case.
bool SnowStage() {
  if (!G_Level) return false;
  return Lower(G_Level->tileset) == "snow";
}

int AttrInt(const std::string& line, const char* name) { return XmlStrToInt(TagAttr(line, name)); }

}  // namespace

// Null both for cells outside the grid and for cleared cells; every column is taken to have the
// row count of column 0.
std::shared_ptr<TBrick> TBrick::Cell(int c, int r) {
  if (c < 0 || r < 0 || c >= (int)g_grid.size() || r >= (int)g_grid[c].size()) return nullptr;
  return g_grid[c][r];
}
int TBrick::Columns() { return (int)g_grid.size(); }
int TBrick::Rows() { return g_grid.empty() ? 0 : (int)g_grid[0].size(); }
bool TBrick::HasWall() { return g_hasWall; }

// Clear runs first, so the old wall, its bounces, its selection and G_BrickCount are gone before
// the new bricks are counted. Negative sizes give an empty grid that still counts as a wall.
void TBrick::CreateWall(int columns, int rows) {
  Clear();
  if (columns < 0) columns = 0;
  if (rows < 0) rows = 0;
  g_hasWall = true;
  g_grid.assign(columns, std::vector<std::shared_ptr<TBrick>>(rows));
  g_bounce.assign(columns, nullptr);
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r) g_grid[c][r] = CreateBrick(c, r, 40, 0);
  G_BrickWallActive = 1;
}

// Snow stages get the ice image, other stages one of two images at random. The pixel position
// follows the cell: column 2, row 1 gives x = 281, y = 258. Only non-empty bricks add to
// G_BrickCount.
std::shared_ptr<TBrick> TBrick::CreateBrick(int column, int row, int hp, int empty) {
  auto b = std::make_shared<TBrick>();
  const char* id = SnowStage() ? "IMAGE_BRICK_ICE" : (Rand(0, 1) ? "IMAGE_BRICK_02" : "IMAGE_BRICK_01");
  b->Anim = StageImage(id);
  b->hp = b->max_hp = hp;
  b->empty = empty;
  b->wall_x = column;
  b->wall_y = row;
  b->x = float(column * SIZE + ORIGIN_X);
  b->y = float(row * SIZE + ORIGIN_Y);
  b->angle = float(Rand(-2, 2));
  if (!empty) ++G_BrickCount;
  return b;
}

// Integer thresholds: with max_hp 40, hp 26 or more gives frame 0, 14 to 25 gives frame 1, and 13
// or less gives frame 2.
int TBrick::Frame() const {
  if (hp >= 2 * max_hp / 3) return 0;
  if (hp > max_hp / 3) return 1;
  return 2;
}

// imp shifts the brick by its column's bounce. A brick without a frame strip draws its plain
// image, and frames past the strip's end use its last frame.
void TBrick::Draw() {
  if (!Anim) {
    if (Image) DrawImage(Image, x, y + imp);
    return;
  }
  int f = Frame();
  if (f >= Anim->Frames()) f = Anim->Frames() - 1;
  DrawImageRect(Anim, x, y + imp, float(SIZE), float(SIZE), f);
}

// Scale, rotation and handle are reset before the bricks are painted, from the last column and row
// back to the first.
void TBrick::DrawBricks() {
  if (g_grid.empty()) return;
  SetScale(1, 1);
  SetRotation(0);
  SetHandle(0, 0);
  for (int c = Columns() - 1; c >= 0; --c)
    for (int r = Rows() - 1; r >= 0; --r) {
      auto& b = g_grid[c][r];
      if (b && !b->empty) b->Draw();
    }
}

// Each cell gets a strip coloured bright red when solid, dim when empty, with green added for the
// selection, plus its hit points.
void TBrick::DrawBricks_debug() {
  for (int c = 0; c < Columns(); ++c)
    for (int r = 0; r < Rows(); ++r) {
      auto& b = g_grid[c][r];
      if (!b) continue;
      SetColor(b->empty ? 80 : 255, b == g_selected ? 255 : 80, 80);
      DrawRect(b->x, b->y, float(SIZE), 2);
      DrawText(std::to_string(b->hp), b->x + 4, b->y + 4);
    }
  SetColor(255, 255, 255);
}

// Cleared cells are left out, so a wall read back from this text gets CreateWall's 40-hp brick in
// their place, because Load starts from a full wall.
std::string TBrick::SaveText() {
  std::string out = "<bricks>\n";
  for (int c = Columns() - 1; c >= 0; --c)
    for (int r = Rows() - 1; r >= 0; --r) {
      auto& b = g_grid[c][r];
      if (!b) continue;
      out += "   <node x=\"" + std::to_string(b->wall_x) + "\" y=\"" + std::to_string(b->wall_y) + "\" hp=\"" +
             std::to_string(b->hp) + "\" empty=\"" + std::to_string(b->empty) + "\"/>\n";
    }
  out += "</bricks>\n";
  return out;
}

// A path with no dot anywhere gets ".xml" appended. Any failure logs, removes the temporary file
// and returns 0.
int TBrick::Save(const std::string& path) {
  std::string p = path;
  if (p.find('.') == std::string::npos) p += ".xml";
  // Written beside and renamed over, so a failed write never loses the old file.
  std::string tmp = p + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) {
      LogWrite("[TBrick ERROR : Save] Failed to create/overwrite the specified path!", LOG_ERROR);
      return 0;
    }
    f << SaveText();
    f.flush();
    if (!f) {
      std::remove(tmp.c_str());
      LogWrite("[TBrick ERROR : Save] Failed to create/overwrite the specified path!", LOG_ERROR);
      return 0;
    }
  }
  if (std::rename(tmp.c_str(), p.c_str()) != 0) {
    std::remove(tmp.c_str());
    LogWrite("[TBrick ERROR : Save] Failed to create/overwrite the specified path!", LOG_ERROR);
    return 0;
  }
  return 1;
}

// Tag lines after the bricks tag are read until a blank line or a tag other than node. Each node
// overwrites the cell it names in a fresh 8 x 8 wall, and nodes outside the wall are skipped.
// G_BrickCount moves by one when a node flips a cell between solid and empty, and the stored hp
// becomes both hp and max_hp. Returns 1 even when no node follows.
int TBrick::Load(const TStreamRef& s) {
  if (!s) {
    LogWrite("[TBrick ERROR : Load] Failed to load the specified path!", LOG_ERROR);
    return 0;
  }
  std::string line = ReadTagLine(*s);
  if (TagName(line) != "bricks") {
    LogWrite("[TBrick ERROR : Load] The file does not begin with a bricks tag!", LOG_ERROR);
    return 0;
  }
  CreateWall(8, 8);
  for (;;) {
    line = ReadTagLine(*s);
    if (line.empty() || TagName(line) != "node") break;
    int x = AttrInt(line, "x"), y = AttrInt(line, "y");
    auto b = Cell(x, y);
    if (!b) continue;
    int empty = AttrInt(line, "empty") ? 1 : 0;
    if (b->empty != empty) G_BrickCount += empty ? -1 : 1;
    b->empty = empty;
    b->hp = b->max_hp = AttrInt(line, "hp");
  }
  return 1;
}

// Works like Load on a parsed XML tree: children are read until the first one that is not a node,
// with tag names compared in lower case.
int TBrick::LoadNew(const TStreamRef& s) {
  if (!s) {
    LogWrite("[TBrick ERROR : Load] Failed to load the specified path!", LOG_ERROR);
    return 0;
  }
  sdXMLnodeRef root = XmlLoad(s);
  if (!root || Lower(root->Tag) != "bricks") {
    LogWrite("[TBrick ERROR : Load] The file does not begin with a bricks tag!", LOG_ERROR);
    return 0;
  }
  CreateWall(8, 8);
  for (const sdXMLnode* n = root->firstchild; n; n = n->NextNode) {
    if (Lower(n->Tag) != "node") break;
    auto attr = [n](const char* name) { return XmlAttrInt(n, name); };
    auto b = Cell(attr("x"), attr("y"));
    if (!b) continue;
    int empty = attr("empty") ? 1 : 0;
    if (b->empty != empty) G_BrickCount += empty ? -1 : 1;
    b->empty = empty;
    b->hp = b->max_hp = attr("hp");
  }
  return 1;
}

// G_BrickCount starts from zero and each non-empty brick's Update adds one, so the count follows
// destroyed, moved and toggled bricks.
void TBrick::UpdateBricks(float dt) {
  if (!g_hasWall) return;
  G_BrickCount = 0;
  // Each brick once per update, even when it moves down into a cell that
  // comes later in the pass.
  const auto grid = g_grid;
  for (int c = 0; c < (int)grid.size(); ++c)
    for (int r = 0; r < (int)grid[c].size(); ++r)
      if (grid[c][r]) grid[c][r]->Update(dt);
  // Bounces that ended are dropped.
  for (auto& imp : g_bounce)
    if (imp && imp->Death) imp.reset();
}

// A brick with an empty cell below it moves down one cell in the grid at once and keeps its pixel
// position. Later updates drop it toward the new cell's y, 6% faster each update, up to 10 px per
// dt unit. On landing it snaps to its cell; if its column has no running bounce, the column gets a
// new impulse, 11 dust puffs and sounds.
void TBrick::Update(float dt) {
  if (empty) return;
  ++G_BrickCount;
  const int rows = Rows();
  // Returning here means a brick falls at most one cell per update and does not move its pixels in
  // that update.
  if (wall_y + 1 <= rows - 1 && !g_grid[wall_x][wall_y + 1]) {
    g_grid[wall_x][wall_y + 1] = g_grid[wall_x][wall_y];
    g_grid[wall_x][wall_y].reset();
    ++wall_y;
    dy = 1.35f;
    return;
  }
  const float T = float(wall_y * SIZE + ORIGIN_Y);
  if (y < T) {
    dy *= 1.06f;
    if (dy > 10) dy = 10;
    if (dy <= 0) dy = 1.35f;
    y += dy * dt;
    if (y >= T) {
      auto& bounce = g_bounce[wall_x];
      if (!bounce) {
        bounce = TImpulse::CreateImpulse(dy, 1.0f, 0.12f, 1);
        for (int i = 0; i < 11; ++i) {
          AddStageEmitter("EFFECT_DUST", x + Rand(5, 43), y + SIZE);
          PlaySound("SOUND_BRICK_FALL", 0, 0);
        }
      }
      y = T;
      impulse_flag = 1;
    }
  }
  // While the column's bounce lives, only bricks that have landed follow its strength; once it
  // ends, their offset and flag go back to zero.
  auto& bounce = g_bounce[wall_x];
  if (bounce && !bounce->Death) {
    imp = impulse_flag ? bounce->impulse_strength : 0;
  } else {
    imp = 0;
    impulse_flag = 0;
  }
}

// Every cell whose square holds the point is tested, and the last match in column-then-row order
// stays selected, empty bricks included. Returns null and leaves nothing selected when none
// matches.
std::shared_ptr<TBrick> TBrick::SelectBrick(float px, float py) {
  g_selected.reset();
  for (int c = 0; c < Columns(); ++c)
    for (int r = 0; r < Rows(); ++r) {
      auto& b = g_grid[c][r];
      if (b && px >= b->x && px < b->x + SIZE && py >= b->y && py < b->y + SIZE) g_selected = b;
    }
  return g_selected;
}

// Damage reaches every cell within 5 px of the point, so a point near a corner can hit four
// bricks. Empty cells lose hit points too but are never removed. G_BrickWallActive drops to 0 once
// no solid brick is left; G_BrickCount waits for the next UpdateBricks.
void TBrick::Hit(float px, float py, int damage) {
  if (!g_hasWall) return;
  for (int c = 0; c < Columns(); ++c)
    for (int r = 0; r < Rows(); ++r) {
      std::shared_ptr<TBrick> b = g_grid[c][r];
      if (!b) continue;
      if (!(px >= b->x - 5 && px <= b->x + SIZE + 5 && py >= b->y - 5 && py <= b->y + SIZE + 5)) continue;
      b->hp -= damage;
      if (!b->empty && b->hp < 1) {
        PlaySound("SOUND_BRICK_EXPLOSION");
        const float cx = b->x + SIZE / 2.0f, cy = b->y + SIZE / 2.0f;
        AddStageEmitter(SnowStage() ? "EFFECT_BRICK2" : "EFFECT_BRICK", cx, cy);
        for (int i = 0; i < 11; ++i) AddStageEmitter("EFFECT_DUST", cx + Rand(-10, 10), cy + Rand(-10, 10));
        if (g_selected == b) g_selected.reset();
        g_grid[c][r].reset();
      }
    }
  bool left = false;
  for (auto& col : g_grid)
    for (auto& b : col)
      if (b && !b->empty) left = true;
  if (!left) G_BrickWallActive = 0;
}

void TBrick::Clear() {
  g_grid.clear();
  g_bounce.clear();
  g_selected.reset();
  g_hasWall = false;
  G_BrickWallActive = 0;
  G_BrickCount = 0;
}

// The cell is cleared only if the selected brick still sits in the cell it records, so an outdated
// selection never removes another brick.
void TBrick::RemoveSelected() {
  if (!g_selected) return;
  auto b = g_selected;
  if (Cell(b->wall_x, b->wall_y) == b) g_grid[b->wall_x][b->wall_y].reset();
  g_selected.reset();
}

// Button 1 raises max_hp by 10 and refills hp. Button 2 toggles the cell between solid and empty,
// which G_BrickCount shows after the next UpdateBricks.
void TBrick::Input_MOUSEDOWN(int button, float x, float y) {
  auto b = SelectBrick(x, y);
  if (!b) return;
  if (button == 1) b->hp = b->max_hp = b->max_hp + 10;
  else if (button == 2) b->empty = b->empty ? 0 : 1;
}

void TBrick::Input_KEYDOWN(int key) {
  if (key == 46 || key == 8) RemoveSelected();  // delete / backspace
}

}  // namespace velmora
