// TBrick: the optional 8 x 8 wall of 48-px bricks behind the blocks.
// The wall is class-wide (at most one at a time).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/stream.h"
#include "platform/image.h"

namespace velmora {

class TImpulse;
class TAnimImage;

class TBrick {
 public:
  int empty = 0;
  TImageRef Image;
  TImageRef Anim;  // three damage frames
  int wall_x = 0, wall_y = 0;
  float angle = 0;
  float x = 0, y = 0;
  float dy = 0;
  float imp = 0;
  int impulse_flag = 0;
  int max_hp = 0, hp = 0;

  static constexpr int SIZE = 48;
  static constexpr int ORIGIN_X = 185, ORIGIN_Y = 210;

  static void CreateWall(int columns, int rows);
  static std::shared_ptr<TBrick> CreateBrick(int column, int row, int hp, int empty);
  static void DrawBricks();
  static void DrawBricks_debug();
  // Writes the wall in the bricks-file layout; 1 on success.
  static int Save(const std::string& path);
  // The text Save writes.
  static std::string SaveText();
  // Reads a bricks file; 1 when a wall was made.
  static int Load(const TStreamRef& s);
  static int LoadNew(const TStreamRef& s);
  static void UpdateBricks(float dt);
  static std::shared_ptr<TBrick> SelectBrick(float x, float y);
  static void Hit(float x, float y, int damage);
  static void Clear();
  static void RemoveSelected();
  static void Input_MOUSEDOWN(int button, float x, float y);
  static void Input_KEYDOWN(int key);

  // The wall: cell (column, row), none when empty or outside.
  static std::shared_ptr<TBrick> Cell(int column, int row);
  static int Columns();
  static int Rows();
  // True while a wall grid exists (possibly empty).
  static bool HasWall();

  void Update(float dt);
  void Draw();
  // The damage frame 0..2 for the current hit points.
  int Frame() const;
};

}  // namespace velmora
