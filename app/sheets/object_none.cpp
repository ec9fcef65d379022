/*
 * Builds a page of one text line, which equal stretch spacers above and below keep centred;
 * loading and applying stay the base class's empty methods.
 */
#include "sheets/object_none.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "res/explore_texts.h"

CObjectNone::CObjectNone(wxWindow* book, CObjectPropSheet* sheet)
    : CObjectPropPage(book, sheet, nonepage::kTemplate) {
  auto* text = new wxStaticText(this, wxID_ANY, txt::Get(txt::kNoObject), wxDefaultPosition,
                                wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->AddStretchSpacer();
  sizer->Add(text, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, FromDIP(10));
  sizer->AddStretchSpacer();
  SetSizer(sizer);
}
