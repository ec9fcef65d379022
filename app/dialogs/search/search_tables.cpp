/*
 * Holds the choices of the search dialogs as flat arrays of numbers and moves them in and out of
 * wxChoice controls. Each array starts with its row width and ends at a row whose first word is
 * zero. Tables refer to one another by TableId: an object type names its field tables, and a field
 * names its modifier table, whose id also tells what kind of value the field takes. A filled list
 * carries the second word of each row as item data, and selecting and reading back go by that
 * number.
 */
#include "dialogs/search/search_tables.h"

#include <wx/choice.h>

#include <iterator>

#include "res/map_command_strings.h"
#include "res/strings.h"

namespace search {
namespace {

// Object types: label, type code, first field table, second field table,
// default field.
constexpr uint32_t kSearchTypesWords[] = {
    5,
    ids::kAllObjects, 0xFFFF, kCommonFields, kDateFields, 0xF000,
    ids::kLinks, 0x0100, kLinkFields, kNoTable, 180,
    ids::kInternetServices, 0x0200, kCommonFields, kNoTable, 0xF000,
    ids::kPages, 0x0300, kCommonFields, kPageFields, 0xF000,
    ids::kImages, 0x0400, kCommonFields, kImageFields, 0xF000,
    ids::kGateways, 0x0500, kCommonFields, kGatewayFields, 0xF000,
    ids::kOther, 0x0600, kCommonFields, kDateFields, 0xF000,
    0, 0, 0, 0, 0,
};

// Fields: label, search field number, modifier table.
constexpr uint32_t kCommonFieldsWords[] = {
    3,
    ids::kAllTextFields, 0xF000, kTextModifiers,
    ids::kNoField, 0, kNoTable,
    ids::kFullUrl, 34, kTextModifiers,
    ids::kName, 56, kTextModifiers,
    ids::kNotes, 57, kTextModifiers,
    ids::kHiddenAlternateRoutes, 62, kBoolModifiers,
    ids::kUnreachable, 41, kBoolModifiers,
    ids::kHttpStatus, 44, kNumberModifiers,
    ids::kHidden, 2, kBoolModifiers,
    ids::kHierarchyLevel, 4, kNumberModifiers,
    ids::kHyperlinkText, 5, kTextModifiers,
    ids::kMimeType, 43, kTextModifiers,
    0, 0, 0,
};

// Size is field 114 here but 235 for images, under the same label, so a field must be told by its
// number.
constexpr uint32_t kPageFieldsWords[] = {
    3,
    ids::kTitle, 112, kTextModifiers,
    ids::kSize, 114, kNumberModifiers,
    ids::kLoadSize, 115, kNumberModifiers,
    ids::kModificationDate, 42, kDateModifiers,
    ids::kHeadings, 117, kTextModifiers,
    ids::kBrokenLinkCount, 118, kNumberModifiers,
    0, 0, 0,
};

// Links use this table alone, so entries they share with the common fields are repeated. Field
// 180, the default for links in the type table, has to stay here. The 0 as number of the no-field
// row does not end the table, because only the label is tested.
constexpr uint32_t kLinkFieldsWords[] = {
    3,
    ids::kNoField, 0, kNoTable,
    ids::kAllTextFields, 0xF001, kTextModifiers,
    ids::kBetweenSites, 178, kBoolModifiers,
    ids::kBroken, 180, kBoolModifiers,
    ids::kLinkUrl, 179, kTextModifiers,
    ids::kHyperlinkText, 5, kTextModifiers,
    0, 0, 0,
};

constexpr uint32_t kGatewayFieldsWords[] = {
    3,
    ids::kMethod, 209, kTextModifiers,
    ids::kModificationDate, 42, kDateModifiers,
    0, 0, 0,
};

constexpr uint32_t kImageFieldsWords[] = {
    3,
    ids::kAltString, 232, kTextModifiers,
    ids::kImageMap, 233, kBoolModifiers,
    ids::kInlineImage, 234, kBoolModifiers,
    ids::kSize, 235, kNumberModifiers,
    ids::kModificationDate, 42, kDateModifiers,
    0, 0, 0,
};

// The date is field 42 in each table that has it, so the choice can be kept when the type changes.
constexpr uint32_t kDateFieldsWords[] = {
    3,
    ids::kModificationDate, 42, kDateModifiers,
    0, 0, 0,
};

// Modifiers: label, operator code.
constexpr uint32_t kTextModifiersWords[] = {
    2,
    ids::kContains, 1,
    ids::kStartsWith, 2,
    ids::kEndsWith, 3,
    ids::kMatchesExactly, 0,
    0, 0,
};

// Codes 4 to 9 follow the text modifiers' 0 to 3, so an operator code alone tells which comparison
// is meant.
constexpr uint32_t kComparisonWords[] = {
    2,
    ids::kEquals, 6,
    ids::kNotEqualTo, 7,
    ids::kGreaterThan, 4,
    ids::kLessThan, 5,
    ids::kGreaterOrEquals, 8,
    ids::kLessOrEquals, 9,
    0, 0,
};

constexpr uint32_t kBoolModifiersWords[] = {
    2,
    ids::kEquals, 6,
    0, 0,
};

constexpr uint32_t kTruthValuesWords[] = {
    2,
    ids::kTrue, kTruthTrue,
    ids::kFalse, kTruthFalse,
    0, 0,
};

constexpr uint32_t kCombineChoicesWords[] = {
    2,
    ids::kAnd, kCombineAnd,
    ids::kOr, kCombineOr,
    0, 0,
};

constexpr uint32_t kScopeChoicesWords[] = {
    2,
    ids::kEntireMap, kScopeEntire,
    ids::kVisibleMap, kScopeVisible,
    ids::kScopeSearchResults, kScopeResults,
    0, 0,
};

constexpr uint32_t kScopeChoicesNoResultsWords[] = {
    2,
    ids::kEntireMap, kScopeEntire,
    ids::kVisibleMap, kScopeVisible,
    0, 0,
};

// The closing zero comes at once, so RowCount gives 0.
constexpr uint32_t kEmptyWords[] = {1, 0};

template <size_t N>
constexpr ChoiceTable Table(const uint32_t (&words)[N]) {
  return ChoiceTable(words, N);
}

// By TableId.
const ChoiceTable kTables[] = {
    Table(kEmptyWords),
    Table(kSearchTypesWords),
    Table(kCommonFieldsWords),
    Table(kPageFieldsWords),
    Table(kLinkFieldsWords),
    Table(kGatewayFieldsWords),
    Table(kImageFieldsWords),
    Table(kDateFieldsWords),
    Table(kTextModifiersWords),
    Table(kComparisonWords),  // number modifiers
    Table(kComparisonWords),  // date modifiers: the same rows
    Table(kBoolModifiersWords),
    Table(kTruthValuesWords),
    Table(kCombineChoicesWords),
    Table(kScopeChoicesWords),
    Table(kScopeChoicesNoResultsWords),
};

// The number itself is stored in the pointer, so nothing is allocated or freed, and the pointer
// must not be dereferenced.
void* DataOf(uint32_t value) { return reinterpret_cast<void*>(static_cast<uintptr_t>(value)); }

// Reads the 32 bits as signed: 0xF000 comes back as 61440, while 0xFFFFFFFF would come back as -1,
// which means no selection.
int32_t ValueOf(void* data) {
  return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data)));
}

}  // namespace

