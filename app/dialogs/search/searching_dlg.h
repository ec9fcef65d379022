#pragma once
// The Searching dialog (dialog 157): runs one search of a map document and
// closes itself, showing what it searches for, a bar over the objects
// examined and how many were found. It has no button: a search cannot be
// stopped. While it searches it takes no input; every 100 ms at most it
// lets the windows paint, so that the bar and the count stay current. No
// window closes meanwhile (a busy state refuses every close).
//
//   CSearchingDlg dialog(document, parent, description, std::move(first),
//                        std::move(second), combine, scope);
//   dialog.ShowModal();
//   std::unique_ptr<ObjectList> found = dialog.TakeResults();
#include <wx/dialog.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "model/map_objects.h"
#include "search/search_query.h"

class CSearchDocument;
class wxGauge;
class wxStaticText;

class CSearchingDlg : public wxDialog {
 public:
  enum ControlId { kProgressBar = 1122, kFoundCount = 1123, kDescription = 1124 };

  // `second` may be null; `combine` is used only with it. `scope`: 1 the
  // entire map, 2 what the tree shows, 4 the shown search results.
  CSearchingDlg(CSearchDocument& document, wxWindow* parent, const wxString& description,
                std::unique_ptr<CSearchCriterion> first, std::unique_ptr<CSearchCriterion> second,
                uint32_t combine, uint32_t scope);
  ~CSearchingDlg() override;

  // The objects found, in the order the search reported them; the caller
  // owns them from now on.
  std::unique_ptr<ObjectList> TakeResults() { return std::move(results_); }

  // The search engine's callback; the query's context is the dialog.
  static uint32_t SearchProgress(CSearchQuery* query);

  long FoundCount() const { return found_; }

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void RunSearch();
  // The bar and the count as they are now.
  void ShowProgress();

  CSearchDocument& document_;
  wxString description_;
  std::unique_ptr<CSearchCriterion> first_;
  std::unique_ptr<CSearchCriterion> second_;
  uint32_t combine_;
  uint32_t scope_;
  wxGauge* progressBar_ = nullptr;
  wxStaticText* foundLabel_ = nullptr;
  wxStaticText* descriptionLabel_ = nullptr;
  long found_ = 0;
  int32_t position_ = 0;
  std::unique_ptr<ObjectList> results_;
  std::chrono::steady_clock::time_point lastPaint_;
};
