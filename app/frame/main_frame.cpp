#include "frame/main_frame.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/tokenzr.h>

#include <map>
#include <optional>

#include "core/edition.h"
#include "core/fenwold_app.h"
#include "core/settings.h"
#include "frame/mdi_client.h"
#include "frame/menu_map.h"
#include "frame/recent_files.h"
#include "res/commands.h"
#include "res/menus.h"
#include "res/picture_bitmaps.h"
#include "res/strings.h"

namespace {

CMainFrame* mainFrame = nullptr;

constexpr const char* kBarSection = "Toolbars";
constexpr const char* kBarKey = "Perspective";
constexpr const char* kBarPane = "Standard";
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;

// Where the toolbar stands, as read from a layout text.
struct BarPlace {
  bool floating = false, hidden = false;
  int direction = wxAUI_DOCK_TOP, layer = 10, row = 0, position = 0;
  wxRect floatRect;
};

bool ReadNumber(const wxString& text, long low, long high, int* out) {
  long value = 0;
  if (!text.ToLong(&value) || value < low || value > high) return false;
  *out = static_cast<int>(value);
  return true;
}

bool OnSomeDisplay(const wxRect& rect) {
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
    if (wxDisplay(i).GetGeometry().Intersects(rect)) return true;
  }
  return false;
}

// The toolbar's place in a layout text of the AUI manager, checked field by
// field; none when the text is not such a layout or a field is unusable.
std::optional<BarPlace> ReadBarPlace(const wxString& layout) {
  wxArrayString parts = wxSplit(layout, '|', '\0');
  if (parts.empty() || parts[0] != "layout2") return std::nullopt;
  for (size_t i = 1; i < parts.size(); ++i) {
    std::map<wxString, wxString> fields;
    for (const wxString& field : wxSplit(parts[i], ';', '\0')) {
      const int equals = field.Find('=');
      if (equals > 0) fields[field.Left(equals)] = field.Mid(equals + 1);
    }
    if (fields["name"] != kBarPane) continue;
    BarPlace place;
    int state = 0, x = 0, y = 0, width = 0, height = 0;
    if (!ReadNumber(fields["state"], 0, 0x7FFFFFFF, &state) ||
        !ReadNumber(fields["dir"], wxAUI_DOCK_TOP, wxAUI_DOCK_LEFT, &place.direction) ||
        !ReadNumber(fields["layer"], 0, 100, &place.layer) ||
        !ReadNumber(fields["row"], 0, 100, &place.row) ||
        !ReadNumber(fields["pos"], 0, 10000, &place.position))
      return std::nullopt;
    place.floating = (state & wxAuiPaneInfo::optionFloating) != 0;
    place.hidden = (state & wxAuiPaneInfo::optionHidden) != 0;
    if (place.floating) {
      if (!ReadNumber(fields["floatx"], -100000, 100000, &x) ||
          !ReadNumber(fields["floaty"], -100000, 100000, &y) ||
          !ReadNumber(fields["floatw"], 1, 10000, &width) ||
          !ReadNumber(fields["floath"], 1, 10000, &height))
        return std::nullopt;
      place.floatRect = wxRect(x, y, width, height);
      if (!OnSomeDisplay(place.floatRect)) return std::nullopt;
    }
    return place;
  }
  return std::nullopt;
}

bool SamePlace(const BarPlace& a, const BarPlace& b) {
  if (a.floating != b.floating || a.hidden != b.hidden) return false;
  if (a.floating) return a.floatRect.GetPosition() == b.floatRect.GetPosition();
  return a.direction == b.direction && a.layer == b.layer && a.row == b.row &&
         a.position == b.position;
}

}  // namespace

CMainFrame* TheMainFrame() { return mainFrame; }

