// WinInfo: the windows of the desktop.
//
// TWindow wraps one window handle of any process. It caches nothing: every
// read asks the session afresh and every write acts on the window at once.
// It never creates, owns or destroys the window; once the window is gone,
// Valid is False and the reads give empty values (empty text, 0, False, nil,
// an all-zero rectangle) while the writes change nothing.
//
// TWindowInformation lists the windows: each top-level window in z-order,
// followed by its descendants, kept when it passes the filters (kind, class
// name, text; substring or whole-string matching, case ignored). OnAllowAdd
// may overrule the filters for each window, OnAdd reports each one taken.
// The component owns the TWindow objects of its list: one taken from
// Windows, or passed to an event, stays valid until the next Refresh (also
// the one a changed filter runs) or the component's destruction.
#pragma once
#include <string_view>

#include "vcl/Bitmap.h"
#include "vcl/Component.h"
#include "vcl/Event.h"
#include "vcl/List.h"
#include "vcl/Set.h"
#include "vcl/TypInfo.h"
#include "vcl/Types.h"
#include "vcl/WindowState.h"
#include "win/types.h"

// The components share the namespace kb.
namespace kb {

using vcl::Integer;
using vcl::String;
using vcl::TBitmap;
using vcl::TComponent;
using vcl::TEvent;
using vcl::TList;
using vcl::TObject;
using vcl::TRect;
using vcl::TSet;
using vcl::TWindowState;

enum TWindowKind { wkWindow, wkControl };
enum TSearchFilter { sfKind, sfClass, sfText, sfExact };
using TSearchFilters = TSet<TSearchFilter>;

}  // namespace kb

template <>
struct vcl::EnumInfo<kb::TWindowKind> {
  static constexpr std::string_view name = "TWindowKind";
  static constexpr std::string_view names[] = {"wkWindow", "wkControl"};
};
template <>
struct vcl::EnumInfo<kb::TSearchFilter> {
  static constexpr std::string_view name = "TSearchFilter";
  static constexpr std::string_view names[] = {"sfKind", "sfClass", "sfText", "sfExact"};
};

namespace kb {

class TWindow : public TObject {
  KB_CLASS(TWindow, TObject)

 public:
  // Stores the handle without any check.
  explicit TWindow(win::HWND handle) : FHandle(handle) {}

  win::HWND Handle() const { return FHandle; }
  // True when Handle names a live window.
  bool Valid() const;

  // The window text, cut to its first 16384 characters. The write sends
  // WM_SETTEXT (an empty text as a null pointer).
  String Text() const;
  void SetText(const String& value);
  // wkControl for a window with the child style.
  TWindowKind WindowKind() const;
  // The identifier of a resource-ordinal text: $FF, then the identifier's
  // low and high bytes; 0 for any other text.
  Integer ResourceID() const;
  TWindowState WindowState() const;
  // wsNormal restores a maximized window and shows a minimized one in its
  // normal place; wsMinimized does not activate.
  void SetWindowState(TWindowState value);
  bool Visible() const;
  // Shows without activating, or hides.
  void SetVisible(bool value);
  bool Enabled() const;
  void SetEnabled(bool value);
  bool StayOnTop() const;
  // Moves the window into or out of the topmost band, activating it.
  void SetStayOnTop(bool value);
  // A new bitmap of what the screen shows at the window's place, other
  // windows that cover it included; the caller frees it. Nil when not Valid.
  TBitmap* Image() const;
  win::DWORD ProcessID() const;
  win::DWORD AppInstance() const;
  // The parent of a child window, the owner of an owned pop-up, else 0.
  win::HWND ParentHandle() const;
  void SetParentHandle(win::HWND value);
  win::DWORD ControlID() const;
  win::DWORD WindowFunction() const;
  // A top-level window's menu; 0 when ParentHandle names a window.
  win::HMENU MenuHandle() const;

