// Parsing and resolution of references: one table of (text, base, default
// file) rows with the parts and canonical text each must give.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "url/url.h"

namespace {

// Bases the rows stand on.
enum Base { kNoBase, kPage, kRoot, kRedirect, kFtp, kSubFolder, kLocalPort, kQuery };

struct Row {
  const char* text;
  Base base;
  const char* defaultFile;
  const char* canonical;  // null: the text is refused
  unsigned flags;
  // scheme|user|host|port|directory|file|query|fragment, "-" for none
  const char* parts;
  const char* given = nullptr;  // null: the text itself
};

constexpr const char* kIndex = "index.html";

const Row kRows[] = {
    // Addresses without a path, with and without a base and default file.
    {"http://a.example", kNoBase, nullptr, "http://a.example/", 0x3, "http|-|a.example|-|-|-|-|-"},
    {"http://a.example/", kNoBase, nullptr, "http://a.example/", 0x3, "http|-|a.example|-||-|-|-"},
    {"http://a.example", kPage, kIndex, "http://a.example/index.html", 0x3,
     "http|-|a.example|-|-|index.html|-|-"},
    {"http://a.example/", kPage, kIndex, "http://a.example/index.html", 0x3,
     "http|-|a.example|-||index.html|-|-"},
    {"http://a.example:8080", kPage, kIndex, "http://a.example:8080/index.html", 0x3,
     "http|-|a.example|8080|-|index.html|-|-"},
    {"//c.example", kPage, kIndex, "http://c.example/index.html", 0x0,
     "http|-|c.example|-|-|index.html|-|-"},
    {"ftp://ftp.example", kNoBase, nullptr, "ftp://ftp.example", 0x3, "ftp|-|ftp.example|-|-|-|-|-"},
    {"telnet://t.example", kNoBase, nullptr, "telnet://t.example", 0x3,
     "telnet|-|t.example|-|-|-|-|-"},

    // Relative references against a page in a sub-folder.
    {"../x.html", kPage, nullptr, "http://b.example/a/x.html", 0xA, "http|-|b.example|-|/a|x.html|-|-"},
    {"./y.html", kPage, nullptr, "http://b.example/a/b/y.html", 0xA,
     "http|-|b.example|-|/a/b|y.html|-|-"},
    {"/abs/x.html", kPage, nullptr, "http://b.example/abs/x.html", 0xA,
     "http|-|b.example|-|/abs|x.html|-|-"},
    {"//c.example/x", kPage, nullptr, "http://c.example/x", 0x0, "http|-|c.example|-||x|-|-"},
    {"#frag", kPage, kIndex, "http://b.example/a/b/page.html", 0xE,
     "http|-|b.example|-|/a/b|page.html|-|frag"},
    {"?q=1", kPage, kIndex, "http://b.example/a/b/index.html", 0xA,
     "http|-|b.example|-|/a/b|index.html|q=1|-"},
    {"?q=1", kPage, nullptr, "http://b.example/a/b/", 0xA, "http|-|b.example|-|/a/b|-|q=1|-"},
    // An empty reference, or one of only a fragment, is the base document
    // itself: never its folder's default file.
    {"", kPage, kIndex, "http://b.example/a/b/page.html", 0xE,
     "http|-|b.example|-|/a/b|page.html|-|-"},
    {"#", kPage, kIndex, "http://b.example/a/b/page.html", 0xE,
     "http|-|b.example|-|/a/b|page.html|-|"},
    {" \t ", kPage, kIndex, "http://b.example/a/b/page.html", 0xE,
     "http|-|b.example|-|/a/b|page.html|-|-", ""},
    {"", kRoot, nullptr, "http://r.example/index.html", 0xE,
     "http|-|r.example|-||index.html|-|-"},
    {"", kQuery, kIndex, "http://q.example/cgi/x.pl", 0xE, "http|-|q.example|-|/cgi|x.pl|a=1|-"},
    {"#z", kQuery, kIndex, "http://q.example/cgi/x.pl", 0xE, "http|-|q.example|-|/cgi|x.pl|a=1|z"},
    {"sub/", kPage, nullptr, "http://b.example/a/b/sub/", 0xA, "http|-|b.example|-|/a/b/sub|-|-|-"},
    {"sub/..", kPage, nullptr, "http://b.example/a/b/", 0xA, "http|-|b.example|-|/a/b|-|-|-"},
    // Blanks and other bytes inside a reference, as the web's URL rules take
    // them: tab, CR and LF go anywhere, blanks and control bytes at both
    // ends; every other blank, control byte, 0x7F and byte above it stays as
    // its %XX form, the same object as the reference written so.
    {"a b.html", kPage, nullptr, "http://b.example/a/b/a%20b.html", 0xA,
     "http|-|b.example|-|/a/b|a%20b.html|-|-", "a%20b.html"},
    {"a%20b.html", kPage, nullptr, "http://b.example/a/b/a%20b.html", 0xA,
     "http|-|b.example|-|/a/b|a%20b.html|-|-"},
    {"name-       based.html", kPage, nullptr,
     "http://b.example/a/b/name-%20%20%20%20%20%20%20based.html", 0xA,
     "http|-|b.example|-|/a/b|name-%20%20%20%20%20%20%20based.html|-|-",
     "name-%20%20%20%20%20%20%20based.html"},
    {"a\tb\x01" "c\x7f\xe9.html", kPage, nullptr, "http://b.example/a/b/ab%01c%7F%E9.html", 0xA,
     "http|-|b.example|-|/a/b|ab%01c%7F%E9.html|-|-", "ab%01c%7F%E9.html"},
    {"caf\xc3\xa9.html", kPage, nullptr, "http://b.example/a/b/caf%C3%A9.html", 0xA,
     "http|-|b.example|-|/a/b|caf%C3%A9.html|-|-", "caf%C3%A9.html"},
    {"\x01 di r/\r\nx.html\x7f\x02 ", kPage, nullptr, "http://b.example/a/b/di%20r/x.html%7F",
     0xA, "http|-|b.example|-|/a/b/di%20r|x.html%7F|-|-", "di%20r/x.html%7F"},
    {"http://a.example/x y.html?q=a b#f g", kNoBase, nullptr, "http://a.example/x%20y.html", 0x3,
     "http|-|a.example|-||x%20y.html|q=a%20b#f%20g|-", "http://a.example/x%20y.html?q=a%20b#f%20g"},
    {"  http://a.example/a.html \r\n", kPage, nullptr, "http://a.example/a.html", 0x3,
     "http|-|a.example|-||a.html|-|-", "http://a.example/a.html"},
    {"\\win\\path.html", kPage, nullptr, "http://b.example/win/path.html", 0xA,
     "http|-|b.example|-|/win|path.html|-|-", "/win/path.html"},
    {"http:x.html", kPage, nullptr, "http://b.example/a/b/x.html", 0xB,
     "http|-|b.example|-|/a/b|x.html|-|-"},
    {"http:/abs.html", kPage, nullptr, "http://b.example/abs.html", 0xB,
     "http|-|b.example|-||abs.html|-|-"},
    {"http://b.example/a/b/page.html#x", kPage, nullptr, "http://b.example/a/b/page.html", 0x7,
     "http|-|b.example|-|/a/b|page.html|-|x"},
    {"http://a.example:8080/x", kPage, nullptr, "http://a.example:8080/x", 0x3,
     "http|-|a.example|8080||x|-|-"},

    // Against a page at the root.
    {"page2.html", kRoot, nullptr, "http://r.example/page2.html", 0xA,
     "http|-|r.example|-||page2.html|-|-"},
    {"sub/x.html", kRoot, nullptr, "http://r.example/sub/x.html", 0xA,
     "http|-|r.example|-|/sub|x.html|-|-"},
    {"#top", kRoot, kIndex, "http://r.example/index.html", 0xE,
     "http|-|r.example|-||index.html|-|top"},
    {"../up.html", kRoot, nullptr, "http://r.example/up.html", 0xA,
     "http|-|r.example|-||up.html|-|-"},

    // Against a base whose redirect chain ends on another host and port:
    // host, port, directory and file come from where it answered.
    {"x.html", kRedirect, nullptr, "http://new.example:8080/moved/x.html", 0xA,
     "http|-|new.example|8080|/moved|x.html|-|-"},
    {"#f", kRedirect, kIndex, "http://old.example/start/", 0xE,
     "http|-|old.example|-|/start|-|-|f"},
    {"", kRedirect, kIndex, "http://old.example/start/", 0xE, "http|-|old.example|-|/start|-|-|-"},
    {"/top.html", kRedirect, nullptr, "http://new.example:8080/top.html", 0xA,
     "http|-|new.example|8080||top.html|-|-"},
    {"http://third.example/", kRedirect, nullptr, "http://third.example/", 0x3,
     "http|-|third.example|-||-|-|-"},
    {"?q", kRedirect, kIndex, "http://new.example:8080/moved/index.html", 0xA,
     "http|-|new.example|8080|/moved|index.html|q|-"},
    {"sub/", kRedirect, nullptr, "http://new.example:8080/moved/sub/", 0xA,
     "http|-|new.example|8080|/moved/sub|-|-|-"},

    // Dot segments.
    {"http://a.example/a/../../b/c.html", kNoBase, nullptr, "http://a.example/b/c.html", 0x3,
     "http|-|a.example|-|/b|c.html|-|-"},
    {"http://a.example/./a/./b/./", kNoBase, nullptr, "http://a.example/a/b/", 0x3,
     "http|-|a.example|-|/a/b|-|-|-"},
    {"http://a.example/a/b/c/../../d/", kNoBase, nullptr, "http://a.example/a/d/", 0x3,
     "http|-|a.example|-|/a/d|-|-|-"},
    {"http://a.example/a//b/", kNoBase, nullptr, "http://a.example/a//b/", 0x3,
     "http|-|a.example|-|/a//b|-|-|-"},
    {"ftp://ftp.example/pub/..", kNoBase, nullptr, "ftp://ftp.example/", 0x3,
     "ftp|-|ftp.example|-||-|-|-"},
    {".", kPage, kIndex, "http://b.example/a/b/index.html", 0xA,
     "http|-|b.example|-|/a/b|index.html|-|-"},
    {"..", kPage, kIndex, "http://b.example/a/index.html", 0xA,
     "http|-|b.example|-|/a|index.html|-|-"},
    {"../..", kPage, kIndex, "http://b.example/index.html", 0xA,
     "http|-|b.example|-||index.html|-|-"},
    {"../../..", kPage, kIndex, "http://b.example/index.html", 0xA,
     "http|-|b.example|-||index.html|-|-"},
    {"http://h/a/..", kNoBase, nullptr, "http://h/", 0x3, "http|-|h|-||-|-|-"},
    {"http://h/a/..", kPage, kIndex, "http://h/index.html", 0x3, "http|-|h|-||index.html|-|-"},
    {"http://h/a/.", kNoBase, nullptr, "http://h/a/", 0x3, "http|-|h|-|/a|-|-|-"},
    {"../#x", kPage, kIndex, "http://b.example/a/", 0xA, "http|-|b.example|-|/a||-|x"},
    {"..#x", kPage, kIndex, "http://b.example/a/", 0xA, "http|-|b.example|-|/a||-|x"},
    {"..?q", kPage, kIndex, "http://b.example/a/", 0xA, "http|-|b.example|-|/a||q|-"},

    // Dots that end a file name are part of it.
    {"x..", kPage, kIndex, "http://b.example/a/b/x..", 0xA, "http|-|b.example|-|/a/b|x..|-|-"},
    {"...", kPage, nullptr, "http://b.example/a/b/...", 0xA, "http|-|b.example|-|/a/b|...|-|-"},
    {"b.", kPage, nullptr, "http://b.example/a/b/b.", 0xA, "http|-|b.example|-|/a/b|b.|-|-"},
    {"http://h/...", kNoBase, nullptr, "http://h/...", 0x3, "http|-|h|-||...|-|-"},
    {"http://h/a/x..", kNoBase, nullptr, "http://h/a/x..", 0x3, "http|-|h|-|/a|x..|-|-"},
    {"http://h/a/b./", kNoBase, nullptr, "http://h/a/b./", 0x3, "http|-|h|-|/a/b.|-|-|-"},

    // Case: scheme and host lower-cased, the path kept.
    {"URL:http://a.example/a.html", kNoBase, nullptr, "http://a.example/a.html", 0x3,
     "http|-|a.example|-||a.html|-|-"},
    {"url:http://a.example/a.html", kNoBase, nullptr, "http://a.example/a.html", 0x3,
     "http|-|a.example|-||a.html|-|-"},
    {"HTTP://B.EXAMPLE/A.html", kNoBase, nullptr, "http://b.example/A.html", 0x3,
     "http|-|b.example|-||A.html|-|-"},
    {"http://A.Example:8080/Dir/X.HTML", kNoBase, nullptr, "http://a.example:8080/Dir/X.HTML", 0x3,
     "http|-|a.example|8080|/Dir|X.HTML|-|-"},

    // Queries and fragments take no part in the identity.
    {"http://a.example/cgi-bin/x.pl?a=1", kNoBase, nullptr, "http://a.example/cgi-bin/x.pl", 0x3,
     "http|-|a.example|-|/cgi-bin|x.pl|a=1|-"},
    {"http://a.example/x.html?a=b#c", kNoBase, nullptr, "http://a.example/x.html", 0x3,
     "http|-|a.example|-||x.html|a=b#c|-"},
    {"http://a.example/x.html#c?d", kNoBase, nullptr, "http://a.example/x.html", 0x3,
     "http|-|a.example|-||x.html|-|c?d"},
    {"http://a.example/x#", kNoBase, nullptr, "http://a.example/x", 0x3,
     "http|-|a.example|-||x|-|"},
    {"/#top", kPage, kIndex, "http://b.example/index.html", 0xA,
     "http|-|b.example|-||index.html|-|top"},

    // Ports and one-label hosts.
    {"http://localhost:8080", kNoBase, nullptr, "http://localhost:8080/", 0x3,
     "http|-|localhost|8080|-|-|-|-"},
    {"http://localhost:8080?x", kNoBase, nullptr, "http://localhost:8080/", 0x3,
     "http|-|localhost|8080|-|-|x|-"},
    {"http://localhost:8080#top", kNoBase, nullptr, "http://localhost:8080/", 0x3,
     "http|-|localhost|8080|-|-|-|top"},
    {"http://localhost:8080/x.html", kNoBase, nullptr, "http://localhost:8080/x.html", 0x3,
     "http|-|localhost|8080||x.html|-|-"},
    {"http://LocalHost:8080/", kPage, kIndex, "http://localhost:8080/index.html", 0x3,
     "http|-|localhost|8080||index.html|-|-"},
    {"http://u:p@localhost:8080/", kNoBase, nullptr, "http://u@localhost:8080/", 0x3,
     "http|u|localhost|8080||-|-|-", "http://u@localhost:8080/"},
    {"http://localhost:8080@host.example/", kNoBase, nullptr, "http://localhost@host.example/", 0x3,
     "http|localhost|host.example|-||-|-|-", "http://localhost@host.example/"},
    {"http://localhost/x", kNoBase, nullptr, "http://localhost/x", 0x3, "http|-|localhost|-||x|-|-"},
    {"http://localhost?x", kNoBase, nullptr, "http://localhost/", 0x3, "http|-|localhost|-|-|-|x|-"},
    {"http://localhost#x", kPage, kIndex, "http://localhost/index.html", 0x3,
     "http|-|localhost|-|-|index.html|-|x"},
    {"http://localhost:80x/", kNoBase, nullptr, nullptr, 0, ""},
    {"http://localhost:/", kNoBase, nullptr, nullptr, 0, ""},
    {"http://a.example:/x", kNoBase, nullptr, "http://a.example/x", 0x3, "http|-|a.example|-||x|-|-"},
    {"x.html", kLocalPort, nullptr, "http://localhost:8080/dir/x.html", 0xA,
     "http|-|localhost|8080|/dir|x.html|-|-"},

    // Users and passwords: never in a canonical or given text.
    {"http://user@a.example/", kNoBase, nullptr, "http://user@a.example/", 0x3,
     "http|user|a.example|-||-|-|-"},
    {"http://a.example@b.example/", kNoBase, nullptr, nullptr, 0, ""},
    {"ftp://u:pw@ftp.example/pub/x.tar", kNoBase, nullptr, "ftp://u@ftp.example/pub/x.tar", 0x3,
     "ftp|u|ftp.example|-|/pub|x.tar|-|-", "ftp://u@ftp.example/pub/x.tar"},
    {"ftp://u:pw@ftp.example/pub/", kNoBase, nullptr, "ftp://u@ftp.example/pub/", 0x3,
     "ftp|u|ftp.example|-|/pub|-|-|-", "ftp://u@ftp.example/pub/"},
    {"x.tar", kFtp, nullptr, "ftp://u@ftp.example/pub/x.tar", 0xA,
     "ftp|u|ftp.example|-|/pub|x.tar|-|-"},
    {"ftp://other.example/x", kFtp, nullptr, "ftp://other.example/x", 0x3,
     "ftp|-|other.example|-||x|-|-"},

    // Mail and news addresses keep their own parts on any page.
    {"mailto:joe@mail.example.com", kPage, kIndex, "mailto:joe@mail.example.com", 0x3,
     "mailto|joe|mail.example.com|-|-|-|-|-"},
    {"mailto:joe@mail.example.com?subject=hi", kPage, nullptr, "mailto:joe@mail.example.com", 0x3,
     "mailto|joe|mail.example.com|-|-|-|subject=hi|-"},
    {"mailto:first.last@example.com", kPage, kIndex, "mailto:first.last@example.com", 0x3,
     "mailto|first.last|example.com|-|-|-|-|-"},
    {"mailto:First.Last@Example.COM", kSubFolder, nullptr, "mailto:First.Last@example.com", 0x3,
     "mailto|First.Last|example.com|-|-|-|-|-"},
    {"mailto:first.last@example.com?subject=hi", kPage, nullptr, "mailto:first.last@example.com",
     0x3, "mailto|first.last|example.com|-|-|-|subject=hi|-"},
    {"mailto:a.b", kPage, nullptr, "mailto:a.b@b.example", 0x3, "mailto|a.b|b.example|-|-|-|-|-"},
    {"mailto:joe", kPage, nullptr, nullptr, 0, ""},
    {"news:comp.lang.c", kSubFolder, kIndex, "news:comp.lang.c", 0x3,
     "news|-|-|-|-|comp.lang.c|-|-"},
    {"news:comp.lang.c", kNoBase, nullptr, "news:comp.lang.c", 0x3, "news|-|-|-|-|comp.lang.c|-|-"},
    {"news:<123@host.example>", kSubFolder, nullptr, "news:<123@host.example>", 0x3,
     "news|<123|host.example>|-|-|-|-|-"},
    {"news:alt", kSubFolder, nullptr, nullptr, 0, ""},

    // Other schemes.
    {"gopher://g.example/1/x", kNoBase, nullptr, "gopher://g.example/1/x", 0x3,
     "gopher|-|g.example|-|/1|x|-|-"},
    {"wais://w.example/db", kNoBase, nullptr, "wais://w.example/db", 0x3,
     "wais|-|w.example|-||db|-|-"},
    {"snews://s.example/group", kNoBase, nullptr, "snews://s.example/group", 0x3,
     "snews|-|s.example|-||group|-|-"},
    {"https://s.example/x", kNoBase, nullptr, "https://s.example/x", 0x0,
     "https|-|s.example|-||x|-|-"},
    {"javascript:void(0)", kPage, nullptr, nullptr, 0, ""},
    {"http://a.example/%7Euser/", kNoBase, nullptr, "http://a.example/%7Euser/", 0x3,
     "http|-|a.example|-|/%7Euser|-|-|-"},
    {"http://a.b.example/c/d.e/f.g", kNoBase, nullptr, "http://a.b.example/c/d.e/f.g", 0x3,
     "http|-|a.b.example|-|/c/d.e|f.g|-|-"},
    // A path without a host that begins with "//" keeps "/." in front of
    // it, so its canonical text never reads back as a user and password.
    {"////u:pw@h/x.html", kNoBase, nullptr, "/.//u:pw@h/x.html", 0x0, "-|-|-|-|//u:pw@h|x.html|-|-"},
};

std::string Part(const char* text) { return text ? text : "-"; }

std::string PartsOf(const CUrl& url) {
  return Part(url.Scheme()) + "|" + Part(url.User()) + "|" + Part(url.Host()) + "|" +
         Part(url.Port()) + "|" + Part(url.Directory()) + "|" + Part(url.File()) + "|" +
         Part(url.Query()) + "|" + Part(url.Fragment());
}

class UrlParseTable : public ::testing::Test {
 protected:
  void SetUp() override {
    Add(kPage, "http://b.example/a/b/page.html");
    Add(kRoot, "http://r.example/index.html");
    Add(kRedirect, "http://old.example/start/");
    bases_[kRedirect]->AddRedirect("http://new.example:8080/moved/here.html");
    Add(kFtp, "ftp://u:pw@ftp.example/pub/");
    Add(kSubFolder, "http://h.example/sub/dir/page.html");
    Add(kLocalPort, "http://u:p@localhost:8080/dir/");
    Add(kQuery, "http://q.example/cgi/x.pl?a=1");
  }
  void Add(Base base, const char* text) {
    auto url = std::make_unique<CUrl>();
    ASSERT_EQ(url->Parse(text, nullptr, nullptr), url.get()) << text;
    bases_[base] = std::move(url);
  }
  CUrl* BaseOf(Base base) { return base == kNoBase ? nullptr : bases_[base].get(); }

