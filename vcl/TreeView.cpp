// TTreeView and its nodes (vcl/ComCtrls.h).
#include <algorithm>
#include <functional>

#include "vcl/ComCtrls.h"
#include "vcl/ControlPaint.h"
#include "vcl/List.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/syscolor.h"

namespace vcl {

namespace {

void DeclareTreeView(TMetaClass& meta) {
  using T = TTreeView;
  Publish<T>(meta)
      .Property("HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true)
      .Property("Images", &T::Images, &T::SetImages)
      .Property("Indent", &T::Indent, &T::SetIndent).Default(19)
      .Property("ParentColor", &T::ParentColor, &T::SetParentColor).Default(false)  // it has its own colour
      .Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false)
      .Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true)
      .Property("OnChange", &T::OnChange, &T::SetOnChange);
  // Both focus messages share one handler, which tells them apart by Msg.
  Messages<T>(meta)
      .On(win::WM_LBUTTONDOWN, &T::WMLButtonDownNode)
      .On(win::WM_LBUTTONDBLCLK, &T::WMLButtonDblClkNode)
      .On(win::WM_SETFOCUS, &T::WMFocusChanged)
      .On(win::WM_KILLFOCUS, &T::WMFocusChanged);
}

// Runs f on node and every descendant, parents first.
void Walk(TTreeNode* node, const std::function<void(TTreeNode*)>& f) {
  // The node is read again after f returns, so f must not free it.
  f(node);
  for (Integer i = 0; i < node->Count(); ++i) Walk(node->Item(i), f);
}

}  // namespace

KB_IMPLEMENT_CLASS(TTreeNode, nullptr)
KB_IMPLEMENT_CLASS(TTreeNodes, nullptr)
KB_IMPLEMENT_CLASS(TTreeView, DeclareTreeView)

// --- Nodes. ---

TTreeNode::TTreeNode(TTreeNodes* owner, TTreeNode* parent) : owner_(owner), parent_(parent) {}

// Frees the whole subtree but does not take the node out of its parent's list; TTreeNodes::Delete
// does that before freeing.
TTreeNode::~TTreeNode() {
  for (TTreeNode* c : children_) c->Free();
}

TTreeView* TTreeNode::TreeView() const { return owner_->Owner(); }

void TTreeNode::SetText(const String& value) {
  text_ = value;
  TreeView()->Redraw();
}

void TTreeNode::SetImageIndex(Integer value) {
  imageIndex_ = value;
  TreeView()->Redraw();
}

void TTreeNode::SetSelectedIndex(Integer value) {
  selectedIndex_ = value;
  TreeView()->Redraw();
}

TTreeNode* TTreeNode::Item(Integer index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
  return children_[static_cast<size_t>(index)];
}

// Searches the siblings from the start, so the cost grows with their number. Top-level nodes have
// no parent, and their list is held by the TTreeNodes object.
Integer TTreeNode::Index() const {
  const auto& list = parent_ ? parent_->children_ : owner_->top_;
  return static_cast<Integer>(std::find(list.begin(), list.end(), this) - list.begin());
}

// Counts the parents, so a top-level node is at level 0.
Integer TTreeNode::Level() const {
  Integer n = 0;
  for (TTreeNode* p = parent_; p; p = p->parent_) ++n;
  return n;
}

void TTreeNode::SetExpanded(bool value) {
  if (value == expanded_) return;
  // Set before the selection moves, so that the row lookups made by SetSelected already see the
  // node collapsed.
  expanded_ = value;
  TTreeView* tree = TreeView();
  // A collapsed node takes the selection from the descendants it hides.
  if (!value && tree->selected_)
    for (TTreeNode* p = tree->selected_->parent_; p; p = p->parent_)
      if (p == this) {
        tree->SetSelected(this);
        break;
      }
  // The number of rows has changed, so the scroll position is clamped again: with 5 rows in view
  // and top row 15, a collapse that leaves 8 rows moves the top to 3.
  tree->SetTopIndex(tree->TopIndex());
  tree->Redraw();
}

void TTreeNode::Expand(bool recurse) {
  // Leaves are marked expanded too, so children added to them later show at once.
  SetExpanded(true);
  if (recurse)
    for (TTreeNode* c : children_) c->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
  // Collapsing from the top down moves a hidden selection here in one step, with one change event.
  // The nodes below then find the selection outside their own subtrees.
  SetExpanded(false);
  if (recurse)
    for (TTreeNode* c : children_) c->Collapse(true);
}

