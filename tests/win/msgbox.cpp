/*
 * Checks message boxes and modal dialogs from outside, as another program would see them, and from
 * inside, through the loop they run. MessageBoxA and RunModalDialog return only when answered, so
 * each test queues its actions with the driver's Then calls first, and the modal loop runs them in
 * that order. What holds only while a box is open, such as a disabled owner, is copied to locals
 * by an action and checked after the call. Boxes opened through driver::OpenMessageBox belong to
 * another thread and do not block this one.
 */
#include "win/msgbox.h"

#include "WindowFixture.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/driver_dialog.h"
#include "win/hotkey.h"
#include "win/keyboard.h"
#include "win/process.h"

namespace {

using namespace win;
using namespace kbtest;

// A child of a box as a reader of another program sees it.
struct Child {
  std::string cls;
  int id;
  std::string text;
  // Compares all three members, which lets whole vectors of children be compared in one check.
  bool operator==(const Child&) const = default;
};

// Lists the direct children in z-order using only calls that also work on another program's
// window. Text longer than 255 characters is cut.
std::vector<Child> ChildrenOf(HWND box) {
  std::vector<Child> v;
  // Each search starts after the child found last; 0 starts at the first, and the null class and
  // title match any child. The walk ends when the search returns 0.
  for (HWND c = FindWindowExA(box, 0, nullptr, nullptr); c; c = FindWindowExA(box, c, nullptr, nullptr)) {
    char cls[64], text[256];
    GetClassNameA(c, cls, sizeof cls);
    GetWindowTextA(c, text, sizeof text);
    v.push_back({cls, GetWindowLongA(c, GWL_ID), text});
  }
  return v;
}

// Keeps the order of the children, so a comparison checks the order of the buttons as well as the
// set.
std::vector<int> ButtonIds(HWND box) {
  std::vector<int> ids;
  for (const Child& c : ChildrenOf(box))
    if (c.cls == "Button") ids.push_back(c.id);
  return ids;
}

using MessageBoxes = WindowTest;

TEST_F(MessageBoxes, AnotherProgramsHookSeesTheBoxAndItsChildren) {
  const HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const auto spy = driver::StartProgram("spy.exe");
  HWND alertBox = 0;
  LONG alertKind = -1;
  std::vector<Child> seen;
  std::string caption;
  driver::RunAs(spy.tid, [&] {
    // For this event the child argument carries the alert kind. The children and the caption are
    // read inside the callback because the box is gone once MessageBoxA returns.
    SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, 0,
                    [&](HWINEVENTHOOK, DWORD, HWND box, LONG, LONG child, DWORD, DWORD) {
                      alertBox = box;
                      alertKind = child;
                      seen = ChildrenOf(box);
                      char text[64];
                      GetWindowTextA(box, text, sizeof text);
                      caption = text;
                    }, 0, 0, WINEVENT_SKIPOWNPROCESS);
  });
  bool ownerDisabled = false;
  driver::Then([&] { ownerDisabled = !IsWindowEnabled(owner); });  // the hook has run by now
  // This is what ends the box: without an answer in the script its loop would stall.
  driver::ThenClick(IDNO);
  EXPECT_EQ(MessageBoxA(owner, "Disk full.\nSave anyway?", "Saver", MB_YESNOCANCEL | MB_ICONWARNING), IDNO);
  EXPECT_TRUE(ownerDisabled);
  ASSERT_NE(alertBox, 0u);
  EXPECT_EQ(alertKind, ALERT_SYSTEM_WARNING);
  EXPECT_EQ(caption, "Saver");
  // The icon comes first and has no text, then the message, then the buttons in the order the type
  // names them.
  const std::vector<Child> want = {
      {"Static", 20, ""}, {"Static", 0xFFFF, "Disk full.\nSave anyway?"},
      {"Button", IDYES, "&Yes"}, {"Button", IDNO, "&No"}, {"Button", IDCANCEL, "Cancel"},
  };
  EXPECT_EQ(seen, want);
  EXPECT_FALSE(IsWindow(alertBox));
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetForegroundWindow(), owner) << "activation goes back to the owner";
}