  std::map<Base, std::unique_ptr<CUrl>> bases_;
};

TEST_F(UrlParseTable, EveryRowGivesItsPartsAndCanonicalText) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string("text \"") + row.text + "\" base " + std::to_string(row.base));
    CUrl url;
    CUrl* result = url.Parse(row.text, BaseOf(row.base), row.defaultFile);
    if (!row.canonical) {
      EXPECT_EQ(result, nullptr);
      continue;
    }
    ASSERT_EQ(result, &url);
    EXPECT_STREQ(url.CanonicalText(), row.canonical);
    EXPECT_EQ(url.Flags(), row.flags);
    EXPECT_EQ(PartsOf(url), row.parts);
    EXPECT_STREQ(url.GivenText(), row.given ? row.given : row.text);
  }
}

TEST_F(UrlParseTable, PasswordsStayInMemoryWithTheirHost) {
  const struct {
    const char* text;
    Base base;
    const char* password;
  } cases[] = {
      {"ftp://u:pw@ftp.example/pub/x.tar", kNoBase, "pw"},
      {"http://u:p@localhost:8080/", kNoBase, "p"},
      {"http://u:@localhost:8080/", kNoBase, ""},
      {"x.tar", kFtp, "pw"},                    // takes the base's host, user and password
      {"ftp://other.example/x", kFtp, nullptr},  // a host of its own: none of the base's
      {"x.html", kLocalPort, nullptr},           // http takes no user or password
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CUrl url;
    ASSERT_EQ(url.Parse(c.text, BaseOf(c.base), nullptr), &url);
    if (c.password) {
      ASSERT_NE(url.Password(), nullptr);
      EXPECT_STREQ(url.Password(), c.password);
      EXPECT_EQ(std::string(url.GivenText()).find(std::string(":") + c.password + "@"),
                std::string::npos);
    } else {
      EXPECT_EQ(url.Password(), nullptr);
    }
  }
}

