/*
 * Converts between Unix seconds, FILETIME ticks, local time and the packed MS-DOS date and time.
 * Arithmetic on times before 1970 rounds down rather than toward zero, so that seconds and days
 * stay continuous across the epoch. The local offset is cached in the session and looked up again
 * when the clock's second changes.
 */
#include "win/filetime.h"

#include <ctime>
#include <limits>

#include "win/error.h"
#include "win/session.h"

namespace win {
namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsTo1970 = 11'644'473'600;  // from 1601-01-01 to 1970-01-01

// The offset from UTC in force at the session clock's now, kept for the
// second it was asked in.
struct LocalOffset : session::Service {
  // The starting value equals no real second, so the first call computes the offset.
  std::int64_t second = std::numeric_limits<std::int64_t>::min();  // the clock's second it is for
  std::int64_t offset = 0;                                         // local minus UTC, in seconds
};

std::int64_t OffsetNow() {
  LocalOffset& s = session::Get<LocalOffset>();
  const std::int64_t ms = session::ClockMs();
  // Rounds down: -1 ms belongs to second -1, where plain division would give 0.
  const std::int64_t second = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  if (second != s.second) {
    const auto t = static_cast<time_t>(second);
    struct tm local {};
    localtime_r(&t, &local);
    s.second = second;
    s.offset = local.tm_gmtoff;
  }
  return s.offset;
}

// Year, month and day of a day count since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  // Counts from 0000-03-01, which puts the leap day at the end of each counted year. Day 0 becomes
  // 719468: era 4, year 369 of the era, day 306, hence 1970-01-01.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the counted year, so they belong to the next calendar year.
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

}  // namespace

FILETIME UnixTimeToFileTime(std::int64_t seconds, std::uint32_t nanoseconds) {
  if (seconds < -kSecondsTo1970) return FILETIME{};
  const auto ticks = static_cast<ULONGLONG>(seconds + kSecondsTo1970) * kTicksPerSecond + nanoseconds / 100;
  return MakeFileTime(ticks);
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime) {
  if (session::Fails("FileTimeToLocalFileTime")) return FALSE;
  if (!fileTime || !localFileTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto utc = static_cast<std::int64_t>(FileTimeValue(*fileTime));
  // A positive shift is compared with the room left before it is added, because signed overflow is
  // undefined.
  const std::int64_t shift = OffsetNow() * kTicksPerSecond;
  // utc is below 2^63 here exactly when it reads as non-negative.
  if (utc < 0 || (shift > 0 && utc > std::numeric_limits<std::int64_t>::max() - shift) || utc + shift < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *localFileTime = MakeFileTime(static_cast<ULONGLONG>(utc + shift));
  return TRUE;
}

BOOL FileTimeToDosDateTime(const FILETIME* fileTime, WORD* fatDate, WORD* fatTime) {
  if (session::Fails("FileTimeToDosDateTime")) return FALSE;
  if (!fileTime || !fatDate || !fatTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const ULONGLONG ticks = FileTimeValue(*fileTime);
  const auto seconds = static_cast<std::int64_t>(ticks / kTicksPerSecond) - kSecondsTo1970;
  // Rounds down, so second -1 falls on day -1 with 86399 seconds elapsed.
  const std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const auto secOfDay = static_cast<unsigned>(seconds - days * 86400);
  std::int64_t year;
  unsigned month, day;
  CivilFromDays(days, year, month, day);
  // Years since 1980 must fit seven bits, 0 to 127. For example, 2000-02-29 packs as 10240 + 64 +
  // 29 = 10333.
  if (year < 1980 || year > 2107) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *fatDate = static_cast<WORD>(((year - 1980) << 9) | (month << 5) | day);
  *fatTime = static_cast<WORD>(((secOfDay / 3600) << 11) | (((secOfDay / 60) % 60) << 5) | ((secOfDay % 60) / 2));
  return TRUE;
}

}  // namespace win
