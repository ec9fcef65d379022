// Record files: header, typed fields, atomic writes and compressed bodies.
#include "document/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "document/lzss.h"
#include "record_bodies.h"
#include "scratch_folder.h"
#include "services/engine.h"
#include "test_files.h"
#include "tunings.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The test bodies are plain characters, so the terminating null is not part of the result: "old"
// gives 3 bytes.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes RandomBytes(size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  Bytes out(size);
  for (auto& b : out) b = uint8_t(gen());
  return out;
}

// Bytes that look like a map document's body: small little-endian numbers,
// flags and pooled URL and name texts.
Bytes MapLike(size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  static const char* const kWords[] = {"index", "products", "images", "about", "news",
                                       "contact", "support", "cgi-bin", "logo", "search"};
  static const char* const kTails[] = {".html", ".gif", ".jpg", "/", ".htm", ".cgi"};
  Bytes out;
  while (out.size() < size) {
    const uint32_t number = gen() % 5000;
    // Low byte first: 4711 is 0x1267 and goes out as 67 12 00 00.
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(number >> (8 * k)));
    out.push_back(uint8_t(gen() % 2));
    std::string url = "http://www.example.com/";
    for (unsigned depth = gen() % 4; depth > 0; --depth) url += std::string(kWords[gen() % 10]) + "/";
    url += std::string(kWords[gen() % 10]) + std::to_string(gen() % 100) + kTails[gen() % 6];
    // The top bit marks the word as the length of a text that follows it: a URL of 40 characters
    // gives 0x80000028.
    const uint32_t word = 0x80000000u | uint32_t(url.size());
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(word >> (8 * k)));
    out.insert(out.end(), url.begin(), url.end());
  }
  out.resize(size);
  return out;
}

// ------------------------------------------------------------ RecordFile

Bytes Header(uint32_t compressed, uint32_t version, uint32_t magic = kRecordMagic,
             uint32_t reserved = 0) {
  return RecordHeader(compressed, version, magic, reserved);
}

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

// Writes `body` as a record file; returns Close's result.
int WriteRecord(const std::string& path, const Bytes& body, bool compress, uint32_t version = 0) {
  RecordFile file;
  // Both are set before Open, which settles the body format from compressOnWrite. They are set for
  // each file, since Close puts version back to 0.
  file.version = version;
  file.compressOnWrite = compress ? 1 : 0;
  const int opened = file.Open(path.c_str(), "W");
  if (opened != kRfOk) return opened;
  // EXPECT, not ASSERT: a failed ASSERT returns without a value, which does not compile in a
  // function returning int. It also lets Close run after a failed write.
  EXPECT_EQ(file.WriteBlock(body.data(), body.size()), kRfOk);
  // This is the result that counts: a write that fails underneath can still report success in
  // WriteBlock and come out here.
  return file.Close();
}

// Reads the whole body of a record file (empty when it does not open).
Bytes ReadRecord(const std::string& path) {
  RecordFile file;
  if (file.Open(path.c_str(), "R") != kRfOk) return {};
  Bytes body(file.BytesLeft());
  EXPECT_EQ(file.ReadBlock(body.data(), body.size()), kRfOk);
  EXPECT_EQ(file.Close(), kRfOk);
  return body;
}

// Gives each test a scratch folder to write in and an engine that the failure tests restart with a
// write limit. Names() is the check for strays: a temporary file left beside the target would
// appear in it.
class RecordFileTest : public ::testing::Test {
 protected:
  // With an empty folder name PathOf would build paths in the root directory, so a failure here
  // ends the test before its body runs.
  void SetUp() override { ASSERT_FALSE(folder_.empty()); }

  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

  // Names in the test's folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes the lists comparable and puts a target before
    // its temporary file, whose name is the target's plus a suffix.
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchFolder scratch_{"record"};
  // Members are built in the order declared, so scratch_ has to stand above folder_, which takes
  // its path from it.
  const std::string folder_ = scratch_.Path();
  Engine engine_;
};

using NameList = std::vector<std::string>;

