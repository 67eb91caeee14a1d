// The version reader on real image files.
//
// Writes the image fixtures with the project's own tool (tools/pefixture)
// into a temporary folder, prints the ten strings that TFileVersion reads
// from each of them and from the demonstration program's own file as a
// table, then times reading the ten strings of a 5 MiB image 10,000 times
// (each time: the file name assigned, which reads the block from the file,
// and the ten properties read). The last line is "us_per_file=N".
//
//   file_version [--iterations N] [--keep]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "components/FileVer.h"
#include "win/codepage.h"
#include "win/driver.h"
#include "win/version.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::pair<const char*, std::string>> Strings(const kb::TFileVersion* v) {
  return {{"OriginalFilename", v->OriginalFilename()}, {"FileDescription", v->FileDescription()},
          {"FileVersion", v->FileVersion()},           {"ProductName", v->ProductName()},
          {"InternalName", v->InternalName()},         {"LegalCopyright", v->LegalCopyright()},
          {"LegalTrademarks", v->LegalTrademarks()},   {"ProductVersion", v->ProductVersion()},
          {"CompanyName", v->CompanyName()},           {"Comments", v->Comments()}};
}

// The code page of the first translation, from the prefix "\StringFileInfo\llllcccc\".
unsigned CodePage(const std::string& file) {
  win::DWORD h = 0;
  const win::DWORD size = win::GetFileVersionInfoSizeA(file.c_str(), &h);
  if (!size) return 0;
  std::vector<char> block(size);
  if (!win::GetFileVersionInfoA(file.c_str(), 0, size, block.data())) return 0;
  void* p = nullptr;
  win::UINT len = 0;
  if (!win::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &p, &len) || len < 4) return 0;
  const auto* t = static_cast<const unsigned char*>(p);
  return t[2] | t[3] << 8;
}

}  // namespace

int main(int argc, char** argv) {
  int iterations = 10'000;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--iterations" && i + 1 < argc) iterations = std::max(1, std::atoi(argv[++i]));
    else if (a == "--keep") keep = true;
    else {
      std::fprintf(stderr, "usage: file_version [--iterations N] [--keep]\n");
      return 2;
    }
  }
  char pattern[] = "/tmp/kb-file-version-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string dir = pattern;
  const std::string tool = std::string(KB_PEFIXTURE) + " " + dir;
  if (std::system(tool.c_str()) != 0) {
    std::fprintf(stderr, "file_version: %s failed\n", tool.c_str());
    return 1;
  }
  win::driver::StartSession();

  // The table: one row per file and string, in UTF-8 for the terminal.
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* name : {"one.exe", "several.dll", "russian.exe", "program.elf", "notranslation.exe",
                           "noversion.exe", "noresources.dll", "truncated.exe", "notanimage.txt"})
    files.emplace_back(name, dir + "/" + name);
  files.emplace_back("KnackboxDemo (the program)", KB_DEMO_PROGRAM);
  auto* v = new kb::TFileVersion(nullptr);
  std::printf("%-28s %-18s %s\n", "file", "string", "value");
  for (const auto& [label, path] : files) {
    v->SetFileName(path);
    if (v->Empty()) {
      std::printf("%-28s %-18s %s\n", label.c_str(), "-", "(no version block)");
      continue;
    }
    const unsigned cp = CodePage(path);
    for (const auto& [key, value] : Strings(v))
      std::printf("%-28s %-18s %s\n", label.c_str(), key,
                  value.empty() ? "(empty)" : win::WideToUtf8(win::AnsiToWide(value, cp ? cp : 1252)).c_str());
  }

  // The timing: the 5 MiB image, ten strings each time.
  const std::string big = dir + "/big.exe";
  std::printf("\nimage=%s size=%ju\n", big.c_str(), static_cast<std::uintmax_t>(fs::file_size(big)));
  v->SetFileName(big);
  size_t once = 0;
  for (const auto& [key, value] : Strings(v)) once += value.size();
  size_t checksum = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < iterations; ++i) {
    v->SetFileName(big);
    for (const auto& [key, value] : Strings(v)) checksum += value.size();
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  v->Free();
  win::driver::EndSession();
  if (once == 0 || checksum != static_cast<size_t>(iterations) * once) {
    std::fprintf(stderr, "file_version: the strings read back wrong (%zu)\n", checksum);
    return 1;
  }
  if (!keep) fs::remove_all(dir);
  const double us = std::chrono::duration<double, std::micro>(elapsed).count();
  std::printf("iterations=%d total_ms=%.1f\n", iterations, us / 1000);
  std::printf("us_per_file=%.1f\n", us / iterations);
  return 0;
}
