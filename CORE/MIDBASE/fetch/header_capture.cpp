#include "fetch/header_capture.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "fetch/http_date.h"
#include "platform/ascii.h"

namespace {

using Pos = std::string_view::size_type;
constexpr Pos kNone = std::string_view::npos;

enum class HeadEnd { kNo, kYes, kUndecided };

// Whether the empty line that ends a head starts at `at` (LF LF, CR CR,
// CR LF LF or CR LF CR LF), or whether the bytes to tell have not come yet.
HeadEnd HeadEndAt(std::string_view raw, Pos at) {
  auto byte = [&](Pos i) { return at + i < raw.size() ? raw[at + i] : '\0'; };
  auto have = [&](Pos i) { return at + i < raw.size(); };
  if (byte(0) == '\n') {
    if (!have(1)) return HeadEnd::kUndecided;
    return byte(1) == '\n' ? HeadEnd::kYes : HeadEnd::kNo;
  }
  if (byte(0) != '\r') return HeadEnd::kNo;
  if (!have(1)) return HeadEnd::kUndecided;
  if (byte(1) == '\r') return HeadEnd::kYes;
  if (byte(1) != '\n') return HeadEnd::kNo;
  if (!have(2)) return HeadEnd::kUndecided;
  if (byte(2) == '\n') return HeadEnd::kYes;
  if (byte(2) != '\r') return HeadEnd::kNo;
  if (!have(3)) return HeadEnd::kUndecided;
  return byte(3) == '\n' ? HeadEnd::kYes : HeadEnd::kNo;
}

// Adds the bytes to the raw head until its end is found. Bytes whose place
// cannot be told yet (at most the three after a possible end) wait in the
// raw head beyond the captured length for the next block. Returns the bytes
// that follow the end of a head completed here (the rest of its empty line
// and whatever comes after), which belong to no head yet.
std::string AppendBlock(HeaderInfo& record, std::string_view block) {
  std::string& raw = record.rawHead;
  // Bytes beyond the three after the limit can tell nothing.
  constexpr std::size_t kKept = kHeadCaptureLimit + 3;
  const std::size_t take = raw.size() < kKept ? std::min(block.size(), kKept - raw.size()) : 0;
  raw.append(block.substr(0, take));
  Pos at = static_cast<Pos>(record.capturedLength);
  for (; at < raw.size() && at < kHeadCaptureLimit; ++at) {
    if (raw[at] != '\r' && raw[at] != '\n') continue;
    const HeadEnd end = HeadEndAt(raw, at);
    if (end == HeadEnd::kUndecided) break;
    if (end == HeadEnd::kYes) {
      record.capturedLength = static_cast<int32_t>(at + 1);  // the byte itself is kept
      record.headComplete = 1;
      std::string after = raw.substr(at + 1);
      after.append(block.substr(take));
      raw.resize(at + 1);
      return after;
    }
  }
  record.capturedLength = static_cast<int32_t>(at);
  if (at >= kHeadCaptureLimit) raw.resize(kHeadCaptureLimit);
  return std::string();
}

// The first CR or LF from `from` on.
Pos LineBreakAt(std::string_view raw, Pos from) {
  for (Pos at = from; at < raw.size(); ++at) {
    if (raw[at] == '\r' || raw[at] == '\n') return at;
  }
  return kNone;
}

// Where the lines after the one at `from` start (after CR LF, a lone LF or
// a lone CR), found once for all the fields of a head.
std::vector<Pos> LineStarts(std::string_view raw, Pos from) {
  std::vector<Pos> starts;
  for (Pos at = LineBreakAt(raw, from); at != kNone; at = LineBreakAt(raw, at)) {
    Pos line = at + 1;
    if (raw[at] == '\r' && line < raw.size() && raw[line] == '\n') ++line;
    starts.push_back(line);
    at = line;
  }
  return starts;
}

// The value of the header field `name` (with its colon): the first of the
// lines that starts with the name, spaces after it skipped, up to the
// line's end. None when no line has it or the value has no line end.
std::optional<std::string_view> FieldValue(std::string_view raw, const std::vector<Pos>& lines,
                                           std::string_view name) {
  for (const Pos line : lines) {
    if (!StartsWithNoCase(raw.substr(line), name)) continue;
    Pos value = line + name.size();
    while (value < raw.size() && raw[value] == ' ') ++value;
    if (value >= raw.size()) return std::nullopt;
    const Pos end = LineBreakAt(raw, value);
    if (end == kNone) return std::nullopt;
    return raw.substr(value, end - value);
  }
  return std::nullopt;
}

// A decimal number (digits after an optional sign), kept within 32 bits.
int32_t DecimalValue(std::string_view text) {
  Pos i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > std::numeric_limits<int32_t>::max()) {
      value = std::numeric_limits<int32_t>::max();
      break;
    }
  }
  return static_cast<int32_t>(negative ? -value : value);
}

