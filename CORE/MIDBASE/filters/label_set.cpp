/*
 * Chooses the text that stands for a map object and keeps the table behind that choice.
 * NodeLabelText finds the object's site and asks its label set, which runs a LabelComposer for
 * that one call. The composer tries a primary selector, then a secondary one, then falls back to a
 * URL; selectors that show another object's label make it recurse. Table entries sit at their
 * type's index: InitDefaults sets up that order, and Label and Load go by it, so the table has to
 * be filled before loading.
 */
#include "filters/label_set.h"

#include <algorithm>
#include <unordered_map>

#include "document/record_file.h"
#include "model/site.h"
#include "model/text_helpers.h"
#include "types/content_types.h"
#include "types/object_types.h"

namespace {

// "Full Path" texts are cut to what the tree's text field holds.
constexpr size_t kFullPathLimit = 255;
// Labels composed from labels of other objects go no deeper than this.
constexpr size_t kMaxNesting = 32;

// The cast rests on RecordClass alone: an object whose class differs from T::kClass gives null,
// even if its C++ type derives from T.
template <class T>
const T* AsConst(const MapObject* object) {
  return object && object->RecordClass == T::kClass ? static_cast<const T*>(object) : nullptr;
}

// Whatever is not a link is taken to be a DocumentObject, so a new MapObject class that is not one
// must be excluded here too.
const DocumentObject* AsDocument(const MapObject* object) {
  return object && object->RecordClass != ObjectClass::kLink
             ? static_cast<const DocumentObject*>(object)
             : nullptr;
}

std::string Text(const char* text) { return text ? text : ""; }

// The high byte of a type code is its group: 0x0102 and 0x01FF match, 0x0102 and 0x0202 do not.
bool SameGroup(uint16_t a, uint16_t b) { return (a >> 8) == (b >> 8); }

// The C library's text form of a local time, English names whatever the
// process locale, with its newline: "Sun Sep 16 01:03:52 1973\n".
std::string DateText(int32_t date) {
  char text[32] = {};
  if (TimeText(date, text, sizeof text) != 0) return "";
  return std::string(text) + "\n";
}

std::string SizeText(uint32_t size) {
  if (size == kUnknownSize) return "";
  return std::to_string(int32_t(size));  // a 32-bit "%ld"
}

// Without a directory the result is empty, even if there is a file name; without a file name the
// path ends in the slash. A directory of 250 characters and a file name of 10 make 261, cut to
// 255.
std::string FullPath(const CObjectUrl* url) {
  if (!url) return "";
  const CUrl& last = url->Effective();
  if (!last.Directory()) return "";
  std::string path = std::string(last.Directory()) + "/" + Text(last.File());
  if (path.size() > kFullPathLimit) path.resize(kFullPathLimit);
  return path;
}

// A number outside 1 to 3 gives "Unknown", which is not empty, so the secondary selector gets no
// turn.
const char* LanguageName(uint16_t language) {
  switch (language) {
    case 1:
      return "PERL";
    case 2:
      return "'C'";
    case 3:
      return "Visual Basic";
    default:
      return "Unknown";
  }
}

const char* ReturnTypeName(uint16_t returnType) {
  switch (returnType) {
    case 1:
      return "URL";
    case 2:
      return "HTML";
    case 3:
      return "URL or HTML";
    default:
      return "Unknown";
  }
}

// Composes one label, and the labels of other objects that it is made of.
class LabelComposer {
 public:
  explicit LabelComposer(const CLabelSet& set) : set_(set) {}

  // With no type, or a type index beyond the table, both selectors stay 0.
  std::string Label(const MapObject& object, bool askSource) {
    uint32_t primary = 0, secondary = 0;
    if (set_.bSameForAll) {
      primary = set_.DefaultPrimary;
      secondary = set_.DefaultSecondary;
    } else if (const ObjectTypeEntry* type = object.ObjectTypeRef.entry;
               type && type->index < set_.Entries.size()) {
      primary = set_.Entries[type->index].primary;
      secondary = set_.Entries[type->index].secondary;
    }
    // Pushed before composing, so that a selector leading back to this object is noticed in
    // Nested.
    inProgress_.push_back(&object);
    std::string text = Compose(object, askSource, primary, secondary, true);
    inProgress_.pop_back();
    return text;
  }