bool TTreeNode::Selected() const { return TreeView()->Selected() == this; }

void TTreeNode::SetSelected(bool value) {
  // Passing false clears the tree's selection only if this node holds it.
  if (value) TreeView()->SetSelected(this);
  else if (Selected()) TreeView()->SetSelected(nullptr);
}

// Frees this object, so the caller must not use the node afterwards.
void TTreeNode::Delete() { owner_->Delete(this); }

TTreeNodes::~TTreeNodes() {
  for (TTreeNode* n : top_) n->Free();
}

// Counts nodes at every depth, including those under collapsed parents, by walking the tree on
// each call; a node's own Count covers its direct children.
Integer TTreeNodes::Count() const {
  Integer n = 0;
  for (TTreeNode* t : top_) Walk(t, [&](TTreeNode*) { ++n; });
  return n;
}

// Numbers the nodes depth first, parents before children: with A holding A1 and A2, followed by B,
// index 3 is B. The walk goes through the whole tree even after a match, so looping over all the
// indexes takes quadratic time.
TTreeNode* TTreeNodes::Item(Integer index) const {
  Integer i = 0;
  TTreeNode* found = nullptr;
  for (TTreeNode* t : top_)
    Walk(t, [&](TTreeNode* n) {
      if (i++ == index) found = n;
    });
  if (!found) ListIndexError(index);
  return found;
}

// The shared end of the Add methods. A parent from another tree gives nullptr and changes nothing.
// The new node belongs to the list it joins; data is stored as it is and not freed with the node.
TTreeNode* TTreeNodes::Insert(TTreeNode* parent, bool first, const String& text, void* data) {
  if (parent && parent->owner_ != this) return nullptr;
  auto* node = new TTreeNode(this, parent);
  node->text_ = text;
  node->data_ = data;
  auto& list = Siblings(parent);
  list.insert(first ? list.begin() : list.end(), node);
  owner_->Redraw();
  return node;
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const String& text, void* data) {
  // The sibling only picks the list: the new node goes to its end, not next to the sibling.
  // Without a sibling it becomes a top-level node.
  return Insert(sibling ? sibling->parent_ : nullptr, false, text, data);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const String& text, void* data) {
  return Insert(parent, false, text, data);
}

TTreeNode* TTreeNodes::AddChildObjectFirst(TTreeNode* parent, const String& text, void* data) {
  return Insert(parent, true, text, data);
}

void TTreeNodes::Delete(TTreeNode* node) {
  if (!node || node->owner_ != this) return;
  // Must come first, while the subtree is still linked and alive, because it searches there for
  // the selection. An OnChange handler called from it still finds the node in the tree.
  owner_->NodeDeleting(node);
  auto& list = Siblings(node->parent_);
  list.erase(std::find(list.begin(), list.end(), node));
  node->Free();
  // Fewer rows may remain than the scroll position assumes, so it is clamped again.
  owner_->SetTopIndex(owner_->TopIndex());
  owner_->Redraw();
}

void TTreeNodes::Clear() {
  if (owner_->selected_) {
    // Cleared before the event, so that a handler asking for the selection gets none.
    owner_->selected_ = nullptr;
    owner_->Change(nullptr);
  }
  std::vector<TTreeNode*> gone;
  // Empties top_ before any node is freed, so the tree does not hold pointers to dead nodes in the
  // meantime.
  gone.swap(top_);
  for (TTreeNode* n : gone) n->Free();
  owner_->topIndex_ = 0;
  owner_->Redraw();
}

// Calls nest, and painting resumes when the outermost EndUpdate brings the count to zero. Only the
// redraw is held back; nodes, selection and events change at once.
void TTreeNodes::BeginUpdate() { ++updateCount_; }

void TTreeNodes::EndUpdate() {
  if (updateCount_ > 0 && --updateCount_ == 0) owner_->Redraw();
}

// --- The view. ---

TTreeView::TTreeView(TComponent* owner) : TWinControl(owner), items_(new TTreeNodes(this)) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
}

// The node destructors do not call back into the view, so the nodes can go without events or
// redraws.
TTreeView::~TTreeView() {
  selected_ = nullptr;
  items_->Free();
}

void TTreeView::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  // The image list is being destroyed, so the pointer must go before the next Paint or RowHeight
  // uses it. SetImages asks for this notice through FreeNotification.
  if (operation == opRemove && component == images_) {
    images_ = nullptr;
    Redraw();
  }
}

