#pragma once
// Owner-drawn list boxes: one wx list (a wxVListBox whose entries are item
// objects that draw and measure themselves) in four layers:
//
//   COwnerDrawListBox    any items
//   CODStringListBox     text items; the horizontal extent follows the
//                        widest entry when the list has wxHSCROLL
//   CODBitmapListBox     picture items
//   CODCheckBoxListBox   check items that the user ticks with the mouse or
//                        the space bar; each change is announced to the
//                        parent with EVT_OD_CHECK_CHANGED
//
// A check list in a dialog:
//   auto* list = new CODCheckBoxListBox(this, 1062);
//   int index = list->AddCheckItem("Pages", typeCode, CODCheckItem::kChecked);
//   ... list->GetCheckItem(index)->GetState(), ->GetUserValue()
//   Bind(EVT_OD_CHECK_CHANGED, handler);   // event.GetInt(): the entry
#include <wx/event.h>
#include <wx/vlbox.h>

#include <memory>
#include <vector>

#include "controls/owner_draw_handler.h"

// Posted (queued) to the check list's parent whenever the user or
// SetCheckAll changes an entry's check: a command event with the list's id
// and the entry's index as its int. It carries no pointer to the list.
wxDECLARE_EVENT(EVT_OD_CHECK_CHANGED, wxCommandEvent);

// The list window shared by the four layers, over the handler `Handler`.
template <class Handler>
class TOwnerDrawList : public wxVListBox, public Handler {
 public:
  ~TOwnerDrawList() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0,
              const wxString& name = "ownerDrawList");

  // Handler operations on this list.
  void DefaultMeasureItem(ODMeasureRequest&) override {}
  wxWindow* GetControl() override { return this; }
  int GetCount() override { return static_cast<int>(entries_.size()); }
  int GetCurSel() override { return GetSelection(); }
  int SetCurSel(int index) override;
  int AddItem(std::unique_ptr<COwnerDrawItem> item) override;
  int DeleteString(int index) override;
  COwnerDrawItem* GetItem(int index) override;
  int GetTopIndex() override { return static_cast<int>(GetVisibleRowsBegin()); }
  int GetItemRect(int index, wxRect& rect) override;
  using wxVListBox::GetItemRect;

  // Removes every entry.
  void ResetContent();
  // The width the entries may be scrolled through sideways.
  int GetHorizontalExtent() const { return extent_; }
  void SetHorizontalExtent(int extent);

 protected:
  // `keepsWidths`: whether adding and deleting keep the horizontal extent
  // at the widest entry (only while the list has wxHSCROLL).
  explicit TOwnerDrawList(bool keepsWidths);

  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
  void OnDrawBackground(wxDC&, const wxRect&, size_t) const override {}
  wxCoord OnMeasureItem(size_t n) const override;

 private:
  struct Entry {
    std::unique_ptr<COwnerDrawItem> item;
    int height = 0;
  };

  bool KeepsWidths() const { return keepsWidths_ && HasFlag(wxHSCROLL); }
  int DefaultItemHeight() const;
  void UpdateHorizontalBar();
  void OnScroll(wxScrollWinEvent& event);
  void OnSized(wxSizeEvent& event);

  std::vector<Entry> entries_;
  bool keepsWidths_;
  int extent_ = 0;
  int xOffset_ = 0;  // how far the entries are scrolled sideways
};

class COwnerDrawListBox : public TOwnerDrawList<COwnerDrawHandler> {
 public:
  COwnerDrawListBox() : TOwnerDrawList(false) {}
  COwnerDrawListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxBORDER_SIMPLE);

 private:
  wxDECLARE_DYNAMIC_CLASS(COwnerDrawListBox);
};

class CODStringListBox : public TOwnerDrawList<COwnerDrawStringHandler> {
 public:
  CODStringListBox() : TOwnerDrawList(true) {}
  CODStringListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxBORDER_SIMPLE);

 private:
  wxDECLARE_DYNAMIC_CLASS(CODStringListBox);
};

class CODBitmapListBox : public TOwnerDrawList<COwnerDrawBitmapHandler> {
 public:
  CODBitmapListBox() : TOwnerDrawList(true) {}
  CODBitmapListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxBORDER_SIMPLE);

 protected:
  // Where the entry's picture cell is now (client coordinates); also
  // stored as the item's cell rectangle.
  wxRect CellRectNow(int index, CODBitmapItem& item);

 private:
  wxDECLARE_DYNAMIC_CLASS(CODBitmapListBox);
};

class CODCheckBoxListBox : public CODBitmapListBox {
 public:
  CODCheckBoxListBox();
  CODCheckBoxListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxBORDER_SIMPLE);

  // Ticks (true) or clears every entry; announces each entry it changes.
  void SetCheckAll(bool checked);

  // Adds a check item with the creator's value and state; answers its index.
  int AddCheckItem(const wxString& text, std::int32_t userValue, int state);
  // The entry's check item, null when it has none.
  CODCheckItem* GetCheckItem(int index);

 protected:
  void DoEnable(bool enable) override;

 private:
  void BindInput();
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftDoubleClick(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  // Toggles the selected entry when `point` lies in its picture cell.
  void ToggleSelectedAt(const wxPoint& point);
  void ToggleSelected();
  void Toggle(int index, CODBitmapItem& item);
  void PostCheckChanged(int index);

  wxDECLARE_DYNAMIC_CLASS(CODCheckBoxListBox);
};
