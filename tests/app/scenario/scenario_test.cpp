// The program as a new user meets it, from an empty start to File Exit, in
// edition 0 (the most commands): each stage gives its commands through the
// menus' commands, keys and dialogs, checks what the user would see go
// wrong, and keeps a screenshot of every window it looks at in the
// scenario folder (<build>/screenshots/scenario, "<step>-<window>.png").
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/docview.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/choice.h>
#include <wx/dcps.h>
#include <wx/generic/prntdlgg.h>
#include <gtk/gtk.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/propdlg.h>
#include <wx/radiobox.h>
#include <wx/bookctrl.h>

#include <algorithm>
#include <set>
#include <atomic>
#include <tuple>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>

#include "controls/owner_draw_item.h"
#include "controls/owner_draw_list.h"
#include "core/busy_state.h"
#include "core/edition.h"
#include "core/fenwold_app.h"
#include "core/settings.h"
#include "dialogs/explore/exploring_dlg.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document/map_doc_template.h"
#include "dialogs/compare/compare_update_dlg.h"
#include "dialogs/explore/explore_dlg.h"
#include "dialogs/newmap/create_map_dlg.h"
#include "dialogs/publish/publish_dlg.h"
#include "dialogs/search/search_dlg.h"
#include "dialogs/verify/verify_links_dlg.h"
#include "dialogs/labels/labels_dlg.h"
#include "dialogs/display/display_options_dlg.h"
#include "controls/owner_draw_list.h"
#include "sheets/object_prop_sheet.h"
#include "sheets/service_general.h"
#include "core/property_sheet.h"
#include "document_fixture.h"
#include "frame/main_frame.h"
#include "frame/mdi_client.h"
#include "frame/recent_files.h"
#include "launch/options_sheet.h"
#include "gui_app.h"
#include "map_windows.h"
#include "launch_fixture.h"
#include "model/site.h"
#include "program_run.h"
#include "record_bodies.h"
#include "res/commands.h"
#include "scenario.h"
#include "map_description.h"
#include "scenario_site.h"
#include "scenario_steps.h"
#include "scenario_support.h"
#include "scenario_windows.h"
#include "scratch_folder.h"
#include "sheets/site_stats.h"
#include "tree/map_tree_ctrl.h"
#include "x_server.h"

namespace {

using namespace gui;
using namespace doctest;

std::vector<std::string> MenuTitles(wxMenuBar* bar) {
  std::vector<std::string> titles;
  if (!bar) return titles;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i)
    titles.push_back(std::string(bar->GetMenuLabelText(i).utf8_str()));
  return titles;
}

// The page limit the scenario's explorations are given: part of the site.
constexpr uint32_t kScenarioPageLimit = 40;

// What the user gives a page in the property sheet.
const std::string kGivenName = "Section One";
const std::string kGivenNotes = "Notes on the first section";

using scenario::ChooseIn;
using gui::ClickCheckCell;
using scenario::ExpectPicturesByType;
using scenario::FindObjectOf;
using scenario::ParentObjectOf;
using scenario::SelectedText;
using scenario::SetCheckBox;
using scenario::TextOf;

wxWindow* ActiveMapWindow() {
  return OnUi([]() -> wxWindow* { return TheMainFrame()->GetActiveChild(); });
}

