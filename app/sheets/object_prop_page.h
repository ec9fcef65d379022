#pragma once
// A page of the object property sheet: a dialog template of its own, shown
// in the sheet's book. Every edit of its controls marks it changed, which
// enables the sheet's Apply Now button; OK and Apply Now run its OK
// handler, which applies the sheet's pending changes to the shown object.
#include <wx/panel.h>

class CObjectPropSheet;
struct MapObject;

class CObjectPropPage : public wxPanel {
 public:
  CObjectPropPage(wxWindow* book, CObjectPropSheet* sheet, int templateId);

  // The object's fields into the page's members (nothing by default).
  virtual void LoadFromObject(MapObject* object);
  // The members into the object (nothing by default).
  virtual void ApplyToObject(MapObject* object);
  // Members into controls, and back.
  bool TransferDataToWindow() override { return true; }
  bool TransferDataFromWindow() override { return true; }
  // What the page does each time the sheet shows it.
  virtual void OnPageShown() {}
  // OK and Apply Now: the sheet applies its pending changes.
  virtual void OnPageOk();

  int TemplateId() const { return templateId_; }
  bool IsModified() const { return modified_; }
  void SetModified(bool modified = true);

 protected:
  CObjectPropSheet* Sheet() const { return sheet_; }

 private:
  CObjectPropSheet* sheet_;
  int templateId_;
  bool modified_ = false;
};
