#include "win/screensaver.h"

#include <sys/stat.h>

#include <optional>
#include <vector>

#include "win/driver_desktop.h"
#include "win/error.h"
#include "win/filesearch.h"
#include "win/font.h"
#include "win/gdi_state.h"
#include "win/paint.h"
#include "win/path.h"
#include "win/profile.h"
#include "win/registry.h"
#include "win/session.h"

namespace win {
namespace session {
namespace {

// The most start requests the record keeps; the older half goes beyond it.
constexpr size_t kMaxRuns = 1024;

struct ScreenSaver : Service {
  std::optional<bool> active;            // switched on; read from the registry on first need
  bool running = false;                  // a saver covers the screen
  std::string file;                      // the running saver's file
  std::string cover;                     // what covers the screen until input besides a saver; empty: nothing
  std::vector<driver::ScreenSaverRun> runs;  // every start asked for, oldest first
};

ScreenSaver& State() { return Get<ScreenSaver>(); }

// The registry's "ScreenSaveActive" of "Control Panel\Desktop"; on when missing.
bool StoredActive() {
  HKEY key = 0;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return true;
  char value[16] = {};
  DWORD size = sizeof value;
  const LONG r = RegQueryValueExA(key, "ScreenSaveActive", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return r != ERROR_SUCCESS || std::string(value) != "0";
}

// The file name without its folder and extension.
std::string ShortName(const std::string& file) {
  const size_t slash = file.find_last_of("\\/:");
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

bool ScreenSaverActive() {
  ScreenSaver& s = State();
  if (!s.active) s.active = StoredActive();
  return *s.active;
}

void SetScreenSaverActive(bool on) { State().active = on; }

BOOL StartScreenSaver() {
  if (State().running) return TRUE;
  char file[MAX_PATH + 1] = {};
  GetPrivateProfileStringA("boot", "SCRNSAVE.EXE", "", file, sizeof file, "system.ini");
  bool exists = false;
  if (file[0]) {
    const auto host = HostPathA(file);
    struct stat st {};
    exists = host && stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }
  ScreenSaver& s = State();
  const bool starts = ScreenSaverActive() && exists;
  if (s.runs.size() >= kMaxRuns) s.runs.erase(s.runs.begin(), s.runs.begin() + kMaxRuns / 2);
  s.runs.push_back(driver::ScreenSaverRun{file, starts, TickCount()});
  if (!starts) return FALSE;
  s.running = true;
  s.file = file;
  InvalidateRect(0, nullptr, FALSE);
  return TRUE;
}

void CoverScreenUntilInput(const std::string& label) {
  State().cover = label.empty() ? " " : label;
  InvalidateRect(0, nullptr, FALSE);
}

bool ScreenSaverTakesInput() {
  ScreenSaver& s = State();
  if (!s.running && s.cover.empty()) return false;
  s.running = false;
  s.file.clear();
  s.cover.clear();
  InvalidateRect(0, nullptr, FALSE);
  return true;
}

bool PaintScreenSaver(const DrawTarget& t) {
  const ScreenSaver& s = State();
  if (!s.running && s.cover.empty()) return false;
  FillTarget(t, t.clip, 0);
  TargetContext c(t);
  if (!c.Ok()) return true;
  cairo_t* cr = c.get();
  FontStyle font;
  font.height = -24;
  UseFont(cr, font);
  const std::string name = s.running ? ShortName(s.file) : s.cover;
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  DrawTextAt(cr, (t.width - TextWidth(cr, name)) / 2.0, (t.height - LineMetricsOf(cr).height) / 2.0, name);
  return true;
}

}  // namespace session

namespace driver {

bool ScreenSaverRunning() { return session::State().running; }
const std::vector<ScreenSaverRun>& ScreenSaverRuns() { return session::State().runs; }

}  // namespace driver
}  // namespace win
