/*
 * Keeps the two-way link between a collection and its items and decides when Update is called.
 * InsertItem and RemoveItem change both sides of the link together; Assign, which sets the list
 * aside for a while, is the exception. Changes are reported through Changed, which stays silent
 * while updateCount_ is above 0, and the EndUpdate that brings it back to 0 reports once for them
 * all.
 */
#include "vcl/Collection.h"

#include <algorithm>

#include "vcl/Exception.h"
#include "vcl/List.h"

namespace vcl {

KB_IMPLEMENT_CLASS(TCollectionItem, nullptr)
KB_IMPLEMENT_CLASS(TCollection, nullptr)

// --- TCollectionItem ---

TCollectionItem::TCollectionItem(TCollection* collection) {
  // Announced in AfterConstruction, once the derived part exists.
  if (collection) collection->InsertItem(this);
}

// Leaving the collection here is what lets Delete and Clear simply free an item: the list entry
// goes with it.
TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::AfterConstruction() {
  if (collection_) collection_->Changed();
}

void TCollectionItem::SetCollection(TCollection* value) {
  if (value == collection_) return;
  if (collection_) collection_->RemoveItem(this);
  if (value) {
    // The item gets a new ID from the new collection, even when it returns to one it was in
    // before.
    value->InsertItem(this);
    value->Changed();
  }
}

Integer TCollectionItem::Index() const {
  if (!collection_) return -1;
  const auto& items = collection_->items_;
  auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : static_cast<Integer>(it - items.begin());
}

void TCollectionItem::SetIndex(Integer value) {
  const Integer cur = Index();
  if (cur < 0 || cur == value) return;
  auto& items = collection_->items_;
  if (value < 0 || value >= static_cast<Integer>(items.size())) ListIndexError(value);
  // The target is the position after removal: moving A in A B C D to 2 first leaves B C D, then
  // gives B C A D.
  items.erase(items.begin() + cur);
  items.insert(items.begin() + value, this);
  Changed(true);
}

TPersistent* TCollectionItem::GetOwner() { return collection_; }

void TCollectionItem::Changed(bool allItems) {
  // Nothing is lost while an update is open, since the last EndUpdate reports the whole
  // collection.
  if (collection_ && collection_->updateCount_ == 0) collection_->Update(allItems ? nullptr : this);
}

// --- TCollection ---

TCollection::TCollection(TClass itemClass) : itemClass_(itemClass) {
  if (!itemClass || !itemClass->InheritsFrom(TCollectionItem::StaticClass())) RaiseInvalidCast();
}

TCollection::~TCollection() {
  // Clear raises the count to 2 and back to 1, so it never reaches 0 and Update is not called.
  updateCount_ = 1;  // no Update while going
  Clear();
}

TCollectionItem* TCollection::Items(Integer index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
  return items_[static_cast<size_t>(index)];
}

void TCollection::SetItems(Integer index, TCollectionItem* value) { Items(index)->Assign(value); }

// The item's base constructor appends it to items_, so nothing is added to the list here.
TCollectionItem* TCollection::Add() { return static_cast<TCollectionItem*>(itemClass_->Create(this)); }

TCollectionItem* TCollection::Insert(Integer index) {
  // Count itself is allowed: after Add the list is one longer, and SetIndex finds the item already
  // in place.
  if (index < 0 || index > Count()) ListIndexError(index);
  BeginUpdate();
  TCollectionItem* item = nullptr;
  try {
    item = Add();
    item->SetIndex(index);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  return item;
}

void TCollection::Delete(Integer index) { Items(index)->Free(); }

void TCollection::Clear() {
  if (items_.empty()) return;
  BeginUpdate();
  while (!items_.empty()) items_.back()->Free();
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(Integer id) const {
  for (TCollectionItem* item : items_)
    if (item->id_ == id) return item;
  return nullptr;
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate does nothing.
  if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TCollection::Changed() {
  if (updateCount_ == 0) Update(nullptr);
}

void TCollection::Assign(TPersistent* source) {
  TCollection* src = Cast<TCollection>(source);
  if (!src) {
    TPersistent::Assign(source);
    return;
  }
  if (src == this) return;
  BeginUpdate();
  // The old items stand aside until every new one is in.
  std::vector<TCollectionItem*> old;
  // Add now fills an empty list, while the old items still point to this collection but are not in
  // items_.
  old.swap(items_);
  auto drop = [](std::vector<TCollectionItem*>& items) {
    while (!items.empty()) {
      TCollectionItem* item = items.back();
      items.pop_back();
      // With the link cut, the destructor's SetCollection(nullptr) returns at once and does not
      // search items_.
      item->collection_ = nullptr;
      item->Free();
    }
  };
  try {
    for (Integer i = 0; i < src->Count(); ++i) Add()->Assign(src->Items(i));
  } catch (...) {
    // Frees the partly made copies and puts back the old list, whose items kept their links and
    // IDs.
    drop(items_);
    items_.swap(old);
    EndUpdate();
    throw;
  }
  drop(old);
  EndUpdate();
}

void TCollection::InsertItem(TCollectionItem* item) {
  items_.push_back(item);
  item->collection_ = this;
  item->id_ = nextID_++;
}

void TCollection::RemoveItem(TCollectionItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it != items_.end()) items_.erase(it);
  item->collection_ = nullptr;
  Changed();
}

}  // namespace vcl
