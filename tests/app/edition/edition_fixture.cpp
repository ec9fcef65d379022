/*
 * Holds the steps that the edition tests share: it opens and closes map windows, names screenshots
 * by edition and turns menus into lines of text. A test environment, registered before main runs,
 * holds the first test back until the splash is gone. The window helpers run on the test thread
 * and enter the user-interface thread through OnUi, then poll until the main frame has caught up.
 * Describe touches toolkit objects directly, so its callers enter OnUi themselves.
 */
#include "edition_fixture.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>

#include "core/edition.h"
#include "core/fenwold_app.h"
#include "frame/main_frame.h"
#include "frame/splash.h"
#include "gui_app.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "map_builder.h"
#include "map_windows.h"
#include "model/site.h"
#include "res/commands.h"

namespace edition_test {

using namespace gui;

int Edition() { return App().Edition(); }
const char* Title() { return edition::Info(Edition()).title; }

std::string Shot(wxWindow* window, const std::string& name) {
  return Screenshot(window, name + "-e" + std::to_string(Edition()));
}

namespace {

// Tests begin once the start is over: edition 1's splash, which stays on
// top of the main frame for two seconds, is gone.
class StartIsOver final : public ::testing::Environment {
 public:
  void SetUp() override {
    // A fatal failure here keeps GoogleTest from running the tests at all, so none clicks on a
    // covered main frame.
    ASSERT_TRUE(UiWaitFor([] { return CSplashTask::Active() == nullptr; }))
        << "the splash stayed";
  }
};
::testing::Environment* const startIsOver = ::testing::AddGlobalTestEnvironment(new StartIsOver);

}  // namespace

MapWindow OpenMapWindow(const std::string& title, MapBuilder* builder) {
  std::unique_ptr<MapBuilder> own;
  if (!builder) {
    own = std::make_unique<MapBuilder>(("http://" + title + "/").c_str());
    builder = own.get();
  }
  MapWindow window = OnUi([&] {
    MapWindow made;
    // Server and site are moved out of the builder, so its pages have to be built before this
    // call.
    made.doc = NewMapWindow(std::move(builder->server), std::move(builder->site),
                            wxString::FromUTF8(title.c_str()));
    if (!made.doc || !made.doc->FirstMapView()) return made;
    made.view = made.doc->FirstMapView();
    made.frame = dynamic_cast<wxMDIChildFrame*>(made.view->GetFrame());
    return made;
  });
  // ASSERT_NE needs a function returning void, so a failed opening is only recorded here, and
  // callers must check the pointers they use.
  EXPECT_NE(window.frame, nullptr);
  if (window.frame) {
    EXPECT_TRUE(UiWaitFor([&] { return TheMainFrame()->GetActiveChild() == window.frame; }))
        << "the map window did not become the active one";
  }
  return window;
}

void CloseMapWindows() {
  OnUi([] {
    CloseEveryMapWindow();
    return 0;
  });
  UiWaitFor([] { return TheMainFrame()->GetActiveChild() == nullptr; });
}

CommandTrace::CommandTrace() : CMessageHook(wxEVT_MENU) {}

bool CommandTrace::Handle(wxEvent& event) {
  // Converted back from the toolkit's id, so tests can compare with the program's command numbers.
  seen.push_back(CommandOf(event.GetId()));
  return false;
}

std::vector<std::string> Describe(wxMenu* menu, bool withStates, int depth) {
  std::vector<std::string> lines;
  const std::string indent(2 * depth, ' ');
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSeparator()) {
      lines.push_back(indent + "----");
      continue;
    }
    std::string line = indent + std::string(item->GetItemLabel().utf8_str());
    // The marks keep this order: a disabled, checked item reads "label [off] [x]".
    if (withStates && !item->IsEnabled()) line += " [off]";
    if (withStates && item->IsCheckable() && item->IsChecked()) line += " [x]";
    if (item->GetSubMenu()) {
      lines.push_back(line + " >");
      for (const std::string& inner : Describe(item->GetSubMenu(), withStates, depth + 1))
        lines.push_back(inner);
      continue;
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Describe(wxMenuBar* bar, bool withStates) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
    lines.push_back(std::string(bar->GetMenuLabel(i).utf8_str()));
    // Depth 1 puts a menu's items two blanks in, below its unindented title.
    for (const std::string& line : Describe(bar->GetMenu(i), withStates, 1)) lines.push_back(line);
  }
  return lines;
}

}  // namespace edition_test
