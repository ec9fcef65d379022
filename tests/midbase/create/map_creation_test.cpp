// Making new maps: of a web site from a start address (through a proxy that
// the test server plays, so that any host name reaches it), from the map
// the server publishes, and of a local file tree.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "document/map_document.h"
#include "document/save_filter.h"
#include "fetch/fetch_files.h"
#include "fetch_session.h"
#include "http_test_server.h"
#include "model/site.h"
#include "platform/profile_file.h"
#include "scratch_folder.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

constexpr char kAnalysisNote[] = "Initial Ambrelle Analysis - ";

// A new map and the server record that its caller owns.
struct NewMap {
  std::unique_ptr<SERVER> server;
  std::unique_ptr<SITE> site;
};

NewMap WebMap(const char* startUrl, const char* homeFile = nullptr, bool tryPublished = false,
              uint8_t keepCopies = 0, const char* rootPath = nullptr, uint8_t ignoreRobots = 0) {
  NewMap map;
  map.site = std::make_unique<SITE>(WebSiteStart(startUrl)
                                        .HomeFile(homeFile)
                                        .KeepCopies(keepCopies)
                                        .RootPath(rootPath)
                                        .IgnoreRobots(ignoreRobots)
                                        .TryPublishedMap(tryPublished ? 1 : 0));
  map.server.reset(map.site->Server);
  return map;
}

std::string Canonical(const CUrl* url) {
  return url && url->CanonicalText() ? url->CanonicalText() : "(none)";
}
std::string Text(const char* text) { return text ? text : "(none)"; }

class MapCreation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(proxy.Running());
    const char* windows = ::getenv("SYSTEMROOT");
    ASSERT_NE(windows, nullptr);
    ASSERT_TRUE(WriteProfileString(std::string(windows) + "/tsqproxy.ini", "PROXY", "ProxyName",
                                   proxy.Url("")));
    ASSERT_FALSE(scratch.empty());
  }

  void Serve(const std::string& path, const std::string& body,
             const std::string& type = "text/html") {
    TestRoute route;
    route.body = body;
    route.contentType = type;
    proxy.Route(path, route);
  }
  std::vector<std::string> Requested() const {
    std::vector<std::string> targets;
    for (const RecordedRequest& request : proxy.Requests()) targets.push_back(request.target);
    return targets;
  }
  // The bytes of `map` as its server would publish it (compressed, through
  // the publish filter), or, as a server could publish it too, as an
  // ordinary save with every object and the private fields.
  std::string Published(SITE& map, bool ordinarySave = false) {
    const std::string path = (scratch / "published.vtl").string();
    if (ordinarySave) {
      PrepareForSave(CurrentSaveFilter());
    } else {
      PrepareForPublish(CurrentSaveFilter());
    }
    EXPECT_EQ(map.WriteMap(path.c_str(), 1, nullptr, nullptr), kMapOk);
    RestoreDefaultSaveFilter();
    return FileText(path);
  }
  // A map of the site as its server would publish it.
  std::string PublishedMapOf(const char* startUrl) {
    NewMap source = WebMap(startUrl);
    return Published(*source.site);
  }

  FetchSession session;
  HttpTestServer proxy;
  ScratchFolder scratchFolder{"map-creation"};
  const fs::path scratch = scratchFolder.Path();
};

