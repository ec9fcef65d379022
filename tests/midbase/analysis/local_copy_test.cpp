// Names cut to 8.3, folders made for a path, and moves that never lose a file.
#include "analysis/local_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "scratch_folder.h"
#include "test_files.h"
#include "tunings.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder for one test, removed afterwards.
class LocalCopy : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body. Without it an empty scratch_ would turn scratch_ /
  // "mirror" into a relative path, and the tests would write into the working directory.
  void SetUp() override { ASSERT_FALSE(scratch_.empty()); }
  // A document as the fetch leaves it.
  std::string Delivered(const std::string& text = "<html>document</html>") {
    // The counter gives each call its own name, Z1 then Z2, so a second document in one test
    // cannot overwrite the first.
    const fs::path path = scratch_ / ("Z" + std::to_string(++delivered_));
    WriteFileText(path, text);
    return path.string();
  }
  // Names in `folder`, to see that nothing is left behind.
  static size_t EntryCount(const fs::path& folder) {
    // Counts direct entries only. A link counts as one entry, and "." and ".." are skipped by
    // directory_iterator.
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }

  // Must stay above scratch_: members are initialised in declaration order, and scratch_ reads its
  // path from this one.
  ScratchFolder scratchFolder_{"local-copy"};
  const fs::path scratch_ = scratchFolder_.Path();
  int delivered_ = 0;
};

TEST(ShortenTo83, CutsEverySegment) {
  // Each segment keeps at most eight characters before its first dot and three after it, and a
  // second dot ends the segment. So "a.b.c" gives "a.b", "Program Files" gives "Program " with its
  // blank kept, and "..x" gives "." because both parts are empty. Backslashes come out as "/".
  struct Row {
    const char* name;
    const char* shortened;
  } rows[] = {
      {"longfilename.html", "longfile.htm"},
      {"a.b.c", "a.b"},
      {"Program Files/my.dir.name", "Program /my.dir"},
      {"/root/sub\\folder/x", "/root/sub/folder/x"},
      {"index.HTM", "index.HTM"},
      {"Z12345.MPEG", "Z12345.MPE"},
      {".hidden", ".hid"},
      {"..x", "."},
      {"", ""},
  };
  for (const Row& row : rows) {
    // ShortenTo83 edits its argument in place, so each row is copied and the original stays
    // available for the failure message.
    std::string name = row.name;
    ShortenTo83(name);
    EXPECT_EQ(name, row.shortened) << row.name;
  }
}

TEST(CheckedRelativeName, RefusesNamesThatCouldLeaveTheRoot) {
  // The name is a std::string because one row holds a zero byte: the explicit length 3 keeps
  // "a\0b" whole, where a plain literal would end after "a". Only segments that are exactly "." or
  // ".." are refused as dots, so "..." passes. The last two rows fix the limit for a segment: 255
  // characters pass and 256 do not.
  struct Row {
    std::string name;
    bool checked;
  } rows[] = {
      {"docs/guide.html", true},
      {"index.HTM", true},
      {"...", true},
      {"a/.../b", true},
      {"..", false},
      {"a/..", false},
      {"a/../b", false},
      {"./a", false},
      {"a//b", false},
      {"a/", false},
      {"", false},
      {std::string("a\0b", 3), false},
      {std::string(255, 'x'), true},
      {std::string(256, 'x'), false},
  };
  for (const Row& row : rows) EXPECT_EQ(IsCheckedRelativeName(row.name), row.checked) << row.name;
}

