// The driver's clipboard: other programs copy and empty, hold the clipboard
// open, and join and leave the viewer chain with viewers of their own.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "win/types.h"

namespace win::driver {

// Thread tid copies: opens the clipboard, empties it, puts the data on it
// (text with its terminating zero) and closes it. False when the clipboard is
// held open by another thread or a call was refused.
bool CopyText(DWORD tid, std::string_view text);
bool CopyWideText(DWORD tid, std::u16string_view text);
bool CopyData(DWORD tid, UINT format, std::span<const BYTE> bytes);
// Thread tid empties the clipboard (open, empty, close).
bool ClearClipboard(DWORD tid);
// Thread tid opens the clipboard and keeps it open until ReleaseClipboard.
bool HoldClipboard(DWORD tid);
bool ReleaseClipboard(DWORD tid);

// Sees a viewer's clipboard messages (WM_DRAWCLIPBOARD, WM_CHANGECBCHAIN)
// before it handles them.
using ViewerSpy = std::function<void(HWND, UINT, WPARAM, LPARAM)>;
// A viewer of thread tid: a hidden window that joins the chain and keeps the
// next viewer it was given, following WM_CHANGECBCHAIN. When forward, it
// passes WM_DRAWCLIPBOARD and the WM_CHANGECBCHAIN not meant for it on to
// its next viewer, as a viewer should; otherwise it passes nothing on. 0 when
// it cannot join.
HWND JoinClipboardChain(DWORD tid, bool forward = true, ViewerSpy spy = {});
// The viewer leaves the chain (ChangeClipboardChain with its next viewer)
// and stays alive; false when it is not such a viewer or the call failed.
bool LeaveClipboardChain(HWND viewer);
// The next viewer as the driver's viewer holds it.
HWND NextClipboardViewer(HWND viewer);

}  // namespace win::driver
