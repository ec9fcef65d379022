#include "dialogs/publish/publish_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <iterator>

#include "controls/owner_draw_item.h"
#include "controls/owner_draw_list.h"
#include "core/path_dialogs.h"
#include "dialogs/common/dialog_keys.h"
#include "dialogs/dialog_buttons.h"
#include "dialogs/common/message_box.h"
#include "dialogs/publish/publish_document.h"
#include "dialogs/publish/publish_rules.h"
#include "document/defaults_files.h"
#include "document/record_file.h"
#include "document/save_filter.h"
#include "filters/type_flag_set.h"
#include "frame/status_progress.h"
#include "model/site.h"
#include "res/commands.h"
#include "res/document_strings.h"
#include "res/map_command_strings.h"

namespace {

// The dialog's texts (its template).
constexpr const char* kCaption = "Publish";
constexpr const char* kPublishAsText = "&Publish As:";
constexpr const char* kBrowseText = "&Browse...";
constexpr const char* kPublishAllText = "Publish &All Objects";
constexpr const char* kOnlyText = "Publish &Only:";
constexpr const char* kSelectAllText = "S&elect All";
constexpr const char* kClearAllText = "&Clear All";
constexpr const char* kAlternateRoutesText = "Publish Alternate &Routes";
constexpr const char* kOkText = "OK";
constexpr const char* kCancelText = "Cancel";
constexpr const char* kLoadDefaultText = "&Load Default ";
constexpr const char* kSaveAsDefaultText = "&Save As Default ";
constexpr const char* kHelpText = "&Help";

constexpr int kObjectFlag = 0;  // flag bit numbers of CTypeFlagSet
constexpr int kLinkFlag = 1;

// The list's rows: the label, the display type whose flags the row shows
// and sets, and the further types set with it.
struct PublishRow {
  int label;
  uint16_t type;
  uint16_t with[4];
};
constexpr PublishRow kRows[] = {
    {ids::kApplications, 0x601, {0x603, 0x604, 0x605}},
    {ids::kAudio, 0x606, {}},
    {ids::kGateways, 0x500, {}},
    {ids::kImages, 0x400, {}},
    {ids::kInternetServices, 0x200, {0x201, 0x202, 0x203, 0x204}},
    {ids::kText, 0x900, {0x608}},
    {ids::kUnrecognized, 0x600, {}},
    {ids::kVideo, 0x607, {}},
    {ids::kVistrels, 0x602, {}},
};

const PublishRow* RowOfType(int32_t type) {
  for (const PublishRow& row : kRows)
    if (row.type == type) return &row;
  return nullptr;
}

// The Browse filter for wx: each pattern matches its extension in either
// case, "*.*" every file; the labels stay.
wxString BrowseWildcard(const wxString& filter) {
  const wxArrayString parts = wxSplit(filter, '|', 0);
  wxString result;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    wxString pattern = parts[i + 1];
    if (pattern == "*.*") {
      pattern = "*";
    } else if (pattern.Lower() != pattern.Upper()) {
      pattern = pattern.Lower() + ";" + pattern.Upper();
    }
    if (!result.empty()) result += "|";
    result += parts[i] + "|" + pattern;
  }
  return result;
}

}  // namespace

int CPublishDlg::HelpButtonId() { return WxIdOf(cmd::kHelp); }

