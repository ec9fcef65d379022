/*
 * Shows three facts of a map as read-only texts. UpdateFromDocument copies them into the public
 * strings and from there into the edit controls made by the constructor; nothing flows back to the
 * map.
 */
#include "sheets/site_general.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "model/site.h"

namespace {

// The page's texts (its dialog template).
constexpr const char* kDomainText = "&Domain:";
constexpr const char* kRootPathText = "&Root Path:";
constexpr const char* kHomePageText = "Home &Page:";

constexpr int kEditWidth = 300;  // device-independent pixels

// A null pointer becomes an empty string, so the map's optional texts can be passed on untested.
wxString Text(const char* text) { return text ? wxString::FromUTF8(text) : wxString(); }

}  // namespace

CSiteGeneral::CSiteGeneral(wxWindow* parent) : CSiteOptions(parent) {
  const int gap = FromDIP(8);
  auto* grid = new wxFlexGridSizer(2, gap, gap);
  // Adds one label and one edit, which fill one row of the two-column grid, and returns the edit
  // so that the caller can keep it for updates.
  auto row = [&](const char* label, int id) {
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(label)), 0,
              wxALIGN_CENTER_VERTICAL);
    auto* edit = new wxTextCtrl(this, id, wxString(), wxDefaultPosition,
                                FromDIP(wxSize(kEditWidth, -1)), wxTE_READONLY);
    grid->Add(edit, 1, wxEXPAND);
    return edit;
  };
  domain_ = row(kDomainText, kDomain);
  rootPath_ = row(kRootPathText, kRootPath);
  homePage_ = row(kHomePageText, kHomePage);
  grid->AddGrowableCol(1);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 0, wxEXPAND | wxALL, FromDIP(12));
  SetSizer(column);
}

// The strings are emptied first, so no map, no server or no home page leaves blanks and not the
// previous map's facts.
void CSiteGeneral::UpdateFromDocument(const SITE* site) {
  m_strDomain.clear();
  m_strRootPath.clear();
  m_strHomePage.clear();
  if (site) {
    if (const SERVER* server = site->Server) {
      m_strDomain = Text(server->ServerDomain);
      m_strRootPath = Text(server->ServerRoot);
    }
    // A map without a home page, or a home page without a URL, shows none.
    if (site->HomePage && site->HomePage->ObjectURL)
      m_strHomePage = Text(site->HomePage->ObjectURL->Effective().File());
  }
  // ChangeValue sets the text without sending a text event.
  if (domain_) domain_->ChangeValue(m_strDomain);
  if (rootPath_) rootPath_->ChangeValue(m_strRootPath);
  if (homePage_) homePage_->ChangeValue(m_strHomePage);
}
