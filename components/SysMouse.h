// SysMouse: the mouse cursor of the whole desktop.
//
// The thirteen standard system cursors: replaced system-wide with any cursor
// handle (the system gets a copy, the caller keeps its handle, which the
// component records), read back from that record, named, mapped to and from
// the class library's cursor numbers, and put back to the copies taken when
// the component was made (also on destruction). Clipping the cursor to a
// rectangle, a window, the owner form or a control; the cursor's visibility
// and position; the window and control under it; moving it to a window or
// control at once or in a glide of about ten pixels a step.
//
// The clip is the desktop's, not the component's: it is computed when the
// mode, ClipWindow or ClipControl is written and does not follow the window
// afterwards, and it stays in force after the component is gone.
#pragma once
#include <array>

#include "vcl/Control.h"
#include "vcl/Types.h"
#include "win/types.h"

namespace kb {

using vcl::Integer;
using vcl::String;
using vcl::TControl;
using vcl::TPoint;
using vcl::TRect;

enum TSystemCursorIndex : vcl::Byte {
  scAppStarting, scNormal, scCross, scHand, scHelp, scIBeam, scNo,
  scSizeAll, scSizeNESW, scSizeNS, scSizeNWSE, scSizeWE, scWait,
};
inline constexpr int kSystemCursorCount = 13;

enum TClipping : vcl::Byte {
  clipNone, clipByRect, clipByWindowBounds, clipByWindowClient,
  clipByFormBounds, clipByFormClient, clipByControlBounds, clipByControlClient,
};

// The unit's own wpCenter, apart from the wallpaper style's (DeskSets).
namespace SysMouse {
enum TWindowPosition : vcl::Byte { wpCenter, wpLeftTop, wpRightTop, wpLeftBottom, wpRightBottom };
}  // namespace SysMouse
using SysMouse::TWindowPosition;

// The names of the cursors, the identifiers LoadCursor reads them by and
// those SetSystemCursor installs them under, by index.
extern const std::array<const char*, kSystemCursorCount> CursorNames;
extern const std::array<win::DWORD, kSystemCursorCount> CursorResourceIDs;
extern const std::array<win::DWORD, kSystemCursorCount> SystemCursorIDs;

}  // namespace kb

template <>
struct vcl::EnumInfo<kb::TClipping> {
  static constexpr std::string_view name = "TClipping";
  static constexpr std::string_view names[] = {"clipNone",           "clipByRect",          "clipByWindowBounds",
                                               "clipByWindowClient", "clipByFormBounds",    "clipByFormClient",
                                               "clipByControlBounds", "clipByControlClient"};
};
template <>
struct vcl::EnumInfo<kb::TWindowPosition> {
  static constexpr std::string_view name = "TWindowPosition";
  static constexpr std::string_view names[] = {"wpCenter", "wpLeftTop", "wpRightTop", "wpLeftBottom",
                                               "wpRightBottom"};
};
template <>
struct vcl::EnumInfo<kb::TSystemCursorIndex> {
  static constexpr std::string_view name = "TSystemCursorIndex";
  static constexpr std::string_view names[] = {"scAppStarting", "scNormal", "scCross",    "scHand",   "scHelp",
                                               "scIBeam",       "scNo",     "scSizeAll",  "scSizeNESW",
                                               "scSizeNS",      "scSizeNWSE", "scSizeWE", "scWait"};
};

namespace kb {

class TCustomSystemMouse : public vcl::TComponent {
  KB_CLASS(TCustomSystemMouse, vcl::TComponent)

 public:
  // Takes the snapshot: a copy of each system cursor in force now.
  explicit TCustomSystemMouse(vcl::TComponent* owner);

  // --- The system cursors. ---
  // The handle last installed through this component for the index, or its
  // default copy when none was; the system is not asked.
  win::HCURSOR SystemCursor(TSystemCursorIndex index) const { return GetSystemCursor(index); }
  // Installs a copy of cursor system-wide (0: a copy of the default). On
  // success the record becomes cursor (0 for the default); a refusal keeps
  // the record and destroys the copy.
  void SetSystemCursor(TSystemCursorIndex index, win::HCURSOR cursor);
  // The component's copy of the cursor in force at construction.
  win::HCURSOR DefaultCursor(TSystemCursorIndex index) const { return GetDefaultCursor(index); }
  String SystemCursorName(TSystemCursorIndex index) const { return GetSystemCursorName(index); }
  // The first cursor number from -2 down to -32 whose Screen->Cursors
  // handle is SystemCursor(index); -1 (crNone) when none is.
  vcl::TCursor SystemVCLCursor(TSystemCursorIndex index) const { return GetSystemVCLCursor(index); }
  // Installs Screen->Cursors of the number (0 there: the default again).
  void SetSystemVCLCursor(TSystemCursorIndex index, vcl::TCursor cursor);
  // Installs copies of all thirteen defaults; every index then reads as its
  // default, whatever the system answered.
  void RestoreSystemCursors();

