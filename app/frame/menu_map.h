#pragma once
// Finding a submenu by the text of the item that opens it, for the popup
// updaters that refill a submenu whenever it opens (the helper-application
// submenu is one).
//
// CMenuMapTask keeps one map for the whole program from popup texts to
// submenus ("&" kept): first the Object popup (menu 147), then every menu
// bar the main frame shows, each scanned once, at the first idle time
// after it is shown. A text that is already a key keeps its first submenu,
// as long as that submenu lives. Menus are watched through weak
// references, so a map window's menu bar that is gone is neither found
// nor mistaken for a new one.
//
// CMenuPopupUpdater: each one registers itself in one list, in order. When
// a popup opens, the main frame offers it to each updater in that order:
// an updater without a submenu (no text, or a text found in no scanned
// menu) sees every popup; one with a submenu sees only that submenu.
#include <wx/menu.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

#include "core/idle_tasks.h"

class wxMenuBar;

class CMenuMapTask final : public CIdleTask {
 public:
  // Registers as an idle task (behind the front, not flagged).
  explicit CMenuMapTask(int edition);
  ~CMenuMapTask() override;

  // Scans the main frame's current menu bar when it has not been scanned.
  bool OnIdle(long count) override;

  // The submenu mapped to `text`, or null.
  static wxMenu* FindSubmenu(const wxString& text);
  // Maps the texts of the submenus of `menu` (depth first); a text that is
  // a key already keeps its submenu.
  static void AddMenu(wxMenu* menu);
  // The same for each menu of a menu bar (the text of each is its title)
  // and their submenus. A bar scanned before is not scanned again: true
  // when it was scanned now.
  static bool AddMenuBar(wxMenuBar* bar);
  // How many menu bars have been scanned (and still live).
  static size_t ScannedCount();

 private:
  std::unique_ptr<wxMenu> objectPopup_;  // menu 147, for as long as the map
};

class CMenuPopupUpdater {
 public:
  // `popupText`: the text of the item that opens the updater's submenu;
  // empty for an updater that sees every popup.
  explicit CMenuPopupUpdater(const wxString& popupText = wxString());
  virtual ~CMenuPopupUpdater();
  CMenuPopupUpdater(const CMenuPopupUpdater&) = delete;
  CMenuPopupUpdater& operator=(const CMenuPopupUpdater&) = delete;

  virtual void Update(wxMenu* popup) = 0;

  const wxString& PopupText() const { return popupText_; }
  // The submenu of its text in the menu map: looked up once, then kept
  // while it lives; null for no text or a text not found.
  wxMenu* GetSubmenu();

  // The registered updaters, in registration order.
  static const std::vector<CMenuPopupUpdater*>& Registered();
  // Offers an opening popup to the registered updaters (see above).
  static void OfferPopup(wxMenu* popup);

 private:
  wxString popupText_;
  wxWeakRef<wxMenu> submenu_;
};
