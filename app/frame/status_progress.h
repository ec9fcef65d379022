#pragma once
// The status-bar progress meter: a caption in pane 0 with a gauge right of
// it, fed by the progress callbacks of long file operations (opening,
// saving and publishing a map). One meter is active at a time: a meter made
// while another is active is inert (it shows nothing, holds no busy state,
// and its calls have no visible effect). While active, a meter holds a busy
// state without a fetch hook (so the windows are shielded) and pumps events
// only when it redraws (see ProgressThrottle). Destroying the active meter
// removes it and shows "Ready" again.
//
// The caption is the format text of a string id with the name put in place
// of its "%s" as plain text (a name such as "100%s%n.vtl" shows as itself),
// or the name itself for id 0. A caption too long for the pane is shortened
// with an ellipsis, so that the gauge keeps at least 40 pixels; the gauge is
// at most 180 pixels wide and is placed again when the status bar changes
// size.
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frame/progress_throttle.h"

class CBusyState;
class wxGauge;
class wxSizeEvent;
class wxStatusBar;

class CStatusProgress {
 public:
  CStatusProgress(const std::string& name, int formatId);
  virtual ~CStatusProgress();
  CStatusProgress(const CStatusProgress&) = delete;
  CStatusProgress& operator=(const CStatusProgress&) = delete;

  void SetRange(uint32_t total);
  void SetPos(uint32_t position);

  bool IsInert() const { return !active_; }
  // What the meter shows, for the program's tests.
  const wxString& Caption() const { return caption_; }
  wxGauge* Gauge() const { return gauge_; }
  int RedrawCount() const { return redraws_; }

  // The clock the meter reads (steady_clock by default); tests put their
  // own. An empty function restores the default.
  static void SetClockForTesting(std::function<ProgressThrottle::Clock::time_point()> clock);
  static CStatusProgress* Active();

 private:
  void Layout();
  void OnStatusBarSize(wxSizeEvent& event);

  bool active_ = false;
  ProgressThrottle throttle_;
  wxStatusBar* statusBar_ = nullptr;
  wxGauge* gauge_ = nullptr;  // a child of the status bar
  wxString caption_;          // as built, before any shortening
  std::unique_ptr<CBusyState> busyState_;
  int redraws_ = 0;
};

// The meter of reading or writing a map file: "Opening %s..." (550) or
// "Saving %s..." (551) with `name`; its range is set by the first callback.
class CFileProgress final : public CStatusProgress {
 public:
  CFileProgress(bool saving, const std::string& name);
  bool firstCall = true;
};

// The progress callback handed with a CFileProgress as context to the map
// reader and writer: the first call sets the range to `total`, every call
// sets the position to `done`; the answer 1 goes on.
int FileProgressCallback(void* context, int state, uint32_t done, uint32_t total);
