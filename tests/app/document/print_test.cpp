// Printing a map window to PostScript without a dialog: one "%%Page:" per
// page, as many as the tree's layout gives (the printout's last page), the
// shown labels in tree order; a tree of one item prints one page. With the
// print dialog: it opens on every page.
#include <gtest/gtest.h>
#include <wx/dcps.h>
#include <wx/generic/prntdlgg.h>
#include <wx/print.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document/map_printout.h"
#include "document_fixture.h"
#include "map_builder.h"
#include "map_windows.h"
#include "model/site.h"
#include "res/commands.h"
#include "scenario.h"
#include "tree/map_tree_ctrl.h"

namespace {

using namespace gui;
using namespace doctest;

class MapPrinting : public DocumentTest {
 protected:
  // PostScript into files, as wx's own printer writes it (for the rest of
  // the process: GTK's factory cannot be made again from outside wx, and
  // no other test prints).
  void SetUp() override {
    OnUi([] {
      wxPrintFactory::SetPrintFactory(new wxNativePrintFactory);
      return 0;
    });
  }
};

// A map window of a home page with `children` pages under it, all shown.
CFenwoldDoc* MapOfChildren(int children) {
  CFenwoldDoc* doc = OnUi([children] {
    MapBuilder b("http://www.example.com/index.html");
    PAGE* home = b.Page("http://www.example.com/index.html");
    b.site->HomePage = home;
    home->bDynamic = 0;  // analysed: expanding fetches nothing
    for (int i = 0; i < children; ++i)
      b.Child(("http://www.example.com/page" + std::to_string(i) + ".html").c_str(), home)->bDynamic = 0;
    return NewMapWindow(std::move(b.server), std::move(b.site), "printed");
  });
  if (doc) {
    Activate(doc);
    RunCommand(cmd::kExpandAll);
  }
  return doc;
}

TEST_F(MapPrinting, EveryPageOfTheLayoutIsPrintedWithTheLabelsInTreeOrder) {
  ScratchFolder folder("printing");
  const struct {
    int children;
    wxPaperSize paper;
  } cases[] = {{0, wxPAPER_A4}, {150, wxPAPER_A4}, {150, wxPAPER_A5}};
  int pagesOnA4 = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.children << " children, paper " << int(c.paper));
    CFenwoldDoc* doc = MapOfChildren(c.children);
    ASSERT_NE(doc, nullptr);
    const std::vector<std::string> rows = Rows(TreeOf(doc));
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.children + 1));
    const std::string path =
        folder.Path() + "/map-" + std::to_string(c.children) + "-" + std::to_string(int(c.paper)) + ".ps";
    struct Printed {
      bool ok = false;
      int printoutPages = 0, lastPage = 0, layoutPages = 0;
    };
    const Printed printed = OnUi([&] {
      Printed result;
      CFenwoldView* view = doc->FirstMapView();
      wxPrintData data;
      data.SetPaperId(c.paper);
      data.SetPrintMode(wxPRINT_MODE_FILE);
      data.SetFilename(path);
      result.ok = view->Print(false, &data);
      // The range a printout of that paper gives before any device context
      // exists (wx takes it so when it prints without a dialog).
      std::unique_ptr<wxPrintout> printout(view->OnCreatePrintout());
      static_cast<CMapPrintout*>(printout.get())->SetPaper(data);
      int minPage = 0, maxPage = 0, from = 0, to = 0;
      printout->GetPageInfo(&minPage, &maxPage, &from, &to);
      result.lastPage = maxPage;
      result.printoutPages = to;
      // The tree's own layout of the same paper.
      wxPostScriptDC dc(data);
      result.layoutPages = view->Tree()->BeginPrint(&dc, 0, 0);
      return result;
    });
    ASSERT_TRUE(printed.ok);
    EXPECT_EQ(printed.printoutPages, printed.layoutPages);
    EXPECT_EQ(printed.lastPage, printed.layoutPages);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string postScript = text.str();
    int pageLines = 0;
    std::istringstream lines(postScript);
    for (std::string line; std::getline(lines, line);) pageLines += line.rfind("%%Page:", 0) == 0;
    EXPECT_EQ(pageLines, printed.layoutPages);
    if (c.children == 0) {
      EXPECT_EQ(pageLines, 1);
    }
    if (c.children > 0 && c.paper == wxPAPER_A4) {
      EXPECT_GT(pageLines, 1);
      pagesOnA4 = pageLines;
    }
    if (c.paper == wxPAPER_A5) {
      EXPECT_GT(pageLines, pagesOnA4);
    }
    // Every label, each after the one above it.
    size_t at = 0;
    for (const std::string& row : rows) {
      const std::string label = "(" + row.substr(row.find_first_not_of(' ')) + ")";
      const size_t found = postScript.find(label, at);
      ASSERT_NE(found, std::string::npos) << label << " is not printed after the row above it";
      at = found + label.size();
    }
    OnUi([&] {
      doc->Modify(false);
      return 0;
    });
    RunCommand(cmd::kFileClose);
  }
}

TEST_F(MapPrinting, ThePrintDialogOpensOnAllPagesOfTheLayout) {
  CFenwoldDoc* doc = MapOfChildren(150);
  ASSERT_NE(doc, nullptr);
  const int pages = OnUi([&] {
    std::unique_ptr<wxPrintout> printout(doc->FirstMapView()->OnCreatePrintout());
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout->GetPageInfo(&minPage, &maxPage, &from, &to);
    return maxPage;
  });
  ASSERT_GT(pages, 1);
  DialogDriver dialogs;
  dialogs.Expect("wxGenericPrintDialog");
  Post([doc] { doc->FirstMapView()->Print(true); });
  wxDialog* print = dialogs.WaitForDialog("wxGenericPrintDialog");
  ASSERT_NE(print, nullptr);
  const auto [range, from, to] = OnUi([&] {
    auto* radio = dynamic_cast<wxRadioBox*>(ControlOf(print, wxPRINTID_RANGE));
    auto* first = dynamic_cast<wxTextCtrl*>(ControlOf(print, wxPRINTID_FROM));
    auto* last = dynamic_cast<wxTextCtrl*>(ControlOf(print, wxPRINTID_TO));
    return std::make_tuple(radio ? radio->GetSelection() : -1,
                           first ? std::string(first->GetValue().utf8_str()) : "",
                           last ? std::string(last->GetValue().utf8_str()) : "");
  });
  EXPECT_EQ(range, 0) << "not \"All\"";
  EXPECT_EQ(from, "1");
  EXPECT_EQ(to, std::to_string(pages));
  Screenshot(print, "dialog");
  PressButton(print, wxID_CANCEL);
  ASSERT_TRUE(dialogs.WaitUntilNoDialog());
  OnUi([&] {
    doc->Modify(false);
    return 0;
  });
  RunCommand(cmd::kFileClose);
}

}  // namespace
