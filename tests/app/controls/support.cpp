/*
 * Gives the controls' tests their view of what is really on the screen. ClientPicture takes a
 * screenshot, loads the saved file again and cuts out one window's client area; DarkestIn and
 * PixelsUnlike then examine such a picture. Both clip the area to the picture first, so a
 * rectangle that reaches outside is allowed. WaitUntilMapped belongs before input or a screenshot,
 * as it polls the X server's own list of windows.
 */
#include "support.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdlib>

#include "gui_app.h"

wxImage ClientPicture(wxWindow* window, const std::string& name) {
  const std::string path = gui::Screenshot(window, name);
  if (path.empty()) return wxImage();
  return gui::OnUi([&]() -> wxImage {
    wxWindow* top = wxGetTopLevelParent(window);
    GdkWindow* shown = top ? gtk_widget_get_window(top->GetHandle()) : nullptr;
    if (!shown) return wxImage();
    int originX = 0, originY = 0;
    gdk_window_get_origin(shown, &originX, &originY);
    const wxPoint client = window->ClientToScreen(wxPoint(0, 0));
    // Both points are in screen coordinates, so their difference is the place within the
    // screenshot: a client area at (72, 72) in a window at (60, 60) starts at (12, 12).
    const wxRect area(client.x - originX, client.y - originY, window->GetClientSize().x,
                      window->GetClientSize().y);
    // wxImage keeps its handlers for the whole program and owns them, so the PNG handler is added
    // only when none is there.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage whole(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    if (!whole.IsOk()) return wxImage();
    // GetSubImage accepts only a rectangle inside the image, so a window partly outside the
    // screenshot is clipped.
    const wxRect inside = area.Intersect(wxRect(0, 0, whole.GetWidth(), whole.GetHeight()));
    return inside.IsEmpty() ? wxImage() : whole.GetSubImage(inside);
  });
}

bool WaitUntilMapped(wxWindow* window) {
  const unsigned long id = gui::XWindowOf(window);
  return id != 0 && WaitFor([id] {
           for (const XWindowInfo& shown : gui::X().WindowsOf(::getpid()))
             if (shown.id == id) return true;
           return false;
         });
}

int Luminance(unsigned char red, unsigned char green, unsigned char blue) {
  // The weights add up to 1000, so white gives exactly 255; pure red gives 255 * 299 / 1000 = 76.
  return (red * 299 + green * 587 + blue * 114) / 1000;
}

int Luminance(const wxColour& colour) {
  return Luminance(colour.Red(), colour.Green(), colour.Blue());
}

int DarkestIn(const wxImage& picture, const wxRect& area) {
  // One above the highest luminance: a result of 256 means that no pixel of the area lies in the
  // picture.
  int darkest = 256;
  const wxRect inside = area.Intersect(wxRect(0, 0, picture.GetWidth(), picture.GetHeight()));
  for (int y = inside.y; y < inside.y + inside.height; ++y)
    for (int x = inside.x; x < inside.x + inside.width; ++x)
      darkest = std::min(
          darkest, Luminance(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)));
  return darkest;
}

int PixelsUnlike(const wxImage& picture, const wxRect& area, const wxColour& background) {
  int unlike = 0;
  const wxRect inside = area.Intersect(wxRect(0, 0, picture.GetWidth(), picture.GetHeight()));
  for (int y = inside.y; y < inside.y + inside.height; ++y)
    for (int x = inside.x; x < inside.x + inside.width; ++x) {
      const int difference = std::abs(picture.GetRed(x, y) - background.Red()) +
                             std::abs(picture.GetGreen(x, y) - background.Green()) +
                             std::abs(picture.GetBlue(x, y) - background.Blue());
      // The three channel differences are added up: 8 in each makes 24 and still counts as
      // background, while 9, 8 and 8 make 25 and count.
      if (difference > 24) ++unlike;
    }
  return unlike;
}
