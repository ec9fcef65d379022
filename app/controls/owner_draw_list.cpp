#include "controls/owner_draw_list.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>
#include <iterator>

wxDEFINE_EVENT(EVT_OD_CHECK_CHANGED, wxCommandEvent);

namespace {

// The scroll events that a scroll bar sends.
const wxEventTypeTag<wxScrollWinEvent> kScrollEvents[] = {
    wxEVT_SCROLLWIN_TOP,        wxEVT_SCROLLWIN_BOTTOM,      wxEVT_SCROLLWIN_LINEUP,
    wxEVT_SCROLLWIN_LINEDOWN,   wxEVT_SCROLLWIN_PAGEUP,      wxEVT_SCROLLWIN_PAGEDOWN,
    wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE};

}  // namespace

template <class Handler>
TOwnerDrawList<Handler>::TOwnerDrawList(bool keepsWidths) : keepsWidths_(keepsWidths) {
  for (const auto& type : kScrollEvents) Bind(type, &TOwnerDrawList::OnScroll, this);
  Bind(wxEVT_SIZE, &TOwnerDrawList::OnSized, this);
}

template <class Handler>
TOwnerDrawList<Handler>::~TOwnerDrawList() {
  // Every entry's item goes through a delete request, in order.
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    ODDeleteRequest request{static_cast<int>(index), std::move(entries_[index].item)};
    this->DeleteItem(request);
  }
}

template <class Handler>
bool TOwnerDrawList<Handler>::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& name) {
  if (!wxVListBox::Create(parent, id, pos, size, style, name)) return false;
  // Entries paint on the window colour, as their Erase does.
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
  UpdateHorizontalBar();
  return true;
}

template <class Handler>
int TOwnerDrawList<Handler>::DefaultItemHeight() const {
  const int height = GetCharHeight();
  return height > 0 ? height : 20;
}

template <class Handler>
int TOwnerDrawList<Handler>::SetCurSel(int index) {
  if (index < 0 || index >= GetCount()) {
    SetSelection(wxNOT_FOUND);
    return -1;
  }
  SetSelection(index);
  return index;
}

template <class Handler>
int TOwnerDrawList<Handler>::AddItem(std::unique_ptr<COwnerDrawItem> item) {
  if (KeepsWidths() && item) {
    int width = 0, height = 0;
    item->Measure(this, width, height);
    if (this->AddWidth(width)) SetHorizontalExtent(width);
  }
  auto at = entries_.end();
  if (HasFlag(wxLB_SORT)) {
    at = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
      return this->CompareItem(ODCompareRequest{item.get(), entry.item.get()}) < 0;
    });
  }
  const int index = static_cast<int>(std::distance(entries_.begin(), at));
  ODMeasureRequest measure{index, item.get(), 0, DefaultItemHeight()};
  this->MeasureItem(measure);
  const int selected = GetSelection();
  entries_.insert(at, Entry{std::move(item), std::max(measure.height, 1)});
  SetItemCount(entries_.size());
  if (selected != wxNOT_FOUND && selected >= index) SetSelection(selected + 1);
  RefreshAll();
  return index;
}

template <class Handler>
int TOwnerDrawList<Handler>::DeleteString(int index) {
  if (index < 0 || index >= GetCount()) return -1;
  COwnerDrawItem* item = entries_[index].item.get();
  if (KeepsWidths() && item) {
    int width = 0, height = 0;
    item->Measure(this, width, height);
    if (const std::optional<int> widest = this->RemoveWidth(width)) SetHorizontalExtent(*widest);
  }
  const int selected = GetSelection();
  ODDeleteRequest request{index, std::move(entries_[index].item)};
  entries_.erase(entries_.begin() + index);
  SetItemCount(entries_.size());
  if (selected == index)
    SetSelection(wxNOT_FOUND);
  else if (selected > index)
    SetSelection(selected - 1);
  this->DeleteItem(request);
  RefreshAll();
  return GetCount();
}

template <class Handler>
void TOwnerDrawList<Handler>::ResetContent() {
  std::vector<Entry> gone;
  gone.swap(entries_);
  SetItemCount(0);
  this->ClearWidths();
  SetHorizontalExtent(0);
  for (std::size_t index = 0; index < gone.size(); ++index) {
    ODDeleteRequest request{static_cast<int>(index), std::move(gone[index].item)};
    this->DeleteItem(request);
  }
  RefreshAll();
}

template <class Handler>
COwnerDrawItem* TOwnerDrawList<Handler>::GetItem(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return entries_[index].item.get();
}

