#pragma once
// Vistrel map documents (".vtl"): a record file whose body is one SITE with
// its server record and every object that the save filter lets through. The
// body describes itself: it carries the save filter record in force when it
// was written and the field-type table, so that a reader knows which fields
// follow and how to step over fields it does not know. SITE::WriteMap and
// SITE::ReadMap (model/site.h) write and read it.
#include <cstdint>

#include "model/object_classes.h"
#include "model/results.h"

// The version this writer gives its documents.
constexpr uint32_t kVistrelVersion = 0x0001010F;

// The classes of the objects' records, in the order a document holds them
// (the order of the SITE's fields that count them, too).
inline constexpr ObjectClass kRecordOrder[] = {
    ObjectClass::kPage,  ObjectClass::kImage,    ObjectClass::kGateway,
    ObjectClass::kMedia, ObjectClass::kInternet, ObjectClass::kLink,
};

// What the writer shows (through the message-box service) for a document
// it could not write.
inline constexpr const char kCantOpenMapFile[] = "Can't Open Map File.";

// Whether the reader accepts a document of this version: 0x0001010F, or any
// version whose top byte is 0, whose byte 2 is at least 1 and whose low
// byte is at least 12.
bool IsAcceptedMapVersion(uint32_t version);
// Whether a document of this version carries a field-type table of its own
// that the reader uses (byte 2 at least 1 and low byte at least 15).
bool HasOwnFieldTypeTable(uint32_t version);
