/*
 * Keeps the items of a tree control in step with a map's objects, or with a flat list of results.
 * In an item's record EntryObject is what was listed, perhaps a link, and Object is what it stands
 * for. Records come from a page's ListChildren, pass through SetNewItem and enter the control in
 * allocated blocks. Clicks lead through ToggleCurrent to Fill, which may fetch a page. Fetches and
 * view calls can change the tree, so item data is looked up again after them. The current object,
 * fonts and bitmaps are shared by the tree windows.
 */
#include "tree/map_tree_ctrl.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <cctype>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/busy_state.h"
#include "display/display_entry.h"
#include "filters/label_set.h"
#include "frame/main_frame.h"
#include "launch/launch_text.h"
#include "model/site.h"
#include "res/commands.h"
#include "res/strings.h"
#include "tree/tree_beep.h"
#include "tree/tree_pictures.h"

namespace {

// The connecting lines' colours, levels 0 to 3 (0x00BBGGRR).
constexpr uint32_t kLineColours[4] = {0x505000, 0x000000, 0x500050, 0x505000};
constexpr uint32_t kRed = 0x0000FF;

// The right button's menu: command, text; a row with submenu > 0 opens a
// submenu of the rows after it with that many entries; command 0 is a
// separator.
struct PopupRow {
  int command;
  const char* text;
  int submenu;
};
constexpr PopupRow kPopupRows[] = {
    {cmd::kLaunchHelper0, "Launch Browser", 0},
    {0, nullptr, 0},
    {0, "Expand from Here", 4},
    {cmd::kExpandHere1, "1 Level", 0},
    {cmd::kExpandHere2, "2 Levels", 0},
    {cmd::kExpandHere3, "3 Levels", 0},
    {cmd::kExpandHereAll, "All", 0},
    {cmd::kExploreFromHere, "Explore from Here...", 0},
    {0, nullptr, 0},
    {cmd::kGotoMainRoute, "Go to Main Route", 0},
    {cmd::kMakeMainRoute, "Make Main Route", 0},
    {0, nullptr, 0},
    {cmd::kProperties, "Properties...", 0},
};

// The map an object belongs to: the SITE itself, a page's own, else its
// parent page's.
SITE* MapOf(MapObject* object) {
  if (!object) return nullptr;
  if (SITE* site = As<SITE>(object)) return site;
  PAGE* page = As<PAGE>(object);
  if (!page) page = object->ParentPage;
  return page ? page->site : nullptr;
}

LINK* AsLinkObject(MapObject* object) {
  return object && IsLinkKind(object->ObjectType) ? As<LINK>(object) : nullptr;
}

PAGE* AsPageObject(MapObject* object) {
  return object && IsPageKind(object->ObjectType) ? As<PAGE>(object) : nullptr;
}

// An object that is not a document, or null, counts as not found.
bool Found(MapObject* object) {
  const DocumentObject* document = AsDocument(object);
  return document && document->bInstance;
}

// A display type's picture code for an object: a link's first; another
// object's third when it was refused by robots rules and is not analysed,
// else its second when first reached through a frame, else its first.
uint32_t VariantCode(MapObject* object) {
  // 0 stands for no picture code: there is no object or its type has no display entry.
  if (!object || !object->ObjectTypeRef.entry) return 0;
  const auto& pictures = object->ObjectTypeRef.entry->pictures;
  if (IsLinkKind(object->ObjectType)) return pictures[0];
  if (const DocumentObject* document = AsDocument(object)) {
    if (document->bExcluded && document->bDynamic) return pictures[2];
    if (document->bFrame) return pictures[1];
  }
  return pictures[0];
}

// Lets go of a block on every path.
class BlockGuard {
 public:
  BlockGuard(CNodeCtrl& ctrl, NodeBlock block) : ctrl_(ctrl), block_(block) {}
  ~BlockGuard() {
    if (block_) ctrl_.FreeItems(block_);
  }
  // Copying is ruled out because two guards on one block would free it twice.
  BlockGuard(const BlockGuard&) = delete;
  BlockGuard& operator=(const BlockGuard&) = delete;

