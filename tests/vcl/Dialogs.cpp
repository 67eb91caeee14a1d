// The message dialogs: the box each kind and button set gives, and the
// modal result of the button chosen.
#include "vcl/Dialogs.h"

#include <gtest/gtest.h>

#include <vector>

#include "AppTest.h"
#include "MessageLog.h"
#include "vcl/Control.h"
#include "win/activation.h"
#include "win/dialog.h"
#include "win/driver.h"
#include "win/winevent.h"

namespace {

using namespace vcl;
using kbtest::BoxContents;
using win::HWND;

class Dialogs : public kbtest::AppTest {
 protected:
  // The title serves as caption for boxes that have none of their own. The alert hook is set while
  // running as a second program, so the spy sees what an outsider would.
  void SetUp() override {
    AppTest::SetUp();
    Application->SetTitle("Demo");
    win::driver::RunAs(win::driver::StartProgram("spy.exe").tid, [&] {
      win::SetWinEventHook(win::EVENT_SYSTEM_ALERT, win::EVENT_SYSTEM_ALERT, 0, spy.Hook(), 0, 0, 0);
    });
  }
  // Answers the next box with the button id, keeping what it showed.
  void AnswerWith(int id) {
    // The box holds up its caller until it is answered, so the answer is queued first. The id is
    // captured by value because this method has returned by then, and the box is read before the
    // click closes it.
    win::driver::Then([this, id] {
      const HWND box = win::GetForegroundWindow();
      shown = kbtest::ReadBox(box);
      win::driver::ClickWindow(win::GetDlgItem(box, id));
    });
  }
  // The alert kind of the last box another program saw; 0 for none.
  win::LPARAM LastAlert() {
    // Pending messages are handled first so that waiting events reach the log. Clearing it
    // afterwards keeps one case's alert out of the next.
    win::driver::ProcessMessages();
    win::LPARAM kind = 0;
    for (const kbtest::Seen& s : spy.Entries())
      if (s.event && s.code == win::EVENT_SYSTEM_ALERT) kind = s.lParam;
    spy.Clear();
    return kind;
  }

  kbtest::MessageLog spy;
  BoxContents shown;
};

TEST_F(Dialogs, EachKindAndButtonSetGivesItsBox) {
  using namespace win;
  struct Case {
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    const char* caption;
    LONG alert;
    bool icon;
    std::vector<int> ids;
    int click;
    TModalResult result;
  };
  // The custom kind has no caption or icon of its own: it shows the application's title. Help is
  // an extra beside a complete button set.
  const Case cases[] = {
      {mtWarning, {mbYes, mbNo}, "Warning", ALERT_SYSTEM_WARNING, true, {IDYES, IDNO}, IDYES, mrYes},
      {mtError, {mbOK}, "Error", ALERT_SYSTEM_ERROR, true, {IDOK}, IDOK, mrOk},
      {mtInformation, mbOKCancel, "Information", ALERT_SYSTEM_INFORMATIONAL, true, {IDOK, IDCANCEL}, IDCANCEL,
       mrCancel},
      {mtConfirmation, mbYesNoCancel, "Confirm", ALERT_SYSTEM_QUERY, true, {IDYES, IDNO, IDCANCEL}, IDNO, mrNo},
      {mtCustom, {mbRetry, mbCancel}, "Demo", ALERT_SYSTEM_INFORMATIONAL, false, {IDRETRY, IDCANCEL}, IDRETRY,
       mrRetry},
      {mtWarning, mbAbortRetryIgnore + TMsgDlgButtons{mbHelp}, "Warning", ALERT_SYSTEM_WARNING, true,
       {IDABORT, IDRETRY, IDIGNORE, IDHELP}, IDIGNORE, mrIgnore},
  };
  for (const Case& c : cases) {
    AnswerWith(c.click);
    EXPECT_EQ(MessageDlg("Changing of some windows can be dangerous for your system.\rEnable edit anyway?", c.type,
                         c.buttons, 0),
              c.result)
        << c.caption;
    EXPECT_EQ(shown.caption, c.caption);
    // The lone carriage return in the text must come through unchanged.
    EXPECT_EQ(shown.text, "Changing of some windows can be dangerous for your system.\rEnable edit anyway?");
    EXPECT_EQ(shown.icon, c.icon) << c.caption;
    EXPECT_EQ(shown.buttons, c.ids) << c.caption;
    EXPECT_EQ(LastAlert(), c.alert) << c.caption;
  }
}

TEST_F(Dialogs, ShowMessageIsAPlainBoxWithTheTitle) {
  AnswerWith(win::IDOK);
  ShowMessage("Error reading frmMain.Foo: Property Foo does not exist");
  EXPECT_EQ(shown.caption, "Demo");
  EXPECT_EQ(shown.text, "Error reading frmMain.Foo: Property Foo does not exist");
  EXPECT_FALSE(shown.icon);
  EXPECT_EQ(shown.buttons, std::vector<int>{win::IDOK});
}

TEST_F(Dialogs, ButtonsNoBoxCanShowAreRefused) {
  // None of these matches a set a message box offers: Yes and No may not have All beside them, No
  // needs Yes, and Help cannot stand alone.
  for (TMsgDlgButtons b : {TMsgDlgButtons{}, TMsgDlgButtons{mbYes, mbNo, mbAll}, TMsgDlgButtons{mbYesToAll},
                           TMsgDlgButtons{mbNo}, TMsgDlgButtons{mbHelp}})
    EXPECT_THROW(MessageDlg("x", mtWarning, b, 0), EInvalidOperation) << SetToString(b);
  EXPECT_EQ(win::driver::ScriptLeft(), 0u);
  // No alert means the refusal came before a box was opened; no answer had been queued for one.
  EXPECT_EQ(LastAlert(), 0);
}

}  // namespace
