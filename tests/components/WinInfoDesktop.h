// A desktop of three other programs for the window wrapper and the window
// enumeration, each window known by a label:
//
//   editor.exe  Editor      maximized, with a menu bar and class data of its own
//                 Toolbar     child
//                   Open      child "Button"
//                   Save      child "Button", disabled
//                 Document    child with a text of 20,000 bytes
//               Find        pop-up owned by Editor
//                 Find next   child "Button"
//                 Ordinal     child "Static" whose text is the resource ordinal 261
//   player.exe  Player      minimized
//               Mini player topmost pop-up
//               Tray        hidden pop-up of a class with an empty name
//   tool.exe    Tool        disabled
//                 OK          child "TButton"
//                 Options     child "TPanel"
//                   Dark mode child "TCheckBox"
//
// Every window counts the WM_GETTEXT it gets.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "SessionTest.h"
#include "win/driver.h"
#include "win/gdi.h"
#include "win/menu.h"
#include "win/message.h"
#include "win/window.h"

namespace kbtest {

class DesktopTest : public SessionTest {
 protected:
  static constexpr win::HINSTANCE kEditorInstance = 0x00400000;
  static constexpr win::HICON kEditorIcon = 0x7001, kEditorSmallIcon = 0x7002;
  static constexpr win::HCURSOR kEditorCursor = 0x7003;
  static constexpr win::UINT kEditorClassStyle = 0x000B;  // CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS
  static constexpr size_t kDocumentLength = 20000;

  void SetUp() override {
    SessionTest::SetUp();
    using namespace win;
    editor = driver::StartProgram("editor.exe");
    player = driver::StartProgram("player.exe");
    tool = driver::StartProgram("tool.exe");

    WNDCLASSEXA frame;
    frame.style = kEditorClassStyle;
    frame.lpfnWndProc = Counting();
    frame.hInstance = kEditorInstance;
    frame.hIcon = kEditorIcon;
    frame.hIconSm = kEditorSmallIcon;
    frame.hCursor = kEditorCursor;
    driver::RunAs(editor.tid, [&] { frame.hbrBackground = editorBrush = CreateSolidBrush(RGB(1, 2, 3)); });
    frame.lpszClassName = "EditorFrame";
    ASSERT_NE(driver::RegisterForeignClass(editor.tid, frame), 0);
    WNDCLASSEXA unnamed;
    unnamed.lpfnWndProc = Counting();
    unnamed.lpszClassName = "";
    ASSERT_NE(driver::RegisterForeignClass(player.tid, unnamed), 0);

    driver::RunAs(editor.tid, [&] { editorMenu = CreateMenu(); });
    Make("Editor", editor.tid, "EditorFrame", "Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MAXIMIZE, 0,
         {50, 50, 650, 450}, 0, editorMenu, kEditorInstance);
    Make("Toolbar", editor.tid, "ToolbarWindow32", "Toolbar", WS_CHILD | WS_VISIBLE, 0, {0, 0, 600, 30},
         At("Editor"), 100);
    Make("Open", editor.tid, "Button", "Open", WS_CHILD | WS_VISIBLE, 0, {0, 0, 60, 30}, At("Toolbar"), 1);
    Make("Save", editor.tid, "Button", "Save", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, {60, 0, 120, 30},
         At("Toolbar"), 2);
    Make("Document", editor.tid, "EditorText", std::string(kDocumentLength, 'a'), WS_CHILD | WS_VISIBLE, 0,
         {0, 30, 600, 400}, At("Editor"), 200);
    Make("Find", editor.tid, "FindDialog", "Find", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, {200, 200, 500, 320},
         At("Editor"));
    Make("Find next", editor.tid, "Button", "Find next", WS_CHILD | WS_VISIBLE, 0, {10, 10, 90, 35}, At("Find"),
         1);
    Make("Ordinal", editor.tid, "Static", "\xFF\x05\x01", WS_CHILD | WS_VISIBLE, 0, {100, 10, 132, 42}, At("Find"),
         3);
    Make("Player", player.tid, "PlayerWnd", "Player", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MINIMIZE, 0,
         {100, 100, 400, 300});
    Make("Mini player", player.tid, "PlayerMini", "Mini player", WS_POPUP | WS_VISIBLE,
         WS_EX_TOPMOST | WS_EX_TOOLWINDOW, {800, 0, 1000, 60});
    Make("Tray", player.tid, "", "Player tray", WS_POPUP, 0, {0, 0, 16, 16});
    Make("Tool", tool.tid, "TToolForm", "Tool", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_DISABLED, 0,
         {300, 300, 700, 600});
    Make("OK", tool.tid, "TButton", "OK", WS_CHILD | WS_VISIBLE, 0, {10, 10, 85, 35}, At("Tool"), 1);
    Make("Options", tool.tid, "TPanel", "Options", WS_CHILD | WS_VISIBLE, 0, {10, 50, 300, 200}, At("Tool"), 2);
    Make("Dark mode", tool.tid, "TCheckBox", "Dark mode", WS_CHILD | WS_VISIBLE, 0, {5, 5, 150, 25},
         At("Options"), 1);
    gettext.clear();
  }

  // The window of a label; fails the test for an unknown one.
  win::HWND At(const std::string& label) const {
    auto it = handles.find(label);
    EXPECT_NE(it, handles.end()) << label;
    return it == handles.end() ? 0 : it->second;
  }
  // The label of a window, "?" for one not made here.
  std::string Label(win::HWND h) const {
    auto it = labels.find(h);
    return it == labels.end() ? "?" : it->second;
  }

  // Makes a window as thread tid (its class registered for the thread's
  // process on first use, unless the session has it), counting its
  // WM_GETTEXT whatever its class; with an instance, of a class registered
  // already.
  win::HWND Make(const std::string& label, win::DWORD tid, const std::string& cls, const std::string& text,
                 win::DWORD style, win::DWORD exStyle, win::RECT r, win::HWND parent = 0, win::UINT_PTR id = 0,
                 win::HINSTANCE instance = 0) {
    using namespace win;
    HWND h = 0;
    if (instance) {
      driver::RunAs(tid, [&] {
        h = CreateWindowExA(exStyle, cls.c_str(), text.c_str(), style, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, parent, static_cast<HMENU>(id), instance, nullptr);
      });
    } else {
      driver::WindowAttributes a;
      a.tid = tid;
      a.className = cls;
      a.text = text;
      a.style = style;
      a.exStyle = exStyle;
      a.rect = r;
      a.parent = parent;
      a.id = id;
      a.proc = Counting();
      h = driver::CreateWindow(a);
    }
    EXPECT_NE(h, 0u) << label;
    handles[label] = h;
    labels[h] = label;
    return h;
  }

  // A procedure that counts WM_GETTEXT by window, then does the default.
  win::WNDPROC Counting() {
    return [this](win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
      if (m == win::WM_GETTEXT) ++gettext[h];
      return win::DefWindowProcA(h, m, w, l);
    };
  }

  win::driver::Program editor, player, tool;
  win::HMENU editorMenu = 0;
  win::HBRUSH editorBrush = 0;
  std::map<std::string, win::HWND> handles;
  std::map<win::HWND, std::string> labels;
  std::map<win::HWND, int> gettext;  // WM_GETTEXT seen by each window
};

}  // namespace kbtest
