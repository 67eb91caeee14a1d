// THotKey: the hot-key edit, in which the user types a key combination.
//
// A key pressed in it, with the Shift, Ctrl and Alt keys held, becomes its
// HotKey. When the combination of modifiers held is one of InvalidKeys, the
// control puts Modifiers in their place (so with hcNone invalid and the
// default Modifiers, a letter alone gives Alt and the letter). The modifier
// keys alone change nothing; Backspace and Delete alone clear the value;
// Enter, Escape and Tab alone are left to the form.
//
// TPageControl and TTabSheet: pages of controls under a row of tabs; the
// tab sheets are the page control's children and only the active one
// shows. A click on a tab makes its page active and fires OnChange.
//
// TListView: rows of a caption and sub-items under column headers (the
// report view), with small images; one row may be selected (a click, the
// arrow keys). OnChange tells every change of a row: its text or image,
// and its selection (for the row left and the row chosen).
//
// TUpDown: a pair of arrows that steps Position by Increment between Min and
// Max (the arrow up raises it), a click on an arrow or, in its Associate
// edit, the Up and Down keys (with ArrowKeys). The associate stands left
// of it and shows the position (with digit groups when Thousands). Every
// change of the position, by the user or by SetPosition, is offered to
// OnChanging first, with the position it leads to; the handler may refuse
// it. A position set is held to Min and Max; one that is no 16-bit number
// raises ERangeError. The associate is a control beside it: a form, or the
// up-down itself, raises EInvalidOperation.
//
// TTreeView: nodes in a tree, with images; a node's button or a double
// click, or Right and Left, expand and collapse it; a click or the arrow
// keys select a node and fire OnChange with it (nil when the selected node
// goes away).
#pragma once
#include <memory>
#include <vector>

#include "vcl/Collection.h"
#include "vcl/ImgList.h"
#include "vcl/ShortCut.h"
#include "vcl/StdCtrls.h"
#include "vcl/Strings.h"
#include "vcl/WinControl.h"

namespace vcl {

// The combinations of modifiers a hot key may be refused for.
enum THKInvalidKey { hcNone, hcShift, hcCtrl, hcAlt, hcShiftCtrl, hcShiftAlt, hcCtrlAlt, hcShiftCtrlAlt };
using THKInvalidKeys = TSet<THKInvalidKey>;
enum THKModifier { hkShift, hkCtrl, hkAlt, hkExt };
using THKModifiers = TSet<THKModifier>;

template <>
struct EnumInfo<THKInvalidKey> {
  static constexpr std::string_view name = "THKInvalidKey";
  static constexpr std::string_view names[] = {"hcNone",     "hcShift",    "hcCtrl",    "hcAlt",
                                               "hcShiftCtrl", "hcShiftAlt", "hcCtrlAlt", "hcShiftCtrlAlt"};
};
template <>
struct EnumInfo<THKModifier> {
  static constexpr std::string_view name = "THKModifier";
  static constexpr std::string_view names[] = {"hkShift", "hkCtrl", "hkAlt", "hkExt"};
};

class THotKey : public TWinControl {
  KB_CLASS(THotKey, TWinControl)

 public:
  explicit THotKey(TComponent* owner);

  // The combination shown; 0 for none. The window's text is its display text.
  TShortCut HotKey() const { return hotKey_; }
  void SetHotKey(TShortCut value);
  THKInvalidKeys InvalidKeys() const { return invalidKeys_; }
  void SetInvalidKeys(THKInvalidKeys value) { invalidKeys_ = value; }
  THKModifiers Modifiers() const { return modifiers_; }
  void SetModifiers(THKModifiers value) { modifiers_ = value; }

  // The combination the control makes of a key and the modifiers held.
  TShortCut Combine(Word key, TShiftState shift) const;

 protected:
  void KeyDown(Word& key, TShiftState shift) override;
  void Paint() override;

