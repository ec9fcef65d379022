#pragma once
// One criterion row of the Search dialog: object type, field, modifier and
// value (an edit, or TRUE/FALSE for a truth field) with "Match Case" for
// text fields, and the labels of the modifier and the value. The row keeps
// the nine control ids and looks the controls up on first use; it follows
// the user's choices (a type offers its fields, a field its modifiers and
// the kind of value it takes), checks what was typed, and turns the row
// into a CSearchCriterion and into words.
#include <wx/string.h>

#include <cstdint>
#include <memory>

#include "dialogs/search/search_tables.h"
#include "search/search_query.h"

class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

struct CriterionRowIds {
  int type, field, modifier, value, truth, matchCase;
  int modifierLabel, textLabel, valueLabel;
};

// The criterion a row shows when none is remembered: pages, no field.
std::unique_ptr<CSearchCriterion> MakeDefaultCriterion();

class CSearchCriterionRow {
 public:
  CSearchCriterionRow(wxWindow* dialog, const CriterionRowIds& ids);

  const CriterionRowIds& Ids() const { return ids_; }

  // Fills the type and truth choices and shows `criterion`.
  void ShowCriterion(const CSearchCriterion& criterion);
  // A new type: its fields, keeping the field chosen when the type has it.
  void OnTypeChanged();
  // A new field: its modifiers and the kind of value it takes.
  void OnFieldChanged();

  // Whether the row describes a criterion that can be searched for. With
  // `focus`, the first control in the way gets the focus (and an edit's
  // text is selected).
  bool Validate(bool focus);
  // The row's criterion, or null when the row is not valid.
  std::unique_ptr<CSearchCriterion> BuildCriterion(bool focus);
  // "Searching for Pages where Title Contains "home"".
  wxString Describe();

  // What the row shows now.
  search::FieldKind SelectedKind();

 private:
  struct Controls {
    wxChoice* type = nullptr;
    wxChoice* field = nullptr;
    wxChoice* modifier = nullptr;
    wxTextCtrl* value = nullptr;
    wxChoice* truth = nullptr;
    wxCheckBox* matchCase = nullptr;
    wxStaticText* modifierLabel = nullptr;
    wxStaticText* textLabel = nullptr;
    wxStaticText* valueLabel = nullptr;
  };
  Controls& C();
  // The selected type's row of SearchTypes, and the selected field's row in
  // the type's field tables.
  search::TableRow TypeRow();
  search::TableRow FieldRow();
  void Relayout();

  wxWindow* dialog_;
  CriterionRowIds ids_;
  Controls controls_;
  bool resolved_ = false;
  const CSearchCriterion* shown_ = nullptr;  // only while ShowCriterion runs
};

// A number as the value of a criterion: an optional sign and decimal
// digits within the signed 32-bit range.
bool ParseCriterionNumber(const wxString& text, int32_t& value);
