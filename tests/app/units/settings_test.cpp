// The settings store on real files: how stored texts read, what is written
// back at the end, type checks, the temp-folder token and a second store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "platform/folders.h"
#include "platform/settings_file.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// GetOption and SetOption take no store: they reach the active one, so a test keeps the result of
// Open alive while it calls them. Stores are locals of the test body and end before the fixture,
// so their last write still finds the scratch folder.
class SettingsStore : public ::testing::Test {
 protected:
  SettingsStore() : scratch("settings-store") {
    path = scratch.Path() + "/orvale/Ambrelle/1.0.ini";
    winIni = scratch.Path() + "/win.ini";
  }
  // Writes `value` under `section`/`key` the way the store's file keeps it.
  void Store(const std::string& section, const std::string& key, const std::string& value) {
    // Goes through a CSettingsFile of its own, and the tests call it before Open. A failed ASSERT
    // leaves only this function, not the test that called it.
    CSettingsFile file(path);
    file.Write(section, key, value);
    ASSERT_TRUE(file.Flush());
  }
  // Changes reach the file when the store is destroyed, so tests that look at the file close the
  // store's block first.
  std::unique_ptr<CSettings> Open() { return std::make_unique<CSettings>(path, winIni); }
  // The file's text, with the blanks that the file escapes in names
  // ("Window\ Locations") plain.
  std::string FileText() const {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string plain = text.str();
    for (std::size_t at = 0; (at = plain.find("\\ ", at)) != std::string::npos;) plain.erase(at, 1);
    return plain;
  }
  bool FileExists() const { return fs::exists(path); }

  ScratchFolder scratch;
  std::string path;
  std::string winIni;
};