 private:
  TShortCut hotKey_ = 0;
  THKInvalidKeys invalidKeys_{hcNone, hcShift};
  THKModifiers modifiers_{hkAlt};
};

// --- Pages. ---

class TPageControl;

class TTabSheet : public TWinControl {
  KB_CLASS(TTabSheet, TWinControl)

 public:
  explicit TTabSheet(TComponent* owner);

  // The page control the sheet is a page of (its parent).
  TPageControl* PageControl() const { return pageControl_; }
  void SetPageControl(TPageControl* const& value);
  // The place among the pages; -1 outside a page control.
  Integer PageIndex() const;
  void SetParent(TWinControl* value) override;
  void SetText(const String& value) override;

 protected:
  ~TTabSheet() override;

 private:
  TPageControl* pageControl_ = nullptr;

  friend class TPageControl;
};

class TPageControl : public TWinControl {
  KB_CLASS(TPageControl, TWinControl)

 public:
  explicit TPageControl(TComponent* owner);

  Integer PageCount() const { return static_cast<Integer>(pages_.size()); }
  // The list-index error outside 0..PageCount-1.
  TTabSheet* Pages(Integer index) const;
  TTabSheet* ActivePage() const { return activePage_; }
  // Shows that page and hides the others; a sheet of another control is ignored.
  void SetActivePage(TTabSheet* const& value);
  Integer ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }
  void SetActivePageIndex(Integer value);
  // The tab of page index, in the control's coordinates; empty outside.
  TRect TabRect(Integer index);
  // Where the pages stand.
  TRect DisplayRect();
  // The pages stand in the display rectangle, whatever their bounds say.
  void SetBounds(Integer left, Integer top, Integer width, Integer height) override;

  const TNotifyEvent& OnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& handler) { onChange_ = handler; }

  void WMLButtonDownTab(TMessage& message);

 protected:
  ~TPageControl() override;
  void AlignControls(TRect& rect) override;
  void KeyDown(Word& key, TShiftState shift) override;
  void Loaded() override;
  void Paint() override;
  // Fires OnChange.
  virtual void Change();

 private:
  void InsertPage(TTabSheet* page);
  // Gives every page the display rectangle.
  void LayoutPages();
  void RemovePage(TTabSheet* page);

  std::vector<TTabSheet*> pages_;  // in tab order
  TTabSheet* activePage_ = nullptr;
  TNotifyEvent onChange_;

  friend class TTabSheet;
};

// --- The list view. ---

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TItemChange { ctText, ctImage, ctState };

template <>
struct EnumInfo<TViewStyle> {
  static constexpr std::string_view name = "TViewStyle";
  static constexpr std::string_view names[] = {"vsIcon", "vsSmallIcon", "vsList", "vsReport"};
};

class TListView;
class TListItems;

class TListColumn : public TCollectionItem {
  KB_CLASS(TListColumn, TCollectionItem)

 public:
  explicit TListColumn(TCollection* collection) : TCollectionItem(collection) {}

  const String& Caption() const { return caption_; }
  void SetCaption(const String& value);
  Integer Width() const { return width_; }
  void SetWidth(Integer value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  void Assign(TPersistent* source) override;

 private:
  String caption_;
  Integer width_ = 50;
  TAlignment alignment_ = taLeftJustify;
};

class TListColumns : public TCollection {
  KB_CLASS(TListColumns, TCollection)

 public:
  explicit TListColumns(TListView* owner);
  TListColumn* Items(Integer index) const { return static_cast<TListColumn*>(TCollection::Items(index)); }
  TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
  TPersistent* GetOwner() override;

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TListView* owner_;
};

class TListItem : public TPersistent {
  KB_CLASS(TListItem, TPersistent)

 public:
  explicit TListItem(TListItems* owner);

  TListItems* Owner() const { return owner_; }
  TListView* ListView() const;
  Integer Index() const;
  const String& Caption() const { return caption_; }
  void SetCaption(const String& value);
  Integer ImageIndex() const { return imageIndex_; }
  void SetImageIndex(Integer value);
  // The caller's pointer; the item neither reads nor frees it.
  void* Data() const { return data_; }
  void SetData(void* value) { data_ = value; }
  // The texts of the columns after the first.
  TStrings* SubItems() const { return subItems_; }
  bool Selected() const;
  void SetSelected(bool value);
  void Delete();

