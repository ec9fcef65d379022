// Editions 1 and 2 end to end, in short: the start (edition 1's splash),
// the title, menus and toolbar with and without a map, the edition's own
// key for Explore, and Close All over a map and its results window. Each
// program of this folder runs one edition, fixed by its build; its
// screenshots go to the scenario folder as "e<edition>-<step>-<window>".
#include <gtest/gtest.h>
#include <wx/menu.h>

#include <cstdlib>

#include "core/edition.h"
#include "core/fenwold_app.h"
#include "document/fenwold_doc.h"
#include "document_fixture.h"
#include "frame/main_frame.h"
#include "frame/splash.h"
#include "gui_app.h"
#include "map_windows.h"
#include "model/site.h"
#include "res/commands.h"
#include "res/menus.h"
#include "scenario.h"

#define ORVALE_TEXT(x) #x
#define ORVALE_NUMBER(x) ORVALE_TEXT(x)

namespace {

const bool editionChosen = [] {
  return ::setenv("ORVALE_TEST_EDITION", ORVALE_NUMBER(ORVALE_EDITION_UNDER_TEST), 1) == 0;
}();

using namespace gui;
using namespace doctest;

std::vector<std::string> MenuTitles() {
  return OnUi([] {
    std::vector<std::string> titles;
    wxMenuBar* bar = TheMainFrame()->CurrentMenuBar();
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
      titles.push_back(std::string(bar->GetMenuLabelText(i).utf8_str()));
    return titles;
  });
}

wxWindow* Frame() { return OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); }); }

std::string Name(const std::string& window) {
  return "e" + std::to_string(ORVALE_EDITION_UNDER_TEST) + "-" + window;
}

struct EditionLook {
  const char* title;
  std::vector<std::string> frameMenus, mapMenus;
  bool splash;
  int exploreKey;  // Ctrl+<key> that sends Explore
};

const EditionLook& Look() {
  static const EditionLook looks[] = {
      {"Ambrelle", {"File", "View", "Help"}, {"File", "View", "Vistrel", "Object", "Window", "Help"}, false, 'E'},
      {"Tessary Pro", {"File", "View", "Help"}, {"File", "View", "Vistrel", "Object", "Window", "Help"}, true, 'X'},
      {"Tessary", {"File", "View", "Help"}, {"File", "View", "Vistrel", "Object", "Window", "Help"}, false, 'E'},
  };
  return looks[ORVALE_EDITION_UNDER_TEST];
}

TEST(EditionPass, StartMenusToolbarKeysAndCloseAll) {
  ASSERT_EQ(App().Edition(), ORVALE_EDITION_UNDER_TEST);
  const EditionLook& look = Look();
  DialogDriver dialogs;

  // The start: edition 1 shows its splash over the main window first.
  if (look.splash) {
    wxWindow* splash = OnUi([]() -> wxWindow* {
      CSplashTask* task = CSplashTask::Active();
      return task ? task->Window() : nullptr;
    });
    if (splash) StepShot(splash, 1, Name("splash"));
    EXPECT_TRUE(splash != nullptr || OnUi([] { return CSplashTask::Active() == nullptr; }));
  }
  ASSERT_TRUE(UiWaitFor([] { return CSplashTask::Active() == nullptr; })) << "the splash stayed";
  EXPECT_EQ(OnUi([] { return std::string(TheMainFrame()->GetTitle().utf8_str()); }), look.title);
  EXPECT_EQ(MenuTitles(), look.frameMenus);
  EXPECT_TRUE(OnUi([] { return TheMainFrame()->ToolBar() && TheMainFrame()->ToolBar()->IsShown(); }));
  StepShot(Frame(), 1, Name("main-window"));

  // A map window: the map menus; the edition's Explore key.
  CFenwoldDoc* doc = NewSiteMap();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(MenuTitles(), look.mapMenus);
  bool keyed = false;
  for (const res::AcceleratorRow& row : res::AcceleratorRows(App().Edition()))
    keyed = keyed || (row.command == cmd::kExplore && row.flags == wxACCEL_CTRL && row.keyCode == look.exploreKey);
  EXPECT_TRUE(keyed) << "Ctrl+" << char(look.exploreKey) << " does not explore";
  StepShot(Frame(), 2, Name("map-window"));

  // Close All over the map (new, so modified) and its results window: one
  // save prompt, for the map (No), then both go.
  OnUi([&] {
    gui::ShowHomePageResults(doc, "Pages");
    return 0;
  });
  ASSERT_TRUE(UiWaitFor([&] { return doc->ResultsDocument() != nullptr; }));
  EXPECT_EQ(MapWindowCount(), 2);
  StepShot(Frame(), 3, Name("results-window"));
  dialogs.ExpectMessage(wxID_NO);
  if (Offered(cmd::kCloseAll)) {
    ASSERT_TRUE(Command(cmd::kCloseAll));
  } else {
    // Edition 0 has no Close All: File Close of the map closes both.
    Activate(doc);
    ASSERT_TRUE(Command(cmd::kFileClose));
  }
  EXPECT_TRUE(UiWaitFor([] { return TheMainFrame()->GetActiveChild() == nullptr; }));
  EXPECT_EQ(MapWindowCount(), 0);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_TRUE(dialogs.Messages()[0].message.StartsWith("Save changes to "));
  EXPECT_EQ(MenuTitles(), look.frameMenus);
}

}  // namespace
