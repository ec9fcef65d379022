#pragma once
// The printout of a map window: the tree control's rows laid out on the
// page (CNodeCtrl::BeginPrint gives the page count, which becomes the last
// page, at least 1) and drawn a page at a time (PrintPage). In a print
// preview a page is drawn at the screen's resolution and fitted to the
// preview's page.
#include <wx/prntbase.h>
#include <wx/weakref.h>

class CNodeCtrl;

class CMapPrintout final : public wxPrintout {
 public:
  CMapPrintout(CNodeCtrl* tree, const wxString& title);

  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
  bool HasPage(int page) override;
  bool OnPrintPage(int page) override;

  int PageCount() const { return pages_; }

 private:
  // The page's size in screen pixels.
  wxSize ScreenPageSize();
  int CountPages();

  wxWeakRef<CNodeCtrl> tree_;
  int pages_ = 1;
};
