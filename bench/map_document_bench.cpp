// Writing and reading a Vistrel document of a generated map of 100,000
// objects (pages, images, gateways, media, internet services and links in
// the proportions of a crawled site), plain and compressed. Each run prints
// the time per save or read, the time per map object and the file's size.
//
//   map_document_bench [objects, default 100000] [benchmark options]
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_support.h"
#include "document/map_document.h"
#include "document/save_filter.h"
#include "model/site.h"
#include "platform/folders.h"
#include "services/engine.h"

namespace {

using namespace bench;

// The map's size in objects, and its classes in these proportions of it.
int objectCount = 100000;
// Scales a share given per 100,000 objects, rounding down but never below 1. For 50 objects, 22000
// gives 11, while 1000 gives 0 and so 1. The product is taken in 64 bits because 100000 * 22000 is
// already too big for a 32-bit int. The minimum also means there is always a home page and no
// remainder by an empty page list.
int Share(int perHundredThousand) {
  return std::max(1, int(int64_t(objectCount) * perHundredThousand / 100000));
}
int Pages() { return Share(18000); }
int Images() { return Share(22000); }
int Gateways() { return Share(1000); }
int MediaFiles() { return Share(1000); }
int Services() { return Share(1000); }
// Links: one first-discovery link to every object but the home page, and
// the rest of the objects as links of the other kinds between pages.
int OtherLinks() {
  // At 100,000 objects the five classes make 43,000, and their discovery links 42,999, one fewer
  // as the home page has none. That leaves 100000 - 86000 + 1 = 14,001 links. Very small maps
  // would go negative, since each class has at least one object, and get 0.
  return std::max(0, objectCount -
                         (Pages() + Images() + Gateways() + MediaFiles() + Services()) * 2 + 1);
}

// Callers mostly pass temporary strings, so the objects must be given the pool's pointer, not the
// argument's.
const char* Text(SITE& site, const std::string& text) { return site.Pool.Intern(text.c_str()); }

// Pages in a tree of eight children each; images, gateways, media and
// services spread over the pages; links of every kind.
GeneratedMap& Map() {
  // Built on the first call and shared by every benchmark after it, so objectCount must have its
  // final value by then; a later change would not alter the map.
  static GeneratedMap map = [] {
    GeneratedMap m = EmptyMap("www.example.com");
    SITE& site = *m.site;

    const int kPages = Pages(), kImages = Images(), kGateways = Gateways(),
              kMedia = MediaFiles(), kServices = Services(), kOtherLinks = OtherLinks();
    std::vector<PAGE*> pages;
    for (int i = 0; i < kPages; ++i) {
      // Pages 1 to 8 get parent 0, pages 9 to 16 parent 1, and so on. The index is always below i,
      // so the parent already exists and its level is known.
      PAGE* parent = i ? pages[size_t(i - 1) / 8] : nullptr;
      // Page 40, for example, gets section3/page40.html. The sections only vary the paths and do
      // not follow the tree.
      const std::string path = i ? "section" + std::to_string(i % 37) + "/page" +
                                       std::to_string(i) + ".html"
                                 : "index.html";
      PAGE* page = PAGE::Create(site,
                                NewObject(kKindPage, parent, parent ? parent->Level + 1 : 1)
                                    .Named(Text(site, "Page " + std::to_string(i)))
                                    .Noted(""),
                                UrlOf(site, path), path.c_str());
      page->Title = Text(site, "Title of page " + std::to_string(i));
      // Sizes run from 4000 to 12999 and then repeat, so the map is the same on every run.
      page->PageSize = page->TotalSize = 4000 + uint32_t(i % 9000);
      page->bInstance = 1;
      lst_Append(&page->Headings, Text(site, "Heading " + std::to_string(i)));
      if (parent) {
        LINK* link =
            LINK::Create(site, *parent, *page,
                         NewLink(kKindLinkFirstDiscovery,
                                 Text(site, "to page " + std::to_string(i)), path.c_str()));
        lst_Append(&parent->Links[kLinksFirstDiscovery], link);
      }
      pages.push_back(page);
    }
    site.HomePage = pages[0];
    // Gives an object its one first-discovery link, listed at the page it hangs on. Taking the
    // base type lets images, gateways, media and services share it; OtherLinks counts on exactly
    // one such link for each of them.
    const auto attach = [&](DocumentObject* object, PAGE* page, const std::string& path) {
      LINK* link =
          LINK::Create(site, *page, *object, NewLink(kKindLinkFirstDiscovery, "", path.c_str()));
      lst_Append(&page->Links[kLinksFirstDiscovery], link);
    };
    for (int i = 0; i < kImages; ++i) {
      // With 22,000 images on 18,000 pages, each page gets one and the first 4,000 a second.
      PAGE* page = pages[size_t(i) % pages.size()];
      const std::string path = "images/picture" + std::to_string(i) + ".gif";
      IMAGE* image = IMAGE::Create(
          site, NewObject(kKindImage, page, page->Level + 1).Named("").Noted(""), UrlOf(site, path),
          ImageFacts().Alt(Text(site, "Picture " + std::to_string(i))).InLine());
      image->Size = 1000 + i % 5000;
      attach(image, page, path);
    }
    for (int i = 0; i < kGateways; ++i) {
      // The step of 7 spreads the gateways out: at the default size they sit on pages 0, 7, 14 up
      // to 6993. Media and services use steps of 11 and 13, so the three fall mostly on different
      // pages.
      PAGE* page = pages[size_t(i * 7) % pages.size()];
      const std::string path = "cgi-bin/find" + std::to_string(i) + ".pl?q=" + std::to_string(i);
      attach(
          GATEWAY::Create(site, NewObject(kKindGateway, page, page->Level + 1).Named("").Noted(""),
                          UrlOf(site, path)),
          page, path);
    }
    for (int i = 0; i < kMedia; ++i) {
      PAGE* page = pages[size_t(i * 11) % pages.size()];
      const std::string path = "media/clip" + std::to_string(i) + ".mpg";
      attach(MEDIA::Create(site, NewObject(kKindMedia, page, page->Level + 1).Named("").Noted(""),
                           UrlOf(site, path)),
             page, path);
    }
    for (int i = 0; i < kServices; ++i) {
      PAGE* page = pages[size_t(i * 13) % pages.size()];
      const std::string path = "mailto:person" + std::to_string(i) + "@example.com";
      attach(INTERNET::Create(site,
                              NewObject(kKindInternet, page, page->Level + 1).Named("").Noted(""),
                              UrlOf(site, path)),
             page, path);
    }
    static const uint32_t kKinds[] = {kKindLinkSameLevel, kKindLinkUpward, kKindLinkDeeper,
                                      kKindLinkWithinPage};
    // The kinds take turns, so 14,001 links give 3,501 of the first kind and 3,500 of each other.
    // The two ends move at different steps: link 0 goes from page 5 to page 3, link 1 from page 36
    // to page 20.
    for (int i = 0; i < kOtherLinks; ++i) {
      PAGE* from = pages[size_t(i * 31 + 5) % pages.size()];
      PAGE* to = pages[size_t(i * 17 + 3) % pages.size()];
      const uint32_t kind = kKinds[i % 4];
      // A link within a page has to start and end on the same page, so the target picked above is
      // dropped.
      if (kind == kKindLinkWithinPage) to = from;
      LINK* link = LINK::Create(site, *from, *to,
                                NewLink(kind, Text(site, "see also " + std::to_string(i)), ""));
      lst_Append(from->LinksOfKind(kind), link);
    }
    return m;
  }();
  return map;
}

// The two forms have separate files, so a plain save never overwrites the compressed one whose
// size or reading is being measured.
std::string PathOf(bool compressed) {
  return PrivateTempFolder() + (compressed ? "bench-published.vtl" : "bench.vtl");
}

// Answers 0 when the file cannot be examined, so a failed save shows as a size of 0.
double FileSize(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? double(status.st_size) : 0;
}

// Saves the shared map over the file of the run before and answers WriteMap's result, which
// callers compare with kMapOk. The preparation is repeated for every save, so BM_WriteMap's times
// include it.
int Write(bool compressed) {
  PrepareForSave(CurrentSaveFilter());
  return Map().site->WriteMap(PathOf(compressed).c_str(), compressed, nullptr, nullptr);
}

// The map's objects, and the time per object of one save or read.
void Count(benchmark::State& state) {
  const SITE& site = *Map().site;
  const double objects = double(site.Pages.count + site.Images.count + site.Gateways.count +
                                site.Media.count + site.Internet.count + site.Links.count);
  state.counters["objects"] = objects;
  // The rate flag multiplies the objects by the iterations and divides by the time; the invert
  // flag turns that into seconds per object. A save of 50 ms for 100,000 objects gives 0.5
  // microseconds.
  state.counters["per_object"] = benchmark::Counter(
      objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WriteMap(benchmark::State& state) {
  const bool compressed = state.range(0) != 0;
  // Builds the map before the timed loop; otherwise the first save would also be charged with
  // generating it.
  Map();
  for (auto _ : state) {
    if (Write(compressed) != kMapOk) state.SkipWithError("the map could not be written");
  }
  Count(state);
  state.counters["file_bytes"] = FileSize(PathOf(compressed));
}

void BM_ReadMap(benchmark::State& state) {
  const bool compressed = state.range(0) != 0;
  // Writes its own document first, untimed, so that reading works even when a benchmark filter
  // leaves the write benchmarks out.
  if (Write(compressed) != kMapOk) state.SkipWithError("the map could not be written");
  for (auto _ : state) {
    SITE site;
    const int result = site.ReadMap(PathOf(compressed).c_str(), nullptr, nullptr);
    // The server the read leaves in the site is released here. It is declared after the site and
    // so goes first. Both are destroyed within the iteration, so the time per read includes
    // freeing the map.
    std::unique_ptr<SERVER> server(site.Server);
    if (result != kMapOk) state.SkipWithError("the map could not be read");
    // Keeps the compiler from treating the result of the read as unused.
    benchmark::DoNotOptimize(site.Links.count);
  }
  Count(state);
  state.counters["file_bytes"] = FileSize(PathOf(compressed));
}

// Argument 0 is the plain form and 1 the compressed one, so each function gives two results.
BENCHMARK(BM_WriteMap)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMap)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A first argument that is a number is the map's size.
  if (argc > 1 && std::atoi(argv[1]) > 0) {
    // Set before any benchmark runs, as the map is built only once.
    objectCount = std::atoi(argv[1]);
    // The number is taken out by moving the later arguments down one place, so that the benchmark
    // library sees only its own options.
    for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
    --argc;
  }
  const Engine engine;  // its stop removes the documents written
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
