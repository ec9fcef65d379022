// The string pool: its chunk layout and fill rule, long texts, the text word
// of record files, the whole-pool form and damaged pool forms.
#include "model/string_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "record_bodies.h"

namespace {

// Copies only the used length, so the unfilled tail of a chunk never enters a comparison.
std::vector<uint8_t> ChunkBytes(const StringPool& pool, uint32_t chunk) {
  const auto* text = reinterpret_cast<const uint8_t*>(pool.ChunkText(chunk));
  return {text, text + pool.ChunkUsed(chunk)};
}

// Uses EXPECT rather than ASSERT, because a function that returns a value cannot hold a fatal
// assertion. A text that is not found therefore fails the test but does not stop it.
uint32_t ChunkOf(const StringPool& pool, const char* text) {
  uint32_t chunk = 0;
  EXPECT_NE(pool.Find(text, &chunk), nullptr);
  return chunk;
}

TEST(StringPool, StartsWithTheEmptyTextInItsFirstChunk) {
  StringPool pool;
  EXPECT_EQ(pool.ChunkCount(), 1u);
  // The empty record is a zero length in two bytes, the NUL and one pad byte, which brings it to
  // four.
  EXPECT_EQ(ChunkBytes(pool, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(pool.StringCount(), 0u);
  // Starting both at 9 makes the zeros checked below prove that Find wrote them.
  uint32_t chunk = 9, offset = 9;
  // The empty text is addressed at offset 0, on its own zero length bytes, whereas other texts are
  // addressed two bytes into their record, behind the length.
  EXPECT_EQ(pool.Find("", &chunk, &offset), pool.ChunkText(0));
  EXPECT_EQ(chunk, 0u);
  EXPECT_EQ(offset, 0u);
  EXPECT_EQ(pool.Intern(""), pool.ChunkText(0));
  EXPECT_EQ(pool.Intern(nullptr), nullptr);
  EXPECT_EQ(pool.Find(nullptr), nullptr);
}

// The empty record takes bytes 0 to 3. "abc" has its length at 4 and its text at 6, and its 2 + 3
// + 1 bytes end evenly at 10. "ab" then has its text at 12, and its 2 + 2 + 1 bytes need one pad
// byte to end at 16.
TEST(StringPool, StoresLengthTextNulAndPadAtEvenOffsets) {
  StringPool pool;
  const char* abc = pool.Intern("abc");
  const char* ab = pool.Intern("ab");
  EXPECT_EQ(abc, pool.ChunkText(0) + 6);
  EXPECT_EQ(ab, pool.ChunkText(0) + 12);
  EXPECT_EQ(ChunkBytes(pool, 0), (std::vector<uint8_t>{0, 0, 0, 0,                   //
                                                       3, 0, 'a', 'b', 'c', 0,        //
                                                       2, 0, 'a', 'b', 0, 0}));
  EXPECT_EQ(pool.StringCount(), 2u);
}

TEST(StringPool, InterningGivesOneCopyAndPooledAddressesBack) {
  StringPool pool;
  std::string text = "http://a.example/";
  const char* first = pool.Intern(text.c_str());
  // The pool must hand out its own copy, not the caller's buffer.
  EXPECT_NE(first, text.c_str());
  // The temporary string has another address, so only a comparison of the characters can lead back
  // to the first copy.
  EXPECT_EQ(pool.Intern(std::string(text).c_str()), first);
  EXPECT_EQ(pool.Intern(first), first);
  // The address is recognised as pooled before its text is looked at: the tail starting at first +
  // 7 is not stored as a text of its own, and the count stays at 1.
  EXPECT_EQ(pool.Intern(first + 7), first + 7);  // any address inside a chunk
  EXPECT_EQ(pool.StringCount(), 1u);
  uint32_t chunk = 9, offset = 0;
  EXPECT_EQ(pool.Find(first + 7, &chunk, &offset), first + 7);
  // The offset counts from the start of the chunk: the text begins at 6, behind the empty record
  // and its own length, and the address lies 7 further on.
  EXPECT_EQ(offset, 6u + 7u);
}

TEST(StringPool, FillRuleDecidesBetweenTheLastChunkAndANewOne) {
  // After 4000 characters the first chunk has used 4008: a text of length L
  // still goes there while 1 + L + 4008 + 2 is below 4094.
  struct Case {
    size_t length;
    uint32_t chunk;
  } cases[] = {{82, 0}, {83, 1}};
  // For 82 the sum is 1 + 82 + 4008 + 2 = 4093, which is below 4094, so the text stays in chunk 0.
  // For 83 it is 4094, and a new chunk is started.
  for (const Case& c : cases) {
    StringPool pool;
    pool.Intern(std::string(4000, 'a').c_str());
    ASSERT_EQ(pool.ChunkUsed(0), 4008u);
    const char* text = pool.Intern(std::string(c.length, 'b').c_str());
    EXPECT_EQ(ChunkOf(pool, text), c.chunk) << "length " << c.length;
  }
}

TEST(StringPool, NewTextsGoToTheLastChunkEvenWhenAnEarlierOneHasRoom) {
  StringPool pool;
  pool.Intern(std::string(4000, 'a').c_str());
  pool.Intern(std::string(83, 'b').c_str());  // starts chunk 1; chunk 0 keeps room
  EXPECT_EQ(ChunkOf(pool, pool.Intern("x")), 1u);
}

TEST(StringPool, TheLongestChunkTextFillsAChunkAndLongerOnesGetABlock) {
  StringPool pool;
  const std::string longest(StringPool::kLongestChunkText, 'c');
  const char* inChunk = pool.Intern(longest.c_str());
  // Chunk 0 already holds the empty record, so a text that needs a whole chunk can only go into a
  // new one.
  EXPECT_EQ(ChunkOf(pool, inChunk), 1u);
  EXPECT_EQ(pool.ChunkUsed(1), 4096u);

  const std::string longer(StringPool::kLongestChunkText + 1, 'd');
  const char* block = pool.Intern(longer.c_str());
  // A long text lies outside the chunks. Find reports the marker kLongBlock in place of a chunk
  // index, and the chunk count stays at 2.
  EXPECT_EQ(ChunkOf(pool, block), StringPool::kLongBlock);
  EXPECT_EQ(pool.ChunkCount(), 2u);
  EXPECT_EQ(block, longer);
  EXPECT_EQ(pool.StringCount(), 2u);
}

TEST(StringPool, EqualLongTextsShareOneBlockAndEachInternCounts) {
  StringPool pool;
  const std::string text(10000, 'e');
  const char* block = pool.Intern(text.c_str());
  EXPECT_EQ(pool.Intern(std::string(text).c_str()), block);
  // Long texts count differently from chunk texts: the second Intern returns the same block but
  // still raises the count, while a repeated short text leaves it alone.
  EXPECT_EQ(pool.StringCount(), 2u);
  EXPECT_EQ(pool.Intern(block + 100), block + 100);  // an address inside the block
  EXPECT_EQ(pool.StringCount(), 2u);
  uint32_t offset = 0;
  EXPECT_EQ(pool.Find(block + 100, nullptr, &offset), block + 100);
  // Inside a block the offset counts from the first character, as no length lies in front of it.
  EXPECT_EQ(offset, 100u);
}

TEST(StringPool, ReplaceFieldStoresThePooledText) {
  StringPool pool;
  const char* field = nullptr;
  EXPECT_EQ(pool.ReplaceField(&field, "name"), 0);
  EXPECT_EQ(field, pool.Find("name"));
  // A null text clears the field and is reported as -1, so the caller must not expect the old
  // pointer to survive.
  EXPECT_EQ(pool.ReplaceField(&field, nullptr), -1);
  EXPECT_EQ(field, nullptr);
}

// The words WriteString gives, read back as raw words.
std::vector<uint32_t> WordsOf(const std::vector<uint8_t>& body) {
  // Words are little-endian, and a tail of fewer than four bytes is dropped. The top byte is
  // widened to uint32_t first because shifting a promoted int by 24 could run into its sign bit.
  std::vector<uint32_t> words;
  for (size_t i = 0; i + 4 <= body.size(); i += 4) {
    words.push_back(body[i] | body[i + 1] << 8 | body[i + 2] << 16 | uint32_t(body[i + 3]) << 24);
  }
  return words;
}

std::vector<uint8_t> BodyOf(ScratchRecordFile& scratch) { return scratch.Body(); }

TEST(StringPool, WriteStringGivesReferencesForChunkTextsAndFullTextsOtherwise) {
  StringPool pool;
  pool.Intern(std::string(4000, 'a').c_str());
  // With 4008 bytes used, 100 more characters break the fill rule, so this text opens chunk 1.
  const char* inSecond = pool.Intern(std::string(100, 'b').c_str());
  const char* inFirst = pool.Find(std::string(4000, 'a').c_str());
  ScratchRecordFile scratch("words");
  scratch.Write([&](RecordFile& file) {
    pool.WriteString(file, nullptr);
    pool.WriteString(file, pool.Intern(""));
    pool.WriteString(file, inFirst);
    pool.WriteString(file, inSecond);
    // This goes in as a plain literal, so there is no chunk and offset to refer to and the
    // characters themselves must be written.
    pool.WriteString(file, "xy");  // equal to nothing pooled, not in the pool
  });
  const std::vector<uint8_t> body = BodyOf(scratch);
  // Five words of four bytes, and then the two characters of "xy", which are written without a
  // NUL.
  ASSERT_EQ(body.size(), 5u * 4 + 2);
  // A reference holds the chunk in its upper half and the offset in its lower half: 0x00010002 is
  // chunk 1, offset 2, as only chunk 0 starts with the empty record. The top bit marks a full
  // text, with its length in the bits below. Null and the pooled empty text both give 0.
  EXPECT_EQ(WordsOf(body), (std::vector<uint32_t>{0, 0, 6, 0x00010002, 0x80000002}));
  EXPECT_EQ(body[20], 'x');
  EXPECT_EQ(body[21], 'y');
}

// Chunk 32768 shifted into the upper half would set the top bit, and the word would read as a full
// text. Chunk 0x7FFF is thus the last one a reference can name, and texts beyond it are written
// out in full.
TEST(StringPool, ChunksFrom32768OnAreNeverNamedByAReference) {
  StringPool pool;
  while (pool.ChunkCount() < 0x8000) pool.AddChunk();
  const char* last = pool.AddString("last");     // chunk 32767
  const char* beyond = pool.AddChunk("beyond");  // chunk 32768
  ASSERT_EQ(ChunkOf(pool, last), 0x7FFFu);
  ASSERT_EQ(ChunkOf(pool, beyond), 0x8000u);
  const std::string longText(5000, 'f');
  const char* block = pool.Intern(longText.c_str());
  ScratchRecordFile scratch("high");
  scratch.Write([&](RecordFile& file) {
    pool.WriteString(file, last);
    pool.WriteString(file, beyond);
    pool.WriteString(file, block);
  });
  const std::vector<uint8_t> body = BodyOf(scratch);
  ASSERT_EQ(body.size(), 4u + 4 + 6 + 4 + 5000);
  EXPECT_EQ(WordsOf({body.begin(), body.begin() + 8}),
            (std::vector<uint32_t>{0x7FFF0002, 0x80000006}));
  EXPECT_EQ(std::string(body.begin() + 8, body.begin() + 14), "beyond");
  // The long block has no chunk to name either, so its word carries the flag and the length 5000,
  // followed by the characters.
  EXPECT_EQ(WordsOf({body.begin() + 14, body.begin() + 18})[0], 0x80000000u | 5000);
}

TEST(StringPool, APoolAndItsReferencesSurviveTheFileForm) {
  StringPool pool;
  std::vector<const char*> texts;
  for (int i = 0; i < 300; ++i) {
    texts.push_back(pool.Intern(("text number " + std::to_string(i)).c_str()));
  }
  // The records take 16 or 18 bytes each, 5384 in all with the empty one, so they cannot fit one
  // chunk of 4096 and references to a later chunk are covered too.
  ASSERT_GE(pool.ChunkCount(), 2u);
  const std::string longText(6000, 'g');
  const char* block = pool.Intern(longText.c_str());

  ScratchRecordFile scratch("roundtrip");
  scratch.Write([&](RecordFile& file) {
    // The pool goes first, because the references after it mean something only once its chunks
    // have been read back. The reading half below must follow the same order.
    EXPECT_EQ(pool.Write(file), 0);
    for (const char* text : texts) pool.WriteString(file, text);
    pool.WriteString(file, block);
    pool.WriteString(file, "not pooled");
    pool.WriteString(file, pool.Intern(""));
    pool.WriteString(file, texts[5]);
  });

  StringPool read;
  RecordFile& file = scratch.Read();
  ASSERT_EQ(read.Read(file), 0);
  EXPECT_EQ(read.Reserved(), 0u);
  EXPECT_EQ(read.StringCount(), pool.StringCount());
  ASSERT_EQ(read.ChunkCount(), pool.ChunkCount());
  for (uint32_t i = 0; i < pool.ChunkCount(); ++i) {
    EXPECT_EQ(ChunkBytes(read, i), ChunkBytes(pool, i)) << "chunk " << i;
  }
  for (const char* text : texts) {
    uint32_t chunk = 0, offset = 0;
    pool.Find(text, &chunk, &offset);
    const char* back = read.ReadString(file);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back, text);
    // A reference resolves to the same chunk and offset as in the written pool, without a new
    // copy.
    EXPECT_EQ(back, read.ChunkText(chunk) + offset);
    EXPECT_EQ(read.Intern(text), back);  // the index was rebuilt
  }
  const char* longBack = read.ReadString(file);
  EXPECT_EQ(longBack, longText);
  // A full text read from the file becomes part of the reading pool, since Find knows its address.
  EXPECT_EQ(read.Find(longBack, nullptr, nullptr), longBack);
  EXPECT_STREQ(read.ReadString(file), "not pooled");
  EXPECT_EQ(read.ReadString(file), nullptr);  // the pooled empty text
  uint32_t before = read.StringCount();
  EXPECT_EQ(read.ReadString(file), read.Find(texts[5]));
  EXPECT_EQ(read.StringCount(), before);
}

TEST(StringPool, WithoutAPoolFullTextsComeBackAsCopiesAndReferencesAsNothing) {
  ScratchRecordFile scratch("unpooled");
  BodyBytes body;
  body.InlineText("abc").U32(0x00000006).U32(0).InlineText("");
  scratch.WriteBody(body.bytes);
  RecordFile& file = scratch.Read();
  std::unique_ptr<char[]> copy = StringPool::ReadUnpooledString(file);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy.get(), "abc");
  // The word 6 is a reference, and without a pool there is nothing to resolve it against. The next
  // word, 0, is no text at all.
  EXPECT_EQ(StringPool::ReadUnpooledString(file), nullptr);
  EXPECT_EQ(StringPool::ReadUnpooledString(file), nullptr);
  copy = StringPool::ReadUnpooledString(file);
  ASSERT_NE(copy, nullptr);
  // A full text of length zero is an empty string and not null, unlike the word 0.
  EXPECT_STREQ(copy.get(), "");
}

// A pool form: reserved, string count, then the chunks as given.
std::vector<uint8_t> PoolForm(const std::vector<std::vector<uint8_t>>& chunks) {
  BodyBytes body;
  // The string count is fixed at 5 whatever the chunks hold, which shows that Read takes it from
  // the form. The layout puts the chunk count at byte 8 and the used length of the first chunk at
  // byte 12.
  body.U32(0).U32(5).U32(static_cast<uint32_t>(chunks.size()));
  for (const auto& chunk : chunks) body.U32(static_cast<uint32_t>(chunk.size())).Block(chunk);
  return body.bytes;
}

TEST(StringPool, DamagedPoolFormsAreRefused) {
  const std::vector<uint8_t> empty = {0, 0, 0, 0};
  std::vector<uint8_t> usedTooLarge = PoolForm({empty});
  usedTooLarge[12] = 0x01;  // used 4097, with the bytes there
  usedTooLarge[13] = 0x10;
  // The bytes are really supplied, so only the limit of 4096 can cause the refusal, not a short
  // file.
  usedTooLarge.resize(usedTooLarge.size() + 4097, 0);
  std::vector<uint8_t> usedBeyondFile = PoolForm({empty});
  usedBeyondFile[12] = 40;
  std::vector<uint8_t> countBeyondFile = PoolForm({empty});
  countBeyondFile[8] = 0xFF;
  countBeyondFile[9] = 0xFF;
  countBeyondFile[10] = 0xFF;
  countBeyondFile[11] = 0xFF;
  std::vector<uint8_t> truncated = PoolForm({});
  truncated.resize(6);

  struct Case {
    const char* name;
    std::vector<uint8_t> body;
  } cases[] = {
      {"used above 4096", usedTooLarge},
      {"used beyond the file", usedBeyondFile},
      {"chunk count beyond the file", countBeyondFile},
      {"no empty record first", PoolForm({{1, 0, 'a', 0}})},
      {"first chunk unused", PoolForm({{}})},
      {"first chunk too short", PoolForm({{0, 0}})},
      {"header cut short", truncated},
  };
  for (const Case& c : cases) {
    ScratchRecordFile scratch("damaged");
    scratch.WriteBody(c.body);
    StringPool pool;
    // A text from before the read shows that a refused form also clears what the pool held.
    pool.Intern("before");
    EXPECT_EQ(pool.Read(scratch.Read()), -1) << c.name;
    // Refused: the pool is as a fresh one.
    EXPECT_EQ(pool.ChunkCount(), 1u) << c.name;
    EXPECT_EQ(ChunkBytes(pool, 0), empty) << c.name;
    EXPECT_EQ(pool.StringCount(), 0u) << c.name;
    EXPECT_EQ(pool.Find("before"), nullptr) << c.name;
  }
}

TEST(StringPool, AnEmptyPoolFormLeavesThePoolAsInitialised) {
  ScratchRecordFile scratch("nochunks");
  scratch.WriteBody(PoolForm({}));
  StringPool pool;
  EXPECT_EQ(pool.Read(scratch.Read()), 0);
  EXPECT_EQ(pool.ChunkCount(), 1u);
  // The count comes from the form although no chunk came with it.
  EXPECT_EQ(pool.StringCount(), 5u);
  EXPECT_EQ(pool.Intern(""), pool.ChunkText(0));
}

TEST(StringPool, BadReferencesAndFullTextsReadAsNoText) {
  // Chunk 0: the empty record, "ab" without its NUL at the end of the used
  // length.
  std::vector<uint8_t> body = PoolForm({{0, 0, 0, 0, 2, 0, 'a', 'b'}});
  const uint32_t words[] = {
      0x00000006,  // "ab": no NUL before the used length
      0x00000008,  // offset at the used length
      0x00010002,  // no chunk 1
      0x80000100,  // 256 bytes promised, none there
  };
  // The word that promises 256 bytes has to stay last, since it runs into the end of the file.
  for (uint32_t word : words) body = BodyBytes{body}.U32(word).bytes;
  ScratchRecordFile scratch("badrefs");
  scratch.WriteBody(body);
  StringPool pool;
  RecordFile& file = scratch.Read();
  ASSERT_EQ(pool.Read(file), 0);
  for (uint32_t word : words) EXPECT_EQ(pool.ReadString(file), nullptr) << std::hex << word;
  // The broken record is no text to intern against.
  const char* ab = pool.Intern("ab");
  // An index entry for the broken record would have returned offset 6, where no NUL ends the text.
  EXPECT_NE(ab, pool.ChunkText(0) + 6);
  EXPECT_STREQ(ab, "ab");
}

TEST(StringPool, ReadIndexesTheFirstOfEqualTextsAndKeepsRecordsEven) {
  // Chunk 0: empty record, "dup", "dup"; its used length is odd.
  std::vector<uint8_t> body =
      PoolForm({{0, 0, 0, 0, 3, 0, 'd', 'u', 'p', 0, 3, 0, 'd', 'u', 'p', 0, 7}});
  ScratchRecordFile scratch("dup");
  scratch.WriteBody(body);
  StringPool pool;
  ASSERT_EQ(pool.Read(scratch.Read()), 0);
  // Both records match, at offsets 6 and 12, and the first one wins. The odd byte at the end is
  // too short for a record and does not make Read fail.
  EXPECT_EQ(pool.Intern("dup"), pool.ChunkText(0) + 6);
  const char* added = pool.Intern("new");
  // The length goes to 18 and 19, and the text follows at 20.
  EXPECT_EQ(added, pool.ChunkText(0) + 20);  // after rounding 17 up to 18
  EXPECT_EQ(pool.Find("new"), added);
}

}  // namespace
