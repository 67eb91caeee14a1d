/*
 * Checks how calendar fields, packed file dates and format strings turn into a TDateTime and back,
 * the value being a day count from 1899-12-30 whose fraction is the time of day. Tables of rows
 * drive the encode, decode and format calls, and refused arguments are caught for the text of
 * their error. The format settings are one global shared by these calls, so the first fixture
 * saves and restores them around each test. The second fixture pins the time zone and the
 * session's start time, so that Now gives text known in advance.
 */
#include "vcl/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "SessionTest.h"
#include "vcl/Exception.h"
#include "win/driver.h"

namespace {

using namespace vcl;

// Puts the format settings back after a test that changes them.
class Dates : public ::testing::Test {
 protected:
  void TearDown() override { FormatSettings = saved_; }

 private:
  // Initialised when the fixture is built, before the test body runs, so it holds the settings the
  // test started with.
  TFormatSettings saved_ = FormatSettings;
};

TEST_F(Dates, EncodeDecodeAndDefaultText) {
  struct Row {
    Word y, m, d, h, n, s, ms;
    double serial;     // the TDateTime, to a millisecond
    const char* text;  // DateTimeToStr with the default settings
  };
  // A serial is whole days plus seconds over 86400: 13:05:09 is 47109 seconds, about 0.545 of a
  // day. The last two rows are the ends of the calendar, years 1 and 9999.
  const Row rows[] = {
      {1899, 12, 30, 0, 0, 0, 0, 0.0, "12/30/1899"},
      {1899, 12, 30, 12, 0, 0, 0, 0.5, "12/30/1899 12:00:00 PM"},
      {1970, 1, 1, 0, 30, 0, 0, 25569.0 + 30.0 / 1440, "1/1/1970 12:30:00 AM"},
      {2000, 2, 29, 0, 0, 1, 0, 36585.0 + 1.0 / 86400, "2/29/2000 12:00:01 AM"},
      {2024, 7, 4, 13, 5, 9, 0, 45477.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0, "7/4/2024 1:05:09 PM"},
      {2024, 1, 1, 0, 0, 0, 500, 45292.0 + 0.5 / 86400, "1/1/2024"},  // midnight to the second
      {1, 1, 1, 0, 0, 0, 0, -693593.0, "1/1/0001"},
      {9999, 12, 31, 23, 59, 59, 999, 2958465.0 + 86399.999 / 86400, "12/31/9999 11:59:59 PM"},
  };
  for (const Row& r : rows) {
    const TDateTime dt = EncodeDate(r.y, r.m, r.d) + EncodeTime(r.h, r.n, r.s, r.ms);
    // 1e-9 of a day is under a tenth of a millisecond, yet still wider than the spacing of doubles
    // near the year 9999.
    EXPECT_NEAR(dt, r.serial, 1e-9) << r.text;
    EXPECT_EQ(DateTimeToStr(dt), r.text);
    Word y, m, d, h, n, s, ms;
    DecodeDate(dt, y, m, d);
    DecodeTime(dt, h, n, s, ms);
    // The fields must match exactly though the serial is only close, so decoding has to round to
    // the nearest millisecond; cutting off could give 8 seconds and 999 ms for 9 seconds.
    EXPECT_EQ((std::vector<Word>{y, m, d, h, n, s, ms}), (std::vector<Word>{r.y, r.m, r.d, r.h, r.n, r.s, r.ms}))
        << r.text;
  }
}

TEST_F(Dates, DecodingRoundsAndHandlesTheEdges) {
  Word y, m, d, h, n, s, ms;
  // Just short of midnight rounds up into the next day.
  DecodeDate(45291.9999999999, y, m, d);
  // The value is about 9 microseconds short of midnight. Date and time are decoded by separate
  // calls, so both must carry alike, or the pair would name the wrong day.
  DecodeTime(45291.9999999999, h, n, s, ms);
  EXPECT_EQ((std::vector<Word>{y, m, d, h, n, s, ms}), (std::vector<Word>{2024, 1, 1, 0, 0, 0, 0}));
  // Before 1899-12-30 the fraction still counts from midnight.
  DecodeDate(-1.25, y, m, d);
  // The whole part -1 gives 12-29 and the size of the fraction, 0.25, gives 6:00. Rounding down to
  // -2 would give 12-28 at 18:00 instead.
  DecodeTime(-1.25, h, n, s, ms);
  EXPECT_EQ((std::vector<Word>{y, m, d, h, n, s, ms}), (std::vector<Word>{1899, 12, 29, 6, 0, 0, 0}));
  // Out of the calendar's range, and not a number at all.
  for (TDateTime bad : {-700000.0, 3000000.0, 1e300, std::nan("")}) {
    // On the first pass the variables still hold 1899-12-29, so the zeros must have been written
    // by the call.
    DecodeDate(bad, y, m, d);
    EXPECT_EQ((std::vector<Word>{y, m, d}), (std::vector<Word>{0, 0, 0})) << bad;
  }
}

TEST_F(Dates, EncodeErrors) {
  // 1900 is divisible by 100 but not by 400, so it has no February 29. Years 0 and 10000 lie just
  // outside the range.
  const std::vector<Word> badDates[] = {{2023, 2, 29}, {1900, 2, 29}, {2000, 13, 1}, {2000, 0, 1},
                                        {2000, 4, 31}, {2000, 1, 0}, {0, 1, 1},     {10000, 1, 1}};
  for (const auto& v : badDates) {
    try {
      EncodeDate(v[0], v[1], v[2]);
      // Reached only when the call returns without an error; it records a failure and lets the
      // remaining rows run.
      ADD_FAILURE() << v[0] << "-" << v[1] << "-" << v[2];
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid argument to date encode");
    }
  }
  // Each row has one field just past its largest value and the others at zero.
  const std::vector<Word> badTimes[] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}};
  for (const auto& v : badTimes) {
    try {
      EncodeTime(v[0], v[1], v[2], v[3]);
      ADD_FAILURE() << v[0] << ":" << v[1] << ":" << v[2] << "." << v[3];
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid argument to time encode");
    }
  }
}

