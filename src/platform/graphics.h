// The display and the drawing state.
//
// All drawing goes into one persistent canvas (a render-target texture the
// size of the virtual resolution). Flip copies it aspect-fit into the window
// (letterboxed) and presents. Positions, viewports and mouse coordinates are
// in virtual (canvas) units. Headless runs use SDL's dummy video driver with
// the software renderer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/pixmap.h"

namespace velmora {

// Blend modes of the drawing state; any other value draws as SOLID.
enum : int {
  MASK = 1,   // texels with alpha below 0.5 are skipped, the rest drawn unblended
  SOLID = 2,  // no blending
  ALPHA = 3,  // src alpha, one minus src alpha
  LIGHT = 4,  // src alpha, one (additive)
  SHADE = 5,  // dst colour, zero (multiply)
};

// Renderer choice before the display opens.
enum class TDriver : int {
  OPENGL = 0,    // SDL's OpenGL renderer ("ogl" on the command line)
  SOFTWARE = 1,  // the last-resort software renderer
  DEFAULT = 2,   // SDL's best renderer
};

// A font that the drawing layer can draw text with (the bitmap fonts of the
// content layer derive from it). Text is bytes, one character per byte.
class TImageFont {
 public:
  virtual ~TImageFont() = default;
  // Draws text with its top-left at (x, y) under the drawing state.
  virtual void DrawString(const std::string& text, float x, float y) = 0;
  virtual float StringWidth(const std::string& text) = 0;
  virtual float StringHeight(const std::string& text) = 0;
};
using TImageFontRef = std::shared_ptr<TImageFont>;

// ---- Display ---------------------------------------------------------------

// Headless mode: dummy video driver, software renderer, no audio device,
// message boxes go to stderr. Set before opening the display.
void SetHeadless(bool on);
bool IsHeadless();
// Renderer choice, used by the next Graphics call.
void SetGraphicsDriver(TDriver driver);
TDriver GetGraphicsDriver();

// Opens (or re-opens) the display: depth 0 opens a resizable window of
// width x height, depth 16 or 32 uses the desktop's full screen; `hertz` is
// ignored. The canvas takes the virtual resolution (default width x height).
// Tries the chosen renderer, then the default, then software. Returns false
// (with the reason in GraphicsError()) when nothing opens. Images loaded
// earlier keep working.
bool Graphics(int width, int height, int depth = 0, int hertz = 0);
void CloseGraphics();
// Closes the display and stops SDL's video subsystem, so the next Graphics
// call starts it afresh (another video driver may be chosen in between).
void QuitGraphics();
bool GraphicsOpen();
std::string GraphicsError();
// The name of the renderer in use ("software", "opengl", ...), "" when closed.
std::string RendererName();

// Sets the canvas size (the logical drawing size). Keeps the drawn picture
// where it fits. Positive sizes only.
void SetVirtualResolution(int width, int height);
int VirtualWidth();
int VirtualHeight();
// The "physical" surface: the canvas is what the game draws into, so this is
// the canvas size too.
int GraphicsWidth();
int GraphicsHeight();
// The rectangle of the window (in window pixels) the canvas is shown in.
void GetPresentRect(int& x, int& y, int& w, int& h);
// Maps a window position to canvas units through the present rectangle, and back.
void WindowToCanvas(float wx, float wy, float& cx, float& cy);
void CanvasToWindow(float cx, float cy, float& wx, float& wy);

void SetClsColor(int r, int g, int b);
// Clears the whole canvas (the viewport does not apply).
void Cls();
// Presents the canvas and pumps the system events; `sync` is accepted and
// ignored (the timer paces).
void Flip(int sync = -1);

// ---- Drawing state -------------------------------------------------------

void SetColor(int r, int g, int b);
void GetColor(int& r, int& g, int& b);
void SetAlpha(float a);
float GetAlpha();
void SetBlend(int mode);
int GetBlend();
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
void SetRotation(float degrees);
float GetRotation();
// Added to every drawing position, last.
void SetOrigin(float x, float y);
void GetOrigin(float& x, float& y);
// The point of text and primitives placed at the drawing position.
void SetHandle(float x, float y);
void GetHandle(float& x, float& y);
// Clipping rectangle in canvas units; a width or height of zero or less
// draws nothing at all.
void SetViewport(int x, int y, int w, int h);
void GetViewport(int& x, int& y, int& w, int& h);
void SetLineWidth(float w);
float GetLineWidth();
void SetImageFont(const TImageFontRef& font);
TImageFontRef GetImageFont();
// Colour that masked image loads make transparent (default 255, 0, 255).
void SetMaskColor(int r, int g, int b);
void GetMaskColor(int& r, int& g, int& b);
// Back to the defaults: colour white, alpha 1, ALPHA, scale 1, rotation 0,
// origin and handle 0, viewport the whole canvas, line width 1, no font.
void ResetDrawState();

// Transforms a point given relative to a drawing position (rotation and
// scale only).
void TransformPoint(float px, float py, float& outX, float& outY);

// ---- Primitives and text --------------------------------------------------

void DrawRect(float x, float y, float w, float h);
// A line as a quad of the line width (at least 1 pixel); the last-pixel flag
// is accepted and ignored.
void DrawLine(float x1, float y1, float x2, float y2, bool lastPixel = true);
// A filled ellipse inside (x, y, w, h).
void DrawOval(float x, float y, float w, float h);
// A filled convex polygon from (x, y) pairs: `count` points; fewer than 3
// draw nothing.
void DrawPoly(const float* xy, int count);
void DrawPoly(const std::vector<float>& xy);
void Plot(float x, float y);
// Text in the image font; nothing (width 0) without a font.
void DrawText(const std::string& text, float x, float y);
float TextWidth(const std::string& text);
float TextHeight(const std::string& text);

// ---- Canvas read-back -------------------------------------------------------

// The whole canvas as a pixmap (alpha 255); none without a display.
TPixmapRef GrabCanvas();
// A rectangle of the canvas; parts outside read as black.
TPixmapRef GrabCanvasRect(int x, int y, int w, int h);
// Reads one canvas pixel as 0xAARRGGBB (0 without a display). Slow: tests.
uint32_t ReadCanvasPixel(int x, int y);

// ---- Window --------------------------------------------------------------

void SetWindowTitle(const std::string& title);
// Sets the window icon from a pixmap, or from an icon file whose first entry
// is PNG data or a 32-bit bitmap. Returns false when nothing was set.
bool SetWindowIcon(const TPixmap& icon);
bool SetWindowIconFile(const std::string& path);
void CentreWindow();
void RaiseWindow();
// Window position and size on the desktop (0 without a display).
void GetWindowRect(int& x, int& y, int& w, int& h);
bool IsFullScreen();

// Internal counters for benchmarks and tests.
struct TDrawStats {
  uint64_t geometryCalls = 0;
  uint64_t textureUploads = 0;
};
TDrawStats GetDrawStats();

}  // namespace velmora
