// Forms: made from their resource, shown and hidden with their events,
// closed by their close action, modal with default and cancel buttons,
// the focus in tab order, keys seen by the form first, and the windows and
// WinEvents another program sees of them.
#include "vcl/Form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppTest.h"
#include "MessageLog.h"
#include "vcl/Application.h"
#include "vcl/FormConvert.h"
#include "vcl/Screen.h"
#include "vcl/Writer.h"
#include "win/activation.h"
#include "win/dialog.h"
#include "win/driver.h"
#include "win/geometry.h"
#include "win/hotkey.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/window.h"
#include "win/winevent.h"
#include "win/winpos.h"

namespace {

using namespace vcl;
using kbtest::Expected;
using kbtest::kEvent;
using win::HWND;

// One log for events, keys and clicks of every probe form and control, in the order they happen.
// Since forms share it, a test clears it just before the part it checks.
std::vector<std::string> g_log;
// Read by FormClose at the moment of closing, so a test can change it between two closes of the
// same form.
TCloseAction g_closeAction = caHide;
bool g_throwOnCreate = false;

// A control that takes the focus and logs its keys.
class TProbeEdit : public TWinControl {
  KB_CLASS(TProbeEdit, TWinControl)
 public:
  explicit TProbeEdit(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }

 protected:
  // Logs before the base class gets the key, so an entry proves that the key reached the control,
  // whatever is done with it afterwards.
  void KeyDown(Word& key, TShiftState shift) override {
    g_log.push_back(Name() + " key " + std::to_string(key));
    TWinControl::KeyDown(key, shift);
  }
};
KB_IMPLEMENT_CLASS(TProbeEdit, nullptr)

// What a default or cancel button does: it takes Enter or Escape when the
// form offers it, and its click gives the form its modal result.
class TProbeButton : public TWinControl {
  KB_CLASS(TProbeButton, TWinControl)
 public:
  explicit TProbeButton(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }
  bool Default() const { return default_; }
  void SetDefault(bool v) { default_ = v; }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult v) { modalResult_ = v; }

  // The key is only taken when the button can have the focus; otherwise false leaves it for
  // others. Going through Click makes the key and the mouse give the same log entry and result.
  bool DialogKey(Word key, TShiftState) override {
    if (((default_ && key == win::VK_RETURN) || (cancel_ && key == win::VK_ESCAPE)) && CanFocus()) {
      Click();
      return true;
    }
    return false;
  }
  // Nothing is closed here. The button only sets the form's modal result, which the running
  // ShowModal takes as its signal to end. A button without a form around it has no result to set.
  void Click() override {
    g_log.push_back(Name() + " click");
    if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(modalResult_);
    TWinControl::Click();
  }

 private:
  bool default_ = false, cancel_ = false;
  TModalResult modalResult_ = mrNone;
};
// The defaults must agree with the member initialisers, because a property at its default is left
// out when a form is written. That is why the OK button is later written with Default = True but
// without a Cancel line.
void DeclareProbeButton(TMetaClass& meta) {
  Publish<TProbeButton>(meta)
      .Property("Default", &TProbeButton::Default, &TProbeButton::SetDefault)
      .Default(false)
      .Property("Cancel", &TProbeButton::Cancel, &TProbeButton::SetCancel)
      .Default(false)
      .Property("ModalResult", &TProbeButton::ModalResult, &TProbeButton::SetModalResult)
      .Default(0);
}
KB_IMPLEMENT_CLASS(TProbeButton, DeclareProbeButton)

class TfrmProbe : public TForm {
  KB_CLASS(TfrmProbe, TForm)
 public:
  using TForm::TForm;
  // These pointers are filled by name while the resource is read, through the fields declared
  // below, and are null until then. The form owns the controls.
  TProbeEdit* edtKey = nullptr;
  TProbeButton* btnOK = nullptr;
  TProbeButton* btnCancel = nullptr;
  Word swallow = 0;  // the key FormKeyDown swallows

