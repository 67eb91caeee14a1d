// The common dialogs: file names and colours.
#include "win/commdlg.h"

#include <cstring>
#include <string>

#include "win/codepage.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/error.h"
#include "win/filesearch.h"
#include "win/gdi.h"
#include "win/geometry.h"
#include "win/keyboard.h"
#include "win/metrics.h"
#include "win/msgbox.h"
#include "win/session.h"
#include "win/window.h"

namespace win {

namespace {

// Builds each common dialog as a window with child controls, runs it modally and copies the result
// into the caller's structure. The dialog procedures are lambdas that capture the calling
// function's locals by reference: OK checks the input, stores it in a local and ends the dialog,
// while refused input returns without ending it. The caller's structure is written only after the
// modal loop has answered IDOK, so a cancelled dialog changes nothing there. File names pass
// through Complete, Kind and FolderOf before they are accepted, colour parts through Part.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPSIBLINGS;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

// Reads at most 1023 characters, as the buffer also holds the closing zero; a longer text is cut.
std::string TextOf(HWND hwnd) {
  char buffer[1024] = {};
  GetWindowTextA(hwnd, buffer, sizeof buffer);
  return buffer;
}

// A dialog of the client size, centred on the screen.
HWND MakeDialog(const char* caption, int clientW, int clientH, HWND owner, DLGPROC proc) {
  // The rectangle grows outwards from the client area, so left and top become negative. The move
  // therefore subtracts them again: on a screen 1024 wide, with w 386 and left -3, the offset is
  // 319 + 3 and the window starts at 319.
  RECT r{0, 0, clientW, clientH};
  AdjustWindowRectEx(&r, kStyle, FALSE, kExStyle);
  const int w = r.right - r.left, h = r.bottom - r.top;
  OffsetRect(&r, (GetSystemMetrics(SM_CXSCREEN) - w) / 2 - r.left, (GetSystemMetrics(SM_CYSCREEN) - h) / 2 - r.top);
  return CreateDialogWindow(kExStyle, caption, kStyle, r, owner, std::move(proc));
}

void Child(HWND dialog, const char* cls, const char* text, DWORD style, DWORD exStyle, int x, int y, int w, int h,
           int id) {
  // For a child window the menu argument carries the control's id, which GetDlgItem and WM_COMMAND
  // use later.
  CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, dialog,
                  static_cast<HMENU>(id), 0, nullptr);
}

// OK and Cancel at the bottom right, OK the default.
void OkCancel(HWND dialog, int clientW, int clientH) {
  // Laid out from the right edge: with a client width of 380, OK spans 212 to 287 and Cancel
  // starts at 293, 6 pixels on.
  Child(dialog, "Button", "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, clientW - 2 * 75 - 12 - 6,
        clientH - 23 - 10, 75, 23, IDOK);
  Child(dialog, "Button", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, clientW - 75 - 12, clientH - 23 - 10, 75, 23,
        IDCANCEL);
  // The button style alone marks OK as the default; this tells the dialog which id Enter stands
  // for.
  SendMessageA(dialog, DM_SETDEFID, IDOK, 0);
}

// A drive prefix is enough, so "C:notes" also counts and never gets the initial folder put before
// it.
bool Absolute(const std::string& path) {
  return (!path.empty() && (path[0] == '\\' || path[0] == '/')) || (path.size() >= 2 && path[1] == ':');
}

// What lies at path: 0 nothing, 1 a file, 2 a folder.
int Kind(const std::string& path) {
  // A search finds no name that ends in a slash, so "C:\data\" is looked up as "C:\data". The
  // limit of 3 keeps the slash of "C:\".
  std::string p = path;
  while (p.size() > 3 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
  if (p.size() == 3 && p[1] == ':') p += '*';  // a drive's root: it exists when it can be listed
  WIN32_FIND_DATAW data{};
  const std::u16string wide = AnsiToWide(p);
  const HANDLE find = FindFirstFileW(reinterpret_cast<const WCHAR*>(wide.c_str()), &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  FindClose(find);
  // The search listed the contents of a root, so the attributes found belong to some entry in it
  // and not to the root itself.
  if (p.back() == '*') return 2;
  return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 2 : 1;
}

// "C:\data\a.txt" gives "C:\data", "\a.txt" gives "\" and a bare "a.txt" gives an empty string.
// "C:\a.txt" keeps its slash, because "C:" alone would mean the current folder of that drive.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return "";
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);
  return path.substr(0, slash == 0 ? 1 : slash);
}

// The name the user typed made whole: the default extension added, made
// relative to the initial folder. Empty when nothing was typed.
std::string Complete(std::string name, const OPENFILENAMEA& ofn) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return name;
  const size_t slash = name.find_last_of("\\/");
  const size_t dot = name.find_last_of('.');
  // A dot counts only behind the last slash: with "txt" as default, "v1.2\notes" becomes
  // "v1.2\notes.txt". A name that ends in a dot gets nothing added.
  if (ofn.lpstrDefExt && *ofn.lpstrDefExt && (dot == std::string::npos || (slash != std::string::npos && dot < slash)))
    name += std::string(".") + ofn.lpstrDefExt;
  if (!Absolute(name) && ofn.lpstrInitialDir && *ofn.lpstrInitialDir) {
    std::string dir = ofn.lpstrInitialDir;
    if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
    name = dir + name;
  }
  return name;
}

