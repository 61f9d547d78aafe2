// Whether a list of moves holds a move, for comparing what a rules model lists with what its
// Apply accepts.
#pragma once
#include <algorithm>

namespace korvane::testing {

template <class List, class Item>
bool Listed(const List& list, const Item& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace korvane::testing
