// A site that answers the robot the way broken and hostile servers do: heads
// cut in the middle, answers without a head, redirects to other schemes, in a
// loop and past the bound, addresses with a user and a password, empty
// references and references with inner blanks. Each table checks, after the
// exploration and after a verification, the objects' state and status and
// the requests the server saw; no file the map is written to, and no status
// prompt, holds the password.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/record_file.h"
#include "document/save_filter.h"
#include "explore_fixture.h"
#include "fetch_session.h"
#include "http_test_server.h"
#include "record_bodies.h"
#include "scratch_folder.h"
#include "test_files.h"
#include "web_map.h"

namespace {

constexpr const char kPassword[] = "s3cr3tPW";

TestRoute RawAnswer(const std::string& bytes) {
  TestRoute route;
  route.rawAnswer = bytes;
  return route;
}

TestRoute Moved(int status, const std::string& location) {
  TestRoute route = Answer("moved", status);
  route.redirectTo = location;
  route.headers = {{"Last-Modified", "Sat, 05 Nov 1994 08:49:37 GMT"}};
  return route;
}

std::string DecodedBody(const std::string& path) {
  const std::vector<uint8_t> body = RecordBody(path);
  return std::string(body.begin(), body.end());
}

class HostileSite : public ExploreTest {
 protected:
  void SetUp() override {
    ExploreTest::SetUp();
    SetEngineServices(&prompts);
    host = "127.0.0.1:" + std::to_string(server.Port());
    const std::string user = "http://user@" + host;
    const std::string withPassword = "http://user:" + std::string(kPassword) + "@" + host;
    server.Route("/index.html",
                 Answer("<HTML><BODY><A NAME=\"top\"></A>"
                        "<A HREF=\"\">self</A><A HREF=\"#top\">top</A>"
                        "<A HREF=\"cut.html\">1</A><A HREF=\"status-only.html\">2</A>"
                        "<A HREF=\"short.html\">3</A><A HREF=\"bare.html\">4</A>"
                        "<A HREF=\"to-file.html\">5</A><A HREF=\"to-gopher.html\">6</A>"
                        "<A HREF=\"loop.html\">7</A><A HREF=\"r0.html\">8</A>"
                        "<A HREF=\"moved.html\">9</A>"
                        "<A HREF=\"" + user + "/user-only.html\">10</A>"
                        "<A HREF=\"" + withPassword + "/with-password.html\">11</A>"
                        "<A HREF=\"name-       based.html\">12</A>"
                        "<A HREF=\"a b.html\">13</A><A HREF=\"a%20b.html\">14</A>"
                        "<A HREF=\"caf\xc3\xa9.html\">15</A><A HREF=\"dir/page.html\">16</A>"
                        "<IMG SRC=\"" + withPassword + "/pic.gif\">"
                        "<FORM ACTION=\"" + withPassword + "/cgi/run.cgi\"></FORM>"
                        "</BODY></HTML>"));
    // Answers cut inside the head or the body.
    server.Route("/cut.html", RawAnswer("HTTP/1.0 200 OK\r\nContent-Ty"));
    server.Route("/status-only.html", RawAnswer("HTTP/1.0 200 OK\r\n"));
    server.Route("/short.html",
                 RawAnswer("HTTP/1.0 200 OK\r\nContent-Length: 100\r\nContent-Type: text/html\r\n"
                           "\r\n<html>cut"));
    // A body without a head.
    TestRoute bare = Answer(kBareBody);
    bare.noHead = true;
    server.Route("/bare.html", bare);
    server.Route("/bare-child.html", Answer("<html>child</html>"));
    // Redirects that are not followed, and one that is.
    server.Route("/to-file.html", Moved(302, "file:///etc/passwd"));
    server.Route("/to-gopher.html", Moved(301, "gopher://127.0.0.1:70/1"));
    server.Route("/loop.html", Moved(302, "/loop.html"));
    for (int i = 0; i <= 30; ++i) {
      server.Route("/r" + std::to_string(i) + ".html",
                   Moved(302, "r" + std::to_string(i + 1) + ".html"));
    }
    server.Route("/moved.html", Moved(302, "sub/target.html"));
    server.Route("/sub/target.html", Answer("<html>target</html>"));
    // A user with and without a password.
    server.Route("/user-only.html", Answer("<html>u</html>"));
    server.Route("/with-password.html", Answer("<html>p</html>"));
    server.Route("/pic.gif", Answer("GIF89a", 200, "image/gif"));
    server.Route("/cgi/run.cgi", Answer("ran"));
    // Blanks and bytes above 0x7F inside references.
    server.Route("/name-based.html", Answer("<html>another file</html>"));
    server.Route("/a%20b.html", Answer("<html>a b</html>"));
    server.Route("/caf%C3%A9.html", Answer("<html>cafe</html>"));
    // Empty references of a page in a folder.
    server.Route("/dir/page.html",
                 Answer("<A HREF=\"\">here</A><A HREF=\"#x\">x</A>"
                        "<BASE HREF=\"" + withPassword + "/dir/\">"));

    map = NewWebMap(server.Url("/index.html"));
    map.site->Explore(1, 0, 0, nullptr, nullptr, nullptr);
    StepToEnd(*map.site);
  }

