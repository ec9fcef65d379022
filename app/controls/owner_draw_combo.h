#pragma once
// Owner-drawn combo boxes on one wx combo (wxOwnerDrawnComboBox), through
// the same handler operations and item objects as the owner-drawn lists:
//
//   COwnerDrawComboBox   any items
//   CODStringComboBox    text items
//   CODBitmapComboBox    picture items
//
// Each holds a fixed item height, 0 until its creator sets it; it is the
// height of every entry when the combo has the fixed-height style
// (SetFixedHeightStyle) and 0 then stands for the list's default height.
// wx's combo header has inline code that GCC's null-dereference analysis
// trips over once inlined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <wx/odcombo.h>
#pragma GCC diagnostic pop

#include <memory>
#include <vector>

#include "controls/owner_draw_handler.h"

template <class Handler>
class TOwnerDrawCombo : public wxOwnerDrawnComboBox, public Handler {
 public:
  ~TOwnerDrawCombo() override;

  // wxCB_SORT orders the entries by CompareItem.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxCB_READONLY,
              const wxString& name = "ownerDrawCombo");

  // Handler operations on this combo.
  void DefaultMeasureItem(ODMeasureRequest& request) override { request.height = fixedItemHeight_; }
  wxWindow* GetControl() override { return this; }
  int GetCount() override { return static_cast<int>(items_.size()); }
  using wxOwnerDrawnComboBox::GetCount;
  int GetCurSel() override { return GetSelection(); }
  int SetCurSel(int index) override;
  int AddItem(std::unique_ptr<COwnerDrawItem> item) override;
  int DeleteString(int index) override;
  COwnerDrawItem* GetItem(int index) override;
  int GetTopIndex() override { return 0; }
  int GetItemRect(int, wxRect&) override { return 0; }

  int GetFixedItemHeight() const { return fixedItemHeight_; }
  void SetFixedItemHeight(int height) { fixedItemHeight_ = height; }

 protected:
  TOwnerDrawCombo() = default;

  void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
  wxCoord OnMeasureItem(size_t item) const override;
  wxCoord OnMeasureItemWidth(size_t item) const override;
  void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;
  // Every way an entry comes or goes passes here, so the item objects
  // stay beside their entries.
  int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                    wxClientDataType type) override;
  void DoDeleteOneItem(unsigned int n) override;
  void DoClear() override;

 private:
  std::vector<std::unique_ptr<COwnerDrawItem>> items_;  // one per entry, in order
  std::vector<int> heights_;                            // as measured when added
  int fixedItemHeight_ = 0;
  bool sorted_ = false;
};

class COwnerDrawComboBox : public TOwnerDrawCombo<COwnerDrawHandler> {
 public:
  COwnerDrawComboBox() = default;
  COwnerDrawComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxCB_READONLY);

 private:
  wxDECLARE_DYNAMIC_CLASS(COwnerDrawComboBox);
};

class CODStringComboBox : public TOwnerDrawCombo<COwnerDrawStringHandler> {
 public:
  CODStringComboBox() = default;
  CODStringComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxCB_READONLY);

 private:
  wxDECLARE_DYNAMIC_CLASS(CODStringComboBox);
};

class CODBitmapComboBox : public TOwnerDrawCombo<COwnerDrawBitmapHandler> {
 public:
  CODBitmapComboBox() = default;
  CODBitmapComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxCB_READONLY);

 private:
  wxDECLARE_DYNAMIC_CLASS(CODBitmapComboBox);
};
