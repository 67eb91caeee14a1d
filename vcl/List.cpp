/*
 * Keeps untyped pointers in a vector and checks an index before using it. Lookup compares pointer
 * values from the front, so the first of several equal entries is the one found or removed.
 */
#include "vcl/List.h"

#include <algorithm>
#include <string>

#include "vcl/Exception.h"

namespace vcl {

KB_IMPLEMENT_CLASS(TList, nullptr)

void ListIndexError(Integer index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

Pointer TList::Items(Integer index) const {
  Check(index);
  return items_[static_cast<size_t>(index)];
}

void TList::SetItems(Integer index, Pointer item) {
  Check(index);
  items_[static_cast<size_t>(index)] = item;
}

Integer TList::Add(Pointer item) {
  items_.push_back(item);
  return Count() - 1;
}

void TList::Insert(Integer index, Pointer item) {
  // Count itself is allowed here, unlike in Check: inserting there appends.
  if (index < 0 || index > Count()) ListIndexError(index);
  items_.insert(items_.begin() + index, item);
}

void TList::Delete(Integer index) {
  Check(index);
  items_.erase(items_.begin() + index);
}

Integer TList::Remove(Pointer item) {
  const Integer i = IndexOf(item);
  if (i >= 0) Delete(i);
  return i;
}

Integer TList::IndexOf(Pointer item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<Integer>(it - items_.begin());
}

// newIndex counts positions after the item has been taken out, so it must be below the present
// Count. Moving 0 to 2 in A, B, C gives B, C, A.
void TList::Move(Integer curIndex, Integer newIndex) {
  if (curIndex == newIndex) return;
  Check(newIndex);
  Pointer item = Items(curIndex);
  items_.erase(items_.begin() + curIndex);
  items_.insert(items_.begin() + newIndex, item);
}

}  // namespace vcl