  std::string Url(const std::string& path) const { return "http://" + host + path; }
  DocumentObject* Object(const std::string& canonical) { return FindObject(*map.site, canonical); }
  int Gets(const std::string& path) const { return CountRequests(server, "GET", path); }
  int Heads(const std::string& path) const { return CountRequests(server, "HEAD", path); }
  void Verify() { map.site->VerifyLinks(Verify::kOffSite | Verify::kOnSite, nullptr, nullptr); }

  static constexpr const char* kBareBody = "<a href=\"bare-child.html\">child</a>";

  PromptRecorder prompts;
  HttpTestServer server;
  std::string host;
  WebMap map;
};

struct Expected {
  int instance;
  uint32_t status;
};

struct StateRow {
  const char* path;  // of the object's own address
  Expected explored;
  Expected verified;
  int gets;   // requests of the object's own address, in all
  int heads;
};

void ExpectState(DocumentObject* object, const Expected& expected, const char* when) {
  SCOPED_TRACE(when);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->bInstance, expected.instance);
  EXPECT_EQ(object->ObjectURL->status, expected.status);
}

// A head cut in the middle, or a body cut short, is a failed load;
// a HEAD of the body cut short has a whole answer.
TEST_F(HostileSite, ACutAnswerIsAFailedLoad) {
  const StateRow rows[] = {
      {"/cut.html", {0, 200}, {0, 200}, 1, 1},
      {"/status-only.html", {0, 200}, {0, 200}, 1, 1},
      {"/short.html", {0, 200}, {1, 200}, 1, 1},
  };
  for (const StateRow& row : rows) ExpectState(Object(Url(row.path)), row.explored, row.path);
  Verify();
  for (const StateRow& row : rows) {
    SCOPED_TRACE(row.path);
    PAGE* page = As<PAGE>(Object(Url(row.path)));
    ExpectState(page, row.verified, "verified");
    EXPECT_EQ(page->bDynamic, 1);  // never analysed: no copy was kept
    EXPECT_EQ(Gets(row.path), row.gets);
    EXPECT_EQ(Heads(row.path), row.heads);
  }
  EXPECT_TRUE(FetchSession::TempFileNames().empty());
}

// An answer without a head is found by the GET, which records the
// bytes that came as its size, and by verification's HEAD too.
TEST_F(HostileSite, AnAnswerWithoutAHeadIsFoundBothWays) {
  PAGE* bare = As<PAGE>(Object(Url("/bare.html")));
  ExpectState(bare, {1, 200}, "explored");
  const uint32_t size = std::string(kBareBody).size();
  EXPECT_EQ(bare->ObjectURL->size, size);
  EXPECT_EQ(bare->PageSize, size);
  EXPECT_EQ(bare->bDynamic, 0);
  EXPECT_NE(Object(Url("/bare-child.html")), nullptr);  // its links were read
  Verify();
  ExpectState(bare, {1, 200}, "verified");
  EXPECT_EQ(bare->ObjectURL->size, size);  // the HEAD learnt no size
  EXPECT_EQ(Gets("/bare.html"), 1);
  EXPECT_EQ(Heads("/bare.html"), 1);
}

