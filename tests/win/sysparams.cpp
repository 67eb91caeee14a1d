// The desktop's settings in the session: system colours and their
// broadcast, SystemParametersInfo for the wallpaper and the screen saver,
// the wallpaper on the screen, and the screen saver.
#include "win/sysparams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "win/driver.h"
#include "win/gdi.h"
#include "win/keyboard.h"
#include "win/profile.h"
#include "win/registry.h"
#include "win/screen.h"
#include "win/power.h"
#include "win/screensaver.h"
#include "win/syscolor.h"
#include "win/token.h"
#include "win/wallpaper.h"

namespace {

using namespace win;
namespace fs = std::filesystem;
using session::WallpaperLayout;

// A bitmap file: width x height, bits per pixel, the colour (0xRRGGBB) of
// each pixel; paletted pictures take a grey ramp and the pixel's index (16
// bits: the low bytes of the colour).
std::string Bitmap(int width, int height, int bits, const std::function<std::uint32_t(int, int)>& pixel,
                   bool topDown = false) {
  // Writes v low byte first, the byte order of the format, whatever the machine's own: 54 becomes
  // 36 00 00 00 in hex.
  auto put32 = [](std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
  };
  // Only depths up to 8 carry a palette: 2, 16 or 256 entries. Above that the count is 0, so the
  // palette loop below writes nothing.
  const int colours = bits <= 8 ? 1 << bits : 0;
  // Rows are padded to whole groups of 4 bytes. Three pixels of 24 bits are 72 bits, which gives 3
  // groups or 12 bytes; five pixels of 1 bit still take 4 bytes.
  const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  // The pixels follow the 14-byte file header, the 40-byte info header and the palette of 4 bytes
  // an entry: offset 54 at 24 bits, 62 at 1 bit.
  const std::uint32_t offset = 14 + 40 + 4 * colours;
  std::string s = "BM";
  put32(s, offset + static_cast<std::uint32_t>(stride) * height);
  put32(s, 0);
  put32(s, offset);
  put32(s, 40);
  put32(s, static_cast<std::uint32_t>(width));
  // A negative height is how the format marks rows stored from the top down. The cast keeps its
  // two's complement bits.
  put32(s, static_cast<std::uint32_t>(topDown ? -height : height));
  // Two 16-bit fields, the plane count of 1 and the depth, each low byte first. The depth never
  // exceeds 32 here, so its high byte is zero.
  s += '\1';
  s += '\0';
  s += static_cast<char>(bits);
  s += '\0';
  // The last 24 bytes of the info header. The first zero means uncompressed, and a zero count of
  // colours used means a full palette for the depth.
  for (int i = 0; i < 6; ++i) put32(s, 0);
  // Spreads the greys evenly from black to white: at 4 bits, index 1 becomes 17, or 0x111111, and
  // index 15 becomes 0xFFFFFF. The divisor cannot be zero, since the loop runs only with two
  // colours or more.
  for (int i = 0; i < colours; ++i) put32(s, static_cast<std::uint32_t>(i * 255 / (colours - 1)) * 0x010101u);
  for (int row = 0; row < height; ++row) {
    // pixel is asked in picture coordinates with y = 0 at the top, so both row orders describe the
    // same picture. Bottom-up, the first row in the file is y = height - 1.
    const int y = topDown ? row : height - 1 - row;
    // Starting from zeros fills in the padding and lets the packed branch below OR its pixels into
    // place.
    std::string line(stride, '\0');
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixel(x, y);
      if (bits > 8) {
        const size_t at = static_cast<size_t>(x) * (bits / 8);
        // Blue goes first, then green, then red. The limit of 3 leaves the fourth byte of a 32-bit
        // pixel at zero.
        for (int k = 0; k < bits / 8 && k < 3; ++k) line[at + static_cast<size_t>(k)] = static_cast<char>(p >> (8 * k));
      } else {
        const size_t bit = static_cast<size_t>(x) * bits;
        // The leftmost pixel takes the highest bits of its byte: at 4 bits, x = 0 is shifted by 4
        // and x = 1 by 0. An index must fit its depth, or it would spill into the pixel on its
        // left.
        line[bit / 8] = static_cast<char>(line[bit / 8] | (p << (8 - bits - bit % 8)));
      }
    }
    s += line;
  }
  return s;
}

