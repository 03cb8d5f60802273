/*
 * Runs strip animations off the clock service and draws images cut to a pie sector. Load2 builds a
 * TAnimImage from a strip resource found through the resource manager and sets its start time.
 * Draw and Update both go through Advance, which moves at most one frame per call once AnimSpeed
 * milliseconds have passed. ToggleAnimMirror swaps the animation's image for a mirrored copy
 * cached on the resource, so all animations of that resource share one copy. TSectorImage draws
 * its image as a fan of wedges between the bounds set by SetDrawSector.
 */
#include "content/anim_image.h"

#include "content/log.h"
#include "content/poly_anim.h"
#include "content/res_manager.h"
#include "platform/mathx.h"
#include "platform/services.h"
#include "platform/timer.h"

namespace velmora {

int AnimClock() { return Services().Now(); }

// Two things must hold or the result is none: the resource must cast to TResAnimImage, and its
// Data variant must hold a non-null TImageRef. UpdTime starts at the current time, so the first
// frame change comes only after one full AnimSpeed interval.
TAnimImageRef TAnimImage::Load2(const std::string& id, int speed) {
  auto res = std::dynamic_pointer_cast<TResAnimImage>(G_ResManager->GetRes(id));
  if (!res) return nullptr;
  auto img = std::get_if<TImageRef>(&res->Data);
  if (!img || !*img) return nullptr;
  auto a = std::make_shared<TAnimImage>();
  a->ResName = id;
  a->Image = *img;
  a->Frames = res->FramesNum;
  a->AnimSpeed = speed == -1 ? res->AnimSpeed : speed;
  a->FrameWidth = res->FrameWidth;
  a->FrameHeight = res->FrameHeight;
  a->UpdTime = AnimClock();
  return a;
}

// The one-shot check runs before the timed step. Once the last frame is reached, Paused is set, so
// the step below cannot wrap the frame back to 0. With rewindFinished (the Update path) the frame
// goes back to 0 but stays paused.
void TAnimImage::Advance(bool rewindFinished) {
  if (OneShoot && Frame == Frames - 1) {
    Paused = 1;
    if (rewindFinished) Frame = 0;
  }
  int now = AnimClock();
  // The comparison is strict. With UpdTime 1000 and AnimSpeed 100, a call at 1100 does nothing and
  // a call at 1101 moves one frame, however many intervals have passed. The 64-bit sum keeps
  // UpdTime + AnimSpeed from overflowing int.
  if (AnimSpeed > 0 && static_cast<int64_t>(now) > static_cast<int64_t>(UpdTime) + AnimSpeed && !Paused) {
    Frame += 1;
    if (Frame >= Frames) Frame = 0;
    UpdTime = now;
  }
}

void TAnimImage::Draw(float x, float y) {
  Advance(false);
  DrawImage(Image, x, y, Frame);
}

void TAnimImage::Update() { Advance(true); }

// Mirrored picks the image wanted next: the resource's own image when set, otherwise the cached
// MirrorImage. When that image exists, toggling is only an assignment.
void ToggleAnimMirror(TAnimImage& anim) {
  auto res = std::dynamic_pointer_cast<TResAnimImage>(G_ResManager->GetRes(anim.ResName));
  if (!res) return;
  auto own = std::get_if<TImageRef>(&res->Data);
  if (!own || !*own) return;
  TImageRef next = anim.Mirrored ? *own : res->MirrorImage;
  if (next) {
    anim.Image = next;
    anim.Mirrored = anim.Mirrored ? 0 : 1;
    return;
  }
  // First use: make the mirrored copy of every frame.
  const TImageRef& src = *own;
  // The first toggle builds the mirror frame by frame with MirrorX. Storing it in res->MirrorImage
  // lets later toggles of any animation on this resource reuse it.
  TImageRef m = TImage::Create(src->Width(), src->Height(), src->Frames(), IMAGEFLAG_DEFAULT);
  if (!m) return;
  for (int i = 0; i < src->Frames(); ++i)
    if (const TPixmap* p = src->Pixmap(i)) m->SetFramePixmap(i, *p->MirrorX());
  anim.Image = m;
  res->MirrorImage = m;
  LogWrite("Create mirror image for: " + anim.ResName, LOG_MESSAGE);
  anim.Mirrored = 1;
}

TSectorImageRef TSectorImage::Create(const TImageRef& image, const TVector& centre) {
  auto s = std::make_shared<TSectorImage>();
  s->image = image;
  s->pos = centre;
  return s;
}

// Orders the bounds so that fromdegree <= todegree: (270, 90) becomes 90..270. angle takes the
// upper bound.
void TSectorImage::SetDrawSector(int from, int to) {
  fromdegree = static_cast<float>(from);
  todegree = static_cast<float>(to);
  if (from > to) std::swap(fromdegree, todegree);
  angle = todegree;
}

void TSectorImage::Draw() {
  if (!image) return;
  const float w = static_cast<float>(image->Width()), h = static_cast<float>(image->Height());
  const float cx = pos.x, cy = pos.y;
  auto edge = [&](int a, float* out) {
    // Gives a point on the ellipse inscribed in the image plus its texture coordinate. Angle 0
    // gives (cx, cy - h/2), the top middle, which samples the image at (0.5, 0).
    float px = Sin(static_cast<float>(a)) * w / 2, py = Cos(static_cast<float>(a)) * (-h / 2);
    out[0] = cx + px;
    out[1] = cy + py;
    out[2] = (px + w / 2) / w;
    out[3] = (py + h / 2) / h;
  };
  // Each quad starts and ends at the centre, so it draws as the triangle centre, edge(a), edge(a +
  // 45). The last edge is clamped to todegree, so 0..100 gives the wedges 0-45, 45-90 and 90-100.
  // No more than max_triangles wedges are drawn.
  int a = static_cast<int>(fromdegree);
  std::vector<float> v(16);
  for (int i = 0; i < max_triangles; ++i) {
    v[0] = cx;
    v[1] = cy;
    v[2] = 0.5f;
    v[3] = 0.5f;
    edge(a, &v[4]);
    a += 45;
    bool last = false;
    if (static_cast<float>(a) >= todegree) {
      a = static_cast<int>(todegree);
      last = true;
    }
    edge(a, &v[8]);
    v[12] = cx;
    v[13] = cy;
    v[14] = 0.5f;
    v[15] = 0.5f;
    DrawTexturedPoly(image, v, 0, -1);
    if (last) break;
  }
}

}  // namespace velmora
