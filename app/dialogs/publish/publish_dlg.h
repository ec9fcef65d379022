#pragma once
// The Publish dialog (template 191): the user names a file, chooses which
// kinds of objects the copy holds (or all of them) and whether alternate
// routes go with it. OK stores the choices in the map's publish filter and
// writes a compressed Vistrel document without the private texts (private
// notes, owners, local flags and paths); publishing does not count as
// saving. The choices can be kept as, and loaded from, the publish
// defaults file.
#include <wx/dialog.h>

#include <cstdint>
#include <string>

class CODCheckBoxListBox;
class CPublishDocument;
class CTypeFlagSet;
class wxButton;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

class CPublishDlg : public wxDialog {
 public:
  enum ControlId {
    kPath = 1043,
    kBrowse = 1009,
    kPublishAll = 1169,
    kOnlyLabel = 1170,
    kList = 1062,
    kSelectAll = 1115,
    kClearAll = 1116,
    kAlternateRoutes = 1051,
    kLoadDefault = 1175,
    kSaveAsDefault = 1174,
  };
  static int HelpButtonId();

  CPublishDlg(CPublishDocument& document, wxWindow* parent);
  ~CPublishDlg() override;

  int ShowModal() override;

  // The dialog's fields.
  int publishAlternateRoutes = 0;
  int publishAll = 0;
  wxString path;

  CODCheckBoxListBox* List() const { return list_; }

  virtual void FillList(const CTypeFlagSet& filter);
  // 1 on success, 0 on failure (the dialog stays).
  virtual int Publish();
  virtual void LoadFromFilter(const CTypeFlagSet& filter);
  virtual void SaveToFilter(CTypeFlagSet* filter);

 private:
  void OnInitDialog();
  void UpdateData(bool fromControls);
  void StoreChoices(CTypeFlagSet& filter);
  void OnBrowse(wxCommandEvent& event);
  void OnPublishAll();
  void OnPathChanged();
  void OnOK(wxCommandEvent& event);
  void OnLoadDefault(wxCommandEvent& event);
  void OnSaveAsDefault(wxCommandEvent& event);
  void FocusPath();

  CPublishDocument& document_;
  wxTextCtrl* pathEdit_ = nullptr;
  wxCheckBox* publishAllBox_ = nullptr;
  wxCheckBox* alternateRoutesBox_ = nullptr;
  wxStaticText* onlyLabel_ = nullptr;
  CODCheckBoxListBox* list_ = nullptr;
  wxButton* selectAllButton_ = nullptr;
  wxButton* clearAllButton_ = nullptr;
  wxButton* okButton_ = nullptr;
};
