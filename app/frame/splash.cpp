#include "frame/splash.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "res/pictures.h"
#include "res/strings.h"

namespace {

constexpr int kWidth = 390;
constexpr int kHeight = 259;
constexpr int kTextLeft = 190;
constexpr int kTextTop = 218;

CSplashTask* activeSplash = nullptr;
int injectedDepth = 0;

wxBitmap LoadPicture(int bitmapId) {
  const char* name = bitmapId == kSplashBitmapFewColours ? "splash_192.png" : "splash_187.png";
  const EmbeddedPicture picture = FindEmbeddedPicture(name);
  if (!picture.data) return wxBitmap();
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxMemoryInputStream stream(picture.data, picture.size);
  wxImage image(stream, wxBITMAP_TYPE_PNG);
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

}  // namespace

int SplashBitmapForDepth(int bitsPerPixel) {
  return bitsPerPixel < 8 ? kSplashBitmapFewColours : kSplashBitmap;
}

int SplashBitmapForDisplay() {
  return SplashBitmapForDepth(injectedDepth > 0 ? injectedDepth : wxDisplayDepth());
}

void SetDisplayDepthForTesting(int depth) { injectedDepth = depth; }

CSplashWnd::CSplashWnd(int bitmapId) : bitmapId_(bitmapId), bitmap_(LoadPicture(bitmapId)) {
  const wxSize size = bitmap_.IsOk() ? bitmap_.GetSize() : wxSize(kWidth, kHeight);
  const wxRect screen = wxDisplay(0u).GetGeometry();
  const wxPoint origin(screen.x + (screen.width - size.x) / 2,
                       screen.y + (screen.height - size.y) / 2);
  Create(nullptr, wxID_ANY, wxEmptyString, origin, size,
         wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR, "QuendrixSplash");
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CSplashWnd::OnPaint, this);
}

void CSplashWnd::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  if (bitmap_.IsOk()) {
    dc.DrawBitmap(bitmap_, 0, 0, false);
  } else {
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
  }
  // "Arial" at a height of 12: a 12-pixel sans font.
  wxFont font(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
  if (!font.IsOk()) font = wxFont(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_SWISS));
  dc.SetFont(font);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(wxColour(0x40, 0x40, 0x40));
  const int lines[] = {ids::kSplashLine1, ids::kSplashLine2, ids::kSplashLine3};
  for (int i = 0; i < 3; ++i) {
    const wxString text = wxString::FromUTF8(LoadString(lines[i]));
    wxCoord width = 0, height = 0, descent = 0, leading = 0;
    dc.GetTextExtent(text, &width, &height, &descent, &leading);
    const int lineHeight = height + leading - 1;
    dc.DrawText(text, kTextLeft, kTextTop + i * lineHeight);
  }
}

CSplashTask::CSplashTask(int bitmapId)
    : CIdleTask(kBehindFront, true), startTime_(std::chrono::steady_clock::now()) {
  if (activeSplash) return;
  splash_ = new CSplashWnd(bitmapId);
  splash_->Show();
  splash_->Update();
  activeSplash = this;
}

CSplashTask::~CSplashTask() {
  if (splash_) splash_->Destroy();
  if (activeSplash == this) activeSplash = nullptr;
}

CSplashTask* CSplashTask::Active() { return activeSplash; }

bool CSplashTask::OnIdle(long) {
  // Stay-on-top needs a window manager; without one, the main frame shown
  // after the splash would cover it.
  if (splash_ && !raised_) {
    raised_ = true;
    splash_->Raise();
  }
  if (!ending_ && std::chrono::steady_clock::now() - startTime_ > std::chrono::milliseconds(2000)) {
    ending_ = true;
    DeleteLater(this);
  }
  return false;
}
