// Small geometric and text helpers shared by the screens.
#pragma once

#include <string>

namespace velmora {

// 1 when x <= px <= x + w and y <= py <= y + h (both edges inclusive).
int PointInRect(int px, int py, int x, int y, int w, int h);
float Distance(float x1, float y1, float x2, float y2);
// Decimal digits with "," before every group of three from the right
// (1234567 -> "1,234,567"); a negative number keeps its sign in front.
std::string FormatThousands(int n);
// 1 when any key code 1..191 was hit since its last query (stops at the
// first hit).
int AnyKeyHit();

}  // namespace velmora