TEST_F(LocalCopy, MakeDirectoriesMakesEachFolderOnce) {
  // On POSIX the backslash is an ordinary character to fs::path, so "a\\b" reaches MakeDirectories
  // as one segment, and it is MakeDirectories that splits it into a and b.
  std::string path = (scratch_ / "a\\b/c/file.txt").string();
  EXPECT_EQ(MakeDirectories(path), 1);
  EXPECT_EQ(path, (scratch_ / "a/b/c/file.txt").string());  // separators left as "/"
  EXPECT_TRUE(fs::is_directory(scratch_ / "a/b/c"));

  // Taken after the first call. Adding or removing an entry in a folder changes its write time, so
  // an equal time means the second call left a/b/c alone.
  const auto before = fs::last_write_time(scratch_ / "a/b/c");
  const size_t entries = EntryCount(scratch_ / "a/b");
  EXPECT_EQ(MakeDirectories(path), 1);  // all there already
  EXPECT_EQ(fs::last_write_time(scratch_ / "a/b/c"), before);
  EXPECT_EQ(EntryCount(scratch_ / "a/b"), entries);

  // Neither name has a folder to make, one having no separator and the other only the root. That
  // counts as success, not as failure.
  std::string bare = "file.txt";
  EXPECT_EQ(MakeDirectories(bare), 1);
  std::string atRoot = "/file.txt";
  EXPECT_EQ(MakeDirectories(atRoot), 1);
}

TEST_F(LocalCopy, MakeDirectoriesFailsWhenAFileIsInTheWay) {
  WriteFileText(scratch_ / "plain", "x");
  // Here a folder would have to be made below a regular file. In the second path the file is
  // itself the direct parent, so finding that the name exists is not enough: it must be a folder.
  std::string path = (scratch_ / "plain/sub/file.txt").string();
  EXPECT_EQ(MakeDirectories(path), 0);
  std::string direct = (scratch_ / "plain/file.txt").string();
  EXPECT_EQ(MakeDirectories(direct), 0);
}

TEST_F(LocalCopy, MoveIntoTreeMakesTheFoldersAndReplacesAnEarlierCopy) {
  const fs::path root = scratch_ / "mirror";
  // Neither the root nor docs exists yet, so this first move has to make both.
  const std::string first = Delivered("first");
  ASSERT_TRUE(MoveIntoTree(first, root.string(), "docs/guide.html"));
  EXPECT_FALSE(fs::exists(first));
  EXPECT_EQ(FileText(root / "docs/guide.html"), "first");

  const std::string second = Delivered("second");
  ASSERT_TRUE(MoveIntoTree(second, root.string(), "docs/guide.html"));
  EXPECT_EQ(FileText(root / "docs/guide.html"), "second");
  // One entry means the replacement left no temporary or backup name beside the document.
  EXPECT_EQ(EntryCount(root / "docs"), 1u);
}

TEST_F(LocalCopy, MoveIntoTreeNeverFollowsALinkBelowTheRoot) {
  const fs::path root = scratch_ / "mirror";
  const fs::path outside = scratch_ / "outside";
  fs::create_directories(root);
  fs::create_directories(outside);
  WriteFileText(outside / "victim.html", "keep me");
  // The two links test different positions: docs stands where a folder of the path is expected,
  // page.html where the document itself goes. The first must stop the move, the second is replaced
  // as a name and not written through.
  fs::create_directory_symlink(outside, root / "docs");
  fs::create_symlink(outside / "victim.html", root / "page.html");

  const std::string viaFolder = Delivered("via folder");
  EXPECT_FALSE(MoveIntoTree(viaFolder, root.string(), "docs/victim.html"));
  EXPECT_EQ(FileText(viaFolder), "via folder");  // kept where it was
  EXPECT_EQ(FileText(outside / "victim.html"), "keep me");

  const std::string overLink = Delivered("over link");
  EXPECT_TRUE(MoveIntoTree(overLink, root.string(), "page.html"));
  EXPECT_FALSE(fs::is_symlink(root / "page.html"));  // the link itself was replaced
  EXPECT_EQ(FileText(root / "page.html"), "over link");
  EXPECT_EQ(FileText(outside / "victim.html"), "keep me");
  EXPECT_EQ(EntryCount(outside), 1u);
}

TEST_F(LocalCopy, AFolderAtTheNameIsNeverReplaced) {
  const fs::path root = scratch_ / "mirror";
  // The folder has the very name the document wants and is not empty, so replacing it would lose
  // inner.
  fs::create_directories(root / "docs/index.HTM");
  WriteFileText(root / "docs/index.HTM/inner", "inside");
  const std::string document = Delivered();
  EXPECT_FALSE(MoveIntoTree(document, root.string(), "docs/index.HTM"));
  EXPECT_TRUE(fs::exists(document));
  EXPECT_EQ(FileText(root / "docs/index.HTM/inner"), "inside");
}

