#include "package/designer/Designer.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "components/FileVer.h"
#include "vcl/Component.h"
#include "vcl/Exception.h"
#include "vcl/TypInfo.h"
#include "win/clipboard.h"
#include "win/driver.h"
#include "win/error.h"
#include "win/library.h"
#include "win/resource.h"

namespace kbdesigner {
namespace {

using vcl::String;

std::uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }

// The bytes of a resource of the module; empty when it has none of that name.
std::string Resource(win::HMODULE module, const char* name, const char* type) {
  const win::HRSRC r = win::FindResourceA(module, name, type);
  if (!r) return {};
  const win::HGLOBAL data = win::LoadResource(module, r);
  const void* p = win::LockResource(data);
  return p ? std::string(static_cast<const char*>(p), win::SizeofResource(module, r)) : std::string();
}

// Reads the package information: flags, the packages required, the units contained.
bool ReadPackageInfo(const std::string& info, Package* out) {
  size_t at = 0;
  auto u32 = [&](std::uint32_t* v) {
    if (info.size() - at < 4) return false;
    *v = U32(reinterpret_cast<const unsigned char*>(info.data() + at));
    at += 4;
    return true;
  };
  auto name = [&](std::string* s) {
    const size_t end = info.find('\0', at);
    if (end == std::string::npos) return false;
    *s = info.substr(at, end - at);
    at = end + 1;
    return true;
  };
  std::uint32_t flags = 0, count = 0;
  if (!u32(&flags) || !u32(&count) || count > info.size()) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string s;
    if (at >= info.size()) return false;
    ++at;  // the hash byte
    if (!name(&s)) return false;
    out->requires_.push_back(s);
  }
  if (!u32(&count) || count > info.size()) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string s;
    if (info.size() - at < 2) return false;
    const auto unitFlags = static_cast<unsigned char>(info[at]);
    at += 2;  // the flags and the hash byte
    if (!name(&s)) return false;
    if (!(unitFlags & 0x10)) out->units.push_back(s);  // implicit units register nothing
  }
  return true;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// What the session holds that a component left alone at design time must not change.
struct SessionMarks {
  size_t hotKeys, hooks, shellRegistrations;
  win::HWND viewer;
  static SessionMarks Now() {
    return {win::driver::HotKeys().size(), win::driver::WinEventHooks().size(),
            win::driver::ShellRegistrations().size(), win::GetClipboardViewer()};
  }
};

}  // namespace

