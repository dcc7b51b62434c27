#pragma once
// Lists of enabled components that a World service steps through. An item
// removed while the list is being stepped leaves a null hole, so the walk in
// progress keeps its indices; the service closes the holes once it is done.
#include <algorithm>
#include <vector>

namespace eng {

template <class T>
void HoleListInsert(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void HoleListErase(std::vector<T*>& list, T* item, bool stepping) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  if (stepping) *it = nullptr;
  else list.erase(it);
}

}  // namespace eng