template <class Handler>
int TOwnerDrawList<Handler>::GetItemRect(int index, wxRect& rect) {
  if (index < 0 || index >= GetCount()) return -1;
  const int top = GetTopIndex();
  int y = 0;
  for (int row = top; row < index; ++row) y += entries_[row].height;
  for (int row = index; row < top; ++row) y -= entries_[row].height;
  rect = wxRect(-xOffset_, y, std::max(GetClientSize().x, extent_), entries_[index].height);
  return 1;
}

template <class Handler>
void TOwnerDrawList<Handler>::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
  if (n >= entries_.size()) return;
  auto* self = const_cast<TOwnerDrawList*>(this);
  unsigned state = 0;
  if (IsSelected(n)) state |= ODState::kSelected;
  if (IsCurrent(n) && wxWindow::FindFocus() == self) state |= ODState::kFocus;
  if (!IsEnabled()) state |= ODState::kDisabled;
  dc.SetTextForeground(GetForegroundColour());
  ODDrawRequest request;
  request.itemId = static_cast<int>(n);
  request.item = entries_[n].item.get();
  request.action = ODAction::kDrawEntire;
  request.state = state;
  request.dc = &dc;
  request.rect = wxRect(rect.x - xOffset_, rect.y, std::max(rect.width, extent_), rect.height);
  self->DrawItem(request);
}

template <class Handler>
wxCoord TOwnerDrawList<Handler>::OnMeasureItem(size_t n) const {
  return n < entries_.size() ? entries_[n].height : DefaultItemHeight();
}

template <class Handler>
void TOwnerDrawList<Handler>::SetHorizontalExtent(int extent) {
  extent_ = std::max(extent, 0);
  UpdateHorizontalBar();
  Refresh(false);
}

template <class Handler>
void TOwnerDrawList<Handler>::UpdateHorizontalBar() {
  if (!HasFlag(wxHSCROLL)) {
    xOffset_ = 0;
    return;
  }
  const int width = GetClientSize().x;
  if (extent_ > width && width > 0) {
    xOffset_ = std::clamp(xOffset_, 0, extent_ - width);
    SetScrollbar(wxHORIZONTAL, xOffset_, width, extent_);
  } else {
    xOffset_ = 0;
    SetScrollbar(wxHORIZONTAL, 0, 0, 0);
  }
}

template <class Handler>
void TOwnerDrawList<Handler>::OnScroll(wxScrollWinEvent& event) {
  if (event.GetOrientation() != wxHORIZONTAL) {
    event.Skip();  // the vertical bar belongs to the list's rows
    return;
  }
  const int width = GetClientSize().x;
  const int last = std::max(extent_ - width, 0);
  const int line = std::max(GetCharWidth(), 1);
  const wxEventType type = event.GetEventType();
  int position = xOffset_;
  if (type == wxEVT_SCROLLWIN_TOP)
    position = 0;
  else if (type == wxEVT_SCROLLWIN_BOTTOM)
    position = last;
  else if (type == wxEVT_SCROLLWIN_LINEUP)
    position -= line;
  else if (type == wxEVT_SCROLLWIN_LINEDOWN)
    position += line;
  else if (type == wxEVT_SCROLLWIN_PAGEUP)
    position -= width;
  else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
    position += width;
  else
    position = event.GetPosition();
  position = std::clamp(position, 0, last);
  if (position == xOffset_) return;
  xOffset_ = position;
  SetScrollPos(wxHORIZONTAL, xOffset_);
  Refresh(false);
}

template <class Handler>
void TOwnerDrawList<Handler>::OnSized(wxSizeEvent& event) {
  UpdateHorizontalBar();
  event.Skip();
}

template class TOwnerDrawList<COwnerDrawHandler>;
template class TOwnerDrawList<COwnerDrawStringHandler>;
template class TOwnerDrawList<COwnerDrawBitmapHandler>;

// ---------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(COwnerDrawListBox, wxVListBox);
wxIMPLEMENT_DYNAMIC_CLASS(CODStringListBox, wxVListBox);
wxIMPLEMENT_DYNAMIC_CLASS(CODBitmapListBox, wxVListBox);
wxIMPLEMENT_DYNAMIC_CLASS(CODCheckBoxListBox, CODBitmapListBox);

COwnerDrawListBox::COwnerDrawListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, long style)
    : TOwnerDrawList(false) {
  Create(parent, id, pos, size, style);
}

CODStringListBox::CODStringListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size, long style)
    : TOwnerDrawList(true) {
  Create(parent, id, pos, size, style);
}

CODBitmapListBox::CODBitmapListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size, long style)
    : TOwnerDrawList(true) {
  Create(parent, id, pos, size, style);
}