TEST(Scenario, EditionZeroFromAnEmptyStartToExit) {
  ASSERT_EQ(App().Edition(), 0);
  const std::set<std::string> temporaryBefore = scenario::TemporaryEntries();
  ScratchFolder folder("scenario");
  const std::string mapPath = folder.Path() + "/site.vtl";
  std::error_code ignored;
  // Its own screenshots of an earlier run go (steps 01 to 16); the other
  // end-to-end tests keep theirs in the same folder, maybe writing now.
  for (const std::string& shot : scenario::EntriesOf(ScenarioFolder())) {
    const std::string name = std::filesystem::path(shot).filename().string();
    const int step = name.size() > 3 && name[2] == '-' ? std::atoi(name.substr(0, 2).c_str()) : 0;
    if (step >= 1 && step <= 16) std::filesystem::remove(shot, ignored);
  }
  DialogDriver dialogs;
  PathAnswers paths;
  // The site, served by nginx from folders that later stages change.
  std::optional<scenario::WebSite> site;
  site.emplace();
  ASSERT_TRUE(site->Ready()) << site->Error();

  // 1. Start without argument: the main frame of the edition, no map
  // window, the "Ready" prompt.
  EXPECT_TRUE(UiWaitFor([] { return TheMainFrame() && TheMainFrame()->IsShown(); }));
  EXPECT_EQ(OnUi([] { return MenuTitles(TheMainFrame()->CurrentMenuBar()); }),
            (std::vector<std::string>{"File", "View", "Help"}));
  EXPECT_EQ(MapWindowCount(), 0);
  EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; })) << StatusText().utf8_str();
  EXPECT_EQ(OnUi([] { return std::string(TheMainFrame()->GetTitle().utf8_str()); }), "Ambrelle");
  StepShot(scenario::MainWindow(), 1, "main-window");

  // 2. Map from URL: the New Map dialog with the served site's address; the
  // map window titled with the domain, the home page open one level, each
  // item with the picture and colour of its type; the map is the home
  // page analysed once, as the fixture expects it.
  dialogs.Expect("", "New Map");
  ASSERT_TRUE(Command(cmd::kNewMapFromUrl));
  wxDialog* newMap = dialogs.WaitForDialog("", "New Map");
  ASSERT_NE(newMap, nullptr);
  TypeInto(newMap, newmapdlg::kUrl, site->Fixture().HomeUrl());
  StepShot(newMap, 2, "new-map");
  PressKey(WXK_RETURN);
  ASSERT_TRUE(dialogs.WaitUntilNoDialog());
  ASSERT_NE(scenario::WaitForNewMap(), nullptr) << "no map window of the site";
  CFenwoldDoc* doc = ActiveDoc();
  CMapTreeCtrl* tree = TreeOf(doc);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(OnUi([&] { return std::string(doc->GetTitle().utf8_str()); }),
            "127.0.0.1:" + std::to_string(site->Port()));
  {
    const std::vector<std::string> first = Rows(tree);
    ASSERT_GT(first.size(), 1u);
    for (size_t i = 1; i < first.size(); ++i) EXPECT_EQ(first[i].rfind("  ", 0), 0u) << first[i];
  }
  EXPECT_EQ(OnUi([] { return MenuTitles(TheMainFrame()->CurrentMenuBar()); }),
            (std::vector<std::string>{"File", "View", "Vistrel", "Object", "Window", "Help"}));
  // Once the new map is made, the prompt is "Ready" again and the window's
  // tab names the domain.
  EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; })) << StatusText().utf8_str();
  const auto shownTab = [] {
    return OnUi([] {
      // The toolkit's notebook of the map windows, its current page's tab.
      auto* tabs = GTK_NOTEBOOK(TheMainFrame()->GetClientWindow()->GetHandle());
      GtkWidget* page = gtk_notebook_get_nth_page(tabs, gtk_notebook_get_current_page(tabs));
      const char* text = page ? gtk_notebook_get_tab_label_text(tabs, page) : nullptr;
      return std::string(text ? text : "");
    });
  };
  EXPECT_TRUE(WaitFor([&] { return shownTab() == "127.0.0.1:" + std::to_string(site->Port()); }))
      << "the map window's tab shows \"" << shownTab() << "\"";
  StepShot(ActiveMapWindow(), 2, "map-window");
  {
    ExploreLimits homePageOnly;
    homePageOnly.pages = 1;
    ExpectSameMap(site->Fixture().Expect(homePageOnly), OnUi([&] { return DescribeMap(*doc->Map()); }));
    ExpectPicturesByType(*site, tree);
  }
  {
    // A second New Map whose home page answers only after 5 s, cancelled
    // with Escape while it is fetched: no window and no file is left, the
    // first map window stays as it was, the address is not remembered.
    HttpTestServer late;
    TestRoute slowHome;
    slowHome.body = "<html><head><title>Late</title></head><body>late</body></html>";
    slowHome.delayMs = 5000;
    late.Route("/", slowHome);
    const std::vector<std::string> firstRows = Rows(tree);
    const std::set<std::string> temporaryBeforeNew = scenario::TemporaryEntries();
    const std::set<std::string> folderBeforeNew = scenario::EntriesOf(folder.Path());
    const auto lastDomain = [] { return OnUi([] { return GetOption(kOptLastDomain, kOptText).text; }); };
    const std::string domainBefore = lastDomain();
    const auto asked = [&late] {
      for (const RecordedRequest& request : late.Requests())
        if (request.target == "/") return true;
      return false;
    };
    dialogs.Expect("", "New Map");
    ASSERT_TRUE(Command(cmd::kNewMapFromUrl));
    wxDialog* again = dialogs.WaitForDialog("", "New Map");
    ASSERT_NE(again, nullptr);
    TypeInto(again, newmapdlg::kUrl, late.Url("/"));
    PressKey(WXK_RETURN);
    ASSERT_TRUE(WaitFor(asked)) << "the home page was not asked for";
    wxWindow* creating = OnUi([] { return scenario::ShownTopLevel("Creating Map..."); });
    ASSERT_NE(creating, nullptr) << "no progress window during the fetch";
    StepShot(creating, 2, "creating-map");
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(dialogs.WaitUntilNoDialog());
    ASSERT_TRUE(UiWaitFor([] { return CBusyState::Active() == nullptr; }));
    EXPECT_FALSE(OnUi([] { return scenario::ShownTopLevel("Creating Map...") != nullptr; }));
    EXPECT_EQ(MapWindowCount(), 1) << "the cancelled map left a window";
    EXPECT_EQ(ActiveDoc(), doc);
    EXPECT_EQ(Rows(tree), firstRows) << "the first map window changed";
    EXPECT_EQ(OnUi([&] { return std::string(doc->GetTitle().utf8_str()); }),
              "127.0.0.1:" + std::to_string(site->Port()));
    EXPECT_EQ(lastDomain(), domainBefore) << "the cancelled address was remembered";
    EXPECT_EQ(scenario::TemporaryEntries(), temporaryBeforeNew) << "the cancelled fetch left a file";
    EXPECT_EQ(scenario::EntriesOf(folder.Path()), folderBeforeNew);
    StepShot(ActiveMapWindow(), 2, "after-cancel");
  }

  // 3. Explore (Ctrl+E): the Explore dialog with a page limit, then the
  // Exploring dialog runs to that limit; the counts moved, the tree
  // refreshed, the map is the fixture's expected map for that limit.
  const uint32_t pagesBefore = OnUi([&] { return doc->Map()->Pages.count; });
  const size_t rowsBefore = Rows(tree).size();
  dialogs.Expect("", "Explore");
  dialogs.Expect("", "");  // the Exploring dialog
  ASSERT_TRUE(gui::Offered(cmd::kExplore) && gui::Enabled(cmd::kExplore));
  PressKey('e', wxMOD_CONTROL);
  wxDialog* explore = dialogs.WaitForDialog("", "Explore");
  ASSERT_NE(explore, nullptr);
  ExploreLimits limits;
  limits.pages = kScenarioPageLimit;
  TypeInto(explore, exploredlg::kPageLimit, std::to_string(limits.pages));
  limits.checkExternal = OnUi([&] {
    auto* box = dynamic_cast<wxCheckBox*>(ControlOf(explore, exploredlg::kVerifyOtherSites));
    return box && box->GetValue();
  });
  StepShot(explore, 3, "explore");
  PressKey(WXK_RETURN);
  ASSERT_TRUE(dialogs.WaitUntilNoDialog()) << "exploring did not end";
  ASSERT_TRUE(UiWaitFor([] { return CBusyState::Active() == nullptr; }));
  EXPECT_GT(OnUi([&] { return doc->Map()->Pages.count; }), pagesBefore) << "no page was added";
  // The limit counts new pages on top of those the map had.
  limits.pages += pagesBefore;
  ExpectSameMap(site->Fixture().Expect(limits), OnUi([&] { return DescribeMap(*doc->Map()); }));
  EXPECT_GE(Rows(tree).size(), rowsBefore);
  EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; })) << StatusText().utf8_str();
  StepShot(ActiveMapWindow(), 3, "explored");
  {
    // Explore from Here on a page with children, Stop pressed once while
    // the robot still has links to visit: the counts shown were the map's,
    // the run ends at the next step, the tree is refreshed from the model
    // and the page stays selected. The robot waits, between two steps,
    // until the click on Stop has been taken, so that the press always
    // lands inside the run.
    struct Run {
      std::atomic<bool> paused{false};
      std::atomic<int> steps{0}, stepsAfterStop{0};
      std::atomic<uint32_t> queuedAtStop{0};
      wxPoint stop;
      // Pages, links and images: the map's when the run began, shown by the
      // dialog at the pause, the map's at the pause.
      std::vector<uint32_t> startCounts, shownCounts, mapCounts;
    };
    auto run = std::make_shared<Run>();
    SITE* map = OnUi([&] { return doc->Map(); });
    scenario::OnDialogEntry watch("Exploring...", [run, map](wxDialog* dialog) {
      auto* exploring = dynamic_cast<CExploringDlg*>(dialog);
      if (!exploring) return;
      run->startCounts = {map->Pages.count, map->Links.count, map->Images.count};
      exploring->SetStepObserver([run, map, exploring] {
        ++run->steps;
        if (exploring->Stopped()) {
          ++run->stepsAfterStop;
          return;
        }
        if (run->paused || map->VisitQueue.count == 0) return;
        for (int id : {exploringdlg::kPages, exploringdlg::kLinks, exploringdlg::kImages}) {
          wxWindow* count = exploring->FindWindow(id);
          unsigned long shown = 0;
          if (!count || !count->GetLabel().ToULong(&shown)) shown = 0;
          run->shownCounts.push_back(static_cast<uint32_t>(shown));
        }
        run->mapCounts = {map->Pages.count, map->Links.count, map->Images.count};
        wxWindow* stop = exploring->FindWindow(wxID_CANCEL);
        const wxRect rect = stop->GetScreenRect();
        run->stop = wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
        run->queuedAtStop = map->VisitQueue.count;
        run->paused = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!exploring->Stopped() && std::chrono::steady_clock::now() < deadline) {
          PumpMessagesIfBusy();
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      });
    });
    PAGE* from = OnUi([&] { return scenario::PageWithChildren(*doc->Map()); });
    ASSERT_NE(from, nullptr);
    SelectByClick(tree, from);
    const std::vector<std::string> rowsBeforeHere = Rows(tree);
    dialogs.Expect("", "Explore");
    dialogs.Expect("", "Exploring...");
    ASSERT_TRUE(Command(cmd::kExploreFromHere));
    wxDialog* ask = dialogs.WaitForDialog("", "Explore");
    ASSERT_NE(ask, nullptr);
    StepShot(ask, 3, "explore-from-here");
    PressKey(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return run->paused.load(); })) << "the run never had links waiting";
    wxDialog* exploring = dialogs.WaitForDialog("", "Exploring...");
    ASSERT_NE(exploring, nullptr);
    StepShot(exploring, 3, "exploring");
    ClickAt(run->stop);
    ASSERT_TRUE(dialogs.WaitUntilNoDialog()) << "exploring did not end after Stop";
    ASSERT_TRUE(UiWaitFor([] { return CBusyState::Active() == nullptr; }));
    EXPECT_GT(run->queuedAtStop.load(), 0u);
    EXPECT_EQ(run->stepsAfterStop.load(), 1) << "the run did not end at the step after Stop";
    // The counters moved from their "0" to the map's counts (which the run
    // may have raised since they were last shown).
    ASSERT_EQ(run->shownCounts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_GE(run->shownCounts[i], run->startCounts[i]) << "counter " << i << " did not move";
      EXPECT_LE(run->shownCounts[i], run->mapCounts[i]) << "counter " << i << " ran ahead of the map";
    }
    EXPECT_GT(run->shownCounts[0], 0u);
    EXPECT_EQ(OnUi([map] { return map->VisitQueue.count; }), 0u);
    EXPECT_EQ(SelectedObject(tree), from) << "the selection did not stay on the page";
    const std::vector<std::string> rowsAfterHere = Rows(tree);
    for (const std::string& row : rowsBeforeHere)
      EXPECT_NE(std::find(rowsAfterHere.begin(), rowsAfterHere.end(), row), rowsAfterHere.end())
          << "the refreshed tree lost " << row;
    StepShot(ActiveMapWindow(), 3, "explored-from-here");
  }

  // 4. A page taken off the server, then Verify Links (both kinds of
  // link, as the dialog opens): the page turns not found, and so does
  // every object without a file that exploring had not fetched yet; no
  // other object changes its state. The page's items turn red.
  ASSERT_TRUE(Command(cmd::kExpand2));
  const std::string removedUrl = site->Url("/s1/s2/index.html");
  MapObject* removedPage = OnUi([&]() -> MapObject* { return FindObjectOf(*doc->Map(), removedUrl); });
  ASSERT_NE(removedPage, nullptr);
  const auto itemsOfRemoved = [&] {
    std::vector<uint32_t> colours;
    for (const scenario::ShownItem& item : scenario::ShownItems(tree))
      if (item.object == removedPage && !item.linkItem) colours.push_back(item.colour);
    return colours;
  };
  ASSERT_EQ(itemsOfRemoved(), std::vector<uint32_t>{0x000000u}) << scenario::Describe(scenario::ShownItems(tree));
  const ExpectedMap beforeVerify = OnUi([&] { return DescribeMap(*doc->Map()); });
  {
    FixtureSite changed = site->Fixture();
    changed.Remove(removedUrl);
    ASSERT_TRUE(site->Serve(changed));
  }
  dialogs.Expect("", "Verify Links");
  dialogs.Expect("", "Verifying Links...");
  ASSERT_TRUE(Command(cmd::kVerifyLinks));
  wxDialog* verify = dialogs.WaitForDialog("", "Verify Links");
  ASSERT_NE(verify, nullptr);
  for (int id : {verifydlg::kOnSite, verifydlg::kOffSite}) {
    EXPECT_TRUE(OnUi([&] {
      auto* box = dynamic_cast<wxCheckBox*>(ControlOf(verify, id));
      return box && box->GetValue();
    })) << id;
  }
  StepShot(verify, 4, "verify-links");
  PressKey(WXK_RETURN);
  ASSERT_TRUE(dialogs.WaitUntilNoDialog()) << "verifying did not end";
  ASSERT_TRUE(UiWaitFor([] { return CBusyState::Active() == nullptr; }));
  {
    const ExpectedMap afterVerify = OnUi([&] { return DescribeMap(*doc->Map()); });
    ASSERT_EQ(afterVerify.objects.size(), beforeVerify.objects.size());
    std::set<std::string> turned, expected;
    for (const auto& [url, was] : beforeVerify.objects) {
      const ExpectedObject& now = afterVerify.objects.at(url);
      if (was.instance && !now.instance) turned.insert(url);
      if (was.instance && was.cls != ObjectClass::kInternet && !site->Fixture().Exists(url))
        expected.insert(url);
      if (!was.instance) {
        EXPECT_FALSE(now.instance) << url << " was found again";
      }
    }
    EXPECT_EQ(turned, expected);
    EXPECT_EQ(turned.count(removedUrl), 1u);
  }
  EXPECT_TRUE(UiWaitFor([&] {
    const std::vector<uint32_t> colours = itemsOfRemoved();
    return colours == std::vector<uint32_t>{0x0000FFu};
  })) << scenario::Describe(scenario::ShownItems(tree));
  ExpectPicturesByType(*site, tree);
  EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; })) << StatusText().utf8_str();
  StepShot(ActiveMapWindow(), 4, "verified");

  // 5. Properties (Alt+Enter): a name and notes for a page through the
  // object property sheet; Labels: with names for pages the item shows the
  // name, with titles its title; Ctrl+H hides a page; Display Options: every
  // kind of object and the alternate routes shown, each with its picture,
  // then images hidden; Make Main Route on a link moves its target under
  // the link's page, selected there.
  MapObject* named = OnUi([&] { return FindObjectOf(*doc->Map(), site->Url("/s1/index.html")); });
  ASSERT_NE(named, nullptr);
  ClickItemOf(tree, named);
  ASSERT_TRUE(UiWaitFor([&] { return SelectedObject(tree) == named; }));
  ASSERT_TRUE(gui::Offered(cmd::kProperties) && gui::Enabled(cmd::kProperties));
  PressKey(WXK_RETURN, wxMOD_ALT);
  CObjectPropSheet* propertySheet = nullptr;
  ASSERT_TRUE(UiWaitFor([&] {
    CObjectSheet* made = App().PropertySheet();
    propertySheet = made ? dynamic_cast<CObjectPropSheet*>(made->Window()) : nullptr;
    return propertySheet && propertySheet->IsShownOnScreen() && propertySheet->ShownObject() == named;
  })) << "no property sheet of the page";
  StepShot(propertySheet, 5, "properties-general");
  TypeInto(propertySheet, generalpage::kName, kGivenName);
  TypeInto(propertySheet, generalpage::kNotes, kGivenNotes);
  ASSERT_TRUE(UiWaitFor([&] { return propertySheet->ApplyButton()->IsEnabled(); }));
  StepShot(propertySheet, 5, "properties-edited");
  PressButton(propertySheet, wxID_OK);
  ASSERT_TRUE(UiWaitFor([&] { return !propertySheet->IsShown(); })) << "OK did not hide the sheet";
  EXPECT_EQ(OnUi([&] { return TextOf(AsDocument(named)->Name); }), kGivenName);
  EXPECT_EQ(OnUi([&] { return TextOf(AsDocument(named)->PublicNotes); }), kGivenNotes);
  EXPECT_TRUE(OnUi([&] { return doc->IsModified(); }));
  const auto textOf = [&](MapObject* object) {
    for (const scenario::ShownItem& item : scenario::ShownItems(tree))
      if (item.object == object && !item.linkItem) return item.text;
    return std::string("<no item>");
  };
  EXPECT_TRUE(UiWaitFor([&] { return textOf(named) == kGivenName; })) << textOf(named);

  dialogs.Expect("", "Labels");
  ASSERT_TRUE(Command(cmd::kLabels));
  wxDialog* labels = dialogs.WaitForDialog("", "Labels");
  ASSERT_NE(labels, nullptr);
  EXPECT_EQ(OnUi([&] { return SelectedText(ControlOf(labels, labelsdlg::kGroups)); }), "Pages");
  EXPECT_EQ(OnUi([&] { return SelectedText(ControlOf(labels, labelsdlg::kFirstChoice)); }), "Name");
  ChooseIn(labels, labelsdlg::kFirstChoice, "Title");
  PressButton(labels, labelsdlg::kApply);
  EXPECT_TRUE(UiWaitFor([&] { return textOf(named) == "Page 1"; })) << textOf(named);
  StepShot(labels, 5, "labels-title");
  ChooseIn(labels, labelsdlg::kFirstChoice, "Name");
  StepShot(labels, 5, "labels-name");
  PressButton(labels, wxID_OK);
  ASSERT_TRUE(dialogs.WaitUntilNoDialog());
  EXPECT_TRUE(UiWaitFor([&] { return textOf(named) == kGivenName; })) << textOf(named);

  MapObject* hiddenPage = OnUi([&] { return FindObjectOf(*doc->Map(), site->Url("/s3/s4/index.html")); });
  ASSERT_NE(hiddenPage, nullptr);
  ClickItemOf(tree, hiddenPage);
  ASSERT_TRUE(UiWaitFor([&] { return SelectedObject(tree) == hiddenPage; }));
  PressKey('h', wxMOD_CONTROL);
  EXPECT_TRUE(UiWaitFor([&] { return textOf(hiddenPage) == "<no item>"; })) << "Ctrl+H left the page shown";
  EXPECT_EQ(OnUi([&] { return hiddenPage->bVisible; }), 0);

  dialogs.Expect("", "Display Options");
  ASSERT_TRUE(Command(cmd::kDisplayOptions));
  wxDialog* display = dialogs.WaitForDialog("", "Display Options");
  ASSERT_NE(display, nullptr);
  StepShot(display, 5, "display-options");
  auto* categories = dynamic_cast<CODCheckBoxListBox*>(OnUi([&] { return ControlOf(display, displaydlg::kCategories); }));
  ASSERT_NE(categories, nullptr);
  ASSERT_EQ(OnUi([&] { return std::string(categories->GetCheckItem(3)->GetText().utf8_str()); }), "Images");
  SetCheckBox(display, displaydlg::kShowAll, false);
  PressButton(display, displaydlg::kSelectAll);
  SetCheckBox(display, displaydlg::kShowRoutes, true);
  PressButton(display, displaydlg::kApply);
  ASSERT_TRUE(UiWaitFor([&] { return !ControlOf(display, displaydlg::kApply)->IsEnabled(); }));
  const auto shownOfClass = [&](ObjectClass cls) {
    size_t count = 0;
    for (const scenario::ShownItem& item : scenario::ShownItems(tree))
      count += OnUi([&] { return item.object && item.object->RecordClass == cls; });
    return count;
  };
  for (ObjectClass cls : {ObjectClass::kImage, ObjectClass::kGateway, ObjectClass::kMedia, ObjectClass::kInternet})
    EXPECT_GT(shownOfClass(cls), 0u) << "no item of class " << int(cls);
  ExpectPicturesByType(*site, tree);
  StepShot(ActiveMapWindow(), 5, "every-type");
  ClickCheckCell(categories, 3);
  ASSERT_TRUE(UiWaitFor([&] { return categories->GetCheckItem(3)->GetState() != CODCheckItem::kChecked; }));
  StepShot(display, 5, "display-no-images");
  PressButton(display, wxID_OK);
  ASSERT_TRUE(dialogs.WaitUntilNoDialog());
  EXPECT_TRUE(UiWaitFor([&] { return shownOfClass(ObjectClass::kImage) == 0; }))
      << scenario::Describe(scenario::ShownItems(tree));
  EXPECT_GT(shownOfClass(ObjectClass::kGateway), 0u);
  StepShot(ActiveMapWindow(), 5, "no-images");

  // The fourth section links the first child of its own that the first
  // section found first: the link becomes that page's main route.
  PAGE* fourth = OnUi([&] { return As<PAGE>(FindObjectOf(*doc->Map(), site->Url("/s4/index.html"))); });
  MapObject* moved = OnUi([&] { return FindObjectOf(*doc->Map(), site->Url("/s4/s1/index.html")); });
  ASSERT_TRUE(fourth && moved);
  EXPECT_EQ(OnUi([&] { return UrlTextOf(moved->ParentPage); }), site->Url("/s1/index.html"));
  LINK* route = OnUi([&] { return PAGE::FindLinkTo(fourth->Links[kLinksDeeper], AsDocument(moved)); });
  ASSERT_NE(route, nullptr);
  OnUi([&] {
    tree->RevealObject(fourth);
    return 0;
  });
  ClickItemOf(tree, route);
  ASSERT_TRUE(UiWaitFor([&] { return SelectedObject(tree) == moved; }));
  ASSERT_TRUE(Command(cmd::kMakeMainRoute));
  EXPECT_TRUE(UiWaitFor([&] { return moved->ParentPage == fourth; })) << "the main route did not move";
  EXPECT_TRUE(UiWaitFor([&] {
    const NodeItem selected = tree->GetFirstSelected();
    const CNodeItemRecord* record = selected ? tree->GetItemData(selected) : nullptr;
    return record && record->Object == moved && !record->bLinkItem &&
           ParentObjectOf(tree, selected) == fourth;
  })) << scenario::Describe(scenario::ShownItems(tree));
  StepShot(ActiveMapWindow(), 5, "main-route");

  // The alternate routes go again, so that the later stages see the tree
  // as before.
  dialogs.Expect("", "Display Options");
  ASSERT_TRUE(Command(cmd::kDisplayOptions));
  display = dialogs.WaitForDialog("", "Display Options");
  ASSERT_NE(display, nullptr);
  SetCheckBox(display, displaydlg::kShowRoutes, false);
  PressButton(display, wxID_OK);
  ASSERT_TRUE(dialogs.WaitUntilNoDialog());

  // 6. Save As; close; reopen from the recent-file list: the same items
  // open with the same texts; Save again gives a byte-identical file.
  ASSERT_TRUE(Command(cmd::kExpand2));
  const std::vector<std::string> rows = Rows(tree);
  ASSERT_GT(rows.size(), 3u);
  paths.Queue(wxString::FromUTF8(mapPath.c_str()));
  ASSERT_TRUE(Command(cmd::kFileSaveAs));
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(mapPath); }));
  ASSERT_TRUE(UiWaitFor([&] { return doc->GetTitle() == "site.vtl" && !doc->IsModified(); }));
  const std::string saved = FileBytes(mapPath);
  StepShot(ActiveMapWindow(), 6, "saved");
  ASSERT_TRUE(Command(cmd::kFileClose));
  ASSERT_TRUE(UiWaitFor([] { return TheMainFrame()->MdiClient()->CountChildFrames() == 0; }));
  EXPECT_EQ(OnUi([] { return std::string(App().RecentFiles()->GetHistoryFile(0).utf8_str()); }),
            mapPath);
  ASSERT_TRUE(Command(cmd::kRecentFile1));
  ASSERT_TRUE(UiWaitFor([] { return ActiveFenwoldDoc() != nullptr; }));
  doc = ActiveDoc();
  tree = TreeOf(doc);
  UiWaitFor([&] { return tree->RowCount() >= static_cast<int>(rows.size()); });
  EXPECT_EQ(Rows(tree), rows);
  StepShot(ActiveMapWindow(), 6, "reopened");
  ASSERT_TRUE(Command(cmd::kFileSave));
  ASSERT_TRUE(dialogs.WaitUntilNoDialog());
  EXPECT_TRUE(UiWaitFor([] { return CBusyState::Active() == nullptr; }));
  EXPECT_EQ(FileBytes(mapPath), saved) << "a second save of an unchanged map differs";

  // 7. Search: the Basic search as it opens (every page) fills the map's
  // results window; a click on a hit reveals it in the map window.
  dialogs.Expect("", "Search");
  dialogs.Expect("", "Searching");
  ASSERT_TRUE(Command(cmd::kSearch));
  wxDialog* search = dialogs.WaitForDialog("", "Search");
  ASSERT_NE(search, nullptr);
  StepShot(search, 7, "search");
  PressKey(WXK_RETURN);
  ASSERT_TRUE(dialogs.WaitUntilNoDialog());
  ASSERT_TRUE(UiWaitFor([&] { return doc->ResultsDocument() != nullptr; }));
  CFenwoldDoc* results = OnUi([&] { return doc->ResultsDocument(); });
  CMapTreeCtrl* resultsTree = TreeOf(results);
  EXPECT_TRUE(UiWaitFor([&] {
    const ObjectList* list = resultsTree->ResultList();
    return list && list->count == doc->Map()->Pages.count;
  })) << "the results are not every page";
  EXPECT_EQ(ActiveDoc(), results);
  StepShot(ActiveMapWindow(), 7, "search-results");
  MapObject* hit = OnUi([&]() -> MapObject* {
    const ObjectList* list = resultsTree->ResultList();
    return list && list->head && list->head->next ? list->head->next->data : nullptr;
  });
  ASSERT_NE(hit, nullptr);
  ClickItemOf(resultsTree, hit);
  EXPECT_TRUE(UiWaitFor([&] { return SelectedObject(tree) == hit; }))
      << "the map window does not show the clicked result";
  Activate(doc);
  {
    // An Advanced search, "Pages" Or "Images": the results are the union,
    // each page and image once.
    dialogs.Expect("", "Search");
    dialogs.Expect("", "Searching");
    ASSERT_TRUE(Command(cmd::kSearch));
    wxDialog* advanced = dialogs.WaitForDialog("", "Search");
    ASSERT_NE(advanced, nullptr);
    const auto control = [advanced](int id) { return OnUi([=] { return ControlOf(advanced, id); }); };
    Click(control(CSearchDlg::ModeButtonId()));
    ASSERT_TRUE(UiWaitFor([&] { return static_cast<CSearchDlg*>(advanced)->IsAdvanced(); }));
    gui::WaitForLayout(advanced);
    scenario::Choose(control(CSearchDlg::kType1), "Pages");
    scenario::Choose(control(CSearchDlg::kField1), "<none>");
    scenario::Choose(control(CSearchDlg::kCombine), "Or");
    scenario::Choose(control(CSearchDlg::kType2), "Images");
    scenario::Choose(control(CSearchDlg::kField2), "<none>");
    StepShot(advanced, 7, "search-advanced");
    PressButton(advanced, wxID_OK);
    ASSERT_TRUE(dialogs.WaitUntilNoDialog());
    const auto expected = OnUi([&] {
      std::set<MapObject*> both;
      for (PAGE* page : doc->Map()->Pages) both.insert(page);
      for (IMAGE* image : doc->Map()->Images) both.insert(image);
      return both;
    });
    ASSERT_GT(OnUi([&] { return doc->Map()->Images.count; }), 0u) << "the site has no image";
    const auto found = [&] {
      return OnUi([&] {
        std::multiset<MapObject*> hits;
        if (const ObjectList* list = resultsTree->ResultList())
          for (auto* node = list->head; node; node = node->next) hits.insert(node->data);
        return hits;
      });
    };
    EXPECT_TRUE(WaitFor([&] {
      const std::multiset<MapObject*> hits = found();
      return std::set<MapObject*>(hits.begin(), hits.end()) == expected && hits.size() == expected.size();
    })) << "the results are not every page and image once";
    StepShot(ActiveMapWindow(), 7, "search-advanced-results");
    Activate(doc);

    // A search that finds nothing: the box answered Retry brings the Search
    // dialog back; Cancel there makes no results window and leaves the
    // results shown.
    const std::multiset<MapObject*> shownBefore = found();
    const int windowsBefore = MapWindowCount();
    dialogs.Expect("", "Search");
    dialogs.Expect("", "Searching");
    dialogs.ExpectMessage(wxID_OK);  // Retry
    dialogs.Expect("", "Search");
    ASSERT_TRUE(Command(cmd::kSearch));
    wxDialog* none = dialogs.WaitForDialog("", "Search");
    ASSERT_NE(none, nullptr);
    const auto in = [none](int id) { return OnUi([=] { return ControlOf(none, id); }); };
    Click(in(CSearchDlg::ModeButtonId()));
    ASSERT_TRUE(UiWaitFor([&] { return !static_cast<CSearchDlg*>(none)->IsAdvanced(); }));
    gui::WaitForLayout(none);
    scenario::Choose(in(CSearchDlg::kType1), "Pages");
    scenario::Choose(in(CSearchDlg::kField1), "Full URL");
    scenario::Choose(in(CSearchDlg::kModifier1), "Contains");
    TypeInto(none, CSearchDlg::kValue1, "no-address-holds-this");
    StepShot(none, 7, "search-nothing");
    PressButton(none, wxID_OK);
    wxDialog* retried = dialogs.WaitForDialog("", "Search");
    ASSERT_NE(retried, nullptr);
    StepShot(retried, 7, "search-retried");
    const auto messages = dialogs.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().caption, "Previous Search Results");
    EXPECT_TRUE(messages.back().message.StartsWith("No objects found using the criteria you specified."))
        << messages.back().message.utf8_str();
    EXPECT_TRUE(messages.back().style & wxICON_EXCLAMATION);
    EXPECT_EQ(OnUi([&] {
                auto* value = dynamic_cast<wxTextCtrl*>(ControlOf(retried, CSearchDlg::kValue1));
                return value ? std::string(value->GetValue().utf8_str()) : std::string();
              }),
              "no-address-holds-this")
        << "Retry did not show the criteria just used";
    dialogs.ClearMessages();
    PressButton(retried, wxID_CANCEL);
    ASSERT_TRUE(dialogs.WaitUntilNoDialog());
    ASSERT_TRUE(UiWaitFor([] { return CBusyState::Active() == nullptr; }));
    EXPECT_EQ(MapWindowCount(), windowsBefore) << "a search that found nothing made a window";
    EXPECT_EQ(found(), shownBefore) << "the results shown changed";
    Activate(doc);
  }

  // 8. The served site changed: a fifth section added, the fourth page of
  // every section and what lies below it taken away, the second section
  // retitled. A second map of it (New Map, then Explore with the same page
  // limit: the fixture's expected map of the changed site), then Compare
  // and Update from the first map to the second, with update and both
  // reports: the second map's report holds exactly its objects that the
  // first lacks or that differ from the first's, the differing ones first;
  // the first map's report exactly those of the first that the second
  // lacks. The name and notes given in stage 5 are in the second map.
  {
    FixtureShape changedShape;
    changedShape.fanOut = {5, 3, 3, 3};
    FixtureSite changed = site->Make(changedShape);
    changed.Remove(removedUrl);
    changed.Retitle(site->Url("/s2/index.html"), "Second section");
    ASSERT_TRUE(site->Serve(changed));
  }
  dialogs.Expect("", "New Map");
  ASSERT_TRUE(Command(cmd::kNewMapFromUrl));
  newMap = dialogs.WaitForDialog("", "New Map");
  ASSERT_NE(newMap, nullptr);
  TypeInto(newMap, newmapdlg::kUrl, site->Fixture().HomeUrl());
  PressKey(WXK_RETURN);
  ASSERT_TRUE(dialogs.WaitUntilNoDialog());
  ASSERT_NE(scenario::WaitForNewMap(doc), nullptr) << "no second map window of the site";
  CFenwoldDoc* second = ActiveDoc();
  const wxString secondTitle = OnUi([&] { return second->GetTitle(); });
  EXPECT_EQ(std::string(secondTitle.utf8_str()), "127.0.0.1:" + std::to_string(site->Port()));
  const uint32_t secondPagesBefore = OnUi([&] { return second->Map()->Pages.count; });
  dialogs.Expect("", "Explore");
  dialogs.Expect("", "");  // the Exploring dialog
  PressKey('e', wxMOD_CONTROL);
  explore = dialogs.WaitForDialog("", "Explore");
  ASSERT_NE(explore, nullptr);
  TypeInto(explore, exploredlg::kPageLimit, std::to_string(kScenarioPageLimit));
  PressKey(WXK_RETURN);
  ASSERT_TRUE(dialogs.WaitUntilNoDialog()) << "exploring did not end";
  ASSERT_TRUE(UiWaitFor([] { return CBusyState::Active() == nullptr; }));
  {
    ExploreLimits secondLimits = limits;
    secondLimits.pages = kScenarioPageLimit + secondPagesBefore;
    ExpectSameMap(site->Fixture().Expect(secondLimits), OnUi([&] { return DescribeMap(*second->Map()); }));
  }
  StepShot(ActiveMapWindow(), 8, "second-map");

  using scenario::CompareKey;
  const auto firstFacts = OnUi([&] { return scenario::CompareFacts(*doc->Map()); });
  const auto secondFacts = OnUi([&] { return scenario::CompareFacts(*second->Map()); });
  std::set<CompareKey> changedObjects, newObjects, orphans;
  for (const auto& [key, facts] : secondFacts) {
    const auto before = firstFacts.find(key);
    if (before == firstFacts.end()) newObjects.insert(key);
    else if (before->second != facts) changedObjects.insert(key);
  }
  for (const auto& [key, facts] : firstFacts)
    if (!secondFacts.count(key)) orphans.insert(key);
  // What the change itself makes of them.
  EXPECT_EQ(changedObjects.count({ObjectClass::kPage, site->Url("/s2/index.html")}), 1u) << "retitled";
  EXPECT_EQ(changedObjects.count({ObjectClass::kPage, site->Url("/s1/index.html")}), 1u) << "a child less";
  EXPECT_EQ(newObjects.count({ObjectClass::kPage, site->Url("/s5/index.html")}), 1u) << "added";
  EXPECT_EQ(orphans.count({ObjectClass::kPage, site->Url("/s1/s4/index.html")}), 1u) << "taken away";

  dialogs.Expect("", "Compare and Update");
  dialogs.Expect("", "");  // the progress dialog
  ASSERT_TRUE(Command(cmd::kCompareUpdate));
  wxDialog* compare = dialogs.WaitForDialog("", "Compare and Update");
  ASSERT_NE(compare, nullptr);
  ChooseIn(compare, CCompareUpdateDlg::kSource, "site.vtl");
  ChooseIn(compare, CCompareUpdateDlg::kTarget, std::string(secondTitle.utf8_str()));
  {
    const auto shownText = [&](int id) {
      return OnUi([&] { return std::string(ControlOf(compare, id)->GetLabel().utf8_str()); });
    };
    EXPECT_EQ(shownText(CCompareUpdateDlg::kSourcePages), std::to_string(OnUi([&] { return doc->Map()->Pages.count; })));
    EXPECT_EQ(shownText(CCompareUpdateDlg::kTargetPages), std::to_string(OnUi([&] { return second->Map()->Pages.count; })));
    EXPECT_EQ(shownText(CCompareUpdateDlg::kTargetLinks), std::to_string(OnUi([&] { return second->Map()->Links.count; })));
  }
  SetCheckBox(compare, CCompareUpdateDlg::kReportChanged, true);
  SetCheckBox(compare, CCompareUpdateDlg::kReportOrphaned, true);
  SetCheckBox(compare, CCompareUpdateDlg::kUpdate, true);
  StepShot(compare, 8, "compare-and-update");
  PressButton(compare, wxID_OK);
  ASSERT_TRUE(dialogs.WaitUntilNoDialog()) << "comparing did not end";
  ASSERT_TRUE(UiWaitFor([&] {
    return !CBusyState::Active() && second->ResultsDocument() && doc->ResultsDocument();
  })) << "a report window is missing";
  CFenwoldDoc* changedReport = OnUi([&] { return second->ResultsDocument(); });
  CFenwoldDoc* orphanReport = OnUi([&] { return doc->ResultsDocument(); });
  // A report as its window shows it: the objects of its reportRows, in order.
  const auto reportOf = [&](CFenwoldDoc* report) {
    const std::vector<scenario::ShownItem> reportRows = scenario::ShownItems(TreeOf(report));
    return OnUi([&] {
      std::vector<CompareKey> keys;
      for (const scenario::ShownItem& row : reportRows)
        if (const DocumentObject* object = AsDocument(row.object))
          keys.emplace_back(object->RecordClass, UrlTextOf(object));
      EXPECT_EQ(keys.size(), reportRows.size()) << "a row of no object";
      EXPECT_EQ(reportRows.size(), TreeOf(report)->ResultList()->count) << "not every object shows";
      return keys;
    });
  };
  {
    const std::vector<CompareKey> listed = reportOf(changedReport);
    std::set<CompareKey> expected = changedObjects;
    expected.insert(newObjects.begin(), newObjects.end());
    EXPECT_EQ(std::set<CompareKey>(listed.begin(), listed.end()), expected)
        << "listed:\n" << scenario::Describe(std::set<CompareKey>(listed.begin(), listed.end()))
        << "expected:\n" << scenario::Describe(expected);
    EXPECT_EQ(listed.size(), expected.size()) << "an object listed twice";
    const size_t changedCount = std::min(changedObjects.size(), listed.size());
    EXPECT_EQ(std::set<CompareKey>(listed.begin(), listed.begin() + long(changedCount)), changedObjects)
        << "the changed objects are not listed first";
    EXPECT_NE(OnUi([&] { return changedReport->GetTitle(); }).Find("Changed and New Objects"), wxNOT_FOUND);
  }
  {
    const std::vector<CompareKey> listed = reportOf(orphanReport);
    EXPECT_EQ(std::set<CompareKey>(listed.begin(), listed.end()), orphans)
        << "listed:\n" << scenario::Describe(std::set<CompareKey>(listed.begin(), listed.end()))
        << "expected:\n" << scenario::Describe(orphans);
    EXPECT_EQ(listed.size(), orphans.size()) << "an object listed twice";
    EXPECT_NE(OnUi([&] { return orphanReport->GetTitle(); }).Find("Orphaned Objects"), wxNOT_FOUND);
  }
  Activate(changedReport);
  StepShot(ActiveMapWindow(), 8, "changed-and-new");
  Activate(orphanReport);
  StepShot(ActiveMapWindow(), 8, "orphaned");
  {
    MapObject* carried = OnUi([&] { return FindObjectOf(*second->Map(), site->Url("/s1/index.html")); });
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(OnUi([&] { return TextOf(AsDocument(carried)->Name); }), kGivenName);
    EXPECT_EQ(OnUi([&] { return TextOf(AsDocument(carried)->PublicNotes); }), kGivenNotes);
    bool shown = false;
    for (const scenario::ShownItem& item : scenario::ShownItems(TreeOf(second)))
      shown = shown || (item.object == carried && item.text == kGivenName);
    EXPECT_TRUE(shown) << "the second map does not show the name\n"
                       << scenario::Describe(scenario::ShownItems(TreeOf(second)));
    EXPECT_TRUE(OnUi([&] { return second->IsModified(); })) << "the update left the map unmodified";
    EXPECT_FALSE(OnUi([&] { return doc->IsModified(); })) << "the source map was modified";
  }
  // The second map goes unsaved, its report with it; the first goes on.
  Activate(second);
  dialogs.ClearMessages();
  dialogs.ExpectMessage(wxID_NO);
  ASSERT_TRUE(Command(cmd::kFileClose));
  ASSERT_TRUE(UiWaitFor([&] {
    const std::vector<CFenwoldDoc*> open = Documents();
    return std::find(open.begin(), open.end(), second) == open.end() &&
           std::find(open.begin(), open.end(), changedReport) == open.end();
  })) << "the second map or its report stayed open";
  {
    const auto messages = dialogs.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, "Save changes to " + secondTitle + "?");
    dialogs.ClearMessages();
  }
  Activate(doc);

  // 9. Statistics: the counts of the map's lists.
  dialogs.Expect("", "Statistics");
  ASSERT_TRUE(Command(cmd::kStatistics));
  wxDialog* statistics = dialogs.WaitForDialog("", "Statistics");
  ASSERT_NE(statistics, nullptr);
  StepShot(statistics, 9, "statistics-general");
  OnUi([&] {
    if (auto* sheet = dynamic_cast<wxPropertySheetDialog*>(statistics)) sheet->GetBookCtrl()->SetSelection(1);
    return 0;
  });
  StepShot(statistics, 9, "statistics-counts");
  const auto shown = [&](int id) {
    return OnUi([&] {
      wxWindow* control = statistics->FindWindow(id);
      return control ? std::string(control->GetLabel().utf8_str()) : std::string("<none>");
    });
  };
  const auto counts = OnUi([&] {
    SITE* map = doc->Map();
    return std::vector<uint32_t>{map->Pages.count, map->Links.count, map->Images.count};
  });
  EXPECT_EQ(shown(CSiteStats::kPages), std::to_string(counts[0]));
  EXPECT_EQ(shown(CSiteStats::kLinks), std::to_string(counts[1]));
  EXPECT_EQ(shown(CSiteStats::kImages), std::to_string(counts[2]));
  PressButton(statistics, wxID_APPLY);  // "Close"
  ASSERT_TRUE(dialogs.WaitUntilNoDialog());

  // 10. Publish with only images chosen besides the pages: the copy
  // reopened with File Open holds pages and images only, read by the engine
  // it holds no private note, owner or local path, and the map stays
  // unmodified.
  const std::string publishedPath = folder.Path() + "/published.vtl";
  {
    const char* const kPrivate[] = {"scenario private note", "scenario owner"};
    OnUi([&] {
      // A page that carries private texts (given here when no stage has).
      SITE* map = doc->Map();
      bool noted = false;
      for (PAGE* page : map->Pages) noted = noted || page->PrivateNotes || page->Owner;
      if (!noted) {
        map->HomePage->PrivateNotes = map->Pool.Intern(kPrivate[0]);
        map->HomePage->Owner = map->Pool.Intern(kPrivate[1]);
      }
      return 0;
    });
    const std::vector<std::string> privateTexts = OnUi([&] {
      std::vector<std::string> texts;
      for (PAGE* page : doc->Map()->Pages) {
        if (page->PrivateNotes) texts.push_back(page->PrivateNotes);
        if (page->Owner) texts.push_back(page->Owner);
      }
      return texts;
    });
    const bool modifiedBefore = OnUi([&] { return doc->IsModified(); });
    dialogs.Expect("", "Publish");
    ASSERT_TRUE(Command(cmd::kPublish));
    wxDialog* publish = dialogs.WaitForDialog("", "Publish");
    ASSERT_NE(publish, nullptr);
    StepShot(publish, 10, "publish");
    if (OnUi([&] { return static_cast<wxCheckBox*>(ControlOf(publish, CPublishDlg::kPublishAll))->GetValue(); }))
      Click(OnUi([&] { return ControlOf(publish, CPublishDlg::kPublishAll); }));
    PressButton(publish, CPublishDlg::kClearAll);
    CODCheckBoxListBox* kinds = OnUi([&] { return static_cast<CPublishDlg*>(publish)->List(); });
    const int images = OnUi([&] {
      for (int i = 0; i < kinds->GetCount(); ++i)
        if (auto* item = dynamic_cast<CODBitmapItem*>(kinds->GetItem(i)); item && item->GetText() == "Images")
          return i;
      return -1;
    });
    ASSERT_GE(images, 0) << "no \"Images\" entry";
    const wxPoint entry = OnUi([&] {
      const wxRect row = kinds->wxVListBox::GetItemRect(static_cast<size_t>(images));
      return kinds->ClientToScreen(wxPoint(row.x + row.width * 3 / 4, row.y + row.height / 2));
    });
    ClickAt(entry);
    ASSERT_TRUE(UiWaitFor([&] { return kinds->GetCurSel() == images; }));
    PressKey(WXK_SPACE);
    const auto ticked = [&] {
      return OnUi([&] {
        std::vector<std::string> names;
        for (int i = 0; i < kinds->GetCount(); ++i)
          if (auto* item = dynamic_cast<CODBitmapItem*>(kinds->GetItem(i)); item && item->GetState() == 1)
            names.push_back(std::string(item->GetText().utf8_str()));
        return names;
      });
    };
    ASSERT_TRUE(WaitFor([&] { return ticked() == std::vector<std::string>{"Images"}; }))
        << "the kinds chosen are not images alone";
    TypeInto(publish, CPublishDlg::kPath, publishedPath);
    StepShot(publish, 10, "publish-images");
    PressButton(publish, wxID_OK);
    ASSERT_TRUE(dialogs.WaitUntilNoDialog());
    ASSERT_TRUE(UiWaitFor([] { return CBusyState::Active() == nullptr; }));
    ASSERT_TRUE(std::filesystem::exists(publishedPath)) << "no published copy";
    EXPECT_EQ(OnUi([&] { return doc->IsModified(); }), modifiedBefore) << "publishing counted as a change";
    EXPECT_FALSE(OnUi([&] { return doc->IsModified(); }));

    // Read by the engine: no private text at all, in the objects or the
    // file's decoded body.
    const std::vector<uint8_t> body = RecordBody(publishedPath);
    const std::string bodyText(body.begin(), body.end());
    for (const std::string& text : privateTexts)
      EXPECT_EQ(bodyText.find(text), std::string::npos) << "the copy holds \"" << text << "\"";
    OnUi([&] {
      SITE read;
      EXPECT_EQ(read.ReadMap(publishedPath.c_str(), nullptr, nullptr), kMapOk);
      const std::unique_ptr<SERVER> server(read.Server);
      const auto none = [](DocumentObject* object) {
        EXPECT_EQ(object->PrivateNotes, nullptr);
        EXPECT_EQ(object->Owner, nullptr);
        EXPECT_EQ(object->LocalPath, nullptr);
      };
      for (PAGE* page : read.Pages) none(page);
      for (IMAGE* image : read.Images) none(image);
      return 0;
    });

    // Reopened with File Open: pages and images, nothing else.
    paths.Queue(wxString::FromUTF8(publishedPath.c_str()));
    ASSERT_TRUE(Command(cmd::kFileOpen));
    ASSERT_TRUE(UiWaitFor([&] {
      CFenwoldDoc* open = ActiveFenwoldDoc();
      return open && open != doc && open->Map() && !CBusyState::Active();
    })) << "the published copy did not open";
    CFenwoldDoc* copy = ActiveDoc();
    const auto kindCounts = [](CFenwoldDoc* of) {
      return OnUi([of] {
        SITE* map = of->Map();
        return std::vector<uint32_t>{map->Pages.count, map->Images.count, map->Gateways.count,
                                     map->Media.count, map->Internet.count};
      });
    };
    const std::vector<uint32_t> original = kindCounts(doc);
    const std::vector<uint32_t> published = kindCounts(copy);
    // Every page but those hidden (Ctrl+H) and every image; no gateway,
    // medium or internet service. A copy without all objects leaves hidden
    // ones out.
    const auto pageUrls = [](CFenwoldDoc* of, bool hiddenOnly) {
      return OnUi([of, hiddenOnly] {
        std::set<std::string> urls;
        for (PAGE* page : of->Map()->Pages)
          if (!hiddenOnly || !page->bVisible) urls.insert(page->ObjectURL->CanonicalText());
        return urls;
      });
    };
    std::set<std::string> shownPages = pageUrls(doc, false);
    const std::set<std::string> hiddenPages = pageUrls(doc, true);
    EXPECT_FALSE(hiddenPages.empty()) << "no page was hidden before the publish";
    for (const std::string& url : hiddenPages) shownPages.erase(url);
    EXPECT_EQ(pageUrls(copy, false), shownPages) << "the copy's pages are not the map's shown ones";
    EXPECT_EQ(std::vector<uint32_t>(published.begin() + 1, published.end()),
              (std::vector<uint32_t>{original[1], 0, 0, 0}))
        << "the copy does not hold exactly the images besides the pages";
    EXPECT_GT(original[2] + original[3] + original[4], 0u) << "the map had nothing to leave out";
    StepShot(ActiveMapWindow(), 10, "published-copy");
    ASSERT_TRUE(Command(cmd::kFileClose));
    ASSERT_TRUE(UiWaitFor([&] {
      const std::vector<CFenwoldDoc*> open = Documents();
      return std::find(open.begin(), open.end(), copy) == open.end();
    }));
    Activate(doc);
    EXPECT_FALSE(OnUi([&] { return doc->IsModified(); })) << "the map changed";
  }

  // 11. Export: the file equals, byte for byte, the engine's export of the
  // same map called directly.
  const std::string exportPath = folder.Path() + "/site.txt";
  const std::string directPath = folder.Path() + "/direct.txt";
  paths.Queue(wxString::FromUTF8(exportPath.c_str()));
  ASSERT_TRUE(Command(cmd::kExport));
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(exportPath); }));
  ASSERT_TRUE(UiWaitFor([] { return true; }));  // the command has returned
  EXPECT_EQ(OnUi([&] {
              return doc->Map()->Export(directPath.c_str(), nullptr,
                                        [](void*, int, uint32_t, uint32_t) { return 2; }, nullptr);
            }),
            0);
  EXPECT_FALSE(FileBytes(exportPath).empty());
  EXPECT_EQ(FileBytes(exportPath), FileBytes(directPath));

  // 12. Print (Ctrl+P) to a PostScript file: its page count equals the
  // tree's. Here wx's own printing (PostScript, its generic dialog) stands
  // in for GTK's, whose dialog is no wx dialog a test can drive.
  const std::string printPath = folder.Path() + "/site.ps";
  OnUi([&] {
    wxPrintFactory::SetPrintFactory(new wxNativePrintFactory);
    wxPrintData& data = App().DocManager()->GetPageSetupDialogData().GetPrintData();
    data.SetFilename(wxString::FromUTF8(printPath.c_str()));
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetPaperId(wxPAPER_A4);
    return 0;
  });
  dialogs.Expect("wxGenericPrintDialog");
  dialogs.Expect("wxFileDialog");  // the generic dialog's, opened at the print data's path
  ASSERT_TRUE(gui::Offered(cmd::kPrint) && gui::Enabled(cmd::kPrint));
  PressKey('p', wxMOD_CONTROL);
  wxDialog* print = dialogs.WaitForDialog("wxGenericPrintDialog");
  ASSERT_NE(print, nullptr);
  StepShot(print, 12, "print");
  EXPECT_EQ(OnUi([&] {
              auto* range = dynamic_cast<wxRadioBox*>(ControlOf(print, wxPRINTID_RANGE));
              return range ? range->GetSelection() : -1;
            }),
            0) << "the print dialog does not offer every page";
  Click(OnUi([&] { return ControlOf(print, wxPRINTID_PRINTTOFILE); }));
  ASSERT_TRUE(UiWaitFor([&] {
    auto* toFile = dynamic_cast<wxCheckBox*>(ControlOf(print, wxPRINTID_PRINTTOFILE));
    return toFile && toFile->GetValue();
  }));
  PressButton(print, wxID_OK);
  wxDialog* file = dialogs.WaitForDialog("wxFileDialog");
  ASSERT_NE(file, nullptr);
  StepShot(file, 12, "print-to-file");
  PressKey(WXK_RETURN);  // the offered folder and name
  ASSERT_TRUE(dialogs.WaitUntilNoDialog());
  // Printed when every page begun has been shown.
  const auto countLines = [](const std::string& text, const std::string& start) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.rfind(start, 0) == 0;
    return count;
  };
  int printedPages = 0;
  ASSERT_TRUE(WaitFor([&] {
    const std::string text = FileBytes(printPath);
    printedPages = countLines(text, "%%Page:");
    return printedPages > 0 && countLines(text, "showpage") == printedPages &&
           text.size() > 9 && text.compare(text.size() - 9, 9, "showpage\n") == 0;
  })) << "nothing printed to " << printPath;
  ASSERT_TRUE(UiWaitFor([] { return true; }));  // the command has returned
  const int layoutPages = OnUi([&] {
    wxPrintData data;
    data.SetPaperId(wxPAPER_A4);
    data.SetFilename(wxString::FromUTF8((folder.Path() + "/layout.ps").c_str()));
    data.SetPrintMode(wxPRINT_MODE_FILE);
    wxPostScriptDC dc(data);
    return tree->BeginPrint(&dc, 0, 0);
  });
  printedPages = countLines(FileBytes(printPath), "%%Page:");
  EXPECT_GT(layoutPages, 0);
  EXPECT_EQ(printedPages, layoutPages);

  // 13. Double-click a page: the desktop's default browser (the fake one)
  // is started with its URL and asked to open it; its echo of another page
  // selects that page in the map window. The test ends the browser.
  {
    launchtest::DesktopBrowser desktop;
    ASSERT_TRUE(desktop.Ready());
    launchtest::FakeBrowser& browser = desktop.browser;
    EXPECT_EQ(OnUi([] { return GetOption(kOptDefaultBrowser, kOptText).text; }), "");
    EXPECT_EQ(OnUi([] { return GetOption(kOptSynchronizeBrowser, kOptInt).number; }), 1);
    Activate(doc);
    struct Pages {
      PAGE* opened;
      PAGE* echoed;
      std::string openedUrl, echoedUrl;
    };
    const Pages pages = OnUi([&] {
      SITE* map = doc->Map();
      Pages chosen{scenario::PageWithChildren(*map), map->HomePage, "", ""};
      if (chosen.opened == chosen.echoed)
        for (PAGE* page : map->Pages)
          if (page != chosen.opened && page->Level == 2 && page->ObjectURL) chosen.echoed = page;
      chosen.openedUrl = chosen.opened->ObjectURL->CanonicalText();
      chosen.echoedUrl = chosen.echoed->ObjectURL->CanonicalText();
      return chosen;
    });
    ASSERT_NE(pages.opened, pages.echoed);
    scenario::DoubleClickItemOf(tree, pages.opened);
    ASSERT_TRUE(WaitFor([&] { return browser.Starts().size() == 1; })) << "no browser was started";
    EXPECT_EQ(browser.Starts()[0].back(), pages.openedUrl);
    const auto said = [&](const std::string& start) {
      for (const std::string& line : browser.Conversation())
        if (line.rfind(start, 0) == 0) return true;
      return false;
    };
    EXPECT_TRUE(WaitFor([&] { return said("request WWW_OpenURL \"" + pages.openedUrl + "\""); }))
        << "the browser was not asked to open the page";
    ASSERT_TRUE(WaitFor([&] { return said("poke WWW_RegisterURLEcho \"FENWOLD\""); }))
        << "the program did not ask for the browser's echoes";
    StepShot(ActiveMapWindow(), 13, "launched");
    EXPECT_NE(SelectedObject(tree), pages.echoed);
    EXPECT_EQ(browser.Echo("\"" + pages.echoedUrl + "\",\"text/html\",0xFFFFFFFF,0"), "ack");
    EXPECT_TRUE(UiWaitFor([&] { return SelectedObject(tree) == pages.echoed; }))
        << "the echoed page is not selected";
    StepShot(ActiveMapWindow(), 13, "echoed");
    int browserPid = 0;
    for (const launchtest::LogRecord& record : browser.Log())
      if (record.size() >= 2 && record[0] == "start") browserPid = std::atoi(record[1].c_str());
    EXPECT_GT(browserPid, 0);
    EXPECT_TRUE(browser.Quit());
    EXPECT_TRUE(WaitFor([&] {
      const std::vector<int> children = scenario::ChildProcesses(XServer().Pid());
      return std::find(children.begin(), children.end(), browserPid) == children.end();
    })) << "the ended browser is left as a process";
  }

  // 14. Second start: the real program with the published copy's path
  // hands it to this copy and ends with status 0 without a window; this
  // copy opens it titled with the domain. Again with the path relative to
  // another folder: still one document of it, its window brought to the
  // front.
  {
    const std::string workFolder = std::filesystem::path(folder.Path()).parent_path().string();
    const std::string relative = std::filesystem::relative(publishedPath, workFolder).string();
    const auto handOff = [&](const std::string& argument, const std::string& working) {
      ProgramRun handing(QUENDRIX_PATH, XServer(), scenario::ProcessFolders(working), {argument});
      std::optional<int> status;
      bool window = false;
      EXPECT_TRUE(WaitFor([&] {
        if (!X().WindowsOf(handing.Pid()).empty()) window = true;
        return (status = handing.WaitForExit(std::chrono::milliseconds(0))).has_value();
      })) << "the second start did not end";
      EXPECT_FALSE(window) << "the second start showed a window";
      return status;
    };
    const auto copiesOpen = [&] {
      return OnUi([&] {
        std::vector<CFenwoldDoc*> found;
        for (CFenwoldDoc* open : Documents())
          if (std::string(open->GetFilename().utf8_str()) == publishedPath) found.push_back(open);
        return found;
      });
    };
    const size_t documentsBefore = Documents().size();
    ASSERT_TRUE(copiesOpen().empty());
    EXPECT_EQ(handOff(publishedPath, ""), std::optional<int>(0));
    ASSERT_TRUE(WaitFor([&] { return copiesOpen().size() == 1; })) << "the map was not opened";
    CFenwoldDoc* handed = copiesOpen().front();
    const std::string domain = "127.0.0.1:" + std::to_string(site->Port());
    EXPECT_TRUE(UiWaitFor([&] { return ActiveFenwoldDoc() == handed && handed->GetTitle() == domain; }))
        << "the opened map is not titled with its domain";
    StepShot(ActiveMapWindow(), 14, "second-start");
    Activate(doc);
    EXPECT_EQ(handOff(relative, workFolder), std::optional<int>(0));
    EXPECT_TRUE(UiWaitFor([&] { return ActiveFenwoldDoc() == handed; }))
        << "the map already open was not brought to the front";
    EXPECT_EQ(copiesOpen().size(), 1u) << "the map already open was opened again";
    EXPECT_EQ(Documents().size(), documentsBefore + 1);
    StepShot(ActiveMapWindow(), 14, "second-start-again");
    ASSERT_TRUE(Command(cmd::kFileClose));
    ASSERT_TRUE(WaitFor([&] { return copiesOpen().empty(); }));
    Activate(doc);
  }

  wxRect synchronizeMark;
  std::vector<uint32_t> uncheckedMark, checkedMark;
  // For the restart: an option changed in the Program Options sheet (the
  // map no longer follows the browser), four recent files (two more maps
  // opened and closed), and the main window moved and sized as a window
  // manager does.
  {
    dialogs.Expect("", "Browser Configuration");
    ASSERT_TRUE(Command(cmd::kProgramOptions));
    wxDialog* options = dialogs.WaitForDialog("", "Browser Configuration");
    ASSERT_NE(options, nullptr);
    const auto follows = [&] {
      return OnUi([&] { return static_cast<wxCheckBox*>(ControlOf(options, CBrowserPage::kSynchronize))->GetValue(); });
    };
    ASSERT_TRUE(follows());
    // The check box's mark as the sheet shows it, checked and then not,
    // for the restart to show which (the middle of the box, the pointer
    // away so that nothing is highlighted).
    OnUi([] {
      // The toolkit draws a state at once, not a fade towards it.
      g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
      return 0;
    });
    const unsigned long sheetWindow = XWindowOf(options);
    synchronizeMark = OnUi([&] {
      const wxRect box = ControlOf(options, CBrowserPage::kSynchronize)->GetScreenRect();
      const wxPoint origin = options->GetScreenPosition();
      const int side = box.height;
      return wxRect(box.x - origin.x + side / 2 - 3, box.y - origin.y + side / 2 - 3, 6, 6);
    });
    MovePointerTo(wxPoint(1, 1));
    checkedMark = scenario::SteadyPixels(sheetWindow, synchronizeMark);
    Click(OnUi([&] { return ControlOf(options, CBrowserPage::kSynchronize); }));
    ASSERT_TRUE(WaitFor([&] { return !follows(); }));
    MovePointerTo(wxPoint(1, 1));
    // Drawn anew once the toolkit has shown the change.
    EXPECT_TRUE(WaitFor([&] {
      OnUi([&] {
        options->Update();
        return 0;
      });
      uncheckedMark = scenario::SteadyPixels(sheetWindow, synchronizeMark);
      return !uncheckedMark.empty() && uncheckedMark != checkedMark;
    })) << "the mark does not show the check box's state";
    StepShot(options, 14, "program-options");
    PressButton(options, wxID_OK);
    ASSERT_TRUE(dialogs.WaitUntilNoDialog());
    EXPECT_EQ(OnUi([] { return GetOption(kOptSynchronizeBrowser, kOptInt).number; }), 0);
  }
  std::vector<std::string> recent;
  for (const char* name : {"recent-a.vtl", "recent-b.vtl"}) {
    const std::string path = folder.Path() + "/" + name;
    WriteBytes(path, saved);
    paths.Queue(wxString::FromUTF8(path.c_str()));
    ASSERT_TRUE(Command(cmd::kFileOpen));
    ASSERT_TRUE(UiWaitFor([&] {
      CFenwoldDoc* open = ActiveFenwoldDoc();
      return open && std::string(open->GetFilename().utf8_str()) == path && !CBusyState::Active();
    })) << "the map " << name << " did not open";
    ASSERT_TRUE(Command(cmd::kFileClose));
    ASSERT_TRUE(UiWaitFor([&] {
      for (CFenwoldDoc* open : Documents())
        if (std::string(open->GetFilename().utf8_str()) == path) return false;
      return true;
    }));
  }
  Activate(doc);
  recent = OnUi([] {
    std::vector<std::string> files;
    for (size_t i = 0; i < App().RecentFiles()->GetCount(); ++i)
      files.push_back(std::string(App().RecentFiles()->GetHistoryFile(i).utf8_str()));
    return files;
  });
  EXPECT_EQ(recent, (std::vector<std::string>{folder.Path() + "/recent-b.vtl",
                                              folder.Path() + "/recent-a.vtl", publishedPath, mapPath}));
  const wxRect placed(40, 30, 860, 620);
  X().MoveResize(XWindowOf(scenario::MainWindow()), placed.x, placed.y, placed.width, placed.height);
  ASSERT_TRUE(UiWaitFor([&] { return TheMainFrame()->GetRect() == placed; }))
      << "the main window did not take its new place";
  // Where the File and View menus' titles lie in the main window, for the
  // restart.
  const auto titleAt = [](size_t index) {
    return OnUi([index] {
      CMainFrame* frame = TheMainFrame();
      const wxRect title = scenario::MenuTitleRect(frame, index);
      const wxPoint origin = frame->GetScreenPosition();
      return wxPoint(title.x - origin.x + title.width / 2, title.y - origin.y + title.height / 2);
    });
  };
  const wxPoint fileTitle = titleAt(0);
  const wxPoint viewTitle = titleAt(1);

  // 15. Exit with a modified map and its results window open: one save
  // prompt (answered No); the program ends with status 0.
  MapObject* hidden = ObjectLabelled(tree, rows.back().substr(rows.back().find_first_not_of(' ')));
  ASSERT_NE(hidden, nullptr);
  SelectByClick(tree, hidden);
  PressKey('h', wxMOD_CONTROL);
  ASSERT_TRUE(UiWaitFor([&] { return doc->IsModified(); })) << "Ctrl+H did not hide the object";
  OnUi([&] {
    gui::ShowHomePageResults(doc, "Pages");
    return 0;
  });
  ASSERT_TRUE(UiWaitFor([&] { return doc->ResultsDocument() != nullptr; }));
  StepShot(ActiveMapWindow(), 15, "results-window");
  dialogs.ExpectMessage(wxID_NO);
  const int xServer = XServer().Pid();
  ASSERT_TRUE(Command(cmd::kExit));
  const std::optional<int> status = WaitForProgramEnd();
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_EQ(*status, 0);
  const auto messages = dialogs.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, "Save changes to site.vtl?");
  EXPECT_EQ(FileBytes(mapPath), saved) << "No changed the saved map";

  // Afterwards: the settings file holds the window rectangle and the recent
  // file; no temporary thing and no process of the program is left.
  const std::string settings = scenario::SettingsText();
  EXPECT_NE(settings.find("Application="), std::string::npos) << settings;
  EXPECT_NE(settings.find(mapPath), std::string::npos) << settings;
  std::set<std::string> left;
  for (const std::string& entry : scenario::TemporaryEntries())
    if (!temporaryBefore.count(entry) && entry.rfind(folder.Path(), 0) != 0) left.insert(entry);
  for (const std::string& entry : left) ADD_FAILURE() << "left behind: " << entry;
  for (const std::string& entry : scenario::EntriesOf(folder.Path()))
    EXPECT_TRUE(entry == mapPath || entry == exportPath || entry == directPath || entry == publishedPath ||
                entry == printPath || entry == folder.Path() + "/layout.ps" ||
                std::find(recent.begin(), recent.end(), entry) != recent.end())
        << "left beside the map: " << entry;
  site.reset();  // its servers are processes of the test
  EXPECT_TRUE(scenario::ChildProcesses(xServer).empty());
  // The fetch worker and the watchdog are joined: the main thread and the
  // test thread are left.
  EXPECT_EQ(scenario::OwnThreads(), 2);

  // The settings file holds the four recent files, newest first, the
  // window's rectangle and the option changed.
  const auto lineIn = [](const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return std::string("<none>");
  };
  const auto lineOf = [&](const std::string& key) { return lineIn(settings, key); };
  for (size_t i = 0; i < recent.size(); ++i) EXPECT_EQ(lineOf("File" + std::to_string(i + 1)), recent[i]);
  EXPECT_EQ(lineOf("Application"), "40,30,900,650");
  EXPECT_EQ(lineOf("SynchronizeBrowser"), "0");

  // A restart, the real program under the same folders: its window has the
  // saved rectangle, and its File menu lists the four recent files (the
  // fourth opens the oldest one).
  ProgramRun restart(QUENDRIX_PATH, XServer(), scenario::ProcessFolders());
  std::optional<XWindowInfo> window;
  ASSERT_TRUE(WaitFor([&] {
    for (const XWindowInfo& top : X().WindowsOf(restart.Pid()))
      if (top.title == "Ambrelle") window = top;
    return window.has_value();
  })) << "the restarted program shows no main window";
  EXPECT_EQ(wxRect(window->x, window->y, window->width, window->height), placed)
      << "the restart did not take the saved rectangle";
  const auto topLevels = [] {
    std::set<unsigned long> ids;
    for (const XWindowInfo& top : X().TopLevels()) ids.insert(top.id);
    return ids;
  };
  // Painted before the menu is asked for.
  SaveScreenshotAs(XServer().Display(), window->id, ScenarioFolder() + "/16-restart.png", "16-restart");
  const auto openMenu = [&](wxPoint title) {
    const std::set<unsigned long> shownBefore = topLevels();
    ClickAt(wxPoint(window->x + title.x, window->y + title.y));
    XWindowInfo opened;
    wxSize last;
    // Shown once the toolkit has given it its size: the same twice running.
    EXPECT_TRUE(WaitFor([&] {
      for (const XWindowInfo& top : X().TopLevels())
        if (!shownBefore.count(top.id)) opened = top;
      const wxSize now(opened.width, opened.height);
      const bool steady = opened.id != 0 && now == last && now.y > 50;
      last = now;
      return steady;
    })) << "the menu did not open";
    return opened;
  };
  // The option changed shows in the Program Options sheet (its last item
  // of the View menu): the check box's mark is the unchecked one.
  const XWindowInfo viewMenu = openMenu(viewTitle);
  ASSERT_NE(viewMenu.id, 0u);
  ClickAt(wxPoint(viewMenu.x + 40, viewMenu.y + viewMenu.height - 14));
  std::optional<XWindowInfo> sheet;
  ASSERT_TRUE(WaitFor([&] {
    for (const XWindowInfo& top : X().WindowsOf(restart.Pid()))
      if (top.title == "Browser Configuration") sheet = top;
    return sheet.has_value();
  })) << "the Program Options sheet did not open";
  MovePointerTo(wxPoint(1, 1));
  {
    // Nearer the unchecked mark than the checked one (a highlight may
    // tint either).
    const std::vector<uint32_t> mark = scenario::SteadyPixels(sheet->id, synchronizeMark);
    EXPECT_LT(scenario::ColourDistance(mark, uncheckedMark), scenario::ColourDistance(mark, checkedMark))
        << "the restart does not show the option changed";
  }
  SaveScreenshotAs(XServer().Display(), sheet->id, ScenarioFolder() + "/16-restart-options.png",
                   "16-restart-options");
  X().Close(sheet->id);
  ASSERT_TRUE(WaitFor([&] {
    for (const XWindowInfo& top : X().WindowsOf(restart.Pid()))
      if (top.id == sheet->id) return false;
    return true;
  })) << "the sheet did not close";
  const std::set<unsigned long> before = topLevels();
  ClickAt(wxPoint(window->x + fileTitle.x, window->y + fileTitle.y));
  unsigned long menu = 0;
  ASSERT_TRUE(WaitFor([&] {
    for (unsigned long id : topLevels())
      if (!before.count(id)) menu = id;
    return menu != 0;
  })) << "the File menu did not open";
  // Shown once the toolkit has given it its size: the same twice running.
  wxPoint menuAt;
  const auto menuSize = [&] {
    for (const XWindowInfo& top : X().TopLevels()) {
      if (top.id != menu) continue;
      menuAt = wxPoint(top.x, top.y);
      return wxSize(top.width, top.height);
    }
    return wxSize();
  };
  wxSize lastSize;
  EXPECT_TRUE(WaitFor([&] {
    const wxSize now = menuSize();
    const bool steady = now == lastSize && now.y > 100;
    lastSize = now;
    return steady;
  })) << "the File menu did not settle: " << lastSize.x << "x" << lastSize.y;
  SaveScreenshotAs(XServer().Display(), menu, ScenarioFolder() + "/16-restart-file-menu.png",
                   "16-restart-file-menu");
  // The fourth recent file, the item just above Exit and its separator
  // (a menu of the toolkit's takes no keys sent without a window manager).
  ClickAt(wxPoint(menuAt.x + 40, menuAt.y + lastSize.y - 39));
  // A map window opens: the main window's title carries it.
  EXPECT_TRUE(WaitFor([&] {
    for (const XWindowInfo& top : X().WindowsOf(restart.Pid()))
      if (top.id == window->id && top.title != "Ambrelle") return true;
    return false;
  })) << "no recent file opened";
  SaveScreenshotAs(XServer().Display(), window->id, ScenarioFolder() + "/16-restart-recent-file.png",
                   "16-restart-recent-file");
  X().Close(window->id);
  EXPECT_EQ(restart.WaitForExit(), std::optional<int>(0));
  // The map opened was the fourth entry, the oldest: now it is the newest.
  EXPECT_EQ(lineIn(scenario::SettingsText(), "File1"), recent.back())
      << "the fourth recent file is not the one that opened";
}

}  // namespace
