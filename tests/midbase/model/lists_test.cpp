// The list family: linking, unlinking, finding, joining and id lists.
#include "model/lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>


namespace {

using IntList = lst_List<lst_Node<int>>;

// Follows the list's own iteration and copies the values, so a test can compare contents and order
// in one step.
std::vector<int> Items(const IntList& list) {
  std::vector<int> items;
  for (const lst_Node<int>* node : list) items.push_back(*node->data);
  return items;
}

// Checks both directions of the links against the count.
void ExpectConsistent(const IntList& list) {
  uint32_t forward = 0;
  const lst_Node<int>* last = nullptr;
  // Each node's prev must be the node visited just before, null for the first. The last one
  // visited must be the tail; in an empty list both are null.
  for (const lst_Node<int>* node = list.head; node; node = node->next) {
    EXPECT_EQ(node->prev, last);
    last = node;
    ++forward;
  }
  EXPECT_EQ(last, list.tail);
  EXPECT_EQ(forward, list.count);
  EXPECT_EQ(list.head == nullptr, list.count == 0);
}

// Counts from 0 at the head. The index must be below the list's count, since the walk does not
// check for the end.
lst_Node<int>* NodeAt(const IntList& list, int index) {
  lst_Node<int>* node = list.head;
  while (index-- > 0) node = node->next;
  return node;
}

TEST(Lists, AppendLinksAfterTheTail) {
  int items[3] = {10, 20, 30};
  IntList list;
  for (int& item : items) EXPECT_EQ(lst_Append(&list, &item), 0);
  EXPECT_EQ(Items(list), (std::vector<int>{10, 20, 30}));
  ExpectConsistent(list);
}

TEST(Lists, RemoveUnlinksHeadTailMiddleAndSoleNode) {
  // Each item's value equals its position, so left names the positions that remain: size 3 without
  // index 1 leaves 0 and 2.
  struct Case {
    int size;
    int index;
    std::vector<int> left;
  } cases[] = {
      {1, 0, {}},
      {3, 0, {1, 2}},
      {3, 2, {0, 1}},
      {3, 1, {0, 2}},
      {2, 1, {0}},
  };
  int items[3] = {0, 1, 2};
  for (const Case& c : cases) {
    IntList list;
    for (int i = 0; i < c.size; ++i) lst_Append(&list, &items[i]);
    lst_Node<int>* node = NodeAt(list, c.index);
    lst_Remove(&list, node);
    EXPECT_EQ(Items(list), c.left) << "size " << c.size << " index " << c.index;
    ExpectConsistent(list);
    // The links are cleared on removal, so the caller's node no longer points into the list.
    EXPECT_EQ(node->prev, nullptr);
    EXPECT_EQ(node->next, nullptr);
    EXPECT_EQ(node->data, &items[c.index]);  // the item is left alone
    delete node;  // removed nodes belong to the caller
  }
}

TEST(ListsDeathTest, RemovingANodeThatIsNotInTheListEndsTheProgram) {
  int item = 1;
  IntList list;
  lst_Append(&list, &item);
  lst_Append(&list, &item);
  lst_Node<int> stranger;
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test and this list
  // keeps its two nodes.
  EXPECT_EXIT(lst_Remove(&list, &stranger), ::testing::ExitedWithCode(255),
              "^INCONSISTANCY IN lst_Remove\n$");

  IntList miscounted;
  lst_Append(&miscounted, &item);
  // The node is a real member this time; only the count disagrees with the single node linked, and
  // that alone must end the program.
  miscounted.count = 2;
  EXPECT_EXIT(lst_Remove(&miscounted, miscounted.head), ::testing::ExitedWithCode(255),
              "INCONSISTANCY IN lst_Remove");
  // The child process worked on its own copy, so the count is still 2 here and is set right before
  // the list goes out of scope.
  miscounted.count = 1;
}

TEST(Lists, DeleteFreesTheNodeButNotTheItem) {
  // The item has its own owner, so freeing it together with the node would free it twice.
  auto item = std::make_unique<int>(7);
  IntList list;
  lst_Append(&list, item.get());
  EXPECT_EQ(lst_Delete(&list, list.head), 0);
  EXPECT_EQ(list.count, 0u);
  EXPECT_EQ(*item, 7);
}

TEST(Lists, FindGivesTheFirstNodeOfAnItem) {
  int a = 1, b = 2;
  IntList list;
  lst_Append(&list, &a);
  lst_Append(&list, &b);
  lst_Append(&list, &b);
  // b is in the list twice; the match must be the second node, not the tail.
  EXPECT_EQ(lst_Find(&list, &b), list.head->next);
  int c = 3;
  EXPECT_EQ(lst_Find(&list, &c), nullptr);
}

TEST(Lists, FindByUrlAndByParentCompareTheObjectsFields) {
  struct Url {};
  struct Page {};
  struct Object {
    // Each object makes its own Url, so the two addresses differ and a search can match only one
    // object.
    std::unique_ptr<Url> ObjectURL = std::make_unique<Url>();
    const Page* ParentPage = nullptr;
  };
  Page p1, p2;
  Object first, second;
  first.ParentPage = &p1;
  second.ParentPage = &p2;
  lst_List<lst_Node<Object>> list;
  lst_Append(&list, &first);
  lst_Append(&list, &second);
  EXPECT_EQ(lst_FindByUrl(&list, second.ObjectURL.get()), list.tail);
  EXPECT_EQ(lst_FindByParent(&list, &p1), list.head);
  Url other;
  EXPECT_EQ(lst_FindByUrl(&list, &other), nullptr);
  // Both objects have a parent, so a null parent matches neither.
  EXPECT_EQ(lst_FindByParent(&list, static_cast<const Page*>(nullptr)), nullptr);
}

TEST(Lists, ConcatMovesTheSecondListsNodesAfterTheFirsts) {
  int items[4] = {1, 2, 3, 4};
  auto first = std::make_unique<IntList>();
  auto second = std::make_unique<IntList>();
  lst_Append(first.get(), &items[0]);
  lst_Append(first.get(), &items[1]);
  lst_Append(second.get(), &items[2]);
  lst_Append(second.get(), &items[3]);
  EXPECT_EQ(lst_Concat(first.get(), second.get()), first.get());
  EXPECT_EQ(Items(*first), (std::vector<int>{1, 2, 3, 4}));
  ExpectConsistent(*first);
  // The nodes now belong to the first list; if the second still pointed at them, both would free
  // them.
  EXPECT_EQ(second->count, 0u);
  EXPECT_EQ(second->head, nullptr);
}

TEST(Lists, ConcatWithAnEmptyListLeavesTheOtherAsItIs) {
  int items[2] = {1, 2};
  IntList full, empty;
  lst_Append(&full, &items[0]);
  lst_Append(&full, &items[1]);
  // Kept to show that the nodes themselves are relinked: after both joins the same node must still
  // be at the front.
  lst_Node<int>* head = full.head;

  EXPECT_EQ(lst_Concat(&full, &empty), &full);
  EXPECT_EQ(full.head, head);
  EXPECT_EQ(full.count, 2u);
  lst_Append(&empty, &items[0]);  // the second head is still there to use
  EXPECT_EQ(empty.count, 1u);
  lst_FreeNodes(&empty);

  IntList into;
  EXPECT_EQ(lst_Concat(&into, &full), &into);
  EXPECT_EQ(Items(into), (std::vector<int>{1, 2}));
  EXPECT_EQ(into.head, head);
  ExpectConsistent(into);
}

TEST(Lists, FreeNodesEmptiesTheListAndKeepsItsHead) {
  int item = 1;
  auto heap = std::make_unique<IntList>();
  lst_Append(heap.get(), &item);
  lst_Append(heap.get(), &item);
  // Only the nodes go. The list object still belongs to the unique_ptr and must remain usable, as
  // the append below shows.
  lst_Free(heap.get());
  EXPECT_EQ(heap->count, 0u);
  EXPECT_EQ(heap->head, nullptr);
  EXPECT_EQ(heap->tail, nullptr);
  lst_Append(heap.get(), &item);
  ExpectConsistent(*heap);
}

TEST(Lists, RecordsThatCarryTheirOwnLinksAreOwnedByTheirList) {
  // The record is its own node, with prev and next inside it and no separate data pointer. The
  // payload is heap memory that is released only if the record is properly destroyed.
  struct Record {
    Record* prev = nullptr;
    Record* next = nullptr;
    std::unique_ptr<int> payload = std::make_unique<int>(5);
  };
  lst_List<Record> list;
  // The list takes over the record; the pointer returned is only for looking at it.
  Record* first = lst_AppendRecord(&list, std::make_unique<Record>());
  Record* second = lst_AppendRecord(&list, std::make_unique<Record>());
  EXPECT_EQ(first->next, second);
  EXPECT_EQ(second->prev, first);
  // This destroys the record itself, so first must not be used from here on.
  lst_Delete(&list, first);
  EXPECT_EQ(list.head, second);
  EXPECT_EQ(list.count, 1u);
  // The rest goes with the list (the leak check of the sanitizer build).
}

}  // namespace
