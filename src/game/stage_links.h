// Small helpers shared by the stage's files.
#pragma once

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
