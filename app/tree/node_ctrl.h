#pragma once
// CNodeCtrl: the program's tree control, a scrolled wx window of its own
// that holds the items of a tree and draws only the rows on the screen.
//
// Every item has a text, a text colour, a button picture (the small picture
// in front of it, such as the expand and collapse boxes), an icon picture
// and its own copy of one item record (CNodeItemRecord). An item with
// children is expanded: collapsing an item removes its children, and the
// next expansion fills them again. So every item the control holds is on a
// row of the tree (the rows may lie outside the window).
//
// Items are made in blocks: AllocItems(n) reserves n new entries, the caller
// fills each entry, then inserts the whole block under a parent item or
// next to a sibling; GetInsertedItem names the items made. A block lives
// until FreeItems (inserted or not); the control refuses blocks beyond its
// capacity (1,000,000 items, lowered by tests).
//
// Items are named by handles that stay valid while the item exists and are
// never given to another item: a handle of a removed item is refused by
// every operation (it answers 0, null or a failure, never touches memory).
// GetItemData's pointer stays valid while the item exists.
//
// The user's clicks and keys reach the program through one notification
// callback, registered by Initialize, which dispatches to four virtual
// handlers (notification codes below). The meanings of the control's
// opaque operations (Ordinal*):
//  - Ordinal164: the part of the item the last click hit: 0 the button
//    (the click toggles the item), -1 the label or the icon (select only),
//    1 the Enter key (the double-click notification opens the object).
//  - Ordinal56(1): non-zero only while the second press of a double click
//    is reported, so that a double click on the button toggles once.
//  - Ordinal104, 16, 48, 50, 58, 188 and 189 do nothing here.
//  - AddPicture's last argument: 0 a boxed button (the connecting lines stop
//    at its edge), 1 a picture the lines pass under (icons, no button).
// Mouse and keys (kKeyTable in node_ctrl.cpp):
//  - a press on the button or label or icon: current item, click
//    notification; a double press: click, then double-click notification;
//  - Up, Down, Home, End, Page Up, Page Down: the caret moves, click
//    notification with part -1;
//  - Right or + on a collapsed item, Left or - on an expanded one: toggle
//    request, part 0;
//  - Enter: double-click notification, part 1.
// The hit record's fifth 32-bit word holds kHitLabel (0x04) on a label and
// kHitIcon (0x40) on an icon.
//
// Printing: BeginPrint lays the rows out on pages of a device context's
// size and answers their count; PrintPage draws one page on any wxDC.
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/window.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct MapObject;

// An item of the control (0 = none). The low 32 bits name a slot, the high
// 32 bits the slot's generation, so a handle is never reused.
using NodeItem = uint64_t;
// A block of new entries (0 = none).
using NodeBlock = uint64_t;

// The record each item keeps (it has the layout of the engine's
// DisplayEntry; the last three words are filled by the map tree window).
struct CNodeItemRecord {
  void* prevEntry = nullptr;  // list links; meaningless in an item
  void* nextEntry = nullptr;
  uint32_t reserved1 = 0;
  uint8_t bExpandable = 0;    // has or may get children
  uint8_t bNotAnalysed = 0;   // a page not analysed yet
  uint8_t bBetweenSites = 0;  // of the link the item was reached through
  uint8_t bNotLoaded = 0;     // the object was not found
  uint8_t bLinkItem = 0;      // a reference other than a first discovery
  uint8_t bShowSource = 0;    // shows a link's source page
  uint8_t bOpen = 0;          // the item's children are shown
  uint8_t bDimmed = 0;        // drawn grey
  std::string LabelText;
  uint32_t BitmapCode = 0;    // picture code of the display type
  uint32_t reserved2 = 0;
  MapObject* Object = nullptr;       // the object the item shows
  MapObject* EntryObject = nullptr;  // the link it was reached through, or the object
  uint32_t Colour = 0;               // 0x00BBGGRR
  int32_t ButtonPicture = 0;         // picture ids registered with the control
  int32_t IconPicture = 0;
};

// The size the record setters expect.
constexpr int kItemRecordSize = static_cast<int>(sizeof(CNodeItemRecord));

// The text colour of an item by the record's flags, each later rule
// replacing the earlier: black; between sites blue; a link item whose entry
// object is no first-discovery link green; not loaded red; dimmed grey.
uint32_t NodeTextColour(const CNodeItemRecord& record);
// 0x00BBGGRR as a wx colour.
wxColour ColourOfRef(uint32_t bgr);

// Where a point lies (HitTest). `flags` is the fifth 32-bit word.
enum NodeHitFlag : uint32_t {
  kHitIndent = 0x01,
  kHitButton = 0x02,
  kHitLabel = 0x04,
  kHitIcon = 0x40,
  kHitRight = 0x100,  // right of the label
  kHitBelow = 0x200,  // below the last row
};
struct CNodeHitRecord {
  uint32_t row = 0;
  uint32_t level = 0;
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t flags = 0;
  uint32_t reserved = 0;
  NodeItem item = 0;
};

