/*
 * Builds the About box from fixed places in dialog units and runs the credits window that lies
 * over its icon. A click reaches Toggle, which switches that window between the icon's rectangle
 * and the dialog's whole client area. While it is expanded, Tick moves the scroll state on and
 * asks for a repaint, and OnPaint works out the visible lines from that state. Toggle must have
 * measured the line height before the ticks mean anything, so Tick does nothing while the window
 * is collapsed.
 */
#include "frame/about_dlg.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "core/edition.h"
#include "res/credits.h"
#include "res/picture_bitmaps.h"
#include "res/strings.h"

namespace {

CCreditsWnd* activeCredits = nullptr;
// Read only when a credits window is constructed; a change has no effect on the timer of one that
// exists.
bool manualTicks = false;

// The dialog's layout in dialog units: x, y, width, height.
struct Place {
  int x, y, width, height;
};
const wxSize kDialogSize(224, 136);
constexpr Place kIconPlace{12, 10, 18, 20};
constexpr Place kProductPlace{42, 6, 130, 8};
constexpr Place kLegalPlace{42, 17, 130, 8};
constexpr Place kSpecialPlace{42, 28, 175, 8};
constexpr Place kOkPlace{178, 6, 40, 14};
constexpr Place kFramePlace{6, 84, 212, 46};
constexpr Place kNoticePlace{9, 90, 205, 38};

// Dialog units scale with the dialog's font, so the layout keeps its proportions when the font
// differs.
wxRect InPixels(wxWindow* dialog, const Place& place) {
  const wxPoint origin = dialog->ConvertDialogToPixels(wxPoint(place.x, place.y));
  const wxSize size = dialog->ConvertDialogToPixels(wxSize(place.width, place.height));
  return wxRect(origin, size);
}

// The list ends at the first null or empty entry, so a blank line inside the credits would cut off
// the rest.
int CountLines() {
  int count = 0;
  while (res::kCreditsLines[count] && *res::kCreditsLines[count]) ++count;
  return count;
}

}  // namespace

