#include "document/map_printout.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>

#include <algorithm>

#include "tree/node_ctrl.h"

CMapPrintout::CMapPrintout(CNodeCtrl* tree, const wxString& title) : wxPrintout(title), tree_(tree) {}

wxSize CMapPrintout::ScreenPageSize() {
  int widthMm = 0, heightMm = 0;
  GetPageSizeMM(&widthMm, &heightMm);
  if (widthMm <= 0 || heightMm <= 0) {  // A4
    widthMm = 210;
    heightMm = 297;
  }
  const wxSize ppi = wxScreenDC().GetPPI();
  return wxSize(std::max(1, widthMm * ppi.x * 10 / 254), std::max(1, heightMm * ppi.y * 10 / 254));
}

int CMapPrintout::CountPages() {
  if (!tree_) return 1;
  wxDC* dc = GetDC();
  int pages = 0;
  if (dc && dc->IsOk() && !IsPreview()) {
    pages = tree_->BeginPrint(dc, 0, 0);
  } else {
    // Before a preview has its device context: the page at the screen's
    // resolution gives the same layout.
    wxBitmap page(ScreenPageSize());
    wxMemoryDC memory(page);
    pages = tree_->BeginPrint(&memory, 0, 0);
  }
  return std::max(1, pages);
}

void CMapPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  pages_ = CountPages();
  *minPage = 1;
  *maxPage = pages_;
  *pageFrom = 1;
  *pageTo = pages_;
}

bool CMapPrintout::HasPage(int page) { return page >= 1 && page <= pages_; }

bool CMapPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!tree_ || !dc || !dc->IsOk()) return false;
  if (!IsPreview()) {
    tree_->PrintPage(nullptr, dc, page, 0, 0);
    return true;
  }
  // A preview: the page drawn on paper of the screen's resolution, then
  // fitted to the preview's page.
  const wxSize size = ScreenPageSize();
  wxBitmap paper(size);
  {
    wxMemoryDC memory(paper);
    memory.SetBackground(*wxWHITE_BRUSH);
    memory.Clear();
    tree_->BeginPrint(&memory, 0, 0);
    tree_->PrintPage(&memory, &memory, page, 0, 0);
  }
  FitThisSizeToPage(size);
  dc->DrawBitmap(paper, 0, 0);
  return true;
}
