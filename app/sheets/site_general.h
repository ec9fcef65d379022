#pragma once
// The statistics sheet's "General" page (dialog 160): the server's domain,
// the site's root path on the server and the home page's file name.
#include <wx/string.h>

#include "sheets/site_options.h"

class wxTextCtrl;

class CSiteGeneral : public CSiteOptions {
 public:
  enum ControlId { kDomain = 1015, kRootPath = 1044, kHomePage = 1045 };

  explicit CSiteGeneral(wxWindow* parent);
  void UpdateFromDocument(const SITE* site) override;

  wxString m_strDomain;
  wxString m_strRootPath;
  wxString m_strHomePage;

 private:
  wxTextCtrl* domain_ = nullptr;
  wxTextCtrl* rootPath_ = nullptr;
  wxTextCtrl* homePage_ = nullptr;
};