void TTreeView::SetImages(TCustomImageList* const& value) {
  if (value == images_) return;
  // Ends the notice from the old list, whose destruction no longer concerns this view.
  if (images_) images_->RemoveFreeNotification(this);
  images_ = value;
  if (value) value->FreeNotification(this);
  Redraw();
}

void TTreeView::SetIndent(Integer value) {
  indent_ = std::max<Integer>(value, 0);
  Redraw();
}

void TTreeView::SetHideSelection(bool value) {
  hideSelection_ = value;
  Redraw();
}

void TTreeView::Redraw() {
  // The other methods ask for repainting through here, which is what lets BeginUpdate silence them
  // all.
  if (items_->updateCount_ == 0) Invalidate();
}

void TTreeView::Change(TTreeNode* node) {
  if (onChange_) onChange_(this, node);
}

// Clears the selection if it is the node itself or lies below it. No neighbour is selected
// instead, and the handler gets nullptr.
void TTreeView::NodeDeleting(TTreeNode* node) {
  if (!selected_) return;
  bool inside = false;
  Walk(node, [&](TTreeNode* n) { inside = inside || n == selected_; });
  if (!inside) return;
  selected_ = nullptr;
  Change(nullptr);
}

void TTreeView::SetSelected(TTreeNode* value) {
  if (value && value->owner_ != items_) return;
  // Choosing the selected node again neither raises OnChange nor scrolls it back into view.
  if (value == selected_) return;
  selected_ = value;
  // The node's parents open so that it shows.
  if (value)
    for (TTreeNode* p = value->parent_; p; p = p->parent_) p->expanded_ = true;
  // Works only once the parents are open, since RowOf finds no row for a hidden node.
  if (value) MakeVisible(value);
  Redraw();
  // Comes last, so that a handler sees the new selection, the opened parents and the final scroll
  // position.
  Change(value);
}

// Lists the nodes not hidden by a collapsed parent, in display order, whether or not they are
// scrolled into view. A node's place in the list is its row number, the unit topIndex_ and RowOf
// use. With A open over A1 and A2, B is row 3; with A closed it is row 1. The list is rebuilt on
// each call.
std::vector<TTreeNode*> TTreeView::VisibleNodes() const {
  std::vector<TTreeNode*> rows;
  std::function<void(TTreeNode*)> add = [&](TTreeNode* n) {
    rows.push_back(n);
    if (n->expanded_)
      for (TTreeNode* c : n->children_) add(c);
  };
  for (TTreeNode* t : items_->top_) add(t);
  return rows;
}

Integer TTreeView::RowOf(const TTreeNode* node) const {
  const auto rows = VisibleNodes();
  auto it = std::find(rows.begin(), rows.end(), node);
  return it == rows.end() ? -1 : static_cast<Integer>(it - rows.begin());
}

// A negative font height is a character height, so -11 gives 11 + 4 = 15 pixels; a positive one
// falls back to the minimum of 8 + 4. With images 16 high the row grows to 17.
Integer TTreeView::RowHeight() {
  Integer h = std::max<Integer>(-Font()->Height(), 8) + 4;
  if (images_) h = std::max<Integer>(h, images_->Height() + 1);
  return h;
}

// Counts whole rows between the 2-pixel borders: a client height of 97 with rows of 17 gives 93 /
// 17 = 5. The minimum of 1 keeps paging moving in a very small view.
Integer TTreeView::VisibleRowCount() { return std::max<Integer>((ClientHeight() - 4) / RowHeight(), 1); }

void TTreeView::SetTopIndex(Integer value) {
  const Integer rows = static_cast<Integer>(VisibleNodes().size());
  // The last allowed top row leaves the view full; when all rows fit, only 0 remains.
  value = std::clamp<Integer>(value, 0, std::max<Integer>(rows - VisibleRowCount(), 0));
  if (value == topIndex_) return;
  topIndex_ = value;
  Redraw();
}

void TTreeView::MakeVisible(TTreeNode* node) {
  const Integer row = RowOf(node);
  if (row < 0) return;
  // Scrolls no further than needed: with top row 0 and 5 rows in view, row 7 moves the top to 3,
  // which makes it the last one shown.
  if (row < topIndex_) SetTopIndex(row);
  else if (row >= topIndex_ + VisibleRowCount()) SetTopIndex(row - VisibleRowCount() + 1);
}

