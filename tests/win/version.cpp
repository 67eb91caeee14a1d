// Version blocks of image files that the project's own writer makes
// (tools/pefixture), read as a program reads them.
#include "win/version.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "SessionTest.h"
#include "win/codepage.h"
#include "win/error.h"
#include "win/pe.h"
#include "win/wsprintf.h"

namespace {

using namespace win;

class VersionTest : public kbtest::SessionTest {};

std::string Fixture(const char* name) { return std::string(KB_PE_FIXTURES) + "/" + name; }

// A file that cannot be opened gives an empty string, so callers check the content before relying
// on it.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A file's converted block, read as a caller does; empty when there is none.
std::vector<char> Block(const std::string& path, DWORD* error = nullptr) {
  // Starts as a non-zero value, so the check for 0 proves that the call wrote it.
  DWORD handle = 77;
  SetLastError(0);
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  EXPECT_EQ(handle, 0u);
  // Read straight after the size query, before a later call can replace it. With the reset to 0
  // above, a leftover code cannot be mistaken for this one.
  if (error) *error = GetLastError();
  if (!size) return {};
  std::vector<char> block(size);
  EXPECT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));
  return block;
}

// A value of the block, checked to lie inside it; "<none>" when the path is missing.
std::string Query(const std::vector<char>& block, const std::string& path, UINT* length = nullptr) {
  void* p = nullptr;
  UINT len = 0;
  if (!VerQueryValueA(block.data(), path.c_str(), &p, &len)) return "<none>";
  const char* at = static_cast<const char*>(p);
  EXPECT_GE(at, block.data());
  EXPECT_LE(at + len, block.data() + block.size()) << path;
  if (length) *length = len;
  return std::string(at, len);
}

// For string values, whose length counts the terminating zero: the value must end in one, and the
// text is cut at the first.
std::string Text(const std::vector<char>& block, const std::string& path) {
  const std::string v = Query(block, path);
  if (v == "<none>") return v;
  EXPECT_FALSE(v.empty());
  EXPECT_EQ(v.back(), '\0') << path;
  return v.substr(0, v.find('\0'));
}

std::vector<std::pair<unsigned, unsigned>> Translations(const std::vector<char>& block) {
  const std::string t = Query(block, "\\VarFileInfo\\Translation");
  std::vector<std::pair<unsigned, unsigned>> out;
  if (t == "<none>") return out;
  for (size_t i = 0; i + 4 <= t.size(); i += 4) {
    // Goes through unsigned char because plain char may be signed, and a byte such as 0xE4 would
    // then spoil the number.
    auto u = [&](size_t k) { return static_cast<unsigned char>(t[i + k]); };
    // Each pair is two 16-bit numbers, low byte first, language then code page: 09 04 E4 04 reads
    // as 0x0409 and 1252.
    out.emplace_back(u(0) | u(1) << 8, u(2) | u(3) << 8);
  }
  return out;
}

