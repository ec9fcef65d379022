// The text and file helpers, and the fatal end of the program.
#include "model/text_helpers.h"

#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <regex>
#include <string>

#include "model/fatal_error.h"
#include "scratch_folder.h"
#include "test_files.h"

namespace {

// A refused copy leaves the target as it was, not cut short. The length is written only for a text
// that is not empty: null and "" both empty the target, return 0 and leave the length at 99.
TEST(CopyBounded, CopiesWhatFitsAndRefusesTheRest) {
  struct Case {
    const char* source;
    size_t size;
    int result;
    const char* target;  // the target afterwards
    size_t length;       // *length afterwards (99: untouched)
  } cases[] = {
      {nullptr, 8, 0, "", 99},
      {"", 8, 0, "", 99},
      {"abcdefg", 8, 0, "abcdefg", 7},  // size - 1 characters fit
      {"abcdefgh", 8, kTextTooLong, "old", 99},
      {"abcdefghij", 8, kTextTooLong, "old", 99},
      {"a", 2, 0, "a", 1},
  };
  for (const Case& c : cases) {
    char target[16] = "old";
    size_t length = 99;
    EXPECT_EQ(CopyBounded(c.source, target, c.size, &length), c.result) << c.source;
    EXPECT_STREQ(target, c.target) << c.source;
    EXPECT_EQ(length, c.length) << c.source;
  }
  char target[4];
  // The length pointer is optional, and "abc" with its NUL fills the four bytes exactly.
  EXPECT_EQ(CopyBounded("abc", target, sizeof target, nullptr), 0);
  EXPECT_STREQ(target, "abc");
}

// A byte outside a well-formed sequence becomes the two-byte form of its Latin-1 character: E9
// gives C3 A9, and 80 gives C2 80. A broken sequence is taken byte by byte, so in E9 't' E9 the
// 't' survives, and the three bytes of a surrogate become three characters.
TEST(MapTextAsUtf8, KeepsEachWellFormedSequenceAndReadsEveryOtherByteAsLatin1) {
  const struct {
    const char* name;
    // Some literals below are split after a hex escape, because the 'e' that follows would
    // otherwise be read as another hex digit.
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"empty", "", ""},
      {"ASCII", "Home page", "Home page"},
      {"UTF-8", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x93 \xF0\x9F\x97\xBA",
       "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x93 \xF0\x9F\x97\xBA"},
      {"ISO 8859-1", "Caf\xE9 \xA9", "Caf\xC3\xA9 \xC2\xA9"},
      {"UTF-8 with entity bytes", "Z\xC3\xBCrich\xA0&", "Z\xC3\xBCrich\xC2\xA0&"},
      {"lead byte at the end", "abc\xC3", "abc\xC3\x83"},
      {"lead byte before ASCII", "\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
      {"stray continuation", "\x80x", "\xC2\x80x"},
      {"overlong slash", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MapTextAsUtf8(c.bytes), c.utf8);
    // The check must agree with the mapping: repair is needed exactly when the mapping changes the
    // bytes.
    EXPECT_EQ(NeedsUtf8Repair(c.bytes), c.bytes != c.utf8);
    // Mapped text is well-formed, so a second pass finds nothing to repair and text is not encoded
    // twice.
    EXPECT_FALSE(NeedsUtf8Repair(MapTextAsUtf8(c.bytes)));
  }
}

TEST(FindNoCase, FindsThePatternWithoutRegardToAsciiCase) {
  static const char kText[] = "Site MAP of the Server";
  // An empty or null pattern is never found, nor is anything in a null text. "aab" with "ab" needs
  // a fresh start at the second 'a' after the first attempt fails.
  struct Case {
    const char* text;
    const char* pattern;
    int position;  // -1: none
  } cases[] = {
      {kText, "map", 5},        {kText, "SITE", 0},    {kText, "server", 16},
      {kText, "serverx", -1},   {kText, "", -1},       {"", "a", -1},
      {nullptr, "a", -1},       {kText, nullptr, -1},  {"aab", "ab", 1},
      {"\xC4rger", "\xE4", -1},  // bytes above ASCII are not folded
  };
  for (const Case& c : cases) {
    const char* found = FindNoCase(c.text, c.pattern);
    if (c.position < 0) {
      EXPECT_EQ(found, nullptr) << (c.pattern ? c.pattern : "(null)");
    } else {
      // The result points into the caller's text, in its own spelling, and is not a copy.
      EXPECT_EQ(found, c.text + c.position) << c.pattern;
    }
  }
}

// The C library's form of `t`, built here from the broken-down time.
std::string ExpectedTimeText(std::time_t t) {
  // Fixed English tables keep the expected text free of the locale, which strftime would follow.
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  // The day is padded with a blank, not a zero, so the form always has 24 characters, as in "Mon
  // Jan  1 00:00:00 1996".
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d", kDays[local.tm_wday],
                kMonths[local.tm_mon], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                local.tm_year + 1900);
  return text;
}

class NowTextUnderAGermanLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name is copied into a string because a later setlocale call may overwrite the buffer it
    // returned.
    previous_ = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the locale de_DE.UTF-8 is needed for this test (scripts/test.sh makes it)";
  }
  // The locale belongs to the whole process, so it must be put back or later tests would run in
  // German.
  void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

 private:
  std::string previous_;
};

TEST_F(NowTextUnderAGermanLocale, GivesTheEnglishTwentyFourCharacterForm) {
  // The locale is really in force: the library names a known Monday in German.
  std::tm monday{};
  monday.tm_year = 96;
  monday.tm_mon = 0;
  monday.tm_mday = 1;
  // strftime takes the day name from tm_wday alone and does not work it out from the date.
  monday.tm_wday = 1;
  char german[32];
  ASSERT_GT(std::strftime(german, sizeof german, "%A", &monday), 0u);
  EXPECT_STREQ(german, "Montag");

  char buffer[32];
  // The filler makes a write beyond the 25 bytes allowed visible at buffer[25].
  std::memset(buffer, 'x', sizeof buffer);
  const std::time_t before = std::time(nullptr);
  ASSERT_EQ(NowText(buffer, 25), 0);
  const std::time_t after = std::time(nullptr);
  EXPECT_EQ(buffer[24], '\0');
  EXPECT_EQ(buffer[25], 'x');
  const std::string text = buffer;
  EXPECT_TRUE(std::regex_match(
      text, std::regex("(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|"
                       "Nov|Dec) [ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}")))
      << text;
  // The clock may move to the next second during the call, so the time taken on either side is
  // accepted.
  EXPECT_TRUE(text == ExpectedTimeText(before) || text == ExpectedTimeText(after)) << text;
}

// The form needs 24 characters and a NUL. With one byte too few nothing is written, not even a
// shortened text.
TEST(NowText, RefusesABufferBelow25Bytes) {
  char buffer[24];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(NowText(buffer, sizeof buffer), -1);
  EXPECT_EQ(buffer[0], 'x');
}

TEST(FileSizeAndTime, GivesSizeAndModificationTimeOrMinusOne) {
  const std::string path = ScratchPath("size-and-time");
  WriteFileText(path, "12345");
  // utimes takes the access time first and then the modification time, which is the one checked
  // here.
  const struct timeval times[2] = {{820454400, 0}, {820454400, 0}};  // 1 Jan 1996
  ASSERT_EQ(utimes(path.c_str(), times), 0);

  // Both start at 1, so the zeros expected after the failure further down have to be written by
  // the call.
  uint64_t size = 1;
  int64_t modified = 1;
  EXPECT_EQ(FileSizeAndTime(path.c_str(), &size, &modified), 0);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(modified, 820454400);
  // Either result may be left out by passing null.
  EXPECT_EQ(FileSizeAndTime(path.c_str(), nullptr, nullptr), 0);
  std::remove(path.c_str());

  size = 1;
  modified = 1;
  EXPECT_EQ(FileSizeAndTime(path.c_str(), &size, &modified), -1);
  // A missing file sets both results to 0 as well as returning -1, so old values do not linger.
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(modified, 0);
}

// The statement runs in a child process, so the test program survives its exit. The pattern is
// matched against what the child wrote to stderr.
TEST(FatalErrorDeathTest, WritesOneLineAndEndsWithStatus255) {
  EXPECT_EXIT(FatalError("ON2P returned NULL Ptr."), ::testing::ExitedWithCode(255),
              "^ON2P returned NULL Ptr.\n$");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in an #if of its own because a preprocessor without __has_feature could
// not parse it on the same line as the defined() check.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(FatalErrorDeathTest, AFailedAllocationEndsTheProgramWithItsLine) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's allocator reports failed allocations itself";
  // The volatile size and pointer keep the compiler from dropping the allocation, and 2 to the
  // power of 62 bytes is more than any allocator can supply.
  EXPECT_EXIT(
      {
        volatile size_t huge = size_t{1} << 62;
        char* volatile block = new char[huge];
        block[0] = 1;
      },
      ::testing::ExitedWithCode(255), "^CAN'T GET DYNAMIC MEMORY\n$");
}

}  // namespace
