// TList: an ordered list of untyped references. It holds them only: it never
// creates or frees what they point at.
#pragma once
#include <vector>

#include "vcl/Object.h"

namespace vcl {

using Pointer = void*;

// Raises EListError "List index out of bounds (<index>)": the error of every
// indexed list of the class library.
[[noreturn]] void ListIndexError(Integer index);

class TList : public TObject {
  KB_CLASS(TList, TObject)

 public:
  TList() = default;

  Integer Count() const { return static_cast<Integer>(items_.size()); }
  // The item at index; the list-index error outside 0..Count-1.
  Pointer Items(Integer index) const;
  void SetItems(Integer index, Pointer item);

  // Appends item; the result is its index.
  Integer Add(Pointer item);
  // Puts item at index (0..Count).
  void Insert(Integer index, Pointer item);
  void Delete(Integer index);
  // Deletes the first occurrence of item; the result is its index, -1 when absent.
  Integer Remove(Pointer item);
  // The index of the first occurrence of item, -1 when absent.
  Integer IndexOf(Pointer item) const;
  // Takes the item at curIndex out and puts it back at newIndex.
  void Move(Integer curIndex, Integer newIndex);
  void Clear() { items_.clear(); }

 private:
  void Check(Integer index) const {
    if (index < 0 || index >= Count()) ListIndexError(index);
  }
  std::vector<Pointer> items_;
};

}  // namespace vcl