// Too few numbers or an empty text give -1 throughout, not the option's default; numbers past the
// needed count are dropped, and empty fields are skipped. A field reads as far as its digits go,
// so "7x,y8" gives 7 and 0.
TEST_F(SettingsStore, StoredListsRead) {
  // The prefix has 8 characters, so 247 nines make 255 in all, which still reads; with 292 nines
  // the text is 300 long and the whole list is refused, though its first four numbers are the
  // same.
  const std::string longest = "1,2,3,4," + std::string(255 - 8, '9');
  const std::string tooLong = "1,2,3,4," + std::string(300 - 8, '9');
  ASSERT_EQ(longest.size(), 255u);
  struct Case {
    int id;
    // Only whether this is null counts; the text that gets stored is the next member.
    const char* stored;  // null: nothing stored
    std::string text;
    std::vector<int32_t> expected;
  } cases[] = {
      {kOptApplicationRect, nullptr, "", {0, 0, 0, 0}},
      {kOptPropertiesDialog, nullptr, "", {-1, -1}},
      {kOptApplicationRect, "", "10,20,30", {-1, -1, -1, -1}},
      {kOptApplicationRect, "", "1,2,3,4,5", {1, 2, 3, 4}},
      {kOptApplicationRect, "", "1,,2,3,4", {1, 2, 3, 4}},
      {kOptApplicationRect, "", "", {-1, -1, -1, -1}},
      {kOptApplicationRect, "", "-8,10,600,400", {-8, 10, 600, 400}},
      {kOptPropertiesDialog, "", " 7, 8", {7, 8}},
      {kOptPropertiesDialog, "", "7x,y8", {7, 0}},
      {kOptApplicationRect, "", longest, {1, 2, 3, 4}},
      {kOptApplicationRect, "", tooLong, {-1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    // Without this a row that stores nothing would read the text of the row before it.
    fs::remove(path);
    const int type = c.id == kOptApplicationRect ? kOptQuad : kOptPair;
    const char* key = c.id == kOptApplicationRect ? "Application" : "Properties Dialog";
    if (c.stored) Store("Window Locations", key, c.text);
    auto store = Open();
    EXPECT_EQ(GetOption(c.id, type).list, c.expected) << "stored \"" << c.text << "\"";
  }
}

// An integer must be a number from end to end and fit an int: "12abc" and 99999999999 give the
// default 500, where a list would take the leading digits. Each row checks both members of the
// value, and the one its type does not use stays 0 or empty.
TEST_F(SettingsStore, StoredIntegersAndTextsRead) {
  struct Case {
    int id;
    int type;
    const char* section;
    const char* key;
    const char* stored;
    int number;
    const char* text;
  } cases[] = {
      {kOptPageLimit, kOptInt, "Explore", "PageLimit", "120", 120, ""},
      {kOptPageLimit, kOptInt, "Explore", "PageLimit", "-3", -3, ""},
      {kOptPageLimit, kOptInt, "Explore", "PageLimit", "12abc", 500, ""},  // the default
      {kOptPageLimit, kOptInt, "Explore", "PageLimit", "", 500, ""},
      {kOptPageLimit, kOptInt, "Explore", "PageLimit", "99999999999", 500, ""},
      {kOptVerifyOffsiteLinks, kOptInt, "Verify Links", "VerifyOffsitLinks", "0", 0, ""},
      {kOptForceDOSNaming, kOptInt, "Compatability", "ForceDOSNaming", "1", 1, ""},
      {kOptLastDomain, kOptText, "Explore", "LastDomain", "www.example.org", 0,
       "www.example.org"},
      {kOptCgiBinDirectory, kOptText, "New Map", "CGI-Bin Directory", "C:\\cgi", 0, "C:\\cgi"},
  };
  for (const Case& c : cases) {
    fs::remove(path);
    Store(c.section, c.key, c.stored);
    auto store = Open();
    const OptionValue value = GetOption(c.id, c.type);
    EXPECT_EQ(value.number, c.number) << c.key << "=" << c.stored;
    EXPECT_EQ(value.text, c.text) << c.key << "=" << c.stored;
  }
}

// A change is noted when a value differs from the current one, not by comparing at the end: going
// to 1 and back to 0 still writes VerifyLinks=0, while setting the 0 it already had writes
// nothing.
TEST_F(SettingsStore, WriteBacksAtTheEnd) {
  struct Case {
    const char* name;
    std::function<void()> use;
    std::vector<std::string> written;     // lines the file holds afterwards
    std::vector<std::string> notWritten;  // texts it does not hold
  } cases[] = {
      {"unused", [] {}, {}, {}},
      {"read only", [] { GetOption(kOptVerifyLinks, kOptInt); }, {}, {}},
      {"same value", [] { SetOption(kOptVerifyLinks, kOptInt, 0); }, {}, {}},
      {"changed and back",
       [] {
         SetOption(kOptVerifyLinks, kOptInt, 1);
         SetOption(kOptVerifyLinks, kOptInt, 0);
       },
       {"VerifyLinks=0"},
       {}},
      {"table only", [] { SetOption(kOptRightDClickAction, kOptInt, 5); }, {}, {}},
      {"pair", [] { SetOption(kOptPropertiesDialog, kOptPair, {30, 40}); },
       {"Properties Dialog=30,40"}, {}},
      {"negative quad",
       [] { SetOption(kOptApplicationRect, kOptQuad, {-8, 10, 600, 400}); },
       {"Application=-8,10,600,400"}, {}},
      {"text", [] { SetOption(kOptHomePage, kOptText, "http://www.example.com/a b"); },
       {"HomePage=http://www.example.com/a b"}, {}},
      {"id 10 as text first",
       [] {
         // The option is an integer, so setting it as text is ignored: the number stays 500, and
         // reading it as text gives the empty value.
         SetOption(kOptPageLimit, kOptText, "7");
         EXPECT_EQ(GetOption(kOptPageLimit, kOptInt).number, 500);
         EXPECT_EQ(GetOption(kOptPageLimit, kOptText).text, "");
       },
       {},
       {"PageLimit"}},
      {"id 15 never written",
       [] {
         // The text 9 would show as a second PageLimit entry; only the integer's 80 may reach the
         // file.
         SetOption(kOptPageLimit, kOptInt, 80);
         SetOption(kOptPageLimitText, kOptText, "9");
       },
       {"PageLimit=80"},
       {"PageLimit=9"}},
  };
  for (const Case& c : cases) {
    // Removes the folders as well as the file, so a file found afterwards was written in this
    // round.
    fs::remove_all(scratch.Path() + "/orvale");
    {
      auto store = Open();
      c.use();
    }
    const std::string text = FileExists() ? FileText() : std::string();
    // A row that expects no lines expects no file at all, which is stricter than an absent text.
    if (c.written.empty()) {
      EXPECT_FALSE(FileExists()) << c.name << ": " << text;
    }
    for (const std::string& line : c.written) {
      // The line end is part of the search, so PageLimit=80 does not match a line such as
      // PageLimit=800.
      EXPECT_NE(text.find(line + "\n"), std::string::npos) << c.name << ": " << text;
    }
    for (const std::string& absent : c.notWritten) {
      EXPECT_EQ(text.find(absent), std::string::npos) << c.name << ": " << text;
    }
  }
}

TEST_F(SettingsStore, WhatIsWrittenReadsBackInTableOrder) {
  {
    auto store = Open();
    // Set in a different order from the one the file must show, so the order checked below cannot
    // come from the order of the calls.
    SetOption(kOptSynchronizeBrowser, kOptInt, 0);  // "Browser", later in the table
    SetOption(kOptApplicationRect, kOptQuad, {-8, 10, 600, 400});
    SetOption(kOptLastDomain, kOptText, "h\xC3\xA9te.example");
  }
  const std::string text = FileText();
  EXPECT_LT(text.find("Application="), text.find("LastDomain="));
  EXPECT_LT(text.find("LastDomain="), text.find("SynchronizeBrowser="));
  // The mask keeps the nine access bits and leaves out set-group-id and the like. The file must be
  // open to its owner alone, and so must its folder.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(fs::path(path).parent_path()).permissions() & fs::perms::all,
            fs::perms::owner_all);

  auto store = Open();
  EXPECT_EQ(GetOption(kOptApplicationRect, kOptQuad).list, (std::vector<int32_t>{-8, 10, 600, 400}));
  EXPECT_EQ(GetOption(kOptSynchronizeBrowser, kOptInt).number, 0);
  EXPECT_EQ(GetOption(kOptLastDomain, kOptText).text, "h\xC3\xA9te.example");
  // Never set here, so this is the default.
  EXPECT_EQ(GetOption(kOptRightDClickAction, kOptInt).number, 1);
}

// A value of the wrong type or an unknown id comes back empty in the shape asked for: 0, empty
// text, or -1 for each number of a pair or quad. A type that is none of these gives an empty list.
TEST_F(SettingsStore, OtherTypesAndUnknownIdsGiveEmptyValues) {
  auto store = Open();
  EXPECT_EQ(GetOption(99, kOptInt).number, 0);
  EXPECT_EQ(GetOption(99, kOptText).text, "");
  EXPECT_EQ(GetOption(99, kOptQuad).list, (std::vector<int32_t>{-1, -1, -1, -1}));
  EXPECT_EQ(GetOption(kOptApplicationRect, kOptPair).list, (std::vector<int32_t>{-1, -1}));
  EXPECT_EQ(GetOption(kOptLastDomain, kOptInt).number, 0);
  EXPECT_TRUE(GetOption(kOptPageLimit, 7).list.empty());
  SetOption(kOptApplicationRect, kOptQuad, {1, 2});  // the wrong length
  SetOption(kOptApplicationRect, kOptPair, {1, 2});
  SetOption(kOptLastDomain, kOptInt, 3);
  SetOption(99, kOptInt, 3);
  // Zeros are this option's default and -1 would be the empty value, so this shows that the
  // refused calls left the option as it was.
  EXPECT_EQ(GetOption(kOptApplicationRect, kOptQuad).list, (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(GetOption(kOptLastDomain, kOptText).text, "www.example.com");
}

TEST_F(SettingsStore, TheTempFolderTokenStaysStored) {
  const std::string folder = PrivateTempFolder();
  {
    auto store = Open();
    EXPECT_EQ(GetOption(kOptCacheDirectory, kOptText).text, folder);
    // The value is compared as the folder it stands for, so handing back the shown path is no
    // change and no file appears.
    SetOption(kOptCacheDirectory, kOptText, folder);  // shown and taken back: no change
  }
  EXPECT_FALSE(FileExists());
  {
    auto store = Open();
    SetOption(kOptCacheDirectory, kOptText, "/var/tmp/maps");
    EXPECT_EQ(GetOption(kOptCacheDirectory, kOptText).text, "/var/tmp/maps");
    // Setting the token itself reads back as the folder at once, but the file keeps the token and
    // not the path it stands for.
    SetOption(kOptCacheDirectory, kOptText, "%TEMPDIR%");
    EXPECT_EQ(GetOption(kOptCacheDirectory, kOptText).text, folder);
  }
  EXPECT_NE(FileText().find("CacheDirectory=%TEMPDIR%\n"), std::string::npos) << FileText();
  {
    Store("Cache", "CacheDirectory", "/srv/cache");
    auto store = Open();
    EXPECT_EQ(GetOption(kOptCacheDirectory, kOptText).text, "/srv/cache");
  }
}

TEST_F(SettingsStore, WinIniOptionsReadTheWindowsFolderFile) {
  {
    auto store = Open();
    EXPECT_EQ(GetOption(kOptDateSeparator, kOptText).text, "/");
    EXPECT_EQ(GetOption(kOptShortDateFormat, kOptText).text, "M/d/yy");
  }
  // The file has CRLF line ends and blanks around one equals sign, and neither may end up in the
  // values. The earlier store, opened without the file, gave the defaults.
  std::ofstream(winIni) << "[intl]\r\nsDate = .\r\nsShortDate=dd.MM.yyyy\r\n";
  auto store = Open();
  EXPECT_EQ(GetOption(kOptDateSeparator, kOptText).text, ".");
  EXPECT_EQ(GetOption(kOptShortDateFormat, kOptText).text, "dd.MM.yyyy");
}

TEST_F(SettingsStore, ASecondStoreIsInert) {
  Store("Explore", "PageLimit", "42");
  auto first = Open();
  {
    // Made while the first store is active, so it answers 0 and not the stored 42 or the default
    // 500, and its Set leaves no file behind.
    CSettings second(scratch.Path() + "/other.ini", winIni);
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(second.Get(kOptPageLimit, kOptInt).number, 0);
    second.Set(kOptPageLimit, kOptInt, 7);
  }
  EXPECT_FALSE(fs::exists(scratch.Path() + "/other.ini"));
  // The second store has ended by now, and its end must not clear the active pointer of the first.
  EXPECT_EQ(CSettings::Active(), first.get());
  EXPECT_EQ(GetOption(kOptPageLimit, kOptInt).number, 42);
  first.reset();
  EXPECT_EQ(CSettings::Active(), nullptr);
  EXPECT_EQ(GetOption(kOptPageLimit, kOptInt).number, 0);  // no store: empty values
}

TEST_F(SettingsStore, TheWorkerMayReadTheCacheFolderMeanwhile) {
  auto store = Open();
  // Written by the worker alone and read only after join, so it needs no lock. The two threads
  // share just the store, one reading a text while the other changes a number.
  std::string seen;
  std::thread worker([&] {
    for (int i = 0; i < 2000; ++i) seen = GetOption(kOptCacheDirectory, kOptText).text;
  });
  for (int i = 0; i < 2000; ++i) SetOption(kOptPageLimit, kOptInt, i);
  worker.join();
  EXPECT_EQ(seen, PrivateTempFolder());
}

}  // namespace
