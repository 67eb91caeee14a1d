/*
 * Serves reads and writes of the system colours from one table in the session. A write checks its
 * whole list, fills the table, and only then invalidates the screen and tells the windows, so a
 * window handling the message already reads the new colours. SetSysColorAs takes the same path
 * under another thread's identity.
 */
#include "win/syscolor.h"

#include "win/driver_desktop.h"
#include "win/driver_process.h"
#include "win/error.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/session.h"

namespace win {
namespace session {
namespace {

// Red is in the low byte: Rgb(58, 110, 165) gives 0xA56E3A.
constexpr COLORREF Rgb(BYTE r, BYTE g, BYTE b) { return r | (g << 8) | (b << 16); }

struct SysColors : Service {
  // The colour of each element, by index; the classic scheme at start.
  COLORREF colors[kSysColorCount] = {
      Rgb(212, 208, 200), Rgb(58, 110, 165),  Rgb(10, 36, 106),   Rgb(128, 128, 128), Rgb(212, 208, 200),
      Rgb(255, 255, 255), Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(255, 255, 255),
      Rgb(212, 208, 200), Rgb(212, 208, 200), Rgb(128, 128, 128), Rgb(10, 36, 106),   Rgb(255, 255, 255),
      Rgb(212, 208, 200), Rgb(128, 128, 128), Rgb(128, 128, 128), Rgb(0, 0, 0),       Rgb(212, 208, 200),
      Rgb(255, 255, 255), Rgb(64, 64, 64),    Rgb(212, 208, 200), Rgb(0, 0, 0),       Rgb(255, 255, 225),
      Rgb(181, 181, 181), Rgb(0, 0, 128),     Rgb(166, 202, 240), Rgb(192, 192, 192), Rgb(49, 106, 197),
      Rgb(236, 233, 216),
  };
};

}  // namespace
}  // namespace session

DWORD GetSysColor(int index) {
  // Black is 0 too, so the result alone does not tell a bad index from a black element.
  if (index < 0 || index >= kSysColorCount) return 0;
  return session::Get<session::SysColors>().colors[index];
}

BOOL SetSysColors(int count, const int* elements, const COLORREF* values) {
  if (session::Fails("SetSysColors")) return FALSE;
  bool ok = count >= 0 && (count == 0 || (elements && values));
  // ok guards the loop as well: with null arrays it is already false and elements is not read.
  for (int i = 0; ok && i < count; ++i) ok = elements[i] >= 0 && elements[i] < kSysColorCount;
  if (!ok) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& colors = session::Get<session::SysColors>().colors;
  // The mask drops the top byte, so 0x02123456 is stored as 0x123456. For an index listed twice
  // the later value stays.
  for (int i = 0; i < count; ++i) colors[elements[i]] = values[i] & 0xFFFFFF;
  if (count == 0) return TRUE;
  // Everything is drawn in these colours: the whole screen paints again.
  InvalidateRect(0, nullptr, FALSE);
  SendMessageA(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
  return TRUE;
}

namespace driver {

BOOL SetSysColorAs(DWORD tid, int index, COLORREF color) {
  BOOL result = FALSE;
  RunAs(tid, [&] { result = SetSysColors(1, &index, &color); });
  return result;
}

}  // namespace driver

}  // namespace win
