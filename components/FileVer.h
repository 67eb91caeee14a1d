// FileVer: the ten standard strings of a file's version resource, from the
// string table of the first translation that the resource lists.
//
// Assigning FileName reads the file's version block at once and keeps it;
// each string property looks its value up in the block when it is read. An
// empty FileName stands for the program's own file. A file that cannot be
// read, or has no version block, leaves no block: Empty is true and every
// string is empty.
#pragma once
#include "vcl/Component.h"
#include "win/types.h"

namespace kb {

using vcl::String;

class TCustomFileVersion : public vcl::TComponent {
  KB_CLASS(TCustomFileVersion, vcl::TComponent)

 public:
  explicit TCustomFileVersion(vcl::TComponent* owner) : vcl::TComponent(owner) {}

  // The name last assigned, as it was assigned (empty: the program's own file).
  const String& FileName() const { return FFileName; }
  // Stores the name and reads that file's block (every time, also for the
  // same name); no block is held when that fails. The translation prefix
  // is that of the new block's first translation, and empty when the block
  // has none or there is no block: a string is never looked up under the
  // translation of a file read before.
  void SetFileName(const String& value);

  // The value of a string of the first translation's table; empty without
  // a block or when the table lacks it. Read within the value's length and
  // the block, never past them.
  String GetVersionValue(const String& name) const;

  String OriginalFilename() const { return GetOriginalFilename(); }
  String FileDescription() const { return GetFileDescription(); }
  String FileVersion() const { return GetFileVersion(); }
  String ProductName() const { return GetProductName(); }
  String InternalName() const { return GetInternalName(); }
  String LegalCopyright() const { return GetLegalCopyright(); }
  String LegalTrademarks() const { return GetLegalTrademarks(); }
  String ProductVersion() const { return GetProductVersion(); }
  String CompanyName() const { return GetCompanyName(); }
  String Comments() const { return GetComments(); }
  // True when no version block is held.
  bool Empty() const { return GetEmpty(); }

 protected:
  ~TCustomFileVersion() override;

  String GetOriginalFilename() const { return GetVersionValue("OriginalFilename"); }
  String GetFileDescription() const { return GetVersionValue("FileDescription"); }
  String GetFileVersion() const { return GetVersionValue("FileVersion"); }
  String GetProductName() const { return GetVersionValue("ProductName"); }
  String GetInternalName() const { return GetVersionValue("InternalName"); }
  String GetLegalCopyright() const { return GetVersionValue("LegalCopyright"); }
  String GetLegalTrademarks() const { return GetVersionValue("LegalTrademarks"); }
  String GetProductVersion() const { return GetVersionValue("ProductVersion"); }
  String GetCompanyName() const { return GetVersionValue("CompanyName"); }
  String GetComments() const { return GetVersionValue("Comments"); }
  bool GetEmpty() const { return FInfo == nullptr; }

  String FFileName;          // the name last assigned, unchanged
  String FPrefix;            // "\StringFileInfo\llllcccc\" of the first translation; empty without one
  void* FInfo = nullptr;     // the block read from the file, owned; nil when none is held
  win::DWORD FInfoSize = 0;  // its size in bytes

 private:
  void ReleaseInfo();
};

// What the designer places: publishes FileName.
class TFileVersion : public TCustomFileVersion {
  KB_CLASS(TFileVersion, TCustomFileVersion)

 public:
  explicit TFileVersion(vcl::TComponent* owner) : TCustomFileVersion(owner) {}
};

}  // namespace kb
