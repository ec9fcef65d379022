#pragma once
// The object property sheet ("Object Properties"): a modeless window in
// which the user reads and annotates the object selected in the active map
// window. At idle time it follows the selection, asking first whether
// pending edits are to be applied (string 115, "Apply Properties": Yes
// applies them to the object they were made on, No drops them, Cancel keeps
// the old object and selects it again in its map window). One question is
// asked at a time: while the sheet switches objects or asks, the follow
// task does nothing.
//
// OK applies and hides the sheet (the object stays; Properties shows it
// again); Apply Now applies and stays; Cancel, Escape and the close box
// destroy it without applying. It opens where it was last closed (option
// 16), kept on the screen, and keeps nothing of a map that is closed.
#include <wx/propdlg.h>
#include <wx/weakref.h>

#include <memory>

#include "core/idle_tasks.h"
#include "core/property_sheet.h"

class CObjectNone;
class CObjectPropPage;
class CObjectPropSheet;
class CServiceGeneral;
class CSheetHost;
class wxButton;
struct MapObject;
struct SITE;

// Makes the sheet follow the selection at idle time (not flagged: it never
// runs inside a menu or a modal loop).
class CPropSheetFollowTask final : public CIdleTask {
 public:
  explicit CPropSheetFollowTask(CObjectPropSheet& sheet);
  bool OnIdle(long count) override;

 private:
  CObjectPropSheet& sheet_;
};

class CObjectPropSheet : public wxPropertySheetDialog {
 public:
  // Message-box answers, as the save prompt expects them.
  enum Answer : int { kCancel = 2, kYes = 6, kNo = 7 };

  CObjectPropSheet(wxWindow* parent, CSheetHost& host);
  ~CObjectPropSheet() override;

  // Makes the pages and shows `object`; then the window is placed (option
  // 16) and shown.
  virtual void CreatePages(MapObject* object);
  // Switches the sheet to `object` (or to none).
  virtual void SetObject(MapObject* object);
  // Asks about pending edits; kNo when nothing is pending. With `refresh`,
  // No also reloads the shown object (dropping the edits).
  int QueryApplyChanges(bool refresh);
  // The active page's controls into `object` (the shown one when null).
  void ApplyChanges(MapObject* object);

  // A map is being closed: an object of `map` is dropped (none is shown,
  // nothing asked), and `frame` is forgotten when the sheet returns to it.
  void ForgetMapWindow(const SITE* map, wxWindow* frame);

  MapObject* ShownObject() const { return m_pObject; }
  wxWindow* ReturnFrame() const { return m_pFrame; }
  CObjectPropPage* ActivePage() const;
  CServiceGeneral* GeneralPage() const { return general_; }
  CObjectNone* NonePage() const { return none_; }
  wxButton* ApplyButton() const { return applyButton_; }
  // A page's changed flag changed: Apply Now follows it.
  void PageModified(CObjectPropPage* page);
  CSheetHost& Host() { return host_; }
  // Whether it is switching objects or asking (the follow task waits).
  bool IsSwitching() const { return switching_ || asking_; }
  // The object a Cancel kept the sheet from switching to: the follow task
  // does not ask about it again while it stays selected.
  MapObject* RefusedObject() const { return refused_; }
  void ForgetRefusedObject() { refused_ = nullptr; }
  // Lets go of the follow task now (before the idle list goes at exit).
  void DropFollowTask() { m_followTask.reset(); }
  // Keeps the window's place in option 16, once.
  void SavePlace();

 private:
  void ShowPage(CObjectPropPage* page);
  void OnOk(wxCommandEvent& event);
  void OnApplyNow(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  CSheetHost& host_;
  wxWeakRef<wxWindow> m_pFrame;  // the map window the shown object was taken in
  std::unique_ptr<CPropSheetFollowTask> m_followTask;
  CServiceGeneral* general_ = nullptr;  // pages: children of the book
  CObjectNone* none_ = nullptr;
  MapObject* m_pObject = nullptr;
  const SITE* shownMap_ = nullptr;  // the map that holds m_pObject
  MapObject* refused_ = nullptr;
  wxButton* applyButton_ = nullptr;
  bool switching_ = false;
  bool asking_ = false;
  bool placeSaved_ = false;
};

// The application's handle on a sheet (core/property_sheet.h).
std::unique_ptr<CObjectSheet> MakeObjectPropSheet(wxWindow* parent, MapObject* object,
                                                  CSheetHost& host);
