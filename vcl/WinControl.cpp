#include "vcl/WinControl.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <unordered_set>

#include "vcl/Application.h"
#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "vcl/List.h"
#include "vcl/SysUtils.h"
#include "win/activation.h"
#include "win/ascii.h"
#include "win/error.h"
#include "win/geometry.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/mouse.h"
#include "win/paint.h"
#include "win/session.h"
#include "win/window.h"
#include "win/winpos.h"

namespace vcl {

// The session's part of the class library: which window belongs to which
// control, and the window classes registered for controls. It ends with the
// session; a control that outlives it forgets its window then.
struct ControlWindows : win::session::Service {
  std::unordered_map<win::HWND, TWinControl*> controls;  // the controls' windows
  std::unordered_set<String> classes;                    // window classes registered, in upper case
  TWinControl* creating = nullptr;                       // its window is being made: its first message binds it
  TControl* captureControl = nullptr;                    // the graphic control that holds the mouse
  TControl* mouseControl = nullptr;                      // the control under the cursor, told CM_MOUSEENTER

  // Clears handle_ directly, because Unbind could erase from the map this loop is walking.
  ~ControlWindows() override {
    for (auto& [h, c] : controls) c->handle_ = 0;
  }
  // Cuts the link from the window's side. A handle that Unbind has already dropped is ignored.
  void WindowDestroyed(win::HWND h) override {
    auto it = controls.find(h);
    if (it == controls.end()) return;
    it->second->handle_ = 0;
    controls.erase(it);
  }
};

namespace {

ControlWindows& State() { return win::session::Get<ControlWindows>(); }

void DeclareWinControl(TMetaClass& meta) {
  // TabOrder answers -1 only for a control without a place in a parent's tab list, so a parented
  // control normally has its order written.
  Publish<TWinControl>(meta)
      .Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
      .Default(-1)
      .Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
      .Default(false)
      .Property("OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::SetOnKeyDown);
  // Both key messages share one handler, which tells them apart by Msg so that Alt combinations
  // are not offered as dialog keys.
  Messages<TWinControl>(meta)
      .On(win::WM_SETTEXT, &TWinControl::WMSetText)
      .On(win::WM_SHOWWINDOW, &TWinControl::WMShowWindow)
      .On(win::WM_ENABLE, &TWinControl::WMEnable)
      .On(win::WM_WINDOWPOSCHANGED, &TWinControl::WMWindowPosChanged)
      .On(win::WM_KEYDOWN, &TWinControl::WMKeyDown)
      .On(win::WM_SYSKEYDOWN, &TWinControl::WMKeyDown)
      .On(win::WM_SETFOCUS, &TWinControl::WMSetFocus)
      .On(win::WM_PAINT, &TWinControl::WMPaint);
}

[[noreturn]] void RaiseLastOSError() {
  // Read first, before formatting the text can make a call that changes the code.
  const win::DWORD code = win::GetLastError();
  throw EOSError(Format(SOSError, {static_cast<Integer>(code), ""}));
}

// The shift state of a key message: Shift and Ctrl as held now, Alt from the message.
TShiftState KeyDataToShiftState(win::LPARAM keyData) {
  TShiftState s;
  // GetKeyState is negative while the key is down.
  if (win::GetKeyState(win::VK_SHIFT) < 0) s.Include(ssShift);
  if (win::GetKeyState(win::VK_CONTROL) < 0) s.Include(ssCtrl);
  if (keyData & 0x20000000) s.Include(ssAlt);
  return s;
}

}  // namespace

KB_IMPLEMENT_CLASS(TWinControl, DeclareWinControl)

// Every window of a control runs this procedure: the control's WndProc,
// with the exceptions that escape it handed to the application.
win::LRESULT ControlWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  ControlWindows& s = State();
  TWinControl* c = nullptr;
  if (auto it = s.controls.find(hwnd); it != s.controls.end()) {
    c = it->second;
  } else if (s.creating) {
    // A new window's first message arrives before CreateWindowExA returns, so its handle is not in
    // the map yet; it belongs to the control CreateWnd left in creating. Clearing creating at once
    // keeps a second unknown window from being bound to the same control.
    c = s.creating;
    s.creating = nullptr;
    c->handle_ = hwnd;
    s.controls[hwnd] = c;
  }
  if (!c) return win::DefWindowProcA(hwnd, msg, wParam, lParam);
  TMessage m{msg, wParam, lParam, 0};
  try {
    c->WndProc(m);  // may free the control
  } catch (const std::exception&) {
    if (!Application) throw;
    // Looked up again by handle, since c may be gone by now; the application then gets nil as the
    // sender.
    Application->HandleException(FindControl(hwnd));
  }
  // WM_NCDESTROY is a window's last message. Unbinding waits until WndProc has run, so the
  // handlers still see a valid handle_.
  if (msg == win::WM_NCDESTROY)
    if (auto it = s.controls.find(hwnd); it != s.controls.end()) it->second->Unbind();
  return m.Result;
}

TWinControl* FindControl(win::HWND handle) {
  // Nil without a running session is what lets DestroyHandle skip DestroyWindow when the windows
  // have ended with the session.
  if (!handle || !win::session::Running()) return nullptr;
  auto& controls = State().controls;
  auto it = controls.find(handle);
  return it == controls.end() ? nullptr : it->second;
}

void detail::SetMouseCapture(TControl* control) {
  if (auto* w = Cast<TWinControl>(control)) {
    if (w->HandleAllocated()) win::SetCapture(w->Handle());
  } else if (control->Parent() && control->Parent()->HandleAllocated()) {
    // A graphic control has no window, so its parent's window takes the mouse and captureControl
    // records for whom. IsControlMouseMsg passes the messages on.
    State().captureControl = control;
    win::SetCapture(control->Parent()->Handle());
  }
}

void detail::MouseIdle() {
  if (!win::session::Running()) return;
  win::POINT p;
  if (!win::GetCursorPos(&p)) return;
  TControl* now = FindControl(win::WindowFromPoint(p));
  if (auto* w = Cast<TWinControl>(now)) {
    win::POINT c = p;
    win::ScreenToClient(w->Handle(), &c);
    if (TControl* g = w->ControlAtPos({c.x, c.y}, true)) now = g;
  }
  ControlWindows& s = State();
  TControl* was = s.mouseControl;
  if (now == was) return;
  s.mouseControl = now;
  if (was) was->Perform(CM_MOUSELEAVE, 0, 0);
  if (now && s.mouseControl == now) now->Perform(CM_MOUSEENTER, 0, 0);
}

void detail::ForgetMouseControl(TControl* control) {
  if (!win::session::Running()) return;
  if (State().mouseControl == control) State().mouseControl = nullptr;
}

void detail::ReleaseMouseCapture(TControl* control) {
  if (!win::session::Running()) return;
  ControlWindows& s = State();
  // RemoveControl calls this for whatever control it removes, so one that holds no capture must
  // change nothing. Comparing with GetCapture keeps it from taking the mouse from another window.
  if (s.captureControl == control) {
    s.captureControl = nullptr;
    if (control->Parent() && control->Parent()->HandleAllocated() && win::GetCapture() == control->Parent()->Handle())
      win::ReleaseCapture();
  } else if (auto* w = Cast<TWinControl>(control); w && w->HandleAllocated() && win::GetCapture() == w->Handle()) {
    win::ReleaseCapture();
  }
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Out of the parent while still a windowed control (TControl's destructor
  // no longer knows it as one).
  if (parent_) parent_->RemoveControl(this);
  // The children go with their parent, whoever owns them.
  while (!winControls_.empty() || !controls_.empty()) {
    TControl* c = !winControls_.empty() ? static_cast<TControl*>(winControls_.back()) : controls_.back();
    // Removing before freeing shortens the lists, so the loop ends, and leaves parent_ nil, so the
    // child's destructor does not remove it a second time.
    RemoveControl(c);
    c->Free();
  }
}

void TWinControl::BeforeDestruction() {
  TControl::BeforeDestruction();
  // Done here and not in the destructor, because destroying a window sends messages, and virtual
  // calls made from a destructor no longer reach the derived class.
  DestroyHandle();
}

// --- The window. ---

win::HWND TWinControl::Handle() {
  // Asking for the handle creates the window, and the parents' windows with it. Code that only
  // wants to use an existing window tests handle_ instead.
  HandleNeeded();
  return handle_;
}

void TWinControl::HandleNeeded() {
  if (handle_) return;
  if (parent_) parent_->HandleNeeded();  // may make ours, when we show in it
  if (!handle_) CreateHandle();
}

void TWinControl::UpdateShowing() {
  // Under a hidden or windowless parent nothing is made yet; the parent's CreateVisibleChildren
  // does it later. During loading, Loaded calls this again.
  if (!handle_ && Visible() && parent_ && parent_->handle_ && win::IsWindowVisible(parent_->handle_) &&
      !ComponentState().Contains(csLoading))
    CreateHandle();
}

void TWinControl::CreateVisibleChildren() {
  // Goes by index and asks for the size each time, because making a window runs handlers that can
  // change the list and would invalidate an iterator. A child that already has a window is still
  // entered, as its own children may lack theirs.
  for (size_t i = 0; i < winControls_.size(); ++i) {
    TWinControl* c = winControls_[i];
    if (!c->Visible() || c->ComponentState().Contains(csLoading)) continue;
    if (!c->handle_) c->CreateWnd();
    c->CreateVisibleChildren();
  }
}

// Describes the window from the control's present state. UpdateStyles and ClientRect call it too,
// without making a window, so an override should only fill in p.
void TWinControl::CreateParams(TCreateParams& p) {
  p.caption = Text();
  p.style = win::WS_CHILD | win::WS_CLIPSIBLINGS;
  if (Visible()) p.style |= win::WS_VISIBLE;
  if (!Enabled()) p.style |= win::WS_DISABLED;
  if (tabStop_) p.style |= win::WS_TABSTOP;
  p.exStyle = 0;
  p.x = Left();
  p.y = Top();
  p.width = Width();
  p.height = Height();
  p.className = ClassName();
}

void TWinControl::CreateHandle() {
  CreateWnd();
  // Children of a hidden window wait until SetVisible shows it.
  if (handle_ && win::IsWindowVisible(handle_)) CreateVisibleChildren();
}

void TWinControl::CreateWnd() {
  TCreateParams p;
  CreateParams(p);
  win::HWND parentWindow = 0;
  if (p.style & win::WS_CHILD) {
    if (!parent_) throw EInvalidOperation(Format(SParentRequired, {Name()}));
    parentWindow = parent_->Handle();
    if (handle_) return;  // the parent made it
  } else {
    parentWindow = OwnerWindow();
  }
  ControlWindows& s = State();
  const String key = win::UpperAscii(p.className);
  if (!s.classes.count(key)) {
    win::WNDCLASSA wc;
    wc.style = win::CS_HREDRAW | win::CS_VREDRAW;
    wc.lpfnWndProc = &ControlWindowProc;
    wc.lpszClassName = p.className.c_str();
    if (!win::RegisterClassA(&wc)) RaiseLastOSError();
    s.classes.insert(key);
  }
  TWinControl* saved = s.creating;
  s.creating = this;
  const win::HWND h = win::CreateWindowExA(p.exStyle, p.className.c_str(), p.caption.c_str(), p.style, p.x, p.y,
                                           p.width, p.height, parentWindow, 0, 0, nullptr);
  if (s.creating == this) s.creating = saved;
  if (!h) {
    if (handle_) Unbind();
    RaiseLastOSError();
  }
  if (handle_ != h) return;  // it died while it was being made
  // The session puts a new child at the bottom; the control's place among
  // its siblings is below the next one up that has a window, else on top.
  if (parent_)
    win::SetWindowPos(handle_, PrecedingWindow(), 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  UpdateBounds();
}

win::HWND TWinControl::PrecedingWindow() const {
  if (!parent_) return win::HWND_TOP;
  const auto& list = parent_->winControls_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return 0;
  // The list runs back to front, so the next entry is the one above. With A, B, C where B has no
  // window, A goes below C, and C goes on top.
  for (++it; it != list.end(); ++it)
    if ((*it)->handle_) return (*it)->handle_;
  return win::HWND_TOP;
}

void TWinControl::DestroyHandle() {
  if (!handle_) return;
  // Children go first, so each control drops its own handle before the parent's window takes the
  // child windows with it.
  for (TWinControl* c : winControls_) c->DestroyHandle();
  if (FindControl(handle_) == this) win::DestroyWindow(handle_);  // unbinds on WM_NCDESTROY
  // Covers a window that was not destroyed through the map, so handle_ never outlives this call.
  if (handle_) Unbind();
}

void TWinControl::Unbind() {
  if (!handle_) return;
  if (win::session::Running()) {
    auto& controls = State().controls;
    // The entry is erased only if it is still this control's.
    if (auto it = controls.find(handle_); it != controls.end() && it->second == this) controls.erase(it);
  }
  handle_ = 0;
}

void TWinControl::UpdateStyles() {
  if (!handle_) return;
  TCreateParams p;
  CreateParams(p);
  // These bits are the window's live state and are kept from it; the rest come from CreateParams.
  // Turning TabStop on adds WS_TABSTOP without showing a hidden window.
  const win::DWORD keep = win::WS_VISIBLE | win::WS_MINIMIZE | win::WS_MAXIMIZE | win::WS_DISABLED;
  const auto style = static_cast<win::DWORD>(win::GetWindowLongA(handle_, win::GWL_STYLE));
  win::SetWindowLongA(handle_, win::GWL_STYLE, static_cast<win::LONG>((p.style & ~keep) | (style & keep)));
  // Topmost is changed through SetWindowPos, not as a style bit.
  win::SetWindowLongA(handle_, win::GWL_EXSTYLE, static_cast<win::LONG>(p.exStyle & ~win::WS_EX_TOPMOST));
  // Moves and reorders nothing; SWP_FRAMECHANGED makes the window recompute its frame for the new
  // styles.
  win::SetWindowPos(handle_, 0, 0, 0, 0, 0,
                    win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE | win::SWP_FRAMECHANGED);
}

void TWinControl::UpdateBounds() {
  if (!handle_) return;
  win::RECT r{};
  // A minimized window's own rectangle is not the one it returns to, so the restored position is
  // stored.
  if (win::IsIconic(handle_)) {
    win::WINDOWPLACEMENT wp;
    win::GetWindowPlacement(handle_, &wp);
    r = wp.rcNormalPosition;
  } else {
    win::GetWindowRect(handle_, &r);
    // Converts both corners from the screen to the parent's client area. With the parent's client
    // origin at (100, 50), a window at (110, 70, 190, 95) gets Left 10, Top 20, Width 80 and
    // Height 25.
    if (parent_ && parent_->handle_) win::MapWindowPoints(0, parent_->handle_, reinterpret_cast<win::POINT*>(&r), 2);
  }
  StoreBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// --- Children. ---

TControl* TWinControl::Controls(Integer index) const {
  if (index < 0 || index >= ControlCount()) ListIndexError(index);
  const auto i = static_cast<size_t>(index);
  // Windowless controls are numbered first. With two of them and three windowed ones, index 2 is
  // winControls_[0] and index 5 raises.
  return i < controls_.size() ? controls_[i] : winControls_[i - controls_.size()];
}

void TWinControl::InsertControl(TControl* control) {
  control->parent_ = this;
  if (auto* w = Cast<TWinControl>(control)) {
    winControls_.push_back(w);
    tabList_.push_back(w);
  } else {
    controls_.push_back(control);
  }
  control->ParentFontChanged();
  control->ParentColorChanged();
  if (control->Align() != alNone) Realign();
  // Comes after Realign, so a window made here starts with its aligned bounds.
  if (auto* w = Cast<TWinControl>(control)) w->UpdateShowing();
}

void TWinControl::RemoveControl(TControl* control) {
  // The steps that need the old parent come before parent_ is cleared: ReleaseMouseCapture finds
  // the capturing window through it.
  if (TCustomForm* f = GetParentForm(this)) f->ControlRemoved(control);
  detail::ReleaseMouseCapture(control);
  if (auto* w = Cast<TWinControl>(control)) w->DestroyHandle();
  // By address: a control being destroyed may no longer tell its class.
  std::erase(controls_, control);
  std::erase_if(winControls_, [control](TWinControl* w) { return w == control; });
  std::erase_if(tabList_, [control](TWinControl* w) { return w == control; });
  control->parent_ = nullptr;
  // The control is out of the lists by now, so the others share the space it leaves.
  if (control->Align() != alNone) Realign();
}

TControl* TWinControl::ControlAtPos(const TPoint& pos, bool allowDisabled, bool allowWinControls) const {
  auto hit = [&](TControl* c) {
    const TRect r = c->BoundsRect();
    return c->Visible() && (c->Enabled() || allowDisabled) && pos.X >= r.Left && pos.X < r.Right &&
           pos.Y >= r.Top && pos.Y < r.Bottom;
  };
  // Both lists are searched from the end, where the topmost control stands. Windowed controls come
  // first because their windows cover graphic controls drawn on the parent.
  if (allowWinControls)
    for (auto it = winControls_.rbegin(); it != winControls_.rend(); ++it)
      if (hit(*it)) return *it;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if (hit(*it)) return *it;
  return nullptr;
}

void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (Integer i = 0; i < ControlCount(); ++i)
    if (TControl* c = Controls(i); c->Owner() == root) proc(c);
}

void TWinControl::SetChildOrder(TComponent* child, Integer order) {
  // The order counts within the child's own list after it is taken out, and is clamped. Moving A
  // in A, B, C to 2 gives B, C, A, and so does 9. No window is restacked.
  auto move = [order](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    const auto at = static_cast<size_t>(std::clamp<Integer>(order, 0, static_cast<Integer>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
  };
  if (auto* w = Cast<TWinControl>(child)) move(winControls_, w);
  else if (auto* c = Cast<TControl>(child)) move(controls_, c);
}

// --- Geometry. ---

void TWinControl::SetBounds(Integer left, Integer top, Integer width, Integer height) {
  if (left == Left() && top == Top() && width == Width() && height == Height()) return;
  if (handle_ && !win::IsIconic(handle_)) {
    win::SetWindowPos(handle_, 0, left, top, width, height, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    // The window's answer is stored by WM_WINDOWPOSCHANGED; a window that
    // refused leaves the control where the window is.
    UpdateBounds();
  } else {
    // Without a window, or minimized: the bounds to restore to.
    StoreBounds(left, top, width, height);
  }
}

TRect TWinControl::ClientRect() {
  if (handle_ && !win::IsIconic(handle_)) {
    win::RECT r{};
    win::GetClientRect(handle_, &r);
    return {0, 0, r.right, r.bottom};
  }
  TCreateParams p;
  CreateParams(p);
  win::RECT r{};
  win::AdjustWindowRectEx(&r, p.style, win::FALSE, p.exStyle);
  // In 64 bits: a width near the least integer less the frame does not fit in 32.
  const auto inner = [](Integer outer, Integer frame) {
    return static_cast<Integer>(std::max<Int64>(0, Int64{outer} - frame));
  };
  return {0, 0, inner(Width(), r.right - r.left), inner(Height(), r.bottom - r.top)};
}

TPoint TWinControl::ClientOrigin() {
  win::POINT p{};
  win::ClientToScreen(Handle(), &p);
  return {p.x, p.y};
}

void TWinControl::Realign() {
  // The aligning_ count keeps moving a child from starting a second pass inside the first. Loaded
  // aligns once for the whole load.
  if (aligning_ || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  bool any = false;
  for (Integer i = 0; i < ControlCount() && !any; ++i) any = Controls(i)->Align() != alNone;
  if (!any) return;
  TRect r = ClientRect();
  ++aligning_;
  try {
    AlignControls(r);
  } catch (...) {
    // Without this, one exception would stop all later alignment of this control.
    --aligning_;
    throw;
  }
  --aligning_;
}

void TWinControl::AlignControls(TRect& rect) {
  // rect is what remains after each control. In 200 by 100, an alTop of height 20 takes the full
  // width, an alLeft of width 50 then gets height 80, and alClient is left with 150 by 80 at (50,
  // 20).
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    for (Integer i = 0; i < ControlCount(); ++i)
      if (TControl* c = Controls(i); c->Align() == a && c->Visible()) list.push_back(c);
    // Each side keeps its controls in the order they stand, outermost first.
    std::stable_sort(list.begin(), list.end(), [a](TControl* x, TControl* y) {
      switch (a) {
        case alTop: return x->Top() < y->Top();
        // Compares the far edges, so the lowest control comes first and stays at the bottom.
        case alBottom: return x->Top() + x->Height() > y->Top() + y->Height();
        case alLeft: return x->Left() < y->Left();
        case alRight: return x->Left() + x->Width() > y->Left() + y->Width();
        default: return false;
      }
    });
    for (TControl* c : list) {
      // rect turns inside out when the controls need more than there is: two alTop controls of 20
      // in a height of 30 leave Top at 40, and h becomes 0.
      const Integer w = std::max(0, rect.Width()), h = std::max(0, rect.Height());
      switch (a) {
        case alTop:
          c->SetBounds(rect.Left, rect.Top, w, c->Height());
          // Height is read again after SetBounds, as the window may have refused the size.
          rect.Top += c->Height();
          break;
        case alBottom:
          c->SetBounds(rect.Left, rect.Bottom - c->Height(), w, c->Height());
          rect.Bottom -= c->Height();
          break;
        case alLeft:
          c->SetBounds(rect.Left, rect.Top, c->Width(), h);
          rect.Left += c->Width();
          break;
        case alRight:
          c->SetBounds(rect.Right - c->Width(), rect.Top, c->Width(), h);
          rect.Right -= c->Width();
          break;
        default:
          // rect is not reduced, so several alClient controls all get the same area.
          c->SetBounds(rect.Left, rect.Top, w, h);
          break;
      }
    }
  }
}

// --- State. ---

void TWinControl::SetText(const String& value) {
  if (value == Text()) return;
  TControl::SetText(value);
  if (handle_) win::SetWindowTextA(handle_, value.c_str());
}

void TWinControl::SetVisible(bool value) {
  if (value == Visible()) return;
  TControl::SetVisible(value);
  if (!handle_) {
    UpdateShowing();
  } else {
    win::ShowWindow(handle_, value ? win::SW_SHOW : win::SW_HIDE);
    // Makes the windows of children that waited for this one to show.
    if (value && win::IsWindowVisible(handle_)) CreateVisibleChildren();
  }
}

void TWinControl::SetEnabled(bool value) {
  if (value == Enabled()) return;
  TControl::SetEnabled(value);
  if (handle_) win::EnableWindow(handle_, value ? win::TRUE : win::FALSE);
}

void TWinControl::BringToFront() {
  if (parent_) {
    // The list moves along with the window, so PrecedingWindow and ControlAtPos see the same
    // stacking, even before a window exists.
    auto& list = parent_->winControls_;
    std::erase(list, this);
    list.push_back(this);
  }
  if (handle_) win::SetWindowPos(handle_, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE);
}

void TWinControl::SendToBack() {
  if (parent_) {
    auto& list = parent_->winControls_;
    std::erase(list, this);
    list.insert(list.begin(), this);
  }
  if (handle_)
    win::SetWindowPos(handle_, win::HWND_BOTTOM, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

// --- Tab order and focus. ---

Integer TWinControl::TabOrder() const {
  if (!parent_) return -1;
  const auto& list = parent_->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<Integer>(it - list.begin());
}

void TWinControl::SetTabOrder(Integer value) {
  // Siblings may still be missing during loading, so the wanted place is only noted for
  // FixupTabList.
  if (ComponentState().Contains(csLoading)) {
    tabOrder_ = value;
    return;
  }
  if (!parent_) return;
  auto& list = parent_->tabList_;
  std::erase(list, this);
  // Clamped after the control is taken out; a negative value puts it first.
  const auto at = static_cast<size_t>(std::clamp<Integer>(value, 0, static_cast<Integer>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void TWinControl::FixupTabList() {
  // Controls without a noted order go last and keep their sequence: A with 2, B with -1 and C with
  // 0 become C, A, B. From then on the list alone holds the order.
  std::stable_sort(tabList_.begin(), tabList_.end(), [](TWinControl* a, TWinControl* b) {
    const Integer x = a->tabOrder_ >= 0 ? a->tabOrder_ : INT_MAX, y = b->tabOrder_ >= 0 ? b->tabOrder_ : INT_MAX;
    return x < y;
  });
  for (TWinControl* c : tabList_) c->tabOrder_ = -1;
}

void TWinControl::SetTabStop(bool value) {
  if (value == tabStop_) return;
  tabStop_ = value;
  UpdateStyles();
}

bool TWinControl::CanFocus() const {
  const TControl* c = this;
  // Every control up to the outermost must be visible and enabled, and the outermost must be a
  // form.
  for (; c->parent_; c = c->parent_)
    if (!c->Visible() || !c->Enabled()) return false;
  return c->Visible() && c->Enabled() && c->Is<TCustomForm>();
}

bool TWinControl::Focused() const { return handle_ && win::GetFocus() == handle_; }

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation(SCannotFocus);
  // Set before the focus moves, because WM_SETFOCUS arrives inside win::SetFocus and leads to the
  // form's FocusChanged. The form itself counts as no active control.
  if (TCustomForm* f = GetParentForm(this)) f->activeControl_ = f == this ? nullptr : this;
  win::SetFocus(Handle());
}

void TWinControl::AddTabOrderList(std::vector<TWinControl*>& list) {
  // Each container is followed by its contents: a panel P holding X and Y, then a button B, gives
  // P, X, Y, B.
  for (TWinControl* c : tabList_) {
    list.push_back(c);
    c->AddTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) {
  std::vector<TWinControl*> list;
  AddTabOrderList(list);
  if (list.empty()) return nullptr;
  const auto n = static_cast<std::ptrdiff_t>(list.size());
  auto found = std::find(list.begin(), list.end(), current);
  // When current is not in the list, the search starts one step outside, so the first step lands
  // on the first control going forward or the last going back.
  std::ptrdiff_t start = found == list.end() ? (goForward ? n - 1 : 0) : found - list.begin();
  std::ptrdiff_t i = start;
  do {
    // Adding n - 1 steps back without a negative remainder: with n = 4, 0 goes to 3.
    i = goForward ? (i + 1) % n : (i + n - 1) % n;
    TWinControl* c = list[static_cast<size_t>(i)];
    if (c != current && (!checkTabStop || c->tabStop_) && (!checkParent || c->parent_ == this) && c->CanFocus())
      return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  // A search by tab stops enters nested containers; one without them stays among the direct
  // children.
  if (TWinControl* c = FindNextControl(current, goForward, checkTabStop, !checkTabStop)) c->SetFocus();
}

// --- Keys. ---

void TWinControl::KeyDown(Word& key, TShiftState shift) {
  if (onKeyDown_) onKeyDown_(this, key, shift);
}

bool TWinControl::DoKeyDown(Word& key, TShiftState shift) {
  TCustomForm* f = GetParentForm(this);
  if (f && f != this && f->KeyPreview()) {
    static_cast<TWinControl*>(f)->KeyDown(key, shift);
    // A handler consumes the key by setting it to 0; the control then never sees what the form
    // took.
    if (key == 0) return true;
  }
  KeyDown(key, shift);
  return key == 0;
}

bool TWinControl::DialogKey(Word key, TShiftState shift) {
  for (Integer i = 0; i < ControlCount(); ++i)
    if (Controls(i)->DialogKey(key, shift)) return true;
  return false;
}

// --- Messages. ---

void TWinControl::WndProc(TMessage& message) {
  if (message.Msg >= win::WM_MOUSEFIRST && message.Msg <= win::WM_MOUSELAST && IsControlMouseMsg(message)) return;
  TControl::WndProc(message);
}

bool TWinControl::IsControlMouseMsg(TMessage& message) {
  ControlWindows& s = State();
  TControl* c = nullptr;
  // The captured control gets the mouse wherever it is, but only while the window really holds the
  // capture, so an outdated captureControl has no effect.
  if (s.captureControl && s.captureControl->parent_ == this && handle_ && win::GetCapture() == handle_) {
    c = s.captureControl;
  } else {
    c = ControlAtPos({win::GET_X_LPARAM(message.LParam), win::GET_Y_LPARAM(message.LParam)}, false);
  }
  if (!c) return false;
  // A mouse at (30, 40) over a child at (10, 25) becomes (20, 15). During capture the result can
  // be negative; -5 travels as 65531 in 16 bits and reads back as -5.
  const int x = win::GET_X_LPARAM(message.LParam) - c->Left(), y = win::GET_Y_LPARAM(message.LParam) - c->Top();
  message.Result = c->Perform(message.Msg, message.WParam,
                              win::MAKELPARAM(static_cast<win::WORD>(x), static_cast<win::WORD>(y)));
  return true;
}

void TWinControl::Invalidate() {
  if (HandleAllocated()) win::InvalidateRect(Handle(), nullptr, win::TRUE);
}

void TWinControl::NotifyControls(win::UINT msg) {
  for (TControl* c : controls_) c->Perform(msg, 0, 0);
  for (TWinControl* c : winControls_) c->Perform(msg, 0, 0);
}

void TWinControl::DefaultHandler(TMessage& message) {
  message.Result = handle_ ? win::DefWindowProcA(handle_, message.Msg, message.WParam, message.LParam) : 0;
}

void TWinControl::WMSetText(TMessage& message) {
  // Here and in the next three handlers the window acts first and the outcome is stored after, so
  // changes made directly to the window reach the control. The setters would call the window
  // again.
  DefaultHandler(message);
  const char* text = reinterpret_cast<const char*>(message.LParam);
  StoreText(text ? text : "");
}

void TWinControl::WMShowWindow(TMessage& message) {
  DefaultHandler(message);
  // A nonzero LParam means the window is shown or hidden because of another window's state, which
  // must not change Visible.
  if (message.LParam == 0) StoreVisible(message.WParam != 0);
}

void TWinControl::WMEnable(TMessage& message) {
  DefaultHandler(message);
  StoreEnabled(message.WParam != 0);
}

void TWinControl::WMWindowPosChanged(TMessage& message) {
  DefaultHandler(message);
  UpdateBounds();
}

void TWinControl::WMKeyDown(TMessage& message) {
  Word key = static_cast<Word>(message.WParam);
  const TShiftState shift = KeyDataToShiftState(message.LParam);
  if (DoKeyDown(key, shift)) return;
  if (message.Msg == win::WM_KEYDOWN && (key == win::VK_TAB || key == win::VK_RETURN || key == win::VK_ESCAPE))
    if (TCustomForm* f = GetParentForm(this); f && f->DialogKey(key, shift)) return;
  // A handler may have replaced the key, and the default processing must see the new one.
  message.WParam = key;
  DefaultHandler(message);
}

void TWinControl::WMSetFocus(TMessage& message) {
  DefaultHandler(message);
  if (TCustomForm* f = GetParentForm(this); f && f != this) f->FocusChanged(this);
}

void TWinControl::Loaded() {
  // The inherited step comes first because Realign and UpdateShowing do nothing while csLoading is
  // set. UpdateShowing is last, so the window is made with the aligned bounds.
  TControl::Loaded();
  FixupTabList();
  Realign();
  UpdateShowing();
}

}  // namespace vcl
