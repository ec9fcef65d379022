#include "controls/owner_draw_combo.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

wxString TextOf(const COwnerDrawItem* item) {
  const auto* text = dynamic_cast<const CODTextItem*>(item);
  return text ? text->GetText() : wxString();
}

}  // namespace

template <class Handler>
TOwnerDrawCombo<Handler>::~TOwnerDrawCombo() {
  // The combo's own clean-up keeps no item objects; each goes through a
  // delete request here, in order.
  std::vector<std::unique_ptr<COwnerDrawItem>> gone;
  gone.swap(items_);
  for (std::size_t index = 0; index < gone.size(); ++index) {
    ODDeleteRequest request{static_cast<int>(index), std::move(gone[index])};
    this->DeleteItem(request);
  }
}

template <class Handler>
bool TOwnerDrawCombo<Handler>::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                      const wxSize& size, long style, const wxString& name) {
  sorted_ = (style & wxCB_SORT) != 0;
  return wxOwnerDrawnComboBox::Create(parent, id, wxEmptyString, pos, size, 0, nullptr,
                                      style & ~wxCB_SORT, wxDefaultValidator, name);
}

template <class Handler>
int TOwnerDrawCombo<Handler>::SetCurSel(int index) {
  if (index < 0 || index >= GetCount()) {
    SetSelection(wxNOT_FOUND);
    return -1;
  }
  SetSelection(index);
  return index;
}

template <class Handler>
int TOwnerDrawCombo<Handler>::AddItem(std::unique_ptr<COwnerDrawItem> item) {
  auto at = items_.end();
  if (sorted_) {
    at = std::find_if(items_.begin(), items_.end(),
                      [&](const std::unique_ptr<COwnerDrawItem>& other) {
                        return this->CompareItem(ODCompareRequest{item.get(), other.get()}) < 0;
                      });
  }
  const int index = static_cast<int>(at - items_.begin());
  ODMeasureRequest measure{index, item.get(), 0, -1};
  this->MeasureItem(measure);
  const int inserted = Insert(TextOf(item.get()), static_cast<unsigned int>(index));
  if (inserted < 0 || inserted >= GetCount()) return -1;  // the item goes with `item`
  items_[inserted] = std::move(item);
  heights_[inserted] = measure.height;
  return inserted;
}

template <class Handler>
int TOwnerDrawCombo<Handler>::DeleteString(int index) {
  if (index < 0 || index >= GetCount()) return -1;
  Delete(static_cast<unsigned int>(index));
  return GetCount();
}

template <class Handler>
COwnerDrawItem* TOwnerDrawCombo<Handler>::GetItem(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return items_[index].get();
}

template <class Handler>
int TOwnerDrawCombo<Handler>::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos,
                                            void** clientData, wxClientDataType type) {
  const int last = wxOwnerDrawnComboBox::DoInsertItems(items, pos, clientData, type);
  // Without wx's own sorting the entries went to pos, pos + 1, ...
  const auto count = static_cast<std::ptrdiff_t>(items.GetCount());
  const auto first = std::min<std::ptrdiff_t>(pos, static_cast<std::ptrdiff_t>(items_.size()));
  for (std::ptrdiff_t i = 0; i < count; ++i) items_.emplace(items_.begin() + first);
  heights_.insert(heights_.begin() + first, count, -1);
  return last;
}

template <class Handler>
void TOwnerDrawCombo<Handler>::DoDeleteOneItem(unsigned int n) {
  if (n >= items_.size()) {
    wxOwnerDrawnComboBox::DoDeleteOneItem(n);
    return;
  }
  ODDeleteRequest request{static_cast<int>(n), std::move(items_[n])};
  items_.erase(items_.begin() + n);
  heights_.erase(heights_.begin() + n);
  wxOwnerDrawnComboBox::DoDeleteOneItem(n);
  this->DeleteItem(request);
}

template <class Handler>
void TOwnerDrawCombo<Handler>::DoClear() {
  std::vector<std::unique_ptr<COwnerDrawItem>> gone;
  gone.swap(items_);
  heights_.clear();
  wxOwnerDrawnComboBox::DoClear();
  for (std::size_t index = 0; index < gone.size(); ++index) {
    ODDeleteRequest request{static_cast<int>(index), std::move(gone[index])};
    this->DeleteItem(request);
  }
}

template <class Handler>
void TOwnerDrawCombo<Handler>::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
  if (item < 0 || item >= static_cast<int>(items_.size())) return;
  auto* self = const_cast<TOwnerDrawCombo*>(this);
  unsigned state = 0;
  if (flags & wxODCB_PAINTING_SELECTED) state |= ODState::kSelected;
  if (flags & wxODCB_PAINTING_CONTROL) state |= ODState::kComboBoxEdit;
  if (!IsEnabled()) state |= ODState::kDisabled;
  if (!(state & ODState::kSelected))
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
  ODDrawRequest request;
  request.itemId = item;
  request.item = items_[item].get();
  request.action = ODAction::kDrawEntire;
  request.state = state;
  request.dc = &dc;
  request.rect = rect;
  self->DrawItem(request);
}

template <class Handler>
wxCoord TOwnerDrawCombo<Handler>::OnMeasureItem(size_t item) const {
  // Not above 0: the list's default height.
  if (this->HasFixedHeightStyle()) return fixedItemHeight_ > 0 ? fixedItemHeight_ : -1;
  if (item >= heights_.size() || heights_[item] <= 0) return -1;
  return heights_[item];
}

template <class Handler>
wxCoord TOwnerDrawCombo<Handler>::OnMeasureItemWidth(size_t item) const {
  if (item >= items_.size() || !items_[item]) return -1;
  int width = 0, height = 0;
  items_[item]->Measure(const_cast<TOwnerDrawCombo*>(this), width, height);
  return width;
}

template <class Handler>
void TOwnerDrawCombo<Handler>::OnDrawBackground(wxDC& dc, const wxRect& rect, int item,
                                                int flags) const {
  // The combo prepares its own field; the entries of the list paint their
  // whole rectangle themselves.
  if (flags & wxODCB_PAINTING_CONTROL)
    wxOwnerDrawnComboBox::OnDrawBackground(dc, rect, item, flags);
}

template class TOwnerDrawCombo<COwnerDrawHandler>;
template class TOwnerDrawCombo<COwnerDrawStringHandler>;
template class TOwnerDrawCombo<COwnerDrawBitmapHandler>;

// ---------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(COwnerDrawComboBox, wxOwnerDrawnComboBox);
wxIMPLEMENT_DYNAMIC_CLASS(CODStringComboBox, wxOwnerDrawnComboBox);
wxIMPLEMENT_DYNAMIC_CLASS(CODBitmapComboBox, wxOwnerDrawnComboBox);

COwnerDrawComboBox::COwnerDrawComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, long style) {
  Create(parent, id, pos, size, style);
}

CODStringComboBox::CODStringComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, long style) {
  Create(parent, id, pos, size, style);
}

CODBitmapComboBox::CODBitmapComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, long style) {
  Create(parent, id, pos, size, style);
}
