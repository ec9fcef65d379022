// The About box of the edition: its title, version texts and notice, and
// the credits list behind the icon (a click opens it; each tick raises it
// by one pixel; it wraps after its last line; a second click puts it back;
// opened again, it starts at its first line).
#include <gtest/gtest.h>
#include <wx/stattext.h>

#include "core/edition.h"
#include "core/fenwold_app.h"
#include "edition_fixture.h"
#include "frame/about_dlg.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "res/commands.h"
#include "res/strings.h"
#include "version_info.h"

namespace {

using namespace gui;
using namespace edition_test;

// True once `window` shows on the screen (its part of the dialog's
// picture is not of one colour: nothing covers it any more).
bool ShowsOnScreen(CAboutDlg* dialog, wxWindow* window) {
  const wxRect rect = OnUi([&] { return window->GetRect(); });
  const WindowPicture picture = PictureOf(dialog);
  if (picture.width < rect.GetRight() || picture.height < rect.GetBottom()) return false;
  const uint32_t first = picture.At(rect.x, rect.y);
  for (int y = rect.y; y <= rect.GetBottom(); ++y)
    for (int x = rect.x; x <= rect.GetRight(); ++x)
      if (picture.At(x, y) != first) return true;
  return false;
}

CAboutDlg* OpenAbout() {
  OnUi([] {
    CCreditsWnd::SetManualTicksForTesting(true);
    return 0;
  });
  Post([] {
    wxCommandEvent event(wxEVT_MENU, WxIdOf(cmd::kAbout));
    event.SetEventObject(TheMainFrame());
    TheMainFrame()->ProcessWindowEvent(event);  // runs the box modally
  });
  CAboutDlg* dialog = nullptr;
  EXPECT_TRUE(UiWaitFor([&] {
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* about = dynamic_cast<CAboutDlg*>(window); about && about->IsShownOnScreen())
        dialog = about;
    return dialog != nullptr && CCreditsWnd::Active() != nullptr;
  })) << "the About box did not open";
  // Shown to the toolkit is not yet on the screen: a click sent before the
  // X server shows the box would land on the window below it.
  if (dialog) {
    CCreditsWnd* credits = OnUi([] { return CCreditsWnd::Active(); });
    EXPECT_TRUE(WaitFor([&] { return ShowsOnScreen(dialog, credits); })) << "the icon does not show";
  }
  return dialog;
}

void CloseAbout(CAboutDlg* dialog) {
  wxWindow* ok = OnUi([&] { return dialog->FindWindow(wxID_OK); });
  EXPECT_TRUE(WaitFor([&] { return ShowsOnScreen(dialog, ok); })) << "OK does not show";
  Click(ok);
  EXPECT_TRUE(UiWaitFor([] {
    for (wxWindow* window : wxTopLevelWindows)
      if (dynamic_cast<CAboutDlg*>(window)) return false;
    return true;
  })) << "OK did not close the About box";
}

wxString TextOf(CAboutDlg* dialog, int id) {
  return OnUi([&] { return static_cast<wxStaticText*>(dialog->FindWindow(id))->GetLabel(); });
}

// The topmost row of the credits window with a pixel of text in it (not
// the face colour); -1 for none.
int InkTop(CAboutDlg* dialog) {
  CCreditsWnd* credits = OnUi([] { return CCreditsWnd::Active(); });
  const wxRect area = OnUi([&] {
    credits->Update();
    return wxRect(credits->GetPosition(), credits->GetSize());
  });
  const WindowPicture picture = PictureOf(dialog);
  const wxPoint origin = OnUi([&] { return dialog->GetClientAreaOrigin(); });
  // The face colour is the colour of the window's top-left pixel before
  // any line has reached it.
  const uint32_t background = picture.At(origin.x + area.x, origin.y + area.y);
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x)
      if (picture.At(origin.x + area.x + x, origin.y + area.y + y) != background) return y;
  return -1;
}

// The picture of the bottom `rows` rows of the credits window.
std::vector<uint32_t> BottomRows(CAboutDlg* dialog, int rows) {
  CCreditsWnd* credits = OnUi([] { return CCreditsWnd::Active(); });
  const wxRect area = OnUi([&] {
    credits->Update();
    return wxRect(credits->GetPosition(), credits->GetSize());
  });
  const WindowPicture picture = PictureOf(dialog);
  const wxPoint origin = OnUi([&] { return dialog->GetClientAreaOrigin(); });
  std::vector<uint32_t> band;
  for (int y = area.height - rows; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x)
      band.push_back(picture.At(origin.x + area.x + x, origin.y + area.y + y));
  return band;
}

void Ticks(int count) {
  OnUi([&] {
    for (int i = 0; i < count; ++i) CCreditsWnd::Active()->Tick();
    return 0;
  });
}

