#pragma once
// The program's multiple-document main window: a wx doc/view MDI parent
// frame with a one-pane status bar (pane 0 holds the prompts, the idle
// prompt and the progress meter). It stores its rectangle in option 1 when
// it goes, unless it is maximised or minimised.
#include <wx/docmdi.h>

class CMainFrame : public wxDocMDIParentFrame {
 public:
  CMainFrame(wxDocManager* manager, const wxString& title);
  ~CMainFrame() override;

  // Set when the frame is asked to close (the map documents read it).
  bool IsClosing() const { return closing_; }

 private:
  void OnClose(wxCloseEvent& event);

  bool closing_ = false;
};

// The program's main frame, or null before it is made and after it is gone.
CMainFrame* TheMainFrame();