class CNodeCtrl;
// The control's notification callback: (argument 1, code, argument 3,
// argument 4, the control given at registration).
using NodeNotifyCallback = long (*)(long arg1, long code, long arg3, long arg4, CNodeCtrl* ctrl);

class CNodeCtrl : public wxWindow {
 public:
  // Notification codes.
  static constexpr long kNotifyToggle = 0x4A0;
  static constexpr long kNotifyDoubleClick = 0x4AA;
  static constexpr long kNotify4BE = 0x4BE;
  static constexpr long kNotifyClick = 0x4C8;
  static constexpr size_t kDefaultCapacity = 1000000;

  CNodeCtrl();
  ~CNodeCtrl() override;

  // Makes the control window, a child of `parent`. `style` is added to the
  // control's own (scroll bars, keys). Non-zero on success.
  int Create(wxWindow* parent, const wxPoint& position, const wxSize& size, long style, int,
             int);

  // Registers the notification callback with this control, once. Answers 1.
  virtual int Initialize();
  virtual long OnItemDoubleClicked() { return 0; }
  virtual long OnToggleRequest() { return 0; }
  virtual long OnNotification4BE() { return 0; }
  virtual long OnItemClicked(long, long) { return 0; }

  // The callback Initialize registers: dispatches by code to the four
  // handlers of `ctrl`; any other code answers 0.
  static long NotificationCallback(long arg1, long code, long arg3, long arg4, CNodeCtrl* ctrl);

  // Items and blocks.
  int InsertChildren(NodeItem parent, int count, NodeBlock block);
  // As InsertChildren, but the block's items come before the parent's
  // other children.
  int InsertChildrenFirst(NodeItem parent, int count, NodeBlock block);
  int InsertNextTo(NodeItem reference, int underParent, int count, NodeBlock block);
  void CollapseItem(NodeItem item);
  void DeleteItem(NodeItem item);
  virtual void DeleteAllItems();
  NodeBlock AllocItems(int count);
  // Lets go of a block; its inserted items stay.
  void FreeItems(NodeBlock block);
  int SetNewItemText(NodeBlock block, int index, int length, const char* text, int);
  int SetNewItemData(NodeBlock block, int index, int size, const CNodeItemRecord* record);
  void SetNewItemColor(NodeBlock block, int index, uint32_t colour);
  int SetNewItemAttribute(NodeBlock block, int index, int which, int pictureId, int);
  NodeItem GetInsertedItem(NodeBlock block, int index) const;
  int SetItemText(NodeItem item, int length, const char* text, int);
  // The item's text (UTF-8), null for no item.
  const char* GetItemText(NodeItem item) const;
  // The item's text as the control draws it (empty for no item).
  wxString GetShownItemText(NodeItem item) const;
  void SetItemColor(NodeItem item, uint32_t colour);
  int SetItemData(NodeItem item, int size, const CNodeItemRecord* record);
  CNodeItemRecord* GetItemData(NodeItem item);
  int SetItemAttribute(NodeItem item, int which, int pictureId, int);

  // Navigation.
  NodeItem GetRootItem() const;
  NodeItem GetFirstChild(NodeItem item) const;
  NodeItem GetNextSibling(NodeItem item) const;
  NodeItem GetItemByIndex(int index);
  NodeItem GetCurrentItem() const;
  NodeItem GetCaretItem() const;
  NodeItem GetFirstSelected();
  // Every selected item, in tree order.
  std::vector<NodeItem> SelectedItems();
  void SelectItem(NodeItem item, int select);
  void EnsureVisible(NodeItem item);
  int IsCurrentExpanded() const;
  const CNodeHitRecord* HitTest(int x, int y);

  // Pictures and fonts.
  void SetPictureSize(int level, int width, int height, int);
  int AddFont(int, const wxFont& font, int);
  void SetDefaultFont(int fontId, int);
  void SetControlFont(const wxFont& font);
  // `underLines` 1: the lines pass through the picture (icons, the empty
  // button); 0: a boxed button, at whose edge the lines stop.
  int AddPicture(int, int, const wxBitmap& bitmap, const wxBitmap&, int underLines);
  // A button set: `collapsed` shows while the item has no children,
  // `expanded` while it has.
  int AddButtonPictures(int, int, const wxBitmap& collapsed, const wxBitmap&,
                        const wxBitmap& expanded, const wxBitmap&, int);
  void SetLineColor(int level, uint32_t colour);

  // Opaque operations (see above).
  void Ordinal50(int) {}
  void Ordinal16(int) {}
  void Ordinal48() {}
  long Ordinal58() { return 0; }
  void Ordinal188(long, long) {}
  void Ordinal189(int) {}
  void Ordinal104(NodeItem) {}
  long Ordinal164() const { return lastPart_; }
  long Ordinal56(int) const { return secondPress_ ? 1 : 0; }

