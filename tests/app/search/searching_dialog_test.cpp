// The Searching dialog while it searches a long list: it shows what it
// searches for, paints its bar and count as they grow while it takes no
// input, and no window closes under the search.
#include <gtest/gtest.h>

#include <chrono>

#include "dialogs/search/search_dlg.h"
#include "frame/main_frame.h"
#include "search_fixture.h"
#include "x_server.h"

namespace {

using namespace gui;
using namespace searchtest;

constexpr uint32_t kListLength = 3000000;

TEST(SearchingDialog, PaintsItsCountWhileItSearchesAndNoWindowClosesMeanwhile) {
  NoAnimations();
  std::unique_ptr<SearchMap> map = OnUi([] {
    ForgetRememberedSearch();
    return std::make_unique<SearchMap>();
  });
  StandInDocument document(map->site);
  OnUi([&] {
    document.hasResults = true;
    document.shown = std::make_unique<ObjectList>();
    MapObject* pages[] = {map->home, map->about, map->contact};
    for (uint32_t i = 0; i < kListLength; ++i) lst_Append(document.shown.get(), pages[i % 3]);
    return 0;
  });
  const unsigned long frameWindow = XWindowOf(OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); }));
  {
    OpenSearch search(document);
    Choose(search.Control<wxWindow>(CSearchDlg::kScope), "Search Results");
    // Every text field of every object, twice over: a search that lasts.
    Click(search.Control<wxWindow>(CSearchDlg::ModeButtonId()));
    ASSERT_TRUE(UiWaitFor([&] { return static_cast<CSearchDlg*>(search.Dialog())->IsAdvanced(); }));
    WaitForLayout(search.Dialog());
    Choose(search.Control<wxWindow>(CSearchDlg::kField1), "<all text fields>");
    TypeInto(search.Control<wxWindow>(CSearchDlg::kValue1), "Us");
    Choose(search.Control<wxWindow>(CSearchDlg::kField2), "<all text fields>");
    TypeInto(search.Control<wxWindow>(CSearchDlg::kValue2), "nowhere");
    Click(search.Control<wxWindow>(wxID_OK));

    XWindowInfo searching;
    ASSERT_TRUE(WaitFor([&] {
      for (const XWindowInfo& w : X().TopLevels())
        if (w.title == "Searching") searching = w;
      return searching.id != 0;
    })) << "the Searching dialog did not show";
    // Its count changes on the screen while the search runs.
    const WindowPicture first = X().Picture(searching.id);
    EXPECT_TRUE(WaitFor([&] {
      const WindowPicture now = X().Picture(searching.id);
      return !now.IsOneColour() && now.pixels != first.pixels;
    })) << "the dialog did not paint while it searched";
    SaveScreenshot(XServer().Display(), searching.id, "searching");
    // A close asked for now is refused.
    X().Close(frameWindow);

    EXPECT_EQ(search.Finish(), wxID_OK);
    ASSERT_TRUE(search.results);
    EXPECT_EQ(search.results->count, kListLength / 3);
  }
  EXPECT_TRUE(OnUi([] { return TheMainFrame() != nullptr && TheMainFrame()->IsShown(); }))
      << "the main window stayed";
  OnUi([&] {
    document.shown.reset();
    map.reset();
    return 0;
  });
}

}  // namespace
