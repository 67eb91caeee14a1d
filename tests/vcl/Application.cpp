// The application: start-up and end order of its forms, the loop, the
// default error box while the loop goes on, its window, title and message
// boxes.
#include "vcl/Application.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "AppTest.h"
#include "MessageLog.h"
#include "vcl/Screen.h"
#include "win/activation.h"
#include "win/dialog.h"
#include "win/driver.h"
#include "win/hotkey.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/window.h"
#include "win/winevent.h"
#include "win/winpos.h"

namespace {

using namespace vcl;
using kbtest::BoxContents;
using kbtest::ReadBox;
using kbtest::WindowText;
using win::HWND;

// Filled by the form handlers in the order they run. It is global, so SetUp empties it for each
// test.
std::vector<std::string> g_log;

// A form that tells what it sees when it is made, closed and destroyed.
class TfrmLogged : public TForm {
  KB_CLASS(TfrmLogged, TForm)
 public:
  using TForm::TForm;
  // The program's reference to this form, as CreateForm fills it.
  virtual TfrmLogged* Reference() const = 0;

  // Records the state at the moment of the event: whether a main form is already set, and whether
  // CreateForm has already stored the program's pointer to this form.
  void FormCreate(TObject*) {
    TForm* main = Application->MainForm();
    g_log.push_back(Name() + " OnCreate, main form " + (main ? main->Name() : "none") +
                    (Reference() == this ? ", referenced" : ", not referenced"));
  }
  void FormClose(TObject*, TCloseAction&) { g_log.push_back(Name() + " OnClose"); }
  void FormDestroy(TObject*) { g_log.push_back(Name() + " OnDestroy"); }
};
// The form texts in kForms name their handlers by these strings, so the two must stay the same.
void DeclareLogged(TMetaClass& meta) {
  Publish<TfrmLogged>(meta)
      .Method("FormCreate", &TfrmLogged::FormCreate)
      .Method("FormClose", &TfrmLogged::FormClose)
      .Method("FormDestroy", &TfrmLogged::FormDestroy);
}
KB_IMPLEMENT_CLASS(TfrmLogged, DeclareLogged)

#define LOGGED_FORM(Cls, ref)                                     \
  class Cls;                                                      \
  Cls* ref = nullptr;                                             \
  class Cls : public TfrmLogged {                                 \
    KB_CLASS(Cls, TfrmLogged)                                     \
   public:                                                        \
    using TfrmLogged::TfrmLogged;                                 \
    TfrmLogged* Reference() const override { return ref; }        \
  };                                                              \
  KB_IMPLEMENT_CLASS(Cls, nullptr)

LOGGED_FORM(TfrmLauncher, frmLauncher)
LOGGED_FORM(TfrmHotKeys, frmHotKeys)
LOGGED_FORM(TfrmWinEvent, frmWinEvent)

constexpr const char* kForms[] = {
    "object frmLauncher: TfrmLauncher\n  OnClose = FormClose\n  OnCreate = FormCreate\n  OnDestroy = FormDestroy\nend\n",
    "object frmHotKeys: TfrmHotKeys\n  OnClose = FormClose\n  OnCreate = FormCreate\n  OnDestroy = FormDestroy\nend\n",
    "object frmWinEvent: TfrmWinEvent\n  OnClose = FormClose\n  OnCreate = FormCreate\n  OnDestroy = FormDestroy\nend\n",
};

// A control whose message handler raises what the test puts up.
class TThrower : public TWinControl {
  KB_CLASS(TThrower, TWinControl)
 public:
  using TWinControl::TWinControl;
  // Must be set before a WM_USER arrives, because calling an empty std::function throws
  // std::bad_function_call.
  std::function<void()> raise;
  void WMUser(TMessage&) { raise(); }
};
void DeclareThrower(TMetaClass& meta) { Messages<TThrower>(meta).On(win::WM_USER, &TThrower::WMUser); }
KB_IMPLEMENT_CLASS(TThrower, DeclareThrower)

class Applications : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    for (const char* f : kForms) kbtest::RegisterFormResource(f);
    g_log.clear();
    // These pointers are global too; without the reset they could still hold the addresses of an
    // earlier test's forms.
    frmLauncher = nullptr;
    frmHotKeys = nullptr;
    frmWinEvent = nullptr;
  }
};

