#pragma once
// CFenwoldView: the view of a map document or of a results document. Its
// map window's whole client area is one map tree window (CMapTreeCtrl),
// which it makes, sizes, focuses and lets go. It turns the documents'
// update hints into operations of the tree, keeps the view's current object
// and current link, serves the commands that act on the selected object,
// decides which map commands are enabled, and prints the tree.
//
// Hints (map_hint.h; they act only with a document and numbers 2 to 20):
//    2 DeleteAllItems; 3 SetRoot with the document's (or its source's) root
//    record; 4 RefreshTree; 5-11 ExpandToLevel(hint - 5); 12 the tree takes
//    the result list (the list it held is freed unless it is the same) and
//    RebuildAsList; 13 the current object becomes the object; 14
//    RefreshAllText; 15 RebuildFromRoot; 16 ShowDomainTitle; 17
//    SelectEchoedUrl; 18 RevealObject; 19 ShowLinkTarget; 20 FindAndSelect
//    from the top, and the current object becomes the object.
//
// Commands: Labels 32832, Display Options 32834, Verify Links 32819,
// Launch Browser / Helper 32865-32874 (helper id - 32865, 0 the browser),
// Expand from Here 32875-32878 (all, 1, 2, 3 levels), Explore from Here
// 32879, Go to Main Route 32857, Make Main Route 32858, hide object 32880
// (Ctrl+H; the map becomes modified), Print 57607 and Print Preview 57608.
// From a results window, Verify Links and hide object also refresh the
// source document's views (hint 4): a results window has no tree to
// refresh.
//
// Enabling (busy: a busy state is active; every rule also needs a map, the
// document's own or its source's):
//   Save, Save As, Publish, Explore, Expand All/1-3 Levels: no results
//     view, not busy
//   Verify Links: an active map window, not busy
//   Explore from Here, Expand from Here: a current object that is a page,
//     no results view, not busy
//   Go to Main Route: a current link, no results view, not busy
//   Make Main Route: as Go to Main Route, and the link's target can take
//     it as its main route (SetMainRoute's test answers 0)
//   hide object: the selected object of the active view has a parent page,
//     not busy
//   Launch, Labels, Display Options, Print, Print Preview: not busy
// Commands whose dialog is not registered (map_dialogs.h) stay disabled.
//
// Focus: when its window is activated the process-wide current object of
// the tree windows becomes the view's current object and the tree takes the
// keyboard focus.
#include <wx/docview.h>
#include <wx/font.h>
#include <wx/weakref.h>

#include "core/map_access.h"
#include "document/map_dialogs.h"
#include "tree/map_tree_ctrl.h"
#include "tree/map_tree_view.h"

class CFenwoldDoc;
class wxPrintout;
class wxPrintData;

class CFenwoldView : public wxView, public CMapViewAccess, public CMapTreeView {
 public:
  CFenwoldView();
  ~CFenwoldView() override;

  bool OnCreate(wxDocument* document, long flags) override;
  bool OnClose(bool deleteWindow) override;
  void OnDraw(wxDC*) override {}
  void OnUpdate(wxView* sender, wxObject* hint) override;
  // The window's title is the document's title as it is.
  void OnChangeFilename() override;
  void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
  wxPrintout* OnCreatePrintout() override;

  // CMapViewAccess and CMapTreeView.
  MapObject* CurrentObject() override { return current_; }
  MapObject* CurrentObject() const override { return current_; }
  void BroadcastSelection(MapObject* object, void* unused) override;
  void SetCurrentLink(LINK* link) override { currentLink_ = link; }
  void UpdateLinkedDocument(int hintNumber, MapObject* object) override;
  void SetDocumentTitle(const wxString& title) override;

  CFenwoldDoc* MapDocument() const;
  CMapTreeCtrl* Tree() const { return tree_.get(); }
  LINK* CurrentLink() const { return currentLink_; }
  bool IsResultsView() const { return resultsView_; }
  // Set once, when the view becomes its document's results window.
  void SetResultsView() { resultsView_ = true; }
  // The map the view's commands act on: the document's, or its source's.
  SITE* CommandMap() const;
  // What the view's commands hand their dialogs.
  MapCommandContext Context() const;
  // Refreshes the tree from the model (a results window has nothing to
  // refresh).
  void RefreshTree();
  // The map's objects are going: the tree is emptied and the current object
  // and link forgotten; a results window lets go of its list too.
  void ForgetMap();
  void ForgetResults();
  // Hints 13 and 20.
  void SetCurrentFromHint(MapObject* object);
  // The focus rule (see above).
  void TakeFocus();

  // Printing: with the print dialog (GTK's), or without one on `data`
  // (its printer or file); true when it printed.
  bool Print(bool prompt, wxPrintData* data = nullptr);
  // The preview window of wx over the tree's pages.
  void PrintPreview();

  // Whether the selection echo may go to the linked document (false only
  // while BroadcastSelection sends it).
  static bool SelectionEchoGuard();

 private:
  void BindCommands();
  bool Busy() const;
  void OnLaunch(int helper);
  void OnExpandFromHere(int depth);
  void OnExploreFromHere();
  void OnVerifyLinks();
  void OnGotoMainRoute();
  void OnMakeMainRoute();
  void OnHideObject();
  void RefreshSourceToo();

  wxWeakRef<CMapTreeCtrl> tree_;
  MapObject* current_ = nullptr;
  LINK* currentLink_ = nullptr;
  bool resultsView_ = false;
  wxFont font_;

  wxDECLARE_DYNAMIC_CLASS(CFenwoldView);
};

// The view of the main frame's active map window, or null.
CFenwoldView* ActiveFenwoldView();
