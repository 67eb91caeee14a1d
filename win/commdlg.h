// The common dialogs: the file dialogs (GetOpenFileNameA, GetSaveFileNameA)
// and the colour dialog (ChooseColorA).
//
// Each is a modal "#32770" dialog owned by hwndOwner, centred on the screen.
// The file dialogs show the file name in an edit (id edt1), the filter's
// first description and OK and Cancel: OK takes the edit's text, adds
// lpstrDefExt when the name has no extension, makes a relative name
// relative to lpstrInitialDir, and checks it by Flags: OFN_PATHMUSTEXIST
// (its folder exists), OFN_FILEMUSTEXIST (the file exists),
// OFN_OVERWRITEPROMPT (save: an existing file is replaced only after Yes).
// A failed check shows a warning box and leaves the dialog open. The colour
// dialog shows the red, green and blue parts (0 to 255) in three edits and
// takes them on OK; a part that is no number from 0 to 255 beeps.
// Cancel, Escape or the close box end each with FALSE and leave the
// structure's results as they were.
#pragma once
#include "win/types.h"

namespace win {

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;

inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;

// The controls of the dialogs, by the platform's ids.
inline constexpr int kFileNameEditId = 0x480;  // edt1
inline constexpr int kFileTypeStaticId = 0x441;
inline constexpr int kColorRedId = 706;
inline constexpr int kColorGreenId = 707;
inline constexpr int kColorBlueId = 708;

struct OPENFILENAMEA {
  DWORD lStructSize = sizeof(OPENFILENAMEA);
  HWND hwndOwner = 0;
  // Pairs of description and masks, each ended by a NUL, the whole by two.
  const char* lpstrFilter = nullptr;
  DWORD nFilterIndex = 0;              // the chosen pair, from 1
  char* lpstrFile = nullptr;           // in: the first name shown; out: the name chosen
  DWORD nMaxFile = 0;                  // the size of lpstrFile in bytes
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;    // nil: "Open" or "Save As"
  DWORD Flags = 0;
  WORD nFileOffset = 0;                // out: where the name starts in lpstrFile
  WORD nFileExtension = 0;             // out: where its extension starts (0: none)
  const char* lpstrDefExt = nullptr;   // added (after a ".") to a name without extension
};

struct CHOOSECOLORA {
  DWORD lStructSize = sizeof(CHOOSECOLORA);
  HWND hwndOwner = 0;
  COLORREF rgbResult = 0;              // in with CC_RGBINIT: the colour shown first; out: the colour chosen
  COLORREF* lpCustColors = nullptr;    // 16 custom colours, kept as given
  DWORD Flags = 0;
};

// TRUE when the user chose a name (see above). FALSE with
// ERROR_INVALID_PARAMETER for a null structure or no buffer, and when the
// chosen name does not fit nMaxFile (the buffer then holds nothing new).
BOOL GetOpenFileNameA(OPENFILENAMEA* ofn);
BOOL GetSaveFileNameA(OPENFILENAMEA* ofn);
// TRUE when the user chose a colour; FALSE for a null structure.
BOOL ChooseColorA(CHOOSECOLORA* cc);

}  // namespace win
