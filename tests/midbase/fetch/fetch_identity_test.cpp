// The machine id, the User-Agent line and the robot name.
#include "fetch/fetch_identity.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace {

// An empty text passes, so a caller that needs letters must check the length too.
bool AllLowerLetters(const std::string& text) {
  for (const char c : text) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

TEST(MachineId, ElevenLettersFromTheComputerName) {
  std::string id;
  ASSERT_EQ(MachineIdOfName("Workstation7", id), 0);
  EXPECT_EQ(id.size(), 11u);
  EXPECT_TRUE(AllLowerLetters(id)) << id;

  std::string same;
  // Each call must replace the text left by the one before, since the same string is used again.
  MachineIdOfName("WORKSTATION7", same);
  EXPECT_EQ(same, id);  // case is ignored
  MachineIdOfName("workstation7.example.org", same);
  EXPECT_EQ(same, id);  // the domain is not part of the name

  std::string other;
  // Differs from the first name in one letter only.
  MachineIdOfName("vorkstation7", other);
  EXPECT_NE(other, id);
  std::string shorter;
  MachineIdOfName("workstation", shorter);
  EXPECT_NE(shorter, id);  // the length shifts every character

  std::string cut, longer;
  // 14 and 17 letters with the same first 14, so only the cut can make the ids equal.
  MachineIdOfName("abcdefghijklmn", cut);
  MachineIdOfName("abcdefghijklmnopq", longer);
  EXPECT_EQ(longer, cut);  // at most 14 characters count

  std::string single;
  // Even a name of one character that is not a letter gives an id of letters.
  ASSERT_EQ(MachineIdOfName("-", single), 0);
  EXPECT_TRUE(AllLowerLetters(single)) << single;

  // Starts with old text to show that a failure clears the output.
  std::string none = "stale";
  EXPECT_EQ(MachineIdOfName("", none), kNoMachineId);
  EXPECT_EQ(none, "");
}

TEST(MachineId, ThisComputersIdGoesIntoTheLineAndTheRobotName) {
  // Zeroed and passed one byte short, so the name ends with a null even if it was cut.
  char host[256] = {};
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  std::string expected;
  ASSERT_EQ(MachineIdOfName(host, expected), 0);

  std::string id;
  EXPECT_EQ(GetMachineId(id), 0);
  EXPECT_EQ(id, expected);

  std::string line;
  BuildUserAgentLine(line);
  // The id ties the line to this computer; the rest of the line is checked only for its address
  // and its closing bracket with CR LF.
  const std::string start = "User-Agent: Orvale_Tessary/" + id + " (";
  EXPECT_EQ(line.compare(0, start.size(), start), 0) << line;
  EXPECT_EQ(line.substr(line.size() - 3), ")\r\n");
  EXPECT_NE(line.find("http://"), std::string::npos);
  std::string again;
  EXPECT_EQ(BuildUserAgentLine(again), 0);
  EXPECT_EQ(again, line);

  std::string robot;
  EXPECT_EQ(GetRobotName(robot), 0);
  EXPECT_EQ(robot, "Orvale_Tessary/" + id);
}

}  // namespace