  // --- Clipping. ---
  TClipping Clipping() const { return FClipping; }
  // A new mode is stored and applied at once; the current one does nothing.
  void SetClipping(TClipping value);
  // Stored, then the mode is applied again (also for the same value).
  Integer ClipWindow() const { return FClipWindow; }
  void SetClipWindow(Integer value);
  TControl* ClipControl() const { return FClipControl; }
  void SetClipControl(TControl* value);
  // The rectangle of clipByRect; writing it confines the cursor to it at
  // once, whatever the mode.
  const TRect& ClipRect() const { return FClipRect; }
  void SetClipRect(const TRect& value);
  // The rectangle the system confines the cursor to now.
  TRect SystemClipRect() const { return GetSystemClipRect(); }

  // --- Visibility, position, what is under the cursor, moves. ---
  TWindowPosition WindowPosition() const { return FWindowPosition; }
  void SetWindowPosition(TWindowPosition value) { FWindowPosition = value; }
  // Whether the display counter is 0 or more; writing drives it across 0
  // (at least one step).
  bool VisibleCursor() const { return GetVisibleCursor(); }
  void SetVisibleCursor(bool value);
  TPoint Position() const { return GetPosition(); }
  void SetPosition(const TPoint& value);
  // The deepest window under the cursor (0: none); writing puts the cursor
  // at once on a window's target point.
  win::HWND MouseWindow() const { return GetMouseWindow(); }
  void SetMouseWindow(win::HWND value);
  // This program's control under the cursor (graphic controls included),
  // or none; writing puts the cursor at once on a control's target point.
  TControl* MouseControl() const { return GetMouseControl(); }
  void SetMouseControl(TControl* value);

  // Glides the cursor to the point in steps of about ten pixels, sleeping
  // a millisecond after each step but the last, and returns when it is there.
  void MoveTo(const TPoint& target);
  void MoveToWindow(win::HWND window);
  void MoveToControl(TControl* control);

  // Confines the cursor by the current mode.
  void ApplyClipping();
  // The point of a window or control that WindowPosition names; (0, 0) for
  // no window, no control or a graphic control without a parent.
  TPoint WindowTarget(win::HWND window) const;
  TPoint ControlTarget(TControl* control) const;

 protected:
  ~TCustomSystemMouse() override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

  win::HCURSOR GetSystemCursor(TSystemCursorIndex index) const;
  win::HCURSOR GetDefaultCursor(TSystemCursorIndex index) const { return FDefaultCursors[index]; }
  String GetSystemCursorName(TSystemCursorIndex index) const { return CursorNames[index]; }
  vcl::TCursor GetSystemVCLCursor(TSystemCursorIndex index) const;
  TRect GetSystemClipRect() const;
  bool GetVisibleCursor() const;
  TPoint GetPosition() const;
  win::HWND GetMouseWindow() const;
  TControl* GetMouseControl() const;

  TClipping FClipping = clipNone;           // the mode last requested
  TRect FClipRect{};                        // the rectangle of clipByRect, screen coordinates
  Integer FClipWindow = 0;                  // the window of the two window modes
  TControl* FClipControl = nullptr;         // the control of the two control modes; not owned
  std::array<win::HCURSOR, kSystemCursorCount> FDefaultCursors{};  // copies taken at construction; owned
  std::array<win::HCURSOR, kSystemCursorCount> FCursors{};         // last installed per index; 0: none; not owned
  bool FRestoreOnDestroy = false;           // the destructor puts the defaults back (set by the constructor)
  TWindowPosition FWindowPosition = SysMouse::wpCenter;  // the point of a window or control moves go to

 private:
  // Installs a copy of cursor under the index's identifier; true on success.
  bool Install(TSystemCursorIndex index, win::HCURSOR cursor);
};

// What the designer places: publishes Clipping, ClipWindow, ClipControl
// and WindowPosition.
class TSystemMouse : public TCustomSystemMouse {
  KB_CLASS(TSystemMouse, TCustomSystemMouse)

 public:
  explicit TSystemMouse(vcl::TComponent* owner) : TCustomSystemMouse(owner) {}
};

}  // namespace kb
