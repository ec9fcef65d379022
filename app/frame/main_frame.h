#pragma once
// The program's multiple-document main window: a wx doc/view MDI parent
// frame (tabbed map windows on GTK) with the edition's menus, accelerators
// and icon, the "Standard" toolbar and a one-pane status bar (pane 0 holds
// the prompts, the idle prompt and the progress meter).
//
// The toolbar is an AUI toolbar under the frame's AUI manager, with the MDI
// client area as the centre pane: it docks on any side or floats with its
// caption, and its place is kept between runs as the manager's layout text
// under "Toolbars". Its buttons show their tooltips, and while the pointer
// is on an item or a button its prompt shows in pane 0.
//
// When it goes (Destroy), it keeps the toolbar layout and, unless it is
// maximised or minimised, its rectangle in option 1 (screen coordinates:
// left, top, right, bottom). A close sets `closing` for the map documents;
// a close that is refused clears it again.
//
// Menus: each popup that opens is brought up to date (its items' states,
// the recent-file list) and then offered to the popup updaters
// (frame/menu_map.h). While a menu is open, idle time runs only the flagged
// idle tasks.
#include <wx/aui/aui.h>
#include <wx/docmdi.h>

#include <memory>
#include <set>
#include <string>

class CMDIClientWnd;
class CMenuMapTask;
class CRecentFileList;
class CStandardToolBar;

// The buttons of the toolbar, in order: a command, or 0 for a separator.
// Button images are the strip's 16 x 15 pictures in the same order.
struct ToolbarEntry {
  int command;
};
constexpr ToolbarEntry kToolbarEntries[] = {
    {32815}, {57601}, {57603}, {0}, {32834}, {32832}, {0}, {32817},
    {32821}, {32839}, {32818}, {0}, {32829}, {0},     {32882},
};

class CMainFrame : public wxDocMDIParentFrame {
 public:
  // Made and loaded with the edition's frame resource; Created() tells
  // whether everything could be made.
  CMainFrame(wxDocManager* manager, int edition);
  ~CMainFrame() override;

  bool Created() const { return created_; }
  bool Destroy() override;

  // Set when the frame is asked to close (the map documents read it);
  // cleared when the close is refused.
  bool IsClosing() const { return closing_; }

  CMDIClientWnd* MdiClient() const;
  wxAuiToolBar* ToolBar() const;
  wxAuiManager& Docking() { return docking_; }
  // The menu bar the user sees: the active map window's, else the frame's.
  wxMenuBar* CurrentMenuBar() const;
  bool IsMenuOpen() const { return !openMenus_.empty(); }
  // A popup (of any menu bar of the frame or its map windows, or a context
  // menu) opens: the recent-file list is filled in, the items are brought
  // up to date, then the popup updaters see it. And it closed.
  void PopupOpening(wxMenu* menu, CRecentFileList* recentFiles);
  // Fills the recent-file items of `bar`'s menus each time one of them is
  // about to pop up, before the toolkit sizes it.
  static void FillRecentFilesBeforeShown(wxMenuBar* bar);
  void PopupClosed(wxMenu* menu);
  void OnInternalIdle() override;

  // The toolbar layout: the current one, the default one, and loading a
  // stored one (false, and the default layout, when it does not load).
  std::string BarState();
  const std::string& DefaultBarState() const { return defaultBarState_; }
  bool LoadBarState(const std::string& text);
  // Keeps the toolbar layout under "Toolbars" (only when it differs from
  // the stored one, or from the default when none is stored).
  void SaveBarState();
  // Keeps the rectangle in option 1 unless maximised or minimised.
  void SaveWindowRect();

 protected:
  wxMDIClientWindow* OnCreateClient() override;
  bool TryBefore(wxEvent& event) override;

 private:
  bool MakeToolBar();
  void OnClose(wxCloseEvent& event);
  void OnMenuOpen(wxMenuEvent& event);
  void OnMenuClose(wxMenuEvent& event);
  void OnToolEnter(wxCommandEvent& event);
  void OnViewToolbar(wxCommandEvent& event);
  void OnViewStatusBar(wxCommandEvent& event);
  void OnUpdateViewToolbar(wxUpdateUIEvent& event);
  void OnUpdateViewStatusBar(wxUpdateUIEvent& event);

  int edition_;
  bool created_ = false;
  bool closing_ = false;
  bool stateSaved_ = false;
  std::set<wxMenu*> openMenus_;
  wxAuiManager docking_;
  CStandardToolBar* toolBar_ = nullptr;  // a child window
  std::unique_ptr<CMenuMapTask> menuMapTask_;
  std::string defaultBarState_;
};

// The program's main frame, or null before it is made and after it is gone.
CMainFrame* TheMainFrame();