// SetDesktop only stores values. Tests apply them afterwards, through SystemParametersInfoA or by
// the session's first look at its wallpaper, so stored and current settings can be checked apart.
class Desktop : public kbtest::WindowTest {
 protected:
  // A file of drive C:; its Windows path.
  std::string PutFile(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the picture's bytes as they are. The stream closes when the function
    // returns, so the file is complete before a caller uses its path.
    std::ofstream f(fs::path(session::ProfilePath()) / "drive_c" / name, std::ios::binary);
    f << bytes;
    return "C:\\" + name;
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the helper returns void
  // because ASSERT needs that.
  static void SetDesktop(const char* name, const char* text) {
    HKEY key = 0;
    // Creates the key when it is absent and opens it otherwise, so a test may call this first or
    // repeatedly.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              static_cast<LONG>(ERROR_SUCCESS));
    // The stored size counts the terminating zero, as REG_SZ data should.
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(std::strlen(text) + 1)),
              static_cast<LONG>(ERROR_SUCCESS));
    RegCloseKey(key);
  }
  // An absent key and a failed query give different marks. The flag test needs this: "<no key>"
  // proves that a call without flags did not even create the key.
  static std::string DesktopValue(const char* name) {
    HKEY key = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
    char buffer[260] = {};
    DWORD size = sizeof buffer;
    const LONG r = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return r == ERROR_SUCCESS ? buffer : "<missing>";
  }
  // The screen's pixel (0xRRGGBB) at a point, painted afresh where due.
  static std::uint32_t Pixel(int x, int y) {
    const ScreenPixels s = session::UpdateScreen();
    // The stride is in bytes and the data in 32-bit pixels, hence the division by 4. The mask
    // drops the top byte, so results compare directly with 0xRRGGBB values.
    return s.data[y * (s.stride / 4) + x] & 0xFFFFFF;
  }
  // A COLORREF holds red in its low byte, so red and blue change places: RGB(250, 100, 180) is
  // 0xB464FA and becomes 0xFA64B4.
  static std::uint32_t Rgb(COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }
};

// Nothing pumps messages between the call and the counts, so each window can have its message only
// if it was sent rather than posted.
TEST_F(Desktop, SetSysColorsTellsEveryTopLevelWindowBeforeItReturns) {
  const HWND shown = Make(WS_OVERLAPPED | WS_VISIBLE);
  const HWND hidden = Make(WS_OVERLAPPED);
  const HWND child = Make(WS_CHILD | WS_VISIBLE, {1, 1, 20, 20}, shown);
  const driver::Program other = driver::StartProgram("other.exe");
  HWND foreign = 0;
  // Registers the class and creates the window as the other program, so that the window is foreign
  // to the caller. It shares the log's procedure, which puts its messages in the same log.
  driver::RunAs(other.tid, [&] {
    WNDCLASSA wc;
    wc.lpfnWndProc = log.Proc();
    wc.lpszClassName = "Foreign";
    ASSERT_NE(RegisterClassA(&wc), 0);
    foreign = CreateWindowExA(0, "Foreign", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  });
  // The ASSERT inside the lambda ends only the lambda, so the handle is checked again out here.
  ASSERT_NE(foreign, 0u);
  log.Clear();
  const int elements[] = {COLOR_WINDOW, COLOR_BTNFACE};
  const COLORREF values[] = {RGB(1, 2, 3), RGB(4, 5, 6)};
  ASSERT_TRUE(SetSysColors(2, elements, values));
  for (HWND h : {shown, hidden, foreign}) EXPECT_EQ(log.Count(h, WM_SYSCOLORCHANGE), 1) << h;
  EXPECT_EQ(log.Count(child, WM_SYSCOLORCHANGE), 0);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(1, 2, 3));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(4, 5, 6));
  log.Clear();
  // Valid indices end at kSysColorCount - 1. One bad index refuses the whole call, and no window
  // is told.
  const int bad[] = {COLOR_WINDOW, kSysColorCount};
  EXPECT_FALSE(SetSysColors(2, bad, values));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(log.Count(shown, WM_SYSCOLORCHANGE), 0);
  EXPECT_EQ(GetSysColor(kSysColorCount), 0u);
}

