// Capture of the response head from raw blocks, and the fields read from it.
#include "fetch/header_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Ends with the line end of its last field but without the empty line, so each test adds its own
// end of head.
const std::string kHead =
    "HTTP/1.0 200 OK\r\n"
    "Server: Apache/1.3\r\n"
    "Content-Type: text/html\r\n"
    "Content-Length: 1234\r\n"
    "Location: /here\r\n";

// Feeds all blocks to one record. What the capture needs to remember between blocks lives in that
// record, which is why the same bytes can be cut anywhere.
HeaderInfo Capture(const std::vector<std::string>& blocks) {
  HeaderInfo record;
  for (const std::string& block : blocks) HeaderCaptureCallback(record, block);
  return record;
}

TEST(HeaderCapture, StopsAtTheEmptyLineAndParsesTheFields) {
  const HeaderInfo record = Capture({kHead + "\r\n<html>body</html>"});
  EXPECT_EQ(record.headComplete, 1);
  EXPECT_EQ(record.rawHead, kHead.substr(0, kHead.size() - 1));  // up to the first CR
  // The captured length counts the same bytes as rawHead: all of kHead except its last line feed.
  EXPECT_EQ(record.capturedLength, static_cast<int32_t>(kHead.size() - 1));
  EXPECT_EQ(record.protocolVersion, "1.0");
  EXPECT_EQ(record.status, kStatusHttpOk);
  EXPECT_EQ(record.server, "Apache/1.3");
  EXPECT_EQ(record.contentType, "text/html");
  EXPECT_EQ(record.contentLength, 1234);
  EXPECT_EQ(record.location, "/here");
  // A field that is missing from a parsed head reads as an empty text, and a missing date as 0.
  EXPECT_EQ(record.allow, "");
  EXPECT_EQ(record.mimeVersion, "");
  EXPECT_EQ(record.date, 0u);  // a parsed head without the field
  EXPECT_EQ(record.lastModified, 0u);
}

TEST(HeaderCapture, EveryEndOfHeadIsFoundAtEverySplitOfTheBlocks) {
  const std::string ends[] = {"\r\n\r\n", "\n\n", "\r\r", "\r\n\n"};
  for (const std::string& end : ends) {
    std::string head = kHead;
    // kHead uses CR LF, so the ends made of lone line feeds or lone CRs get a head whose lines end
    // the same way.
    if (end[0] == '\n') {
      head = "HTTP/1.0 200 OK\nContent-Type: text/html\n";
    } else if (end == "\r\r") {
      head = "HTTP/1.0 200 OK\rContent-Type: text/html\r";
    }
    const std::string answer = head + end.substr(1) + "body";
    const HeaderInfo whole = Capture({answer});
    ASSERT_EQ(whole.headComplete, 1) << end.size();
    EXPECT_EQ(whole.contentType, "text/html");
    for (std::size_t cut = 4; cut < answer.size(); ++cut) {
      // second starts at cut and runs to the full size, so the middle or the last block is
      // sometimes empty; an empty block must not disturb the capture.
      for (std::size_t second = cut; second <= answer.size(); ++second) {
        const HeaderInfo split = Capture({answer.substr(0, cut), answer.substr(cut, second - cut),
                                          answer.substr(second)});
        // Fatal, so that one broken split doesn't report thousands of others.
        ASSERT_EQ(split.headComplete, 1) << cut << " " << second;
        ASSERT_EQ(split.rawHead, whole.rawHead) << cut << " " << second;
        ASSERT_EQ(split.contentType, "text/html");
      }
    }
  }
}

TEST(HeaderCapture, AHeadWithoutEndWithinTheLimitIsCutAndNeverParsed) {
  std::string head = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n";
  while (head.size() < kHeadCaptureLimit + 100) head += "X-Long: padding\r\n";
  // The first block already passes the limit. The empty line and the whole 404 head that follow
  // come too late: the record stays cut, and its status is not taken from either head.
  const HeaderInfo record = Capture({head, "\r\n", "HTTP/1.0 404 Not Found\r\n\r\n"});
  EXPECT_EQ(record.headComplete, 0);
  EXPECT_EQ(record.rawHead.size(), kHeadCaptureLimit);
  EXPECT_EQ(record.capturedLength, static_cast<int32_t>(kHeadCaptureLimit));
  EXPECT_EQ(record.status, kStatusNoAnswer);
  EXPECT_EQ(record.contentType, "");
  // kDateUnknown marks a head that was never parsed, as opposed to 0 for a parsed head without a
  // readable date.
  EXPECT_EQ(record.date, kDateUnknown);
}

