/*
 * Counts COM initialisations for each thread and turns error codes into the system's English
 * wording. The count lives in a session service: CoInitialize raises it, CoUninitialize lowers it,
 * and the end of a thread drops it. Message formatting is independent of that state and reads a
 * constant table.
 */
#include "win/ole.h"

#include <cstring>
#include <unordered_map>

#include "win/error.h"
#include "win/process.h"
#include "win/session.h"

namespace win {
namespace session {
namespace {

struct Com : Service {
  std::unordered_map<DWORD, int> initialised;  // CoInitialize calls not yet taken back, by thread

  // Forgets calls the thread never took back, so a later thread given the same id starts from
  // zero.
  void ThreadEnded(DWORD tid) override { initialised.erase(tid); }
};

Com& State() { return Get<Com>(); }

struct Text {
  DWORD code;        // Win32 error code, or a failure result outside facility 7
  const char* text;  // the system's wording, without the line end
};

// The system's message table, as far as the session raises the codes.
constexpr Text kTexts[] = {
    {0, "The operation completed successfully."},
    {1, "Incorrect function."},
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {8, "Not enough storage is available to process this command."},
    {14, "Not enough storage is available to complete this operation."},
    {18, "There are no more files."},
    {50, "The request is not supported."},
    {87, "The parameter is incorrect."},
    {120, "This function is not supported on this system."},
    {122, "The data area passed to a system call is too small."},
    {123, "The filename, directory name, or volume label syntax is incorrect."},
    {126, "The specified module could not be found."},
    {127, "The specified procedure could not be found."},
    {183, "Cannot create a file when that file already exists."},
    {206, "The filename or extension is too long."},
    {1113, "No mapping for the Unicode character exists in the target multi-byte code page."},
    {1300, "Not all privileges or groups referenced are assigned to the caller."},
    {1314, "A required privilege is not held by the client."},
    {1400, "Invalid window handle."},
    {1401, "Invalid menu handle."},
    {1402, "Invalid cursor handle."},
    {1404, "Invalid hook handle."},
    {1406, "Cannot create a top-level child window."},
    {1407, "Cannot find window class."},
    {1408, "Invalid window; it belongs to other thread."},
    {1409, "Hot key is already registered."},
    {1410, "Class already exists."},
    {1411, "Class does not exist."},
    {1412, "Class still has open windows."},
    {1413, "Invalid index."},
    {1418, "Thread does not have a clipboard open."},
    {1419, "Hot key is not registered."},
    {1426, "Invalid hook procedure type."},
    {1427, "Invalid hook procedure."},
    {1428, "Cannot set nonlocal hook without a module handle."},
    {1444, "Invalid thread identifier."},
    {1449, "Invalid ShowWindow command."},
    {1812, "The specified image file did not contain a resource section."},
    {1813, "The specified resource type cannot be found in the image file."},
    {1814, "The specified resource name cannot be found in the image file."},
    {1815, "The specified resource language ID cannot be found in the image file."},
    {1816, "Not enough quota is available to process this command."},
    {static_cast<DWORD>(E_NOTIMPL), "Not implemented"},
    {static_cast<DWORD>(E_NOINTERFACE), "No such interface supported"},
    {static_cast<DWORD>(E_POINTER), "Invalid pointer"},
    {static_cast<DWORD>(E_ABORT), "Operation aborted"},
    {static_cast<DWORD>(E_FAIL), "Unspecified error"},
    {static_cast<DWORD>(E_UNEXPECTED), "Catastrophic failure"},
    {static_cast<DWORD>(CO_E_NOTINITIALIZED), "CoInitialize has not been called."},
};

// The text of a code; a result of facility 7 reads as its Win32 code.
const char* TextOf(DWORD code) {
  // Facility 7 wraps a Win32 code in its low 16 bits: 0x80070005 becomes 5 and reads "Access is
  // denied." Other failure results are looked up whole.
  if ((code & 0xFFFF0000u) == 0x80070000u) code &= 0xFFFF;
  for (const Text& t : kTexts)
    if (t.code == code) return t.text;
  return nullptr;
}

}  // namespace
}  // namespace session

using namespace session;

HRESULT CoInitialize(void* reserved) {
  // A failure reported by Fails leaves its reason as the last error, which is turned into the
  // result here.
  if (Fails("CoInitialize")) return HRESULT_FROM_WIN32(GetLastError());
  if (reserved) return E_INVALIDARG;
  // A missing entry starts at 0, so a thread's first call answers S_OK and a nested one S_FALSE.
  // Both are counted, and each needs its own CoUninitialize.
  return State().initialised[RunningThread()]++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  auto& m = State().initialised;
  auto it = m.find(RunningThread());
  // The entry is removed when it reaches zero, so stored counts stay positive. A call too many
  // finds no entry and does nothing, and the thread's next CoInitialize answers S_OK again.
  if (it != m.end() && --it->second == 0) m.erase(it);
}

// Works from the flags, the message id and the buffer alone; the source, language and arguments
// are ignored, and no inserts are filled in.
DWORD FormatMessageA(DWORD flags, const void*, DWORD messageId, DWORD, char* buffer, DWORD size, void*) {
  if (Fails("FormatMessageA")) return 0;
  // The system's table is the only source supported, so asking for a string or module as well is
  // refused, not searched in turn.
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (flags & (FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE)) ||
      !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char* text = TextOf(messageId);
  if (!text) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  // Counts the line end but not the final zero. "Access is denied." has 17 characters, so 19 is
  // returned and the buffer must hold 20.
  const size_t n = std::strlen(text) + 2;
  // Text that does not fit is refused whole, and the buffer stays untouched.
  if (n + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, text, n - 2);
  // Three bytes: the line end and the literal's own terminating zero.
  std::memcpy(buffer + n - 2, "\r\n", 3);
  return static_cast<DWORD>(n);
}

namespace driver {

int ComInitCount(DWORD tid) {
  const auto& m = State().initialised;
  // Looked up with find because operator[] would add an entry for a thread that never called
  // CoInitialize.
  auto it = m.find(tid);
  return it == m.end() ? 0 : it->second;
}

}  // namespace driver
}  // namespace win
