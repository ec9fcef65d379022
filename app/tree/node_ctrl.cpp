/*
 * Shows a tree of items in a scrolling window, one row per item, and prints it. New items are
 * prepared in a block, moved into slots of nodes_ by Insert, and from then on named by handles
 * that stop resolving once the item is gone. Structural changes only mark the rows dirty;
 * RebuildRows later flattens the linked slots into rows_, which painting, hit testing, keys and
 * printing read. Mouse and keys set current_ and lastPart_ and call Notify, whose handlers may
 * change the tree, so items are looked up again afterwards. An item counts as expanded when it has
 * children, and collapsing it deletes them.
 */
#include "tree/node_ctrl.h"

#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>

#include "core/map_text.h"
#include "model/map_objects.h"

namespace {

// Layout of a row, in screen pixels: margin, one indent per level, the
// button, the icon, a gap, the label.
constexpr int kMargin = 4;
constexpr int kIndent = 25;
constexpr int kLabelGap = 4;
constexpr int kLabelPad = 2;  // around the text inside its rectangle
// The box of a button picture, centred in it.
constexpr int kButtonBox = 11;
// The margin of a printed page, in screen pixels (half an inch at 96 dpi).
constexpr int kPrintMargin = 48;

// What the keys do (KEY_DOWN codes; `onChar` rows are typed characters).
enum class KeyAction { kUp, kDown, kHome, kEnd, kPageUp, kPageDown, kExpand, kCollapse, kOpen };
struct KeyRow {
  int key;
  bool onChar;
  KeyAction action;
};
// Numpad plus and minus are matched on KEY_DOWN, the typed characters on CHAR. When RunKey takes a
// KEY_DOWN the event is not skipped and wxWidgets sends no CHAR for it, so one press of numpad
// plus does not act twice. Keep each pair of key and onChar unique: RunKey scans the whole table
// and the last match would win.
constexpr KeyRow kKeyTable[] = {
    {WXK_UP, false, KeyAction::kUp},
    {WXK_NUMPAD_UP, false, KeyAction::kUp},
    {WXK_DOWN, false, KeyAction::kDown},
    {WXK_NUMPAD_DOWN, false, KeyAction::kDown},
    {WXK_HOME, false, KeyAction::kHome},
    {WXK_NUMPAD_HOME, false, KeyAction::kHome},
    {WXK_END, false, KeyAction::kEnd},
    {WXK_NUMPAD_END, false, KeyAction::kEnd},
    {WXK_PAGEUP, false, KeyAction::kPageUp},
    {WXK_NUMPAD_PAGEUP, false, KeyAction::kPageUp},
    {WXK_PAGEDOWN, false, KeyAction::kPageDown},
    {WXK_NUMPAD_PAGEDOWN, false, KeyAction::kPageDown},
    {WXK_RIGHT, false, KeyAction::kExpand},
    {WXK_NUMPAD_RIGHT, false, KeyAction::kExpand},
    {WXK_NUMPAD_ADD, false, KeyAction::kExpand},
    {'+', true, KeyAction::kExpand},
    {WXK_LEFT, false, KeyAction::kCollapse},
    {WXK_NUMPAD_LEFT, false, KeyAction::kCollapse},
    {WXK_NUMPAD_SUBTRACT, false, KeyAction::kCollapse},
    {'-', true, KeyAction::kCollapse},
    {WXK_RETURN, false, KeyAction::kOpen},
    {WXK_NUMPAD_ENTER, false, KeyAction::kOpen},
};

// The notification codes and the handler each reaches.
struct DispatchRow {
  long code;
  long (*handler)(CNodeCtrl& ctrl, long arg1, long arg4);
};
// The lambdas capture nothing, which lets them convert to the plain function pointer in
// DispatchRow. Only the click handler gets the arguments, the row as arg1 and lastPart_ as arg4;
// the other handlers get the control alone.
const DispatchRow kDispatch[] = {
    {CNodeCtrl::kNotifyToggle, [](CNodeCtrl& c, long, long) { return c.OnToggleRequest(); }},
    {CNodeCtrl::kNotifyDoubleClick,
     [](CNodeCtrl& c, long, long) { return c.OnItemDoubleClicked(); }},
    {CNodeCtrl::kNotify4BE, [](CNodeCtrl& c, long, long) { return c.OnNotification4BE(); }},
    {CNodeCtrl::kNotifyClick, [](CNodeCtrl& c, long a1, long a4) { return c.OnItemClicked(a1, a4); }},
};

// A picture with its transparent parts laid on white (printers take no
// transparency).
wxBitmap OnWhite(const wxBitmap& bitmap) {
  if (!bitmap.IsOk()) return bitmap;
  wxImage image = bitmap.ConvertToImage();
  // InitAlpha turns a mask into alpha values, so masked pictures and pictures with alpha share the
  // blend below.
  if (image.HasMask() && !image.HasAlpha()) image.InitAlpha();
  if (image.HasAlpha()) {
    unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    const int pixels = image.GetWidth() * image.GetHeight();
    for (int i = 0; i < pixels; ++i) {
      const unsigned a = alpha[i];
      // Weighted mean of the colour and white. A channel of 100 with alpha 128 gives (100 * 128 +
      // 255 * 127) / 255 = 177; alpha 0 gives 255 and alpha 255 leaves the channel as it was.
      for (int c = 0; c < 3; ++c) rgb[3 * i + c] = static_cast<unsigned char>((rgb[3 * i + c] * a + 255 * (255 - a)) / 255);
    }
    image.ClearAlpha();
  }
  return wxBitmap(image);
}

long DoubleClickMs() {
  const int ms = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
  // GetMetric gives -1 where the platform has no such setting, and a limit of that size would
  // never pair two presses.
  return ms > 0 ? ms : 400;
}

}  // namespace

// The tests run from weakest to strongest and a later one overwrites an earlier one: a dimmed item
// is grey whatever else is set, and a not loaded link is red, not green. A link whose entry is a
// first discovery keeps the colour chosen before it, black or blue; a link with no entry object
// turns green. Values are 0xBBGGRR, as ColourOfRef reads them.
uint32_t NodeTextColour(const CNodeItemRecord& record) {
  uint32_t colour = 0x000000;
  if (record.bBetweenSites) colour = 0xFF0000;
  if (record.bLinkItem) {
    const MapObject* entry = record.EntryObject;
    const bool firstDiscovery = entry && entry->ObjectType == kKindLinkFirstDiscovery;
    if (!firstDiscovery) colour = 0x208010;
  }
  if (record.bNotLoaded) colour = 0x0000FF;
  if (record.bDimmed) colour = 0x808080;
  return colour;
}

// The low byte is red and the third byte blue, the reverse of the usual 0xRRGGBB: 0xFF0000 is
// blue, and 0x208010 is red 0x10, green 0x80, blue 0x20.
wxColour ColourOfRef(uint32_t bgr) {
  return wxColour(static_cast<unsigned char>(bgr & 0xFF), static_cast<unsigned char>((bgr >> 8) & 0xFF),
                  static_cast<unsigned char>((bgr >> 16) & 0xFF));
}

// ---------------------------------------------------------------------------

struct CNodeCtrl::Node {
  // Forms the upper half of the item's handle and rises when the slot is freed, so handles to the
  // earlier item no longer match.
  uint32_t generation = 1;
  bool alive = false;
  // Slot indexes into nodes_, with -1 for none. Siblings form a doubly linked list; a parent holds
  // its two ends, and for top items topFirst_ and topLast_ do.
  int32_t parent = -1, first = -1, last = -1, prev = -1, next = -1;
  std::string text;
  uint32_t colour = 0;
  int32_t button = 0;
  int32_t icon = 0;
  int32_t width = -1;  // the text's width when measured
  CNodeItemRecord record;
};