BOOL RunFileDialog(OPENFILENAMEA* ofn, bool save) {
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (session::Fails(save ? "GetSaveFileNameA" : "GetOpenFileNameA")) return FALSE;
  const HWND owner = ofn->hwndOwner && IsWindow(ofn->hwndOwner) ? ofn->hwndOwner : 0;
  const char* title = ofn->lpstrTitle && *ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open");
  // The filter's first description (or the chosen one).
  std::string type;
  if (ofn->lpstrFilter) {
    const char* p = ofn->lpstrFilter;
    // Index 0 is taken as 1. An index beyond the last pair leaves the type text empty.
    const DWORD want = ofn->nFilterIndex ? ofn->nFilterIndex : 1;
    for (DWORD i = 1; *p; ++i) {
      const char* masks = p + std::strlen(p) + 1;
      if (i == want) {
        type = p;
        break;
      }
      // Empty masks mean that this zero may already be the one closing the list; stepping over it
      // would read past the filter.
      if (!*masks) break;
      p = masks + std::strlen(masks) + 1;
    }
  }
  // The dialog procedure writes here through a reference, so this must outlive the modal loop
  // below.
  std::string chosen;
  constexpr int clientW = 380, clientH = 110;
  const HWND dialog = MakeDialog(title, clientW, clientH, owner,
                                 [&](HWND hwnd, UINT m, WPARAM wParam, LPARAM) -> LRESULT {
    if (m != WM_COMMAND) return 0;
    const int id = LOWORD(static_cast<DWORD>(wParam));
    if (id == IDCANCEL) {
      EndDialog(hwnd, IDCANCEL);
      return TRUE;
    }
    // The edit's EN_CHANGE arrives as WM_COMMAND too and ends here, as does every other id.
    if (id != IDOK) return TRUE;
    const std::string name = Complete(TextOf(GetDlgItem(hwnd, kFileNameEditId)), *ofn);
    if (name.empty()) {
      MessageBeep(MB_ICONWARNING);
      return TRUE;
    }
    const int kind = Kind(name);
    const std::string folder = FolderOf(name);
    // Tested whatever the flags are; otherwise a folder would be taken as a file name or reported
    // as not found.
    if (kind == 2) {
      MessageBoxA(hwnd, (name + "\nThis is a folder. Give the name of a file.").c_str(), title,
                  MB_OK | MB_ICONWARNING);
      return TRUE;
    }
    // Either flag asks for the folder, and this comes before the file test so that a missing
    // folder gets its own message. A bare name has no folder part and skips it.
    if ((ofn->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !folder.empty() && Kind(folder) != 2) {
      MessageBoxA(hwnd, (name + "\nPath does not exist.\nCheck the path and try again.").c_str(), title,
                  MB_OK | MB_ICONWARNING);
      return TRUE;
    }
    if ((ofn->Flags & OFN_FILEMUSTEXIST) && kind != 1) {
      MessageBoxA(hwnd, (name + "\nFile not found.\nCheck the file name and try again.").c_str(), title,
                  MB_OK | MB_ICONWARNING);
      return TRUE;
    }
    // The question is asked only when the three tests before it hold; any answer but Yes keeps the
    // dialog open.
    if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) && kind == 1 &&
        MessageBoxA(hwnd, (name + " already exists.\nDo you want to replace it?").c_str(), title,
                    MB_YESNO | MB_ICONWARNING) != IDYES)
      return TRUE;
    chosen = name;
    EndDialog(hwnd, IDOK);
    return TRUE;
  });
  if (!dialog) return FALSE;
  Child(dialog, "Static", "File name:", SS_LEFT | SS_NOPREFIX, 0, 12, 14, 80, 16, 0x442);
  Child(dialog, "Edit", ofn->lpstrFile, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 96, 10, clientW - 108, 22,
        kFileNameEditId);
  Child(dialog, "Static", "Files of type:", SS_LEFT | SS_NOPREFIX, 0, 12, 44, 80, 16, 0x443);
  Child(dialog, "Static", type.c_str(), SS_LEFT | SS_NOPREFIX, 0, 96, 44, clientW - 108, 16, kFileTypeStaticId);
  // Made after the edit, so that Tab goes from the name to OK and then to Cancel.
  OkCancel(dialog, clientW, clientH);
  SetFocus(GetDlgItem(dialog, kFileNameEditId));
  if (RunModalDialog(dialog, owner) != IDOK || chosen.empty()) return FALSE;
  // The closing zero needs room as well: a buffer of 260 takes 259 characters. The test precedes
  // the copy, so a name that is too long leaves the buffer alone.
  if (chosen.size() + 1 > ofn->nMaxFile) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(ofn->lpstrFile, chosen.c_str(), chosen.size() + 1);
  const size_t slash = chosen.find_last_of("\\/");
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = chosen.find_last_of('.');
  ofn->nFileOffset = static_cast<WORD>(start);
  // For "C:\data\a.txt" the name starts at 8 and the extension at 10. In "C:\v1.2\notes" the last
  // dot, at 5, lies before the name at 8, so the result is 0.
  ofn->nFileExtension = static_cast<WORD>(dot != std::string::npos && dot >= start ? dot + 1 : 0);
  return TRUE;
}

// A colour part typed in an edit; -1 when it is no number from 0 to 255.
int Part(HWND edit) {
  const std::string text = TextOf(edit);
  // Three digits at most keep the value below 1000, so it cannot overflow; "007" gives 7 and "300"
  // is refused at the end.
  if (text.empty() || text.size() > 3) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value <= 255 ? value : -1;
}

}  // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn) { return RunFileDialog(ofn, false); }
BOOL GetSaveFileNameA(OPENFILENAMEA* ofn) { return RunFileDialog(ofn, true); }

BOOL ChooseColorA(CHOOSECOLORA* cc) {
  if (!cc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (session::Fails("ChooseColorA")) return FALSE;
  const HWND owner = cc->hwndOwner && IsWindow(cc->hwndOwner) ? cc->hwndOwner : 0;
  // Without CC_RGBINIT the edits start at black, whatever rgbResult holds.
  const COLORREF start = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : 0;
  COLORREF chosen = start;
  constexpr int clientW = 250, clientH = 140;
  const HWND dialog = MakeDialog("Color", clientW, clientH, owner,
                                 [&](HWND hwnd, UINT m, WPARAM wParam, LPARAM) -> LRESULT {
    if (m != WM_COMMAND) return 0;
    const int id = LOWORD(static_cast<DWORD>(wParam));
    if (id == IDCANCEL) {
      EndDialog(hwnd, IDCANCEL);
    } else if (id == IDOK) {
      const int r = Part(GetDlgItem(hwnd, kColorRedId)), g = Part(GetDlgItem(hwnd, kColorGreenId)),
                b = Part(GetDlgItem(hwnd, kColorBlueId));
      // One bad part refuses all three, so a colour is never taken in part.
      if (r < 0 || g < 0 || b < 0) {
        MessageBeep(MB_ICONWARNING);
      } else {
        chosen = RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
        EndDialog(hwnd, IDOK);
      }
    }
    return TRUE;
  });
  if (!dialog) return FALSE;
  const struct {
    const char* label;
    int id;
    BYTE value;
  } parts[] = {{"Red:", kColorRedId, GetRValue(start)},
               {"Green:", kColorGreenId, GetGValue(start)},
               {"Blue:", kColorBlueId, GetBValue(start)}};
  // The rows start at 12, 40 and 68; the last edit ends at 90, above the buttons at 107.
  int y = 12;
  for (const auto& p : parts) {
    Child(dialog, "Static", p.label, SS_LEFT | SS_NOPREFIX, 0, 12, y + 3, 60, 16, 0);
    Child(dialog, "Edit", std::to_string(p.value).c_str(), WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 76, y, 60,
          22, p.id);
    y += 28;
  }
  OkCancel(dialog, clientW, clientH);
  SetFocus(GetDlgItem(dialog, kColorRedId));
  if (RunModalDialog(dialog, owner) != IDOK) return FALSE;
  cc->rgbResult = chosen;
  return TRUE;
}

}  // namespace win
