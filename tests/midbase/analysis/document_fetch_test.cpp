// Fetching one object: robots rules, answers recorded in the object and its
// URL, local copies under mirrored names, and what ReleaseFetched lets go.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/local_copy.h"
#include "analysis_fixture.h"
#include "fetch/fetch_files.h"
#include "fetch/http_fetch.h"
#include "fetch/worker_pool.h"
#include "fetch_session.h"
#include "http_test_server.h"
#include "robot/robot_rules.h"
#include "scratch_folder.h"
#include "tunings.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own server, scratch folder and session. UseMap has to come before Page,
// Object or ObeyRobots, because all three work on map.site.
class ObjectFetch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Running());
    // The port is part of the host, so a second test server on the same machine counts as another
    // host.
    host = "127.0.0.1:" + std::to_string(server.Port());
    ASSERT_FALSE(scratch.empty());
    // Only a name so far: the folder is not made here, and the tests that keep copies expect the
    // fetch to make it.
    mirror = (scratch / "mirror").string();
    Serve("/index.html", "<html>home</html>");
  }

  // Serving a path a second time replaces its answer, which the test of kept copies uses to fetch
  // a changed document.
  void Serve(const std::string& path, const std::string& body,
             const std::string& type = "text/html") {
    TestRoute route;
    route.body = body;
    route.contentType = type;
    server.Route(path, route);
  }
  std::string Url(const std::string& path) const { return "http://" + host + path; }

  void UseMap(uint8_t keepCopies) {
    map = MakeWebMap(host, "index.html", keepCopies, keepCopies ? mirror.c_str() : nullptr);
  }
  // A page of the map under the home page, not analysed yet.
  PAGE* Page(const std::string& address) {
    return PAGE::Create(*map.site, NewObject(kKindPage, map.home, 2).Noted(""), nullptr,
                        address.c_str());
  }
  template <class T>
  T* Object(const std::string& address, uint32_t kind) {
    // AddReference takes the raw URL from release(), so this function no longer owns it after the
    // call. The parse is checked first, while the pointer is still held here.
    auto url = std::make_unique<CObjectUrl>(map.site->UrlTable.get());
    EXPECT_EQ(url->Parse(address.c_str(), map.site->ObjectURL.get(), nullptr), url.get());
    PageReference reference(kind);
    reference.text = reference.name = "";
    reference.address = address.c_str();
    return As<T>(map.home->AddReference(url.release(), reference));
  }
  // The route must be in place before Load, which reads the rules of this host. Load has to return
  // 0 before the rules are toggled.
  void ObeyRobots(const std::string& body) {
    TestRoute robots;
    robots.body = body;
    robots.contentType = "text/plain";
    server.Route("/robots.txt", robots);
    map.site->RobotRules = std::make_unique<CRobotRules>();
    ASSERT_EQ(map.site->RobotRules->Load(("http://" + host).c_str(), *map.site), 0);
    map.site->RobotRules->Toggle();
  }
  // The whole target is compared, so a request for a longer path with the same beginning adds
  // nothing.
  size_t RequestsFor(const std::string& path) const {
    size_t count = 0;
    for (const RecordedRequest& request : server.Requests()) count += request.target == path;
    return count;
  }

  // Members are destroyed in reverse order: the map goes first, while the scratch folder, server
  // and session still exist.
  FetchSession session;
  HttpTestServer server;
  std::string host;
  ScratchFolder scratchFolder{"object-fetch"};
  // Initialised from scratchFolder, so it must stay declared after it.
  const fs::path scratch = scratchFolder.Path();
  std::string mirror;
  TestMapOwner map;
};

TEST_F(ObjectFetch, APageRefusedByRobotsRulesIsNotRequested) {
  UseMap(0);
  ObeyRobots("User-agent: *\nDisallow: /private/\n");
  Serve("/private/p.html", "<a href=\"x.html\">x</a>");
  PAGE* page = Page(Url("/private/p.html"));
  // The refusal ends the analysis before a request is sent. The page still counts as existing,
  // with bInstance 1, unlike a page answered with "not found", whose bInstance becomes 0.
  EXPECT_EQ(page->Analyse(true, false), kAnalyseFetchFailed);
  EXPECT_EQ(page->ObjectURL->status, kStatusRobotsRefused);
  EXPECT_EQ(page->bInstance, 1);
  EXPECT_EQ(page->bExcluded, 1);
  EXPECT_EQ(page->bDynamic, 1);
  EXPECT_EQ(RequestsFor("/private/p.html"), 0u);

  ASSERT_EQ(page->Analyse(false, true), kAnalysed);  // skipping the rules
  EXPECT_EQ(page->ObjectURL->status, kStatusHttpOk);
  EXPECT_EQ(page->bExcluded, 1);  // only a checked fetch clears it
  EXPECT_EQ(RequestsFor("/private/p.html"), 1u);
}

