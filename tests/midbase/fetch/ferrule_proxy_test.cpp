// The proxy that Ferrule writes is the one the fetch layer uses: both sides
// of the proxy settings file, through the real console program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fetch/fetch_identity.h"
#include "fetch_fixture.h"
#include "http_test_server.h"

namespace {

TEST_F(FetchTest, FetchesThroughTheProxyThatFerruleWrote) {
  HttpTestServer site, proxy;
  TestRoute page;
  page.body = "<html>page</html>";
  site.Route("/page", page);
  proxy.Route("/page", page);

  const std::string ferrule = std::string(ORVALE_BINARY_DIR) + "/proxytool/ferrule";
  const std::string command = "SYSTEMROOT='" + windowsFolder.Path() + "' '" + ferrule +
                              "' /s=" + proxy.Url("") + " < /dev/null > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const std::string url = site.Url("/page");
  const FetchOutcome got = Fetch(url);
  ASSERT_GE(got.result, 0);
  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(proxy.Requests()[0].requestLine, "GET " + url + " HTTP/1.0");
  EXPECT_TRUE(site.Requests().empty());

  std::string name;
  GetProxyName(name);
  EXPECT_EQ(name, proxy.Url(""));
}

}  // namespace