  // The entry is logged before the throw, so a failed creation still shows that the handler ran.
  void FormCreate(TObject*) {
    g_log.push_back("OnCreate");
    if (g_throwOnCreate) throw EConvertError("'x' is not a valid integer value");
  }
  void FormShow(TObject*) { g_log.push_back("OnShow"); }
  void FormClose(TObject*, TCloseAction& action) {
    g_log.push_back("OnClose");
    action = g_closeAction;
  }
  void FormDestroy(TObject*) { g_log.push_back("OnDestroy"); }
  // Setting the key to 0 marks it as used up, and the focused control then never gets it.
  void FormKeyDown(TObject*, Word& key, TShiftState) {
    g_log.push_back("form key " + std::to_string(key));
    if (key == swallow) key = 0;
  }
};
// The names given here are the ones the resource text uses, both for its objects and for handlers
// such as OnCreate = FormCreate, so the two must be changed together.
void DeclareProbeForm(TMetaClass& meta) {
  Publish<TfrmProbe>(meta)
      .Field("edtKey", &TfrmProbe::edtKey)
      .Field("btnOK", &TfrmProbe::btnOK)
      .Field("btnCancel", &TfrmProbe::btnCancel)
      .Method("FormCreate", &TfrmProbe::FormCreate)
      .Method("FormShow", &TfrmProbe::FormShow)
      .Method("FormClose", &TfrmProbe::FormClose)
      .Method("FormDestroy", &TfrmProbe::FormDestroy)
      .Method("FormKeyDown", &TfrmProbe::FormKeyDown);
}
KB_IMPLEMENT_CLASS(TfrmProbe, DeclareProbeForm)

// The same form, visible in its resource.
class TfrmVisible : public TfrmProbe {
  // It declares nothing of its own: the handlers named in its resource are found among those of
  // TfrmProbe.
  KB_CLASS(TfrmVisible, TfrmProbe)
 public:
  using TfrmProbe::TfrmProbe;
};
KB_IMPLEMENT_CLASS(TfrmVisible, nullptr)

// A form class whose resource nobody made.
class TfrmMissing : public TForm {
  KB_CLASS(TfrmMissing, TForm)
 public:
  using TForm::TForm;
};
KB_IMPLEMENT_CLASS(TfrmMissing, nullptr)

// The buttons come first in the stream; their tab orders put the edit first.
constexpr const char kProbeForm[] = R"(object frmProbe: TfrmProbe
  Left = 10
  Top = 20
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Probe'
  ClientHeight = 80
  ClientWidth = 169
  Color = clBtnFace
  Font.Charset = RUSSIAN_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = [fsBold]
  Position = poScreenCenter
  OnClose = FormClose
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnKeyDown = FormKeyDown
  OnShow = FormShow
  object btnCancel: TProbeButton
    Left = 88
    Top = 48
    Width = 75
    Height = 25
    Caption = 'Cancel'
    Cancel = True
    ModalResult = 2
    TabOrder = 2
  end
  object btnOK: TProbeButton
    Left = 8
    Top = 48
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object edtKey: TProbeEdit
    Left = 8
    Top = 8
    Width = 153
    Height = 21
    TabOrder = 0
  end
end
)";

constexpr const char kVisibleForm[] = R"(object frmVisible: TfrmVisible
  Caption = 'Shown at once'
  Visible = True
  OnCreate = FormCreate
  OnShow = FormShow
end
)";

using Log = std::vector<std::string>;
using kbtest::WindowText;

// The style comes back as a signed long; the cast allows clean bit tests against unsigned masks,
// whose top bit is WS_POPUP.
win::DWORD StyleOf(HWND h) { return static_cast<win::DWORD>(win::GetWindowLongA(h, win::GWL_STYLE)); }

class Forms : public kbtest::AppTest {
 protected:
  // The screen size is fixed because the centring test computes with it. The control classes are
  // registered so that the reader can find them by the names in the resource. The globals outlive
  // a test and are reset here.
  void SetUp() override {
    AppTest::SetUp();
    win::driver::SetScreenSize(1024, 768);
    RegisterClasses({TProbeButton::StaticClass(), TProbeEdit::StaticClass()});
    kbtest::RegisterFormResource(kProbeForm);
    kbtest::RegisterFormResource(kVisibleForm);
    g_log.clear();
    g_closeAction = caHide;
    g_throwOnCreate = false;
  }
  // CreateForm sets the pointer it is given. The first form made this way in a test becomes the
  // main form, so the order of Make calls matters.
  TfrmProbe* Make() {
    TfrmProbe* f = nullptr;
    Application->CreateForm(f);
    return f;
  }
};

