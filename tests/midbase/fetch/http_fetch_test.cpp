// Fetches against the test server: results, prompts, captured heads and
// temp files for the answers a server can give.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "fetch/fetch_files.h"
#include "fetch/fetch_identity.h"
#include "fetch/http_fetch.h"
#include "fetch/worker_pool.h"
#include "fetch_fixture.h"
#include "tunings.h"
#include "http_test_server.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs fetches through the FetchTest fixture against HttpTestServer and checks the result, the
// captured head, the prompts, the temp files and the requests the server recorded. Rows of kCases
// describe one answer each, and FetchAndExpect runs a row: once as a test of its own, and once in
// turn with all the others in a single test, so that state left in the worker shows up. A
// successful GET returns the number in its temp file's name, a successful HEAD returns 0, and
// failures are negative. Later tests cover redirects, proxies, giving up and the cache folder.
enum class Outcome { kTempNumber, kZero, kFailed };

// The routes are set up before the fetch and check runs last. Its body argument is the temp file's
// text, read before the file is deleted, and is empty for the outcomes that leave no file.
struct Case {
  const char* name;
  std::function<void(HttpTestServer&)> routes;
  const char* path;
  bool headOnly;
  Outcome outcome;
  int32_t status;
  const char* promptEnd;
  uint64_t bodyCap = 0;  // 0: the engine's own
  std::function<void(const HeaderInfo&, const std::string& body, HttpTestServer&)> check =
      nullptr;
};

// This is an array and not a pointer, so sizeof counts the text and its ending null: 32 here, for
// a Content-Length of 31.
const char kPage[] = "<html><body>Hello</body></html>";