  // The outer rectangle in screen coordinates. The write activates a
  // top-level window.
  TRect ScreenRect() const;
  void SetScreenRect(const TRect& value);
  // The outer rectangle in the client coordinates of ParentHandle's window
  // (the screen's when it is 0). Each write reads the current rectangle
  // first and acts at once.
  TRect BoundsRect() const;
  void SetBoundsRect(const TRect& value);
  Integer Left() const;
  void SetLeft(Integer value);
  Integer Top() const;
  void SetTop(Integer value);
  Integer Width() const;
  void SetWidth(Integer value);
  Integer Height() const;
  void SetHeight(Integer value);

  win::DWORD Style() const;
  win::DWORD ExStyle() const;
  String WindowClassName() const;
  win::DWORD ClassFunction() const;
  win::DWORD IconHandle() const;
  win::DWORD SmallIconHandle() const;
  win::DWORD CursorHandle() const;
  win::DWORD BrushHandle() const;
  win::DWORD ClassStyle() const;

 private:
  const win::HWND FHandle;
};

using TWindowNotifyEvent = TEvent<void(TObject* Sender, TWindow* Window)>;
using TWindowAllowEvent = TEvent<void(TObject* Sender, TWindow* Window, bool& Allow)>;

class TCustomWindowInformation : public TComponent {
  KB_CLASS(TCustomWindowInformation, TComponent)

 public:
  explicit TCustomWindowInformation(TComponent* owner);

  // Rebuilds the list (nothing while designed). Asked for again from a
  // handler while it runs, it stops the walk under way and starts over once
  // the handler returns, so no object passed to a handler is freed under
  // it and the list ends as a fresh Refresh would leave it.
  void Refresh();
  // Frees every TWindow of the list, first to last, and empties it.
  void ClearList();
  // Wraps handle in a new TWindow and, when AllowAdd answers True, appends
  // it and calls Added; else frees it. True when taken.
  bool AddHandle(win::HWND handle);

  Integer WindowCount() const { return FList->Count(); }
  // The TWindow at index; nil outside 0 .. WindowCount - 1.
  TWindow* Windows(Integer index) const;

  // Each setter stores a different value and refreshes; the value already
  // held (strings compared exactly) changes nothing.
  TSearchFilters SearchFilters() const { return FSearchFilters; }
  void SetSearchFilters(TSearchFilters value);
  TWindowKind SearchKind() const { return FSearchKind; }
  void SetSearchKind(TWindowKind value);
  const String& SearchClass() const { return FSearchClass; }
  void SetSearchClass(const String& value);
  const String& SearchText() const { return FSearchText; }
  void SetSearchText(const String& value);

  const TWindowAllowEvent& OnAllowAdd() const { return FOnAllowAdd; }
  void SetOnAllowAdd(const TWindowAllowEvent& value) { FOnAllowAdd = value; }
  const TWindowNotifyEvent& OnAdd() const { return FOnAdd; }
  void SetOnAdd(const TWindowNotifyEvent& value) { FOnAdd = value; }

 protected:
  ~TCustomWindowInformation() override;

  // The filters in order (kind, class, text; each read only when the one
  // before passed), then OnAllowAdd, which may change the answer.
  virtual bool AllowAdd(TWindow* window);
  // Fires OnAdd.
  virtual void Added(TWindow* window);

 private:
  // Case-insensitive: equal with sfExact, else pattern empty or inside value.
  bool MatchText(const String& pattern, const String& value) const;

  TList* FList;                    // the listed TWindow objects, owned, in the order taken
  TSearchFilters FSearchFilters;   // the filters in force
  TWindowKind FSearchKind = wkWindow;
  String FSearchClass;
  String FSearchText;
  TWindowAllowEvent FOnAllowAdd;
  TWindowNotifyEvent FOnAdd;
  bool FRefreshing = false;        // a Refresh walks the windows now
  bool FRefreshAgain = false;      // a handler asked for a Refresh meanwhile
};

class TWindowInformation : public TCustomWindowInformation {
  KB_CLASS(TWindowInformation, TCustomWindowInformation)

 public:
  using TCustomWindowInformation::TCustomWindowInformation;
};

}  // namespace kb
