// The program's own file answers with its version block: the build puts the
// program's resources into the file's section ".rsrc", which the version
// reader finds as it finds an image's resource directory.
#include <string>
#include <vector>

#include "AppTest.h"
#include "components/FileVer.h"
#include "vcl/Application.h"
#include "win/module.h"
#include "win/version.h"

namespace {

using namespace win;

class ProgramVersionTest : public kbtest::AppTest {};

TEST_F(ProgramVersionTest, TheEmptyFileNameReadsTheProgramsOwnBlock) {
  auto* v = new kb::TFileVersion(nullptr);
  v->SetFileName("");
  ASSERT_FALSE(v->Empty());
  const std::vector<std::string> strings = {
      v->OriginalFilename(), v->FileDescription(), v->FileVersion(),    v->ProductName(), v->InternalName(),
      v->LegalCopyright(),   v->LegalTrademarks(), v->ProductVersion(), v->CompanyName(), v->Comments()};
  EXPECT_EQ(strings, (std::vector<std::string>{"KnackboxDemo.exe", "Quillon Knackbox Demo", "1.0.1.0", "Quillon Knackbox",
                                               "Knackbox Demo", "Copyright (C) Quillon", "Knackbox", "1.0.1.0",
                                               "Quillon", "The demonstration program of the Knackbox components"}));
  // The same through the file's own name, as another program would ask.
  v->SetFileName(vcl::Application->ExeName());
  EXPECT_EQ(v->FileDescription(), "Quillon Knackbox Demo");
  v->Free();

  char name[4096];
  ASSERT_GT(GetModuleFileNameA(0, name, sizeof name), 0u);
  const DWORD size = GetFileVersionInfoSizeA(name, nullptr);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(name, 0, size, block.data()));
  void* p = nullptr;
  UINT len = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &p, &len));
  ASSERT_EQ(len, 4u);
  const auto* t = static_cast<const unsigned char*>(p);
  EXPECT_EQ(t[0] | t[1] << 8, 0x0419);
  EXPECT_EQ(t[2] | t[3] << 8, 1251);
}

}  // namespace