TEST_F(ObjectFetch, RulesApplyToTheAddressThatIsRequested) {
  UseMap(0);
  ObeyRobots("User-agent: *\nDisallow: /moved/\n");
  Serve("/moved/new.html", "<html>new</html>");
  Serve("/fine.html", "<html>fine</html>");

  PAGE* toRefused = Page(Url("/old.html"));
  // Plants a redirect as if an earlier visit had recorded it. The page's own path is allowed by
  // the rules but its target lies under /moved/, so the refusal can only come from the target.
  toRefused->ObjectURL->AddRedirect(Url("/moved/new.html").c_str());
  EXPECT_FALSE(toRefused->Fetch(*map.site, false, false));
  EXPECT_EQ(toRefused->ObjectURL->status, kStatusRobotsRefused);

  PAGE* fromRefused = Page(Url("/moved/old.html"));
  // The reverse case: the page's own path is disallowed and the redirect's target is allowed, so
  // the fetch must go through.
  fromRefused->ObjectURL->AddRedirect(Url("/fine.html").c_str());
  ASSERT_TRUE(fromRefused->Fetch(*map.site, true, false));  // requested at its first redirect
  EXPECT_EQ(RequestsFor("/fine.html"), 1u);
  EXPECT_EQ(RequestsFor("/moved/old.html") + RequestsFor("/moved/new.html"), 0u);
}

TEST_F(ObjectFetch, AnotherSitesPathIsNotRefusedByThisSitesRules) {
  HttpTestServer other;
  TestRoute page;
  page.body = "<html>other</html>";
  other.Route("/private/page.html", page);
  UseMap(0);
  ObeyRobots("User-agent: *\nDisallow: /private/\n");
  // The path matches the Disallow prefix, so only the different port can let this fetch pass.
  PAGE* offSite = Page("http://127.0.0.1:" + std::to_string(other.Port()) + "/private/page.html");
  ASSERT_TRUE(offSite->Fetch(*map.site, true, false));
  EXPECT_EQ(offSite->ObjectURL->status, kStatusHttpOk);
  // One request in all: the other host was not asked for a robots.txt either.
  EXPECT_EQ(other.Requests().size(), 1u);
}

TEST_F(ObjectFetch, TheAnswerIsRecordedInTheUrlAndTheServerRecord) {
  UseMap(0);
  TestRoute moved;
  moved.redirectTo = Url("/new.html");
  server.Route("/old.html", moved);
  TestRoute page;
  page.body = "<html>moved here</html>";
  page.contentType = "text/x-test";
  page.headers = {{"Last-Modified", "Sat, 05 Nov 1994 08:49:37 GMT"}, {"MIME-Version", "1.0"}};
  server.Route("/new.html", page);
  // Both texts are given old values first, because a fetch refreshes only a text that is already
  // set; OnlyTheMapsOwnHostRefreshesTheServerTexts shows the null case.
  map.server->MimeVersion = map.server->Pool.Intern("0.9");
  map.server->ServerSoftware = map.server->Pool.Intern("old server");

  GATEWAY* target = Object<GATEWAY>(Url("/old.html"), kKindGateway);
  ASSERT_TRUE(target->Fetch(*map.site, true, false));
  CObjectUrl& url = *target->ObjectURL;
  EXPECT_EQ(url.status, kStatusHttpOk);
  // The size is recorded even though no body is stored.
  EXPECT_EQ(url.size, page.body.size());
  EXPECT_STREQ(url.MimeText(), "text/x-test");
  EXPECT_NE(url.date, -1);
  ASSERT_NE(url.Next(), nullptr);
  EXPECT_STREQ(url.Next()->CanonicalText(), Url("/new.html").c_str());
  EXPECT_STREQ(map.server->MimeVersion, "1.0");
  EXPECT_STREQ(map.server->ServerSoftware, "OrvaleTestServer/1.0");
  EXPECT_EQ(target->bInstance, 1);
  EXPECT_TRUE(FetchSession::TempFileNames().empty());  // a HEAD leaves no file

  // The first fetch asked for /old.html and then /new.html. This one starts at the recorded
  // redirect, so /old.html stays at 1 request and /new.html reaches 2.
  ASSERT_TRUE(target->Fetch(*map.site, true, false));  // now at its first redirect
  EXPECT_EQ(RequestsFor("/old.html"), 1u);
  EXPECT_EQ(RequestsFor("/new.html"), 2u);
}