 protected:
  ~TListItem() override;

 private:
  TListItems* owner_;
  String caption_;
  Integer imageIndex_ = -1;
  void* data_ = nullptr;
  TStringList* subItems_;  // owned
};

class TListItems : public TPersistent {
  KB_CLASS(TListItems, TPersistent)

 public:
  explicit TListItems(TListView* owner) : owner_(owner) {}

  TListView* Owner() const { return owner_; }
  Integer Count() const { return static_cast<Integer>(items_.size()); }
  // The list-index error outside 0..Count-1.
  TListItem* Item(Integer index) const;
  // A new row at the end.
  TListItem* Add();
  void Delete(Integer index);
  void Clear();
  // The view is not painted while an update is open.
  void BeginUpdate();
  void EndUpdate();
  Integer IndexOf(const TListItem* item) const;

 protected:
  ~TListItems() override;

 private:
  TListView* owner_;
  std::vector<TListItem*> items_;  // owned
  Integer updateCount_ = 0;

  friend class TListView;
};

using TLVChangeEvent = TEvent<void(TObject* sender, TListItem* item, TItemChange change)>;

class TListView : public TWinControl {
  KB_CLASS(TListView, TWinControl)

 public:
  explicit TListView(TComponent* owner);

  TListColumns* Columns() const { return columns_; }
  void SetColumns(TListColumns* const& value) { columns_->Assign(value); }
  TListItems* Items() const { return items_; }
  TViewStyle ViewStyle() const { return viewStyle_; }
  void SetViewStyle(TViewStyle value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  bool RowSelect() const { return rowSelect_; }
  void SetRowSelect(bool value);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);
  TCustomImageList* SmallImages() const { return smallImages_; }
  void SetSmallImages(TCustomImageList* const& value);
  // The selected row; nil for none.
  TListItem* Selected() const { return selected_; }
  void SetSelected(TListItem* value);
  Integer ItemIndex() const { return selected_ ? selected_->Index() : -1; }
  void SetItemIndex(Integer value);
  // The first row shown; the rows that fit.
  Integer TopIndex() const { return topIndex_; }
  void SetTopIndex(Integer value);
  Integer VisibleRowCount();
  // The place of row index (the whole row), in the control's coordinates.
  TRect ItemRect(Integer index);
  // The row at a point of the control; nil when none.
  TListItem* GetItemAt(Integer x, Integer y);

  const TLVChangeEvent& OnChange() const { return onChange_; }
  void SetOnChange(const TLVChangeEvent& handler) { onChange_ = handler; }

  void WMLButtonDownRow(TMessage& message);
  void WMFocusChanged(TMessage& message);

 protected:
  ~TListView() override;
  void Notification(TComponent* component, TOperation operation) override;
  void KeyDown(Word& key, TShiftState shift) override;
  void Paint() override;
  // Fires OnChange.
  virtual void Change(TListItem* item, TItemChange change);

 private:
  Integer RowHeight();
  Integer HeaderHeight();
  // A row changed; repaint when no update is open.
  void ItemChanged(TListItem* item, TItemChange change);
  // A row is going: out of the selection first.
  void ItemDeleting(TListItem* item);
  void Redraw();
  void MakeVisible(Integer index);

  TListColumns* columns_;  // owned
  TListItems* items_;      // owned
  TViewStyle viewStyle_ = vsIcon;
  bool readOnly_ = false;
  bool rowSelect_ = false;
  bool hideSelection_ = true;
  TCustomImageList* smallImages_ = nullptr;
  TListItem* selected_ = nullptr;
  Integer topIndex_ = 0;
  TLVChangeEvent onChange_;

  friend class TListItem;
  friend class TListItems;
  friend class TListColumns;
};

// --- The tree view. ---

class TTreeView;
class TTreeNodes;

class TTreeNode : public TPersistent {
  KB_CLASS(TTreeNode, TPersistent)

