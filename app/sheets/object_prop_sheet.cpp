/*
 * Keeps a property sheet in step with the object selected in the maps. The book holds one page at
 * a time, the general page or the empty one. At idle the follow task compares the selection with
 * the shown object and calls SetObject, which asks about pending edits, loads the object and shows
 * its page. The Apply Now button doubles as the record of pending edits: pages switch it through
 * PageModified, and QueryApplyChanges reads it. CreatePages has to follow the constructor before
 * the sheet can show anything.
 */
#include "sheets/object_prop_sheet.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "dialogs/dialog_places.h"
#include "dialogs/map_dialog_host.h"
#include "frame/main_frame.h"
#include "model/site.h"
#include "res/explore_texts.h"
#include "res/strings.h"
#include "services/engine_services.h"
#include "sheets/object_none.h"
#include "sheets/service_general.h"
#include "sheets/sheet_host.h"

namespace {

// The map that holds `object` (a page's own, else its parent page's).
const SITE* MapOf(const MapObject* object) {
  if (!object) return nullptr;
  // The casts rely on RecordClass naming the object's real type.
  if (object->RecordClass == ObjectClass::kPage) return static_cast<const PAGE*>(object)->site;
  if (object->RecordClass == ObjectClass::kSite) return static_cast<const SITE*>(object);
  return object->ParentPage ? object->ParentPage->site : nullptr;
}

// The application's handle on the sheet: the sheet's window lives as wx
// windows do (it goes with the main window, or by Destroy); the handle
// only looks at it.
class CObjectSheetHandle final : public CObjectSheet {
 public:
  explicit CObjectSheetHandle(CObjectPropSheet* sheet) : sheet_(sheet) {}
  ~CObjectSheetHandle() override {
    // Destroy deletes a top-level window only later, so what must not wait for the destructor is
    // done before it.
    if (CObjectPropSheet* sheet = Live()) {
      sheet->DropFollowTask();
      sheet->SavePlace();  // while the settings are there
      sheet->Destroy();
    }
  }
  wxTopLevelWindow* Window() override { return Live(); }
  void SetObject(MapObject* object) override {
    if (CObjectPropSheet* sheet = Live()) sheet->SetObject(object);
  }
  int AskToApplyPending() override {
    CObjectPropSheet* sheet = Live();
    // With no live sheet there are no edits to ask about, so the answer is kYes.
    return sheet ? sheet->QueryApplyChanges(true) : CObjectPropSheet::kYes;
  }
  void ForgetMapWindow(const SITE* map, wxWindow* frame) override {
    if (CObjectPropSheet* sheet = Live()) sheet->ForgetMapWindow(map, frame);
  }

 private:
  // The weak reference turns null when the window is deleted; IsBeingDeleted covers the time
  // between Destroy and that moment.
  CObjectPropSheet* Live() const {
    CObjectPropSheet* sheet = sheet_.get();
    return sheet && !sheet->IsBeingDeleted() ? sheet : nullptr;
  }
  wxWeakRef<CObjectPropSheet> sheet_;
};

}  // namespace

// ---------------------------------------------------------------------------

CPropSheetFollowTask::CPropSheetFollowTask(CObjectPropSheet& sheet)
    : CIdleTask(kBehindFront, false), sheet_(sheet) {}

bool CPropSheetFollowTask::OnIdle(long) {
  CObjectPropSheet& sheet = sheet_;
  if (sheet.IsBeingDeleted() || !sheet.IsShown() || sheet.IsSwitching()) return false;
  MapObject* selected = sheet.Host().SelectedObject();
  if (selected == sheet.ShownObject()) {
    // Returning to the shown object ends the refusal. With A shown and B refused, selecting A and
    // then B asks again.
    sheet.ForgetRefusedObject();
    return false;
  }
  // A switch the user cancelled is not asked about again.
  if (sheet.RefusedObject() && selected == sheet.RefusedObject()) return false;
  sheet.ForgetRefusedObject();
  // Disabling the sheet and swapping pages can move the focus. The window that had it is held
  // weakly, since it may be gone after the switch.
  wxWeakRef<wxWindow> focus(wxWindow::FindFocus());
  sheet.Disable();
  sheet.SetObject(selected);
  sheet.Enable();
  if (wxWindow* before = focus.get(); before && wxWindow::FindFocus() != before) before->SetFocus();
  return false;
}

// ---------------------------------------------------------------------------

