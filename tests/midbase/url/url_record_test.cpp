// The file form of URL records: fields by presence, texts in the pool-text
// encoding, and what a reader makes of what it finds.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "document/record_file.h"
#include "model/string_pool.h"
#include "url/url.h"
#include "url/url_table.h"

namespace {

const FieldPresent kAllFields = [](int) { return true; };

FieldPresent Only(std::initializer_list<int> fields) {
  std::set<int> set(fields);
  return [set](int field) { return set.count(field) != 0; };
}

class UrlRecordFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "url_record_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".qol";
  }
  void TearDown() override { std::remove(path_.c_str()); }

  template <typename WriteBody>
  void WriteFile(WriteBody body) {
    RecordFile file;
    ASSERT_EQ(file.Open(path_.c_str(), "w"), 0);
    body(file);
    ASSERT_EQ(file.Close(), 0);
  }
  // The body's bytes, after the 16-byte header.
  std::vector<uint8_t> Body() const {
    std::ifstream in(path_, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.size() > 16 ? std::vector<uint8_t>(bytes.begin() + 16, bytes.end())
                             : std::vector<uint8_t>();
  }
  void OpenForReading(RecordFile& file) { ASSERT_EQ(file.Open(path_.c_str(), "r"), 0); }

  static void WriteInline(RecordFile& file, const std::string& text) {
    file.WriteDword(uint32_t(0x80000000u | text.size()));
    file.WriteBlock(text.data(), text.size());
  }

  std::string path_;
};

std::string Part(const char* text) { return text ? text : "-"; }

// Every text field, in file order.
std::string TextsOf(const CObjectUrl& url) {
  return Part(url.CanonicalText()) + "|" + Part(url.Directory()) + "|" + Part(url.GivenText()) +
         "|" + Part(url.File()) + "|" + Part(url.Query()) + "|" + Part(url.User()) + "|" +
         Part(url.Host()) + "|" + Part(url.Port()) + "|" + Part(url.Fragment()) + "|" +
         Part(url.MimeText()) + "|" + Part(url.Scheme());
}

TEST_F(UrlRecordFile, OwnerlessUrlsComeBackWithEveryFieldButThePassword) {
  const char* const texts[] = {
      "ftp://u:pw@ftp.example/pub/x.txt?q=1",
      "http://a.example:8080/pub/x.txt#frag",
      "mailto:first.last@example.com",
  };
  CObjectUrl written[3];
  WriteFile([&](RecordFile& file) {
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(written[i].Parse(texts[i], nullptr, nullptr));
      written[i].status = 200 + i;
      written[i].date = 823000000 + i;
      written[i].size = 4711 + i;
      EXPECT_EQ(written[i].Write(file, kAllFields), 0);
    }
  });
  RecordFile file;
  OpenForReading(file);
  for (const CObjectUrl& w : written) {
    SCOPED_TRACE(w.GivenText());
    CObjectUrl read;
    ASSERT_EQ(read.Read(file, kAllFields), 0);
    EXPECT_EQ(TextsOf(read), TextsOf(w));
    EXPECT_EQ(read.Flags(), w.Flags());
    EXPECT_EQ(read.SchemeId(), w.SchemeId());
    EXPECT_EQ(read.contentKind, w.contentKind);
    EXPECT_EQ(read.status, w.status);
    EXPECT_EQ(read.date, w.date);
    EXPECT_EQ(read.size, w.size);
    EXPECT_EQ(read.Password(), nullptr);
    EXPECT_TRUE(read.IsEqual(w));
  }
  EXPECT_EQ(file.BytesLeft(), 0u);
  EXPECT_STREQ(written[0].Password(), "pw");
  EXPECT_EQ(TextsOf(written[0]),
            "ftp://u@ftp.example/pub/x.txt|/pub|ftp://u@ftp.example/pub/x.txt?q=1|x.txt|q=1|u|"
            "ftp.example|-|-|wwwserver/shellcgi|ftp");
}