TEST_F(MapCreation, StartAddressesGiveServerSiteHomeAndPublishedMapAddresses) {
  const struct {
    const char* start;
    const char* homeFile;
    const char* domain;
    const char* serverRoot;
    const char* file;
    const char* siteUrl;
    const char* homeUrl;
  } cases[] = {
      {"http://www.example.com", nullptr, "www.example.com", nullptr, nullptr,
       "http://www.example.com/", "http://www.example.com/"},
      {"http://www.example.com/", nullptr, "www.example.com", "", nullptr,
       "http://www.example.com/", "http://www.example.com/"},
      {"http://www.example.com/docs/", nullptr, "www.example.com", "/docs", nullptr,
       "http://www.example.com/docs/", "http://www.example.com/docs/"},
      {"http://www.example.com/docs/index.html", nullptr, "www.example.com", "/docs",
       "index.html", "http://www.example.com/docs/", "http://www.example.com/docs/index.html"},
      {"http://www.example.com/docs/", "start.htm", "www.example.com", "/docs", "start.htm",
       "http://www.example.com/docs/", "http://www.example.com/docs/start.htm"},
      // A folder name with a dot and a last segment without one: all folder.
      {"http://www.example.com/lib.old/readme", nullptr, "www.example.com", "/lib.old/readme",
       nullptr, "http://www.example.com/lib.old/readme/",
       "http://www.example.com/lib.old/readme/"},
      {"http://www.example.com/v1.2/", nullptr, "www.example.com", "/v1.2", nullptr,
       "http://www.example.com/v1.2/", "http://www.example.com/v1.2/"},
      {"http://www.example.com:8080/docs/index.html", nullptr, "www.example.com:8080", "/docs",
       "index.html", "http://www.example.com:8080/docs/",
       "http://www.example.com:8080/docs/index.html"},
      {"http://www.example.com\\docs\\index.html", nullptr, "www.example.com", "/docs",
       "index.html", "http://www.example.com/docs/", "http://www.example.com/docs/index.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    const size_t before = proxy.Requests().size();
    NewMap map = WebMap(c.start, c.homeFile, true);
    ASSERT_NE(map.server, nullptr);
    const SERVER& server = *map.server;
    EXPECT_EQ(server.ObjectType, kKindServer);
    EXPECT_EQ(Text(server.Name), c.domain);
    EXPECT_EQ(Text(server.ServerDomain), c.domain);
    EXPECT_EQ(Text(server.ServerRoot), Text(c.serverRoot));
    EXPECT_EQ(Text(server.HomeFile), Text(c.file));
    EXPECT_EQ(server.bLocal, 0);
    EXPECT_EQ(Canonical(map.site->ObjectURL.get()), c.siteUrl);
    ASSERT_NE(map.site->HomePage, nullptr);
    EXPECT_EQ(Canonical(map.site->HomePage->ObjectURL.get()), c.homeUrl);
    // The published map is looked for first, then the home page is fetched.
    const std::vector<std::string> requests = Requested();
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests[before], std::string(c.siteUrl) + "default.vtl");
    EXPECT_EQ(requests[before + 1], c.homeUrl);
  }
}

TEST_F(MapCreation, AWebMapHoldsItsHomePageAndWhatItsAnalysisFound) {
  Serve("/docs/index.html", "<html><title>Docs</title><a href=\"guide.html\">Guide</a>"
                            "<img src=\"logo.gif\"></html>");
  NewMap map = WebMap("http://www.example.com/docs/index.html", nullptr, false, 0, "C:\\copies\\");
  SITE& site = *map.site;
  EXPECT_EQ(CurrentSite(), &site);
  EXPECT_EQ(site.ObjectType, kKindSite);
  EXPECT_EQ(site.bLocal, 0);
  EXPECT_EQ(site.bKeepCopies, 0);
  EXPECT_EQ(Text(site.RootPath), "C:/copies");
  EXPECT_EQ(Text(site.Name), "index.html");
  EXPECT_EQ(Text(site.PublicNotes), "http://www.example.com/docs/index.html");
  EXPECT_EQ(site.SiteRoot, nullptr);
  EXPECT_EQ(site.bModified, 1);
  EXPECT_EQ(site.bPublished, 0);
  EXPECT_EQ(site.bObeyRobots, 1);
  EXPECT_EQ(site.RobotRules, nullptr);  // made by the first exploration
  const PAGE& home = *site.HomePage;
  EXPECT_EQ(home.ParentPage, nullptr);
  EXPECT_EQ(home.Level, 1);
  EXPECT_EQ(home.ObjectType, kKindPage);
  EXPECT_EQ(Text(home.Name), "Docs");  // made without a name, named by its title
  EXPECT_EQ(Text(home.PublicNotes), "Home Page");
  EXPECT_EQ(Text(home.HyperLink), "Home Page");
  EXPECT_EQ(home.bLocal, 0);
  EXPECT_EQ(home.bFrame, 0);
  EXPECT_EQ(home.bInstance, 1);
  EXPECT_EQ(home.bDynamic, 0);
  EXPECT_EQ(Text(home.Title), "Docs");
  const std::string note = Text(home.PrivateNotes);
  EXPECT_EQ(note.substr(0, sizeof kAnalysisNote - 1), kAnalysisNote);
  EXPECT_EQ(note.size(), sizeof kAnalysisNote - 1 + 24);
  // The home page's references, found at level 2; nothing is queued or
  // fetched beyond the home page.
  EXPECT_EQ(site.Pages.count, 2u);
  EXPECT_EQ(site.Images.count, 1u);
  EXPECT_EQ(site.Pages.tail->Level, 2);
  EXPECT_EQ(site.VisitQueue.count, 0u);
  EXPECT_EQ(Requested(), (std::vector<std::string>{"http://www.example.com/docs/index.html"}));
  EXPECT_TRUE(FetchSession::TempFileNames().empty());
}

