/*
 * Draws a village's building sites in four separate passes, each wrapping its fx calls in Push/Pop
 * so the scale, rotation, blend, colour and alpha set here are scoped to that pass. Every picture
 * of a site is placed at its desc (x, y) times the zoom, so a site's companion pictures share one
 * top-left corner. Tint applies the time-of-day colour from TSiteViewState. Highlight redraws a
 * picture additively while the village reports that site as hovered. DrawUpgrades draws the
 * construction bars only after its Pop, outside the pushed state.
 */
#include "village/site_view.h"

#include "effects/building_progress.h"
#include "effects/emitter.h"
#include "effects/fx_draw.h"
#include "effects/light.h"

namespace velmora {

namespace {

void Tint(const TSiteViewState& s) { fx::SetColor(s.tintR, s.tintG, s.tintB); }

void Picture(const TImageRef& img, const TUpgrade& u, const TSiteViewState& s) {
  // An empty image ref draws nothing, so a site without that companion picture is simply skipped.
  if (img) fx::DrawImage(img, u.desc.x * s.zoom, u.desc.y * s.zoom);
}

void Highlight(const TVillage& v, const TUpgrade& u, const TImageRef& img, const TSiteViewState& s) {
  // Only the hovered site, and only while its fading HoverAlpha is positive; the light-grey
  // additive copy brightens the picture just drawn rather than covering it.
  if (v.HoveredUpgrade != u.ID || v.HoverAlpha <= 0 || !img) return;
  fx::SetBlend(fx::BLEND_LIGHT);
  fx::SetColor(200, 200, 200);
  fx::SetAlpha(v.HoverAlpha);
  Picture(img, u, s);
}

}  // namespace

void DrawUpgradesShadows(const TVillage& v, const TSiteViewState& s) {
  fx::Push();
  fx::SetScale(s.zoom, s.zoom);
  fx::SetRotation(0);
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetAlpha(1);
  Tint(s);
  for (const TUpgrade& u : v.Sites())
    if (u.Standing()) Picture(u.art.Shadow, u, s);
  fx::Pop();
}

void DrawUpgrades(const TVillage& v, const TSiteViewState& s) {
  fx::Push();
  fx::SetScale(s.zoom, s.zoom);
  fx::SetRotation(0);
  for (const TUpgrade& u : v.Sites()) {
    // The road2 effect is drawn before the site's own picture and whatever the site's state, so it
    // lies under the road.
    if (u.Class() == kUpgradeRoad2 && u.building_effect) u.building_effect->DrawForced(s.zoom);
    if (u.Standing()) {
      // The tint again for each building: a banner before it changes the colour.
      fx::SetBlend(fx::BLEND_ALPHA);
      Tint(s);
      fx::SetAlpha(1);
      Picture(u.art.Image, u, s);
      if (u.art.Banner) {
        fx::SetBlend(fx::BLEND_LIGHT);
        fx::SetColor(255, 255, 255);
        Picture(u.art.Banner, u, s);
      }
      if (u.art.Light && u.Light_alpha > 0) {
        fx::SetBlend(fx::BLEND_LIGHT);
        fx::SetColor(255, 255, 255);
        fx::SetAlpha(u.Light_alpha);
        Picture(u.art.Light, u, s);
      }
    }
    // A site under construction shows its main picture as a ghost at u.alpha; at alpha 0 nothing
    // is drawn.
    if (u.Building() && u.alpha > 0) {
      fx::SetBlend(fx::BLEND_ALPHA);
      fx::SetColor(255, 255, 255);
      fx::SetAlpha(u.alpha);
      Picture(u.art.Image, u, s);
    }
    Highlight(v, u, u.art.Image, s);
    if (u.Ambient) u.Ambient->Draw(0.45f);
  }
  fx::Pop();
  // The construction bars, over the buildings.
  for (const TUpgrade& u : v.Sites())
    if (u.Progress) u.Progress->Draw();
}

void DrawRents(const TVillage& v, const TSiteViewState& s) {
  // Without the rent picture the pass returns before touching any fx state.
  TImageRef rent = fx::Picture("IMAGE_RENT");
  if (!rent) return;
  fx::Push();
  fx::SetRotation(0);
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetAlpha(1);
  Tint(s);
  for (const TUpgrade& u : v.Sites()) {
    // Signs only over standing huts below capacity whose sign is animating; for example a hut of
    // capacity 2 with two residents gets none.
    if (!u.Standing() || !u.IsHut() || !u.HasRoom() || u.RentState == 0) continue;
    // Scale is set per site because each sign pulses at its own RentScale; the sign is placed at
    // the building centre, not the top-left.
    fx::SetScale(u.RentScale * s.zoom, u.RentScale * s.zoom);
    fx::DrawImage(rent, u.CenterX() * s.zoom, u.CenterY() * s.zoom);
  }
  fx::Pop();
}

void DrawOver(const TVillage& v, const TSiteViewState& s) {
  fx::Push();
  fx::SetScale(s.zoom, s.zoom);
  fx::SetRotation(0);
  for (const TUpgrade& u : v.Sites()) {
    // Front parts and front lights exist only for standing sites; ghosts under construction have
    // none.
    if (!u.Standing()) continue;
    if (u.art.Over) {
      fx::SetBlend(fx::BLEND_ALPHA);
      Tint(s);
      fx::SetAlpha(1);
      Picture(u.art.Over, u, s);
      Highlight(v, u, u.art.Over, s);
    }
    if (u.art.Light2 && u.Light_alpha > 0) {
      fx::SetBlend(fx::BLEND_LIGHT);
      fx::SetColor(255, 255, 255);
      fx::SetAlpha(u.Light_alpha);
      Picture(u.art.Light2, u, s);
    }
  }
  fx::Pop();
}

}  // namespace velmora
