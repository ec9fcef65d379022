#pragma once
// What the Search dialog offers, as choice tables: object types, their
// fields, each field's modifiers, truth values, And/Or and the scopes. A
// table is a row width in words, then rows of that many words whose first
// word is a string id (the entry's label) and whose second is the entry's
// item data, ended by a row whose first word is 0. Tables name other tables
// by their TableId (a type row its field tables, a field row its modifier
// table).
//
// The dialog's combo boxes sort their entries, so an entry is always found
// by its item data, never by its position.
#include <wx/string.h>

#include <cstddef>
#include <cstdint>

class wxChoice;

namespace search {

enum TableId : uint32_t {
  kNoTable = 0,
  kSearchTypes,
  kCommonFields,
  kPageFields,
  kLinkFields,
  kGatewayFields,
  kImageFields,
  kDateFields,
  kTextModifiers,
  kNumberModifiers,
  kDateModifiers,
  kBoolModifiers,
  kTruthValues,
  kCombineChoices,
  kScopeChoices,
  kScopeChoicesNoResults,
};

// Columns of a type row (SearchTypes) and of a field row.
enum TypeColumn { kTypeLabel, kTypeCode, kTypeFirstFields, kTypeSecondFields, kTypeDefaultField };
enum FieldColumn { kFieldLabel, kFieldNumber, kFieldModifiers };

// Item data of the choices with a meaning of their own.
constexpr uint32_t kTypePages = 0x0300;
constexpr uint32_t kNoFieldNumber = 0;
constexpr uint32_t kTruthTrue = 10;
constexpr uint32_t kTruthFalse = 11;
constexpr uint32_t kCombineAnd = 0;
constexpr uint32_t kCombineOr = 1;
constexpr uint32_t kScopeEntire = 1;
constexpr uint32_t kScopeVisible = 2;
constexpr uint32_t kScopeResults = 4;

// One row: `width` words.
struct TableRow {
  const uint32_t* words = nullptr;
  uint32_t width = 0;
  explicit operator bool() const { return words != nullptr; }
  uint32_t operator[](size_t column) const { return column < width ? words[column] : 0; }
};

class ChoiceTable {
 public:
  constexpr ChoiceTable(const uint32_t* words, size_t size) : words_(words), size_(size) {}
  uint32_t Width() const { return words_[0]; }
  // Rows before the ending one.
  size_t RowCount() const;
  TableRow Row(size_t index) const;

 private:
  const uint32_t* words_;
  size_t size_;  // in words, the width word and the ending row included
};

// The table of an id; an empty table for kNoTable.
const ChoiceTable& TableOf(TableId id);

// The first row whose word in `column` equals `value`, or none.
TableRow FindTableRow(const ChoiceTable& table, uint32_t value, size_t column);

// With `clear`, empties the combo first; then adds each row whose label is
// not empty, with the row's item data.
void FillComboFromTable(wxChoice* combo, const ChoiceTable& table, bool clear);
// Selects the first entry with item data `value`; no entry is selected for
// -1 or a value no entry has.
void SelectComboByItemData(wxChoice* combo, int32_t value);
// The selected entry's item data, -1 when none is selected.
int32_t GetComboSelItemData(const wxChoice* combo);
// The selected entry's text, empty when none is selected.
wxString GetComboSelText(const wxChoice* combo);

// What a field compares, from its modifier table.
enum class FieldKind { kNone, kText, kNumber, kDate, kBoolean };
FieldKind KindOfModifiers(uint32_t modifierTable);

}  // namespace search
