#include "dialogs/search/search_criterion_row.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <climits>
#include <string>

#include "dialogs/search/short_date.h"
#include "platform/mnemonic_target.h"

using namespace search;

namespace {

constexpr size_t kMaxValueText = 254;  // characters of a text or date value
constexpr uint32_t kContains = kOpTextContains;
constexpr uint32_t kEquals = kOpEqual;

template <class T>
T* Find(wxWindow* dialog, int id) {
  return dialog ? dynamic_cast<T*>(dialog->FindWindow(id)) : nullptr;
}

// The row of the field with item data `field` in the type's first, then
// second field table.
TableRow FieldRowOf(const TableRow& type, int32_t field) {
  if (!type || field == -1) return {};
  for (size_t column : {size_t(kTypeFirstFields), size_t(kTypeSecondFields)}) {
    const TableRow row = FindTableRow(TableOf(static_cast<TableId>(type[column])),
                                      static_cast<uint32_t>(field), kFieldNumber);
    if (row) return row;
  }
  return {};
}

void Focus(wxWindow* control) {
  if (!control) return;
  control->SetFocus();
  if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) edit->SelectAll();
}

}  // namespace

std::unique_ptr<CSearchCriterion> MakeDefaultCriterion() {
  return std::make_unique<CSearchCriterion>(static_cast<uint16_t>(kTypePages), 0, kEquals,
                                            SearchNumber{0});
}

bool ParseCriterionNumber(const wxString& text, int32_t& value) {
  const std::string digits = text.utf8_string();
  size_t at = 0;
  bool negative = false;
  if (at < digits.size() && (digits[at] == '+' || digits[at] == '-')) negative = digits[at++] == '-';
  if (at == digits.size()) return false;
  long long number = 0;
  for (; at < digits.size(); ++at) {
    if (digits[at] < '0' || digits[at] > '9') return false;
    number = number * 10 + (digits[at] - '0');
    if (number > static_cast<long long>(INT32_MAX) + 1) return false;
  }
  if (negative) number = -number;
  if (number < INT32_MIN || number > INT32_MAX) return false;
  value = static_cast<int32_t>(number);
  return true;
}

CSearchCriterionRow::CSearchCriterionRow(wxWindow* dialog, const CriterionRowIds& ids)
    : dialog_(dialog), ids_(ids) {}

CSearchCriterionRow::Controls& CSearchCriterionRow::C() {
  if (!resolved_) {
    resolved_ = true;
    controls_.type = Find<wxChoice>(dialog_, ids_.type);
    controls_.field = Find<wxChoice>(dialog_, ids_.field);
    controls_.modifier = Find<wxChoice>(dialog_, ids_.modifier);
    controls_.value = Find<wxTextCtrl>(dialog_, ids_.value);
    controls_.truth = Find<wxChoice>(dialog_, ids_.truth);
    controls_.matchCase = Find<wxCheckBox>(dialog_, ids_.matchCase);
    controls_.modifierLabel = Find<wxStaticText>(dialog_, ids_.modifierLabel);
    controls_.textLabel = Find<wxStaticText>(dialog_, ids_.textLabel);
    controls_.valueLabel = Find<wxStaticText>(dialog_, ids_.valueLabel);
  }
  return controls_;
}

TableRow CSearchCriterionRow::TypeRow() {
  const int32_t type = GetComboSelItemData(C().type);
  if (type == -1) return {};
  return FindTableRow(TableOf(kSearchTypes), static_cast<uint32_t>(type), kTypeCode);
}

TableRow CSearchCriterionRow::FieldRow() {
  return FieldRowOf(TypeRow(), GetComboSelItemData(C().field));
}

FieldKind CSearchCriterionRow::SelectedKind() {
  const TableRow field = FieldRow();
  return field ? KindOfModifiers(field[kFieldModifiers]) : FieldKind::kNone;
}

void CSearchCriterionRow::ShowCriterion(const CSearchCriterion& criterion) {
  Controls& c = C();
  FillComboFromTable(c.type, TableOf(kSearchTypes), true);
  FillComboFromTable(c.truth, TableOf(kTruthValues), true);
  SelectComboByItemData(c.type, criterion.ObjectType);
  shown_ = &criterion;
  OnTypeChanged();
  shown_ = nullptr;
}