// What an item carries before it has a slot. Insert moves the text and record out, so an entry is
// used once.
struct CNodeCtrl::Entry {
  std::string text;
  uint32_t colour = 0;
  int32_t button = 0;
  int32_t icon = 0;
  CNodeItemRecord record;
};

// Lives from AllocItems to FreeItems. Before insertion the entries hold the items to come;
// afterwards the entries are gone and `made` holds the new handles in the same order, for
// GetInsertedItem. `inserted` also bars the setters and a second insertion.
struct CNodeCtrl::Block {
  std::vector<Entry> entries;
  std::vector<NodeItem> made;
  bool inserted = false;
};

struct CNodeCtrl::Picture {
  wxBitmap normal;    // a single picture, or a button set's collapsed one
  wxBitmap expanded;  // a button set's expanded one
  bool buttonSet = false;
  bool boxed = false;  // a button's box: the lines stop at its edge
  wxBitmap printNormal, printExpanded;  // made when first printed
};

CNodeCtrl::CNodeCtrl() {
  for (wxColour& colour : lineColours_) colour = *wxBLACK;
}

CNodeCtrl::~CNodeCtrl() = default;

int CNodeCtrl::Create(wxWindow* parent, const wxPoint& position, const wxSize& size, long style,
                      int, int) {
  // wxWANTS_CHARS lets the control receive keys such as Enter and the arrows, which a parent panel
  // or dialog may otherwise use for navigation.
  const long own = wxWANTS_CHARS | wxVSCROLL | wxHSCROLL | wxFULL_REPAINT_ON_RESIZE;
  // Tells wxWidgets not to erase the background, since OnPaint clears and fills the whole area
  // itself; this avoids flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, wxID_ANY, position, size, style | own, "NodeCtrl")) return 0;
  controlFont_ = GetFont();
  // Must follow the window's creation: SetControlFont measures the font only when the window has a
  // handle, and rowHeight_ comes from that measurement.
  SetControlFont(controlFont_);
  Bind(wxEVT_PAINT, &CNodeCtrl::OnPaint, this);
  Bind(wxEVT_SIZE, &CNodeCtrl::OnSize, this);
  Bind(wxEVT_SCROLLWIN_TOP, &CNodeCtrl::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_BOTTOM, &CNodeCtrl::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_LINEUP, &CNodeCtrl::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_LINEDOWN, &CNodeCtrl::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_PAGEUP, &CNodeCtrl::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CNodeCtrl::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CNodeCtrl::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &CNodeCtrl::OnScroll, this);
  Bind(wxEVT_MOUSEWHEEL, &CNodeCtrl::OnWheel, this);
  Bind(wxEVT_LEFT_DOWN, &CNodeCtrl::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CNodeCtrl::OnLeftDClick, this);
  Bind(wxEVT_KEY_DOWN, &CNodeCtrl::OnKeyDown, this);
  Bind(wxEVT_CHAR, &CNodeCtrl::OnChar, this);
  Bind(wxEVT_SET_FOCUS, &CNodeCtrl::OnFocus, this);
  Bind(wxEVT_KILL_FOCUS, &CNodeCtrl::OnFocus, this);
  Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    // Many changes made in one go cost a single rebuild here, unless a paint or a query needed the
    // rows earlier. The scrollbars come second because they are sized from rows_ and
    // contentWidth_.
    if (rowsDirty_) {
      RebuildRows();
      UpdateScrollbars();
    }
    event.Skip();
  });
  return 1;
}

// Routes notifications to the control's own handlers unless a callback is already set. Until one
// of the two has happened Notify returns 0 and clicks reach no handler.
int CNodeCtrl::Initialize() {
  if (!callback_) {
    callback_ = &CNodeCtrl::NotificationCallback;
    callbackContext_ = this;
  }
  return 1;
}

long CNodeCtrl::NotificationCallback(long arg1, long code, long, long arg4, CNodeCtrl* ctrl) {
  if (!ctrl) return 0;
  for (const DispatchRow& row : kDispatch) {
    if (row.code == code) return row.handler(*ctrl, arg1, arg4);
  }
  return 0;
}

// Runs the callback synchronously, so by the time it returns the tree, the caret and current_ may
// all have changed. Callers must look their item up again and hold no Node pointer across the
// call.
long CNodeCtrl::Notify(long code, long arg1, long arg4) {
  if (!callback_) return 0;
  return callback_(arg1, code, 0, arg4, callbackContext_);
}

// ---------------------------------------------------------------------------
// Slots and handles

CNodeCtrl::Node* CNodeCtrl::Find(NodeItem item) {
  return const_cast<Node*>(static_cast<const CNodeCtrl*>(this)->Find(item));
}

// Resolves a handle to its slot, or null. The low 32 bits hold the slot plus one, so handle 0 is
// never an item; the high 32 bits must equal the slot's present generation. Once the item in slot
// 4 is freed, 0x0000000100000005 fails here, and the next item in that slot is 0x0000000200000005.
const CNodeCtrl::Node* CNodeCtrl::Find(NodeItem item) const {
  const uint64_t low = item & 0xFFFFFFFFu;
  if (low == 0 || low > nodes_.size()) return nullptr;
  const Node& node = nodes_[low - 1];
  if (!node.alive || node.generation != static_cast<uint32_t>(item >> 32)) return nullptr;
  return &node;
}

NodeItem CNodeCtrl::HandleOf(int32_t slot) const {
  if (slot < 0) return 0;
  return (static_cast<uint64_t>(nodes_[static_cast<size_t>(slot)].generation) << 32) |
         static_cast<uint64_t>(slot + 1);
}

// Reuses the slot freed last before growing nodes_. Only the links and the measured width are
// reset here; FreeSubtree has already emptied the text and record, and Insert fills in the rest.
int32_t CNodeCtrl::NewSlot() {
  int32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    nodes_.emplace_back();
    slot = static_cast<int32_t>(nodes_.size() - 1);
  }
  Node& node = nodes_[static_cast<size_t>(slot)];
  node.alive = true;
  node.parent = node.first = node.last = node.prev = node.next = -1;
  node.width = -1;
  return slot;
}

int32_t* CNodeCtrl::FirstOf(int32_t parent) {
  return parent < 0 ? &topFirst_ : &nodes_[static_cast<size_t>(parent)].first;
}

int32_t* CNodeCtrl::LastOf(int32_t parent) {
  return parent < 0 ? &topLast_ : &nodes_[static_cast<size_t>(parent)].last;
}

// Puts `slot` behind sibling `after`, or in front of all siblings when `after` is negative.
// `after` must be a child of `parent`. The list ends are updated as needed, but topIndex_ is left
// to the caller.
void CNodeCtrl::LinkAfter(int32_t slot, int32_t parent, int32_t after) {
  Node& node = nodes_[static_cast<size_t>(slot)];
  node.parent = parent;
  node.prev = after;
  int32_t* first = FirstOf(parent);
  int32_t* last = LastOf(parent);
  if (after < 0) {
    node.next = *first;
    if (*first >= 0) nodes_[static_cast<size_t>(*first)].prev = slot;
    *first = slot;
    if (*last < 0) *last = slot;
  } else {
    Node& before = nodes_[static_cast<size_t>(after)];
    node.next = before.next;
    if (before.next >= 0) {
      nodes_[static_cast<size_t>(before.next)].prev = slot;
    } else {
      *last = slot;
    }
    before.next = slot;
  }
}

