// Reading robots.txt and answering IsAllowed, from files on disk.
#include "robot/robot_rules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each caller passes a name of its own, since an equal name overwrites the earlier file. The path
// comes back even when the file could not be created; the test is then already marked as failed.
std::string WriteRobotsFile(const std::string& name, const std::string& body) {
  const std::string path = std::string(ORVALE_BINARY_DIR) + "/robots-" + name + ".txt";
  // Binary mode and a write by length keep carriage returns, the byte order mark and the byte FF
  // exactly as the table gives them.
  FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr);
  // EXPECT_NE records the failure but does not return, so the null pointer has to be kept away
  // from fwrite.
  if (file) {
    std::fwrite(body.data(), 1, body.size(), file);
    std::fclose(file);
  }
  return path;
}

// One robots.txt with the value Read must return for it, 0 or -2, and the answers IsAllowed must
// then give for a few addresses.
struct RobotsCase {
  const char* name;
  const char* root;
  std::string body;
  int32_t result;
  std::vector<std::pair<const char*, bool>> urls;  // address, allowed
};

std::vector<RobotsCase> Cases() {
  return {
      {"classic_1994",
       "http://h",
       "# robots.txt for http://h/\n\nUser-agent: *\nDisallow: /cgi-bin/ # scripts\n"
       "Disallow: /tmp/\nDisallow: /foo.html\n",
       0,
       {{"http://h/cgi-bin/x.pl", false},
        {"http://H/CGI-BIN/y", false},
        {"http://h/tmp/a", false},
        {"http://h/foo.html", false},
        {"http://h/foo.htmlx", false},
        {"http://h/index.html", true},
        {"http://h/", true},
        {"http://h", true}}},
      {"sitemap_first",
       "http://h",
       "Sitemap: http://h/sitemap.xml\nUser-agent: *\nDisallow: /private/\n",
       0,
       {{"http://h/private/x", false}, {"http://h/sitemap.xml", true}, {"http://h/http:", true}}},
      {"byte_order_mark",
       "http://h",
       "\xEF\xBB\xBFUser-agent: *\r\nDisallow: /a\r\n",
       0,
       {{"http://h/a/b", false}, {"http://h/b", true}}},
      {"tabs",
       "http://h",
       "User-agent:\t*\nDisallow:\t/tab/\t/two/\n",
       0,
       {{"http://h/tab/x", false}, {"http://h/two/x", false}, {"http://h/three/", true}}},
      {"allow_after_disallow",
       "http://h",
       "User-agent: *\nDisallow: /a/\nAllow: /a/b/\nCrawl-delay: 10\nDisallow: /c/\n",
       0,
       {{"http://h/a/b/x", false}, {"http://h/c/", false}, {"http://h/10", true}}},
      {"comments_after_values",
       "http://h",
       "User-agent: * # everyone\nDisallow: /x/# no blank\nDisallow: /y/ # blank\n"
       "# Disallow: /z/\n",
       0,
       {{"http://h/x/1", false},
        {"http://h/y/1", false},
        {"http://h/z/1", true},
        {"http://h/no", true},
        {"http://h/blank", true}}},
      {"wildcard_ends_prefix",
       "http://h",
       "User-agent: *\nDisallow: /private*.html /open\n",
       0,
       {{"http://h/private-stuff", false}, {"http://h/open/x", false}, {"http://h/.html", true}}},
      {"two_agents_one_line",
       "http://h",
       "User-agent: webcrawler *\nDisallow: /both/\n",
       0,
       {{"http://h/both/x", false}}},
      {"consecutive_agent_lines",
       "http://h",
       "User-agent: webcrawler\nUser-agent: *\nDisallow: /shared/\n",
       0,
       {{"http://h/shared/x", false}, {"http://h/other", true}}},
      {"agent_specific_record",
       "http://h",
       "User-agent: *\nDisallow: /\n\nUser-agent: ORVALE_TESSARY\nDisallow: /mine/\n",
       0,
       {{"http://h/mine/x", false}, {"http://h/else", true}}},
      {"other_robot_only",
       "http://h",
       "User-agent: webcrawler\nDisallow: /\n",
       0,
       {{"http://h/x", true}}},
      {"disallow_all",
       "http://h",
       "User-agent: *\nDisallow: /\n",
       0,
       {{"http://h", false}, {"http://h/", false}, {"http://h/any/page.html", false}}},
      {"leading_disallow",
       "http://h",
       "Disallow: /\nUser-agent: *\nDisallow: /\n",
       -2,
       {{"http://h/x", true}}},
      {"value_before_agent",
       "http://h",
       "/x\nUser-agent: *\nDisallow: /\n",
       -2,
       {{"http://h/x", true}}},
      {"empty_disallow", "http://h", "User-agent: *\nDisallow:\n", 0, {{"http://h/x", true}}},
      {"empty_file", "http://h", "", 0, {{"http://h/x", true}}},
      {"byte_ff_is_ordinary",
       "http://h",
       "User-agent: *\nDisallow: /a\xFF\nDisallow: /b\n",
       0,
       {{"http://h/a\xFFz", false}, {"http://h/b", false}, {"http://h/a", true}}},
      {"other_port",
       "http://h:8080",
       "User-agent: *\nDisallow: /private/\n",
       0,
       {{"http://h:8080/private/x", false},
        {"http://h/private/x", true},
        {"http://user@h:8080/private/y", false}}},
      {"off_site_path_excluded_here",
       "http://h",
       "User-agent: *\nDisallow: /private/\n",
       0,
       {{"http://other/private/x", true},
        {"http://h:81/private/x", true},
        {"ftp://h/private/x", true},
        {"http://h:80/private/x", false}}},
  };
}