TEST_F(Desktop, BitmapFilesOfEveryDepthDecode) {
  // Gives each pixel of the small picture its own value, so swapped rows, columns or channels
  // would show: (2, 1) is 0x50003C.
  auto colour = [](int x, int y) { return static_cast<std::uint32_t>(x * 40) << 16 | static_cast<std::uint32_t>(y * 60); };
  for (int bits : {24, 32}) {
    for (bool topDown : {false, true}) {
      const auto p = session::DecodeBitmapFile(Bitmap(3, 2, bits, colour, topDown));
      ASSERT_TRUE(p) << bits;
      ASSERT_EQ(p->width, 3);
      ASSERT_EQ(p->height, 2);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(p->pixels[static_cast<size_t>(y * 3 + x)], colour(x, y)) << bits << " " << x << "," << y;
    }
  }
  // A checkerboard of the lowest and highest index, which the grey ramp turns into black and
  // white. With a width of 5, pixels[5] starts the second row, where (0 + 1) % 2 picks white.
  for (int bits : {1, 4, 8}) {
    const int top = (1 << bits) - 1;
    const auto p = session::DecodeBitmapFile(Bitmap(5, 2, bits, [&](int x, int y) { return static_cast<std::uint32_t>((x + y) % 2 ? top : 0); }));
    ASSERT_TRUE(p) << bits;
    EXPECT_EQ(p->pixels[0], 0u);
    EXPECT_EQ(p->pixels[1], 0xFFFFFFu) << bits;
    EXPECT_EQ(p->pixels[5], 0xFFFFFFu) << bits;
  }
  std::string truncated = Bitmap(8, 8, 24, colour);
  // The headers still promise 8 rows of 24 bytes, but the last 10 bytes are gone.
  truncated.resize(truncated.size() - 10);
  std::string compressed = Bitmap(2, 2, 24, colour);
  // Byte 30 is the low byte of the compression field: 14 bytes of file header, then 16 into the
  // info header.
  compressed[30] = 1;
  std::string huge = Bitmap(1, 1, 24, colour);
  huge[18] = 0;
  huge[19] = 0;
  huge[20] = 1;  // 65536 pixels wide
  // The 16-bit picture is well formed and is refused for its depth alone.
  for (const std::string& bad : {std::string("GIF89a"), truncated, compressed, huge, Bitmap(2, 2, 16, colour)})
    EXPECT_FALSE(session::DecodeBitmapFile(bad)) << bad.size();
}

// The wallpaper takes the layout the registry holds when it is applied.
TEST_F(Desktop, TheWallpaperTakesTheStoredLayout) {
  const std::string file = PutFile("sea.bmp", Bitmap(4, 4, 24, [](int, int) { return 0x3366CCu; }));
  // Tiling wins over the style, as the first row shows with style 2. Styles 0 and 1 both centre,
  // and the origin is kept even when negative. Text that is no number counts as 0, so the last row
  // is centred at the origin.
  struct Case {
    const char* tile;
    const char* style;
    const char* x;
    const char* y;
    WallpaperLayout layout;
    POINT origin;
  } cases[] = {
      {"1", "2", "5", "-7", WallpaperLayout::Tile, {5, -7}},
      {"0", "0", "0", "0", WallpaperLayout::Center, {0, 0}},
      {"0", "1", "3", "4", WallpaperLayout::Center, {3, 4}},
      {"0", "2", "0", "0", WallpaperLayout::Stretch, {0, 0}},
      {"0", "x", "y", "", WallpaperLayout::Center, {0, 0}},
  };
  for (const Case& c : cases) {
    // All four values are set in each round, so nothing carries over from the case before.
    SetDesktop("TileWallpaper", c.tile);
    SetDesktop("WallpaperStyle", c.style);
    SetDesktop("WallpaperOriginX", c.x);
    SetDesktop("WallpaperOriginY", c.y);
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(file.c_str()), 0));
    const driver::WallpaperInfo w = driver::CurrentWallpaper();
    EXPECT_EQ(w.file, file);
    EXPECT_EQ(w.width, 4);
    EXPECT_EQ(w.layout, c.layout) << c.tile << c.style;
    EXPECT_EQ(w.origin, c.origin) << c.tile << c.style;
  }
}

