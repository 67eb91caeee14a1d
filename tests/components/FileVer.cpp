#include "components/FileVer.h"

#include <cstring>
#include <string>
#include <vector>

#include "AppTest.h"
#include "vcl/FormConvert.h"
#include "vcl/Reader.h"
#include "vcl/Stream.h"
#include "vcl/TypInfo.h"
#include "vcl/Writer.h"
#include "win/codepage.h"
#include "win/driver.h"
#include "win/error.h"

namespace {

using namespace win;
using kb::TFileVersion;

// Reads what the component keeps.
class Probe : public TFileVersion {
 public:
  using TFileVersion::TFileVersion;
  const std::string& Prefix() const { return FPrefix; }
  // Holds a block given by the test in place of one read from a file.
  void Hold(const std::string& block) {
    SetFileName("");
    delete[] static_cast<char*>(FInfo);
    FInfo = new char[block.size()];
    std::memcpy(FInfo, block.data(), block.size());
    FInfoSize = static_cast<DWORD>(block.size());
  }
};

class FileVerTest : public kbtest::AppTest {};

std::string Fixture(const char* name) { return std::string(KB_PE_FIXTURES) + "/" + name; }

// The ten strings in the order the component declares them.
std::vector<std::string> Strings(const TFileVersion* v) {
  return {v->OriginalFilename(), v->FileDescription(), v->FileVersion(),    v->ProductName(),
          v->InternalName(),     v->LegalCopyright(),  v->LegalTrademarks(), v->ProductVersion(),
          v->CompanyName(),      v->Comments()};
}

std::string Cp1251(const char* utf8) { return WideToAnsi(Utf8ToWide(utf8), 1251); }

TEST_F(FileVerTest, TheTenStringsOfEachFixture) {
  const std::vector<std::string> none(10);
  struct Case {
    const char* file;
    bool empty;
    std::string prefix;
    std::vector<std::string> strings;
  } cases[] = {
      {"one.exe", false, "\\StringFileInfo\\040904e4\\",
       {"One.exe", "One for the version tests", "2.5.0.17", "Fixture Suite", "One", "Copyright (C) Fixture Works",
        "Fixture(R)", "2.5", "Fixture Works", ""}},
      // Only the first translation's table, though the second holds more.
      {"several.dll", false, "\\StringFileInfo\\040704e4\\",
       {"", "", "3.1.0.0", "Pr\xFC" "fsuite", "", "", "", "", "Pr\xFC" "fwerk", ""}},
      {"russian.exe", false, "\\StringFileInfo\\041904e3\\",
       {"russian.exe", Cp1251("Проверочный файл"), "1.2.3.4", Cp1251("Набор проверок"), Cp1251("Проверка"),
        Cp1251("© ООО «Испытатель»"), Cp1251("Испытатель™"), "1.2", Cp1251("ООО «Испытатель»"),
        Cp1251("Ёлки-палки")}},
      {"noversion.exe", true, "", none},
      {"noresources.dll", true, "", none},
      {"truncated.exe", true, "", none},
      {"notanimage.txt", true, "", none},
      {"missing.exe", true, "", none},
  };
  auto* v = new Probe(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    v->SetFileName(Fixture(c.file));
    EXPECT_EQ(v->FileName(), Fixture(c.file));
    EXPECT_EQ(v->Empty(), c.empty);
    EXPECT_EQ(v->Prefix(), c.prefix);
    EXPECT_EQ(Strings(v), c.strings);
  }
  v->Free();
}

TEST_F(FileVerTest, NeverAssignedHoldsNothingAndTheEmptyNameIsTheProgramsOwnFile) {
  auto* v = new Probe(nullptr);
  EXPECT_TRUE(v->Empty());
  EXPECT_EQ(Strings(v), std::vector<std::string>(10));
  // This test program carries no version resource: its own file reads as none.
  v->SetFileName(Fixture("one.exe"));
  ASSERT_FALSE(v->Empty());
  v->SetFileName("");
  EXPECT_EQ(v->FileName(), "");
  EXPECT_TRUE(v->Empty());
  EXPECT_EQ(v->Prefix(), "");
  v->Free();
}

TEST_F(FileVerTest, ABlockWithoutTranslationsIsNotReadUnderTheLastFilesTranslation) {
  // notranslation.exe holds a 040904E4 table but lists no translation; one.exe
  // listed exactly that one before. No string may come from the stale prefix.
  auto* v = new Probe(nullptr);
  v->SetFileName(Fixture("one.exe"));
  EXPECT_EQ(v->CompanyName(), "Fixture Works");
  v->SetFileName(Fixture("notranslation.exe"));
  EXPECT_FALSE(v->Empty());
  EXPECT_EQ(v->Prefix(), "");
  EXPECT_EQ(Strings(v), std::vector<std::string>(10));
  // A file after it with a translation table reads normally again, and the
  // second of two files replaces the first's translation.
  v->SetFileName(Fixture("russian.exe"));
  EXPECT_EQ(v->Prefix(), "\\StringFileInfo\\041904e3\\");
  v->SetFileName(Fixture("several.dll"));
  EXPECT_EQ(v->Prefix(), "\\StringFileInfo\\040704e4\\");
  v->Free();
}

TEST_F(FileVerTest, AValueIsReadWithinItsLengthAndTheBlock) {
  // A converted block whose string "Comments" has length 3 and no zero, with
  // bytes after it that belong to no value.
  std::string b;
  auto node = [&b](const std::string& key, const std::string& value) {
    const size_t at = b.size();
    b += std::string(4, '\0');
    b += key;
    b += '\0';
    b.resize((b.size() + 3) & ~size_t{3}, '\0');
    b += value;
    b[at + 2] = static_cast<char>(value.size());
    return at;
  };
  // Each node holds the next, so all of them end where the last does.
  const size_t root = node("VS_VERSION_INFO", "");
  const size_t sfi = node("StringFileInfo", "");
  const size_t table = node("040904e4", "");
  const size_t comments = node("Comments", "abc");
  const size_t end = b.size();
  for (size_t at : {root, sfi, table, comments}) b[at] = static_cast<char>(end - at);
  b += "XYZ";  // past the root's length
  auto* v = new Probe(nullptr);
  v->Hold(b);
  EXPECT_EQ(v->GetVersionValue("\\StringFileInfo\\040904e4\\Comments"), "abc");
  v->Free();
}

TEST_F(FileVerTest, AFailedReadHoldsNoBlock) {
  auto* v = new Probe(nullptr);
  v->SetFileName(Fixture("one.exe"));
  ASSERT_FALSE(v->Empty());
  driver::FailCall("GetFileVersionInfoA", ERROR_ACCESS_DENIED);
  v->SetFileName(Fixture("one.exe"));
  EXPECT_TRUE(v->Empty());
  EXPECT_EQ(v->CompanyName(), "");
  v->SetFileName(Fixture("one.exe"));  // the same name reads the file again
  EXPECT_FALSE(v->Empty());
  v->Free();
}

TEST_F(FileVerTest, AFormStoresFileNameOnlyWhenSetAndLoadingReadsTheFile) {
  std::vector<std::string> names;
  for (const vcl::TPropInfo* p : vcl::GetPropList(TFileVersion::StaticClass())) names.push_back(p->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "FileName"}));

  auto* v = new Probe(nullptr);
  v->SetName("cmpFileVersion");
  EXPECT_EQ(kbtest::TextForm(v), "object cmpFileVersion: TFileVersion\nend\n");
  v->Free();

  v = new Probe(nullptr);
  const std::string form = "object cmpFileVersion: TFileVersion\r\n  FileName = '" + Fixture("russian.exe") + "'\r\nend\r\n";
  vcl::TMemoryStream in, bin;
  in.WriteBuffer(form.data(), static_cast<vcl::Integer>(form.size()));
  in.SetPosition(0);
  vcl::ObjectTextToBinary(&in, &bin);
  bin.SetPosition(0);
  vcl::TReader(&bin, 1024).ReadRootComponent(v);
  EXPECT_EQ(v->FileVersion(), "1.2.3.4");
  EXPECT_EQ(kbtest::TextForm(v), "object cmpFileVersion: TFileVersion\n  FileName = '" + Fixture("russian.exe") + "'\nend\n");
  v->Free();
}

}  // namespace
