// Compare and update: two maps of one site, object by object.
#include <cstring>
#include <ctime>
#include <string>

#include "compare/compare_work.h"
#include "model/site.h"
#include "model/text_helpers.h"

namespace {

// Texts differ byte for byte, an absent text being equal to an empty one.
bool Differ(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") != 0; }

bool HasText(const char* text) { return text && *text; }

// What a fetch learnt about the two objects' documents differs.
bool FetchDataDiffer(const CObjectUrl* a, const CObjectUrl* b) {
  // Two objects without an address count as equal here, one with and one without as different.
  if (!a || !b) return a != b;
  return a->contentKind != b->contentKind || a->status != b->status || a->date != b->date ||
         a->size != b->size || Differ(a->MimeText(), b->MimeText());
}

// With -1 for a missing address, two objects that both lack one do not differ in date.
int32_t DateOf(const DocumentObject& object) {
  return object.ObjectURL ? object.ObjectURL->date : -1;
}

bool SameUrl(const DocumentObject* a, const DocumentObject* b) {
  return a->ObjectURL && b->ObjectURL && a->ObjectURL->IsEqual(*b->ObjectURL);
}

// One comparison of a target object O with its source counterpart S. With
// `check`, differences are looked for; with `update`, S's annotations are
// written into O (texts interned in the target's pool).
class ObjectComparison {
 public:
  // `check` and `update` are independent: an update without a list of changes still writes the
  // annotations but looks for no differences.
  ObjectComparison(SITE& target, bool check, bool update)
      : target_(target), check_(check), update_(update) {}

  // The casts need `s` to be of the same class as `o`. CompareStep ensures it by searching the
  // source index of that class.
  bool Compare(MapObject& o, MapObject& s) {
    switch (o.RecordClass) {
      case ObjectClass::kPage:
        return ComparePage(static_cast<PAGE&>(o), static_cast<PAGE&>(s));
      case ObjectClass::kImage:
        return CompareImage(static_cast<IMAGE&>(o), static_cast<IMAGE&>(s));
      case ObjectClass::kGateway:
        return CompareGateway(static_cast<GATEWAY&>(o), static_cast<GATEWAY&>(s));
      default:
        return CompareDocument(static_cast<DocumentObject&>(o),
                               static_cast<DocumentObject&>(s), check_);
    }
  }

 private:
  // Visibility and open state are the user's view of the map: they are carried over on update but
  // do not count as a change.
  bool CompareMapPart(MapObject& o, const MapObject& s, bool check) {
    const bool changed = check && (o.Level != s.Level || Differ(o.HyperLink, s.HyperLink));
    if (update_) {
      o.bVisible = s.bVisible;
      o.bIsOpen = s.bIsOpen;
    }
    return changed;
  }

  bool CompareDocument(DocumentObject& o, const DocumentObject& s, bool check) {
    const bool fetchChanged = check && FetchDataDiffer(o.ObjectURL.get(), s.ObjectURL.get());
    // CompareMapPart stands on the left of || so that it runs, and updates, even when a difference
    // is already known. The narrowed `check` only spares it the comparison. The page, image and
    // gateway versions follow the same pattern.
    const bool changed = CompareMapPart(o, s, check && !fetchChanged) || fetchChanged;
    if (update_) {
      StringPool& pool = target_.Pool;
      o.Name = pool.Intern(s.Name);
      o.PublicNotes = pool.Intern(s.PublicNotes);
      o.Owner = pool.Intern(s.Owner);
      o.bShowTo = s.bShowTo;
      o.PrivateNotes = pool.Intern(UpdatedNotes(s.PrivateNotes).c_str());
    }
    return changed;
  }

  bool ComparePage(PAGE& o, const PAGE& s) {
    bool changed = check_ && (o.PageSize != s.PageSize || o.TotalSize != s.TotalSize ||
                              o.Headings.count != s.Headings.count || DateOf(o) != DateOf(s) ||
                              Differ(o.Title, s.Title) || Differ(o.HTMLVersion, s.HTMLVersion));
    // Lists are compared by length alone: a page that swapped one link for another shows no
    // difference here.
    for (int list = 0; check_ && list < kPageLinkLists; ++list) {
      changed = changed || o.Links[list].count != s.Links[list].count;
    }
    // Must run before the name is looked at below, because it overwrites the target's name with
    // the source's.
    changed = CompareDocument(o, s, check_ && !changed) || changed;
    // A name that was only the old title follows the new title.
    if (update_ && !Differ(s.Name, s.Title) && Differ(o.Title, o.Name)) o.Name = o.Title;
    return changed;
  }

  bool CompareImage(IMAGE& o, const IMAGE& s) {
    const bool changed = check_ && (o.bIsMap != s.bIsMap || o.bInLine != s.bInLine ||
                                    o.Size != s.Size || Differ(o.AltString, s.AltString));
    return CompareDocument(o, s, check_ && !changed) || changed;
  }

  bool CompareGateway(GATEWAY& o, const GATEWAY& s) {
    const bool changed = check_ && (o.Language != s.Language || o.bPost != s.bPost ||
                                    o.ReturnType != s.ReturnType);
    return CompareDocument(o, s, check_ && !changed) || changed;
  }

  // The source's private notes and a line end (when it has notes), then the
  // stamp of this update.
  static std::string UpdatedNotes(const char* sourceNotes) {
    std::string notes;
    // Earlier stamps stay: the notes "Checked" become "Checked", a line end and the new stamp, and
    // a later update from that map adds another line.
    if (HasText(sourceNotes)) notes.append(sourceNotes).append("\r\n");
    char now[32] = {};
    NowText(now, sizeof now);
    return notes.append("Object Updated - ").append(now);
  }

  SITE& target_;
  bool check_;
  bool update_;
};

// The classes compared, in the order their objects are walked and their
// orphans listed (links are not compared).
constexpr ObjectClass kCompared[] = {ObjectClass::kPage, ObjectClass::kImage,
                                     ObjectClass::kMedia, ObjectClass::kGateway,
                                     ObjectClass::kInternet};

// The objects of `site`'s list of class `cls`, in list order.
template <class Visit>
void ForEachOf(const SITE& site, ObjectClass cls, Visit visit) {
  for (MapObject* object = ClassRecord(cls).firstIn(site); object; object = object->next) {
    visit(*object);
  }
}

void IndexList(UrlIndex& index, const SITE& site, ObjectClass cls) {
  ForEachOf(site, cls, [&](MapObject& object) { index.Add(static_cast<DocumentObject*>(&object)); });
}

// The first link of `page` to `target` in its lists to another site, deeper,
// upward and at the same level.
LINK* FirstLinkTo(CompareWorkRecord& work, PAGE& page, const MapObject& target) {
  // The table of a page's links is built at the first question about that page and serves the
  // later ones, so the lists are not searched again for each object.
  auto [entry, made] = work.routesFrom.try_emplace(&page);
  auto& firstLinks = entry->second;
  if (made) {
    // The order decides: try_emplace keeps the first link met, so a link to another site wins over
    // a deeper one to the same target.
    for (PageLinkList list : {kLinksOtherSite, kLinksDeeper, kLinksUpward, kLinksSameLevel}) {
      for (lst_Node<LINK>* node : page.Links[list]) {
        if (node->data && node->data->Referenced) {
          firstLinks.try_emplace(node->data->Referenced, node->data);
        }
      }
    }
  }
  const auto found = firstLinks.find(&target);
  return found == firstLinks.end() ? nullptr : found->second;
}

// Gives `o` the main route from the target page that is its source
// counterpart's parent, when the two parents differ and that page links to
// it. Without such a page or link the route stays as it is.
void FollowSourceRoute(CompareWorkRecord& work, DocumentObject& o, const MapObject& s) {
  if (!o.ParentPage || !s.ParentPage || SameUrl(o.ParentPage, s.ParentPage)) return;
  auto* page = static_cast<PAGE*>(work.targetPages.Find(s.ParentPage->ObjectURL.get()));
  if (!page) return;
  if (LINK* link = FirstLinkTo(work, *page, o)) o.SetMainRoute(link, false, &*work.children);
}

// The next target object to compare, or null when none is left.
MapObject* NextObject(CompareWorkRecord& work) {
  // The queue holds the heads of the five object lists. The head of an empty list is null and is
  // passed over here.
  while (!work.current && !work.queue.empty()) {
    work.current = work.queue.front();
    work.queue.pop_front();
  }
  MapObject* object = work.current;
  // The position lives in the work record, so each call can handle one object and let the progress
  // callback run in between.
  if (object) work.current = object->next;
  return object;
}

// Compares the next target object; false when none was left.
bool CompareStep(SITE& target, CompareWorkRecord& work) {
  MapObject* o = NextObject(work);
  if (!o) return false;
  // Objects are numbered in the order they are visited, new ones included. A counterpart gets the
  // same number below, which pairs the two.
  o->ObjectNumber = work.nextNumber++;
  o->bChanged = 0;
  auto* document = static_cast<DocumentObject*>(o);
  // An object is sought among those of its own class: an address that was an image and is now a
  // page counts as new, and the old image as an orphan.
  const auto index = work.sourceObjects.find(o->RecordClass);
  DocumentObject* s =
      index == work.sourceObjects.end() ? nullptr : index->second.Find(document->ObjectURL.get());
  if (!s) {
    if (work.newList) lst_Append(work.newList, o);
    return true;
  }
  s->ObjectNumber = o->ObjectNumber;
  // Without a list to receive changes no differences are looked for, and bChanged stays 0.
  const bool changed =
      ObjectComparison(target, work.changedList != nullptr, work.update).Compare(*o, *s);
  if (changed && work.changedList) lst_Append(work.changedList, o);
  s->bMatched = 1;
  o->bChanged = changed ? 1 : 0;
  if (work.updateRoutes) FollowSourceRoute(work, *document, *s);
  return true;
}

}  // namespace

void UrlIndex::Add(DocumentObject* object) {
  // An object without an address is not indexed and so finds no counterpart: it is new in the
  // target and an orphan in the source.
  if (object->ObjectURL) objects_.try_emplace(KeyOf(*object->ObjectURL), object);
}

DocumentObject* UrlIndex::Find(const CUrl* url) const {
  if (!url) return nullptr;
  const auto found = objects_.find(KeyOf(*url));
  return found == objects_.end() ? nullptr : found->second;
}

UrlIndex::Key UrlIndex::KeyOf(const CUrl& url) {
  const char* canonical = url.CanonicalText();
  return {url.SchemeId(), canonical ? canonical : ""};
}

MapResult SITE::Compare(SITE& source, const CompareOptions& options, ProgressCallback callback,
                        void* context) {
  const uint8_t update = options.update;
  const uint8_t updateRoutes = options.updateRoutes;
  ObjectList* const orphanList = options.orphanList;
  CompareWork = std::make_unique<CompareWorkRecord>();
  CompareWorkRecord& work = *CompareWork;
  for (ObjectClass cls : kCompared) work.queue.push_back(ClassRecord(cls).firstIn(*this));
  work.source = &source;
  work.newList = options.newList;
  work.changedList = options.changedList;
  work.orphanList = orphanList;
  work.update = update;
  work.updateRoutes = updateRoutes;
  uint32_t total = 0;
  for (ObjectClass cls : kCompared) {
    IndexList(work.sourceObjects[cls], source, cls);
    total += ClassRecord(cls).countIn(*this);
  }
  if (updateRoutes) {
    IndexList(work.targetPages, *this, ObjectClass::kPage);
    work.children.emplace(*this);
  }

  const auto clearWorkFields = [](MapObject& object) {
    object.bMatched = 0;
    object.bChanged = 0;
    object.ObjectNumber = -1;
  };
  for (ObjectClass cls : kCompared) ForEachOf(source, cls, clearWorkFields);
  ForEachOf(source, ObjectClass::kLink, clearWorkFields);
  CompareTime = static_cast<int32_t>(std::time(nullptr));

  uint32_t calls = 0;
  bool stopped = false;
  for (;;) {
    const int answer = callback ? callback(context, kProgressWorking, calls, total) : kProgressGoOn;
    ++calls;
    if (answer == kProgressStop) {
      stopped = true;
      break;
    }
    if (answer == kProgressEndNow || !CompareStep(*this, work)) break;
  }

  work.queue.clear();
  if (!stopped && orphanList) {
    for (ObjectClass cls : kCompared) {
      ForEachOf(source, cls, [&](MapObject& object) {
        if (!object.bMatched) lst_Append(orphanList, &object);
      });
    }
  }
  if (update) bModified = 1;
  CompareWork.reset();
  if (callback) callback(context, stopped ? kProgressStopped : kProgressFinished, calls, total);
  return stopped ? kMapStopped : kMapOk;
}
