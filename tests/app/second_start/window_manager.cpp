#include "window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <vector>

#include "wait_for.h"

extern char** environ;

namespace {

// The window manager owns the screen once it holds the selection WM_S0.
bool ScreenIsManaged(const std::string& display) {
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return false;
  const Atom selection = XInternAtom(connection, "WM_S0", False);
  const bool managed = XGetSelectionOwner(connection, selection) != None;
  XCloseDisplay(connection);
  return managed;
}

}  // namespace

WindowManager::WindowManager(const std::string& display) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    if (std::string(*entry).rfind("DISPLAY=", 0) != 0) environment.emplace_back(*entry);
  }
  environment.push_back("DISPLAY=" + display);
  std::vector<char*> envp;
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  char program[] = "openbox";
  char option[] = "--sm-disable";
  char* argv[] = {program, option, nullptr};
  if (posix_spawnp(&pid_, program, nullptr, nullptr, argv, envp.data()) != 0) {
    pid_ = -1;
    return;
  }
  running_ = WaitFor([&] { return ScreenIsManaged(display); });
}

WindowManager::~WindowManager() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

void IconizeWindow(const std::string& display, unsigned long window) {
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return;
  XIconifyWindow(connection, window, DefaultScreen(connection));
  XFlush(connection);
  XCloseDisplay(connection);
}

long WindowState(const std::string& display, unsigned long window) {
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return 0;
  const Atom state = XInternAtom(connection, "WM_STATE", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long value = 0;
  if (XGetWindowProperty(connection, window, state, 0, 2, False, state, &type, &format, &count,
                         &after, &data) == Success &&
      data && count >= 1 && format == 32)
    value = reinterpret_cast<long*>(data)[0];
  if (data) XFree(data);
  XCloseDisplay(connection);
  return value;
}

std::vector<unsigned long> ClientWindowsOf(const std::string& display, pid_t pid) {
  std::vector<unsigned long> found;
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return found;
  const Atom list = XInternAtom(connection, "_NET_CLIENT_LIST", False);
  const Atom pidAtom = XInternAtom(connection, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(connection, DefaultRootWindow(connection), list, 0, 1024, False,
                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data && format == 32) {
    const auto* windows = reinterpret_cast<Window*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      unsigned char* owner = nullptr;
      unsigned long ownerCount = 0;
      if (XGetWindowProperty(connection, windows[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                             &format, &ownerCount, &after, &owner) == Success &&
          owner && ownerCount == 1 && reinterpret_cast<unsigned long*>(owner)[0] == static_cast<unsigned long>(pid))
        found.push_back(windows[i]);
      if (owner) XFree(owner);
    }
  }
  if (data) XFree(data);
  XCloseDisplay(connection);
  return found;
}