// The redirect that an object records is the address that answered, so a
// later visit asks for it at once: a Location may be relative to the address
// that sent it, redirects may follow one another, and the header record
// keeps only 255 characters of a Location.
TEST_F(ObjectFetch, ARedirectIsRecordedAsTheAddressThatAnswered) {
  // 1 + 300 + 5 = 306 characters even without the host, so this Location cannot fit in the 255
  // that the header record keeps.
  const std::string longName = "/" + std::string(300, 'n') + ".html";
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> moves;  // path, Location
    std::string answered;                                    // path
  } cases[] = {
      {"relative Location", {{"/dir/old.html", "new.html"}}, "/dir/new.html"},
      {"two redirects", {{"/x/old.html", "/y/b.html"}, {"/y/b.html", "c.html"}}, "/y/c.html"},
      {"long absolute Location", {{"/long.html", Url(longName)}}, longName},
  };
  UseMap(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // In the second case /x/old.html leads to /y/b.html, whose "c.html" is relative to /y/, so
    // /y/c.html answers. Resolving it against the first address would give /x/c.html, which has no
    // route.
    for (const auto& [path, location] : c.moves) {
      TestRoute moved;
      moved.redirectTo = location;
      server.Route(path, moved);
    }
    Serve(c.answered, "<html>moved here</html>");
    PAGE* page = Page(Url(c.moves.front().first));
    for (int visit = 1; visit <= 2; ++visit) {
      ASSERT_TRUE(page->Fetch(*map.site, false, false)) << visit;
      // Lets the copy go between visits, so the second visit has to fetch again and shows which
      // address it asks for.
      page->ReleaseFetched();
      EXPECT_EQ(page->ObjectURL->status, kStatusHttpOk);
      EXPECT_STREQ(page->ObjectURL->Effective().CanonicalText(), Url(c.answered).c_str());
    }
    // Two visits, but the starting address is requested only by the first; the address that
    // answered is requested by both.
    EXPECT_EQ(RequestsFor(c.moves.front().first), 1u);
    EXPECT_EQ(RequestsFor(c.answered), 2u);
  }
}

TEST_F(ObjectFetch, OnlyTheMapsOwnHostRefreshesTheServerTexts) {
  HttpTestServer other;
  TestRoute page;
  page.body = "x";
  page.headers = {{"MIME-Version", "2.0"}};
  other.Route("/x.html", page);
  UseMap(0);
  map.server->MimeVersion = map.server->Pool.Intern("1.0");
  // Fetched before the map's own page, so that the unchanged texts below can only be due to the
  // other host.
  PAGE* offSite = Page("http://127.0.0.1:" + std::to_string(other.Port()) + "/x.html");
  ASSERT_TRUE(offSite->Fetch(*map.site, true, false));
  EXPECT_STREQ(map.server->MimeVersion, "1.0");
  EXPECT_EQ(map.server->ServerSoftware, nullptr);  // nothing fills an empty text

  PAGE* own = Page(Url("/index.html"));
  ASSERT_TRUE(own->Fetch(*map.site, true, false));
  // A missing header empties a text that was set, from "1.0" to "", while the null ServerSoftware
  // beside it stays null.
  EXPECT_STREQ(map.server->MimeVersion, "");  // the answer had none
  EXPECT_EQ(map.server->ServerSoftware, nullptr);
}

