/*
 * Supplies the title and the texts of the dialogs' messages, converting the stored UTF-8 to
 * wxString.
 */
#include "dialogs/common/message_box.h"

#include <wx/msgdlg.h>

#include "core/edition.h"
#include "core/fenwold_app.h"
#include "res/strings.h"

wxString ProgramTitle() {
  const CFenwoldApp* app = TheApp();
  // Without an application object the title is that of edition 0.
  return wxString::FromUTF8(edition::Info(app ? app->Edition() : 0).title);
}

int ShowMessage(wxWindow* parent, const wxString& text, long style) {
  return wxMessageBox(text, ProgramTitle(), style, parent);
}

wxString StringText(int id) { return wxString::FromUTF8(LoadString(id)); }

wxString StringText(int id, const wxString& argument) {
  wxString text = StringText(id);
  text.Replace("%1", argument);
  return text;
}
