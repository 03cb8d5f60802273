/*
 * Keeps a file-local stack of saved drawing states. PushGraphicsState reads each saved part
 * through the graphics.h getters and appends it, and PopGraphicsState restores the newest entry
 * through the setters and removes it. The drawing-state handle and mask colour are not saved.
 */
#include "platform/graphics_state.h"

#include <vector>

namespace velmora {

namespace {
std::vector<TGraphicsState> g_stack;
}

void PushGraphicsState() {
  TGraphicsState s;
  s.Blend = GetBlend();
  s.Rotation = GetRotation();
  GetScale(s.ScaleX, s.ScaleY);
  s.alpha = GetAlpha();
  GetColor(s.r, s.g, s.b);
  GetViewport(s.vpx, s.vpy, s.vpw, s.vph);
  GetOrigin(s.OrX, s.OrY);
  s.lineW = GetLineWidth();
  s.font = GetImageFont();
  g_stack.push_back(std::move(s));
}

void PopGraphicsState() {
  // A pop with nothing saved is ignored, so the current state stays as it is.
  if (g_stack.empty()) return;
  TGraphicsState s = std::move(g_stack.back());
  g_stack.pop_back();
  SetAlpha(s.alpha);
  SetScale(s.ScaleX, s.ScaleY);
  SetBlend(s.Blend);
  SetRotation(s.Rotation);
  SetColor(s.r, s.g, s.b);
  SetOrigin(s.OrX, s.OrY);
  SetViewport(s.vpx, s.vpy, s.vpw, s.vph);
  SetLineWidth(s.lineW);
  SetImageFont(s.font);
}

int GraphicsStateDepth() { return (int)g_stack.size(); }
void ClearGraphicsStates() { g_stack.clear(); }

}  // namespace velmora
