// The splash of edition 1 takes its picture by the display's colour depth:
// 192 below 256 colours, 187 from there on. The other editions show none.
#include <gtest/gtest.h>

#include "core/fenwold_app.h"
#include "edition_fixture.h"
#include "frame/splash.h"
#include "gui_app.h"

namespace {

using namespace gui;
using namespace edition_test;

TEST(Splash, TheDisplaysDepthChoosesItsPicture) {
  // The splash of the start goes first.
  ASSERT_TRUE(UiWaitFor([] { return CSplashTask::Active() == nullptr; }));
  struct Case {
    int depth, bitmap;
  };
  for (const Case& c : {Case{4, 192}, Case{8, 187}}) {
    SCOPED_TRACE(c.depth);
    OnUi([&] {
      SetDisplayDepthForTesting(c.depth);
      TheApp()->ShowSplashIfWanted();
      SetDisplayDepthForTesting(0);
      return 0;
    });
    CSplashTask* splash = OnUi([] { return CSplashTask::Active(); });
    if (Edition() != 1) {
      EXPECT_EQ(splash, nullptr);
      continue;
    }
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(OnUi([&] { return splash->Window()->BitmapId(); }), c.bitmap);
    Shot(OnUi([&] { return static_cast<wxWindow*>(splash->Window()); }),
         "splash-" + std::to_string(c.bitmap));
    EXPECT_TRUE(UiWaitFor([] { return CSplashTask::Active() == nullptr; })) << "the splash stayed";
  }
}

}  // namespace
