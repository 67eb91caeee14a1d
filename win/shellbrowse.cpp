// The shell's folder browser (SHBrowseForFolderA).
#include <cstring>
#include <string>

#include "win/codepage.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/error.h"
#include "win/geometry.h"
#include "win/keyboard.h"
#include "win/metrics.h"
#include "win/msgbox.h"
#include "win/session.h"
#include "win/shell.h"
#include "win/shell_internal.h"
#include "win/window.h"

namespace win {

namespace {

constexpr size_t kMaxPath = 260;

// The item list of an existing file-system folder named by path; null when
// there is none.
LPITEMIDLIST FolderList(const std::string& path) {
  if (path.empty()) return nullptr;
  IShellFolder* desktop = nullptr;
  if (SHGetDesktopFolder(&desktop) != S_OK) return nullptr;
  const std::u16string wide = AnsiToWide(path);
  LPITEMIDLIST list = nullptr;
  // Asks for both bits; ParseDisplayName clears those the item lacks, so a file comes back without
  // SFGAO_FOLDER.
  ULONG attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM;
  const HRESULT hr = desktop->ParseDisplayName(0, nullptr, reinterpret_cast<const WCHAR*>(wide.c_str()), nullptr,
                                               &list, &attributes);
  desktop->Release();
  if (hr != S_OK) return nullptr;
  // A file parses successfully, so its list already exists and must be freed before answering
  // null.
  if (!(attributes & SFGAO_FOLDER)) {
    IMalloc* heap = nullptr;
    if (SHGetMalloc(&heap) == S_OK) heap->Free(list);
    return nullptr;
  }
  return list;
}

std::string TextOf(HWND hwnd) {
  // One more than a path's limit: a longer text arrives as 260 characters, not as a 259-character
  // prefix that could name some other folder.
  char buffer[kMaxPath + 1] = {};
  GetWindowTextA(hwnd, buffer, sizeof buffer);
  return buffer;
}

}  // namespace

LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (session::Fails("SHBrowseForFolderA")) return nullptr;
  const HWND owner = info->hwndOwner && IsWindow(info->hwndOwner) ? info->hwndOwner : 0;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPSIBLINGS;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
  constexpr int clientW = 320, clientH = 120;
  RECT r{0, 0, clientW, clientH};
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // AdjustWindowRectEx moved the left and top edges off zero, so they are subtracted. On a screen
  // 1024 wide with r from -3 to 323, w is 326 and the shift 352, which puts the left edge at 349.
  OffsetRect(&r, (GetSystemMetrics(SM_CXSCREEN) - w) / 2 - r.left, (GetSystemMetrics(SM_CYSCREEN) - h) / 2 - r.top);

  // The handler writes this through a reference, so it must not run after this call returns.
  LPITEMIDLIST chosen = nullptr;
  const BFFCALLBACK callback = info->lpfn;
  const LPARAM data = info->lParam;
  const HWND dialog = CreateDialogWindow(
      exStyle, "Browse for Folder", style, r, owner,
      [&chosen, callback, data](HWND hwnd, UINT m, WPARAM wParam, LPARAM lParam) -> LRESULT {
        const HWND edit = GetDlgItem(hwnd, kBrowsePathId);
        if (m == BFFM_SETSELECTIONA) {
          std::string path;
          if (wParam) {
            if (lParam) path = reinterpret_cast<const char*>(lParam);
          } else {
            char buffer[kMaxPath] = {};
            // For the desktop or a list the shell did not make, path stays empty, which clears the
            // edit.
            if (SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(lParam), buffer)) path = buffer;
          }
          SetWindowTextA(edit, path.c_str());
          if (callback) {
            // Null when path names no existing folder; the callback is told of the change all the
            // same.
            LPITEMIDLIST list = FolderList(path);
            callback(hwnd, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(list), data);
            IMalloc* heap = nullptr;
            // The list is only lent to the callback, which must not keep the pointer.
            if (list && SHGetMalloc(&heap) == S_OK) heap->Free(list);
          }
          return TRUE;
        }
        if (m != WM_COMMAND) return 0;
        const int id = LOWORD(static_cast<DWORD>(wParam));
        if (id == IDCANCEL) {
          EndDialog(hwnd, IDCANCEL);
        } else if (id == IDOK) {
          // A refused text gives null, so trying again loses no list.
          chosen = FolderList(TextOf(edit));
          if (chosen) EndDialog(hwnd, IDOK);
          else MessageBeep(MB_ICONWARNING);
        }
        return TRUE;
      });
  if (!dialog) return nullptr;
  CreateWindowExA(0, "Static", info->lpszTitle ? info->lpszTitle : "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                  12, 10, clientW - 24, 32, dialog, static_cast<HMENU>(0x3742), 0, nullptr);
  const HWND edit =
      CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 12, 46,
                      clientW - 24, 22, dialog, static_cast<HMENU>(kBrowsePathId), 0, nullptr);
  // OK spans x 152 to 227 and Cancel starts at 233, both at y 87.
  CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON,
                  clientW - 2 * 75 - 12 - 6, clientH - 23 - 10, 75, 23, dialog, static_cast<HMENU>(IDOK), 0, nullptr);
  CreateWindowExA(0, "Button", "Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, clientW - 75 - 12,
                  clientH - 23 - 10, 75, 23, dialog, static_cast<HMENU>(IDCANCEL), 0, nullptr);
  SendMessageA(dialog, DM_SETDEFID, IDOK, 0);
  // Sent once the controls exist, because the callback may answer with BFFM_SETSELECTIONA, which
  // writes to the edit.
  if (callback) callback(dialog, BFFM_INITIALIZED, 0, data);
  SetFocus(edit);
  const LRESULT result = RunModalDialog(dialog, owner);
  if (result != IDOK || !chosen) {
    // A list chosen before the dialog ended with another result still belongs to this call.
    if (chosen) {
      IMalloc* heap = nullptr;
      if (SHGetMalloc(&heap) == S_OK) heap->Free(chosen);
    }
    return nullptr;
  }
  if (info->pszDisplayName) {
    char path[kMaxPath] = {};
    SHGetPathFromIDListA(chosen, path);
    std::string name = path;
    while (name.size() > 3 && name.back() == '\\') name.pop_back();
    const size_t slash = name.find_last_of('\\');
    if (slash != std::string::npos && name.size() > 3) name = name.substr(slash + 1);
    // strncpy pads a short name with zeros up to 259 characters and adds no terminator to one that
    // long, hence the next line.
    std::strncpy(info->pszDisplayName, name.c_str(), kMaxPath - 1);
    info->pszDisplayName[kMaxPath - 1] = '\0';
  }
  return chosen;
}

}  // namespace win