TEST(RobotRules, ReadsRobotsFilesAsTheTableSays) {
  for (const RobotsCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    CRobotRules rules;
    // The temporary string with the path lives until the whole expression ends, so the pointer
    // from c_str() is still valid while Read runs.
    EXPECT_EQ(rules.Read(c.root, WriteRobotsFile(c.name, c.body).c_str()), c.result);
    // The -2 rows are asked with obedience still off; the load test asks about a malformed file
    // with it on.
    if (c.result == 0) rules.Toggle();
    for (const auto& [url, allowed] : c.urls) EXPECT_EQ(rules.IsAllowed(url), allowed) << url;
  }
}

TEST(RobotRules, RecordsKeepFileOrderAndJoinedPrefixes) {
  CRobotRules rules;
  ASSERT_EQ(rules.Read("http://h", WriteRobotsFile("records",
                                                   "User-agent: a b\nDisallow: /x /y/\n"
                                                   "User-agent: *\nDisallow: z\n")
                                       .c_str()),
            0);
  // The checks below index the records, so a wrong count must end the test here.
  ASSERT_EQ(rules.Records().size(), 2u);
  EXPECT_EQ(rules.Records()[0].agents, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(rules.Records()[0].disallowPrefixes,
            (std::vector<std::string>{"http://h/x", "http://h/y/"}));
  EXPECT_EQ(rules.Records()[1].disallowPrefixes, (std::vector<std::string>{"http://h/z"}));
  // The active record is a pointer into the object's own list, not a copy. Neither "a" nor "b"
  // names this robot, so the * record is chosen.
  EXPECT_EQ(rules.ActiveRecord(), &rules.Records()[1]);
}

TEST(RobotRules, RootGainsItsSlashAndRobotsUrl) {
  // One empty file serves all rows, because only the names derived from the root are looked at.
  const std::string path = WriteRobotsFile("root", "");
  struct Row {
    const char* root;
    const char* siteRoot;
    const char* robotsUrl;
  } rows[] = {
      {"http://h", "http://h/", "http://h/robots.txt"},
      {"http://h/", "http://h/", "http://h/robots.txt"},
      {"http://h/dir", "http://h/dir", "http://h/dir/robots.txt"},
      {"", "/", "/robots.txt"},
  };
  for (const Row& row : rows) {
    CRobotRules rules;
    rules.Read(row.root, path.c_str());
    EXPECT_EQ(rules.SiteRoot(), row.siteRoot);
    EXPECT_EQ(rules.RobotsUrl(), row.robotsUrl);
  }
}

// A refusal needs both conditions, rules that were read and obedience switched on. The first
// object has only the switch, the second at first only the rules.
TEST(RobotRules, NothingIsRefusedUntilObeyedAndLoaded) {
  CRobotRules fresh;
  EXPECT_FALSE(fresh.IsObeyed());
  EXPECT_FALSE(fresh.HasRules());
  fresh.Toggle();
  EXPECT_TRUE(fresh.IsAllowed("http://h/"));

  CRobotRules rules;
  ASSERT_EQ(rules.Read("http://h", WriteRobotsFile("all", "User-agent: *\nDisallow: /\n").c_str()),
            0);
  EXPECT_TRUE(rules.HasRules());
  EXPECT_TRUE(rules.IsAllowed("http://h/x"));  // obey still off
  rules.Toggle();
  EXPECT_TRUE(rules.IsObeyed());
  EXPECT_FALSE(rules.IsAllowed("http://h/x"));
  // Toggle flips the switch and leaves the rules in place, so the second call brings back the
  // permissive answer.
  rules.Toggle();
  EXPECT_TRUE(rules.IsAllowed("http://h/x"));
}

TEST(RobotRules, MissingFileCannotBeOpened) {
  CRobotRules rules;
  // The name lacks the "robots-" start that WriteRobotsFile gives its files, so no other test
  // creates it. The result -3 keeps an unreadable file apart from a malformed one, which gives -2.
  EXPECT_EQ(
      rules.Read("http://h", (std::string(ORVALE_BINARY_DIR) + "/no-such-robots.txt").c_str()), -3);
  rules.Toggle();
  EXPECT_TRUE(rules.IsAllowed("http://h/x"));
}

// On Linux fopen can open a folder for reading and only the first read fails, so a successful open
// alone does not prove there is a file.
TEST(RobotRules, AFolderCannotBeOpened) {
  CRobotRules rules;
  EXPECT_EQ(rules.Read("http://h", ORVALE_BINARY_DIR), -3);
}

}  // namespace
