#pragma once
// The Create Map dialog: a new map of a site kept as local files, from the
// path of its home page, its domain and, behind "&Options >>", the folder
// of its gateway programs. It opens compact, with the entries of the last
// Create Map (settings 8, 32 and 34, written again on OK only); both Browse
// buttons ask through the program's one path dialog. The gateway folder
// last chosen with Browse is offered again by every Create Map of the run.
//
// It is also the base of the New Map dialog, which shares its completion:
// the new map goes to the document with its server record, takes the
// user's default display filter and labels when the program options ask
// for them, gets the server's domain as its title, and the entries are
// remembered. The dialog ends with 1 when the document got a map, else 0.
#include <wx/dialog.h>

#include <memory>

#include "controls/dialog_expander.h"

class CNewMapDocument;
class wxButton;
class wxCheckBox;
class wxTextCtrl;
struct SERVER;
struct SITE;

namespace newmapdlg {
// Templates.
enum : int { kCreateMapTemplate = 138, kNewMapTemplate = 139 };
// Controls of both templates, by their ids.
enum : int {
  kOptions = 3,
  kUrl = 1000,
  kHomePath = 1011,
  kBrowseHomePage = 1012,
  kBrowseCgiDirectory = 1013,
  kCgiDirectory = 1014,
  kDomain = 1015,
  kExploreSite = 1070,
  kHelp = wxID_HELP,  // the Help button (57669), under wx's stock id
};
// Longest entries: an address or a domain, and a path of the file system.
constexpr int kMaxAddressLength = 255;
constexpr int kMaxPathLength = 4095;
}  // namespace newmapdlg

class CCreateMapDlg : public wxDialog {
 public:
  // `templateId`: 138 (Create Map) or 139 (New Map, made by CNewMapDlg).
  CCreateMapDlg(CNewMapDocument* document, int templateId, wxWindow* parent);
  ~CCreateMapDlg() override;

  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

  // The Explore Site box; the New Map dialog has none (0).
  virtual int GetExploreSite() const { return exploreSite; }
  // Remembers the entries in the settings store.
  virtual void SaveSettings();
  // OK enabled and the default button when the entries that a map needs
  // are there; else Cancel is the default button and OK is disabled.
  virtual void UpdateOkButton();

  // The last gateway folder chosen with Browse in this run.
  static const wxString& LastGatewayFolder();
  static void ForgetLastGatewayFolder();

  wxString domain;
  wxString homePath;
  int exploreSite = 1;
  wxString cgiDir;

 protected:
  // The common completion: `map` with `server` goes to the document with
  // the defaults applied and its title, the entries are remembered, and
  // the dialog ends with 1.
  void CompleteNewMap(std::unique_ptr<SITE> map, std::unique_ptr<SERVER> server);
  // "\nnew SITE ctor failed in newmap": the map could not be made; the
  // dialog ends with 0.
  void FailNewMap();

  virtual void OnInitDialog(wxInitDialogEvent& event);
  virtual void OnOK(wxCommandEvent& event);
  virtual void OnCancel(wxCommandEvent& event);

  CNewMapDocument* document_;
  wxButton* okButton_ = nullptr;
  wxButton* cancelButton_ = nullptr;

 private:
  void BuildCreateMapTemplate();
  void OnBrowseHomePage(wxCommandEvent& event);
  void OnBrowseCgiDirectory(wxCommandEvent& event);

  CDialogExpander expander_;
  wxTextCtrl* homePathEdit_ = nullptr;
  wxTextCtrl* domainEdit_ = nullptr;
  wxCheckBox* exploreSiteBox_ = nullptr;
  wxTextCtrl* cgiDirEdit_ = nullptr;
};
