/*
 * Uses a private XCB connection to find the program's window under the pointer and to change its
 * cursor. ProgramXWindows asks GTK and GDK instead and yields the ids that Query takes as `ours`.
 * When connecting fails, connection_ stays null and the requests do nothing.
 */
#include "platform/x11_pointer.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint16_t kWatchGlyph = 150;  // XC_watch of the cursor font
constexpr int kMaxDepth = 8;

}  // namespace

CX11Pointer::CX11Pointer() {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (!connection || xcb_connection_has_error(connection)) {
    // xcb_connect returns an object even when it fails, and that still has to be released.
    if (connection) xcb_disconnect(connection);
    return;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // Steps to the screen that the display name selects; rem reaches 0 when there are too few
  // screens.
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  if (!screens.rem) {
    xcb_disconnect(connection);
    return;
  }
  // Set only after the checks above, so the early returns leave IsOpen() false.
  connection_ = connection;
  root_ = screens.data->root;

  const char* fontName = "cursor";
  const xcb_font_t font = xcb_generate_id(connection_);
  xcb_open_font(connection_, font, static_cast<uint16_t>(std::strlen(fontName)), fontName);
  hourglass_ = xcb_generate_id(connection_);
  // In the cursor font each shape is followed by its mask, hence 150 and 151; the colours are
  // black on white.
  const xcb_void_cookie_t made = xcb_create_glyph_cursor_checked(
      connection_, hourglass_, font, font, kWatchGlyph, kWatchGlyph + 1, 0, 0, 0, 0xFFFF, 0xFFFF,
      0xFFFF);
  if (xcb_generic_error_t* error = xcb_request_check(connection_, made)) {
    std::free(error);
    // The id names no cursor after an error; 0 makes ShowHourglass and the destructor skip it.
    hourglass_ = 0;
  }
  // The cursor does not need the font once it is made.
  xcb_close_font(connection_, font);
  xcb_flush(connection_);
}

CX11Pointer::~CX11Pointer() {
  if (!connection_) return;
  if (hourglass_) xcb_free_cursor(connection_, hourglass_);
  xcb_disconnect(connection_);
}

CX11Pointer::Under CX11Pointer::Query(const std::vector<uint32_t>& ours) {
  Under under;
  if (!connection_) return under;
  xcb_window_t window = root_;
  // Each round trip goes one window deeper; the limit bounds the requests of one call.
  for (int depth = 0; depth < kMaxDepth && window; ++depth) {
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, window), nullptr);
    // No reply comes if the window has vanished meanwhile; the result then names no window but
    // keeps the button state read at the root.
    if (!reply) break;
    if (depth == 0) {
      under.buttonHeld = (reply->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_3)) != 0;
    }
    // With the pointer on another screen, the reply's child means nothing.
    const xcb_window_t child = reply->same_screen ? reply->child : XCB_NONE;
    std::free(reply);
    if (child == XCB_NONE) break;
    if (std::find(ours.begin(), ours.end(), child) != ours.end()) {
      under.window = child;
      break;
    }
    window = child;
  }
  return under;
}

void CX11Pointer::SetCursor(uint32_t window, uint32_t cursor) {
  if (!connection_ || !window) return;
  const uint32_t value = cursor;
  const xcb_void_cookie_t done =
      xcb_change_window_attributes_checked(connection_, window, XCB_CW_CURSOR, &value);
  // Collecting the error here keeps it from landing in the connection's event queue, which is not
  // read here.
  if (xcb_generic_error_t* error = xcb_request_check(connection_, done)) std::free(error);
}

void CX11Pointer::ShowHourglass(uint32_t window) {
  if (hourglass_) SetCursor(window, hourglass_);
}

void CX11Pointer::Restore(uint32_t window) { SetCursor(window, XCB_CURSOR_NONE); }

std::vector<uint32_t> ProgramXWindows() {
  std::vector<uint32_t> windows;
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return windows;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next) {
    GtkWidget* widget = GTK_WIDGET(item->data);
    // An unmapped window cannot be under the pointer.
    if (!gtk_widget_get_mapped(widget)) continue;
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    if (gdkWindow && GDK_IS_X11_WINDOW(gdkWindow)) {
      windows.push_back(static_cast<uint32_t>(gdk_x11_window_get_xid(gdkWindow)));
    }
  }
  // Frees the list cells only; the widgets stay GTK's.
  g_list_free(toplevels);
#endif
  return windows;
}
