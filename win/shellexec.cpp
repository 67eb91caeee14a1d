/*
 * Records each ShellExecuteA call that gets past the failure check, then decides its result from
 * the verb, the file and the session's settings. Only a web address under the hostShell setting
 * leads to a real launch, through HandToHost. The handover comes before the recording so that the
 * record can tell whether it worked, and the recording before the refusals so that refused calls
 * are listed too. The driver reads the records back as a copy.
 */
#include "win/shellexec.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "win/ascii.h"
#include "win/driver_shell.h"
#include "win/error.h"
#include "win/session.h"

extern char** environ;

namespace win {
namespace {

struct Call {
  HWND owner = 0;
  std::string verb;        // as given; empty for null
  std::string file;
  std::string parameters;  // empty for null
  std::string directory;   // empty for null
  int showCmd = 0;
  bool toHost = false;     // handed to the host's browser
};

struct ShellExecutes : session::Service {
  std::vector<Call> calls;  // every call, oldest first
};

ShellExecutes& State() { return session::Get<ShellExecutes>(); }

bool IsWebAddress(std::string_view file) {
  auto starts = [&](std::string_view p) { return SameAscii(file.substr(0, p.size()), p); };
  return starts("http://") || starts("https://");
}

// The host's xdg-open on PATH; empty when there is none.
std::string FindXdgOpen() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    // An empty entry is passed over, not taken as the current directory.
    if (dir.empty()) continue;
    const std::string candidate = dir + "/xdg-open";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Starts xdg-open on url without waiting for the browser: a short-lived
// child starts it and ends, so no child is left behind to reap.
bool HandToHost(const std::string& url) {
  const std::string tool = FindXdgOpen();
  if (tool.empty()) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // A session of its own keeps the browser off the program's controlling terminal.
    setsid();
    pid_t grandchild = 0;
    char* argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>(url.c_str()), nullptr};
    // _exit leaves the copied stdio buffers and exit handlers of the parent alone. The status says
    // only whether xdg-open was started, not whether a page opened.
    _exit(posix_spawn(&grandchild, tool.c_str(), nullptr, nullptr, argv, environ) == 0 ? 0 : 1);
  }
  int status = 0;
  // A signal can interrupt the wait, which is then repeated.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

HINSTANCE Refuse(int code) {
  SetLastError(code == SE_ERR_FNF ? ERROR_FILE_NOT_FOUND : static_cast<DWORD>(code));
  return static_cast<HINSTANCE>(code);
}

}  // namespace

HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                        const char* directory, int showCmd) {
  if (session::Fails("ShellExecuteA")) return static_cast<HINSTANCE>(SE_ERR_NOASSOC);
  Call r{owner, verb ? verb : "", file ? file : "", parameters ? parameters : "",
          directory ? directory : "", showCmd, false};
  // Compared exactly, so "Open" counts as another verb.
  const bool open = !verb || std::string_view(verb) == "open";
  if (open && session::Settings().hostShell && IsWebAddress(r.file)) r.toHost = HandToHost(r.file);
  State().calls.push_back(r);
  if (r.file.empty()) return Refuse(SE_ERR_FNF);
  if (!open) return Refuse(SE_ERR_NOASSOC);
  if (session::Settings().hostShell && IsWebAddress(r.file) && !r.toHost) return Refuse(SE_ERR_NOASSOC);
  // Reached also by a plain file name, and by a web address with hostShell off: both count as
  // opened although nothing was started.
  return 42;
}

namespace driver {
std::vector<ShellExecuteRecord> ShellExecutes() {
  std::vector<ShellExecuteRecord> r;
  for (const auto& c : State().calls)
    r.push_back({c.owner, c.verb, c.file, c.parameters, c.directory, c.showCmd, c.toHost});
  return r;
}
}  // namespace driver

}  // namespace win
