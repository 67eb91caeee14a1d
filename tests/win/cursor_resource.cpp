// A module's cursor resources through LoadCursor: the image and hot spot of
// each bit depth, one shared handle per name, and resources that are no
// cursor refused.
#include "win/cursor_resource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "SessionTest.h"
#include "win/cursor.h"
#include "win/error.h"
#include "win/gdi_state.h"
#include "win/module.h"
#include "win/resource.h"
#include "win/sysparams.h"

namespace {

using Bytes = std::string;

void Put16(Bytes& b, unsigned v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(Bytes& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A 2 x 2 cursor of bpp bits a pixel with its hot spot at (1, 0): the top
// left pixel red and opaque, the rest clear.
Bytes Cursor(unsigned bpp) {
  Bytes b;
  Put16(b, 1);
  Put16(b, 0);
  for (unsigned x : {40u, 2u, 4u}) Put32(b, x);
  Put16(b, 1);
  Put16(b, bpp);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  const unsigned colours = bpp <= 8 ? 1u << bpp : 0;
  for (unsigned i = 0; i < colours; ++i) Put32(b, i == 1 ? 0x00FF0000u : 0u);  // 1: red
  const unsigned stride = (2 * bpp + 31) / 32 * 4;
  // Rows bottom-up: the bottom row, then the top row with pixel 0 of colour 1.
  for (int row = 0; row < 2; ++row) {
    Bytes line(stride, '\0');
    if (row == 1) {
      if (bpp == 1) line[0] = static_cast<char>(0x80);
      else if (bpp == 4) line[0] = 0x10;
      else if (bpp == 8) line[0] = 1;
      else line[2] = static_cast<char>(0xFF);  // blue, green, red
    }
    b += line;
  }
  // The mask: bottom row clear, top row: pixel 0 opaque.
  Bytes clear(4, '\0'), top(4, '\0');
  clear[0] = static_cast<char>(0xC0);
  top[0] = 0x40;
  return b + clear + top;
}

Bytes Group(unsigned id) {
  Bytes b;
  Put16(b, 0);
  Put16(b, 2);
  Put16(b, 1);
  for (unsigned v : {2u, 4u, 1u, 1u}) Put16(b, v);
  Put32(b, 0);
  Put16(b, id);
  return b;
}

using CursorResource = kbtest::SessionTest;

TEST_F(CursorResource, EachBitDepthGivesItsImageHotSpotAndMask) {
  struct Case {
    unsigned bpp;
    const char* name;
    unsigned id;
  };
  const Case cases[] = {{1, "T1", 901}, {4, "T4", 902}, {8, "T8", 903}, {24, "T24", 904}, {32, "T32", 905}};
  for (const Case& c : cases) {
    ASSERT_TRUE(win::RegisterResource(win::HInstance, win::RT_CURSOR, win::MAKEINTRESOURCEA(static_cast<win::WORD>(c.id)),
                                      Cursor(c.bpp)));
    ASSERT_TRUE(win::RegisterResource(win::HInstance, win::RT_GROUP_CURSOR, c.name, Group(c.id)));
    const win::HCURSOR h = win::LoadCursorA(win::HInstance, c.name);
    ASSERT_NE(h, 0u) << c.bpp;
    win::session::IconImage image;
    ASSERT_TRUE(win::session::IconImageOf(h, &image));
    EXPECT_EQ(image.width, 2) << c.bpp;
    EXPECT_EQ(image.height, 2) << c.bpp;
    EXPECT_EQ(image.hotspot.x, 1) << c.bpp;
    EXPECT_EQ(image.hotspot.y, 0) << c.bpp;
    EXPECT_EQ(image.color[0], 0xFF0000u) << c.bpp;  // top left: red
    EXPECT_EQ(image.mask[0] & 0xFFFFFF, 0u) << c.bpp;
    for (int i = 1; i < 4; ++i) EXPECT_EQ(image.mask[static_cast<size_t>(i)] & 0xFFFFFF, 0xFFFFFFu) << c.bpp << " " << i;
    // One shared handle, whatever the name's case; the system will not destroy it.
    std::string lower = c.name;
    lower[0] = 't';
    EXPECT_EQ(win::LoadCursorA(win::HInstance, lower.c_str()), h);
    EXPECT_FALSE(win::DestroyCursor(h));
  }
}

TEST_F(CursorResource, ResourcesThatAreNoCursorAreRefused) {
  struct Case {
    const char* name;
    Bytes group;
    Bytes image;
    win::DWORD error;
  };
  Bytes icons = Group(911);
  icons[2] = 1;  // an icon directory
  Bytes cut = Cursor(4);
  cut.resize(cut.size() - 3);
  Bytes huge = Cursor(4);
  huge[8] = static_cast<char>(0xFF);  // 255 + 256 * ... pixels wide
  huge[9] = 0x7F;
  Bytes noImage = Group(919);
  const Case cases[] = {
      {"ICONS", icons, Cursor(4), win::ERROR_INVALID_DATA},
      {"CUT", Group(912), cut, win::ERROR_INVALID_DATA},
      {"HUGE", Group(913), huge, win::ERROR_INVALID_DATA},
      {"EMPTY", Bytes(), Cursor(4), win::ERROR_INVALID_DATA},
  };
  unsigned id = 911;
  for (const Case& c : cases) {
    ASSERT_TRUE(win::RegisterResource(win::HInstance, win::RT_CURSOR, win::MAKEINTRESOURCEA(static_cast<win::WORD>(id)), c.image));
    if (!c.group.empty()) ASSERT_TRUE(win::RegisterResource(win::HInstance, win::RT_GROUP_CURSOR, c.name, c.group));
    else ASSERT_TRUE(win::RegisterResource(win::HInstance, win::RT_GROUP_CURSOR, c.name, Bytes(2, '\0')));
    ++id;
    win::SetLastError(0);
    EXPECT_EQ(win::LoadCursorA(win::HInstance, c.name), 0u) << c.name;
    EXPECT_EQ(win::GetLastError(), c.error) << c.name;
  }
  // A directory naming an image that is not there; a name that is not there.
  ASSERT_TRUE(win::RegisterResource(win::HInstance, win::RT_GROUP_CURSOR, "LOST", noImage));
  EXPECT_EQ(win::LoadCursorA(win::HInstance, "LOST"), 0u);
  EXPECT_EQ(win::LoadCursorA(win::HInstance, "NOWHERE"), 0u);
  EXPECT_EQ(win::GetLastError(), win::ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(win::LoadCursorA(win::HInstance, nullptr), 0u);
}

}  // namespace
