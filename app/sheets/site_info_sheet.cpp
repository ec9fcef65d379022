/*
 * Builds and runs a modal sheet with two pages of map facts. The caller adds the pages, sets
 * m_pSite, fills the pages and then calls ShowModal, which restores position and page from the
 * options. OnClose stores them again before it ends the modal loop.
 */
#include "sheets/site_info_sheet.h"

#include <wx/bookctrl.h>
#include <wx/button.h>

#include "core/settings.h"
#include "dialogs/common/message_box.h"
#include "res/map_command_strings.h"
#include "res/strings.h"
#include "sheets/site_general.h"
#include "sheets/site_stats.h"

namespace {

constexpr const char* kGeneralTab = "General";
constexpr const char* kObjectCountTab = "Object Count";

}  // namespace

CSiteInfoSheet::CSiteInfoSheet(int captionId, wxWindow* parent)
    : wxPropertySheetDialog(parent, wxID_ANY, StringText(captionId)) {
  Bind(wxEVT_BUTTON, &CSiteInfoSheet::OnClose, this, wxID_APPLY);
  // Escape ends the sheet as its hidden Cancel button would.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE) {
      EndModal(wxID_CANCEL);
      return;
    }
    // Other keys must be passed on, or the controls and Tab navigation would not get them.
    event.Skip();
  });
}

void CSiteInfoSheet::AddPages() {
  m_pGeneral = new CSiteGeneral(GetBookCtrl());
  GetBookCtrl()->AddPage(m_pGeneral, wxString::FromUTF8(kGeneralTab));
  m_pStats = new CSiteStats(GetBookCtrl());
  GetBookCtrl()->AddPage(m_pStats, wxString::FromUTF8(kObjectCountTab));

  // One button: Apply, relabelled Close and made the default.
  CreateButtons(wxOK | wxCANCEL | wxAPPLY);
  // These two buttons are made by CreateButtons and only hidden, so the Apply button is the one
  // left to see.
  for (int id : {wxID_OK, wxID_CANCEL})
    if (wxWindow* button = FindWindow(id)) button->Hide();
  if (auto* close = dynamic_cast<wxButton*>(FindWindow(wxID_APPLY))) {
    close->SetLabel(StringText(ids::kCloseButton));
    close->Enable();
    close->SetDefault();
    SetDefaultItem(close);
  }
  // Comes last, so that the sheet is sized with both pages in the book and the buttons in their
  // final state.
  LayoutDialog();
}

// Does nothing before AddPages has run. A null m_pSite is passed on and empties the pages.
void CSiteInfoSheet::UpdatePages() {
  if (m_pGeneral) m_pGeneral->UpdateFromDocument(m_pSite);
  if (m_pStats) m_pStats->UpdateFromDocument(m_pSite);
}

int CSiteInfoSheet::ShowModal() {
  const std::vector<int32_t> place = GetOption(kOptSiteInfoDialog, kOptPair).list;
  // A list that is not a pair, or a -1 in it, leaves the sheet where the dialog would open by
  // itself.
  if (place.size() == 2 && place[0] != -1 && place[1] != -1) Move(place[0], place[1]);
  const int page = GetOption(kOptSiteInfoLastPage, kOptInt).number;
  // The stored number may be negative or past the last page, so it is checked before SetSelection:
  // with two pages only 0 and 1 pass.
  if (page >= 0 && static_cast<size_t>(page) < GetBookCtrl()->GetPageCount())
    GetBookCtrl()->SetSelection(static_cast<size_t>(page));
  if (wxWindow* close = FindWindow(wxID_APPLY)) close->SetFocus();
  return wxPropertySheetDialog::ShowModal();
}

void CSiteInfoSheet::OnClose(wxCommandEvent&) {
  const wxPoint place = GetPosition();
  SetOption(kOptSiteInfoDialog, kOptPair, std::vector<int32_t>{place.x, place.y});
  SetOption(kOptSiteInfoLastPage, kOptInt, GetBookCtrl()->GetSelection());
  EndModal(wxID_OK);
}

void ShowStatistics(wxWindow* parent, const SITE* site) {
  CSiteInfoSheet sheet(ids::kStatisticsCaption, parent);
  sheet.AddPages();
  // Must be set before UpdatePages, which reads it. The sheet lives only as long as this call, so
  // `site` has to stay valid just until ShowModal returns.
  sheet.m_pSite = site;
  sheet.UpdatePages();
  sheet.ShowModal();
}