// What the map keeps of an address from a page: the text as written, but
// never the password of its user information.
TEST(UrlPassword, TextsOfAddressesLoseTheirPasswordOnly) {
  const struct {
    const char* text;
    const char* kept;
  } cases[] = {
      {"http://user:pw@host.example/x.html", "http://user@host.example/x.html"},
      {"HTTP://u:p%40w@h.example:8080/a b.html", "HTTP://u@h.example:8080/a b.html"},
      {"  http://u:p w@h.example/  ", "  http://u@h.example/  "},
      {"http://u:p\tw@h.example/", "http://u@h.example/"},
      {"http://u:p/w@h.example/", "http://u@h.example/"},  // the parser's password
      {"http://u:p:q@h.example/", "http://u@h.example/"},
      {"ftp://u:pw@ftp.example/pub/", "ftp://u@ftp.example/pub/"},
      {"URL:http://u:pw@h.example/x", "URL:http://u@h.example/x"},
      {"//u:pw@h.example/x", "//u@h.example/x"},
      {"http://u:pw@h.example\\x.html", "http://u@h.example\\x.html"},
      {"http://u:pw@h.example:80x/", "http://u@h.example:80x/"},  // refused, still cut
      {"http://u:@h.example/", "http://u@h.example/"},
      {"\x02//A:@l/x", "\x02//A@l/x"},
      {"Http\xcf://u:@h/", "Http\xcf://u@h/"},  // the parser's scheme, the parser's password
      {"http://u@h.example/x", "http://u@h.example/x"},
      {"http://h.example/a:b@c", "http://h.example/a:b@c"},
      {"x.html?a=u:pw@h", "x.html?a=u:pw@h"},
      {"mailto:joe@mail.example", "mailto:joe@mail.example"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReferenceWithoutPassword(c.text), c.kept);
  }
}

