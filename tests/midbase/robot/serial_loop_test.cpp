// The serial loop that the benchmark measures the robot against sends the
// very request head of the fetch layer, and writes each body to a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explore_fixture.h"
#include "fetch/fetch_files.h"
#include "fetch/http_fetch.h"
#include "http_test_server.h"
#include "serial_fetch_loop.h"
#include "test_files.h"

namespace {

using SerialLoopTest = ExploreTest;

// Fetches one page by GET and by HEAD through HttpFetch, repeats both through RunSerialFetchLoop,
// and compares what the server recorded. The comparison goes by position in the request log, so
// the two rounds must keep the same order.
TEST_F(SerialLoopTest, SendsTheFetchLayersRequestHeadAndKeepsEachBody) {
  HttpTestServer server;
  server.Route("/page.html", Answer("<HTML>page</HTML>"));
  for (const bool head : {false, true}) {
    HeaderInfo header;
    FetchJob job;
    job.url = server.Url("/page.html");
    job.header = &header;
    job.headOnly = head ? 1 : 0;
    const int32_t result = HttpFetch(job);
    ASSERT_GE(result, 0);
    // A GET's result numbers a temp file that the caller has to delete.
    if (!head) DeleteTempFile(result);
  }
  ScratchFolder bodies("bodies");
  const SerialLoopResult loop = RunSerialFetchLoop(
      {{false, server.Url("/page.html")}, {true, server.Url("/page.html")}, {false, server.Url("/none")}},
      bodies.Path());
  // The GET and the HEAD of the page are answered; /none has no route and counts as failed.
  EXPECT_EQ(loop.answered, 2u);
  EXPECT_EQ(loop.failed, 1u);

  const std::vector<RecordedRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 5u);
  // Requests 0 and 1 come from HttpFetch, 2 and 3 from the loop; 4 is /none.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(requests[i + 2].requestLine, requests[i].requestLine);
    EXPECT_EQ(requests[i + 2].headerLines, requests[i].headerLines);
  }
  EXPECT_EQ(requests[0].requestLine, "GET /page.html HTTP/1.0");
  EXPECT_EQ(requests[1].method, "HEAD");
  EXPECT_EQ(FileText(bodies.Path() + "/B0"), "<HTML>page</HTML>");
}

}  // namespace
