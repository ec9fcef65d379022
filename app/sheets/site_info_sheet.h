#pragma once
// The Statistics sheet: facts about the map of the active map window on a
// "General" and an "Object Count" page. It changes nothing in the map. Its
// one button, Close, keeps where the sheet stood and which page it showed
// (options 23 and 24, for the rest of the run); Escape and the close box
// end it without keeping them.
//
//   CSiteInfoSheet sheet(ids::kStatisticsCaption, mainFrame);
//   sheet.AddPages();
//   sheet.m_pSite = map;
//   sheet.UpdatePages();
//   sheet.ShowModal();
#include <wx/propdlg.h>

class CSiteGeneral;
class CSiteStats;
struct SITE;

class CSiteInfoSheet : public wxPropertySheetDialog {
 public:
  CSiteInfoSheet(int captionId, wxWindow* parent);

  void AddPages();
  void UpdatePages();
  // Places the sheet and shows the page of the options, then runs it.
  int ShowModal() override;

  const SITE* m_pSite = nullptr;
  CSiteGeneral* m_pGeneral = nullptr;  // pages of the sheet's book
  CSiteStats* m_pStats = nullptr;

 private:
  void OnClose(wxCommandEvent& event);
};

// The Statistics command: the sheet for `site` (owned by the main window).
void ShowStatistics(wxWindow* parent, const SITE* site);
