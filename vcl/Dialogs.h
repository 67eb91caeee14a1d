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
//
// The common dialogs TOpenDialog, TSaveDialog and TColorDialog: components
// whose Execute runs the session's dialog modally (the program's other
// windows disabled meanwhile) and answers whether the user confirmed it;
// only then do FileName or Color take the choice.
#pragma once
#include <string_view>

#include "vcl/Component.h"
#include "vcl/Graphics.h"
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

enum TOpenOption {
  ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
  ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
  ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
  ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};
using TOpenOptions = TSet<TOpenOption>;

template <>
struct EnumInfo<TOpenOption> {
  static constexpr std::string_view name = "TOpenOption";
  static constexpr std::string_view names[] = {
      "ofReadOnly",         "ofOverwritePrompt",   "ofHideReadOnly",        "ofNoChangeDir",   "ofShowHelp",
      "ofNoValidate",       "ofAllowMultiSelect",  "ofExtensionDifferent",  "ofPathMustExist", "ofFileMustExist",
      "ofCreatePrompt",     "ofShareAware",        "ofNoReadOnlyReturn",    "ofNoTestFileCreate",
      "ofNoNetworkButton",  "ofNoLongNames",       "ofOldStyleDialog",      "ofNoDereferenceLinks",
      "ofEnableIncludeNotify", "ofEnableSizing",   "ofDontAddToRecent",     "ofForceShowHidden"};
};

// The file-open dialog. Filter is pairs of a description and its masks,
// all separated by "|" ("Text files (*.txt)|*.txt|Any files (*.*)|*.*").
class TOpenDialog : public TComponent {
  KB_CLASS(TOpenDialog, TComponent)

 public:
  explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}

  const String& FileName() const { return fileName_; }
  void SetFileName(const String& value) { fileName_ = value; }
  const String& Filter() const { return filter_; }
  void SetFilter(const String& value) { filter_ = value; }
  Integer FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(Integer value) { filterIndex_ = value; }
  const String& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const String& value) { defaultExt_ = value; }
  const String& InitialDir() const { return initialDir_; }
  void SetInitialDir(const String& value) { initialDir_ = value; }
  const String& Title() const { return title_; }
  void SetTitle(const String& value) { title_ = value; }
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions value) { options_ = value; }

  // Shows the dialog with FileName in it; true, with FileName the choice,
  // when the user confirmed it.
  virtual bool Execute();

 protected:
  // Runs the session's dialog of this kind.
  bool Run(bool save);

 private:
  String fileName_;
  String filter_;
  Integer filterIndex_ = 1;
  String defaultExt_;
  String initialDir_;
  String title_;
  TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
};

// The file-save dialog: as the open dialog, with the save dialog's checks.
class TSaveDialog : public TOpenDialog {
  KB_CLASS(TSaveDialog, TOpenDialog)

 public:
  explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}

  bool Execute() override;
};

// The colour dialog: it starts at Color; on OK Color is the colour chosen.
class TColorDialog : public TComponent {
  KB_CLASS(TColorDialog, TComponent)

 public:
  explicit TColorDialog(TComponent* owner) : TComponent(owner) {}

  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }

  bool Execute();

 private:
  TColor color_ = clBlack;
};

}  // namespace vcl