TEST_F(Forms, AFormIsMadeFromTheResourceNamedAfterItsClass) {
  TfrmProbe* f = Make();
  ASSERT_NE(f, nullptr);
  // Only OnCreate has run: the resource does not ask for the form to be visible.
  EXPECT_EQ(g_log, Log{"OnCreate"});
  EXPECT_EQ(f->Name(), "frmProbe");
  EXPECT_EQ(f->Caption(), "Probe");
  EXPECT_EQ(f->BorderStyle(), bsSingle);
  EXPECT_EQ(f->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize}));
  EXPECT_EQ(f->Position(), poScreenCenter);
  EXPECT_EQ(f->Color(), clBtnFace);
  EXPECT_EQ(f->Font()->Name(), "Tahoma");
  EXPECT_EQ(f->Font()->Height(), -11);
  // A height of -11 pixels is 11 * 72 / 96 = 8.25 points, rounded to 8.
  EXPECT_EQ(f->Font()->Size(), 8);
  EXPECT_EQ(f->Font()->Charset(), RUSSIAN_CHARSET);
  EXPECT_EQ(f->Font()->Style(), TFontStyles{fsBold});
  EXPECT_FALSE(f->Visible());
  ASSERT_NE(f->edtKey, nullptr);
  ASSERT_NE(f->btnOK, nullptr);
  EXPECT_EQ(f->edtKey->Parent(), f);
  EXPECT_EQ(f->edtKey->Font()->Name(), "Tahoma");  // follows the form
  EXPECT_TRUE(f->btnOK->Default());
  EXPECT_EQ(f->edtKey->TabOrder(), 0);
  EXPECT_EQ(f->btnOK->TabOrder(), 1);
  EXPECT_EQ(f->btnCancel->TabOrder(), 2);
  // The client size holds whatever the frame: the window agrees.
  win::RECT r{};
  win::GetClientRect(f->Handle(), &r);
  EXPECT_EQ(r, (win::RECT{0, 0, 169, 80}));
  EXPECT_EQ(f->ClientWidth(), 169);
  EXPECT_EQ(f->ClientHeight(), 80);
  EXPECT_EQ(WindowText(f->Handle()), "Probe");
  EXPECT_EQ(Screen->FormCount(), 1);
  EXPECT_EQ(Screen->Forms(0), f);
}

TEST_F(Forms, AFormClassWithoutResourceIsRefused) {
  // Starts as a pointer that is not null, so the null checked below must have been stored by the
  // failed call.
  TfrmMissing* f = reinterpret_cast<TfrmMissing*>(1);
  try {
    Application->CreateForm(f);
    ADD_FAILURE() << "no error";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource TfrmMissing not found");
  }
  EXPECT_EQ(f, nullptr);
  // The half-made form must be gone from both the screen's list and its owner.
  EXPECT_EQ(Screen->FormCount(), 0);
  EXPECT_EQ(Application->ComponentCount(), 0);
  // TForm itself, and a form made with CreateNew, read none.
  auto* plain = New<TForm>(Application);
  // The CreateNew argument picks the constructor that reads no resource, so even this class can be
  // made.
  auto* bare = New<TfrmMissing>(Application, CreateNew);
  EXPECT_EQ(Screen->FormCount(), 2);
  plain->Free();
  bare->Free();
}

TEST_F(Forms, AFormVisibleInItsResourceShowsAfterOnCreate) {
  TfrmVisible* f = nullptr;
  Application->CreateForm(f);
  EXPECT_EQ(g_log, (Log{"OnCreate", "OnShow"}));
  EXPECT_TRUE(f->Visible());
  EXPECT_TRUE(win::IsWindowVisible(f->Handle()));
  EXPECT_EQ(win::GetForegroundWindow(), f->Handle());
}