TEST_F(UrlRecordFile, TableUrlsGoThroughThePoolWrittenBeforeThem) {
  {
    StringPool pool;
    CUrlTable table(&pool);
    CObjectUrl page(&table), image(&table);
    ASSERT_EQ(page.Parse("http://u:pw@a.example/dir/page.html", nullptr, nullptr), &page);
    ASSERT_EQ(image.Parse("pic.gif", &page, nullptr), &image);
    WriteFile([&](RecordFile& file) {
      EXPECT_EQ(pool.Write(file), 0);
      EXPECT_EQ(page.Write(file, kAllFields), 0);
      EXPECT_EQ(image.Write(file, kAllFields), 0);
      EXPECT_EQ(image.Write(file, kAllFields), 0);
      EXPECT_EQ(image.Write(file, Only({32, 35})), 0);  // the canonical text alone
    });
  }
  // The last record is a reference word into the pool.
  const std::vector<uint8_t> body = Body();
  ASSERT_GE(body.size(), 4u);
  EXPECT_EQ(body[body.size() - 1] & 0x80, 0);
  EXPECT_NE(body[body.size() - 4] | body[body.size() - 3], 0);

  RecordFile file;
  OpenForReading(file);
  StringPool pool;
  ASSERT_EQ(pool.Read(file), 0);
  CUrlTable table(&pool);
  CObjectUrl page(&table), image(&table), imageAgain(&table);
  ASSERT_EQ(page.Read(file, kAllFields), 0);
  ASSERT_EQ(image.Read(file, kAllFields), 0);
  ASSERT_EQ(imageAgain.Read(file, kAllFields), 0);
  EXPECT_EQ(table.FindOrAdd(&page), &page);
  EXPECT_EQ(table.FindOrAdd(&image), &image);
  EXPECT_EQ(table.FindOrAdd(&imageAgain), &image);  // one address, one record

  EXPECT_STREQ(page.CanonicalText(), "http://u@a.example/dir/page.html");
  EXPECT_EQ(pool.Find(page.CanonicalText()), page.CanonicalText());
  EXPECT_EQ(page.Password(), nullptr);
  EXPECT_STREQ(image.CanonicalText(), "http://a.example/dir/pic.gif");
  EXPECT_STREQ(image.MimeText(), "image/gif");
  EXPECT_EQ(pool.Find(image.MimeText()), image.MimeText());
  EXPECT_TRUE(image.IsWithin(page));

  CObjectUrl canonicalOnly(&table);
  ASSERT_EQ(canonicalOnly.Read(file, Only({32, 35})), 0);
  EXPECT_EQ(canonicalOnly.CanonicalText(), image.CanonicalText());
  EXPECT_EQ(file.BytesLeft(), 0u);
}

TEST_F(UrlRecordFile, OnlyPresentFieldsTakeBytes) {
  CObjectUrl url;
  ASSERT_TRUE(url.Parse("http://u:pw@a.example/x.html", nullptr, nullptr));
  url.date = -1;
  WriteFile([&](RecordFile& file) {
    EXPECT_EQ(url.Write(file, Only({33, 34, 35, 49})), 0);  // no field 32: no record
    EXPECT_EQ(url.Write(file, Only({32, 42})), 0);           // the password: no text
    EXPECT_EQ(url.Write(file, Only({32, 33, 48})), 0);
  });
  EXPECT_EQ(Body(), (std::vector<uint8_t>{0, 0, 0, 0, 0x3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(UrlRecordFile, RootDirectoryStaysARootDirectory) {
  CObjectUrl url;
  ASSERT_TRUE(url.Parse("http://h.example/x.html", nullptr, nullptr));
  ASSERT_STREQ(url.Directory(), "");
  WriteFile([&](RecordFile& file) { EXPECT_EQ(url.Write(file, kAllFields), 0); });

  RecordFile file;
  OpenForReading(file);
  CObjectUrl read;
  ASSERT_EQ(read.Read(file, kAllFields), 0);
  ASSERT_NE(read.Directory(), nullptr);
  EXPECT_STREQ(read.Directory(), "");
  CUrl site;
  ASSERT_TRUE(site.Parse("http://h.example/a/", nullptr, nullptr));
  EXPECT_FALSE(read.IsWithin(site));
}

TEST_F(UrlRecordFile, ReaderMendsWhatOlderFilesHold) {
  WriteFile([&](RecordFile& file) {
    // scheme id 1 without a scheme text, a fragment in the query field, a
    // password, no MIME text
    file.WriteDword(uint32_t(1));
    WriteInline(file, "#part");
    WriteInline(file, "secret");
    WriteInline(file, "h.example");
    file.WriteDword(uint32_t(0x1001));
    // scheme id 9 (none of the table's)
    file.WriteDword(uint32_t(9));
  });
  RecordFile file;
  OpenForReading(file);

  CObjectUrl first;
  ASSERT_EQ(first.Read(file, Only({32, 34, 39, 42, 43, 40})), 0);
  EXPECT_STREQ(first.Scheme(), "http");
  EXPECT_EQ(first.Query(), nullptr);
  EXPECT_STREQ(first.Fragment(), "part");
  EXPECT_EQ(first.Password(), nullptr);
  EXPECT_STREQ(first.Host(), "h.example");
  EXPECT_STREQ(first.MimeText(), "image/gif");

  CObjectUrl second;
  ASSERT_EQ(second.Read(file, Only({32, 34})), 0);
  EXPECT_EQ(second.SchemeId(), 9);
  EXPECT_EQ(second.Scheme(), nullptr);
}

TEST_F(UrlRecordFile, ShortFileIsAnError) {
  WriteFile([&](RecordFile& file) {
    file.WriteDword(uint32_t(3));
    file.WriteDword(uint32_t(0x80000010u));  // a text of 16 bytes, with 2 there
    file.WriteBlock("ab", 2);
  });
  RecordFile file;
  OpenForReading(file);
  CObjectUrl url;
  EXPECT_LT(url.Read(file, kAllFields), 0);
}

}  // namespace
