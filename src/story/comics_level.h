// The comic's interactive page: a small physics scene. Redrice and Ello stand
// on the ground, a brownie sits on a rock shelf; each counted click drops
// pebbles, shakes the screen and shoves the brownie, until it tumbles and
// touches somebody, and a white flash ends the scene.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/stream.h"
#include "physics/phys_engine.h"
#include "platform/image.h"

namespace velmora {

// A picture carried by a soft physics box.
class TComicsBlock {
 public:
  TPhysGroupRef Group;
  TPhysParticleRef Center, Align, UpLeft, UpRight, DownLeft, DownRight;
  TImageRef Image;
  TPhysEngine* Physics = nullptr;

  // The box body at (x, y) in `engine` (box file from `box`).
  static std::shared_ptr<TComicsBlock> Create(float x, float y, TPhysEngine* engine, const TStreamRef& box);
  // Loads the box body and scales it by 1.2. False when the file is bad.
  bool Load(const TStreamRef& box);
  // Places and pins the corners from a corner file (tag lines UpRight,
  // UpLeft, DownRight, DownLeft, Center with x, y, static; a "block" line is
  // skipped; any other tag ends the reading).
  void Init(const TStreamRef& source);
  // Writes the corner file.
  bool Save(const std::string& path) const;
  std::string SaveText() const;
  void Position(float x, float y, int flag);
  void Translate(float dx, float dy);
  void Move(float dx, float dy);
  void Del();
  // The picture over the corner quad enlarged 1.6 times about the centre.
  void Draw();
};
using TComicsBlockRef = std::shared_ptr<TComicsBlock>;

class TComicsLevel {
 public:
  std::unique_ptr<TPhysEngine> Physics;
  TComicsBlockRef Ello, Redrice, Brownie, Stone01, Stone02, Stone03;
  TImageRef Back;
  int clicks = 0, click_time = 0, Time = 0;
  float Alpha = 0;
  int state = 0;  // 1 fading in, 2 playing, 3 white flash, 4 finished
  float width = 460, width_speed = 2;
  int width_time = 0;
  float alpha_speed = 0.01f;
  float white_alpha = 0, text_alpha = 0;
  int text_state = 0;
  std::string HintText;  // text 20
  // How the scene's files are opened (default: the data files).
  std::function<TStreamRef(const std::string& path)> Open;

  // Builds the scene from its files; none when the world or a body does not
  // load (logged).
  static std::unique_ptr<TComicsLevel> Create(std::function<TStreamRef(const std::string&)> open = {});
  void Clear();
  // One frame; `clicked` is a left click of this frame.
  void Update(float dt, bool clicked);
  void Draw();
  // The brownie has touched another body (or, so that the page can never
  // lock, it left the screen or 5 s have passed since the third click).
  bool BrownieLanded() const;
  // True once the flash may start: 500 ms after the third click and landed.
  bool ReadyToFlash() const;
};

}  // namespace velmora