size_t ChoiceTable::RowCount() const {
  const uint32_t width = Width();
  size_t rows = 0;
  // For the truth modifiers (2, label, 6, 0, 0) the row at 1 counts, the one at 3 starts with
  // zero, and the result is 1. A width of 0 would never advance, so it is ruled out first.
  for (size_t at = 1; width > 0 && at + width <= size_; at += width, ++rows) {
    if (words_[at] == 0) break;
  }
  return rows;
}

TableRow ChoiceTable::Row(size_t index) const {
  if (index >= RowCount()) return {};
  // Points into the table without copying. Row 1 of a table of width 2 starts at word 1 + 1 * 2 =
  // 3.
  return TableRow{words_ + 1 + index * Width(), Width()};
}

const ChoiceTable& TableOf(TableId id) {
  const size_t index = static_cast<size_t>(id);
  // An id outside the list gives the empty table, so callers need no check of their own.
  return index < std::size(kTables) ? kTables[index] : kTables[0];
}

TableRow FindTableRow(const ChoiceTable& table, uint32_t value, size_t column) {
  // The first match wins: 42 in column 1 of the page fields gives the modification date row.
  // Without a match the row is empty.
  for (size_t i = 0; i < table.RowCount(); ++i) {
    const TableRow row = table.Row(i);
    if (column < row.width && row[column] == value) return row;
  }
  return {};
}

void FillComboFromTable(wxChoice* combo, const ChoiceTable& table, bool clear) {
  if (!combo) return;
  if (clear) combo->Clear();
  for (size_t i = 0; i < table.RowCount(); ++i) {
    const TableRow row = table.Row(i);
    const wxString label = wxString::FromUTF8(LoadString(static_cast<int>(row[0])));
    // An entry whose text cannot be loaded is left out. Without `clear`, a second table can be
    // added to the same list.
    if (!label.empty()) combo->Append(label, DataOf(row[1]));
  }
}

void SelectComboByItemData(wxChoice* combo, int32_t value) {
  if (!combo) return;
  if (value != -1) {
    for (unsigned i = 0; i < combo->GetCount(); ++i) {
      if (ValueOf(combo->GetClientData(i)) == value) {
        combo->SetSelection(static_cast<int>(i));
        return;
      }
    }
  }
  combo->SetSelection(wxNOT_FOUND);
}

// Returns -1 both for a null control and for no selection.
int32_t GetComboSelItemData(const wxChoice* combo) {
  if (!combo) return -1;
  const int selected = combo->GetSelection();
  if (selected == wxNOT_FOUND) return -1;
  return ValueOf(combo->GetClientData(static_cast<unsigned>(selected)));
}

wxString GetComboSelText(const wxChoice* combo) {
  if (!combo) return wxString();
  const int selected = combo->GetSelection();
  return selected == wxNOT_FOUND ? wxString() : combo->GetString(static_cast<unsigned>(selected));
}

// Numbers and dates share their rows but have separate table ids, which is what tells them apart
// here.
FieldKind KindOfModifiers(uint32_t modifierTable) {
  switch (modifierTable) {
    case kTextModifiers:
      return FieldKind::kText;
    case kNumberModifiers:
      return FieldKind::kNumber;
    case kDateModifiers:
      return FieldKind::kDate;
    case kBoolModifiers:
      return FieldKind::kBoolean;
    default:
      return FieldKind::kNone;
  }
}

}  // namespace search
