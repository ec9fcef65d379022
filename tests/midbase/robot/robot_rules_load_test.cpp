// Loading a site's robots.txt from the test server.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fetch/fetch_files.h"
#include "fetch_session.h"
#include "http_test_server.h"
#include "model/site.h"
#include "robot/robot_rules.h"

namespace fs = std::filesystem;

namespace {

// Runs CRobotRules::Load against a local HTTP server and checks its return value, the rules it
// then applies and the files it leaves behind. A test sets the /robots.txt route before Load,
// which fetches it during the call. Toggle comes before IsAllowed, because a fresh rule set is not
// obeyed yet. The SITE passed to Load decides whether a copy of the file stays on disk.
class RobotsLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Running());
    root = "http://127.0.0.1:" + std::to_string(server.Port());
    mirror = fs::path(ORVALE_BINARY_DIR) / "robots-load-mirror" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an aborted run may have left; an old robots.txt here would satisfy the
    // is_regular_file check.
    fs::remove_all(mirror);
  }
  void TearDown() override { fs::remove_all(mirror); }

  void ServeRobots(const std::string& body) {
    TestRoute robots;
    robots.body = body;
    robots.contentType = "text/plain";
    server.Route("/robots.txt", robots);
  }

  FetchSession session;
  HttpTestServer server;
  SITE map;
  std::string root;
  fs::path mirror;
};

TEST_F(RobotsLoad, ReadsTheFileAndLeavesNoTempFile) {
  ServeRobots("User-agent: *\nDisallow: /private/\n");
  CRobotRules rules;
  ASSERT_EQ(rules.Load(root.c_str(), map), 0);
  EXPECT_EQ(rules.RobotsUrl(), root + "/robots.txt");
  EXPECT_GE(rules.LastFetchResult(), 0);
  EXPECT_FALSE(rules.IsObeyed());  // the robot switches it on
  rules.Toggle();
  EXPECT_FALSE(rules.IsAllowed((root + "/private/x.html").c_str()));
  EXPECT_TRUE(rules.IsAllowed((root + "/public/x.html").c_str()));
  EXPECT_TRUE(FetchSession::TempFileNames().empty());
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].target, "/robots.txt");
}

TEST_F(RobotsLoad, TempNumberZeroIsAFetchedFile) {
  ServeRobots("User-agent: *\nDisallow: /\n");
  // The fetch result is a temp file number, so 0 is a success and only a negative value is a
  // failure.
  SeedTempCounter(0);
  CRobotRules rules;
  ASSERT_EQ(rules.Load(root.c_str(), map), 0);
  EXPECT_EQ(rules.LastFetchResult(), 0);
  EXPECT_TRUE(rules.HasRules());
  rules.Toggle();
  EXPECT_FALSE(rules.IsAllowed((root + "/").c_str()));
}

TEST_F(RobotsLoad, AMissingFileMeansNoRules) {
  CRobotRules rules;  // the server answers 404
  EXPECT_EQ(rules.Load(root.c_str(), map), -1);
  EXPECT_FALSE(rules.HasRules());
  // Switched on so that the permission comes from the empty rule set, not from rules being
  // ignored.
  rules.Toggle();
  EXPECT_TRUE(rules.IsAllowed((root + "/anything").c_str()));
  EXPECT_TRUE(FetchSession::TempFileNames().empty());
}

TEST_F(RobotsLoad, AMalformedFileIsReportedAndRefusesNothing) {
  // A Disallow with no User-agent line before it gives -2, distinct from the -1 of a failed fetch.
  ServeRobots("Disallow: /\n");
  CRobotRules rules;
  EXPECT_EQ(rules.Load(root.c_str(), map), -2);
  rules.Toggle();
  EXPECT_TRUE(rules.IsAllowed((root + "/x").c_str()));
}

TEST_F(RobotsLoad, AMapThatKeepsCopiesKeepsTheFileUnderItsRootPath) {
  ServeRobots("User-agent: *\nDisallow: /cgi-bin/\n");
  map.Init(MapStart().KeepCopies().Named("").Noted("").RootPath(mirror.c_str()));
  CRobotRules rules;
  ASSERT_EQ(rules.Load(root.c_str(), map), 0);
  EXPECT_TRUE(fs::is_regular_file(mirror / "robots.txt"));
  EXPECT_TRUE(FetchSession::TempFileNames().empty());

  ServeRobots("User-agent: *\nDisallow: /tmp/\n");  // a later load replaces the copy
  CRobotRules again;
  ASSERT_EQ(again.Load(root.c_str(), map), 0);
  again.Toggle();
  EXPECT_FALSE(again.IsAllowed((root + "/tmp/x").c_str()));
  EXPECT_TRUE(again.IsAllowed((root + "/cgi-bin/x").c_str()));
  // The first body has 34 bytes and this one 30, so a copy overwritten without truncation would
  // still measure 34.
  EXPECT_EQ(fs::file_size(mirror / "robots.txt"),
            std::string("User-agent: *\nDisallow: /tmp/\n").size());
}

}  // namespace
