#pragma once
// The doubly linked list family on which every collection of the map model
// is built. A list head (`lst_List`) keeps the first and last record and the
// count. The records are either nodes (`lst_Node`, which point to an item they
// do not own) or records that link themselves through their own first two
// fields, prev and next (map objects, path list entries).
//
// A list owns the records linked into it and frees them when it is freed or
// destroyed; a node never owns its item. Heads are embedded in their record or
// held by a std::unique_ptr; no list operation frees a head.
#include <cstdint>
#include <memory>

#include "model/fatal_error.h"

template <class T>
struct lst_Node {
  lst_Node* prev = nullptr;
  lst_Node* next = nullptr;
  T* data = nullptr;
};

template <class R>
struct lst_List;

template <class R>
void lst_FreeNodes(lst_List<R>* list);

// The record after `record` in its list. Records whose links are typed by a
// base class (map objects) are turned back into the list's record type.
template <class R>
R* lst_Next(const R* record) {
  return static_cast<R*>(record->next);
}

template <class R>
R* lst_Prev(const R* record) {
  return static_cast<R*>(record->prev);
}

template <class R>
struct lst_List {
  R* head = nullptr;
  R* tail = nullptr;
  uint32_t count = 0;

  lst_List() = default;
  lst_List(const lst_List&) = delete;
  lst_List& operator=(const lst_List&) = delete;
  ~lst_List() { lst_FreeNodes(this); }

  // Forward iteration over the records; a record must not be removed while
  // the loop stands on it.
  struct iterator {
    R* record;
    R* operator*() const { return record; }
    iterator& operator++() {
      record = lst_Next(record);
      return *this;
    }
    bool operator!=(const iterator& other) const { return record != other.record; }
  };
  iterator begin() const { return {head}; }
  iterator end() const { return {nullptr}; }
};

// Links a record that carries its own links after the tail; the list owns it
// from now on. Returns the record.
template <class R>
R* lst_AppendRecord(lst_List<R>* list, std::unique_ptr<R> owned) {
  R* record = owned.release();
  record->prev = list->tail;
  record->next = nullptr;
  if (list->tail) {
    list->tail->next = record;
  } else {
    list->head = record;
  }
  list->tail = record;
  ++list->count;
  return record;
}

// Appends a new node for `data` (not owned) after the tail. Returns 0.
template <class T>
int lst_Append(lst_List<lst_Node<T>>* list, T* data) {
  auto node = std::make_unique<lst_Node<T>>();
  node->data = data;
  lst_AppendRecord(list, std::move(node));
  return 0;
}

// Unlinks `record` from the list without freeing it; the caller owns it
// afterwards. A record that cannot be in the list (a neighbour is missing
// where the list says there must be one) ends the program.
template <class R>
void lst_Remove(lst_List<R>* list, R* record) {
  constexpr const char* kInconsistent = "INCONSISTANCY IN lst_Remove";
  R* prev = lst_Prev(record);
  R* next = lst_Next(record);
  if (record == list->head && record == list->tail) {
    if (list->count != 1) FatalError(kInconsistent);
    list->head = list->tail = nullptr;
  } else if (record == list->head) {
    if (!next) FatalError(kInconsistent);
    list->head = next;
    next->prev = nullptr;
  } else if (record == list->tail) {
    if (!prev) FatalError(kInconsistent);
    list->tail = prev;
    prev->next = nullptr;
  } else {
    if (!prev || !next) FatalError(kInconsistent);
    prev->next = next;
    next->prev = prev;
  }
  record->prev = nullptr;
  record->next = nullptr;
  --list->count;
}

// Unlinks and frees `record` (a node's item is not freed). Returns 0.
template <class R>
int lst_Delete(lst_List<R>* list, R* record) {
  lst_Remove(list, record);
  delete record;
  return 0;
}

// Frees every record of the list; the head itself stays (it is embedded in
// its owner or held by a std::unique_ptr). A node's item is not freed.
template <class R>
void lst_FreeNodes(lst_List<R>* list) {
  R* record = list->head;
  while (record) {
    R* next = lst_Next(record);
    delete record;
    record = next;
  }
  list->head = list->tail = nullptr;
  list->count = 0;
}

template <class R>
void lst_Free(lst_List<R>* list) {
  lst_FreeNodes(list);
}

// Moves the records of `second` after those of `first`; `second` is left
// empty. An empty `second` leaves both untouched. Returns `first`.
template <class R>
lst_List<R>* lst_Concat(lst_List<R>* first, lst_List<R>* second) {
  if (!second->head) return first;
  if (first->tail) {
    first->tail->next = second->head;
    second->head->prev = first->tail;
  } else {
    first->head = second->head;
  }
  first->tail = second->tail;
  first->count += second->count;
  second->head = second->tail = nullptr;
  second->count = 0;
  return first;
}

// The first node whose item is `data`, or null.
template <class T>
lst_Node<T>* lst_Find(const lst_List<lst_Node<T>>* list, const T* data) {
  for (lst_Node<T>* node : *list) {
    if (node->data == data) return node;
  }
  return nullptr;
}

// The first node whose object's object URL is `url` (URL records are interned
// per map, so the same record means the same address), or null.
template <class T, class U>
lst_Node<T>* lst_FindByUrl(const lst_List<lst_Node<T>>* list, const U* url) {
  for (lst_Node<T>* node : *list) {
    if (node->data && node->data->ObjectURL.get() == url) return node;
  }
  return nullptr;
}

// The first node whose object hangs under `page`, or null.
template <class T, class P>
lst_Node<T>* lst_FindByParent(const lst_List<lst_Node<T>>* list, const P* page) {
  for (lst_Node<T>* node : *list) {
    if (node->data && node->data->ParentPage == page) return node;
  }
  return nullptr;
}
