// File times: FILETIME counts 100-nanosecond intervals since 1601-01-01 UTC.
#pragma once
#include <cstdint>

#include "win/types.h"

namespace win {

// The FILETIME of a value and the value of a FILETIME.
inline constexpr FILETIME MakeFileTime(ULONGLONG value) {
  return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}
inline constexpr ULONGLONG FileTimeValue(const FILETIME& ft) {
  return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// The FILETIME of a host time (seconds and nanoseconds since 1970 UTC); a
// time before 1601 gives 0.
FILETIME UnixTimeToFileTime(std::int64_t seconds, std::uint32_t nanoseconds);

// UTC to local time by the offset from UTC in force now (at the session
// clock's now), whatever the offset was at the time itself. Fails with
// ERROR_INVALID_PARAMETER for a null argument or a result outside 0..2^63-1.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime);

// The MS-DOS date (day in bits 0-4, month in 5-8, years since 1980 in 9-15)
// and time (seconds / 2 in bits 0-4, minutes in 5-10, hours in 11-15) of a
// file time. Fails with ERROR_INVALID_PARAMETER for a null argument or a
// time outside 1980-01-01 to 2107-12-31; the outputs are then unchanged.
BOOL FileTimeToDosDateTime(const FILETIME* fileTime, WORD* fatDate, WORD* fatTime);

}  // namespace win
