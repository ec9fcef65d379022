#pragma once
// The lists that the map tree shows. The tree never walks the map model
// itself: for each page it expands it asks for a list of DisplayEntry
// records (PAGE::ListChildren: the page's visible children, its other links
// and the links through which the page is reached) and copies each record
// into an item; MapObject::ListRoutes gives the chain of pages from an object
// up to the top. The map's display filter decides what is visible and its
// label set gives each entry its text. The caller owns a list and frees it
// with lst_FreeNodes (or by letting it go).
#include <cstdint>
#include <string>

#include "model/flags.h"
#include "model/lists.h"

struct MapObject;
struct LINK;

struct DisplayEntry;
using DisplayList = lst_List<DisplayEntry>;

// How an entry is made (DisplayEntry::Add).
enum class Entry : uint8_t {
  kLinkItem = 1,         // made from one of the page's links, not a child
  kProbeUnanalysed = 2,  // a page not analysed yet is looked at for children
  kShowSource = 4,       // a route: the label shows the link's source
  kDimmed = 8,           // hidden by the display filter (route chains)
};
template <>
struct IsFlagEnum<Entry> : std::true_type {};
using EntryFlags = Flags<Entry>;

struct DisplayEntry {
  DisplayEntry* prev = nullptr;  // links in its list
  DisplayEntry* next = nullptr;
  uint8_t bExpandable = 0;   // the tree should offer to expand the entry
  uint8_t bNotAnalysed = 0;  // for a page: its bDynamic
  uint8_t bBetweenSites = 0; // of the link that brings the entry
  uint8_t bNotLoaded = 0;    // the thing shown was not found (drawn in red)
  uint8_t bLinkItem = 0;     // made from one of the page's links, not a child
  uint8_t bShowSource = 0;   // a route: the label shows the link's source
  uint8_t bOpen = 0;         // the entry object's bIsOpen
  uint8_t bDimmed = 0;       // hidden by the display filter (route chains)
  std::string LabelText;
  uint32_t BitmapCode = 0;   // picture number from the entry's display type
  MapObject* Object = nullptr;       // the map object the entry stands for
  MapObject* EntryObject = nullptr;  // the link when its target is shown in its place
  // Filled by the map tree for its items.
  uint32_t Colour = 0;
  uint32_t ButtonPicture = 0;
  uint32_t IconPicture = 0;

  // Makes an entry for `object` and appends it to `list`. `entryLink`, when
  // given, is the link in whose place its target `object` is shown. A page
  // is expandable when it has anything the display filter shows; unanalysed
  // pages are only looked at with Entry::kProbeUnanalysed.
  static DisplayEntry* Add(DisplayList& list, MapObject* object, uint8_t betweenSites,
                           EntryFlags flags, LINK* entryLink = nullptr);
};