TEST_F(MapCreation, IgnoringRobotsLeavesTheMapNotObeyingThem) {
  EXPECT_EQ(WebMap("http://www.example.com/", nullptr, false, 0, nullptr, 1).site->bObeyRobots, 0);
}

TEST_F(MapCreation, AHomePageThatCannotBeFetchedStillMakesAMap) {
  NewMap map = WebMap("http://www.example.com/missing.html");
  ASSERT_NE(map.site->HomePage, nullptr);
  EXPECT_EQ(map.site->HomePage->bInstance, 0);
  EXPECT_EQ(map.site->Pages.count, 1u);
  EXPECT_EQ(map.site->HomePage->ObjectURL->status, kStatusHttpNotFound);
}

TEST_F(MapCreation, AStartAddressWithoutAHostMakesAMapWhoseHomePageIsNotFound) {
  for (const char* start : {"", "http://", "no address at all"}) {
    SCOPED_TRACE(start);
    NewMap map = WebMap(start, nullptr, true);
    ASSERT_NE(map.site->HomePage, nullptr);
    EXPECT_EQ(map.site->HomePage->bInstance, 0);
    EXPECT_EQ(map.site->bPublished, 0);
    EXPECT_EQ(CurrentSite(), map.site.get());
  }
}

TEST_F(MapCreation, APasswordInTheStartAddressIsNotKeptInTheMap) {
  NewMap map = WebMap("http://user:secret@www.example.com/docs/index.html");
  EXPECT_EQ(Text(map.server->ServerDomain), "www.example.com");
  EXPECT_EQ(Text(map.site->PublicNotes), "http://user@www.example.com/docs/index.html");
  EXPECT_EQ(Canonical(map.site->HomePage->ObjectURL.get()),
            "http://www.example.com/docs/index.html");
}

TEST_F(MapCreation, APublishedMapIsTakenInsteadOfTheHomePage) {
  Serve("/docs/index.html", "<html><a href=\"guide.html\">Guide</a></html>");
  Serve("/docs/default.vtl", PublishedMapOf("http://www.example.com/docs/index.html"),
        "application/octet-stream");
  const size_t before = proxy.Requests().size();
  const std::string mine = (scratch / "mine").string();
  NewMap map = WebMap("http://www.example.com/docs/index.html", nullptr, true, 1,
                      (mine + "/").c_str(), 1);
  SITE& site = *map.site;
  EXPECT_EQ(Requested().size(), before + 1);  // the published map only
  EXPECT_EQ(Requested().back(), "http://www.example.com/docs/default.vtl");
  EXPECT_EQ(CurrentSite(), &site);
  EXPECT_EQ(site.bPublished, 1);
  EXPECT_EQ(site.bModified, 0);
  EXPECT_EQ(site.Pages.count, 2u);
  ASSERT_NE(site.HomePage, nullptr);
  EXPECT_EQ(Canonical(site.HomePage->ObjectURL.get()), "http://www.example.com/docs/index.html");
  EXPECT_EQ(Canonical(site.ObjectURL.get()), "http://www.example.com/docs/");
  EXPECT_EQ(site.ObjectURL->object, &site);
  ASSERT_NE(map.server, nullptr);
  EXPECT_EQ(Text(map.server->ServerDomain), "www.example.com");
  EXPECT_EQ(site.Server, map.server.get());
  // The choices of this run stay.
  EXPECT_EQ(Text(site.RootPath), mine);
  EXPECT_EQ(site.bKeepCopies, 1);
  EXPECT_EQ(site.bObeyRobots, 0);
  EXPECT_TRUE(FetchSession::TempFileNames().empty());
}

TEST_F(MapCreation, APublishedMapInTempFileNumberZeroIsReadLikeAnyOther) {
  Serve("/default.vtl", PublishedMapOf("http://www.example.com/"), "application/octet-stream");
  SeedTempCounter(0);
  NewMap map = WebMap("http://www.example.com/", nullptr, true);
  EXPECT_EQ(map.site->bPublished, 1);
}

