#pragma once
// The built-in field-type table (document/field_types.h), its reading and
// writing, and the stepping over of fields by their codes.
#include <cstdint>
#include <memory>

#include "document/field_types.h"
#include "document/save_filter.h"

class RecordFile;

const FieldTypeTable& BuiltInFieldTypeTable();
// Writes the built-in table as one block.
void WriteFieldTypeTable(RecordFile& file);
// Reads a table; null when the file holds fewer than 416 bytes more.
std::unique_ptr<FieldTypeTable> ReadFieldTypeTable(RecordFile& file);

// Reads and discards one field of the form that `code` gives. Counts and
// lengths are bounded by the bytes left; false when the file ends early or
// the form is damaged. Code 0 and codes this version does not know read
// nothing.
bool SkipField(RecordFile& file, uint8_t code);

// Reads and discards, for each field n from `from` up to `to` - 1 that the
// record sets for `cls`, one field of the form the slice gives for n. Every
// count and length is bounded by the bytes left in the file. Skipped texts
// are consumed, not kept: nothing in the document can refer to them. Returns
// false when the file ends early or a skipped form is damaged.
bool SkipFields(RecordFile& file, const SaveFilterRecord& record, ObjectClass cls,
                const FieldTypeTable& table, const FieldSlice& slice, int from, int to);
