#pragma once
// The General page of the object property sheet (dialog 185, "General"):
// the object's name and notes, which the user edits, whether it and its
// alternate routes are hidden in the map tree, beside its full URL,
// service type, MIME type and exploration status.
//
// Texts are shown whole. A map's texts are bytes: they show as
// ShownMapText shows them (core/map_text.h). Applying writes back only what
// the user changed: the name only when the name was edited, the notes only
// when the notes were (as UTF-8); an unedited text keeps its bytes.
#include <wx/string.h>

#include <cstdint>
#include <string>

#include "sheets/object_prop_page.h"

class wxCheckBox;
class wxStaticText;
class wxTextCtrl;
struct DocumentObject;

// The controls of dialog 185.
namespace generalpage {
enum : int {
  kTemplate = 185,
  kUrl = 1000,
  kHideAlternateRoutes = 1052,
  kHide = 1094,
  kServiceType = 1095,
  kMimeType = 1096,
  kStatus = 1097,
  kName = 1098,
  kNotes = 1194,
};
}  // namespace generalpage

// The object the page shows for `object`: the object itself, or a link's
// target; null for none.
DocumentObject* ShownDocumentOf(MapObject* object);
// The service-type text of a scheme id: 0 "<unknown>", 1 "HTTP", 2 "Mail",
// 3 "Gopher", 4 "FTP", 5 "WAIS", 6 "News", 7 "Telnet"; empty for others.
wxString ServiceTypeText(uint16_t schemeId);
// "Unexplored" (not analysed) or "Explored", then ", Unavailable" when the
// object was not found and ", Frame" when it was first reached through a
// frame.
wxString StatusText(bool dynamic, bool instance, bool frame);
// A map text (bytes) as shown (ShownMapText); empty for none.
wxString MapTextToShow(const char* bytes);

class CServiceGeneral : public CObjectPropPage {
 public:
  CServiceGeneral(wxWindow* book, CObjectPropSheet* sheet);

  void LoadFromObject(MapObject* object) override;
  void ApplyToObject(MapObject* object) override;
  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;
  void OnPageShown() override;

  int m_bHide = 0;
  int m_bHideAlternateRoutes = 0;
  wxString m_strMimeType;
  wxString m_strName;
  wxString m_strServiceType;
  wxString m_strStatus;
  wxString m_strUrl;
  wxString m_strNotes;

 private:
  void EnableChecks();
  void OnHideClicked(wxCommandEvent& event);

  DocumentObject* shown_ = nullptr;  // the object the members were loaded from
  bool nameEdited_ = false;
  bool notesEdited_ = false;
  wxTextCtrl* name_ = nullptr;
  wxTextCtrl* url_ = nullptr;
  wxStaticText* serviceType_ = nullptr;
  wxStaticText* mimeType_ = nullptr;
  wxStaticText* status_ = nullptr;
  wxTextCtrl* notes_ = nullptr;
  wxCheckBox* hide_ = nullptr;
  wxCheckBox* hideAlternate_ = nullptr;
};
