#pragma once
// The splash screen of edition 1: a borderless stay-on-top window, centred
// on the screen, the size of its picture (390 x 259), with three lines of
// text (strings 560-562) over it. Its idle task closes it at the first idle
// time after 2000 ms; the 200 ms pulse keeps idle time coming, so no input
// is needed.
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <chrono>

#include "core/idle_tasks.h"

// Picture ids: 187 for displays of 256 colours and more, 192 below.
constexpr int kSplashBitmap = 187;
constexpr int kSplashBitmapFewColours = 192;

class CSplashWnd final : public wxFrame {
 public:
  explicit CSplashWnd(int bitmapId);

  int BitmapId() const { return bitmapId_; }

 private:
  void OnPaint(wxPaintEvent& event);

  int bitmapId_;
  wxBitmap bitmap_;  // none when the picture is missing: only the texts show
};

class CSplashTask final : public CIdleTask {
 public:
  explicit CSplashTask(int bitmapId);
  ~CSplashTask() override;
  bool OnIdle(long count) override;

  static CSplashTask* Active();
  CSplashWnd* Window() const { return splash_; }

 private:
  std::chrono::steady_clock::time_point startTime_;
  wxWeakRef<CSplashWnd> splash_;  // destroyed with the task
  bool ending_ = false;
  bool raised_ = false;
};

// The picture for a colour depth in bits per pixel: 192 below 8, else 187.
int SplashBitmapForDepth(int bitsPerPixel);
// The picture for the screen's colour depth (wxDisplayDepth, or the depth
// a test put in its place).
int SplashBitmapForDisplay();
// Replaces the screen's depth with `depth` (0 puts the screen's back).
void SetDisplayDepthForTesting(int depth);