TEST_F(UrlParseTable, AbsentTextGivesTheBase) {
  CUrl url;
  EXPECT_EQ(url.Parse(nullptr, BaseOf(kPage), kIndex), BaseOf(kPage));
  EXPECT_EQ(url.Parse(nullptr, nullptr, kIndex), nullptr);
}

TEST(UrlParse, ReferencesUpTo4096CharactersAreTakenWhole) {
  const std::string head = "http://a.example/";
  const std::string file(4096 - head.size(), 'x');
  CUrl longest;
  ASSERT_EQ(longest.Parse((head + file).c_str(), nullptr, nullptr), &longest);
  EXPECT_EQ(std::string(longest.File()), file);

  // Blanks do not count: they are gone before the length is taken.
  CUrl padded;
  EXPECT_EQ(padded.Parse(("   " + head + file + "\n").c_str(), nullptr, nullptr), &padded);

  CUrl tooLong;
  EXPECT_EQ(tooLong.Parse((head + file + "y").c_str(), nullptr, nullptr), nullptr);
}

TEST(UrlParse, TwoAddressesThatDifferLateStayTwo) {
  const std::string stem = "http://a.example/" + std::string(1000, 'd') + "/";
  CUrl a, b;
  ASSERT_EQ(a.Parse((stem + "one.html").c_str(), nullptr, nullptr), &a);
  ASSERT_EQ(b.Parse((stem + "two.html").c_str(), nullptr, nullptr), &b);
  EXPECT_FALSE(a.IsEqual(b));
}

