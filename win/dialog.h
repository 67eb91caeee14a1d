// Dialogs: windows of the class "#32770", whose controls are its children
// in tab order. A dialog's loop hands every message to IsDialogMessage,
// which handles the dialog keys: Enter clicks the focused push button or the
// default button, Escape sends IDCANCEL, Tab moves the focus to the next
// control with WS_TABSTOP.
#pragma once
#include <functional>

#include "win/message.h"
#include "win/types.h"

namespace win {

inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr UINT DM_GETDEFID = 0x0400;
inline constexpr UINT DM_SETDEFID = 0x0401;
inline constexpr WORD DC_HASDEFID = 0x534B;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

// A dialog's own procedure: nonzero when it handled the message.
using DLGPROC = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// Makes a "#32770" window of the calling thread whose messages go to proc
// first; 0 on failure (as CreateWindowExA).
HWND CreateDialogWindow(DWORD exStyle, const char* caption, DWORD style, const RECT& r, HWND owner, DLGPROC proc);
// Runs the dialog's modal loop until EndDialog: the owner is disabled
// meanwhile. A WM_QUIT ends the loop and is posted again. The dialog is
// destroyed before it returns; its result, or -1 for a dead dialog.
LRESULT RunModalDialog(HWND dialog, HWND owner);
// Ends a dialog with a result (a modal loop returns it); the loop wakes to
// end also when nothing else arrives.
BOOL EndDialog(HWND dialog, LRESULT result);
// The dialog's default procedure (the class procedure of "#32770").
LRESULT DefDlgProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessageA(HWND dialog, const MSG* msg);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);

}  // namespace win
