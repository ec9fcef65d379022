#pragma once
// The Exploring... dialog (template 140): drives the exploring robot on the
// user-interface thread. Once shown it starts the exploration (once), then
// steps the robot one link at a time, showing the map's six counts and
// pumping events between steps and during each fetch's wait, until the
// robot has finished, a limit is reached or the user stops it.
//
// The page limit counts new pages on top of those the map has; from a
// start page, the level limit counts levels below it. Stop (also Escape
// and the close box) gives up the request under way at the fetch layer's
// next wait slice, and the next step ends the exploration; the dialog ends
// only when the robot has returned, and the map keeps what was found. It
// runs under a busy state of its own, whose pump is the dialog's: while it
// runs, no map or window of the program closes, and input elsewhere is
// refused.
#include <wx/dialog.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

#include "fetch/http_fetch.h"

class wxButton;
class wxStaticText;
struct PAGE;
struct SITE;

// The controls of template 140.
namespace exploringdlg {
enum : int {
  kPages = 1033,
  kLinks = 1034,
  kImages = 1035,
  kGateways = 1036,
  kInternet = 1037,
  kOther = 1039,
};
}  // namespace exploringdlg

class CExploringDlg : public wxDialog {
 public:
  CExploringDlg(wxWindow* parent, SITE& map, bool checkExternal, uint32_t pageLimit,
                uint32_t levelLimit, PAGE* startPage);
  ~CExploringDlg() override;

  // The six count texts in the order the dialog shows them: pages, links,
  // images, gateways, internet services, other (media).
  std::array<wxString, 6> CountTexts() const;
  bool Stopped() const { return stopped_; }
  // The limits handed to the robot (after the arithmetic above).
  uint32_t RobotPageLimit() const { return pageLimit_; }
  uint32_t RobotLevelLimit() const { return levelLimit_; }

  // Runs after every step of the robot (benchmarks and tests watch the
  // run through it).
  void SetStepObserver(std::function<void()> observer) { stepObserver_ = std::move(observer); }

 private:
  void OnShown(wxShowEvent& event);
  void RunExploration();
  // The map's counts, every step; they reach the controls at the pace a
  // screen shows them, and always with `force` (at the end).
  void UpdateCounts(bool force = false);
  // The dialog's pump: the busy state's, and between two of them the
  // events that wait.
  static int ExplorePump(PumpDescriptor* descriptor);
  void Pump();
  void OnStop(wxCommandEvent& event);
  void Stop();
  void OnClose(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);

  SITE& map_;
  PAGE* startPage_;
  bool stopped_ = false;
  bool checkExternal_;
  uint32_t pageLimit_;
  uint32_t levelLimit_;
  std::array<wxString, 6> counts_;
  std::array<wxStaticText*, 6> countControls_{};
  wxButton* stopButton_ = nullptr;
  PumpDescriptor descriptor_;
  std::chrono::steady_clock::time_point countsShown_{};
  std::chrono::steady_clock::time_point fullPump_{};
  bool started_ = false;
  bool running_ = false;
  std::function<void()> stepObserver_;
};
