#include "types/content_types.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

class ContentTypes : public testing::Test {
 protected:
  void SetUp() override { LinkContentTypes(); }
};

TEST(ContentTypesDeathTest, LookupsFindNothingBeforeLinking) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool empty = ContentTypeCount() == 0 && ContentKindOfExtension("HTM", 9) == 0xFFFF &&
                           ContentKindOfFileName("a.htm", 9) == 0xFFFF &&
                           std::strcmp(MimeTypeOfKind(0x2), "unknown") == 0 &&
                           ExtensionOfKind(0x2) == nullptr;
        std::exit(empty ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(ContentTypes, TableKeepsItsOrder) {
  EXPECT_EQ(ContentTypeCount(), 92u);
  LinkContentTypes();
  EXPECT_EQ(ContentTypeCount(), 92u);
  EXPECT_STREQ(kContentTypes.front().extension, "HTM");
  EXPECT_STREQ(kContentTypes.back().extension, "JAVA");
  EXPECT_STREQ(kContentTypes[12].extension, "RTX");
  EXPECT_EQ(kContentTypes[12].kind, 0x5u);
  EXPECT_STREQ(kContentTypes[35].extension, "RTX");
  EXPECT_EQ(kContentTypes[35].kind, 0x2006u);
}

TEST_F(ContentTypes, KindOfFileName) {
  const struct {
    const char* name;
    uint32_t kind;
  } cases[] = {
      {"index.HTM", 0x2},        {"README", 9},          {"data.xyz", 0xFFFF},
      {"/old.2/readme", 0xFFFF}, {".htm", 0x2},          {"file.", 9},
      {nullptr, 9},              {"a.b.gif", 0x1001},    {"notes.rtx", 0x5},
      {"Notes.RtX", 0x5},        {"x.TexInfo", 0x2019},  {"/cgi-bin/q.cgi", 0x3001},
      {"map.vtl", 0x200C},       {"a.html.bak", 0xFFFF}, {"song.wav", 0x5003},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ContentKindOfFileName(c.name, 9), c.kind) << (c.name ? c.name : "(null)");
  }
}

TEST_F(ContentTypes, KindOfExtension) {
  const struct {
    const char* extension;
    uint32_t kind;
  } cases[] = {
      {"jpeg", 0x1002}, {"JPE", 0x1002}, {"", 9},           {nullptr, 9},
      {"HT", 0xFFFF},   {"HTMX", 0xFFFF}, {"rtx", 0x5},     {"t", 0x201A},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ContentKindOfExtension(c.extension, 9), c.kind)
        << (c.extension ? c.extension : "(null)");
  }
}

TEST_F(ContentTypes, MimeTypeAndExtensionOfKind) {
  const struct {
    uint32_t kind;
    const char* mimeType;
    const char* extension;  // null: none
  } cases[] = {
      {0x2006, "application/richtext", "RTX"}, {0x5, "text/richtext", "RTX"},
      {0x9999, "unknown", nullptr},            {0xFFFF, "unknown", nullptr},
      {0x2, "text/html", "HTM"},               {0x1002, "image/jpeg", "JPG"},
      {0x2014, "application/x-netcdf", "NC"},  {0x3002, "wwwserver/shellcgi", "SCGI"},
      {0x201A, "application/x-troff", "T"},    {0x200D, "application/java", "CLASS"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(MimeTypeOfKind(c.kind), c.mimeType) << std::hex << c.kind;
    EXPECT_STREQ(ExtensionOfKind(c.kind), c.extension) << std::hex << c.kind;
  }
}

}  // namespace