 private:
  CNodeCtrl& ctrl_;
  NodeBlock block_;
};

// A browser's echo: a quoted URL, a comma, a quoted MIME type, anything.
struct Echo {
  std::string url;
  std::string mime;
};
// Takes the text apart by the positions of its quotes. For "ab","text/html" with its quotes, the
// URL's closing quote is at 3, the comma at 4 and the next quote at 5, so the MIME type runs from
// 6 to the quote at 15, nine characters. Whatever follows that quote is ignored; text of any other
// shape gives nullopt.
std::optional<Echo> ParseEcho(const char* text) {
  if (!text || text[0] != '"') return std::nullopt;
  const std::string all = text;
  const size_t urlEnd = all.find('"', 1);
  if (urlEnd == std::string::npos) return std::nullopt;
  // The length test comes first and covers both reads after it.
  if (urlEnd + 2 >= all.size() || all[urlEnd + 1] != ',' || all[urlEnd + 2] != '"')
    return std::nullopt;
  const size_t mimeEnd = all.find('"', urlEnd + 3);
  if (mimeEnd == std::string::npos) return std::nullopt;
  Echo echo{all.substr(1, urlEnd - 1), all.substr(urlEnd + 3, mimeEnd - urlEnd - 3)};
  if (echo.url.empty()) return std::nullopt;
  return echo;
}

// "file:///C|/..." is a drive letter's colon; a "|" anywhere else stays.
void MendDriveLetter(std::string& url) {
  if (url.compare(0, 5, "file:") != 0) return;
  size_t at = 5;
  while (at < url.size() && url[at] == '/') ++at;
  // The cast matters for bytes above 127, which may be negative as char and are then not valid
  // arguments for isalpha.
  if (at + 1 < url.size() && std::isalpha(static_cast<unsigned char>(url[at])) && url[at + 1] == '|')
    url[at + 1] = ':';
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared by every tree window: the fonts and the pictures.

namespace {
struct Shared {
  wxFont bold;
  wxFont normal;
  std::map<int, wxBitmap> bitmaps;
};
// Counts the living tree windows: the constructor adds one, the destructor takes one off, and the
// last window to go releases the shared fonts and bitmaps.
int sharedCount = 0;
std::unique_ptr<Shared>& SharedResources() {
  static std::unique_ptr<Shared> shared;
  return shared;
}
// The process-wide current object and the map it belongs to (kept apart,
// so that it can be forgotten without looking at a freed object).
MapObject* currentObject = nullptr;
const SITE* currentObjectMap = nullptr;
}  // namespace

CMapTreeCtrl::CMapTreeCtrl(CMapTreeView* view) : view_(view) {
  ++sharedCount;
  Bind(wxEVT_RIGHT_UP, &CMapTreeCtrl::OnRButtonUp, this);
}

CMapTreeCtrl::~CMapTreeCtrl() {
  // The current object outlives this window as a global, so it is dropped here if it belongs to
  // this window's map. With map_ null nothing happens.
  ForgetCurrentObjectOf(map_);
  resultList_.reset();
  if (--sharedCount == 0) SharedResources().reset();
}

int CMapTreeCtrl::SharedCount() { return sharedCount; }

MapObject* CMapTreeCtrl::CurrentObject() { return currentObject; }

void CMapTreeCtrl::SetCurrentObject(MapObject* object) {
  currentObject = object;
  // The map is worked out now, while the object is certain to be readable; later it is only
  // compared as a pointer.
  currentObjectMap = MapOf(object);
}

void CMapTreeCtrl::ForgetCurrentObjectOf(const SITE* map) {
  // Compares map pointers and does not touch the object, which may already be freed. The test for
  // null keeps a window without a map from clearing an object whose map is unknown.
  if (map && currentObjectMap == map) {
    currentObject = nullptr;
    currentObjectMap = nullptr;
  }
}

int CMapTreeCtrl::Initialize() {
  CNodeCtrl::Initialize();
  std::unique_ptr<Shared>& shared = SharedResources();
  // The first window loads the fonts and bitmaps and later ones reuse them. The ids that AddFont
  // and the picture calls return are still kept per control, so the rest runs for every window.
  if (!shared) {
    shared = std::make_unique<Shared>();
    shared->bold = wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).Bold());
    shared->normal = wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
    for (int id : treepic::kButtons) shared->bitmaps[id] = LoadTreeBitmap(id);
    for (int id : treepic::kIcons) shared->bitmaps[id] = LoadTreeBitmap(id);
  }
  boldFontId_ = AddFont(-1, shared->bold, 0);
  SetDefaultFont(boldFontId_, 0);
  normalFontId_ = AddFont(-1, shared->normal, 0);
  SetControlFont(shared->normal);
  SetPictureSize(0, 25, 25, 1);
  SetPictureSize(1, 25, 25, 1);
  Ordinal48();
  Ordinal16(4);
  Ordinal50(4);
  const long v = Ordinal58();
  Ordinal188(v, v);
  Ordinal189(500);

  auto bitmap = [&shared](int id) -> const wxBitmap& { return shared->bitmaps[id]; };
  // A negative id means that the control did not take the picture; it is kept as 0, which
  // BitmapOfPicture reads as no picture.
  auto kept = [](int id) { return id < 0 ? 0 : id; };
  expandCollapse_ = kept(AddButtonPictures(-1, 0, bitmap(treepic::kCollapsed), bitmap(treepic::kCollapsed),
                                           bitmap(treepic::kExpanded), bitmap(treepic::kExpanded), 0));
  pictureOfBitmap_.clear();
  // Collapsed and expanded are two faces of one button, so both bitmaps lead to the same picture
  // id.
  pictureOfBitmap_[treepic::kCollapsed] = expandCollapse_;
  pictureOfBitmap_[treepic::kExpanded] = expandCollapse_;
  notAnalysedButton_ =
      kept(AddPicture(-1, 1, bitmap(treepic::kNotAnalysed), bitmap(treepic::kNotAnalysed), 0));
  showsSourceButton_ =
      kept(AddPicture(-1, 1, bitmap(treepic::kShowsSource), bitmap(treepic::kShowsSource), 0));
  noneButton_ = kept(AddPicture(-1, 1, bitmap(treepic::kNone), bitmap(treepic::kNone), 1));
  pictureOfBitmap_[treepic::kNotAnalysed] = notAnalysedButton_;
  pictureOfBitmap_[treepic::kShowsSource] = showsSourceButton_;
  pictureOfBitmap_[treepic::kNone] = noneButton_;
  for (int id : treepic::kIcons) pictureOfBitmap_[id] = kept(AddPicture(-1, 1, bitmap(id), bitmap(id), 1));
  return 1;
}

// An unknown bitmap gives 0, the same value as a picture that could not be added.
int CMapTreeCtrl::PictureOfBitmap(int bitmapId) const {
  auto found = pictureOfBitmap_.find(bitmapId);
  return found == pictureOfBitmap_.end() ? 0 : found->second;
}

int CMapTreeCtrl::BitmapOfPicture(int pictureId) const {
  if (pictureId == 0) return 0;
  // Two bitmaps share this id, so the search below could not tell them apart; the pair is reported
  // as the collapsed one.
  if (pictureId == expandCollapse_) return treepic::kCollapsed;
  for (const auto& [bitmap, picture] : pictureOfBitmap_)
    if (picture == pictureId) return bitmap;
  return 0;
}

// ---------------------------------------------------------------------------
// Records

MapObject* CMapTreeCtrl::ObjectOfRecord(const CNodeItemRecord& record) {
  // Turns a link into what the item stands for: the page the link is on when bShowSource is set,
  // else its target. The result may be null. A record whose Object is no longer a link comes back
  // unchanged, so asking again does no harm.
  if (LINK* link = AsLinkObject(record.Object))
    return record.bShowSource ? static_cast<MapObject*>(link->ParentPage) : link->Referenced;
  return record.Object;
}

void CMapTreeCtrl::Resolve(CNodeItemRecord& record) const {
  // The link must be saved in EntryObject before Object is overwritten, or it would be lost. On a
  // record already resolved this branch is not taken.
  if (AsLinkObject(record.Object)) {
    record.EntryObject = record.Object;
    record.Object = ObjectOfRecord(record);
  }
  if (!record.EntryObject) record.EntryObject = record.Object;
}

bool CMapTreeCtrl::AllowsExpansion() const { return map_ && map_->bAllowExpansion; }

