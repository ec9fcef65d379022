// Making a new map: of a web site from the address of its home page (or from
// the map its server publishes), or of a site kept as files on the local
// disk. Either way the new map holds its server record, its home page and
// what the home page's one analysis found; further growth is the robot's.
#include <memory>
#include <string>

#include "document/map_document.h"
#include "fetch/fetch_files.h"
#include "fetch/http_fetch.h"
#include "model/site.h"
#include "model/text_helpers.h"
#include "platform/ascii.h"
#include "services/engine_services.h"

namespace {

constexpr char kHomePageNote[] = "Home Page";
constexpr char kPublishedMapFile[] = "default.vtl";

// The server's address is never looked up; its record carries 0.0.0.0.
SERVER::Start ServerStart(const char* host, uint8_t local, const char* root, const char* file) {
  SERVER::Start start;
  start.domain = start.hostName = host;
  start.note = "";
  start.local = local;
  start.serverRoot = root;
  start.homeFile = file;
  return start;
}

// The home page of a new map, with its note.
PAGE* MakeHomePage(SITE& map, const char* address, uint8_t local) {
  NewObject home(kKindPage, nullptr, 1);
  home.note = kHomePageNote;
  home.local = local;
  return PAGE::Create(map, home, nullptr, address);
}
const char* TextOrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// `text` resolved against `base` into a URL record of its own; none when the
// text is refused.
std::unique_ptr<CObjectUrl> OwnUrl(const std::string& text, CUrl* base) {
  auto url = std::make_unique<CObjectUrl>();
  if (url->Parse(text.c_str(), base, nullptr) != url.get()) return nullptr;
  return url;
}

// Host names compare without regard to case.
bool SameHost(const char* a, const char* b) { return a && b && EqualsNoCase(a, b); }

// What a start address gives: the host with its port, taken from the parsed
// address; the rest of the address as directory and file; the address as
// the map's notes keep it (without a password).
struct StartAddress {
  std::string host;
  SITE::HomePath path;
  std::string notes;
  std::string siteAddress;  // "http://", the host, the directory and "/"
};

StartAddress ReadStartAddress(const char* startUrl, const char* homeFile) {
  StartAddress start;
  const std::string text = startUrl ? startUrl : "";
  CUrl parsed;
  const bool parses = parsed.Parse(text.c_str(), nullptr, nullptr) == &parsed;
  if (parses && parsed.Host()) {
    start.host = parsed.Host();
    if (parsed.Port()) start.host += std::string(":") + parsed.Port();
  }
  start.notes = parses && parsed.GivenText() ? parsed.GivenText() : text;
  const size_t scheme = text.find("://");
  const size_t pathStart = text.find_first_of("/\\", scheme == std::string::npos ? 0 : scheme + 3);
  if (pathStart != std::string::npos) {
    start.path = SITE::SplitHomePath(text.substr(pathStart).c_str(), homeFile);
  } else if (homeFile) {
    start.path.file = homeFile;
  }
  start.siteAddress = "http://" + start.host + start.path.directory;
  if (start.siteAddress.back() != '/') start.siteAddress += '/';
  return start;
}

// A published map is taken only when it belongs to the map asked for: its
// own address on the same host and port, its server record of the same
// host, and its home page within the start directory.
bool BelongsTo(const SITE& published, const SERVER& server, CObjectUrl& siteUrl,
               const std::string& host) {
  const std::unique_ptr<CObjectUrl> root = OwnUrl("/", &siteUrl);
  const CObjectUrl* ownUrl = published.ObjectURL.get();
  const PAGE* home = published.HomePage;
  return root && ownUrl && ownUrl->IsWithin(*root) && home && home->ObjectURL &&
         home->ObjectURL->IsWithin(siteUrl) && SameHost(server.ServerDomain, host.c_str());
}

// Fetches the server's published map and, when it belongs to the map asked
// for, reads it into `map` (a map not initialised yet). The published map
// is read first into a map of its own, so that a document that fails half
// way or belongs elsewhere leaves nothing behind.
bool ReadPublishedMap(SITE& map, CObjectUrl& siteUrl, const std::string& host) {
  const std::unique_ptr<CObjectUrl> address = OwnUrl(kPublishedMapFile, &siteUrl);
  if (!address || !address->CanonicalText()) return false;
  HeaderInfo header;
  FetchJob job;
  job.url = address->CanonicalText();
  job.header = &header;
  const FetchResult number = HttpFetch(job);
  if (number < 0) return false;
  const std::string path = TempFilePath(number);
  bool belongs = false;
  {
    SITE published{SITE::Scratch{}};
    const int read = published.ReadMap(path.c_str(), nullptr, nullptr);
    const std::unique_ptr<SERVER> server(published.Server);
    published.Server = nullptr;
    belongs = read == kMapOk && server && BelongsTo(published, *server, siteUrl, host);
  }
  const bool adopted = belongs && map.ReadMap(path.c_str(), nullptr, nullptr) == kMapOk;
  DeleteTempFile(number);
  return adopted;
}

// A published map describes the publisher's disk, not this one.
void ClearLocalState(DocumentObject& object) {
  object.bLocal = 0;
  object.LocalPath = nullptr;
  object.SourcePath = nullptr;
}

template <class T>
void ClearLocalState(lst_List<T>& list) {
  for (T* object : list) ClearLocalState(*object);
}

}  // namespace