TEST_F(Forms, OnShowFiresOnEveryChangeFromHiddenToVisible) {
  TfrmProbe* f = Make();
  TfrmProbe* other = Make();
  g_log.clear();
  struct Step {
    const char* what;
    void (*act)(TfrmProbe* f, TfrmProbe* other);
    Log log;
    bool visible;
  };
  // The steps build on one another. The OnShow logged when the other form comes up is that form's
  // own, as the log is shared; f stays visible behind it. The last Show only brings f forward,
  // without a second event.
  const Step steps[] = {
      {"show", [](TfrmProbe* f, TfrmProbe*) { f->Show(); }, {"OnShow"}, true},
      {"show again", [](TfrmProbe* f, TfrmProbe*) { f->Show(); }, {}, true},
      {"visible again", [](TfrmProbe* f, TfrmProbe*) { f->SetVisible(true); }, {}, true},
      {"hide", [](TfrmProbe* f, TfrmProbe*) { f->Hide(); }, {}, false},
      {"visible", [](TfrmProbe* f, TfrmProbe*) { f->SetVisible(true); }, {"OnShow"}, true},
      {"other comes up", [](TfrmProbe*, TfrmProbe* o) { o->Show(); }, {"OnShow"}, true},
      {"back to the front", [](TfrmProbe* f, TfrmProbe*) { f->Show(); }, {}, true},
  };
  for (const Step& s : steps) {
    g_log.clear();
    s.act(f, other);
    EXPECT_EQ(g_log, s.log) << s.what;
    EXPECT_EQ(f->Visible(), s.visible) << s.what;
    EXPECT_EQ(win::IsWindowVisible(f->Handle()) != 0, s.visible) << s.what;
  }
  EXPECT_EQ(win::GetForegroundWindow(), f->Handle());
}

TEST_F(Forms, VisibleCannotChangeWhileOnShowRuns) {
  TfrmProbe* f = Make();
  std::string error;
  // Takes the place of the handler bound by the resource. The error is caught inside it, so the
  // Show in progress can finish and leave the form visible.
  f->SetOnShow([&](TObject*) {
    try {
      f->Hide();
    } catch (const EInvalidOperation& e) {
      error = e.Message();
    }
  });
  f->Show();
  EXPECT_EQ(error, "Cannot change Visible in OnShow or OnHide");
  EXPECT_TRUE(f->Visible());
}