TEST(UrlParse, EqualityIsSchemeAndCanonicalText) {
  CUrl withQuery, bare, withFragment, otherHost, unparsed, unparsed2;
  ASSERT_TRUE(withQuery.Parse("http://a.example/cgi-bin/x.pl?a=1", nullptr, nullptr));
  ASSERT_TRUE(bare.Parse("http://a.example/cgi-bin/x.pl", nullptr, nullptr));
  ASSERT_TRUE(withFragment.Parse("HTTP://A.EXAMPLE/cgi-bin/x.pl#top", nullptr, nullptr));
  ASSERT_TRUE(otherHost.Parse("http://b.example/cgi-bin/x.pl", nullptr, nullptr));
  EXPECT_TRUE(withQuery.IsEqual(bare));
  EXPECT_TRUE(withFragment.IsEqual(bare));
  EXPECT_FALSE(otherHost.IsEqual(bare));
  EXPECT_TRUE(unparsed.IsEqual(unparsed2));  // two absent texts
}

TEST(UrlParse, RedirectChainEndsAtTheEffectiveUrl) {
  CUrl url;
  ASSERT_TRUE(url.Parse("http://a.example/old.html", nullptr, nullptr));
  EXPECT_EQ(&url.Effective(), &url);
  url.AddRedirect("http://b.example/new.html");
  url.AddRedirect("not an address: at all");  // refused, the chain stays
  url.AddRedirect("mailto:joe");               // refused too
  url.AddRedirect("http://c.example/last/");
  ASSERT_NE(url.Next(), nullptr);
  EXPECT_STREQ(url.Next()->CanonicalText(), "http://b.example/new.html");
  EXPECT_STREQ(url.Effective().CanonicalText(), "http://c.example/last/");
  EXPECT_EQ(url.Effective().Next(), nullptr);
  EXPECT_EQ(url.EffectiveFlags(), 0x3);
}

}  // namespace
