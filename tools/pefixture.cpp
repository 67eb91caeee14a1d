// pefixture OUTDIR
//
// Writes the portable-executable files that the version tests, the fuzz
// seeds and the benchmark read: real images in the platform's layout (DOS
// header, PE signature, file header, optional header of PE32 or PE32+,
// section table, a code section and a resource section), each with the
// resources below.
//
//   one.exe        PE32, one translation 0409/1252, nine strings (no Comments)
//   several.dll    PE32+, translations 0407/1252 then 0409/1252; the first
//                  table holds fewer strings; RT_VERSION has a second
//                  language and a second name that must not be read
//   russian.exe    PE32, 0419/1251, strings in Russian
//   notranslation.exe PE32, a string table 0409/1252 but no translation table
//   noversion.exe  PE32, resources but no version block
//   noresources.dll PE32+, no resource section at all
//   truncated.exe  one.exe cut off inside its resource section
//   big.exe        PE32 of 5 MiB (a large data section), ten strings
//   notanimage.txt a text file
//   program.elf    a small ELF file whose section ".rsrc" holds the
//                  resources, as this system's own programs carry theirs
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/rsrc.h"

namespace {

using rsrc::Bytes;

constexpr std::uint32_t kFileAlign = 0x200, kSectionAlign = 0x1000;

std::uint32_t Up(std::uint32_t v, std::uint32_t a) { return (v + a - 1) / a * a; }

struct Section {
  std::string name;
  Bytes data;
  std::uint32_t characteristics;
  bool resources = false;  // its data is built for its own address
};

// An image of the given kind with a code section, an optional data section
// of dataSize zero bytes and, when any are given, a resource section.
Bytes Image(bool pe64, const std::vector<rsrc::Resource>& resources, std::uint32_t dataSize = 0) {
  std::vector<Section> sections;
  sections.push_back({".text", Bytes{0x31, 0xC0, 0xC3}, 0x60000020});  // xor eax,eax; ret
  if (dataSize) sections.push_back({".data", Bytes(dataSize, 0), 0xC0000040});
  if (!resources.empty()) sections.push_back({".rsrc", {}, 0x40000040, true});

  const std::uint32_t optSize = pe64 ? 240 : 224;
  const std::uint32_t headers = Up(0x80 + 4 + 20 + optSize + 40 * static_cast<std::uint32_t>(sections.size()), kFileAlign);
  std::uint32_t rva = kSectionAlign, raw = headers, rsrcRva = 0, rsrcSize = 0;
  std::vector<std::uint32_t> rvas, raws;
  for (Section& s : sections) {
    if (s.resources) {
      s.data = rsrc::ResourceDirectory(resources, rva);
      rsrcRva = rva;
      rsrcSize = static_cast<std::uint32_t>(s.data.size());
    }
    rvas.push_back(rva);
    raws.push_back(raw);
    rva += Up(static_cast<std::uint32_t>(s.data.size()), kSectionAlign);
    raw += Up(static_cast<std::uint32_t>(s.data.size()), kFileAlign);
  }

  Bytes b(0x80, 0);
  b[0] = 'M';
  b[1] = 'Z';
  rsrc::Set32(b, 0x3C, 0x80);
  for (char c : std::string("PE\0\0", 4)) b.push_back(static_cast<std::uint8_t>(c));
  rsrc::Put16(b, pe64 ? 0x8664 : 0x014C);
  rsrc::Put16(b, static_cast<std::uint32_t>(sections.size()));
  rsrc::Put32(b, 0x5F5E1000);  // time stamp
  rsrc::Put32(b, 0);
  rsrc::Put32(b, 0);
  rsrc::Put16(b, optSize);
  rsrc::Put16(b, pe64 ? 0x0022 : 0x0102);  // executable; large-address aware or 32-bit machine

  const size_t opt = b.size();
  rsrc::Put16(b, pe64 ? 0x20B : 0x10B);
  b.push_back(14);
  b.push_back(0);
  rsrc::Put32(b, kFileAlign);  // size of code
  rsrc::Put32(b, dataSize);    // initialised data
  rsrc::Put32(b, 0);
  rsrc::Put32(b, rvas[0]);  // entry point
  rsrc::Put32(b, rvas[0]);  // base of code
  if (pe64) {
    rsrc::Put32(b, 0x40000000);  // image base, 64 bits
    rsrc::Put32(b, 0x00000001);
  } else {
    rsrc::Put32(b, rvas.size() > 1 ? rvas[1] : rvas[0]);  // base of data
    rsrc::Put32(b, 0x00400000);
  }
  rsrc::Put32(b, kSectionAlign);
  rsrc::Put32(b, kFileAlign);
  for (std::uint32_t v : {6u, 0u, 1u, 0u, 6u, 0u}) rsrc::Put16(b, v);  // OS, image and subsystem versions
  rsrc::Put32(b, 0);
  rsrc::Put32(b, rva);      // size of image
  rsrc::Put32(b, headers);  // size of headers
  rsrc::Put32(b, 0);        // checksum
  rsrc::Put16(b, 2);        // GUI subsystem
  rsrc::Put16(b, 0);
  for (int i = 0; i < 4; ++i) {  // stack and heap, reserve and commit
    rsrc::Put32(b, 0x100000);
    if (pe64) rsrc::Put32(b, 0);
  }
  rsrc::Put32(b, 0);
  rsrc::Put32(b, 16);
  for (int i = 0; i < 16; ++i) {
    rsrc::Put32(b, i == 2 ? rsrcRva : 0);
    rsrc::Put32(b, i == 2 ? rsrcSize : 0);
  }
  if (b.size() - opt != optSize) std::abort();

  for (size_t i = 0; i < sections.size(); ++i) {
    Bytes name(8, 0);
    std::copy(sections[i].name.begin(), sections[i].name.end(), name.begin());
    b.insert(b.end(), name.begin(), name.end());
    rsrc::Put32(b, static_cast<std::uint32_t>(sections[i].data.size()));
    rsrc::Put32(b, rvas[i]);
    rsrc::Put32(b, Up(static_cast<std::uint32_t>(sections[i].data.size()), kFileAlign));
    rsrc::Put32(b, raws[i]);
    for (int k = 0; k < 3; ++k) rsrc::Put32(b, 0);
    rsrc::Put32(b, sections[i].characteristics);
  }
  b.resize(headers, 0);
  for (const Section& s : sections) {
    b.insert(b.end(), s.data.begin(), s.data.end());
    rsrc::Align(b, kFileAlign);
  }
  return b;
}

// A small ELF64 file: the header, the section names, the resource section
// (addresses relative to its start) and the section table.
Bytes Elf(const std::vector<rsrc::Resource>& resources) {
  const std::string names("\0.shstrtab\0.rsrc\0", 17);
  Bytes b(64, 0);
  const std::uint8_t ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
  std::copy(std::begin(ident), std::end(ident), b.begin());
  rsrc::Set16(b, 16, 2);     // an executable
  rsrc::Set16(b, 18, 0x3E);  // x86-64
  rsrc::Set32(b, 20, 1);
  rsrc::Set16(b, 52, 64);
  rsrc::Set16(b, 58, 64);
  rsrc::Set16(b, 60, 3);
  rsrc::Set16(b, 62, 1);
  const size_t namesAt = b.size();
  b.insert(b.end(), names.begin(), names.end());
  rsrc::Align(b, 16);
  const size_t rsrcAt = b.size();
  const Bytes directory = rsrc::ResourceDirectory(resources, 0);
  b.insert(b.end(), directory.begin(), directory.end());
  rsrc::Align(b, 8);
  const size_t table = b.size();
  rsrc::Set32(b, 40, static_cast<std::uint32_t>(table));
  auto section = [&b](std::uint32_t name, std::uint32_t type, std::uint64_t flags, size_t at, size_t size) {
    rsrc::Put32(b, name);
    rsrc::Put32(b, type);
    for (std::uint64_t v : {flags, std::uint64_t{0}, std::uint64_t{at}, std::uint64_t{size}}) {
      rsrc::Put32(b, static_cast<std::uint32_t>(v));
      rsrc::Put32(b, static_cast<std::uint32_t>(v >> 32));
    }
    rsrc::Put32(b, 0);
    rsrc::Put32(b, 0);
    for (std::uint64_t v : {std::uint64_t{1}, std::uint64_t{0}}) {
      rsrc::Put32(b, static_cast<std::uint32_t>(v));
      rsrc::Put32(b, static_cast<std::uint32_t>(v >> 32));
    }
  };
  section(0, 0, 0, 0, 0);
  section(1, 3, 0, namesAt, names.size());            // the section names
  section(11, 1, 2, rsrcAt, directory.size());        // .rsrc: data, allocated
  return b;
}

rsrc::StringTable English(unsigned lang, unsigned cp, const std::string& name, bool comments) {
  rsrc::StringTable t{lang, cp, {}};
  t.strings = {{"CompanyName", "Fixture Works"},
               {"FileDescription", name + " for the version tests"},
               {"FileVersion", "2.5.0.17"},
               {"InternalName", name},
               {"LegalCopyright", "Copyright (C) Fixture Works"},
               {"LegalTrademarks", "Fixture(R)"},
               {"OriginalFilename", name + ".exe"},
               {"ProductName", "Fixture Suite"},
               {"ProductVersion", "2.5"}};
  if (comments) t.strings.emplace_back("Comments", "Built by pefixture");
  return t;
}

rsrc::Resource VersionResource(const rsrc::Version& v, std::uint16_t lang = 0x0409, rsrc::Id name = std::uint16_t{1}) {
  return {std::uint16_t{16}, name, lang, rsrc::VersionBlock(v)};
}

rsrc::Resource Icon() { return {std::uint16_t{3}, std::uint16_t{1}, 0x0409, Bytes(40 + 16 * 16 * 4, 0x7F)}; }

bool Write(const std::string& dir, const std::string& name, const Bytes& b) {
  std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  if (!out) std::fprintf(stderr, "pefixture: cannot write %s/%s\n", dir.c_str(), name.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pefixture OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;

  rsrc::Version one{{2, 5, 0, 17}, {English(0x0409, 1252, "One", false)}, {}, true};
  const Bytes oneImage = Image(false, {Icon(), VersionResource(one)});
  ok &= Write(dir, "one.exe", oneImage);

  // Two translations, German first with fewer strings; a second language
  // and a second name of RT_VERSION hold a decoy.
  rsrc::StringTable german{0x0407, 1252, {{"CompanyName", "Prüfwerk"}, {"FileVersion", "3.1.0.0"},
                                          {"ProductName", "Prüfsuite"}}};
  rsrc::Version several{{3, 1, 0, 0}, {german, English(0x0409, 1252, "Several", true)}, {}, true};
  rsrc::Version decoy{{9, 9, 9, 9}, {English(0x0409, 1252, "Decoy", true)}, {}, true};
  ok &= Write(dir, "several.dll",
              Image(true, {VersionResource(several, 0x0407), VersionResource(decoy, 0x0409),
                           VersionResource(decoy, 0x0407, std::uint16_t{2})}));

  rsrc::StringTable russian{0x0419, 1251,
                            {{"CompanyName", "ООО «Испытатель»"},
                             {"FileDescription", "Проверочный файл"},
                             {"FileVersion", "1.2.3.4"},
                             {"InternalName", "Проверка"},
                             {"LegalCopyright", "© ООО «Испытатель»"},
                             {"LegalTrademarks", "Испытатель™"},
                             {"OriginalFilename", "russian.exe"},
                             {"ProductName", "Набор проверок"},
                             {"ProductVersion", "1.2"},
                             {"Comments", "Ёлки-палки"}}};
  ok &= Write(dir, "russian.exe", Image(false, {VersionResource(rsrc::Version{{1, 2, 3, 4}, {russian}, {}, true}, 0x0419)}));

  rsrc::Version bare{{4, 0, 0, 0}, {English(0x0409, 1252, "Bare", true)}, {}, false};
  ok &= Write(dir, "notranslation.exe", Image(false, {VersionResource(bare)}));

  ok &= Write(dir, "noversion.exe", Image(false, {Icon()}));
  ok &= Write(dir, "noresources.dll", Image(true, {}));

  // Cut inside the version block, which lies at the end of the resource section.
  Bytes cut = oneImage;
  size_t last = cut.size();
  while (last > 0 && cut[last - 1] == 0) --last;
  cut.resize(last - 200);
  ok &= Write(dir, "truncated.exe", cut);

  rsrc::Version big{{5, 0, 0, 1}, {English(0x0409, 1252, "Big", true)}, {}, true};
  ok &= Write(dir, "big.exe", Image(false, {VersionResource(big)}, 5u << 20));

  rsrc::Version program{{1, 0, 1, 0}, {English(0x0419, 1251, "Program", true)}, {}, true};
  ok &= Write(dir, "program.elf", Elf({Icon(), VersionResource(program, 0x0419)}));

  const std::string text = "This is a text file, not an image.\n";
  ok &= Write(dir, "notanimage.txt", Bytes(text.begin(), text.end()));
  return ok ? 0 : 1;
}
