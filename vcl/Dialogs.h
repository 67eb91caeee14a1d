// The message dialogs: MessageDlg and ShowMessage; the file dialogs
// TOpenDialog and TSaveDialog.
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

#include "vcl/Component.h"
#include "vcl/Set.h"
#include "vcl/TypInfo.h"
#include "vcl/Types.h"
#include "win/types.h"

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
      "ofReadOnly",         "ofOverwritePrompt",  "ofHideReadOnly",       "ofNoChangeDir",
      "ofShowHelp",         "ofNoValidate",       "ofAllowMultiSelect",   "ofExtensionDifferent",
      "ofPathMustExist",    "ofFileMustExist",    "ofCreatePrompt",       "ofShareAware",
      "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton",    "ofNoLongNames",
      "ofOldStyleDialog",   "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing",
      "ofDontAddToRecent",  "ofForceShowHidden"};
};

inline constexpr TOpenOptions kDefaultOpenOptions{ofHideReadOnly, ofEnableSizing};

// The session's open-file dialog (GetOpenFileNameA), owned by the active
// form. Filter is "description|masks|description|masks...". Execute shows
// it starting with FileName and returns true, with FileName the chosen
// file, when the user confirms; false, FileName unchanged, on Cancel.
class TOpenDialog : public TComponent {
  KB_CLASS(TOpenDialog, TComponent)

 public:
  using TComponent::TComponent;

  const String& FileName() const { return fileName_; }
  void SetFileName(const String& value) { fileName_ = value; }
  const String& Filter() const { return filter_; }
  void SetFilter(const String& value) { filter_ = value; }
  // 1-based; the pair the dialog opens with, and the one the user left chosen.
  Integer FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(Integer value) { filterIndex_ = value; }
  // Added, without its dot, to a name typed without an extension.
  const String& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const String& value) { defaultExt_ = value; }
  const String& InitialDir() const { return initialDir_; }
  void SetInitialDir(const String& value) { initialDir_ = value; }
  // The caption; empty for the dialog's own ("Open", "Save As").
  const String& Title() const { return title_; }
  void SetTitle(const String& value) { title_ = value; }
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions value) { options_ = value; }

  virtual bool Execute();

 protected:
  // The OFN_ flags of Options.
  win::DWORD Flags() const;
  // Runs the session's dialog of this kind on the filled structure.
  virtual bool Run(void* ofn);

 private:
  String fileName_;
  String filter_;
  Integer filterIndex_ = 1;
  String defaultExt_;
  String initialDir_;
  String title_;
  TOpenOptions options_ = kDefaultOpenOptions;
};

// The same with the session's save-file dialog (GetSaveFileNameA).
class TSaveDialog : public TOpenDialog {
  KB_CLASS(TSaveDialog, TOpenDialog)

 public:
  using TOpenDialog::TOpenDialog;

 protected:
  bool Run(void* ofn) override;
};

}  // namespace vcl
