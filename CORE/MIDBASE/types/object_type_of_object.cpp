// Display types of map objects, from their kind and object URL.
#include "model/map_objects.h"
#include "types/object_types.h"

const ObjectTypeEntry* ClassifyObject(const MapObject& object) {
  // Links have no object URL; every other record is a DocumentObject.
  const CObjectUrl* url = object.RecordClass == ObjectClass::kLink
                              ? nullptr
                              : static_cast<const DocumentObject&>(object).ObjectURL.get();
  return ClassifyObject(object.ObjectType, url ? url->SchemeId() : 0, url ? url->contentKind : 0);
}

bool AssignObjectType(ObjectTypeHolder& holder, const MapObject& object) {
  holder.entry = ClassifyObject(object);
  return holder.entry != nullptr;
}

bool SetObjectTypeByCode(ObjectTypeHolder& holder, uint32_t code) {
  holder.entry = FindObjectType(code);
  return holder.entry != nullptr;
}
