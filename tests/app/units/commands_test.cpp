// Every command number travels under one wx id that wx accepts in a menu,
// and comes back from it.
#include <gtest/gtest.h>

#include <wx/defs.h>

#include <set>

#include "res/commands.h"

TEST(Commands, EachNumberHasItsOwnWxIdAndComesBackFromIt) {
  const int numbers[] = {32794, 32806, 32807, 32808, 32809, 32813, 32814, 32815, 32816,
                         32817, 32818, 32819, 32821, 32829, 32832, 32834, 32838, 32839,
                         32843, 32844, 32845, 32857, 32858, 32865, 32866, 32867, 32868,
                         32869, 32870, 32871, 32872, 32873, 32874, 32875, 32876, 32877,
                         32878, 32879, 32880, 32882, 57600, 57601, 57602, 57603, 57604,
                         57606, 57607, 57608, 57616, 57617, 57618, 57619, 57634, 57635,
                         57637, 57643, 57649, 57650, 57652, 57664, 57665, 57666, 57667,
                         57668, 57669, 57670, 57680, 57681, 59392, 59393};
  std::set<int> seen;
  for (int number : numbers) {
    SCOPED_TRACE(number);
    const int id = WxIdOf(number);
    EXPECT_GT(id, 0);
    EXPECT_LE(id, 32766);  // wx asserts on menu ids above this
    EXPECT_TRUE(seen.insert(id).second) << "two commands share wx id " << id;
    EXPECT_EQ(CommandOf(id), number);
  }
  EXPECT_EQ(WxIdOf(32800), wxID_NONE);
  EXPECT_EQ(CommandOf(wxID_OK), 0);
  // The document manager's own handlers see their stock ids.
  EXPECT_EQ(WxIdOf(cmd::kFileOpen), wxID_OPEN);
  EXPECT_EQ(WxIdOf(cmd::kRecentFile1 + 3), wxID_FILE4);
}