CPublishDlg::CPublishDlg(CPublishDocument& document, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, kCaption), document_(document) {
  const int gap = FromDIP(6);
  const int margin = FromDIP(12);
  auto text = [](const char* label) { return wxString::FromUTF8(label); };

  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(new wxStaticText(this, wxID_ANY, text(kPublishAsText)), 0, wxBOTTOM, gap / 2);
  pathEdit_ = new wxTextCtrl(this, kPath, wxString(), wxDefaultPosition,
                             wxSize(ConvertDialogToPixels(wxSize(100, 0)).x, -1));
  left->Add(pathEdit_, 0, wxEXPAND | wxBOTTOM, gap);
  left->Add(new wxButton(this, kBrowse, text(kBrowseText)), 0, wxALIGN_RIGHT | wxBOTTOM, margin);
  publishAllBox_ = new wxCheckBox(this, kPublishAll, text(kPublishAllText));
  left->Add(publishAllBox_, 0, wxBOTTOM, gap);
  onlyLabel_ = new wxStaticText(this, kOnlyLabel, text(kOnlyText));
  left->Add(onlyLabel_, 0, wxBOTTOM, gap / 2);
  list_ = new CODCheckBoxListBox(this, kList, wxDefaultPosition,
                                 ConvertDialogToPixels(wxSize(100, 96)));
  left->Add(list_, 1, wxEXPAND | wxBOTTOM, gap);
  auto* listButtons = new wxBoxSizer(wxHORIZONTAL);
  selectAllButton_ = new wxButton(this, kSelectAll, text(kSelectAllText));
  clearAllButton_ = new wxButton(this, kClearAll, text(kClearAllText));
  listButtons->Add(selectAllButton_, 1, wxRIGHT, gap);
  listButtons->Add(clearAllButton_, 1);
  left->Add(listButtons, 0, wxEXPAND | wxBOTTOM, margin);
  alternateRoutesBox_ = new wxCheckBox(this, kAlternateRoutes, text(kAlternateRoutesText));
  left->Add(alternateRoutesBox_, 0);

  auto* right = new wxBoxSizer(wxVERTICAL);
  okButton_ = NewDialogButton(this, wxID_OK, kOkText);
  okButton_->SetDefault();
  right->Add(okButton_, 0, wxEXPAND | wxBOTTOM, gap);
  right->Add(NewDialogButton(this, wxID_CANCEL, kCancelText), 0, wxEXPAND | wxBOTTOM, margin);
  right->Add(new wxButton(this, kLoadDefault, text(kLoadDefaultText)), 0, wxEXPAND | wxBOTTOM, gap);
  right->Add(new wxButton(this, kSaveAsDefault, text(kSaveAsDefaultText)), 0,
             wxEXPAND | wxBOTTOM, margin);
  auto* help = new wxButton(this, HelpButtonId(), text(kHelpText));
  help->Disable();  // the program has no help viewer
  right->Add(help, 0, wxEXPAND);

  auto* all = new wxBoxSizer(wxHORIZONTAL);
  all->Add(left, 1, wxEXPAND | wxALL, margin);
  all->Add(right, 0, wxTOP | wxRIGHT | wxBOTTOM, margin);
  SetSizerAndFit(all);
  EnterPressesDefaultButton(*this);

  Bind(wxEVT_BUTTON, &CPublishDlg::OnBrowse, this, kBrowse);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { list_->SetCheckAll(true); }, kSelectAll);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { list_->SetCheckAll(false); }, kClearAll);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateData(true); }, kAlternateRoutes);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnPublishAll(); }, kPublishAll);
  Bind(wxEVT_BUTTON, &CPublishDlg::OnLoadDefault, this, kLoadDefault);
  Bind(wxEVT_BUTTON, &CPublishDlg::OnSaveAsDefault, this, kSaveAsDefault);
  Bind(wxEVT_BUTTON, &CPublishDlg::OnOK, this, wxID_OK);
  pathEdit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnPathChanged(); });
}

CPublishDlg::~CPublishDlg() = default;

int CPublishDlg::ShowModal() {
  OnInitDialog();
  return wxDialog::ShowModal();
}

void CPublishDlg::OnInitDialog() {
  okButton_->Disable();
  // The dialog starts with what the map window shows.
  if (SITE* map = document_.PublishedMap()) LoadFromFilter(map->DisplayFilter);
  pathEdit_->SetFocus();
}

void CPublishDlg::UpdateData(bool fromControls) {
  if (fromControls) {
    path = pathEdit_->GetValue();
    publishAll = publishAllBox_->GetValue() ? 1 : 0;
    publishAlternateRoutes = alternateRoutesBox_->GetValue() ? 1 : 0;
  } else {
    pathEdit_->ChangeValue(path);
    publishAllBox_->SetValue(publishAll != 0);
    alternateRoutesBox_->SetValue(publishAlternateRoutes != 0);
  }
}

void CPublishDlg::FillList(const CTypeFlagSet& filter) {
  list_->ResetContent();
  for (const PublishRow& row : kRows) {
    uint8_t shown = 0;
    filter.GetFlag(row.type, kObjectFlag, &shown);
    list_->AddCheckItem(StringText(row.label), row.type,
                        shown ? CODCheckItem::kChecked : CODCheckItem::kUnchecked);
  }
}

void CPublishDlg::LoadFromFilter(const CTypeFlagSet& filter) {
  UpdateData(true);
  FillList(filter);
  const PublishChoices choices = ReadPublishChoices(filter.Options[0]);
  publishAll = choices.publishAll ? 1 : 0;
  publishAlternateRoutes = choices.alternateRoutes ? 1 : 0;
  UpdateData(false);
  OnPublishAll();
}

void CPublishDlg::SaveToFilter(CTypeFlagSet* filter) {
  UpdateData(true);
  if (filter) StoreChoices(*filter);
}

