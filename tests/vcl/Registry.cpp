// TRegistry, TRegIniFile and TIniFile over the session's registry and
// profile files, and ColorToRGB.
#include "vcl/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SessionTest.h"
#include "vcl/Graphics.h"
#include "vcl/IniFiles.h"
#include "win/driver.h"
#include "win/syscolor.h"

namespace {

using namespace vcl;
namespace fs = std::filesystem;

using Settings = kbtest::SessionTest;

TEST_F(Settings, ARegIniFileReadsAndWritesItsKeyAndSections) {
  // The object stays open through the whole test, so the last check can show that it sees what
  // another object wrote.
  TOwned<TRegIniFile> ini(new TRegIniFile("Control Panel\\Desktop"));
  EXPECT_EQ(ini->CurrentPath(), "Control Panel\\Desktop");
  EXPECT_NE(ini->CurrentKey(), 0u) << "made when missing";
  // An empty section name means the key itself; any other names a key below it. A missing section
  // gives the default just as a missing value does.
  EXPECT_EQ(ini->ReadString("", "Wallpaper", "none"), "none");
  EXPECT_EQ(ini->ReadString("Sub", "Wallpaper", "none"), "none");
  ini->WriteString("", "Wallpaper", "");
  // Neither Sub nor Deeper exists yet, so the write has to make both levels.
  ini->WriteString("Sub\\Deeper", "Name", "deep");
  EXPECT_EQ(ini->ReadString("", "Wallpaper", "none"), "") << "an empty value is a value";
  // Section and value names are matched without regard to case.
  EXPECT_EQ(ini->ReadString("sub\\deeper", "name", "none"), "deep");

  TOwned<TRegistry> reg(new TRegistry());
  // With false a missing key is not made, and the call returns false instead.
  ASSERT_TRUE(reg->OpenKey("Control Panel", false));
  // Sub is there because the write to Sub\Deeper above made it.
  ASSERT_TRUE(reg->OpenKey("Desktop\\Sub", false)) << "below the current key";
  EXPECT_EQ(reg->CurrentPath(), "Control Panel\\Desktop\\Sub");
  ASSERT_TRUE(reg->OpenKey("\\Control Panel\\Desktop", false)) << "from the root";
  EXPECT_TRUE(reg->ValueExists("Wallpaper"));
  EXPECT_FALSE(reg->ValueExists("Other"));
  // A missing value also reads as "", so ValueExists is needed to tell it from an empty one.
  EXPECT_EQ(reg->ReadString("Other"), "");
  EXPECT_FALSE(reg->OpenKey("Missing", false));
  EXPECT_EQ(reg->CurrentPath(), "Control Panel\\Desktop") << "a failed open keeps the current key";
  reg->WriteString("Other", "x");
  EXPECT_EQ(ini->ReadString("", "Other", ""), "x");
}

TEST_F(Settings, RegistryFailuresRaiseAndReadsGiveTheirDefault) {
  {
    // The end of the block closes the stream, so the damaged text is on disk before the
    // constructor below opens its key.
    std::ofstream f(fs::path(win::session::ProfilePath()) / "registry.txt");
    f << "damaged\n";
  }
  TOwned<TRegIniFile> ini(new TRegIniFile("Control Panel\\Desktop"));
  // The constructor does not raise: it leaves the key at 0, reads fall back to their default, and
  // the failure shows up at the first write.
  EXPECT_EQ(ini->CurrentKey(), 0u);
  EXPECT_EQ(ini->ReadString("", "Wallpaper", "dflt"), "dflt");
  try {
    ini->WriteString("", "Wallpaper", "x");
    ADD_FAILURE() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), "Failed to set data for 'Wallpaper'");
  }
  try {
    // Writing to a section fails with the same message, which names the value and not the section.
    ini->WriteString("Section", "Wallpaper", "x");
    ADD_FAILURE() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), "Failed to set data for 'Wallpaper'");
  }
}

TEST_F(Settings, AnIniFileReadsWholeValuesAndReportsWriteFailures) {
  TOwned<TIniFile> ini(new TIniFile("system.ini"));
  EXPECT_EQ(ini->ReadString("boot", "SCRNSAVE.EXE", "none"), "none");
  // 5000 characters would show a read that cuts values off at a small fixed buffer.
  const std::string longValue(5000, 'v');
  ini->WriteString("boot", "SCRNSAVE.EXE", longValue);
  EXPECT_EQ(ini->ReadString("boot", "SCRNSAVE.EXE", ""), longValue);
  ini->WriteString("boot", "SCRNSAVE.EXE", "");
  EXPECT_EQ(ini->ReadString("boot", "SCRNSAVE.EXE", "none"), "");
  // The object is made outside the try block, so a missing folder must not raise until something
  // is written.
  TOwned<TIniFile> nowhere(new TIniFile("C:\\No Folder\\x.ini"));
  try {
    nowhere->WriteString("s", "k", "v");
    ADD_FAILURE() << "no exception";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), "Unable to write to C:\\No Folder\\x.ini");
  }
}

TEST_F(Settings, ColorToRGBResolvesSystemColours) {
  const int element = win::COLOR_BTNFACE;
  // A COLORREF has blue in its high byte: 0x808000 is blue 0x80, green 0x80 and red 0.
  const win::COLORREF teal = 0x808000;
  ASSERT_TRUE(win::SetSysColors(1, &element, &teal));
  // The marker bits select a system colour by the index in the low bits: 0x8000000F has index 15,
  // which is COLOR_BTNFACE. A colour without them passes through unchanged, and an index that
  // names no element, such as 99, gives 0.
  struct Case {
    TColor color;
    win::COLORREF rgb;
  } cases[] = {
      {clBtnFace, teal},
      {static_cast<TColor>(0x8000000F), teal},  // the older marker names the same colour
      {clWindow, win::GetSysColor(win::COLOR_WINDOW)},
      {clRed, 0x0000FF},
      {0x00123456, 0x123456},
      {static_cast<TColor>(clSystemColor | 99), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
}

}  // namespace
