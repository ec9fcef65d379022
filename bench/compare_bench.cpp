// Speed of compare, update and export on two generated maps of one site,
// each of 50,000 pages, images, gateways, media and internet services with
// their links, the newer map differing from the older in 5% of its objects
// and of its links: changed fetch data, objects only in one map, pages that
// hang under another parent, links that point elsewhere. Each run prints
// the time per object compared besides the time of the whole operation.
//
//   compare_bench [objects per map, default 50000] [benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/site.h"
#include "platform/folders.h"

namespace {

constexpr const char* kSiteUrl = "http://bench.example.com/";
// Objects per map; 40% of them pages, 30% images, 10% each gateways, media
// and internet services.
uint32_t objectCount = 50000;
uint32_t Share(uint32_t percent) { return std::max(1u, uint32_t(uint64_t(objectCount) * percent / 100)); }
constexpr uint32_t kFanOut = 8;

// Every 20th object differs; the remainder of its index by 80 says how.
enum Difference { kNone, kFetchData, kOnlyInOne, kElsewhere };

Difference DifferenceOf(uint32_t index) {
  if (index % 20 != 0) return kNone;
  static constexpr Difference kWays[] = {kFetchData, kOnlyInOne, kElsewhere, kFetchData};
  return kWays[(index / 20) % 4];
}

struct Map {
  std::unique_ptr<SERVER> server;
  std::unique_ptr<SITE> site;
  std::vector<PAGE*> pages;
};

class Generator {
 public:
  explicit Generator(bool newer) : newer_(newer) {
    const uint8_t address[4] = {192, 0, 2, 1};
    map_.server = std::make_unique<SERVER>(SERVER::Start()
                                               .Host("bench.example.com")
                                               .Noted("")
                                               .Address(address)
                                               .Root("/")
                                               .HomeFile("index.html"));
    map_.site = std::make_unique<SITE>();
    map_.site->Init(MapStart().Named("Bench").Noted("").SiteRoot(kSiteUrl));
    map_.site->Server = map_.server.get();
    auto url = std::make_unique<CObjectUrl>();
    url->Parse(kSiteUrl, nullptr, nullptr);
    map_.site->SetObjectUrl(std::move(url));
  }

  Map Build() {
    SITE& site = *map_.site;
    const uint32_t kPages = pageCount_ = Share(40), kImages = Share(30), kGateways = Share(10),
                   kMedia = Share(10), kInternet = Share(10);
    for (uint32_t i = 0; i < kPages; ++i) AddPage(i);
    for (uint32_t i = 0; i < kPages; ++i) AddCrossLink(i);
    for (uint32_t i = 0; i < kImages; ++i) {
      Add(i, "/img/i", ".gif", [&](PAGE* parent, std::unique_ptr<CObjectUrl> url) {
        return IMAGE::Create(site,
                             NewObject(kKindImage, parent, parent->Level + 1).Named("").Noted(""),
                             std::move(url), ImageFacts().Alt("alt").InLine());
      });
    }
    for (uint32_t i = 0; i < kGateways; ++i) {
      Add(i, "/cgi-bin/g", ".pl", [&](PAGE* parent, std::unique_ptr<CObjectUrl> url) {
        return GATEWAY::Create(
            site, NewObject(kKindGateway, parent, parent->Level + 1).Named("").Noted(""),
            std::move(url));
      });
    }
    for (uint32_t i = 0; i < kMedia; ++i) {
      Add(i, "/media/m", ".wav", [&](PAGE* parent, std::unique_ptr<CObjectUrl> url) {
        return MEDIA::Create(site,
                             NewObject(kKindMedia, parent, parent->Level + 1).Named("").Noted(""),
                             std::move(url));
      });
    }
    for (uint32_t i = 0; i < kInternet; ++i) {
      Add(i, "mailto:user", "@bench.example.com",
          [&](PAGE* parent, std::unique_ptr<CObjectUrl> url) {
            return INTERNET::Create(
                site, NewObject(kKindInternet, parent, parent->Level + 1).Named("").Noted(""),
                std::move(url));
          });
    }
    return std::move(map_);
  }

 private:
  std::unique_ptr<CObjectUrl> Url(const std::string& address) {
    auto url = std::make_unique<CObjectUrl>(map_.site->UrlTable.get());
    url->Parse(address.c_str(), map_.site->ObjectURL.get(), nullptr);
    return url;
  }

  void Link(PAGE* from, DocumentObject* to, uint32_t kind) {
    LINK* link = LINK::Create(*map_.site, *from, *to, NewLink(kind, "text", "x.html"));
    lst_Append(from->LinksOfKind(kind), link);
  }

  // The older map carries the user's annotations on every tenth object.
  void Annotate(DocumentObject* object, uint32_t index) {
    if (newer_ || index % 10 != 0) return;
    StringPool& pool = map_.site->Pool;
    object->Name = pool.Intern(("Object " + std::to_string(index)).c_str());
    object->PrivateNotes = pool.Intern("checked");
  }

