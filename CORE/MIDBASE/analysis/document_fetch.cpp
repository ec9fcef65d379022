// Fetching one map object's document or response head, the lasting name of a
// fetched document, and letting go of what a fetch left on disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "analysis/local_copy.h"
#include "fetch/fetch_files.h"
#include "fetch/http_fetch.h"
#include "model/site.h"
#include "model/text_helpers.h"
#include "robot/robot_rules.h"
#include "services/engine_services.h"
#include "services/engine_state.h"
#include "types/content_types.h"

namespace {

// The temp copies this process made from fetched documents, by path: the
// only files that ReleaseFetched deletes. A LocalPath from anywhere else (a
// kept copy, a file of a local tree, a path read from a document) is never
// deleted, and neither is a temp name that a copy has left: instances that
// share a cache folder share its names.
// The engine forgets them at its stop.
class TempCopies {
 public:
  static void Remember(const std::string& path) {
    EngineState& engine = TheEngine();
    std::lock_guard<std::mutex> lock(engine.tempCopiesMutex);
    engine.tempCopies.insert(path);
  }
  // True when `path` was one; it is forgotten.
  static bool Forget(const char* path) {
    EngineState& engine = TheEngine();
    std::lock_guard<std::mutex> lock(engine.tempCopiesMutex);
    return engine.tempCopies.erase(path) != 0;
  }
};

bool IsReadableRegularFile(const char* path) {
  if (!path || !*path) return false;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular;
}

// The default file name that a local object's path takes under the server
// root, as its constructor gives it.
const char* LocalDefaultName(const DocumentObject& object, const SITE& map) {
  if (object.RecordClass == PAGE::kClass) return map.Server ? map.Server->HomeFile : nullptr;
  return ClassRecord(object.RecordClass).localName;
}

bool SameHostAndPort(const CUrl& a, const CUrl& b) {
  auto text = [](const char* t) { return std::string(t ? t : ""); };
  auto port = [&](const CUrl& url) { return url.Port() && *url.Port() ? text(url.Port()) : "80"; };
  return a.Host() && *a.Host() && text(a.Host()) == text(b.Host()) && port(a) == port(b);
}

// An object whose document is a file of the local tree (or a copy kept by a
// map that no longer keeps copies): it is read, never fetched.
bool ReadsLocalTree(const DocumentObject& object, const SITE& map) {
  return object.bLocal && (!map.bKeepCopies || map.bLocal);
}

// Finds a local object's file (under the server root when it has no path
// yet); only a regular file counts.
bool FindLocalFile(DocumentObject& object, SITE& map) {
  CObjectUrl& url = *object.ObjectURL;
  if (!object.LocalPath) {
    const char* root = map.Server ? map.Server->ServerRoot : nullptr;
    object.LocalPath = map.Pool.Intern(url.PathText(root, LocalDefaultName(object, map)).c_str());
  }
  if (!IsReadableRegularFile(object.LocalPath)) {
    url.status = kStatusLocalMissing;
    return false;
  }
  uint64_t size = 0;
  int64_t modified = 0;
  FileSizeAndTime(object.LocalPath, &size, &modified);
  url.size = static_cast<uint32_t>(size);
  url.date = static_cast<int32_t>(modified);
  object.bInstance = 1;
  return true;
}

// An address that a fetch may ask for in place of the object's own: an
// absolute http address with a host.
bool IsRequestable(const CUrl& url) {
  return url.SchemeId() == kSchemeHttp && url.Host() && *url.Host() && url.CanonicalText() &&
         !(url.Flags() & kUrlRelative);
}

// Appends `address` to the chain unless the chain already ends there (a
// redirect to the address itself, or a later fetch that found the same).
void AddRedirect(CObjectUrl& url, const char* text, CUrl* base) {
  CUrl parsed;
  if (parsed.Parse(text, base, nullptr) != &parsed || url.Effective().IsEqual(parsed)) return;
  url.AddRedirect(text, base);
}

// What the server said about `url` in answer to `job`. The server record's
// two texts follow answers from the map's own host and port only.
void RecordAnswer(CObjectUrl& url, const FetchJob& job, SITE& map, const HeaderInfo& header) {
  if (header.lastModified != 0 && header.lastModified != kDateUnknown) {
    url.date = static_cast<int32_t>(header.lastModified);
  }
  url.status = static_cast<uint32_t>(header.status);
  // Without a Content-Length (or without a head at all) the size of a GET
  // that loaded is what came.
  if (header.headComplete && header.contentLength >= 0) {
    url.size = static_cast<uint32_t>(header.contentLength);
  } else if (job.headOnly != 1 && job.result >= 0) {
    url.size = static_cast<uint32_t>(std::min<uint64_t>(job.bodyBytes, kUnknownSize - 1));
  } else if (header.headComplete) {
    url.size = kUnknownSize;  // a head without the field
  }
  if (!header.contentType.empty()) url.SetMimeText(header.contentType.c_str());
  // Redirects that were followed end at the address that answered. A
  // Location that was not followed (another scheme, the redirect bound)
  // is kept too, resolved against the address that sent it, so that the
  // chain holds absolute addresses; a later fetch asks for it only when it
  // is an http address (see DocumentObject::Fetch).
  if (!job.answeredUrl.empty()) AddRedirect(url, job.answeredUrl.c_str(), nullptr);
  if (header.lastHeadLocation && header.status >= 300 && header.status <= 399 &&
      !header.location.empty()) {
    CUrl answered;
    const std::string& sender = job.answeredUrl.empty() ? job.url : job.answeredUrl;
    const bool resolvable = answered.Parse(sender.c_str(), nullptr, nullptr) == &answered;
    CUrl location;
    const bool absolute = location.Parse(header.location.c_str(), nullptr, nullptr) == &location &&
                          location.Scheme();
    AddRedirect(url, header.location.c_str(), absolute || !resolvable ? nullptr : &answered);
  }

  SERVER* server = map.Server;
  if (!server || !map.ObjectURL || !SameHostAndPort(url.Effective(), map.ObjectURL->Effective()))
    return;
  if (server->MimeVersion) server->MimeVersion = server->Pool.Intern(header.mimeVersion.c_str());
  if (server->ServerSoftware) server->ServerSoftware = server->Pool.Intern(header.server.c_str());
}

}  // namespace