// Takes a slot out of its sibling list but keeps its own children linked, so that FreeSubtree can
// still walk them. Its parent field stays until FreeSubtree clears it.
void CNodeCtrl::Unlink(int32_t slot) {
  Node& node = nodes_[static_cast<size_t>(slot)];
  int32_t* first = FirstOf(node.parent);
  int32_t* last = LastOf(node.parent);
  if (node.prev >= 0) {
    nodes_[static_cast<size_t>(node.prev)].next = node.next;
  } else {
    *first = node.next;
  }
  if (node.next >= 0) {
    nodes_[static_cast<size_t>(node.next)].prev = node.prev;
  } else {
    *last = node.prev;
  }
  // Removing a top item shifts the positions of those after it, so the index is rebuilt at the
  // next GetItemByIndex.
  if (node.parent < 0) topIndexValid_ = false;
  node.prev = node.next = -1;
}

void CNodeCtrl::ForgetRemoved(int32_t slot) {
  const NodeItem handle = HandleOf(slot);
  if (current_ == handle) current_ = 0;
  if (caret_ == handle) caret_ = 0;
  // selected_ holds bare slot numbers without a generation. An entry left behind would make the
  // next item given this slot appear selected.
  selected_.erase(slot);
}

// Frees `slot` and everything below it (already unlinked from its parent,
// or under a parent whose children all go).
void CNodeCtrl::FreeSubtree(int32_t slot) {
  // An explicit stack in place of recursion keeps a very deep tree from exhausting the call stack.
  std::vector<int32_t> stack{slot};
  while (!stack.empty()) {
    const int32_t s = stack.back();
    stack.pop_back();
    Node& node = nodes_[static_cast<size_t>(s)];
    // The children must be collected before this node's links are cleared below, since `first` is
    // the only way to them.
    for (int32_t child = node.first; child >= 0; child = nodes_[static_cast<size_t>(child)].next)
      stack.push_back(child);
    ForgetRemoved(s);
    node.alive = false;
    node.first = node.last = node.prev = node.next = node.parent = -1;
    std::string().swap(node.text);
    node.record = CNodeItemRecord{};
    --itemCount_;
    // A slot whose generations are used up is never given again.
    if (node.generation != UINT32_MAX) {
      // Raising the generation is what invalidates every handle to the freed item; it has to
      // happen before the slot can be given out again.
      ++node.generation;
      freeSlots_.push_back(s);
    }
  }
}

// For changes that alter which rows exist or how wide they are. Colour and picture changes need
// only Refresh, since the rows stay as they are.
void CNodeCtrl::Changed() {
  rowsDirty_ = true;
  Refresh();
}

// ---------------------------------------------------------------------------
// Blocks and insertion

