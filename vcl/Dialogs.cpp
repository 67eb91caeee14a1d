#include "vcl/Dialogs.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "vcl/Application.h"
#include "vcl/Exception.h"
#include "vcl/TypInfo.h"
#include "win/activation.h"
#include "win/commdlg.h"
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
  const auto& kind = kKinds[type];
  return Show(msg, kind.caption ? String(kind.caption) : TitleOfApplication(), flags | kind.icon);
}

void ShowMessage(const String& msg) { Show(msg, TitleOfApplication(), win::MB_OK); }

// --- TOpenDialog, TSaveDialog ---

win::DWORD TOpenDialog::Flags() const {
  static constexpr win::DWORD kFlags[] = {
      win::OFN_READONLY,         win::OFN_OVERWRITEPROMPT,     win::OFN_HIDEREADONLY,
      win::OFN_NOCHANGEDIR,      win::OFN_SHOWHELP,            win::OFN_NOVALIDATE,
      win::OFN_ALLOWMULTISELECT, win::OFN_EXTENSIONDIFFERENT,  win::OFN_PATHMUSTEXIST,
      win::OFN_FILEMUSTEXIST,    win::OFN_CREATEPROMPT,        win::OFN_SHAREAWARE,
      win::OFN_NOREADONLYRETURN, win::OFN_NOTESTFILECREATE,    win::OFN_NONETWORKBUTTON,
      win::OFN_NOLONGNAMES,      0 /* the old style is the only one */, win::OFN_NODEREFERENCELINKS,
      win::OFN_ENABLEINCLUDENOTIFY, win::OFN_ENABLESIZING,     win::OFN_DONTADDTORECENT,
      win::OFN_FORCESHOWHIDDEN};
  win::DWORD flags = win::OFN_EXPLORER;
  for (size_t i = 0; i < std::size(kFlags); ++i)
    if (options_.Contains(static_cast<TOpenOption>(i))) flags |= kFlags[i];
  return flags;
}

bool TOpenDialog::Execute() {
  // "a|b|c|d" becomes "a\0b\0c\0d\0\0".
  std::string filter = filter_;
  for (char& c : filter)
    if (c == '|') c = '\0';
  filter.append(2, '\0');
  std::string file(std::max<size_t>(fileName_.size() + 1, 4096), '\0');
  file.replace(0, fileName_.size(), fileName_);
  win::OPENFILENAMEA ofn;
  win::HWND owner = win::GetActiveWindow();
  if (!owner && Application) owner = Application->Handle();
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter_.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = static_cast<win::DWORD>(std::max<Integer>(filterIndex_, 0));
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<win::DWORD>(file.size());
  ofn.lpstrInitialDir = initialDir_.empty() ? nullptr : initialDir_.c_str();
  ofn.lpstrTitle = title_.empty() ? nullptr : title_.c_str();
  ofn.Flags = Flags();
  ofn.lpstrDefExt = defaultExt_.empty() ? nullptr : defaultExt_.c_str();
  if (!Run(&ofn)) return false;
  fileName_ = file.c_str();
  return true;
}

bool TOpenDialog::Run(void* ofn) { return win::GetOpenFileNameA(static_cast<win::OPENFILENAMEA*>(ofn)) != 0; }
bool TSaveDialog::Run(void* ofn) { return win::GetSaveFileNameA(static_cast<win::OPENFILENAMEA*>(ofn)) != 0; }

namespace {

void DeclareOpenDialog(TMetaClass& meta) {
  using T = TOpenDialog;
  Publish<T>(meta)
      .Property("DefaultExt", &T::DefaultExt, &T::SetDefaultExt)
      .Property("FileName", &T::FileName, &T::SetFileName)
      .Property("Filter", &T::Filter, &T::SetFilter)
      .Property("FilterIndex", &T::FilterIndex, &T::SetFilterIndex).Default(1)
      .Property("InitialDir", &T::InitialDir, &T::SetInitialDir)
      .Property("Options", &T::Options, &T::SetOptions).Default(kDefaultOpenOptions)
      .Property("Title", &T::Title, &T::SetTitle);
}

}  // namespace

KB_IMPLEMENT_CLASS(TOpenDialog, DeclareOpenDialog)
KB_IMPLEMENT_CLASS(TSaveDialog, nullptr)

}  // namespace vcl
