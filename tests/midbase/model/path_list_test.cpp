// Path lists: entries with pooled texts, and their file form.
#include "model/path_list.h"

#include <gtest/gtest.h>

#include "model/string_pool.h"
#include "record_bodies.h"

namespace {

// Checks that a PathList keeps its texts in the pool it was created with, whether entries come
// from Add or from Read. A list is bound to its pool by Create, and that pool must outlive it.
// Read takes a count, the list's flag and then the entries, and returns 0 or -1.
TEST(PathList, AddInternsNameAndPathInTheListsPool) {
  StringPool pool;
  auto list = PathList::Create(&pool);
  EXPECT_EQ(list->flag, 0);
  EXPECT_EQ(list->Add("cgi-bin", "/srv/cgi", 1), 0);
  ASSERT_EQ(list->entries.count, 1u);
  const PathListEntry* entry = list->entries.head;
  EXPECT_EQ(entry->name, pool.Find("cgi-bin"));
  EXPECT_EQ(entry->path, pool.Find("/srv/cgi"));
  EXPECT_EQ(entry->flag, 1);
}

TEST(PathList, ReadAddsEachEntryOfTheFileForm) {
  StringPool pool;
  ScratchRecordFile scratch("paths");
  scratch.Write([&](RecordFile& file) {
    // The count comes first, then the list's flag, then name, path and flag for each entry. A null
    // name is legal and stays null.
    file.WriteDword(uint32_t{2});
    file.WriteByte(7);
    pool.WriteString(file, "cgi-bin");
    pool.WriteString(file, pool.Intern("/srv/cgi"));
    file.WriteByte(1);
    pool.WriteString(file, nullptr);
    pool.WriteString(file, "scripts");
    file.WriteByte(0);
  });
  auto list = PathList::Create(&pool);
  EXPECT_EQ(list->Read(scratch.Read()), 0);
  EXPECT_EQ(list->flag, 7);
  ASSERT_EQ(list->entries.count, 2u);
  const PathListEntry* first = list->entries.head;
  EXPECT_STREQ(first->name, "cgi-bin");
  EXPECT_EQ(first->path, pool.Find("/srv/cgi"));
  EXPECT_EQ(first->flag, 1);
  EXPECT_EQ(first->next->name, nullptr);
  EXPECT_STREQ(first->next->path, "scripts");
}

TEST(PathList, ACountBeyondTheFileIsRefused) {
  BodyBytes body;
  // Claims 1000 entries but holds one, so Read must refuse before it adds anything.
  body.U32(1000).U8(0).U32(0).U32(0).U8(0);
  ScratchRecordFile scratch("manypaths");
  scratch.WriteBody(body.bytes);
  StringPool pool;
  auto list = PathList::Create(&pool);
  EXPECT_EQ(list->Read(scratch.Read()), -1);
  EXPECT_EQ(list->entries.count, 0u);
}

}  // namespace