wxRect CODBitmapListBox::CellRectNow(int index, CODBitmapItem& item) {
  wxRect row;
  if (GetItemRect(index, row) <= 0) return wxRect();
  // Where DrawItem and CODBitmapItem::Draw put the cell.
  const int left = row.x + 1;
  item.SetCellRect(left, row.y, left + item.CellWidth(), row.y + row.height);
  return item.GetCellRect();
}

// ---------------------------------------------------------------------------

CODCheckBoxListBox::CODCheckBoxListBox() { BindInput(); }

CODCheckBoxListBox::CODCheckBoxListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, long style) {
  BindInput();
  Create(parent, id, pos, size, style);
}

void CODCheckBoxListBox::BindInput() {
  // Bound handlers run before the list's own.
  Bind(wxEVT_LEFT_DOWN, &CODCheckBoxListBox::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CODCheckBoxListBox::OnLeftDoubleClick, this);
  Bind(wxEVT_KEY_DOWN, &CODCheckBoxListBox::OnKeyDown, this);
  Bind(wxEVT_CHAR, &CODCheckBoxListBox::OnChar, this);
}

int CODCheckBoxListBox::AddCheckItem(const wxString& text, std::int32_t userValue, int state) {
  auto item = std::make_unique<CODCheckItem>(text);
  item->SetUserValue(userValue);
  item->SetState(state);
  return AddItem(std::move(item));
}

CODCheckItem* CODCheckBoxListBox::GetCheckItem(int index) {
  return dynamic_cast<CODCheckItem*>(GetItem(index));
}

void CODCheckBoxListBox::SetCheckAll(bool checked) {
  const int target = checked ? CODCheckItem::kChecked : CODCheckItem::kUnchecked;
  const int count = GetCount();
  for (int index = 0; index < count; ++index) {
    auto* item = dynamic_cast<CODBitmapItem*>(GetItem(index));
    if (!item) continue;
    if (item->GetState() != target) PostCheckChanged(index);
    item->SetState(target);
    if (item->HasBitmap()) RefreshRect(CellRectNow(index, *item), false);
  }
}

void CODCheckBoxListBox::DoEnable(bool enable) {
  CODBitmapListBox::DoEnable(enable);
  const int count = GetCount();
  for (int index = 0; index < count; ++index) {
    if (COwnerDrawItem* item = GetItem(index)) item->SetEnabled(enable);
  }
  Refresh(false);
}

void CODCheckBoxListBox::OnLeftDown(wxMouseEvent& event) {
  wxVListBox::OnLeftDown(event);  // selects the entry under the pointer
  ToggleSelectedAt(event.GetPosition());
}

void CODCheckBoxListBox::OnLeftDoubleClick(wxMouseEvent& event) {
  ToggleSelectedAt(event.GetPosition());
  wxVListBox::OnLeftDClick(event);
}

void CODCheckBoxListBox::OnKeyDown(wxKeyEvent& event) {
  // The space bar ticks; the list's own use of it (a click) is left out.
  if (event.GetKeyCode() == WXK_SPACE && !event.AltDown()) {
    ToggleSelected();
    return;
  }
  event.Skip();  // arrows, pages, Home and End move the selection
}

void CODCheckBoxListBox::OnChar(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_TAB) {
    if (!HandleAsNavigationKey(event)) event.Skip();
    return;
  }
  // Keys that belong to the dialog: its default button, Cancel, mnemonics
  // and accelerators.
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE || event.AltDown() ||
      event.ControlDown()) {
    event.Skip();
    return;
  }
  // Every other character is taken here: no search by typing.
}

void CODCheckBoxListBox::ToggleSelectedAt(const wxPoint& point) {
  const int selected = GetCurSel();
  auto* item = dynamic_cast<CODBitmapItem*>(GetItem(selected));
  if (!item || !item->HasBitmap()) return;
  if (CellRectNow(selected, *item).Contains(point)) Toggle(selected, *item);
}

void CODCheckBoxListBox::ToggleSelected() {
  const int selected = GetCurSel();
  auto* item = dynamic_cast<CODBitmapItem*>(GetItem(selected));
  if (item && item->HasBitmap()) Toggle(selected, *item);
}

void CODCheckBoxListBox::Toggle(int index, CODBitmapItem& item) {
  item.SetState((item.GetState() + 1) % item.GetStateCount());
  PostCheckChanged(index);
  RefreshRect(CellRectNow(index, item), false);
}

void CODCheckBoxListBox::PostCheckChanged(int index) {
  wxWindow* parent = GetParent();
  if (!parent) return;
  auto* event = new wxCommandEvent(EVT_OD_CHECK_CHANGED, GetId());
  event->SetInt(index);
  wxQueueEvent(parent->GetEventHandler(), event);
}