NodeBlock CNodeCtrl::AllocItems(int count) {
  if (count <= 0) return 0;
  const size_t n = static_cast<size_t>(count);
  // Space is claimed when the block is made, not when it is inserted. With a capacity of 1000, 900
  // items and 60 reserved, a block of 50 is refused. The second test also catches a count so large
  // that the sum would wrap round.
  if (itemCount_ + reserved_ + n > capacity_ || n > capacity_) return 0;
  auto block = std::make_unique<Block>();
  try {
    block->entries.resize(n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  reserved_ += n;
  const NodeBlock id = nextBlock_++;
  blocks_.emplace(id, std::move(block));
  return id;
}

void CNodeCtrl::FreeItems(NodeBlock block) {
  auto found = blocks_.find(block);
  if (found == blocks_.end()) return;
  // An inserted block has already returned its reservation in Insert; taking it off again would
  // make reserved_ too small.
  if (!found->second->inserted) reserved_ -= found->second->entries.size();
  blocks_.erase(found);
}

int CNodeCtrl::SetNewItemText(NodeBlock block, int index, int length, const char* text, int) {
  auto found = blocks_.find(block);
  if (found == blocks_.end() || found->second->inserted || index < 0 ||
      static_cast<size_t>(index) >= found->second->entries.size() || length < 0)
    return -1;
  Entry& entry = found->second->entries[static_cast<size_t>(index)];
  // The length counts bytes, so the text needs no terminating zero. A null text gives an empty
  // label whatever the length.
  entry.text.assign(text ? text : "", text ? static_cast<size_t>(length) : 0);
  return 0;
}

int CNodeCtrl::SetNewItemData(NodeBlock block, int index, int size, const CNodeItemRecord* record) {
  auto found = blocks_.find(block);
  // The size must be exactly kItemRecordSize. It is only a check that both sides mean the same
  // record; the copy itself is an ordinary assignment.
  if (found == blocks_.end() || found->second->inserted || index < 0 ||
      static_cast<size_t>(index) >= found->second->entries.size() || size != kItemRecordSize ||
      !record)
    return -1;
  found->second->entries[static_cast<size_t>(index)].record = *record;
  return 0;
}

void CNodeCtrl::SetNewItemColor(NodeBlock block, int index, uint32_t colour) {
  auto found = blocks_.find(block);
  if (found == blocks_.end() || found->second->inserted || index < 0 ||
      static_cast<size_t>(index) >= found->second->entries.size())
    return;
  found->second->entries[static_cast<size_t>(index)].colour = colour;
}

// `which` 0 sets the button picture and 1 the icon. The id is not checked here: DrawPicture draws
// nothing for an id outside those handed out.
int CNodeCtrl::SetNewItemAttribute(NodeBlock block, int index, int which, int pictureId, int) {
  auto found = blocks_.find(block);
  if (found == blocks_.end() || found->second->inserted || index < 0 ||
      static_cast<size_t>(index) >= found->second->entries.size() || (which != 0 && which != 1))
    return -1;
  Entry& entry = found->second->entries[static_cast<size_t>(index)];
  (which == 0 ? entry.button : entry.icon) = pictureId;
  return 0;
}

NodeItem CNodeCtrl::GetInsertedItem(NodeBlock block, int index) const {
  auto found = blocks_.find(block);
  if (found == blocks_.end() || index < 0 || static_cast<size_t>(index) >= found->second->made.size())
    return 0;
  const NodeItem item = found->second->made[static_cast<size_t>(index)];
  // The item may have been deleted since the insertion while the block still lists its handle, so
  // a dead handle is turned into 0.
  return Find(item) ? item : 0;
}

int CNodeCtrl::InsertChildren(NodeItem parent, int count, NodeBlock block) {
  return Insert(parent, count, block, 0);
}

int CNodeCtrl::InsertChildrenFirst(NodeItem parent, int count, NodeBlock block) {
  return Insert(parent, count, block, 1);
}

int CNodeCtrl::InsertNextTo(NodeItem reference, int, int count, NodeBlock block) {
  return Insert(reference, count, block, 2);
}

// how: 0 after the parent's last child, 1 before its first, 2 after the
// reference item.
int CNodeCtrl::Insert(NodeItem target, int count, NodeBlock blockId, int how) {
  auto found = blocks_.find(blockId);
  if (found == blocks_.end()) return -1;
  Block& block = *found->second;
  // `count` may be smaller than the block. The entries beyond it are then dropped, because a block
  // can be inserted only once.
  if (block.inserted || count <= 0 || static_cast<size_t>(count) > block.entries.size()) return -1;
  int32_t parent = -1;
  int32_t after = -1;
  bool atTopEnd = false;
  if (how == 2) {
    const Node* reference = Find(target);
    if (!reference) return -1;
    after = static_cast<int32_t>((target & 0xFFFFFFFFu) - 1);
    parent = reference->parent;
    atTopEnd = parent < 0 && after == topLast_;
  } else {
    if (target) {
      if (!Find(target)) return -1;
      parent = static_cast<int32_t>((target & 0xFFFFFFFFu) - 1);
    }
    // A target of 0 leaves `parent` at -1, the top level. LastOf is -1 for a parent without
    // children, which LinkAfter takes as putting the item first.
    after = how == 0 ? *LastOf(parent) : -1;
    atTopEnd = parent < 0 && how == 0;
  }
  // New top items at the very end can be appended to topIndex_ below; anywhere else they shift the
  // positions of later items, so the index is given up and rebuilt on demand.
  if (parent < 0 && !atTopEnd) topIndexValid_ = false;
  for (int i = 0; i < count; ++i) {
    Entry& entry = block.entries[static_cast<size_t>(i)];
    const int32_t slot = NewSlot();
    Node& node = nodes_[static_cast<size_t>(slot)];
    node.text = std::move(entry.text);
    node.colour = entry.colour;
    node.button = entry.button;
    node.icon = entry.icon;
    node.record = std::move(entry.record);
    LinkAfter(slot, parent, after);
    // Each item goes behind the one before it, which keeps the block's order in all three modes.
    // A, B, C put first under a parent that holds X gives A, B, C, X.
    after = slot;
    block.made.push_back(HandleOf(slot));
    ++itemCount_;
    if (parent < 0 && atTopEnd && topIndexValid_) topIndex_.push_back(slot);
  }
  // Gives back the whole reservation, not just `count`: the inserted items now count in itemCount_
  // and the rest are discarded. It must come before the entries are cleared, as their number is
  // the amount.
  reserved_ -= block.entries.size();
  block.inserted = true;
  std::vector<Entry>().swap(block.entries);
  Changed();
  return 0;
}

void CNodeCtrl::CollapseItem(NodeItem item) {
  Node* node = Find(item);
  // An item without children is already collapsed, so nothing changes and no redraw is asked for.
  if (!node || node->first < 0) return;
  int32_t child = node->first;
  // The parent lets go of its list first, as every child goes and unlinking them one at a time
  // would be wasted work. Handles to anything below the item are dead after this, and the caret,
  // current item or selection is dropped if it lay there.
  node->first = node->last = -1;
  while (child >= 0) {
    // Read before FreeSubtree, which sets the freed node's `next` to -1.
    const int32_t next = nodes_[static_cast<size_t>(child)].next;
    FreeSubtree(child);
    child = next;
  }
  Changed();
}

void CNodeCtrl::DeleteItem(NodeItem item) {
  if (!Find(item)) return;
  const int32_t slot = static_cast<int32_t>((item & 0xFFFFFFFFu) - 1);
  Unlink(slot);
  FreeSubtree(slot);
  Changed();
}

// Empties the tree but leaves unused blocks and their reservations in place, so a block prepared
// beforehand can still be inserted. Pictures, fonts and line colours stay as well.
void CNodeCtrl::DeleteAllItems() {
  int32_t top = topFirst_;
  topFirst_ = topLast_ = -1;
  while (top >= 0) {
    const int32_t next = nodes_[static_cast<size_t>(top)].next;
    FreeSubtree(top);
    top = next;
  }
  topIndex_.clear();
  topIndexValid_ = true;
  current_ = caret_ = 0;
  selected_.clear();
  topRow_ = 0;
  xOffset_ = 0;
  Changed();
}

// ---------------------------------------------------------------------------
// Items

int CNodeCtrl::SetItemText(NodeItem item, int length, const char* text, int) {
  Node* node = Find(item);
  if (!node || length < 0) return -1;
  node->text.assign(text ? text : "", text ? static_cast<size_t>(length) : 0);
  // Forgets the old measurement; until the label is drawn or hit tested again, RebuildRows uses an
  // estimate.
  node->width = -1;
  Changed();
  return 0;
}

const char* CNodeCtrl::GetItemText(NodeItem item) const {
  const Node* node = Find(item);
  return node ? node->text.c_str() : nullptr;
}

wxString CNodeCtrl::GetShownItemText(NodeItem item) const {
  const Node* node = Find(item);
  return node ? DisplayText(*node) : wxString();
}

void CNodeCtrl::SetItemColor(NodeItem item, uint32_t colour) {
  if (Node* node = Find(item)) {
    node->colour = colour;
    Refresh();
  }
}

int CNodeCtrl::SetItemData(NodeItem item, int size, const CNodeItemRecord* record) {
  Node* node = Find(item);
  if (!node || size != kItemRecordSize || !record) return -1;
  // GetItemData hands out the record in place, so a caller may edit it and pass the same pointer
  // back; there is then nothing to copy.
  if (record != &node->record) node->record = *record;
  return 0;
}

CNodeItemRecord* CNodeCtrl::GetItemData(NodeItem item) {
  Node* node = Find(item);
  return node ? &node->record : nullptr;
}

int CNodeCtrl::SetItemAttribute(NodeItem item, int which, int pictureId, int) {
  Node* node = Find(item);
  if (!node || (which != 0 && which != 1)) return -1;
  (which == 0 ? node->button : node->icon) = pictureId;
  Refresh();
  return 0;
}

uint32_t CNodeCtrl::ItemColour(NodeItem item) const {
  const Node* node = Find(item);
  return node ? node->colour : 0;
}

int CNodeCtrl::ItemButton(NodeItem item) const {
  const Node* node = Find(item);
  return node ? node->button : 0;
}

int CNodeCtrl::ItemIcon(NodeItem item) const {
  const Node* node = Find(item);
  return node ? node->icon : 0;
}

bool CNodeCtrl::IsSelected(NodeItem item) const {
  return Find(item) && selected_.count(static_cast<int32_t>((item & 0xFFFFFFFFu) - 1)) != 0;
}

// ---------------------------------------------------------------------------
// Navigation

NodeItem CNodeCtrl::GetRootItem() const { return HandleOf(topFirst_); }

NodeItem CNodeCtrl::GetFirstChild(NodeItem item) const {
  const Node* node = Find(item);
  return node ? HandleOf(node->first) : 0;
}

NodeItem CNodeCtrl::GetNextSibling(NodeItem item) const {
  const Node* node = Find(item);
  return node ? HandleOf(node->next) : 0;
}

// The index counts top items only, from 0. topIndex_ makes repeated lookups quick and is rebuilt
// by one walk along the top siblings after a change that broke it.
NodeItem CNodeCtrl::GetItemByIndex(int index) {
  if (!topIndexValid_) {
    topIndex_.clear();
    for (int32_t s = topFirst_; s >= 0; s = nodes_[static_cast<size_t>(s)].next) topIndex_.push_back(s);
    topIndexValid_ = true;
  }
  if (index < 0 || static_cast<size_t>(index) >= topIndex_.size()) return 0;
  return HandleOf(topIndex_[static_cast<size_t>(index)]);
}

NodeItem CNodeCtrl::GetCurrentItem() const { return Find(current_) ? current_ : 0; }

NodeItem CNodeCtrl::GetCaretItem() const { return Find(caret_) ? caret_ : 0; }

// "First" means highest on the screen, not first selected. With a single selected item the row
// order does not matter, so the rows need not be rebuilt.
NodeItem CNodeCtrl::GetFirstSelected() {
  if (selected_.empty()) return 0;
  if (selected_.size() == 1) return HandleOf(*selected_.begin());
  if (rowsDirty_) RebuildRows();
  int32_t best = -1;
  int32_t bestRow = INT32_MAX;
  for (const int32_t slot : selected_) {
    const int32_t row = rowOfSlot_[static_cast<size_t>(slot)];
    if (row >= 0 && row < bestRow) {
      bestRow = row;
      best = slot;
    }
  }
  return HandleOf(best);
}

std::vector<NodeItem> CNodeCtrl::SelectedItems() {
  if (rowsDirty_) RebuildRows();
  std::vector<std::pair<int32_t, int32_t>> byRow;
  // selected_ is not kept in display order, so each slot is paired with its row and the pairs are
  // sorted by row.
  for (const int32_t slot : selected_) byRow.emplace_back(rowOfSlot_[static_cast<size_t>(slot)], slot);
  std::sort(byRow.begin(), byRow.end());
  std::vector<NodeItem> items;
  for (const auto& [row, slot] : byRow) items.push_back(HandleOf(slot));
  return items;
}

void CNodeCtrl::SelectItem(NodeItem item, int select) {
  if (!Find(item)) return;
  const int32_t slot = static_cast<int32_t>((item & 0xFFFFFFFFu) - 1);
  // Selecting adds to the selection and does not clear what was selected before. Deselecting
  // leaves the caret where it is.
  if (select) {
    selected_.insert(slot);
    caret_ = item;  // the caret follows the selection
  } else {
    selected_.erase(slot);
  }
  Refresh();
}

int CNodeCtrl::IsCurrentExpanded() const {
  const Node* node = Find(current_);
  return node && node->first >= 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Rows

void CNodeCtrl::RebuildRows() {
  rows_.clear();
  rowDepth_.clear();
  // Indexed by slot, not by row, and so as long as nodes_; unused slots keep -1.
  rowOfSlot_.assign(nodes_.size(), -1);
  int width = 0;
  int32_t slot = topFirst_;
  uint32_t depth = 0;
  // Walks the tree from parent to child to sibling, using the links alone and no stack. If A has
  // child B and is followed by C, the rows are A, B, C with depths 0, 1, 0.
  while (slot >= 0) {
    const Node& node = nodes_[static_cast<size_t>(slot)];
    rowOfSlot_[static_cast<size_t>(slot)] = static_cast<int32_t>(rows_.size());
    rows_.push_back(slot);
    rowDepth_.push_back(depth);
    // The depth is capped so that the product stays inside an int: 1000000 * 25 is 25 million
    // pixels. The same cap is used wherever a depth becomes an x position.
    const int right = kMargin + static_cast<int>(std::min<uint32_t>(depth, 1000000)) * kIndent +
                      pictureSize_[0].x + pictureSize_[1].x + kLabelGap + EstimatedWidth(node) +
                      2 * kLabelPad;
    width = std::max(width, right);
    if (node.first >= 0) {
      slot = node.first;
      ++depth;
      continue;
    }
    // Climbs until an ancestor has a next sibling, or to -1 past the last top item, which ends the
    // walk.
    while (slot >= 0 && nodes_[static_cast<size_t>(slot)].next < 0) {
      slot = nodes_[static_cast<size_t>(slot)].parent;
      if (depth > 0) --depth;
    }
    if (slot >= 0) slot = nodes_[static_cast<size_t>(slot)].next;
  }
  contentWidth_ = width + kMargin;
  rowsDirty_ = false;
  const int pageRows = std::max(1, GetClientSize().y / std::max(1, rowHeight_));
  const int maxTop = std::max(0, static_cast<int>(rows_.size()) - pageRows);
  // Rows may have vanished, for example after a collapse. With 12 rows left and 10 to a page, a
  // topRow_ of 30 becomes 2.
  topRow_ = std::clamp(topRow_, 0, maxTop);
}

int CNodeCtrl::RowCount() {
  if (rowsDirty_) RebuildRows();
  return static_cast<int>(rows_.size());
}

int CNodeCtrl::RowOf(NodeItem item) {
  if (!Find(item)) return -1;
  if (rowsDirty_) RebuildRows();
  return rowOfSlot_[static_cast<size_t>((item & 0xFFFFFFFFu) - 1)];
}

NodeItem CNodeCtrl::ItemAtRow(int row) {
  if (rowsDirty_) RebuildRows();
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return 0;
  return HandleOf(rows_[static_cast<size_t>(row)]);
}

int CNodeCtrl::DepthOf(NodeItem item) {
  const int row = RowOf(item);
  return row < 0 ? -1 : static_cast<int>(rowDepth_[static_cast<size_t>(row)]);
}

int CNodeCtrl::EstimatedWidth(const Node& node) const {
  // Measuring every label would need a device context and time on each rebuild. Until a label has
  // been measured its width is guessed from its byte count: 12 bytes at an average of 7 pixels
  // give 84.
  return node.width >= 0 ? node.width : static_cast<int>(node.text.size()) * averageCharWidth_;
}

// The caller must have selected controlFont_ into `dc`, because the result is kept in the node. A
// font change sets the kept widths back to -1.
int CNodeCtrl::TextWidth(Node& node, wxDC& dc) {
  if (node.width < 0) node.width = dc.GetTextExtent(DisplayText(node)).x;
  return node.width;
}

wxString CNodeCtrl::DisplayText(const Node& node) const { return ShownMapText(node.text); }

// Limits both scroll positions and passes them to the scrollbars. It reads rows_ and contentWidth_
// without checking rowsDirty_, so callers rebuild first. Callers may set topRow_ or xOffset_ out
// of range and rely on this to pull them back.
void CNodeCtrl::UpdateScrollbars() {
  const wxSize client = GetClientSize();
  const int pageRows = std::max(1, client.y / std::max(1, rowHeight_));
  const int rows = static_cast<int>(rows_.size());
  topRow_ = std::clamp(topRow_, 0, std::max(0, rows - pageRows));
  xOffset_ = std::clamp(xOffset_, 0, std::max(0, contentWidth_ - client.x));
  SetScrollbar(wxVERTICAL, topRow_, pageRows, rows);
  SetScrollbar(wxHORIZONTAL, xOffset_, std::max(1, client.x), contentWidth_);
}

void CNodeCtrl::ScrollToRow(int row) {
  if (rowsDirty_) RebuildRows();
  topRow_ = row;
  UpdateScrollbars();
  Refresh();
}

void CNodeCtrl::EnsureVisible(NodeItem item) {
  const int row = RowOf(item);
  if (row < 0) return;
  const wxSize client = GetClientSize();
  const int pageRows = std::max(1, client.y / std::max(1, rowHeight_));
  int top = topRow_;
  if (row < top) top = row;
  // Scrolls just far enough to make the row the last full one: with 10 rows to a page and the top
  // at 5, row 20 gives a top of 11, showing 11 to 20.
  if (row >= top + pageRows) top = row - pageRows + 1;
  const int depth = static_cast<int>(std::min<uint32_t>(rowDepth_[static_cast<size_t>(row)], 1000000));
  const int x = kMargin + depth * kIndent;
  // Only the button and icon have to fit, since a label may be wider than the window. Otherwise
  // the view moves so that one indent shows to the left of the button; UpdateScrollbars then
  // limits the offset.
  if (x < xOffset_ || x + pictureSize_[0].x + pictureSize_[1].x > xOffset_ + client.x)
    xOffset_ = std::max(0, x - kIndent);
  ScrollToRow(top);
}

wxRect CNodeCtrl::ButtonRect(NodeItem item) {
  const int row = RowOf(item);
  // Also covers a dead handle: RowOf gives -1 for it, and topRow_ is kept at 0 or more.
  if (row < topRow_) return wxRect();
  const int y = (row - topRow_) * rowHeight_;
  if (y >= GetClientSize().y) return wxRect();
  const int depth = static_cast<int>(std::min<uint32_t>(rowDepth_[static_cast<size_t>(row)], 1000000));
  return wxRect(kMargin + depth * kIndent - xOffset_, y, pictureSize_[0].x, rowHeight_);
}

wxRect CNodeCtrl::LabelRect(NodeItem item) {
  const wxRect button = ButtonRect(item);
  if (button.IsEmpty()) return wxRect();
  // Find cannot give null here: a button rectangle that is not empty means the item was found.
  Node& node = *Find(item);
  wxClientDC dc(this);
  dc.SetFont(controlFont_);
  const int x = button.x + pictureSize_[0].x + pictureSize_[1].x + kLabelGap;
  return wxRect(x, button.y, TextWidth(node, dc) + 2 * kLabelPad, rowHeight_);
}

// The result lives in hit_ and is overwritten by the next call, so copy it before doing anything
// that may hit test again. A hit below the last row, or above the window, carries no item.
const CNodeHitRecord* CNodeCtrl::HitTest(int x, int y) {
  hit_ = CNodeHitRecord{};
  hit_.x = static_cast<uint32_t>(x);
  hit_.y = static_cast<uint32_t>(y);
  if (rowsDirty_) RebuildRows();
  // The test for a negative y is needed because integer division rounds towards zero: -5 / 22 is 0
  // and would hit the top row.
  const int row = y < 0 ? -1 : topRow_ + y / std::max(1, rowHeight_);
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) {
    hit_.flags = kHitBelow;
    return &hit_;
  }
  const int32_t slot = rows_[static_cast<size_t>(row)];
  const int depth = static_cast<int>(std::min<uint32_t>(rowDepth_[static_cast<size_t>(row)], 1000000));
  hit_.row = static_cast<uint32_t>(row);
  hit_.level = static_cast<uint32_t>(depth);
  hit_.item = HandleOf(slot);
  const int px = x + xOffset_;
  const int buttonX = kMargin + depth * kIndent;
  const int iconX = buttonX + pictureSize_[0].x;
  const int labelX = iconX + pictureSize_[1].x + kLabelGap;
  wxClientDC dc(this);
  dc.SetFont(controlFont_);
  const int labelEnd = labelX + TextWidth(nodes_[static_cast<size_t>(slot)], dc) + 2 * kLabelPad;
  // The columns are tested from left to right. At depth 2 the button starts at 4 + 2 * 25 = 54;
  // with a button 20 wide and an icon 16 wide, the icon covers 74 to 89 and the label starts at
  // 94. The gap from 90 to 93 falls through to kHitRight.
  if (px < buttonX) {
    hit_.flags = kHitIndent;
  } else if (px < iconX) {
    hit_.flags = kHitButton;
  } else if (px < iconX + pictureSize_[1].x) {
    hit_.flags = kHitIcon;
  } else if (px >= labelX && px < labelEnd) {
    hit_.flags = kHitLabel;
  } else {
    hit_.flags = kHitRight;
  }
  return &hit_;
}

// ---------------------------------------------------------------------------
// Pictures and fonts

void CNodeCtrl::SetPictureSize(int level, int width, int height, int) {
  if (level < 0 || level > 1 || width <= 0 || height <= 0) return;
  pictureSize_[level] = wxSize(width, height);
  // Row height depends on the picture heights, so it is worked out again with the font unchanged.
  SetControlFont(controlFont_);
}

int CNodeCtrl::AddFont(int, const wxFont& font, int) {
  if (!font.IsOk()) return -1;
  fonts_.push_back(font);
  // Font and picture ids are positions counted from 1, so 0 can mean none and entries must not be
  // removed or reordered.
  return static_cast<int>(fonts_.size());
}

void CNodeCtrl::SetDefaultFont(int fontId, int) {
  if (fontId >= 1 && static_cast<size_t>(fontId) <= fonts_.size()) defaultFont_ = fontId;
}

void CNodeCtrl::SetControlFont(const wxFont& font) {
  if (font.IsOk()) controlFont_ = font;
  // Without a window there is nothing to measure with. The font is kept, and the metrics wait
  // until a later call finds the window created.
  if (!GetHandle()) return;
  wxClientDC dc(this);
  dc.SetFont(controlFont_);
  const int textHeight = dc.GetCharHeight();
  averageCharWidth_ = std::max(1, dc.GetCharWidth());
  // The tallest of button, icon and padded text, plus two pixels. Pictures 20 and 16 high with
  // text 15 high give max(20, 16, 19) + 2 = 22.
  rowHeight_ = std::max({pictureSize_[0].y, pictureSize_[1].y, textHeight + 2 * kLabelPad}) + 2;
  for (Node& node : nodes_) node.width = -1;
  Changed();
}

int CNodeCtrl::AddPicture(int, int, const wxBitmap& bitmap, const wxBitmap&, int underLines) {
  if (!bitmap.IsOk()) return -1;
  Picture picture;
  picture.normal = bitmap;
  // A picture that does not want the lines under it gets a gap in them around its box, just as a
  // button set does.
  picture.boxed = underLines == 0;
  pictures_.push_back(picture);
  return static_cast<int>(pictures_.size());
}

int CNodeCtrl::AddButtonPictures(int, int, const wxBitmap& collapsed, const wxBitmap&,
                                 const wxBitmap& expanded, const wxBitmap&, int) {
  if (!collapsed.IsOk() || !expanded.IsOk()) return -1;
  Picture picture;
  picture.normal = collapsed;
  picture.expanded = expanded;
  picture.buttonSet = true;
  picture.boxed = true;
  pictures_.push_back(picture);
  return static_cast<int>(pictures_.size());
}

void CNodeCtrl::SetLineColor(int level, uint32_t colour) {
  if (level < 0 || level > 3) return;
  lineColours_[level] = ColourOfRef(colour);
  Refresh();
}

// ---------------------------------------------------------------------------
// Drawing

void CNodeCtrl::DrawPicture(wxDC& dc, int pictureId, bool expanded, int x, int y, bool forPrint) {
  if (pictureId < 1 || static_cast<size_t>(pictureId) > pictures_.size()) return;
  Picture& picture = pictures_[static_cast<size_t>(pictureId - 1)];
  const bool second = picture.buttonSet && expanded;
  const wxBitmap* bitmap = second ? &picture.expanded : &picture.normal;
  if (forPrint) {
    wxBitmap& print = second ? picture.printExpanded : picture.printNormal;
    // The opaque copy is made once per picture, the first time it is printed, and then reused for
    // later rows and pages.
    if (!print.IsOk()) print = OnWhite(*bitmap);
    bitmap = &print;
  }
  if (bitmap->IsOk()) dc.DrawBitmap(*bitmap, x, y, !forPrint);
}

// Draws one row with its top at `y`. rows_ must be up to date and controlFont_ selected into `dc`,
// since text is measured and drawn with the font found there. Printing leaves out the selection
// and the caret frame.
void CNodeCtrl::DrawRow(wxDC& dc, int row, int y, int xOffset, int clientWidth, bool forPrint) {
  const int32_t slot = rows_[static_cast<size_t>(row)];
  Node& node = nodes_[static_cast<size_t>(slot)];
  const int depth = static_cast<int>(std::min<uint32_t>(rowDepth_[static_cast<size_t>(row)], 1000000));
  const int mid = y + rowHeight_ / 2;
  const int bottom = y + rowHeight_;
  const int buttonX = kMargin + depth * kIndent - xOffset;
  const int iconX = buttonX + pictureSize_[0].x;
  const int labelX = iconX + pictureSize_[1].x + kLabelGap;
  // The x of a level's vertical line, the middle of its indent: level 2 gives 4 + 50 + 12 = 66,
  // less the scroll offset.
  auto column = [&](int level) { return kMargin + level * kIndent + kIndent / 2 - xOffset; };
  auto onScreen = [&](int x) { return x >= -kIndent && x <= clientWidth + kIndent; };

  // Printed pictures are opaque: on paper they come first and the lines
  // after them, stopping at a boxed button's edge; on the screen the lines
  // come first and the pictures over them.
  const int pictureY0 = y + (rowHeight_ - pictureSize_[0].y) / 2;
  const int pictureY1 = y + (rowHeight_ - pictureSize_[1].y) / 2;
  auto pictures = [&] {
    DrawPicture(dc, node.button, node.first >= 0, buttonX, pictureY0, forPrint);
    DrawPicture(dc, node.icon, false, iconX, pictureY1, forPrint);
  };
  if (forPrint) pictures();

  // The connecting lines: the item's own, from its sibling above to the
  // one below, then every ancestor's that has a sibling further down.
  const int ownX = column(depth);
  const bool boxed = node.button >= 1 && static_cast<size_t>(node.button) <= pictures_.size() &&
                     pictures_[static_cast<size_t>(node.button - 1)].boxed;
  // Half the box plus one pixel, 6. In a 22 pixel row at y 0 the middle is 11, so the line above
  // the box runs from 0 to 5 and the line below it from 18 to 22. Without a box the gap is 0 and
  // the lines meet in the middle.
  const int gap = boxed ? kButtonBox / 2 + 1 : 0;
  if (onScreen(ownX)) {
    dc.SetPen(wxPen(lineColours_[depth % 4]));
    const bool firstTop = node.parent < 0 && node.prev < 0;
    const int below = gap ? mid + gap + 1 : mid;  // where the line goes on under the box
    if (!firstTop && y < mid - gap) dc.DrawLine(ownX, y, ownX, mid - gap);
    // Only an item with a sibling below carries its line on to the row's end; the last child's
    // line stops at its middle and forms the corner.
    if (node.next >= 0) dc.DrawLine(ownX, below, ownX, bottom);
    if (ownX + gap < iconX) dc.DrawLine(gap ? ownX + gap + 1 : ownX, mid, iconX, mid);
  }
  int level = depth - 1;
  // Each step up moves one level left, so an ancestor right of the window is passed over while one
  // left of it ends the loop. For a deep item scrolled far right this spares most of the climb.
  for (int32_t a = node.parent; a >= 0 && level >= 0; a = nodes_[static_cast<size_t>(a)].parent, --level) {
    const int x = column(level);
    if (x < -kIndent) break;  // every further ancestor lies left of the window
    if (x > clientWidth + kIndent) continue;
    // A later sibling of this ancestor sits further down, so the ancestor's line has to pass
    // through this row to reach it.
    if (nodes_[static_cast<size_t>(a)].next >= 0) {
      dc.SetPen(wxPen(lineColours_[level % 4]));
      dc.DrawLine(x, y, x, bottom);
    }
  }
  if (!forPrint) pictures();

  const wxString text = DisplayText(node);
  const int textWidth = TextWidth(node, dc);
  const wxRect label(labelX, y + 1, textWidth + 2 * kLabelPad, rowHeight_ - 2);
  const bool selected = !forPrint && selected_.count(slot);
  if (selected) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    dc.DrawRectangle(label);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
  } else {
    dc.SetTextForeground(ColourOfRef(node.colour));
  }
  const int textY = y + (rowHeight_ - dc.GetCharHeight()) / 2;
  dc.DrawText(text, labelX + kLabelPad, textY);
  // The frame depends on the focus, which is why OnFocus repaints when the focus comes or goes.
  if (!forPrint && HandleOf(slot) == caret_ && HasFocus()) {
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(label);
  }
}

void CNodeCtrl::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  ++paints_;
  if (rowsDirty_) RebuildRows();
  const wxSize client = GetClientSize();
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetFont(controlFont_);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const wxRect update = GetUpdateRegion().GetBox();
  // Only rows touching the update area are drawn. With rows 22 high, an area from y 50 to 80 gives
  // 2 to 4: one row more than needed, which covers a partial row at the edge.
  const int first = std::max(0, update.y / rowHeight_);
  const int last = (update.y + update.height) / rowHeight_ + 1;
  for (int r = first; r <= last; ++r) {
    const int row = topRow_ + r;
    if (row < 0 || static_cast<size_t>(row) >= rows_.size()) break;
    DrawRow(dc, row, r * rowHeight_, xOffset_, client.x, false);
  }
}

