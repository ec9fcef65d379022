// Feeds arbitrary references to the URL parser and resolver, ownerless and
// through a URL table and its string pool, as page analysis does. The first
// byte chooses the base and the default file; the rest is the reference.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "document/map_document.h"
#include "document/save_filter.h"
#include "model/site.h"
#include "model/string_pool.h"
#include "platform/folders.h"
#include "url/url.h"
#include "url/url_table.h"

namespace {

const char* const kBases[] = {
    nullptr,
    "http://b.example/a/b/page.html",
    "http://r.example/",
    "ftp://u:pw@ftp.example/pub/",
    "news:comp.lang.c",
};

bool HasDotSegment(std::string_view path) {
  while (true) {
    const size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    if (segment == "." || segment == "..") return true;
    if (slash == std::string_view::npos) return false;
    path.remove_prefix(slash + 1);
  }
}

void Check(bool ok, int line) {
  if (ok) return;
  std::fprintf(stderr, "url_parser.cpp:%d: check failed\n", line);
  std::abort();
}
#define CHECK(ok) Check((ok), __LINE__)

// Whether the text, parsed on its own, gives a password.
bool HasPassword(const std::string& text) {
  CUrl url;
  return url.Parse(text.c_str(), nullptr, nullptr) == &url && url.Password();
}

std::string Text(const char* text) { return text ? std::string(text) + "|" : std::string("-"); }

// Every text of a URL, and its flags and scheme id.
std::string Parts(const CUrl& url) {
  return Text(url.CanonicalText()) + Text(url.GivenText()) + Text(url.Scheme()) +
         Text(url.User()) + Text(url.Host()) + Text(url.Port()) + Text(url.Directory()) +
         Text(url.File()) + Text(url.Query()) + Text(url.Fragment()) +
         std::to_string(url.Flags()) + "/" + std::to_string(url.SchemeId());
}

const std::string& Folder() {
  static const std::string folder = [] {
    std::atexit(RemovePrivateTempFolder);
    return PrivateTempFolder();
  }();
  return folder;
}

std::string Or(const char* text) { return text ? text : ""; }

// The reference as the home page of a map, saved with every field and read
// back: its URL record comes back as it was, without its password.
void ExpectRecordRoundTrip(const std::string& text, CUrl* base, const char* defaultFile) {
  const std::string path = Folder() + "url.vtl";
  const uint8_t address[4] = {127, 0, 0, 1};
  SERVER server(SERVER::Start()
                    .Host("fuzz.example")
                    .Noted("")
                    .Address(address)
                    .Root("/")
                    .HomeFile("index.html"));
  SITE site;
  site.Init(MapStart().Named("fuzz").Noted(""));
  site.Server = &server;
  auto own = std::make_unique<CObjectUrl>();
  own->Parse("http://fuzz.example/", nullptr, nullptr);
  site.SetObjectUrl(std::move(own));
  auto url = std::make_unique<CObjectUrl>(site.UrlTable.get());
  if (url->Parse(text.c_str(), base, defaultFile) != url.get()) return;
  url->status = kStatusHttpOk;
  site.HomePage = PAGE::Create(site, NewObject(kKindPage, nullptr, 1), std::move(url));
  const CObjectUrl& written = *site.HomePage->ObjectURL;
  PrepareForSave(CurrentSaveFilter());
  CHECK(site.WriteMap(path.c_str(), 0, nullptr, nullptr) == kMapOk);
  RestoreDefaultSaveFilter();
  SITE read;
  CHECK(read.ReadMap(path.c_str(), nullptr, nullptr) == kMapOk);
  const std::unique_ptr<SERVER> readServer(read.Server);
  read.Server = nullptr;
  CHECK(read.HomePage && read.HomePage->ObjectURL);
  const CObjectUrl& back = *read.HomePage->ObjectURL;
  CHECK(back.Password() == nullptr);  // never in a record
  CHECK(Or(back.CanonicalText()) == Or(written.CanonicalText()));
  CHECK(back.contentKind == written.contentKind && back.status == written.status);
  CHECK(Or(back.MimeText()) == Or(written.RecordedMimeText()));
  CHECK(back.IsEqual(written));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  std::unique_ptr<CUrl> base;
  if (const char* baseText = kBases[choice % (sizeof kBases / sizeof kBases[0])]) {
    base = std::make_unique<CUrl>();
    base->Parse(baseText, nullptr, nullptr);
    if (choice & 0x80) base->AddRedirect("http://new.example:8080/moved/here.html");
  }
  const char* defaultFile = choice & 0x40 ? "index.html" : nullptr;

  // What a map keeps of the reference as written never holds a password.
  const std::string kept = ReferenceWithoutPassword(text);
  CHECK(kept.size() <= text.size());
  CHECK(ReferenceWithoutPassword(kept) == kept);
  CHECK(!HasPassword(kept));

  CObjectUrl url;
  CUrl* result = url.Parse(text.c_str(), base.get(), defaultFile);

  // The same reference through a URL table: registered once, with the same
  // parts, its texts in the table's pool.
  StringPool pool;
  CUrlTable table(&pool);
  auto first = std::make_unique<CObjectUrl>(&table);
  CUrl* registered = first->Parse(text.c_str(), base.get(), defaultFile);
  CHECK((registered == nullptr) == (result == nullptr));
  if (!result) return 0;
  CHECK(result == &url);
  CHECK(registered == first.get());
  CHECK(Parts(*first) == Parts(url));
  CHECK(first->contentKind == url.contentKind);
  if (first->CanonicalText()) CHECK(pool.Find(first->CanonicalText()) == first->CanonicalText());
  {
    auto second = std::make_unique<CObjectUrl>(&table);
    CHECK(second->Parse(text.c_str(), base.get(), defaultFile) == first.get());
  }  // the second record goes; the first stays registered
  CHECK(table.FindOrAdd(first.get()) == first.get());
  ExpectRecordRoundTrip(text, base.get(), defaultFile);
  first.reset();
  auto third = std::make_unique<CObjectUrl>(&table);
  CHECK(third->Parse(text.c_str(), base.get(), defaultFile) == third.get());

  // Resolution leaves no dot segment in a directory that starts at the root.
  if (url.Directory() && url.Directory()[0] == '/') CHECK(!HasDotSegment(url.Directory()));
  // A local path never climbs out of its prefix.
  const std::string path = url.PathText("/srv/site", "index");
  if (!path.empty()) {
    CHECK(!HasDotSegment(path));
    CHECK(path.compare(0, 10, "/srv/site/") == 0);
  }
  // No text of the URL holds a password, whatever it holds in memory.
  CHECK(!HasPassword(url.GivenText()));
  CHECK(!HasPassword(url.CanonicalText()));

  if (base) {
    (void)url.IsWithin(*base);
    (void)url.IsEqual(*base);
  }
  url.AddRedirect(text.c_str());
  url.AddRedirect(text.c_str(), base.get());
  (void)url.Effective().CanonicalText();
  return 0;
}
