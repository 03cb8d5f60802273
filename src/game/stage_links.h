// Which pieces of the puzzle other than the stage are built in this tree.
// The stage calls into the crane's trolleys, floor and pusher and into the
// session's water, thermometer and interface; while one of them is still
// being written, the stage leaves its call out.
#pragma once

#if __has_include("game/player.cpp")
#define VELMORA_HAVE_PLAYER 1
#endif
#if __has_include("game/trolley.cpp")
#define VELMORA_HAVE_TROLLEY 1
#endif
#if __has_include("game/moving_floor.cpp")
#define VELMORA_HAVE_FLOOR 1
#endif
#if __has_include("game/pusher.cpp")
#define VELMORA_HAVE_PUSHER 1
#endif
#if __has_include("game/water.cpp")
#define VELMORA_HAVE_WATER 1
#endif
#if __has_include("game/thermometer.cpp")
#define VELMORA_HAVE_THERMOMETER 1
#endif
#if __has_include("game/red_line.cpp")
#define VELMORA_HAVE_RED_LINE 1
#endif
#if __has_include("game/ingame_interface.cpp")
#define VELMORA_HAVE_INTERFACE 1
#endif
#if __has_include("game/game.cpp")
#define VELMORA_HAVE_GAME 1
#endif
#if __has_include("game/ray.cpp")
#define VELMORA_HAVE_RAY 1
#endif
#if __has_include("game/handle.cpp")
#define VELMORA_HAVE_HANDLE 1
#endif

#include <memory>
#include <vector>

#include "core/list.h"

namespace velmora {

// The elements of a list as references, in order (a snapshot: the walk over
// it is not disturbed by removals from the list).
template <class T>
std::vector<std::shared_ptr<T>> Refs(const TList<T>& list) {
  std::vector<std::shared_ptr<T>> v;
  v.reserve(list.Count());
  for (auto it = list.begin(); it.Valid(); it.Next()) v.push_back(it.Value());
  return v;
}

}  // namespace velmora
