// The driver's keyboard and mouse: what the user does with them.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace win::driver {

// A key goes down or up, as on the keyboard (modifier keys included).
void KeyDown(UINT vk);
void KeyUp(UINT vk);
// Presses and releases vk with the MOD_ modifiers (win/hotkey.h) held around it.
void PressKey(UINT vk, UINT modifiers = 0);
// Types text on the US layout (letters, digits, punctuation, space, newline as Enter).
void TypeText(std::string_view text);

enum class Button { Left, Right, Middle };
// Moves the mouse to a screen point (kept within the cursor's clip).
void MoveMouse(int x, int y);
// A button goes down or up where the cursor is. A press activates the
// window's top-level window (WM_MOUSEACTIVATE); over a disabled top-level
// window it activates that window's enabled pop-up instead and goes nowhere.
void ButtonDown(Button button = Button::Left);
void ButtonUp(Button button = Button::Left);
void Click(int x, int y, Button button = Button::Left);
// Clicks the middle of a window's client area.
void ClickWindow(HWND hwnd);

// The user drags a window's frame to a new rectangle (screen coordinates for
// a top-level window): EVENT_SYSTEM_MOVESIZESTART, WM_ENTERSIZEMOVE, the move,
// WM_EXITSIZEMOVE, EVENT_SYSTEM_MOVESIZEEND.
void MoveSizeWindow(HWND hwnd, const RECT& to);
// The user opens and closes a window's menu (objectId OBJID_MENU,
// OBJID_SYSMENU or OBJID_WINDOW for a context menu): EVENT_SYSTEM_MENUSTART
// and WM_ENTERMENULOOP; EVENT_SYSTEM_MENUEND and WM_EXITMENULOOP.
void OpenMenu(HWND hwnd, LONG objectId);
void CloseMenu(HWND hwnd, LONG objectId);
// The user switches to a window with Alt+Tab: the task-switch window
// ("#32771") shows, EVENT_SYSTEM_SWITCHSTART, the window comes to the
// foreground, EVENT_SYSTEM_SWITCHEND, the switch window goes.
void SwitchTo(HWND hwnd);

// The display counter of the thread whose cursor shows.
int CursorCounter();
// While into is set, every SetCursorPos call appends its point as the
// program asked for it (before the clip holds it); null stops.
void RecordCursorMoves(std::vector<POINT>* into);
// How many cursors and icons are live (shared ones included).
std::size_t LiveIcons();

}  // namespace win::driver
