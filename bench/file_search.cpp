// The file-search component against find(1) over the same tree.
//
// Builds a reproducible tree of 200,000 files in 20,000 folders under a
// temporary folder, checks that the component (with OnFound assigned, so
// that every TFileInfo is built) and
//   find ROOT -mindepth 1 -printf '%y %s %A@ %C@ %T@ %P\n'
// find the same entries, then times several runs of each, and of
//   fdfind -H -I -u . ROOT
// (names only, every thread), one process per run, and prints the medians;
// the last line is "ratio=N.NN ratio_vs_fd=N.NN" (component time over
// find's, over fd's; 0.00 when fdfind is not there). With --workers N the
// component reads listings ahead on N workers.
//
//   file_search [--runs N] [--keep] [--workers N] [--tree DIR]
//                                        the benchmark (--tree: a tree kept before)
//   file_search --scan ROOT [LIST [WORKERS]]
//                                        one run of the component (internal)
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "components/FSearch.h"
#include "win/codepage.h"
#include "win/driver_files.h"
#include "win/session.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 20'000;
constexpr int kFiles = 200'000;

// The tree: folder i > 0 hangs below an earlier one, each holds ten files
// of a few hundred bytes with fixed times.
void BuildTree(const std::string& root) {
  std::mt19937 random(20240601);
  std::vector<std::string> folders{root};
  folders.reserve(kFolders + 1);
  const char* stems[] = {"Report", "data", "IMG", "notes", "Setup", "readme", "lib", "Main"};
  const char* exts[] = {".txt", ".DOC", ".jpg", ".cpp", "", ".tar.gz", ".Log", ".ini"};
  std::string buffer(1024, 'k');
  for (int i = 1; i <= kFolders; ++i) {
    const std::string& parent = folders[random() % folders.size()];
    char name[32];
    std::snprintf(name, sizeof name, "%s%05d", i % 3 ? "dir" : "Folder", i);
    folders.push_back(parent + "/" + name);
    if (mkdir(folders.back().c_str(), 0755) != 0) {
      std::perror("mkdir");
      std::exit(1);
    }
  }
  for (int f = 0; f < kFiles; ++f) {
    const std::string& folder = folders[1 + f / (kFiles / kFolders)];
    char name[48];
    std::snprintf(name, sizeof name, "%s_%06d%s", stems[random() % 8], f, exts[random() % 8]);
    const std::string path = folder + "/" + name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
      std::perror("open");
      std::exit(1);
    }
    const size_t size = random() % buffer.size();
    if (write(fd, buffer.data(), size) != static_cast<ssize_t>(size)) std::perror("write");
    const std::int64_t t = 631'152'000 + static_cast<std::int64_t>(random() % 1'262'304'000u);  // 1990..2030
    const timespec times[2] = {{static_cast<time_t>(t + 86400), 0}, {static_cast<time_t>(t), 0}};
    futimens(fd, times);
    close(fd);
  }
}

// One run of the component over root; with a list file, writes each entry
// there as find's "%y %s %P" would.
int Scan(const std::string& root, const char* list, int workers) {
  win::session::Start({});
  if (workers >= 0) win::driver::SetReadAhead(static_cast<unsigned>(workers), 16);
  if (list && !*list) list = nullptr;
  std::FILE* out = list ? std::fopen(list, "w") : nullptr;
  const std::u16string prefix = win::Utf8ToWide(root) + u"\\";
  long entries = 0;
  auto* search = new kb::TFileSearch(nullptr);
  search->SetSearchPath(win::Utf8ToWide(root));
  search->SetOnFound([&](vcl::TObject*, const kb::TFileInfo& info, bool&) {
    ++entries;
    if (!out) return;
    std::u16string rel = info.FolderPath.substr(prefix.size()) + info.LongName;
    std::replace(rel.begin(), rel.end(), u'\\', u'/');
    std::fprintf(out, "%c %d %s\n", info.IsFolder ? 'd' : 'f', info.IsFolder ? 0 : info.FileSize,
                 win::WideToUtf8(rel).c_str());
  });
  search->Search();
  search->Free();
  if (out) std::fclose(out);
  win::session::End();
  return entries == kFolders + kFiles ? 0 : 2;
}

