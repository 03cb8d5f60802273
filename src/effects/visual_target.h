// What a visual that follows a game object needs from it. Blocks, villagers
// and upgrades live above the effects, so they implement this interface and
// the visuals hold them through a weak reference (a visual never keeps its
// object alive; a gone object is none).
#pragma once

#include <memory>
#include <string>

namespace velmora {

class TVisualTarget {
 public:
  virtual ~TVisualTarget() = default;
  // Where the object is drawn (its RenderX, RenderY).
  virtual float TargetX() const = 0;
  virtual float TargetY() const = 0;
  // Its drawing scale, for resizers and pulsers.
  virtual float TargetScale() const { return 1.0f; }
  virtual void SetTargetScale(float) {}
  // Lines of text about it, for information scrolls.
  virtual std::string TargetText() const { return std::string(); }
};
using TVisualTargetRef = std::shared_ptr<TVisualTarget>;
using TVisualTargetWeak = std::weak_ptr<TVisualTarget>;

}  // namespace velmora
