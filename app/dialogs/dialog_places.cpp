/*
 * Stores window corners as number pairs in the settings and fits them to the displays present when
 * they are restored. RestoreWindowPlace uses the window's current size for this, so the size
 * should be settled first.
 */
#include "dialogs/dialog_places.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <vector>

#include "core/settings.h"

wxPoint KeepOnDisplay(const wxPoint& stored, const wxSize& size) {
  const int count = static_cast<int>(wxDisplay::GetCount());
  if (count <= 0) return stored;
  // The display that holds the window's centre, else the nearest one.
  const wxPoint centre(stored.x + size.x / 2, stored.y + size.y / 2);
  int index = wxDisplay::GetFromPoint(centre);
  if (index == wxNOT_FOUND) {
    long best = -1;
    for (int i = 0; i < count; ++i) {
      const wxRect area = wxDisplay(static_cast<unsigned>(i)).GetGeometry();
      // Zero on an axis where the centre lies within the display's span. With a display from 0 to
      // 1919, a centre at 2000 gives 81. Squared distances are enough to compare.
      const long dx = std::max({0, area.GetLeft() - centre.x, centre.x - area.GetRight()});
      const long dy = std::max({0, area.GetTop() - centre.y, centre.y - area.GetBottom()});
      const long distance = dx * dx + dy * dy;
      if (best < 0 || distance < best) {
        best = distance;
        index = i;
      }
    }
  }
  wxRect area = wxDisplay(static_cast<unsigned>(index)).GetClientArea();
  if (area.IsEmpty()) area = wxDisplay(static_cast<unsigned>(index)).GetGeometry();
  wxPoint place = stored;
  place.x = std::min(place.x, area.GetRight() + 1 - size.x);
  place.y = std::min(place.y, area.GetBottom() + 1 - size.y);
  // Left and top are applied last, so they win for a window larger than the area: 2000 wide on
  // 1920 turns a stored 100 into -80, then 0.
  place.x = std::max(place.x, area.GetLeft());
  place.y = std::max(place.y, area.GetTop());
  return place;
}

bool RestoreWindowPlace(wxTopLevelWindow* window, int option) {
  if (!window) return false;
  const std::vector<int32_t> stored = GetOption(option, kOptPair).list;
  if (stored.size() != 2 || stored[0] == -1 || stored[1] == -1) return false;
  window->Move(KeepOnDisplay(wxPoint(stored[0], stored[1]), window->GetSize()));
  return true;
}

void SaveWindowPlace(wxTopLevelWindow* window, int option) {
  if (!window) return;
  const wxPoint place = window->GetPosition();
  SetOption(option, kOptPair, std::vector<int32_t>{place.x, place.y});
}

void DisableKeepingFocus(wxWindow* control, wxWindow* next) {
  if (!control) return;
  // Asked before Disable, which can itself move the focus.
  const bool hadFocus = wxWindow::FindFocus() == control;
  control->Disable();
  if (hadFocus && next && next->IsEnabled()) next->SetFocus();
}
