/*
 * Looks at and acts on an X server through a connection of its own. The constructor opens the
 * connection and registers it in a process-wide set, by which the error handler tells its failed
 * requests from those of other connections. Methods that read turn a failed request into an empty
 * or shorter result, and WindowsOf filters by process id what TopLevels finds. Methods that act
 * send XTest input or window requests and then flush or sync, since Xlib would otherwise keep them
 * in its buffer. When the connection did not open, no request is made.
 */
#include "x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <mutex>
#include <set>

namespace {

std::string TextProperty(Display* display, Window window, Atom property, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  // The length counts 32-bit units, so at most 16384 bytes are read and a longer text is cut
  // there.
  if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actual, &format,
                         &count, &after, &data) == Success &&
      data) {
    if (actual == type && format == 8) text.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return text;
}

// Gives -1 when the property is missing or is not exactly one 32-bit cardinal.
long CardinalProperty(Display* display, Window window, Atom property) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long value = -1;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &actual, &format,
                         &count, &after, &data) == Success &&
      data) {
    // Xlib hands over format 32 items as longs, even where a long has 64 bits, hence the cast to
    // long.
    if (actual == XA_CARDINAL && format == 32 && count == 1)
      value = *reinterpret_cast<long*>(data);
    XFree(data);
  }
  return value;
}

// Windows vanish between two requests; that is no error for a test. The
// handler is the process's one: errors of other connections (the
// program's own, in-process) go on to the handler that was there before.
std::mutex clientsMutex;
std::set<Display*> clients;
XErrorHandler previousHandler = nullptr;

int IgnoreOurErrors(Display* display, XErrorEvent* error) {
  {
    // The inner scope frees the mutex before the previous handler runs, which may not return:
    // Xlib's default one ends the process.
    std::lock_guard<std::mutex> guard(clientsMutex);
    if (clients.count(display)) return 0;
  }
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

XClient::XClient(const std::string& display) {
  display_ = XOpenDisplay(display.c_str());
  if (!display_) return;
  std::lock_guard<std::mutex> guard(clientsMutex);
  clients.insert(display_);
  static std::once_flag installed;
  // Installed once only: a second call would store IgnoreOurErrors as its own previous handler,
  // and an error of an unregistered connection would then recurse without end.
  std::call_once(installed, [] { previousHandler = XSetErrorHandler(IgnoreOurErrors); });
}

XClient::~XClient() {
  if (!display_) return;
  XCloseDisplay(display_);
  std::lock_guard<std::mutex> guard(clientsMutex);
  clients.erase(display_);
}

XWindowInfo XClient::Describe(unsigned long window) {
  XWindowInfo info;
  info.id = window;
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  info.title = TextProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), utf8);
  if (info.title.empty()) info.title = TextProperty(display_, window, XA_WM_NAME, XA_STRING);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, window, &attributes)) {
    Window child = 0;
    // Translating the window's own origin to the root gives its place on the screen; the x and y
    // in the attributes are relative to its parent.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &info.x, &info.y,
                          &child);
    info.width = attributes.width;
    info.height = attributes.height;
  }
  return info;
}

std::vector<XWindowInfo> XClient::TopLevels() {
  std::vector<XWindowInfo> found;
  if (!display_) return found;
  XSync(display_, False);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
    return found;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    // A window may vanish after the tree was read; it is then left out and the others are still
    // listed.
    if (!XGetWindowAttributes(display_, children[i], &attributes)) continue;
    if (attributes.map_state != IsViewable || attributes.c_class != InputOutput) continue;
    found.push_back(Describe(children[i]));
  }
  if (children) XFree(children);
  return found;
}

std::vector<XWindowInfo> XClient::WindowsOf(pid_t pid) {
  std::vector<XWindowInfo> found;
  if (!display_) return found;
  const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
  for (const XWindowInfo& window : TopLevels()) {
    if (CardinalProperty(display_, window.id, pidAtom) == pid) found.push_back(window);
  }
  return found;
}

