#include "types/object_types.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(ObjectTypes, RegistryKeepsItsRowsAndOrder) {
  const ObjectTypeRegistry& registry = BuildTypeRegistry();
  ASSERT_EQ(registry.size(), 33u);
  std::set<uint16_t> codes;
  for (size_t i = 0; i < registry.size(); ++i) {
    EXPECT_EQ(registry[i].index, i);
    EXPECT_EQ(FindObjectType(registry[i].code), &registry[i]);
    codes.insert(registry[i].code);
  }
  EXPECT_EQ(codes.size(), 33u);
  EXPECT_EQ(registry.front().code, 0x101);
  EXPECT_EQ(registry.back().code, 0x900);
  EXPECT_EQ(std::string(FindObjectType(0x103)->name), "Link/Above ");
  EXPECT_EQ(FindObjectType(0x107)->index, 6u);
  EXPECT_EQ(std::string(FindObjectType(0x107)->name), "Link/Back");
  EXPECT_EQ(FindObjectType(0x1000), nullptr);
  EXPECT_EQ(FindObjectType(0x999), nullptr);
  EXPECT_EQ(FindObjectType(0x10101), nullptr);
}

TEST(ObjectTypes, ClassifiesByClassAndRule) {
  const struct {
    uint32_t kind;
    uint32_t schemeId;
    uint32_t contentKind;
    uint16_t code;  // 0: no type
  } cases[] = {
      // Links by kind; 0x4002 is always "Link/External", never "Link/Back".
      {0x4001, 0, 0, 0x101}, {0x4002, 0, 0, 0x106}, {0x4003, 0, 0, 0x102},
      {0x4004, 0, 0, 0x103}, {0x4005, 0, 0, 0x105}, {0x4006, 0, 0, 0x104},
      {0x4000, 0, 0, 0x100},
      // Services by scheme id, whatever their kind.
      {0x7002, 2, 0, 0x201}, {0x7001, 4, 0, 0x202}, {0x7003, 3, 0, 0x203},
      {0x7004, 6, 0, 0x204}, {0x7000, 8, 0, 0x207}, {0x7005, 5, 0, 0x205},
      {0x7000, 7, 0, 0x206}, {0x7002, 7, 0, 0x206}, {0x7000, 1, 0, 0x200},
      // Pages: a form first, then HTML content, else text.
      {0x3001, 1, 0x3, 0x303}, {0x3001, 1, 0x2, 0x303}, {0x3000, 1, 0x2, 0x301},
      {0x3000, 1, 0x3, 0x300}, {0x3000, 0, 0, 0x300},
      {0x6000, 1, 0x1001, 0x400}, {0x5000, 1, 0x3001, 0x500},
      // Media by content kind; text content is "Text" though "Media" stands earlier.
      {0x8000, 1, 0x5003, 0x606}, {0x8000, 1, 0x4002, 0x607}, {0x8000, 1, 0x200C, 0x602},
      {0x8000, 1, 0x2003, 0x603}, {0x8000, 1, 0x2002, 0x604}, {0x8000, 1, 0x200D, 0x605},
      {0x8000, 1, 0x7, 0x608},    {0x8000, 1, 0x2001, 0x601}, {0x8000, 1, 0x3, 0x900},
      {0x8000, 1, 0xFFF, 0x900},  {0x8000, 1, 0xFFFF, 0x600}, {0x8000, 1, 0x1001, 0x600},
      {0x8000, 1, 0, 0x600},
      {0x1001, 1, 0, 0x700}, {0x2000, 1, 0x2, 0x800},
      // Classes without types.
      {0, 0, 0, 0}, {0x9000, 0, 0, 0}, {0x104001, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const ObjectTypeEntry* type = ClassifyObject(c.kind, c.schemeId, c.contentKind);
    EXPECT_EQ(type ? type->code : 0, c.code)
        << std::hex << c.kind << " " << c.schemeId << " " << c.contentKind;
  }
}

TEST(ObjectTypes, AllowedLabels) {
  uint32_t mask = 0xDEAD;
  EXPECT_EQ(AllowedLabelsOfType(0x700, mask), 0);
  EXPECT_EQ(mask, 0u);
  mask = 0xDEAD;
  EXPECT_EQ(AllowedLabelsOfType(0x999, mask), -1);
  EXPECT_EQ(mask, 0xDEADu);
  EXPECT_EQ(AllowedLabelsOfType(0x303, mask), 0);
  EXPECT_EQ(mask, 0x100EFFFu);
  EXPECT_EQ(AllowedLabelsOfType(0x200, mask), 0);
  EXPECT_EQ(mask, 0x10003FFu);
}

TEST(ObjectTypes, PerTypeArraysFollowTheIndex) {
  const ObjectTypeRegistry& registry = BuildTypeRegistry();
  const auto codes = TypeCodesByIndex();
  for (size_t i = 0; i < registry.size(); ++i) EXPECT_EQ(codes[i], registry[i].code);

  const auto display = DisplayFilterDefaults();
  const auto publish = PublishFilterDefaults();
  const auto search = SearchFilterDefaults();
  for (size_t i = 0; i < kObjectTypeCount; ++i) {
    const bool page = i >= 16 && i <= 18;  // Page/Form, Page, Page/Text
    EXPECT_EQ(display[i], page ? 3 : i == 21 ? 1 : 0) << i;
    EXPECT_EQ(publish[i], page ? 3 : 0) << i;
    EXPECT_EQ(search[i], page ? 3 : 0) << i;
  }

  const auto primary = DefaultPrimaryLabels();
  const auto secondary = DefaultSecondaryLabels();
  EXPECT_EQ(primary[0], 0x800000u);
  EXPECT_EQ(primary[7], 0x1000000u);  // "Link"
  EXPECT_EQ(secondary[7], 0x800000u);
  EXPECT_EQ(primary[16], 0x1u);  // "Page/Form"
  EXPECT_EQ(secondary[16], 0x1000000u);
  EXPECT_EQ(primary[19], 0x10000u);  // "Image"
  EXPECT_EQ(secondary[19], 0x40u);
  EXPECT_EQ(primary[30], 0u);  // "Server"
  EXPECT_EQ(secondary[31], 0u);  // "Site"
}

TEST(ObjectTypes, PicturesKeepTheirQuirks) {
  using Pictures = std::array<uint32_t, 3>;
  EXPECT_EQ(FindObjectType(0x607)->pictures, (Pictures{24, 4119, 23}));  // video shares audio's
  EXPECT_EQ(FindObjectType(0x608)->pictures, (Pictures{26, 26, 26}));
  EXPECT_EQ(FindObjectType(0x301)->pictures, (Pictures{1, 4097, 28}));
  EXPECT_EQ(FindObjectType(0x206)->pictures, (Pictures{32, 4128, 32}));
}

}  // namespace
