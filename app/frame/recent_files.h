#pragma once
// The recent-file list: the four maps opened or saved last, kept in the
// settings file under "Recent File List" ("File1" the newest to "File4"),
// shown in every File menu where its menu row stands, filled in each time
// the menu opens: "&1 <path>" and on, or one item "Recent File" while the
// list is empty. The items are wx's file ids (wxID_FILE1-4), which the
// document manager opens.
#include <wx/filehistory.h>

class wxMenu;

constexpr int kRecentFileCount = 4;

class CRecentFileList final : public wxFileHistory {
 public:
  CRecentFileList();

  // Reads the list from the settings store (entries that are empty or
  // missing end it).
  void LoadFromSettings();
  // Writes the list back (unchanged entries are not written again; entries
  // past its end are taken out).
  void SaveToSettings() const;

  // Replaces the recent-file items of `menu` (if it has any) by the list.
  void FillMenu(wxMenu* menu) const;
};
