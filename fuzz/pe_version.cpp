// Feeds arbitrary bytes, as an image file, to the version reader and the
// resource lister: finding the version resource, or listing every resource,
// must stay within the bytes given (the sanitizer sees any read past them),
// and a block that converts must answer every query of the component's with
// values inside itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "win/driver.h"
#include "win/pe.h"
#include "win/version.h"

namespace {

constexpr const char* kQueries[] = {
    "\\", "\\VarFileInfo\\Translation", "\\StringFileInfo", "\\StringFileInfo\\040904e4\\CompanyName",
    "\\StringFileInfo\\041904e3\\Comments", "\\\\", "VarFileInfo\\\\Translation\\More",
};

void Query(const std::string& block) {
  // A copy of exactly its size, so that any read past it is seen.
  std::vector<char> copy(block.begin(), block.end());
  for (const char* q : kQueries) {
    void* p = nullptr;
    win::UINT len = 0;
    if (!win::VerQueryValueA(copy.data(), q, &p, &len)) continue;
    const char* at = static_cast<const char*>(p);
    if (at < copy.data() || at + len > copy.data() + copy.size()) std::abort();
  }
  // The first translation's table, as the component asks it.
  void* p = nullptr;
  win::UINT len = 0;
  if (win::VerQueryValueA(copy.data(), "\\VarFileInfo\\Translation", &p, &len) && len >= 4) {
    const auto* t = static_cast<const unsigned char*>(p);
    char key[64];
    std::snprintf(key, sizeof key, "\\StringFileInfo\\%02x%02x%02x%02x\\FileVersion", t[1], t[0], t[3], t[2]);
    if (win::VerQueryValueA(copy.data(), key, &p, &len)) {
      const char* at = static_cast<const char*>(p);
      if (at + len > copy.data() + copy.size()) std::abort();
      volatile size_t n = strnlen(at, len);
      (void)n;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    win::driver::StartSession();
    std::atexit(win::driver::EndSession);
    return true;
  }();
  (void)started;

  // Exactly the bytes given, in a buffer of their own size.
  const std::vector<char> image(data, data + size);
  const std::string_view bytes(image.data(), image.size());
  std::string resource;
  if (win::pe::FindResource(win::pe::MemorySource(bytes), 16, &resource) == win::pe::Found::kResource) {
    if (resource.size() > win::pe::kMaxVersionBlock) std::abort();
    if (auto block = win::ConvertVersionBlock(resource)) Query(*block);
  }
  // Every resource of the image, as a library file's are registered: within
  // the bytes and the limits, or none at all.
  std::vector<win::pe::Resource> all;
  const win::pe::Found listed = win::pe::ListResources(win::pe::MemorySource(bytes), &all);
  if (listed != win::pe::Found::kResource && !all.empty()) std::abort();
  if (all.size() > win::pe::kMaxResources) std::abort();
  std::uint64_t total = 0;
  for (const auto& r : all) total += r.data.size();
  if (total > win::pe::kMaxResourceBytes || total > size * std::uint64_t{win::pe::kMaxResources}) std::abort();
  // The same bytes taken as a version block themselves.
  if (auto block = win::ConvertVersionBlock(bytes)) Query(*block);
  return 0;
}
