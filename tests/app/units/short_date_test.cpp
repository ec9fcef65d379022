// Short dates as the Search dialog reads and shows them: the typed text in
// the user's pattern and separator to local midnight (or invalid), and
// back to the text the value edit shows. The time zone is pinned.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "dialogs/search/search_criterion_row.h"
#include "dialogs/search/short_date.h"

namespace {

// Pins TZ for the life of the object.
class Zone {
 public:
  explicit Zone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~Zone() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::optional<std::string> old_;
};

// Seconds of `hour`:00 UTC on a day.
int64_t Utc(int year, int month, int day, int hour = 0) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  return static_cast<int64_t>(timegm(&t));
}

int CurrentYear() {
  const time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

struct DateCase {
  const char* pattern;
  const char* separator;
  const char* typed;
  int64_t expected;     // -1: invalid
  const char* shown;    // the value edit's text for it; null when invalid
};

TEST(ShortDates, TypedTextGivesLocalMidnightAndShowsAsItParses) {
  Zone utc("UTC");
  const int64_t thisYear = Utc(CurrentYear(), 12, 25);
  const DateCase cases[] = {
      {"M/d/yy", "/", "12/25/96", Utc(1996, 12, 25), "12/25/96"},
      {"M/d/yy", "/", "1/5/96", Utc(1996, 1, 5), "1/5/96"},
      {"dd.MM.yyyy", ".", "25.12.1996", Utc(1996, 12, 25), "25.12.1996"},
      {"dd.MM.yyyy", ".", "5.1.1996", Utc(1996, 1, 5), "05.01.1996"},
      // The separator typed after the first number splits the text.
      {"M/d/yy", "/", "12-25-96", Utc(1996, 12, 25), "12/25/96"},
      // "/" typed with another system separator splits nothing.
      {"d.M.yy", ".", "25/12/96", -1, nullptr},
      {"M/d/yy", "/", "12/0/96", -1, nullptr},   // day 0
      {"M/d/yy", "/", "/25/96", -1, nullptr},    // no month
      {"M/d/yy", "/", "12", -1, nullptr},        // no day
      {"M/d/yy", "/", "13/1/96", Utc(1997, 1, 1), "1/1/97"},  // month 13 rolls over
      {"M/d/yy", "/", "1/1/00", Utc(2000, 1, 1), "1/1/00"},
      {"M/d/yy", "/", "1/1/0", Utc(2000, 1, 1), "1/1/00"},
      {"M/d/yy", "/", "12/5/05", Utc(2005, 12, 5), "12/5/05"},
      {"M/d/yy", "/", "12/5/2005", Utc(2005, 12, 5), "12/5/05"},
      {"M/d/yy", "/", "1/1/37", Utc(2037, 1, 1), "1/1/37"},
      {"M/d/yy", "/", "12/31/69", -1, nullptr},  // 2069: beyond the 32-bit time
      {"M/d/yy", "/", "1/1/70", Utc(1970, 1, 1), "1/1/70"},
      // Years a two-letter field cannot show stay whole and read back.
      {"M/d/yy", "/", "12/31/1969", Utc(1969, 12, 31), "12/31/1969"},
      {"M/d/yy", "/", "1/1/1902", Utc(1902, 1, 1), "1/1/1902"},
      // Midnights beyond the 32-bit time.
      {"M/d/yy", "/", "1/19/38", Utc(2038, 1, 19), "1/19/38"},
      {"M/d/yy", "/", "1/20/38", -1, nullptr},
      {"M/d/yy", "/", "1/1/1901", -1, nullptr},
      {"M/d/yy", "/", "1/1/200", -1, nullptr},  // 2100
      // A missing year is this year; numbers beyond the fields are ignored.
      {"M/d/yy", "/", "12/25", thisYear, nullptr},
      {"M/d", "/", "12/25/96", thisYear, "12/25"},
      {"M/d/yy", "/", "99999999999/1/96", -1, nullptr},
      {"yyyy-MM-dd", "-", "1996-12-25", Utc(1996, 12, 25), "1996-12-25"},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.typed);
    CShortDateFormat format(c.separator, c.pattern);
    format.Load(c.typed);
    const int32_t value = format.Parse(c.typed);
    EXPECT_EQ(value, c.expected);
    if (!c.shown) continue;
    const std::string shown = format.Format(value);
    EXPECT_EQ(shown, c.shown);
    format.Load(shown.c_str());
    EXPECT_EQ(format.Parse(shown), value) << "what is shown parses back to the same day";
  }
}

TEST(ShortDates, AMidnightThatDoesNotExistIsTheFirstHourOfTheDay) {
  // Daylight saving began at midnight of 4 November 2018 in Sao Paulo.
  Zone saoPaulo("America/Sao_Paulo");
  CShortDateFormat format("/", "M/d/yy");
  format.Load("11/4/18");
  EXPECT_EQ(format.Parse("11/4/18"), Utc(2018, 11, 4, 3)) << "01:00 local, not 23:00 the day before";
  EXPECT_EQ(format.Format(format.Parse("11/4/18")), "11/4/18");
  format.Load("11/5/18");
  EXPECT_EQ(format.Parse("11/5/18"), Utc(2018, 11, 5, 2));
}

TEST(ShortDates, SeparatorAndPatternAreCutAndTheTypedSeparatorReplacesOnlyItsFirstCharacter) {
  CShortDateFormat format("-/-/", "M-/-d-/-yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy");
  EXPECT_EQ(format.Separator(), "-/-");
  EXPECT_EQ(format.Load(nullptr).size(), 31u);
  EXPECT_EQ(format.ParsingSeparator(), "-/-");
  format.Load("12.");
  EXPECT_EQ(format.ParsingSeparator(), "./-");
  format.Load("12/");
  EXPECT_EQ(format.ParsingSeparator(), "-/-") << "\"/\" leaves the system separator";
  format.Load("12");
  EXPECT_EQ(format.ParsingSeparator(), "-/-");
}

TEST(CriterionNumbers, AreASignAndDigitsWithinThirtyTwoBits) {
  const struct {
    const char* text;
    bool valid;
    int32_t value;
  } cases[] = {
      {"", false, 0},          {"12a", false, 0},          {"-5", true, -5},
      {"+5", true, 5},         {"99999999999", false, 0},  {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0}, {"-", false, 0},
      {"+", false, 0},         {" 5", false, 0},           {"0", true, 0},
  };
  for (const auto& c : cases) {
    int32_t value = 0;
    EXPECT_EQ(ParseCriterionNumber(c.text, value), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
