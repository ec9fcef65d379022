/*
 * Shows ten object counts of a map in two columns. The table kRows ties each control to its label
 * and its string member, and both the constructor and UpdateFromDocument walk it, so the index of
 * a row is also the index into values_ and into the counts.
 */
#include "sheets/site_stats.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include <iterator>

#include "model/site.h"

// One count: its control, its label (the page's template) and its member.
struct CSiteStats::Row {
  int id;
  const char* label;
  // A pointer to member, so one static table serves every page object; it is applied with this->*.
  wxString CSiteStats::*member;
};

// Objects in the first column, media in the second.
const CSiteStats::Row CSiteStats::kRows[] = {
    {kPages, "Pages:", &CSiteStats::m_strPages},
    {kLinks, "Links:", &CSiteStats::m_strLinks},
    {kImages, "Images:", &CSiteStats::m_strImages},
    {kGateways, "Gateways:", &CSiteStats::m_strGateways},
    {kServices, "Internet Services:", &CSiteStats::m_strServices},
    {kApplications, "Applications:", &CSiteStats::m_strApplications},
    {kAudio, "Audio:", &CSiteStats::m_strAudio},
    {kText, "Text", &CSiteStats::m_strText},
    {kVideo, "Video:", &CSiteStats::m_strVideo},
    {kUnrecognized, "Unrecognized:", &CSiteStats::m_strUnrecognized},
};

CSiteStats::CSiteStats(wxWindow* parent) : CSiteOptions(parent) {
  const int gap = FromDIP(8);
  constexpr size_t kPerColumn = 5;
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  // Ten rows at five to a column give two passes, first = 0 and first = 5. The inner test on the
  // table's size lets the last column be shorter.
  for (size_t first = 0; first < std::size(kRows); first += kPerColumn) {
    auto* grid = new wxFlexGridSizer(2, gap, FromDIP(16));
    for (size_t i = first; i < first + kPerColumn && i < std::size(kRows); ++i) {
      grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(kRows[i].label)));
      // Without the fixed width the label would shrink to its text, and right alignment would have
      // no effect when the count changes.
      values_[i] = new wxStaticText(this, kRows[i].id, "0", wxDefaultPosition,
                                    FromDIP(wxSize(60, -1)), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
      grid->Add(values_[i], 0, wxEXPAND);
    }
    columns->Add(grid, 0, wxALL, FromDIP(12));
  }
  SetSizer(columns);
}

void CSiteStats::UpdateFromDocument(const SITE* site) {
  // Filled in the order of kRows and zero without a map. A new row needs a place here and in
  // values_ as well.
  uint32_t counts[10] = {};
  if (site) {
    counts[0] = site->Pages.count;
    counts[1] = site->Links.count;
    counts[2] = site->Images.count;
    counts[3] = site->Gateways.count;
    counts[4] = site->Internet.count;
    uint32_t audio = 0, video = 0, application = 0, text = 0;
    // CountMedia returns the total and fills in four kinds; the rest is unrecognized. With a total
    // of 10, 2 audio, 1 video, 3 applications and 1 text, 3 remain. The numbers are unsigned, so
    // the four must not exceed the total.
    const uint32_t media = site->CountMedia(&audio, &video, &application, &text);
    counts[5] = application;
    counts[6] = audio;
    counts[7] = text;
    counts[8] = video;
    counts[9] = media - audio - video - application - text;
  }
  for (size_t i = 0; i < std::size(kRows); ++i) {
    this->*kRows[i].member = wxString::Format("%u", counts[i]);
    if (values_[i]) values_[i]->SetLabel(this->*kRows[i].member);
  }
}