// Packs the date into the high word and the time into the low one. 2024-07-04 13:05:09 gives 44, 7
// and 4 as 0x58E4, then 13, 5 and 4 as 0x68A4. The shift is done unsigned because years from 2044
// on reach the top bit.
Integer DosDate(int y, int m, int d, int h, int n, int s) {
  return static_cast<Integer>((static_cast<unsigned>((y - 1980) << 9 | m << 5 | d) << 16) |
                              static_cast<unsigned>(h << 11 | n << 5 | s / 2));
}

TEST_F(Dates, FileDates) {
  // Two-second resolution: the odd second falls to the even one below.
  EXPECT_DOUBLE_EQ(FileDateToDateTime(DosDate(2024, 7, 4, 13, 5, 9)), EncodeDate(2024, 7, 4) + EncodeTime(13, 5, 8, 0));
  EXPECT_DOUBLE_EQ(FileDateToDateTime(DosDate(1980, 1, 1, 0, 0, 0)), EncodeDate(1980, 1, 1));
  // 2107 is year 127 from 1980, the most that seven bits hold.
  EXPECT_DOUBLE_EQ(FileDateToDateTime(DosDate(2107, 12, 31, 23, 59, 58)),
                   EncodeDate(2107, 12, 31) + EncodeTime(23, 59, 58, 0));
  // A zero stamp has month and day 0; a time field of 62 seconds is no time.
  EXPECT_THROW(FileDateToDateTime(0), EConvertError);
  // Day 30 fits its five bits, so it is the calendar that has to refuse it.
  EXPECT_THROW(FileDateToDateTime(DosDate(2024, 2, 30, 0, 0, 0)), EConvertError);
  EXPECT_THROW(FileDateToDateTime(DosDate(2024, 1, 1, 0, 0, 0) | 31), EConvertError);
}