// Gives the 9 by 9 pixel box of the expand button, used both to paint it and to test clicks. At
// level 1 with indent 19 the centre is 2 + 19 + 9 = 30, so the box runs from 26 up to 35.
TRect TTreeView::ButtonRect(const TTreeNode* node, Integer row) {
  const Integer top = 2 + (row - topIndex_) * RowHeight();
  const Integer cx = 2 + node->Level() * indent_ + indent_ / 2, cy = top + RowHeight() / 2;
  return {cx - 4, cy - 4, cx + 5, cy + 5};
}

// Looks at the row alone: any x on a row finds its node. The top border and the space below the
// last row give nullptr.
TTreeNode* TTreeView::GetNodeAt(Integer x, Integer y) {
  if (y < 2) return nullptr;
  const Integer row = topIndex_ + (y - 2) / RowHeight();
  const auto rows = VisibleNodes();
  return row < static_cast<Integer>(rows.size()) ? rows[static_cast<size_t>(row)] : nullptr;
}

void TTreeView::WMLButtonDownNode(TMessage& message) {
  const Integer x = win::GET_X_LPARAM(message.LParam), y = win::GET_Y_LPARAM(message.LParam);
  if (CanFocus()) SetFocus();
  const Integer rows = static_cast<Integer>(VisibleNodes().size());
  // These 18 pixels are the 16 of the bar that Paint draws plus its 2-pixel border, and the test
  // for more rows than fit is the same there. A click in the upper half of the view pages up, one
  // in the lower half pages down.
  if (x >= ClientWidth() - 18 && rows > VisibleRowCount()) {
    SetTopIndex(topIndex_ + (y < ClientHeight() / 2 ? -VisibleRowCount() : VisibleRowCount()));
  } else if (TTreeNode* node = GetNodeAt(x, y)) {
    const TRect b = ButtonRect(node, RowOf(node));
    // The button reacts 2 pixels beyond its sides and over the full height of the row. Clicking it
    // leaves the selection alone, unless collapsing hides the selected node.
    if (node->HasChildren() && x >= b.Left - 2 && x < b.Right + 2) node->SetExpanded(!node->Expanded());
    else SetSelected(node);
  }
  TControl::WMLButtonDown(message);
}

void TTreeView::WMLButtonDblClkNode(TMessage& message) {
  const Integer x = win::GET_X_LPARAM(message.LParam), y = win::GET_Y_LPARAM(message.LParam);
  // Toggles wherever on the row the double click falls, not just on the button.
  if (TTreeNode* node = GetNodeAt(x, y); node && node->HasChildren()) node->SetExpanded(!node->Expanded());
  DefaultHandler(message);
}

void TTreeView::WMFocusChanged(TMessage& message) {
  if (message.Msg == win::WM_SETFOCUS) WMSetFocus(message);
  else DefaultHandler(message);
  // The selection's colours depend on the focus, so both gaining and losing it need a repaint.
  Redraw();
}

void TTreeView::KeyDown(Word& key, TShiftState shift) {
  // Runs first because key is passed by reference: the switch below acts on whatever value the
  // inherited handling leaves.
  TWinControl::KeyDown(key, shift);
  const auto rows = VisibleNodes();
  if (rows.empty()) return;
  const Integer count = static_cast<Integer>(rows.size());
  // With no selection this is -1, so Down goes to row 0, and Up asks for row -2, which is clamped
  // to 0.
  const Integer at = selected_ ? RowOf(selected_) : -1;
  auto select = [&](Integer row) { SetSelected(rows[static_cast<size_t>(std::clamp<Integer>(row, 0, count - 1))]); };
  switch (key) {
    case win::VK_UP: select(at - 1); break;
    case win::VK_DOWN: select(at + 1); break;
    case win::VK_PRIOR: select(at - VisibleRowCount()); break;
    case win::VK_NEXT: select(at + VisibleRowCount()); break;
    case win::VK_HOME: select(0); break;
    case win::VK_END: select(count - 1); break;
    // Right opens a closed node first and moves to its first child on the next press; Left mirrors
    // this by closing the node, then moving to its parent.
    case win::VK_RIGHT:
      if (!selected_) select(0);
      else if (selected_->HasChildren() && !selected_->Expanded()) selected_->Expand(false);
      else if (selected_->HasChildren()) SetSelected(selected_->GetFirstChild());
      break;
    case win::VK_LEFT:
      if (!selected_) select(0);
      else if (selected_->Expanded()) selected_->Collapse(false);
      else if (selected_->Parent()) SetSelected(selected_->Parent());
      break;
    default: return;
  }
  // Zero marks the key as used, even when the selection could not move; other keys have returned
  // above with their value intact.
  key = 0;
}