// Nothing is routed at /missing, which is how the rows for 404 get their answer.
void PageRoute(HttpTestServer& server) {
  TestRoute page;
  page.body = kPage;
  page.headers = {{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"},
                  {"Last-Modified", "Sat, 05 Nov 1994 08:49:37 GMT"},
                  {"Allow", "GET, HEAD"},
                  {"MIME-Version", "1.0"}};
  server.Route("/page", page);
}

// The target is captured by value because the function is stored in kCases and runs long after
// this call. The page is text/plain so that its head can be told from that of the redirect.
std::function<void(HttpTestServer&)> RedirectTo(int status, std::string target) {
  return [status, target](HttpTestServer& server) {
    TestRoute moved;
    moved.status = status;
    moved.redirectTo = target;
    moved.body = "moved";
    server.Route("/old", moved);
    TestRoute page;
    page.body = kPage;
    page.contentType = "text/plain";
    server.Route("/page", page);
  };
}

// The caller's change is applied last, so it can replace the body or add to the headers set here.
// The Last-Modified header is there for ExpectPageFields.
std::function<void(HttpTestServer&)> Knob(std::function<void(TestRoute&)> set) {
  return [set](HttpTestServer& server) {
    TestRoute route;
    route.body = kPage;
    route.headers = {{"Last-Modified", "Sat, 05 Nov 1994 08:49:37 GMT"}};
    set(route);
    server.Route("/page", route);
  };
}

// This fits routes that answer kPage as text/html with a Last-Modified header, such as those from
// PageRoute and Knob.
void ExpectPageFields(const HeaderInfo& header) {
  EXPECT_EQ(header.protocolVersion, "1.0");
  EXPECT_EQ(header.server, "OrvaleTestServer/1.0");
  EXPECT_EQ(header.contentType, "text/html");
  EXPECT_EQ(header.contentLength, static_cast<int32_t>(sizeof kPage - 1));
  EXPECT_NE(header.lastModified, 0u);
  EXPECT_NE(header.lastModified, kDateUnknown);
}

const Case kCases[] = {
    {"Get200", PageRoute, "/page", false, Outcome::kTempNumber, 200, " ACCESSED!", 0,
     [](const HeaderInfo& header, const std::string& body, HttpTestServer&) {
       ExpectPageFields(header);
       EXPECT_EQ(header.allow, "GET, HEAD");
       EXPECT_EQ(header.mimeVersion, "1.0");
       EXPECT_NE(header.date, 0u);
       EXPECT_EQ(header.location, "");
       EXPECT_EQ(body, kPage);
     }},
    {"Head200", PageRoute, "/page", true, Outcome::kZero, 200, " ACCESSED!", 0,
     [](const HeaderInfo& header, const std::string&, HttpTestServer& server) {
       ExpectPageFields(header);
       EXPECT_EQ(server.Requests().at(0).method, "HEAD");
     }},
    {"Get404", PageRoute, "/missing", false, Outcome::kFailed, 404, " NOT FOUND!"},
    {"Head404", PageRoute, "/missing", true, Outcome::kFailed, 404, " NOT FOUND!"},
    {"Get500", Knob([](TestRoute& r) { r.status = 500; }), "/page", false, Outcome::kFailed, 500,
     " UNREACHABLE(500)!"},
    {"Redirect302", RedirectTo(302, "/page"), "/old", false, Outcome::kTempNumber, 200,
     " ACCESSED!", 0,
     [](const HeaderInfo& header, const std::string& body, HttpTestServer& server) {
       EXPECT_EQ(header.location, "/page");  // the 302's
       EXPECT_EQ(header.contentType, "text/plain");  // the 200's
       EXPECT_EQ(body, kPage);
       EXPECT_EQ(server.Requests().size(), 2u);
     }},
    {"Redirect303", RedirectTo(303, "/page"), "/old", false, Outcome::kTempNumber, 200,
     " ACCESSED!", 0,
     [](const HeaderInfo& header, const std::string& body, HttpTestServer&) {
       EXPECT_EQ(header.location, "/page");
       EXPECT_EQ(header.contentType, "text/plain");
       EXPECT_EQ(body, kPage);
     }},
    {"Redirect307Head", RedirectTo(307, "/page"), "/old", true, Outcome::kZero, 200,
     " ACCESSED!", 0,
     [](const HeaderInfo& header, const std::string&, HttpTestServer& server) {
       EXPECT_EQ(header.location, "/page");
       EXPECT_EQ(header.contentType, "text/plain");
       EXPECT_EQ(server.Requests().at(1).method, "HEAD");
     }},
    // A redirect that is not followed leaves its own head, whole.
    {"RedirectToFileRefused", RedirectTo(302, "file:///etc/passwd"), "/old", false,
     Outcome::kFailed, 302, " UNREACHABLE(302)!", 0,
     [](const HeaderInfo& header, const std::string&, HttpTestServer& server) {
       EXPECT_EQ(header.location, "file:///etc/passwd");
       EXPECT_EQ(header.lastHeadLocation, 1);
       EXPECT_EQ(header.headComplete, 1);
       EXPECT_EQ(header.contentType, "text/html");
       EXPECT_EQ(header.server, "OrvaleTestServer/1.0");
       EXPECT_EQ(header.contentLength, 5);
       EXPECT_EQ(server.Requests().size(), 1u);
     }},
    {"RedirectToGopherRefused", RedirectTo(301, "gopher://127.0.0.1:70/1"), "/old", false,
     Outcome::kFailed, 301, " UNREACHABLE(301)!"},
    {"RedirectLoopEndsAfterTen",
     [](HttpTestServer& server) {
       TestRoute loop;
       loop.redirectTo = "/loop";
       server.Route("/loop", loop);
     },
     "/loop", false, Outcome::kFailed, 302, " UNREACHABLE(302)!", 0,
     [](const HeaderInfo& header, const std::string&, HttpTestServer& server) {
       EXPECT_EQ(server.Requests().size(), 11u);
       EXPECT_EQ(header.location, "/loop");  // the one left over at the bound
       EXPECT_EQ(header.lastHeadLocation, 1);
       EXPECT_EQ(header.contentType, "text/html");
     }},
    {"NotModified304",
     Knob([](TestRoute& r) {
       r.status = 304;
       r.body.clear();
       r.headers.push_back({"Date", "Sun, 06 Nov 1994 08:49:37 GMT"});
     }),
     "/page", false, Outcome::kTempNumber, 304, " ACCESSED!", 0,
     [](const HeaderInfo& header, const std::string& body, HttpTestServer&) {
       EXPECT_EQ(header.headComplete, 1);
       EXPECT_EQ(header.contentType, "text/html");
       EXPECT_EQ(header.server, "OrvaleTestServer/1.0");
       EXPECT_NE(header.date, 0u);
       EXPECT_NE(header.lastModified, kDateUnknown);
       EXPECT_EQ(body, "");
     }},
    {"MovedWithoutLocation", Knob([](TestRoute& r) { r.status = 301; }), "/page", false,
     Outcome::kTempNumber, 301, " ACCESSED!", 0,
     [](const HeaderInfo& header, const std::string& body, HttpTestServer&) {
       EXPECT_EQ(header.contentType, "text/html");
       EXPECT_EQ(header.lastHeadLocation, 0);
       EXPECT_EQ(body, kPage);
     }},
    {"SplitHead", Knob([](TestRoute& r) { r.splitHead = true; }), "/page", false,
     Outcome::kTempNumber, 200, " ACCESSED!", 0,
     [](const HeaderInfo& header, const std::string& body, HttpTestServer&) {
       ExpectPageFields(header);
       EXPECT_EQ(body, kPage);
     }},
    {"HeadOf600Bytes", Knob([](TestRoute& r) { r.headBytes = 600; }), "/page", false,
     Outcome::kTempNumber, 200, " ACCESSED!", 0,
     [](const HeaderInfo& header, const std::string&, HttpTestServer&) {
       ExpectPageFields(header);  // the fields come after the padding
       EXPECT_GE(header.capturedLength, 600 - 2);
     }},
    {"HeadOf20KiB", Knob([](TestRoute& r) { r.headBytes = 20 * 1024; }), "/page", false,
     Outcome::kTempNumber, 200, " ACCESSED!", 0,
     [](const HeaderInfo& header, const std::string&, HttpTestServer&) {
       ExpectPageFields(header);
       EXPECT_GE(header.capturedLength, 20 * 1024 - 2);
     }},
    {"HeadOver64KiBTakesTheStatusLibcurlRead", Knob([](TestRoute& r) { r.headBytes = 70 * 1024; }),
     "/page", false, Outcome::kTempNumber, 200, " ACCESSED!", 0,
     [](const HeaderInfo& header, const std::string& body, HttpTestServer&) {
       EXPECT_EQ(header.headComplete, 0);  // cut, never parsed
       EXPECT_EQ(header.contentType, "");
       EXPECT_EQ(body, kPage);
     }},
    {"HeadOver64KiBOf404", Knob([](TestRoute& r) {
       r.headBytes = 70 * 1024;
       r.status = 404;
     }),
     "/page", false, Outcome::kFailed, 404, " NOT FOUND!"},
    {"BodyOverTheCap", Knob([](TestRoute& r) { r.body = std::string(5000, 'b'); }), "/page",
     false, Outcome::kFailed, 200, " UNREACHABLE(200)!", 4096},
    {"BodyAtTheCap", Knob([](TestRoute& r) { r.body = std::string(4096, 'b'); }), "/page", false,
     Outcome::kTempNumber, 200, " ACCESSED!", 4096},
    {"EndlessBodyOverTheCap", Knob([](TestRoute& r) { r.endlessBody = true; }), "/page", false,
     Outcome::kFailed, 200, " UNREACHABLE(200)!", 64 * 1024},
    {"AnswerWithoutHead", Knob([](TestRoute& r) { r.noHead = true; }), "/page", false,
     Outcome::kTempNumber, 200, " ACCESSED!", 0,
     [](const HeaderInfo& header, const std::string& body, HttpTestServer&) {
       EXPECT_EQ(header.httpSeen, 0);
       EXPECT_EQ(header.date, kDateUnknown);  // no head was parsed
       EXPECT_EQ(body, kPage);
     }},
    {"AnswerWithoutHeadToHead", Knob([](TestRoute& r) { r.noHead = true; }), "/page", true,
     Outcome::kZero, 200, " ACCESSED!", 0,
     [](const HeaderInfo& header, const std::string&, HttpTestServer& server) {
       EXPECT_EQ(header.httpSeen, 0);
       EXPECT_EQ(server.Requests().at(0).method, "HEAD");
     }},
    // An answer cut inside its head, or inside a body of announced length,
    // is a failed load, whatever libcurl makes of it.
    {"HeadCutInTheMiddle",
     Knob([](TestRoute& r) { r.rawAnswer = "HTTP/1.0 200 OK\r\nContent-Ty"; }), "/page", false,
     Outcome::kFailed, 200, " UNREACHABLE(200)!", 0,
     [](const HeaderInfo& header, const std::string&, HttpTestServer&) {
       EXPECT_EQ(header.httpSeen, 1);
       EXPECT_EQ(header.headComplete, 0);
     }},
    {"HeadCutInTheMiddleToHead",
     Knob([](TestRoute& r) { r.rawAnswer = "HTTP/1.0 200 OK\r\nContent-Ty"; }), "/page", true,
     Outcome::kFailed, 200, " UNREACHABLE(200)!"},
    {"StatusLineAlone", Knob([](TestRoute& r) { r.rawAnswer = "HTTP/1.0 200 OK\r\n"; }), "/page",
     false, Outcome::kFailed, 200, " UNREACHABLE(200)!"},
    {"HeadCutAfterARedirect",
     [](HttpTestServer& server) {
       TestRoute moved;
       moved.redirectTo = "/page";
       server.Route("/old", moved);
       TestRoute cut;
       cut.rawAnswer = "HTTP/1.0 200 OK\r\nServer: cut\r\n";
       server.Route("/page", cut);
     },
     "/old", false, Outcome::kFailed, 200, " UNREACHABLE(200)!", 0,
     [](const HeaderInfo& header, const std::string&, HttpTestServer& server) {
       EXPECT_EQ(header.headComplete, 0);
       EXPECT_EQ(header.location, "/page");
       EXPECT_EQ(server.Requests().size(), 2u);
     }},
    {"BodyShorterThanItsLength",
     Knob([](TestRoute& r) {
       r.rawAnswer = "HTTP/1.0 200 OK\r\nContent-Length: 100\r\nContent-Type: text/html\r\n\r\nabc";
     }),
     "/page", false, Outcome::kFailed, 200, " UNREACHABLE(200)!"},
    {"BodyShorterThanItsLengthToHead",
     Knob([](TestRoute& r) {
       r.rawAnswer = "HTTP/1.0 200 OK\r\nContent-Length: 100\r\nContent-Type: text/html\r\n\r\nabc";
     }),
     "/page", true, Outcome::kZero, 200, " ACCESSED!", 0,
     [](const HeaderInfo& header, const std::string&, HttpTestServer&) {
       EXPECT_EQ(header.contentLength, 100);
     }},
    {"ContentLocationIsNotLocation",
     Knob([](TestRoute& r) { r.headers.push_back({"Content-Location", "/elsewhere"}); }),
     "/page", false, Outcome::kTempNumber, 200, " ACCESSED!", 0,
     [](const HeaderInfo& header, const std::string&, HttpTestServer&) {
       EXPECT_EQ(header.location, "");
     }},
    {"DroppedConnection", Knob([](TestRoute& r) { r.dropConnection = true; }), "/page", false,
     Outcome::kFailed, 111, " UNREACHABLE(111)!"},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Case. Without it a
// failing row would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Fetches the case's page from a server of its own and checks the prompts,
// result, status, temp file and the case's own checks; the temp file is
// removed after.
class AnswerTest : public FetchTest {
 protected:
  void FetchAndExpect(const Case& c) {
    HttpTestServer server;
    ASSERT_TRUE(server.Running());
    c.routes(server);
    if (c.bodyCap) Restart(BodyCapOf(c.bodyCap));
    const std::string url = server.Url(c.path);

    const FetchOutcome got = Fetch(url, c.headOnly);

    const std::string verb = c.headOnly ? "Getting Header for " : "Looking up ";
    const std::vector<std::string> prompts = services.Prompts();
    ASSERT_GE(prompts.size(), 2u);
    EXPECT_EQ(prompts[prompts.size() - 2], verb + url + "...");
    EXPECT_EQ(prompts.back(), verb + url + "..." + c.promptEnd);
    EXPECT_EQ(got.header.status, c.status);
    std::string body;
    switch (c.outcome) {
      case Outcome::kTempNumber:
        ASSERT_GE(got.result, 0);
        EXPECT_EQ(TempFileNames(), std::vector<std::string>{"Z" + std::to_string(got.result)});
        body = FileText(TempFilePath(got.result));
        DeleteTempFile(got.result);
        break;
      case Outcome::kZero:
        EXPECT_EQ(got.result, kFetchLoaded);
        EXPECT_TRUE(TempFileNames().empty());
        break;
      case Outcome::kFailed:
        EXPECT_EQ(got.result, kFetchFailed);
        EXPECT_TRUE(TempFileNames().empty());
        break;
    }
    if (c.check) c.check(got.header, body, server);
  }
};

class FetchCases : public AnswerTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FetchCases, ResultPromptHeadAndTempFile) {
  // The list starts empty, so the count of 2 below belongs to this fetch alone.
  ASSERT_EQ(services.Prompts().size(), 0u);
  FetchAndExpect(GetParam());
  EXPECT_EQ(services.Prompts().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Answers, FetchCases, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The worker keeps its thread and its libcurl handle from one request to
// the next: nothing a request leaves behind (a HEAD, followed or refused
// redirects, a body cut at the cap, a dropped connection) changes the
// answer to the next one.
TEST_F(AnswerTest, OneWorkerServesEveryAnswerInTurn) {
  for (const Case& c : kCases) {
    // Adds the row's name to failures, which would otherwise point only into the shared function.
    SCOPED_TRACE(c.name);
    FetchAndExpect(c);
  }
}

// The Location of a followed redirect may be relative to the address that
// sent it; the job names the address that answered in the end.
TEST_F(FetchTest, FollowedRedirectsNameTheAddressThatAnswered) {
  HttpTestServer server;
  PageRoute(server);
  TestRoute first;
  first.redirectTo = "/dir/second";
  server.Route("/first", first);
  TestRoute second;
  // Relative to /dir/second this is /page.
  second.redirectTo = "../page";
  server.Route("/dir/second", second);
  TestRoute refused;
  refused.redirectTo = "gopher://127.0.0.1:70/1";
  server.Route("/refused", refused);

  const FetchOutcome chain = Fetch(server.Url("/first"));
  EXPECT_GE(chain.result, 0);
  EXPECT_EQ(chain.answeredUrl, server.Url("/page"));
  EXPECT_EQ(chain.header.location, "../page");  // as the last redirect gave it
  // The name stays empty when no redirect was followed.
  EXPECT_EQ(Fetch(server.Url("/page")).answeredUrl, "");
  EXPECT_EQ(Fetch(server.Url("/refused")).answeredUrl, "");  // never followed
}

// A GET counts the bytes of body that came, for answers that give no
// Content-Length.
TEST_F(FetchTest, TheBytesOfBodyThatCameAreCounted) {
  HttpTestServer server;
  TestRoute bare;
  bare.noHead = true;
  bare.body = kPage;
  server.Route("/bare", bare);
  TestRoute unsized;
  unsized.contentLength = false;
  unsized.body = std::string(5000, 'u');
  server.Route("/unsized", unsized);
  const FetchOutcome got = Fetch(server.Url("/bare"));
  ASSERT_GE(got.result, 0);
  EXPECT_EQ(got.bodyBytes, sizeof kPage - 1);
  DeleteTempFile(got.result);
  const FetchOutcome other = Fetch(server.Url("/unsized"));
  ASSERT_GE(other.result, 0);
  EXPECT_EQ(other.header.contentLength, -1);
  EXPECT_EQ(other.bodyBytes, 5000u);
  DeleteTempFile(other.result);
}

// Credentials go out only with a password, to the URL's own host, and the
// user information never stands in the request line.
TEST_F(FetchTest, CredentialsGoOutOnlyWithAPassword) {
  HttpTestServer server, other;
  PageRoute(server);
  PageRoute(other);
  TestRoute away;
  away.redirectTo = other.Url("/page");
  server.Route("/away", away);
  const std::string host = "127.0.0.1:" + std::to_string(server.Port());
  const struct {
    const char* name;
    std::string url;
    std::optional<std::string> password;
    const char* authorization;  // at the URL's host; "" none
  } cases[] = {
      {"a user alone", "http://user@" + host + "/page", std::nullopt, ""},
      {"a user and a password", "http://user@" + host + "/page", "pw", "Basic dXNlcjpwdw=="},
      {"an empty password", "http://user@" + host + "/page", "", "Basic dXNlcjo="},
      {"escaped bytes", "http://us%40er@" + host + "/page", "p%3Aw", "Basic dXNAZXI6cDp3"},
      {"a password in the text only", "http://user:pw@" + host + "/page", std::nullopt, ""},
      {"no user", "http://" + host + "/page", std::nullopt, ""},
      {"a redirect to another host", "http://user@" + host + "/away", "pw", "Basic dXNlcjpwdw=="},
  };
  size_t seen = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeaderInfo header;
    FetchJob job;
    job.url = c.url;
    job.password = c.password;
    job.header = &header;
    job.headOnly = 1;
    EXPECT_EQ(HttpFetch(job), kFetchLoaded);
    const std::vector<RecordedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), seen + 1);
    const RecordedRequest& request = requests.back();
    EXPECT_EQ(request.Header("Authorization"), c.authorization);
    EXPECT_EQ(request.target.find('@'), std::string::npos);
    ++seen;
  }
  ASSERT_EQ(other.Requests().size(), 1u);
  EXPECT_EQ(other.Requests()[0].Header("Authorization"), "");
}

