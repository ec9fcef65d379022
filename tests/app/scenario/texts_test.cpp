// Page titles outside ASCII, served as real sites serve them: one page in
// UTF-8 (the charset in the Content-Type header), one in Latin-1 (the
// charset in a meta element, entities among its bytes), one in UTF-8 with
// entities (which the map keeps as Latin-1 bytes). Each shows
// as written in the map tree, in the object property sheet and in the
// search results, and a title typed into the Search dialog finds its page; screenshots in the scenario folder ("5N-texts-*.png").
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>


#include "control_input.h"
#include "core/busy_state.h"
#include "core/fenwold_app.h"
#include "document/fenwold_doc.h"
#include "document_fixture.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "http_test_server.h"
#include "model/site.h"
#include "res/commands.h"
#include "scenario.h"
#include "sheets/object_prop_sheet.h"
#include "core/property_sheet.h"
#include "dialogs/search/search_dlg.h"
#include "map_windows.h"
#include "sheets/service_general.h"
#include "tree/map_tree_ctrl.h"

namespace {

using namespace gui;
using namespace doctest;

// Each page as a site serves it, and its title as the user must see it.
struct ServedTitle {
  const char* path;
  const char* contentType;  // the Content-Type header
  std::string head;         // bytes of the page's head, title included
  wxString shown;
};

const std::vector<ServedTitle>& Titles() {
  static const std::vector<ServedTitle> titles = {
      // UTF-8, named in the header.
      {"/utf8.html", "text/html; charset=utf-8",
       "<title>Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln \xE2\x80\x93 \xE2\x9C\x93</title>",
       wxString::FromUTF8("Grüße aus Köln – ✓")},
      // ISO 8859-1, named in a meta element; an entity and a number among
      // its bytes.
      {"/latin1.html", "text/html",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
       "<title>Caf\xE9 M\xFCller &copy; 1997 &#45; \xC6\xF8\xE5</title>",
       wxString::FromUTF8("Café Müller © 1997 - Æøå")},
      // UTF-8 with entities, as many sites write their titles.
      {"/entities.html", "text/html",
       "<meta charset=\"utf-8\"><title>Z\xC3\xBCrich&nbsp;&amp; Gen&egrave;ve &copy;</title>",
       wxString::FromUTF8("Zürich\u00A0& Genève ©")},
  };
  return titles;
}

// The shown texts of the tree's rows (UI thread).
std::vector<wxString> ShownRows(CMapTreeCtrl* tree) {
  return OnUi([tree] {
    std::vector<wxString> rows;
    for (int i = 0; i < tree->RowCount(); ++i) rows.push_back(tree->GetShownItemText(tree->ItemAtRow(i)));
    return rows;
  });
}

bool Holds(const std::vector<wxString>& rows, const wxString& text) {
  return std::find(rows.begin(), rows.end(), text) != rows.end();
}

std::string Listed(const std::vector<wxString>& rows) {
  std::string text;
  for (const wxString& row : rows) text += " [" + std::string(row.utf8_str()) + "]";
  return text;
}

TEST(Texts, Utf8AndLatin1TitlesShowAsWrittenInTheTreeTheSheetAndTheResults) {
  HttpTestServer server;
  ASSERT_TRUE(server.Running());
  TestRoute home;
  home.body = "<html><head><title>Texts</title></head><body>";
  for (const ServedTitle& title : Titles()) {
    home.body += std::string("<a href=\"") + (title.path + 1) + "\">page</a> ";
    TestRoute page;
    page.contentType = title.contentType;
    page.body = "<html><head>" + title.head + "</head><body><p>text</p></body></html>";
    server.Route(title.path, page);
  }
  home.body += "</body></html>";
  server.Route("/index.html", home);
  DialogDriver dialogs;

  CFenwoldDoc* doc = NewMapOf(server.Url("/index.html"));
  ASSERT_NE(doc, nullptr);
  Explore(doc, 2);
  CMapTreeCtrl* tree = TreeOf(doc);
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(UiWaitFor([&] {
    const std::vector<wxString> rows = ShownRows(tree);
    for (const ServedTitle& title : Titles())
      if (!Holds(rows, title.shown)) return false;
    return true;
  })) << "the tree shows:" << Listed(ShownRows(tree));
  StepShot(OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); }), 50, "texts-tree");

  // The property sheet of each page (Alt+Enter) shows its title as its name.
  int shot = 51;
  for (const ServedTitle& served : Titles()) {
    const wxString& title = served.shown;
    MapObject* page = OnUi([&]() -> MapObject* {
      const std::string url = server.Url(served.path);
      for (PAGE* p = doc->Map()->Pages.head; p; p = static_cast<PAGE*>(p->next))
        if (p->ObjectURL && url == p->ObjectURL->CanonicalText()) return p;
      return nullptr;
    });
    ASSERT_NE(page, nullptr) << served.path;
    SelectByClick(tree, page);
    PressKey(WXK_RETURN, wxMOD_ALT);
    const auto shownName = [] {
      return OnUi([] {
        CObjectSheet* sheet = App().PropertySheet();
        auto* window = sheet ? dynamic_cast<CObjectPropSheet*>(sheet->Window()) : nullptr;
        if (!window || !window->IsShown()) return wxString("<no sheet>");
        auto* name = dynamic_cast<wxTextCtrl*>(window->GeneralPage()->FindWindow(generalpage::kName));
        return name ? name->GetValue() : wxString("<no name>");
      });
    };
    EXPECT_TRUE(WaitFor([&] { return shownName() == title; }))
        << "the sheet shows \"" << shownName().utf8_str() << "\"";
    StepShot(OnUi([] { return App().PropertySheet()->Window(); }), shot++,
             std::string("texts-sheet-") + (served.path + 1));
    // Out of the way of the next click on the tree.
    OnUi([] {
      App().PropertySheet()->Window()->Hide();
      return 0;
    });
  }

  // The search results list every page under its title.
  Activate(doc);
  dialogs.Expect("", "Search");
  dialogs.Expect("", "Searching");
  ASSERT_TRUE(Command(cmd::kSearch));
  wxDialog* search = dialogs.WaitForDialog("", "Search");
  ASSERT_NE(search, nullptr);
  PressKey(WXK_RETURN);  // every page
  ASSERT_TRUE(dialogs.WaitUntilNoDialog());
  ASSERT_TRUE(UiWaitFor([&] { return doc->ResultsDocument() != nullptr; }));
  CMapTreeCtrl* results = TreeOf(OnUi([&] { return doc->ResultsDocument(); }));
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(UiWaitFor([&] {
    const std::vector<wxString> rows = ShownRows(results);
    for (const ServedTitle& title : Titles())
      if (!Holds(rows, title.shown)) return false;
    return true;
  })) << "the results show:" << Listed(ShownRows(results));
  StepShot(OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); }), 55, "texts-results");

  // A title searched for as the user types it (UTF-8) finds the page that
  // holds it in ISO 8859-1 bytes.
  Activate(doc);
  dialogs.Expect("", "Search");
  dialogs.Expect("", "Searching");
  ASSERT_TRUE(Command(cmd::kSearch));
  search = dialogs.WaitForDialog("", "Search");
  ASSERT_NE(search, nullptr);
  const auto control = [&](int id) { return OnUi([&] { return ControlOf(search, id); }); };
  gui::Choose(control(CSearchDlg::kType1), "Pages");
  gui::Choose(control(CSearchDlg::kField1), "Title");
  gui::Choose(control(CSearchDlg::kModifier1), "Contains");
  OnUi([&] {
    if (auto* value = dynamic_cast<wxTextCtrl*>(ControlOf(search, CSearchDlg::kValue1)))
      value->SetValue(wxString::FromUTF8("müller"));
    return 0;
  });
  StepShot(search, 56, "texts-search-typed");
  PressButton(search, wxID_OK);
  ASSERT_TRUE(dialogs.WaitUntilNoDialog());
  EXPECT_TRUE(UiWaitFor([&] {
    const std::vector<wxString> rows = ShownRows(results);
    return rows == std::vector<wxString>{Titles()[1].shown};
  })) << "the results show:" << Listed(ShownRows(results));
  StepShot(OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); }), 57, "texts-results-typed");
  OnUi([] {
    CloseEveryMapWindow();
    return 0;
  });
}

}  // namespace