TEST_F(Applications, TheFirstFormBecomesTheMainFormAfterItsConstructionAndFormsGoNewestFirst) {
  Application->Initialize();
  Application->SetTitle("Quillon Knackbox Demo");
  Application->CreateForm(frmLauncher);
  Application->CreateForm(frmHotKeys);
  Application->CreateForm(frmWinEvent);
  // The first form sees no main form during its own OnCreate, while the later two see frmLauncher.
  // The pointers are filled before the event in all three cases.
  EXPECT_EQ(g_log, (std::vector<std::string>{
                       "frmLauncher OnCreate, main form none, referenced",
                       "frmHotKeys OnCreate, main form frmLauncher, referenced",
                       "frmWinEvent OnCreate, main form frmLauncher, referenced",
                   }));
  EXPECT_EQ(Application->MainForm(), frmLauncher);
  EXPECT_TRUE(frmLauncher->HandleAllocated());  // the main form has its window at once
  EXPECT_FALSE(frmHotKeys->HandleAllocated());
  ASSERT_EQ(Screen->FormCount(), 3);
  EXPECT_EQ(Screen->Forms(2), frmWinEvent);

  // Run shows the main form; a demo form is open when the launcher closes.
  bool launcherShown = false;
  // Scripted actions run when a message loop would otherwise wait, so they are queued before Run
  // is entered. This one looks at the launcher and then opens a second form over it.
  win::driver::Then([&] {
    launcherShown = win::IsWindowVisible(frmLauncher->Handle()) && win::GetForegroundWindow() == frmLauncher->Handle();
    frmHotKeys->Show();
  });
  // Brings the launcher back to the front, so that Alt+F4 goes to it and not to frmHotKeys.
  win::driver::Then([] { frmLauncher->Show(); });
  win::driver::ThenPress(win::VK_F4, win::MOD_ALT);
  // Drops the OnCreate lines, so the check after Run sees only what happened in the loop.
  g_log.clear();
  Application->Run();
  EXPECT_TRUE(launcherShown);
  EXPECT_TRUE(Application->Terminated());
  // Closing the main form ends the loop, but the other forms are neither asked to close nor
  // destroyed yet.
  EXPECT_EQ(g_log, std::vector<std::string>{"frmLauncher OnClose"});
  EXPECT_TRUE(frmHotKeys->Visible());

  // The handles are read now because the objects that supply them are gone after DoneApplication.
  const HWND windows[] = {Application->Handle(), frmLauncher->Handle(), frmHotKeys->Handle()};
  g_log.clear();
  DoneApplication();
  // Destruction runs in reverse order of creation and includes frmWinEvent, which was never shown.
  EXPECT_EQ(g_log, (std::vector<std::string>{"frmWinEvent OnDestroy", "frmHotKeys OnDestroy",
                                             "frmLauncher OnDestroy"}));
  EXPECT_EQ(Application, nullptr);
  EXPECT_EQ(Screen, nullptr);
  for (HWND h : windows) EXPECT_FALSE(win::IsWindow(h));
}

TEST_F(Applications, AComponentIsNoMainFormAndRunWithoutOneReturnsAtOnce) {
  Application->CreateForm(TComponent::StaticClass());
  EXPECT_EQ(Application->MainForm(), nullptr);
  Application->Run();
  // Run returned because there was no main form, which is not the same as having been terminated.
  EXPECT_FALSE(Application->Terminated());
  Application->CreateForm(frmHotKeys);
  // The place of the main form was still empty, so a form created after Run takes it. Freeing that
  // form empties the place again.
  EXPECT_EQ(Application->MainForm(), frmHotKeys);
  frmHotKeys->Free();
  EXPECT_EQ(Application->MainForm(), nullptr);
}