// As at logon: the session's first look at its wallpaper takes the stored one.
TEST_F(Desktop, ASessionStartsWithTheStoredWallpaper) {
  const std::string file = PutFile("kept.bmp", Bitmap(3, 5, 24, [](int, int) { return 0x102030u; }));
  // These values must be in place before anything asks for the wallpaper, because no
  // SystemParametersInfo call follows to apply them.
  SetDesktop("Wallpaper", file.c_str());
  SetDesktop("TileWallpaper", "1");
  SetDesktop("WallpaperOriginX", "2");
  const driver::WallpaperInfo w = driver::CurrentWallpaper();
  EXPECT_EQ(w.file, file);
  EXPECT_EQ(w.height, 5);
  EXPECT_EQ(w.layout, WallpaperLayout::Tile);
  EXPECT_EQ(w.origin, (POINT{2, 0}));
  // One key created and three values set make four entries. Opening the existing key again adds
  // none, and neither does loading the wallpaper.
  EXPECT_TRUE(driver::SettingsRecord().size() == 4u) << "the registry writes above, and nothing more";
}

// Storing and broadcasting hang on separate flags: each is tried alone, and the registry, the log
// and the current wallpaper are checked after it.
TEST_F(Desktop, WallpaperFlagsStoreAndBroadcast) {
  const HWND hidden = Make(WS_OVERLAPPED);
  const std::string file = PutFile("a.bmp", Bitmap(2, 2, 24, [](int, int) { return 0xFF0000u; }));
  char* name = const_cast<char*>(file.c_str());
  log.Clear();
  driver::ClearSettingsRecord();
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, name, 0));
  EXPECT_EQ(DesktopValue("Wallpaper"), "<no key>");
  EXPECT_EQ(log.Count(hidden, WM_SETTINGCHANGE), 0);
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, name, SPIF_UPDATEINIFILE));
  EXPECT_EQ(DesktopValue("Wallpaper"), file);
  EXPECT_EQ(log.Count(hidden, WM_SETTINGCHANGE), 0);
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(""), SPIF_SENDWININICHANGE));
  EXPECT_EQ(driver::CurrentWallpaper().file, "");
  EXPECT_EQ(DesktopValue("Wallpaper"), file) << "only SPIF_UPDATEINIFILE stores it";
  kbtest::Expected change[] = {{WM_SETTINGCHANGE, kbtest::kWParam | kbtest::kSent, SPI_SETDESKWALLPAPER}};
  // The count of zero near the end holds only because Check leaves none of these messages in the
  // log.
  log.Check(hidden, change, "sent with the action", true);
  // A null file takes the stored one.
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, nullptr, 0));
  // The empty name above removed the wallpaper without storing that, so the registry still names
  // the file and null brings it back. Null and "" are therefore different requests.
  EXPECT_EQ(driver::CurrentWallpaper().file, file);
  // A file that is missing or no bitmap changes nothing.
  const std::string text = PutFile("note.txt", "hello");
  EXPECT_FALSE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>("C:\\missing.bmp"), SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(text.c_str()), SPIF_UPDATEINIFILE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  EXPECT_EQ(driver::CurrentWallpaper().file, file);
  EXPECT_EQ(DesktopValue("Wallpaper"), file);
  EXPECT_EQ(log.Count(hidden, WM_SETTINGCHANGE), 0);
  // A call is recorded before its registry writes, and failed calls are recorded too. The last
  // number is the flags: 1 stores, 2 broadcasts, 3 asks for both. Reads through DesktopValue leave
  // no entry.
  const std::vector<std::string> record = {
      "SystemParametersInfo 20, 0, \"" + file + "\", 0",
      "SystemParametersInfo 20, 0, \"" + file + "\", 1",
      "RegCreateKey Control Panel\\Desktop",
      "RegSetValue Control Panel\\Desktop\\Wallpaper=" + file,
      "SystemParametersInfo 20, 0, \"\", 2",
      "SystemParametersInfo 20, 0, null, 0",
      "SystemParametersInfo 20, 0, \"C:\\missing.bmp\", 3",
      "SystemParametersInfo 20, 0, \"" + text + "\", 1",
  };
  EXPECT_EQ(driver::SettingsRecord(), record);
  SetLastError(0);
  EXPECT_FALSE(SystemParametersInfoA(0x57, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_SPI_VALUE);
}

