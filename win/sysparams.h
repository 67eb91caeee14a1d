// System parameters: SystemParametersInfo for the desktop wallpaper and the
// screen saver, and the session's record of every settings write.
//
// SPI_SETDESKWALLPAPER reads the picture (a bitmap file) and the layout that
// the registry's "Control Panel\Desktop" holds at that moment
// ("TileWallpaper", "WallpaperStyle", "WallpaperOriginX", "WallpaperOriginY")
// and the screen shows it from then on (win/wallpaper.h); a null file takes
// the registry's "Wallpaper", an empty one removes the wallpaper. A file
// that cannot be read as a bitmap fails (ERROR_FILE_NOT_FOUND,
// ERROR_INVALID_DATA) and changes nothing. SPI_SETSCREENSAVEACTIVE switches
// the screen saver (win/screensaver.h) on (uiParam non-zero) or off;
// SPI_GETSCREENSAVEACTIVE gives it in a BOOL. With SPIF_UPDATEINIFILE the
// setting is stored in the registry ("Wallpaper", "ScreenSaveActive"); with
// SPIF_SENDWININICHANGE, once it is applied, WM_SETTINGCHANGE with the
// action as wParam and an empty string as lParam is sent to every top-level
// window, hidden ones included, before the call returns. Other actions fail
// with ERROR_INVALID_SPI_VALUE.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "win/types.h"

namespace win {

inline constexpr UINT SPI_GETSCREENSAVEACTIVE = 16;
inline constexpr UINT SPI_SETSCREENSAVEACTIVE = 17;
inline constexpr UINT SPI_SETDESKWALLPAPER = 20;

inline constexpr UINT SPIF_UPDATEINIFILE = 0x0001;
inline constexpr UINT SPIF_SENDWININICHANGE = 0x0002;
inline constexpr UINT SPIF_SENDCHANGE = SPIF_SENDWININICHANGE;

inline constexpr DWORD ERROR_INVALID_DATA = 13;
inline constexpr DWORD ERROR_INVALID_SPI_VALUE = 1439;

BOOL SystemParametersInfoA(UINT action, UINT uiParam, void* pvParam, UINT winIni);
inline BOOL SystemParametersInfo(UINT a, UINT u, void* p, UINT w) { return SystemParametersInfoA(a, u, p, w); }

namespace session {

// Appends one line to the session's record of settings writes: registry
// values and keys made, profile-file entries, SystemParametersInfo and
// BroadcastSystemMessage calls, in the order they happened
// (driver::SettingsRecord reads it). It keeps the last few thousand.
void NoteSetting(std::string entry);

// Shows the wallpaper the registry names, as SPI_SETDESKWALLPAPER with a
// null file does, without telling anyone or recording it.
void ApplyStoredWallpaper();

// The whole of a host file; nothing, with errno set, when it cannot be read
// or is larger than limit bytes (EFBIG).
std::optional<std::string> ReadHostFile(const std::string& path, std::uintmax_t limit);

}  // namespace session
}  // namespace win
