// What the robot and the local-copy code ask of a URL: whether it lies on
// the explored site, the local path it maps to, and an object URL's content
// kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "types/content_types.h"
#include "url/url.h"

namespace {

std::unique_ptr<CUrl> Url(const char* text, const char* redirect = nullptr) {
  auto url = std::make_unique<CUrl>();
  EXPECT_EQ(url->Parse(text, nullptr, nullptr), url.get()) << text;
  if (redirect) url->AddRedirect(redirect);
  return url;
}

TEST(UrlIsWithin, ComparesHostPortAndWholeDirectorySegments) {
  const struct {
    const char* url;
    const char* site;
    const char* siteRedirect;
    bool within;
  } cases[] = {
      {"http://h.example/a/x.html", "http://h.example/a/", nullptr, true},
      {"http://h.example/a/b/c/", "http://h.example/a/", nullptr, true},
      {"http://h.example/a/", "http://h.example/a/", nullptr, true},
      {"http://h.example/ab/x.html", "http://h.example/a/", nullptr, false},
      {"http://h.example/a", "http://h.example/a/", nullptr, false},  // the file "a" at the root
      {"http://h.example/x.html", "http://h.example/a/", nullptr, false},
      {"http://h.example", "http://h.example/a/", nullptr, true},  // no directory at all
      {"http://other.example/a/x", "http://h.example/a/", nullptr, false},
      {"http://h.example:80/a/x", "http://h.example/a/", nullptr, true},
      {"http://h.example:8080/a/x", "http://h.example/a/", nullptr, false},
      {"http://h.example/z.html", "http://h.example/", nullptr, true},
      {"http://h.example/x/y/", "http://h.example/index.html", nullptr, true},
      {"http://localhost:8080/x", "http://localhost:8080/", nullptr, true},
      {"http://localhost/x", "http://localhost:8080/", nullptr, false},
      {"http://localhost:8080/x", "http://localhost/", nullptr, false},
      {"http://new.example/b/x", "http://old.example/a/", "http://new.example/b/", true},
      {"http://old.example/a/x", "http://old.example/a/", "http://new.example/b/", false},
      {"x.html", "http://h.example/", nullptr, false},  // no host
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " in " + c.site);
    EXPECT_EQ(Url(c.url)->IsWithin(*Url(c.site, c.siteRedirect)), c.within);
  }
}

TEST(UrlPathText, NamesAPathBelowThePrefixOrNone) {
  const struct {
    const char* url;
    const char* prefix;
    const char* defaultName;
    const char* path;  // "" for no path
  } cases[] = {
      {"http://h/a/b/x.html", "/srv/site", "index", "/srv/site/a/b/x.html"},
      {"http://h/a/b/x.html", "/srv/site/", "index", "/srv/site/a/b/x.html"},
      {"http://h/a/b/x.html", nullptr, "index", "/a/b/x.html"},
      {"http://h/a/b/x.html", "/", "index", "/a/b/x.html"},
      {"http://h/a/", "/srv/site", "index", "/srv/site/a/index"},
      {"http://h/a/", "/srv/site", nullptr, "/srv/site/a/"},
      {"http://h", "/srv/site", "index", "/srv/site/index"},
      {"http://h/x.html", "/srv/site", "index", "/srv/site/x.html"},
      {"http://h/a/x..", "/srv/site", "index", "/srv/site/a/x.."},
      {"a/b.html", "/srv/site", "index", "/srv/site/a/b.html"},  // a directory without "/"
      {"http://h/a/", "/srv/site", "..", ""},
      {"http://h/a/", "/srv/site", "../../etc/passwd", ""},
      {"http://h/a/", "/srv/site", ".", ""},
      // A file's name is the path with each %XX taken back to its byte.
      {"http://h/a b/caf\xc3\xa9.html", "/srv/site", "index", "/srv/site/a b/caf\xc3\xa9.html"},
      {"http://h/a%20b/caf%C3%A9.html", "/srv/site", "index", "/srv/site/a b/caf\xc3\xa9.html"},
      {"http://h/50%25.html", "/srv/site", "index", "/srv/site/50%.html"},
      {"http://h/a%zz%4.html", "/srv/site", "index", "/srv/site/a%zz%4.html"},
      {"http://h/%2E%2E/x.html", "/srv/site", "index", ""},
      {"http://h/a/%2e%2e%2f%2e%2e%2fetc", "/srv/site", "index", ""},
      {"http://h/a%00b.html", "/srv/site", "index", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " default " + (c.defaultName ? c.defaultName : "none"));
    EXPECT_EQ(Url(c.url)->PathText(c.prefix, c.defaultName), c.path);
  }
}

TEST(ObjectUrl, StartsUnfetched) {
  CObjectUrl url;
  EXPECT_EQ(url.status, kStatusNoAnswer);
  EXPECT_EQ(url.object, nullptr);
  EXPECT_EQ(url.contentKind, 0u);
  EXPECT_EQ(url.MimeText(), nullptr);
  EXPECT_EQ(url.date, -1);
  EXPECT_EQ(url.size, 0u);
}

TEST(ObjectUrl, ContentKindComesFromTheFileNameAndQuery) {
  const struct {
    const char* text;
    uint32_t kind;
    const char* mime;
  } cases[] = {
      {"http://a.example/", 0x2, "text/html"},  // an http folder is a page
      {"http://a.example/index.HTM", 0x2, "text/html"},
      {"http://a.example/README", 0x2, "text/html"},
      {"http://a.example/x.gif", 0x1001, "image/gif"},
      {"http://a.example/data.xyz", 0xFFFF, "unknown"},
      {"http://a.example/cgi-bin/x.pl?a=1", 0x3005, "wwwserver/perlcgi"},
      {"http://a.example/x.html?a=1", 0x3001, "wwwserver/shellcgi"},
      {"http://a.example/x.html?", 0x2, "text/html"},  // an empty query
      {"ftp://f.example/pub/", 0xFFFF, "unknown"},
      {"ftp://f.example/x.txt", 0x3, "text/plain"},
      {"mailto:joe@a.example", 0xFFFF, "unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CObjectUrl url;
    ASSERT_EQ(url.Parse(c.text, nullptr, nullptr), &url);
    EXPECT_EQ(url.contentKind, c.kind);
    EXPECT_STREQ(url.MimeText(), c.mime);
  }
}

// In a process of its own, so that no earlier test has linked the table.
TEST(ObjectUrlDeathTest, AnObjectUrlLinksTheContentTableItself) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool unlinked = ContentTypeCount() == 0;
        CObjectUrl url;
        const bool parsed = url.Parse("http://a.example/x.gif", nullptr, nullptr) == &url;
        std::exit(unlinked && parsed && url.contentKind == 0x1001 &&
                          std::strcmp(url.MimeText(), "image/gif") == 0
                      ? 0
                      : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(ObjectUrl, AbsentTextLeavesTheKindAlone) {
  CObjectUrl base;
  ASSERT_EQ(base.Parse("http://a.example/x.gif", nullptr, nullptr), &base);
  CObjectUrl url;
  EXPECT_EQ(url.Parse(nullptr, &base, nullptr), &base);
  EXPECT_EQ(url.contentKind, 0u);
  EXPECT_EQ(url.MimeText(), nullptr);
}

}  // namespace
