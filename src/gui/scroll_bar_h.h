// TScrollBarH: a horizontal slider. The track is an empty picture with a
// filled picture drawn over it up to the value; a round marker sits at the
// value and glows while hovered. Dragging with the left button reports
// ScrollBarChanged(ID, value) with value in 0..1, also while the pointer is
// outside the control.
#pragma once

#include "gui/gui_common.h"
#include "platform/image.h"

namespace velmora {

class TScrollBarH : public TWidget {
 public:
  TImageRef Image_Empty, Image_Full, Image_Marker_off, Image_Marker_on;
  float Value = 0;       // 0..1
  int Height = 0;        // height of the control
  float Offset_x = 0;    // half the marker width
  TListenerRef Listener;
  int ID = 0;
  int IsDown = 0;
  float OverAlpha = 0;
  float OverAlphaSpeed = 0.1f;
  int Locked = 0;

  // Places the control so that x is the left edge of the track.
  void SetPosition(float nx, float ny) override;
  void AddedToManager() override;
  void Update(float dt) override;
  void Draw() override;
  void MouseDown(int button) override;
  void MouseUp(int button) override;
  void MouseMove(int dx, int dy) override;
  // Track width E (the empty picture's width).
  int TrackWidth() const { return Image_Empty ? Image_Empty->Width() : 0; }
};

using TScrollBarHRef = std::shared_ptr<TScrollBarH>;

// A new slider; Height is the largest of `height`, the empty picture's and
// the marker's heights; placed at (0, 0). Not added to the widget manager.
TScrollBarHRef CreateScrollBarH(const TImageRef& empty, const TImageRef& full, const TImageRef& markerOff,
                                const TImageRef& markerOn, int height, int id, const TWidgetRef& listener);

}  // namespace velmora
