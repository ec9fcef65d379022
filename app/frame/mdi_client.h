#pragma once
// The main frame's MDI client area. It walks and counts the map windows
// (the child frames, in tab order) and offers the File menu of the current
// menu bar as a popup when the user right-clicks the empty area.
#include <wx/mdi.h>

class CMDIClientWnd final : public wxMDIClientWindow {
 public:
  CMDIClientWnd();

  // The first child frame, the one after `frame`, or null.
  wxMDIChildFrame* GetFirstChildFrame() const;
  wxMDIChildFrame* GetNextChildFrame(wxMDIChildFrame* frame) const;
  int CountChildFrames() const;

  // Opens the popup at `point` (client coordinates of this window): a copy
  // of the first menu of the main frame's current menu bar, whose commands
  // go to the main frame.
  void ShowFilePopup(const wxPoint& point);

 private:
  void OnRightUp(wxMouseEvent& event);
};
