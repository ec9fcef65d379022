#include "controls/owner_draw_item.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>
#include <memory>

#include "res/pictures.h"

namespace {

constexpr int kTextIndent = 2;          // the text starts this far right of its rectangle
constexpr int kUnknownTextHeight = 20;  // when the font's metrics cannot be had

wxColour SystemColour(wxSystemColour which) { return wxSystemSettings::GetColour(which); }

void FillRect(wxDC& dc, const wxRect& rect, const wxColour& colour) {
  wxDCPenChanger pen(dc, wxPen(colour));
  wxDCBrushChanger brush(dc, wxBrush(colour));
  dc.DrawRectangle(rect);
}

// Text drawn on one line: line breaks show as spaces.
wxString OneLine(wxString text) {
  text.Replace("\r", " ");
  text.Replace("\n", " ");
  return text;
}

// The check picture shared by every check item while any exists.
int liveCheckItems = 0;
std::unique_ptr<wxBitmap> sharedCheckBitmap;

}  // namespace

wxBitmap LoadCheckBitmap() {
  const EmbeddedPicture picture = FindEmbeddedPicture("check_149.png");
  if (!picture.data) return wxBitmap();
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxMemoryInputStream stream(picture.data, picture.size);
  wxImage image(stream, wxBITMAP_TYPE_PNG);
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

// ---------------------------------------------------------------------------

void COwnerDrawItem::Erase(wxDC& dc, const wxRect& rect) {
  backdrop_ = SystemColour(wxSYS_COLOUR_WINDOW);
  FillRect(dc, rect, backdrop_);
}

int COwnerDrawItem::Compare(const COwnerDrawItem*) const { return 0; }

// ---------------------------------------------------------------------------

CODTextItem::CODTextItem(const wxString& text, std::uint32_t flags)
    : COwnerDrawItem(flags), text_(text) {}

wxFont CODTextItem::ItemFont(wxWindow* control) const {
  wxFont font = control ? control->GetFont() : wxFont();
  if (!font.IsOk()) return font;
  if (GetFlags() & kBold) font.SetWeight(wxFONTWEIGHT_BOLD);
  if (GetFlags() & kItalic) font.SetStyle(wxFONTSTYLE_ITALIC);
  return font;
}

void CODTextItem::MeasureText(wxWindow* control, int& width, int& textHeight) const {
  width = 0;
  textHeight = kUnknownTextHeight;
  if (!control) return;
  wxClientDC dc(control);
  const wxFont font = ItemFont(control);
  if (font.IsOk()) dc.SetFont(font);
  wxCoord extent = 0, lineHeight = 0;
  dc.GetTextExtent(OneLine(text_), &extent, &lineHeight);
  width = extent + kTextIndent;
  const wxCoord charHeight = dc.GetCharHeight();
  if (charHeight > 0) textHeight = charHeight;
}

void CODTextItem::Measure(wxWindow* control, int& width, int& height) {
  MeasureText(control, width, height);
}

void CODTextItem::Draw(wxWindow* control, wxDC& dc, const wxRect& rect) {
  SetRect(rect);
  wxDCFontChanger font(dc);
  const wxFont itemFont = ItemFont(control);
  if (itemFont.IsOk()) font.Set(itemFont);
  wxDCTextColourChanger colour(dc);
  if (!IsEnabled()) colour.Set(SystemColour(wxSYS_COLOUR_GRAYTEXT));
  const int mode = dc.GetBackgroundMode();
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const wxString line = OneLine(text_);
  wxCoord extent = 0, lineHeight = 0;
  dc.GetTextExtent(line, &extent, &lineHeight);
  dc.DrawText(line, rect.x + kTextIndent, rect.y + (rect.height - lineHeight) / 2);
  dc.SetBackgroundMode(mode);
}

void CODTextItem::DrawSelected(wxWindow* control, wxDC& dc, const wxRect& rect) {
  backdrop_ = SystemColour(wxSYS_COLOUR_HIGHLIGHT);
  FillRect(dc, rect, backdrop_);
  wxDCTextColourChanger colour(dc, SystemColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
  Draw(control, dc, rect);
}

void CODTextItem::DrawFocus(wxDC& dc, const wxRect& rect, bool on) {
  if (on) {
    wxWindow* window = dc.GetWindow();
    if (window) wxRendererNative::Get().DrawFocusRect(window, dc, rect);
    return;
  }
  // Paint the frame over in the colour that lies under it.
  const wxColour under = backdrop_.IsOk() ? backdrop_ : SystemColour(wxSYS_COLOUR_WINDOW);
  wxDCPenChanger pen(dc, wxPen(under));
  const int right = rect.x + rect.width - 1, bottom = rect.y + rect.height - 1;
  dc.DrawLine(rect.x, rect.y, right + 1, rect.y);
  dc.DrawLine(rect.x, bottom, right + 1, bottom);
  dc.DrawLine(rect.x, rect.y, rect.x, bottom + 1);
  dc.DrawLine(right, rect.y, right, bottom + 1);
}

int CODTextItem::Compare(const COwnerDrawItem* other) const {
  if (!other) return 1;
  const auto* text = dynamic_cast<const CODTextItem*>(other);
  return text_.CmpNoCase(text ? text->text_ : wxString());
}

// ---------------------------------------------------------------------------

CODBitmapItem::CODBitmapItem(const wxString& text, const wxBitmap& bitmap, int stateCount,
                             std::uint32_t flags)
    : CODTextItem(text, flags), bitmap_(bitmap), stateCount_(std::max(stateCount, 1)) {}

void CODBitmapItem::SetPicture(const wxBitmap& bitmap, int stateCount, int state) {
  bitmap_ = bitmap;
  stateCount_ = std::max(stateCount, 1);
  state_ = state;
}

int CODBitmapItem::CellWidth() const { return HasBitmap() ? bitmap_.GetWidth() / stateCount_ : 0; }

void CODBitmapItem::SetCellRect(int left, int top, int right, int bottom) {
  cellRect_ = wxRect(left, top, right - left, bottom - top);
}

void CODBitmapItem::Measure(wxWindow* control, int& width, int& height) {
  int textHeight = 0;
  MeasureText(control, width, textHeight);
  const int pictureHeight = HasBitmap() ? bitmap_.GetHeight() : 0;
  height = std::max(pictureHeight, textHeight);
  SetCellRect(0, 0, CellWidth(), height);
}

void CODBitmapItem::Draw(wxWindow* control, wxDC& dc, const wxRect& rect) {
  const int cellWidth = CellWidth();
  if (cellWidth > 0) {
    const int pictureHeight = bitmap_.GetHeight();
    const int x = rect.x + 1;
    const int y = rect.y + (rect.height - pictureHeight) / 2;
    const int shown = std::clamp<int>(state_, 0, stateCount_ - 1);
    wxDCClipper clip(dc, wxRect(x, y, cellWidth, pictureHeight));
    dc.DrawBitmap(bitmap_, x - shown * cellWidth, y, true);
  }
  CODTextItem::Draw(control, dc,
                    wxRect(rect.x + cellWidth, rect.y, rect.width - cellWidth, rect.height));
  SetRect(rect);
  SetCellRect(rect.x, rect.y, rect.x + cellWidth, rect.y + rect.height);
}

// ---------------------------------------------------------------------------

CODCheckItem::CODCheckItem(const wxString& text) : CODBitmapItem(text, wxBitmap(), 1, kOwnsText) {
  if (liveCheckItems++ == 0) sharedCheckBitmap = std::make_unique<wxBitmap>(LoadCheckBitmap());
  SetPicture(*sharedCheckBitmap, 2, kUnchecked);
}

CODCheckItem::~CODCheckItem() {
  SetPicture(wxBitmap(), 1, kUnchecked);
  if (--liveCheckItems == 0) sharedCheckBitmap.reset();
}

int CODCheckItem::LiveCount() { return liveCheckItems; }

bool CODCheckItem::SharedBitmapLoaded() {
  return sharedCheckBitmap != nullptr && sharedCheckBitmap->IsOk();
}
