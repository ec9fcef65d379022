#pragma once
// CFenwoldDoc: the document of one map. It owns the map (SITE) and its
// server record, gets them from the new-map dialogs (File New, kinds 0 and
// 1) or by reading a Vistrel document (File Open), writes them back (Save,
// Save As), and serves the commands that concern the whole map: Expand All
// and 1 to 3 Levels, Explore, Search and Publish (their enabling is the
// view's).
//
// A results document (File New with kind 2, made by ShowSearchResults)
// owns no map: it shows a list of objects of its source document's map in
// its results window. Source and results document point to each other
// until one of them goes; when a source goes (closed alone, by Close All
// or while the main window closes) its results document is unlinked and
// emptied before the map is freed, and then closed, except while the main
// window closes.
//
// Views are refreshed with the numbered hints of map_hint.h.
//
// Decisions kept here:
//  - The modified state is the map's own flag (SITE::bModified), read
//    whenever it is asked for.
//  - A document that is being made, or whose making failed, goes without
//    save prompt or property-sheet question (wx closes a failed document
//    through its view, which asks twice).
//  - Saving never deletes a file: the map writer writes beside the target
//    and renames, so after a failed save the old file is as it was, the
//    document stays modified and the writer's "Can't Open Map File." is the
//    one message.
//  - Save As asks before it replaces an existing file (Yes and No, No the
//    default), after the check that no other map document has that file.
//  - "Another map document has that path" is judged by the file: the same
//    device and inode when it exists, else the same normalised path.
//  - Map commands need a map (the document's own or its source's).
#include <wx/docview.h>

#include <memory>

#include "core/map_access.h"
#include "model/map_objects.h"
#include "tree/node_ctrl.h"

class CDisplayFilter;
class CFenwoldView;
class CLabelSet;
struct SITE;
struct SERVER;

class CFenwoldDoc : public wxDocument, public CMapDocumentAccess {
 public:
  CFenwoldDoc();
  ~CFenwoldDoc() override;

  // wx's document operations.
  bool OnNewDocument() override;
  bool OnOpenDocument(const wxString& path) override;
  bool OnSaveDocument(const wxString& path) override;
  // The save prompt: the property sheet's pending changes first (Cancel
  // there cancels), then "Save changes to <name>?" with Yes, No and Cancel.
  // True when the document may close.
  bool OnSaveModified() override;
  bool OnCloseDocument() override;
  bool DeleteContents() override;
  bool IsModified() const override;
  void Modify(bool modified) override;
  // File Save: into the document's file, or through Save As when it has
  // none (or the file is gone or cannot be written).
  bool Save() override;
  // File Save As.
  bool SaveAs() override;

  // The save flow: `path` null asks for the name (starting from the
  // document's path, or, when `replace` and there is none, from the
  // default name of its title). With `replace` the document takes the new
  // path, its file name as title, and the path joins the recent files.
  bool DoSave(const wxString* path, bool replace);
  // Before a map window closes: when it shows a map (not results), every
  // other window of this document is destroyed.
  void PreCloseFrame(wxWindow* frame);

  // CMapDocumentAccess: the map commands act on.
  SITE* CommandSite() override;

  SITE* Map() const { return map_.get(); }
  SERVER* Server() const { return server_.get(); }
  // The item record of the map's top item, handed to the views with hint 3.
  const CNodeItemRecord& RootRecord() const { return root_; }
  bool IsResultsDocument() const { return isResults_; }
  CFenwoldDoc* ResultsDocument() const { return results_; }
  CFenwoldDoc* SourceDocument() const { return source_; }
  // The source document, else the results document, else null.
  CFenwoldDoc* LinkedDocument() const { return source_ ? source_ : results_; }
  CFenwoldView* FirstMapView() const;
  // Made or opened (false while being made, and after a failure).
  bool IsMade() const { return made_; }
  bool IsClosed() const { return closed_; }

  // The new-map dialogs hand the document its map: the map and its server
  // record, owned from now on (what the document held goes first).
  void AdoptMap(std::unique_ptr<SERVER> server, std::unique_ptr<SITE> map);
  // The title, shown in the map window's tab as it is.
  void SetMapTitle(const wxString& title);
  // Sends the views update hint `number` with `object`.
  void SendHint(int number, void* object = nullptr);

  // Shows `list` (map objects of this document's map) in this document's
  // results window, made when there is none, titled `title`; the window
  // takes the list over. A list that no window took is freed.
  void ShowSearchResults(std::unique_ptr<ObjectList> list, const wxString& title);

  // The commands of the document.
  void OnExpand(int hintNumber);
  void OnExplore();
  void OnSearch();
  void OnPublish();

  // The two silent defaults readers: 0, or -1 (filter) or the open error
  // (labels) when the file does not open.
  static int LoadDefaultDisplayFilter(CDisplayFilter& filter);
  static int LoadDefaultLabels(CLabelSet& labels);
  // The text after the last backslash, else after the last slash, else the
  // whole path.
  static wxString GetFileNamePart(const wxString& path);
  // The default Save As name of an untitled map: its title cut to its first
  // 8 characters, then before the first blank, "#", "%", ";", "/" or
  // backslash, followed by `extension`.
  static wxString DefaultSaveName(const wxString& title, const wxString& extension);

 private:
  void BindCommands();
  // The document as the class library empties it before a new or opened
  // map: contents gone, no path, unmodified.
  void MakeEmpty();
  void FillRootRecord();
  // Unlinks the source or the results document; a results document is
  // emptied and, unless the main window is closing, closed.
  void ReleaseLinks();
  // A results document: its views let go of their lists.
  void EmptyResults();
  // Whether another map document of the template has the file `path`.
  bool OtherDocumentHasFile(const wxString& path) const;

  std::unique_ptr<SERVER> server_;
  std::unique_ptr<SITE> map_;
  CNodeItemRecord root_;
  CFenwoldDoc* results_ = nullptr;
  CFenwoldDoc* source_ = nullptr;
  bool isResults_ = false;
  bool made_ = false;
  bool closed_ = false;

  wxDECLARE_DYNAMIC_CLASS(CFenwoldDoc);
};

// The document of the main frame's active map window, or null.
CFenwoldDoc* ActiveFenwoldDoc();
