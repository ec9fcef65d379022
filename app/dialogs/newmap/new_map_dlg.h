#pragma once
// The New Map dialog: a new map of a web site from the address of its home
// page, which opens with the address of the last new map (setting 9). On
// OK the engine makes the map, fetching the home page (or, when setting 30
// asks for it, the server's published map) while the Creating Map dialog
// shows the address and offers Cancel; the New Map dialog is disabled
// meanwhile. A cancel leaves nothing behind: the half-made map and its
// server record are deleted, setting 9 keeps its value, and the dialog
// ends with 0. Otherwise the map goes to the document (the common
// completion of CCreateMapDlg) and the address is remembered in setting 9,
// without a password.
#include "dialogs/newmap/create_map_dlg.h"
#include "fetch/http_fetch.h"

class CNewMapDlg : public CCreateMapDlg {
 public:
  CNewMapDlg(CNewMapDocument* document, int templateId, wxWindow* parent);

  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

  int GetExploreSite() const override { return 0; }
  void SaveSettings() override;
  void UpdateOkButton() override;

  // The pump of the busy state under which the map is made (context: the
  // Creating Map dialog): the busy pump, then the continue flag is cleared
  // once the user cancelled there. A cancel that reached the busy state
  // another way (Escape, a close) shows on the Creating Map dialog too.
  static int CreatingMapPump(PumpDescriptor* descriptor);

  // Not shown by any control; they go to the engine as they are.
  wxString rootPath;
  int obeyRobots = 1;
  int keepCopies = 0;
  wxString url;

 protected:
  void OnInitDialog(wxInitDialogEvent& event) override;
  void OnOK(wxCommandEvent& event) override;

 private:
  wxTextCtrl* urlEdit_ = nullptr;
};

// The text of an address as the settings keep it: without the password of
// its user information ("http://user:secret@host/" -> "http://user@host/").
wxString AddressWithoutPassword(const wxString& address);
