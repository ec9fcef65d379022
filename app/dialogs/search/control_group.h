#pragma once
// Controls of a dialog that show, hide or move together: the Search
// dialog's second criterion row and its buttons. The controls are named by
// their ids and looked up on first use.
#include <vector>

class wxWindow;

class CControlGroup {
 public:
  CControlGroup(wxWindow* dialog, std::vector<int> ids);

  void ShowAndEnable();
  void HideAndDisable();
  // Moves every control by (dx, dy) pixels.
  void Move(int dx, int dy);

 private:
  void Resolve();

  wxWindow* dialog_;
  std::vector<int> ids_;
  std::vector<wxWindow*> controls_;
  bool resolved_ = false;
};
