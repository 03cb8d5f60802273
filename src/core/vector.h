// Small geometric value types shared by every drawing and simulation module.
#pragma once

namespace velmora {

// A 2D vector or point in canvas pixels.
struct TVector {
  float x = 0, y = 0;
  TVector() = default;
  TVector(float x_, float y_) : x(x_), y(y_) {}
  // Negates both components; returns the same vector.
  TVector& Reverse() {
    x = -x;
    y = -y;
    return *this;
  }
  TVector operator+(const TVector& o) const { return {x + o.x, y + o.y}; }
  TVector operator-(const TVector& o) const { return {x - o.x, y - o.y}; }
  TVector operator*(float k) const { return {x * k, y * k}; }
  bool operator==(const TVector& o) const { return x == o.x && y == o.y; }
};

inline TVector NewVector(float x, float y) { return {x, y}; }

// An axis-aligned rectangle; the right and bottom edges are outside.
struct TRect {
  float x = 0, y = 0, width = 0, height = 0;
  TRect() = default;
  TRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  // 1 when x <= px < x + width and y <= py < y + height.
  int Contains(int px, int py) const {
    return (x <= px && px < x + width && y <= py && py < y + height) ? 1 : 0;
  }
  // 1 when the two rectangles overlap with positive area.
  int Intersects(const TRect& o) const {
    return (x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height) ? 1 : 0;
  }
};

inline TRect NewRect(float x, float y, float w, float h) { return {x, y, w, h}; }

}  // namespace velmora