TEST_F(RecordFileTest, TypedFieldsAreLittleEndianInPlainAndCompressedBodies) {
  // A byte, a word, two dwords and a 3-byte block: 1 + 2 + 4 + 4 + 3 = 14 bytes without padding.
  // 0x1234 stands as 34 12, and -2, which is 0xFFFFFFFE, as FE FF FF FF.
  const Bytes body = {0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0xFE, 0xFF, 0xFF, 0xFF, 'x', 'y', 'z'};
  for (uint8_t compress : {0, 1}) {
    SCOPED_TRACE(compress ? "compressed" : "plain");
    const std::string path = PathOf("fields.vtl");
    {
      RecordFile file;
      file.version = 0x0001010F;
      file.compressOnWrite = compress;
      ASSERT_EQ(file.Open(path.c_str(), "W"), kRfOk);
      EXPECT_EQ(file.compressed, compress);
      EXPECT_EQ(file.WriteByte(0xAB), kRfOk);
      EXPECT_EQ(file.WriteWord(0x1234), kRfOk);
      EXPECT_EQ(file.WriteDword(0x89ABCDEFu), kRfOk);
      EXPECT_EQ(file.WriteDword(int32_t(-2)), kRfOk);
      EXPECT_EQ(file.WriteBlock("xyz", 3), kRfOk);
      // BytesLeft counts bytes to read, so a writer reports 0 however much was written.
      EXPECT_EQ(file.BytesLeft(), 0u);
      EXPECT_EQ(file.Close(), kRfOk);
      EXPECT_EQ(file.version, 0u);  // reset by the close
    }
    const Bytes stored = FileBytes(path);
    EXPECT_EQ(std::string(stored.begin(), stored.begin() + 4), "QOLD");
    // The header itself stays uncompressed; the fields written one by one must encode to the same
    // stream as the whole body encoded at once.
    EXPECT_EQ(stored, Concat(Header(compress, 0x0001010F), compress ? LzssEncode(body.data(), body.size()) : body));

    RecordFile file;
    ASSERT_EQ(file.Open(path.c_str(), "r"), kRfOk);
    EXPECT_EQ(file.version, 0x0001010Fu);
    EXPECT_EQ(file.compressed, compress);
    EXPECT_EQ(file.compressOnWrite, compress);
    EXPECT_EQ(file.BytesLeft(), 14u);
    uint8_t b = 0;
    uint16_t w = 0;
    uint32_t d = 0;
    int32_t i = 0;
    char block[3] = {};
    EXPECT_EQ(file.ReadByte(&b), kRfOk);
    EXPECT_EQ(file.ReadWord(&w), kRfOk);
    EXPECT_EQ(file.BytesLeft(), 11u);
    EXPECT_EQ(file.ReadDword(&d), kRfOk);
    EXPECT_EQ(file.ReadDword(&i), kRfOk);
    EXPECT_EQ(file.ReadBlock(block, 3), kRfOk);
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(d, 0x89ABCDEFu);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(std::string(block, 3), "xyz");
    EXPECT_EQ(file.BytesLeft(), 0u);
    EXPECT_EQ(file.Close(), kRfOk);
    EXPECT_EQ(Names(), NameList{"fields.vtl"});
  }
}