void CNodeCtrl::OnSize(wxSizeEvent& event) {
  if (rowsDirty_) RebuildRows();
  UpdateScrollbars();
  Refresh();
  event.Skip();
}

void CNodeCtrl::OnScroll(wxScrollWinEvent& event) {
  if (rowsDirty_) RebuildRows();
  const wxSize client = GetClientSize();
  const bool vertical = event.GetOrientation() == wxVERTICAL;
  // Paging sideways keeps one indent of the old view in sight, so the reader does not lose their
  // place.
  const int page = vertical ? std::max(1, client.y / rowHeight_) : std::max(1, client.x - kIndent);
  const int line = vertical ? 1 : kIndent;
  int& position = vertical ? topRow_ : xOffset_;
  // Deliberately past the last allowed position; UpdateScrollbars limits it. With 50 rows and 10
  // to a page, 50 becomes 40.
  const int end = vertical ? static_cast<int>(rows_.size()) : contentWidth_;
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_SCROLLWIN_TOP) position = 0;
  else if (type == wxEVT_SCROLLWIN_BOTTOM) position = end;
  else if (type == wxEVT_SCROLLWIN_LINEUP) position -= line;
  else if (type == wxEVT_SCROLLWIN_LINEDOWN) position += line;
  else if (type == wxEVT_SCROLLWIN_PAGEUP) position -= page;
  else if (type == wxEVT_SCROLLWIN_PAGEDOWN) position += page;
  else position = event.GetPosition();
  UpdateScrollbars();
  Refresh();
}

