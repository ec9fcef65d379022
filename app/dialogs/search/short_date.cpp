/*
 * Turns typed dates into local midnights and back, guided by a pattern and a separator. Load picks
 * the separator for the text about to be parsed, so it has to run before Parse with the same text;
 * Parse then matches the text's pieces to the pattern's fields by position. Formatting uses the
 * configured separator, whatever Load chose. The free functions at the end share one process-wide
 * object, so the separator one Load picks stays in force until the next.
 */
#include "dialogs/search/short_date.h"

#include <climits>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "core/settings.h"

namespace {

constexpr size_t kMaxSeparator = 3;  // characters
constexpr size_t kMaxPattern = 31;
constexpr size_t kMaxPieces = 3;

// The length in bytes of the UTF-8 character that starts at `at`.
size_t CharLength(const std::string& text, size_t at) {
  // UTF-8 continuation bytes have the binary form 10xxxxxx, so masking with 0xC0 leaves 0x80 for
  // them; a two-byte character answers 2.
  size_t length = 1;
  while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
    ++length;
  return length;
}

// `text` cut to `characters` characters.
std::string Cut(const std::string& text, size_t characters) {
  size_t at = 0;
  for (size_t n = 0; n < characters && at < text.size(); ++n) at += CharLength(text, at);
  return text.substr(0, at);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The pieces of `text` between occurrences of `separator` (the whole text
// when the separator is empty).
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  if (separator.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  // Adjacent separators give an empty piece, which keeps the later pieces at their positions:
  // "7//98" split at "/" gives "7", "" and "98".
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(separator, from);
    if (at == std::string::npos) {
      pieces.push_back(text.substr(from));
      return pieces;
    }
    pieces.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
}

// The number the leading digits of `piece` make: none without digits.
// `overflow` is set when they make more than an int holds.
std::optional<int> LeadingNumber(const std::string& piece, bool& overflow) {
  if (piece.empty() || !IsDigit(piece[0])) return std::nullopt;
  long long value = 0;
  for (size_t i = 0; i < piece.size() && IsDigit(piece[i]); ++i) {
    value = value * 10 + (piece[i] - '0');
    // Tested after each digit, so value stays far below the limit of long long however many digits
    // the user typed.
    if (value > INT_MAX) {
      overflow = true;
      return std::nullopt;
    }
  }
  return static_cast<int>(value);
}

enum class Field { kNone, kDay, kMonth, kYear };

// Only the first letter decides, so "M", "MM" and "MMM" are all the month; the field's length
// matters only when formatting.
Field FieldOf(const std::string& field) {
  if (field.empty()) return Field::kNone;
  switch (field[0]) {
    case 'd':
    case 'D':
      return Field::kDay;
    case 'M':
    case 'm':
      return Field::kMonth;
    case 'y':
    case 'Y':
      return Field::kYear;
    default:
      return Field::kNone;
  }
}

// The calendar year a typed year stands for.
int FullYear(int typed) {
  // For example 5 gives 2005, 69 gives 2069, 70 gives 1970, 100 gives 2000, and 1998 stays 1998.
  if (typed < 70) return 2000 + typed;
  if (typed < 100) return 1900 + typed;
  if (typed < 1900) return 1900 + typed;
  return typed;
}

int CurrentYear() {
  const time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

std::string TwoDigits(int value) {
  std::string text = std::to_string(value);
  return value < 10 && value >= 0 ? "0" + text : text;
}

}  // namespace

CShortDateFormat::CShortDateFormat(const std::string& separator, const std::string& pattern)
    : separator_(Cut(separator, kMaxSeparator)),
      parsingSeparator_(separator_),
      pattern_(Cut(pattern, kMaxPattern)) {}

std::string CShortDateFormat::Load(const char* typed) {
  parsingSeparator_ = separator_;
  if (typed) {
    const std::string text(typed);
    size_t at = 0;
    while (at < text.size() && IsDigit(text[at])) ++at;
    if (at < text.size() && text[at] != '/') {
      const std::string typedSeparator = text.substr(at, CharLength(text, at));
      if (parsingSeparator_.empty()) {
        parsingSeparator_ = typedSeparator;
      } else {
        // Whole UTF-8 characters are exchanged, not single bytes. With the separator "/" and the
        // typed text "7-4-98", the parsing separator becomes "-".
        parsingSeparator_.replace(0, CharLength(parsingSeparator_, 0), typedSeparator);
      }
    }
  }
  return pattern_;
}

int32_t CShortDateFormat::Parse(const std::string& text) const {
  // The pattern is split at the configured separator, the text at the one Load picked. With
  // "M/d/yy" and "7-4-98" after Load, month is 7, day 4 and year 98, so tm_mon becomes 6 and
  // tm_year 98: 4 July 1998.
  const std::vector<std::string> fields = Split(pattern_, separator_);
  const std::vector<std::string> pieces = Split(text, parsingSeparator_);
  std::optional<int> day, month, year;
  for (size_t k = 0; k < pieces.size() && k < kMaxPieces; ++k) {
    bool overflow = false;
    const std::optional<int> number = LeadingNumber(pieces[k], overflow);
    // A number that is too large spoils the whole text, even where its field stands for nothing,
    // while a piece without leading digits is merely passed over.
    if (overflow) return -1;
    if (!number || k >= fields.size()) continue;
    switch (FieldOf(fields[k])) {
      case Field::kDay:
        day = number;
        break;
      case Field::kMonth:
        month = number;
        break;
      case Field::kYear:
        year = number;
        break;
      case Field::kNone:
        break;
    }
  }
  // Zeros are refused here because mktime would accept them: day 0 would become the last day of
  // the month before.
  if (!day || !month || *day == 0 || *month == 0) return -1;

  struct tm midnight {};
  midnight.tm_mday = *day;
  midnight.tm_mon = *month - 1;
  midnight.tm_year = (year ? FullYear(*year) : CurrentYear()) - 1900;
  midnight.tm_isdst = -1;  // the system decides
  const time_t value = mktime(&midnight);
  // mktime answers -1 for a time it cannot represent; the range test keeps the cast below from
  // changing the value.
  if (value == static_cast<time_t>(-1) || value < INT32_MIN || value > INT32_MAX) return -1;
  return static_cast<int32_t>(value);
}

std::string CShortDateFormat::Format(int32_t time) const {
  const time_t value = time;
  struct tm local {};
  if (!localtime_r(&value, &local)) return std::string();
  const std::vector<std::string> fields = Split(pattern_, separator_);
  std::string text;
  for (size_t k = 0; k < fields.size() && k < kMaxPieces; ++k) {
    if (k > 0) text += separator_;
    const std::string& field = fields[k];
    const bool twoLetters = field.size() == 2;
    switch (FieldOf(field)) {
      case Field::kDay:
        text += twoLetters ? TwoDigits(local.tm_mday) : std::to_string(local.tm_mday);
        break;
      case Field::kMonth:
        text += twoLetters ? TwoDigits(local.tm_mon + 1) : std::to_string(local.tm_mon + 1);
        break;
      case Field::kYear: {
        const int year = local.tm_year + 1900;
        // Years outside 1970-2069 are printed whole because two digits would be read back as
        // another year: 1950 shown as "50" would parse as 2050. Inside the range 2005 becomes
        // "05".
        text += twoLetters && year >= 1970 && year <= 2069 ? TwoDigits(year % 100)
                                                           : std::to_string(year);
        break;
      }
      case Field::kNone:
        break;
    }
  }
  return text;
}

// ---------------------------------------------------------------------------

namespace {

// The pointer is null until Format() fills it and again after ForgetShortDateFormat, so a
// reference from Format() must not be kept across that call.
std::unique_ptr<CShortDateFormat>& ProcessFormat() {
  static std::unique_ptr<CShortDateFormat> format;
  return format;
}

CShortDateFormat& Format() {
  std::unique_ptr<CShortDateFormat>& format = ProcessFormat();
  if (!format) {
    format = std::make_unique<CShortDateFormat>(
        GetOption(kOptDateSeparator, kOptText).text, GetOption(kOptShortDateFormat, kOptText).text);
  }
  return *format;
}

}  // namespace

std::string LoadShortDateFormat(const char* typed) { return Format().Load(typed); }

int32_t ParseShortDate(const std::string& text) { return Format().Parse(text); }

// The first Format is the free function that answers the shared object, the second is that
// object's member.
std::string FormatShortDate(int32_t time) { return Format().Format(time); }

void ForgetShortDateFormat() { ProcessFormat().reset(); }