TEST_F(Forms, TheCloseActionDecidesWhatCloseDoes) {
  // Without this one, the first form of the loop would be the main form, and closing it would end
  // the program; the last line checks that this did not happen.
  Make();  // the main form
  struct Case {
    TCloseAction action;
    bool visible, iconic, freed;
  };
  const Case cases[] = {
      {caHide, false, false, false},
      {caNone, true, false, false},
      {caMinimize, true, true, false},
      {caFree, false, false, true},
  };
  for (const Case& c : cases) {
    TfrmProbe* f = Make();
    f->Show();
    g_closeAction = c.action;
    g_log.clear();
    // Fetched before the close because with caFree the form object is gone later, while the handle
    // can still be asked about.
    const HWND h = f->Handle();
    // The close box closes it the same way.
    win::SendMessageA(h, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
    // Even for caFree only OnClose is logged so far: the form is destroyed later, when messages
    // are processed, not inside its own close handling.
    EXPECT_EQ(g_log, Log{"OnClose"}) << c.action;
    win::driver::ProcessMessages();
    EXPECT_EQ(win::IsWindow(h) == 0, c.freed) << c.action;
    if (c.freed) {
      EXPECT_EQ(g_log, (Log{"OnClose", "OnDestroy"}));
      // The pointer f no longer refers to a live form, so the checks and the Free below must be
      // skipped.
      continue;
    }
    EXPECT_EQ(f->Visible(), c.visible) << c.action;
    EXPECT_EQ(win::IsWindowVisible(h) != 0, c.visible) << c.action;
    EXPECT_EQ(win::IsIconic(h) != 0, c.iconic) << c.action;
    f->Free();
  }
  EXPECT_FALSE(Application->Terminated());
}

TEST_F(Forms, ClosingTheMainFormEndsTheLoop) {
  TfrmProbe* main = Make();
  main->Show();
  g_closeAction = caNone;  // it refuses
  main->Close();
  // The end of the program takes effect through the message queue, so messages are processed
  // before asking, here to show that a refused close queued nothing.
  Application->ProcessMessages();
  EXPECT_FALSE(Application->Terminated());
  g_closeAction = caHide;
  g_log.clear();
  main->Close();
  EXPECT_EQ(g_log, Log{"OnClose"});
  EXPECT_TRUE(main->Visible());  // it stays until the program ends
  Application->ProcessMessages();
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(Forms, ScreenCenterPlacesTheFormTheFirstTimeItShows) {
  TfrmProbe* f = Make();
  // Taken before the form shows, since the outer size comes from the client size plus the frame.
  // At 175 by 105 the centre is (1024 - 175) / 2 = 424 and (768 - 105) / 2 = 331, in place of the
  // resource's 10 and 20.
  const Integer w = f->Width(), h = f->Height();
  f->Show();
  EXPECT_EQ(f->Left(), (1024 - w) / 2);
  EXPECT_EQ(f->Top(), (768 - h) / 2);
  win::RECT r{};
  win::GetWindowRect(f->Handle(), &r);
  EXPECT_EQ(r.left, f->Left());
  EXPECT_EQ(r.top, f->Top());
  // The user moves it; hidden and shown again, it stays where it was put.
  win::driver::MoveSizeWindow(f->Handle(), {5, 6, 5 + w, 6 + h});
  EXPECT_EQ(f->Left(), 5);
  f->Hide();
  f->Show();
  EXPECT_EQ(f->Left(), 5);
  EXPECT_EQ(f->Top(), 6);
}

TEST_F(Forms, BorderStyleAndIconsGiveTheWindowsFrame) {
  using namespace win;
  struct Case {
    TFormBorderStyle style;
    TBorderIcons icons;
    DWORD want, wantNot, exWant;
  };
  const TBorderIcons all{biSystemMenu, biMinimize, biMaximize};
  // A case names the style bits that must be set, those that must be clear, and the extended bits
  // wanted. Minimize without a system menu gives neither, and a dialog shows no minimize or
  // maximize box even when all icons are asked for.
  const Case cases[] = {
      {bsSizeable, all, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_POPUP, 0},
      {bsSingle, {biSystemMenu, biMinimize}, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_THICKFRAME | WS_MAXIMIZEBOX, 0},
      {bsSingle, {biMinimize}, WS_CAPTION, WS_SYSMENU | WS_MINIMIZEBOX, 0},
      {bsDialog, all, WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME,
       WS_EX_DLGMODALFRAME},
      {bsToolWindow, all, WS_CAPTION | WS_SYSMENU, WS_MINIMIZEBOX, WS_EX_TOOLWINDOW},
      {bsNone, all, WS_POPUP, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0},
  };
  for (const Case& c : cases) {
    auto* f = New<TForm>(Application);
    f->SetBorderStyle(c.style);
    f->SetBorderIcons(c.icons);
    f->SetClientWidth(200);
    f->SetClientHeight(100);
    const HWND h = f->Handle();
    // Compared with the full mask, not with zero, because WS_CAPTION is made of two bits and one
    // of them alone is not a caption.
    EXPECT_EQ(StyleOf(h) & c.want, c.want) << c.style;
    EXPECT_EQ(StyleOf(h) & c.wantNot, 0u) << c.style;
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_EXSTYLE)) & c.exWant, c.exWant) << c.style;
    RECT r{};
    GetClientRect(h, &r);
    EXPECT_EQ(r, (RECT{0, 0, 200, 100})) << c.style;
    f->Free();
  }
  // A live window takes a new frame and keeps its client area's place.
  auto* f = New<TForm>(Application);
  f->Show();
  f->SetBorderStyle(bsDialog);
  // The handle is asked for again after the change, as a new frame may mean a new window. It must
  // still be visible.
  EXPECT_NE(StyleOf(f->Handle()) & WS_VISIBLE, 0u);
  EXPECT_EQ(StyleOf(f->Handle()) & WS_THICKFRAME, 0u);
}

