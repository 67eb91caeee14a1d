#include "components/WinInfo.h"

#include "vcl/SysUtils.h"
#include "win/activation.h"
#include "win/gdi.h"
#include "win/geometry.h"
#include "win/message.h"
#include "win/window.h"
#include "win/winpos.h"
#include "win/scopeexit.h"

namespace kb {

using namespace win;

namespace {

// Text reads take at most this many characters, and a zero.
constexpr int kTextBuffer = 16385;

RECT ToRect(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }
TRect ToTRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The rectangle's corners mapped from the client coordinates of from to
// those of to (0: the screen).
TRect Mapped(const TRect& r, HWND from, HWND to) {
  POINT corners[2] = {{r.Left, r.Top}, {r.Right, r.Bottom}};
  // With from's client origin at screen (100, 50) and to 0, {10, 10, 30, 40} becomes {110, 60,
  // 130, 90}.
  MapWindowPoints(from, to, corners, 2);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace

KB_IMPLEMENT_CLASS(TWindow, nullptr)

bool TWindow::Valid() const { return FHandle != 0 && IsWindow(FHandle); }

String TWindow::Text() const {
  if (!Valid()) return {};
  char buffer[kTextBuffer];
  buffer[0] = 0;  // a window gone meanwhile leaves it empty
  SendMessageA(FHandle, WM_GETTEXT, kTextBuffer, reinterpret_cast<LPARAM>(buffer));
  buffer[kTextBuffer - 1] = 0;
  return String(buffer);
}

void TWindow::SetText(const String& value) {
  if (!Valid()) return;
  SendMessageA(FHandle, WM_SETTEXT, 0, value.empty() ? 0 : reinterpret_cast<LPARAM>(value.c_str()));
}

TWindowKind TWindow::WindowKind() const { return (Style() & WS_CHILD) ? wkControl : wkWindow; }

Integer TWindow::ResourceID() const {
  if (!Valid()) return 0;
  const String text = Text();
  // The casts matter: where char is signed, a plain text[0] would be -1 and never equal 0xFF.
  if (text.size() < 2 || static_cast<unsigned char>(text[0]) != 0xFF) return 0;
  const Integer low = static_cast<unsigned char>(text[1]);
  // A high byte of zero ends the string early, so two characters are enough: FF 34 gives 52, while
  // FF 34 12 gives 0x1234, or 4660.
  const Integer high = text.size() > 2 ? static_cast<unsigned char>(text[2]) : 0;
  return low | (high << 8);
}

TWindowState TWindow::WindowState() const {
  if (IsZoomed(FHandle)) return vcl::wsMaximized;
  if (IsIconic(FHandle)) return vcl::wsMinimized;
  return vcl::wsNormal;
}

void TWindow::SetWindowState(TWindowState value) {
  if (!Valid()) return;
  switch (value) {
    case vcl::wsNormal: ShowWindow(FHandle, IsIconic(FHandle) ? SW_SHOWNORMAL : SW_RESTORE); break;
    case vcl::wsMinimized: ShowWindow(FHandle, SW_SHOWMINNOACTIVE); break;
    case vcl::wsMaximized: ShowWindow(FHandle, SW_SHOWMAXIMIZED); break;
  }
}

bool TWindow::Visible() const { return IsWindowVisible(FHandle) != FALSE; }

void TWindow::SetVisible(bool value) { ShowWindow(FHandle, value ? SW_SHOWNA : SW_HIDE); }

bool TWindow::Enabled() const { return IsWindowEnabled(FHandle) != FALSE; }

void TWindow::SetEnabled(bool value) { EnableWindow(FHandle, value ? TRUE : FALSE); }

bool TWindow::StayOnTop() const {
  return (static_cast<DWORD>(GetWindowLongA(FHandle, GWL_EXSTYLE)) & WS_EX_TOPMOST) != 0;
}

void TWindow::SetStayOnTop(bool value) {
  SetWindowPos(FHandle, value ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

TBitmap* TWindow::Image() const {
  if (!Valid()) return nullptr;
  auto* bitmap = new TBitmap();
  // Two nested handlers share the clean-up: the inner one gives back the DC and the canvas, the
  // outer one frees the bitmap, and both rethrow. The caller owns the bitmap only after a normal
  // return.
  try {
    bitmap->SetWidth(Width());
    bitmap->SetHeight(Height());
    auto* screen = new vcl::TCanvas();
    const HDC dc = GetDC(GetDesktopWindow());
    try {
      screen->SetHandle(dc);
      bitmap->Canvas()->CopyRect(vcl::Rect(0, 0, bitmap->Width(), bitmap->Height()), screen, ScreenRect());
    } catch (...) {
      ReleaseDC(GetDesktopWindow(), dc);
      screen->Free();
      throw;
    }
    ReleaseDC(GetDesktopWindow(), dc);
    screen->Free();
  } catch (...) {
    bitmap->Free();
    throw;
  }
  return bitmap;
}

DWORD TWindow::ProcessID() const {
  DWORD pid = 0;
  GetWindowThreadProcessId(FHandle, &pid);
  return pid;
}

DWORD TWindow::AppInstance() const { return static_cast<DWORD>(GetWindowLongA(FHandle, GWL_HINSTANCE)); }

HWND TWindow::ParentHandle() const { return GetParent(FHandle); }

void TWindow::SetParentHandle(HWND value) { SetParent(FHandle, value); }

DWORD TWindow::ControlID() const { return static_cast<DWORD>(GetWindowLongA(FHandle, GWL_ID)); }

DWORD TWindow::WindowFunction() const { return static_cast<DWORD>(GetWindowLongA(FHandle, GWL_WNDPROC)); }

HMENU TWindow::MenuHandle() const { return GetParent(FHandle) ? 0 : GetMenu(FHandle); }

TRect TWindow::ScreenRect() const {
  RECT r{};
  GetWindowRect(FHandle, &r);
  return ToTRect(r);
}

void TWindow::SetScreenRect(const TRect& value) {
  // SetWindowPos places a child in its parent's client coordinates.
  POINT at{value.Left, value.Top};
  MapWindowPoints(0, GetAncestor(FHandle, GA_PARENT), &at, 1);
  SetWindowPos(FHandle, 0, at.x, at.y, value.Right - value.Left, value.Bottom - value.Top, SWP_NOZORDER);
}

TRect TWindow::BoundsRect() const { return Mapped(ScreenRect(), 0, ParentHandle()); }

// Goes by way of the screen because ParentHandle may be an owner: the value is relative to the
// owner, yet an owned pop-up is placed in screen coordinates.
void TWindow::SetBoundsRect(const TRect& value) { SetScreenRect(Mapped(value, ParentHandle(), 0)); }

Integer TWindow::Left() const { return BoundsRect().Left; }

void TWindow::SetLeft(Integer value) {
  RECT r = ToRect(BoundsRect());
  // Shifts both edges, so the width is kept: with edges 10 and 110, a value of 40 gives 40 and
  // 140.
  OffsetRect(&r, value - r.left, 0);
  SetBoundsRect(ToTRect(r));
}

Integer TWindow::Top() const { return BoundsRect().Top; }

void TWindow::SetTop(Integer value) {
  RECT r = ToRect(BoundsRect());
  OffsetRect(&r, 0, value - r.top);
  SetBoundsRect(ToTRect(r));
}

Integer TWindow::Width() const {
  const TRect r = BoundsRect();
  return r.Right - r.Left;
}

void TWindow::SetWidth(Integer value) {
  TRect r = BoundsRect();
  // The left edge stays and only the right one moves.
  r.Right = r.Left + value;
  SetBoundsRect(r);
}

Integer TWindow::Height() const {
  const TRect r = BoundsRect();
  return r.Bottom - r.Top;
}

void TWindow::SetHeight(Integer value) {
  TRect r = BoundsRect();
  r.Bottom = r.Top + value;
  SetBoundsRect(r);
}

DWORD TWindow::Style() const {
  if (!Valid()) return 0;
  return static_cast<DWORD>(GetWindowLongA(FHandle, GWL_STYLE));
}

DWORD TWindow::ExStyle() const { return static_cast<DWORD>(GetWindowLongA(FHandle, GWL_EXSTYLE)); }

String TWindow::WindowClassName() const {
  char buffer[kTextBuffer];
  buffer[0] = 0;
  GetClassNameA(FHandle, buffer, kTextBuffer);
  return String(buffer);
}

DWORD TWindow::ClassFunction() const { return GetClassLongA(FHandle, GCL_WNDPROC); }
DWORD TWindow::IconHandle() const { return GetClassLongA(FHandle, GCL_HICON); }
DWORD TWindow::SmallIconHandle() const { return GetClassLongA(FHandle, GCL_HICONSM); }
DWORD TWindow::CursorHandle() const { return GetClassLongA(FHandle, GCL_HCURSOR); }
DWORD TWindow::BrushHandle() const { return GetClassLongA(FHandle, GCL_HBRBACKGROUND); }
DWORD TWindow::ClassStyle() const { return GetClassLongA(FHandle, GCL_STYLE); }

// --- TCustomWindowInformation ---

KB_IMPLEMENT_CLASS(TCustomWindowInformation, nullptr)

namespace {

void DeclareWindowInformation(vcl::TMetaClass& meta) {
  using T = TWindowInformation;
  vcl::Publish<T>(meta)
      .Property("SearchFilters", &T::SearchFilters, &T::SetSearchFilters)
      .Property("SearchKind", &T::SearchKind, &T::SetSearchKind)
      .Property("SearchClass", &T::SearchClass, &T::SetSearchClass)
      .Property("SearchText", &T::SearchText, &T::SetSearchText)
      .Property("OnAllowAdd", &T::OnAllowAdd, &T::SetOnAllowAdd)
      .Property("OnAdd", &T::OnAdd, &T::SetOnAdd);
}

}  // namespace

KB_IMPLEMENT_CLASS(TWindowInformation, DeclareWindowInformation)

TCustomWindowInformation::TCustomWindowInformation(TComponent* owner) : TComponent(owner), FList(new TList()) {}

TCustomWindowInformation::~TCustomWindowInformation() {
  ClearList();
  FList->Free();
}

void TCustomWindowInformation::Refresh() {
  if (ComponentState().Contains(vcl::csDesigning)) return;
  if (FRefreshing) {
    FRefreshAgain = true;
    return;
  }
  const win::ScopeExit done([this] { FRefreshing = FRefreshAgain = false; });
  FRefreshing = true;
  // A walk goes on while no handler asked for a fresh one.
  const WNDENUMPROC child = [this](HWND h, LPARAM) -> BOOL {
    AddHandle(h);
    return FRefreshAgain ? FALSE : TRUE;
  };
  const WNDENUMPROC top = [this, &child](HWND h, LPARAM) -> BOOL {
    AddHandle(h);
    if (!FRefreshAgain) EnumChildWindows(h, child, 0);
    return FRefreshAgain ? FALSE : TRUE;
  };
  do {
    FRefreshAgain = false;
    ClearList();
    EnumWindows(top, 0);
  } while (FRefreshAgain);
}

void TCustomWindowInformation::ClearList() {
  for (Integer i = 0; i < FList->Count(); ++i) static_cast<TWindow*>(FList->Items(i))->Free();
  FList->Clear();
}

bool TCustomWindowInformation::AddHandle(HWND handle) {
  auto* window = new TWindow(handle);
  bool allow = false;
  try {
    allow = AllowAdd(window);
  } catch (...) {
    window->Free();
    throw;
  }
  // A walk that a handler asked to start over takes no more windows.
  if (!allow || FRefreshAgain) {
    window->Free();
    return false;
  }
  FList->Add(window);
  Added(window);
  return true;
}

TWindow* TCustomWindowInformation::Windows(Integer index) const {
  if (index < 0 || index >= FList->Count()) return nullptr;
  return static_cast<TWindow*>(FList->Items(index));
}

void TCustomWindowInformation::SetSearchFilters(TSearchFilters value) {
  if (value == FSearchFilters) return;
  FSearchFilters = value;
  Refresh();
}

void TCustomWindowInformation::SetSearchKind(TWindowKind value) {
  if (value == FSearchKind) return;
  FSearchKind = value;
  Refresh();
}

void TCustomWindowInformation::SetSearchClass(const String& value) {
  if (value == FSearchClass) return;
  FSearchClass = value;
  Refresh();
}

void TCustomWindowInformation::SetSearchText(const String& value) {
  if (value == FSearchText) return;
  FSearchText = value;
  Refresh();
}

bool TCustomWindowInformation::AllowAdd(TWindow* window) {
  bool allow = true;
  if (FSearchFilters.Contains(sfKind) && window->WindowKind() != FSearchKind)
    allow = false;
  else if (FSearchFilters.Contains(sfClass) && !MatchText(FSearchClass, window->WindowClassName()))
    allow = false;
  else if (FSearchFilters.Contains(sfText))
    allow = MatchText(FSearchText, window->Text());
  if (FOnAllowAdd) FOnAllowAdd(this, window, allow);
  return allow;
}

void TCustomWindowInformation::Added(TWindow* window) {
  if (FOnAdd) FOnAdd(this, window);
}

bool TCustomWindowInformation::MatchText(const String& pattern, const String& value) const {
  const String p = vcl::AnsiUpperCase(pattern), v = vcl::AnsiUpperCase(value);
  if (FSearchFilters.Contains(sfExact)) return p == v;
  return p.empty() || v.find(p) != String::npos;
}

}  // namespace kb
