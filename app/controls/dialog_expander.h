#pragma once
// Switches a dialog between its full size and a compact one with a single
// button ("&Options >>" / "<< &Options"). The compact dialog ends just
// right of and below a marker control (12 device-independent pixels of
// margin, never beyond the full size); the controls keep their places and
// those outside the compact size are cut off.
//
//   expander_.Init(this, kOptionsButtonId, kMarkerId);
//   expander_.Toggle();   // while the dialog opens: show it compact
//
// The expander is a member of its dialog (it must not outlive it).
#include <wx/gdicmn.h>

class wxDialog;
class wxSizeEvent;
class wxWindow;

class CDialogExpander {
 public:
  CDialogExpander() = default;
  ~CDialogExpander();
  CDialogExpander(const CDialogExpander&) = delete;
  CDialogExpander& operator=(const CDialogExpander&) = delete;

  void Init(wxDialog* dialog, int toggleButtonId, int markerControlId);
  // Takes the full size (the dialog's as it is now) and the compact size.
  void Measure();
  void Toggle();

  bool IsExpanded() const { return expanded_; }
  wxSize CompactSize() const { return compactSize_; }
  wxSize FullSize() const { return fullSize_; }

 private:
  void OnDialogSized(wxSizeEvent& event);

  int toggleButtonId_ = 0;
  wxDialog* dialog_ = nullptr;
  wxWindow* toggleButton_ = nullptr;  // looked up on first use
  bool measured_ = false;
  bool expanded_ = true;
  int markerControlId_ = 0;
  wxSize compactSize_;
  wxSize fullSize_;
  wxSize fullClientSize_;
  bool bound_ = false;
};