// The tests are ordered by strength: a results window shows no button, a page not analysed comes
// next, and a link item showing its source overrides the expand button. A link item gets the
// expand button only when the map allows expansion and the record is expandable.
int CMapTreeCtrl::ButtonOf(const CNodeItemRecord& record) const {
  if (results_) return noneButton_;
  if (record.bNotAnalysed) return notAnalysedButton_;
  if (!record.bLinkItem) return record.bExpandable ? expandCollapse_ : noneButton_;
  int button = expandCollapse_;
  if (!AllowsExpansion() || !record.bExpandable) button = noneButton_;
  if (record.bShowSource) button = showsSourceButton_;
  return button;
}

// The picture normally follows the listed entry. In a tree whose map does not show links as icons,
// a link item takes the picture of the object behind it.
void CMapTreeCtrl::ComputeBitmapCode(CNodeItemRecord& record) const {
  uint32_t code = VariantCode(record.EntryObject);
  if (!results_ && map_ && !map_->bLinksAsIcons && record.bLinkItem) code = VariantCode(record.Object);
  record.BitmapCode = code;
}

int CMapTreeCtrl::IconOf(const CNodeItemRecord& record) const {
  return PictureOfBitmap(IconBitmapOfCode(record.BitmapCode, record.bShowSource != 0));
}

// Copies what the listing knows, so that the record can outlive the display list. Button, icon and
// colour are left out, because SetNewItem and RefreshItem work them out for the window.
CNodeItemRecord CMapTreeCtrl::RecordOfEntry(const DisplayEntry& entry) const {
  CNodeItemRecord record;
  record.bExpandable = entry.bExpandable;
  record.bNotAnalysed = entry.bNotAnalysed;
  record.bBetweenSites = entry.bBetweenSites;
  record.bNotLoaded = entry.bNotLoaded;
  record.bLinkItem = entry.bLinkItem;
  record.bShowSource = entry.bShowSource;
  record.bOpen = entry.bOpen;
  record.bDimmed = entry.bDimmed;
  record.LabelText = entry.LabelText;
  record.BitmapCode = entry.BitmapCode;
  record.Object = entry.Object;
  record.EntryObject = entry.EntryObject;
  return record;
}

// Prepares one slot of an allocated block; the item appears only when the block is inserted.
// Returns 0, or -1 when the record has no object or the control refuses a step. The caller's
// record is changed: it comes back resolved and with its label, pictures and colour filled in.
int CMapTreeCtrl::SetNewItem(NodeBlock block, int index, CNodeItemRecord& record) {
  Resolve(record);
  if (!record.Object || !record.EntryObject) return -1;
  record.LabelText = NodeLabelText(record.EntryObject, record.bShowSource != 0);
  if (SetNewItemText(block, index, static_cast<int>(record.LabelText.size()), record.LabelText.c_str(), 0))
    return -1;
  record.ButtonPicture = ButtonOf(record);
  if (SetNewItemAttribute(block, index, 0, record.ButtonPicture, 0)) return -1;
  ComputeBitmapCode(record);
  record.IconPicture = IconOf(record);
  if (SetNewItemAttribute(block, index, 1, record.IconPicture, 0)) return -1;
  record.Colour = NodeTextColour(record);
  SetNewItemColor(block, index, record.Colour);
  // Stored last, so that the item's data holds the pictures and the colour chosen above.
  return SetNewItemData(block, index, kItemRecordSize, &record) ? -1 : 0;
}

// The record comes by value, so it can be resolved and completed here without touching the
// caller's. Text, pictures and colour are set only where they differ from what the item shows.
// Returns 0 or -1, as SetNewItem does.
int CMapTreeCtrl::RefreshItem(NodeItem item, CNodeItemRecord record) {
  const CNodeItemRecord* shown = GetItemData(item);
  if (!shown) return -1;
  Resolve(record);
  if (!record.Object || !record.EntryObject) return -1;
  record.LabelText = NodeLabelText(record.EntryObject, record.bShowSource != 0);
  const char* text = GetItemText(item);
  if (!text || record.LabelText != text) {
    if (SetItemText(item, static_cast<int>(record.LabelText.size()), record.LabelText.c_str(), 0))
      return -1;
  }
  // Pictures and colour are compared with what the item shows (a fill
  // may have stored a button it did not show).
  record.ButtonPicture = ButtonOf(record);
  if (record.ButtonPicture != ItemButton(item) && SetItemAttribute(item, 0, record.ButtonPicture, 0))
    return -1;
  ComputeBitmapCode(record);
  record.IconPicture = IconOf(record);
  if (record.IconPicture != ItemIcon(item) && SetItemAttribute(item, 1, record.IconPicture, 0))
    return -1;
  // The link test of the colour is the shown item's own.
  CNodeItemRecord probe = record;
  probe.bLinkItem = shown->bLinkItem;
  probe.EntryObject = shown->EntryObject;
  // A record with nothing but the link flag and the entry set tells whether the link alone earns a
  // colour. If it does, the item stays marked as a link item even when the fresh record does not
  // say so.
  CNodeItemRecord linkOnly;
  linkOnly.bLinkItem = probe.bLinkItem;
  linkOnly.EntryObject = probe.EntryObject;
  if (NodeTextColour(linkOnly) != 0) record.bLinkItem = 1;
  record.Colour = NodeTextColour(probe);
  if (record.Colour != ItemColour(item)) SetItemColor(item, record.Colour);
  return SetItemData(item, kItemRecordSize, &record) ? -1 : 0;
}

// Builds a fresh record for the top item from its present data and the state of its document.
// bOpen is carried over, so a closed root stays closed in RebuildFromRoot. False when there is no
// top item or it does not stand for a document.
bool CMapTreeCtrl::RootRecord(NodeItem top, CNodeItemRecord& record) {
  const CNodeItemRecord* shown = GetItemData(top);
  if (!shown) return false;
  record = *shown;
  MapObject* former = record.Object;
  MapObject* object = ObjectOfRecord(record);
  const DocumentObject* document = AsDocument(object);
  if (!document) return false;
  record.Object = object;
  record.EntryObject = former;
  record.bExpandable = 1;
  record.bNotAnalysed = document->bDynamic;
  record.bBetweenSites = 0;
  record.bNotLoaded = document->bInstance ? 0 : 1;
  record.LabelText = NodeLabelText(record.EntryObject, record.bShowSource != 0);
  ComputeBitmapCode(record);
  return true;
}

void CMapTreeCtrl::MarkModified(MapObject* object) {
  SITE* map = MapOf(object);
  // An object that is null or has no parent page leads to no map, so the window's own map is
  // marked instead.
  if (!map) map = map_;
  if (map) map->bModified = 1;
}

