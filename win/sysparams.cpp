/*
 * Carries out the wallpaper and screen-saver actions on top of the registry's desktop key, and
 * keeps a bounded log of settings writes. SystemParametersInfoA logs a set action before trying
 * it, so failed attempts are in the log too. The wallpaper path reads and decodes the file before
 * it touches the registry or the screen; the screen-saver path switches first and stores
 * afterwards. In both, the broadcast comes last and only when the earlier steps succeeded.
 */
#include "win/sysparams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "win/driver_desktop.h"
#include "win/driver_process.h"
#include "win/error.h"
#include "win/message.h"
#include "win/path.h"
#include "win/registry.h"
#include "win/screensaver.h"
#include "win/session.h"
#include "win/wallpaper.h"

namespace win {
namespace session {
namespace {

// A wallpaper file larger than this is not read.
constexpr std::uintmax_t kMaxPictureFile = 256u << 20;
constexpr const char* kDesktopKey = "Control Panel\\Desktop";
// The most lines the settings record keeps; the older half goes beyond it.
constexpr size_t kMaxRecord = 4096;

struct SettingsLog : Service {
  std::vector<std::string> lines;  // the settings writes, oldest first
};

// A string value of "Control Panel\Desktop"; nothing when it is missing.
std::optional<std::string> DesktopValue(const char* name) {
  HKEY key = 0;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD size = 0;
  std::optional<std::string> value;
  // The first query gets only the size, the second fills a buffer of that size.
  if (RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size > 0) {
    std::string s(size, '\0');
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(s.data()), &size) == ERROR_SUCCESS) {
      // The stored size normally counts the terminating NUL, so the text is cut at the first one:
      // two bytes holding "1" and a NUL become "1", which the TileWallpaper comparison relies on.
      // Data without a NUL is kept whole.
      s.resize(s.find('\0') == std::string::npos ? s.size() : s.find('\0'));
      value = std::move(s);
    }
  }
  RegCloseKey(key);
  return value;
}

// Stores a string value of "Control Panel\Desktop"; false with the last error.
bool SetDesktopValue(const char* name, const std::string& text) {
  HKEY key = 0;
  LONG r = RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  if (r == ERROR_SUCCESS) {
    // The + 1 stores the terminating NUL with the text: "10" is written as 3 bytes.
    r = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
  }
  // Registry functions return their error code instead of setting the last error, so it is copied
  // over for the caller.
  if (r != ERROR_SUCCESS) SetLastError(static_cast<DWORD>(r));
  return r == ERROR_SUCCESS;
}

// A missing value and text that does not start with a number both give 0, so the layout falls back
// to Center and the origin to 0, 0. "2abc" gives 2.
int DesktopNumber(const char* name) {
  const auto v = DesktopValue(name);
  return v ? static_cast<int>(std::strtol(v->c_str(), nullptr, 10)) : 0;
}

void SendSettingChange(UINT action) {
  static const char area[] = "";
  SendMessageA(HWND_BROADCAST, WM_SETTINGCHANGE, action, reinterpret_cast<LPARAM>(area));
}

BOOL SetDeskWallpaper(const char* given, UINT flags) {
  const std::string file = given ? std::string(given) : DesktopValue("Wallpaper").value_or("");
  // Stays default-constructed when the name is empty; SetWallpaper then gets an empty name along
  // with it.
  Picture picture;
  if (!file.empty()) {
    const auto host = HostPathA(file);
    if (!host) return FALSE;
    const auto bytes = ReadHostFile(*host, kMaxPictureFile);
    if (!bytes) {
      // errno is still the one ReadHostFile left, so nothing that could change it may come in
      // between. A directory (EISDIR) or a file over the limit (EFBIG) ends as ERROR_INVALID_DATA.
      SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_DATA);
      return FALSE;
    }
    auto decoded = DecodeBitmapFile(*bytes);
    if (!decoded) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    picture = std::move(*decoded);
  }
  // A null given was read from the registry, so it is not written back. Storing before
  // SetWallpaper means a failed write leaves the screen as it was.
  if ((flags & SPIF_UPDATEINIFILE) && given && !SetDesktopValue("Wallpaper", file)) return FALSE;
  const auto tile = DesktopValue("TileWallpaper");
  // Tiling wins over the style: "TileWallpaper" of "1" with "WallpaperStyle" of 2 gives Tile.
  const WallpaperLayout layout = tile && *tile == "1"             ? WallpaperLayout::Tile
                                 : DesktopNumber("WallpaperStyle") == 2 ? WallpaperLayout::Stretch
                                                                      : WallpaperLayout::Center;
  SetWallpaper(file, std::move(picture), layout,
               POINT{DesktopNumber("WallpaperOriginX"), DesktopNumber("WallpaperOriginY")});
  if (flags & SPIF_SENDWININICHANGE) SendSettingChange(SPI_SETDESKWALLPAPER);
  return TRUE;
}