// Each case posts a message whose handler throws inside the application's loop. The box that
// follows runs a loop of its own, in which the next scripted action reads and dismisses it, and
// then the outer loop takes up the next case.
TEST_F(Applications, AnExceptionInAHandlerShowsTheErrorBoxAndTheLoopGoesOn) {
  Application->SetTitle("Quillon Knackbox Demo");
  Application->CreateForm(frmLauncher);
  auto* thrower = new TThrower(frmLauncher);
  thrower->SetParent(frmLauncher);
  kbtest::MessageLog spy;
  win::driver::RunAs(win::driver::StartProgram("spy.exe").tid, [&] {
    // The hook belongs to the other program's thread and takes events out of context, so they are
    // queued for it. That is why messages are processed once more before the spy's entries are
    // read.
    win::SetWinEventHook(win::EVENT_SYSTEM_ALERT, win::EVENT_SYSTEM_ALERT, 0, spy.Hook(), 0, 0, 0);
  });

  struct Case {
    std::function<void()> raise;
    const char* shown;  // nullptr: no box
  };
  // A full stop is added when the last character sorts after '.' (0x2E). 'm' and '?' (0x3F) get
  // one, so "Why?" becomes "Why?."; '!' (0x21) and '.' itself do not. The byte 0xE9 also gets one,
  // so it must compare as unsigned. Empty text stays empty, and Abort shows no box.
  const Case cases[] = {
      {[] { throw EConvertError("Boom"); }, "Boom."},
      {[] { throw EReadError("Stream read error."); }, "Stream read error."},
      {[] { throw Exception("Wow!"); }, "Wow!"},  // '!' sorts before '.'
      {[] { throw Exception("Why?"); }, "Why?."},
      {[] { throw Exception("caf\xE9"); }, "caf\xE9."},
      {[] { throw Exception(""); }, ""},
      {[] { throw std::runtime_error("plain"); }, "plain."},
      {[] { Abort(); }, nullptr},
  };
  std::vector<BoxContents> boxes;
  for (const Case& c : cases) {
    // Runs later, inside Run. The captured reference names an element of cases, which still exists
    // then.
    win::driver::Then([&] {
      thrower->raise = c.raise;
      // Posted and not sent, so the exception is thrown while the application's loop dispatches
      // the message, not through this action.
      win::PostMessageA(thrower->Handle(), win::WM_USER, 0, 0);
    });
    if (c.shown)
      win::driver::Then([&] {
        // The box is in front while its loop runs this action. It is owned by the application's
        // window, yet the form is disabled too.
        const HWND box = win::GetForegroundWindow();
        boxes.push_back(ReadBox(box));
        EXPECT_FALSE(win::IsWindowEnabled(frmLauncher->Handle()));
        EXPECT_EQ(win::GetWindow(box, win::GW_OWNER), Application->Handle());
        win::driver::ClickWindow(win::GetDlgItem(box, win::IDOK));
      });
  }
  // Closing the main form as the last action lets Run return; otherwise the loop would wait with
  // an empty script and fail the test.
  win::driver::Then([] { frmLauncher->Close(); });
  Application->Run();
  EXPECT_EQ(win::driver::ScriptLeft(), 0u);

  // Counts only the cases that show a box, since boxes has no entry for Abort.
  size_t b = 0;
  for (const Case& c : cases) {
    if (!c.shown) continue;
    ASSERT_LT(b, boxes.size());
    EXPECT_EQ(boxes[b].text, c.shown);
    EXPECT_EQ(boxes[b].caption, "Quillon Knackbox Demo");
    EXPECT_TRUE(boxes[b].icon);
    EXPECT_EQ(boxes[b].buttons, std::vector<int>{win::IDOK});
    ++b;
  }
  EXPECT_EQ(b, boxes.size());
  // Another program saw each box as an error alert.
  win::driver::ProcessMessages();
  size_t alerts = 0;
  for (const kbtest::Seen& s : spy.Entries())
    if (s.event && s.code == win::EVENT_SYSTEM_ALERT) {
      ++alerts;
      // Hook stores the event's child id in lParam, and for an alert that id tells the kind of
      // alert.
      EXPECT_EQ(s.lParam, win::ALERT_SYSTEM_ERROR);
    }
  EXPECT_EQ(alerts, boxes.size());
}

