#include <gtest/gtest.h>

#include <memory>

#include "model/map_objects.h"
#include "types/object_types.h"

namespace {

// A URL record for `address` (parsed on its own) with `contentKind`.
std::unique_ptr<CObjectUrl> Url(const char* address, uint32_t contentKind) {
  auto url = std::make_unique<CObjectUrl>();
  EXPECT_EQ(url->Parse(address, nullptr, nullptr), url.get()) << address;
  url->contentKind = contentKind;
  return url;
}

template <class T>
uint16_t TypeOf(T& object, uint32_t kind, const char* address, uint32_t contentKind) {
  object.ObjectType = kind;
  object.SetObjectUrl(Url(address, contentKind));
  EXPECT_TRUE(AssignObjectType(object.ObjectTypeRef, object)) << address;
  return object.ObjectTypeRef.entry ? object.ObjectTypeRef.entry->code : 0;
}

TEST(ObjectTypeOfObject, MediaByContentKind) {
  const struct {
    uint32_t contentKind;
    uint16_t code;
  } cases[] = {{0x5003, 0x606}, {0x4002, 0x607}, {0x200C, 0x602}, {0x3, 0x900}, {0xFFFF, 0x600}};
  for (const auto& c : cases) {
    MEDIA media;
    EXPECT_EQ(TypeOf(media, kKindMedia, "http://a.example/m", c.contentKind), c.code)
        << std::hex << c.contentKind;
  }
}

TEST(ObjectTypeOfObject, ServicesByTheirUrlScheme) {
  INTERNET telnet;
  EXPECT_EQ(TypeOf(telnet, kKindMailto, "telnet://a.example", 0), 0x206);
  INTERNET mail;
  EXPECT_EQ(TypeOf(mail, kKindMailto, "mailto:first.last@a.example", 0xFFFF), 0x201);
}

TEST(ObjectTypeOfObject, PagesAndOtherClasses) {
  PAGE form;
  EXPECT_EQ(TypeOf(form, kKindFormPage, "http://a.example/f.html", 0x2), 0x303);
  PAGE page;
  EXPECT_EQ(TypeOf(page, kKindPage, "http://a.example/p.html", 0x2), 0x301);
  PAGE text;
  EXPECT_EQ(TypeOf(text, kKindPage, "http://a.example/p.txt", 0x3), 0x300);
  IMAGE image;
  EXPECT_EQ(TypeOf(image, kKindImage, "http://a.example/i.gif", 0x1001), 0x400);
  GATEWAY gateway;
  EXPECT_EQ(TypeOf(gateway, kKindGateway, "http://a.example/q.pl", 0x3005), 0x500);

  const uint8_t address[4] = {127, 0, 0, 1};
  SERVER server(SERVER::Start()
                    .Host("a.example")
                    .Noted("")
                    .Address(address)
                    .Root("/")
                    .HomeFile("index.html"));
  ASSERT_TRUE(AssignObjectType(server.ObjectTypeRef, server));
  EXPECT_EQ(server.ObjectTypeRef.entry->code, 0x700);
}

TEST(ObjectTypeOfObject, LinksByKindWithoutUrl) {
  LINK link;
  link.ObjectType = kKindLinkOtherSite;
  ASSERT_TRUE(AssignObjectType(link.ObjectTypeRef, link));
  EXPECT_EQ(link.ObjectTypeRef.entry->code, 0x106);
  // A link record given another class's kind is typed by that kind alone.
  link.ObjectType = kKindMedia;
  ASSERT_TRUE(AssignObjectType(link.ObjectTypeRef, link));
  EXPECT_EQ(link.ObjectTypeRef.entry->code, 0x600);
  link.ObjectType = 0;
  EXPECT_FALSE(AssignObjectType(link.ObjectTypeRef, link));
  EXPECT_EQ(link.ObjectTypeRef.entry, nullptr);
}

TEST(ObjectTypeOfObject, DocumentWithoutUrl) {
  MEDIA media;
  media.ObjectType = kKindMedia;
  ASSERT_TRUE(AssignObjectType(media.ObjectTypeRef, media));
  EXPECT_EQ(media.ObjectTypeRef.entry->code, 0x600);
}

TEST(ObjectTypeOfObject, SetByCode) {
  ObjectTypeHolder holder;
  ASSERT_TRUE(SetObjectTypeByCode(holder, 0x107));
  EXPECT_EQ(holder.entry->index, 6u);  // "Link/Back": named by a defaults file, never classified
  EXPECT_FALSE(SetObjectTypeByCode(holder, 0x999));
  EXPECT_EQ(holder.entry, nullptr);
}

}  // namespace