 public:
  TTreeNode(TTreeNodes* owner, TTreeNode* parent);

  TTreeNodes* Owner() const { return owner_; }
  TTreeView* TreeView() const;
  TTreeNode* Parent() const { return parent_; }
  const String& Text() const { return text_; }
  void SetText(const String& value);
  void* Data() const { return data_; }
  void SetData(void* value) { data_ = value; }
  Integer ImageIndex() const { return imageIndex_; }
  void SetImageIndex(Integer value);
  Integer SelectedIndex() const { return selectedIndex_; }
  void SetSelectedIndex(Integer value);
  Integer Count() const { return static_cast<Integer>(children_.size()); }
  bool HasChildren() const { return !children_.empty(); }
  // The list-index error outside 0..Count-1.
  TTreeNode* Item(Integer index) const;
  TTreeNode* GetFirstChild() const { return children_.empty() ? nullptr : children_.front(); }
  // The place among its siblings.
  Integer Index() const;
  // Nodes above it: 0 for a top node.
  Integer Level() const;
  bool Expanded() const { return expanded_; }
  void SetExpanded(bool value);
  // Shows the children (with recurse, all descendants' too).
  void Expand(bool recurse);
  void Collapse(bool recurse);
  bool Selected() const;
  void SetSelected(bool value);
  void Delete();

 protected:
  ~TTreeNode() override;

 private:
  TTreeNodes* owner_;
  TTreeNode* parent_;
  String text_;
  void* data_ = nullptr;
  Integer imageIndex_ = -1;
  Integer selectedIndex_ = -1;
  bool expanded_ = false;
  std::vector<TTreeNode*> children_;  // owned

  friend class TTreeNodes;
  friend class TTreeView;
};

class TTreeNodes : public TPersistent {
  KB_CLASS(TTreeNodes, TPersistent)

 public:
  explicit TTreeNodes(TTreeView* owner) : owner_(owner) {}

  TTreeView* Owner() const { return owner_; }
  // Every node, top nodes and their descendants.
  Integer Count() const;
  // The node at index in the order top to bottom, all expanded; the
  // list-index error outside.
  TTreeNode* Item(Integer index) const;
  TTreeNode* GetFirstNode() const { return top_.empty() ? nullptr : top_.front(); }
  // A node after the last sibling of sibling (a top node when sibling is nil).
  TTreeNode* Add(TTreeNode* sibling, const String& text) { return AddObject(sibling, text, nullptr); }
  TTreeNode* AddObject(TTreeNode* sibling, const String& text, void* data);
  // A node as the last, or first, child of parent (a top node when parent is nil).
  TTreeNode* AddChild(TTreeNode* parent, const String& text) { return AddChildObject(parent, text, nullptr); }
  TTreeNode* AddChildObject(TTreeNode* parent, const String& text, void* data);
  TTreeNode* AddChildFirst(TTreeNode* parent, const String& text) { return AddChildObjectFirst(parent, text, nullptr); }
  TTreeNode* AddChildObjectFirst(TTreeNode* parent, const String& text, void* data);
  void Delete(TTreeNode* node);
  void Clear();
  void BeginUpdate();
  void EndUpdate();

 protected:
  ~TTreeNodes() override;

 private:
  TTreeNode* Insert(TTreeNode* parent, bool first, const String& text, void* data);
  std::vector<TTreeNode*>& Siblings(TTreeNode* parent) { return parent ? parent->children_ : top_; }

  TTreeView* owner_;
  std::vector<TTreeNode*> top_;  // owned
  Integer updateCount_ = 0;

  friend class TTreeView;
  friend class TTreeNode;
};

using TTVChangedEvent = TEvent<void(TObject* sender, TTreeNode* node)>;

class TTreeView : public TWinControl {
  KB_CLASS(TTreeView, TWinControl)

 public:
  explicit TTreeView(TComponent* owner);

