// A dialog switched between its full and compact sizes by its expander
// button: where the compact dialog ends (the marker's corner plus the
// margin, never past the full size), that the controls keep their places,
// and the button's text.
#include "controls/dialog_expander.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "frame/main_frame.h"
#include "gui_app.h"
#include "support.h"

namespace {

using namespace gui;

constexpr int kToggleId = 1200;
constexpr int kMarkerInside = 1201;  // the end of the upper part
constexpr int kMarkerRight = 1202;   // reaches to 4 pixels from the right edge
constexpr int kMarkerCorner = 1203;  // the dialog's last control, at its corner
constexpr int kHiddenEdit = 1204;    // in the part that the compact size leaves out

// A dialog in the form of Create Map: the fields and the buttons on top,
// the options below them.
class ExpanderDialog : public wxDialog {
 public:
  // The order of the steps matters: the sizer first places the controls and fits the dialog, then
  // the expander is attached, so the marker's corner and the full size are settled before a toggle
  // can use them. The toggle button is bound to the expander only through its id.
  ExpanderDialog(const wxString& toggleText, int markerId, bool compactAtOpening)
      : wxDialog(TheMainFrame(), wxID_ANY, "Create Map", wxPoint(30, 30), wxDefaultSize) {
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* fields = new wxBoxSizer(wxVERTICAL);
    fields->Add(new wxStaticText(this, wxID_ANY, "&Domain:"));
    fields->Add(new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(180, -1)), 0, wxTOP,
                4);
    fields->Add(new wxStaticText(this, wxID_ANY, "&Home page:"), 0, wxTOP, 4);
    fields->Add(new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(180, -1)), 0, wxTOP,
                4);
    top->Add(fields, 0, wxALL, 10);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"));
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxTOP, 4);
    buttons->Add(new wxButton(this, kToggleId, toggleText), 0, wxTOP, 4);
    // The marker: a dot under the buttons, at the end of the upper part.
    buttons->Add(new wxStaticText(this, kMarkerInside, "", wxDefaultPosition, wxSize(1, 1)), 0,
                 wxALIGN_RIGHT);
    top->Add(buttons, 0, wxALL, 10);

    auto* whole = new wxBoxSizer(wxVERTICAL);
    whole->Add(top);
    whole->Add(new wxStaticText(this, kMarkerRight, "Options"), 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    // With its 10-pixel borders this row asks for 440 pixels. That keeps the dialog wider than the
    // upper part, which the case of the inside marker needs: its corner plus the margin must stay
    // short of the full width.
    whole->Add(new wxTextCtrl(this, kHiddenEdit, "", wxDefaultPosition, wxSize(420, -1)), 0, wxALL,
               10);
    auto* last = new wxBoxSizer(wxHORIZONTAL);
    // The spacer takes the spare width and pushes the text against the right edge. As the row
    // comes last and has no border, the marker's corner is the corner of the client area.
    last->AddStretchSpacer();
    last->Add(new wxStaticText(this, kMarkerCorner, "end"));
    whole->Add(last, 0, wxEXPAND);
    SetSizerAndFit(whole);

    expander_.Init(this, kToggleId, markerId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { expander_.Toggle(); }, kToggleId);
    if (compactAtOpening)
      Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        // Runs after the constructor, when the dialog is about to open, so a caller can still read
        // the full size between construction and ShowModal. Skip lets wx's own handling of the
        // event run as well.
        expander_.Toggle();
        event.Skip();
      });
  }

  CDialogExpander& Expander() { return expander_; }
  wxString ToggleText() { return FindWindow(kToggleId)->GetLabel(); }
  // The marker's bottom-right corner in the client area.
  wxSize Corner(int markerId) {
    const wxWindow* marker = FindWindow(markerId);
    // A child's position counts from the parent's client area, so position plus size gives the
    // corner just past the marker: a marker at (300, 90) of size 1 by 1 gives (301, 91).
    const wxPoint corner = marker->GetPosition() + marker->GetSize();
    return wxSize(corner.x, corner.y);
  }

 private:
  CDialogExpander expander_;
};

