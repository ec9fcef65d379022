// The display operations that reach the network: listing a page that is not
// analysed yet, and opening an object in a helper program that needs a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "display/display_entry.h"
#include "display/helper_copies.h"
#include "fetch_session.h"
#include "http_test_server.h"
#include "model/site.h"
#include "robot/robot_rules.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

// The same loopback address that SetUp writes into host as text, here as the four bytes given to
// the SERVER record.
const uint8_t kAddress[4] = {127, 0, 0, 1};

// Launch records by object, and what each launch saw.
class LauncherServices : public PromptRecorder {
 public:
  // The index is noted before the check for codes, so a test with no launch record can still see
  // which index was asked for. With codes set, each call builds a new record and hands it to the
  // caller; codes must not hold more entries than argCodes has room for.
  std::unique_ptr<HelperLaunchRecord> FindHelperForObject(MapObject*, uint8_t index) override {
    lastIndex = index;
    if (codes.empty()) return nullptr;
    auto record = std::make_unique<HelperLaunchRecord>();
    for (size_t i = 0; i < codes.size(); ++i) record->argCodes[i] = codes[i];
    return record;
  }
  // Reads the file during the launch, since a document may have lost its LocalPath by the time
  // OpenInBrowser returns. A link, or a document without a path, leaves both strings empty. The 7
  // lets a test tell this result passed through from the 0 of nothing launched.
  int LaunchHelper(MapObject* object, HelperLaunchRecord&) override {
    Launch launch;
    if (const DocumentObject* document = AsDocument(object)) {
      if (document->LocalPath) {
        launch.localPath = document->LocalPath;
        launch.content = FileText(launch.localPath);
      }
    }
    launches.push_back(launch);
    return 7;
  }

  struct Launch {
    std::string localPath;
    std::string content;
  };
  std::vector<int32_t> codes;  // of the record given, 0 ended; empty: none
  std::vector<Launch> launches;
  // Starts at a value that no test passes as an index.
  uint8_t lastIndex = 0xFF;
};

class DisplayFetch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Running());
    // The port is taken from the running server, so the check above has to come first.
    host = "127.0.0.1:" + std::to_string(server.Port());
    Serve("/index.html", "<html><a href=\"a.html\">A</a><img src=\"logo.gif\"></html>");
    Serve("/a.html", "<html>page a</html>");
    const std::string address = "http://" + host + "/";
    site = std::make_unique<SITE>();
    site->Init(MapStart().Named("index.html").Noted(address.c_str()).RootPath(mirror.c_str()));
    serverRecord = std::make_unique<SERVER>(SERVER::Start()
                                                .Host(host.c_str())
                                                .Noted("")
                                                .Address(kAddress)
                                                .Root("")
                                                .HomeFile("index.html"));
    site->Server = serverRecord.get();
    auto url = std::make_unique<CObjectUrl>();
    // Parse returns the object itself on success, which is compared here before ownership moves to
    // the site.
    ASSERT_EQ(url->Parse(address.c_str(), serverRecord->ObjectURL.get(), nullptr), url.get());
    site->SetObjectUrl(std::move(url));
    home = PAGE::Create(*site, NewObject(kKindPage, nullptr, 1).Noted("Home Page"), nullptr,
                        (address + "index.html").c_str());
    site->HomePage = home;
    // From here on launches go to the recorder; TearDown sets the session's services again before
    // launcher is destroyed.
    SetEngineServices(&launcher);
  }
  void TearDown() override {
    // The copies outlive the objects they were made for, so they are released here even when a
    // test stopped early at an ASSERT.
    ReleaseHelperCopies();
    SetEngineServices(&session.services);
    // With an error_code, remove_all does not throw when the folder cannot be removed.
    std::error_code ignored;
    fs::remove_all(mirror, ignored);
  }

  void Serve(const std::string& path, const std::string& body) {
    TestRoute route;
    route.body = body;
    server.Route(path, route);
  }
  // The route has to exist before Load asks this server for the rules, and Toggle follows once
  // they are loaded. Any fetch of robots.txt is recorded like other requests, so tests using this
  // count requests by path instead of expecting none at all.
  void ObeyRobots(const std::string& body) {
    TestRoute robots;
    robots.body = body;
    robots.contentType = "text/plain";
    server.Route("/robots.txt", robots);
    site->RobotRules = std::make_unique<CRobotRules>();
    ASSERT_EQ(site->RobotRules->Load(("http://" + host).c_str(), *site), 0);
    site->RobotRules->Toggle();
  }
  size_t RequestsFor(const std::string& path) const {
    size_t count = 0;
    // Each comparison adds 0 or 1. The whole target must match, so "/a.html?x" would not count as
    // "/a.html".
    for (const RecordedRequest& request : server.Requests()) count += request.target == path;
    return count;
  }

  FetchSession session;
  HttpTestServer server;
  LauncherServices launcher;
  std::string host;
  // One folder for each test name, so a kept copy from one test cannot satisfy another. The test
  // info is already set while the fixture is being constructed.
  std::string mirror = std::string(ORVALE_BINARY_DIR) + "/display-fetch-mirror/" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Declared before site, which holds a plain pointer to it: members are destroyed in reverse
  // order, so the site goes first.
  std::unique_ptr<SERVER> serverRecord;
  std::unique_ptr<SITE> site;
  PAGE* home = nullptr;
};