void CSearchCriterionRow::OnTypeChanged() {
  Controls& c = C();
  const int32_t remembered = shown_ ? shown_->FieldCode : GetComboSelItemData(c.field);
  const TableRow type = TypeRow();
  if (c.field) c.field->Clear();
  if (type) {
    FillComboFromTable(c.field, TableOf(static_cast<TableId>(type[kTypeFirstFields])), false);
    FillComboFromTable(c.field, TableOf(static_cast<TableId>(type[kTypeSecondFields])), false);
  }
  SelectComboByItemData(c.field, remembered);
  if (GetComboSelItemData(c.field) == -1 && type)
    SelectComboByItemData(c.field, static_cast<int32_t>(type[kTypeDefaultField]));
  OnFieldChanged();
}

void CSearchCriterionRow::OnFieldChanged() {
  Controls& c = C();
  const TableRow field = FieldRow();
  const uint32_t modifiers = field ? field[kFieldModifiers] : kNoTable;
  const FieldKind kind = KindOfModifiers(modifiers);
  const int32_t kept = shown_ ? static_cast<int32_t>(shown_->Operator) : GetComboSelItemData(c.modifier);

  if (modifiers != kNoTable) {
    FillComboFromTable(c.modifier, TableOf(static_cast<TableId>(modifiers)), true);
    if (kind == FieldKind::kBoolean) {
      SelectComboByItemData(c.modifier, kEquals);
    } else {
      SelectComboByItemData(c.modifier, kept);
      if (GetComboSelItemData(c.modifier) == -1)
        SelectComboByItemData(c.modifier, kind == FieldKind::kText ? kContains : kEquals);
    }
  } else {
    // The row stands for objects of the type.
    if (c.field) c.field->SetSelection(wxNOT_FOUND);
    if (c.modifier) c.modifier->Clear();
  }

  const bool hasModifiers = modifiers != kNoTable;
  for (wxWindow* control : {static_cast<wxWindow*>(c.modifierLabel),
                            static_cast<wxWindow*>(c.modifier), static_cast<wxWindow*>(c.textLabel),
                            static_cast<wxWindow*>(c.valueLabel), static_cast<wxWindow*>(c.value)}) {
    if (control) control->Enable(hasModifiers);
  }
  if (c.matchCase) c.matchCase->Show(kind == FieldKind::kText);

  // The value labels lead to the value control that shows.
  wxWindow* valueControl = kind == FieldKind::kBoolean ? static_cast<wxWindow*>(c.truth)
                                                       : static_cast<wxWindow*>(c.value);
  SetMnemonicTarget(c.textLabel, c.value);
  SetMnemonicTarget(c.valueLabel, valueControl);
  if (kind == FieldKind::kBoolean) {
    if (c.value) c.value->Hide();
    if (c.textLabel) c.textLabel->Hide();
    if (c.valueLabel) c.valueLabel->Show();
    if (c.truth) {
      c.truth->Show();
      if (shown_) SelectComboByItemData(c.truth, shown_->bValue ? kTruthTrue : kTruthFalse);
      if (c.truth->GetSelection() == wxNOT_FOUND) SelectComboByItemData(c.truth, kTruthTrue);
    }
  } else {
    if (c.value) c.value->Show();
    if (c.textLabel) c.textLabel->Show(kind == FieldKind::kText);
    if (c.valueLabel) c.valueLabel->Show(kind != FieldKind::kText);
    if (c.truth) c.truth->Hide();
    if (shown_ && c.value) {
      wxString text;
      switch (kind) {
        case FieldKind::kDate:
          text = wxString::FromUTF8(FormatShortDate(shown_->Date));
          break;
        case FieldKind::kText:
          text = shown_->Text ? wxString::FromUTF8(shown_->Text.get()) : wxString();
          if (c.matchCase) c.matchCase->SetValue(shown_->bMatchCase != 0);
          break;
        case FieldKind::kNumber:
          text = wxString::Format("%d", static_cast<int>(shown_->Number));
          break;
        case FieldKind::kNone:
        case FieldKind::kBoolean:
          break;
      }
      c.value->ChangeValue(text);
    }
  }
  Relayout();
}

