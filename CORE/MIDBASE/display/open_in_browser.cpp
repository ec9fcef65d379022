// Opening a map object in a browser or helper program through the launcher.
// When the helper needs a file, a copy is fetched first. The helper reads it
// after the launch has returned, so the copy stays on disk until the end of
// the run (display/helper_copies.h); the object itself lets go of it at once.
#include <algorithm>
#include <iterator>
#include <memory>

#include "display/helper_copies.h"
#include "model/site.h"
#include "services/engine_services.h"

namespace {

// The launch record's argument code of the object's local path.
constexpr int32_t kArgLocalPath = 2;

bool NeedsLocalPath(const HelperLaunchRecord& record) {
  const int32_t* end = std::find(std::begin(record.argCodes), std::end(record.argCodes), 0);
  return std::find(std::begin(record.argCodes), end, kArgLocalPath) != end;
}

// The map of a document object: a page's own, else its parent page's.
SITE* MapOf(DocumentObject& object) {
  if (SITE* site = As<SITE>(&object)) return site;
  PAGE* page = As<PAGE>(&object);
  if (!page) page = object.ParentPage;
  return page ? page->site : nullptr;
}

// Hands the fetched copy over to the run: the file stays until it ends, the
// object holds no copy any more. A kept mirror copy stays anyway.
void HandOverCopy(DocumentObject& object) {
  if (object.bLocal) return;
  if (object.LocalPath) KeepHelperCopy(object.LocalPath);
  object.FetchNumber = -1;
  object.LocalPath = nullptr;
}

}  // namespace

int MapObject::OpenInBrowser(uint8_t helperIndex) {
  const std::unique_ptr<HelperLaunchRecord> record =
      Services().FindHelperForObject(this, helperIndex);
  if (!record) return 0;
  DocumentObject* document = AsDocument(this);
  bool fetched = false;
  if (NeedsLocalPath(*record) && !(document && document->LocalPath)) {
    SITE* map = document ? MapOf(*document) : nullptr;
    if (!map || !document->Fetch(*map, false, true)) return 0;
    fetched = true;
  }
  const int result = Services().LaunchHelper(this, *record);
  if (fetched) HandOverCopy(*document);
  return result;
}