void CNodeCtrl::OnWheel(wxMouseEvent& event) {
  if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) return;
  const int steps = event.GetWheelRotation() / std::max(1, event.GetWheelDelta());
  // Three rows a notch. Turning the wheel towards the user gives a negative rotation, so a
  // rotation of -120 with a delta of 120 moves topRow_ down by 3.
  ScrollToRow(topRow_ - 3 * steps);
}

void CNodeCtrl::OnFocus(wxFocusEvent& event) {
  Refresh();
  event.Skip();
}

// ---------------------------------------------------------------------------
// Mouse and keys

void CNodeCtrl::OnLeftDown(wxMouseEvent& event) {
  SetFocus();
  const auto now = std::chrono::steady_clock::now();
  const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastPressTime_);
  const wxPoint point = event.GetPosition();
  // Pairs presses by time and distance itself, because toolkits differ in how they report the
  // second one. Presses at 0, 200 and 350 ms on one spot, with a limit of 400, count as first,
  // second, first.
  const bool second = lastPressTime_ != std::chrono::steady_clock::time_point{} &&
                      since.count() <= DoubleClickMs() &&
                      std::abs(point.x - lastPressPoint_.x) <= 4 &&
                      std::abs(point.y - lastPressPoint_.y) <= 4;
  // A second press ends the pair: the press after it starts a new one.
  lastPressTime_ = second ? std::chrono::steady_clock::time_point{} : now;
  lastPressPoint_ = point;
  secondHandled_ = second;
  ClickAt(point, second);
}