void CPublishDlg::StoreChoices(CTypeFlagSet& filter) {
  if (list_->GetCount() == 0) return;
  for (int i = 0; i < list_->GetCount(); ++i) {
    const CODCheckItem* item = list_->GetCheckItem(i);
    if (!item) continue;
    const bool checked = item->GetState() != 0;
    const auto type = static_cast<uint16_t>(item->GetUserValue());
    for (int bit : {kObjectFlag, kLinkFlag}) filter.SetFlag(type, bit, checked, false);
    if (const PublishRow* row = RowOfType(item->GetUserValue())) {
      for (uint16_t further : row->with) {
        if (further == 0) break;
        for (int bit : {kObjectFlag, kLinkFlag}) filter.SetFlag(further, bit, checked, false);
      }
    }
  }
  filter.Options[0] = WritePublishChoices(
      filter.Options[0], PublishChoices{publishAll != 0, publishAlternateRoutes != 0});
}

void CPublishDlg::OnPublishAll() {
  UpdateData(true);
  const bool choose = publishAll == 0;
  clearAllButton_->Enable(choose);
  selectAllButton_->Enable(choose);
  onlyLabel_->Enable(choose);
  // Enabled first, so that the list always sees the change and paints its
  // entries grey or normal.
  list_->Enable(true);
  list_->Enable(choose);
}

void CPublishDlg::OnPathChanged() { okButton_->Enable(!pathEdit_->GetValue().empty()); }

void CPublishDlg::FocusPath() { pathEdit_->SetFocus(); }

void CPublishDlg::OnBrowse(wxCommandEvent&) {
  UpdateData(true);
  PathRequest request;
  request.kind = PathRequest::kSaveFile;
  request.parent = this;
  request.wildcard = BrowseWildcard(StringText(ids::kPublishFilter));
  request.defaultExtension = StringText(ids::kPublishExtension);
  // The dialog asks about an existing file itself, on OK.
  request.overwritePrompt = false;
  if (const std::optional<wxString> chosen = AskForPath(request)) {
    path = *chosen;
    UpdateData(false);
    OnPathChanged();
  }
  FocusPath();
}

void CPublishDlg::OnOK(wxCommandEvent&) {
  UpdateData(true);
  const std::optional<std::string> target = PublishPathFor(path.utf8_string());
  if (!target) {
    path.clear();
    UpdateData(false);
    pathEdit_->SetSelection(0, 0);
    OnPathChanged();
    FocusPath();
    return;
  }
  path = wxString::FromUTF8(*target);
  UpdateData(false);

  // The file of an open map must not become a stripped copy of it.
  if (document_.IsOpenMapFile(*target)) {
    ShowMessage(this, StringText(ids::kAnotherMapOpen, path), wxOK | wxICON_INFORMATION);
    FocusPath();
    return;
  }
  switch (ClassifyPublishPath(*target)) {
    case PublishTarget::kExisting:
      if (ShowMessage(this, StringText(ids::kPublishOverwrite, path), wxYES_NO) != wxYES) {
        FocusPath();
        return;
      }
      break;
    case PublishTarget::kBadPath:
      ShowMessage(this, StringText(ids::kPublishCannotAccess, path), wxOK | wxICON_EXCLAMATION);
      FocusPath();
      return;
    case PublishTarget::kNewFile:
      break;
  }

  SITE* map = document_.PublishedMap();
  if (!map) return;
  StoreChoices(map->PublishFilter);
  if (Publish()) {
    EndModal(wxID_OK);
  } else {
    FocusPath();
  }
}

int CPublishDlg::Publish() {
  SITE* map = document_.PublishedMap();
  if (!map) return 0;
  const uint8_t modified = map->bModified;
  // The record stays so until the next save sets its own.
  PrepareForPublish(CurrentSaveFilter());
  const std::string target = path.utf8_string();
  int result = 0;
  {
    CFileProgress meter(true, FileNamePart(target));
    result = map->WriteMap(target.c_str(), 1, &FileProgressCallback, &meter);
  }
  // Publishing does not count as saving, whether it worked or not.
  map->bModified = modified;
  if (result != 0) {
    ShowMessage(this, StringText(ids::kPublishCannotOpen, path), wxOK | wxICON_EXCLAMATION);
    return 0;
  }
  return 1;
}

void CPublishDlg::OnLoadDefault(wxCommandEvent&) {
  CPublishFilter defaults;
  defaults.InitDefaults();
  if (LoadDefaultPublishForDialog(defaults, this)) LoadFromFilter(defaults);
}

void CPublishDlg::OnSaveAsDefault(wxCommandEvent&) {
  SITE* map = document_.PublishedMap();
  if (!map) return;
  // The map's filter takes the choices only once the file is open for
  // writing.
  SaveDefaultsFile(
      DefaultsKind::kPublish,
      [this, map](RecordFile& file) {
        SaveToFilter(&map->PublishFilter);
        map->PublishFilter.Save(file);
      },
      this);
}
