// The driver's desktop: what other programs do to the desktop's settings,
// and the session's records of them.
#pragma once
#include <string>
#include <vector>

#include "win/types.h"

namespace win::session {
enum class WallpaperLayout;
}

namespace win::driver {

// Another program (thread tid) sets a system colour with SetSysColors.
BOOL SetSysColorAs(DWORD tid, int index, COLORREF color);
// Another program tells every top-level window that the fonts changed
// (WM_FONTCHANGE, as after adding a font), or that a setting changed
// (WM_SETTINGCHANGE with the flag, an empty string as lParam): sent, so that
// each window has it before the call returns, or posted.
void BroadcastFontChange(DWORD tid, bool post);
void BroadcastSettingChange(DWORD tid, WPARAM flag, bool post);

// The settings writes since the session started (the last few thousand),
// oldest first, one line each (win/sysparams.h), and forgetting them.
const std::vector<std::string>& SettingsRecord();
void ClearSettingsRecord();

// The wallpaper the screen shows (an empty file: none).
struct WallpaperInfo {
  std::string file;
  int width = 0, height = 0;  // the picture's size
  session::WallpaperLayout layout{};
  POINT origin{};
};
WallpaperInfo CurrentWallpaper();

// One request to start the screen saver: the file system.ini named, whether
// it started, the tick count then.
struct ScreenSaverRun {
  std::string file;
  bool started = false;
  DWORD time = 0;
};
bool ScreenSaverRunning();
// The requests since the session started (the last thousand), oldest first.
const std::vector<ScreenSaverRun>& ScreenSaverRuns();

}  // namespace win::driver
