#include "components/FileVer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "vcl/Application.h"
#include "vcl/Exception.h"
#include "vcl/TypInfo.h"
#include "win/module.h"
#include "win/version.h"
#include "win/wsprintf.h"

namespace kb {

using namespace win;

namespace {

void DeclareFileVersion(vcl::TMetaClass& meta) {
  vcl::Publish<TFileVersion>(meta).Property("FileName", &TFileVersion::FileName, &TFileVersion::SetFileName);
}

// The program's own file: the application's, or the module's while there is no application.
String OwnExeName() {
  if (vcl::Application) return vcl::Application->ExeName();
  char buffer[4096];
  const DWORD n = GetModuleFileNameA(0, buffer, sizeof buffer);
  return n < sizeof buffer ? String(buffer, n) : String();
}

}  // namespace

KB_IMPLEMENT_CLASS(TCustomFileVersion, nullptr)
KB_IMPLEMENT_CLASS(TFileVersion, DeclareFileVersion)

TCustomFileVersion::~TCustomFileVersion() { ReleaseInfo(); }

void TCustomFileVersion::ReleaseInfo() {
  delete[] static_cast<char*>(FInfo);
  FInfo = nullptr;
  FInfoSize = 0;
}

void TCustomFileVersion::SetFileName(const String& value) {
  FFileName = value;
  const String path = value.empty() ? OwnExeName() : value;
  ReleaseInfo();
  // A translation found in an earlier file says nothing about this one.
  FPrefix.clear();
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  if (size == 0) return;
  char* block = new (std::nothrow) char[size];
  if (!block) throw vcl::EOutOfMemory("Out of memory");
  if (!GetFileVersionInfoA(path.c_str(), handle, size, block)) {
    delete[] block;
    return;
  }
  FInfo = block;
  FInfoSize = size;
  void* table = nullptr;
  UINT length = 0;
  if (VerQueryValueA(FInfo, "\\VarFileInfo\\Translation", &table, &length) && length >= 4) {
    const auto* entry = static_cast<const unsigned char*>(table);
    const unsigned lang = entry[0] | entry[1] << 8, codePage = entry[2] | entry[3] << 8;
    char prefix[64];
    wsprintfA(prefix, "\\StringFileInfo\\%04x%04x\\", lang, codePage);
    FPrefix = prefix;
  }
}

String TCustomFileVersion::GetVersionValue(const String& name) const {
  if (!FInfo) return String();
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(FInfo, (FPrefix + name).c_str(), &value, &length) || !value) return String();
  // Within the value's length and the block, up to its zero.
  const char* text = static_cast<const char*>(value);
  const char* begin = static_cast<const char*>(FInfo);
  if (text < begin || text >= begin + FInfoSize) return String();
  const size_t room = std::min<size_t>(length, static_cast<size_t>(begin + FInfoSize - text));
  return String(text, strnlen(text, room));
}

}  // namespace kb