TEST_F(Dates, FormatDirectivesAndSettings) {
  const TDateTime pm = EncodeDate(2024, 7, 4) + EncodeTime(13, 5, 9, 42);
  const TDateTime am = EncodeDate(2003, 1, 2) + EncodeTime(0, 7, 0, 0);
  struct Row {
    const char* format;
    TDateTime dt;
    const char* text;
  };
  // An m that does not follow h is the month. An AM/PM mark turns the whole format to the 12-hour
  // clock, so hour 0 shows as 12. Two quoted runs side by side join without a quote between them.
  const Row rows[] = {
      {"yyyy-mm-dd hh:nn:ss.zzz", pm, "2024-07-04 13:05:09.042"},
      {"YY/M/D", am, "03/1/2"},
      {"h:m", pm, "13:5"},  // m right after h is the minute
      {"m h", pm, "7 13"},
      {"h:mm AMPM", pm, "1:05 PM"},
      {"hh AMPM", am, "12 AM"},
      {"h am/pm|h AM/PM|h a/p|h A/P", pm, "1 pm|1 PM|1 p|1 P"},
      {"h Am/Pm", am, "12 Am"},
      {"'at' h 'o''clock', \"d\" d", pm, "at 13 oclock, d 4"},
      {"dddd mmmm", pm, "dddd mmmm"},
      {"z", pm, "42"},
      {"c", am, "1/2/2003 12:07:00 AM"},
  };
  for (const Row& r : rows) EXPECT_EQ(FormatDateTime(r.format, r.dt), r.text) << r.format;

  // The slash and colon in a format stand for the separators set below, which is why neither
  // appears in the result.
  FormatSettings.ShortDateFormat = "dd/mm/yyyy";
  FormatSettings.LongTimeFormat = "hh:nn:ss";
  FormatSettings.DateSeparator = '.';
  FormatSettings.TimeSeparator = '-';
  EXPECT_EQ(DateTimeToStr(pm), "04.07.2024 13-05-09");
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 7, 4)), "04.07.2024");
  FormatSettings.LongTimeFormat = "h:nn ampm";
  FormatSettings.TimePMString = "nachm.";
  EXPECT_EQ(DateTimeToStr(pm), "04.07.2024 1-05 nachm.");
  // A format that names itself is not expanded without end.
  FormatSettings.ShortDateFormat = "c";
  EXPECT_LT(DateTimeToStr(pm).size(), 100u);
}

// Now reads the session clock and gives local time; the zone is fixed for the test.
class Clock : public kbtest::SessionTest {
 protected:
  win::session::Options Options() override {
    win::session::Options o;
    o.startTimeMs = 1720112400000;  // 2024-07-04 17:00:00 UTC
    return o;
  }
  // The old zone is copied before setenv, which may invalidate the pointer from getenv. The flag
  // tells an unset variable from an empty one.
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    hadTz_ = tz != nullptr;
    if (tz) oldTz_ = tz;
    setenv("TZ", "EST5", 1);  // five hours behind UTC, no summer time
    tzset();
    SessionTest::SetUp();
  }
  // A zone that was not set is removed again, not left empty, and tzset makes the C library take
  // up the change for later tests.
  void TearDown() override {
    SessionTest::TearDown();
    if (hadTz_) setenv("TZ", oldTz_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  bool hadTz_ = false;
  std::string oldTz_;
};

TEST_F(Clock, NowIsLocalSessionTime) {
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", Now()), "2024-07-04 12:00:00.000");
  win::driver::AdvanceClock(7 * 3600 * 1000 + 1500);
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", Now()), "2024-07-04 19:00:01.500");
  // Five more hours carry the clock past midnight to 00:00:01.5 on the next day; the text drops
  // the half second.
  win::driver::AdvanceClock(5 * 3600 * 1000);
  EXPECT_EQ(DateTimeToStr(Now()), "7/5/2024 12:00:01 AM");
}

}  // namespace
