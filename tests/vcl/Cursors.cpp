// The class library's cursor numbers: Screen->Cursors and the cursor names.
#include "vcl/Cursors.h"

#include <gtest/gtest.h>

#include <set>

#include "AppTest.h"
#include "vcl/Screen.h"
#include "win/cursor.h"
#include "win/driver_input.h"

namespace {

using namespace vcl;
using ScreenCursors = kbtest::AppTest;

// Every number is looked up twice and must give the same handle. A system number has to match what
// LoadCursor returns, while the six numbers with a null system name must each have a handle of
// their own.
TEST_F(ScreenCursors, NumbersGiveTheSystemsSharedCursorsOrTheLibrarysOwn) {
  struct Case {
    TCursor number;
    const char* system;  // the system cursor it is; null: the library's own
  };
  const Case cases[] = {
      {crDefault, win::IDC_ARROW},   {crArrow, win::IDC_ARROW},       {crCross, win::IDC_CROSS},
      {crIBeam, win::IDC_IBEAM},     {-5, win::IDC_SIZEALL},          {crSizeNESW, win::IDC_SIZENESW},
      {crSizeNS, win::IDC_SIZENS},   {crSizeNWSE, win::IDC_SIZENWSE}, {crSizeWE, win::IDC_SIZEWE},
      {crUpArrow, win::IDC_UPARROW}, {crHourGlass, win::IDC_WAIT},    {crDrag, nullptr},
      {crNoDrop, nullptr},           {crHSplit, nullptr},             {crVSplit, nullptr},
      {crMultiDrag, nullptr},        {crSQLWait, nullptr},            {crNo, win::IDC_NO},
      {crAppStart, win::IDC_APPSTARTING}, {crHelp, win::IDC_HELP},    {crHandPoint, win::IDC_HAND},
      {crSizeAll, win::IDC_SIZEALL},
      {-23, win::IDC_ARROW},  // numbers the library does not know: the default
      {-32, win::IDC_ARROW},         {1, win::IDC_ARROW},             {-32768, win::IDC_ARROW},
  };
  // Collects the handles of the library's own cursors; insert reports false for a handle already
  // held, so two numbers that share one cursor fail.
  std::set<win::HCURSOR> own;
  for (const Case& c : cases) {
    const win::HCURSOR h = Screen->Cursors(c.number);
    ASSERT_NE(h, static_cast<win::HCURSOR>(0)) << c.number;
    EXPECT_EQ(Screen->Cursors(c.number), h) << c.number << ": asked again";
    if (c.system) {
      EXPECT_EQ(h, win::LoadCursor(0, c.system)) << c.number;
    } else {
      EXPECT_TRUE(own.insert(h).second) << c.number << ": a cursor of its own";
      // Only the copy is destroyed, so the library's handle stays usable for later lookups.
      EXPECT_TRUE(win::DestroyCursor(win::CopyIcon(h))) << c.number << ": a live, unshared cursor";
    }
  }
  // crNone is the one number here that gives a zero handle, so it can't stand in the table, whose
  // loop asserts a handle that isn't zero.
  EXPECT_EQ(Screen->Cursors(crNone), static_cast<win::HCURSOR>(0));
  EXPECT_EQ(Screen->Cursors(crSize), Screen->Cursors(crSizeAll));
}

TEST_F(ScreenCursors, TheLibrarysOwnCursorsGoWithTheScreen) {
  // The three counts depend on this order: before the first lookup, after it, and after the
  // application is taken down. The first lookup may make more than six icons, so the drop is
  // measured from the second count.
  const std::size_t before = win::driver::LiveIcons();
  Screen->Cursors(crArrow);  // made on first need
  const std::size_t made = win::driver::LiveIcons();
  EXPECT_GE(made, before + 6);
  DoneApplication();
  EXPECT_EQ(win::driver::LiveIcons(), made - 6);
  // The test's TearDown still runs after the body, so the application taken down above is set up
  // again first.
  InitApplication();
}

TEST(CursorNames, MapBothWays) {
  struct Case {
    Integer number;
    const char* name;
  };
  const Case named[] = {
      {0, "crDefault"},    {-1, "crNone"},       {-2, "crArrow"},      {-3, "crCross"},     {-4, "crIBeam"},
      {-6, "crSizeNESW"},  {-7, "crSizeNS"},     {-8, "crSizeNWSE"},   {-9, "crSizeWE"},    {-10, "crUpArrow"},
      {-11, "crHourGlass"}, {-12, "crDrag"},     {-13, "crNoDrop"},    {-14, "crHSplit"},   {-15, "crVSplit"},
      {-16, "crMultiDrag"}, {-17, "crSQLWait"},  {-18, "crNo"},        {-19, "crAppStart"}, {-20, "crHelp"},
      {-21, "crHandPoint"}, {-22, "crSizeAll"},
  };
  for (const Case& c : named) {
    String ident;
    EXPECT_TRUE(CursorToIdent(c.number, ident)) << c.number;
    EXPECT_EQ(ident, c.name);
    // 99 is no number in the table, so a lookup that reports success without writing n is caught.
    Integer n = 99;
    EXPECT_TRUE(IdentToCursor(c.name, n)) << c.name;
    EXPECT_EQ(n, c.number);
  }
  Integer n = 99;
  EXPECT_TRUE(IdentToCursor("CRHANDPOINT", n)) << "names compare without case";
  EXPECT_EQ(n, crHandPoint);
  EXPECT_TRUE(IdentToCursor("crSize", n)) << "the older name reads";
  // The older name works one way only: crSize reads as -22, but -22 is written as crSizeAll.
  EXPECT_EQ(n, -22);
  String ident = "kept";
  // -5 has no name, although Screen->Cursors accepts it and gives the four-way size cursor.
  for (const Integer unnamed : {-5, -23, 1, 32767}) EXPECT_FALSE(CursorToIdent(unnamed, ident)) << unnamed;
  // Only a whole name matches: crHand is just the start of crHandPoint, and the blank after
  // crArrow isn't trimmed.
  for (const char* unknown : {"", "crHand", "Arrow", "crArrow "}) EXPECT_FALSE(IdentToCursor(unknown, n)) << unknown;
  EXPECT_EQ(n, -22) << "an unknown name leaves the number";
}

}  // namespace