 private:
  std::string Compose(const MapObject& object, bool askSource, uint32_t primary,
                      uint32_t secondary, bool nesting) {
    std::string text = Field(primary, object, askSource, nesting);
    if (text.empty()) text = Field(secondary, object, askSource, nesting);
    if (!text.empty()) return text;
    // For a link the search ends here, even when RealURL is missing and the label stays empty.
    if (const LINK* link = AsConst<LINK>(&object)) return Text(link->RealURL);
    const DocumentObject* document = AsDocument(&object);
    return document && document->ObjectURL ? Text(document->ObjectURL->GivenText()) : "";
  }

  // The label of another object, its target chosen. An object already being
  // labelled (or one nested too deep) is labelled by its type's defaults,
  // without composing further.
  std::string Nested(const MapObject* other) {
    if (!other) return "";
    const bool cycle =
        std::find(inProgress_.begin(), inProgress_.end(), other) != inProgress_.end();
    // The stack includes the outermost object, so 32 objects in a chain are labelled in full and
    // the 33rd is cut short.
    if (cycle || inProgress_.size() >= kMaxNesting) {
      const ObjectTypeEntry* type = other->ObjectTypeRef.entry;
      // Passing false for nesting makes the selectors that call Nested give empty text, which is
      // what ends the recursion.
      return type ? Compose(*other, false, type->primaryLabel, type->secondaryLabel, false)
                  : Compose(*other, false, 0, 0, false);
    }
    auto known = done_.find(other);
    if (known != done_.end()) return known->second;
    std::string text = Label(*other, false);
    done_.emplace(other, text);
    return text;
  }

  std::string Field(uint32_t selector, const MapObject& object, bool askSource, bool nesting) {
    const LINK* link = AsConst<LINK>(&object);
    // askSource matters for links alone: it picks the page that holds the link instead of the
    // object it points to.
    const MapObject* shownObject =
        link ? (askSource ? static_cast<const MapObject*>(link->ParentPage) : link->Referenced)
             : &object;
    const DocumentObject* shown = AsDocument(shownObject);
    const CObjectUrl* url = shown ? shown->ObjectURL.get() : nullptr;
    // These three test the object itself, not the link's target, so for a link the title, size,
    // image and gateway selectors are empty.
    const PAGE* page = AsConst<PAGE>(&object);
    const IMAGE* image = AsConst<IMAGE>(&object);
    const GATEWAY* gateway = AsConst<GATEWAY>(&object);

    switch (selector) {
      case kLabelName:
        return shown ? Text(shown->Name) : "";
      case kLabelPublicNotes:
        return shown ? Text(shown->PublicNotes) : "";
      case kLabelFullUrl:
        return url ? Text(url->CanonicalText()) : "";
      case kLabelMimeType:
        return url ? Text(MimeTypeOfKind(url->contentKind)) : "";
      case kLabelLinkUrl: {
        std::string given = url ? Text(url->GivenText()) : "";
        return given.empty() ? FullPath(url) : given;
      }
      case kLabelFullPath:
        return FullPath(url);
      // A date of -1 counts as none and leaves the turn to the secondary selector.
      case kLabelModificationDate:
        return url && url->date != -1 ? DateText(url->date) : "";
      case kLabelTitle:
        return page ? Text(page->Title) : "";
      case kLabelSize:
        return page ? SizeText(page->PageSize) : "";
      case kLabelLoadSize:
        return page ? SizeText(page->TotalSize) : "";
      case kLabelFirstHeading:
        return page && page->Headings.head ? Text(page->Headings.head->data) : "";
      case kLabelAltString:
        return image ? Text(image->AltString) : "";
      case kLabelImageMap:
        return image && nesting ? Nested(image->ImageMap) : "";
      case kLabelMethod:
        return gateway ? (gateway->bPost ? "Post" : "Get") : "";
      case kLabelLanguage:
        return gateway ? LanguageName(gateway->Language) : "";
      case kLabelReturnType:
        return gateway ? ReturnTypeName(gateway->ReturnType) : "";
      case kLabelRealUrl:
        return link ? Text(link->RealURL) : "";
      // For anything but a link, shownObject is the object being labelled, already on the stack,
      // so Nested answers with its type's defaults.
      case kLabelCorresponding:
        return nesting ? Nested(shownObject) : "";
      case kLabelHyperlinkText:
        return Text(object.HyperLink);
      default:
        return "";
    }
  }

  const CLabelSet& set_;
  // The chain of objects being labelled, outermost first.
  std::vector<const MapObject*> inProgress_;
  // Finished nested labels, so an object reached by several paths is composed once; labels cut
  // short in Nested are not stored under their object.
  std::unordered_map<const MapObject*, std::string> done_;
};

}  // namespace