TEST_F(ObjectFetch, FailuresCancelsAndTimeOuts) {
  UseMap(0);
  PAGE* missing = Page(Url("/missing.html"));
  // An answer of "not found" is a definite result: the object is marked as not existing and no
  // local path is left.
  EXPECT_FALSE(missing->Fetch(*map.site, false, false));
  EXPECT_EQ(missing->bInstance, 0);
  EXPECT_EQ(missing->ObjectURL->status, kStatusHttpNotFound);
  EXPECT_EQ(missing->LocalPath, nullptr);

  TestRoute slow;
  slow.body = "late";
  slow.delayMs = 5000;
  server.Route("/slow.html", slow);

  PumpDescriptor cancel;  // the user's busy state, cancelled
  // Clearing continueFlag ends the wait the first time the pump runs, long before the 5000 ms
  // answer is due.
  cancel.pump = [](PumpDescriptor* d) {
    d->continueFlag = 0;
    return 0;
  };
  SetFetchWaitHook(&cancel);
  PAGE* cancelled = Page(Url("/slow.html"));
  EXPECT_FALSE(cancelled->Fetch(*map.site, false, false));
  // A cancel says nothing about the object, so it still counts as existing. The status is the same
  // as after a time-out below; bInstance is what tells the two apart.
  EXPECT_EQ(cancelled->bInstance, 1);
  EXPECT_EQ(cancelled->ObjectURL->status, kStatusNoAnswer);
  EXPECT_EQ(FetchWaitHook(), &cancel);  // the caller's busy state stays in force
  // The hook points at a local variable and would also cancel the next fetch, so it is taken out
  // before the time-out case.
  SetFetchWaitHook(nullptr);

  session.Restart(GiveUpAfterSlices(1));
  // The query sets this address apart from that of the page cancelled above.
  PAGE* timedOut = Page(Url("/slow.html?again"));
  EXPECT_FALSE(timedOut->Fetch(*map.site, false, false));
  EXPECT_EQ(timedOut->bInstance, 0);  // no answer came: not found
  EXPECT_EQ(timedOut->ObjectURL->status, kStatusNoAnswer);
  EXPECT_EQ(FetchWaitHook(), nullptr);
}

TEST_F(ObjectFetch, TheProgramsBusyStateServesTheWait) {
  UseMap(0);
  TestRoute slow;
  slow.body = "late";
  slow.delayMs = 5000;
  server.Route("/slow.html", slow);

  // A program whose busy state installs its own pump, which cancels at once;
  // the fetch must wait under it and end when it is gone.
  struct CancellingBusyState : EngineBusyState {
    // Owned by the busy state because the hook keeps a pointer to it. The destructor's body clears
    // the hook before this member is destroyed.
    PumpDescriptor descriptor;
    explicit CancellingBusyState(int* started) {
      ++*started;
      descriptor.pump = [](PumpDescriptor* d) {
        d->continueFlag = 0;
        return 0;
      };
      SetFetchWaitHook(&descriptor);
    }
    ~CancellingBusyState() override { SetFetchWaitHook(nullptr); }
  };
  struct Program : PromptRecorder {
    int started = 0;
    std::unique_ptr<EngineBusyState> StartBusyState() override {
      return std::make_unique<CancellingBusyState>(&started);
    }
  } program;
  // The services are held by pointer and `program` is local, so the session's own are put back
  // right after the fetch, before any check that could leave the test.
  SetEngineServices(&program);
  PAGE* page = Page(Url("/slow.html"));
  EXPECT_FALSE(page->Fetch(*map.site, false, false));
  SetEngineServices(&session.services);
  // One busy state covers the whole fetch, and the null hook below shows that it was destroyed
  // when the fetch ended.
  EXPECT_EQ(program.started, 1);
  EXPECT_EQ(page->bInstance, 1);  // cancelled, not missing
  EXPECT_EQ(FetchWaitHook(), nullptr);
  ASSERT_FALSE(program.Prompts().empty());
  EXPECT_EQ(program.Prompts().back(), "Looking up " + Url("/slow.html") + "... CANCELED!");
}

TEST_F(ObjectFetch, ABodyOverTheCapFindsAnImageWithoutACopy) {
  UseMap(0);
  Serve("/big.gif", std::string(5000, 'i'), "image/gif");
  Serve("/big.html", std::string(5000, 'p'));
  // Both bodies are 5000 bytes against a cap of 1000. For an image it is enough to know that it
  // exists, so the fetch succeeds without a file; a page is of no use without its text, so it
  // fails.
  session.Restart(BodyCapOf(1000));
  IMAGE* image = Object<IMAGE>(Url("/big.gif"), kKindImage);
  EXPECT_TRUE(image->Fetch(*map.site, false, false));
  EXPECT_EQ(image->bInstance, 1);
  EXPECT_EQ(image->LocalPath, nullptr);
  EXPECT_EQ(image->FetchNumber, -1);
  PAGE* page = Page(Url("/big.html"));
  EXPECT_FALSE(page->Fetch(*map.site, false, false));
  EXPECT_EQ(page->bInstance, 0);
  EXPECT_TRUE(FetchSession::TempFileNames().empty());
}

