/*
 * Wraps the program's path dialog for folders, turning its optional answer into a result code and
 * a stored path.
 */
#include "dialogs/newmap/directory_dialog.h"

#include <wx/dirdlg.h>

#include "core/path_dialogs.h"

CDirectoryDialog::CDirectoryDialog(const wxString& title, const wxString& initialDir,
                                   wxWindow* parent)
    : parent_(parent), initialDir_(initialDir), title_(title) {}

int CDirectoryDialog::DoModal() {
  PathRequest request;
  request.kind = PathRequest::kFolder;
  request.parent = parent_;
  // The folder dialog's own title when none is given.
  request.title = title_.empty() ? wxString(wxDirSelectorPromptStr) : title_;
  request.initialFolder = initialDir_;
  const std::optional<wxString> chosen = AskForPath(request);
  // result_ is left alone, so GetPathName then gives the previous choice, or an empty string if
  // there was none.
  if (!chosen) return 2;
  result_ = *chosen;
  return 1;
}
