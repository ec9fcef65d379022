// Ferrule's profile-file reader and writer run through the cases that the
// engine's runs too (tests/support/profile_cases.h), then Ferrule's own.
#include "profile_cases.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "profile_file.h"
#include "scratch_folder.h"
#include "test_files.h"

namespace {

// More than any value of the cases.
constexpr std::size_t kWholeValue = 4096;

// Names each test after the name field of its case. The template serves the read and the write
// cases, which are different types.
template <class Case>
std::string NameOf(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

// Only the permission bits, without the file type. A file that cannot be examined gives 0, which
// equals neither mode expected below.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// The members are initialised in the order declared, and each needs the one before it, so they
// must not be rearranged.
class FerruleProfileFile : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body. With an empty folder name path_ would be a file in
  // the root folder.
  void SetUp() override { ASSERT_FALSE(folder_.empty()); }

  ScratchFolder scratch_{"ferrule-profile"};
  const std::string folder_ = scratch_.Path();
  const std::string path_ = folder_ + "/tsqproxy.ini";
};

class SharedProfileRead : public FerruleProfileFile,
                          public ::testing::WithParamInterface<ProfileReadCase> {};

// Ferrule has no fallback: whatever is missing reads as the empty text.
TEST_P(SharedProfileRead, FindsTheValue) {
  const ProfileReadCase& c = GetParam();
  if (c.file) WriteFileText(path_, c.file);
  // A null value in a case means that nothing is to be found, which is why it is compared as the
  // empty text.
  EXPECT_EQ(ReadProfileString(path_, c.section, c.key, kWholeValue), c.value ? c.value : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedProfileRead, ::testing::ValuesIn(ProfileReadCases()),
                         NameOf<ProfileReadCase>);

class SharedProfileWrite : public FerruleProfileFile,
                           public ::testing::WithParamInterface<ProfileWriteCase> {};

TEST_P(SharedProfileWrite, LeavesTheFileWithLfLines) {
  const ProfileWriteCase& c = GetParam();
  const std::string path = c.inMissingFolder ? folder_ + "/no/such/folder.ini" : path_;
  if (c.before) {
    WriteFileText(path_, c.before);
    // 0640 differs from the 0600 of a new file, so the check at the end can tell a kept mode from
    // a file made afresh.
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
  }
  const bool written = WriteProfileString(path, c.section, c.key, c.value);
  // No expected text means the write must be refused, and a file that was there must keep its
  // exact contents.
  if (!c.after) {
    EXPECT_FALSE(written);
    EXPECT_EQ(FileExists(path), c.before != nullptr);
    if (c.before) {
      EXPECT_EQ(FileText(path), c.before);
    }
    return;
  }
  ASSERT_TRUE(written);
  EXPECT_EQ(FileText(path), LfLines(c.after));
  // A new file is private; an old one keeps its mode.
  EXPECT_EQ(ModeOf(path), c.before ? 0640u : 0600u);
  EXPECT_EQ(ReadProfileString(path, c.section, c.key, kWholeValue), c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedProfileWrite, ::testing::ValuesIn(ProfileWriteCases()),
                         NameOf<ProfileWriteCase>);

TEST_F(FerruleProfileFile, AValueIsCutToTheCharactersAskedFor) {
  WriteFileText(path_, "[PROXY]\nProxyName=http://proxy.test:8080\n");
  EXPECT_EQ(ReadProfileString(path_, "PROXY", "ProxyName", 11), "http://prox");
  EXPECT_EQ(ReadProfileString(path_, "PROXY", "ProxyName", 0), "");
}

}  // namespace