TEST_F(LocalCopy, RefusedNamesStayWhereTheyWere) {
  const fs::path root = scratch_ / "mirror";
  // The names fail for different reasons: a ".." segment, a climb in the middle, an empty segment,
  // a segment above 255 characters, and no name at all.
  for (const std::string& name : {std::string(".."), std::string("a/../../x"), std::string("a//b"),
                                  std::string(4000, 'a'), std::string("")}) {
    const std::string document = Delivered();
    EXPECT_FALSE(MoveIntoTree(document, root.string(), name)) << name;
    EXPECT_TRUE(fs::exists(document)) << name;
  }
  const std::string document = Delivered();
  EXPECT_FALSE(MoveIntoTree(document, "", "x.html"));  // no root: never the file system's root
  EXPECT_TRUE(fs::exists(document));
}

TEST_F(LocalCopy, AMoveAcrossFileSystemsCopiesAndRemovesTheOriginal) {
  // On Linux /dev/shm is normally a memory file system, and rename cannot cross file systems, so
  // the move has to copy and then delete.
  const fs::path shm = "/dev/shm";
  if (!fs::is_directory(shm)) GTEST_SKIP() << "no second file system";
  // The folder is shared by the whole machine; the process id keeps two runs at the same time from
  // using one name.
  const fs::path source = shm / ("orvale-move-test-" + std::to_string(::getpid()));
  WriteFileText(source, "across");
  ::chmod(source.c_str(), 0600);
  const fs::path root = scratch_ / "mirror";
  ASSERT_TRUE(MoveIntoTree(source.string(), root.string(), "a/b.html"));
  EXPECT_FALSE(fs::exists(source));
  EXPECT_EQ(FileText(root / "a/b.html"), "across");
  // The mode set on the source, 0600, has to arrive with the content.
  EXPECT_EQ(fs::status(root / "a/b.html").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(EntryCount(root / "a"), 1u);
}

TEST_F(LocalCopy, AFailedCopyKeepsTheDocument) {
  const fs::path root = scratch_ / "mirror";
  // The fault setting lets one file system stand in for two. Under the first setting the move must
  // still succeed; Restart then swaps in the one under which it must fail.
  Engine engine(WithMoveFault(MoveFault::kAcrossFileSystems));
  const std::string copied = Delivered("copied");
  ASSERT_TRUE(MoveIntoTree(copied, root.string(), "a.html"));
  EXPECT_EQ(FileText(root / "a.html"), "copied");
  EXPECT_FALSE(fs::exists(copied));

  engine.Restart(WithMoveFault(MoveFault::kCopyFails));
  const std::string kept = Delivered("kept");
  // The target already holds "copied". A failed move must leave that text whole, so the old
  // document may not be emptied or removed before the new copy is complete.
  EXPECT_FALSE(MoveIntoTree(kept, root.string(), "a.html"));
  EXPECT_EQ(FileText(kept), "kept");
  EXPECT_EQ(FileText(root / "a.html"), "copied");
  EXPECT_EQ(EntryCount(root), 1u);  // no half-written copy left

  // MoveFile keeps to the same rule under the same setting: false, with the source still in place.
  EXPECT_FALSE(MoveFile(kept, kept + ".HTM"));
  EXPECT_EQ(FileText(kept), "kept");
}

TEST_F(LocalCopy, MoveFileRenamesWithinItsFolder) {
  const std::string document = Delivered("page");
  ASSERT_TRUE(MoveFile(document, document + ".HTM"));
  EXPECT_FALSE(fs::exists(document));
  EXPECT_EQ(FileText(document + ".HTM"), "page");
  // Unlike MoveIntoTree, MoveFile makes no folders, so a missing parent fails the move and the
  // source stays.
  EXPECT_FALSE(MoveFile(document + ".HTM", (scratch_ / "missing/x").string()));
  EXPECT_TRUE(fs::exists(document + ".HTM"));
}

}  // namespace
