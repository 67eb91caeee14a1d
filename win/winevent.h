// WinEvent hooks, out of context: an event that a hook's range and filters
// let through is queued for the thread that set the hook and delivered to
// its callback while that thread retrieves messages (GetMessage,
// PeekMessage, WaitMessage, nested loops included), in the order raised.
//
// The session raises the events of what happens to windows: create,
// destroy, show, hide, name change, location change (the cursor's too),
// foreground, focus, capture start and end, move/size start and end, menu
// start and end, minimize start and end, task switch start and end, and
// alerts from message boxes. NotifyWinEvent raises any other.
#pragma once
#include <functional>

#include "win/types.h"

namespace win {

inline constexpr DWORD EVENT_MIN = 0x00000001;
inline constexpr DWORD EVENT_MAX = 0x7FFFFFFF;
inline constexpr DWORD EVENT_SYSTEM_SOUND = 0x0001;
inline constexpr DWORD EVENT_SYSTEM_ALERT = 0x0002;
inline constexpr DWORD EVENT_SYSTEM_FOREGROUND = 0x0003;
inline constexpr DWORD EVENT_SYSTEM_MENUSTART = 0x0004;
inline constexpr DWORD EVENT_SYSTEM_MENUEND = 0x0005;
inline constexpr DWORD EVENT_SYSTEM_MENUPOPUPSTART = 0x0006;
inline constexpr DWORD EVENT_SYSTEM_MENUPOPUPEND = 0x0007;
inline constexpr DWORD EVENT_SYSTEM_CAPTURESTART = 0x0008;
inline constexpr DWORD EVENT_SYSTEM_CAPTUREEND = 0x0009;
inline constexpr DWORD EVENT_SYSTEM_MOVESIZESTART = 0x000A;
inline constexpr DWORD EVENT_SYSTEM_MOVESIZEEND = 0x000B;
inline constexpr DWORD EVENT_SYSTEM_CONTEXTHELPSTART = 0x000C;
inline constexpr DWORD EVENT_SYSTEM_CONTEXTHELPEND = 0x000D;
inline constexpr DWORD EVENT_SYSTEM_DRAGDROPSTART = 0x000E;
inline constexpr DWORD EVENT_SYSTEM_DRAGDROPEND = 0x000F;
inline constexpr DWORD EVENT_SYSTEM_DIALOGSTART = 0x0010;
inline constexpr DWORD EVENT_SYSTEM_DIALOGEND = 0x0011;
inline constexpr DWORD EVENT_SYSTEM_SCROLLINGSTART = 0x0012;
inline constexpr DWORD EVENT_SYSTEM_SCROLLINGEND = 0x0013;
inline constexpr DWORD EVENT_SYSTEM_SWITCHSTART = 0x0014;
inline constexpr DWORD EVENT_SYSTEM_SWITCHEND = 0x0015;
inline constexpr DWORD EVENT_SYSTEM_MINIMIZESTART = 0x0016;
inline constexpr DWORD EVENT_SYSTEM_MINIMIZEEND = 0x0017;
inline constexpr DWORD EVENT_OBJECT_CREATE = 0x8000;
inline constexpr DWORD EVENT_OBJECT_DESTROY = 0x8001;
inline constexpr DWORD EVENT_OBJECT_SHOW = 0x8002;
inline constexpr DWORD EVENT_OBJECT_HIDE = 0x8003;
inline constexpr DWORD EVENT_OBJECT_REORDER = 0x8004;
inline constexpr DWORD EVENT_OBJECT_FOCUS = 0x8005;
inline constexpr DWORD EVENT_OBJECT_SELECTION = 0x8006;
inline constexpr DWORD EVENT_OBJECT_SELECTIONADD = 0x8007;
inline constexpr DWORD EVENT_OBJECT_SELECTIONREMOVE = 0x8008;
inline constexpr DWORD EVENT_OBJECT_SELECTIONWITHIN = 0x8009;
inline constexpr DWORD EVENT_OBJECT_STATECHANGE = 0x800A;
inline constexpr DWORD EVENT_OBJECT_LOCATIONCHANGE = 0x800B;
inline constexpr DWORD EVENT_OBJECT_NAMECHANGE = 0x800C;
inline constexpr DWORD EVENT_OBJECT_DESCRIPTIONCHANGE = 0x800D;
inline constexpr DWORD EVENT_OBJECT_VALUECHANGE = 0x800E;
inline constexpr DWORD EVENT_OBJECT_PARENTCHANGE = 0x800F;

inline constexpr LONG OBJID_WINDOW = 0;
inline constexpr LONG OBJID_SYSMENU = -1;
inline constexpr LONG OBJID_TITLEBAR = -2;
inline constexpr LONG OBJID_MENU = -3;
inline constexpr LONG OBJID_CLIENT = -4;
inline constexpr LONG OBJID_VSCROLL = -5;
inline constexpr LONG OBJID_HSCROLL = -6;
inline constexpr LONG OBJID_CARET = -8;
inline constexpr LONG OBJID_CURSOR = -9;
inline constexpr LONG OBJID_ALERT = -10;
inline constexpr LONG CHILDID_SELF = 0;

inline constexpr LONG ALERT_SYSTEM_INFORMATIONAL = 1;
inline constexpr LONG ALERT_SYSTEM_WARNING = 2;
inline constexpr LONG ALERT_SYSTEM_ERROR = 3;
inline constexpr LONG ALERT_SYSTEM_QUERY = 4;
inline constexpr LONG ALERT_SYSTEM_CRITICAL = 5;

inline constexpr DWORD WINEVENT_OUTOFCONTEXT = 0x0000;
inline constexpr DWORD WINEVENT_SKIPOWNTHREAD = 0x0001;
inline constexpr DWORD WINEVENT_SKIPOWNPROCESS = 0x0002;
inline constexpr DWORD WINEVENT_INCONTEXT = 0x0004;

// hook, event, window, object id, child id, raising thread, time (ms).
using WINEVENTPROC = std::function<void(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD)>;

// Hooks the events eventMin..eventMax raised by process pid and thread tid
// (0: every one), for the calling thread. WINEVENT_SKIPOWNPROCESS and
// WINEVENT_SKIPOWNTHREAD leave out the events the hooking process or thread
// raises. In-context hooking needs a module: with module 0 it fails with
// ERROR_HOOK_NEEDS_HMOD; with one it is served out of context. 0 on failure
// (ERROR_INVALID_HOOK_FILTER for a reversed range, ERROR_INVALID_FILTER_PROC
// without a callback).
HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE module, WINEVENTPROC proc, DWORD pid,
                              DWORD tid, DWORD flags);
// Ends a hook of the calling thread; events already queued for it are
// dropped. FALSE with ERROR_INVALID_HANDLE for an unknown or foreign hook.
BOOL UnhookWinEvent(HWINEVENTHOOK hook);
// Raises an event as the calling thread.
void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild);

}  // namespace win