TEST_F(VersionTest, StringsOfEachFixtureUnderItsFirstTranslation) {
  // Kept in a variable for the whole test, because the table below stores only a pointer to its
  // text.
  const std::string ru = WideToAnsi(Utf8ToWide("Проверочный файл"), 1251);
  struct Case {
    const char* file;
    std::vector<std::pair<unsigned, unsigned>> translations;
    const char* table;
    const char* description;  // FileDescription, in the table's code page
    const char* version;      // FileVersion
    const char* comments;     // Comments; "<none>" when the table lacks it
    DWORD fileVersionMS, fileVersionLS;
  } cases[] = {
      {"one.exe", {{0x0409, 1252}}, "040904e4", "One for the version tests", "2.5.0.17", "<none>", 0x00020005, 0x00000011},
      // German first; the decoys under a second language and name stay unread.
      {"several.dll", {{0x0407, 1252}, {0x0409, 1252}}, "040704e4", "<none>", "3.1.0.0", "<none>", 0x00030001, 0},
      {"russian.exe", {{0x0419, 1251}}, "041904e3", ru.c_str(), "1.2.3.4", nullptr, 0x00010002, 0x00030004},
      // This system's own programs: an ELF file with the resources in its section ".rsrc".
      {"program.elf", {{0x0419, 1251}}, "041904e3", "Program for the version tests", "2.5.0.17", "Built by pefixture",
       0x00010000, 0x00010000},
      {"notranslation.exe", {}, "040904e4", "Bare for the version tests", "2.5.0.17", "Built by pefixture", 0x00040000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<char> block = Block(Fixture(c.file));
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(Translations(block), c.translations);
    const std::string table = std::string("\\StringFileInfo\\") + c.table + "\\";
    EXPECT_EQ(Text(block, table + "FileDescription"), c.description);
    EXPECT_EQ(Text(block, table + "FileVersion"), c.version);
    if (c.comments) {
      EXPECT_EQ(Text(block, table + "Comments"), c.comments);
    }
    UINT length = 0;
    // The path "\" names the root, whose value is the fixed, binary part of the block.
    const std::string fixed = Query(block, "\\", &length);
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO info;
    // Copied into a real structure, since the string's bytes need not be aligned for one.
    std::memcpy(&info, fixed.data(), sizeof info);
    EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(info.dwFileVersionMS, c.fileVersionMS);
    EXPECT_EQ(info.dwFileVersionLS, c.fileVersionLS);
  }
}

TEST_F(VersionTest, RussianStringsComeInCodePage1251WhateverTheSessionsCodePage) {
  const std::vector<char> block = Block(Fixture("russian.exe"));
  ASSERT_FALSE(block.empty());
  const std::pair<const char*, const char*> strings[] = {
      {"CompanyName", "ООО «Испытатель»"}, {"LegalCopyright", "© ООО «Испытатель»"},
      {"LegalTrademarks", "Испытатель™"},  {"Comments", "Ёлки-палки"},
  };
  for (const auto& [key, utf8] : strings) {
    // The table name is in capitals here, though the other test asks for it in small letters; both
    // must match.
    const std::string text = Text(block, std::string("\\StringFileInfo\\041904E3\\") + key);
    EXPECT_EQ(text, WideToAnsi(Utf8ToWide(utf8), 1251)) << key;
    // Converting back as well shows that no character was replaced on the way: "Ё" and "™" each
    // have a byte of their own in this code page.
    EXPECT_EQ(WideToUtf8(AnsiToWide(text, 1251)), utf8) << key;
  }
}

TEST_F(VersionTest, KeysMatchWithoutRegardToCaseAndEmptyElementsAreSkipped) {
  const std::vector<char> block = Block(Fixture("one.exe"));
  ASSERT_FALSE(block.empty());
  // Besides case, the variants drop the leading backslash, double some of them and add one at the
  // end, and all must reach the same string.
  for (const char* path : {"\\StringFileInfo\\040904E4\\CompanyName", "\\stringfileinfo\\040904e4\\COMPANYNAME",
                           "StringFileInfo\\040904e4\\companyName", "\\\\StringFileInfo\\\\040904e4\\CompanyName\\"})
    EXPECT_EQ(Text(block, path), "Fixture Works") << path;
  SetLastError(0);
  void* p = nullptr;
  UINT len = 0;
  // "Company" is only the beginning of an existing key, and keys must match whole.
  EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904e4\\Company", &p, &len));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
  EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904e4\\CompanyName\\More", &p, &len));
  EXPECT_EQ(Query(block, "\\StringFileInfo\\040904e4"), "") << "a node without a value";
}

TEST_F(VersionTest, FilesWithoutABlockGiveSizeZeroAndTheReason) {
  // The codes tell the causes apart: resources without a version type, no usable resources at all,
  // no such file, a path that runs through a file as if it were a folder, and a folder itself.
  struct Case {
    std::string path;
    DWORD error;
  } cases[] = {
      {Fixture("noversion.exe"), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {Fixture("noresources.dll"), ERROR_RESOURCE_DATA_NOT_FOUND},
      {Fixture("truncated.exe"), ERROR_RESOURCE_DATA_NOT_FOUND},
      {Fixture("notanimage.txt"), ERROR_RESOURCE_DATA_NOT_FOUND},
      {Fixture("missing.exe"), ERROR_FILE_NOT_FOUND},
      {Fixture("one.exe\\inside"), ERROR_PATH_NOT_FOUND},
      {KB_PE_FIXTURES, ERROR_ACCESS_DENIED},  // a folder
      {"", ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    DWORD error = 0;
    EXPECT_TRUE(Block(c.path, &error).empty()) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
    char buffer[64];
    // Reading the block must fail for the same files, even for a caller that skips asking for the
    // size.
    EXPECT_FALSE(GetFileVersionInfoA(c.path.c_str(), 0, sizeof buffer, buffer)) << c.path;
  }
  SetLastError(0);
  EXPECT_EQ(GetFileVersionInfoSizeA(nullptr, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(VersionTest, ABufferSmallerThanTheBlockIsRefusedAndLeftAlone) {
  const std::string path = Fixture("one.exe");
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
  ASSERT_GT(size, 100u);
  // Filled with a known letter, so that even a partial write would show.
  std::vector<char> buffer(size, 'x');
  SetLastError(0);
  // One byte too few is the tightest case. A null buffer is refused below even with the right
  // size.
  EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, size - 1, buffer.data()));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(size, 'x'));
  EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, size, nullptr));
}

// VerQueryValueA accepts only what GetFileVersionInfoA delivers. Code that finds the resource
// itself has to pass it through ConvertVersionBlock first.
TEST_F(VersionTest, ARawBlockIsNoConvertedBlock) {
  // The resource as the file holds it (UTF-16) is refused, not misread.
  std::string wide;
  const std::string image = Bytes(Fixture("one.exe"));
  ASSERT_EQ(pe::FindResource(pe::MemorySource(image), 16, &wide), pe::Found::kResource);
  void* p = nullptr;
  UINT len = 0;
  SetLastError(0);
  EXPECT_FALSE(VerQueryValueA(wide.data(), "\\", &p, &len));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Every cut of an image short of its version data, and every damaged
// field of its headers and directory, reads as no block, within the bytes given.
TEST_F(VersionTest, CutAndDamagedImagesNeverReadPastTheirBytes) {
  // The four files cover both image kinds, since program.elf keeps its resources in an ELF
  // section.
  for (const char* name : {"one.exe", "several.dll", "russian.exe", "program.elf"}) {
    const std::string image = Bytes(Fixture(name));
    std::string full;
    ASSERT_EQ(pe::FindResource(pe::MemorySource(image), 16, &full), pe::Found::kResource) << name;
    ASSERT_TRUE(ConvertVersionBlock(full)) << name;
    // Found by searching the image for the block's own bytes. Any cut shorter than this loses at
    // least one of them, and the assertion below makes sure that the file goes on after the block.
    const size_t end = image.find(full) + full.size();  // where the block that is read ends
    ASSERT_LT(end, image.size());
    for (size_t n = 0; n < end; ++n) {
      // A copy of exactly n bytes, so that the sanitizer sees any read past them.
      const std::vector<char> cut(image.begin(), image.begin() + static_cast<long>(n));
      std::string data;
      const pe::Found f = pe::FindResource(pe::MemorySource(std::string_view(cut.data(), n)), 16, &data);
      // The directory may survive a cut that hits only the data, so finding the resource is
      // allowed, as long as the conversion then refuses it.
      if (f == pe::Found::kResource) {
        EXPECT_FALSE(ConvertVersionBlock(data)) << name << " cut at " << n;
      }
    }
  }
  const std::string image = Bytes(Fixture("one.exe"));
  // The fixture's PE header starts at 0x80. The signature (4 bytes) and file header (20) put the
  // optional header at 0x98; its directories begin 96 bytes in, 8 bytes each, and the resource
  // entry is the third, at 0x108.
  const std::uint32_t pe = 0x80, opt = pe + 24, rsrcDir = opt + 96 + 16;
  // Each row overwrites width bytes at an offset in the file, low byte first. The offsets at pe +
  // 4 lie in the file header: the section count is 2 bytes in and the optional header's size 16.
  struct Damage {
    const char* what;
    size_t at;
    std::uint32_t value;
    int width;
  } damages[] = {
      {"e_lfanew past the end", 0x3C, 0x7FFFFFF0, 4},
      {"e_lfanew at the last byte", 0x3C, static_cast<std::uint32_t>(image.size() - 1), 4},
      {"no PE signature", pe, 0x00004550 ^ 0xFF, 4},
      {"unknown optional header", opt, 0x0107, 2},
      {"optional header too short", pe + 4 + 16, 2, 2},
      {"optional header huge", pe + 4 + 16, 0xFFFF, 2},
      {"65535 sections", pe + 4 + 2, 0xFFFF, 2},
      {"no data directories", opt + 92, 0, 4},
      {"resources outside every section", rsrcDir, 0x00F00000, 4},
  };
  for (const Damage& d : damages) {
    // A fresh copy for each row, so that exactly one field is wrong at a time.
    std::string bad = image;
    for (int k = 0; k < d.width; ++k) bad[d.at + static_cast<size_t>(k)] = static_cast<char>(d.value >> (8 * k));
    std::string data;
    const pe::Found f = pe::FindResource(pe::MemorySource(bad), 16, &data);
    EXPECT_NE(f, pe::Found::kResource) << d.what;
  }
}

// The resource directory damaged where it names counts, offsets and sizes:
// never a resource read from elsewhere, never a crash.
TEST_F(VersionTest, DamagedDirectoriesAreRefused) {
  const std::string image = Bytes(Fixture("one.exe"));
  const size_t rsrc = 0x400;  // the second section's file offset (headers, then .text)
  // The offsets below rest on the fixture's layout, so a changed fixture should fail here first.
  ASSERT_EQ(image.substr(0x80, 4), std::string("PE\0\0", 4));
  // The directory's header is 16 bytes, with the count of numbered entries at 14. Entries take 8
  // bytes, so 24 + 4 is the offset field of the second, the version type. Its high bit marks a
  // subdirectory: 0x00000010 turns it into a leaf, and 0x80000000 means a subdirectory at offset
  // 0, the root itself, which would go round in circles.
  struct Damage {
    const char* what;
    size_t at;  // from the directory's start
    std::uint32_t value;
  } damages[] = {
      {"the root names 65535 numbered types", 14, 0xFFFF},
      {"the version type is a leaf", 24 + 4, 0x00000010},
      {"the version type's directory past the section", 24 + 4, 0x8FFFFFF0},
      {"the version type points back at the root", 24 + 4, 0x80000000},
  };
  for (const Damage& d : damages) {
    std::string bad = image;
    for (int k = 0; k < 4; ++k) bad[rsrc + d.at + static_cast<size_t>(k)] = static_cast<char>(d.value >> (8 * k));
    std::string data;
    const pe::Found f = pe::FindResource(pe::MemorySource(bad), 16, &data);
    // Either outcome is accepted: nothing found, or something found that does not convert.
    if (f == pe::Found::kResource) {
      EXPECT_FALSE(ConvertVersionBlock(data)) << d.what;
    }
  }
  // The version block's own lengths: longer than its data, a key without end.
  std::string wide;
  ASSERT_EQ(pe::FindResource(pe::MemorySource(image), 16, &wide), pe::Found::kResource);
  std::string longer = wide;
  // The first 16-bit field is the block's own length; this makes it 0x7FFF, more than the data
  // holds.
  longer[0] = static_cast<char>(0xFF), longer[1] = static_cast<char>(0x7F);
  EXPECT_FALSE(ConvertVersionBlock(longer));
  std::string child = wide;
  // The first child starts at 92: 40 bytes of header, key and padding, then 52 of fixed
  // information.
  child[92] = static_cast<char>(0xFF), child[93] = static_cast<char>(0x7F);  // StringFileInfo's length
  EXPECT_FALSE(ConvertVersionBlock(child));
  std::string endless(wide.substr(0, 40));
  // The length is made right for the 40 bytes, so only the key is at fault: 17 letters from offset
  // 6 to the end and no terminating zero.
  endless[0] = 40, endless[1] = 0;
  for (size_t i = 6; i < 40; i += 2) endless[i] = 'K', endless[i + 1] = 0;
  EXPECT_FALSE(ConvertVersionBlock(endless));
}

// The same reads go to a FileSource and to a MemorySource over the same bytes, and the two must
// agree on success and on content.
TEST_F(VersionTest, AFileReadsAsItsBytesAcrossItsReadWindow) {
  const std::string path = Fixture("big.exe");
  const std::string bytes = Bytes(path);
  // More than 5 MiB, so that the file cannot fit in the read window and the window has to move.
  ASSERT_GT(bytes.size(), 5u << 20);
  const pe::FileSource file(path);
  ASSERT_TRUE(file.Open());
  const pe::MemorySource memory(bytes);
  ASSERT_EQ(file.Size(), memory.Size());
  const std::uint64_t end = bytes.size();
  // The order counts: after reads at the end come reads near the start, which make the window go
  // back. In the last row the offset plus 32 wraps round to 16, so a plain comparison of the sum
  // with the size would let it through.
  struct Read {
    std::uint64_t at;
    size_t n;
  } reads[] = {
      {0, 64},    {60, 8},         {4090, 12},      {4096, 4096}, {8000, 9000},  // inside, across, larger than the window
      {end - 16, 16}, {end - 4, 8}, {end, 0},       {end, 1},     {end + 5, 1},  // the end and past it
      {100, 4},   {0, 4},          {end / 2, 5000}, {0xFFFFFFFFFFFFFFF0ull, 32},
  };
  for (const Read& r : reads) {
    // The two buffers start with different letters, so a byte that either source leaves unwritten
    // shows up as a difference.
    std::string a(r.n, 'a'), b(r.n, 'b');
    const bool fromFile = file.Read(r.at, a.data(), r.n);
    EXPECT_EQ(fromFile, memory.Read(r.at, b.data(), r.n)) << r.at << "+" << r.n;
    if (fromFile) {
      EXPECT_EQ(a, b) << r.at << "+" << r.n;
    }
  }
  const pe::FileSource missing(Fixture("missing.exe"));
  EXPECT_FALSE(missing.Open());
  char c;
  // Without an opened file, a read reports failure too.
  EXPECT_FALSE(missing.Read(0, &c, 1));
}

// A block whose root holds a chain of nodes, each holding the next.
std::string Chain(int depth) {
  std::string b;
  auto put16 = [&b](size_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>(v >> 8);
  };
  // The root's length counts everything inside it: 40 bytes of its own and 12 for each node, so
  // Chain(10) is 160 bytes long.
  put16(40 + 12 * static_cast<size_t>(depth));
  put16(0);
  put16(1);
  for (char c : std::string("VS_VERSION_INFO")) put16(static_cast<unsigned char>(c));
  put16(0);  // 38 bytes, then two of padding
  put16(0);
  for (int i = 0; i < depth; ++i) {
    // A node's length includes the nodes it holds: with depth 10 the first says 120, the next 108
    // and the last 12. Its own part is 6 bytes of header, 4 of key with its zero, and 2 of
    // padding.
    put16(12 * static_cast<size_t>(depth - i));
    put16(0);
    put16(1);
    put16('K');
    put16(0);
    put16(0);
  }
  return b;
}

// Ten levels must work and forty must be refused, so the limit lies somewhere between. The first
// query reaches the deepest node, which has no value; one step further finds nothing.
TEST_F(VersionTest, NestingIsBounded) {
  const std::optional<std::string> shallow = ConvertVersionBlock(Chain(10));
  ASSERT_TRUE(shallow);
  std::vector<char> block(shallow->begin(), shallow->end());
  EXPECT_EQ(Query(block, "\\K\\K\\K\\K\\K\\K\\K\\K\\K\\K"), "");
  EXPECT_EQ(Query(block, "\\K\\K\\K\\K\\K\\K\\K\\K\\K\\K\\K"), "<none>");
  EXPECT_FALSE(ConvertVersionBlock(Chain(40)));
}

TEST_F(VersionTest, WsprintfFormatsTheTranslationPrefix) {
  // A few bytes longer than the most that wsprintfA should write, its terminating zero included.
  char out[kWsprintfLimit + 8];
  // Also checks that the returned count is the text's length without its zero. The text is copied
  // out because each call reuses the buffer.
  auto f = [&out](const char* format, auto... args) {
    const int n = wsprintfA(out, format, args...);
    EXPECT_EQ(n, static_cast<int>(std::strlen(out)));
    return std::string(out);
  };
  // This is how a program turns a translation pair into a path: 1252 is 0x04E4, padded to four
  // digits.
  EXPECT_EQ(f("\\StringFileInfo\\%04x%04x\\", 0x0409u, 1252u), "\\StringFileInfo\\040904e4\\");
  // With %05d the sign comes before the zeros and counts in the width, so -3 gives -0003.
  EXPECT_EQ(f("%04X|%5d|%-5d|%05d|%u", 0x41Fu, -42, 7, -3, 4000000000u), "041F|  -42|7    |-0003|4000000000");
  // The precision cuts "value" to "va", %% gives one percent sign, and the unknown %q is copied as
  // it stands.
  EXPECT_EQ(f("%s=%.2s%c%%%q", "key", "value", '!'), "key=va!%%q");
  // The h keeps only the low 16 bits, so 0x12345 prints as 2345.
  EXPECT_EQ(f("%#x %hx %s", 255u, 0x12345u, static_cast<const char*>(nullptr)), "0xff 2345 (null)");
  wsprintfA(out, "%s", std::string(5000, 'a').c_str());
  // Longer text is cut so that the terminating zero still falls within the limit.
  EXPECT_EQ(std::strlen(out), static_cast<size_t>(kWsprintfLimit - 1));
}

}  // namespace
