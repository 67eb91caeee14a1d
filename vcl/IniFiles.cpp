#include "vcl/IniFiles.h"

#include "vcl/SysUtils.h"
#include "win/profile.h"

namespace vcl {

namespace {
constexpr const char SIniFileWriteError[] = "Unable to write to %s";
}  // namespace

KB_IMPLEMENT_CLASS(TIniFile, nullptr)

String TIniFile::ReadString(const String& section, const String& ident, const String& def) {
  // A buffer that grows until the value fits: a value cut to fit fills it.
  String buffer(2048, '\0');
  for (;;) {
    const win::DWORD n = win::GetPrivateProfileStringA(section.c_str(), ident.c_str(), def.c_str(), buffer.data(),
                                                       static_cast<win::DWORD>(buffer.size()), fileName_.c_str());
    if (n + 1 < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    buffer.assign(buffer.size() * 2, '\0');
  }
}

void TIniFile::WriteString(const String& section, const String& ident, const String& value) {
  if (!win::WritePrivateProfileStringA(section.c_str(), ident.c_str(), value.c_str(), fileName_.c_str()))
    throw EIniFileException(Format(SIniFileWriteError, {fileName_}));
}

}  // namespace vcl