void CNodeCtrl::OnLeftDClick(wxMouseEvent& event) {
  SetFocus();
  // The toolkit reports the second press as a double click too, or only.
  if (secondHandled_) {
    // OnLeftDown has already treated this press as the second. Handling it again would send the
    // double click twice.
    secondHandled_ = false;
    return;
  }
  lastPressTime_ = std::chrono::steady_clock::time_point{};
  ClickAt(event.GetPosition(), true);
}

void CNodeCtrl::ClickAt(const wxPoint& point, bool secondPress) {
  // Copied, not kept as a pointer, because a handler run by Notify may hit test again and
  // overwrite hit_.
  const CNodeHitRecord hit = *HitTest(point.x, point.y);
  if (!(hit.flags & (kHitButton | kHitLabel | kHitIcon))) return;
  const NodeItem item = hit.item;
  const NodeItem caretBefore = caret_;
  // Set before notifying, because the handlers take no item argument. lastPart_ is 0 for a press
  // on the button and -1 for the icon or label.
  current_ = item;
  lastPart_ = (hit.flags & kHitButton) ? 0 : -1;
  secondPress_ = secondPress;
  Notify(kNotifyClick, static_cast<long>(hit.row), lastPart_);
  // The click handler may have deleted the item, in which case no double click follows. It may
  // also have moved current_, so that is set again first.
  if (secondPress && Find(item)) {
    current_ = item;
    Notify(kNotifyDoubleClick, static_cast<long>(hit.row), lastPart_);
  }
  secondPress_ = false;
  // The caret comes to the item, unless a handler put it elsewhere (also
  // from a click taken while this one's handler waited).
  if (caret_ == caretBefore && Find(item)) caret_ = item;
  Refresh();
}

