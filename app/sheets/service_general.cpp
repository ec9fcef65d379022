/*
 * Fills the property sheet's page from a document object and writes the user's edits back to it.
 * Data moves in two hops each way: LoadFromObject copies the object into the m_ members and
 * TransferDataToWindow puts those into the controls; TransferDataFromWindow reads the controls
 * back and ApplyToObject stores the members. ApplyToObject does not read the controls, so the
 * transfer from the window must come before it. A link is replaced by its target both when loading
 * and when applying.
 */
#include "sheets/service_general.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/map_text.h"
#include "dialogs/map_dialog_host.h"
#include "model/site.h"
#include "platform/label_mnemonic.h"
#include "res/explore_texts.h"
#include "sheets/object_prop_sheet.h"
#include "sheets/sheet_host.h"

namespace {

// Indexed by scheme id, so the order is part of the meaning: id 4 picks kServiceFtp. A new scheme
// goes at the place of its id.
constexpr int kServiceTexts[] = {
    txt::kServiceUnknown, txt::kServiceHttp, txt::kServiceMail, txt::kServiceGopher,
    txt::kServiceFtp,     txt::kServiceWais, txt::kServiceNews, txt::kServiceTelnet,
};

// The map that holds `object`: a page's own, else its parent page's.
SITE* MapOf(MapObject* object) {
  if (!object) return nullptr;
  if (SITE* site = As<SITE>(object)) return site;
  if (PAGE* page = As<PAGE>(object)) return page->site;
  return object->ParentPage ? object->ParentPage->site : nullptr;
}

}  // namespace

// A link without a target gives null just as no object does, so callers must test the result.
DocumentObject* ShownDocumentOf(MapObject* object) {
  if (DocumentObject* document = AsDocument(object)) return document;
  if (LINK* link = As<LINK>(object)) return link->Referenced;
  return nullptr;
}

wxString ServiceTypeText(uint16_t schemeId) {
  // The id is unsigned, so one test covers the range: 7 is the last id with a text and 8 gives an
  // empty string.
  if (schemeId >= std::size(kServiceTexts)) return wxString();
  return txt::Get(kServiceTexts[schemeId]);
}

// `instance` is true for an object that was found, so it is its absence that adds a word: (true,
// false, true) gives "Unexplored, Unavailable, Frame".
wxString StatusText(bool dynamic, bool instance, bool frame) {
  wxString text = txt::Get(dynamic ? txt::kStatusUnexplored : txt::kStatusExplored);
  if (!instance) text << ", " << txt::Get(txt::kStatusUnavailable);
  if (frame) text << ", " << txt::Get(txt::kStatusFrame);
  return text;
}

wxString MapTextToShow(const char* bytes) { return bytes ? ShownMapText(bytes) : wxString(); }

