#pragma once
// The X11 side of the wait-cursor watchdog. The watchdog thread talks to
// the X server over a connection of its own (XCB, whose errors come back
// to the caller, so a window that vanishes between two requests harms
// nothing): it asks which window is under the pointer and whether a button
// is held, and sets the hourglass on a window of the program or takes it
// off again (the window then shows the cursor that its program defines for
// it, or its parent's when none).
//
// The user-interface thread publishes which top-level X windows are the
// program's (ProgramXWindows); the watchdog never touches another window.
#include <cstdint>
#include <vector>

struct xcb_connection_t;

class CX11Pointer {
 public:
  // Connects to $DISPLAY; IsOpen() is false when that fails (no X server,
  // another platform): the watchdog is then inert.
  CX11Pointer();
  ~CX11Pointer();
  CX11Pointer(const CX11Pointer&) = delete;
  CX11Pointer& operator=(const CX11Pointer&) = delete;

  bool IsOpen() const { return connection_ != nullptr; }

  struct Under {
    uint32_t window = 0;      // the first of `ours` on the way down from the root; 0 none
    bool buttonHeld = false;  // the left or right button is down
  };
  // Where the pointer is: follows the windows under the pointer from the
  // root down (a window manager's frame may lie between) until one of
  // `ours` is found.
  Under Query(const std::vector<uint32_t>& ours);
  // Sets the hourglass on `window`; Restore takes it off again.
  void ShowHourglass(uint32_t window);
  void Restore(uint32_t window);

 private:
  void SetCursor(uint32_t window, uint32_t cursor);

  xcb_connection_t* connection_ = nullptr;
  uint32_t root_ = 0;
  uint32_t hourglass_ = 0;
};

// The X windows of the program's top-level windows (on the user-interface
// thread); empty when the display is not an X11 one.
std::vector<uint32_t> ProgramXWindows();