TEST_F(Desktop, TheScreenShowsTheWallpaperAndTheDesktopColour) {
  driver::SetScreenSize(200, 100);
  // Each quarter of the 4 x 4 picture its own colour.
  const std::string file = PutFile("q.bmp", Bitmap(4, 4, 24, [](int x, int y) {
    return x < 2 ? (y < 2 ? 0xFF0000u : 0x00FF00u) : (y < 2 ? 0x0000FFu : 0xFFFF00u);
  }));
  char* name = const_cast<char*>(file.c_str());
  const std::uint32_t desk = Rgb(GetSysColor(COLOR_DESKTOP));
  EXPECT_EQ(Pixel(100, 50), desk);
  // On 200 x 100, a centred 4 x 4 picture starts at (98, 48), and an origin of 50 moves it to 148.
  // Tiled, x = 197 is column 1 and y = 99 row 3, so green; with origin 1, screen column 0 shows
  // picture column 3, so blue. Stretched, (190, 90) falls in column 3, row 3, so yellow.
  struct Case {
    const char* tile;
    const char* style;
    const char* x;
    POINT at;
    std::uint32_t expected;
  } cases[] = {
      {"1", "0", "0", {0, 0}, 0xFF0000u},   {"1", "0", "0", {6, 1}, 0x0000FFu},   {"1", "0", "0", {197, 99}, 0x00FF00u},
      {"1", "0", "1", {0, 0}, 0x0000FFu},   {"0", "0", "0", {98, 48}, 0xFF0000u}, {"0", "0", "0", {101, 51}, 0xFFFF00u},
      {"0", "0", "0", {10, 10}, desk},      {"0", "1", "50", {148, 48}, 0xFF0000u}, {"0", "2", "0", {10, 10}, 0xFF0000u},
      {"0", "2", "0", {190, 90}, 0xFFFF00u},
  };
  for (const Case& c : cases) {
    SetDesktop("TileWallpaper", c.tile);
    SetDesktop("WallpaperStyle", c.style);
    SetDesktop("WallpaperOriginX", c.x);
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, name, 0));
    EXPECT_EQ(Pixel(c.at.x, c.at.y), c.expected) << c.tile << c.style << c.x << " at " << c.at.x << "," << c.at.y;
  }
  // A changed desktop colour shows at once where the wallpaper leaves it.
  const int element = COLOR_DESKTOP;
  const COLORREF pink = RGB(250, 100, 180);
  // The last case left the picture stretched, so the new colour is nowhere to be seen until the
  // style changes. At (10, 90) the picture's column 0, row 3 shows, which is green.
  ASSERT_TRUE(SetSysColors(1, &element, &pink));
  EXPECT_EQ(Pixel(10, 90), 0x00FF00u) << "the stretched picture covers it all";
  // Tile and origin are still "0" from the last case, so the picture is centred again and uncovers
  // the corner.
  SetDesktop("WallpaperStyle", "0");
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, name, 0));
  EXPECT_EQ(Pixel(10, 10), Rgb(pink));
}