TEST_F(Forms, ShowModalRunsUntilAButtonOrTheCloseBoxGivesAResult) {
  TfrmProbe* main = Make();
  main->Show();
  struct Case {
    const char* what;
    void (*answer)(TfrmProbe* dlg);
    TModalResult result;
    Log log;
  };
  // The key cases log the edit first because it has the focus; the button gets the key only after
  // that. The close box gives mrCancel without any button.
  const Case cases[] = {
      {"Enter in the edit", [](TfrmProbe*) { win::driver::PressKey(win::VK_RETURN); }, mrOk,
       {"edtKey key 13", "btnOK click", "OnClose"}},
      {"Escape", [](TfrmProbe*) { win::driver::PressKey(win::VK_ESCAPE); }, mrCancel,
       {"edtKey key 27", "btnCancel click", "OnClose"}},
      {"the close box",
       [](TfrmProbe* dlg) { win::SendMessageA(dlg->Handle(), win::WM_SYSCOMMAND, win::SC_CLOSE, 0); }, mrCancel,
       {"OnClose"}},
      {"a click on OK", [](TfrmProbe* dlg) { win::driver::ClickWindow(dlg->btnOK->Handle()); }, mrOk,
       {"btnOK click", "OnClose"}},
  };
  for (const Case& c : cases) {
    TfrmProbe* dlg = Make();
    bool mainDisabled = false;
    HWND focus = 0;
    // Queued before ShowModal, which does not return until there is an answer. Clearing the log
    // inside drops the creation and show events, so the case starts with its own action. The
    // captured locals are still alive because ShowModal runs within this pass.
    win::driver::Then([&] {
      mainDisabled = !win::IsWindowEnabled(main->Handle());
      focus = win::GetFocus();
      g_log.clear();
      c.answer(dlg);
    });
    const TModalResult r = dlg->ShowModal();
    EXPECT_EQ(r, c.result) << c.what;
    EXPECT_EQ(g_log, c.log) << c.what;
    EXPECT_TRUE(mainDisabled) << c.what;
    EXPECT_EQ(focus, dlg->edtKey->Handle()) << c.what;  // the first in tab order
    // The close action is caHide, so the dialog is only hidden, and the object stays valid until
    // it is freed at the end of the pass.
    EXPECT_FALSE(dlg->Visible()) << c.what;
    EXPECT_TRUE(win::IsWindowEnabled(main->Handle())) << c.what;
    // Enabling the main form again is not enough: it must also be the active window once the
    // dialog is gone.
    EXPECT_EQ(win::GetActiveWindow(), main->Handle()) << c.what;
    EXPECT_EQ(win::driver::ScriptLeft(), 0u) << c.what;
    dlg->Free();
  }
  main->Show();
  try {
    // The form is already showing, so it is refused before any modal loop starts; no answer is
    // queued for it.
    main->ShowModal();
    ADD_FAILURE() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Cannot make a visible window modal");
  }
}

// A hidden host window that counts WM_HOTKEY through its message table.
class THotHost : public TWinControl {
  KB_CLASS(THotHost, TWinControl)
 public:
  using TWinControl::TWinControl;
  std::vector<win::LPARAM> keys;
  void WMHotKey(TMessage& m) { keys.push_back(m.LParam); }
};
// Binds the message number to the method in the class's message table.
void DeclareHotHost(TMetaClass& meta) { Messages<THotHost>(meta).On(win::WM_HOTKEY, &THotHost::WMHotKey); }
KB_IMPLEMENT_CLASS(THotHost, DeclareHotHost)

TEST_F(Forms, AHotKeyReachesItsHostWhileAModalFormRuns) {
  TfrmProbe* main = Make();
  auto* host = new THotHost(main);
  // Hidden before it gets its parent, so its window never shows. Its owner, the main form, frees
  // it.
  host->SetVisible(false);
  host->SetParent(main);
  // Another program holds Ctrl+F9: ours is refused; Shift+F9 is free.
  const auto other = win::driver::StartProgram("holder.exe");
  ASSERT_TRUE(win::driver::HoldHotKey(other.tid, win::MOD_CONTROL, win::VK_F9));
  EXPECT_FALSE(win::RegisterHotKey(host->Handle(), 1, win::MOD_CONTROL, win::VK_F9));
  ASSERT_TRUE(win::RegisterHotKey(host->Handle(), 2, win::MOD_SHIFT, win::VK_F9));
  EXPECT_FALSE(win::IsWindowVisible(host->Handle()));

  TfrmProbe* dlg = Make();
  // The key press waits in the script until the modal loop runs, so the message has to be
  // delivered by that loop. The step after it checks the delivery and then sets the result that
  // ends ShowModal.
  win::driver::ThenPress(win::VK_F9, win::MOD_SHIFT);
  win::driver::Then([&] {
    // The low word holds the modifiers and the high word the key: Shift is 4 and F9 is 120, which
    // gives 0x00780004.
    EXPECT_EQ(host->keys, std::vector<win::LPARAM>{win::MAKELPARAM(win::MOD_SHIFT, win::VK_F9)});
    dlg->SetModalResult(mrOk);
  });
  g_log.clear();
  EXPECT_EQ(dlg->ShowModal(), mrOk);
  EXPECT_EQ(host->keys.size(), 1u);
  // The combination never reached the focused edit (its Shift key did).
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "edtKey key 120"), 0);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "edtKey key 16"), 1);
}