TEST_F(ObjectFetch, ATempCopyTakesTheExtensionOfItsKindAndGoesWhenReleased) {
  UseMap(0);
  struct Row {
    const char* path;
    bool dosNames;
    const char* extension;
  } rows[] = {{"/clip.mpeg", false, ".MPEG"}, {"/short.mpeg", true, ".MPE"}};
  for (const Row& row : rows) {
    Serve(row.path, "video", "video/mpeg");
    // Both paths end in .mpeg; with DOS names on, the extension is cut to three letters, ".MPE".
    map.site->bDosNames = row.dosNames ? 1 : 0;
    MEDIA* media = Object<MEDIA>(Url(row.path), kKindMedia);
    ASSERT_TRUE(media->Fetch(*map.site, false, false));
    ASSERT_NE(media->LocalPath, nullptr);
    // Copied because ReleaseFetched sets LocalPath to null, and the path is needed afterwards to
    // see that the file is gone.
    const std::string path = media->LocalPath;
    // The name holds the fetch number, so this is checked before the release resets the number to
    // -1.
    EXPECT_EQ(fs::path(path).filename().string(),
              "Z" + std::to_string(media->FetchNumber) + row.extension);
    EXPECT_EQ(FileText(path), "video");
    EXPECT_EQ(media->bLocal, 0);
    media->ReleaseFetched();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(media->LocalPath, nullptr);
    EXPECT_EQ(media->FetchNumber, -1);
  }
  EXPECT_TRUE(FetchSession::TempFileNames().empty());
}