// A redirect that is not followed keeps its answer's head
// (type and date) and its Location in the chain, resolved; later fetches
// request the first redirect only when it is an http address, so the status
// always comes from a real request, and a loop is checked again.
TEST_F(HostileSite, RedirectsThatAreNotFollowedAreAskedForAgain) {
  const struct {
    const char* path;
    uint32_t status;
    std::string chainEnd;  // "" none
    int gets;
    int heads;
    const char* headedPath;  // where verification's HEAD went
  } rows[] = {
      {"/to-file.html", 302, "file:/etc/passwd", 1, 1, "/to-file.html"},
      {"/to-gopher.html", 301, "gopher://127.0.0.1:70/1", 1, 1, "/to-gopher.html"},
      {"/loop.html", 302, "", 11, 11, "/loop.html"},
      {"/r0.html", 302, Url("/r11.html"), 1, 0, "/r10.html"},
      {"/moved.html", 200, Url("/sub/target.html"), 1, 0, "/sub/target.html"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    DocumentObject* object = Object(Url(row.path));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->ObjectURL->status, row.status);
    EXPECT_EQ(object->bInstance, row.status == 200 ? 1 : 0);
    EXPECT_STREQ(object->ObjectURL->MimeText(), "text/html");
    // The redirect's own Last-Modified, when it was the answer.
    if (row.status != 200) {
      EXPECT_NE(object->ObjectURL->date, -1);
    }
    const CUrl& end = object->ObjectURL->Effective();
    EXPECT_EQ(&end == object->ObjectURL.get() ? std::string() : std::string(end.CanonicalText()),
              row.chainEnd);
  }
  EXPECT_EQ(Gets("/sub/target.html"), 1);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(Gets("/r" + std::to_string(i) + ".html"), 1) << i;
  EXPECT_EQ(Gets("/r11.html"), 0);

  Verify();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    DocumentObject* object = Object(Url(row.path));
    EXPECT_EQ(object->ObjectURL->status, row.status);
    EXPECT_EQ(object->bInstance, row.status == 200 ? 1 : 0);
    EXPECT_EQ(Gets(row.path), row.gets);
    EXPECT_EQ(Heads(row.path), row.heads);
    EXPECT_GE(Heads(row.headedPath), 1);
  }
  // The first redirect of r0 is r10, which answers and redirects ten times.
  for (int i = 10; i <= 20; ++i) EXPECT_EQ(Heads("/r" + std::to_string(i) + ".html"), 1) << i;
}

// Credentials go out only when the address holds a password; the
// user name stays in the map, the password nowhere.
TEST_F(HostileSite, CredentialsGoOnlyWithAPasswordAndThePasswordIsNeverWritten) {
  const struct {
    const char* path;
    const char* authorization;
  } rows[] = {
      {"/user-only.html", ""},
      {"/with-password.html", "Basic dXNlcjpzM2NyM3RQVw=="},  // user:s3cr3tPW
      {"/pic.gif", "Basic dXNlcjpzM2NyM3RQVw=="},
      {"/cgi/run.cgi", "Basic dXNlcjpzM2NyM3RQVw=="},
  };
  Verify();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    DocumentObject* object = Object("http://user@" + host + row.path);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->bInstance, 1);
    EXPECT_EQ(object->ObjectURL->status, kStatusHttpOk);
    int requests = 0;
    for (const RecordedRequest& request : server.Requests()) {
      if (request.target != row.path) continue;
      ++requests;
      EXPECT_EQ(request.Header("Authorization"), row.authorization) << request.method;
    }
    EXPECT_GE(requests, 2);  // explored and verified
  }

  // What the map keeps of these addresses has the user, never the
  // password: links, the gateway's name, the BASE text, and so every file.
  for (LINK* link : map.site->Links) {
    const std::string real = link->RealURL ? link->RealURL : "";
    EXPECT_EQ(real.find(kPassword), std::string::npos);
  }
  const DocumentObject* gateway = Object("http://user@" + host + "/cgi/run.cgi");
  ASSERT_NE(gateway, nullptr);
  EXPECT_EQ(std::string(gateway->Name), "http://user@" + host + "/cgi/run.cgi");
  const PAGE* dir = As<PAGE>(Object(Url("/dir/page.html")));
  ASSERT_NE(dir, nullptr);
  ASSERT_NE(dir->Base, nullptr);
  EXPECT_EQ(std::string(dir->Base), "http://user@" + host + "/dir/");

  ScratchFolder files("hostile-files");
  const std::string saved = files.Path() + "/saved.vtl";
  const std::string published = files.Path() + "/published.vtl";
  const std::string exported = files.Path() + "/export.txt";
  PrepareForSave(CurrentSaveFilter());
  ASSERT_EQ(map.site->WriteMap(saved.c_str(), 0, nullptr, nullptr), kMapOk);
  PrepareForPublish(CurrentSaveFilter());
  ASSERT_EQ(map.site->WriteMap(published.c_str(), 1, nullptr, nullptr), kMapOk);
  RestoreDefaultSaveFilter();
  ASSERT_EQ(map.site->Export(exported.c_str(), nullptr, nullptr, nullptr), kMapOk);
  const std::string written[] = {FileText(saved), DecodedBody(published), FileText(exported)};
  for (const std::string& bytes : written) {
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(kPassword), std::string::npos);
  }
  EXPECT_NE(written[0].find("http://user@" + host + "/with-password.html"), std::string::npos);
  EXPECT_NE(written[2].find("http://user@" + host + "/with-password.html"), std::string::npos);
  for (const std::string& prompt : prompts.Prompts()) {
    EXPECT_EQ(prompt.find(kPassword), std::string::npos) << prompt;
  }
}