void CSearchCriterionRow::Relayout() {
  // The row's alternatives share their places; the dialog keeps its size.
  if (wxSizer* sizer = dialog_ ? dialog_->GetSizer() : nullptr) sizer->Layout();
}

bool CSearchCriterionRow::Validate(bool focus) {
  Controls& c = C();
  if (GetComboSelItemData(c.field) == -1) return true;
  const FieldKind kind = SelectedKind();
  wxWindow* invalid = nullptr;
  if (GetComboSelItemData(c.modifier) == -1) {
    invalid = c.modifier;
  } else if (kind == FieldKind::kBoolean) {
    if (GetComboSelItemData(c.truth) == -1) invalid = c.truth;
  } else if (kind != FieldKind::kNone) {
    const wxString text = c.value ? c.value->GetValue() : wxString();
    int32_t number = 0;
    if (text.empty()) {
      invalid = c.value;
    } else if (kind == FieldKind::kNumber && !ParseCriterionNumber(text, number)) {
      invalid = c.value;
    } else if (kind == FieldKind::kDate) {
      const std::string date = text.Left(kMaxValueText).utf8_string();
      LoadShortDateFormat(date.c_str());
      if (ParseShortDate(date) == -1) invalid = c.value;
    }
  }
  if (!invalid) return true;
  if (focus) Focus(invalid);
  return false;
}

std::unique_ptr<CSearchCriterion> CSearchCriterionRow::BuildCriterion(bool focus) {
  if (!Validate(focus)) return nullptr;
  Controls& c = C();
  const auto type = static_cast<uint16_t>(GetComboSelItemData(c.type));
  const int32_t field = GetComboSelItemData(c.field);
  const int32_t modifier = GetComboSelItemData(c.modifier);
  const uint32_t op = modifier == -1 ? kEquals : static_cast<uint32_t>(modifier);
  const wxString text = c.value ? c.value->GetValue() : wxString();
  if (field == -1) {
    return std::make_unique<CSearchCriterion>(type, 0, op, SearchNumber{0});
  }
  switch (SelectedKind()) {
    case FieldKind::kText: {
      const std::string value = text.Left(kMaxValueText).utf8_string();
      return std::make_unique<CSearchCriterion>(type, field, op, value.c_str(),
                                                c.matchCase && c.matchCase->GetValue());
    }
    case FieldKind::kNumber: {
      int32_t number = 0;
      ParseCriterionNumber(text, number);
      return std::make_unique<CSearchCriterion>(type, field, op, SearchNumber{number});
    }
    case FieldKind::kDate: {
      const std::string date = text.Left(kMaxValueText).utf8_string();
      LoadShortDateFormat(date.c_str());
      return std::make_unique<CSearchCriterion>(type, field, op, SearchDate{ParseShortDate(date)});
    }
    case FieldKind::kBoolean:
      return std::make_unique<CSearchCriterion>(
          type, field, op,
          SearchTruth{GetComboSelItemData(c.truth) == static_cast<int32_t>(kTruthTrue)});
    case FieldKind::kNone:
      break;
  }
  return std::make_unique<CSearchCriterion>(type, 0, op, SearchNumber{0});
}

wxString CSearchCriterionRow::Describe() {
  Controls& c = C();
  wxString text = "Searching for " + GetComboSelText(c.type);
  if (GetComboSelItemData(c.field) == -1) return text;
  text += " where " + GetComboSelText(c.field) + " " + GetComboSelText(c.modifier) + " ";
  const wxString value = c.value ? c.value->GetValue() : wxString();
  switch (SelectedKind()) {
    case FieldKind::kText:
      text += "\"" + value + "\"";
      break;
    case FieldKind::kBoolean:
      text += GetComboSelText(c.truth);
      break;
    case FieldKind::kNumber:
    case FieldKind::kDate:
    case FieldKind::kNone:
      text += value;
      break;
  }
  return text;
}
