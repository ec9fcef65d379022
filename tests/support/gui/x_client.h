#pragma once
// A connection of the test's own to an X server (Xlib), to look at the
// program as its user does: its windows (mapped top-levels found by the
// _NET_WM_PID that GTK sets, with title, place and size), the cursor on
// the screen (XFixes: its serial number and its picture), and a few
// actions of the user's (moving the pointer, holding a button through
// XTest, asking a window to close with WM_DELETE_WINDOW). Use one client
// per thread; it may run on a thread of the test while the program's
// user-interface thread is blocked.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

struct XWindowInfo {
  unsigned long id = 0;
  std::string title;  // _NET_WM_NAME, else WM_NAME
  int x = 0, y = 0;   // on the screen
  int width = 0, height = 0;
};

struct CursorPicture {
  unsigned long serial = 0;  // the server's number of this cursor
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // ARGB
  // Same picture (the serial differs between two cursors of one look).
  bool SameLook(const CursorPicture& other) const {
    return width == other.width && height == other.height && pixels == other.pixels;
  }
};

// The picture of a window as the screen shows it.
struct WindowPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
  uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
  // True when every pixel has the same colour (also for an empty picture).
  bool IsOneColour() const;
};

class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool IsOpen() const { return display_ != nullptr; }
  // The connection itself, for requests this class does not wrap; its
  // errors (a window gone between two requests) are ignored as well.
  _XDisplay* Connection() const { return display_; }

  // The mapped top-level windows of process `pid`, in stacking order
  // (bottom first).
  std::vector<XWindowInfo> WindowsOf(pid_t pid);
  // Every mapped top-level window.
  std::vector<XWindowInfo> TopLevels();
  // Asks `window` to close, as a window manager's close button does.
  void Close(unsigned long window);

  CursorPicture Cursor();
  void MovePointer(int x, int y);
  // Presses (true) or releases the left button through XTest.
  void LeftButton(bool down);
  // Presses or releases button `number` (1 left, 2 middle, 3 right).
  void Button(unsigned number, bool down);
  void RightButton(bool down);
  // Presses and releases the key of X keysym `name` ("x", "Escape",
  // "Return"), through XTest, to the window that has the keyboard.
  void TapKey(const char* name);

  // What a window manager does: moves and sizes a top-level window, and
  // marks one maximised (the _NET_WM_STATE property toolkits read) while
  // giving it the whole screen.
  void MoveResize(unsigned long window, int x, int y, int width, int height);
  void MarkMaximised(unsigned long window);

  // The picture of `window` (empty when it cannot be read).
  WindowPicture Picture(unsigned long window);

  // A window of the test's own (another program's, for the program under
  // test), mapped at x, y; 0 when it could not be made.
  unsigned long MakeForeignWindow(int x, int y, int width, int height);

 private:
  XWindowInfo Describe(unsigned long window);

  _XDisplay* display_ = nullptr;
};
