/*
 * Turns a message box type into a laid-out dialog window and gets the answer back in one of two
 * ways. Build creates the window and its children while it is still hidden; Open then shows it and
 * raises the alert. MessageBoxA goes on to block in the modal loop and returns the button's id,
 * while driver::OpenMessageBox returns the window at once and delivers the answer through a
 * callback. MessageBeep stands apart and adds to a list kept in the session.
 */
#include "win/msgbox.h"

#include <algorithm>
#include <string>
#include <vector>

#include "win/activation.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/driver_dialog.h"
#include "win/error.h"
#include "win/gdi.h"
#include "win/geometry.h"
#include "win/keyboard.h"
#include "win/metrics.h"
#include "win/process.h"
#include "win/scopeexit.h"
#include "win/sysicons.h"
#include "win/window.h"
#include "win/window_internal.h"
#include "win/winevent.h"
#include "win/winpos.h"

namespace win {
namespace session {
namespace {

struct ButtonDef {
  int id;
  const char* text;
};

constexpr ButtonDef kOk{IDOK, "OK"}, kCancel{IDCANCEL, "Cancel"}, kAbort{IDABORT, "&Abort"},
    kRetry{IDRETRY, "&Retry"}, kIgnore{IDIGNORE, "&Ignore"}, kYes{IDYES, "&Yes"}, kNo{IDNO, "&No"},
    kHelp{IDHELP, "Help"}, kTryAgain{IDTRYAGAIN, "&Try Again"}, kContinue{IDCONTINUE, "&Continue"};

// The buttons of a box type, left to right; empty for an unknown type.
std::vector<ButtonDef> Buttons(UINT type) {
  std::vector<ButtonDef> b;
  switch (type & MB_TYPEMASK) {
    case MB_OK: b = {kOk}; break;
    case MB_OKCANCEL: b = {kOk, kCancel}; break;
    case MB_ABORTRETRYIGNORE: b = {kAbort, kRetry, kIgnore}; break;
    case MB_YESNOCANCEL: b = {kYes, kNo, kCancel}; break;
    case MB_YESNO: b = {kYes, kNo}; break;
    case MB_RETRYCANCEL: b = {kRetry, kCancel}; break;
    case MB_CANCELTRYCONTINUE: b = {kCancel, kTryAgain, kContinue}; break;
    // Returning here skips the Help button below, so an unknown type stays empty even with
    // MB_HELP, and Build refuses it on that.
    default: return {};
  }
  if (type & MB_HELP) b.push_back(kHelp);
  return b;
}

// The alert kind an icon stands for.
LONG AlertOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return ALERT_SYSTEM_ERROR;
    case MB_ICONQUESTION: return ALERT_SYSTEM_QUERY;
    case MB_ICONEXCLAMATION: return ALERT_SYSTEM_WARNING;
    default: return ALERT_SYSTEM_INFORMATIONAL;
  }
}

// The system icon a box type shows; null for none.
const char* IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

// The size the text takes in the font its static paints with.
SIZE TextSize(const std::string& text) {
  const HDC dc = CreateCompatibleDC(0);
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT grows r to fit and draws nothing. DT_NOPREFIX matches the static's SS_NOPREFIX, so
  // an & is measured as the character it is painted as. Empty text or a failed dc leaves 0 by 0,
  // which Build raises to its minimum.
  if (dc && !text.empty()) DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_NOPREFIX);
  if (dc) DeleteDC(dc);
  return {r.right - r.left, r.bottom - r.top};
}

constexpr int kMargin = 10, kIcon = 32, kLineHeight = 13, kButtonWidth = 75, kButtonHeight = 23, kButtonGap = 6;

