#pragma once
// CMapTreeCtrl: the tree control that fills a map view. It shows a map as
// an expandable tree (the home page on top, each page's children below it
// in the order the engine lists them, links as items of their own), each
// item with a label, a colour, a button and an icon chosen by the object's
// display type. A page's children are filled when its item is expanded; a
// page not analysed yet is analysed then (fetched under the program's busy
// state: the windows stay painted, closes are refused, Escape cancels; the
// tree itself still takes clicks, and a second expansion only beeps).
// Each object's expanded state lives in the object (bIsOpen), so a rebuilt
// tree and a reopened map open the same items again.
//
// A results window (search results, compare and update reports) is the
// same class showing a flat list of objects (SetResultList, RebuildAsList).
//
// The tree reaches its view only through CMapTreeView (map_tree_view.h):
// the selection broadcast, the current link, hints 18 and 19 to the linked
// document, and the document's title. It sets the map's modified flag
// (SITE::bModified) itself. The view drives it through these operations,
// by update hint: DeleteAllItems (2), SetRoot (3), RefreshTree (4),
// ExpandToLevel (5-11), SetResultList and RebuildAsList (12),
// RefreshAllText (14), RebuildFromRoot (15), ShowDomainTitle (16),
// SelectEchoedUrl (17), RevealObject (18), ShowLinkTarget (19),
// FindAndSelect (20); its commands call ExpandFromHere, RefreshTree and
// RevealObject directly, and its focus handler SetCurrentObject.
//
// Walks over the tree use explicit stacks, so deep maps cannot overflow
// the call stack. Every failure to make an item (a full control, a setter
// that fails) stops the operation with the items made so far; nothing is
// thrown out of a handler.
#include <wx/event.h>

#include <map>
#include <memory>

#include "model/map_objects.h"
#include "tree/map_tree_view.h"
#include "tree/node_ctrl.h"

struct DisplayEntry;

class CMapTreeCtrl : public CNodeCtrl {
 public:
  explicit CMapTreeCtrl(CMapTreeView* view);
  ~CMapTreeCtrl() override;

  int Initialize() override;
  long OnItemDoubleClicked() override;
  long OnToggleRequest() override;
  long OnNotification4BE() override;
  long OnItemClicked(long, long) override;
  // Expands or collapses the current item (force: whatever was clicked).
  virtual long ToggleCurrent(int force);

  // Empties the window; the current object goes when it is of this map.
  void DeleteAllItems() override;
  // Empties the window and shows one top item made from `record`, whose
  // object is the map's home page (a results window shows its list).
  void SetRoot(const CNodeItemRecord& record);
  void RebuildFromRoot();
  void RefreshTree();
  void RefreshAllText();
  void ExpandToLevel(int depth);
  void ExpandFromHere(int depth);
  void RebuildAsList();
  void RevealObject(MapObject* object);
  void ShowLinkTarget(MapObject* link);
  int FindAndSelect(MapObject* object, NodeItem start);
  void SelectEchoedUrl(const char* text);
  void ShowDomainTitle();

  // Makes this a results window showing `list` (owned from now on; the
  // list held before is freed). The view then calls RebuildAsList.
  void SetResultList(std::unique_ptr<ObjectList> list);
  const ObjectList* ResultList() const { return resultList_.get(); }
  bool IsResultsWindow() const { return results_; }
  SITE* Map() const { return map_; }

  // Makes entry `index` of `block` from `record` (resolved, labelled,
  // given its button, icon and colour, which are stored in it). 0 on
  // success.
  int SetNewItem(NodeBlock block, int index, CNodeItemRecord& record);
  // Brings `item` up to date with `record`, setting only what differs.
  int RefreshItem(NodeItem item, CNodeItemRecord record);
  // Fills `item`'s children (a page not analysed is analysed when
  // `analyse`).
  void FillChildren(NodeItem item, int analyse);

  // The object an item stands for: the record's object, or for a link its
  // source page (showing the source) or its target.
  static MapObject* ObjectOfRecord(const CNodeItemRecord& record);
  // The object the user last worked on in any tree window, or null.
  static MapObject* CurrentObject();
  static void SetCurrentObject(MapObject* object);
  // Tree windows in the process (they share fonts and pictures).
  static int SharedCount();
  // The control picture id registered for bitmap `bitmapId` (0 none), and
  // the bitmap of a picture id (0 none).
  int PictureOfBitmap(int bitmapId) const;
  int BitmapOfPicture(int pictureId) const;

 private:
  void OnRButtonUp(wxMouseEvent& event);
  // FillChildren; false when the control ran out of room.
  bool Fill(NodeItem item, bool analyse);
  bool ExpandLevels(NodeItem item, int depth);
  bool SyncChildren(NodeItem item);
  // A record for the top item made again from the item itself.
  bool RootRecord(NodeItem top, CNodeItemRecord& record);
  // A new child of `parent` from `record` (last child), or 0.
  NodeItem AddChild(NodeItem parent, CNodeItemRecord& record);
  int ButtonOf(const CNodeItemRecord& record) const;
  void ComputeBitmapCode(CNodeItemRecord& record) const;
  int IconOf(const CNodeItemRecord& record) const;
  void Resolve(CNodeItemRecord& record) const;
  bool AllowsExpansion() const;
  void MarkModified(MapObject* object);
  void ShowWindowFull();
  CNodeItemRecord RecordOfEntry(const DisplayEntry& entry) const;
  static void ForgetCurrentObjectOf(const SITE* map);

  std::unique_ptr<ObjectList> resultList_;
  bool results_ = false;
  bool filling_ = false;
  bool lineColoursSet_ = false;
  SITE* map_ = nullptr;
  CMapTreeView* view_;
  int expandCollapse_ = 0;
  int notAnalysedButton_ = 0;
  int showsSourceButton_ = 0;
  int noneButton_ = 0;
  std::map<int, int> pictureOfBitmap_;
  int boldFontId_ = 0;
  int normalFontId_ = 0;
};
