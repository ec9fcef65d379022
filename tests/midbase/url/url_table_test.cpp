// The URL table: one record per address and map, texts in the map's pool,
// and the life of records and table around each other.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/string_pool.h"
#include "url/url.h"
#include "url/url_table.h"

namespace {

class UrlTableTest : public ::testing::Test {
 protected:
  std::unique_ptr<CObjectUrl> Parse(const char* text) {
    auto url = std::make_unique<CObjectUrl>(&table_);
    result_ = url->Parse(text, nullptr, nullptr);
    return url;
  }
  bool Pooled(const char* text) const { return text && pool_.Find(text) == text; }
  bool PoolHolds(const char* needle) const {
    for (uint32_t i = 0; i < pool_.ChunkCount(); ++i) {
      const std::string area(pool_.ChunkText(i), pool_.ChunkUsed(i));
      if (area.find(needle) != std::string::npos) return true;
    }
    return false;
  }

  StringPool pool_;
  CUrlTable table_{&pool_};
  CUrl* result_ = nullptr;
};

TEST_F(UrlTableTest, OneAddressIsOneRecord) {
  auto first = Parse("http://a.example/cgi-bin/x.html?a=1");
  ASSERT_EQ(result_, first.get());
  EXPECT_EQ(first->contentKind, 0x3001u);  // registered with its query first
  EXPECT_TRUE(Pooled(first->CanonicalText()));
  EXPECT_TRUE(Pooled(first->GivenText()));
  EXPECT_TRUE(Pooled(first->MimeText()));

  auto second = Parse("HTTP://A.EXAMPLE/cgi-bin/x.html#top");
  EXPECT_EQ(result_, first.get());
  EXPECT_EQ(second->contentKind, 0u);  // not the registered record: untouched
  second.reset();                      // the caller's own new record goes

  auto third = Parse("http://a.example/cgi-bin/x.html");
  EXPECT_EQ(result_, first.get());
  third.reset();

  first.reset();  // the registered record leaves the table with its owner
  auto fourth = Parse("http://a.example/cgi-bin/x.html");
  EXPECT_EQ(result_, fourth.get());
  EXPECT_EQ(fourth->contentKind, 0x2u);
}

TEST_F(UrlTableTest, EveryDifferentAddressIsItsOwnRecord) {
  std::vector<std::string> texts;
  for (int host = 0; host < 30; ++host) {
    const std::string site = "http://h" + std::to_string(host) + ".example";
    texts.push_back(site);  // neither directory nor file
    texts.push_back(site + ":8080");
    for (int i = 0; i < 40; ++i) {
      texts.push_back(site + "/d" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".html");
    }
  }
  texts.push_back("mailto:joe@h1.example");
  texts.push_back("news:comp.lang.c");
  std::vector<std::unique_ptr<CObjectUrl>> urls;
  for (const std::string& text : texts) {
    urls.push_back(Parse(text.c_str()));
    ASSERT_EQ(result_, urls.back().get()) << text;
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    auto again = Parse(texts[i].c_str());
    ASSERT_EQ(result_, urls[i].get()) << texts[i];
  }
}

TEST_F(UrlTableTest, SamePathOnTwoHostsIsTwoRecords) {
  auto a = Parse("http://a.example/x.html");
  auto b = Parse("http://b.example/x.html");
  EXPECT_EQ(result_, b.get());
  EXPECT_NE(a.get(), b.get());
}

TEST_F(UrlTableTest, PasswordsNeverReachThePool) {
  auto url = Parse("ftp://user:s3cr3t@ftp.example/pub/x.tar");
  ASSERT_EQ(result_, url.get());
  EXPECT_STREQ(url->Password(), "s3cr3t");
  EXPECT_FALSE(PoolHolds("s3cr3t"));
  EXPECT_TRUE(PoolHolds("ftp://user@ftp.example/pub/x.tar"));
}

TEST_F(UrlTableTest, RegistersOnlyItsOwnRecords) {
  CUrl ownerless;
  ASSERT_EQ(ownerless.Parse("http://a.example/", nullptr, nullptr), &ownerless);
  EXPECT_EQ(table_.FindOrAdd(&ownerless), nullptr);
  EXPECT_EQ(table_.FindOrAdd(nullptr), nullptr);

  auto registered = Parse("http://a.example/");
  ASSERT_EQ(result_, registered.get());
  table_.Remove(&ownerless);  // not registered: ignored
  auto again = Parse("http://a.example/");
  EXPECT_EQ(result_, registered.get());
}

TEST_F(UrlTableTest, ParsingARecordAgainMovesIt) {
  auto url = Parse("http://a.example/one.html");
  ASSERT_EQ(url->Parse("http://a.example/two.html", nullptr, nullptr), url.get());
  auto one = Parse("http://a.example/one.html");
  EXPECT_EQ(result_, one.get());
  auto two = Parse("http://a.example/two.html");
  EXPECT_EQ(result_, url.get());
}

// The buckets grow with the map: every record is found again after each
// growth, and one that goes leaves only its own place.
TEST_F(UrlTableTest, ATableThatGrowsFindsEveryRecordAgain) {
  constexpr int kCount = 5000;
  auto address = [](int i) {
    return "http://h" + std::to_string(i % 7) + ".example/d" + std::to_string(i % 97) + "/p" +
           std::to_string(i) + ".html";
  };
  std::vector<std::unique_ptr<CObjectUrl>> records;
  for (int i = 0; i < kCount; ++i) {
    records.push_back(Parse(address(i).c_str()));
    ASSERT_EQ(result_, records.back().get()) << address(i);
  }
  EXPECT_EQ(table_.Count(), size_t(kCount));
  EXPECT_GE(table_.BucketCount(), size_t(kCount));
  for (int i = 0; i < kCount; i += 2) records[size_t(i)].reset();
  EXPECT_EQ(table_.Count(), size_t(kCount / 2));
  for (int i = 0; i < kCount; ++i) {
    auto again = Parse(address(i).c_str());
    if (i % 2 == 0) {
      EXPECT_EQ(result_, again.get()) << address(i);  // gone: the new record takes its place
      records[size_t(i)] = std::move(again);
    } else {
      EXPECT_EQ(result_, records[size_t(i)].get()) << address(i);
    }
  }
  EXPECT_EQ(table_.Count(), size_t(kCount));
}

TEST(UrlTableLife, RecordsMayOutliveTheirTable) {
  StringPool pool;
  auto table = std::make_unique<CUrlTable>(&pool);
  auto url = std::make_unique<CUrl>(table.get());
  ASSERT_EQ(url->Parse("http://a.example/x.html", nullptr, nullptr), url.get());
  url->AddRedirect("http://b.example/y.html");
  table.reset();
  EXPECT_EQ(url->Owner(), nullptr);
  EXPECT_STREQ(url->CanonicalText(), "http://a.example/x.html");
  url.reset();  // must not reach the table that is gone
}

TEST(UrlTableLife, RecordsMayGoAfterThePoolOfTheirTexts) {
  auto pool = std::make_unique<StringPool>();
  CUrlTable table(pool.get());
  auto url = std::make_unique<CUrl>(&table);
  ASSERT_EQ(url->Parse("http://a.example/x.html", nullptr, nullptr), url.get());
  pool.reset();
  url.reset();  // leaves the table without reading its texts
}

}  // namespace
