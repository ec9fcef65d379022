#pragma once
// The one way the program asks the user for a file or folder path: every
// file and folder dialog it shows (Export, Save As, Publish's and the
// options' Browse, the new-map Browse buttons and folder chooser) goes
// through AskForPath. Tests put their own answer in place with
// SetPathAskerForTesting (wx's modal dialog hook can skip GTK's file
// dialogs but cannot hand them a path).
#include <wx/string.h>

#include <functional>
#include <optional>

class wxWindow;

struct PathRequest {
  enum Kind { kOpenFile, kSaveFile, kFolder };
  Kind kind = kOpenFile;
  wxWindow* parent = nullptr;
  wxString title;
  wxString wildcard;       // "Text Files (*.txt)|*.txt|All Files (*.*)|*.*"
  wxString defaultExtension;  // "txt": added to a name typed without one
  wxString initialFolder;
  wxString initialName;
  bool overwritePrompt = false;  // kSaveFile: ask before replacing a file
  bool mustExist = false;        // kOpenFile: the file must exist
};

// The chosen path, or none when the user cancelled.
std::optional<wxString> AskForPath(const PathRequest& request);

using PathAsker = std::function<std::optional<wxString>(const PathRequest&)>;
// Replaces the dialogs with `asker` (an empty one puts them back); answers
// the previous one.
PathAsker SetPathAskerForTesting(PathAsker asker);
