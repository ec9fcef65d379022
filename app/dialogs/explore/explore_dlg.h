#pragma once
// The Explore dialog (template 141, "Explore"): the page limit, an
// optional level limit and whether links to other sites are verified,
// asked before an exploration. The page limit always applies; the choices
// but the page limit are kept in the settings (11 verify links to other
// sites, 12 limit levels, 14 the level text).
//
// Both edits take digits only, six at most: every other character typed or
// pasted beeps once and goes, the caret staying after what was kept. OK is
// enabled when the page limit reads 1 or more and, while "Limit Levels to"
// is checked, the level text reads 1 or more too (a level limit of 0 is no
// limit, which the box must not mean). Editing the level text checks the
// box exactly when the text is not empty; the texts shown at opening check
// nothing by themselves.
//
// OK with a page limit above the recommended one (setting 10) asks string
// 95 with Yes, No and Cancel: No goes back to the page limit with its text
// selected, Cancel ends the dialog as Cancel does, Yes goes on.
#include <wx/dialog.h>

#include <cstdint>
#include <string>

class wxButton;
class wxCheckBox;
class wxTextCtrl;

// The controls of template 141.
namespace exploredlg {
enum : int {
  kPageLimit = 1028,
  kLimitLevels = 1029,
  kLevelLimit = 1030,
  kVerifyOtherSites = 1025,
  kHelp = wxID_HELP,  // command 57669 (WxIdOf)
};
}  // namespace exploredlg

// What the digit filter makes of an edit's text: the text of digits (at
// most six), where the selection goes and how many characters were refused.
struct DigitFilterResult {
  std::string text;
  long from = 0;
  long to = 0;
  int refused = 0;
};
// The filter of both edits: the first six characters are kept, of them the
// digits; the selection (from, to) moves back by one for every character
// refused and stays within the text.
DigitFilterResult FilterDigits(const std::string& text, long from, long to);
// The number an edit's text reads as: its leading digits, 0 for none;
// large numbers stop at 0xFFFFFFFF.
uint32_t NumberOfText(const std::string& text);

class CExploreDlg : public wxDialog {
 public:
  explicit CExploreDlg(wxWindow* parent);

  // The fields, taken from the controls when OK is pressed.
  int limitLevels = 0;
  int pageLimitOn = 1;
  wxString levelText = "0";
  wxString pageText = "100";
  int verifyOtherSites = 0;

  // What the Explore commands hand the robot after OK: the page limit, and
  // the level limit when levels are limited, else 0.
  uint32_t PageLimit() const;
  uint32_t LevelLimit() const;

  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnPageChanged(wxCommandEvent& event);
  void OnLevelChanged(wxCommandEvent& event);
  void OnLimitLevelsClicked(wxCommandEvent& event);
  void OnVerifyClicked(wxCommandEvent& event);
  // Runs the digit filter on `edit`; answers its text.
  wxString FilterEdit(wxTextCtrl* edit);
  void UpdateOk();

  wxTextCtrl* pageEdit_ = nullptr;
  wxCheckBox* limitLevelsBox_ = nullptr;
  wxTextCtrl* levelEdit_ = nullptr;
  wxCheckBox* verifyBox_ = nullptr;
  wxButton* okButton_ = nullptr;
  bool filtering_ = false;
};