void CMapTreeCtrl::ShowWindowFull() {
  wxMessageBox(wxString::FromUTF8(LoadString(ids::kTreeWindowFull)),
               wxString::FromUTF8(LoadString(ids::kTreeWindowFullCaption)), wxOK | wxICON_EXCLAMATION,
               wxGetTopLevelParent(this));
}

// Adds one item under `parent` and returns it, or 0 on failure. The message appears only when no
// block could be had; a refused record fails silently.
NodeItem CMapTreeCtrl::AddChild(NodeItem parent, CNodeItemRecord& record) {
  const NodeBlock block = AllocItems(1);
  if (!block) {
    ShowWindowFull();
    return 0;
  }
  BlockGuard guard(*this, block);
  if (SetNewItem(block, 0, record) || InsertChildren(parent, 1, block)) return 0;
  // The result is fetched before the guard's destructor frees the block, from which the item is
  // looked up.
  return GetInsertedItem(block, 0);
}

// ---------------------------------------------------------------------------
// Filling and toggling

void CMapTreeCtrl::FillChildren(NodeItem item, int analyse) { Fill(item, analyse != 0); }

// True means that the caller may go on, also when there was nothing to fill; false means that the
// control refused a change, and the walks that call this stop there.
bool CMapTreeCtrl::Fill(NodeItem item, bool analyse) {
  if (results_) return true;
  CNodeItemRecord* record = GetItemData(item);
  if (!record) return true;
  MapObject* object = record->Object;
  SetCurrentObject(ObjectOfRecord(*record));
  std::unique_ptr<DisplayList> list;
  // Other objects, and pages known to have nothing to expand, get no list and are handled as
  // leaves below.
  if ((record->bNotAnalysed || record->bExpandable) && AsPageObject(object)) {
    PAGE* page = AsPageObject(object);
    if (filling_) {
      TreeBeep(440, 100);
      return true;
    }
    // Set around the listing because the busy state can deliver another click to this window while
    // the page is being fetched; the nested call then ends at the test above.
    filling_ = true;
    {
      // A page not analysed yet is fetched: the program's busy state keeps
      // the windows painted and lets Escape cancel; this window still
      // takes the user's clicks (a second expansion beeps).
      const bool fetches = analyse && page->bDynamic;
      PumpDescriptor descriptor{&CBusyState::DefaultPump, static_cast<wxWindow*>(this), this, 1};
      std::optional<CBusyState> busy;
      std::optional<wxBusyCursor> hourglass;
      if (fetches) {
        busy.emplace(&descriptor);
        hourglass.emplace();
      }
      list = page->ListChildren(ListingFlags(Listing::kSkipRobots)
                                    .With(Listing::kAnalyseWhenNeeded, analyse)
                                    .With(Listing::kLinksAsTargets, AllowsExpansion()));
    }
    filling_ = false;
    // The item may have gone while the page was fetched.
    record = GetItemData(item);
    if (!record) return true;
  }
  if (!object) return true;
  object->bIsOpen = 1;
  Ordinal104(item);

  // Analysing the page may have changed its label or its picture, so both are worked out again and
  // set where they differ.
  const std::string label = NodeLabelText(record->EntryObject, record->bShowSource != 0);
  const char* shown = GetItemText(item);
  if (!shown || label != shown) {
    if (SetItemText(item, static_cast<int>(label.size()), label.c_str(), 0)) return false;
    record->LabelText = label;
  }
  CNodeItemRecord recomputed = *record;
  ComputeBitmapCode(recomputed);
  if (recomputed.BitmapCode != record->BitmapCode) {
    record->BitmapCode = recomputed.BitmapCode;
    record->IconPicture = IconOf(*record);
    if (SetItemAttribute(item, 1, record->IconPicture, 0)) return false;
  }

  const DocumentObject* document = AsDocument(object);
  // Without a list the item becomes a leaf: red when its object was not found, otherwise with the
  // empty button.
  if (!list) {
    record->bExpandable = 0;
    if (!document || !document->bInstance) {
      // Stored in the record but not set on the item. That is why RefreshItem compares with the
      // button the item really shows.
      record->ButtonPicture = notAnalysedButton_;
      record->bNotLoaded = 1;
      record->Colour = kRed;
      SetItemColor(item, kRed);
    } else {
      record->ButtonPicture = noneButton_;
      if (!record->bLinkItem && !document->bDynamic && SetItemAttribute(item, 0, noneButton_, 0))
        return false;
    }
    // `record` points at the item's own data, so a copy is handed to SetItemData instead of its
    // own storage.
    const CNodeItemRecord copy = *record;
    return SetItemData(item, kItemRecordSize, &copy) == 0;
  }

  // These changes go straight into the item's data through the pointer, so no SetItemData follows
  // on this path.
  record->bNotAnalysed = 0;
  record->bExpandable = 1;
  record->bOpen = 1;
  record->bNotLoaded = document && document->bInstance ? 0 : 1;
  record->ButtonPicture = expandCollapse_;
  if (SetItemAttribute(item, 0, expandCollapse_, 0)) return false;
  record->Colour = NodeTextColour(*record);
  SetItemColor(item, record->Colour);
  const uint8_t linkItem = record->bLinkItem;

  std::vector<CNodeItemRecord> records;
  records.reserve(list->count);
  for (DisplayEntry* entry : *list) {
    records.push_back(RecordOfEntry(*entry));
    // What hangs below a link item counts as a link item too. ButtonOf and ExpandLevels depend on
    // the flag.
    if (!records.back().bLinkItem) records.back().bLinkItem = linkItem;
  }
  list.reset();
  const int count = static_cast<int>(records.size());
  // One block for all the children is tried first, which needs a single insertion. The guard frees
  // the block on the early return as well.
  if (const NodeBlock block = AllocItems(count)) {
    BlockGuard guard(*this, block);
    for (int i = 0; i < count; ++i) {
      if (SetNewItem(block, i, records[static_cast<size_t>(i)])) return false;
    }
    return InsertChildren(item, count, block) == 0;
  }
  // No room for all of them: one at a time, as far as they go.
  NodeItem previous = 0;
  for (CNodeItemRecord& child : records) {
    const NodeBlock block = AllocItems(1);
    if (!block) {
      // The children inserted so far stay in the tree; false tells the caller that the rest is
      // missing.
      ShowWindowFull();
      return false;
    }
    BlockGuard guard(*this, block);
    if (SetNewItem(block, 0, child)) return false;
    // The first child goes under the item and each later one after its predecessor, which keeps
    // the order of the listing.
    const int inserted = previous ? InsertNextTo(previous, 1, 1, block) : InsertChildren(item, 1, block);
    if (inserted) return false;
    previous = GetInsertedItem(block, 0);
  }
  return true;
}

