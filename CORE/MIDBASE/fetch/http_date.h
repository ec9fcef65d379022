#pragma once
// The value of a "date:" or "Last-modified:" response field as a calendar
// time. Reads the three forms HTTP/1.0 servers send (Sun, 06 Nov 1994
// 08:49:37 GMT; Sunday, 06-Nov-94 08:49:37 GMT; Sun Nov  6 08:49:37 1994)
// and a numeric month/day/year form, by looking for landmarks (colons,
// slashes, month and day names) rather than by a grammar.
//
// Years: four digits are taken as they are; two digits 70-99 are 19xx and
// 00-69 are 20xx. Dates before 1990 are not accepted. The zone text is not
// read: the broken-down time is converted as local time (standard time).
#include <cstdint>
#include <ctime>
#include <string_view>

// The last conversion of a broken-down local time to a calendar time,
// remembered: a field whose value repeats (the date of one second, a file's
// modification time) is converted once. The C library's conversion looks
// at the zone file every time; a zone change during a run is seen from the
// next time that differs.
class LocalTimeMemo {
 public:
  std::time_t Convert(const std::tm& broken);

 private:
  bool known_ = false;
  int key_[7] = {};
  std::time_t value_ = 0;
};

class CHttpDate {
 public:
  // Codes of Validate: the first field out of range.
  enum : int32_t {
    kValid = 0,
    kBadYear = 2001,  // before 1990
    kBadMonth = 2002,
    kBadDay = 2003,
    kBadHours = 2004,
    kBadMinutes = 2005,
    kBadSeconds = 2006,
  };

  virtual ~CHttpDate() = default;

  // The calendar time of `text`, or 0 when it gives no valid date (or one
  // that the 32-bit form cannot hold). A part the text does not give keeps
  // its value from the previous parse with this object.
  // With `memo`, the conversion is the memo's.
  uint32_t Parse(std::string_view text, LocalTimeMemo* memo = nullptr);
  int32_t Validate() const;

  // The broken-down time of the last parse, as the C library names it.
  int32_t seconds = 0;
  int32_t minutes = 0;
  int32_t hours = 0;
  int32_t dayOfMonth = 0;  // 1-31
  int32_t month = 0;       // 0-11
  int32_t years = 0;       // since 1900
  int32_t dayOfWeek = 0;   // 0 = Sunday
  int32_t dayOfYear = 0;
  int32_t daylightSaving = 0;
  uint32_t result = 0;
};
