#pragma once
// The built-in field-type table (document/field_types.h), its reading and
// writing, and the stepping over of fields by their codes.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/field_types.h"
#include "document/save_filter.h"

class RecordFile;

const FieldTypeTable& BuiltInFieldTypeTable();
// Writes the built-in table as one block.
void WriteFieldTypeTable(RecordFile& file);
// Reads a table; null when the file holds fewer than 416 bytes more.
std::unique_ptr<FieldTypeTable> ReadFieldTypeTable(RecordFile& file);

// Reads and discards one field per code, in order: the form each code gives
// (the codes of the fields a record sets in a range stepped over, as
// PlanRecord gathers them). Every count and length is bounded by the bytes
// left in the file. Skipped texts are consumed, not kept: nothing in the
// document can refer to them. Code 0 and codes this version does not know
// read nothing. Returns false when the file ends early or a skipped form is
// damaged.
bool SkipFields(RecordFile& file, const std::vector<uint8_t>& codes);