int CLabelSet::InitDefaults() {
  const auto codes = TypeCodesByIndex();
  const auto primaries = DefaultPrimaryLabels();
  const auto secondaries = DefaultSecondaryLabels();
  Entries.assign(kObjectTypeCount, LabelEntry{});
  for (size_t i = 0; i < kObjectTypeCount; ++i) {
    Entries[i].primary = primaries[i];
    Entries[i].secondary = secondaries[i];
    Entries[i].code = codes[i];
  }
  return 0;
}

// Only positions present in both tables are copied; an empty source still hands over its set-wide
// choice.
CLabelSet& CLabelSet::Copy(const CLabelSet& source) {
  if (Entries.empty() && InitDefaults() != 0) return *this;
  bSameForAll = source.bSameForAll;
  DefaultPrimary = source.DefaultPrimary;
  DefaultSecondary = source.DefaultSecondary;
  for (size_t i = 0; i < Entries.size() && i < source.Entries.size(); ++i) {
    Entries[i] = source.Entries[i];
  }
  return *this;
}

// On -1 the two outputs are left untouched.
int CLabelSet::GetLabels(uint16_t code, uint32_t* primary, uint32_t* secondary) const {
  for (const LabelEntry& entry : Entries) {
    if (entry.code == code) {
      *primary = entry.primary;
      *secondary = entry.secondary;
      return 0;
    }
  }
  return -1;
}

// Returns 0 once at least one entry was changed, -1 when no code matched.
int CLabelSet::SetLabels(uint16_t code, uint32_t primary, uint32_t secondary, bool wholeGroup) {
  int result = -1;
  for (LabelEntry& entry : Entries) {
    if (entry.code == code || (wholeGroup && SameGroup(entry.code, code))) {
      entry.primary = primary;
      entry.secondary = secondary;
      result = 0;
    }
  }
  return result;
}

// Load reads the same fields in the same order. An entry takes 4 + 4 + 2 + 2 = 12 bytes, the
// figure Load checks the count against.
void CLabelSet::Save(RecordFile& file) const {
  file.WriteDword(uint32_t(1));
  file.WriteByte(bSameForAll);
  file.WriteDword(DefaultPrimary);
  file.WriteDword(DefaultSecondary);
  file.WriteDword(uint32_t(Entries.size()));
  for (const LabelEntry& entry : Entries) {
    file.WriteDword(entry.primary);
    file.WriteDword(entry.secondary);
    file.WriteWord(entry.code);
    file.WriteWord(entry.unused);
  }
}

int CLabelSet::Load(RecordFile& file) {
  uint32_t form = 0, count = 0;
  if (file.ReadDword(&form) || file.ReadByte(&bSameForAll) || file.ReadDword(&DefaultPrimary) ||
      file.ReadDword(&DefaultSecondary)) {
    return kRfShortRead;
  }
  // The product is taken in 64 bits: a count of 357913942 would wrap to 8 in 32 bits and pass the
  // check.
  if (file.ReadDword(&count) || uint64_t(count) * 12 > file.BytesLeft()) return kRfShortRead;
  for (uint32_t i = 0; i < count; ++i) {
    LabelEntry entry;
    if (file.ReadDword(&entry.primary) || file.ReadDword(&entry.secondary) ||
        file.ReadWord(&entry.code) || file.ReadWord(&entry.unused)) {
      return kRfShortRead;
    }
    // Entries are placed by code, not by file position. Unknown codes are dropped, a repeated code
    // keeps its last entry, and types absent from the file keep what they had.
    const ObjectTypeEntry* type = FindObjectType(entry.code);
    if (type && type->index < Entries.size()) Entries[type->index] = entry;
  }
  return 0;
}

std::string CLabelSet::LabelText(const MapObject* object, bool askSource) const {
  return object ? LabelComposer(*this).Label(*object, askSource) : "";
}

// A page uses its own site and other objects that of their parent page; without a site the text is
// empty.
std::string NodeLabelText(const MapObject* object, bool askSource) {
  if (!object) return "";
  const SITE* site = AsConst<SITE>(object);
  if (!site) {
    const PAGE* page = AsConst<PAGE>(object);
    if (!page) page = object->ParentPage;
    site = page ? page->site : nullptr;
  }
  return site ? site->LabelSet.LabelText(object, askSource) : "";
}