// The "Standard" toolbar: tooltips over its buttons, and the prompt of the
// button under the pointer in the status bar (sent as tool-enter events,
// so that the busy gate sees them).
class CStandardToolBar final : public wxAuiToolBar {
 public:
  explicit CStandardToolBar(wxWindow* parent)
      : wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER) {
    Bind(wxEVT_MOTION, &CStandardToolBar::OnMotion, this);
    Bind(wxEVT_ENTER_WINDOW, &CStandardToolBar::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CStandardToolBar::OnLeave, this);
  }

 // Lays the buttons out for a dock on side `direction` (top or bottom:
  // in a row; left or right: in a column), as a drag to that side does;
  // answers the size the dock then gives the bar.
  wxSize FitDock(int direction) {
    const bool column = direction == wxAUI_DOCK_LEFT || direction == wxAUI_DOCK_RIGHT;
    const int orientation = column ? wxVERTICAL : wxHORIZONTAL;
    if (m_orientation != orientation) {
      SetOrientation(orientation);
      Realize();
    }
    return GetHintSize(column ? wxAUI_DOCK_LEFT : wxAUI_DOCK_TOP);
  }

 private:
  void Hover(int id) {
    if (id == hover_) return;
    hover_ = id;
    wxCommandEvent enter(wxEVT_TOOL_ENTER, GetId());
    enter.SetEventObject(this);
    enter.SetInt(id);
    ProcessWindowEvent(enter);
  }
  void OnMotion(wxMouseEvent& event) {
    wxAuiToolBarItem* item = FindToolByPosition(event.GetX(), event.GetY());
    Hover(item && item->GetKind() != wxITEM_SEPARATOR ? item->GetId() : wxID_NONE);
    event.Skip();
  }
  void OnLeave(wxMouseEvent& event) {
    Hover(wxID_NONE);
    event.Skip();
  }

  int hover_ = wxID_NONE;
};

CMainFrame::CMainFrame(wxDocManager* manager, int edition) : edition_(edition) {
  const edition::EditionInfo& info = edition::Info(edition);
  if (!mainFrame) mainFrame = this;
  if (!Create(manager, nullptr, wxID_ANY, wxString::FromUTF8(info.title), wxDefaultPosition,
              wxSize(800, 600), wxDEFAULT_FRAME_STYLE, "QuendrixMainFrame"))
    return;
  wxMenuBar* menus = res::BuildMenuBar(edition, info.frameResource);
  if (!menus) return;
  FillRecentFilesBeforeShown(menus);
  SetMenuBar(menus);
  SetAcceleratorTable(res::BuildAcceleratorTable(edition));
  SetIcons(res::ResourceIcons(info.frameResource));

  // The manager makes the MDI client area its centre pane itself.
  docking_.SetManagedWindow(this);
  if (!MakeToolBar()) return;

  wxStatusBar* bar = CreateStatusBar(1);
  if (!bar) return;
  SetStatusBarPane(0);
  bar->SetStatusText(wxString::FromUTF8(LoadString(ids::kReady)), 0);

  docking_.Update();
  defaultBarState_ = BarState();
  if (const auto stored = ReadSettingsEntry(kBarSection, kBarKey))
    LoadBarState(*stored);

  menuMapTask_ = std::make_unique<CMenuMapTask>(edition);
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  Bind(wxEVT_TOOL_ENTER, &CMainFrame::OnToolEnter, this);
  Bind(wxEVT_MENU, &CMainFrame::OnViewToolbar, this, WxIdOf(cmd::kViewToolbar));
  Bind(wxEVT_MENU, &CMainFrame::OnViewStatusBar, this, WxIdOf(cmd::kViewStatusBar));
  Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateViewToolbar, this, WxIdOf(cmd::kViewToolbar));
  Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateViewStatusBar, this, WxIdOf(cmd::kViewStatusBar));
  created_ = true;
}

CMainFrame::~CMainFrame() {
  if (created_ && !stateSaved_) {
    stateSaved_ = true;
    SaveBarState();
    SaveWindowRect();
  }
  docking_.UnInit();
  menuMapTask_.reset();
  if (mainFrame == this) mainFrame = nullptr;
}

bool CMainFrame::Destroy() {
  if (created_ && !stateSaved_) {
    stateSaved_ = true;
    SaveBarState();
    SaveWindowRect();
  }
  return wxDocMDIParentFrame::Destroy();
}

wxMDIClientWindow* CMainFrame::OnCreateClient() { return new CMDIClientWnd; }

bool CMainFrame::TryBefore(wxEvent& event) {
  // wx sends the commands of accelerator keys without an event object, so
  // the application's event filter could not tell they are the frame's:
  // they are filtered here, as the frame's own.
  if (event.GetEventType() == wxEVT_MENU && !event.GetEventObject()) {
    event.SetEventObject(this);
    if (wxTheApp && wxTheApp->FilterEvent(event) != wxEventFilter::Event_Skip) return true;
  }
  return wxDocMDIParentFrame::TryBefore(event);
}

