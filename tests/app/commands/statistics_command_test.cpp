// Statistics as its user meets it in the running program: the sheet of the
// active map window with every count and text, where it stood and which
// page it showed kept by Close but not by Escape, and a results window
// showing its source map's figures.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "commands_fixture.h"
#include "core/settings.h"
#include "dialogs/search/search_dlg.h"
#include "document/document_fixture.h"
#include "document/fenwold_doc.h"
#include "model/site.h"
#include "res/commands.h"
#include "sheets/site_general.h"
#include "sheets/site_info_sheet.h"
#include "sheets/site_stats.h"
#include "map_builder.h"
#include "map_windows.h"

namespace {

using namespace gui;
using namespace doctest;
using namespace commandstest;

// Each test starts from a new map explored by Explore(doc, 2); ASSERT_TRUE in SetUp keeps a test
// body from running with a null doc.
class StatisticsCommand : public DocumentTest {
 protected:
  void SetUp() override {
    doc = NewSiteMap();
    ASSERT_TRUE(doc);
    Explore(doc, 2);
  }
  static wxString Label(wxWindow* sheet, int id) {
    return OnUi([=] {
      wxWindow* control = sheet->FindWindow(id);
      if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) return edit->GetValue();
      return control ? control->GetLabel() : wxString("<none>");
    });
  }
  // The sheet's figures against the map's.
  void ExpectFiguresOf(CSiteInfoSheet* sheet, CFenwoldDoc* mapDoc) {
    // All counts are read in one OnUi call, paired with the control that shows them, and compared
    // afterwards, as Label makes an OnUi call of its own for each control.
    const auto expected = OnUi([mapDoc] {
      SITE* map = mapDoc->Map();
      uint32_t audio = 0, video = 0, application = 0, text = 0;
      // CountMedia returns the total and fills in the four known kinds. What remains is the
      // unrecognized count: a total of 10 with 2 audio, 1 video, 3 application and 2 text leaves
      // 2.
      const uint32_t media = map->CountMedia(&audio, &video, &application, &text);
      return std::vector<std::pair<int, uint32_t>>{
          {CSiteStats::kPages, map->Pages.count},
          {CSiteStats::kLinks, map->Links.count},
          {CSiteStats::kImages, map->Images.count},
          {CSiteStats::kGateways, map->Gateways.count},
          {CSiteStats::kServices, map->Internet.count},
          {CSiteStats::kApplications, application},
          {CSiteStats::kAudio, audio},
          {CSiteStats::kText, text},
          {CSiteStats::kVideo, video},
          {CSiteStats::kUnrecognized, media - audio - video - application - text}};
    });
    for (const auto& [id, count] : expected)
      EXPECT_EQ(Label(sheet, id), wxString::Format("%u", count)) << "control " << id;
    // A null domain is turned into an empty string before it reaches std::string, which cannot be
    // built from null. HomePage is followed without a check, so this helper is for maps that have
    // one.
    const auto texts = OnUi([mapDoc] {
      SITE* map = mapDoc->Map();
      return std::vector<std::string>{map->Server->ServerDomain ? map->Server->ServerDomain : "",
                                      map->HomePage->ObjectURL->Effective().File()};
    });
    EXPECT_EQ(Label(sheet, CSiteGeneral::kDomain), wxString::FromUTF8(texts[0]));
    EXPECT_EQ(Label(sheet, CSiteGeneral::kHomePage), wxString::FromUTF8(texts[1]));
  }
  static void ShowPage(CSiteInfoSheet* sheet, size_t page) {
    OnUi([=] {
      sheet->GetBookCtrl()->SetSelection(page);
      return 0;
    });
  }
  CFenwoldDoc* doc = nullptr;
};

