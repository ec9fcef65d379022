#pragma once
// Lists of map objects in a record file: a u32 count, then each object's
// number as a u32, in list order. Objects numbered -1 (left out of a save)
// are neither counted nor written.
#include <cstdint>

#include "document/record_file.h"
#include "model/lists.h"
#include "model/site.h"

template <class T>
int lst_WriteIdList(const lst_List<lst_Node<T>>* list, RecordFile& file) {
  uint32_t count = 0;
  for (const lst_Node<T>* node : *list) {
    if (node->data->ObjectNumber != -1) ++count;
  }
  int result = file.WriteDword(count);
  for (const lst_Node<T>* node : *list) {
    if (!result && node->data->ObjectNumber != -1) result = file.WriteDword(node->data->ObjectNumber);
  }
  return result;
}

// Replaces the list's nodes by the objects of `site` read under the numbers
// in the file; number 0 (none) adds nothing. Returns 0, or -1 when the count
// goes beyond the file or a number names no object of class T.
template <class T>
int lst_ReadIdList(lst_List<lst_Node<T>>* list, RecordFile& file, const SITE& site) {
  lst_FreeNodes(list);
  uint32_t count = 0;
  if (file.ReadDword(&count) != kRfOk) return 0;
  if (count > file.BytesLeft() / 4) return -1;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t number = 0;
    MapObject* object = nullptr;
    file.ReadDword(&number);
    if (ON2P(site, number, ClassBit(T::kClass), &object) != 0) return -1;
    if (object) lst_Append(list, static_cast<T*>(object));
  }
  return 0;
}