TEST_F(FetchTest, ClosedPortIsUnreachable111) {
  std::string url;
  {
    HttpTestServer gone;
    url = gone.Url("/page");
  }
  const FetchOutcome got = Fetch(url);
  EXPECT_EQ(got.result, kFetchFailed);
  EXPECT_EQ(got.header.status, kStatusNoAnswer);
  EXPECT_EQ(services.LastPrompt(), "Looking up " + url + "... UNREACHABLE(111)!");
  EXPECT_TRUE(TempFileNames().empty());
}

TEST_F(FetchTest, OnlyHttpIsRequested) {
  HttpTestServer server;
  const std::string port = std::to_string(server.Port());
  for (const std::string& url : {"ftp://127.0.0.1:" + port + "/page",
                                "gopher://127.0.0.1:" + port + "/page", "127.0.0.1:" + port + "/page"}) {
    const FetchOutcome got = Fetch(url);
    EXPECT_EQ(got.result, kFetchFailed) << url;
    EXPECT_EQ(got.header.status, kStatusNoAnswer) << url;
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(FetchTest, TempNumbersFollowOneAnother) {
  HttpTestServer server;
  PageRoute(server);
  const FetchOutcome first = Fetch(server.Url("/page"));
  const FetchOutcome second = Fetch(server.Url("/page"));
  ASSERT_GE(first.result, 0);
  EXPECT_EQ(second.result, first.result + 1);
  EXPECT_EQ(FileText(TempFilePath(first.result)), kPage);
  EXPECT_EQ(FileText(TempFilePath(second.result)), kPage);
  EXPECT_EQ(DeleteTempFile(first.result), 1);
  EXPECT_FALSE(FileExists(TempFilePath(first.result)));
}

// A HEAD makes no file but takes its number as a GET would, skipping the
// names that exist alike.
TEST_F(FetchTest, AHeadTakesATempNumberWithoutMakingTheFile) {
  HttpTestServer server;
  PageRoute(server);
  const FetchOutcome first = Fetch(server.Url("/page"));
  ASSERT_GE(first.result, 0);
  ASSERT_EQ(DeleteTempFile(first.result), 1);
  EXPECT_EQ(Fetch(server.Url("/page"), true).result, kFetchLoaded);
  EXPECT_TRUE(TempFileNames().empty());
  std::ofstream(TempFilePath(first.result + 3)) << "someone else's";
  EXPECT_EQ(Fetch(server.Url("/page"), true).result, kFetchLoaded);  // takes + 2
  EXPECT_EQ(Fetch(server.Url("/page"), true).result, kFetchLoaded);  // skips + 3, takes + 4
  EXPECT_EQ(TempFileNames(), std::vector<std::string>{"Z" + std::to_string(first.result + 3)});
  EXPECT_EQ(Fetch(server.Url("/page")).result, first.result + 5);
}

TEST_F(FetchTest, TempFilesNeverReuseAnExistingName) {
  HttpTestServer server;
  PageRoute(server);
  ScratchFolder elsewhere("target");
  // The file lies outside the cache folder and can be reached from there only through the link
  // made below.
  const std::string target = elsewhere.Path() + "/precious";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // fetch starts.
  std::ofstream(target) << "keep me";

  const FetchOutcome first = Fetch(server.Url("/page"));
  ASSERT_GE(first.result, 0);
  // The next two names are taken: a link to another file, and a plain file.
  ASSERT_EQ(::symlink(target.c_str(), TempFilePath(first.result + 1).c_str()), 0);
  std::ofstream(TempFilePath(first.result + 2)) << "someone else's";

  const FetchOutcome next = Fetch(server.Url("/page"));
  // If first is 5, the names Z6 and Z7 are taken and the fetch gets 8.
  EXPECT_EQ(next.result, first.result + 3);
  EXPECT_EQ(FileText(target), "keep me");
  EXPECT_EQ(FileText(TempFilePath(first.result + 2)), "someone else's");
  struct stat st {};
  ASSERT_EQ(::stat(TempFilePath(next.result).c_str(), &st), 0);
  // The file may be read and written by its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FetchTest, ServerSeesHttp10TheExactPathAndOurHeaders) {
  HttpTestServer server;
  // The dot segments and the escaped %7E must reach the server unchanged; libcurl by default would
  // shorten such a path.
  const std::string path = "/dir/./sub/../Page%7E.html?q=1";
  server.Route(path, TestRoute{});

  ASSERT_GE(Fetch(server.Url(path)).result, 0);

  ASSERT_EQ(server.Requests().size(), 1u);
  const RecordedRequest seen = server.Requests()[0];
  EXPECT_EQ(seen.requestLine, "GET " + path + " HTTP/1.0");
  std::string line;
  BuildUserAgentLine(line);
  ASSERT_GE(seen.headerLines.size(), 5u);
  const std::size_t n = seen.headerLines.size();
  // Recorded lines carry no CR LF, so it is added back before comparing. The user agent line is
  // the fifth from the end, just before the four lines of kAcceptText.
  EXPECT_EQ(seen.headerLines[n - 5] + "\r\n", line);
  // The extra header text comes last, as it is, and no other Accept line.
  std::string tail;
  for (std::size_t i = n - 4; i < n; ++i) tail += seen.headerLines[i] + "\r\n";
  EXPECT_EQ(tail, kAcceptText);
  int accepts = 0;
  // rfind with position 0 matches only at the start of the line, and each match adds 1.
  for (const std::string& header : seen.headerLines) accepts += header.rfind("Accept:", 0) == 0;
  // A fifth would be the Accept line that libcurl sends by default.
  EXPECT_EQ(accepts, 4);
}

TEST_F(FetchTest, EnvironmentProxyIsNotUsed) {
  // Both servers have the page, so a fetch through the proxy would succeed too; only the request
  // lists tell them apart.
  HttpTestServer site, proxy;
  PageRoute(site);
  PageRoute(proxy);
  for (const char* name : {"http_proxy", "HTTP_PROXY", "ALL_PROXY", "all_proxy"}) {
    ::setenv(name, proxy.Url("").c_str(), 1);
  }
  const FetchOutcome got = Fetch(site.Url("/page"));
  // The variables are removed before the checks, so that later tests in this process do not see
  // them.
  for (const char* name : {"http_proxy", "HTTP_PROXY", "ALL_PROXY", "all_proxy"}) {
    ::unsetenv(name);
  }
  EXPECT_GE(got.result, 0);
  EXPECT_EQ(site.Requests().size(), 1u);
  EXPECT_TRUE(proxy.Requests().empty());
}

TEST_F(FetchTest, ProxyNameIsReadUntilOneIsFoundThenKept) {
  HttpTestServer site, proxy, other;
  PageRoute(site);
  PageRoute(proxy);
  PageRoute(other);
  const std::string url = site.Url("/page");

  ASSERT_GE(Fetch(url).result, 0);  // no settings file: no proxy
  // An empty name does not count as found, so the settings are read again for the next fetch.
  WriteProxyName("");
  ASSERT_GE(Fetch(url).result, 0);  // an empty name: no proxy
  EXPECT_EQ(site.Requests().size(), 2u);

  WriteProxyName(proxy.Url(""));
  ASSERT_GE(Fetch(url).result, 0);
  ASSERT_EQ(proxy.Requests().size(), 1u);
  const RecordedRequest viaProxy = proxy.Requests()[0];
  // A request to a proxy carries the full address instead of the path alone.
  EXPECT_EQ(viaProxy.requestLine, "GET " + url + " HTTP/1.0");
  // Header gives an empty text for a line that was not sent; libcurl would normally add this one.
  EXPECT_EQ(viaProxy.Header("Proxy-Connection"), "");
  EXPECT_EQ(viaProxy.headerLines.back() + "\r\n", "Accept: image/x-xbitmap\r\n");

  // The first name found is kept, so this change has no effect: the next request still goes to
  // proxy.
  WriteProxyName(other.Url(""));
  ASSERT_GE(Fetch(url).result, 0);
  EXPECT_EQ(proxy.Requests().size(), 2u);
  EXPECT_TRUE(other.Requests().empty());
  // These are the two direct fetches made before a proxy was named.
  EXPECT_EQ(site.Requests().size(), 2u);

  std::string name;
  EXPECT_EQ(GetProxyName(name), 1);
  EXPECT_EQ(name, proxy.Url(""));
}

// A pump that counts its calls and cancels at call `cancelAt` (0: never).
struct CountingPump {
  PumpDescriptor descriptor;
  int calls = 0;
  int cancelAt = 0;

  explicit CountingPump(int cancelOn) : cancelAt(cancelOn) {
    // The descriptor points back to this object, so a copy would go on counting in the original.
    descriptor.context = this;
    descriptor.pump = [](PumpDescriptor* d) {
      auto* self = static_cast<CountingPump*>(d->context);
      // The count is raised before comparing, so the first call is 1 and a cancelAt of 0 never
      // matches.
      if (++self->calls == self->cancelAt) d->continueFlag = 0;
      return 1;
    };
  }
};

TEST_F(FetchTest, TimeOutGivesUpAndANewWorkerServesTheNextFetch) {
  HttpTestServer server;
  PageRoute(server);
  TestRoute slow;
  slow.delayMs = 600000;
  server.Route("/slow", slow);
  Restart(GiveUpAfterSlices(2));
  CountingPump pump(0);
  SetFetchWaitHook(&pump.descriptor);

  const FetchOutcome got = Fetch(server.Url("/slow"));
  EXPECT_EQ(got.result, kFetchCancelled);
  EXPECT_EQ(got.timedOut, 1);
  EXPECT_EQ(pump.calls, 3);  // two counted slices, then the one that gives up
  EXPECT_EQ(services.LastPrompt(), "Looking up " + server.Url("/slow") + "... CANCELED!");

  const FetchOutcome next = Fetch(server.Url("/page"));
  EXPECT_GE(next.result, 0);
  EXPECT_EQ(next.header.status, kStatusHttpOk);
}

TEST_F(FetchTest, CancelGivesUpAfterTheSliceAndANewWorkerServes) {
  HttpTestServer server;
  PageRoute(server);
  TestRoute slow;
  slow.delayMs = 600000;
  server.Route("/slow", slow);
  CountingPump pump(1);
  SetFetchWaitHook(&pump.descriptor);

  const FetchOutcome got = Fetch(server.Url("/slow"));
  EXPECT_EQ(got.result, kFetchCancelled);
  EXPECT_EQ(got.timedOut, 0);
  EXPECT_EQ(pump.calls, 1);
  EXPECT_EQ(services.LastPrompt(), "Looking up " + server.Url("/slow") + "... CANCELED!");

  pump.descriptor.continueFlag = 1;
  pump.cancelAt = 0;
  EXPECT_GE(Fetch(server.Url("/page")).result, 0);
}

TEST_F(FetchTest, GivenUpWorkerNeverWritesItsTempFileAgain) {
  ScratchFolder cache("cache");
  services.SetCacheFolder(cache.Path());
  HttpTestServer server;
  TestRoute endless;
  endless.endlessBody = true;
  endless.blockPauseMs = 5;
  server.Route("/endless", endless);
  Restart(GiveUpAfterSlices(1));

  EXPECT_EQ(Fetch(server.Url("/endless")).result, kFetchCancelled);
  const std::vector<std::string> names = TempFileNames();
  ASSERT_EQ(names.size(), 1u);  // left as it is
  const std::string path = cache.Path() + "/" + names[0];
  const std::size_t size = FileText(path).size();

  Restart(EngineTuning());  // its stop waits for the given-up worker to leave
  EXPECT_EQ(FileText(path).size(), size);
}

TEST_F(FetchTest, UnwritableCacheFolderEndsTheWorkerAtOnce) {
  ScratchFolder scratch("cache");
  const std::string file = scratch.Path() + "/plain-file";
  std::ofstream(file) << "x";
  services.SetCacheFolder(file + "/cache");  // can never be made
  HttpTestServer server;
  PageRoute(server);

  for (int round = 0; round < 4; ++round) {  // and a new worker for the next
    const bool head = round % 2 == 1;        // a HEAD, which makes no file, too
    const FetchOutcome got = Fetch(server.Url("/page"), head);
    EXPECT_EQ(got.result, kFetchWorkerEnded);
    EXPECT_EQ(got.header.status, kStatusNoTempFile);
    EXPECT_EQ(services.LastPrompt(), (head ? "Getting Header for " : "Looking up ") +
                                         server.Url("/page") + "... UNREACHABLE(106)!");
  }
  EXPECT_TRUE(server.Requests().empty());
  std::string folder;
  EXPECT_EQ(GetCacheFolder(folder), kCacheFolderUnusable);
  EXPECT_EQ(TempFilePath(1), "");
  EXPECT_EQ(DeleteTempFile(1), 0);
}

TEST_F(FetchTest, CacheFolderIsMadeWhenMissing) {
  ScratchFolder scratch("cache");
  // Two levels are missing, and the name ends in a slash.
  const std::string folder = scratch.Path() + "/new/cache/";
  services.SetCacheFolder(folder);
  HttpTestServer server;
  PageRoute(server);
  const FetchOutcome got = Fetch(server.Url("/page"));
  ASSERT_GE(got.result, 0);
  // The file name follows the folder's own slash directly, with no second one added.
  EXPECT_EQ(TempFilePath(got.result), folder + "Z" + std::to_string(got.result));
  EXPECT_EQ(FileText(TempFilePath(got.result)), kPage);
}

}  // namespace