bool DocumentObject::Fetch(SITE& map, bool headOnly, bool skipRobots) {
  bInstance = 0;
  map.bModified = 1;
  if (!ObjectURL) return false;
  CObjectUrl& url = *ObjectURL;
  FetchNumber = -1;
  if (ReadsLocalTree(*this, map)) return FindLocalFile(*this, map);

  // The first redirect when it is an http address: a redirect to another
  // scheme, never requested, leaves the object asked for at its own
  // address, so its status always comes from a real request.
  const CUrl& requested = url.Next() && IsRequestable(*url.Next()) ? *url.Next() : url;
  const char* address = requested.CanonicalText();
  if (!skipRobots && address && map.RobotRules && map.RobotRules->IsObeyed() &&
      !map.RobotRules->IsAllowed(address)) {
    url.status = kStatusRobotsRefused;
    bInstance = 1;
    bExcluded = 1;
    return false;
  }
  if (!address) return false;

  url.status = kStatusNoAnswer;
  HeaderInfo header;
  FetchJob job;
  job.url = address;
  if (requested.Password()) job.password = requested.Password();
  job.header = &header;
  job.headOnly = headOnly ? 1 : 0;
  if (!skipRobots) bExcluded = 0;
  FetchResult result;
  {
    const std::unique_ptr<EngineBusyState> busy = Services().StartBusyState();
    result = HttpFetch(job);
  }

  if (result == kFetchCancelled) {
    bInstance = job.timedOut ? 0 : 1;  // a time-out is an answer that never came
    return false;
  }
  if (header.status != kStatusNoAnswer) RecordAnswer(url, job, map, header);
  if (result < 0) {
    // A body over the fetch layer's cap: an image or a media file is found
    // all the same, without a copy.
    const bool found =
        job.overCap && (RecordClass == ObjectClass::kImage || RecordClass == ObjectClass::kMedia);
    bInstance = found ? 1 : 0;
    return found;
  }
  if (headOnly) {
    bInstance = 1;
    return true;
  }

  FetchNumber = result;
  const std::string path = TempFilePath(result);
  if (path.empty()) return false;
  LocalPath = map.Pool.Intern(path.c_str());
  StoreMirrorCopy(map);
  if (bLocal) FetchNumber = -1;  // the file left the temp name for the mirror
  bInstance = 1;
  return true;
}

const char* DocumentObject::StoreMirrorCopy(SITE& map) {
  const std::string present = LocalPath ? LocalPath : "";
  const CObjectUrl* url = ObjectURL.get();
  const char* extension = url ? ExtensionOfKind(url->contentKind) : nullptr;
  auto extended = [extension](std::string name) {
    if (extension) name.append(".").append(extension);
    return name;
  };

  std::string kept;
  const std::string root = map.RootPath ? map.RootPath : "";
  if (map.bKeepCopies && !root.empty() && url && map.IsWithinSite(url)) {
    const std::string name = url->PathText(root.c_str(), "index");
    if (name.size() > root.size() + 1 && name.compare(0, root.size(), root) == 0 &&
        name[root.size()] == '/') {
      std::string relative = name.substr(root.size() + 1);
      const char* file = url->Effective().File();
      if (!file || !*file) relative = extended(relative);
      if (map.bDosNames) ShortenTo83(relative);
      if (MoveIntoTree(present, root, relative)) kept = root + "/" + relative;
    }
  }

  bLocal = kept.empty() ? 0 : 1;
  if (kept.empty()) {
    // An ordinary temp copy: the temp file under the extension of its kind.
    const auto slash = present.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : present.substr(0, slash + 1);
    std::string name = extended(present.substr(folder.size()));
    if (map.bDosNames) ShortenTo83(name);
    const std::string target = folder + name;
    kept = target != present && !present.empty() && MoveFile(present, target) ? target : present;
    if (!kept.empty()) TempCopies::Remember(kept);
  }
  LocalPath = map.Pool.Intern(kept.c_str());
  return LocalPath;
}

void DocumentObject::ReleaseFetched() {
  if (bLocal) {
    bDynamic = 0;
    return;
  }
  if (LocalPath && TempCopies::Forget(LocalPath)) ::unlink(LocalPath);
  FetchNumber = -1;
  LocalPath = nullptr;
}
