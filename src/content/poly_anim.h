// Polygon animations: textured polygons whose corners circle slowly around
// their rest positions (water, foliage, cloth on background pictures),
// drawn in numbered layers; and the textured-polygon primitive under them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/list.h"
#include "core/vector.h"
#include "platform/image.h"

namespace velmora {

// Draws one frame of `image` mapped onto the convex polygon of the first
// `count` (all when negative) vertices of four floats (x, y, u, v) each,
// as a fan from the first vertex, under the drawing state (handle, rotation
// and scale, origin, colour, alpha, blend). Nothing for a none image or
// fewer than two vertices' worth of data.
void DrawTexturedPoly(const TImageRef& image, const std::vector<float>& xyuv, int frame = 0, int count = -1);

class TPoint;
using TPointRef = std::shared_ptr<TPoint>;

// One corner of a polygon animation.
class TPoint {
 public:
  float ox = 0, oy = 0;  // rest position, relative to the polygon
  float x = 0, y = 0;    // current position, relative to the polygon
  float u = 0, v = 0;    // texture coordinates
  TVector velocity;      // displacement from the rest position
  TVector scale;         // radii of the ellipse the corner circles on
  float anim_speed = 0;  // degrees per frame unit
  float angle = 0;       // phase in degrees, kept in 0..360

  static TPointRef Create() { return std::make_shared<TPoint>(); }
  void Update(float dt) {
    x = ox + velocity.x;
    y = oy + velocity.y;
  }
};

class TPolyAnim;
using TPolyAnimRef = std::shared_ptr<TPolyAnim>;

class TPolyAnim {
 public:
  std::vector<TPointRef> Points;
  std::vector<float> xyuv;  // four floats per corner, rebuilt by Update
  std::vector<float> xy;    // outline buffer (diagnostic view)
  float x = 0, y = 0;
  int layer = 0;
  TImageRef Image;

  // Reads a polygon animation file (through OpenDataFile) and appends its
  // polygons to the class-wide list. A file that does not open adds none.
  static void Load(const std::string& path);
  // The same from a loaded tree (tools, fuzzing).
  static void LoadTree(const struct sdXMLnode* root);
  static TPolyAnimRef Create();
  static void UpdateAnim(float dt);
  static void DrawAnim(int layer);
  static void ClearPoly();
  // The class-wide list, in file order.
  static TList<TPolyAnim>& List();

  TPointRef AddPoint(TPointRef p) {
    Points.push_back(p);
    return p;
  }
  void Update(float dt);
  void Draw();
};

}  // namespace velmora
