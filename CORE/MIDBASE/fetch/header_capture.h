#pragma once
// The response head of one fetch, captured from the raw blocks of the answer
// as they arrive, and the fields the engine reads from it.
//
// The observer is handed the bytes of the answer's heads, in blocks split
// anywhere (libcurl hands them over one line at a time); what it captures
// does not depend on where the blocks were split. Capture starts at a line
// that begins with "HTTP" and ends at the empty line that closes the head;
// the raw head then holds the status line and the header lines up to the
// first byte of that empty line. A head without an empty line within
// kHeadCaptureLimit bytes is cut there and never parsed. A complete head is
// parsed once, whatever its status. The head of the answer that ended the
// load is the one captured: after an interim answer (1xx) or a redirect
// (3xx), a head that follows (that of the redirected request, which the
// transport followed) is captured afresh, and the Location of the redirect
// is kept when the new head has none. A 3xx whose redirect was not
// followed (another scheme, the redirect bound, a 304) stays the captured
// head, with all its fields.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/results.h"

// Bytes of a response head that are captured at most.
constexpr std::size_t kHeadCaptureLimit = 64 * 1024;

// Longest texts kept of the fields (longer values are cut).
constexpr std::size_t kProtocolVersionLength = 9;
constexpr std::size_t kFieldLength = 127;     // Server, Allow, MIME-version, Content-Type
constexpr std::size_t kLocationLength = 255;

// A date field that no parsed head has given.
constexpr uint32_t kDateUnknown = 0xFFFFFFFFu;

// A default-made record is the state before a fetch.
struct HeaderInfo {
  int32_t blockLength = 0;     // length of the block now being observed
  int32_t capturedLength = 0;  // bytes of head captured so far
  int32_t httpSeen = 0;        // a block began with "HTTP"
  int32_t headComplete = 0;
  int32_t status = kStatusNoAnswer;  // else kStatusNoTempFile or the answer's HTTP status
  int32_t contentLength = 0;         // -1 when a parsed head had no "Content-length:"
  std::string rawHead;
  std::string protocolVersion;  // the text between "HTTP/" and the first space
  std::string server;
  std::string allow;
  std::string mimeVersion;
  std::string contentType;
  std::string location;
  uint32_t date = kDateUnknown;          // 0 when the head has no readable "date:"
  uint32_t lastModified = kDateUnknown;  // 0 when no readable "Last-modified:"
  // The head parsed last gave a "Location:" itself (no head came after it).
  int32_t lastHeadLocation = 0;
  // Where the capture stands between blocks: whether the next byte begins a
  // line, and the start of a line seen so far that may yet be "HTTP".
  int32_t atLineStart = 1;
  std::string lineStart;
};

// Observes one raw block of the answer (head or body) for `record`.
void HeaderCaptureCallback(HeaderInfo& record, std::string_view block);