  // Fetch data and sizes; the newer map's differ where the index says so.
  void Fetched(DocumentObject* object, uint32_t index) {
    const bool differs = newer_ && DifferenceOf(index) == kFetchData;
    object->ObjectURL->status = differs ? 404 : 200;
    object->ObjectURL->size = 1000 + index;
    object->ObjectURL->date = 800000000 + int32_t(index);
  }

  void AddPage(uint32_t i) {
    SITE& site = *map_.site;
    const uint32_t parentIndex = i == 0 ? 0 : (i - 1) / kFanOut;
    // In the newer map some pages hang under the page before their parent;
    // the older parent still links to them.
    const bool moved = newer_ && i > kFanOut && DifferenceOf(i) == kElsewhere;
    PAGE* parent = i == 0 ? nullptr : map_.pages[moved ? parentIndex - 1 : parentIndex];
    const std::string address =
        i == 0 ? std::string(kSiteUrl) : "/s" + std::to_string(i / 1000) + "/p" + std::to_string(i) + ".html";
    PAGE* page = PAGE::Create(
        site, NewObject(kKindPage, parent, parent ? parent->Level + 1 : 1).Named("").Noted(""),
        Url(address));
    page->Title = site.Pool.Intern(("Page " + std::to_string(i)).c_str());
    page->PageSize = page->TotalSize = 2000 + i;
    Fetched(page, i);
    Annotate(page, i);
    if (parent) Link(parent, page, kKindLinkFirstDiscovery);
    if (moved) Link(map_.pages[parentIndex], page, kKindLinkDeeper);
    if (!site.HomePage) site.HomePage = page;
    map_.pages.push_back(page);
  }

  // One link from each page to another, 5% of them elsewhere in the newer map.
  void AddCrossLink(uint32_t i) {
    const uint32_t step = newer_ && i % 20 == 10 ? 7907 : 7919;
    Link(map_.pages[i], map_.pages[(uint64_t(i) * step + 1) % pageCount_], kKindLinkSameLevel);
  }

  template <class Make>
  void Add(uint32_t i, const char* prefix, const char* suffix, Make make) {
    // An object only in one map: in the older one under its own address, in
    // the newer one under another.
    const bool renamed = newer_ && DifferenceOf(i) == kOnlyInOne;
    const std::string address = prefix + std::to_string(i) + (renamed ? "n" : "") + suffix;
    PAGE* parent = map_.pages[(uint64_t(i) * 13) % pageCount_];
    DocumentObject* object = make(parent, Url(address));
    Fetched(object, i);
    Annotate(object, i);
    Link(parent, object, kKindLinkFirstDiscovery);
  }

  bool newer_;
  uint32_t pageCount_ = 0;
  Map map_;
};

const Map& Older() {
  static const Map map = Generator(false).Build();
  return map;
}

const Map& Newer() {
  static const Map map = Generator(true).Build();
  return map;
}

struct Reports {
  ObjectList newObjects;
  ObjectList changed;
  ObjectList orphans;
};

void Count(benchmark::State& state, const SITE& site, const Reports& reports) {
  const double objects = site.Pages.count + site.Images.count + site.Gateways.count +
                         site.Media.count + site.Internet.count;
  state.counters["objects"] = objects;
  state.counters["per_object"] = benchmark::Counter(
      objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["links"] = site.Links.count;
  state.counters["new"] = reports.newObjects.count;
  state.counters["changed"] = reports.changed.count;
  state.counters["orphans"] = reports.orphans.count;
}

void BM_Compare(benchmark::State& state) {
  SITE& target = *Newer().site;
  SITE& source = *Older().site;
  for (auto _ : state) {
    Reports reports;
    benchmark::DoNotOptimize(target.Compare(
        source, CompareOptions().Lists(&reports.newObjects, &reports.changed, &reports.orphans),
        nullptr, nullptr));
    state.PauseTiming();
    Count(state, target, reports);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Compare)->Unit(benchmark::kMillisecond)->Iterations(5);

// Update changes the newer map, so each run gets a fresh one.
void BM_CompareAndUpdate(benchmark::State& state) {
  SITE& source = *Older().site;
  for (auto _ : state) {
    state.PauseTiming();
    Map target = Generator(true).Build();
    Reports reports;
    state.ResumeTiming();
    benchmark::DoNotOptimize(target.site->Compare(
        source,
        CompareOptions().Updating().Lists(&reports.newObjects, &reports.changed, &reports.orphans),
        nullptr, nullptr));
    state.PauseTiming();
    Count(state, *target.site, reports);
    target.site.reset();
    target.server.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CompareAndUpdate)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Export(benchmark::State& state) {
  SITE& site = *Newer().site;
  const std::string path = PrivateTempFolder() + "bench-export.txt";
  for (auto _ : state) benchmark::DoNotOptimize(site.Export(path.c_str(), nullptr, nullptr, nullptr));
  state.counters["bytes"] = double(std::filesystem::file_size(path));
  Count(state, site, Reports());
  RemovePrivateTempFolder();
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  // A first argument that is a number is the size of each map.
  if (argc > 1 && std::atoi(argv[1]) > 0) {
    objectCount = uint32_t(std::atoi(argv[1]));
    for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
    --argc;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