TEST_F(DisplayFetch, APageNotAnalysedIsListedOnlyWhenItMayBeAnalysed) {
  EXPECT_EQ(home->ListChildren(ListingFlags()), nullptr);
  EXPECT_EQ(RequestsFor("/index.html"), 0u);
  EXPECT_EQ(home->bDynamic, 1);
  // An arbitrary mark, checked again below: analysing the page during a listing must leave the
  // site's value as it was.
  site->bCarried = 5;
  const auto list = home->ListChildren(Listing::kAnalyseWhenNeeded);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(RequestsFor("/index.html"), 1u);
  EXPECT_EQ(home->bDynamic, 0);
  EXPECT_EQ(list->count, 1u);  // the page a; images are not shown by the defaults
  EXPECT_EQ(site->bCarried, 5);
  // Its child is listed, not analysed.
  PAGE* a = As<PAGE>(list->head->Object);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->bDynamic, 1);
  EXPECT_EQ(RequestsFor("/a.html"), 0u);
}

TEST_F(DisplayFetch, ExpandingWithoutTheRobotsCheck) {
  ObeyRobots("User-agent: *\nDisallow: /\n");
  EXPECT_EQ(home->ListChildren(Listing::kAnalyseWhenNeeded), nullptr);
  EXPECT_EQ(home->bExcluded, 1);
  EXPECT_EQ(RequestsFor("/index.html"), 0u);
  // bExcluded is still 1 from the refused call above, so this also shows that an earlier exclusion
  // does not block a listing that skips the robots check.
  EXPECT_NE(home->ListChildren(Listing::kAnalyseWhenNeeded | Listing::kSkipRobots), nullptr);
  EXPECT_EQ(RequestsFor("/index.html"), 1u);
}

