// The program as a new user meets it, from an empty start to File Exit, in
// edition 0 (the most commands): each stage gives its commands through the
// menus' commands, keys and dialogs, checks what the user would see go
// wrong, and keeps a screenshot of every window it looks at in the
// scenario folder (<build>/screenshots/scenario, "<step>-<window>.png").
#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/checkbox.h>
#include <wx/dcps.h>
#include <wx/generic/prntdlgg.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/propdlg.h>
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
#include "dialogs/explore/explore_dlg.h"
#include "dialogs/newmap/create_map_dlg.h"
#include "dialogs/verify/verify_links_dlg.h"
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
#include "scenario_support.h"
#include "scratch_folder.h"
#include "sheets/site_stats.h"
#include "tree/map_tree_ctrl.h"
#include "types/object_types.h"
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

// The pictures of the display types a map of the site shows: normal, first
// reached through a frame, refused by robots.txt (bitmap ids).
// The page limit the scenario's explorations are given: part of the site.
constexpr uint32_t kScenarioPageLimit = 40;

struct TypePictures {
  const char* type;
  int normal, frame, robots;
};
const TypePictures kTypePictures[] = {
    {"Page/Form", 119, 165, 201},      {"Page", 123, 169, 201},
    {"Image", 120, 167, 120},          {"Gateway", 137, 166, 137},
    {"Service/mailto", 122, 122, 122}, {"Service/ftp", 139, 139, 139},
    {"Service/news", 171, 171, 171},   {"Service/telnet", 210, 210, 210},
    {"Service", 141, 141, 141},        {"Media/Java App", 198, 199, 198},
    {"Media/Audio", 174, 174, 174},    {"Media/Video", 175, 174, 174},
    {"Media", 140, 140, 140},
};

// Every item of the tree shows the picture of its object's display type
// and the colour of its state: red when not found, blue on the second
// site, green for a link item, else black.
void ExpectPicturesByType(const scenario::WebSite& site, CMapTreeCtrl* tree) {
  const std::vector<scenario::ShownItem> items = scenario::ShownItems(tree);
  const std::string described = scenario::Describe(items);
  const std::string ours = site.Url("/");
  for (const scenario::ShownItem& item : items) {
    SCOPED_TRACE(item.text);
    const auto [type, instance, excluded, frame, url] = OnUi([&] {
      const DocumentObject* object = AsDocument(item.object);
      const ObjectTypeEntry* entry = item.object ? item.object->ObjectTypeRef.entry : nullptr;
      return std::make_tuple(std::string(entry && entry->name ? entry->name : "?"),
                             object && object->bInstance, object && object->bExcluded,
                             object && object->bFrame, UrlTextOf(object));
    });
    const auto* pictures = std::find_if(std::begin(kTypePictures), std::end(kTypePictures),
                                        [&](const TypePictures& p) { return type == p.type; });
    ASSERT_NE(pictures, std::end(kTypePictures)) << "no picture known for " << type << "\n" << described;
    EXPECT_EQ(item.icon, excluded ? pictures->robots : frame ? pictures->frame : pictures->normal)
        << type << "\n" << described;
    const uint32_t colour = item.linkItem          ? 0x208010
                            : !instance            ? 0x0000FF
                            : url.rfind(ours, 0) != 0 ? 0xFF0000
                                                   : 0x000000;
    EXPECT_EQ(item.colour, colour) << url << "\n" << described;
  }
}

// The object of `map` whose URL has the canonical text `url`, or null (UI
// thread).
MapObject* FindObjectOf(const SITE& map, const std::string& url) {
  MapObject* found = nullptr;
  const auto look = [&](const auto& list) {
    for (auto* object : list)
      if (!found && UrlTextOf(object) == url) found = object;
  };
  look(map.Pages);
  look(map.Images);
  look(map.Gateways);
  look(map.Media);
  look(map.Internet);
  return found;
}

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

  // 3. Explore (Ctrl+E): the Explore dialog, then the Exploring dialog
  // runs until the site is mapped; the counts moved, the tree refreshed.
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
      if (!was.instance) EXPECT_FALSE(now.instance) << url << " was found again";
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