  TTreeNodes* Items() const { return items_; }
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* const& value);
  // Pixels each level stands right of its parent.
  Integer Indent() const { return indent_; }
  void SetIndent(Integer value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);
  TTreeNode* Selected() const { return selected_; }
  void SetSelected(TTreeNode* value);
  // The nodes shown, top to bottom (those whose parents are all expanded).
  std::vector<TTreeNode*> VisibleNodes() const;
  Integer TopIndex() const { return topIndex_; }
  void SetTopIndex(Integer value);
  Integer VisibleRowCount();
  // The row of a node among the visible ones; -1 when it is not shown.
  Integer RowOf(const TTreeNode* node) const;
  // The node at a point of the control; nil when none.
  TTreeNode* GetNodeAt(Integer x, Integer y);
  // Where the expand button of a node shown at row would stand.
  TRect ButtonRect(const TTreeNode* node, Integer row);

  const TTVChangedEvent& OnChange() const { return onChange_; }
  void SetOnChange(const TTVChangedEvent& handler) { onChange_ = handler; }

  void WMLButtonDownNode(TMessage& message);
  void WMLButtonDblClkNode(TMessage& message);
  void WMFocusChanged(TMessage& message);

 protected:
  ~TTreeView() override;
  void Notification(TComponent* component, TOperation operation) override;
  void KeyDown(Word& key, TShiftState shift) override;
  void Paint() override;
  // Fires OnChange.
  virtual void Change(TTreeNode* node);

 private:
  Integer RowHeight();
  void Redraw();
  // A node is going: the selection leaves it (and its descendants).
  void NodeDeleting(TTreeNode* node);
  void MakeVisible(TTreeNode* node);

  TTreeNodes* items_;  // owned
  TCustomImageList* images_ = nullptr;
  Integer indent_ = 19;
  bool readOnly_ = false;
  bool hideSelection_ = true;
  TTreeNode* selected_ = nullptr;
  Integer topIndex_ = 0;
  TTVChangedEvent onChange_;

  friend class TTreeNode;
  friend class TTreeNodes;
};

// --- Up-down. ---

using TUDChangingEvent = TEvent<void(TObject* sender, bool& allowChange, SmallInt newPosition)>;

class TUpDown : public TWinControl {
  KB_CLASS(TUpDown, TWinControl)

 public:
  explicit TUpDown(TComponent* owner);

  TWinControl* Associate() const { return associate_; }
  void SetAssociate(TWinControl* const& value);
  SmallInt Min() const { return min_; }
  void SetMin(SmallInt value);
  SmallInt Max() const { return max_; }
  void SetMax(SmallInt value);
  SmallInt Position() const { return position_; }
  void SetPosition(Integer value);
  Integer Increment() const { return increment_; }
  void SetIncrement(Integer value) { increment_ = value; }
  bool ArrowKeys() const { return arrowKeys_; }
  void SetArrowKeys(bool value) { arrowKeys_ = value; }
  bool Thousands() const { return thousands_; }
  void SetThousands(bool value);
  bool Wrap() const { return wrap_; }
  void SetWrap(bool value) { wrap_ = value; }
  const TUDChangingEvent& OnChanging() const { return onChanging_; }
  void SetOnChanging(const TUDChangingEvent& handler) { onChanging_ = handler; }

  // One step up (up) or down, as a click on that arrow.
  void Step(bool up);
  // The position as the associate shows it.
  String PositionText() const;

  void WMLButtonDownArrow(TMessage& message);

 protected:
  ~TUpDown() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void Paint() override;
  // Fires OnChanging; false when the change is refused.
  virtual bool CanChange(SmallInt newPosition);

 private:
  // The associate shows the position and has the up-down at its right.
  void UpdateAssociate();
  void Hook(TWinControl* edit, bool on);

  TWinControl* associate_ = nullptr;  // the edit it steers; not owned
  SmallInt min_ = 0;
  SmallInt max_ = 100;
  SmallInt position_ = 0;
  Integer increment_ = 1;
  bool arrowKeys_ = true;
  bool thousands_ = true;
  bool wrap_ = false;
  TUDChangingEvent onChanging_;
};

}  // namespace vcl