// Moves the caret by keyboard, sending the same notification as a click on the label, so that the
// handlers see both alike. The handle is fetched first because the handler may change the rows and
// `row` may then mean another item.
void CNodeCtrl::MoveCaret(int row) {
  const NodeItem item = ItemAtRow(row);
  if (!item) return;
  const NodeItem caretBefore = caret_;
  current_ = item;
  lastPart_ = -1;
  secondPress_ = false;
  Notify(kNotifyClick, row, lastPart_);
  if (caret_ == caretBefore && Find(item)) caret_ = item;
  if (Find(item)) EnsureVisible(item);
  Refresh();
}

bool CNodeCtrl::RunKey(int keyCode, bool fromChar) {
  const KeyRow* row = nullptr;
  for (const KeyRow& r : kKeyTable) {
    if (r.key == keyCode && r.onChar == fromChar) row = &r;
  }
  if (!row) return false;
  const int rows = RowCount();
  // The key still counts as handled when the tree is empty, so it is not passed on.
  if (rows == 0) return true;
  const int caretRow = RowOf(GetCaretItem());
  const int pageRows = std::max(1, GetClientSize().y / std::max(1, rowHeight_));
  // Without a caret, up and down go to row 0, while the page keys count from row 0.
  const int from = caretRow < 0 ? 0 : caretRow;
  switch (row->action) {
    case KeyAction::kUp: MoveCaret(caretRow < 0 ? 0 : std::max(0, from - 1)); break;
    case KeyAction::kDown: MoveCaret(caretRow < 0 ? 0 : std::min(rows - 1, from + 1)); break;
    case KeyAction::kHome: MoveCaret(0); break;
    case KeyAction::kEnd: MoveCaret(rows - 1); break;
    // One row less than a page, so the edge row stays in view: with 10 rows to a page, page up
    // from row 30 goes to 21, and from row 4 to 0.
    case KeyAction::kPageUp: MoveCaret(std::max(0, from - (pageRows - 1))); break;
    case KeyAction::kPageDown: MoveCaret(std::min(rows - 1, from + (pageRows - 1))); break;
    case KeyAction::kExpand:
    case KeyAction::kCollapse: {
      const NodeItem item = GetCaretItem();
      const Node* node = Find(item);
      if (!node) break;
      const bool expanded = node->first >= 0;
      // Goes on only when the key would change something: expand on an item without children,
      // collapse on one with children. Both then send the same toggle request.
      if (expanded != (row->action == KeyAction::kCollapse)) break;
      current_ = item;
      lastPart_ = 0;
      secondPress_ = false;
      Notify(kNotifyToggle, caretRow, lastPart_);
      break;
    }
    case KeyAction::kOpen: {
      const NodeItem item = GetCaretItem();
      if (!item) break;
      current_ = item;
      // Tells Enter apart from the mouse, which gives 0 or -1 as the part.
      lastPart_ = 1;
      secondPress_ = false;
      Notify(kNotifyDoubleClick, caretRow, lastPart_);
      break;
    }
  }
  return true;
}

void CNodeCtrl::OnKeyDown(wxKeyEvent& event) {
  if (!RunKey(event.GetKeyCode(), false)) event.Skip();
}

void CNodeCtrl::OnChar(wxKeyEvent& event) {
  // The Unicode value is preferred so that '+' is recognised on whichever key the keyboard layout
  // puts it.
  const int key = event.GetUnicodeKey() != WXK_NONE ? static_cast<int>(event.GetUnicodeKey())
                                                    : event.GetKeyCode();
  if (!RunKey(key, true)) event.Skip();
}

// ---------------------------------------------------------------------------
// Printing

namespace {
// Device pixels of `dc` per screen pixel.
double PrintScale(wxDC& dc) {
  const wxSize device = dc.GetPPI();
  const wxSize screen = wxScreenDC().GetPPI();
  if (device.y <= 0 || screen.y <= 0) return 1.0;
  // A 600 dpi printer and a 96 dpi screen give 6.25. With this as the user scale, the drawing code
  // can go on using screen pixels on paper.
  return static_cast<double>(device.y) / screen.y;
}
}  // namespace

// Returns the number of pages and stores printRowsPerPage_, which PrintPage relies on, so it has
// to be called first, with a context of the same page size.
int CNodeCtrl::BeginPrint(wxDC* attributes, int, int) {
  if (!attributes || !attributes->IsOk()) return 0;
  if (rowsDirty_) RebuildRows();
  const double scale = PrintScale(*attributes);
  const double pageHeight = attributes->GetSize().y / scale;
  // An 11 inch page is 1056 screen pixels at 96 dpi; less two margins of 48 that leaves 960, which
  // holds 43 rows of 22.
  printRowsPerPage_ = std::max(1, static_cast<int>((pageHeight - 2 * kPrintMargin) / rowHeight_));
  const int rows = static_cast<int>(rows_.size());
  // Rounded up: 100 rows at 43 to a page give 142 / 43 = 3 pages. An empty tree still prints one
  // blank page.
  return rows == 0 ? 1 : (rows + printRowsPerPage_ - 1) / printRowsPerPage_;
}

// Pages count from 1, and one past the last row draws nothing. `attributes` is drawn on only when
// there is no output context.
void CNodeCtrl::PrintPage(wxDC* output, wxDC* attributes, int page, int, int) {
  wxDC* dc = output ? output : attributes;
  if (!dc || !dc->IsOk() || page < 1) return;
  if (rowsDirty_) RebuildRows();
  double oldX = 1.0, oldY = 1.0;
  dc->GetUserScale(&oldX, &oldY);
  const double scale = PrintScale(*dc);
  dc->SetUserScale(scale, scale);
  dc->SetFont(controlFont_);  // before any text (a PostScript context needs one)
  dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const int pageWidth = static_cast<int>(dc->GetSize().x / scale);
  // With 43 rows to a page, page 2 starts at row 43.
  const size_t start = static_cast<size_t>(page - 1) * static_cast<size_t>(printRowsPerPage_);
  for (size_t row = start; row < rows_.size() && row < start + static_cast<size_t>(printRowsPerPage_); ++row) {
    const int y = kPrintMargin + static_cast<int>(row - start) * rowHeight_;
    // The negative scroll offset pushes the whole row right by the margin.
    DrawRow(*dc, static_cast<int>(row), y, -kPrintMargin, pageWidth - kPrintMargin, true);
  }
  // The context belongs to the caller, so the scale it came with is put back.
  dc->SetUserScale(oldX, oldY);
}
