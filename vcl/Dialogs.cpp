/*
 * Turns a message, a kind and a set of buttons into one message box call. MessageDlg finds the box
 * type through BoxType and takes caption and icon from a table, then, like ShowMessage, goes
 * through Show, which uses Application when it exists and otherwise calls the system's box with no
 * owner.
 */
#include "vcl/Dialogs.h"

#include "vcl/Application.h"
#include "vcl/Exception.h"
#include "win/msgbox.h"

namespace vcl {

namespace {

// The message box type that shows buttons (Help apart).
bool BoxType(TMsgDlgButtons buttons, win::UINT& type) {
  struct Layout {
    TMsgDlgButtons buttons;
    win::UINT type;
  };
  static constexpr Layout kLayouts[] = {
      {{mbOK}, win::MB_OK},
      {{mbOK, mbCancel}, win::MB_OKCANCEL},
      {{mbYes, mbNo}, win::MB_YESNO},
      {{mbYes, mbNo, mbCancel}, win::MB_YESNOCANCEL},
      {{mbRetry, mbCancel}, win::MB_RETRYCANCEL},
      {{mbAbort, mbRetry, mbIgnore}, win::MB_ABORTRETRYIGNORE},
  };
  for (const Layout& l : kLayouts)
    if (l.buttons == buttons) {
      type = l.type;
      return true;
    }
  return false;
}

Integer Show(const String& msg, const String& caption, win::UINT type) {
  if (Application) return Application->MessageBox(msg, caption, type);
  return win::MessageBoxA(0, msg.c_str(), caption.c_str(), type);
}

String TitleOfApplication() { return Application ? Application->Title() : String(); }

}  // namespace

Integer MessageDlg(const String& msg, TMsgDlgType type, TMsgDlgButtons buttons, Integer helpCtx) {
  win::UINT flags = 0;
  // The layouts leave Help out, so it is removed for the lookup and comes back as a flag: {mbOK,
  // mbHelp} is looked up as {mbOK}. Help alone leaves an empty set, which matches no layout and
  // raises.
  if (!BoxType(buttons - TMsgDlgButtons{mbHelp}, flags))
    throw EInvalidOperation("A message box cannot show the buttons " + SetToString(buttons));
  if (buttons.Contains(mbHelp)) flags |= win::MB_HELP;
  static constexpr struct {
    const char* caption;
    win::UINT icon;
  } kKinds[] = {
      {"Warning", win::MB_ICONWARNING},
      {"Error", win::MB_ICONERROR},
      {"Information", win::MB_ICONINFORMATION},
      {"Confirm", win::MB_ICONQUESTION},
      {nullptr, 0},
  };
  // The table is indexed by the enumerator's value, so its rows must keep the order of
  // TMsgDlgType.
  const auto& kind = kKinds[type];
  return Show(msg, kind.caption ? String(kind.caption) : TitleOfApplication(), flags | kind.icon);
}

void ShowMessage(const String& msg) { Show(msg, TitleOfApplication(), win::MB_OK); }

}  // namespace vcl
