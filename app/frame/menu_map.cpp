/*
 * Connects popup texts with live submenus and passes opening popups to their updaters. Idle time
 * feeds menu bars into the shared map; an updater takes its submenu from there when a popup is
 * offered, and OfferPopup compares the two. The map exists only while a CMenuMapTask does: without
 * it, lookups give null and additions do nothing. The updater list does not depend on it.
 */
#include "frame/menu_map.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <algorithm>
#include <utility>

#include "frame/main_frame.h"
#include "res/menus.h"

namespace {

// The state all menu map tasks share: made with the first, gone with the
// last.
struct SharedMap {
  std::vector<wxWeakRef<wxMenuBar>> scanned;
  std::vector<std::pair<wxString, wxWeakRef<wxMenu>>> submenus;
};

int instances = 0;
std::unique_ptr<SharedMap> shared;

// The list is made on first use, so an updater that is a static object elsewhere can register
// before this file's globals are set up.
std::vector<CMenuPopupUpdater*>& Updaters() {
  static std::vector<CMenuPopupUpdater*> updaters;
  return updaters;
}

// Texts must match exactly, "&" included. An entry whose submenu has gone keeps its place and
// takes the next submenu offered under that text.
void MapText(const wxString& text, wxMenu* submenu) {
  if (!shared || !submenu) return;
  auto& entries = shared->submenus;
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const auto& entry) { return entry.first == text; });
  if (found == entries.end()) {
    entries.emplace_back(text, submenu);
  } else if (!found->second) {
    found->second = submenu;  // the first submenu is gone
  }
}

}  // namespace

CMenuMapTask::CMenuMapTask(int edition) : CIdleTask(kBehindFront, false) {
  ++instances;
  // Only the task that makes the map builds and owns the Object popup; later ones just add to the
  // count.
  if (!shared) {
    shared = std::make_unique<SharedMap>();
    objectPopup_.reset(res::BuildPopupMenu(edition, res::kObjectPopup));
    if (objectPopup_) {
      // The popup's own text first, then its submenus.
      MapText(wxString::FromUTF8(res::MenuRows(edition, res::kObjectPopup).front().label),
              objectPopup_.get());
      AddMenu(objectPopup_.get());
    }
  }
}

CMenuMapTask::~CMenuMapTask() {
  if (--instances == 0) shared.reset();
}

bool CMenuMapTask::OnIdle(long) {
  if (CMainFrame* frame = TheMainFrame()) AddMenuBar(frame->CurrentMenuBar());
  return false;
}

wxMenu* CMenuMapTask::FindSubmenu(const wxString& text) {
  if (!shared) return nullptr;
  for (const auto& entry : shared->submenus) {
    if (entry.first == text) return entry.second.get();
  }
  return nullptr;
}

void CMenuMapTask::AddMenu(wxMenu* menu) {
  if (!menu) return;
  for (wxMenuItem* item : menu->GetMenuItems()) {
    wxMenu* submenu = item->GetSubMenu();
    if (!submenu) continue;
    // Keys taken from items and titles are cut to 255 characters, so a longer search text does not
    // match them.
    MapText(item->GetItemLabel().Left(255), submenu);
    AddMenu(submenu);
  }
}

bool CMenuMapTask::AddMenuBar(wxMenuBar* bar) {
  if (!shared || !bar) return false;
  auto& scanned = shared->scanned;
  // Dropping dead references first keeps the list from growing as map windows come and go.
  scanned.erase(std::remove_if(scanned.begin(), scanned.end(),
                               [](const wxWeakRef<wxMenuBar>& ref) { return !ref; }),
                scanned.end());
  for (const auto& ref : scanned) {
    if (ref.get() == bar) return false;
  }
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
    wxMenu* menu = bar->GetMenu(i);
    MapText(bar->GetMenuLabel(i).Left(255), menu);
    AddMenu(menu);
  }
  // Once listed, a living bar is skipped, so submenus added to it later are not picked up here.
  scanned.emplace_back(bar);
  return true;
}

size_t CMenuMapTask::ScannedCount() {
  if (!shared) return 0;
  return static_cast<size_t>(std::count_if(shared->scanned.begin(), shared->scanned.end(),
                                           [](const wxWeakRef<wxMenuBar>& ref) { return !!ref; }));
}

// ---------------------------------------------------------------------------

CMenuPopupUpdater::CMenuPopupUpdater(const wxString& popupText) : popupText_(popupText) {
  Updaters().push_back(this);
}

CMenuPopupUpdater::~CMenuPopupUpdater() {
  auto& updaters = Updaters();
  updaters.erase(std::remove(updaters.begin(), updaters.end(), this), updaters.end());
}

wxMenu* CMenuPopupUpdater::GetSubmenu() {
  // A failed lookup is not remembered: the next call tries again, by which time idle time may have
  // scanned the right bar.
  if (!submenu_ && !popupText_.empty()) submenu_ = CMenuMapTask::FindSubmenu(popupText_);
  return submenu_.get();
}

const std::vector<CMenuPopupUpdater*>& CMenuPopupUpdater::Registered() { return Updaters(); }

void CMenuPopupUpdater::OfferPopup(wxMenu* popup) {
  if (!popup) return;
  // An updater may come or go while it runs: walk a copy.
  const std::vector<CMenuPopupUpdater*> updaters = Updaters();
  for (CMenuPopupUpdater* updater : updaters) {
    // An earlier Update may have destroyed this updater, so the copied pointer is looked up in the
    // current list before it is used. One registered during the walk waits for the next popup.
    if (std::find(Updaters().begin(), Updaters().end(), updater) == Updaters().end()) continue;
    wxMenu* submenu = updater->GetSubmenu();
    if (!submenu || submenu == popup) updater->Update(popup);
  }
}
