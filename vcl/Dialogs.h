// The message dialogs: MessageDlg and ShowMessage.
//
// Both show the session's message box, through the application when there
// is one (its window owns the box; the program's other windows are
// disabled while it runs). MessageDlg's caption names the kind of message
// ("Warning", "Error", "Information", "Confirm"; the application's title for
// mtCustom) and its icon shows it; ShowMessage is an mtCustom box with OK.
// The buttons are those a message box can show: OK; OK, Cancel; Yes, No;
// Yes, No, Cancel; Retry, Cancel; Abort, Retry, Ignore; each with Help or
// without. Any other set raises EInvalidOperation.
#pragma once
#include <string_view>

#include "vcl/Set.h"
#include "vcl/TypInfo.h"
#include "vcl/Types.h"

namespace vcl {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

template <>
struct EnumInfo<TMsgDlgType> {
  static constexpr std::string_view name = "TMsgDlgType";
  static constexpr std::string_view names[] = {"mtWarning", "mtError", "mtInformation", "mtConfirmation",
                                               "mtCustom"};
};
template <>
struct EnumInfo<TMsgDlgBtn> {
  static constexpr std::string_view name = "TMsgDlgBtn";
  static constexpr std::string_view names[] = {"mbYes",   "mbNo",  "mbOK",      "mbCancel",   "mbAbort", "mbRetry",
                                               "mbIgnore", "mbAll", "mbNoToAll", "mbYesToAll", "mbHelp"};
};

inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// Shows msg and waits for a button; the button's modal result (mrOk, mrYes ...).
// helpCtx is kept for the platform's signature; there is no help to show.
Integer MessageDlg(const String& msg, TMsgDlgType type, TMsgDlgButtons buttons, Integer helpCtx);
// Shows msg with an OK button, captioned with the application's title.
void ShowMessage(const String& msg);

}  // namespace vcl