TEST_F(RecordFileTest, ReadingPastTheEndIsAShortReadThatLeavesTheDestination) {
  // Each read asks for more than is left of the 3-byte body: a word after 2 bytes finds one, a
  // dword from the start finds three. The typed reads start with 9 in the destination, so that a
  // partial store would show.
  struct Case {
    const char* name;
    size_t skip;  // bytes of the 3-byte body read first
    std::function<int(RecordFile&)> read;
  } cases[] = {
      {"byte at the end", 3, [](RecordFile& f) { uint8_t v = 9; int r = f.ReadByte(&v); EXPECT_EQ(v, 9); return r; }},
      {"word over the end", 2, [](RecordFile& f) { uint16_t v = 9; int r = f.ReadWord(&v); EXPECT_EQ(v, 9); return r; }},
      {"dword over the end", 0, [](RecordFile& f) { uint32_t v = 9; int r = f.ReadDword(&v); EXPECT_EQ(v, 9u); return r; }},
      {"signed dword", 1, [](RecordFile& f) { int32_t v = 9; int r = f.ReadDword(&v); EXPECT_EQ(v, 9); return r; }},
      {"block over the end", 0, [](RecordFile& f) { char v[8]; return f.ReadBlock(v, sizeof v); }},
  };
  for (bool compress : {false, true}) {
    const std::string path = PathOf("short.vtl");
    ASSERT_EQ(WriteRecord(path, {1, 2, 3}, compress), kRfOk);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (compress ? " compressed" : " plain"));
      RecordFile file;
      ASSERT_EQ(file.Open(path.c_str(), "R"), kRfOk);
      uint8_t skipped[3];
      ASSERT_EQ(file.ReadBlock(skipped, c.skip), kRfOk);
      EXPECT_EQ(c.read(file), kRfShortRead);
      EXPECT_EQ(file.BytesLeft(), 0u);  // the rest was consumed
      uint8_t more = 0;
      EXPECT_EQ(file.ReadByte(&more), kRfShortRead);
    }
  }
}

TEST_F(RecordFileTest, EmptyCompressedBodyIsAHeaderOnly) {
  const std::string path = PathOf("empty.vtl");
  ASSERT_EQ(WriteRecord(path, {}, true), kRfOk);
  EXPECT_EQ(FileBytes(path), Header(1, 0));
  RecordFile file;
  ASSERT_EQ(file.Open(path.c_str(), "R"), kRfOk);
  EXPECT_EQ(file.compressed, 1);
  EXPECT_EQ(file.BytesLeft(), 0u);
  uint8_t b = 0;
  EXPECT_EQ(file.ReadByte(&b), kRfShortRead);
}