TEST_F(DisplayFetch, WithoutALaunchRecordNothingIsLaunched) {
  // codes is empty here, so the lookup gives null and LaunchHelper is not reached.
  EXPECT_EQ(home->OpenInBrowser(3), 0);
  EXPECT_EQ(launcher.lastIndex, 3);
  EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(DisplayFetch, ABrowserGetsTheObjectWithoutACopy) {
  // The scan sees 1 and stops at the 0. The 2 after it would ask for a file, as the tests below
  // show, and so cause a request.
  launcher.codes = {1, 0, 2};  // codes after the first 0 do not count
  EXPECT_EQ(home->OpenInBrowser(0), 7);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].localPath, "");
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(DisplayFetch, AHelperThatNeedsAFileGetsACopyKeptUntilTheEndOfTheRun) {
  launcher.codes = {2, 1};
  ObeyRobots("User-agent: *\nDisallow: /\n");  // opening does not check them
  EXPECT_EQ(home->OpenInBrowser(1), 7);
  ASSERT_EQ(launcher.launches.size(), 1u);
  // Copied from the launch record because the page's own LocalPath is null again after the call.
  const std::string copy = launcher.launches[0].localPath;
  EXPECT_NE(copy, "");
  EXPECT_EQ(launcher.launches[0].content,
            "<html><a href=\"a.html\">A</a><img src=\"logo.gif\"></html>");
  // The object holds no copy any more; the file stays for the helper.
  EXPECT_EQ(home->LocalPath, nullptr);
  EXPECT_EQ(home->FetchNumber, -1);
  EXPECT_EQ(home->bDynamic, 1);  // opening is no analysis
  EXPECT_TRUE(fs::exists(copy));
  // Deletes the file at once; TearDown calls this a second time, when no copy is left.
  ReleaseHelperCopies();
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_TRUE(FetchSession::TempFileNames().empty());
}

TEST_F(DisplayFetch, ACopyThatCannotBeFetchedLaunchesNothing) {
  launcher.codes = {2};
  // No route is served for this path, so the fetch fails. The single request counted below shows
  // that it is not tried again.
  PAGE* missing =
      PAGE::Create(*site, NewObject(kKindPage, home, 2).Noted(""), nullptr, "gone.html");
  EXPECT_EQ(missing->OpenInBrowser(0), 0);
  EXPECT_TRUE(launcher.launches.empty());
  EXPECT_EQ(RequestsFor("/gone.html"), 1u);
  // A link has no file to fetch, nor has an object of no map.
  LINK* link = LINK::Create(*site, *home, *missing,
                            NewLink(kKindLinkFirstDiscovery, "", "").TargetKind(kKindPage));
  // codes still holds 2, so a record asking for a file is on offer; the 0 comes from the object
  // having nothing to fetch.
  EXPECT_EQ(link->OpenInBrowser(0), 0);
  IMAGE* stray = IMAGE::Create(*site, NewObject(kKindImage, nullptr, 1).Named("").Noted(""),
                               nullptr, ImageFacts().Alt("").InLine());
  EXPECT_EQ(stray->OpenInBrowser(0), 0);
  EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(DisplayFetch, AnObjectWithAFileIsNotFetchedAgain) {
  launcher.codes = {2};
  // This path was not written by any fetch. It must reach the helper as it stands, and remain on
  // the page afterwards, unlike a copy fetched just for the launch.
  home->LocalPath = site->Pool.Intern("/somewhere/index.html");
  EXPECT_EQ(home->OpenInBrowser(0), 7);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].localPath, "/somewhere/index.html");
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_STREQ(home->LocalPath, "/somewhere/index.html");
}

TEST_F(DisplayFetch, AKeptMirrorCopyStaysTheObjects) {
  // With copies kept, the fetched file goes under the mirror folder that SetUp gave as RootPath,
  // and becomes the page's own copy.
  site->bKeepCopies = 1;
  launcher.codes = {2};
  EXPECT_EQ(home->OpenInBrowser(0), 7);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].localPath, mirror + "/index.html");
  EXPECT_EQ(home->bLocal, 1);
  ASSERT_NE(home->LocalPath, nullptr);
  // The right side is a std::string, so this compares the text of the paths, not pointers.
  EXPECT_EQ(home->LocalPath, launcher.launches[0].localPath);
  // Must delete only copies made for helpers; the mirror file belongs to the page and has to
  // survive.
  ReleaseHelperCopies();
  EXPECT_TRUE(fs::exists(mirror + "/index.html"));
}

}  // namespace
