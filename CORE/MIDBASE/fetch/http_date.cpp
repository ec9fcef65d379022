#include "fetch/http_date.h"

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <limits>

namespace {

using Pos = std::string_view::size_type;
constexpr Pos kNone = std::string_view::npos;

constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number in the `count` characters at `at` (as far as the text goes):
// leading spaces skipped, then decimal digits; 0 when there are none.
int32_t NumberIn(std::string_view text, Pos at, Pos count) {
  if (at >= text.size()) return 0;
  std::string_view part = text.substr(at, count);
  Pos i = 0;
  while (i < part.size() && part[i] == ' ') ++i;
  int32_t value = 0;
  for (int digits = 0; i < part.size() && IsDigit(part[i]) && digits < 9; ++i, ++digits) {
    value = value * 10 + (part[i] - '0');
  }
  return value;
}

// Position of the `n`th (1-based) `c` in the text.
Pos FindNth(std::string_view text, char c, int n) {
  Pos at = kNone;
  for (Pos from = 0; n > 0; --n, from = at + 1) {
    at = text.find(c, from);
    if (at == kNone) return kNone;
  }
  return at;
}

// Index of the first name of the table (in table order) found in the text,
// and where it is; -1 when none is.
template <std::size_t N>
int FirstName(std::string_view text, const std::string_view (&names)[N], Pos* where = nullptr) {
  for (std::size_t i = 0; i < N; ++i) {
    const Pos at = text.find(names[i]);
    if (at != kNone) {
      if (where) *where = at;
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Years since 1900 of the digits that start at `at`: four digits as they
// are, two digits as 1970-2069; 0 for any other run.
int32_t YearAt(std::string_view text, Pos at) {
  Pos end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  const int32_t value = NumberIn(text, at, end - at);
  if (end - at == 4) return value - 1900;
  if (end - at == 2) return value < 70 ? value + 100 : value;
  return 0;
}

Pos SkipSpaces(std::string_view text, Pos at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

// A four-digit year at `at`, after blanks; 0 when there is none.
int32_t FourDigitYearAt(std::string_view text, Pos at) {
  at = SkipSpaces(text, at);
  Pos end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - at == 4 ? YearAt(text, at) : 0;
}

}  // namespace

uint32_t CHttpDate::Parse(std::string_view text, LocalTimeMemo* memo) {
  const Pos colon1 = FindNth(text, ':', 1);
  const Pos colon2 = FindNth(text, ':', 2);
  const Pos slash1 = FindNth(text, '/', 1);
  const Pos slash2 = FindNth(text, '/', 2);

  if (colon2 != kNone) seconds = NumberIn(text, colon2 + 1, 2);
  if (colon1 != kNone) {
    minutes = NumberIn(text, colon1 + 1, 2);
    const Pos from = colon1 >= 2 ? colon1 - 2 : 0;
    hours = NumberIn(text, from, colon1 - from);
  }

  // Day of the month.
  int32_t day = slash1 != kNone ? NumberIn(text, slash1 + 1, 2) : 0;
  if (day == 0) {
    Pos first = 0;
    while (first < text.size() && !IsDigit(text[first])) ++first;
    if (first + 1 < text.size()) {
      Pos end = text.find_first_of(" -", first);
      if (end == kNone) end = text.size();
      day = NumberIn(text, first, end - first < 2 ? end - first : 2);
    }
  }
  dayOfMonth = day;

  // Month.
  if (slash1 != kNone) {
    const Pos space = text.rfind(' ', slash1);
    const Pos from = space == kNone ? 0 : space + 1;
    month = NumberIn(text, from, slash1 - from) - 1;
  } else if (const int index = FirstName(text, kMonths); index >= 0) {
    month = index;
  }

  // Year.
  int32_t year = slash2 != kNone ? YearAt(text, slash2 + 1) : 0;
  Pos name = kNone;
  if (year == 0 && FirstName(text, kMonths, &name) >= 0) {
    const Pos after = name + 3;
    if (after < text.size() && text[after] == '-') {
      year = YearAt(text, after + 1);
    } else {
      year = FourDigitYearAt(text, after);
      if (year == 0 && colon2 != kNone) year = FourDigitYearAt(text, colon2 + 3);
    }
    years = year;
  } else if (year != 0) {
    years = year;
  }

  if (const int index = FirstName(text, kDays); index >= 0) dayOfWeek = index;

  result = 0;
  if (Validate() != kValid) return result;
  std::tm broken{};
  broken.tm_sec = seconds;
  broken.tm_min = minutes;
  broken.tm_hour = hours;
  broken.tm_mday = dayOfMonth;
  broken.tm_mon = month;
  broken.tm_year = years;
  broken.tm_wday = dayOfWeek;
  broken.tm_yday = dayOfYear;
  broken.tm_isdst = daylightSaving;
  const std::time_t value = memo ? memo->Convert(broken) : std::mktime(&broken);
  // The stored form is unsigned 32-bit with all ones meaning "unknown".
  if (value > 0 && value < std::time_t{std::numeric_limits<uint32_t>::max()}) {
    result = static_cast<uint32_t>(value);
  }
  return result;
}

std::time_t LocalTimeMemo::Convert(const std::tm& broken) {
  const int key[7] = {broken.tm_sec, broken.tm_min,  broken.tm_hour, broken.tm_mday,
                      broken.tm_mon, broken.tm_year, broken.tm_isdst};
  if (known_ && std::equal(key, key + 7, key_)) return value_;
  std::tm copy = broken;
  value_ = std::mktime(&copy);
  std::copy(key, key + 7, key_);
  known_ = true;
  return value_;
}

int32_t CHttpDate::Validate() const {
  struct Rule {
    int32_t value, low, high, code;
  };
  const Rule rules[] = {
      {seconds, 0, 59, kBadSeconds},  {minutes, 0, 59, kBadMinutes},
      {hours, 0, 23, kBadHours},      {dayOfMonth, 1, 31, kBadDay},
      {month, 0, 11, kBadMonth},      {years, 90, std::numeric_limits<int32_t>::max(), kBadYear},
  };
  for (const Rule& rule : rules) {
    if (rule.value < rule.low || rule.value > rule.high) return rule.code;
  }
  return kValid;
}