TEST_F(MapCreation, APublishedMapComesWithoutThePublishersLocalState) {
  Serve("/docs/index.html", "<html><img src=\"logo.gif\"></html>");
  NewMap source = WebMap("http://www.example.com/docs/index.html");
  SITE& published = *source.site;
  published.bLocal = 1;
  published.LocalPath = published.Pool.Intern("/publisher/site");
  source.server->bLocal = 1;
  for (DocumentObject* object : {static_cast<DocumentObject*>(published.Pages.head),
                                 static_cast<DocumentObject*>(published.Images.head)}) {
    ASSERT_NE(object, nullptr);
    object->bLocal = 1;
    object->LocalPath = published.Pool.Intern("/publisher/file");
    object->SourcePath = published.Pool.Intern("/publisher/source");
  }
  published.bKeepCopies = 1;
  published.SetRootPath("/publisher/copies");
  Serve("/docs/default.vtl", Published(published, true), "application/octet-stream");

  NewMap map = WebMap("http://www.example.com/docs/index.html", nullptr, true);
  SITE& site = *map.site;
  ASSERT_EQ(site.bPublished, 1);
  EXPECT_EQ(site.bLocal, 0);
  EXPECT_EQ(site.LocalPath, nullptr);
  EXPECT_EQ(map.server->bLocal, 0);
  ASSERT_EQ(site.Images.count, 1u);
  for (DocumentObject* object : {static_cast<DocumentObject*>(site.Pages.head),
                                 static_cast<DocumentObject*>(site.Images.head)}) {
    EXPECT_EQ(object->bLocal, 0);
    EXPECT_EQ(object->LocalPath, nullptr);
    EXPECT_EQ(object->SourcePath, nullptr);
  }
  EXPECT_EQ(site.bKeepCopies, 0);
  EXPECT_EQ(site.RootPath, nullptr);
}

