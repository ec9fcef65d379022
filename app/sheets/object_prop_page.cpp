#include "sheets/object_prop_page.h"

#include "sheets/object_prop_sheet.h"

CObjectPropPage::CObjectPropPage(wxWindow* book, CObjectPropSheet* sheet, int templateId)
    : wxPanel(book, templateId), sheet_(sheet), templateId_(templateId) {}

void CObjectPropPage::LoadFromObject(MapObject*) {}

void CObjectPropPage::ApplyToObject(MapObject*) {}

void CObjectPropPage::OnPageOk() {
  // Null stands for the object the sheet is showing.
  if (sheet_) sheet_->ApplyChanges(nullptr);
}

void CObjectPropPage::SetModified(bool modified) {
  // The flag is set first because PageModified reads it back to switch the Apply Now button.
  modified_ = modified;
  if (sheet_) sheet_->PageModified(this);
}
