/*
 * Tests the conversion of file times to DOS dates and to local time. The first test compares
 * packed date and time words at the edges of the DOS range. The second runs in a fixture that
 * fixes the time zone and the session's start, then moves the clock across the end of summer time.
 * Expected values are built from UTC dates by Utc, so they do not depend on the zone in force.
 */
#include "win/filetime.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "SessionTest.h"
#include "win/error.h"

namespace {

using namespace win;
using kbtest::SessionTest;

constexpr std::int64_t kDay = 86400;

// Seconds since 1970 of a UTC date and time.
std::int64_t Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  struct tm t {};
  // struct tm counts years from 1900 and months from 0.
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  // timegm reads the fields as UTC. mktime would use TZ, which LocalTimeTest changes.
  return timegm(&t);
}

// Seven bits of years since 1980, four of month, five of day, hence the last year 1980 + 127 =
// 2107. For 2000-02-29 this is 20 << 9 | 2 << 5 | 29 = 0x285D.
WORD DosDate(int y, int mo, int d) { return static_cast<WORD>(((y - 1980) << 9) | (mo << 5) | d); }
// Seconds have five bits and are stored halved, so odd ones round down: 13:45:31 gives 15 in the
// low bits and reads back as 13:45:30.
WORD DosTime(int h, int mi, int s) { return static_cast<WORD>((h << 11) | (mi << 5) | (s / 2)); }

TEST_F(SessionTest, DosDatesHoldTheYears1980To2107InTwoSecondSteps) {
  const struct {
    FILETIME time;
    std::optional<std::pair<WORD, WORD>> dos;  // date, time
  } cases[] = {
      {UnixTimeToFileTime(Utc(1980, 1, 1), 0), {{DosDate(1980, 1, 1), 0}}},
      {UnixTimeToFileTime(Utc(2000, 2, 29, 13, 45, 31), 999'999'999), {{DosDate(2000, 2, 29), DosTime(13, 45, 30)}}},
      {UnixTimeToFileTime(Utc(2024, 12, 31, 23, 59, 58), 0), {{DosDate(2024, 12, 31), DosTime(23, 59, 58)}}},
      {UnixTimeToFileTime(Utc(2107, 12, 31, 23, 59, 59), 0), {{DosDate(2107, 12, 31), DosTime(23, 59, 58)}}},
      {UnixTimeToFileTime(Utc(1979, 12, 31, 23, 59, 59), 0), std::nullopt},
      {UnixTimeToFileTime(Utc(2108, 1, 1), 0), std::nullopt},
      {FILETIME{}, std::nullopt},
      {FILETIME{0xFFFFFFFF, 0xFFFFFFFF}, std::nullopt},
  };
  for (const auto& c : cases) {
    // Marker values: a refused conversion must leave both outputs as they were, which the else
    // branch checks.
    WORD date = 0xAAAA, time = 0xBBBB;
    SetLastError(0);
    const BOOL ok = FileTimeToDosDateTime(&c.time, &date, &time);
    EXPECT_EQ(ok != FALSE, c.dos.has_value()) << FileTimeValue(c.time);
    if (c.dos) {
      EXPECT_EQ(date, c.dos->first) << FileTimeValue(c.time);
      EXPECT_EQ(time, c.dos->second) << FileTimeValue(c.time);
    } else {
      EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
      EXPECT_EQ(date, 0xAAAA);
      EXPECT_EQ(time, 0xBBBB);
    }
  }
  WORD date, time;
  const FILETIME ft = UnixTimeToFileTime(Utc(2000, 1, 1), 0);
  EXPECT_FALSE(FileTimeToDosDateTime(nullptr, &date, &time));
  EXPECT_FALSE(FileTimeToDosDateTime(&ft, nullptr, &time));
  EXPECT_FALSE(FileTimeToDosDateTime(&ft, &date, nullptr));
  // One second before 1601, where file times start. The result is the zero time and not a wrapped,
  // huge one.
  EXPECT_EQ(UnixTimeToFileTime(-11'644'473'601, 0), FILETIME{});
}

// Central European time, with summer time from the last Sunday of March to
// the last Sunday of October.
class LocalTimeTest : public kbtest::SessionTest {
 protected:
  void SetUp() override {
    // Copied into a string, because the pointer from getenv may no longer hold after setenv.
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    // Makes the C library read the new zone before the session starts.
    tzset();
    SessionTest::SetUp();
  }
  void TearDown() override {
    SessionTest::TearDown();
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
    // Runs after TZ is restored or removed, so that later tests in this process see their own zone
    // again.
    tzset();
  }
  win::session::Options Options() override {
    win::session::Options o;
    o.startTimeMs = Utc(2024, 7, 1, 12) * 1000;  // in summer time
    return o;
  }
  std::optional<std::string> saved_;
};

TEST_F(LocalTimeTest, LocalTimeUsesTheOffsetInForceNow) {
  const FILETIME winter = UnixTimeToFileTime(Utc(2024, 1, 15, 10), 0);
  const FILETIME summer = UnixTimeToFileTime(Utc(2024, 7, 15, 10), 0);
  FILETIME local;
  // In summer, every time moves by two hours, the winter one too.
  ASSERT_TRUE(FileTimeToLocalFileTime(&winter, &local));
  // 10:00 becomes 12:00, although clocks in January stood one hour ahead of UTC. The offset
  // belongs to the session's present time, not to the time converted.
  EXPECT_EQ(local, UnixTimeToFileTime(Utc(2024, 1, 15, 12), 0));
  ASSERT_TRUE(FileTimeToLocalFileTime(&summer, &local));
  EXPECT_EQ(local, UnixTimeToFileTime(Utc(2024, 7, 15, 12), 0));
  // Half a year on, by one hour.
  driver::AdvanceClock(183 * kDay * 1000);
  ASSERT_TRUE(FileTimeToLocalFileTime(&summer, &local));
  EXPECT_EQ(local, UnixTimeToFileTime(Utc(2024, 7, 15, 11), 0));

  // What cannot be a time is refused.
  const FILETIME tooLate{0xFFFFFFFF, 0x7FFFFFFF};
  const FILETIME invalid{0, 0x80000000};
  SetLastError(0);
  EXPECT_FALSE(FileTimeToLocalFileTime(&tooLate, &local));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(FileTimeToLocalFileTime(&invalid, &local));
  EXPECT_FALSE(FileTimeToLocalFileTime(nullptr, &local));
  EXPECT_FALSE(FileTimeToLocalFileTime(&summer, nullptr));
}

}  // namespace
