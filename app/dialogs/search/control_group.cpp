#include "dialogs/search/control_group.h"

#include <wx/window.h>

CControlGroup::CControlGroup(wxWindow* dialog, std::vector<int> ids)
    : dialog_(dialog), ids_(std::move(ids)) {}

void CControlGroup::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  for (int id : ids_) {
    if (wxWindow* control = dialog_ ? dialog_->FindWindow(id) : nullptr) controls_.push_back(control);
  }
}

void CControlGroup::ShowAndEnable() {
  Resolve();
  for (wxWindow* control : controls_) {
    control->Show();
    control->Enable();
  }
}

void CControlGroup::HideAndDisable() {
  Resolve();
  for (wxWindow* control : controls_) {
    control->Hide();
    control->Disable();
  }
}

void CControlGroup::Move(int dx, int dy) {
  Resolve();
  for (wxWindow* control : controls_) control->Move(control->GetPosition() + wxPoint(dx, dy));
}