TEST(About, ShowsTheVersionTextsAndTheNotice) {
  CAboutDlg* dialog = OpenAbout();
  ASSERT_NE(dialog, nullptr);
  const wxString title = wxString::FromUTF8(Title());
  EXPECT_EQ(OnUi([&] { return dialog->GetTitle(); }), "About " + title);
  EXPECT_EQ(TextOf(dialog, about::kProductAndVersion),
            title + " " + wxString::FromUTF8(ORVALE_PRODUCT_VERSION));
  EXPECT_EQ(TextOf(dialog, about::kLegalAndCompany),
            wxString::FromUTF8(ORVALE_LEGAL_COPYRIGHT) + " " +
                wxString::FromUTF8(ORVALE_COMPANY_NAME));
  EXPECT_EQ(TextOf(dialog, about::kSpecialBuild), wxString::FromUTF8(ORVALE_SPECIAL_BUILD));
  const wxString notice = wxString::FromUTF8(LoadString(ids::kNoticeFirst)) + " " +
                          wxString::FromUTF8(LoadString(ids::kNoticeSecond));
  OnUi([&] {
    auto* control = static_cast<wxStaticText*>(dialog->FindWindow(about::kNotice));
    wxString shown = control->GetLabel();
    shown.Replace("\n", " ");
    EXPECT_EQ(shown, notice);
    // Asked for at 12 pixels; the font engine may round the face it finds
    // for "Arial" (DejaVu Sans, Nimbus Sans, ...) by a pixel either way.
    EXPECT_NEAR(control->GetFont().GetPixelSize().GetHeight(), 12, 1);
    // The whole notice fits in its control.
    const wxSize needed = control->GetBestSize();
    EXPECT_LE(needed.y, control->GetSize().y) << "the notice is cut";
    // The version texts fit too.
    for (int id : {about::kProductAndVersion, about::kLegalAndCompany}) {
      wxWindow* text = dialog->FindWindow(id);
      EXPECT_LE(text->GetTextExtent(static_cast<wxStaticText*>(text)->GetLabel()).x,
                text->GetSize().x)
          << id;
    }
    // The credits window lies exactly over the icon.
    CCreditsWnd* credits = CCreditsWnd::Active();
    EXPECT_EQ(credits->GetRect(), dialog->FindWindow(about::kIcon)->GetRect());
    EXPECT_FALSE(credits->Expanded());
    return 0;
  });
  Shot(dialog, "about");
  CloseAbout(dialog);
}

TEST(About, TheCreditsRiseOnePixelPerTickWrapAndCloseAgain) {
  CAboutDlg* dialog = OpenAbout();
  ASSERT_NE(dialog, nullptr);
  CCreditsWnd* credits = OnUi([] { return CCreditsWnd::Active(); });
  Click(credits);
  ASSERT_TRUE(UiWaitFor([&] { return credits->Expanded(); })) << "a click did not open the list";
  EXPECT_EQ(OnUi([&] { return credits->GetRect(); }),
            OnUi([&] { return wxRect(wxPoint(0, 0), dialog->GetClientSize()); }));
  EXPECT_EQ(OnUi([&] { return credits->LineIndex(); }), 0);
  EXPECT_TRUE(WaitFor([&] { return InkTop(dialog) == -1; }))
      << "the list does not cover the dialog, or shows something before the first tick";

  const int height = OnUi([&] { return credits->GetSize().y; });
  const int lineHeight = OnUi([&] { return credits->LineHeight(); });
  ASSERT_GT(lineHeight, 5);
  const int firstTicks = lineHeight / 2;
  Ticks(firstTicks);
  int top = -1;
  ASSERT_TRUE(WaitFor([&] { return (top = InkTop(dialog)) > 0; }))
      << "the first line does not show";
  EXPECT_GT(top, height - lineHeight);
  for (int more = 1; more <= 4; ++more) {
    Ticks(1);
    int now = -1;
    EXPECT_TRUE(WaitFor([&] { return (now = InkTop(dialog)) == top - more; }))
        << "after " << more << " more ticks the line's top is at " << now << ", not "
        << top - more;
  }
  Shot(dialog, "credits-first-line");

  // A line height and a pixel per line: after the last line, the first
  // comes again, looking as it did.
  const int lineCount = OnUi([&] { return credits->LineCount(); });
  ASSERT_GT(lineCount, 2);
  const int ticksPerLine = lineHeight + 1;
  const int ticksNow = firstTicks + 4;  // still within the first line
  ASSERT_LE(ticksNow, lineHeight);
  const std::vector<uint32_t> firstRound = BottomRows(dialog, ticksNow);
  Ticks(ticksPerLine * (lineCount - 1));
  EXPECT_EQ(OnUi([&] { return credits->LineIndex(); }), lineCount - 1);
  Shot(dialog, "credits-last-line");
  Ticks(ticksPerLine);
  EXPECT_EQ(OnUi([&] { return credits->LineIndex(); }), 0);
  EXPECT_TRUE(WaitFor([&] { return BottomRows(dialog, ticksNow) == firstRound; }))
      << "the first line does not come again";

  // A second click puts it back over the icon.
  Click(credits);
  ASSERT_TRUE(UiWaitFor([&] { return !credits->Expanded(); }));
  EXPECT_EQ(OnUi([&] { return credits->GetRect(); }),
            OnUi([&] { return dialog->FindWindow(about::kIcon)->GetRect(); }));
  Shot(dialog, "credits-closed");
  CloseAbout(dialog);

  // Opened again, the list starts at its first line.
  dialog = OpenAbout();
  ASSERT_NE(dialog, nullptr);
  credits = OnUi([] { return CCreditsWnd::Active(); });
  Click(credits);
  ASSERT_TRUE(UiWaitFor([&] { return credits->Expanded(); }));
  EXPECT_EQ(OnUi([&] { return credits->LineIndex(); }), 0);
  EXPECT_EQ(OnUi([&] { return credits->Scroll(); }), 0);
  // The open list covers OK (the first opening ended by its button).
  OnUi([&] {
    dialog->EndModal(wxID_OK);
    return 0;
  });
  EXPECT_TRUE(UiWaitFor([] {
    for (wxWindow* window : wxTopLevelWindows)
      if (dynamic_cast<CAboutDlg*>(window)) return false;
    return true;
  })) << "the About box did not close";
}

}  // namespace
