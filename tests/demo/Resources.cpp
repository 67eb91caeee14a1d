// The program's resources besides its forms: the version block and the icon.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "win/resource.h"

// Reads the registered resources back as raw bytes and decodes them in place. ReadNode walks the
// version block's tree into a map from path to value, and the icon test follows the id in the icon
// group to the image itself. Numbers are read as little-endian 16-bit words, joined in pairs where
// 32 bits are needed.
void RegisterKnackboxDemoResources();

namespace {

// The view points into the resource's memory and copies nothing. A resource that is not found
// gives an empty view, which the callers' size checks catch.
std::string_view ResourceBytes(const char* name, const char* type) {
  const win::HRSRC r = win::FindResourceA(0, name, type);
  if (!r) return {};
  return {static_cast<const char*>(win::LockResource(win::LoadResource(0, r))), win::SizeofResource(0, r)};
}

unsigned U16(std::string_view b, size_t at) {
  // The casts keep a byte such as 0xBD from turning negative where char is signed: BD 04 gives
  // 0x04BD.
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// Reads one node of a version block at `at`, adding "path=value" for each
// text node below it; the node's end.
size_t ReadNode(std::string_view b, size_t at, const std::string& path, std::map<std::string, std::string>& out) {
  const size_t length = U16(b, at), valueLength = U16(b, at + 2), type = U16(b, at + 4);
  EXPECT_GE(length, 6u);
  EXPECT_LE(at + length, b.size());
  std::string key;
  size_t p = at + 6;
  for (; U16(b, p); p += 2) key += static_cast<char>(U16(b, p));
  // Skips the key's closing zero and rounds up to a multiple of 4: for "VS_VERSION_INFO" the zero
  // stands at 36, so p becomes 40.
  p = (p + 2 + 3) & ~size_t{3};
  const std::string here = path.empty() ? key : path + "/" + key;
  if (type == 1 && valueLength) {
    std::string value;
    for (size_t i = 0; i + 1 < valueLength; ++i) value += static_cast<char>(U16(b, p + 2 * i));
    out[here] = value;
    p += 2 * valueLength;
  } else {
    if (key == "Translation") out[here] = std::to_string(U16(b, p)) + "," + std::to_string(U16(b, p + 2));
    p += valueLength;
  }
  const size_t end = at + length;
  // A child's end is not rounded, so p is aligned before the first child and again after each one.
  for (p = (p + 3) & ~size_t{3}; p < end; p = (p + 3) & ~size_t{3}) p = ReadNode(b, p, here, out);
  return end;
}

TEST(DemoResources, TheVersionBlockHoldsTheProgramsStringsInRussianAndCodePage1251) {
  RegisterKnackboxDemoResources();
  const std::string_view block = ResourceBytes(win::MAKEINTRESOURCEA(1), win::RT_VERSION);
  ASSERT_GT(block.size(), 92u);
  std::map<std::string, std::string> values;
  EXPECT_EQ(ReadNode(block, 0, "", values), block.size());
  const std::string t = "VS_VERSION_INFO/StringFileInfo/041904E3/";
  const std::pair<const char*, const char*> expected[] = {
      {"FileDescription", "Quillon Knackbox Demo"}, {"FileVersion", "1.0.1.0"},
      {"InternalName", "Knackbox Demo"},           {"LegalTrademarks", "Knackbox"},
      {"OriginalFilename", "KnackboxDemo.exe"},    {"ProductName", "Quillon Knackbox"},
      {"ProductVersion", "1.0.1.0"},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(values[t + key], value) << key;
  // A missing key gives an empty string from operator[], so it fails here as well.
  EXPECT_FALSE(values[t + "CompanyName"].empty());
  EXPECT_FALSE(values[t + "LegalCopyright"].empty());
  EXPECT_FALSE(values[t + "Comments"].empty());
  EXPECT_EQ(values["VS_VERSION_INFO/VarFileInfo/Translation"], std::to_string(0x0419) + "," + std::to_string(1251));
  // The fixed part: its signature, then file version 1.0.1.0.
  const size_t fixed = 40;  // header and key "VS_VERSION_INFO", on a 32-bit boundary
  EXPECT_EQ(U16(block, fixed) | U16(block, fixed + 2) << 16, 0xFEEF04BDu);
  EXPECT_EQ(U16(block, fixed + 10), 1u);  // major
  EXPECT_EQ(U16(block, fixed + 8), 0u);   // minor
  EXPECT_EQ(U16(block, fixed + 14), 1u);
  EXPECT_EQ(U16(block, fixed + 12), 0u);
}

TEST(DemoResources, TheProgramIconIsOne32By32Image) {
  RegisterKnackboxDemoResources();
  const std::string_view group = ResourceBytes("MAINICON", win::RT_GROUP_ICON);
  // 6 bytes of header and one entry of 14; the entry's last word, at 18, is the image's id.
  ASSERT_EQ(group.size(), 20u);
  EXPECT_EQ(U16(group, 4), 1u);  // one image
  EXPECT_EQ(static_cast<unsigned char>(group[6]), 32u);
  const unsigned id = U16(group, 18);
  const std::string_view image = ResourceBytes(win::MAKEINTRESOURCEA(static_cast<win::WORD>(id)), win::RT_ICON);
  ASSERT_EQ(image.size(), U16(group, 14) | U16(group, 16) << 16);
  EXPECT_EQ(U16(image, 4), 32u);   // width
  EXPECT_EQ(U16(image, 8), 64u);   // height of image and mask
  EXPECT_EQ(U16(image, 14), 32u);  // bits per pixel
}

}  // namespace