CServiceGeneral::CServiceGeneral(wxWindow* book, CObjectPropSheet* sheet)
    : CObjectPropPage(book, sheet, generalpage::kTemplate) {
  const int width = FromDIP(330);
  // The controls in Tab order: the name, the URL, the notes, the checks.
  auto* nameLabel = new wxStaticText(this, wxID_ANY, txt::Get(txt::kNameLabel));
  name_ = new wxTextCtrl(this, generalpage::kName, wxEmptyString, wxDefaultPosition,
                         wxSize(width, -1));
  auto* urlLabel = new wxStaticText(this, wxID_ANY, txt::Get(txt::kUrlLabel));
  url_ = new wxTextCtrl(this, generalpage::kUrl, wxEmptyString, wxDefaultPosition,
                        wxSize(width, -1), wxTE_READONLY);
  auto* serviceLabel = new wxStaticText(this, wxID_ANY, txt::Get(txt::kServiceTypeLabel));
  serviceType_ = new wxStaticText(this, generalpage::kServiceType, wxEmptyString);
  auto* mimeLabel = new wxStaticText(this, wxID_ANY, txt::Get(txt::kMimeTypeLabel));
  mimeType_ = new wxStaticText(this, generalpage::kMimeType, wxEmptyString);
  auto* statusLabel = new wxStaticText(this, wxID_ANY, txt::Get(txt::kStatusLabel));
  status_ = new wxStaticText(this, generalpage::kStatus, wxEmptyString);
  auto* notesLabel = new wxStaticText(this, wxID_ANY, txt::Get(txt::kNotesLabel));
  notes_ = new wxTextCtrl(this, generalpage::kNotes, wxEmptyString, wxDefaultPosition,
                          wxSize(width, FromDIP(96)), wxTE_MULTILINE);
  auto* group = new wxStaticBox(this, wxID_ANY, txt::Get(txt::kDisplayOptionsGroup));
  hide_ = new wxCheckBox(group, generalpage::kHide, txt::Get(txt::kHideRoutes));
  hideAlternate_ =
      new wxCheckBox(group, generalpage::kHideAlternateRoutes, txt::Get(txt::kHideAlternateRoutes));
  LinkLabelMnemonic(nameLabel, name_);
  LinkLabelMnemonic(urlLabel, url_);
  LinkLabelMnemonic(notesLabel, notes_);
  LinkLabelMnemonic(group, hide_);

  const int gap = FromDIP(6);
  auto* fields = new wxFlexGridSizer(2, wxSize(FromDIP(8), gap));
  fields->AddGrowableCol(1);
  fields->Add(nameLabel, 0, wxALIGN_CENTER_VERTICAL);
  fields->Add(name_, 1, wxEXPAND);
  fields->Add(urlLabel, 0, wxALIGN_CENTER_VERTICAL);
  fields->Add(url_, 1, wxEXPAND);
  fields->Add(serviceLabel);
  fields->Add(serviceType_, 1, wxEXPAND);
  fields->Add(mimeLabel);
  fields->Add(mimeType_, 1, wxEXPAND);
  fields->Add(statusLabel);
  fields->Add(status_, 1, wxEXPAND);
  fields->Add(notesLabel);
  fields->Add(notes_, 1, wxEXPAND);
  auto* checks = new wxStaticBoxSizer(group, wxVERTICAL);
  checks->Add(hide_, 0, wxALL, gap / 2);
  checks->Add(hideAlternate_, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap / 2);
  auto* whole = new wxBoxSizer(wxVERTICAL);
  whole->Add(fields, 0, wxEXPAND | wxALL, FromDIP(10));
  whole->Add(checks, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
  SetSizer(whole);

  // The edit flags are kept apart from the page's modified mark, so that ticking a check box and
  // applying does not rewrite the name or the notes.
  name_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    nameEdited_ = true;
    SetModified();
  });
  notes_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    notesEdited_ = true;
    SetModified();
  });
  // The check boxes are children of the static box, but command events travel up the window tree,
  // so the page can catch them here by control id.
  Bind(wxEVT_CHECKBOX, &CServiceGeneral::OnHideClicked, this, generalpage::kHide);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetModified(); },
       generalpage::kHideAlternateRoutes);
}

// Everything is emptied before the null test, so a link without a target or no object at all
// leaves a blank page instead of the previous object's facts. The controls change later, in
// TransferDataToWindow.
void CServiceGeneral::LoadFromObject(MapObject* object) {
  shown_ = ShownDocumentOf(object);
  nameEdited_ = false;
  notesEdited_ = false;
  m_strNotes.clear();
  m_strName.clear();
  m_strUrl.clear();
  m_strServiceType.clear();
  m_strMimeType.clear();
  m_strStatus.clear();
  m_bHide = 0;
  m_bHideAlternateRoutes = 0;
  if (!shown_) return;
  m_strNotes = MapTextToShow(shown_->PublicNotes);
  m_strName = MapTextToShow(shown_->Name);
  if (const CObjectUrl* url = shown_->ObjectURL.get()) {
    m_strUrl = MapTextToShow(url->CanonicalText());
    m_strServiceType = ServiceTypeText(url->SchemeId());
    m_strMimeType = MapTextToShow(url->MimeText());
  } else {
    m_strServiceType = ServiceTypeText(0);
  }
  // The object stores "visible" and the page shows "hide", so both flags are inverted here and
  // turned back in ApplyToObject: bVisible 1 loads as m_bHide 0.
  m_bHide = shown_->bVisible ? 0 : 1;
  m_bHideAlternateRoutes = shown_->bShowTo ? 0 : 1;
  // Hiding an object takes its alternate routes along, the same rule OnHideClicked keeps when the
  // user ticks the box.
  if (m_bHide) m_bHideAlternateRoutes = 1;
  m_strStatus = StatusText(shown_->bDynamic != 0, shown_->bInstance != 0, shown_->bFrame != 0);
}