TEST_F(StatisticsCommand, ShowsTheMapsFiguresAndCloseKeepsPlaceAndPage) {
  // The last page is set to 0 first, so the 1 expected after Close must come from this run and not
  // from a setting left by an earlier one.
  OnUi([] {
    SetOption(kOptSiteInfoLastPage, kOptInt, 0);
    return 0;
  });
  ASSERT_TRUE(Enabled(cmd::kStatistics));
  {
    // The block ends the first command's object before the second command is posted.
    PostedCommand statistics(cmd::kStatistics);
    CSiteInfoSheet* sheet = WaitForDialog<CSiteInfoSheet>();
    ASSERT_TRUE(sheet) << "the Statistics sheet did not open";
    EXPECT_EQ(OnUi([sheet] { return sheet->GetTitle(); }), "Statistics");
    EXPECT_EQ(Label(sheet, wxID_APPLY), "Close");
    // The counts are checked while the first page is still showing, so the controls of both pages
    // must exist as soon as the sheet opens.
    ExpectFiguresOf(sheet, doc);
    Screenshot(sheet, "general");
    ShowPage(sheet, 1);
    Screenshot(sheet, "object-count");
    Click(OnUi([sheet] { return sheet->FindWindow(wxID_APPLY); }));
    ASSERT_TRUE(statistics.Finish());
  }
  EXPECT_EQ(OnUi([] { return GetOption(kOptSiteInfoLastPage, kOptInt).number; }), 1);
  // The place is stored as a pair; the test checks that both numbers are there, not what they are.
  EXPECT_EQ(OnUi([] { return GetOption(kOptSiteInfoDialog, kOptPair).list.size(); }), 2u);
  {
    PostedCommand statistics(cmd::kStatistics);
    CSiteInfoSheet* sheet = WaitForDialog<CSiteInfoSheet>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(OnUi([sheet] { return sheet->GetBookCtrl()->GetSelection(); }), 1)
        << "the page Close kept";
    // Page 0 differs from the stored 1, so if Escape did store the page, the last check would find
    // 0.
    ShowPage(sheet, 0);
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(statistics.Finish());
  }
  EXPECT_EQ(OnUi([] { return GetOption(kOptSiteInfoLastPage, kOptInt).number; }), 1)
      << "Escape keeps nothing";
}

TEST_F(StatisticsCommand, AResultsWindowShowsItsSourceMapsFigures) {
  {
    PostedCommand search(cmd::kSearch);
    ASSERT_TRUE(WaitForDialog<CSearchDlg>());
    PressKey(WXK_RETURN);
    ASSERT_TRUE(search.Finish());
  }
  // Without a results window in front, Statistics would open for the map itself and the test would
  // prove nothing.
  ASSERT_TRUE(ActiveDoc() && OnUi([] { return ActiveDoc()->IsResultsDocument(); }));
  PostedCommand statistics(cmd::kStatistics);
  CSiteInfoSheet* sheet = WaitForDialog<CSiteInfoSheet>();
  ASSERT_TRUE(sheet);
  // The figures are compared with doc, the searched map, not with the results document that the
  // command ran on.
  ExpectFiguresOf(sheet, doc);
  PressKey(WXK_ESCAPE);
  ASSERT_TRUE(statistics.Finish());
}

}  // namespace

namespace {

// A map without a home page shows no home page; a text of 512 characters
// or more shows whole.
class StatisticsOfOddMaps : public DocumentTest {};

TEST_F(StatisticsOfOddMaps, NoHomePageShowsNoneAndALongRootPathShowsWhole) {
  // The slash and 700 letters make 701 characters, well beyond 512.
  const std::string root = "/" + std::string(700, 'r');
  CFenwoldDoc* doc = OnUi([&root] {
    MapBuilder builder("http://www.example.com/index.html");
    builder.Page("index.html");
    // Only the home page pointer is cleared. The page itself stays in the map, which is why the
    // page count below is still 1.
    builder.site->HomePage = nullptr;
    builder.server->ServerRoot = builder.server->Pool.Intern(root.c_str());
    // The window takes over the server and the site here, so the builder must not be used for them
    // afterwards.
    return NewMapWindow(std::move(builder.server), std::move(builder.site), "no home page");
  });
  ASSERT_TRUE(doc);
  PostedCommand statistics(cmd::kStatistics);
  CSiteInfoSheet* sheet = WaitForDialog<CSiteInfoSheet>();
  ASSERT_TRUE(sheet);
  auto text = [sheet](int id) {
    return OnUi([=] { return static_cast<wxTextCtrl*>(sheet->FindWindow(id))->GetValue(); });
  };
  EXPECT_EQ(text(CSiteGeneral::kHomePage), "");
  EXPECT_EQ(text(CSiteGeneral::kRootPath), wxString::FromUTF8(root)) << "shown whole";
  EXPECT_EQ(text(CSiteGeneral::kDomain), "www.example.com");
  EXPECT_EQ(OnUi([sheet] { return sheet->FindWindow(CSiteStats::kPages)->GetLabel(); }), "1");
  PressKey(WXK_ESCAPE);
  ASSERT_TRUE(statistics.Finish());
}

}  // namespace