TEST(HeaderCapture, AnEndStartingAtTheLastCapturedByteCounts) {
  std::string head = "HTTP/1.0 200 OK\r\nX: ";
  head += std::string(kHeadCaptureLimit - 1 - head.size(), 'x');  // the CR is byte limit-1
  // The head takes up all but one byte of the limit, so the CR of the second block is the last
  // byte captured. The rest of the end lies beyond the limit and arrives in the next block, yet
  // still completes the head.
  const HeaderInfo ends = Capture({head, "\r\n", "\r\nbody"});
  EXPECT_EQ(ends.headComplete, 1);
  EXPECT_EQ(ends.capturedLength, static_cast<int32_t>(kHeadCaptureLimit));
  EXPECT_EQ(ends.status, kStatusHttpOk);

  // One more character moves the CR to the first byte past the limit, and the end no longer
  // counts.
  const HeaderInfo tooLate = Capture({head + "x", "\r\n\r\n"});
  EXPECT_EQ(tooLate.headComplete, 0);
  EXPECT_EQ(tooLate.status, kStatusNoAnswer);
}

TEST(HeaderCapture, BlocksBeforeAnHttpBlockAreNotCaptured) {
  // The empty line in the first block ends nothing, because no block has begun with HTTP yet.
  const HeaderInfo record = Capture({"<html>no head</html>\r\n\r\n", "more"});
  EXPECT_EQ(record.httpSeen, 0);
  EXPECT_EQ(record.capturedLength, 0);
  EXPECT_EQ(record.status, kStatusNoAnswer);
  const HeaderInfo lower = Capture({"http/1.0 200 OK\r\n\r\n"});  // case counts
  EXPECT_EQ(lower.httpSeen, 0);
}

// Content-Location and X-Server contain known names, but not at the start of the line, so they
// leave location empty and server "real". Spaces before a value are dropped, a lone line feed also
// ends a line, and an empty Allow reads the same as a missing one.
TEST(HeaderCapture, FieldNamesMatchOnlyAtALineStartWithoutCase) {
  const HeaderInfo record = Capture(
      {"HTTP/1.1 200 OK\r\n"
       "Content-Location: /elsewhere\r\n"
       "X-Server: fake\r\n"
       "content-type:    text/plain\r\n"
       "SERVER: real\r\n"
       "Content-Length: 5\n"
       "Allow:\r\n"
       "\r\n"});
  EXPECT_EQ(record.location, "");
  EXPECT_EQ(record.server, "real");
  EXPECT_EQ(record.contentType, "text/plain");
  EXPECT_EQ(record.contentLength, 5);
  EXPECT_EQ(record.allow, "");
  EXPECT_EQ(record.protocolVersion, "1.1");
}

TEST(HeaderCapture, LongValuesAreCut) {
  // Must stay longer than both limits; otherwise substr below returns the whole text and the test
  // no longer shows a cut.
  const std::string longText(400, 'v');
  const HeaderInfo record = Capture({"HTTP/1.0123456789 200 OK\r\nServer: " + longText +
                                     "\r\nLocation: " + longText + "\r\n\r\n"});
  EXPECT_EQ(record.server, longText.substr(0, kFieldLength));
  EXPECT_EQ(record.location, longText.substr(0, kLocationLength));
  // Nine characters of the version are kept. The status that follows is still read, so the cut
  // applies to the stored value and not to the reading position.
  EXPECT_EQ(record.protocolVersion, "1.0123456");
  EXPECT_EQ(record.status, kStatusHttpOk);
}

// The head of the answer that ended the load is the one captured: a
// redirect's head stays whole until the head of the redirected request
// begins, which then replaces it and keeps its Location when it has none.
TEST(HeaderCapture, AFollowedRedirectRestartsTheCaptureForTheNextAnswer) {
  HeaderInfo record;
  for (const char* line : {"HTTP/1.0 302 Found\r\n", "Location: http://h/new\r\n",
                           "Content-Type: text/moved\r\n", "\r\n"}) {
    HeaderCaptureCallback(record, line);
  }
  EXPECT_EQ(record.status, 302);
  EXPECT_EQ(record.location, "http://h/new");
  EXPECT_EQ(record.contentType, "text/moved");
  // The redirect's head is complete and readable at this point; only the next status line starts
  // the record again.
  EXPECT_EQ(record.headComplete, 1);
  EXPECT_EQ(record.lastHeadLocation, 1);

  for (const char* line : {"HTTP/1.0 200 OK\r\n", "Content-Type: text/html\r\n", "\r\n"}) {
    HeaderCaptureCallback(record, line);
  }
  EXPECT_EQ(record.status, kStatusHttpOk);
  EXPECT_EQ(record.location, "http://h/new");  // kept from the redirect
  // Tells whether the last head itself had a Location, which the kept text in location can't show.
  EXPECT_EQ(record.lastHeadLocation, 0);
  EXPECT_EQ(record.contentType, "text/html");
  // -1 stands for a head without Content-Length, so it differs from a length of 0.
  EXPECT_EQ(record.contentLength, -1);
  EXPECT_EQ(record.rawHead, "HTTP/1.0 200 OK\r\nContent-Type: text/html\r");
}

