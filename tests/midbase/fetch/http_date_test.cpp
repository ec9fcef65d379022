// HTTP date texts into calendar times.
#include "fetch/http_date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Times are converted as local time; the tests fix the zone to UTC.
class HttpDate : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    savedZone_ = zone ? zone : "";
    hadZone_ = zone != nullptr;
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
  }
  void TearDown() override {
    if (hadZone_) {
      ::setenv("TZ", savedZone_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::string savedZone_;
  bool hadZone_ = false;
};

struct DateCase {
  const char* text;
  uint32_t expected;  // seconds since 1970 (UTC here), 0 for no date
};

// 1994-11-06 08:49:37 UTC and other points, as seconds since 1970.
constexpr uint32_t k1994 = 784111777u;

const DateCase kDates[] = {
    {"Sun, 06 Nov 1994 08:49:37 GMT", k1994},    // RFC 1123
    {"Sunday, 06-Nov-94 08:49:37 GMT", k1994},   // RFC 850
    {"Sun Nov  6 08:49:37 1994", k1994},         // asctime
    {"Sun Nov 19 08:49:37 1994", k1994 + 13 * 86400u},  // a day of 19 is no year
    {"12/25/95 10:00:00", 819885600u},
    {"12/25/1995 10:00:00", 819885600u},         // four digits as they are
    {"Fri, 01 Dec 1989 00:00:00 GMT", 0},        // before 1990
    {"Friday, 01-Dec-89 00:00:00 GMT", 0},
    {"Mon, 01 Jan 1990 00:00:00 GMT", 631152000u},
    {"Fri, 31 Dec 1999 23:59:59 GMT", 946684799u},
    {"Friday, 31-Dec-99 23:59:59 GMT", 946684799u},
    {"Fri, 06 Nov 2026 08:49:37 GMT", 1793954977u},
    {"Friday, 06-Nov-26 08:49:37 GMT", 1793954977u},  // two digits 00-69 are 20xx
    {"Fri Nov  6 08:49:37 2026", 1793954977u},
    {"Tue, 19 Jan 2038 03:14:08 GMT", 2147483648u},   // past the signed 32-bit end
    {"Sun, 06 Nov 2107 08:49:37 GMT", 0},             // past the unsigned one
    {"Sun, 06 Nov 1994 24:00:00 GMT", 0},             // hours
    {"Sun, 06 Nov 1994 08:60:00 GMT", 0},             // minutes
    {"Sun, 06 Nov 1994 08:49:60 GMT", 0},             // seconds
    {"Sun, 32 Nov 1994 08:49:37 GMT", 0},             // day
    {"13/25/95 10:00:00", 0},                         // month
    {"Sun, 06 Nov 94 08:49:37 GMT", 0},               // a year the forms do not hold
    {"", 0},
    {"garbage", 0},
    {":", 0},
    {"/", 0},
    {"//:", 0},
    {"Nov-", 0},
    {"1", 0},
};

TEST_F(HttpDate, TableOfTexts) {
  for (const DateCase& c : kDates) {
    CHttpDate parser;
    EXPECT_EQ(parser.Parse(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(parser.result, c.expected) << '"' << c.text << '"';
  }
}

TEST_F(HttpDate, ThreeFormsGiveTheSameBrokenDownTime) {
  for (const char* text : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                           "Sun Nov  6 08:49:37 1994"}) {
    CHttpDate parser;
    parser.Parse(text);
    EXPECT_EQ(parser.dayOfMonth, 6) << text;
    EXPECT_EQ(parser.month, 10) << text;
    EXPECT_EQ(parser.years, 94) << text;
    EXPECT_EQ(parser.hours, 8) << text;
    EXPECT_EQ(parser.minutes, 49) << text;
    EXPECT_EQ(parser.seconds, 37) << text;
    EXPECT_EQ(parser.dayOfWeek, 0) << text;
    EXPECT_EQ(parser.Validate(), CHttpDate::kValid) << text;
  }
}

TEST_F(HttpDate, NumericFormAndValidateCodes) {
  CHttpDate parser;
  parser.Parse("12/25/95 10:00:00");
  EXPECT_EQ(parser.dayOfMonth, 25);
  EXPECT_EQ(parser.month, 11);
  EXPECT_EQ(parser.years, 95);

  const struct {
    const char* text;
    int32_t code;
  } codes[] = {
      {"Sun, 06 Nov 1994 08:49:61 GMT", CHttpDate::kBadSeconds},
      {"Sun, 06 Nov 1994 08:61:00 GMT", CHttpDate::kBadMinutes},
      {"Sun, 06 Nov 1994 25:00:00 GMT", CHttpDate::kBadHours},
      {"Sun, 00 Nov 1994 08:49:37 GMT", CHttpDate::kBadDay},
      {"00/25/95 10:00:00", CHttpDate::kBadMonth},
      {"Sun, 06 Nov 1989 08:49:37 GMT", CHttpDate::kBadYear},
  };
  for (const auto& c : codes) {
    CHttpDate fresh;
    EXPECT_EQ(fresh.Parse(c.text), 0u) << c.text;
    EXPECT_EQ(fresh.Validate(), c.code) << c.text;
  }
}

TEST_F(HttpDate, PartsNotGivenKeepThePreviousParse) {
  CHttpDate parser;
  EXPECT_EQ(parser.Parse("Sun, 06 Nov 1994 08:49:37 GMT"), k1994);
  // No colon: the time of day stays; no day name: the weekday stays.
  parser.Parse("07 Nov 1994");
  EXPECT_EQ(parser.hours, 8);
  EXPECT_EQ(parser.minutes, 49);
  EXPECT_EQ(parser.seconds, 37);
  EXPECT_EQ(parser.dayOfWeek, 0);
  EXPECT_EQ(parser.result, k1994 + 86400u);

  CHttpDate fresh;  // a new object starts from 0
  EXPECT_EQ(fresh.Parse("07 Nov 1994"), k1994 + 86400u - (8 * 3600 + 49 * 60 + 37));
  EXPECT_EQ(fresh.hours, 0);
}

// A remembered conversion gives what the C library's gives, in a zone with
// summer time too, for repeated, alternating and changing texts.
TEST_F(HttpDate, ARememberedConversionGivesTheLibrarysAnswer) {
  for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
    ::setenv("TZ", zone, 1);
    ::tzset();
    LocalTimeMemo memo;
    for (int round = 0; round < 2; ++round) {
      for (const DateCase& c : kDates) {
        for (int again = 0; again < 2; ++again) {
          CHttpDate plain, remembered;
          EXPECT_EQ(remembered.Parse(c.text, &memo), plain.Parse(c.text))
              << zone << ": \"" << c.text << '"';
        }
      }
    }
    CHttpDate parser;
    EXPECT_EQ(parser.Parse("Sun, 06 Jul 1997 08:49:37 GMT", &memo),
              CHttpDate().Parse("Sun, 06 Jul 1997 08:49:37 GMT"));
    EXPECT_EQ(parser.Parse("Sun, 06 Jul 1997 08:49:38 GMT", &memo), parser.Parse("Sun, 06 Jul 1997 08:49:38 GMT"));
  }
}

}  // namespace