// The size of the dialog's window on the X server.
wxSize ShownSize(ExpanderDialog* dialog) {
  const unsigned long id = XWindowOf(dialog);
  for (const XWindowInfo& window : X().WindowsOf(::getpid()))
    if (window.id == id) return wxSize(window.width, window.height);
  // A window that is not on the X server gives 0 by 0. This equals no expected size, so a waiting
  // caller goes on polling.
  return wxSize();
}

TEST(DialogExpander, TheCompactSizeEndsPastTheMarkerButNeverBeyondTheFullSize) {
  struct Case {
    const char* name;
    int markerId;
    // The directions in which corner plus margin would pass the full size, so that the full size
    // is expected instead.
    bool cappedX, cappedY;
  } cases[] = {
      {"marker-inside", kMarkerInside, false, false},
      {"marker-near-the-right-edge", kMarkerRight, true, false},
      {"marker-at-the-corner", kMarkerCorner, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpanderDialog* dialog = OnUi([&] {
      auto* made = new ExpanderDialog("<< &Options", c.markerId, false);
      made->Show();
      return made;
    });
    ASSERT_TRUE(UiWaitFor([&] { return dialog->IsShownOnScreen(); }));
    ASSERT_TRUE(WaitUntilMapped(dialog));
    const wxSize full = OnUi([&] { return dialog->GetSize(); });
    // Marker corners are measured in the client area and ShownSize measures the window. The sums
    // below compare the two directly, which holds only while both sizes are equal.
    ASSERT_EQ(OnUi([&] { return dialog->GetClientSize(); }), full)
        << "without a window manager the window has no frame of its own";
    const wxSize corner = OnUi([&] { return dialog->Corner(c.markerId); });
    // The margin is 12 device-independent pixels; converting it through the dialog keeps the
    // expected sizes right on a scaled display.
    const int margin = OnUi([&] { return dialog->FromDIP(12); });
    const wxPoint hiddenAt = OnUi([&] { return dialog->FindWindow(kHiddenEdit)->GetPosition(); });
    Screenshot(dialog, std::string(c.name) + "-full");

    Click(OnUi([&] { return dialog->FindWindow(kToggleId); }));
    ASSERT_TRUE(UiWaitFor([&] { return !dialog->Expander().IsExpanded(); }));
    // For the marker near the right edge of a 440-pixel dialog, the corner is at 436 and 436 + 12
    // = 448, so the expected width is 440. Its height is not capped, as the edit field and the
    // last row lie below it.
    const wxSize compact(c.cappedX ? full.x : corner.x + margin,
                         c.cappedY ? full.y : corner.y + margin);
    // Guards the table itself: a direction marked as not capped whose sum passes the full size
    // would make the expectation wrong, so the test stops here.
    ASSERT_LE(compact.x, full.x);
    ASSERT_LE(compact.y, full.y);
    EXPECT_EQ(OnUi([&] { return dialog->Expander().CompactSize(); }), compact);
    // CompactSize is the expander's own figure; this is the size that the X server reports. It may
    // follow the toggle with a delay, hence the wait.
    EXPECT_TRUE(WaitFor([&] { return ShownSize(dialog) == compact; }))
        << ShownSize(dialog).x << "x" << ShownSize(dialog).y;
    // Nothing is squeezed: the controls keep the full layout's places.
    EXPECT_EQ(OnUi([&] { return dialog->FindWindow(kHiddenEdit)->GetPosition(); }), hiddenAt);
    EXPECT_EQ(OnUi([&] { return dialog->Corner(c.markerId); }), corner);
    EXPECT_EQ(OnUi([&] { return dialog->ToggleText(); }), "&Options >>");
    Screenshot(dialog, std::string(c.name) + "-compact");

    Click(OnUi([&] { return dialog->FindWindow(kToggleId); }));
    ASSERT_TRUE(UiWaitFor([&] { return dialog->Expander().IsExpanded(); }));
    // Expanding must bring back exactly the size measured before the first toggle, not one newly
    // fitted to the controls.
    EXPECT_TRUE(WaitFor([&] { return ShownSize(dialog) == full; }));
    EXPECT_EQ(OnUi([&] { return dialog->ToggleText(); }), "<< &Options");
    OnUi([&] {
      dialog->Destroy();
      return 0;
    });
  }
}

TEST(DialogExpander, TakesOffAMarkOnlyWhereItStands) {
  struct Case {
    const char* text;
    // Each dialog starts expanded, so the first toggle makes it compact and the second expands it.
    // Compact texts end in " >>" and full ones begin with "<< ". "A >> B" keeps its inner mark: "A
    // >> B >>", then "<< A >> B". "<<&More" has no space after the arrows, so they count as text
    // and stay through both toggles.
    std::vector<const char*> after;  // the text after each toggle
  } cases[] = {
      {"<< &Options", {"&Options >>", "<< &Options", "&Options >>"}},
      {"&Options >>", {"&Options >>", "<< &Options"}},
      {"Options", {"Options >>", "<< Options"}},
      {"A >> B", {"A >> B >>", "<< A >> B"}},
      {"<<&More", {"<<&More >>", "<< <<&More"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ExpanderDialog* dialog = OnUi([&] {
      auto* made = new ExpanderDialog(c.text, kMarkerInside, false);
      made->Show();
      return made;
    });
    for (const char* expected : c.after) {
      OnUi([&] {
        // Toggled directly and not with the mouse, as only the text matters here; no wait for the
        // window's size is needed.
        dialog->Expander().Toggle();
        return 0;
      });
      EXPECT_EQ(OnUi([&] { return dialog->ToggleText(); }), expected);
    }
    OnUi([&] {
      dialog->Destroy();
      return 0;
    });
  }
}

TEST(DialogExpander, ADialogThatTogglesWhileItOpensOpensCompact) {
  ExpanderDialog* dialog =
      OnUi([] { return new ExpanderDialog("<< &Options", kMarkerInside, true); });
  // Taken before the dialog opens: the toggle waits for the opening event, so these are still the
  // sizes of the full layout.
  const wxSize full = OnUi([&] { return dialog->GetSize(); });
  const wxSize corner = OnUi([&] { return dialog->Corner(kMarkerInside); });
  const int margin = OnUi([&] { return dialog->FromDIP(12); });
  int result = 0;
  // ShowModal returns only when the dialog closes. It is posted so that the test can go on and
  // work the open dialog.
  Post([&] { result = dialog->ShowModal(); });
  ASSERT_TRUE(UiWaitFor([&] { return dialog->IsModal() && dialog->IsShownOnScreen(); }));
  ASSERT_TRUE(WaitUntilMapped(dialog));
  const wxSize compact(corner.x + margin, corner.y + margin);
  EXPECT_TRUE(WaitFor([&] { return ShownSize(dialog) == compact; }))
      << ShownSize(dialog).x << "x" << ShownSize(dialog).y;
  EXPECT_EQ(OnUi([&] { return dialog->ToggleText(); }), "&Options >>");
  Screenshot(dialog, "opened");

  // The user shows the options, then hides them again.
  Click(OnUi([&] { return dialog->FindWindow(kToggleId); }));
  EXPECT_TRUE(WaitFor([&] { return ShownSize(dialog) == full; }));
  EXPECT_EQ(OnUi([&] { return dialog->ToggleText(); }), "<< &Options");
  Screenshot(dialog, "expanded");
  Click(OnUi([&] { return dialog->FindWindow(kToggleId); }));
  EXPECT_TRUE(WaitFor([&] { return ShownSize(dialog) == compact; }));
  EXPECT_EQ(OnUi([&] { return dialog->ToggleText(); }), "&Options >>");

  // Escape acts as the Cancel button in a wxDialog, so the modal loop ends with wxID_CANCEL.
  PressKey(WXK_ESCAPE);
  ASSERT_TRUE(UiWaitFor([&] { return !dialog->IsModal(); }));
  EXPECT_EQ(result, wxID_CANCEL);
  // The end of a modal loop only hides the dialog; the window has to be destroyed separately.
  OnUi([&] {
    dialog->Destroy();
    return 0;
  });
}

}  // namespace