// A folder address gets the file name index.HTM. With DOS names, names are cut to eight characters
// and extensions to three: longfoldername/longfilename.html becomes longfold/longfile.htm.
TEST_F(ObjectFetch, KeptCopiesLieInAMirrorOfTheSite) {
  UseMap(1);
  Serve("/docs/guide.html", "guide");
  Serve("/docs/", "folder page");
  Serve("/longfoldername/longfilename.html", "long");
  struct Row {
    const char* path;
    bool dosNames;
    const char* mirrored;  // below the root path
  } rows[] = {
      {"/docs/guide.html", false, "docs/guide.html"},
      {"/docs/", false, "docs/index.HTM"},
      {"/longfoldername/longfilename.html", true, "longfold/longfile.htm"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    map.site->bDosNames = row.dosNames ? 1 : 0;
    PAGE* page = Page(Url(row.path));
    ASSERT_EQ(page->Analyse(false, false), kAnalysed);
    EXPECT_EQ(page->bLocal, 1);
    // No temp number is left once the file has moved into the mirror, so a release finds nothing
    // to delete.
    EXPECT_EQ(page->FetchNumber, -1);
    EXPECT_EQ(page->ObjectURL->status, kStatusLocalPresent);
    ASSERT_NE(page->LocalPath, nullptr);
    EXPECT_EQ(std::string(page->LocalPath), mirror + "/" + row.mirrored);
    EXPECT_TRUE(fs::is_regular_file(page->LocalPath));  // kept after the analysis
  }
  EXPECT_TRUE(FetchSession::TempFileNames().empty());

  // A later fetch replaces the copy under the same name.
  map.site->bDosNames = 0;
  Serve("/docs/guide.html", "guide, second edition");
  // Finds the page made in the first row of the loop, so the same object is fetched twice.
  PAGE* again = As<PAGE>(FindObject(*map.site, Url("/docs/guide.html")));
  ASSERT_TRUE(again->Fetch(*map.site, false, false));
  EXPECT_EQ(FileText(mirror + "/docs/guide.html"), "guide, second edition");
  again->ReleaseFetched();
  EXPECT_TRUE(fs::exists(mirror + "/docs/guide.html"));
}

TEST_F(ObjectFetch, AnotherHostsPageIsATempCopyEvenWhenCopiesAreKept) {
  HttpTestServer other;
  TestRoute page;
  page.body = "<html>elsewhere</html>";
  other.Route("/e.html", page);
  UseMap(1);
  PAGE* offSite = Page("http://127.0.0.1:" + std::to_string(other.Port()) + "/e.html");
  ASSERT_TRUE(offSite->Fetch(*map.site, false, false));
  // bLocal 0 marks a temp copy, which ReleaseFetched deletes; a copy in the mirror has bLocal 1
  // and stays.
  EXPECT_EQ(offSite->bLocal, 0);
  const std::string path = offSite->LocalPath;
  EXPECT_EQ(fs::path(path).extension(), ".HTM");
  EXPECT_FALSE(fs::exists(mirror + "/e.html"));
  offSite->ReleaseFetched();
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(ObjectFetch, HostileMirrorNamesStayUnderTheRoot) {
  UseMap(1);
  // "/segment" has 8 characters, so the loop stops after 500 rounds at 4000, and the extension
  // makes it 4005.
  std::string longPath;
  while (longPath.size() < 4000) longPath += "/segment";
  longPath += ".html";
  for (const std::string& address :
       {std::string("/.."), std::string("/a/..?x"), std::string("/..."), longPath}) {
    SCOPED_TRACE(address.substr(0, 40));
    PAGE* page = Page(Url(address));
    const std::string canonical = page->ObjectURL->CanonicalText();
    // The URL may be changed when it is parsed, so the route is taken from the canonical text,
    // without scheme and host, and not from the address above.
    const std::string requested = canonical.substr(("http://" + host).size());
    const std::string query =
        page->ObjectURL->Query() ? std::string("?") + page->ObjectURL->Query() : "";
    // Served with and without the query, so the document is found under either form.
    Serve(requested + query, "hostile");
    Serve(requested, "hostile");
    ASSERT_TRUE(page->Fetch(*map.site, false, false));
    ASSERT_NE(page->LocalPath, nullptr);
    const std::string path = page->LocalPath;
    // A name that cannot be mirrored may leave the document as a temp copy, which lies outside the
    // root; the text is checked in both cases.
    if (page->bLocal) {
      // rfind from position 0 tests for a prefix. The slash keeps a neighbour such as "mirror2"
      // from passing.
      EXPECT_EQ(path.rfind(mirror + "/", 0), 0u) << path;
      // The plain prefix test would accept "mirror/../x"; resolving the dots first shows where the
      // file really lies.
      EXPECT_EQ(
          fs::weakly_canonical(path).string().rfind(fs::weakly_canonical(mirror).string() + "/", 0),
          0u);
    }
    EXPECT_EQ(FileText(path), "hostile");
    page->ReleaseFetched();
    // Nothing was written beside the root.
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(scratch))
      beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"mirror"});
  }
}

TEST_F(ObjectFetch, AFailedMoveKeepsTheDocument) {
  UseMap(1);
  Serve("/kept.html", "<html><title>Kept</title></html>");
  // The move into the mirror fails after the document has arrived, so the analysis has to go on
  // with the temp copy.
  session.Restart(WithMoveFault(MoveFault::kCopyFails));
  PAGE* page = Page(Url("/kept.html"));
  ASSERT_EQ(page->Analyse(false, false), kAnalysed);
  EXPECT_STREQ(page->Title, "Kept");  // read from the temp copy
  EXPECT_EQ(page->bLocal, 0);
  EXPECT_EQ(page->bInstance, 1);
  EXPECT_FALSE(fs::exists(mirror + "/kept.html"));
  EXPECT_TRUE(FetchSession::TempFileNames().empty());  // released after the analysis

  // Here the move has to cross file systems but can be completed, so the page ends as a kept copy
  // and no temp file stays behind.
  session.Restart(WithMoveFault(MoveFault::kAcrossFileSystems));
  PAGE* copied = Page(Url("/index.html"));
  ASSERT_TRUE(copied->Fetch(*map.site, false, false));
  EXPECT_EQ(copied->bLocal, 1);
  EXPECT_EQ(FileText(mirror + "/index.html"), "<html>home</html>");
  EXPECT_TRUE(FetchSession::TempFileNames().empty());
}

