#pragma once
// A window manager on the test's private X server, for the tests that need
// one (iconizing a window): twm, with windows placed where they ask,
// started by the test and stopped by its process id when the object goes.
// Running() is false when it could not be started or did not take the
// screen.
#include <sys/types.h>

#include <string>
#include <vector>

class WindowManager {
 public:
  explicit WindowManager(const std::string& display);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool Running() const { return running_; }

 private:
  pid_t pid_ = -1;
  bool running_ = false;
  std::string configPath_;
};

// Asks the window manager to iconize `window` (as a user's minimise does).
void IconizeWindow(const std::string& display, unsigned long window);
// The ICCCM state of `window`: 1 normal, 3 iconic, 0 none.
long WindowState(const std::string& display, unsigned long window);
// The shown client windows of process `pid` (by _NET_WM_PID, also inside
// the window manager's frames).
std::vector<unsigned long> ClientWindowsOf(const std::string& display, pid_t pid);
