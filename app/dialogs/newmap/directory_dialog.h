#pragma once
// The folder chooser: the desktop's folder dialog, through the program's one
// path dialog (core/path_dialogs.h), starting at the initial folder.
#include <wx/string.h>

class wxWindow;

class CDirectoryDialog {
 public:
  CDirectoryDialog(const wxString& title, const wxString& initialDir, wxWindow* parent);

  // 1 with a folder chosen, 2 when the user cancelled.
  int DoModal();
  // The chosen folder itself.
  void GetPathName(wxString& path) const { path = result_; }

 private:
  wxWindow* parent_;
  wxString initialDir_;
  wxString result_;
  wxString title_;
};