CAboutDlg::CAboutDlg(wxWindow* parent, int edition)
    : wxDialog(parent, wxID_ANY,
               "About " + wxString::FromUTF8(edition::Info(edition).title)),
      texts_(ComposeVersionTexts(ProgramVersionValues(edition))) {
  SetClientSize(ConvertDialogToPixels(kDialogSize));
  const wxBitmap icon = res::ResourceIconBitmap(edition::Info(edition).frameResource);

  const wxRect iconRect = InPixels(this, kIconPlace);
  // The controls made here are children of the dialog, which deletes them; no pointers to them are
  // kept.
  new wxStaticBitmap(this, about::kIcon, icon, iconRect.GetPosition(), iconRect.GetSize());
  struct Text {
    int id;
    // References are enough here: they point to the constants above and to texts_, which outlive
    // the loop.
    const Place& place;
    const std::string& text;
  };
  for (const Text& text : {Text{about::kProductAndVersion, kProductPlace, texts_.productAndVersion},
                           Text{about::kLegalAndCompany, kLegalPlace, texts_.legalAndCompany},
                           Text{about::kSpecialBuild, kSpecialPlace, texts_.specialBuild}}) {
    const wxRect rect = InPixels(this, text.place);
    new wxStaticText(this, text.id, wxString::FromUTF8(text.text.c_str()), rect.GetPosition(),
                     rect.GetSize(), wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
  }
  const wxRect okRect = InPixels(this, kOkPlace);
  auto* ok = new wxButton(this, wxID_OK, "OK", okRect.GetPosition(), okRect.GetSize());
  ok->SetDefault();

  const wxRect frameRect = InPixels(this, kFramePlace);
  new wxStaticBox(this, wxID_ANY, wxString(), frameRect.GetPosition(), frameRect.GetSize());
  const wxRect noticeRect = InPixels(this, kNoticePlace);
  // "Arial" at a height of 12: a 12-pixel sans font.
  noticeFont_ = wxFont(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
  if (!noticeFont_.IsOk()) noticeFont_ = wxFont(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_SWISS));
  auto* notice = new wxStaticText(this, about::kNotice, wxString(), noticeRect.GetPosition(),
                                  noticeRect.GetSize(), wxST_NO_AUTORESIZE);
  // The font has to be set before Wrap, which measures the label with the control's current font
  // to choose the line breaks.
  notice->SetFont(noticeFont_);
  notice->SetLabel(wxString::FromUTF8(LoadString(ids::kNoticeFirst)) + " " +
                   wxString::FromUTF8(LoadString(ids::kNoticeSecond)));
  notice->Wrap(noticeRect.width);

  // Over the icon, last, so that it takes the click.
  new CCreditsWnd(this, iconRect, icon);
  CentreOnParent();
}

// ---------------------------------------------------------------------------

CCreditsWnd::CCreditsWnd(wxWindow* dialog, const wxRect& iconRect, const wxBitmap& icon)
    : wxWindow(dialog, wxID_ANY, iconRect.GetPosition(), iconRect.GetSize(), wxBORDER_NONE,
               "ORVALESECRETWINDOW"),
      timer_(this, about::kCreditsTimer),
      iconRect_(iconRect),
      icon_(icon),
      lineCount_(CountLines()) {
  // wxAutoBufferedPaintDC requires this style: the toolkit then leaves the background alone and
  // OnPaint fills it.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetCursor(*wxSTANDARD_CURSOR);
  Bind(wxEVT_PAINT, &CCreditsWnd::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CCreditsWnd::OnLeftDown, this);
  Bind(wxEVT_TIMER, &CCreditsWnd::OnTimer, this, about::kCreditsTimer);
  // The timer also runs while the window is collapsed; its ticks are then ignored.
  if (!manualTicks) timer_.Start(about::kTickMilliseconds);
  activeCredits = this;
}

CCreditsWnd::~CCreditsWnd() {
  timer_.Stop();
  // Cleared only if it still points to this window, so that a newer one stays registered.
  if (activeCredits == this) activeCredits = nullptr;
}

CCreditsWnd* CCreditsWnd::Active() { return activeCredits; }

void CCreditsWnd::SetManualTicksForTesting(bool manual) { manualTicks = manual; }

// Each opening starts the list from its first line at the bottom edge, wherever the last showing
// had stopped.
void CCreditsWnd::Toggle() {
  if (!expanded_) {
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    wxCoord width = 0, height = 0, descent = 0, leading = 0;
    dc.GetTextExtent("Ag", &width, &height, &descent, &leading);
    lineHeight_ = height + leading;
    scroll_ = 0;
    lastLine_ = -1;
    lineIndex_ = 0;
    // With no credits at all nothing has begun, and the expanded window shows only its background.
    linesBegun_ = lineCount_ > 0 ? 1 : 0;
    expanded_ = true;
    parentClient_ = GetParent()->GetClientRect();
    SetSize(0, 0, parentClient_.width, parentClient_.height);
  } else {
    SetSize(iconRect_);
    expanded_ = false;
  }
  // The expanded window overlaps the dialog's other controls and has to lie above them to cover
  // them and take the second click.
  Raise();
  Refresh();
}

void CCreditsWnd::Tick() {
  if (!expanded_) return;
  ++scroll_;
  // The test is "greater than", so a line lasts one tick more than its height: at a line height of
  // 16, scroll_ runs from 0 to 16 and the 17th tick starts the next line. OnPaint spaces the lines
  // by the same 17 pixels, so the picture does not jump at the change.
  if (scroll_ > lineHeight_) {
    scroll_ = 0;
    if (lineCount_ > 0) lineIndex_ = (lineIndex_ + 1) % lineCount_;
    ++linesBegun_;
  }
  Refresh(false);
}

void CCreditsWnd::OnTimer(wxTimerEvent&) { Tick(); }

void CCreditsWnd::OnLeftDown(wxMouseEvent&) { Toggle(); }  // consumed

void CCreditsWnd::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  // The dialog's face colour, behind the lines too.
  const wxColour parentColour = GetParent()->GetBackgroundColour();
  const wxColour face =
      parentColour.IsOk() ? parentColour : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  dc.SetBackground(wxBrush(face));
  dc.Clear();
  if (!expanded_) {
    if (icon_.IsOk()) {
      const wxSize size = GetClientSize();
      dc.DrawBitmap(icon_, (size.x - icon_.GetWidth()) / 2, (size.y - icon_.GetHeight()) / 2,
                    true);
    }
    return;
  }
  if (lineCount_ == 0) return;
  if (lineIndex_ != lastLine_) {
    if (lineIndex_ >= lineCount_) lineIndex_ = 0;
    lastLine_ = lineIndex_;
  }
  dc.SetFont(GetFont());
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
  dc.SetTextBackground(face);
  dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  const wxSize size = GetClientSize();
  const std::string pad(6, ' ');
  // The current line's top is `scroll` pixels above the bottom; each line
  // before it began a line height and a pixel earlier.
  for (int k = 0; k < linesBegun_; ++k) {
    // With a client height of 200, a line height of 16 and scroll_ at 5, the tops are 195, 178 and
    // 161 for k = 0, 1 and 2.
    const int top = size.y - scroll_ - k * (lineHeight_ + 1);
    // This line is wholly above the window, and the older ones are higher still. The break also
    // keeps the work bounded while linesBegun_ goes on growing.
    if (top + lineHeight_ < 0) break;
    // In C++ the remainder of a negative number is not positive, hence the second step: with 10
    // lines, lineIndex_ 2 and k 5, -3 becomes 7, a line from the end of the previous round.
    const int index = ((lineIndex_ - k) % lineCount_ + lineCount_) % lineCount_;
    const wxString text = wxString::FromUTF8((pad + res::kCreditsLines[index] + pad).c_str());
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, (size.x - extent.x) / 2, top);
  }
}
