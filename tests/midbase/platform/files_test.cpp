// The shared file helpers and ASCII case folding.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ascii.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.empty());
    // A fixed mask of 022 clears only the write bits of group and others, so the modes 0700 and
    // 0755 come out as asked, whatever mask the test run began with.
    oldMask_ = ::umask(022);
  }
  void TearDown() override { ::umask(oldMask_); }

  // Gives 0 when stat fails, so a missing path cannot match the nonzero modes expected below.
  static mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
  }

  ScratchFolder scratch_{"files"};
  // Must stay below scratch_: members are initialised in the order of their declaration, and this
  // one reads it.
  const std::string folder_ = scratch_.Path();
  mode_t oldMask_ = 0;
};

TEST_F(Files, MakeFoldersGivesTheLastFolderItsOwnMode) {
  const std::string last = folder_ + "/a/b/c";
  ASSERT_TRUE(MakeFolders(last, 0700, 0755));
  EXPECT_TRUE(IsFolder(last));
  EXPECT_EQ(ModeOf(last), 0700u);
  EXPECT_EQ(ModeOf(folder_ + "/a/b"), 0755u);
  EXPECT_EQ(ModeOf(folder_ + "/a"), 0755u);

  ::chmod((folder_ + "/a").c_str(), 0711);
  EXPECT_TRUE(MakeFolders(last, 0700, 0755));  // there already: left as it is
  // 0711 is neither of the modes passed in, so a call that set the mode of an existing parent
  // again would show here.
  EXPECT_EQ(ModeOf(folder_ + "/a"), 0711u);

  ASSERT_TRUE(MakeFolders(folder_ + "/d/e/", 0700, 0755));  // a trailing "/"
  EXPECT_EQ(ModeOf(folder_ + "/d/e"), 0700u);
}

TEST_F(Files, MakeFoldersFailsWhereAFileIsInTheWay) {
  std::ofstream(folder_ + "/file") << "x";
  EXPECT_FALSE(MakeFolders(folder_ + "/file", 0700, 0700));
  EXPECT_FALSE(MakeFolders(folder_ + "/file/below", 0700, 0700));
  EXPECT_FALSE(MakeFolders("", 0700, 0700));
  EXPECT_FALSE(IsFolder(folder_ + "/file"));
}

TEST_F(Files, ReadWholeFileReadsEveryByteAndReportsWhatCannotBeRead) {
  std::string bytes(200000, 'x');
  bytes[7] = '\0';
  // The NUL at index 7 would end a C string early, and 0xff equals EOF where char is signed, so
  // neither may stop the read.
  bytes.back() = '\xff';
  std::ofstream(folder_ + "/big", std::ios::binary) << bytes;
  std::string content = "kept:";
  ASSERT_TRUE(ReadWholeFile(folder_ + "/big", content));
  // The bytes are appended: what the string held before the call stays in front.
  EXPECT_EQ(content, "kept:" + bytes);

  std::string none;
  EXPECT_FALSE(ReadWholeFile(folder_ + "/missing", none));
  EXPECT_FALSE(ReadWholeFile(folder_, none));  // a folder
  EXPECT_TRUE(none.empty());
}

TEST_F(Files, WriteAllWritesEverythingOrReportsTheError) {
  const std::string path = folder_ + "/out";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  const std::string bytes(300000, 'w');
  EXPECT_TRUE(WriteAll(fd, bytes));
  ::close(fd);
  EXPECT_EQ(fs::file_size(path), bytes.size());

  const int readOnly = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(readOnly, 0);
  EXPECT_FALSE(WriteAll(readOnly, "x"));
  ::close(readOnly);
  // On Linux a write to this device fails for lack of space; where it cannot be opened, the check
  // is skipped.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full >= 0) {
    EXPECT_FALSE(WriteAll(full, "x"));
    ::close(full);
  }
}

TEST(Ascii, OnlyAsciiLettersAreFolded) {
  // The unequal pairs of single characters differ only in the bit 0x20 that parts "A" from "a":
  // "[" is 0x5B and "{" is 0x7B. Folding by that bit alone would make them equal.
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"User-Agent:", "user-agent:", true},
      {"HTML", "html", true},
      {"", "", true},
      {"abc", "abcd", false},
      {"[", "{", false},  // the bytes next to the letters are not folded
      {"@", "`", false},
      {"\xC4", "\xE4", false},  // nor are Latin-1 letters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal);
  }
  EXPECT_TRUE(StartsWithNoCase("Content-Type: text/html", "content-type:"));
  // The text is shorter than the prefix; agreeing up to its end is not enough.
  EXPECT_FALSE(StartsWithNoCase("Content", "content-type:"));
  EXPECT_EQ(AsciiLower(std::string_view("WWW.Example.\xC4Z")), "www.example.\xC4z");
}

}  // namespace
