// The common file dialogs (GetOpenFileNameA, GetSaveFileNameA).
#include "win/commdlg.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "win/controls.h"
#include "win/dialog.h"
#include "win/error.h"
#include "win/geometry.h"
#include "win/keyboard.h"
#include "win/metrics.h"
#include "win/msgbox.h"
#include "win/path.h"
#include "win/session.h"
#include "win/window.h"

namespace win {

namespace {

struct CommDlgState : session::Service {
  DWORD lastError = 0;  // what the last file dialog that failed left for CommDlgExtendedError
};

// The description of filter pair index (1-based; the first for one out of range).
std::string FilterDescription(const char* filter, DWORD index) {
  std::vector<std::string> descriptions;
  for (const char* p = filter; p && *p;) {
    descriptions.emplace_back(p);
    p += std::strlen(p) + 1;
    if (!*p) break;
    p += std::strlen(p) + 1;
  }
  if (descriptions.empty()) return "";
  if (index == 0 || index > descriptions.size()) index = 1;
  return descriptions[index - 1];
}

// Where the last element of a path starts.
size_t NameStart(const std::string& path) {
  const size_t slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? 0 : slash + 1;
}

bool Exists(const std::string& path, bool folder) {
  const std::optional<std::string> host = HostPathA(path);
  struct stat st {};
  if (!host || stat(host->c_str(), &st) != 0) return false;
  return folder ? S_ISDIR(st.st_mode) : !S_ISDIR(st.st_mode);
}

bool Relative(const std::string& path) {
  if (path.empty()) return true;
  if (path[0] == '\\' || path[0] == '/') return false;
  return !(path.size() >= 2 && path[1] == ':');
}

std::string TextOf(HWND hwnd) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The name the user typed, completed and checked; empty when the dialog stays.
std::string Accept(HWND dialog, const OPENFILENAMEA& ofn, bool save) {
  std::string name = TextOf(GetDlgItem(dialog, kFileNameId));
  if (name.empty()) {
    MessageBeep(MB_ICONWARNING);
    return "";
  }
  const char* caption = ofn.lpstrTitle ? ofn.lpstrTitle : (save ? "Save As" : "Open");
  if (ofn.lpstrDefExt && *ofn.lpstrDefExt && name.find('.', NameStart(name)) == std::string::npos)
    name += std::string(".") + ofn.lpstrDefExt;
  if (Relative(name) && ofn.lpstrInitialDir && *ofn.lpstrInitialDir) {
    std::string dir = ofn.lpstrInitialDir;
    if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
    name = dir + name;
  }
  const size_t start = NameStart(name);
  if ((ofn.Flags & OFN_PATHMUSTEXIST) && start > 0 && !Exists(name.substr(0, start), true)) {
    MessageBoxA(dialog, (name + "\nPath does not exist.\nCheck the path and try again.").c_str(), caption,
                MB_OK | MB_ICONWARNING);
    return "";
  }
  if ((ofn.Flags & OFN_FILEMUSTEXIST) && !Exists(name, false)) {
    MessageBoxA(dialog, (name + "\nFile not found.\nCheck the file name and try again.").c_str(), caption,
                MB_OK | MB_ICONWARNING);
    return "";
  }
  if (save && (ofn.Flags & OFN_OVERWRITEPROMPT) && Exists(name, false) &&
      MessageBoxA(dialog, (name + " already exists.\nDo you want to replace it?").c_str(), caption,
                  MB_YESNO | MB_ICONWARNING) != IDYES)
    return "";
  return name;
}

BOOL RunFileDialog(OPENFILENAMEA* ofn, bool save) {
  CommDlgState& state = session::Get<CommDlgState>();
  state.lastError = 0;
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAMEA)) {
    state.lastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (session::Fails(save ? "GetSaveFileNameA" : "GetOpenFileNameA")) return FALSE;
  const HWND owner = ofn->hwndOwner && IsWindow(ofn->hwndOwner) ? ofn->hwndOwner : 0;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPSIBLINGS;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
  constexpr int clientW = 360, clientH = 110;
  RECT r{0, 0, clientW, clientH};
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  const int w = r.right - r.left, h = r.bottom - r.top;
  OffsetRect(&r, (GetSystemMetrics(SM_CXSCREEN) - w) / 2 - r.left, (GetSystemMetrics(SM_CYSCREEN) - h) / 2 - r.top);

  std::string chosen;
  const OPENFILENAMEA& info = *ofn;
  const char* caption = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open");
  const HWND dialog = CreateDialogWindow(exStyle, caption, style, r, owner,
                                         [&chosen, &info, save](HWND hwnd, UINT m, WPARAM wParam, LPARAM) -> LRESULT {
                                           if (m != WM_COMMAND) return 0;
                                           const int id = LOWORD(static_cast<DWORD>(wParam));
                                           if (id == IDCANCEL) {
                                             EndDialog(hwnd, IDCANCEL);
                                           } else if (id == IDOK) {
                                             chosen = Accept(hwnd, info, save);
                                             if (!chosen.empty()) EndDialog(hwnd, IDOK);
                                           }
                                           return TRUE;
                                         });
  if (!dialog) return FALSE;
  CreateWindowExA(0, "Static", "File name:", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 12, 14, 80, 16, dialog,
                  static_cast<HMENU>(0x0442), 0, nullptr);
  const HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", ofn->lpstrFile ? ofn->lpstrFile : "",
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 96, 10, clientW - 108, 22,
                                    dialog, static_cast<HMENU>(kFileNameId), 0, nullptr);
  CreateWindowExA(0, "Static", "Files of type:", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 12, 44, 80, 16,
                  dialog, static_cast<HMENU>(0x0443), 0, nullptr);
  CreateWindowExA(0, "Static", FilterDescription(ofn->lpstrFilter, ofn->nFilterIndex).c_str(),
                  WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 96, 44, clientW - 108, 16, dialog,
                  static_cast<HMENU>(kFileTypeId), 0, nullptr);
  CreateWindowExA(0, "Button", save ? "Save" : "Open", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON,
                  clientW - 2 * 75 - 12 - 6, clientH - 23 - 10, 75, 23, dialog, static_cast<HMENU>(IDOK), 0, nullptr);
  CreateWindowExA(0, "Button", "Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, clientW - 75 - 12,
                  clientH - 23 - 10, 75, 23, dialog, static_cast<HMENU>(IDCANCEL), 0, nullptr);
  SendMessageA(dialog, DM_SETDEFID, IDOK, 0);
  SetFocus(edit);
  const LRESULT result = RunModalDialog(dialog, owner);
  if (result != IDOK || chosen.empty()) return FALSE;
  if (!ofn->lpstrFile || chosen.size() + 1 > ofn->nMaxFile) {
    state.lastError = FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  std::memcpy(ofn->lpstrFile, chosen.c_str(), chosen.size() + 1);
  const size_t start = NameStart(chosen);
  const size_t dot = chosen.find_last_of('.');
  ofn->nFileOffset = static_cast<WORD>(start);
  ofn->nFileExtension = static_cast<WORD>(dot != std::string::npos && dot >= start ? dot + 1 : 0);
  return TRUE;
}

}  // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn) { return RunFileDialog(ofn, false); }
BOOL GetSaveFileNameA(OPENFILENAMEA* ofn) { return RunFileDialog(ofn, true); }
DWORD CommDlgExtendedError() { return session::Get<CommDlgState>().lastError; }

}  // namespace win