// An empty reference, and one of only a fragment, is the page
// itself: a link within the page, no new object, no request.
TEST_F(HostileSite, AnEmptyReferenceIsThePageItself) {
  const struct {
    const char* path;
    uint32_t withinPage;
  } rows[] = {{"/index.html", 2}, {"/dir/page.html", 2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    PAGE* page = As<PAGE>(Object(Url(row.path)));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Links[kLinksWithinPage].count, row.withinPage);
    for (const lst_Node<LINK>* node : page->Links[kLinksWithinPage]) {
      EXPECT_EQ(node->data->Referenced, page);
    }
  }
  for (const char* path : {"/", "/dir/", "/dir/index.html"}) {
    EXPECT_EQ(Object(Url(path)), nullptr) << path;
    EXPECT_EQ(Gets(path) + Heads(path), 0) << path;
  }
  EXPECT_EQ(Gets("/index.html"), 1);
  Verify();
  EXPECT_EQ(Heads("/index.html"), 1);  // its own links, once
  EXPECT_EQ(Heads("/dir/page.html"), 1);
}

// Blanks and bytes above 0x7F inside a reference are sent as their
// %XX forms, as browsers send them: "a b.html" and "a%20b.html" are one
// object, a name of UTF-8 bytes is found, and a reference whose blanks make
// it broken stays broken instead of naming another file.
TEST_F(HostileSite, InnerBlanksAndOtherBytesAreSentEncoded) {
  const struct {
    const char* path;  // as requested
    StateRow state;
  } rows[] = {
      {"/a%20b.html", {"", {1, 200}, {1, 200}, 1, 1}},
      {"/caf%C3%A9.html", {"", {1, 200}, {1, 200}, 1, 1}},
      {"/name-%20based.html", {"", {0, 404}, {0, 404}, 1, 1}},
  };
  for (const auto& row : rows) ExpectState(Object(Url(row.path)), row.state.explored, row.path);
  Verify();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    ExpectState(Object(Url(row.path)), row.state.verified, "verified");
    EXPECT_EQ(Gets(row.path), row.state.gets);
    EXPECT_EQ(Heads(row.path), row.state.heads);
  }
  const LINK* both = FindLinkBetween(*map.site, map.site->HomePage, Object(Url("/a%20b.html")));
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->NumRefs, 2);
  EXPECT_EQ(Object(Url("/ab.html")), nullptr);
  EXPECT_EQ(Object(Url("/name-based.html")), nullptr);
  EXPECT_EQ(Gets("/name-based.html") + Heads("/name-based.html"), 0);
}

}  // namespace