CMDIClientWnd* CMainFrame::MdiClient() const {
  return dynamic_cast<CMDIClientWnd*>(GetClientWindow());
}

wxAuiToolBar* CMainFrame::ToolBar() const { return toolBar_; }

wxMenuBar* CMainFrame::CurrentMenuBar() const {
  if (wxMDIChildFrame* child = GetActiveChild()) {
    if (wxMenuBar* bar = child->GetMenuBar()) return bar;
  }
  return GetMenuBar();
}

bool CMainFrame::MakeToolBar() {
  const edition::EditionInfo& info = edition::Info(edition_);
  const wxBitmap strip =
      res::PictureBitmap("toolbar_" + std::to_string(info.frameResource) + ".png");
  if (!strip.IsOk() || strip.GetWidth() < 11 * kImageWidth || strip.GetHeight() < kImageHeight)
    return false;
  toolBar_ = new CStandardToolBar(this);
  const wxString caption = wxString::FromUTF8(LoadString(ids::kToolbarCaption));
  toolBar_->SetLabel(caption);
  toolBar_->SetToolBitmapSize(wxSize(kImageWidth, kImageHeight));
  int image = 0;
  for (const ToolbarEntry& entry : kToolbarEntries) {
    if (entry.command == 0) {
      toolBar_->AddSeparator();
      continue;
    }
    const wxBitmap picture =
        strip.GetSubBitmap(wxRect(image++ * kImageWidth, 0, kImageWidth, kImageHeight));
    toolBar_->AddTool(WxIdOf(entry.command), wxString(), picture, picture.ConvertToDisabled(),
                      wxITEM_NORMAL, wxString::FromUTF8(PromptTooltip(entry.command).c_str()),
                      wxString::FromUTF8(PromptStatusText(entry.command).c_str()), nullptr);
  }
  toolBar_->Realize();
  docking_.AddPane(toolBar_, wxAuiPaneInfo()
                                 .Name(kBarPane)
                                 .Caption(caption)
                                 .ToolbarPane()
                                 .Top()
                                 .Row(0)
                                 .Position(0)
                                 .Floatable()
                                 .Dockable());
  return true;
}

std::string CMainFrame::BarState() { return std::string(docking_.SavePerspective().utf8_str()); }

bool CMainFrame::LoadBarState(const std::string& text) {
  wxAuiPaneInfo& pane = docking_.GetPane(toolBar_);
  const std::optional<BarPlace> place = ReadBarPlace(wxString::FromUTF8(text.c_str()));
  const std::optional<BarPlace> fallback = ReadBarPlace(wxString::FromUTF8(defaultBarState_.c_str()));
  const BarPlace& chosen = place ? *place : fallback.value_or(BarPlace{});
  pane.Direction(chosen.direction).Layer(chosen.layer).Row(chosen.row).Position(chosen.position);
  pane.BestSize(toolBar_->FitDock(chosen.floating ? wxAUI_DOCK_TOP : chosen.direction));
  if (chosen.floating) {
    pane.FloatingPosition(chosen.floatRect.GetPosition())
        .FloatingSize(chosen.floatRect.GetSize())
        .Float();
  } else {
    pane.Dock();
  }
  pane.Show(!chosen.hidden);
  docking_.Update();
  return place.has_value();
}

void CMainFrame::SaveBarState() {
  const std::string current = BarState();
  const std::optional<std::string> stored = ReadSettingsEntry(kBarSection, kBarKey);
  const std::optional<BarPlace> now = ReadBarPlace(wxString::FromUTF8(current.c_str()));
  const std::optional<BarPlace> reference =
      ReadBarPlace(wxString::FromUTF8((stored ? *stored : defaultBarState_).c_str()));
  // Unchanged: the stored text (or the default layout) stands.
  if (now && reference && SamePlace(*now, *reference)) return;
  WriteSettingsEntry(kBarSection, kBarKey, current);
}

