#pragma once
// The About box: the program's name and version, its copyright and company
// and its special build (composed from the program's version values), a
// legal notice in a small font, and over the program icon a window of its
// own: a click on it opens a credits list that rises slowly through the
// whole dialog, a second click puts it back over the icon.
#include <wx/dialog.h>
#include <wx/timer.h>

#include "core/version_texts.h"

class wxStaticText;

namespace about {
// Control ids (also the template's dialog-unit layout in about_dlg.cpp).
constexpr int kIcon = 1208;
constexpr int kProductAndVersion = 1204;
constexpr int kLegalAndCompany = 1205;
constexpr int kSpecialBuild = 1210;
constexpr int kNotice = 1203;
constexpr int kCreditsTimer = 1010;
constexpr int kTickMilliseconds = 100;
}  // namespace about

class CAboutDlg final : public wxDialog {
 public:
  CAboutDlg(wxWindow* parent, int edition);

  const VersionTexts& Texts() const { return texts_; }

 private:
  VersionTexts texts_;
  wxFont noticeFont_;
};

// The credits window. While collapsed it shows the program icon exactly
// over the icon control and takes the click; expanded, it covers the
// dialog's client area: each tick of timer 1010 (100 ms) raises the list by
// one pixel, a new line begins whenever the last one has risen a full line
// height, and after the last line the first comes again. It paints itself
// from its state, so each picture follows from the ticks since it opened.
class CCreditsWnd final : public wxWindow {
 public:
  CCreditsWnd(wxWindow* dialog, const wxRect& iconRect, const wxBitmap& icon);
  ~CCreditsWnd() override;

  // The one credits window there is, or null.
  static CCreditsWnd* Active();
  // Tests drive the ticks themselves: the timer is then not started.
  static void SetManualTicksForTesting(bool manual);

  bool Expanded() const { return expanded_; }
  int LineCount() const { return lineCount_; }
  int LineIndex() const { return lineIndex_; }
  int Scroll() const { return scroll_; }
  int LineHeight() const { return lineHeight_; }
  const wxRect& IconRect() const { return iconRect_; }
  // One tick of the timer.
  void Tick();
  // What a click does.
  void Toggle();

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnTimer(wxTimerEvent& event);

  wxTimer timer_;
  wxRect iconRect_;
  wxBitmap icon_;
  int lineCount_ = 0;
  bool expanded_ = false;
  int lineIndex_ = 0;
  int lastLine_ = -1;
  int scroll_ = 0;
  int lineHeight_ = 0;
  int linesBegun_ = 0;  // lines that began since the list opened
  wxRect parentClient_;
};