TEST_F(Applications, ProcessMessagesNeverWaitsHandleMessageDoes) {
  auto* form = New<TForm>(Application);
  auto* thrower = new TThrower(form);
  thrower->SetParent(form);
  int handled = 0;
  thrower->raise = [&] { ++handled; };
  for (int i = 0; i < 3; ++i) win::PostMessageA(thrower->Handle(), win::WM_USER, 0, 0);
  // Stays in the script until something waits, so a count of 1 after ProcessMessages proves that
  // it did not wait.
  win::driver::Then([&] { win::PostMessageA(thrower->Handle(), win::WM_USER, 0, 0); });
  Application->ProcessMessages();
  EXPECT_EQ(handled, 3);
  EXPECT_EQ(win::driver::ScriptLeft(), 1u);
  Application->ProcessMessages();  // nothing left: returns at once
  EXPECT_EQ(win::driver::ScriptLeft(), 1u);

  Application->HandleMessage();  // waits: the script's action posts one
  EXPECT_EQ(win::driver::ScriptLeft(), 0u);
  // The first call ended its wait when the action posted the message; this second call dispatches
  // it, which takes handled from 3 to 4.
  Application->HandleMessage();
  EXPECT_EQ(handled, 4);

  Application->Terminate();
  // Terminate does not set the flag by itself; it turns true once messages are next processed.
  EXPECT_FALSE(Application->Terminated());
  Application->ProcessMessages();
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(Applications, TheApplicationHasAWindowATitleAndItsFileName) {
  char path[1024] = {};
  // The result is the length without the closing zero, so path and n together give the exact name.
  const win::DWORD n = win::GetModuleFileNameA(0, path, sizeof path);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(Application->ExeName(), std::string(path, n));
  EXPECT_EQ(Application->Title(), "test_vcl");  // the file name without extension
  const HWND h = Application->Handle();
  char cls[32] = {};
  win::GetClassNameA(h, cls, sizeof cls);
  EXPECT_STREQ(cls, "TApplication");
  EXPECT_FALSE(win::IsWindowVisible(h));
  EXPECT_EQ(WindowText(h), "test_vcl");
  Application->SetTitle("Quillon Knackbox Demo");
  EXPECT_EQ(WindowText(h), "Quillon Knackbox Demo");
  EXPECT_EQ(win::FindWindowA("TApplication", "Quillon Knackbox Demo"), h);
  // Its close asks the main form to close.
  Application->CreateForm(frmLauncher);
  // SendMessage returns after the handler has run, so the log line is there at once. OnCreate has
  // already logged a line, so back() has an entry to read.
  win::SendMessageA(h, win::WM_CLOSE, 0, 0);
  EXPECT_EQ(g_log.back(), "frmLauncher OnClose");
}

TEST_F(Applications, MessageBoxDisablesTheProgramsWindowsWhileItRuns) {
  Application->CreateForm(frmLauncher);
  Application->CreateForm(frmHotKeys);
  frmLauncher->Show();
  frmHotKeys->Show();
  BoxContents box;
  bool bothDisabled = false;
  // Queued before the call, because MessageBox does not return until the box is answered. The
  // enabled state has to be read in here, since both windows are enabled again afterwards.
  win::driver::Then([&] {
    box = ReadBox(win::GetForegroundWindow());
    bothDisabled = !win::IsWindowEnabled(frmLauncher->Handle()) && !win::IsWindowEnabled(frmHotKeys->Handle());
    win::driver::ClickWindow(win::GetDlgItem(win::GetForegroundWindow(), win::IDNO));
  });
  EXPECT_EQ(Application->MessageBox("Ctrl+A", "Hot Key", win::MB_YESNO | win::MB_ICONQUESTION), win::IDNO);
  EXPECT_EQ(box.caption, "Hot Key");
  EXPECT_EQ(box.text, "Ctrl+A");
  EXPECT_EQ(box.buttons, (std::vector<int>{win::IDYES, win::IDNO}));
  EXPECT_TRUE(bothDisabled);
  EXPECT_TRUE(win::IsWindowEnabled(frmLauncher->Handle()));
  EXPECT_TRUE(win::IsWindowEnabled(frmHotKeys->Handle()));
  // The form shown last was active before the box and is active again after it.
  EXPECT_EQ(win::GetActiveWindow(), frmHotKeys->Handle());
}

}  // namespace
