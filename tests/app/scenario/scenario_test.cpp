// The program as a new user meets it, from an empty start to File Exit, in
// edition 0 (the most commands): each stage gives its commands through the
// menus' commands, keys and dialogs, checks what the user would see go
// wrong, and keeps a screenshot of every window it looks at in the
// scenario folder (<build>/screenshots/scenario, "<step>-<window>.png").
#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcps.h>
#include <wx/generic/prntdlgg.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/propdlg.h>
#include <wx/radiobox.h>
#include <wx/bookctrl.h>

#include <algorithm>
#include <tuple>
#include <filesystem>
#include <sstream>

#include "core/busy_state.h"
#include "core/edition.h"
#include "core/fenwold_app.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document/map_doc_template.h"
#include "dialogs/compare/compare_update_dlg.h"
#include "dialogs/explore/explore_dlg.h"
#include "dialogs/newmap/create_map_dlg.h"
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
#include "gui_app.h"
#include "model/site.h"
#include "res/commands.h"
#include "scenario.h"
#include "map_description.h"
#include "scenario_site.h"
#include "scenario_steps.h"
#include "scenario_support.h"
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
using scenario::ClickCheckCell;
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
  std::filesystem::remove_all(ScenarioFolder(), ignored);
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
  ASSERT_TRUE(UiWaitFor([] {
    CFenwoldDoc* made = ActiveFenwoldDoc();
    return made && made->Map() && !CBusyState::Active();
  }, std::chrono::seconds(60))) << "no map window of the site";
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
  StepShot(ActiveMapWindow(), 2, "map-window");
  {
    ExploreLimits homePageOnly;
    homePageOnly.pages = 1;
    ExpectSameMap(site->Fixture().Expect(homePageOnly), OnUi([&] { return DescribeMap(*doc->Map()); }));
    ExpectPicturesByType(*site, tree);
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
  ASSERT_TRUE(UiWaitFor([&] {
    CFenwoldDoc* made = ActiveFenwoldDoc();
    return made && made != doc && made->Map() && !CBusyState::Active();
  }, std::chrono::seconds(60))) << "no second map window of the site";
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

  // 15. Exit with a modified map and its results window open: one save
  // prompt (answered No); the program ends with status 0.
  MapObject* hidden = ObjectLabelled(tree, rows.back().substr(rows.back().find_first_not_of(' ')));
  ASSERT_NE(hidden, nullptr);
  SelectByClick(tree, hidden);
  PressKey('h', wxMOD_CONTROL);
  ASSERT_TRUE(UiWaitFor([&] { return doc->IsModified(); })) << "Ctrl+H did not hide the object";
  OnUi([&] {
    auto list = std::make_unique<ObjectList>();
    lst_Append(list.get(), static_cast<MapObject*>(doc->Map()->HomePage));
    doc->ShowSearchResults(std::move(list), "Pages");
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
    EXPECT_TRUE(entry == mapPath || entry == exportPath || entry == directPath ||
                entry == printPath || entry == folder.Path() + "/layout.ps")
        << "left beside the map: " << entry;
  site.reset();  // its servers are processes of the test
  EXPECT_TRUE(scenario::ChildProcesses(xServer).empty());
  // The fetch worker and the watchdog are joined: the main thread and the
  // test thread are left.
  EXPECT_EQ(scenario::OwnThreads(), 2);
}

}  // namespace