std::string Cut(std::string_view text, std::size_t length) {
  return std::string(text.substr(0, length));
}

std::string FieldText(std::string_view raw, const std::vector<Pos>& lines, std::string_view name) {
  const auto value = FieldValue(raw, lines, name);
  return value ? Cut(*value, kFieldLength) : std::string();
}

void ParseHead(HeaderInfo& record) {
  const std::string_view raw = record.rawHead;
  const Pos versionAt = 5;  // after "HTTP/"
  Pos space = raw.find(' ', versionAt);
  if (space == kNone) space = raw.size();
  record.protocolVersion =
      versionAt < space ? Cut(raw.substr(versionAt, space - versionAt), kProtocolVersionLength)
                        : std::string();
  Pos statusAt = space;
  while (statusAt < raw.size() && raw[statusAt] == ' ') ++statusAt;
  Pos statusEnd = statusAt;
  while (statusEnd < raw.size() && statusEnd - statusAt < 9 && raw[statusEnd] >= '0' &&
         raw[statusEnd] <= '9') {
    ++statusEnd;
  }
  record.status = DecimalValue(raw.substr(statusAt, statusEnd - statusAt));

  const std::vector<Pos> lines = LineStarts(raw, statusAt);
  const auto location = FieldValue(raw, lines, "Location:");
  record.server = FieldText(raw, lines, "Server:");
  record.allow = FieldText(raw, lines, "Allow:");
  record.mimeVersion = FieldText(raw, lines, "MIME-version:");
  record.contentType = FieldText(raw, lines, "Content-Type:");
  // Each field remembers its last conversion on the thread that captures.
  thread_local LocalTimeMemo dateMemo, lastModifiedMemo;
  CHttpDate parser;
  const auto date = FieldValue(raw, lines, "date:");
  record.date = date ? parser.Parse(*date, &dateMemo) : 0;
  const auto lastModified = FieldValue(raw, lines, "Last-modified:");
  record.lastModified = lastModified ? parser.Parse(*lastModified, &lastModifiedMemo) : 0;
  const auto length = FieldValue(raw, lines, "Content-length:");
  record.contentLength = length ? DecimalValue(*length) : -1;
  if (location) record.location = Cut(*location, kLocationLength);
  record.lastHeadLocation = location ? 1 : 0;
}

// After an interim answer or a redirect, another head may follow.
bool MayBeFollowed(const HeaderInfo& record) {
  return (record.status >= 100 && record.status <= 199) ||
         (record.status >= 300 && record.status <= 399);
}

// A new head begins: everything of the one before goes but its Location.
void StartHead(HeaderInfo& record) {
  HeaderInfo fresh;
  fresh.blockLength = record.blockLength;
  fresh.location = std::move(record.location);
  fresh.httpSeen = 1;
  fresh.atLineStart = 0;
  fresh.rawHead = "HTTP";
  record = std::move(fresh);
}

// Looks for a line that begins with "HTTP" (its bytes may come in several
// blocks). Returns the bytes after it, or none when the block holds no
// such start.
std::optional<std::string_view> FindHeadStart(HeaderInfo& record, std::string_view bytes) {
  static constexpr std::string_view kStart = "HTTP";
  for (Pos at = 0; at < bytes.size(); ++at) {
    const char c = bytes[at];
    if (record.atLineStart || !record.lineStart.empty()) {
      record.atLineStart = 0;
      record.lineStart += c;
      if (kStart.substr(0, record.lineStart.size()) == record.lineStart) {
        if (record.lineStart.size() == kStart.size()) {
          record.lineStart.clear();
          return bytes.substr(at + 1);
        }
        continue;
      }
      record.lineStart.clear();
    }
    if (c == '\r' || c == '\n') record.atLineStart = 1;
  }
  return std::nullopt;
}

}  // namespace

void HeaderCaptureCallback(HeaderInfo& record, std::string_view block) {
  std::string after;  // bytes that follow a head completed in this block
  while (!block.empty()) {
    const bool waiting = !record.httpSeen || (record.headComplete && MayBeFollowed(record));
    if (waiting) {
      const auto rest = FindHeadStart(record, block);
      if (!rest) return;
      StartHead(record);
      block = *rest;
      continue;
    }
    if (record.headComplete || record.capturedLength >= int32_t(kHeadCaptureLimit)) return;
    after = AppendBlock(record, block);
    if (!record.headComplete) return;
    ParseHead(record);
    // The rest of the empty line begins lines of its own.
    record.atLineStart = 1;
    block = after;
  }
}
