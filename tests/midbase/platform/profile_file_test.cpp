// Profile files read and written by the Windows profile rules: the cases
// shared with Ferrule's implementation, then the engine's own.
#include "platform/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "profile_cases.h"
#include "scratch_folder.h"
#include "test_files.h"

namespace {

constexpr char kFallback[] = "fallback";

// GoogleTest builds the test's full name from this, so the names in a table must be unique and
// made of characters it accepts, without spaces or punctuation.
template <class Case>
std::string NameOf(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

// The mask 07777 keeps the setuid, setgid and sticky bits too, so a stray one fails the
// comparison. A missing file gives 0.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

class ProfileFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(folder_.empty()); }

  void Write(const std::string& content) { WriteFileText(path_, content); }
  std::string Content() const { return FileText(path_); }

  ScratchFolder scratch_{"profile"};
  const std::string folder_ = scratch_.Path();
  const std::string path_ = folder_ + "/test.ini";
};

class SharedProfileRead : public ProfileFile,
                          public ::testing::WithParamInterface<ProfileReadCase> {};

TEST_P(SharedProfileRead, FindsTheValue) {
  const ProfileReadCase& c = GetParam();
  // A null file means that none is written, so the read meets a missing file; an empty text would
  // still create one.
  if (c.file) Write(c.file);
  EXPECT_EQ(ReadProfileString(path_, c.section, c.key, kFallback), c.value ? c.value : kFallback);
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedProfileRead, ::testing::ValuesIn(ProfileReadCases()),
                         NameOf<ProfileReadCase>);

class SharedProfileWrite : public ProfileFile,
                           public ::testing::WithParamInterface<ProfileWriteCase> {};

TEST_P(SharedProfileWrite, LeavesTheFile) {
  const ProfileWriteCase& c = GetParam();
  const std::string path = c.inMissingFolder ? folder_ + "/no/such/folder.ini" : path_;
  if (c.before) {
    Write(c.before);
    // 0640 differs from the 0600 expected of a new file, so a write that replaced the old file
    // without carrying its mode over would be noticed.
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
  }
  const bool written = WriteProfileString(path, c.section, c.key, c.value);
  // A null "after" marks a write that must fail. The file then has to be as it was: absent if
  // there was none, otherwise with its old text.
  if (!c.after) {
    EXPECT_FALSE(written);
    EXPECT_EQ(FileExists(path), c.before != nullptr);
    if (c.before) {
      EXPECT_EQ(FileText(path), c.before);
    }
    return;
  }
  ASSERT_TRUE(written);
  EXPECT_EQ(FileText(path), c.after);
  // A new file is private; an old one keeps its mode.
  EXPECT_EQ(ModeOf(path), c.before ? 0640u : 0600u);
  EXPECT_EQ(ReadProfileString(path, c.section, c.key, kFallback), c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedProfileWrite, ::testing::ValuesIn(ProfileWriteCases()),
                         NameOf<ProfileWriteCase>);

// Each row would break the line format. The key "Proxy=Name" with the value "x" would give the
// line "Proxy=Name=x", which reads back as the key "Proxy"; a line break in the value would start
// a section of its own. The last check shows that no refusal touched the file.
TEST_F(ProfileFile, TextsThatWouldNotStayOneLineAreRefused) {
  Write("[PROXY]\nProxyName=keep\n");
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } rows[] = {
      {"PROXY", "ProxyName", "a\r\n[Evil]"}, {"PROXY", "Proxy\nName", "x"},
      {"PRO]XY", "ProxyName", "x"},           {"PROXY", "Proxy=Name", "x"},
      {"", "ProxyName", "x"},                 {"PROXY", " ", "x"},
  };
  for (const auto& row : rows) {
    EXPECT_FALSE(WriteProfileString(path_, row.section, row.key, row.value)) << row.key;
  }
  EXPECT_EQ(Content(), "[PROXY]\nProxyName=keep\n");
}

}  // namespace