// The window covers the left half of the screen and has the focus. That makes x = 150 a point of
// bare desktop, and makes a missing key message mean something, since keys would otherwise go to
// this window.
class ScreenSaver : public Desktop {
 protected:
  // Sent rather than posted, so the outcome can be checked as soon as this returns.
  void Ask() { SendMessageA(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0); }
  void SetSaver(const char* file) { ASSERT_TRUE(WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", file, "system.ini")); }
  void SetUp() override {
    Desktop::SetUp();
    driver::SetScreenSize(200, 100);
    window = Make(WS_OVERLAPPED | WS_VISIBLE, {0, 0, 100, 100});
    SetForegroundWindow(window);
    SetFocus(window);
  }
  HWND window = 0;
};

TEST_F(ScreenSaver, StartsOnlyWhenOnAndItsFileExists) {
  const std::string saver = PutFile("Bubbles.scr", "MZ");
  // Order matters: a null file leaves the entry untouched, so the step for no entry has to come
  // before the first SetSaver.
  struct Step {
    const char* file;  // the boot section's entry; null: none
    bool on;
    bool starts;
  } steps[] = {
      {nullptr, true, false},
      {"", true, false},
      {"C:\\missing.scr", true, false},
      {saver.c_str(), false, false},
      {saver.c_str(), true, true},
  };
  std::vector<driver::ScreenSaverRun> expected;
  for (const Step& s : steps) {
    if (s.file) SetSaver(s.file);
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, s.on, nullptr, 0));
    // Starts as the opposite of the expected answer, so the check fails unless the call really
    // writes it.
    BOOL on = !s.on;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &on, 0));
    EXPECT_EQ(on, s.on ? TRUE : FALSE);
    Ask();
    EXPECT_EQ(driver::ScreenSaverRunning(), s.starts) << (s.file ? s.file : "no entry") << " " << s.on;
    // Refused starts are recorded as well, with the name found, or an empty one when there was no
    // entry.
    expected.push_back({s.file ? s.file : "", s.starts, 0});
  }
  // A request during a run is not recorded, so the number of runs still equals the number of
  // steps.
  Ask();  // while it runs
  ASSERT_EQ(driver::ScreenSaverRuns().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(driver::ScreenSaverRuns()[i].file, expected[i].file) << i;
    EXPECT_EQ(driver::ScreenSaverRuns()[i].started, expected[i].started) << i;
  }
}

TEST_F(ScreenSaver, CoversTheScreenUntilInputWhichGoesNoFurther) {
  SetSaver(PutFile("Bubbles.scr", "MZ").c_str());
  const std::uint32_t before = Pixel(150, 50);
  Ask();
  ASSERT_TRUE(driver::ScreenSaverRunning());
  EXPECT_EQ(Pixel(150, 50), 0u) << "over the desktop";
  EXPECT_EQ(Pixel(50, 95), 0u) << "over the window";
  // Clears out what the start itself queued, so that the log afterwards holds only the effects of
  // input.
  Pump();
  log.Clear();
  driver::KeyDown(VK_SPACE);
  Pump();
  EXPECT_FALSE(driver::ScreenSaverRunning());
  EXPECT_EQ(log.Count(window, WM_KEYDOWN), 0);
  EXPECT_EQ(Pixel(150, 50), before);
  // Releases the key, so that it is not still held for what follows.
  driver::KeyUp(VK_SPACE);
  // Mouse input ends it as well.
  Ask();
  // No Pump stands before the check: the input itself ends the saver, not the program's reading of
  // messages.
  driver::MoveMouse(20, 30);
  EXPECT_FALSE(driver::ScreenSaverRunning());
  Ask();
  driver::ButtonDown();
  EXPECT_FALSE(driver::ScreenSaverRunning());
  Pump();
  // The pointer was left at (20, 30), over the window, so the click would have shown up here had
  // it been passed on.
  EXPECT_EQ(log.Count(window, WM_LBUTTONDOWN), 0);
}

