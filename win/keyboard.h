// The keyboard: the focus, the state of the keys, and key names.
//
// A key pressed goes to the focus window, or to the foreground window when
// no window has the focus (then as WM_SYSKEYDOWN), unless its combination
// with the modifiers held is a registered hot key (win/hotkey.h): then only
// WM_HOTKEY is posted. The layout is the US one.
#pragma once
#include "win/types.h"

namespace win {

inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_RBUTTON = 0x02;
inline constexpr UINT VK_CANCEL = 0x03;
inline constexpr UINT VK_MBUTTON = 0x04;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_CLEAR = 0x0C;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_PAUSE = 0x13;
inline constexpr UINT VK_CAPITAL = 0x14;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_SNAPSHOT = 0x2C;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_HELP = 0x2F;
inline constexpr UINT VK_LWIN = 0x5B;
inline constexpr UINT VK_RWIN = 0x5C;
inline constexpr UINT VK_APPS = 0x5D;
inline constexpr UINT VK_NUMPAD0 = 0x60;
inline constexpr UINT VK_NUMPAD9 = 0x69;
inline constexpr UINT VK_MULTIPLY = 0x6A;
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SEPARATOR = 0x6C;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_DECIMAL = 0x6E;
inline constexpr UINT VK_DIVIDE = 0x6F;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F9 = 0x78;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F12 = 0x7B;
inline constexpr UINT VK_F24 = 0x87;
inline constexpr UINT VK_NUMLOCK = 0x90;
inline constexpr UINT VK_SCROLL = 0x91;
inline constexpr UINT VK_LSHIFT = 0xA0;
inline constexpr UINT VK_RSHIFT = 0xA1;
inline constexpr UINT VK_LCONTROL = 0xA2;
inline constexpr UINT VK_RCONTROL = 0xA3;
inline constexpr UINT VK_LMENU = 0xA4;
inline constexpr UINT VK_RMENU = 0xA5;
inline constexpr UINT VK_OEM_1 = 0xBA;
inline constexpr UINT VK_OEM_PLUS = 0xBB;
inline constexpr UINT VK_OEM_COMMA = 0xBC;
inline constexpr UINT VK_OEM_MINUS = 0xBD;
inline constexpr UINT VK_OEM_PERIOD = 0xBE;
inline constexpr UINT VK_OEM_2 = 0xBF;
inline constexpr UINT VK_OEM_3 = 0xC0;
inline constexpr UINT VK_OEM_4 = 0xDB;
inline constexpr UINT VK_OEM_5 = 0xDC;
inline constexpr UINT VK_OEM_6 = 0xDD;
inline constexpr UINT VK_OEM_7 = 0xDE;

inline constexpr UINT MAPVK_VK_TO_VSC = 0;
inline constexpr UINT MAPVK_VSC_TO_VK = 1;
inline constexpr UINT MAPVK_VK_TO_CHAR = 2;
inline constexpr UINT MAPVK_VSC_TO_VK_EX = 3;

// Gives the keyboard focus to a window of the calling thread, activating
// its top-level window first (WM_KILLFOCUS, WM_SETFOCUS, EVENT_OBJECT_FOCUS);
// 0 takes the focus away. The window that had the focus, or 0.
HWND SetFocus(HWND hwnd);
// The focus window when it belongs to the calling thread, else 0.
HWND GetFocus();

// Key state: the high bit while the key is down, the low bit toggled on
// every press. GetKeyState and GetKeyboardState follow the key messages the
// thread has retrieved; GetAsyncKeyState tells the keys as they are now.
std::int16_t GetKeyState(int vk);
std::int16_t GetAsyncKeyState(int vk);
BOOL GetKeyboardState(BYTE* state);

// Scan code, virtual key and character conversions by the MAPVK_ kind; 0 for none.
UINT MapVirtualKeyA(UINT code, UINT kind);
// The name of the key whose scan code (bits 16-23) and extended flag
// (bit 24) lParam carries; bit 25 set ignores left and right. Copies at most
// size - 1 characters and a zero; their number, 0 for an unknown key.
int GetKeyNameTextA(LONG lParam, char* buffer, int size);

inline UINT MapVirtualKey(UINT code, UINT kind) { return MapVirtualKeyA(code, kind); }
inline int GetKeyNameText(LONG lParam, char* buffer, int size) { return GetKeyNameTextA(lParam, buffer, size); }

}  // namespace win