void TTreeView::Paint() {
  const TRect client = ClientRect();
  PaintFill(client, ColorToRGB(Color()));
  PaintEdge({0, 0, Width(), Height()}, false, true);
  const auto rows = VisibleNodes();
  const Integer rh = RowHeight();
  const bool scroll = static_cast<Integer>(rows.size()) > VisibleRowCount();
  const Integer right = client.Right - 2 - (scroll ? 16 : 0);
  const win::COLORREF shadow = win::GetSysColor(win::COLOR_BTNSHADOW);
  const win::COLORREF ink = Enabled() ? ColorToRGB(Font()->Color()) : win::GetSysColor(win::COLOR_GRAYTEXT);
  const bool showSelection = Focused() || !hideSelection_;
  for (Integer row = topIndex_; row < static_cast<Integer>(rows.size()); ++row) {
    const Integer top = 2 + (row - topIndex_) * rh;
    // A row that only partly fits at the bottom is still drawn, although VisibleRowCount leaves it
    // out.
    if (top >= client.Bottom - 2) break;
    TTreeNode* node = rows[static_cast<size_t>(row)];
    const Integer level = node->Level();
    const Integer cx = 2 + level * indent_ + indent_ / 2, cy = top + rh / 2;
    // The dotted line to the parent's level and down the siblings.
    for (Integer x = cx; x < cx + indent_ / 2 + 2; x += 2) PaintFill({x, cy, x + 1, cy + 1}, shadow);
    // Painted after the dotted line so that the box covers it. The horizontal stroke alone is a
    // minus; a collapsed node gets the vertical one as well, making a plus.
    if (node->HasChildren()) {
      const TRect b = ButtonRect(node, row);
      PaintFill(b, win::GetSysColor(win::COLOR_WINDOW));
      PaintFrame(b, shadow);
      PaintFill({b.Left + 2, cy, b.Right - 2, cy + 1}, ink);
      if (!node->Expanded()) PaintFill({cx, b.Top + 2, cx + 1, b.Bottom - 2}, ink);
    }
    Integer x = 2 + (level + 1) * indent_;
    const bool selected = node == selected_;
    if (images_) {
      const Integer image = selected ? node->SelectedIndex() : node->ImageIndex();
      // A negative index draws nothing, but the width is still reserved below, so the texts stay
      // aligned. Draw works on the device context and needs the paint origin added, unlike the
      // Paint helpers here.
      if (image >= 0)
        images_->Draw(CurrentPaint().dc, CurrentPaint().origin.x + x,
                      CurrentPaint().origin.y + top + (rh - images_->Height()) / 2, image, Enabled());
      x += images_->Width() + 2;
    }
    const Integer w = PaintTextExtent(node->Text(), Font(), win::DT_NOPREFIX).cx + 4;
    const TRect text{x, top, std::min(x + w, right), top + rh};
    // Without the focus, a selection that is not hidden gets the button colour and keeps the
    // normal text colour.
    if (selected && showSelection) {
      PaintFill(text, Focused() ? win::GetSysColor(win::COLOR_HIGHLIGHT) : win::GetSysColor(win::COLOR_BTNFACE));
    }
    PaintText(node->Text(), {text.Left + 2, text.Top, text.Right, text.Bottom}, Font(),
              selected && showSelection && Focused() ? win::GetSysColor(win::COLOR_HIGHLIGHTTEXT) : ink,
              win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOPREFIX);
  }
  if (scroll) {
    const TRect bar{right, 2, client.Right - 2, client.Bottom - 2};
    PaintFill(bar, win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
    const Integer visible = VisibleRowCount(), count = static_cast<Integer>(rows.size());
    // The thumb's share of the bar is the share of rows in view, but at least 8 pixels: 5 of 20
    // rows on a bar of 93 give 23.
    const Integer thumb = std::max<Integer>(bar.Height() * visible / count, 8);
    // Spreads the remaining travel over the possible top rows: with a travel of 70 and 15 such
    // steps, top row 15 puts the thumb exactly at the bottom.
    const Integer top = bar.Top + (bar.Height() - thumb) * topIndex_ / std::max<Integer>(count - visible, 1);
    PaintFill({bar.Left, top, bar.Right, top + thumb}, win::GetSysColor(win::COLOR_BTNFACE));
    PaintEdge({bar.Left, top, bar.Right, top + thumb}, true, false);
  }
}

}  // namespace vcl
