#include "frame/status_prompt.h"

#include <wx/app.h>
#include <wx/statusbr.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <chrono>

#include "core/busy_state.h"
#include "frame/main_frame.h"

wxStatusBar* MainStatusBar() {
  CMainFrame* frame = TheMainFrame();
  return frame ? frame->GetStatusBar() : nullptr;
}

namespace {

// Prompts under a progress dialog's busy state (an exploration shows two
// for every fetch, hundreds a second): the pane shows the latest one, at
// most every 100 ms; the dialog's pump, which runs between the steps and
// during every wait, paints it. Redrawing the pane for every prompt would
// cost more than the fetches.
class CPromptPacer final : public wxTimer {
 public:
  static constexpr std::chrono::milliseconds kPace{100};

  explicit CPromptPacer(wxStatusBar* bar) : bar_(bar) {}
  void Hold(const wxString& text) {
    held_ = text;
    if (IsRunning()) return;
    const auto since = std::chrono::steady_clock::now() - shown_;
    if (since >= kPace) {
      Notify();
    } else {
      StartOnce(static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(kPace - since).count()) + 1);
    }
  }
  // A prompt shown at once replaces what was held.
  void Drop() {
    Stop();
    shown_ = std::chrono::steady_clock::now();
  }
  void Notify() override {
    shown_ = std::chrono::steady_clock::now();
    bar_->SetStatusText(held_, 0);
  }
  wxStatusBar* Bar() const { return bar_; }

 private:
  wxStatusBar* bar_;
  wxString held_;
  std::chrono::steady_clock::time_point shown_{};
};

CPromptPacer* pacer = nullptr;  // lives as long as its status bar

CPromptPacer& PacerOf(wxStatusBar* bar) {
  if (!pacer || pacer->Bar() != bar) {
    delete pacer;
    pacer = new CPromptPacer(bar);
    bar->Bind(wxEVT_DESTROY, [bar](wxWindowDestroyEvent& event) {
      event.Skip();
      if (event.GetEventObject() != bar || !pacer || pacer->Bar() != bar) return;
      delete pacer;
      pacer = nullptr;
    });
  }
  return *pacer;
}

}  // namespace

void SetStatusPaneText(const wxString& text) {
  wxStatusBar* bar = MainStatusBar();
  if (!bar) return;
  const CBusyState* busy = CBusyState::Active();
  if (busy && busy->Dialog()) {
    PacerOf(bar).Hold(text);
    return;
  }
  if (pacer && pacer->Bar() == bar) pacer->Drop();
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