TEST_F(ScreenSaver, SleepAndHibernationShowUntilInput) {
  HANDLE token = 0;
  // SetSystemPowerState needs the shutdown privilege, which a token may hold without having it
  // enabled, so the test enables it first.
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
  // One entry with an empty LUID, which the lookup by name fills in before the privilege is
  // adjusted.
  TOKEN_PRIVILEGES p{1, {{{}, SE_PRIVILEGE_ENABLED}}};
  ASSERT_TRUE(LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &p.Privileges[0].Luid));
  ASSERT_TRUE(AdjustTokenPrivileges(token, FALSE, &p, 0, nullptr, nullptr));
  CloseHandle(token);
  const std::uint32_t before = Pixel(150, 50);
  // TRUE asks for sleep and FALSE for hibernation. Both must turn the screen black without
  // counting as a screen saver.
  for (BOOL suspend : {TRUE, FALSE}) {
    ASSERT_TRUE(SetSystemPowerState(suspend, FALSE));
    EXPECT_EQ(Pixel(150, 50), 0u) << "asleep";
    EXPECT_FALSE(driver::ScreenSaverRunning()) << "no saver for all that";
    log.Clear();
    driver::KeyDown(VK_SPACE);
    Pump();
    EXPECT_EQ(log.Count(window, WM_KEYDOWN), 0) << "the key that wakes it goes no further";
    EXPECT_EQ(Pixel(150, 50), before);
    // The second round needs a fresh press, so the key is let go here.
    driver::KeyUp(VK_SPACE);
  }
}

TEST_F(ScreenSaver, SwitchingItStoresAndBroadcasts) {
  const HWND hidden = Make(WS_OVERLAPPED);
  log.Clear();
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, nullptr, SPIF_UPDATEINIFILE));
  EXPECT_EQ(DesktopValue("ScreenSaveActive"), "0");
  EXPECT_EQ(log.Count(hidden, WM_SETTINGCHANGE), 0);
  // Turns the saver on for the session alone: the stored value stays "0", since this flag only
  // broadcasts.
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, nullptr, SPIF_SENDWININICHANGE));
  EXPECT_EQ(DesktopValue("ScreenSaveActive"), "0");
  kbtest::Expected change[] = {{WM_SETTINGCHANGE, kbtest::kWParam | kbtest::kSent, SPI_SETSCREENSAVEACTIVE}};
  log.Check(hidden, change, "sent with the action", true);
  // Reading it needs a BOOL to read into.
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Desktop, OtherProgramsBroadcastFontAndSettingChanges) {
  const HWND hidden = Make(WS_OVERLAPPED);
  const driver::Program other = driver::StartProgram("fonts.exe");
  log.Clear();
  // The last argument picks the way: false sends, true posts.
  driver::BroadcastFontChange(other.tid, false);
  driver::BroadcastSettingChange(other.tid, 42, false);
  EXPECT_EQ(log.Count(hidden, WM_FONTCHANGE), 1) << "sent: there before the call returns";
  driver::BroadcastFontChange(other.tid, true);
  driver::BroadcastSettingChange(other.tid, 7, true);
  EXPECT_TRUE(driver::SetSysColorAs(other.tid, COLOR_MENU, RGB(9, 9, 9)));
  Pump();
  // The colour change was made last but comes third, because it is sent, while the two posted
  // messages wait in the queue until Pump.
  kbtest::Expected expected[] = {
      {WM_FONTCHANGE, kbtest::kSent},
      {WM_SETTINGCHANGE, kbtest::kSent | kbtest::kWParam, 42},
      {WM_SYSCOLORCHANGE, kbtest::kSent},
      {WM_FONTCHANGE, kbtest::kPosted},
      {WM_SETTINGCHANGE, kbtest::kPosted | kbtest::kWParam, 7},
  };
  log.Check(hidden, expected, "another program's broadcasts", true);
}

}  // namespace
