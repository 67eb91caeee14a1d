// knackbox-designer [PACKAGE]
//
// Stands in for the IDE that hosts a component package: loads the package
// (default: KnackboxPack.so beside this program), registers its palette
// classes, shows its pages, bitmaps, description and version, makes one
// design-time instance of every class and unloads the package again.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "package/designer/Designer.h"
#include "vcl/Application.h"
#include "win/session.h"

int main(int argc, char** argv) {
  std::string path;
  if (argc > 2) {
    std::fprintf(stderr, "usage: knackbox-designer [PACKAGE]\n");
    return 2;
  }
  if (argc == 2) {
    path = argv[1];
  } else {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
      std::fprintf(stderr, "knackbox-designer: cannot find its own folder\n");
      return 1;
    }
    path.assign(self, static_cast<size_t>(n));
    path = path.substr(0, path.rfind('/') + 1) + "KnackboxPack.so";
  }
  if (path[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
  }
  win::session::Options options;
  options.virtualClock = false;
  win::session::Start(options);
  vcl::InitApplication();
  vcl::Application->Initialize();
  const kbdesigner::Package package = kbdesigner::Inspect(path);
  std::fputs(kbdesigner::Report(package).c_str(), stdout);
  vcl::DoneApplication();
  win::session::End();
  return package.error.empty() ? 0 : 1;
}
