/*
 * Turns COM result codes into exceptions and keeps COM initialised between a start-up and a
 * shut-down call. A failure passes from OleCheck to OleError, which words it and throws, while
 * g_comInitialised carries the outcome of InitComObj to DoneComObj.
 */
#include "vcl/ComObj.h"

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "vcl/SysUtils.h"
#include "win/ole.h"

namespace vcl {
namespace {

bool g_comInitialised = false;  // InitComObj's CoInitialize succeeded

// The system's text for a code, without the trailing blanks and dots.
String SystemText(win::HRESULT code) {
  // A text too long for the buffer makes the call return 0, so OleError falls back to SOleError.
  char buffer[256];
  win::DWORD n = win::FormatMessageA(win::FORMAT_MESSAGE_FROM_SYSTEM | win::FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                     static_cast<win::DWORD>(code), 0, buffer, sizeof buffer, nullptr);
  while (n > 0 && (static_cast<unsigned char>(buffer[n - 1]) <= ' ' || buffer[n - 1] == '.')) --n;
  return String(buffer, n);
}

}  // namespace

void OleError(win::HRESULT code) {
  String text = SystemText(code);
  if (text.empty()) text = Format(SOleError, {code});
  throw EOleSysError(text, code);
}

void OleCheck(win::HRESULT result) {
  if (win::FAILED(result)) OleError(result);
}

void InitComObj() { g_comInitialised = win::SUCCEEDED(win::CoInitialize(nullptr)); }

void DoneComObj() {
  // Each successful CoInitialize needs one CoUninitialize; a failed one must have none.
  if (g_comInitialised) win::CoUninitialize();
  g_comInitialised = false;
}

}  // namespace vcl