// Builds and shows a box as the running thread; 0 for an unknown type.
HWND Build(HWND owner, const char* text, const char* caption, UINT type, std::function<void(HWND, int)> answered) {
  const std::vector<ButtonDef> buttons = Buttons(type);
  if (buttons.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string body = text ? text : "";
  const char* icon = IconOf(type);
  const bool hasIcon = icon != nullptr;
  const bool hasCancel = std::any_of(buttons.begin(), buttons.end(), [](const ButtonDef& b) { return b.id == IDCANCEL; });
  // The MB_DEFBUTTON bits give a zero-based index, held to the last button: MB_YESNO with
  // MB_DEFBUTTON3 gives 2, cut to 1, so No is the default.
  size_t defIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);

  // Layout: the icon and the text side by side, the buttons centred below;
  // the text's room is what it takes in the static's font, a pixel to spare.
  const SIZE extent = TextSize(body);
  const int textX = kMargin + (hasIcon ? kIcon + kMargin : 0);
  const int textW = std::max<int>(extent.cx + 2, 1), textH = std::max<int>(extent.cy, kLineHeight);
  // A text shorter than the icon is centred on it: one line of 13 gives (32 - 13) / 2 = 9, so
  // textY is 19. The buttons then start at max(32, 42) + 12 = 54.
  const int textY = kMargin + (hasIcon && textH < kIcon ? (kIcon - textH) / 2 : 0);
  const int row = static_cast<int>(buttons.size()) * kButtonWidth + (static_cast<int>(buttons.size()) - 1) * kButtonGap;
  // Room for the text or the button row, whichever needs more: three buttons take 3 * 75 + 2 * 6 =
  // 237, so the client is at least 257 wide.
  const int clientW = std::max(textX + textW + kMargin, row + 2 * kMargin);
  const int buttonsY = std::max(textY + textH, hasIcon ? kMargin + kIcon : 0) + 12;
  const int clientH = buttonsY + kButtonHeight + kMargin;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPSIBLINGS;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE |
                        ((type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0);
  RECT r{0, 0, clientW, clientH};
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // AdjustWindowRectEx moves left and top below zero to make room for the frame, so they are
  // subtracted to centre the whole window.
  OffsetRect(&r, (GetSystemMetrics(SM_CXSCREEN) - w) / 2 - r.left, (GetSystemMetrics(SM_CYSCREEN) - h) / 2 - r.top);

  const UINT kind = type & MB_TYPEMASK;
  const HWND box = CreateDialogWindow(exStyle, caption ? caption : "Error", style, r, owner,
                                      [hasCancel, kind, answered](HWND hwnd, UINT m, WPARAM wParam, LPARAM) -> LRESULT {
    if (m != WM_COMMAND) return 0;
    int id = LOWORD(static_cast<DWORD>(wParam));
    if (id == IDHELP) return TRUE;
    // Without a Cancel button the id becomes OK if the type is MB_OK, with or without Help; an
    // MB_YESNO or MB_ABORTRETRYIGNORE box swallows it and stays open.
    if (id == IDCANCEL && !GetDlgItem(hwnd, IDCANCEL)) {  // Escape or the close box
      if (hasCancel) return TRUE;
      if (kind != MB_OK) return TRUE;
      id = IDOK;
    }
    if (!GetDlgItem(hwnd, id)) return TRUE;
    // EndDialog goes first because answered may destroy the window, as the callback of
    // OpenMessageBox does.
    EndDialog(hwnd, id);
    if (answered) answered(hwnd, id);
    return TRUE;
  });
  if (!box) return 0;
  const HINSTANCE inst = 0;
  if (hasIcon)
    if (const HWND st = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE | SS_ICON, kMargin, kMargin, kIcon, kIcon,
                                        box, static_cast<HMENU>(20), inst, nullptr))
      SendMessageA(st, STM_SETICON, static_cast<WPARAM>(LoadIconA(0, icon)), 0);
  CreateWindowExA(0, "Static", body.c_str(), WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX, textX, textY, textW, textH,
                  box, static_cast<HMENU>(0xFFFF), inst, nullptr);
  int x = (clientW - row) / 2;
  // Creation order sets the tab order as well as the places from left to right; WS_GROUP on the
  // first button makes the row one group for the arrow keys.
  for (size_t i = 0; i < buttons.size(); ++i) {
    const DWORD bs = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                     (i == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    CreateWindowExA(0, "Button", buttons[i].text, bs, x, buttonsY, kButtonWidth, kButtonHeight, box,
                    static_cast<HMENU>(buttons[i].id), inst, nullptr);
    x += kButtonWidth + kButtonGap;
  }
  // BS_DEFPUSHBUTTON gives the look; this tells the dialog which id Enter answers with.
  SendMessageA(box, DM_SETDEFID, static_cast<WPARAM>(buttons[defIndex].id), 0);
  return box;
}

// Shows the box and raises its alert.
void Open(HWND box, UINT type) {
  ShowWindow(box, SW_SHOWNORMAL);
  NotifyWinEvent(EVENT_SYSTEM_ALERT, box, OBJID_ALERT, AlertOf(type));
}

}  // namespace
}  // namespace session

using namespace session;

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  if (Fails("MessageBoxA")) return 0;
  if (owner && !Need(owner)) return 0;
  const HWND box = Build(owner, text, caption, type, {});
  if (!box) return 0;
  // A task-modal box without an owner disables every window of the thread.
  std::vector<HWND> disabled;
  if (!owner && (type & MB_TASKMODAL)) {
    EnumThreadWindows(GetCurrentThreadId(), [&](HWND h, LPARAM) {
      // Only windows enabled now are noted, so one that was disabled before the box stays disabled
      // after it.
      if (h != box && IsWindowEnabled(h)) disabled.push_back(h);
      return TRUE;
    }, 0);
    for (HWND h : disabled) EnableWindow(h, FALSE);
  }
  // Runs on return, once the modal loop has ended; declared after disabled, it goes while that
  // list is still alive.
  const ScopeExit enable([&disabled] {
    if (Running())
      for (HWND h : disabled) EnableWindow(h, TRUE);
  });
  Open(box, type);
  return static_cast<int>(RunModalDialog(box, owner));
}

namespace driver {

HWND OpenMessageBox(DWORD tid, HWND owner, const std::string& text, const std::string& caption, UINT type,
                    std::function<void(int)> answered) {
  if (!ThreadAlive(tid)) return 0;
  ThreadScope scope(tid);
  const bool disable = owner && IsWindowEnabled(owner);
  // With no loop of its own, the box closes itself when answered.
  const HWND box = Build(owner, text.c_str(), caption.c_str(), type, [owner, disable, answered](HWND self, int id) {
    // The owner is enabled before the box goes, so that activation can return to it. It may have
    // been destroyed meanwhile, and one that was already disabled at the start is left so.
    if (disable && IsWindow(owner)) EnableWindow(owner, TRUE);
    DestroyWindow(self);
    if (answered) answered(id);
  });
  if (!box) return 0;
  // Done after Build succeeds: on a failure there would be no box to enable the owner again.
  if (disable) EnableWindow(owner, FALSE);
  Open(box, type);
  return box;
}

}  // namespace driver
namespace {

// The sounds played, for the driver.
struct Beeping : session::Service {
  std::vector<UINT> types;  // the MessageBeep types, oldest first
};

}  // namespace

BOOL MessageBeep(UINT type) {
  // The type is recorded unchecked, and repeats are kept.
  session::Get<Beeping>().types.push_back(type);
  return TRUE;
}

std::vector<UINT> driver::Beeps() { return session::Get<Beeping>().types; }

}  // namespace win