CObjectPropSheet::CObjectPropSheet(wxWindow* parent, CSheetHost& host) : host_(host) {
  // Create builds the book from this style, so it has to be set first.
  SetSheetStyle(wxPROPSHEET_NOTEBOOK);
  Create(parent, wxID_ANY, wxString::FromUTF8(LoadString(ids::kObjectProperties)),
         wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  auto* ok = new wxButton(this, wxID_OK, txt::Get(txt::kOk));
  auto* cancel = new wxButton(this, wxID_CANCEL, txt::Get(txt::kCancel));
  applyButton_ = new wxButton(this, wxID_APPLY, txt::Get(txt::kApplyNow));
  applyButton_->Disable();
  ok->SetDefault();
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(ok);
  buttons->Add(cancel, 0, wxLEFT, FromDIP(6));
  buttons->Add(applyButton_, 0, wxLEFT, FromDIP(6));
  GetInnerSizer()->Add(buttons, 0, wxEXPAND | wxTOP, FromDIP(8));

  m_followTask = std::make_unique<CPropSheetFollowTask>(*this);
  // These handlers do not call Skip, so wxDialog's own handling of the buttons and of closing does
  // not run after them.
  Bind(wxEVT_BUTTON, &CObjectPropSheet::OnOk, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CObjectPropSheet::OnApplyNow, this, wxID_APPLY);
  Bind(wxEVT_BUTTON, &CObjectPropSheet::OnCancel, this, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, &CObjectPropSheet::OnClose, this);
}

CObjectPropSheet::~CObjectPropSheet() {
  // Destroyed with the main window: the place is kept all the same (the
  // window is still there while this destructor runs).
  SavePlace();
  // The task works on this sheet, so it ends while the sheet's members still exist.
  m_followTask.reset();
}

void CObjectPropSheet::CreatePages(MapObject* object) {
  wxBookCtrlBase* book = GetBookCtrl();
  general_ = new CServiceGeneral(book, this);
  none_ = new CObjectNone(book, this);
  none_->Hide();
  // The sheet takes the size of its larger page and keeps it.
  book->AddPage(general_, txt::Get(txt::kGeneralCaption), true);
  none_->SetMinSize(general_->GetBestSize());
  // 0 means no centring; the position is settled last, when the size is known.
  LayoutDialog(0);
  SetObject(object);
  // SetObject returns at once for null while m_pObject is null, so the empty page has to be put in
  // here.
  if (!m_pObject) ShowPage(none_);
  if (!RestoreWindowPlace(this, kOptPropertiesDialog)) CentreOnParent();
}

// ShowPage removes the old page before adding another, so index 0 is the active page.
CObjectPropPage* CObjectPropSheet::ActivePage() const {
  wxBookCtrlBase* book = GetBookCtrl();
  return book && book->GetPageCount() > 0 ? static_cast<CObjectPropPage*>(book->GetPage(0))
                                          : nullptr;
}

void CObjectPropSheet::ShowPage(CObjectPropPage* page) {
  wxBookCtrlBase* book = GetBookCtrl();
  CObjectPropPage* current = ActivePage();
  if (current != page) {
    book->Freeze();
    if (current) {
      // RemovePage only detaches the page, which stays a hidden child of the book, ready for a
      // later switch; DeletePage would destroy it.
      book->RemovePage(0);
      current->Hide();
    }
    book->AddPage(page, txt::Get(page == general_ ? txt::kGeneralCaption : txt::kNoneCaption),
                  true);
    page->Show();
    book->Thaw();
  }
  page->OnPageShown();
  // PageModified ignores a page that is not in the book, so a SetModified made before the swap did
  // not reach the button. This call brings the button in line.
  PageModified(page);
}

void CObjectPropSheet::SetObject(MapObject* object) {
  // The question box can let other events in; a call that arrives during a switch is dropped.
  if (object == m_pObject || switching_) return;
  switching_ = true;
  if (m_pObject && QueryApplyChanges(false) == kCancel) {
    // The switch is refused: back to the old object in its map window.
    refused_ = object;
    if (wxWindow* frame = m_pFrame.get()) {
      host_.ActivateFrame(frame);
      host_.SendHintToFrame(frame, maphint::kSelectObject, m_pObject);
    }
    switching_ = false;
    return;
  }
  // Kept for a later refusal, which brings this frame forward and selects the object there again.
  m_pFrame = host_.ActiveMapFrame();
  // An object without a shown document gets the empty page but still becomes m_pObject, so the
  // follow task sees it as already shown.
  CObjectPropPage* page = ShownDocumentOf(object) ? static_cast<CObjectPropPage*>(general_)
                                                  : static_cast<CObjectPropPage*>(none_);
  if (page) {
    m_pObject = object;
    shownMap_ = MapOf(object);
    page->LoadFromObject(object);
    page->TransferDataToWindow();
    // Filling the controls can itself mark the page changed, so the flag is cleared after the
    // load.
    page->SetModified(false);
    ShowPage(page);
  }
  switching_ = false;
}

int CObjectPropSheet::QueryApplyChanges(bool refresh) {
  // While the box is open a second question counts as cancelled, which leaves the object and its
  // edits alone.
  if (asking_) return kCancel;
  // The button's own state: the sheet is disabled while it switches.
  if (!applyButton_ || !applyButton_->IsThisEnabled()) return kNo;
  asking_ = true;
  const int shown = wxMessageBox(wxString::FromUTF8(LoadString(ids::kApplyPropertiesQuestion)),
                                 txt::Get(txt::kApplyPropertiesCaption),
                                 wxYES_NO | wxCANCEL | wxICON_EXCLAMATION, TheMainFrame());
  asking_ = false;
  const int answer = shown == wxYES ? kYes : shown == wxNO ? kNo : kCancel;
  if (answer == kYes) ApplyChanges(m_pObject);
  // After yes or no nothing is pending any more; cancel keeps both the edits and the enabled
  // button.
  if (answer != kCancel) {
    if (CObjectPropPage* page = ActivePage()) page->SetModified(false);
  }
  // After no, the controls still hold the dropped edits. Clearing m_pObject gets SetObject past
  // its same-object test, so it reloads the object, and with no old object it does not ask again.
  // Without `refresh` the caller loads the next object itself.
  if (answer == kNo && refresh) {
    MapObject* shownObject = m_pObject;
    m_pObject = nullptr;
    shownMap_ = nullptr;
    SetObject(shownObject);
  }
  return answer;
}

void CObjectPropSheet::ApplyChanges(MapObject* object) {
  CObjectPropPage* page = ActivePage();
  if (!page) return;
  page->TransferDataFromWindow();
  // OnPageOk passes null, meaning the shown object. With none shown, the controls have been read
  // but nothing is written.
  MapObject* target = object ? object : m_pObject;
  if (!target) return;
  page->ApplyToObject(target);
}

void CObjectPropSheet::ForgetMapWindow(const SITE* map, wxWindow* frame) {
  // Done before the map is compared, so the frame is dropped even when the shown object belongs to
  // another map.
  if (frame && m_pFrame.get() == frame) m_pFrame = nullptr;
  refused_ = nullptr;  // never looked at again once its map may be gone
  // The shown object's map as it was when the object was shown: the object
  // itself is not looked at, its map may be going.
  if (!map || !m_pObject || shownMap_ != map) return;
  // The map goes: the sheet shows none, without asking (the map's save
  // prompt has asked already).
  m_pObject = nullptr;
  shownMap_ = nullptr;
  // Loading null clears the general page too, which outlives the swap below and would otherwise
  // keep the old object's data.
  if (general_) {
    general_->LoadFromObject(nullptr);
    general_->TransferDataToWindow();
    general_->SetModified(false);
  }
  if (none_) ShowPage(none_);
}

void CObjectPropSheet::PageModified(CObjectPropPage* page) {
  if (!applyButton_ || !page || page != ActivePage()) return;
  if (page->IsModified()) {
    applyButton_->Enable();
  } else {
    DisableKeepingFocus(applyButton_, FindWindow(wxID_OK));
  }
}

void CObjectPropSheet::OnOk(wxCommandEvent&) {
  if (CObjectPropPage* page = ActivePage()) page->OnPageOk();
  // OK keeps the window, unlike Cancel and closing. While it is hidden the follow task does
  // nothing, and the place is saved when the sheet is destroyed.
  Hide();
  Disable();
}

void CObjectPropSheet::OnApplyNow(wxCommandEvent&) {
  if (CObjectPropPage* page = ActivePage()) page->OnPageOk();
}

void CObjectPropSheet::OnCancel(wxCommandEvent&) {
  // Pending edits are dropped without a question.
  SavePlace();
  Destroy();
}

void CObjectPropSheet::OnClose(wxCloseEvent&) {
  SavePlace();
  Destroy();
}

void CObjectPropSheet::SavePlace() {
  // Several ways of ending the sheet lead here, often two in a row, such as Cancel and then the
  // destructor; only the first call saves.
  if (placeSaved_) return;
  placeSaved_ = true;
  SaveWindowPlace(this, kOptPropertiesDialog);
}

std::unique_ptr<CObjectSheet> MakeObjectPropSheet(wxWindow* parent, MapObject* object,
                                                  CSheetHost& host) {
  auto* sheet = new CObjectPropSheet(parent, host);
  sheet->CreatePages(object);
  // The parent window owns the sheet, so destroying the handle early or late never deletes it
  // twice.
  return std::make_unique<CObjectSheetHandle>(sheet);
}
