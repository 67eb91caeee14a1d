// The session's own controls, which its dialogs and message boxes are made
// of: "Button" (push buttons), "Static" (text and icons), "Edit" (one line
// of text). A push button clicked (mouse, Space, BM_CLICK) sends its parent
// WM_COMMAND with BN_CLICKED and its id.
#pragma once
#include "win/types.h"

namespace win {

inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_ICON = 0x0003;
inline constexpr DWORD SS_NOPREFIX = 0x0080;
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;

inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr UINT BM_CLICK = 0x00F5;
// A "Static" with SS_ICON shows the icon set with STM_SETICON (wParam; the
// old one is answered); STM_GETICON answers it.
inline constexpr UINT STM_SETICON = 0x0170;
inline constexpr UINT STM_GETICON = 0x0171;

inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

}  // namespace win
