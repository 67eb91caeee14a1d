// TDateTime routines. A TDateTime counts days since 1899-12-30 with the time
// of day as the fraction; before that day the fraction still counts forward
// from midnight (-1.25 is 1899-12-29 06:00).
//
// The formats come from FormatSettings (vcl/SysUtils.h).
#pragma once
#include <string_view>

#include "vcl/SysUtils.h"
#include "vcl/Types.h"

namespace vcl {

inline constexpr Integer MSecsPerDay = 86400000;
inline constexpr Integer UnixDateDelta = 25569;  // 1970-01-01

// Raise EConvertError "Invalid argument to date encode" for a year outside
// 1..9999, a month outside 1..12 or a day the month does not have, and
// "Invalid argument to time encode" for a time outside 00:00:00.000..23:59:59.999.
TDateTime EncodeDate(Word year, Word month, Word day);
TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
// Values outside 0001-01-01..9999-12-31 decode as all zeros. Times round to
// the millisecond.
void DecodeDate(TDateTime dt, Word& year, Word& month, Word& day);
void DecodeTime(TDateTime dt, Word& hour, Word& min, Word& sec, Word& msec);

// An MS-DOS date and time (time in the low 16 bits, date in the high 16, with
// 2-second resolution) as a TDateTime; one that names no real date or time
// raises the encode errors above.
TDateTime FileDateToDateTime(Integer fileDate);

// The session clock's now, in local time.
TDateTime Now();

// Formats dt by the format's directives, each letter in either case:
//   c       ShortDateFormat, then a space and LongTimeFormat unless the time
//           is exactly midnight (to the second)
//   d dd    day;  m mm  month, or minutes right after an hour
//   yy      two-digit year;  yyyy  four-digit year
//   h hh    hour, 12-hour when an am/pm directive follows;  n nn  minutes
//   s ss    seconds;  z zzz  milliseconds
//   ampm    TimeAMString or TimePMString
//   am/pm a/p  am or pm, a or p, in the letters' own case
//   /  :    DateSeparator, TimeSeparator
//   "..." '...'  text as it stands
// Anything else, longer runs of letters (day and month names) included, is
// copied as it stands.
String FormatDateTime(std::string_view format, TDateTime dt);
// FormatDateTime("c", dt).
String DateTimeToStr(TDateTime dt);

}  // namespace vcl
