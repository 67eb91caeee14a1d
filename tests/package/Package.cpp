// The package as a designer sees it: loaded into the session, its units
// registered, its palette bitmaps and resources read, one design-time
// instance of every class made, and unloaded again.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "AppTest.h"
#include "package/designer/Designer.h"
#include "vcl/Component.h"
#include "vcl/Exception.h"
#include "win/error.h"
#include "win/library.h"
#include "win/module.h"
#include "win/resource.h"

namespace {

using kbdesigner::Package;

class PackageTest : public kbtest::AppTest {};

TEST_F(PackageTest, TheDesignerSeesEveryUnitRegisterItsClassesThenTheRegistrationUnitAll) {
  const Package p = kbdesigner::Inspect(KB_PACKAGE_FILE);
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.description, "KnackboxPack");
  EXPECT_EQ(p.requires_, (std::vector<std::string>{"rtl60.bpl", "vcl60.bpl"}));
  EXPECT_EQ(p.units, (std::vector<std::string>{"KnackboxPack", "WinEvent", "Shutdown", "DeskSets", "SysMouse",
                                               "FoldMon", "FormSave", "ClipHist", "WinInfo", "FileVer", "FSearch",
                                               "HotKeys", "QKReg"}));
  const char* const k = "Knackbox";
  const std::vector<std::pair<std::string, std::string>> expected = {
      // Each unit's own routine, in the order of the unit list...
      {k, "TWinEvent"}, {k, "TWindowsShutdown"}, {k, "TDesktopSettings"}, {"Quillon Knackbox", "TSystemMouse"},
      {k, "TFolderMonitor"}, {k, "TFormSaver"}, {k, "TClipboardHistory"}, {k, "TWindowInformation"},
      {k, "TFileVersion"}, {k, "TFileSearch"}, {k, "THotKeys"},
      // ...then the registration unit's, all on one page.
      {k, "THotKeys"}, {k, "TSystemMouse"}, {k, "TFileSearch"}, {k, "TFileVersion"}, {k, "TWindowInformation"},
      {k, "TFolderMonitor"}, {k, "TClipboardHistory"}, {k, "TFormSaver"}, {k, "TDesktopSettings"},
      {k, "TWindowsShutdown"}, {k, "TWinEvent"}};
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& r : p.registrations) got.emplace_back(r.page, r.className);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(p.pages, (std::vector<std::string>{"Knackbox", "Quillon Knackbox"}));
  EXPECT_EQ(p.version, (std::vector<std::pair<std::string, std::string>>{{"FileVersion", "1.0.0.0"},
                                                                          {"ProductVersion", "1.0.0.0"}}));
}

TEST_F(PackageTest, EveryClassHasItsBitmapAndThereIsNoOther) {
  const Package p = kbdesigner::Inspect(KB_PACKAGE_FILE);
  ASSERT_EQ(p.error, "");
  struct Expected {
    const char* name;
    int bits;
    unsigned bytes;
  };
  const Expected table[] = {{"TWINEVENT", 8, 1640},          {"TWINDOWSSHUTDOWN", 8, 1640}, {"TDESKTOPSETTINGS", 4, 392},
                            {"TSYSTEMMOUSE", 4, 392},        {"TFOLDERMONITOR", 4, 392},    {"TFORMSAVER", 4, 392},
                            {"TCLIPBOARDHISTORY", 4, 392},   {"TWINDOWINFORMATION", 4, 392}, {"TFILEVERSION", 4, 392},
                            {"TFILESEARCH", 4, 392},         {"THOTKEYS", 4, 392}};
  ASSERT_EQ(p.bitmaps.size(), std::size(table));
  for (size_t i = 0; i < std::size(table); ++i) {
    SCOPED_TRACE(table[i].name);
    const kbdesigner::Bitmap& b = p.bitmaps[i];
    EXPECT_EQ(b.name, table[i].name);
    EXPECT_EQ(b.bytes, table[i].bytes);
    EXPECT_EQ(b.headerSize, 40u);
    EXPECT_EQ(b.width, 24);
    EXPECT_EQ(b.height, 24);
    EXPECT_EQ(b.bitCount, table[i].bits);
    EXPECT_EQ(b.colours, 1u << table[i].bits);
  }
  EXPECT_TRUE(p.otherBitmaps.empty());
}

TEST_F(PackageTest, DesignTimeInstancesLeaveTheSessionAloneAndUnloadingTakesThePackageAway) {
  const Package p = kbdesigner::Inspect(KB_PACKAGE_FILE);
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.designed.size(), 11u);
  for (const std::string& d : p.designed) EXPECT_EQ(d.substr(d.find(':')), ": made") << d;
  EXPECT_TRUE(p.sessionTouched.empty()) << p.sessionTouched.front();
  // Unloaded: the module and its resources are gone, and nothing is left registering.
  EXPECT_EQ(win::GetModuleHandleA(KB_PACKAGE_FILE), win::HMODULE{0});
  EXPECT_FALSE(vcl::RegisterComponentsProc);
  EXPECT_THROW(vcl::RegisterComponents("Knackbox", {vcl::TComponent::StaticClass()}), vcl::EComponentError);
}

TEST_F(PackageTest, LibraryFilesThatCannotBeLoaded) {
  const std::string text = std::string(::testing::TempDir()) + "/not-a-library.so";
  std::ofstream(text) << "plain text";
  struct Case {
    std::string path;
    win::DWORD error;
  } cases[] = {
      {"/no/such/folder/KnackboxPack.so", win::ERROR_MOD_NOT_FOUND},
      {text, win::ERROR_BAD_EXE_FORMAT},
      {"/", win::ERROR_MOD_NOT_FOUND},  // a folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    win::SetLastError(0);
    EXPECT_EQ(win::LoadLibraryA(c.path.c_str()), win::HMODULE{0});
    EXPECT_EQ(win::GetLastError(), c.error);
  }
}

TEST_F(PackageTest, ALibraryLoadedTwiceStaysUntilTheLastFree) {
  const win::HMODULE a = win::LoadLibraryA(KB_PACKAGE_FILE);
  const win::HMODULE b = win::LoadLibraryA(KB_PACKAGE_FILE);
  ASSERT_NE(a, win::HMODULE{0});
  EXPECT_EQ(a, b);
  EXPECT_NE(win::FindResourceA(a, "DESCRIPTION", win::RT_RCDATA), win::HRSRC{0});
  EXPECT_NE(win::GetProcAddress(a, "QKReg.Register"), nullptr);
  EXPECT_EQ(win::GetProcAddress(a, "NoSuch.Register"), nullptr);
  EXPECT_EQ(win::GetLastError(), win::ERROR_PROC_NOT_FOUND);
  EXPECT_TRUE(win::FreeLibrary(a));
  EXPECT_NE(win::FindResourceA(a, "DESCRIPTION", win::RT_RCDATA), win::HRSRC{0});
  EXPECT_TRUE(win::FreeLibrary(b));
  EXPECT_EQ(win::FindResourceA(a, "DESCRIPTION", win::RT_RCDATA), win::HRSRC{0});
  EXPECT_FALSE(win::FreeLibrary(a));
  const win::HMODULE again = win::LoadLibraryA(KB_PACKAGE_FILE);
  EXPECT_NE(again, a) << "a handle is never given twice";
  win::FreeLibrary(again);
}

}  // namespace
