/*
 * Sends each path request to the replacement asker when one is set, and otherwise to a wx folder
 * or file dialog.
 */
#include "core/path_dialogs.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

namespace {

// Made on first use, so it does not depend on the order in which globals are initialized.
PathAsker& Asker() {
  static PathAsker asker;
  return asker;
}

std::optional<wxString> ShowDialog(const PathRequest& request) {
  if (request.kind == PathRequest::kFolder) {
    wxDirDialog dialog(request.parent, request.title, request.initialFolder,
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.GetPath();
  }
  long style = request.kind == PathRequest::kSaveFile ? wxFD_SAVE : wxFD_OPEN;
  if (request.kind == PathRequest::kSaveFile && request.overwritePrompt)
    style |= wxFD_OVERWRITE_PROMPT;
  if (request.kind == PathRequest::kOpenFile && request.mustExist) style |= wxFD_FILE_MUST_EXIST;
  wxFileDialog dialog(request.parent, request.title, request.initialFolder, request.initialName,
                      request.wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr)
                                               : request.wildcard,
                      style);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  wxFileName chosen(dialog.GetPath());
  // With "txt" as the default, "notes" becomes "notes.txt", while "notes.md" keeps its own
  // extension.
  if (!request.defaultExtension.empty() && !chosen.HasExt()) chosen.SetExt(request.defaultExtension);
  return chosen.GetFullPath();
}

}  // namespace

std::optional<wxString> AskForPath(const PathRequest& request) {
  if (Asker()) return Asker()(request);
  return ShowDialog(request);
}

PathAsker SetPathAskerForTesting(PathAsker asker) {
  // Moving from a std::function leaves it valid but unspecified, so the assignment that follows is
  // what gives the asker a known state again.
  PathAsker previous = std::move(Asker());
  Asker() = std::move(asker);
  return previous;
}
