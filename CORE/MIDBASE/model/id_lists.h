#pragma once
// Lists of map objects in a record file: a u32 count, then each object's
// number as a u32, in list order. Objects numbered -1 (left out of a save)
// are neither counted nor written.
#include <cstdint>

#include "document/record_file.h"
#include "model/lists.h"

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
