/*
 * Changes wx controls on the user-interface thread, then hands the control its command event
 * directly, because setting a value from code sends none. The check-list cell goes another way:
 * its place is worked out on that thread, and a real pointer click follows from the calling
 * thread.
 */
#include "control_input.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>

#include <string>

#include "controls/owner_draw_item.h"
#include "controls/owner_draw_list.h"
#include "gui_app.h"

namespace gui {

bool Choose(wxWindow* window, std::string_view text) {
  const std::string wanted(text);
  return OnUi([window, &wanted] {
    auto* choice = dynamic_cast<wxChoice*>(window);
    EXPECT_NE(choice, nullptr) << "no choice for " << wanted;
    if (!choice) return false;
    const int index = choice->FindString(wxString::FromUTF8(wanted), true);
    EXPECT_NE(index, wxNOT_FOUND) << "no entry " << wanted;
    if (index == wxNOT_FOUND) return false;
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(index);
    event.SetString(choice->GetString(index));
    choice->ProcessWindowEvent(event);
    return true;
  });
}

void Tick(wxWindow* window, bool on) {
  OnUi([window, on] {
    auto* box = dynamic_cast<wxCheckBox*>(window);
    if (!box) return 0;
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(on);
    box->ProcessWindowEvent(event);
    return 0;
  });
}

void ClickCheckCell(CODCheckBoxListBox* list, int index) {
  const wxPoint point = OnUi([&] {
    wxRect row;
    list->GetItemRect(index, row);
    const int cell = list->GetCheckItem(index)->CellWidth();
    // With row.x 0 and a cell 16 wide, the click lands at x 10: an inset of 2, then half the cell.
    return list->ClientToScreen(wxPoint(row.x + 2 + cell / 2, row.y + row.height / 2));
  });
  ClickAt(point);
  // True at once, yet evaluating it takes a round trip through the event queue.
  UiWaitFor([] { return true; });  // the loop takes the click
}

}  // namespace gui