// Heads that end a load, each delivered as libcurl does (one line at a
// time), as one block, and split at every place: the same record each way.
TEST(HeaderCapture, TheHeadThatEndedTheLoadIsCapturedHoweverItIsSplit) {
  const struct {
    const char* name;
    std::string heads;
    int32_t status;
    const char* contentType;
    const char* server;
    const char* location;
    int32_t lastHeadLocation;
    // Whether the head that ended the load has a readable Date, that is, neither 0 nor
    // kDateUnknown.
    bool dated;
  } cases[] = {
      {"304 without Location",
       "HTTP/1.0 304 Not Modified\r\nServer: s304\r\nContent-Type: text/html\r\n"
       "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n\r\n",
       304, "text/html", "s304", "", 0, true},
      {"302 to another scheme",
       "HTTP/1.0 302 Found\r\nLocation: gopher://g.example/1\r\nServer: s302\r\n"
       "Content-Type: text/moved\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\n\r\n",
       302, "text/moved", "s302", "gopher://g.example/1", 1, true},
      {"302 without Location", "HTTP/1.0 302 Found\r\nContent-Type: text/html\r\n\r\n", 302,
       "text/html", "", "", 0, false},
      {"301 then 200",
       "HTTP/1.0 301 Moved\r\nLocation: /b\r\nServer: first\r\n\r\n"
       "HTTP/1.0 200 OK\r\nServer: second\r\nContent-Type: text/plain\r\n\r\n",
       200, "text/plain", "second", "/b", 0, false},
      {"302, 302 without Location",
       "HTTP/1.0 302 Found\r\nLocation: /b\r\n\r\nHTTP/1.0 302 Found\r\nServer: x\r\n\r\n", 302,
       "", "x", "/b", 0, false},
      {"100 then 200",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n", 200,
       "text/html", "", "", 0, false},
      {"lone line feeds", "HTTP/1.0 302 Found\nLocation: /b\n\nHTTP/1.0 404 Gone\nServer: y\n\n",
       404, "", "y", "/b", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The record from one block is checked against the table first and then serves as the
    // reference for all other ways of splitting.
    const HeaderInfo whole = Capture({c.heads});
    EXPECT_EQ(whole.headComplete, 1);
    EXPECT_EQ(whole.status, c.status);
    EXPECT_EQ(whole.contentType, c.contentType);
    EXPECT_EQ(whole.server, c.server);
    EXPECT_EQ(whole.location, c.location);
    EXPECT_EQ(whole.lastHeadLocation, c.lastHeadLocation);
    EXPECT_EQ(whole.date != 0 && whole.date != kDateUnknown, c.dated);

    std::vector<std::string> lines;
    for (std::size_t start = 0; start < c.heads.size();) {
      // find gives npos when no line feed is left; min turns that into the last index, so the
      // piece runs to the end of the text and the loop finishes.
      const std::size_t end = std::min(c.heads.find('\n', start), c.heads.size() - 1) + 1;
      lines.push_back(c.heads.substr(start, end - start));
      start = end;
    }
    std::vector<HeaderInfo> others = {Capture(lines)};
    // Both blocks hold at least one byte. The first cut leaves just "H" in the first block, so the
    // start of a head must also be recognised across blocks.
    for (std::size_t cut = 1; cut < c.heads.size(); ++cut) {
      others.push_back(Capture({c.heads.substr(0, cut), c.heads.substr(cut)}));
    }
    for (const HeaderInfo& other : others) {
      ASSERT_EQ(other.rawHead, whole.rawHead);
      ASSERT_EQ(other.status, whole.status);
      ASSERT_EQ(other.contentType, whole.contentType);
      ASSERT_EQ(other.server, whole.server);
      ASSERT_EQ(other.location, whole.location);
      ASSERT_EQ(other.lastHeadLocation, whole.lastHeadLocation);
      ASSERT_EQ(other.date, whole.date);
    }
  }
}

TEST(HeaderCapture, ARedirectWithoutLocationIsTheFinalAnswer) {
  const HeaderInfo record = Capture({"HTTP/1.0 302 Found\r\nContent-Type: text/html\r\n\r\n"});
  EXPECT_EQ(record.status, 302);
  EXPECT_EQ(record.headComplete, 1);
  EXPECT_EQ(record.contentType, "text/html");
}

// A complete 200 head closes the record. This differs from a redirect with a Location or a 100,
// after which the next head takes its place.
TEST(HeaderCapture, ACompleteHeadIsParsedOnce) {
  HeaderInfo record = Capture({kHead + "\r\n"});
  HeaderCaptureCallback(record, "HTTP/1.0 500 Oops\r\nServer: other\r\n\r\n");
  EXPECT_EQ(record.status, kStatusHttpOk);
  EXPECT_EQ(record.server, "Apache/1.3");
}

TEST(HeaderCapture, DatesAreRead) {
  const HeaderInfo record = Capture(
      {"HTTP/1.0 200 OK\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
       "Last-Modified: bad\r\n\r\n"});
  EXPECT_NE(record.date, 0u);
  EXPECT_NE(record.date, kDateUnknown);
  // An unreadable date gives the same 0 as a missing field.
  EXPECT_EQ(record.lastModified, 0u);  // present but not readable
}

}  // namespace
