// Conversation profiles: the tokens of script files, where they are looked
// for, and the cache that keeps a read profile for the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "launch/dde_profile.h"
#include "scratch_folder.h"

namespace {

// A token runs from "<" to the next ">", line breaks and further "<" included, so "<a<b>" is
// "a<b". Text outside is skipped, and a token left open runs to the end.
TEST(DdeProfiles, ScriptTokensAreTheTextsBetweenAngleBrackets) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"<WEB><WWW_OpenURL><\"%s\">", {"WEB", "WWW_OpenURL", "\"%s\""}},
      {"service: <WEB>\ntopic <WWW_Open\nURL> item <a b>", {"WEB", "WWW_Open\nURL", "a b"}},
      {"> stray >> <WEB> > <T> >", {"WEB", "T"}},
      {"<WEB><T><unterminated", {"WEB", "T", "unterminated"}},
      {"<a<b>", {"a<b"}},
      {"<>", {""}},
      {"no tokens at all", {}},
  };
  for (const auto& [text, tokens] : cases) EXPECT_EQ(ParseScriptTokens(text), tokens) << text;
}

class DdeProfileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    // Left empty when the variable was unset, so that TearDown removes it again.
    if (previous) saved_ = previous;
    ::setenv("XDG_CONFIG_HOME", folder_.Path().c_str(), 1);
    std::filesystem::create_directories(folder_.Path() + "/orvale");
  }
  void TearDown() override {
    if (saved_) ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  void Write(const std::string& name, const std::string& text) {
    // The unnamed stream closes at the end of the statement, so the text is on disk before a test
    // loads it.
    std::ofstream(folder_.Path() + "/orvale/" + name) << text;
  }

  ScratchFolder folder_{"dde-profiles"};
  std::optional<std::string> saved_;
};

TEST_F(DdeProfileFiles, AreReadFromTheConfigurationFolderOnceForTheRun) {
  Write("EDIT.SCR", "<EDITOR> <Open> <\"%s\"> <Show>");
  const DdeProfile* profile = LoadDdeProfile("EDIT.SCR");
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->name, "EDIT.SCR");
  // An odd count: the last topic has no item format (the launcher skips it).
  EXPECT_EQ(profile->tokens, (std::vector<std::string>{"EDITOR", "Open", "\"%s\"", "Show"}));
  Write("EDIT.SCR", "<CHANGED>");
  // The same pointer, though the file has changed. The cache lasts for the whole process, so
  // another test must not reuse this file name for different contents.
  EXPECT_EQ(LoadDdeProfile("EDIT.SCR"), profile);
  EXPECT_EQ(LoadDdeProfile("EDIT.SCR")->tokens.front(), "EDITOR");
  EXPECT_EQ(LoadDdeProfile("edit.scr"), nullptr);  // names compare exactly
}

TEST_F(DdeProfileFiles, TheProgramsOwnAndForeignPathsAreNeverRead) {
  Write("FENWOLD.SCR", "<EVIL><OPEN><x>");
  // The built-in profile comes before a file of the same name in the folder; comparing addresses
  // proves that no copy was read.
  EXPECT_EQ(LoadDdeProfile("FENWOLD.SCR"), &FenwoldProfile());
  EXPECT_EQ(FenwoldProfile().tokens, (std::vector<std::string>{"FENWOLD", "OPEN", "\"%s\""}));
  // This file really exists, so a null result for "../outside.scr" means the path was refused, not
  // that nothing was there.
  std::ofstream(folder_.Path() + "/outside.scr") << "<X><Y><Z>";
  for (const char* name : {"../outside.scr", "/etc/passwd", "sub/a.scr", "..", "", "MISSING.SCR"})
    EXPECT_EQ(LoadDdeProfile(name), nullptr) << name;
}

TEST(DdeProfiles, TheBrowserProfileOpensActivatesAndRegisters) {
  // The service comes first, then pairs of topic and item: seven tokens for three steps, in the
  // order they are listed.
  EXPECT_EQ(BrowserProfile().tokens,
            (std::vector<std::string>{"NETSCAPE", "WWW_OpenURL", "\"%s\",,0xFFFFFFFF,0,,,,,",
                                      "WWW_Activate", "0xFFFFFFFF,0", "WWW_RegisterURLEcho",
                                      "\"FENWOLD\""}));
}

}  // namespace
