#include "components/SysMouse.h"

#include <cmath>
#include <cstdint>

#include "vcl/Cursors.h"
#include "vcl/Form.h"
#include "vcl/Screen.h"
#include "vcl/TypInfo.h"
#include "vcl/WinControl.h"
#include "win/clock.h"
#include "win/cursor.h"
#include "win/geometry.h"
#include "win/mouse.h"
#include "win/window.h"

namespace kb {

using namespace win;

const std::array<const char*, kSystemCursorCount> CursorNames = {
    "AppStarting", "Normal", "Cross", "Hand", "Help", "IBeam", "No",
    "SizeAll", "SizeNESW", "SizeNS", "SizeNWSE", "SizeWE", "Wait",
};
const std::array<DWORD, kSystemCursorCount> CursorResourceIDs = {
    32650, 32512, 32515, 32649, 32651, 32513, 32648, 32646, 32643, 32645, 32642, 32644, 32514,
};
const std::array<DWORD, kSystemCursorCount> SystemCursorIDs = {
    32650, 32512, 32515, 32649, 32651, 32513, 32648, 32646, 32643, 32645, 32642, 32644, 32514,
};

namespace {

RECT ToRect(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }
TRect ToTRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The rectangle's corners mapped from the client coordinates of a window to the screen.
RECT ToScreen(const TRect& r, HWND from) {
  POINT corners[2] = {{r.Left, r.Top}, {r.Right, r.Bottom}};
  MapWindowPoints(from, 0, corners, 2);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void Clip(const RECT& r) { ClipCursor(&r); }

// The point of r that the rule names; Right and Bottom as r has them.
TPoint Target(const RECT& r, TWindowPosition position) {
  switch (position) {
    case SysMouse::wpLeftTop: return {r.left, r.top};
    case SysMouse::wpRightTop: return {r.right, r.top};
    case SysMouse::wpLeftBottom: return {r.left, r.bottom};
    case SysMouse::wpRightBottom: return {r.right, r.bottom};
    case SysMouse::wpCenter:
    default:
      // 64-bit sums: the halves of two 32-bit values always fit.
      return {static_cast<Integer>((std::int64_t{r.left} + r.right) / 2),
              static_cast<Integer>((std::int64_t{r.top} + r.bottom) / 2)};
  }
}

// Wide enough for the square of any distance between two 32-bit points.
__extension__ typedef unsigned __int128 Square;

// The square root of n rounded to the nearest integer (never a tie).
std::int64_t RoundedRoot(Square n) {
  auto r = static_cast<std::int64_t>(std::sqrt(static_cast<long double>(n)));
  // Mend the floating guess to the exact floor of the root.
  while (r > 0 && static_cast<Square>(r) * static_cast<Square>(r) > n) --r;
  while (static_cast<Square>(r + 1) * static_cast<Square>(r + 1) <= n) ++r;
  // n lies nearer to (r + 1)^2 than to r^2 when n > r^2 + r.
  const auto ur = static_cast<Square>(r);
  return n > ur * ur + ur ? r + 1 : r;
}

void DeclareSystemMouse(vcl::TMetaClass& meta) {
  using T = TSystemMouse;
  vcl::Publish<T>(meta)
      .Property("Clipping", &T::Clipping, &T::SetClipping)
      .NoDefault()
      .Property("ClipWindow", &T::ClipWindow, &T::SetClipWindow)
      .NoDefault()
      .Property("ClipControl", &T::ClipControl, &T::SetClipControl)
      .Property("WindowPosition", &T::WindowPosition, &T::SetWindowPosition)
      .NoDefault();
}

}  // namespace

KB_IMPLEMENT_CLASS(TCustomSystemMouse, nullptr)
KB_IMPLEMENT_CLASS(TSystemMouse, DeclareSystemMouse)

TCustomSystemMouse::TCustomSystemMouse(vcl::TComponent* owner) : vcl::TComponent(owner) {
  FRestoreOnDestroy = true;
  for (int i = 0; i < kSystemCursorCount; ++i)
    FDefaultCursors[static_cast<size_t>(i)] =
        CopyIcon(LoadCursorA(0, MAKEINTRESOURCEA(static_cast<WORD>(CursorResourceIDs[static_cast<size_t>(i)]))));
}

TCustomSystemMouse::~TCustomSystemMouse() {
  if (FRestoreOnDestroy) RestoreSystemCursors();
  for (const HCURSOR c : FDefaultCursors)
    if (c) DestroyCursor(c);
  if (FClipControl) FClipControl->RemoveFreeNotification(this);
}

void TCustomSystemMouse::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TComponent::Notification(component, operation);
  // A clip control that goes is forgotten; the clip in force stays.
  if (operation == vcl::opRemove && component == FClipControl) FClipControl = nullptr;
}

// --- The system cursors. ---

bool TCustomSystemMouse::Install(TSystemCursorIndex index, HCURSOR cursor) {
  const HCURSOR copy = CopyIcon(cursor);
  if (!copy) return false;
  if (win::SetSystemCursor(copy, SystemCursorIDs[index])) return true;  // the system owns the copy now
  DestroyCursor(copy);
  return false;
}

HCURSOR TCustomSystemMouse::GetSystemCursor(TSystemCursorIndex index) const {
  return FCursors[index] ? FCursors[index] : FDefaultCursors[index];
}

void TCustomSystemMouse::SetSystemCursor(TSystemCursorIndex index, HCURSOR cursor) {
  if (Install(index, cursor ? cursor : FDefaultCursors[index])) FCursors[index] = cursor;
}

vcl::TCursor TCustomSystemMouse::GetSystemVCLCursor(TSystemCursorIndex index) const {
  const HCURSOR h = GetSystemCursor(index);
  for (vcl::TCursor n = -2; n >= -32; --n)
    if (vcl::Screen->Cursors(n) == h) return n;
  return vcl::crNone;
}

void TCustomSystemMouse::SetSystemVCLCursor(TSystemCursorIndex index, vcl::TCursor cursor) {
  SetSystemCursor(index, vcl::Screen->Cursors(cursor));
}

void TCustomSystemMouse::RestoreSystemCursors() {
  for (int i = 0; i < kSystemCursorCount; ++i) {
    const auto index = static_cast<TSystemCursorIndex>(i);
    Install(index, FDefaultCursors[index]);
    FCursors[index] = 0;
  }
}

// --- Clipping. ---

void TCustomSystemMouse::SetClipping(TClipping value) {
  if (value == FClipping) return;
  FClipping = value;
  ApplyClipping();
}

void TCustomSystemMouse::SetClipWindow(Integer value) {
  FClipWindow = value;
  ApplyClipping();
}

void TCustomSystemMouse::SetClipControl(TControl* value) {
  if (value != FClipControl) {
    if (FClipControl) FClipControl->RemoveFreeNotification(this);
    if (value) value->FreeNotification(this);
  }
  FClipControl = value;
  ApplyClipping();
}

void TCustomSystemMouse::SetClipRect(const TRect& value) {
  FClipRect = value;
  Clip(ToRect(FClipRect));
}

TRect TCustomSystemMouse::GetSystemClipRect() const {
  RECT r{};
  GetClipCursor(&r);
  return ToTRect(r);
}

void TCustomSystemMouse::ApplyClipping() {
  const HWND window = static_cast<HWND>(static_cast<std::uint32_t>(FClipWindow));
  switch (FClipping) {
    case clipNone: ClipCursor(nullptr); break;
    case clipByRect: Clip(ToRect(FClipRect)); break;
    case clipByWindowBounds: {
      RECT r{};
      if (IsWindow(window) && GetWindowRect(window, &r)) Clip(r);
      else ClipCursor(nullptr);
      break;
    }
    case clipByWindowClient: {
      RECT r{};
      if (IsWindow(window) && GetClientRect(window, &r)) Clip(ToScreen(ToTRect(r), window));
      else ClipCursor(nullptr);
      break;
    }
    case clipByFormBounds:
      if (Owner()) Clip(ToRect(vcl::As<vcl::TCustomForm>(Owner())->BoundsRect()));
      break;
    case clipByFormClient:
      if (Owner()) {
        vcl::TCustomForm* form = vcl::As<vcl::TCustomForm>(Owner());
        Clip(ToScreen(form->ClientRect(), form->Handle()));
      }
      break;
    case clipByControlBounds:
      if (auto* w = dynamic_cast<vcl::TWinControl*>(FClipControl)) {
        // The window's own rectangle: its size mapped from its client origin
        // would shift a control with a border or caption by their width.
        RECT r{};
        if (GetWindowRect(w->Handle(), &r)) Clip(r);
      }
      else if (FClipControl && FClipControl->Parent())
        Clip(ToScreen(FClipControl->BoundsRect(), FClipControl->Parent()->Handle()));
      break;
    case clipByControlClient:
      if (FClipControl) {
        RECT r = ToRect(FClipControl->ClientRect());
        const TPoint origin = FClipControl->ClientOrigin();
        OffsetRect(&r, origin.X, origin.Y);
        Clip(r);
      }
      break;
  }
}

// --- Visibility and position. ---

bool TCustomSystemMouse::GetVisibleCursor() const {
  const int lowered = ShowCursor(FALSE);
  ShowCursor(TRUE);
  return lowered + 1 >= 0;
}

void TCustomSystemMouse::SetVisibleCursor(bool value) {
  if (value) {
    while (ShowCursor(TRUE) < 0) {
    }
  } else {
    while (ShowCursor(FALSE) >= 0) {
    }
  }
}

TPoint TCustomSystemMouse::GetPosition() const {
  POINT p{};
  GetCursorPos(&p);
  return {p.x, p.y};
}

void TCustomSystemMouse::SetPosition(const TPoint& value) { SetCursorPos(value.X, value.Y); }

// --- Targets and what is under the cursor. ---

TPoint TCustomSystemMouse::WindowTarget(HWND window) const {
  RECT r{};
  if (!IsWindow(window) || !GetWindowRect(window, &r)) return {0, 0};
  return Target(r, FWindowPosition);
}

TPoint TCustomSystemMouse::ControlTarget(TControl* control) const {
  if (!control) return {0, 0};
  if (auto* w = dynamic_cast<vcl::TWinControl*>(control)) return WindowTarget(w->Handle());
  vcl::TWinControl* parent = control->Parent();
  if (!parent) return {0, 0};
  const TRect b = control->BoundsRect();
  const TPoint tl = parent->ClientToScreen({b.Left, b.Top}), br = parent->ClientToScreen({b.Right, b.Bottom});
  return Target({tl.X, tl.Y, br.X, br.Y}, FWindowPosition);
}

HWND TCustomSystemMouse::GetMouseWindow() const {
  POINT p{};
  GetCursorPos(&p);
  HWND w = WindowFromPoint(p);
  if (!w) return 0;
  for (;;) {
    POINT c = p;
    MapWindowPoints(0, w, &c, 1);
    const HWND child = ChildWindowFromPoint(w, c);
    if (child == w || !child) return w;
    w = child;
  }
}

void TCustomSystemMouse::SetMouseWindow(HWND value) {
  if (IsWindow(value)) SetPosition(WindowTarget(value));
}

TControl* TCustomSystemMouse::GetMouseControl() const {
  vcl::TWinControl* c = vcl::FindControl(GetMouseWindow());
  if (!c) return nullptr;
  TControl* g = c->ControlAtPos(c->ScreenToClient(GetPosition()), true, false);
  return g ? g : c;
}

void TCustomSystemMouse::SetMouseControl(TControl* value) {
  if (value) SetPosition(ControlTarget(value));
}

// --- Moves. ---

void TCustomSystemMouse::MoveTo(const TPoint& target) {
  const TPoint s = GetPosition();
  // 64-bit differences and products: a far target overflows 32 bits.
  const std::int64_t dx = std::int64_t{target.X} - s.X, dy = std::int64_t{target.Y} - s.Y;
  const Square d2 = static_cast<Square>(dx * dx) + static_cast<Square>(dy * dy);
  const std::int64_t steps = RoundedRoot(d2) / 10;
  for (std::int64_t i = 1; i < steps; ++i) {
    SetCursorPos(static_cast<int>(s.X + dx * i / steps), static_cast<int>(s.Y + dy * i / steps));
    Sleep(1);
  }
  SetCursorPos(target.X, target.Y);
}

void TCustomSystemMouse::MoveToWindow(HWND window) {
  if (IsWindow(window)) MoveTo(WindowTarget(window));
}

void TCustomSystemMouse::MoveToControl(TControl* control) {
  if (control) MoveTo(ControlTarget(control));
}

}  // namespace kb
