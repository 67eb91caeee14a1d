// TCollection and TCollectionItem: an owned, ordered list of items of one
// class, streamed as a property of its owner.
//
// A collection makes its items through the item class's virtual constructor
// (Add, Insert, and the form reader), so a derived collection holds derived
// items. An item belongs to at most one collection; freeing it takes it out.
// A change of the list (an item added, freed or moved; Clear, Assign) calls
// Update(nil); an item reports a change of its own with Changed(false), which
// calls Update(item). While an update is open (BeginUpdate) nothing is
// called; the last EndUpdate calls Update(nil) once.
//
// An item made with new T(collection) joins the collection at once but is
// announced (Update) only when made through the metaclass, whose
// AfterConstruction comes after its whole construction; Add is the way.
#pragma once
#include <vector>

#include "vcl/Persistent.h"

namespace vcl {

class TCollection;

class TCollectionItem : public TPersistent {
  KB_CLASS(TCollectionItem, TPersistent)

 public:
  // The virtual constructor passes the collection.
  using TFactoryArg = TCollection*;

  // Joins collection (appended, with the next ID) when it is not nil.
  explicit TCollectionItem(TCollection* collection);

  TCollection* Collection() const { return collection_; }
  // Moves the item to the end of another collection, or out of any (nil).
  void SetCollection(TCollection* value);
  // The collection's serial number for the item: unique in it, never reused.
  Integer ID() const { return id_; }
  // The position in the collection; -1 outside one.
  Integer Index() const;
  // Moves the item to position value; the list-index error outside 0..Count-1.
  virtual void SetIndex(Integer value);

  TPersistent* GetOwner() override;
  void AfterConstruction() override;

 protected:
  ~TCollectionItem() override;
  // Tells the collection that this item (allItems: every item) changed.
  void Changed(bool allItems);

 private:
  TCollection* collection_ = nullptr;
  Integer id_ = 0;

  friend class TCollection;
};

class TCollection : public TPersistent {
  KB_CLASS(TCollection, TPersistent)

 public:
  // itemClass must be TCollectionItem or derived from it; else EInvalidCast.
  explicit TCollection(TClass itemClass);

  TClass ItemClass() const { return itemClass_; }
  Integer Count() const { return static_cast<Integer>(items_.size()); }
  // The item at index; "List index out of bounds (%d)" outside 0..Count-1.
  TCollectionItem* Items(Integer index) const;
  // Assigns value to the item at index (the item's Assign).
  void SetItems(Integer index, TCollectionItem* value);

  // A new item of the item class at the end.
  TCollectionItem* Add();
  // A new item at index (0..Count; else the list-index error, and no item is made).
  TCollectionItem* Insert(Integer index);
  // Frees the item at index.
  void Delete(Integer index);
  // Frees every item.
  void Clear();
  // The item of that ID; nil when none.
  TCollectionItem* FindItemID(Integer id) const;

  virtual void BeginUpdate();
  virtual void EndUpdate();
  Integer UpdateCount() const { return updateCount_; }

  // From another collection: its items are copied into new items of this
  // collection's item class (each item's Assign). All or nothing: when an
  // item cannot be assigned, the error passes on and the old items stay.
  void Assign(TPersistent* source) override;

 protected:
  ~TCollection() override;
  // item changed; nil: the collection as a whole (items added, removed, moved).
  virtual void Update(TCollectionItem* item) {}
  // Update(nil), unless an update is open.
  void Changed();

 private:
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);

  TClass itemClass_;
  std::vector<TCollectionItem*> items_;
  Integer nextID_ = 0;
  Integer updateCount_ = 0;

  friend class TCollectionItem;
};

}  // namespace vcl
