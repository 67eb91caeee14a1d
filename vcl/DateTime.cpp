/*
 * Converts TDateTime values to and from calendar fields, and makes them from MS-DOS stamps and the
 * session clock. Dates pass through a day count from 1970, which UnixDateDelta shifts to the
 * TDateTime base. Reading goes from SplitDateTime to Decode, whose Fields serve DecodeDate,
 * DecodeTime and the formatter Append. The encoders throw on impossible input, while decoding
 * leaves zeros.
 */
#include "vcl/DateTime.h"

#include <time.h>

#include <cmath>

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "win/ascii.h"
#include "win/session.h"

namespace vcl {
namespace {

constexpr Int64 kDaysTo1970 = 719468;  // days from 0000-03-01 to 1970-01-01

bool IsLeapYear(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
Int64 DaysFromCivil(Int64 y, int m, int d) {
  // January and February count as the end of the year before, which puts the leap day last. For
  // 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
  // 719468 is 0.
  y -= m <= 2;
  // Division truncates towards zero, so negative years are shifted first to round down: -1 gives
  // era -1 and yoe 399.
  const Int64 era = (y >= 0 ? y : y - 399) / 400;
  const Int64 yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 gives the days before it: 0, 31, 61, 92 and so
  // on.
  const Int64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const Int64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - kDaysTo1970;
}

void CivilFromDays(Int64 z, int& y, int& m, int& d) {
  z += kDaysTo1970;
  const Int64 era = (z >= 0 ? z : z - 146096) / 146097;
  const Int64 doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters on the era's final day:
  // 146096 gives year 399, where it would otherwise give 400.
  const Int64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const Int64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const Int64 mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// A TDateTime as its day (the whole part) and the milliseconds of its time.
struct Split {
  bool valid = false;
  Int64 day = 0;
  Int64 ms = 0;
};

Split SplitDateTime(TDateTime dt) {
  Split s;
  // 9999-12-31 is day 2958465, so the limit loses no date that can be decoded, and it keeps the
  // cast to Int64 in range.
  if (!std::isfinite(dt) || std::fabs(dt) > 3.0e6) return s;
  const double whole = std::trunc(dt);
  s.day = static_cast<Int64>(whole);
  // The fraction counts forward even for negative values: -1.25 is day -1 and 21600000 ms, or
  // 06:00.
  s.ms = std::llround(std::fabs(dt - whole) * MSecsPerDay);
  if (s.ms >= MSecsPerDay) {  // rounds up to the next midnight
    s.ms = 0;
    ++s.day;
  }
  s.valid = true;
  return s;
}

struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0, msec = 0;
};

Fields Decode(TDateTime dt) {
  Fields f;
  const Split s = SplitDateTime(dt);
  if (!s.valid) return f;
  int y, m, d;
  CivilFromDays(s.day - UnixDateDelta, y, m, d);
  // Outside these years the date fields stay 0, but the time is still filled in.
  if (y >= 1 && y <= 9999) {
    f.year = y;
    f.month = m;
    f.day = d;
  }
  f.hour = static_cast<int>(s.ms / 3600000);
  f.min = static_cast<int>(s.ms / 60000 % 60);
  f.sec = static_cast<int>(s.ms / 1000 % 60);
  f.msec = static_cast<int>(s.ms % 1000);
  return f;
}

String Digits(int v, int width) {
  String s = IntToStr(v);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return s;
}


bool StartsWithText(std::string_view s, size_t i, std::string_view word) {
  // i must not lie past the end of s, or the unsigned subtraction wraps. word has to be in lower
  // case, as only s is folded.
  if (s.size() - i < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (win::LowerAscii(s[i + k]) != word[k]) return false;
  return true;
}

// Whether an am/pm directive comes anywhere after position i, outside quotes.
bool TwelveHour(std::string_view f, size_t i) {
  for (; i < f.size(); ++i) {
    const char c = f[i];
    if (c == '"' || c == '\'') {
      const size_t close = f.find(c, i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (StartsWithText(f, i, "am/pm") || StartsWithText(f, i, "a/p") || StartsWithText(f, i, "ampm")) {
      return true;
    }
  }
  return false;
}

void Append(String& out, std::string_view f, const Fields& t, int level) {
  bool afterHour = false;  // the last directive was an hour: m means minutes
  size_t i = 0;
  while (i < f.size()) {
    const char c = f[i];
    const char lc = win::LowerAscii(c);
    size_t run = 1;
    while (i + run < f.size() && win::LowerAscii(f[i + run]) == lc) ++run;
    switch (lc) {
      case '"':
      case '\'': {
        size_t close = f.find(c, i + 1);
        if (close == std::string_view::npos) close = f.size();
        out.append(f.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
      case 'c':
        // The formats may themselves contain "c"; the level stops that recursion, and at level 2 a
        // "c" adds nothing.
        if (level < 2) {
          Append(out, FormatSettings.ShortDateFormat, t, level + 1);
          if (t.hour || t.min || t.sec) {
            out += ' ';
            Append(out, FormatSettings.LongTimeFormat, t, level + 1);
          }
        }
        i += 1;
        afterHour = false;
        continue;
      case 'd':
        if (run > 2) break;
        out += Digits(t.day, static_cast<int>(run));
        afterHour = false;
        i += run;
        continue;
      case 'm':
        if (run > 2) break;
        // Separators, other plain characters and quoted text leave afterHour set, so the mm in
        // "hh:mm" means minutes.
        out += Digits(afterHour ? t.min : t.month, static_cast<int>(run));
        afterHour = false;
        i += run;
        continue;
      case 'y':
        out += run <= 2 ? Digits(t.year % 100, 2) : Digits(t.year, 4);
        afterHour = false;
        i += run;
        continue;
      case 'h': {
        int h = t.hour;
        // Only a marker after the hour counts. Hour 0 then shows as 12 and hour 13 as 1.
        if (TwelveHour(f, i + run)) {
          h %= 12;
          if (h == 0) h = 12;
        }
        out += Digits(h, run >= 2 ? 2 : 1);
        afterHour = true;
        i += run;
        continue;
      }
      case 'n':
      case 's':
        out += Digits(lc == 'n' ? t.min : t.sec, run >= 2 ? 2 : 1);
        afterHour = false;
        i += run;
        continue;
      case 'z':
        out += Digits(t.msec, run >= 3 ? 3 : 1);
        afterHour = false;
        i += run;
        continue;
      case 'a':
        if (StartsWithText(f, i, "ampm")) {
          out += t.hour < 12 ? FormatSettings.TimeAMString : FormatSettings.TimePMString;
          i += 4;
        } else if (StartsWithText(f, i, "am/pm")) {
          // Copies the letters from the format itself, so "AM/PM" gives "PM" and "am/pm" gives
          // "pm".
          out.append(f.substr(t.hour < 12 ? i : i + 3, 2));
          i += 5;
        } else if (StartsWithText(f, i, "a/p")) {
          out += f[t.hour < 12 ? i : i + 2];
          i += 3;
        } else {
          out += c;
          i += 1;
        }
        afterHour = false;
        continue;
      case '/':
        out += FormatSettings.DateSeparator;
        i += 1;
        continue;
      case ':':
        out += FormatSettings.TimeSeparator;
        i += 1;
        continue;
      default:
        out += c;
        i += 1;
        continue;
    }
    out.append(f.substr(i, run));  // a run of letters that is no directive
    i += run;
  }
}

}  // namespace

TDateTime EncodeDate(Word year, Word month, Word day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    throw EConvertError(SDateEncodeError);
  return static_cast<TDateTime>(DaysFromCivil(year, month, day) + UnixDateDelta);
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec) {
  if (hour > 23 || min > 59 || sec > 59 || msec > 999) throw EConvertError(STimeEncodeError);
  return (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / MSecsPerDay;
}

void DecodeDate(TDateTime dt, Word& year, Word& month, Word& day) {
  const Fields f = Decode(dt);
  year = static_cast<Word>(f.year);
  month = static_cast<Word>(f.month);
  day = static_cast<Word>(f.day);
}

void DecodeTime(TDateTime dt, Word& hour, Word& min, Word& sec, Word& msec) {
  const Fields f = Decode(dt);
  hour = static_cast<Word>(f.hour);
  min = static_cast<Word>(f.min);
  sec = static_cast<Word>(f.sec);
  msec = static_cast<Word>(f.msec);
}

TDateTime FileDateToDateTime(Integer fileDate) {
  // Unsigned, so that the shifts bring in zeros for dates from 2044 on, which set the top bit.
  const auto bits = static_cast<std::uint32_t>(fileDate);
  const auto time = static_cast<Word>(bits & 0xFFFF);
  const auto date = static_cast<Word>(bits >> 16);
  // Seven bits of years since 1980, four of month, five of day: 0x5821 is 44, 1 and 1, or
  // 2024-01-01.
  const TDateTime d = EncodeDate(static_cast<Word>((date >> 9) + 1980), (date >> 5) & 15, date & 31);
  // Seconds are stored halved, so a stored 30 or 31 becomes 60 or 62 and EncodeTime throws.
  return d + EncodeTime(time >> 11, (time >> 5) & 63, static_cast<Word>((time & 31) * 2), 0);
}

TDateTime Now() {
  const Int64 utc = win::session::ClockMs();
  // Rounds down for times before 1970 too: -1 ms belongs to second -1, not 0.
  time_t secs = static_cast<time_t>(utc >= 0 ? utc / 1000 : (utc - 999) / 1000);
  struct tm local {};
  localtime_r(&secs, &local);
  const Int64 ms = utc + static_cast<Int64>(local.tm_gmtoff) * 1000;
  const Int64 days = ms >= 0 ? ms / MSecsPerDay : (ms - MSecsPerDay + 1) / MSecsPerDay;
  return static_cast<TDateTime>(days + UnixDateDelta) + static_cast<TDateTime>(ms - days * MSecsPerDay) / MSecsPerDay;
}

String FormatDateTime(std::string_view format, TDateTime dt) {
  String out;
  Append(out, format, Decode(dt), 0);
  return out;
}

String DateTimeToStr(TDateTime dt) { return FormatDateTime("c", dt); }

}  // namespace vcl
