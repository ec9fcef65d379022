#include "controls/owner_draw_handler.h"

#include <wx/window.h>

#include <algorithm>
#include <functional>
#include <limits>

void COwnerDrawHandler::MeasureItem(ODMeasureRequest& request) {
  if (HasFixedHeightStyle() || request.itemId == -1) {
    DefaultMeasureItem(request);
    return;
  }
  if (request.item) request.item->Measure(GetControl(), request.width, request.height);
}

void COwnerDrawHandler::DrawItem(ODDrawRequest& request) {
  if (request.itemId == -1 || !request.item || !request.dc) return;
  wxRect rect = request.rect;
  rect.x += 1;
  rect.width -= 1;
  itemState_ = request.state;
  COwnerDrawItem& item = *request.item;
  wxDC& dc = *request.dc;
  wxWindow* control = GetControl();
  const unsigned action = request.action;
  const bool selected = (request.state & ODState::kSelected) != 0;
  const bool focused = (request.state & ODState::kFocus) != 0;

  if (action & ODAction::kDrawEntire) item.Draw(control, dc, rect);
  if (selected && (action & (ODAction::kDrawEntire | ODAction::kSelect)))
    item.DrawSelected(control, dc, rect);
  if (!selected && (action & ODAction::kSelect)) {
    item.Erase(dc, rect);
    item.Draw(control, dc, rect);
  }
  wxRect focusRect = rect;
  focusRect.width += 1;
  if (focused && (action & (ODAction::kDrawEntire | ODAction::kFocus)))
    item.DrawFocus(dc, focusRect, true);
  if (!focused && (action & ODAction::kFocus)) item.DrawFocus(dc, focusRect, false);
}

int COwnerDrawHandler::CompareItem(const ODCompareRequest& request) {
  if (!request.item1) return request.item2 ? -1 : 0;
  return request.item1->Compare(request.item2);
}

void COwnerDrawHandler::DeleteItem(ODDeleteRequest& request) { request.item.reset(); }

bool COwnerDrawHandler::AddWidth(int width) {
  const auto value = static_cast<std::uint16_t>(
      std::clamp<int>(width, 0, std::numeric_limits<std::uint16_t>::max()));
  const auto at = std::lower_bound(widths_.begin(), widths_.end(), value, std::greater<>());
  const bool widest = at == widths_.begin();
  widths_.insert(at, value);
  return widest;
}

std::optional<int> COwnerDrawHandler::RemoveWidth(int width) {
  const auto value = static_cast<std::uint16_t>(
      std::clamp<int>(width, 0, std::numeric_limits<std::uint16_t>::max()));
  const auto at = std::lower_bound(widths_.begin(), widths_.end(), value, std::greater<>());
  if (at == widths_.end() || *at != value) return std::nullopt;
  const bool widest = at == widths_.begin();
  widths_.erase(at);
  if (!widest) return std::nullopt;
  return widths_.empty() ? 0 : int{widths_.front()};
}

// ---------------------------------------------------------------------------

const CODTextItem* COwnerDrawStringHandler::TextItem(int index) {
  return dynamic_cast<const CODTextItem*>(GetItem(index));
}

int COwnerDrawStringHandler::EnableItem(const CODTextItem& key, bool enable) {
  const int count = GetCount();
  for (int index = 0; index < count; ++index) {
    auto* item = dynamic_cast<CODTextItem*>(GetItem(index));
    if (!item || item->GetText() != key.GetText()) continue;
    item->SetEnabled(enable);
    if (wxWindow* control = GetControl()) control->Refresh(false);
    return index;
  }
  return -1;
}

int COwnerDrawStringHandler::AddStrings(const std::vector<wxString>& strings) {
  int added = 0;
  for (const wxString& text : strings) {
    if (AddItem(std::make_unique<CODTextItem>(text, COwnerDrawItem::kOwnsText)) >= 0) ++added;
  }
  return added;
}

int COwnerDrawStringHandler::SelectString(const wxString& text) {
  const int count = GetCount();
  for (int index = 0; index < count; ++index) {
    const CODTextItem* item = TextItem(index);
    if (item && item->GetText() == text) return SetCurSel(index);
  }
  return -1;
}

void COwnerDrawStringHandler::GetText(int index, wxString& text) {
  const CODTextItem* item = TextItem(index);
  text = item ? item->GetText() : wxString();
}

int COwnerDrawStringHandler::FindSubstring(int start, const wxString& text) {
  const int count = GetCount();
  for (int index = std::max(start, 0); index < count; ++index) {
    const CODTextItem* item = TextItem(index);
    if (item && item->GetText().Find(text) != wxNOT_FOUND) return index;
  }
  return -1;
}

// ---------------------------------------------------------------------------

int COwnerDrawBitmapHandler::AddStrings(const std::vector<wxString>& strings) {
  int added = 0;
  for (const wxString& text : strings) {
    auto item = std::make_unique<CODBitmapItem>(text, defaultBitmap_, GetStateCount(),
                                                COwnerDrawItem::kOwnsText);
    if (AddItem(std::move(item)) >= 0) ++added;
  }
  return added;
}
