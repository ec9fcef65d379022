#include "controls/dialog_expander.h"

#include <wx/dialog.h>
#include <wx/sizer.h>

#include <algorithm>

#include "res/strings.h"

namespace {

constexpr int kCompactMargin = 12;  // device-independent pixels right of and below the marker

// The bottom-right corner (one past the last pixel) of `control` in the
// client area of `dialog`.
wxPoint CornerInDialog(wxWindow* control, wxWindow* dialog) {
  wxPoint corner = control->GetPosition() + control->GetSize();
  for (wxWindow* parent = control->GetParent(); parent && parent != dialog;
       parent = parent->GetParent()) {
    corner += parent->GetPosition() + parent->GetClientAreaOrigin();
  }
  return corner;
}

}  // namespace

CDialogExpander::~CDialogExpander() {
  if (bound_ && dialog_) dialog_->Unbind(wxEVT_SIZE, &CDialogExpander::OnDialogSized, this);
}

void CDialogExpander::Init(wxDialog* dialog, int toggleButtonId, int markerControlId) {
  if (bound_ && dialog_) dialog_->Unbind(wxEVT_SIZE, &CDialogExpander::OnDialogSized, this);
  bound_ = false;
  dialog_ = dialog;
  toggleButtonId_ = toggleButtonId;
  markerControlId_ = markerControlId;
  expanded_ = true;
  measured_ = false;
  toggleButton_ = nullptr;
}

void CDialogExpander::Measure() {
  if (!dialog_) return;
  fullSize_ = dialog_->GetSize();
  fullClientSize_ = dialog_->GetClientSize();
  compactSize_ = fullSize_;
  if (wxWindow* marker = dialog_->FindWindow(markerControlId_)) {
    // The window's own frame and title stay; the client area ends at the
    // marker's corner plus the margin.
    const wxPoint corner = CornerInDialog(marker, dialog_);
    const int margin = dialog_->FromDIP(kCompactMargin);
    compactSize_.x = std::min(fullSize_.x - (fullClientSize_.x - corner.x) + margin, fullSize_.x);
    compactSize_.y = std::min(fullSize_.y - (fullClientSize_.y - corner.y) + margin, fullSize_.y);
  }
  measured_ = true;
}

void CDialogExpander::Toggle() {
  if (!dialog_) return;
  if (!measured_) Measure();
  if (!bound_) {
    dialog_->Bind(wxEVT_SIZE, &CDialogExpander::OnDialogSized, this);
    bound_ = true;
  }
  const bool wasExpanded = expanded_;
  expanded_ = !expanded_;
  const wxSize size = wasExpanded ? compactSize_ : fullSize_;
  dialog_->SetSizeHints(size, wxDefaultSize);
  // Through the client size: a dialog without a resizing border keeps the
  // size its contents asked for otherwise.
  dialog_->SetClientSize(size - (fullSize_ - fullClientSize_));
  dialog_->Refresh();

  if (!toggleButton_) toggleButton_ = dialog_->FindWindow(toggleButtonId_);
  if (!toggleButton_) return;
  const wxString expandedMark = wxString::FromUTF8(LoadString(ids::kExpandedMark));
  const wxString compactMark = wxString::FromUTF8(LoadString(ids::kCompactMark));
  wxString text = toggleButton_->GetLabel();
  if (text.StartsWith(expandedMark)) text.erase(0, expandedMark.length());
  if (text.EndsWith(compactMark)) text.RemoveLast(compactMark.length());
  toggleButton_->SetLabel(wasExpanded ? text + compactMark : expandedMark + text);
}

void CDialogExpander::OnDialogSized(wxSizeEvent& event) {
  // While compact, the controls keep the places of the full layout.
  wxSizer* sizer = dialog_ ? dialog_->GetSizer() : nullptr;
  if (!expanded_ && sizer) {
    sizer->SetDimension(wxPoint(0, 0), fullClientSize_);
    return;
  }
  event.Skip();
}