BOOL SetScreenSaveActive(UINT on, UINT flags) {
  // The switch comes before the registry write, so if that write fails the new state is already in
  // force, though FALSE is returned and nothing is broadcast.
  SetScreenSaverActive(on != 0);
  if ((flags & SPIF_UPDATEINIFILE) && !SetDesktopValue("ScreenSaveActive", on ? "1" : "0")) return FALSE;
  if (flags & SPIF_SENDWININICHANGE) SendSettingChange(SPI_SETSCREENSAVEACTIVE);
  return TRUE;
}

}  // namespace

// The result is dropped: when the file cannot be used the current wallpaper stays, but the last
// error may have changed.
void ApplyStoredWallpaper() { SetDeskWallpaper(nullptr, 0); }

void NoteSetting(std::string entry) {
  auto& lines = Get<SettingsLog>().lines;
  // At 4096 lines the oldest 2048 go in one erase, and the new line makes 2049. Dropping half at a
  // time keeps the costly shift rare.
  if (lines.size() >= kMaxRecord) lines.erase(lines.begin(), lines.begin() + kMaxRecord / 2);
  lines.push_back(std::move(entry));
}

std::optional<std::string> ReadHostFile(const std::string& path, std::uintmax_t limit) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat st {};
  // open succeeds on a directory when only reading is asked for, so it is turned away here.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
  } else if (fstat(fd, &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > limit) {
    errno = EFBIG;
  } else {
    std::string s;
    char chunk[65536];
    for (;;) {
      const ssize_t n = read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      if (n == 0) {
        // Set only at end of file, so a read error or an oversized file gives nothing, never a
        // partial text.
        text = std::move(s);
        break;
      }
      // Checked again for each chunk, since a file can grow while it is read or report a size
      // smaller than what it delivers.
      if (s.size() + static_cast<size_t>(n) > limit) {
        errno = EFBIG;
        break;
      }
      s.append(chunk, static_cast<size_t>(n));
    }
  }
  // close may overwrite errno, which callers use to tell a missing file from an unusable one.
  const int e = errno;
  close(fd);
  errno = e;
  return text;
}

}  // namespace session

using namespace session;

BOOL SystemParametersInfoA(UINT action, UINT uiParam, void* pvParam, UINT winIni) {
  if (Fails("SystemParametersInfoA")) return FALSE;
  switch (action) {
    case SPI_GETSCREENSAVEACTIVE:
      if (!pvParam) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      *static_cast<BOOL*>(pvParam) = ScreenSaverActive() ? TRUE : FALSE;
      return TRUE;
    case SPI_SETSCREENSAVEACTIVE:
      // Switching on with a broadcast is logged as "SystemParametersInfo 17, 1, null, 2". This
      // action does not use pvParam, so only its being null or not is noted.
      NoteSetting("SystemParametersInfo " + std::to_string(action) + ", " + std::to_string(uiParam) + ", " +
                  (pvParam ? "pointer" : "null") + ", " + std::to_string(winIni));
      return SetScreenSaveActive(uiParam, winIni);
    case SPI_SETDESKWALLPAPER: {
      const char* file = static_cast<const char*>(pvParam);
      NoteSetting("SystemParametersInfo " + std::to_string(action) + ", " + std::to_string(uiParam) + ", " +
                  (file ? "\"" + std::string(file) + "\"" : std::string("null")) + ", " + std::to_string(winIni));
      return SetDeskWallpaper(file, winIni);
    }
    default: SetLastError(ERROR_INVALID_SPI_VALUE); return FALSE;
  }
}

namespace driver {

void BroadcastFontChange(DWORD tid, bool post) {
  RunAs(tid, [post] {
    if (post) PostMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
    else SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
  });
}

void BroadcastSettingChange(DWORD tid, WPARAM flag, bool post) {
  // Static because a posted message is handled after this function has returned, when a local
  // array would be gone.
  static const char area[] = "";
  RunAs(tid, [flag, post] {
    if (post) PostMessageA(HWND_BROADCAST, WM_SETTINGCHANGE, flag, reinterpret_cast<LPARAM>(area));
    else SendMessageA(HWND_BROADCAST, WM_SETTINGCHANGE, flag, reinterpret_cast<LPARAM>(area));
  });
}

// This is the live list, not a copy: a later NoteSetting can move or erase lines, so references to
// single lines must not be kept across one.
const std::vector<std::string>& SettingsRecord() { return Get<SettingsLog>().lines; }
void ClearSettingsRecord() { Get<SettingsLog>().lines.clear(); }

}  // namespace driver
}  // namespace win