// Announces the current item to the view and then opens or closes it. The announcement comes first
// and happens even when the toggle is refused. A nonzero `force` skips the test of where the click
// fell.
long CMapTreeCtrl::ToggleCurrent(int force) {
  const NodeItem item = GetCurrentItem();
  CNodeItemRecord* record = GetItemData(item);
  if (!record) return 0;
  MapObject* object = ObjectOfRecord(*record);
  SetCurrentObject(object);
  if (view_) view_->BroadcastSelection(object, nullptr);
  record = GetItemData(item);  // the view may have changed the tree
  if (!record) return 0;
  // A link becomes the view's current link and is sent with hint 19; for any other entry the
  // current link is cleared and hint 18 is sent.
  if (LINK* link = AsLinkObject(record->EntryObject)) {
    if (view_) {
      view_->SetCurrentLink(link);
      view_->UpdateLinkedDocument(19, link);
    }
  } else if (view_) {
    MapObject* entry = record->EntryObject;
    view_->SetCurrentLink(nullptr);
    view_->UpdateLinkedDocument(18, entry);
  }
  // Looked up once more, because the calls to the view above may have removed the item.
  record = GetItemData(item);
  if (!record) return 0;
  if (!force && (Ordinal56(1) != 0 || Ordinal164() == -1)) return 0;
  if (GetCurrentItem() == item && IsCurrentExpanded()) {
    CollapseItem(item);
    // RebuildFromRoot opens items by this flag, so a closed item must not keep it.
    record->bOpen = 0;
    if (object) object->bIsOpen = 0;
    MarkModified(object);
  } else {
    // Returns before MarkModified, so a refused expansion leaves the map unmarked.
    if (record->bLinkItem && !AllowsExpansion()) return 0;
    Fill(item, true);
    MarkModified(object);
  }
  return 0;
}

long CMapTreeCtrl::OnItemClicked(long, long) {
  try {
    // Deselecting comes before selecting. When the caret is already on the clicked item, the other
    // order would leave it unselected.
    if (const NodeItem caret = GetCaretItem()) SelectItem(caret, 0);
    const NodeItem item = GetCurrentItem();
    SelectItem(item, 1);
    EnsureVisible(item);
    if (const CNodeItemRecord* record = GetItemData(item)) SetCurrentObject(ObjectOfRecord(*record));
    Ordinal164();
    OnToggleRequest();
  } catch (const std::bad_alloc&) {
    // Out of memory: the items made so far stay.
  }
  return 0;
}

