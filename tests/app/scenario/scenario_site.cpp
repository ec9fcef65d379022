/*
 * Serves the fixture web site from two scratch folders behind two servers, and turns map windows
 * and maps into plain values that a test can compare. The constructor writes the first fixture,
 * and Serve later moves the folders from the current fixture to the next, taking fixture_ as the
 * record of what they hold. ShownItems hops to the user-interface thread by itself, while
 * CompareFacts and KeysOf read the map on the calling thread. Those two build the same
 * class-and-URL key, so the keys of a report's list can be looked up among the facts.
 */
#include "scenario_site.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui_app.h"
#include "map_description.h"
#include "model/site.h"
#include "tree/map_tree_ctrl.h"
#include "tree/tree_pictures.h"

namespace scenario {

namespace fs = std::filesystem;

// When either server is not running, fixture_ stays null and ready_ false. Fixture() and Serve
// dereference fixture_, so check Ready() before calling them.
WebSite::WebSite() {
  if (!other_.Running() || !site_.Running()) return;
  fixture_ = std::make_unique<FixtureSite>(Make());
  ready_ = fixture_->Write(siteFolder_.Path(), otherFolder_.Path());
}

std::string WebSite::Error() const {
  if (!site_.Running()) return site_.Error();
  if (!other_.Running()) return other_.Error();
  return ready_ ? "" : "the site could not be written under " + siteFolder_.Path();
}

FixtureSite WebSite::Make(const FixtureShape& shape) const {
  return FixtureSite(site_.Url(""), other_.Url(""), shape);
}

bool WebSite::Serve(const FixtureSite& next) {
  // Both sides are maps from path to bytes computed from the fixtures, so the difference is found
  // without reading the folders.
  const auto now = fixture_->Files(siteFolder_.Path(), otherFolder_.Path());
  const auto wanted = next.Files(siteFolder_.Path(), otherFolder_.Path());
  bool done = true;
  for (const auto& [path, bytes] : now) {
    std::error_code error;
    // fs::remove also returns false for a file that was not there, so a file already gone makes
    // the result false too.
    if (!wanted.count(path)) done &= fs::remove(path, error) && !error;
  }
  for (const auto& [path, bytes] : wanted) {
    const auto was = now.find(path);
    if (was != now.end() && was->second == bytes) continue;
    std::error_code error;
    // This error is not looked at: without its folder the stream below cannot open, and that
    // clears `done`.
    fs::create_directories(fs::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    done &= static_cast<bool>(out);
  }
  fixture_ = std::make_unique<FixtureSite>(next);
  return done;
}

std::vector<ShownItem> ShownItems(CMapTreeCtrl* tree) {
  // One call walks all the rows, so they show a single state of the tree. The object pointers
  // still belong to the map and are only good while it keeps them.
  return gui::OnUi([tree] {
    std::vector<ShownItem> items;
    const int count = tree->RowCount();
    for (int row = 0; row < count; ++row) {
      const NodeItem item = tree->ItemAtRow(row);
      ShownItem shown;
      shown.depth = tree->DepthOf(item);
      const char* text = tree->GetItemText(item);
      shown.text = text ? text : "";
      shown.colour = tree->ItemColour(item);
      shown.icon = tree->BitmapOfPicture(tree->ItemIcon(item));
      if (const CNodeItemRecord* record = tree->GetItemData(item)) {
        shown.object = record->Object;
        shown.entry = record->EntryObject;
        shown.linkItem = record->bLinkItem != 0;
      }
      items.push_back(shown);
    }
    return items;
  });
}

std::string Describe(const std::vector<ShownItem>& items) {
  std::ostringstream out;
  for (const ShownItem& item : items) {
    // An item of depth 2 with bitmap 123 and colour 0xFF0000 gives four blanks, its text and "[123
    // ff0000]". Without the return to std::dec the next item's bitmap id would come out in
    // hexadecimal.
    out << std::string(static_cast<size_t>(item.depth) * 2, ' ') << item.text << " [" << item.icon
        << " " << std::hex << item.colour << std::dec << (item.linkItem ? " link" : "") << "]\n";
  }
  return out.str();
}

namespace {

std::string Text(const char* text) { return text ? text : ""; }

void Fetched(std::ostringstream& out, const DocumentObject& object) {
  out << "level " << object.Level << " hyperlink '" << Text(object.HyperLink) << "'";
  // An object without an ObjectURL ends after its hyperlink, so its text differs from that of the
  // same object once it has one.
  if (const CObjectUrl* url = object.ObjectURL.get()) {
    out << " url " << int(url->contentKind) << "/" << url->status << "/" << url->date << "/"
        << url->size << "/" << Text(url->MimeText());
  }
}

// Writes the common facts first, then lets `own` append those of the class. Objects with the same
// class and URL share one entry, and the last in the list wins.
template <class T, class Own>
void FactsOf(const lst_List<T>& list, ObjectClass cls, std::map<CompareKey, std::string>& facts,
             Own own) {
  for (T* object : list) {
    std::ostringstream out;
    Fetched(out, *object);
    own(out, *object);
    facts[{cls, UrlTextOf(object)}] = out.str();
  }
}

}  // namespace

std::map<CompareKey, std::string> CompareFacts(const SITE& map) {
  std::map<CompareKey, std::string> facts;
  FactsOf(map.Pages, ObjectClass::kPage, facts, [](std::ostringstream& out, const PAGE& page) {
    out << " page " << page.PageSize << "/" << page.TotalSize << "/" << page.Headings.count << " '"
        << Text(page.Title) << "' '" << Text(page.HTMLVersion) << "' links";
    for (const auto& links : page.Links) out << " " << links.count;
  });
  FactsOf(map.Images, ObjectClass::kImage, facts, [](std::ostringstream& out, const IMAGE& image) {
    out << " image " << int(image.bIsMap) << "/" << int(image.bInLine) << "/" << image.Size << " '"
        << Text(image.AltString) << "'";
  });
  // Media and Internet objects add nothing of their own; the common facts are all that is compared
  // for them.
  FactsOf(map.Media, ObjectClass::kMedia, facts, [](std::ostringstream&, const MEDIA&) {});
  FactsOf(map.Gateways, ObjectClass::kGateway, facts,
          [](std::ostringstream& out, const GATEWAY& gateway) {
            out << " gateway " << gateway.Language << "/" << int(gateway.bPost) << "/"
                << gateway.ReturnType;
          });
  FactsOf(map.Internet, ObjectClass::kInternet, facts, [](std::ostringstream&, const INTERNET&) {});
  return facts;
}

// A null list gives an empty set, and entries that AsDocument turns down are left out. Duplicates
// fall together in the set, so its size can be below the list's.
std::set<CompareKey> KeysOf(const ObjectList* list) {
  std::set<CompareKey> keys;
  if (!list) return keys;
  for (lst_Node<MapObject>* node : *list) {
    if (const DocumentObject* object = AsDocument(node->data))
      keys.insert({object->RecordClass, UrlTextOf(object)});
  }
  return keys;
}

std::string Describe(const std::set<CompareKey>& keys) {
  std::string text;
  for (const CompareKey& key : keys) text += "  " + std::to_string(int(key.first)) + " " + key.second + "\n";
  return text;
}

}  // namespace scenario
