#include "frame/main_frame.h"

#include <wx/statusbr.h>

#include "core/settings.h"
#include "res/strings.h"

namespace {

CMainFrame* mainFrame = nullptr;

}  // namespace

CMainFrame* TheMainFrame() { return mainFrame; }

CMainFrame::CMainFrame(wxDocManager* manager, const wxString& title)
    : wxDocMDIParentFrame(manager, nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(800, 600),
                          wxDEFAULT_FRAME_STYLE, "QuendrixMainFrame") {
  if (!mainFrame) mainFrame = this;
  wxStatusBar* bar = CreateStatusBar(1);
  bar->SetStatusText(wxString::FromUTF8(LoadString(ids::kReady)), 0);
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
}

CMainFrame::~CMainFrame() {
  if (!IsMaximized() && !IsIconized()) {
    const wxRect rect = GetRect();
    SetOption(kOptApplicationRect, kOptQuad,
              std::vector<int32_t>{rect.GetLeft(), rect.GetTop(), rect.GetLeft() + rect.GetWidth(),
                                   rect.GetTop() + rect.GetHeight()});
  }
  if (mainFrame == this) mainFrame = nullptr;
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  closing_ = true;
  event.Skip();  // the doc/view frame closes the documents, then the window
}
