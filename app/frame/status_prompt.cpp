#include "frame/status_prompt.h"

#include <wx/app.h>
#include <wx/statusbr.h>
#include <wx/thread.h>

#include "frame/main_frame.h"

wxStatusBar* MainStatusBar() {
  CMainFrame* frame = TheMainFrame();
  return frame ? frame->GetStatusBar() : nullptr;
}

void SetStatusPaneText(const wxString& text) {
  wxStatusBar* bar = MainStatusBar();
  if (!bar) return;
  bar->SetStatusText(text, 0);
  bar->Update();
}

void SetStatusPrompt(const std::string& text) {
  if (!wxTheApp) return;
  if (wxThread::IsMain()) {
    SetStatusPaneText(wxString::FromUTF8(text.c_str()));
  } else {
    std::string copy = text;
    wxTheApp->CallAfter([copy] { SetStatusPaneText(wxString::FromUTF8(copy.c_str())); });
  }
}