TEST_F(ObjectFetch, AFetchedPageThatCannotBeReadIsStillReleased) {
  UseMap(0);
  // Services that take the delivered file away as soon as the fetch reports.
  struct Vanishing : PromptRecorder {
    // Acts only on a prompt that ends in "ACCESSED!". The length is compared first because the
    // subtraction is unsigned: a prompt of 5 characters minus 9 would wrap to a huge position.
    void SetStatusPrompt(const char* text) override {
      const std::string prompt = text;
      const std::string accessed = "ACCESSED!";
      if (prompt.size() < accessed.size() ||
          prompt.compare(prompt.size() - accessed.size(), accessed.size(), accessed) != 0) {
        return;
      }
      std::string folder;
      GetCacheFolder(folder);
      for (const std::string& name : FetchSession::TempFileNames()) fs::remove(fs::path(folder) / name);
    }
  } vanishing;
  SetEngineServices(&vanishing);
  PAGE* page = Page(Url("/index.html"));
  // The fetch itself succeeds, and only opening the file fails. The null path and the number -1
  // below show that the release also runs on this way out.
  EXPECT_EQ(page->Analyse(false, false), kAnalyseCannotOpen);
  SetEngineServices(&session.services);
  EXPECT_EQ(page->bInstance, 0);
  EXPECT_EQ(page->bDynamic, 0);
  EXPECT_EQ(page->LocalPath, nullptr);
  EXPECT_EQ(page->FetchNumber, -1);
}

// Instances that share a cache folder share its temp names: once a fetched
// file has left its temp name, what stands there is not this fetch's to
// delete.
TEST_F(ObjectFetch, AFileAtTheTempNameAfterTheMoveIsKept) {
  std::string cache;
  ASSERT_EQ(GetCacheFolder(cache), 0);

  // A temp copy renamed to take its extension; another process then makes
  // a file under the temp name.
  UseMap(0);
  PAGE* page = Page(Url("/index.html"));
  ASSERT_TRUE(page->Fetch(*map.site, false, false));
  ASSERT_EQ(page->bLocal, 0);
  const std::string copy = page->LocalPath;
  // Worked out while the page still has its fetch number; after the release it is -1.
  const std::string tempName = TempFilePath(page->FetchNumber);
  // The two must differ, or the file written next would overwrite the page's own copy.
  ASSERT_NE(copy, tempName);
  WriteFileText(tempName, "someone else's");
  page->ReleaseFetched();
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(FileText(tempName), "someone else's");
  fs::remove(tempName);

  // A mirror in the cache folder itself: the kept copy of "/Z<number>" is
  // the file that stands at the temp name after the move.
  constexpr int32_t kNumber = 700001;
  // Drops a trailing slash so that `kept` has exactly one before the name and can be compared with
  // LocalPath as text.
  const std::string root = cache.back() == '/' ? cache.substr(0, cache.size() - 1) : cache;
  const std::string kept = root + "/Z" + std::to_string(kNumber);
  // Replaces the first map, so `page` must not be used from here on.
  map = MakeWebMap(host, "index.html", 1, root.c_str());
  Serve("/Z" + std::to_string(kNumber), "kept");
  // Makes the fetch use 700001 for its temp file, so temp name and mirror name are the same path.
  // No other fetch may come in between, as it would take the number.
  SeedTempCounter(kNumber);
  PAGE* mirrored = Page(Url("/Z" + std::to_string(kNumber)));
  ASSERT_TRUE(mirrored->Fetch(*map.site, false, false));
  EXPECT_EQ(mirrored->bLocal, 1);
  EXPECT_EQ(mirrored->FetchNumber, -1);
  ASSERT_NE(mirrored->LocalPath, nullptr);
  EXPECT_EQ(std::string(mirrored->LocalPath), kept);
  EXPECT_EQ(FileText(kept), "kept");
  mirrored->ReleaseFetched();
  // A release that went by the temp name alone would delete the kept copy here.
  EXPECT_TRUE(fs::exists(kept));
  fs::remove(kept);
}

TEST_F(ObjectFetch, ReleaseDeletesOnlyTempCopies) {
  UseMap(0);
  const std::string userFile = (scratch / "notes.html").string();
  WriteFileText(userFile, "mine");
  PAGE* page = Page(Url("/index.html"));
  // No fetch has set this path, so the release must forget it without deleting the user's file.
  // The text is interned in the site's pool, which owns it.
  page->LocalPath = map.site->Pool.Intern(userFile.c_str());  // as a document may give it
  page->ReleaseFetched();
  EXPECT_EQ(page->LocalPath, nullptr);
  EXPECT_TRUE(fs::exists(userFile));
}

}  // namespace