TEST_F(MapCreation, PublishedMapsThatDoNotBelongAreDiscarded) {
  Serve("/docs/index.html", "<html><a href=\"guide.html\">Guide</a></html>");
  const std::string good = PublishedMapOf("http://www.example.com/docs/index.html");
  NewMap renamed = WebMap("http://www.example.com/docs/index.html");
  renamed.server->ServerDomain = renamed.server->Pool.Intern("elsewhere.example.org");
  const struct {
    const char* what;
    std::string body;
  } cases[] = {
      {"not a map", "<html>no map here</html>"},
      {"a damaged map", good.substr(0, good.size() / 2)},
      {"a map of another host", PublishedMapOf("http://other.example.org/docs/index.html")},
      {"a map of another port", PublishedMapOf("http://www.example.com:8080/docs/index.html")},
      {"a map of another folder", PublishedMapOf("http://www.example.com/else/index.html")},
      {"a map whose server is another", Published(*renamed.site)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Serve("/docs/default.vtl", c.body, "application/octet-stream");
    const size_t before = proxy.Requests().size();
    NewMap map = WebMap("http://www.example.com/docs/index.html", nullptr, true);
    SITE& site = *map.site;
    EXPECT_EQ(site.bPublished, 0);
    EXPECT_EQ(site.bModified, 1);
    EXPECT_EQ(CurrentSite(), &site);
    EXPECT_EQ(Text(map.server->ServerDomain), "www.example.com");
    EXPECT_EQ(Canonical(site.ObjectURL.get()), "http://www.example.com/docs/");
    ASSERT_NE(site.HomePage, nullptr);
    EXPECT_EQ(Canonical(site.HomePage->ObjectURL.get()), "http://www.example.com/docs/index.html");
    EXPECT_EQ(site.HomePage->bInstance, 1);
    EXPECT_EQ(site.Pages.count, 2u);
    EXPECT_EQ(Requested().size(), before + 2);
    EXPECT_EQ(Requested().back(), "http://www.example.com/docs/index.html");
    EXPECT_TRUE(FetchSession::TempFileNames().empty());
  }
}

TEST_F(MapCreation, ALocalTreeMapReadsTheDiskAndMakesNoRequest) {
  const fs::path folder = scratch / "site";
  fs::create_directories(folder / "cgi-bin");
  {
    std::ofstream(folder / "index.htm")
        << "<html><title>Local</title><a href=\"page.htm\">Page</a>"
           "<img src=\"logo.gif\"><form action=\"cgi-bin/find.cgi\" method=\"GET\"></form>"
           "<a href=\"" << proxy.Url("/remote.html") << "\">Remote</a>"
           "<a href=\"http://www.example.com/far.html\">Far</a></html>";
    std::ofstream(folder / "page.htm") << "<html>page</html>";
    std::ofstream(folder / "logo.gif") << "GIF89a";
  }
  const std::string home = (folder / "index.htm").string();
  const std::string cgi = (folder / "cgi-bin").string();
  NewMap map;
  map.site = std::make_unique<SITE>("local.example", home.c_str(), cgi.c_str());
  map.server.reset(map.site->Server);
  SITE& site = *map.site;
  EXPECT_TRUE(proxy.Requests().empty());
  EXPECT_EQ(CurrentSite(), &site);
  EXPECT_EQ(site.bLocal, 1);
  EXPECT_EQ(site.bKeepCopies, 0);
  EXPECT_EQ(site.RootPath, nullptr);
  EXPECT_EQ(Text(site.Name), "index.htm");
  EXPECT_EQ(Text(site.PublicNotes), folder.string());
  EXPECT_EQ(Canonical(site.ObjectURL.get()), "http://local.example/");
  ASSERT_NE(site.GatewayDirs, nullptr);
  ASSERT_EQ(site.GatewayDirs->entries.count, 1u);
  EXPECT_EQ(Text(site.GatewayDirs->entries.head->name), "cgi-bin");
  EXPECT_EQ(Text(site.GatewayDirs->entries.head->path), cgi);
  EXPECT_EQ(site.GatewayDirs->entries.head->flag, 1);
  ASSERT_NE(map.server, nullptr);
  EXPECT_EQ(Text(map.server->ServerDomain), "local.example");
  EXPECT_EQ(Text(map.server->ServerRoot), folder.string());
  EXPECT_EQ(Text(map.server->HomeFile), "index.htm");
  EXPECT_EQ(map.server->bLocal, 1);
  const PAGE& page = *site.HomePage;
  EXPECT_EQ(Canonical(page.ObjectURL.get()), "http://local.example/index.htm");
  EXPECT_EQ(page.bLocal, 1);
  EXPECT_EQ(Text(page.LocalPath), home);
  EXPECT_EQ(page.bInstance, 1);
  EXPECT_EQ(Text(page.Title), "Local");
  EXPECT_EQ(Text(page.PublicNotes), "Home Page");
  EXPECT_EQ(Text(page.PrivateNotes).substr(0, sizeof kAnalysisNote - 1), kAnalysisNote);
  // Its references: the site's own are read from the tree when explored.
  EXPECT_EQ(site.Pages.count, 4u);
  EXPECT_EQ(site.Images.count, 1u);
  EXPECT_EQ(site.Gateways.count, 1u);
  EXPECT_EQ(site.Images.head->bLocal, 1);
  EXPECT_EQ(site.Pages.tail->bLocal, 0);  // the far page
  EXPECT_TRUE(proxy.Requests().empty());
}

TEST_F(MapCreation, ALocalTreeMapOfAWindowsHomePath) {
  NewMap map;
  map.site = std::make_unique<SITE>("local.example", "C:\\site\\index.htm", "C:\\site\\cgi-bin");
  map.server.reset(map.site->Server);
  EXPECT_EQ(Text(map.server->ServerRoot), "C:/site");
  EXPECT_EQ(Text(map.site->Name), "index.htm");
  EXPECT_EQ(Text(map.site->PublicNotes), "C:/site");
  EXPECT_EQ(Text(map.site->GatewayDirs->entries.head->name), "cgi-bin");
  const PAGE& home = *map.site->HomePage;
  EXPECT_EQ(home.bLocal, 1);
  EXPECT_EQ(Text(home.LocalPath), "C:/site/index.htm");
  EXPECT_EQ(home.bInstance, 0);  // no such file here
  EXPECT_TRUE(proxy.Requests().empty());
  // Without a file the map is named by the home path.
  NewMap folderOnly;
  folderOnly.site = std::make_unique<SITE>("local.example", "C:\\site\\", nullptr);
  folderOnly.server.reset(folderOnly.site->Server);
  EXPECT_EQ(Text(folderOnly.site->Name), "C:\\site\\");
  EXPECT_EQ(folderOnly.site->GatewayDirs->entries.count, 0u);
  EXPECT_EQ(Canonical(folderOnly.site->HomePage->ObjectURL.get()), "http://local.example/");
}

}  // namespace