void XClient::Close(unsigned long window) {
  if (!display_) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server passes the event to the client that created the window.
  // Nothing here waits for that client to act, so the window may still be open on return.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

CursorPicture XClient::Cursor() {
  CursorPicture picture;
  if (!display_) return picture;
  if (XFixesCursorImage* image = XFixesGetCursorImage(display_)) {
    picture.serial = image->cursor_serial;
    picture.width = image->width;
    picture.height = image->height;
    const std::size_t count = std::size_t(image->width) * image->height;
    picture.pixels.reserve(count);
    // XFixes keeps each 32-bit pixel in an unsigned long, so the pixels are narrowed one by one
    // and cannot be copied as a block.
    for (std::size_t i = 0; i < count; ++i)
      picture.pixels.push_back(static_cast<uint32_t>(image->pixels[i]));
    XFree(image);
  }
  return picture;
}

void XClient::MovePointer(int x, int y) {
  if (!display_) return;
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XSync(display_, False);
}

void XClient::LeftButton(bool down) {
  if (!display_) return;
  XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
  XSync(display_, False);
}

void XClient::Button(unsigned number, bool down) {
  if (!display_) return;
  XTestFakeButtonEvent(display_, number, down ? True : False, CurrentTime);
  XSync(display_, False);
}

void XClient::RightButton(bool down) {
  if (!display_) return;
  XTestFakeButtonEvent(display_, 3, down ? True : False, CurrentTime);
  XSync(display_, False);
}

void XClient::TapKey(const char* name) {
  if (!display_) return;
  const KeySym symbol = XStringToKeysym(name);
  // Both cases of a letter share a keycode and no Shift is pressed, so "X" types the same as "x".
  // An unknown name, or a key the keyboard lacks, sends nothing.
  const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display_, symbol);
  if (code == 0) return;
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  XSync(display_, False);
}

void XClient::MoveResize(unsigned long window, int x, int y, int width, int height) {
  if (!display_) return;
  XMoveResizeWindow(display_, window, x, y, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XSync(display_, False);
}

void XClient::MarkMaximised(unsigned long window) {
  if (!display_) return;
  const Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
  const Atom values[] = {XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                         XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
  // The whole property is replaced, so any other state the window had is dropped. Format 32 data
  // is passed as longs, which is the size of an Atom.
  XChangeProperty(display_, window, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values), 2);
  const int screen = DefaultScreen(display_);
  XMoveResizeWindow(display_, window, 0, 0, static_cast<unsigned>(DisplayWidth(display_, screen)),
                    static_cast<unsigned>(DisplayHeight(display_, screen)));
  XSync(display_, False);
}

bool WindowPicture::IsOneColour() const {
  // front() is reached only when there is a pixel, so an empty picture needs no test of its own.
  for (uint32_t pixel : pixels)
    if (pixel != pixels.front()) return false;
  return true;
}

WindowPicture XClient::Picture(unsigned long window) {
  WindowPicture picture;
  if (!display_) return picture;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
    return picture;
  // The server refuses this read when part of the window lies off the screen; the error is
  // swallowed by the handler and the null image becomes an empty picture.
  XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return picture;
  picture.width = attributes.width;
  picture.height = attributes.height;
  picture.pixels.reserve(std::size_t(picture.width) * picture.height);
  // XGetPixel copes with the image's byte order and row padding. The mask drops the bits above the
  // 24 of colour, so that equal colours compare equal.
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      picture.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
  XDestroyImage(image);
  return picture;
}

unsigned long XClient::MakeForeignWindow(int x, int y, int width, int height) {
  if (!display_) return 0;
  const int screen = DefaultScreen(display_);
  Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y,
                                      static_cast<unsigned>(width), static_cast<unsigned>(height),
                                      0, BlackPixel(display_, screen), WhitePixel(display_, screen));
  XSetWindowAttributes attributes{};
  // Set before mapping, so that a window manager neither places nor frames the window. The window
  // belongs to this connection and goes when the client is destroyed.
  attributes.override_redirect = True;
  XChangeWindowAttributes(display_, window, CWOverrideRedirect, &attributes);
  XMapRaised(display_, window);
  XSync(display_, False);
  return window;
}
