#pragma once
// Entries of the owner-drawn list and combo boxes: each entry is an object
// that measures and paints itself. The control that holds an entry owns its
// object and deletes it when the entry goes.
//
//   COwnerDrawItem   enabled flag, last drawn rectangle, flags
//   CODTextItem      a line of text (bold or italic by flag)
//   CODBitmapItem    a picture of one state out of several, then the text
//   CODCheckItem     a two-state check box cell (the shared check picture)
#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>

class wxDC;
class wxWindow;

class COwnerDrawItem {
 public:
  // Bits of the flags given to the constructor.
  static constexpr std::uint32_t kOwnsText = 0x1;
  static constexpr std::uint32_t kOwnsBitmap = 0x2;
  static constexpr std::uint32_t kBold = 0x100;
  static constexpr std::uint32_t kItalic = 0x200;

  explicit COwnerDrawItem(std::uint32_t flags) : flags_(flags) {}
  virtual ~COwnerDrawItem() = default;
  COwnerDrawItem(const COwnerDrawItem&) = delete;
  COwnerDrawItem& operator=(const COwnerDrawItem&) = delete;

  // The size the entry needs in `control`.
  virtual void Measure(wxWindow* control, int& width, int& height) = 0;
  virtual void Draw(wxWindow* control, wxDC& dc, const wxRect& rect) = 0;
  virtual void DrawSelected(wxWindow* control, wxDC& dc, const wxRect& rect) = 0;
  // Draws the focus frame (`on`) or paints it over in the colour under it.
  virtual void DrawFocus(wxDC& dc, const wxRect& rect, bool on) = 0;
  // Fills `rect` with the window colour.
  virtual void Erase(wxDC& dc, const wxRect& rect);
  // Negative, zero or positive, as this entry sorts before, with or after
  // `other` (null: no entry).
  virtual int Compare(const COwnerDrawItem* other) const;

  bool IsEnabled() const { return enabled_ != 0; }
  void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }
  // Where the entry was last drawn (client coordinates of its control).
  const wxRect& GetRect() const { return rect_; }
  std::uint32_t GetFlags() const { return flags_; }

 protected:
  void SetRect(const wxRect& rect) { rect_ = rect; }
  // The colour under the entry as it was last painted, for DrawFocus.
  wxColour backdrop_;

 private:
  std::int32_t enabled_ = 1;
  wxRect rect_;
  std::uint32_t flags_;
};

class CODTextItem : public COwnerDrawItem {
 public:
  // The text is always kept as a copy of the item's own; kOwnsText is
  // kept in the flags as given.
  CODTextItem(const wxString& text, std::uint32_t flags);

  void Measure(wxWindow* control, int& width, int& height) override;
  void Draw(wxWindow* control, wxDC& dc, const wxRect& rect) override;
  void DrawSelected(wxWindow* control, wxDC& dc, const wxRect& rect) override;
  void DrawFocus(wxDC& dc, const wxRect& rect, bool on) override;
  // Case-insensitive order of the texts; any entry sorts after none.
  int Compare(const COwnerDrawItem* other) const override;

  const wxString& GetText() const { return text_; }

 protected:
  // The control's font with the item's bold and italic flags.
  wxFont ItemFont(wxWindow* control) const;
  // Width (text extent + 2) and text height in a client DC of `control`.
  void MeasureText(wxWindow* control, int& width, int& textHeight) const;

 private:
  wxString text_;
};

class CODBitmapItem : public CODTextItem {
 public:
  // `bitmap` holds the pictures of all `stateCount` states side by side.
  CODBitmapItem(const wxString& text, const wxBitmap& bitmap, int stateCount, std::uint32_t flags);

  void Measure(wxWindow* control, int& width, int& height) override;
  void Draw(wxWindow* control, wxDC& dc, const wxRect& rect) override;

  bool HasBitmap() const { return bitmap_.IsOk(); }
  const wxBitmap& GetBitmap() const { return bitmap_; }
  int GetState() const { return state_; }
  void SetState(int state) { state_ = state; }
  int GetStateCount() const { return stateCount_; }
  // The width of one state's picture (0 without a picture).
  int CellWidth() const;
  // Where the picture of the state was last drawn (client coordinates).
  const wxRect& GetCellRect() const { return cellRect_; }
  void SetCellRect(int left, int top, int right, int bottom);

 protected:
  void SetPicture(const wxBitmap& bitmap, int stateCount, int state);

 private:
  wxBitmap bitmap_;
  std::int32_t stateCount_;
  std::int32_t state_ = 0;
  wxRect cellRect_;
};

class CODCheckItem : public CODBitmapItem {
 public:
  static constexpr int kUnchecked = 0;
  static constexpr int kChecked = 1;

  explicit CODCheckItem(const wxString& text);
  ~CODCheckItem() override;

  // A value of the creator's (the dialogs keep an object type code here).
  std::int32_t GetUserValue() const { return userValue_; }
  void SetUserValue(std::int32_t value) { userValue_ = value; }

  // How many check items exist; the shared picture is loaded while any does.
  static int LiveCount();
  static bool SharedBitmapLoaded();

 private:
  std::int32_t userValue_ = 0;
};

// The check picture (24 x 12: an empty box, then a ticked one), loaded
// from the program's resources; an invalid bitmap when it cannot be read.
wxBitmap LoadCheckBitmap();
