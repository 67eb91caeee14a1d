/*
 * Shows the system's message, file and colour dialogs for the program. MessageDlg translates its
 * button set and message kind into message box flags, and both message functions end in Show,
 * which goes through Application when it exists. The file and colour dialogs fill the system's
 * structure in a callback run by TaskModal, which disables the program's windows first and enables
 * them again afterwards. FileName and Color change only after the system call reports success.
 */
#include "vcl/Dialogs.h"

#include <algorithm>
#include <vector>

#include "vcl/Application.h"
#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "win/activation.h"
#include "win/commdlg.h"
#include "win/msgbox.h"
#include "win/window.h"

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
  // The sets must be equal, not merely overlap: {mbYes, mbCancel} matches no row and gives false,
  // as does the empty set.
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
  // Help is taken out for the lookup because no row has it, then comes back as a flag: {mbYes,
  // mbNo, mbHelp} ends as MB_YESNO | MB_HELP.
  if (!BoxType(buttons - TMsgDlgButtons{mbHelp}, flags))
    throw EInvalidOperation("A message box cannot show the buttons " + SetToString(buttons));
  if (buttons.Contains(mbHelp)) flags |= win::MB_HELP;
  // Indexed by TMsgDlgType, so the rows must keep the enum's order. The null caption in the
  // mtCustom row selects the application's title.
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

// --- The common dialogs. ---

namespace {

// Runs a session dialog owned by the application's window, the program's
// other windows disabled meanwhile; the active window is active again after.
template <class Run>
bool TaskModal(Run run) {
  const win::HWND active = win::GetActiveWindow();
  const win::HWND owner = Application ? Application->Handle() : active;
  const std::vector<win::HWND> disabled = DisableTaskWindows(0);
  auto restore = [&] {
    // Windows are enabled before one is activated; the old active window may have been destroyed
    // while the dialog ran, hence IsWindow.
    EnableTaskWindows(disabled);
    if (active && win::IsWindow(active)) win::SetActiveWindow(active);
  };
  bool result = false;
  try {
    result = run(owner);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return result;
}

}  // namespace

bool TOpenDialog::Execute() { return Run(false); }

bool TSaveDialog::Execute() { return Run(true); }

bool TOpenDialog::Run(bool save) {
  std::string filter = filter_;
  for (char& c : filter)
    if (c == '|') c = '\0';
  // The system expects null-terminated strings closed by an empty one. "Text|*.txt" becomes
  // "Text", null, "*.txt", null, null: the first added null ends the mask, the second the list.
  filter.append(2, '\0');
  // The dialog reads the initial name from this buffer and writes the choice into it, so it is
  // never shorter than 4096 characters; the zero fill terminates the initial name.
  std::vector<char> file(std::max<size_t>(fileName_.size() + 1, 4096), '\0');
  std::copy(fileName_.begin(), fileName_.end(), file.begin());
  win::DWORD flags = 0;
  // An option without a row here adds no flag.
  static constexpr struct {
    TOpenOption option;
    win::DWORD flag;
  } kFlags[] = {{ofReadOnly, win::OFN_READONLY},          {ofOverwritePrompt, win::OFN_OVERWRITEPROMPT},
                {ofHideReadOnly, win::OFN_HIDEREADONLY},  {ofNoChangeDir, win::OFN_NOCHANGEDIR},
                {ofPathMustExist, win::OFN_PATHMUSTEXIST}, {ofFileMustExist, win::OFN_FILEMUSTEXIST},
                {ofEnableSizing, win::OFN_ENABLESIZING}};
  for (const auto& f : kFlags)
    if (options_.Contains(f.option)) flags |= f.flag;
  return TaskModal([&](win::HWND owner) {
    win::OPENFILENAMEA ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter_.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<win::DWORD>(filterIndex_ > 0 ? filterIndex_ : 1);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<win::DWORD>(file.size());
    ofn.lpstrInitialDir = initialDir_.empty() ? nullptr : initialDir_.c_str();
    ofn.lpstrTitle = title_.empty() ? nullptr : title_.c_str();
    ofn.Flags = flags;
    ofn.lpstrDefExt = defaultExt_.empty() ? nullptr : defaultExt_.c_str();
    if (!(save ? win::GetSaveFileNameA(&ofn) : win::GetOpenFileNameA(&ofn))) return false;
    fileName_ = file.data();
    return true;
  });
}

bool TColorDialog::Execute() {
  return TaskModal([&](win::HWND owner) {
    win::CHOOSECOLORA cc;
    cc.hwndOwner = owner;
    // A TColor can name a system colour, which the dialog does not understand, so it is resolved
    // to RGB first. After OK the property holds the plain RGB value; on cancel it keeps what it
    // had.
    cc.rgbResult = static_cast<win::COLORREF>(ColorToRGB(color_));
    cc.Flags = win::CC_RGBINIT;
    if (!win::ChooseColorA(&cc)) return false;
    color_ = static_cast<TColor>(cc.rgbResult);
    return true;
  });
}

namespace {

void DeclareOpenDialog(TMetaClass& meta) {
  using T = TOpenDialog;
  // The Default values repeat the field initialisers in the class, so change both together.
  Publish<T>(meta)
      .Property("DefaultExt", &T::DefaultExt, &T::SetDefaultExt)
      .Property("FileName", &T::FileName, &T::SetFileName)
      .Property("Filter", &T::Filter, &T::SetFilter)
      .Property("FilterIndex", &T::FilterIndex, &T::SetFilterIndex).Default(1)
      .Property("InitialDir", &T::InitialDir, &T::SetInitialDir)
      .Property("Options", &T::Options, &T::SetOptions).Default(TOpenOptions{ofHideReadOnly, ofEnableSizing})
      .Property("Title", &T::Title, &T::SetTitle);
}

void DeclareColorDialog(TMetaClass& meta) {
  using T = TColorDialog;
  Publish<T>(meta).Property("Color", &T::Color, &T::SetColor).Default(clBlack).Idents(ColorIdents());
}

}  // namespace

KB_IMPLEMENT_CLASS(TOpenDialog, DeclareOpenDialog)
KB_IMPLEMENT_CLASS(TSaveDialog, nullptr)
KB_IMPLEMENT_CLASS(TColorDialog, DeclareColorDialog)

}  // namespace vcl
