#pragma once
// The owner-draw handlers: the part of the owner-drawn list and combo boxes
// that answers their draw, measure, compare and delete requests by handing
// them to the entries' item objects, and the list operations that work
// alike on both kinds of control.
//
//   COwnerDrawHandler        requests, control operations, entry widths
//   COwnerDrawStringHandler  operations on the entries' texts
//   COwnerDrawBitmapHandler  entries with pictures of several states
//
// A control class derives from its wx window class and one handler, and
// implements the control operations on its own window.
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "controls/owner_draw_item.h"

class wxDC;
class wxWindow;

// What a draw request asks for (several at once).
namespace ODAction {
constexpr unsigned kDrawEntire = 0x1;
constexpr unsigned kSelect = 0x2;
constexpr unsigned kFocus = 0x4;
}  // namespace ODAction

// The state of the entry being drawn.
namespace ODState {
constexpr unsigned kSelected = 0x1;
constexpr unsigned kGrayed = 0x2;
constexpr unsigned kDisabled = 0x4;
constexpr unsigned kFocus = 0x10;
constexpr unsigned kComboBoxEdit = 0x1000;  // the combo's own field, not its list
}  // namespace ODState

struct ODDrawRequest {
  int itemId = -1;  // the entry's index, -1 for none
  COwnerDrawItem* item = nullptr;
  unsigned action = 0;
  unsigned state = 0;
  wxDC* dc = nullptr;
  wxRect rect;
};

struct ODMeasureRequest {
  int itemId = -1;
  COwnerDrawItem* item = nullptr;
  int width = 0;
  int height = 0;  // filled in beforehand with the control's default height
};

struct ODCompareRequest {
  const COwnerDrawItem* item1 = nullptr;
  const COwnerDrawItem* item2 = nullptr;
};

// The entry's item goes with the request; DeleteItem deletes it.
struct ODDeleteRequest {
  int itemId = -1;
  std::unique_ptr<COwnerDrawItem> item;
};

class COwnerDrawHandler {
 public:
  COwnerDrawHandler() = default;
  virtual ~COwnerDrawHandler() = default;
  COwnerDrawHandler(const COwnerDrawHandler&) = delete;
  COwnerDrawHandler& operator=(const COwnerDrawHandler&) = delete;

  virtual void MeasureItem(ODMeasureRequest& request);
  // Lists leave the request as it is; combos write their fixed item height.
  virtual void DefaultMeasureItem(ODMeasureRequest& request) = 0;
  virtual void DrawItem(ODDrawRequest& request);
  virtual int CompareItem(const ODCompareRequest& request);
  virtual void DeleteItem(ODDeleteRequest& request);

  // Control operations, on the window of the same object.
  virtual wxWindow* GetControl() = 0;
  virtual int GetCount() = 0;
  virtual int GetCurSel() = 0;           // -1: none
  virtual int SetCurSel(int index) = 0;  // -1 clears; answers the index or -1
  // The control owns `item` from here on; answers the new index (-1: none).
  virtual int AddItem(std::unique_ptr<COwnerDrawItem> item) = 0;
  virtual int DeleteString(int index) = 0;         // answers the count left, -1: no such entry
  virtual COwnerDrawItem* GetItem(int index) = 0;  // null: none
  virtual int GetTopIndex() = 0;
  // The entry's rectangle in client coordinates; 1 when there is one,
  // -1 for no such entry, 0 where the control has none (combos).
  virtual int GetItemRect(int index, wxRect& rect) = 0;

  // Entries whose height is fixed are not measured one by one.
  bool HasFixedHeightStyle() const { return fixedHeightStyle_; }
  void SetFixedHeightStyle(bool fixed) { fixedHeightStyle_ = fixed; }
  // The state flags of the entry drawn last.
  std::uint32_t CurrentItemState() const { return itemState_; }

 protected:
  // Entry widths in descending order, for a horizontal extent that follows
  // the widest entry. AddWidth answers whether `width` is the new widest;
  // RemoveWidth answers the new widest (0 when none is left) when the
  // removed width was the widest, nothing otherwise.
  bool AddWidth(int width);
  std::optional<int> RemoveWidth(int width);
  void ClearWidths() { widths_.clear(); }

 private:
  std::vector<std::uint16_t> widths_;
  std::uint32_t itemState_ = 0;
  bool fixedHeightStyle_ = false;
};

class COwnerDrawStringHandler : public COwnerDrawHandler {
 public:
  // Sets the enabled flag of the first entry with `key`'s text and repaints
  // the control; answers its index or -1.
  virtual int EnableItem(const CODTextItem& key, bool enable);
  // One new text item per string, in order; answers how many were added.
  virtual int AddStrings(const std::vector<wxString>& strings);
  // Selects the first entry with exactly this text; answers it or -1.
  virtual int SelectString(const wxString& text);
  // The entry's text, empty when the entry has none.
  virtual void GetText(int index, wxString& text);
  // The first index from `start` on whose text contains `text`
  // (case-sensitive), or -1.
  virtual int FindSubstring(int start, const wxString& text);

 protected:
  const CODTextItem* TextItem(int index);
};

class COwnerDrawBitmapHandler : public COwnerDrawStringHandler {
 public:
  // Adds picture items with the default bitmap and GetStateCount states.
  int AddStrings(const std::vector<wxString>& strings) override;
  virtual int GetStateCount() { return 2; }

  // The picture given to items made from strings (none by default).
  const wxBitmap& GetDefaultBitmap() const { return defaultBitmap_; }
  void SetDefaultBitmap(const wxBitmap& bitmap) { defaultBitmap_ = bitmap; }

 private:
  wxBitmap defaultBitmap_;
};