// Runs argv with its standard output going to outPath; the wall time in
// seconds, or a negative number when it failed.
double Run(const std::vector<std::string>& argv, const std::string& outPath) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// The lines of a listing, sorted; a folder's size counts as 0 (find gives
// the host's size of the folder itself, the platform none).
std::vector<std::string> SortedLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("d ")) {
      const size_t end = line.find(' ', 2);
      if (end != std::string::npos) line = "d 0" + line.substr(end);
    }
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--scan") == 0)
    return Scan(argv[2], argc >= 4 ? argv[3] : nullptr, argc >= 5 ? std::atoi(argv[4]) : -1);
  int runs = 5;
  bool keep = false;
  std::string workers = "-1", tree;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--keep") == 0) keep = true;
    else if (std::strcmp(argv[i], "--workers") == 0 && i + 1 < argc) workers = std::to_string(std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--tree") == 0 && i + 1 < argc) tree = argv[++i];
  }
  std::string temp = (fs::temp_directory_path() / "kb-file-search-XXXXXX").string();
  if (!mkdtemp(temp.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string root = tree.empty() ? temp + "/tree" : tree;
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  if (tree.empty()) {
    mkdir(root.c_str(), 0755);
    std::printf("building %d files in %d folders under %s\n", kFiles, kFolders, root.c_str());
    std::fflush(stdout);
    BuildTree(root);
  } else {
    keep = true;  // not ours to remove
  }

  // Both must see the same entries (the check runs also warm the caches).
  const std::string mine = temp + "/component.txt", theirs = temp + "/find.txt";
  const bool ran = Run({self, "--scan", root, mine, workers}, "/dev/null") >= 0 &&
                   Run({"find", root, "-mindepth", "1", "-printf", "%y %s %P\\n"}, theirs) >= 0;
  const auto a = SortedLines(mine), b = SortedLines(theirs);
  if (!ran || a != b || a.size() != static_cast<size_t>(kFolders + kFiles)) {
    std::printf("MISMATCH: the component listed %zu entries, find %zu\n", a.size(), b.size());
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      if (a[i] != b[i]) {
        std::printf("  first difference: '%s' against '%s'\n", a[i].c_str(), b[i].c_str());
        break;
      }
    if (!keep || !tree.empty()) fs::remove_all(temp);
    return 1;
  }
  std::printf("both found the same %zu entries\n", a.size());

  const bool haveFd = Run({"fdfind", "--version"}, "/dev/null") >= 0;
  if (!haveFd) std::printf("fdfind is not there (Debian's fd-find): no figure against it\n");
  std::vector<double> component, find, fd;
  for (int i = 0; i < runs; ++i) {
    component.push_back(Run({self, "--scan", root, "", workers}, "/dev/null"));
    find.push_back(Run({"find", root, "-mindepth", "1", "-printf", "%y %s %A@ %C@ %T@ %P\\n"}, "/dev/null"));
    if (haveFd) fd.push_back(Run({"fdfind", "-H", "-I", "-u", ".", root}, "/dev/null"));
    if (component.back() < 0 || find.back() < 0 || (haveFd && fd.back() < 0)) {
      std::printf("a run failed\n");
      if (!keep || !tree.empty()) fs::remove_all(temp);
      return 1;
    }
  }
  const double c = Median(component), f = Median(find), d = haveFd ? Median(fd) : 0;
  std::printf("component: median %.3f s over %d runs (read-ahead workers: %s)\n", c, runs,
              workers == "-1" ? "session default" : workers.c_str());
  std::printf("find:      median %.3f s over %d runs\n", f, runs);
  if (haveFd) std::printf("fdfind:    median %.3f s over %d runs\n", d, runs);
  if (keep) std::printf("tree kept at %s\n", root.c_str());
  if (!keep || !tree.empty()) fs::remove_all(temp);
  std::printf("ratio=%.2f ratio_vs_fd=%.2f\n", c / f, haveFd ? c / d : 0.0);
  return 0;
}
