// The default services: headless, with the settings store's defaults.
#include "services/engine_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/folders.h"
#include "services/engine.h"

namespace {

TEST(DefaultServices, IntegerOptionsHaveTheirTableDefaults) {
  struct Row {
    int id;
    int expected;
  } rows[] = {
      {kOptForceDOSNaming, 0}, {kOptPageLimit, 500}, {kOptSynchronizeBrowser, 1},
      {kOptVerifyOnsiteLinks, 1}, {kOptShowSplashScreen, 1}, {kOptLeftDClickAction, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Services().GetOptionInt(row.id), row.expected) << "option " << row.id;
  }
}

TEST(DefaultServices, UnknownAndMistypedOptionsGiveNothing) {
  EXPECT_EQ(Services().GetOptionInt(99), 0);
  EXPECT_EQ(Services().GetOptionText(99), "");
  EXPECT_EQ(Services().GetOptionInt(kOptLevelLimit), 0);  // a text option
  EXPECT_EQ(Services().GetOptionText(kOptPageLimit), "");  // an integer option
}

TEST(DefaultServices, CacheDirectoryIsAPrivateFolderOfThisProcess) {
  const std::string folder = Services().GetOptionText(kOptCacheDirectory);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(Services().GetOptionText(kOptCacheDirectory), folder);  // made once

  RemovePrivateTempFolder();
  EXPECT_NE(::stat(folder.c_str(), &st), 0);
}

TEST(DefaultServices, TextOptionsHaveTheirTableDefaults) {
  EXPECT_EQ(Services().GetOptionText(kOptLevelLimit), "0");
  EXPECT_EQ(Services().GetOptionText(kOptShortDateFormat), "M/d/yy");
  EXPECT_EQ(Services().GetOptionText(kOptDefaultBrowser), "");
}

TEST(DefaultServices, InstalledServicesTakeOverAndCanBeRemoved) {
  struct Recording : EngineServices {
    std::string last;
    void SetStatusPrompt(const char* text) override { last = text; }
  } recording;
  SetEngineServices(&recording);
  Services().SetStatusPrompt("Getting http://h/");
  SetEngineServices(nullptr);
  Services().SetStatusPrompt("ignored");
  EXPECT_EQ(recording.last, "Getting http://h/");
}

}  // namespace

namespace {

TEST(DefaultServices, EveryTempDirTokenStandsForThePrivateTempFolder) {
  const Engine engine;  // removes the folder when it stops
  const std::string folder = PrivateTempFolder();
  ASSERT_FALSE(folder.empty());
  ASSERT_EQ(folder.back(), '/');
  struct Case {
    std::string text;
    std::string expanded;
  } cases[] = {
      {"%TEMPDIR%", folder},
      {"%TEMPDIR%cache", folder + "cache"},
      {"%TEMPDIR%/cache/", folder + "cache/"},
      {"%TEMPDIR%a%TEMPDIR%", folder + "a" + folder},
      {"/var/cache/orvale", "/var/cache/orvale"},
      {"", ""},
      {"%TEMPDIR", "%TEMPDIR"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandTempDirToken(c.text), c.expanded) << c.text;
}

}  // namespace
