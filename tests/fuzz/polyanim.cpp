// Fuzz target: polygon animation files, then 100 updates and the four
// drawing layers. Every image identifier resolves to a stub image.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "content/poly_anim.h"
#include "content/res_manager.h"
#include "content/xml.h"
#include "platform/graphics.h"

using namespace velmora;

static void Check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Once per process the target goes headless, ignores missing-resource reports, and declares one
  // image in scope Init whose data is a 4 by 4 image.
  static bool init = [] {
    SetHeadless(true);
    G_ResNotFoundHook = [](const std::string&) {};
    auto r = G_ResManager->DeclareImage("x.png", "IMAGE_TEX", "Init", 0, 0, 0, "0", 0);
    r->Data = TImage::Create(4, 4);
    return true;
  }();
  (void)init;
  float dt = 1.0f;
  // When present, the first four bytes are copied into the step as a float, so NaN, infinite and
  // huge steps reach UpdateAnim. Shorter inputs use a step of 1 and keep every byte for the
  // document.
  if (size >= 4) {
    std::memcpy(&dt, data, 4);
    data += 4;
    size -= 4;
  }
  sdXMLnodeRef root = XmlLoadBytes(data, size);
  TPolyAnim::LoadTree(root.get());
  for (int i = 0; i < 100; ++i) TPolyAnim::UpdateAnim(dt);
  for (int layer = 0; layer < 4; ++layer) TPolyAnim::DrawAnim(layer);
  for (auto it = TPolyAnim::List().begin(); it.Valid(); it.Next())
    Check(it->xyuv.size() == 4 * it->Points.size());
  // Clearing the global list keeps one input's animations from leaking into the next.
  TPolyAnim::ClearPoly();
  return 0;
}
