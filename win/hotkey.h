// The global hot-key table. A combination of modifiers and key is held by
// at most one registration in the whole session, whatever window, thread or
// process holds it. When the user presses it, WM_HOTKEY is posted to the
// holder (id in wParam, the modifiers in the low word of lParam and the key
// in the high word) and the key's press never reaches the focus window; its
// release does, as a key that was not down before (win/keyboard.h).
#pragma once
#include "win/types.h"

namespace win {

inline constexpr UINT MOD_ALT = 0x0001;
inline constexpr UINT MOD_CONTROL = 0x0002;
inline constexpr UINT MOD_SHIFT = 0x0004;
inline constexpr UINT MOD_WIN = 0x0008;
inline constexpr UINT MOD_NOREPEAT = 0x4000;

// Registers hot key id for a window of the calling thread (0: the thread
// itself); registering an id the window holds already replaces its
// combination. Refused with ERROR_HOTKEY_ALREADY_REGISTERED when another
// registration holds the combination, ERROR_WINDOW_OF_OTHER_THREAD for
// another thread's window, ERROR_INVALID_WINDOW_HANDLE for a dead one,
// ERROR_INVALID_FLAGS for a modifier bit beyond the MOD_ ones.
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk);
// FALSE with ERROR_HOTKEY_NOT_REGISTERED when the window holds no such id.
BOOL UnregisterHotKey(HWND hwnd, int id);

}  // namespace win
