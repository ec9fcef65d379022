/*
 * Carries the recent-file list between the settings and the menus. Index 0 is the newest file,
 * stored as File1 and shown with the id wxID_FILE1; the others follow in step. FillMenu finds its
 * place by these ids, so a menu without such an item is left alone.
 */
#include "frame/recent_files.h"

#include <wx/menu.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "res/commands.h"
#include "res/strings.h"

namespace {

constexpr const char* kSection = "Recent File List";

std::string KeyOf(int index) { return "File" + std::to_string(index + 1); }

bool IsRecentFileId(int id) { return id >= wxID_FILE1 && id < wxID_FILE1 + kRecentFileCount; }

}  // namespace

CRecentFileList::CRecentFileList() : wxFileHistory(kRecentFileCount, wxID_FILE1) {}

void CRecentFileList::LoadFromSettings() {
  std::vector<wxString> paths;
  for (int i = 0; i < kRecentFileCount; ++i) {
    const std::optional<std::string> text = ReadSettingsEntry(kSection, KeyOf(i));
    // The first gap ends the list: with File1, File2 and File4 stored, two paths are read.
    if (!text || text->empty()) break;
    paths.push_back(wxString::FromUTF8(text->c_str()));
  }
  // The newest is added last.
  for (auto path = paths.rbegin(); path != paths.rend(); ++path) AddFileToHistory(*path);
}

void CRecentFileList::SaveToSettings() const {
  for (int i = 0; i < kRecentFileCount; ++i) {
    if (i < static_cast<int>(GetCount())) {
      WriteSettingsEntry(kSection, KeyOf(i), std::string(GetHistoryFile(i).utf8_str()));
    } else {
      // Entries past the end are removed, or a shortened list would regain old paths at the next
      // load.
      RemoveSettingsEntry(kSection, KeyOf(i));
    }
  }
}

void CRecentFileList::FillMenu(wxMenu* menu) const {
  if (!menu) return;
  // Where the list stands: the position of its first item.
  int position = -1;
  const wxMenuItemList& items = menu->GetMenuItems();
  for (size_t i = 0; i < items.size(); ++i) {
    if (IsRecentFileId(items[i]->GetId())) {
      position = static_cast<int>(i);
      break;
    }
  }
  if (position < 0) return;
  // The items it would make; when the menu holds them already, it stays
  // as it is (a popup on the screen keeps its items).
  std::vector<wxString> labels;
  // The placeholder takes the first id, so a later call still finds where the list belongs.
  if (GetCount() == 0) labels.push_back("Recent File");
  for (size_t i = 0; i < GetCount(); ++i) {
    wxString path = GetHistoryFile(i);
    // A single "&" would mark a shortcut letter: "A&B" as first file becomes "&1 A&&B".
    path.Replace("&", "&&");
    labels.push_back(wxString::Format("&%d %s", static_cast<int>(i) + 1, path));
  }
  bool same = true;
  for (size_t i = 0; i < labels.size() && same; ++i) {
    const size_t at = static_cast<size_t>(position) + i;
    same = at < items.size() && items[at]->GetId() == wxID_FILE1 + static_cast<int>(i) &&
           items[at]->GetItemLabel() == labels[i];
  }
  const size_t after = static_cast<size_t>(position) + labels.size();
  // Matching labels are not enough: if two files match but a third recent-file item follows, the
  // menu is rebuilt.
  if (same && (after >= items.size() || !IsRecentFileId(items[after]->GetId()))) return;
  // The position stays valid through the removal, since no recent-file item stands before it.
  for (int id = wxID_FILE1; id < wxID_FILE1 + kRecentFileCount; ++id) {
    while (wxMenuItem* item = menu->FindChildItem(id)) menu->Destroy(item);
  }
  for (size_t i = 0; i < labels.size(); ++i) {
    menu->Insert(position + static_cast<int>(i), wxID_FILE1 + static_cast<int>(i), labels[i],
                 wxString::FromUTF8(PromptStatusText(cmd::kRecentFile1 + static_cast<int>(i)).c_str()));
  }
}
