#pragma once
// Short dates as the user types and reads them in the Search dialog, in the
// short-date format of the user's settings: the date separator (setting
// 43, "/" by default, up to 3 characters) and the pattern (setting 44,
// "M/d/yy" by default, up to 31 characters; longer texts are cut).
//
// The pattern's fields are the pieces between separators, each named by
// its first letter: d or D the day of the month, M or m the month, y or Y
// the year; the others stand for nothing.
//
// Parsing splits the text at the parsing separator (the system separator,
// whose first character is replaced by the one the user typed after the
// first number, unless that is "/") into at most three numbers, the k-th
// going to the k-th field. Day and month must be there and not 0. A year
// below 100 is 20xx for 0-69 and 19xx for 70-99, 100-1899 count from 1900,
// 1900 on are taken as they are; a missing year is the current one. Days
// and months beyond their range roll over as the calendar does. The result
// is the local time of the midnight that starts the day (daylight saving
// decided by the system), or -1 when the text gives no day, a number is too
// large, or the midnight lies outside the 32-bit time.
//
// Formatting prints the fields (at most three) with the separator between
// them: a two-letter day or month with a leading 0 below 10, a two-letter
// year as two digits for 1970-2069 and the whole year otherwise, so that
// every date shown parses back to itself.
#include <cstdint>
#include <string>

class CShortDateFormat {
 public:
  CShortDateFormat(const std::string& separator, const std::string& pattern);

  const std::string& Pattern() const { return pattern_; }
  const std::string& Separator() const { return separator_; }
  const std::string& ParsingSeparator() const { return parsingSeparator_; }

  // Answers the pattern. The parsing separator becomes the system
  // separator again; with a typed text, the character after its leading
  // digits replaces its first character unless that is "/" or the end.
  std::string Load(const char* typed);
  // Local midnight of the day `text` names, or -1.
  int32_t Parse(const std::string& text) const;
  std::string Format(int32_t time) const;

 private:
  std::string separator_;
  std::string parsingSeparator_;
  std::string pattern_;
};

// The process's short-date format, read from settings 43 and 44 on first
// use.
std::string LoadShortDateFormat(const char* typed);
int32_t ParseShortDate(const std::string& text);
std::string FormatShortDate(int32_t time);
// The next use reads the settings again.
void ForgetShortDateFormat();
