#include "edition_fixture.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>

#include "core/edition.h"
#include "core/fenwold_app.h"
#include "frame/main_frame.h"
#include "frame/splash.h"
#include "gui_app.h"
#include "res/commands.h"

namespace edition_test {

using namespace gui;

wxIMPLEMENT_DYNAMIC_CLASS(TestMapDoc, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(TestMapView, wxView);

int Edition() { return App().Edition(); }
const char* Title() { return edition::Info(Edition()).title; }

std::string Shot(wxWindow* window, const std::string& name) {
  return Screenshot(window, name + "-e" + std::to_string(Edition()));
}

bool TestMapView::OnCreate(wxDocument* doc, long) {
  auto* frame = new wxDocMDIChildFrame(doc, this, TheMainFrame(), wxID_ANY, doc->GetTitle(),
                                       wxDefaultPosition, wxSize(300, 200));
  SetFrame(frame);
  frame->Show();
  return true;
}

bool TestMapView::OnClose(bool deleteWindow) {
  if (!wxView::OnClose(deleteWindow)) return false;
  Activate(false);
  if (deleteWindow) {
    GetFrame()->Destroy();
    SetFrame(nullptr);
  }
  return true;
}

namespace {

// Tests begin once the start is over: edition 1's splash, which stays on
// top of the main frame for two seconds, is gone.
class StartIsOver final : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(UiWaitFor([] { return CSplashTask::Active() == nullptr; }))
        << "the splash stayed";
  }
};
::testing::Environment* const startIsOver = ::testing::AddGlobalTestEnvironment(new StartIsOver);

wxDocTemplate* TestTemplate() {
  static wxDocTemplate* made = nullptr;
  if (!made) {
    made = new wxDocTemplate(App().DocManager(), "Test maps", "*.testmap", "", "testmap",
                             "Test map", "Test map view", CLASSINFO(TestMapDoc),
                             CLASSINFO(TestMapView), wxTEMPLATE_INVISIBLE);
  }
  return made;
}

}  // namespace

MapWindow OpenMapWindow(const std::string& title, SITE* site) {
  MapWindow window = OnUi([&] {
    MapWindow made;
    // The template makes the document and its view, which makes its frame.
    auto* doc = static_cast<TestMapDoc*>(
        TestTemplate()->CreateDocument("", wxDOC_NEW | wxDOC_SILENT));
    if (!doc || !doc->GetFirstView()) return made;
    doc->SetTitle(wxString::FromUTF8(title.c_str()));
    doc->site = site;
    made.doc = doc;
    made.view = static_cast<TestMapView*>(doc->GetFirstView());
    made.frame = static_cast<wxDocMDIChildFrame*>(made.view->GetFrame());
    made.frame->SetTitle(wxString::FromUTF8(title.c_str()));
    return made;
  });
  EXPECT_NE(window.frame, nullptr);
  if (window.frame) {
    EXPECT_TRUE(UiWaitFor([&] { return TheMainFrame()->GetActiveChild() == window.frame; }))
        << "the map window did not become the active one";
  }
  return window;
}

void CloseMapWindows() {
  OnUi([] {
    wxDocManager* manager = App().DocManager();
    for (wxDocument* doc : manager->GetDocumentsVector()) {
      doc->Modify(false);
      manager->CloseDocument(doc, true);
    }
    return 0;
  });
  UiWaitFor([] { return TheMainFrame()->GetActiveChild() == nullptr; });
}

CommandTrace::CommandTrace() : CMessageHook(wxEVT_MENU) {}

bool CommandTrace::Handle(wxEvent& event) {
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
    for (const std::string& line : Describe(bar->GetMenu(i), withStates, 1)) lines.push_back(line);
  }
  return lines;
}

}  // namespace edition_test