SITE::SITE(const WebSiteStart& site) : SITE() {
  const StartAddress start = ReadStartAddress(site.startUrl, site.homeFile);
  const char* directory = start.path.hasDirectory ? start.path.directory.c_str() : nullptr;
  const char* file = TextOrNull(start.path.file);
  auto server = std::make_unique<SERVER>(ServerStart(start.host.c_str(), 0, directory, file));
  std::unique_ptr<CObjectUrl> siteUrl = OwnUrl(start.siteAddress, server->ObjectURL.get());

  if (site.tryPublishedMap && siteUrl && ReadPublishedMap(*this, *siteUrl, start.host)) {
    ClearLocalState(*this);
    ClearLocalState(*Server);
    ClearLocalState(Pages);
    ClearLocalState(Images);
    ClearLocalState(Gateways);
    ClearLocalState(Media);
    ClearLocalState(Internet);
    bKeepCopies = site.keepCopies;
    SetRootPath(site.rootPath);
    bDosNames = static_cast<uint8_t>(Services().GetOptionInt(kOptForceDOSNaming) != 0);
    bObeyRobots = site.ignoreRobots ? 0 : 1;
    bModified = 0;
    bPublished = 1;
    MakeCurrent();
    return;
  }

  MapStart map;
  map.keepCopies = site.keepCopies;
  map.name = file;
  map.publicNotes = start.notes.c_str();
  map.rootPath = site.rootPath;
  Init(map);
  Server = server.release();  // the caller's from now on
  SetObjectUrl(std::move(siteUrl));
  const std::string homeAddress = start.siteAddress + start.path.file;
  HomePage = MakeHomePage(*this, homeAddress.c_str(), bLocal);
  HomePage->PrivateNotes = Pool.Intern(AnalysisNote().c_str());
  bObeyRobots = site.ignoreRobots ? 0 : 1;
  HomePage->Analyse(false, false);
}

SITE::SITE(const char* domain, const char* homePath, const char* cgiDirectory) : SITE() {
  const HomePath split = SplitHomePath(homePath, nullptr);
  const char* directory = split.hasDirectory ? split.directory.c_str() : nullptr;
  const char* file = TextOrNull(split.file);
  MapStart map;
  map.local = 1;
  map.name = file ? file : homePath;
  map.publicNotes = directory;
  Init(map);
  Server = std::make_unique<SERVER>(ServerStart(domain, 1, directory, file))
               .release();  // the caller's from now on
  if (cgiDirectory) GatewayDirs->Add("cgi-bin", cgiDirectory, 1);
  SetObjectUrl(OwnUrl(std::string("http://") + (domain ? domain : ""), Server->ObjectURL.get()));
  HomePage = MakeHomePage(*this, file ? file : "", 1);
  HomePage->Analyse(false, false);
  HomePage->PrivateNotes = Pool.Intern(AnalysisNote().c_str());
}