TEST_F(RecordFileTest, CompressedWordOtherThanOneMeansPlain) {
  // A mere test for non-zero would take the last two words as compressed and send the plain text
  // to the decoder.
  for (uint32_t word : {0u, 2u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(word);
    const std::string path = PathOf("plain.vtl");
    WriteFileBytes(path, Concat(Header(word, 0x00010112, kRecordMagic, 0xDEADBEEF), Text("hello")));
    RecordFile file;
    ASSERT_EQ(file.Open(path.c_str(), "R"), kRfOk);
    EXPECT_EQ(file.compressed, 0);
    EXPECT_EQ(file.compressOnWrite, 0);
    EXPECT_EQ(file.version, 0x00010112u);
    EXPECT_EQ(file.reserved, 0xDEADBEEFu);
    char text[5];
    ASSERT_EQ(file.ReadBlock(text, 5), kRfOk);
    EXPECT_EQ(std::string(text, 5), "hello");
  }
}

TEST_F(RecordFileTest, MissingShortOrForeignHeadersAreRefusedAndLeaveTheObjectClosed) {
  const std::string path = PathOf("bad.vtl");
  const Bytes header = Header(0, 0);
  // Here magic is what the caller asks Open for and content is what the file holds. A mismatch
  // from either side gives kRfBadHeader, and so do 15 of the 16 header bytes.
  struct Case {
    const char* name;
    Bytes content;
    uint32_t magic;
    int expected;
  } cases[] = {
      {"empty file", {}, kRecordMagic, kRfBadHeader},
      {"15 bytes", Bytes(header.begin(), header.end() - 1), kRecordMagic, kRfBadHeader},
      {"other magic in the file", Header(0, 0, 0x454C4F51), kRecordMagic, kRfBadHeader},
      {"other magic asked", header, 0x454C4F51, kRfBadHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(path, c.content);
    RecordFile file;
    EXPECT_EQ(file.Open(path.c_str(), "R", c.magic), c.expected);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Close(), kRfNotOpen);
    // Still open at the end of the loop body, this writer is closed by its destructor and replaces
    // the bad file; the next case then writes its own content there.
    EXPECT_EQ(file.Open(path.c_str(), "W"), kRfOk);  // the same object can write it
  }
  RecordFile file;
  EXPECT_EQ(file.Open(PathOf("missing.vtl").c_str(), "R"), kRfCannotOpen);
  EXPECT_EQ(file.Open(PathOf("no/such/folder.vtl").c_str(), "W"), kRfCannotOpen);
  EXPECT_EQ(Names(), NameList{"bad.vtl"});
}

TEST_F(RecordFileTest, ModesPathsAndStates) {
  const std::string path = PathOf("state.vtl");
  ASSERT_EQ(WriteRecord(path, {1}, false), kRfOk);
  RecordFile file;
  // A mode is exactly one letter, r or w in either case. The stdio forms rb and wb are refused, as
  // are other strings that merely begin with a valid letter.
  for (const char* mode : {"rb", "a", "", "wb", "r ", "rw"}) {
    EXPECT_EQ(file.Open(path.c_str(), mode), kRfFailed) << mode;
  }
  EXPECT_EQ(file.Open(path.c_str(), nullptr), kRfFailed);
  EXPECT_EQ(file.Open("", "R"), kRfFailed);
  EXPECT_EQ(file.Open(nullptr, "R"), kRfFailed);

  uint8_t b = 0;
  EXPECT_EQ(file.ReadByte(&b), kRfNoStream);
  EXPECT_EQ(file.WriteByte(1), kRfNoStream);

  ASSERT_EQ(file.Open(path.c_str(), "R"), kRfOk);
  // The refused Open leaves the first one as it was: Path() still names state.vtl, and other.vtl
  // is missing from the listing at the end.
  EXPECT_EQ(file.Open(PathOf("other.vtl").c_str(), "W"), kRfAlreadyOpen);
  EXPECT_EQ(file.Path(), path);
  EXPECT_EQ(file.WriteByte(1), kRfNoStream);
  EXPECT_EQ(file.Close(), kRfOk);
  EXPECT_EQ(file.Close(), kRfNotOpen);

  ASSERT_EQ(file.Open(path.c_str(), "w"), kRfOk);
  EXPECT_EQ(file.ReadByte(&b), kRfNoStream);
  EXPECT_EQ(file.Close(), kRfOk);
  EXPECT_EQ(Names(), NameList{"state.vtl"});
}

TEST_F(RecordFileTest, CompressedFileReadAndWrittenBackIsByteIdentical) {
  const std::string first = PathOf("first.vtl");
  const std::string second = PathOf("second.vtl");
  ASSERT_EQ(WriteRecord(first, MapLike(30000, 1), true, 0x0001010F), kRfOk);

  RecordFile in;
  ASSERT_EQ(in.Open(first.c_str(), "R"), kRfOk);
  Bytes body(in.BytesLeft());
  ASSERT_EQ(in.ReadBlock(body.data(), body.size()), kRfOk);
  RecordFile out;
  // Both must be carried over: a new writer has version 0 and writes plain bodies, so the copy
  // would differ in its header and its body.
  out.version = in.version;
  out.compressOnWrite = in.compressOnWrite;
  ASSERT_EQ(out.Open(second.c_str(), "W"), kRfOk);
  ASSERT_EQ(out.WriteBlock(body.data(), body.size()), kRfOk);
  ASSERT_EQ(out.Close(), kRfOk);
  EXPECT_EQ(FileBytes(second), FileBytes(first));
}

TEST_F(RecordFileTest, TargetIsReplacedOnlyAtClose) {
  const std::string path = PathOf("map.vtl");
  ASSERT_EQ(WriteRecord(path, Text("old"), false), kRfOk);
  const Bytes old = FileBytes(path);

  RecordFile file;
  ASSERT_EQ(file.Open(path.c_str(), "W"), kRfOk);
  ASSERT_EQ(file.WriteBlock("new", 3), kRfOk);
  EXPECT_EQ(FileBytes(path), old);
  const NameList during = Names();
  ASSERT_EQ(during.size(), 2u);
  // Sorted, the temporary file comes second: the target's name with 6 characters added, 13 in all.
  // It stands in the target's folder, and a rename needs both names on one file system.
  const std::string& temp = during[1];
  EXPECT_EQ(temp.size(), std::string("map.vtl").size() + 6);
  EXPECT_EQ(temp.compare(0, 7, "map.vtl"), 0);
  EXPECT_EQ(ModeOf(PathOf(temp)), 0600u);

  // A second writer of the same path gets a new file of its own.
  RecordFile other;
  ASSERT_EQ(other.Open(path.c_str(), "W"), kRfOk);
  EXPECT_EQ(Names().size(), 3u);
  // This one closes first and leaves a header without a body at the path; the Close below replaces
  // that, so the last to close wins.
  EXPECT_EQ(other.Close(), kRfOk);

  EXPECT_EQ(file.Close(), kRfOk);
  EXPECT_EQ(FileBytes(path), Concat(Header(0, 0), Text("new")));
  EXPECT_EQ(Names(), NameList{"map.vtl"});
}

TEST_F(RecordFileTest, FinishedFileHasTheModeOfANewFileOrOfTheOneItReplaces) {
  // A fixed umask makes the expected mode certain: 0666 without 022 is 0644. The umask belongs to
  // the whole process, hence the restore at the end.
  const mode_t saved = ::umask(022);
  const std::string path = PathOf("mode.vtl");
  ASSERT_EQ(WriteRecord(path, {1}, false), kRfOk);
  EXPECT_EQ(ModeOf(path), 0644u);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  // The mode of the replaced file is carried over: the result has neither the 0600 of the
  // temporary file nor the 0644 of a new one.
  ASSERT_EQ(WriteRecord(path, {2}, true), kRfOk);
  EXPECT_EQ(ModeOf(path), 0640u);
  ::umask(saved);
}

TEST_F(RecordFileTest, FailedWriteLeavesTheOldFileAndNothingElse) {
  const Bytes body = MapLike(5000, 2);
  for (bool compress : {false, true}) {
    // The limits stop the write in the 16-byte header (0 and 10), right behind it (16) and inside
    // the body (40 and 1000), which is too large for them even when compressed.
    for (int64_t limit : {0, 10, 16, 40, 1000}) {
      SCOPED_TRACE(std::string(compress ? "compressed" : "plain") + ", fails after " +
                   std::to_string(limit));
      const std::string path = PathOf("map.vtl");
      ASSERT_EQ(WriteRecord(path, Text("old body"), false), kRfOk);
      const Bytes old = FileBytes(path);

      // The limit comes after the old file is written, since that write has to succeed; the
      // Restart without arguments further down lifts it for the next round.
      engine_.Restart(WriteLimitOf(limit));
      RecordFile file;
      file.compressOnWrite = compress;
      ASSERT_EQ(file.Open(path.c_str(), "W"), kRfOk);
      // WriteBlock reports success even with a limit of 0, and the failure comes out in Close. A
      // caller who ignores the result of Close would not learn that the old file is still in
      // place.
      ASSERT_EQ(file.WriteBlock(body.data(), body.size()), kRfOk);
      EXPECT_EQ(file.Close(), kRfFailed);
      EXPECT_FALSE(file.IsOpen());
      engine_.Restart();

      EXPECT_EQ(FileBytes(path), old);
      EXPECT_EQ(Names(), NameList{"map.vtl"});
    }
  }
  // Without an earlier file, a failed write leaves none.
  fs::remove(PathOf("map.vtl"));
  engine_.Restart(WriteLimitOf(20));
  EXPECT_EQ(WriteRecord(PathOf("map.vtl"), body, false), kRfFailed);
  EXPECT_TRUE(Names().empty());
}

TEST_F(RecordFileTest, TargetsThatCannotBeWrittenAreRefusedAtOpen) {
  const std::string folder = PathOf("folder.vtl");
  fs::create_directory(folder);
  RecordFile file;
  EXPECT_EQ(file.Open(folder.c_str(), "W"), kRfCannotOpen);
  if (::geteuid() != 0) {  // root may write any file
    const std::string locked = PathOf("locked.vtl");
    WriteFileBytes(locked, Text("kept"));
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    // A rename asks for write permission on the folder, not on the file it replaces, so without a
    // refusal at Open a 0444 file could be replaced at Close.
    EXPECT_EQ(file.Open(locked.c_str(), "W"), kRfCannotOpen);
    EXPECT_EQ(FileBytes(locked), Text("kept"));
    fs::remove(locked);
  }
  EXPECT_EQ(Names(), NameList{"folder.vtl"});
}

TEST_F(RecordFileTest, FailedRenameLeavesNothingBehind) {
  const std::string path = PathOf("map.vtl");
  RecordFile file;
  ASSERT_EQ(file.Open(path.c_str(), "W"), kRfOk);
  ASSERT_EQ(file.WriteBlock("body", 4), kRfOk);
  // The folder has to be made after Open, which would have refused it as a target; this way the
  // failure first shows at Close.
  fs::create_directory(path);  // a file cannot be renamed over a folder
  WriteFileBytes(path + "/inside", Text("kept"));
  EXPECT_EQ(file.Close(), kRfFailed);
  EXPECT_EQ(Names(), NameList{"map.vtl"});
  EXPECT_EQ(FileBytes(path + "/inside"), Text("kept"));
}

TEST_F(RecordFileTest, TruncatedCompressedFileReadsAPrefixAndLeavesNoFileBehind) {
  const Bytes body = Concat(MapLike(6000, 3), RandomBytes(3000, 4));
  const std::string whole = PathOf("whole.vtl");
  ASSERT_EQ(WriteRecord(whole, body, true), kRfOk);
  const Bytes stored = FileBytes(whole);
  fs::remove(whole);
  // The cuts leave the header alone, one or two body bytes, a little more, about half, and all but
  // the last byte. Fewer than 16 bytes would fail as a bad header instead.
  for (size_t cut : {size_t(16), size_t(17), size_t(18), size_t(100), stored.size() / 2,
                     stored.size() - 1}) {
    SCOPED_TRACE(cut);
    const std::string path = PathOf("cut.vtl");
    WriteFileBytes(path, Bytes(stored.begin(), stored.begin() + long(cut)));
    {
      RecordFile file;
      // A cut body does not make Open fail: the part that can be decoded is offered as the body,
      // and the loss shows as a smaller BytesLeft and an early short read.
      ASSERT_EQ(file.Open(path.c_str(), "R"), kRfOk);
      EXPECT_EQ(Names(), NameList{"cut.vtl"});
      const size_t left = file.BytesLeft();
      ASSERT_LT(left, body.size());
      Bytes got(left);
      ASSERT_EQ(file.ReadBlock(got.data(), left), kRfOk);
      EXPECT_TRUE(std::equal(got.begin(), got.end(), body.begin()));
      uint32_t d = 0;
      EXPECT_EQ(file.ReadDword(&d), kRfShortRead);
    }
    EXPECT_EQ(Names(), NameList{"cut.vtl"});
  }
}

TEST_F(RecordFileTest, LongPathsWork) {
  std::string folder = folder_;
  // Three folders of 100 letters and a file name of 204 characters pass 500 in total, while each
  // name stays under the usual limit of 255, even with the temporary file's 6 extra characters.
  for (char c : {'a', 'b', 'c'}) folder += "/" + std::string(100, c);
  fs::create_directories(folder);
  const std::string path = folder + "/" + std::string(200, 'm') + ".vtl";
  ASSERT_GT(path.size(), 500u);
  const Bytes body = MapLike(1000, 5);
  for (bool compress : {false, true}) {
    ASSERT_EQ(WriteRecord(path, body, compress), kRfOk);
    EXPECT_EQ(ReadRecord(path), body);
  }
}

TEST_F(RecordFileTest, DestroyingAnOpenWriterClosesIt) {
  const std::string path = PathOf("dropped.vtl");
  {
    // The destructor finishes the file as Close does, so an abandoned writer still replaces the
    // target. It cannot return a result: whoever must know of a failure has to call Close.
    RecordFile file;
    ASSERT_EQ(file.Open(path.c_str(), "W"), kRfOk);
    file.WriteByte(7);
  }
  EXPECT_EQ(FileBytes(path), Concat(Header(0, 0), {7}));
  EXPECT_EQ(Names(), NameList{"dropped.vtl"});
}

}  // namespace
