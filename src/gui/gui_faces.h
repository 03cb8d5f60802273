// Procedurally painted faces for the controls: rounded wooden planks,
// parchment panels in carved-wood frames, check boxes, slider parts and
// progress bars. Screens use them wherever an image of the data set is
// absent, so every control stays visible and usable without its picture.
#pragma once

#include "platform/image.h"
#include "platform/pixmap.h"

namespace velmora {

// A plank face w x h; `light` brightens (> 0) or darkens (< 0) it, `grey`
// paints it desaturated (the locked look).
TPixmapRef PaintPlank(int w, int h, float light = 0, bool grey = false);
// A three-frame button strip (normal, hover, pressed) of w x h frames.
TImageRef MakeButtonStrip(int w, int h);
// A greyed plank of w x h for a locked button.
TImageRef MakeLockedFace(int w, int h);
// A parchment panel of w x h inside a wooden frame.
TImageRef MakePanel(int w, int h);
// A check box face of size x size, ticked or empty.
TImageRef MakeCheckFace(int size, bool checked);
// A slider track w x h: the empty groove, or the filled one.
TImageRef MakeTrack(int w, int h, bool full);
// A round slider marker of size x size; `on` is the glowing hover face.
TImageRef MakeMarker(int size, bool on);
// A row selector for list boxes, w x h, with a centred handle.
TImageRef MakeSelector(int w, int h);
// A 3 x 3 sheet of tiles (tile x tile each) for framed windows: wooden
// corners and edges around a parchment centre.
TImageRef MakeFrameSheet(int tile);
// A three-frame stretchable button sheet (left cap, middle, right cap) of
// cap x h frames, laid side by side in one picture 3 * cap wide.
TImageRef MakeDialogButtonSheet(int cap, int h);
// Progress bar parts: the filled bar, its light overlay, and the end border.
TImageRef MakeBarFill(int w, int h, int r, int g, int b);
TImageRef MakeBarLight(int w, int h);
TImageRef MakeBarBorder(int w, int h);

}  // namespace velmora