bool CServiceGeneral::TransferDataToWindow() {
  // ChangeValue: loading the page is no edit of the user's.
  name_->ChangeValue(m_strName);
  url_->ChangeValue(m_strUrl);
  notes_->ChangeValue(m_strNotes);
  // SetLabelText shows an ampersand in the text as it is, where SetLabel would take it for a
  // mnemonic.
  serviceType_->SetLabelText(m_strServiceType);
  mimeType_->SetLabelText(m_strMimeType);
  status_->SetLabelText(m_strStatus);
  hide_->SetValue(m_bHide != 0);
  hideAlternate_->SetValue(m_bHideAlternateRoutes != 0);
  EnableChecks();
  return true;
}

// The URL is not read back, since its control is read-only and ApplyToObject does not store it.
bool CServiceGeneral::TransferDataFromWindow() {
  m_strName = name_->GetValue();
  m_strNotes = notes_->GetValue();
  m_bHide = hide_->GetValue() ? 1 : 0;
  m_bHideAlternateRoutes = hideAlternate_->GetValue() ? 1 : 0;
  return true;
}

void CServiceGeneral::OnPageShown() { EnableChecks(); }

void CServiceGeneral::EnableChecks() {
  // An object without a parent page cannot be hidden, and the null test covers a page that shows
  // nothing.
  hide_->Enable(shown_ && shown_->ParentPage);
  hideAlternate_->Enable(m_bHide == 0);
}

// The second box follows the first both ways: ticking Hide ticks and disables it, clearing Hide
// clears and enables it. Whatever the second box held before the click is not kept.
void CServiceGeneral::OnHideClicked(wxCommandEvent&) {
  TransferDataFromWindow();
  hideAlternate_->Enable(m_bHide == 0);
  m_bHideAlternateRoutes = m_bHide;
  hideAlternate_->SetValue(m_bHideAlternateRoutes != 0);
  SetModified();
}

void CServiceGeneral::ApplyToObject(MapObject* object) {
  // Leaving here keeps an untouched page from marking the map as modified or causing a refresh.
  if (!IsModified()) return;
  DocumentObject* target = ShownDocumentOf(object);
  if (!target) return;
  SITE* map = MapOf(target);
  if (map) map->bModified = 1;
  SetModified(false);
  target->bVisible = m_bHide ? 0 : 1;
  target->bShowTo = m_bHideAlternateRoutes ? 0 : 1;
  // The texts are kept in the map's pool, so they can be stored only when the object has a map;
  // the two flags above need none. The temporary UTF-8 string lives until the call ends, which
  // keeps the c_str pointer valid for ReplaceField.
  if (map) {
    if (nameEdited_) map->Pool.ReplaceField(&target->Name, m_strName.utf8_string().c_str());
    if (notesEdited_)
      map->Pool.ReplaceField(&target->PublicNotes, m_strNotes.utf8_string().c_str());
  }
  nameEdited_ = false;
  notesEdited_ = false;
  // The map that changed is refreshed, whichever window is active now.
  if (Sheet() && map) Sheet()->Host().SendHintToMap(map, maphint::kRefreshTree, nullptr);
}