void CMainFrame::SaveWindowRect() {
  if (IsMaximized() || IsIconized()) return;
  const wxRect rect = GetRect();
  SetOption(kOptApplicationRect, kOptQuad,
            std::vector<int32_t>{rect.GetLeft(), rect.GetTop(), rect.GetLeft() + rect.GetWidth(),
                                 rect.GetTop() + rect.GetHeight()});
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  closing_ = true;
  CFenwoldApp* app = TheApp();
  if (app && !app->CloseAllMaps(!event.CanVeto())) {
    // Refused at a save prompt: the frame stays, and so do its maps.
    event.Veto();
    closing_ = false;
    return;
  }
  Destroy();
}

namespace {

// The toolkit's "show" of a menu comes before it sizes and places the
// popup; its announcement of the opening comes after. The recent files go
// into the menu here, so that the popup is made for what it holds.
void FillBeforeShown(GtkWidget*, gpointer data) {
  CFenwoldApp* app = TheApp();
  if (CRecentFileList* recent = app ? app->RecentFiles() : nullptr)
    recent->FillMenu(static_cast<wxMenu*>(data));
}

}  // namespace

void CMainFrame::FillRecentFilesBeforeShown(wxMenuBar* bar) {
  if (!bar) return;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
    wxMenu* menu = bar->GetMenu(i);
    if (menu && menu->m_menu) g_signal_connect(menu->m_menu, "show", G_CALLBACK(FillBeforeShown), menu);
  }
}

void CMainFrame::PopupOpening(wxMenu* menu, CRecentFileList* recentFiles) {
  if (!menu) return;
  if (!openMenus_.insert(menu).second) return;
  if (recentFiles) recentFiles->FillMenu(menu);
  menu->UpdateUI();
  CMenuPopupUpdater::OfferPopup(menu);
}

void CMainFrame::PopupClosed(wxMenu* menu) { openMenus_.erase(menu); }

void CMainFrame::OnInternalIdle() {
  // On the first idle pass after a map window was added, the toolkit's MDI
  // frame brings the last tab to the front and attaches the menu bar of the
  // window then in front, without looking whether that bar is attached
  // already (it is when the front window stayed the same: the new tab was
  // not shown yet, or another window was brought to the front since). That
  // step is taken here, attaching only a bar that is not the front
  // window's yet; the frame's usual pass then shows the bar.
  if (m_justInserted) {
    m_justInserted = false;
    if (wxWindow* client = GetClientWindow(); client && client->GetHandle())
      gtk_notebook_set_current_page(GTK_NOTEBOOK(client->GetHandle()), -1);
    if (wxMDIChildFrame* child = GetActiveChild()) {
      wxMenuBar* bar = child->GetMenuBar();
      if (bar && bar->GetFrame() != child) {
        if (bar->IsAttached()) bar->Detach();
        bar->Attach(child);
      }
    }
  }
  wxDocMDIParentFrame::OnInternalIdle();
  // The edition's title, and the active map window's after " - ".
  wxString title = wxString::FromUTF8(edition::Info(edition_).title);
  if (wxMDIChildFrame* child = GetActiveChild()) {
    if (!child->GetTitle().empty()) title << " - " << child->GetTitle();
  }
  if (GetTitle() != title) SetTitle(title);
}

void CMainFrame::OnToolEnter(wxCommandEvent& event) {
  const int command = CommandOf(event.GetSelection());
  if (command != 0) {
    DoGiveHelp(wxString::FromUTF8(PromptStatusText(command).c_str()), true);
  } else {
    DoGiveHelp(wxString(), false);
  }
}

void CMainFrame::OnViewToolbar(wxCommandEvent&) {
  wxAuiPaneInfo& pane = docking_.GetPane(toolBar_);
  pane.Show(!pane.IsShown());
  docking_.Update();
}

void CMainFrame::OnViewStatusBar(wxCommandEvent&) {
  if (wxStatusBar* bar = GetStatusBar()) {
    bar->Show(!bar->IsShown());
    SendSizeEvent();
  }
}

void CMainFrame::OnUpdateViewToolbar(wxUpdateUIEvent& event) {
  event.Check(docking_.GetPane(toolBar_).IsShown());
}

void CMainFrame::OnUpdateViewStatusBar(wxUpdateUIEvent& event) {
  wxStatusBar* bar = GetStatusBar();
  event.Check(bar && bar->IsShown());
}
