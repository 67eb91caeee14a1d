// TIniFile: a profile file (win/profile.h) through an object. A file named
// without a folder lies in the Windows folder.
#pragma once
#include "vcl/Exception.h"
#include "vcl/Object.h"
#include "vcl/Types.h"

namespace vcl {

KB_EXCEPTION(EIniFileException, Exception)

class TIniFile : public TObject {
  KB_CLASS(TIniFile, TObject)

 public:
  explicit TIniFile(const String& fileName) : fileName_(fileName) {}

  const String& FileName() const { return fileName_; }
  // The entry's whole value; def when the file, the section or the entry is missing.
  String ReadString(const String& section, const String& ident, const String& def);
  // Stores the entry; raises EIniFileException "Unable to write to <file>"
  // when the file cannot be written (the file then stays as it was).
  void WriteString(const String& section, const String& ident, const String& value);

 private:
  String fileName_;
};

}  // namespace vcl