TEST_F(Forms, TabMovesTheFocusInTabOrderAndActivationGivesItBack) {
  TfrmProbe* f = Make();
  f->Show();
  EXPECT_EQ(win::GetFocus(), f->edtKey->Handle());
  const struct {
    win::UINT mods;
    TWinControl* to;
  } steps[] = {
      {0, f->btnOK},
      {0, f->btnCancel},
      {0, f->edtKey},  // round again
      {win::MOD_SHIFT, f->btnCancel},
  };
  // Each step starts from the control where the one before ended: OK, Cancel, round to the edit,
  // then back to Cancel with Shift.
  for (const auto& s : steps) {
    win::driver::PressKey(win::VK_TAB, s.mods);
    win::driver::ProcessMessages();
    EXPECT_EQ(win::GetFocus(), s.to->Handle());
  }
  // A disabled control is passed over.
  f->edtKey->SetEnabled(false);
  // From Cancel the next stop would be the edit; as that is disabled, the focus goes on to OK.
  win::driver::PressKey(win::VK_TAB);
  win::driver::ProcessMessages();
  EXPECT_EQ(win::GetFocus(), f->btnOK->Handle());
  // Another window comes and goes: the form's active control has the focus again.
  TfrmProbe* other = Make();
  other->Show();
  EXPECT_NE(win::GetFocus(), f->btnOK->Handle());
  f->Show();
  EXPECT_EQ(win::GetFocus(), f->btnOK->Handle());
  EXPECT_EQ(f->ActiveControl(), f->btnOK);
  // Moving by Tab skips a disabled control silently, but asking for the focus outright is an
  // error.
  EXPECT_THROW(f->edtKey->SetFocus(), EInvalidOperation);
}

TEST_F(Forms, KeyPreviewLetsTheFormSeeKeysFirst) {
  TfrmProbe* f = Make();
  f->Show();
  f->swallow = 'A';
  struct Case {
    bool preview;
    win::UINT key;
    Log log;
  };
  // Key B passes through both handlers. Key A stops at the form, which swallows it. Without
  // preview the form's handler is not asked, so A reaches the edit although it is still the key to
  // swallow.
  const Case cases[] = {
      {true, 'B', {"form key 66", "edtKey key 66"}},
      {true, 'A', {"form key 65"}},
      {false, 'A', {"edtKey key 65"}},
  };
  for (const Case& c : cases) {
    f->SetKeyPreview(c.preview);
    g_log.clear();
    win::driver::PressKey(c.key);
    win::driver::ProcessMessages();
    EXPECT_EQ(g_log, c.log);
  }
}

TEST_F(Forms, AnotherProgramSeesTheFormsWindowComeAndGo) {
  kbtest::MessageLog log;
  const auto other = win::driver::StartProgram("spy.exe");
  // The hook covers the whole range of events and is set as the other program, so the log also
  // shows events nobody expected.
  win::driver::RunAs(other.tid, [&] { win::SetWinEventHook(win::EVENT_MIN, win::EVENT_MAX, 0, log.Hook(), 0, 0, 0); });
  // Made first so that f is not the main form; closing f then hides it and leaves the program
  // running.
  TfrmProbe* main = Make();
  TfrmProbe* f = Make();
  const HWND h = f->Handle();
  // The events wait for messages to be processed, so this comes before each check of the log.
  win::driver::ProcessMessages();
  constexpr Expected made[] = {{win::EVENT_OBJECT_CREATE, kEvent}};
  log.Check(h, made, "made", true);

  f->Show();
  win::driver::ProcessMessages();
  constexpr Expected shown[] = {{win::EVENT_OBJECT_SHOW, kEvent}, {win::EVENT_SYSTEM_FOREGROUND, kEvent}};
  log.Check(h, shown, "shown", true);

  f->Close();
  win::driver::ProcessMessages();
  // A close with caHide hides the window but does not destroy it; the destroy event comes only
  // with Free below.
  constexpr Expected closed[] = {{win::EVENT_OBJECT_HIDE, kEvent}};
  log.Check(h, closed, "closed", true);
  EXPECT_NE(win::GetForegroundWindow(), h);

  f->Free();
  win::driver::ProcessMessages();
  constexpr Expected gone[] = {{win::EVENT_OBJECT_DESTROY, kEvent}};
  log.Check(h, gone, "freed", true);
  (void)main;
}

