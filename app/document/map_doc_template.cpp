#include "document/map_doc_template.h"

#include <wx/tokenzr.h>

#include "core/edition.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "frame/main_frame.h"
#include "platform/window_focus.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMDIChildMapWnd, wxDocMDIChildFrame);

namespace {

CMapDocTemplate* instance = nullptr;

// The document strings' fields, split at "\n".
wxArrayString DocStrings(int edition) {
  return wxSplit(wxString::FromUTF8(edition::Info(edition).documentStrings), '\n', '\0');
}

wxString Field(int edition, int field) {
  const wxArrayString fields = DocStrings(edition);
  return field >= 0 && static_cast<size_t>(field) < fields.size() ? fields[field] : wxString();
}

}  // namespace

CMDIChildMapWnd::~CMDIChildMapWnd() {
  // Before the toolkit takes the map window's controls down.
  DropFocusWithin(this);
  CMainFrame* frame = TheMainFrame();
  if (!frame || frame->IsBeingDeleted()) return;
  frame->CallAfter([frame] {
    if (!frame->GetActiveChild() && !frame->IsBeingDeleted()) frame->SetFocus();
  });
}

CMapDocTemplate::CMapDocTemplate(wxDocManager* manager, int edition)
    : wxDocTemplate(manager, Field(edition, 3), "*.vtl;*.VTL", wxString(),
                    Field(edition, 4).AfterFirst('.'), Field(edition, 1), Field(edition, 1),
                    CLASSINFO(CFenwoldDoc), CLASSINFO(CFenwoldView), wxTEMPLATE_VISIBLE),
      edition_(edition) {
  if (!instance) instance = this;
}

CMapDocTemplate::~CMapDocTemplate() {
  if (instance == this) instance = nullptr;
}

CMapDocTemplate* CMapDocTemplate::Instance() { return instance; }

int CMapDocTemplate::DocumentResource() const { return edition::Info(edition_).documentResource; }

wxString CMapDocTemplate::DocString(int field) const { return Field(edition_, field); }

wxString CMapDocTemplate::NextUntitledName() {
  return DocString(1) + wxString::Format("%d", ++untitled_);
}

void CMapDocTemplate::CloseAllDocuments(bool) {
  wxDocManager* manager = GetDocumentManager();
  if (!manager) return;
  for (;;) {
    bool closedOne = false;
    for (wxDocument* document : manager->GetDocumentsVector()) {
      if (document->GetDocumentTemplate() != this) continue;
      auto* first = dynamic_cast<CFenwoldView*>(document->GetFirstView());
      if (first && first->IsResultsView()) continue;  // it goes with its source
      CloseMapDocument(*document);
      closedOne = true;
      break;  // closing it may have closed others: a new pass
    }
    if (!closedOne) return;
  }
}

void CloseMapDocument(wxDocument& document) {
  document.OnCloseDocument();
  // Deletes the views, their windows and, with the last view, the document
  // (a document without a view is deleted here too).
  document.DeleteAllViews();
}
