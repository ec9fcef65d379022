#include "fetch/header_capture.h"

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

// Adds the block's bytes to the raw head until its end is found. Bytes whose
// place cannot be told yet (at most the three after a possible end) wait in
// the raw head beyond the captured length for the next block.
void AppendBlock(HeaderInfo& record, std::string_view block) {
  std::string& raw = record.rawHead;
  // Bytes beyond the three after the limit can tell nothing.
  constexpr std::size_t kKept = kHeadCaptureLimit + 3;
  raw.append(block.substr(0, raw.size() < kKept ? kKept - raw.size() : 0));
  Pos at = static_cast<Pos>(record.capturedLength);
  for (; at < raw.size() && at < kHeadCaptureLimit; ++at) {
    if (raw[at] != '\r' && raw[at] != '\n') continue;
    const HeadEnd end = HeadEndAt(raw, at);
    if (end == HeadEnd::kUndecided) break;
    if (end == HeadEnd::kYes) {
      record.capturedLength = static_cast<int32_t>(at + 1);  // the byte itself is kept
      record.headComplete = 1;
      raw.resize(at + 1);
      return;
    }
  }
  record.capturedLength = static_cast<int32_t>(at);
  if (at >= kHeadCaptureLimit) raw.resize(kHeadCaptureLimit);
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
  if (record.status >= 300 && record.status <= 399 && location && !location->empty()) {
    // The transport follows this redirect: capture the next answer's head.
    record.location = Cut(*location, kLocationLength);
    record.httpSeen = 0;
    record.headComplete = 0;
    record.capturedLength = 0;
    record.rawHead.clear();
    return;
  }

  record.server = FieldText(raw, lines, "Server:");
  record.allow = FieldText(raw, lines, "Allow:");
  record.mimeVersion = FieldText(raw, lines, "MIME-version:");
  record.contentType = FieldText(raw, lines, "Content-Type:");
  CHttpDate parser;
  const auto date = FieldValue(raw, lines, "date:");
  record.date = date ? parser.Parse(*date) : 0;
  const auto lastModified = FieldValue(raw, lines, "Last-modified:");
  record.lastModified = lastModified ? parser.Parse(*lastModified) : 0;
  const auto length = FieldValue(raw, lines, "Content-length:");
  record.contentLength = length ? DecimalValue(*length) : -1;
  if (location) record.location = Cut(*location, kLocationLength);
}

}  // namespace

void HeaderCaptureCallback(HeaderInfo& record, std::string_view block) {
  if (block.empty() || record.headComplete) return;
  if (block.substr(0, 4) == "HTTP") record.httpSeen = 1;
  if (!record.httpSeen) return;
  AppendBlock(record, block);
  if (record.headComplete) ParseHead(record);
}
