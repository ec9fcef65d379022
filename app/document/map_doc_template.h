#pragma once
// The document template of the map documents (CFenwoldDoc) and their
// views (CFenwoldView), each view in its own map window (CMDIChildMapWnd,
// a tab of the main window). One template exists, made at start-up with
// the edition's document resource: its menu bar (shown while a map window
// is active), its icon and its document strings
// ("\n<title>\n<title>\nVistrels (*.vtl)\n.vtl").
//
// CloseAllDocuments is the one walk that closes documents: passes over the
// template's documents, each from the first; the first document whose
// first view is no results view (or that has no view) is closed and a new
// pass starts, since closing a document closes its results document too. A
// pass that closes nothing ends the walk. Results documents are never
// closed here: they close with their source.
#include <wx/docmdi.h>
#include <wx/docview.h>

// When a map window goes and no other one is active, the main window takes
// the keyboard focus back (the window that had it is gone).
class CMDIChildMapWnd final : public wxDocMDIChildFrame {
 public:
  CMDIChildMapWnd() = default;
  ~CMDIChildMapWnd() override;

 private:
  wxDECLARE_DYNAMIC_CLASS(CMDIChildMapWnd);
};

class CMapDocTemplate final : public wxDocTemplate {
 public:
  CMapDocTemplate(wxDocManager* manager, int edition);
  ~CMapDocTemplate() override;

  int Edition() const { return edition_; }
  int DocumentResource() const;
  // A field of the edition's document strings: 0 window title, 1 document
  // name, 2 new file name, 3 filter name, 4 filter extension (".vtl").
  wxString DocString(int field) const;
  // The title of an untitled map: the document name and a number, from 1.
  wxString NextUntitledName();

  // Closes every map document as described above. `endSession` is the
  // desktop session's end (the same walk here).
  void CloseAllDocuments(bool endSession);

  // The program's template, or null before start-up and after it is gone.
  static CMapDocTemplate* Instance();

 private:
  int edition_;
  int untitled_ = 0;
};

// Closes `document` without asking anything: its results document goes
// with it, then its views and windows, then the document itself.
void CloseMapDocument(wxDocument& document);
