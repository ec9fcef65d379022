#include "window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "scratch_folder.h"
#include "wait_for.h"
#include "x_client.h"

extern char** environ;

namespace {

bool redirectRefused = false;

int NoteRefusal(Display*, XErrorEvent* error) {
  if (error->error_code == BadAccess) redirectRefused = true;
  return 0;
}

// A window manager holds the root window's substructure redirection: a
// second client that asks for it is refused.
bool ScreenIsManaged(const std::string& display) {
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return false;
  redirectRefused = false;
  XErrorHandler previous = XSetErrorHandler(NoteRefusal);
  XSelectInput(connection, DefaultRootWindow(connection), SubstructureRedirectMask);
  XSync(connection, False);
  XSetErrorHandler(previous);
  const bool managed = redirectRefused;
  XCloseDisplay(connection);
  return managed;
}

// Windows below `window` (itself included) whose _NET_WM_PID is `pid`.
void FindByPid(Display* connection, Window window, Atom pidAtom, pid_t pid,
               std::vector<unsigned long>& found) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* owner = nullptr;
  if (XGetWindowProperty(connection, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &owner) == Success &&
      owner && count == 1 && reinterpret_cast<unsigned long*>(owner)[0] == static_cast<unsigned long>(pid)) {
    found.push_back(window);
    XFree(owner);
    return;
  }
  if (owner) XFree(owner);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int childCount = 0;
  if (!XQueryTree(connection, window, &root, &parent, &children, &childCount)) return;
  for (unsigned int i = 0; i < childCount; ++i) FindByPid(connection, children[i], pidAtom, pid, found);
  if (children) XFree(children);
}

}  // namespace

WindowManager::WindowManager(const std::string& display) {
  // Windows are placed where they ask, without the user's click.
  // In the test's scratch folder: /tmp entries with the program's names
  // are what the end-to-end tests look for as left behind.
  configPath_ = ScratchPath("twmrc");
  // Xvfb has the core font "fixed" only.
  std::ofstream(configPath_) << "RandomPlacement\nUsePPosition \"on\"\nNoTitleFocus\n"
                             << "TitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\n"
                             << "IconFont \"fixed\"\nIconManagerFont \"fixed\"\n";
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    if (std::string(*entry).rfind("DISPLAY=", 0) != 0) environment.emplace_back(*entry);
  }
  environment.push_back("DISPLAY=" + display);
  std::vector<char*> envp;
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::string program = "twm", option = "-f";
  char* argv[] = {program.data(), option.data(), configPath_.data(), nullptr};
  if (posix_spawnp(&pid_, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
    pid_ = -1;
    return;
  }
  running_ = WaitFor([&] { return ScreenIsManaged(display); });
}

WindowManager::~WindowManager() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
  std::remove(configPath_.c_str());
}

// The helpers below use an XClient's connection: twm makes and destroys
// its frames meanwhile, and a window gone between two requests must not
// end the test through Xlib's default error handler.
void IconizeWindow(const std::string& display, unsigned long window) {
  XClient client(display);
  Display* connection = client.Connection();
  if (!connection) return;
  XIconifyWindow(connection, window, DefaultScreen(connection));
  XSync(connection, False);
}

long WindowState(const std::string& display, unsigned long window) {
  XClient client(display);
  Display* connection = client.Connection();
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
  return value;
}

std::vector<unsigned long> ClientWindowsOf(const std::string& display, pid_t pid) {
  std::vector<unsigned long> found;
  XClient client(display);
  Display* connection = client.Connection();
  if (!connection) return found;
  const Atom pidAtom = XInternAtom(connection, "_NET_WM_PID", False);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes{};
      if (!XGetWindowAttributes(connection, children[i], &attributes) ||
          attributes.map_state != IsViewable)
        continue;
      FindByPid(connection, children[i], pidAtom, pid, found);
    }
    if (children) XFree(children);
  }
  return found;
}
