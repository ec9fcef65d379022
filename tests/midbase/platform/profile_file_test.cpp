// Profile files read and written by the Windows profile rules.
#include "platform/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "scratch_folder.h"
#include "test_files.h"

namespace {

class ProfileFile : public ::testing::Test {
 protected:
  void Write(const std::string& content) { WriteFileText(path_, content); }
  std::string Content() const { return FileText(path_); }

  ScratchFolder scratch_{"profile"};
  const std::string folder_ = scratch_.Path();
  const std::string path_ = folder_ + "/test.ini";
};

TEST_F(ProfileFile, ReadsByTheProfileRules) {
  Write("ProxyName=outside\r\n"
        "[Other]\r\n"
        "ProxyName=wrong\r\n"
        "  [ proxy ]  \r\n"
        "no equals sign\r\n"
        "\tproxyname  =  http://proxy:8080 \t\r\n"
        "ProxyName=second\n"
        "[PROXY]\n"
        "ProxyName=later section\n");
  struct Row {
    const char* section;
    const char* key;
    const char* expected;
  } rows[] = {
      {"PROXY", "ProxyName", "http://proxy:8080"},
      {"proxy", "PROXYNAME", "http://proxy:8080"},
      {"Other", "ProxyName", "wrong"},
      {"PROXY", "Missing", "fallback"},
      {"Missing", "ProxyName", "fallback"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ReadProfileString(path_, row.section, row.key, "fallback"), row.expected)
        << row.section << "/" << row.key;
  }
  EXPECT_EQ(ReadProfileString(folder_ + "/absent.ini", "PROXY", "ProxyName", "none"), "none");
}

TEST_F(ProfileFile, TheProxyToolsNewFileHasAnEmptyValue) {
  Write("[PROXY]\nProxyName =\n");
  EXPECT_EQ(ReadProfileString(path_, "PROXY", "ProxyName", "fallback"), "");
}

TEST_F(ProfileFile, WritingKeepsEveryOtherLine) {
  Write("; comment\r\n[PROXY]\r\nProxyName = old\r\nOther=1\r\n\r\n[Next]\r\nA=b");
  ASSERT_TRUE(WriteProfileString(path_, "proxy", "PROXYNAME", "http://p:1"));
  EXPECT_EQ(Content(), "; comment\r\n[PROXY]\r\nPROXYNAME=http://p:1\r\nOther=1\r\n\r\n[Next]\r\nA=b");

  ASSERT_TRUE(WriteProfileString(path_, "PROXY", "New", "v"));
  EXPECT_EQ(Content(),
            "; comment\r\n[PROXY]\r\nPROXYNAME=http://p:1\r\nOther=1\r\nNew=v\r\n\r\n[Next]\r\nA=b");

  ASSERT_TRUE(WriteProfileString(path_, "Next", "C", "d"));
  EXPECT_EQ(Content(), "; comment\r\n[PROXY]\r\nPROXYNAME=http://p:1\r\nOther=1\r\nNew=v\r\n\r\n"
                       "[Next]\r\nA=b\r\nC=d\r\n");

  ASSERT_TRUE(WriteProfileString(path_, "Third", "E", ""));
  EXPECT_EQ(ReadProfileString(path_, "Third", "E", "fallback"), "");
  EXPECT_EQ(ReadProfileString(path_, "Next", "A"), "b");
}

TEST_F(ProfileFile, ANewFileIsPrivateAndUsesCrLf) {
  ASSERT_TRUE(WriteProfileString(path_, "PROXY", "ProxyName", "http://p:8080"));
  EXPECT_EQ(Content(), "[PROXY]\r\nProxyName=http://p:8080\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadProfileString(path_, "PROXY", "ProxyName"), "http://p:8080");
}

TEST_F(ProfileFile, AnLfFileGetsLfLines) {
  Write("[A]\nx=1\n");
  ASSERT_TRUE(WriteProfileString(path_, "B", "y", "2"));
  EXPECT_EQ(Content(), "[A]\nx=1\n[B]\ny=2\n");
}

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
  EXPECT_FALSE(WriteProfileString(folder_ + "/no/such/folder.ini", "A", "b", "c"));
}

}  // namespace