TEST_F(MessageBoxes, ButtonsAndAlertKindByType) {
  const auto other = driver::StartProgram("other.exe");
  struct Case {
    UINT type;
    std::vector<int> buttons;
    LONG alert;
  } cases[] = {
      {MB_OK, {IDOK}, ALERT_SYSTEM_INFORMATIONAL},
      {MB_OKCANCEL | MB_ICONERROR, {IDOK, IDCANCEL}, ALERT_SYSTEM_ERROR},
      {MB_ABORTRETRYIGNORE | MB_ICONQUESTION, {IDABORT, IDRETRY, IDIGNORE}, ALERT_SYSTEM_QUERY},
      {MB_YESNO | MB_ICONINFORMATION, {IDYES, IDNO}, ALERT_SYSTEM_INFORMATIONAL},
      {MB_RETRYCANCEL | MB_ICONWARNING, {IDRETRY, IDCANCEL}, ALERT_SYSTEM_WARNING},
      {MB_CANCELTRYCONTINUE, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, ALERT_SYSTEM_INFORMATIONAL},
      {MB_OK | MB_HELP, {IDOK, IDHELP}, ALERT_SYSTEM_INFORMATIONAL},
  };
  for (const Case& c : cases) {
    log.Clear();
    // Returns with the box still open, so it can be examined and destroyed here without a script.
    const HWND box = driver::OpenMessageBox(other.tid, 0, "text", "caption", c.type);
    ASSERT_NE(box, 0u);
    char cls[16];
    GetClassNameA(box, cls, sizeof cls);
    EXPECT_STREQ(cls, "#32770");
    EXPECT_EQ(ButtonIds(box), c.buttons) << std::hex << c.type;
    // The icon is a child without text. In a box without one the first child is the message, here
    // "text", which is not empty.
    const bool icon = ChildrenOf(box).front().text.empty();
    EXPECT_EQ(icon, (c.type & MB_ICONMASK) != 0) << "the icon comes first when there is one";
    // The alert event reaches the log only when messages are pumped, although the box is already
    // open.
    Pump();
    int alerts = 0;
    for (const Seen& s : log.Entries())
      if (s.event && s.code == EVENT_SYSTEM_ALERT && s.hwnd == box) {
        ++alerts;
        EXPECT_EQ(static_cast<LONG>(s.wParam), OBJID_ALERT);
        EXPECT_EQ(s.lParam, c.alert) << std::hex << c.type;
      }
    EXPECT_EQ(alerts, 1);
    driver::DestroyWindow(box);
  }
  // Button types run from 0 (MB_OK) to 6 (MB_CANCELTRYCONTINUE), so 7 and 0xF name no set of
  // buttons. No box opens, and the MessageBoxA calls below return at once without needing a
  // script.
  EXPECT_EQ(driver::OpenMessageBox(other.tid, 0, "", "", 7), 0u);
  EXPECT_EQ(MessageBoxA(0, "x", "y", 0xF), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MessageBoxA(0x7777, "x", "y", MB_OK), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(MessageBoxes, KeysAnswerTheBox) {
  struct Case {
    UINT type;
    UINT key;
    // Escape answers IDCANCEL where there is a Cancel button, and IDOK in a box that has OK alone.
    int result;
  } cases[] = {
      {MB_YESNO, VK_RETURN, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
      {MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_OK, VK_ESCAPE, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, VK_SPACE, IDCANCEL},  // Space clicks the focused (default) button
  };
  for (const Case& c : cases) {
    driver::ThenPress(c.key);
    EXPECT_EQ(MessageBoxA(0, "?", nullptr, c.type), c.result) << std::hex << c.type << " key " << c.key;
    // An action left over would run in the next row's box and answer it in place of that row's
    // key.
    EXPECT_EQ(driver::ScriptLeft(), 0u);
  }
  // A box without Cancel ignores Escape; the close box too.
  HWND box = 0;
  // The handle is taken while the box has the foreground, because MessageBoxA never gives it out.
  // Neither Escape nor WM_CLOSE may end the box, so the click is what returns IDYES.
  driver::Then([&] {
    box = GetForegroundWindow();
    driver::PressKey(VK_ESCAPE);
  });
  driver::Then([&] { PostMessageA(box, WM_CLOSE, 0, 0); });
  driver::ThenClick(IDYES);
  EXPECT_EQ(MessageBoxA(0, "?", nullptr, MB_YESNO), IDYES);
  char caption[16];
  EXPECT_EQ(GetWindowTextA(box, caption, sizeof caption), 0) << "gone";
}

TEST_F(MessageBoxes, HotKeysAndPostedMessagesArriveWhileTheBoxWaits) {
  const HWND host = Make(WS_POPUP);
  ASSERT_TRUE(RegisterHotKey(host, 1, MOD_CONTROL, 'H'));
  int during = 0;
  // The key press is one action and the count is read in the next, so the box's loop has had the
  // chance to dispatch WM_HOTKEY in between.
  driver::ThenPress('H', MOD_CONTROL);
  driver::Then([&] {
    during = log.Count(host, WM_HOTKEY);
    PostMessageA(host, WM_USER, 0, 0);
  });
  driver::ThenClick(IDOK);
  MessageBoxA(0, "wait", "box", MB_OK);
  EXPECT_EQ(during, 1) << "the box's loop dispatched the hot key";
  EXPECT_EQ(log.Count(host, WM_USER), 1);
}

TEST_F(MessageBoxes, QuitEndsTheBoxAndIsPostedAgain) {
  // The quit takes the box down with result 0, which is no button's id. The loop outside must end
  // too, so it finds WM_QUIT again with the same exit code, 4.
  driver::Then([] { PostQuitMessage(4); });
  EXPECT_EQ(MessageBoxA(0, "x", "y", MB_OKCANCEL), 0);
  MSG m;
  EXPECT_FALSE(GetMessageA(&m, 0, 0, 0));
  EXPECT_EQ(m.wParam, 4u);
  EXPECT_EQ(FindWindowA("#32770", "y"), 0u);
}

TEST_F(MessageBoxes, AStalledBoxCleansUp) {
  const HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  driver::OnStall(nullptr);
  // Nothing is scripted, so the loop stalls while the owner is disabled. The exception leaves
  // through MessageBoxA, and the box must still be destroyed and the owner enabled on that path.
  EXPECT_THROW(MessageBoxA(owner, "no script", "Stuck", MB_OK), driver::LoopStalled);
  EXPECT_EQ(FindWindowA("#32770", "Stuck"), 0u);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(MessageBoxes, TaskModalBoxDisablesTheThreadsWindows) {
  const HWND a = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HWND b = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  bool disabled = false;
  // Both windows count, although the box has no owner: the flag makes it modal for the whole
  // thread.
  driver::Then([&] { disabled = !IsWindowEnabled(a) && !IsWindowEnabled(b); });
  driver::ThenClick(IDOK);
  MessageBoxA(0, "x", "y", MB_OK | MB_TASKMODAL);
  EXPECT_TRUE(disabled);
  EXPECT_TRUE(IsWindowEnabled(a) && IsWindowEnabled(b));
}

TEST_F(MessageBoxes, AnotherProgramsBoxStaysUntilAnswered) {
  Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const auto other = driver::StartProgram("other.exe");
  const HWND foreignOwner = driver::CreateWindow({.tid = other.tid, .style = WS_OVERLAPPEDWINDOW | WS_VISIBLE});
  int answer = 0;
  // The answer arrives later through the callback, which writes to a local here, so answer has to
  // outlive the box.
  const HWND box = driver::OpenMessageBox(other.tid, foreignOwner, "Really?", "Other", MB_OKCANCEL | MB_ICONQUESTION,
                                          [&](int id) { answer = id; });
  ASSERT_NE(box, 0u);
  EXPECT_FALSE(IsWindowEnabled(foreignOwner));
  EXPECT_EQ(GetForegroundWindow(), box);
  DWORD pid = 0;
  GetWindowThreadProcessId(box, &pid);
  EXPECT_EQ(pid, other.pid);
  // Pumping alone must not dismiss the box; it waits for the click below.
  driver::ProcessMessages();
  EXPECT_TRUE(IsWindow(box));
  driver::ClickWindow(GetDlgItem(box, IDCANCEL));
  driver::ProcessMessages();  // the other program's thread handles the click
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_TRUE(IsWindowEnabled(foreignOwner));
}

TEST_F(MessageBoxes, DialogKeysMoveTheFocusAndFillAnEdit) {
  std::vector<int> commands;
  const HWND dlg = CreateDialogWindow(0, "Dialog", WS_POPUP | WS_CAPTION, {100, 100, 400, 300}, 0,
                                      [&](HWND h, UINT m, WPARAM w, LPARAM) -> LRESULT {
    // The low word of wParam is the control's id, the high word the notification. Both ids are
    // recorded, but only the button, 101, ends the dialog, so the Enter reported for the edit
    // leaves it open.
    if (m != WM_COMMAND || HIWORD(static_cast<DWORD>(w)) != BN_CLICKED) return 0;
    commands.push_back(LOWORD(static_cast<DWORD>(w)));
    if (LOWORD(static_cast<DWORD>(w)) == 101) EndDialog(h, 55);
    return TRUE;
  });
  const HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 100, 20, dlg,
                                    static_cast<HMENU>(100), 0, nullptr);
  CreateWindowExA(0, "Button", "Go", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 40, 75, 23, dlg, static_cast<HMENU>(101),
                  0, nullptr);
  SendMessageA(dlg, DM_SETDEFID, 100, 0);  // no default push button: Enter reports the edit's id
  driver::Then([&] { SetFocus(edit); });
  driver::Then([] { driver::TypeText("ab"); });
  driver::ThenPress(VK_BACK);
  std::string typed;
  // Runs after the Backspace has been handled, so "ab" has become "a". The text is read before
  // Enter is pressed, and Tab then moves the focus on to the button.
  driver::Then([&] {
    char text[16];
    GetWindowTextA(edit, text, sizeof text);
    typed = text;
    driver::PressKey(VK_RETURN);
  });
  driver::ThenPress(VK_TAB);
  driver::ThenPress(VK_RETURN);  // the focused button
  EXPECT_EQ(RunModalDialog(dlg, 0), 55);
  // The first Enter gives the edit's id, 100, and the second the button's, 101.
  EXPECT_EQ(commands, (std::vector<int>{100, 101}));
  EXPECT_EQ(typed, "a");
  EXPECT_FALSE(IsWindow(dlg));
}

// What the modality flags give the box: MB_SYSTEMMODAL and MB_TOPMOST put
// it in the topmost band (above another program's topmost window), the
// others leave it in the ordinary band; the owner is disabled, and for a
// task-modal box without one, every window of the thread.
TEST_F(MessageBoxes, ModalityFlagsGiveTheBoxItsBandAndDisableItsWindows) {
  const auto other = driver::StartProgram("other.exe");
  // Serves as the mark for the topmost band: a box in the ordinary band has to lie below it.
  const HWND foreignTopmost =
      driver::CreateWindow({.tid = other.tid, .style = WS_POPUP | WS_VISIBLE, .exStyle = WS_EX_TOPMOST});
  struct Case {
    UINT flags;
    bool owned;
    bool topmost;           // WS_EX_TOPMOST, above the other program's topmost window
    bool ownerDisabled;     // the owner, or (none given) the thread's other window
  } const cases[] = {
      {MB_OK, false, false, false},         {MB_OK, true, false, true},
      {MB_TASKMODAL, false, false, true},   {MB_TASKMODAL, true, false, true},
      {MB_SYSTEMMODAL, false, true, false}, {MB_SYSTEMMODAL, true, true, true},
      {MB_TOPMOST, false, true, false},     {MB_TOPMOST, true, true, true},
  };
  for (const Case& c : cases) {
    // Each row makes its own window and destroys it at the end. It is the owner in the owned rows
    // and the thread's bystander in the others.
    const HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const auto where = ::testing::Message() << std::hex << "flags " << c.flags << (c.owned ? " owned" : "");
    bool topmost = false, aboveForeign = false, ownerDisabled = false;
    driver::Then([&] {
      const HWND box = GetForegroundWindow();
      topmost = (GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
      // Walks the z-order from the top and stops at whichever of the two windows comes first. The
      // box is tested before the break, so aboveForeign becomes true only if the box is met before
      // the foreign window.
      for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h == box) aboveForeign = true;
        if (h == box || h == foreignTopmost) break;
      }
      ownerDisabled = !IsWindowEnabled(owner);
    });
    driver::ThenClick(IDOK);
    EXPECT_EQ(MessageBoxA(c.owned ? owner : 0, "text", "caption", c.flags), IDOK) << where;
    EXPECT_EQ(topmost, c.topmost) << where;
    EXPECT_EQ(aboveForeign, c.topmost) << where;
    EXPECT_EQ(ownerDisabled, c.ownerDisabled) << where;
    // Holds for the rows that never disabled the window as well as for those that did.
    EXPECT_TRUE(IsWindowEnabled(owner)) << where << ": enabled again";
    DestroyWindow(owner);
  }
}

// EndDialog called from outside the dialog's messages (another program's
// call, a timer's procedure) still ends its loop: it wakes the loop.
TEST_F(MessageBoxes, EndDialogWakesTheLoopItEnds) {
  // The dialog gets an empty procedure, so nothing in its own message handling can end it.
  const HWND dialog = CreateDialogWindow(0, "dialog", WS_POPUP | WS_CAPTION, {0, 0, 100, 100}, 0, {});
  ASSERT_NE(dialog, 0u);
  // EndDialog runs here from the script, with no dialog message being handled. The script is then
  // empty, so if the call did not wake the loop, no later action could.
  driver::Then([&] { EndDialog(dialog, 7); });
  EXPECT_EQ(RunModalDialog(dialog, 0), 7);
  EXPECT_EQ(driver::ScriptLeft(), 0u);
  EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace
