// The common file dialogs: GetOpenFileNameA and GetSaveFileNameA.
//
// Each is a modal dialog ("#32770", caption lpstrTitle, else "Open" or
// "Save As") holding a "Static" with the chosen filter's description (id
// kFileTypeId), the file-name "Edit" (id kFileNameId, which the user types
// into, starting with the text of lpstrFile) and OK and Cancel. On OK the
// typed name is checked as the flags ask:
//   - an empty name beeps and the dialog stays;
//   - a name without an extension gets lpstrDefExt ("name.ext");
//   - a relative name is taken from lpstrInitialDir when one is given;
//   - OFN_PATHMUSTEXIST: the folder of the name must exist, else a warning
//     box says so and the dialog stays;
//   - OFN_FILEMUSTEXIST: the file must exist, likewise;
//   - OFN_OVERWRITEPROMPT (save): an existing file asks "Yes/No"; No stays.
// Then the name is copied into lpstrFile and the call returns TRUE. Cancel,
// Escape or the close box return FALSE with CommDlgExtendedError 0; a
// buffer too small for the name returns FALSE with FNERR_BUFFERTOOSMALL.
// The session's current folder is never changed.
#pragma once
#include "win/types.h"

namespace win {

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_SHOWHELP = 0x00000010;
inline constexpr DWORD OFN_NOVALIDATE = 0x00000100;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_SHAREAWARE = 0x00004000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;
inline constexpr DWORD OFN_NONETWORKBUTTON = 0x00020000;
inline constexpr DWORD OFN_NOLONGNAMES = 0x00040000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_NODEREFERENCELINKS = 0x00100000;
inline constexpr DWORD OFN_LONGNAMES = 0x00200000;
inline constexpr DWORD OFN_ENABLEINCLUDENOTIFY = 0x00400000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;
inline constexpr DWORD OFN_DONTADDTORECENT = 0x02000000;
inline constexpr DWORD OFN_FORCESHOWHIDDEN = 0x10000000;

inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;

// The dialog's controls, for whoever plays the user.
inline constexpr int kFileNameId = 0x0480;  // the file-name edit
inline constexpr int kFileTypeId = 0x0441;  // the chosen filter's description

struct OPENFILENAMEA {
  DWORD lStructSize = sizeof(OPENFILENAMEA);
  HWND hwndOwner = 0;
  const char* lpstrFilter = nullptr;  // pairs of description and masks, each ending in NUL, then a NUL
  DWORD nFilterIndex = 0;             // 1-based; 0 or beyond the pairs: the first
  char* lpstrFile = nullptr;          // in: the initial name; out: the chosen one
  DWORD nMaxFile = 0;                 // lpstrFile's size in characters, the NUL included
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;
  DWORD Flags = 0;                    // OFN_ flags
  WORD nFileOffset = 0;               // out: where the name's last element starts
  WORD nFileExtension = 0;            // out: where its extension starts (0: none)
  const char* lpstrDefExt = nullptr;  // added to a name without an extension (no dot)
};

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn);
BOOL GetSaveFileNameA(OPENFILENAMEA* ofn);
// The reason the last of the two calls returned FALSE; 0 when the user cancelled.
DWORD CommDlgExtendedError();

}  // namespace win
