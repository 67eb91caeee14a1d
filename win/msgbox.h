// Message boxes: a real dialog window ("#32770", caption from lpCaption,
// "Error" when null) with its children in z-order: the icon (a "Static" with
// SS_ICON and no text) when the type asks for one, the text (a "Static"),
// then the buttons ("Button", ids IDOK ... IDCONTINUE, IDHELP last).
// MessageBoxA shows it, raises EVENT_SYSTEM_ALERT (the box as hwnd,
// OBJID_ALERT, the alert kind of the icon as child id), and runs its modal
// loop with the owner disabled; every window of the thread is disabled for
// MB_TASKMODAL without an owner. Enter picks the default button, Escape
// and the close box Cancel (OK in a box with only OK).
#pragma once
#include "win/types.h"

namespace win {

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_CANCELTRYCONTINUE = 0x0006;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;
inline constexpr UINT MB_DEFBUTTON4 = 0x0300;
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;
inline constexpr UINT MB_HELP = 0x4000;
inline constexpr UINT MB_SETFOREGROUND = 0x10000;
inline constexpr UINT MB_TOPMOST = 0x40000;
inline constexpr UINT MB_TYPEMASK = 0x000F;
inline constexpr UINT MB_ICONMASK = 0x00F0;
inline constexpr UINT MB_DEFMASK = 0x0F00;

// Shows a message box and waits for the user's answer: the id of the button,
// 0 on failure (ERROR_INVALID_WINDOW_HANDLE for a dead owner,
// ERROR_INVALID_PARAMETER for an unknown type).
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
// Plays the sound of a message type (an MB_ICON value, MB_OK, or 0xFFFFFFFF
// for a simple beep): the session records it (driver::Beeps).
BOOL MessageBeep(UINT type);

inline int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  return MessageBoxA(owner, text, caption, type);
}

}  // namespace win