  // Printing: the page count of the rows laid out on `attributes`'s page
  // size; PrintPage draws page `page` (from 1) on `output`, or on
  // `attributes` when `output` is null.
  int BeginPrint(wxDC* attributes, int, int);
  void PrintPage(wxDC* output, wxDC* attributes, int page, int, int);

  // What tests and the program's views look at.
  size_t ItemCount() const { return itemCount_; }
  int RowCount();
  int RowOf(NodeItem item);
  NodeItem ItemAtRow(int row);
  int DepthOf(NodeItem item);
  int RowHeight() const { return rowHeight_; }
  int TopRow() const { return topRow_; }
  int PrintRowsPerPage() const { return printRowsPerPage_; }
  // The client rectangle of an item's label (empty when it is not on the
  // screen), and of its button.
  wxRect LabelRect(NodeItem item);
  wxRect ButtonRect(NodeItem item);
  uint32_t ItemColour(NodeItem item) const;
  int ItemButton(NodeItem item) const;
  int ItemIcon(NodeItem item) const;
  bool IsSelected(NodeItem item) const;
  bool IsValid(NodeItem item) const { return Find(item) != nullptr; }
  // The paint count, for benchmarks that wait until a change is drawn.
  uint64_t PaintCount() const { return paints_; }
  void SetCapacityForTesting(size_t capacity) { capacity_ = capacity; }

 private:
  struct Node;
  struct Entry;
  struct Block;
  struct Picture;

  Node* Find(NodeItem item);
  const Node* Find(NodeItem item) const;
  NodeItem HandleOf(int32_t slot) const;
  int32_t NewSlot();
  void FreeSubtree(int32_t slot);
  void Unlink(int32_t slot);
  void LinkAfter(int32_t slot, int32_t parent, int32_t after);
  int32_t* FirstOf(int32_t parent);
  int32_t* LastOf(int32_t parent);
  int Insert(NodeItem parentOrReference, int count, NodeBlock block, int how);
  void Changed();
  void RebuildRows();
  void ForgetRemoved(int32_t slot);
  void UpdateScrollbars();
  void ScrollToRow(int row);
  void MoveCaret(int row);
  long Notify(long code, long arg1, long arg4);
  int TextWidth(Node& node, wxDC& dc);
  int EstimatedWidth(const Node& node) const;
  void DrawRow(wxDC& dc, int row, int y, int xOffset, int clientWidth, bool forPrint);
  void DrawPicture(wxDC& dc, int pictureId, bool expanded, int x, int y, bool forPrint);
  wxString DisplayText(const Node& node) const;

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnWheel(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftDClick(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnFocus(wxFocusEvent& event);
  void ClickAt(const wxPoint& point, bool secondPress);
  bool RunKey(int keyCode, bool fromChar);

  // The registered callback and its control.
  NodeNotifyCallback callback_ = nullptr;
  CNodeCtrl* callbackContext_ = nullptr;

  std::deque<Node> nodes_;  // slots; element addresses stay put
  std::vector<int32_t> freeSlots_;
  int32_t topFirst_ = -1, topLast_ = -1;
  size_t itemCount_ = 0;
  size_t reserved_ = 0;  // entries of blocks not inserted yet
  size_t capacity_ = kDefaultCapacity;
  std::unordered_map<NodeBlock, std::unique_ptr<Block>> blocks_;
  NodeBlock nextBlock_ = 1;

  // Rows in tree order, made again after a change when they are needed.
  bool rowsDirty_ = true;
  std::vector<int32_t> rows_;
  std::vector<uint32_t> rowDepth_;
  std::vector<int32_t> rowOfSlot_;
  int contentWidth_ = 0;
  // Top-level items by position, kept while only appended to.
  bool topIndexValid_ = true;
  std::vector<int32_t> topIndex_;

  NodeItem current_ = 0;
  NodeItem caret_ = 0;
  std::unordered_set<int32_t> selected_;
  long lastPart_ = -1;
  bool secondPress_ = false;
  // The press before, to tell the second press of a double click whether
  // or not the toolkit reports it as one.
  std::chrono::steady_clock::time_point lastPressTime_{};
  wxPoint lastPressPoint_;
  bool secondHandled_ = false;
  CNodeHitRecord hit_;

  std::vector<Picture> pictures_;  // id = position + 1
  std::vector<wxFont> fonts_;      // id = position + 1
  int defaultFont_ = 0;
  wxFont controlFont_;
  wxSize pictureSize_[2] = {wxSize(25, 25), wxSize(25, 25)};
  wxColour lineColours_[4];
  int rowHeight_ = 27;
  int averageCharWidth_ = 7;
  int topRow_ = 0;
  int xOffset_ = 0;
  int printRowsPerPage_ = 1;
  uint64_t paints_ = 0;
};