Package Inspect(const std::string& path) {
  Package p;
  std::vector<vcl::TClass> classes;
  vcl::RegisterComponentsProc = [&](const String& page, const std::vector<vcl::TClass>& list) {
    if (std::find(p.pages.begin(), p.pages.end(), page) == p.pages.end()) p.pages.push_back(page);
    for (vcl::TClass c : list) {
      p.registrations.push_back({page, c->name});
      if (std::find(classes.begin(), classes.end(), c) == classes.end()) classes.push_back(c);
    }
  };
  const win::HMODULE module = win::LoadLibraryA(path.c_str());
  if (!module) {
    p.error = "cannot load " + path + " (error " + std::to_string(win::GetLastError()) + ")";
    vcl::RegisterComponentsProc = nullptr;
    return p;
  }
  using Routine = void (*)();
  auto call = [&](const char* name) {
    if (auto f = reinterpret_cast<Routine>(win::GetProcAddress(module, name))) {
      f();
      return true;
    }
    return false;
  };
  try {
    if (!call("Initialize")) throw vcl::Exception("the package exports no Initialize");
    const std::string description = Resource(module, "DESCRIPTION", win::RT_RCDATA);
    for (size_t i = 0; i + 1 < description.size(); i += 2) {
      const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(description[i]) |
                                               static_cast<unsigned char>(description[i + 1]) << 8);
      if (!c) break;
      p.description += c < 0x80 ? static_cast<char>(c) : '?';
    }
    if (!ReadPackageInfo(Resource(module, "PACKAGEINFO", win::RT_RCDATA), &p))
      throw vcl::Exception("the package information cannot be read");
    for (const std::string& unit : p.units) call((unit + ".Register").c_str());

    for (vcl::TClass c : classes) {
      const std::string bits = Resource(module, Upper(c->name).c_str(), win::RT_BITMAP);
      Bitmap b{Upper(c->name), static_cast<std::uint32_t>(bits.size())};
      if (bits.size() >= 40) {
        const auto* h = reinterpret_cast<const unsigned char*>(bits.data());
        b.headerSize = U32(h);
        b.width = static_cast<std::int32_t>(U32(h + 4));
        b.height = static_cast<std::int32_t>(U32(h + 8));
        b.bitCount = static_cast<std::uint16_t>(h[14] | h[15] << 8);
        const std::uint32_t used = U32(h + 32);
        b.colours = used ? used : (b.bitCount <= 8 ? 1u << b.bitCount : 0u);
      }
      p.bitmaps.push_back(b);
    }

    // The package's version strings, as a TFileVersion reads them.
    auto* version = vcl::New<kb::TFileVersion>(nullptr);
    version->SetFileName(path);
    const std::pair<const char*, String (kb::TFileVersion::*)() const> strings[] = {
        {"CompanyName", &kb::TFileVersion::CompanyName},        {"FileDescription", &kb::TFileVersion::FileDescription},
        {"FileVersion", &kb::TFileVersion::FileVersion},        {"InternalName", &kb::TFileVersion::InternalName},
        {"LegalCopyright", &kb::TFileVersion::LegalCopyright},  {"LegalTrademarks", &kb::TFileVersion::LegalTrademarks},
        {"OriginalFilename", &kb::TFileVersion::OriginalFilename}, {"ProductName", &kb::TFileVersion::ProductName},
        {"ProductVersion", &kb::TFileVersion::ProductVersion},  {"Comments", &kb::TFileVersion::Comments}};
    for (const auto& [key, get] : strings)
      if (const String v = (version->*get)(); !v.empty()) p.version.emplace_back(key, v);
    version->Free();

    // One instance of each class as the designer makes it: owned by a root being designed.
    auto* root = vcl::New<vcl::TComponent>(nullptr);
    root->SetDesigning(true);
    const SessionMarks before = SessionMarks::Now();
    for (vcl::TClass c : classes) {
      try {
        vcl::TObject* made = c->Create(root);
        made->Free();
        p.designed.push_back(c->name + ": made");
      } catch (const vcl::Exception& e) {
        p.designed.push_back(c->name + ": " + e.Message());
      }
      const SessionMarks after = SessionMarks::Now();
      if (after.hotKeys != before.hotKeys) p.sessionTouched.push_back(c->name + " registered a hot key");
      if (after.hooks != before.hooks) p.sessionTouched.push_back(c->name + " set a WinEvent hook");
      if (after.shellRegistrations != before.shellRegistrations)
        p.sessionTouched.push_back(c->name + " registered for shell notifications");
      if (after.viewer != before.viewer) p.sessionTouched.push_back(c->name + " joined the clipboard viewer chain");
    }
    root->Free();
    win::EnumResourceNamesA(module, win::RT_BITMAP, [&](win::HMODULE, const char*, const char* name) {
      const std::string n = win::IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name)) : name;
      if (std::none_of(classes.begin(), classes.end(), [&](vcl::TClass c) { return Upper(c->name) == n; }))
        p.otherBitmaps.push_back(n);
      return win::TRUE;
    });
  } catch (const vcl::Exception& e) {
    p.error = e.Message();
  }
  call("Finalize");
  win::FreeLibrary(module);
  vcl::RegisterComponentsProc = nullptr;
  return p;
}

std::string Report(const Package& p) {
  std::ostringstream out;
  if (!p.error.empty()) out << "error: " << p.error << "\n";
  out << "description: " << p.description << "\n";
  out << "requires:";
  for (const auto& r : p.requires_) out << " " << r;
  out << "\ncontains:";
  for (const auto& u : p.units) out << " " << u;
  out << "\nregistrations: " << p.registrations.size() << "\n";
  for (const auto& r : p.registrations) out << "  " << r.page << ": " << r.className << "\n";
  for (const auto& page : p.pages) {
    out << "page " << page << ":";
    std::vector<std::string> seen;
    for (const auto& r : p.registrations)
      if (r.page == page && std::find(seen.begin(), seen.end(), r.className) == seen.end()) {
        seen.push_back(r.className);
        out << " " << r.className;
      }
    out << "\n";
  }
  out << "bitmaps:\n";
  for (const auto& b : p.bitmaps)
    out << "  " << b.name << ": " << b.bytes << " bytes, " << b.width << " x " << b.height << ", " << b.bitCount
        << " bits a pixel, header " << b.headerSize << ", " << b.colours << " colours\n";
  for (const auto& o : p.otherBitmaps) out << "  (no class) " << o << "\n";
  out << "version:";
  for (const auto& [k, v] : p.version) out << " " << k << "=" << v;
  out << "\ndesign time:\n";
  for (const auto& d : p.designed) out << "  " << d << "\n";
  for (const auto& t : p.sessionTouched) out << "  " << t << "\n";
  return out.str();
}

}  // namespace kbdesigner
