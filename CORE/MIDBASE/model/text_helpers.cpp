/*
 * Copies, searches, converts and formats map texts, and looks up file size and time. The UTF-8
 * functions share one sequence checker, so the test for repair and the repair itself agree on what
 * is well formed. The time functions all end in TimeText, which fixes the length of the result.
 */
#include "model/text_helpers.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/ascii.h"

namespace {

constexpr char kDayNames[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr char kMonthNames[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr size_t kTimeTextLength = 24;

}  // namespace

int CopyBounded(const char* source, char* target, size_t size, size_t* length) {
  if (!source || !*source) {
    if (size == 0) return kTextTooLong;
    target[0] = '\0';
    return 0;
  }
  const size_t n = std::strlen(source);
  // Equality fails too, because the NUL needs a place: size 5 holds at most four characters. The
  // target is left untouched on failure.
  if (n >= size) return kTextTooLong;
  std::memcpy(target, source, n + 1);
  if (length) *length = n;
  return 0;
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or
// 0 when it is none (a stray continuation byte, a lead byte without its
// continuations, an overlong form, a surrogate, or a code point beyond
// U+10FFFF).
size_t Utf8Sequence(std::string_view bytes) {
  // `bytes` must not be empty, since the lead byte is read unchecked.
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  // `least` is the smallest code point that needs this length; a lower result is an overlong form.
  // C3 A9 gives 3 << 6 | 0x29 = 0xE9, which is at least 0x80 and so valid, while C0 80 gives 0 and
  // is refused.
  uint32_t code = 0, least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1Fu, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0Fu, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07u, least = 0x10000;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

bool NeedsUtf8Repair(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = Utf8Sequence(bytes.substr(at));
    if (length == 0) return true;
    at += length;
  }
  return false;
}

std::string MapTextAsUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = Utf8Sequence(bytes.substr(at));
    if (length > 0) {
      text.append(bytes.substr(at, length));
      at += length;
      continue;
    }
    // Its ISO 8859-1 character, U+0080 to U+00FF, in two bytes.
    const uint8_t byte = static_cast<uint8_t>(bytes[at++]);
    text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
    text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
  }
  return text;
}

const char* FindNoCase(const char* text, const char* pattern) {
  if (!text || !pattern || !*pattern) return nullptr;
  for (const char* start = text; *start; ++start) {
    size_t i = 0;
    while (pattern[i] && start[i] && AsciiLower(start[i]) == AsciiLower(pattern[i])) ++i;
    // The pattern is used up, so it matched in full; if the text ended first, pattern[i] is not
    // NUL.
    if (!pattern[i]) return start;
  }
  return nullptr;
}

int NowText(char* buffer, size_t size) { return TimeText(std::time(nullptr), buffer, size); }

int TimeText(int64_t time, char* buffer, size_t size) {
  if (size < kTimeTextLength + 1) return -1;
  const std::time_t when = static_cast<std::time_t>(time);
  std::tm local{};
  // The range checks protect the indexing of the two name tables below.
  if (!localtime_r(&when, &local) || local.tm_wday < 0 || local.tm_wday > 6 ||
      local.tm_mon < 0 || local.tm_mon > 11) {
    return -1;
  }
  char text[64] = {};
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDayNames[local.tm_wday],
                kMonthNames[local.tm_mon], local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, local.tm_year + 1900);
  // Formatting goes to a larger zeroed buffer first, so an unusually long year cannot overrun the
  // caller's 25 bytes.
  std::memcpy(buffer, text, kTimeTextLength);
  buffer[kTimeTextLength] = '\0';
  return 0;
}

int FileSizeAndTime(const char* path, uint64_t* size, int64_t* modified) {
  if (size) *size = 0;
  if (modified) *modified = 0;
  struct stat st {};
  // stat follows symbolic links, so the values are those of the link's target.
  if (!path || ::stat(path, &st) != 0) return -1;
  if (size) *size = static_cast<uint64_t>(st.st_size);
  if (modified) *modified = static_cast<int64_t>(st.st_mtime);
  return 0;
}

std::string AnalysisNote() {
  // Zeroed so that the note simply ends after the dash when NowText fails.
  char now[kTimeTextLength + 1] = {};
  NowText(now, sizeof now);
  return std::string("Initial Ambrelle Analysis - ") + now;
}
