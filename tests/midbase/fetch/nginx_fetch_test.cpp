// End to end against Debian's nginx: a GET, a HEAD and a missing page.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "fetch/fetch_files.h"
#include "fetch_fixture.h"
#include "nginx_fixture.h"

namespace {

// One server and one temp folder serve the three fetches, so the last count of temp files covers
// them together.
TEST_F(FetchTest, NginxServesAPageItsHeadAndA404) {
  ScratchFolder site("site");
  const std::string page = "<html><head><title>Home</title></head><body>Hi</body></html>\n";
  std::ofstream(site.Path() + "/index.html") << page;
  NginxFixture nginx(site.Path());
  ASSERT_TRUE(nginx.Running()) << nginx.Error();

  const FetchOutcome got = Fetch(nginx.Url("/index.html"));
  // A result of 0 or more is the number of the temp file holding the body, which the next line
  // needs to find its path.
  ASSERT_GE(got.result, 0);
  EXPECT_EQ(FileText(TempFilePath(got.result)), page);
  EXPECT_EQ(got.header.status, kStatusHttpOk);
  // Searching from position 0 makes this a prefix test, so a version after the name is accepted.
  EXPECT_EQ(got.header.server.rfind("nginx", 0), 0u) << got.header.server;
  EXPECT_EQ(got.header.contentType, "text/html");
  EXPECT_EQ(got.header.contentLength, static_cast<int32_t>(page.size()));
  EXPECT_NE(got.header.date, 0u);
  EXPECT_NE(got.header.lastModified, 0u);

  // A HEAD has no body to store: it answers kFetchLoaded instead of a file number, yet reports the
  // page's length.
  const FetchOutcome head = Fetch(nginx.Url("/index.html"), true);
  EXPECT_EQ(head.result, kFetchLoaded);
  EXPECT_EQ(head.header.status, kStatusHttpOk);
  EXPECT_EQ(head.header.contentLength, static_cast<int32_t>(page.size()));

  const FetchOutcome missing = Fetch(nginx.Url("/missing.html"));
  EXPECT_EQ(missing.result, kFetchFailed);
  EXPECT_EQ(missing.header.status, kStatusHttpNotFound);
  EXPECT_EQ(services.LastPrompt(), "Looking up " + nginx.Url("/missing.html") + "... NOT FOUND!");
  EXPECT_EQ(TempFileNames().size(), 1u);
}

}  // namespace
