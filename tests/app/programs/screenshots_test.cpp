// The screenshots of the tests: a window is saved once it has painted, and
// one that stays of one colour fails the test unless the caller allows it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "screenshots.h"
#include "x_client.h"
#include "x_server.h"

namespace {

TEST(Screenshots, AWindowThatNeverPaintsFailsTheTestUnlessAllowed) {
  PrivateXServer x;
  ASSERT_TRUE(x.Running());
  XClient client(x.Display());
  // A plain white window: one colour, as a window that never painted.
  const unsigned long blank = client.MakeForeignWindow(10, 10, 120, 80);
  ASSERT_NE(blank, 0u);
  EXPECT_NONFATAL_FAILURE(SaveScreenshot(x.Display(), blank, "blank"), "never painted");
  const std::string allowed =
      SaveScreenshot(x.Display(), blank, "blank-allowed", ScreenshotCheck::kMayBeOneColour);
  EXPECT_TRUE(std::filesystem::exists(allowed));
}

}  // namespace
