/*
 * Fills the LaunchHost callbacks with functions that open a launched map and pass a browser's text
 * to the active document, both ending in a hint to the document's views.
 */
#include "document/map_launch_host.h"

#include <wx/string.h>

#include "document/fenwold_doc.h"
#include "document/map_documents.h"
#include "document/map_hint.h"

namespace {

bool OpenLaunchedMap(const std::string& path, bool untitled) {
  OpenOptions options;
  options.untitled = untitled;
  CFenwoldDoc* document = OpenMapDocument(wxString::FromUTF8(path.c_str()), options);
  if (!document) return false;
  document->SendHint(hint::kDomainTitle);
  return true;
}

void EchoToActiveDocument(const std::string& text) {
  CFenwoldDoc* document = ActiveFenwoldDoc();
  if (!document) return;
  // The views read the text during the call only.
  std::string copy = text;
  // The hint holds an untyped pointer to writable memory, which the const text cannot supply.
  document->SendHint(hint::kEchoedUrl, copy.data());
}

}  // namespace

LaunchHost MapDocumentLaunchHost() {
  LaunchHost host;
  host.openMap = OpenLaunchedMap;
  host.echoToActiveDocument = EchoToActiveDocument;
  return host;
}
