#include "frame/status_progress.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/gauge.h>
#include <wx/statusbr.h>
#include <wx/weakref.h>

#include <algorithm>

#include "core/busy_state.h"
#include "frame/status_prompt.h"
#include "res/strings.h"

namespace {

constexpr int kGaugeId = 666;
constexpr int kGaugeMaxWidth = 180;
constexpr int kGaugeMinWidth = 40;

CStatusProgress* activeMeter = nullptr;

std::function<ProgressThrottle::Clock::time_point()>& TestClock() {
  static std::function<ProgressThrottle::Clock::time_point()> clock;
  return clock;
}

ProgressThrottle::Clock::time_point Now() {
  return TestClock() ? TestClock()() : ProgressThrottle::Clock::now();
}

// The format text with `name` in place of its first "%s", as plain text.
wxString BuildCaption(const std::string& name, int formatId) {
  const wxString text = wxString::FromUTF8(name.c_str());
  if (formatId == 0) return text;
  wxString format = wxString::FromUTF8(LoadString(formatId));
  const int at = format.Find("%s");
  if (at == wxNOT_FOUND) return format;
  return format.Left(static_cast<size_t>(at)) + text + format.Mid(static_cast<size_t>(at) + 2);
}

}  // namespace

void CStatusProgress::SetClockForTesting(
    std::function<ProgressThrottle::Clock::time_point()> clock) {
  TestClock() = std::move(clock);
}

CStatusProgress* CStatusProgress::Active() { return activeMeter; }

CStatusProgress::CStatusProgress(const std::string& name, int formatId) : throttle_(Now()) {
  if (activeMeter) return;
  statusBar_ = MainStatusBar();
  if (!statusBar_) return;
  caption_ = BuildCaption(name, formatId);
  gauge_ = new wxGauge(statusBar_, kGaugeId, 100, wxDefaultPosition, wxDefaultSize,
                       wxGA_HORIZONTAL | wxGA_SMOOTH);
  Layout();
  statusBar_->Bind(wxEVT_SIZE, &CStatusProgress::OnStatusBarSize, this);
  gauge_->Show();
  statusBar_->Update();
  busyState_ = std::make_unique<CBusyState>(true);
  active_ = true;
  activeMeter = this;
}

CStatusProgress::~CStatusProgress() {
  if (!active_) return;
  busyState_.reset();
  activeMeter = nullptr;
  wxWeakRef<wxStatusBar> bar(MainStatusBar());
  if (bar && bar.get() == statusBar_) {
    statusBar_->Unbind(wxEVT_SIZE, &CStatusProgress::OnStatusBarSize, this);
    gauge_->Destroy();
    SetStatusPaneText(wxString::FromUTF8(LoadString(ids::kReady)));
  }
}

void CStatusProgress::Layout() {
  wxClientDC dc(statusBar_);
  dc.SetFont(statusBar_->GetFont());
  const int margin = 2 * dc.GetCharWidth();
  wxRect pane;
  statusBar_->GetFieldRect(0, pane);

  wxString shown = caption_;
  int width = dc.GetTextExtent(shown).x + margin;
  if (pane.width - width < kGaugeMinWidth) {
    const int room = std::max(0, pane.width - kGaugeMinWidth - margin);
    shown = wxControl::Ellipsize(caption_, dc, wxELLIPSIZE_END, room);
    width = dc.GetTextExtent(shown).x + margin;
  }
  statusBar_->SetStatusText(shown, 0);

  wxRect place(pane.x + width, pane.y + 1, 0, std::max(0, pane.height - 2));
  place.width = std::clamp(pane.x + pane.width - place.x, 0, kGaugeMaxWidth);
  gauge_->SetSize(place);
}

void CStatusProgress::OnStatusBarSize(wxSizeEvent& event) {
  event.Skip();
  // The bar lays its fields out in its own size handler; place the gauge
  // after it.
  statusBar_->CallAfter([this] {
    if (activeMeter == this) Layout();
  });
}

void CStatusProgress::SetRange(uint32_t total) {
  if (!active_) return;
  const uint32_t scaled = throttle_.SetRange(total);
  gauge_->SetRange(static_cast<int>(std::max<uint32_t>(scaled, 1)));
}

void CStatusProgress::SetPos(uint32_t position) {
  if (!active_) return;
  uint32_t scaled = 0;
  if (!throttle_.Redraw(position, Now(), scaled)) return;
  gauge_->SetValue(static_cast<int>(std::min<uint32_t>(scaled, uint32_t(gauge_->GetRange()))));
  ++redraws_;
  if (busyState_) PumpMessagesIfBusy();
}

CFileProgress::CFileProgress(bool saving, const std::string& name)
    : CStatusProgress(name, saving ? ids::kSavingFormat : ids::kOpeningFormat) {}

int FileProgressCallback(void* context, int, uint32_t done, uint32_t total) {
  auto* meter = static_cast<CFileProgress*>(context);
  if (!meter) return 1;
  if (meter->firstCall) {
    meter->SetRange(total);
    meter->firstCall = false;
  }
  meter->SetPos(done);
  return 1;
}