TEST_F(Forms, AnExceptionInOnCreateIsReportedAndTheFormIsStillMade) {
  Application->SetTitle("Probe App");
  g_throwOnCreate = true;
  kbtest::BoxContents box;
  // The box opens inside CreateForm, so its answer is scripted beforehand. The step reads the box
  // while it is up and only then queues the click that dismisses it.
  win::driver::Then([&] {
    box = kbtest::ReadBox(win::GetForegroundWindow());
    win::driver::ThenClick(win::IDOK);
  });
  TfrmProbe* f = nullptr;
  Application->CreateForm(f);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(g_log, Log{"OnCreate"});
  EXPECT_EQ(box.caption, "Probe App");
  // The report adds a full stop to the exception's message.
  EXPECT_EQ(box.text, "'x' is not a valid integer value.");
  EXPECT_TRUE(box.icon);
  EXPECT_EQ(box.buttons, std::vector<int>{win::IDOK});
  // The failed handler does not cost the form its place as main form.
  EXPECT_EQ(Application->MainForm(), f);
  EXPECT_EQ(win::driver::ScriptLeft(), 0u);
}

TEST_F(Forms, AFormIsWrittenWithItsControlsUnderTheirParentsThenItsComponents) {
  TfrmProbe* f = Make();
  auto* box = new TProbeEdit(f);
  box->SetName("pnlBox");
  box->SetBounds(1, 2, 30, 40);
  box->SetParent(f);
  auto* inner = new TProbeButton(f);
  inner->SetName("btnInner");
  // The form owns this button but the box is its parent, and the written text nests it by parent.
  inner->SetParent(box);
  inner->Font()->SetName("Courier New");  // its own font is written, the others follow the form
  auto* thing = new TComponent(f);
  thing->SetName("cmpThing");
  // It sits on the form but belongs to the application, so it must be missing from the written
  // text.
  auto* stranger = new TProbeButton(Application);  // owned elsewhere: not the form's to write
  stranger->SetName("btnStranger");
  stranger->SetParent(f);

  TMemoryStream bin, text;
  {
    // The block destroys the writer before the stream is read, so what its buffer still holds is
    // written out first.
    TWriter w(&bin, 4096);
    w.WriteRootComponent(f);
  }
  // Writing left the position at the end; the conversion reads from the current position.
  bin.SetPosition(0);
  ObjectBinaryToText(&bin, &text);
  const std::string written(reinterpret_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
  // Inherited properties come before the form's own, not in the order of the resource. Left and
  // Top are still 10 and 20 because the form was never shown and so never centred. Tab orders
  // count within each parent: the box is 3 on the form, the button inside it 0.
  EXPECT_EQ(written, kbtest::Crlf(R"(object frmProbe: TfrmProbe
  Left = 10
  Top = 20
  Width = 175
  Height = 105
  Caption = 'Probe'
  Color = clBtnFace
  Font.Charset = RUSSIAN_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = [fsBold]
  OnKeyDown = FormKeyDown
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  ClientHeight = 80
  ClientWidth = 169
  Position = poScreenCenter
  OnClose = FormClose
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnShow = FormShow
  object btnCancel: TProbeButton
    Left = 88
    Top = 48
    Width = 75
    Height = 25
    Caption = 'Cancel'
    TabOrder = 2
    TabStop = True
    Cancel = True
    ModalResult = 2
  end
  object btnOK: TProbeButton
    Left = 8
    Top = 48
    Width = 75
    Height = 25
    Caption = 'OK'
    TabOrder = 1
    TabStop = True
    Default = True
    ModalResult = 1
  end
  object edtKey: TProbeEdit
    Left = 8
    Top = 8
    Width = 153
    Height = 21
    TabOrder = 0
    TabStop = True
  end
  object pnlBox: TProbeEdit
    Left = 1
    Top = 2
    Width = 30
    Height = 40
    TabOrder = 3
    TabStop = True
    object btnInner: TProbeButton
      Left = 0
      Top = 0
      Width = 0
      Height = 0
      Font.Charset = RUSSIAN_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
      ParentFont = False
      TabOrder = 0
      TabStop = True
    end
  end
  object cmpThing: TComponent
  end
end
)"));
}

}  // namespace