long CMapTreeCtrl::OnToggleRequest() {
  try {
    return ToggleCurrent(0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

long CMapTreeCtrl::OnItemDoubleClicked() {
  try {
    const CNodeItemRecord* record = GetItemData(GetCurrentItem());
    if (!record) return 0;
    SetCurrentObject(ObjectOfRecord(*record));
    const long part = Ordinal164();
    // These two values open the object in the browser; a double click with any other value is
    // treated as a toggle.
    if (part == -1 || part == 1) {
      // Opening may fetch a copy: not while a page is being fetched.
      if (filling_) {
        TreeBeep(440, 100);
        return 0;
      }
      if (MapObject* object = CurrentObject()) object->OpenInBrowser(0);
      return 0;
    }
    return OnToggleRequest();
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

long CMapTreeCtrl::OnNotification4BE() { return 0; }

void CMapTreeCtrl::OnRButtonUp(wxMouseEvent& event) {
  const CNodeHitRecord* hit = HitTest(event.GetX(), event.GetY());
  // The menu needs a hit on a label or an icon and a current object for its commands. Other clicks
  // are passed on.
  if (!(hit->flags & (kHitLabel | kHitIcon)) || !CurrentObject()) {
    event.Skip();
    return;
  }
  // The "XObject" menu; a popup shows no title.
  wxMenu popup;
  std::vector<wxMenu*> open{&popup};
  // -1 marks the top menu, which takes rows to the end and is never closed by the count below.
  std::vector<int> left{-1};  // entries still to add to each open menu
  for (const PopupRow& row : kPopupRows) {
    wxMenu* menu = open.back();
    if (row.submenu > 0) {
      auto* submenu = new wxMenu;  // owned by `menu` once appended
      menu->AppendSubMenu(submenu, wxString::FromUTF8(row.text));
      open.push_back(submenu);
      left.push_back(row.submenu);
      continue;
    }
    if (row.command == 0) {
      menu->AppendSeparator();
    } else {
      menu->Append(WxIdOf(row.command), wxString::FromUTF8(row.text));
    }
    // Closes a submenu once its rows are in. "Expand from Here" starts with 4; "1 Level" to "All"
    // count it down to 0, so "Explore from Here..." lands in the top menu again.
    if (left.back() > 0 && --left.back() == 0) {
      open.pop_back();
      left.pop_back();
    }
  }
  // The position goes through screen coordinates because the menu is popped up on the main frame
  // when there is one, and the menu's commands are sent to that window.
  const wxPoint screen = ClientToScreen(event.GetPosition());
  wxWindow* owner = TheMainFrame();
  if (!owner) owner = this;
  owner->PopupMenu(&popup, owner->ScreenToClient(screen));
}

// ---------------------------------------------------------------------------
// The whole tree

void CMapTreeCtrl::DeleteAllItems() {
  // Done here as well as in the destructor, so that an emptied tree leaves no current object of
  // its map behind.
  ForgetCurrentObjectOf(map_);
  CNodeCtrl::DeleteAllItems();
}

// Empties the tree and makes `given` its only item, closed until it is filled. In a results window
// the record is not shown; the stored list is built instead.
void CMapTreeCtrl::SetRoot(const CNodeItemRecord& given) {
  CNodeItemRecord record = given;
  SITE* map = MapOf(record.Object);
  record.EntryObject = record.Object;
  if (!lineColoursSet_) {
    for (int level = 0; level < 4; ++level) SetLineColor(level, kLineColours[level]);
    lineColoursSet_ = true;
  }
  DeleteAllItems();
  if (results_) {
    RebuildAsList();
    return;
  }
  // Assigned only after DeleteAllItems, which needs the former map to forget that map's current
  // object.
  map_ = map;
  const NodeBlock block = AllocItems(1);
  if (!block) {
    ShowWindowFull();
    return;
  }
  BlockGuard guard(*this, block);
  record.bNotLoaded = Found(ObjectOfRecord(record)) ? 0 : 1;
  if (SetNewItem(block, 0, record)) return;
  InsertChildren(0, 1, block);
}

// Builds the tree anew from the map, reopening the items whose records say they were open. Pages
// are filled without analysing them, so a rebuild starts no fetch.
void CMapTreeCtrl::RebuildFromRoot() {
  if (results_) return;
  CNodeItemRecord root;
  // The root's record must be copied out before the items are deleted, since it is read from the
  // top item.
  if (!RootRecord(GetRootItem(), root)) return;
  DeleteAllItems();
  SetRoot(root);
  std::vector<NodeItem> stack{GetRootItem()};
  while (!stack.empty()) {
    const NodeItem item = stack.back();
    stack.pop_back();
    const CNodeItemRecord* record = GetItemData(item);
    if (!record || !record->bOpen) continue;
    if (!Fill(item, false)) return;
    std::vector<NodeItem> children;
    for (NodeItem child = GetFirstChild(item); child; child = GetNextSibling(child)) children.push_back(child);
    // Pushed in reverse, so the first child is popped first and the tree fills from top to bottom.
    // If a Fill fails, it is the lower part that is missing.
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
}

// Brings the existing items up to date in place, where RebuildFromRoot makes them anew. The order
// is the root, its descendants, the root's button and then the selection.
void CMapTreeCtrl::RefreshTree() {
  if (results_) return;
  const NodeItem top = GetRootItem();
  CNodeItemRecord root;
  if (!RootRecord(top, root)) return;
  if (RefreshItem(top, root)) return;
  if (!SyncChildren(top)) return;
  const CNodeItemRecord* record = GetItemData(top);
  PAGE* page = record ? AsPageObject(record->Object) : nullptr;
  // RootRecord makes the root expandable in every case. When the filter hides all its children,
  // the root is refreshed again without that flag, which takes the button away.
  if (page && !page->HasVisibleChildren(page->site ? page->site->DisplayFilter : map_->DisplayFilter)) {
    CNodeItemRecord flat = *record;
    flat.bExpandable = 0;
    if (RefreshItem(top, flat)) return;
  }
  // Children may have been deleted above, so the item that now has the caret is selected and
  // announced to the view again.
  if (const NodeItem caret = GetCaretItem()) {
    SelectItem(caret, 1);
    if (const CNodeItemRecord* shown = GetItemData(caret)) {
      if (view_) view_->BroadcastSelection(ObjectOfRecord(*shown), nullptr);
    }
  }
}

// Compares the children of each opened item with a fresh listing: known ones are refreshed, new
// ones inserted, and those no longer listed deleted. False when the control refuses a change or is
// full, which leaves the rest as it was.
bool CMapTreeCtrl::SyncChildren(NodeItem start) {
  struct Noted {
    NodeItem item;
    bool matched;
  };
  // The entry alone would not do: a link can stand for its target or for its source page, and
  // these are different items.
  struct Key {
    const MapObject* entry;
    uint8_t showSource;
    bool operator==(const Key& other) const { return entry == other.entry && showSource == other.showSource; }
  };
  struct KeyHash {
    size_t operator()(const Key& key) const {
      return std::hash<const void*>()(key.entry) ^ (static_cast<size_t>(key.showSource) << 1);
    }
  };
  std::vector<NodeItem> stack{start};
  while (!stack.empty()) {
    const NodeItem item = stack.back();
    stack.pop_back();
    CNodeItemRecord* record = GetItemData(item);
    // An item without children is passed over, so branches the user has not opened are not filled
    // here.
    if (!record || !GetFirstChild(item)) continue;
    // The item's children as they are, each findable by its entry.
    std::vector<Noted> noted;
    std::unordered_map<Key, std::vector<size_t>, KeyHash> byKey;
    for (NodeItem child = GetFirstChild(item); child; child = GetNextSibling(child)) {
      const CNodeItemRecord* childRecord = GetItemData(child);
      byKey[Key{childRecord->EntryObject, childRecord->bShowSource}].push_back(noted.size());
      noted.push_back(Noted{child, false});
    }
    // Lets one entry occur several times under a parent. If A is listed three times and two A
    // items exist, the first two take them in order and the third gets a new item.
    std::unordered_map<Key, size_t, KeyHash> used;  // per key: how many were matched
    MapObject* object = record->Object;
    if (object) object->bIsOpen = 1;
    std::unique_ptr<DisplayList> list;
    if ((record->bNotAnalysed || record->bExpandable) && AsPageObject(object))
      list = AsPageObject(object)->ListChildren(
          ListingFlags().With(Listing::kLinksAsTargets, AllowsExpansion()));
    NodeItem placed = 0;  // the child the next new one follows
    if (list) {
      for (DisplayEntry* entry : *list) {
        CNodeItemRecord fresh = RecordOfEntry(*entry);
        const Key key{fresh.EntryObject, fresh.bShowSource};
        auto candidates = byKey.find(key);
        size_t& taken = used[key];
        if (candidates != byKey.end() && taken < candidates->second.size()) {
          Noted& match = noted[candidates->second[taken++]];
          if (RefreshItem(match.item, fresh)) return false;
          match.matched = true;
          // Matched items are not moved; they mark the place for new ones. With A and B in the
          // tree and A, X, B listed, X is inserted after A and B is then matched where it stands.
          placed = match.item;
          continue;
        }
        const NodeBlock block = AllocItems(1);
        if (!block) {
          ShowWindowFull();
          return false;
        }
        BlockGuard guard(*this, block);
        if (SetNewItem(block, 0, fresh)) return false;
        // With nothing placed yet, the new item goes in front of the children that are already
        // there.
        const int inserted = placed ? InsertNextTo(placed, 1, 1, block) : InsertChildrenFirst(item, 1, block);
        if (inserted) return false;
        placed = GetInsertedItem(block, 0);
      }
    }
    std::vector<NodeItem> deeper;
    for (const Noted& child : noted) {
      // Also reached for all children when the page gave no list, which empties the item. Only
      // matched children that have children of their own are visited next.
      if (!child.matched) {
        DeleteItem(child.item);
      } else if (GetFirstChild(child.item)) {
        deeper.push_back(child.item);
      }
    }
    stack.insert(stack.end(), deeper.rbegin(), deeper.rend());
  }
  return true;
}

// `start` is level 1 and depth 0 means no limit. With depth 1 only `start` is filled, so its
// direct children show; they are level 2 and are skipped.
bool CMapTreeCtrl::ExpandLevels(NodeItem start, int depth) {
  std::vector<std::pair<NodeItem, int>> stack{{start, 1}};
  while (!stack.empty()) {
    const auto [item, level] = stack.back();
    stack.pop_back();
    if (depth != 0 && level > depth) continue;
    const CNodeItemRecord* record = GetItemData(item);
    // Link items are not entered. Pages that link to each other could otherwise be expanded
    // without end when depth is 0.
    if (!record || record->bLinkItem) continue;
    if (!Fill(item, false)) return false;
    std::vector<NodeItem> children;
    for (NodeItem child = GetFirstChild(item); child; child = GetNextSibling(child)) children.push_back(child);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, level + 1);
  }
  return true;
}

// Replaces the whole tree by a new root and opens it to `depth`, so branches the user had opened
// before are not kept.
void CMapTreeCtrl::ExpandToLevel(int depth) {
  if (results_) return;
  if (map_) map_->bModified = 1;
  CNodeItemRecord root;
  if (!RootRecord(GetRootItem(), root)) return;
  SetRoot(root);
  const NodeItem top = GetRootItem();
  ExpandLevels(top, depth);
  // The walk may have ended early or the tree may have changed, so the item is checked before it
  // is used again.
  if (IsValid(top)) {
    EnsureVisible(top);
    SelectItem(top, 1);
  }
}

void CMapTreeCtrl::ExpandFromHere(int depth) {
  if (results_) return;
  const NodeItem item = GetFirstSelected();
  if (!item) return;
  // Closed first, so that the walk opens the branch anew to the wanted depth, whatever was open in
  // it.
  CollapseItem(item);
  ExpandLevels(item, depth);
  if (IsValid(item)) {
    EnsureVisible(item);
    SelectItem(item, 1);
  }
}

// Takes over the list and turns the window into a results window; nothing here turns it back. The
// items are made by the next SetRoot.
void CMapTreeCtrl::SetResultList(std::unique_ptr<ObjectList> list) {
  results_ = true;
  resultList_ = std::move(list);
}

void CMapTreeCtrl::RebuildAsList() {
  if (!resultList_ || !resultList_->head) return;
  map_ = nullptr;
  // The map is taken from the first listed object that leads to one.
  for (const lst_Node<MapObject>* node : *resultList_) {
    if ((map_ = MapOf(node->data)) != nullptr) break;
  }
  int made = 0;
  for (const lst_Node<MapObject>* node : *resultList_) {
    MapObject* listed = node->data;
    LINK* link = AsLinkObject(listed);
    MapObject* shown = link ? link->Referenced : listed;
    // A link without a target is left out, as there is nothing it could stand for.
    if (!shown) continue;
    CNodeItemRecord record;
    record.Object = shown;
    record.EntryObject = listed;
    record.bOpen = 1;
    record.bLinkItem = link ? 1 : 0;
    if (link) {
      record.bBetweenSites = link->bBetweenSites;
    } else if (PAGE* parent = listed->ParentPage) {
      const DocumentObject* document = AsDocument(listed);
      // An object that is not a link has no such flag of its own, so it is taken from the parent
      // page's link in the first-discovery list that leads to it; without one it is 0.
      const LINK* first = document ? PAGE::FindLinkTo(parent->Links[kLinksFirstDiscovery], document) : nullptr;
      record.bBetweenSites = first ? first->bBetweenSites : 0;
    }
    record.bNotLoaded = Found(shown) ? 0 : 1;
    const NodeBlock block = AllocItems(1);
    if (!block) {
      ShowWindowFull();
      return;
    }
    BlockGuard guard(*this, block);
    if (SetNewItem(block, 0, record)) return;
    // `made` counts inserted items and not list entries, so made - 1 is the index of the last
    // item. If the second of three entries is skipped, the third follows index 0.
    const int inserted = made == 0 ? InsertChildren(0, 1, block)
                                   : InsertNextTo(GetItemByIndex(made - 1), 0, 1, block);
    if (inserted) return;
    ++made;
  }
}

// Sets only labels that changed and leaves pictures, colours and structure alone. A results window
// has all its items side by side, so these are collected at once; a tree is walked down from its
// root.
void CMapTreeCtrl::RefreshAllText() {
  std::vector<NodeItem> stack;
  if (results_) {
    for (NodeItem item = GetRootItem(); item; item = GetNextSibling(item)) stack.push_back(item);
  } else if (GetRootItem()) {
    stack.push_back(GetRootItem());
  }
  // The stack is emptied from its end, so reversing it makes the first item the first to be
  // handled.
  std::reverse(stack.begin(), stack.end());
  while (!stack.empty()) {
    const NodeItem item = stack.back();
    stack.pop_back();
    CNodeItemRecord* record = GetItemData(item);
    if (!record) continue;
    const std::string label = NodeLabelText(record->EntryObject, record->bShowSource != 0);
    const char* shown = GetItemText(item);
    if (!shown || label != shown) {
      if (SetItemText(item, static_cast<int>(label.size()), label.c_str(), 0)) return;
      record->LabelText = label;
    }
    if (results_) continue;
    std::vector<NodeItem> children;
    for (NodeItem child = GetFirstChild(item); child; child = GetNextSibling(child)) children.push_back(child);
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
}

// ---------------------------------------------------------------------------
// Finding objects

void CMapTreeCtrl::RevealObject(MapObject* object) {
  if (results_ || !object) return;
  if (LINK* link = AsLinkObject(object)) object = link->Referenced;
  if (!object) return;
  const std::unique_ptr<DisplayList> routes = object->ListRoutes();
  if (!routes || !routes->tail) {
    wxMessageBox(wxString::FromUTF8(LoadString(ids::kTreeNoRoute)),
                 wxString::FromUTF8(LoadString(ids::kTreeNoRouteCaption)), wxOK | wxICON_EXCLAMATION,
                 wxGetTopLevelParent(this));
    return;
  }
  // Shown and selected already: nothing changes; else the others go.
  const std::vector<NodeItem> selected = SelectedItems();
  for (const NodeItem item : selected) {
    const CNodeItemRecord* record = GetItemData(item);
    // Compares the entry, so an item for a link to the object does not count as the object itself.
    if (record && record->EntryObject == object) return;
  }
  for (const NodeItem item : selected) SelectItem(item, 0);
  NodeItem current = GetRootItem();
  if (!current) return;
  // From the one below the home page down to the object.
  for (DisplayEntry* entry = lst_Prev(routes->tail); entry && current; entry = lst_Prev(entry)) {
    NodeItem found = 0;
    for (NodeItem child = GetFirstChild(current); child; child = GetNextSibling(child)) {
      const CNodeItemRecord* record = GetItemData(child);
      if (record && record->Object == entry->Object) {
        found = child;
        break;
      }
    }
    if (!found) {
      CNodeItemRecord record = RecordOfEntry(*entry);
      // A missing step is added alone, without its siblings, so the route can be shown without
      // filling every page on it.
      found = AddChild(current, record);
      if (!found) return;
    }
    current = found;
  }
  SelectItem(current, 1);
  EnsureVisible(current);
}

// Selects the item of the link itself under its source page, making that item if needed. When
// target and link have the same parent page, the target's own item is selected instead.
void CMapTreeCtrl::ShowLinkTarget(MapObject* object) {
  LINK* link = AsLinkObject(object);
  if (results_ || !link || !link->Referenced) return;
  if (const NodeItem first = GetFirstSelected()) {
    const CNodeItemRecord* record = GetItemData(first);
    if (record && record->EntryObject == link) return;
    SelectItem(first, 0);
  }
  DocumentObject* target = link->Referenced;
  if (target->ParentPage == link->ParentPage) {
    RevealObject(target);
    return;
  }
  RevealObject(link->ParentPage);
  // RevealObject returns nothing; its result is the selection, so no selected item here means that
  // the source page could not be shown.
  const NodeItem source = GetFirstSelected();
  if (!source) return;
  SelectItem(source, 0);
  for (NodeItem child = GetFirstChild(source); child; child = GetNextSibling(child)) {
    const CNodeItemRecord* record = GetItemData(child);
    if (record && record->EntryObject == link) {
      SelectItem(child, 1);
      EnsureVisible(child);
      return;
    }
  }
  // The link has no item yet, so its record is made by hand with the values a listing would
  // supply. A link that the filter hides is still shown, but dimmed.
  CNodeItemRecord record;
  record.EntryObject = link;
  record.Object = target;
  PAGE* targetPage = AsPageObject(target);
  const CDisplayFilter* filter = map_ ? &map_->DisplayFilter : nullptr;
  record.bExpandable =
      targetPage && filter && targetPage->HasVisibleChildren(*filter) && AllowsExpansion() ? 1 : 0;
  record.bNotAnalysed = target->bDynamic;
  record.bBetweenSites = link->bBetweenSites;
  record.bNotLoaded = target->bInstance ? 0 : 1;
  record.bLinkItem = 1;
  record.bDimmed = filter && !filter->IsVisible(link, false) ? 1 : 0;
  const NodeItem made = AddChild(source, record);
  if (!made) return;
  SelectItem(made, 1);
  EnsureVisible(made);
}

// Searches only items already in the tree and adds none. Returns 1 when one was found and
// selected, else 0; a null `start` means the root.
int CMapTreeCtrl::FindAndSelect(MapObject* object, NodeItem start) {
  if (results_) return 0;
  std::vector<NodeItem> stack{start ? start : GetRootItem()};
  while (!stack.empty()) {
    const NodeItem item = stack.back();
    stack.pop_back();
    const CNodeItemRecord* record = GetItemData(item);
    if (!record) continue;
    // Pushed before the first child, so it is popped later and the search runs from top to bottom.
    // This holds for `start` too, so its later siblings are searched as well. The 0 after a last
    // sibling has no record and is dropped by the test above.
    stack.push_back(GetNextSibling(item));  // after this item's children
    if (record->Object == object) {
      if (const NodeItem caret = GetCaretItem()) SelectItem(caret, 0);
      SelectItem(item, 1);
      EnsureVisible(item);
      return 1;
    }
    if (record->bExpandable && GetFirstChild(item)) stack.push_back(GetFirstChild(item));
  }
  return 0;
}

// Finds the page for a URL a browser reported and reveals it. Text that cannot be parsed, other
// MIME types and unknown URLs are ignored without a message.
void CMapTreeCtrl::SelectEchoedUrl(const char* text) {
  if (results_ || !map_) return;
  const std::optional<Echo> echo = ParseEcho(text);
  if (!echo) return;
  std::string url = echo->url;
  MendDriveLetter(url);
  if (echo->mime != "text/html" && echo->mime != "internal/parser") return;
  const bool local = url.compare(0, 5, "file:") == 0;
  // A local URL is compared in the one form the launcher gives local
  // copies (LocalPathUrl), whatever the browser escaped.
  const std::string wanted =
      local ? LocalPathUrl(PercentDecoded(url.substr(url.compare(0, 7, "file://") == 0 ? 7 : 5))) : url;
  // A wanted URL ending in a slash also matches a page stored without it: docs/ finds docs/ and
  // docs. It does not work the other way round, so docs does not find docs/.
  const bool slash = !wanted.empty() && wanted.back() == '/';
  const std::string withoutSlash = slash ? wanted.substr(0, wanted.size() - 1) : std::string();
  for (PAGE* page : map_->Pages) {
    std::string candidate;
    // A page without a local copy is compared by its canonical URL even when the browser reported
    // a file, and a page with neither is skipped.
    if (local && page->LocalPath) {
      candidate = LocalPathUrl(page->LocalPath);
    } else if (page->ObjectURL && page->ObjectURL->CanonicalText()) {
      candidate = page->ObjectURL->CanonicalText();
    } else {
      continue;
    }
    if (candidate == wanted || (slash && candidate == withoutSlash)) {
      // The first match ends the search, and a page that is already the view's current object is
      // not revealed again.
      if (!view_ || view_->CurrentObject() != page) RevealObject(page);
      return;
    }
  }
}

void CMapTreeCtrl::ShowDomainTitle() {
  // Each pointer on the way to the domain may be null; the title then stays as it is.
  if (results_ || !map_ || !map_->Server || !map_->Server->ServerDomain || !view_) return;
  view_->SetDocumentTitle(wxString::FromUTF8(map_->Server->ServerDomain));
}
