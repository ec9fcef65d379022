// Response heads from a server, through the capture in the pieces the real
// caller hands over (libcurl: one line at a time) and split anywhere: every
// way gives the record that one whole delivery gives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fetch/header_capture.h"

namespace {

void Check(bool ok, int line) {
  if (ok) return;
  std::fprintf(stderr, "http_head.cpp:%d: check failed\n", line);
  std::abort();
}
#define CHECK(ok) Check((ok), __LINE__)

HeaderInfo Deliver(const std::vector<std::string_view>& blocks) {
  HeaderInfo record;
  for (const std::string_view block : blocks) {
    record.blockLength = static_cast<int32_t>(block.size());
    HeaderCaptureCallback(record, block);
  }
  return record;
}

// libcurl's pieces: each line with its line feed.
std::vector<std::string_view> Lines(std::string_view heads) {
  std::vector<std::string_view> lines;
  while (!heads.empty()) {
    const std::size_t end = heads.find('\n');
    const std::size_t length = end == std::string_view::npos ? heads.size() : end + 1;
    lines.push_back(heads.substr(0, length));
    heads.remove_prefix(length);
  }
  return lines;
}

// Blocks of 1 to 64 bytes, their sizes drawn from `seed`.
std::vector<std::string_view> Pieces(std::string_view heads, uint32_t seed) {
  std::vector<std::string_view> pieces;
  while (!heads.empty()) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t length = std::min<std::size_t>(heads.size(), 1 + (seed >> 16) % 64);
    pieces.push_back(heads.substr(0, length));
    heads.remove_prefix(length);
  }
  return pieces;
}

void ExpectSame(const HeaderInfo& a, const HeaderInfo& b) {
  CHECK(a.capturedLength == b.capturedLength);
  CHECK(a.httpSeen == b.httpSeen);
  CHECK(a.headComplete == b.headComplete);
  CHECK(a.status == b.status);
  CHECK(a.contentLength == b.contentLength);
  CHECK(a.rawHead == b.rawHead);
  CHECK(a.protocolVersion == b.protocolVersion);
  CHECK(a.server == b.server);
  CHECK(a.allow == b.allow);
  CHECK(a.mimeVersion == b.mimeVersion);
  CHECK(a.contentType == b.contentType);
  CHECK(a.location == b.location);
  CHECK(a.date == b.date);
  CHECK(a.lastModified == b.lastModified);
  CHECK(a.lastHeadLocation == b.lastHeadLocation);
  CHECK(a.atLineStart == b.atLineStart);
  CHECK(a.lineStart == b.lineStart);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes seed the split anywhere.
  const uint32_t seed = uint32_t(data[0]) << 8 | data[1];
  const std::string_view heads(reinterpret_cast<const char*>(data + 2), size - 2);

  const HeaderInfo whole = Deliver({heads});
  CHECK(whole.capturedLength >= 0 && std::size_t(whole.capturedLength) <= kHeadCaptureLimit);
  CHECK(whole.server.size() <= kFieldLength && whole.contentType.size() <= kFieldLength);
  CHECK(whole.location.size() <= kLocationLength);
  CHECK(whole.protocolVersion.size() <= kProtocolVersionLength);
  if (whole.headComplete) {
    CHECK(whole.rawHead.size() == std::size_t(whole.capturedLength));
    CHECK(whole.rawHead.compare(0, 4, "HTTP") == 0);
  }
  if (!whole.httpSeen) CHECK(whole.status == kStatusNoAnswer && whole.rawHead.empty());

  ExpectSame(whole, Deliver(Lines(heads)));
  ExpectSame(whole, Deliver(Pieces(heads, seed)));
  return 0;
}
