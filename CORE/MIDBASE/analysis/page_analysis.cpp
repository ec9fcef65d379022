// Page analysis: one page read with the map's HTML scanner, its title,
// headings and BASE address recorded, and every reference it makes turned
// into a page, image, gateway, media file or internet service of the map
// with the link of the right kind.
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "html/html_scanner.h"
#include "model/site.h"
#include "model/text_helpers.h"
#include "services/engine_services.h"
#include "types/content_types.h"
#include "types/object_types.h"

namespace {


// The lists searched for a link to a known target, in this order.
constexpr PageLinkList kSearchOrder[] = {kLinksFirstDiscovery, kLinksSameLevel,  kLinksUpward,
                                         kLinksDeeper,         kLinksWithinPage, kLinksOtherSite};

bool IsRegularFile(const char* path) {
  struct stat st {};
  return path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// A reference resolved in the map's URL table: a record that this
// resolution registered (belonging to nobody yet), or the table's record
// that was there; and the flags that the reference itself parsed to.
struct Resolved {
  // Owned here until Give releases it. A resolution that is dropped before that, as for a link
  // within the page, frees the new record.
  std::unique_ptr<CObjectUrl> made;
  CObjectUrl* registered = nullptr;
  uint16_t flags = 0;

  explicit operator bool() const { return made || registered; }
  // Valid only before Give: a released record leaves both pointers null.
  const CObjectUrl& Url() const { return made ? *made : *registered; }
  // Hands the record over to AddReference, which keeps a new one.
  CObjectUrl* Give() { return made ? made.release() : registered; }
};

// The state of one page's analysis.
class PageReader {
 public:
  // References resolve against the page's own address until a BASE tag replaces it.
  PageReader(PAGE& page, SITE& map, HtmlSource& source)
      : page_(page), map_(map), source_(source), base_(page.ObjectURL.get()) {}

  // Every tag is handled by its role; the end tag of an anchor ends the
  // anchor round the images that follow.
  void ReadTags() {
    for (uint32_t tag; (tag = map_.Scanner.NextTag(source_)) != kHtmlEndOfFile;) {
      frame_ = 0;
      if (tag == kHtmlEndTag + kHtmlAnchor) {
        anchor_ = nullptr;
        continue;
      }
      const Handler handler = kHandlers[static_cast<size_t>(map_.Scanner.Role())];
      if (handler) (this->*handler)(tag);
    }
  }

 private:
  using Handler = void (PageReader::*)(uint32_t tag);
  // By role; other tags, end tags and comments have none.
  static const Handler kHandlers[static_cast<size_t>(HtmlTagRole::kRoleCount)];

  // What the map keeps of an address taken from the page: never a password.
  static std::string Kept(const std::string& address) { return ReferenceWithoutPassword(address); }

  // What the current tag gives for the attribute of a use.
  std::optional<std::string> Attr(HtmlAttrUse use) const {
    const auto value = map_.Scanner.GetAttr(use);
    return value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
  }

  void Title(uint32_t tag) {
    const std::string text = map_.Scanner.GetText(source_, kHtmlEndTag + tag);
    if (titleSeen_) return;
    titleSeen_ = true;
    page_.Title = map_.Pool.Intern(text.c_str());
    if (!page_.Name || !*page_.Name) page_.Name = page_.Title;
  }

  // Headings of all six levels go into one list in page order, without their level.
  void Heading(uint32_t tag) {
    const std::string text = map_.Scanner.GetText(source_, kHtmlEndTag + tag);
    lst_Append(&page_.Headings, map_.Pool.Intern(text.c_str()));
  }

  void Base(uint32_t) {
    const auto href = Attr(HtmlAttrUse::kAddress);
    if (!href) return;
    page_.Base = map_.Pool.Intern(Kept(*href).c_str());
    auto record = std::make_unique<CUrl>();
    if (record->Parse(href->c_str(), page_.ObjectURL.get(), nullptr) == record.get()) {
      baseRecord_ = std::move(record);
      base_ = baseRecord_.get();
    }
  }

  void Form(uint32_t) {
    if (page_.ObjectType == kKindPage) {
      page_.ObjectType = kKindFormPage;
      AssignObjectType(page_.ObjectTypeRef, page_);
    }
    const auto action = Attr(HtmlAttrUse::kAddress);
    if (!action) return;
    const auto method = Attr(HtmlAttrUse::kText);
    Resolved target = Resolve(*action, nullptr);
    if (!target) return;
    const std::string kept = Kept(*action);
    PageReference reference(kKindGateway);
    reference.text = method ? method->c_str() : nullptr;
    reference.address = reference.name = kept.c_str();
    page_.AddReference(target.Give(), reference);
  }

  // IMG (SRC, ISMAP, ALT) and BODY (BACKGROUND).
  void ImageReference(uint32_t) {
    const auto src = Attr(HtmlAttrUse::kAddress);
    if (!src) return;
    const bool isMap = Attr(HtmlAttrUse::kMapFlag).has_value();
    const auto alt = Attr(HtmlAttrUse::kText);
    Resolved target = Resolve(*src, nullptr);
    if (!target) return;
    const std::string kept = Kept(*src);
    PageReference reference(kKindImage);
    reference.text = "";
    reference.address = kept.c_str();
    reference.name = alt ? alt->c_str() : nullptr;
    reference.isMap = isMap ? 1 : 0;
    reference.inLine = 1;
    IMAGE* image = As<IMAGE>(page_.AddReference(target.Give(), reference));
    if (!image) return;
    if (isMap) MapImage(*image);
    if (page_.TotalSize != kUnknownSize) {
      page_.TotalSize =
          image->Size < 0 ? kUnknownSize : page_.TotalSize + static_cast<uint32_t>(image->Size);
    }
  }

  // An ISMAP image maps onto the anchor round it. A program behind the
  // anchor is reached through the image, not as a child of its page.
  void MapImage(IMAGE& image) {
    image.ImageMap = anchor_;
    if (!anchor_ || !anchor_->ParentPage || !anchor_->ObjectURL) return;
    // The kind is judged by the file name alone. An anchor leading to an HTML page keeps its link,
    // so that the page is still visited as a child.
    const char* file = anchor_->ObjectURL->Effective().File();
    if (ContentKindOfFileName(file, kContentUnknown) == kContentHtml) return;
    // Analyse queues from this list after the tags are read, so a link taken out here is not among
    // those it queues.
    LinkList& discovered = anchor_->ParentPage->Links[kLinksFirstDiscovery];
    for (lst_Node<LINK>* node : discovered) {
      if (node->data && node->data->Referenced == anchor_) {
        // Leaving at once matters: the loop must not step on from a deleted node.
        lst_Delete(&discovered, node);
        return;
      }
    }
  }

  void App(uint32_t) {
    const auto src = Attr(HtmlAttrUse::kAddress);
    if (!src) return;
    const auto codeClass = Attr(HtmlAttrUse::kClass);
    Resolved target = Resolve(*src, nullptr);
    if (!target) return;
    const std::string kept = Kept(*src);
    const std::optional<std::string> keptClass =
        codeClass ? std::optional<std::string>(Kept(*codeClass)) : std::nullopt;
    PageReference reference(kKindMedia);
    reference.text = kept.c_str();
    reference.address = keptClass ? keptClass->c_str() : nullptr;
    reference.name = "";
    anchor_ = page_.AddReference(target.Give(), reference);
  }

  void Applet(uint32_t) {
    const auto code = Attr(HtmlAttrUse::kAddress);
    if (!code) return;
    std::string address = *code;
    if (const auto codeBase = Attr(HtmlAttrUse::kCodeBase)) {
      address = *codeBase;
      if (address.empty() || address.back() != '/') address += '/';
      address += *code;
    }
    Resolved target = Resolve(address, nullptr);
    if (!target) return;
    const std::string kept = Kept(address);
    PageReference reference(kKindMedia);
    reference.text = kept.c_str();
    reference.address = reference.name = "";
    anchor_ = page_.AddReference(target.Give(), reference);
  }

  void FrameReference(uint32_t tag) {
    frame_ = 1;
    GeneralReference(tag);
  }

  // A, AREA, EMBED and FRAME. The reference's text is the anchor's text up
  // to its end tag, else the attribute that gives one (AREA's ALT, FRAME's
  // NAME), else none.
  void GeneralReference(uint32_t tag) {
    const auto href = Attr(HtmlAttrUse::kAddress);
    if (!href) return;
    const std::optional<std::string> text = map_.Scanner.TextToEndTag()
                                                ? map_.Scanner.GetText(source_, kHtmlEndTag + tag)
                                                : Attr(HtmlAttrUse::kText);
    const char* textPtr = text ? text->c_str() : nullptr;

    const CUrl* own = map_.ObjectURL ? &map_.ObjectURL->Effective() : nullptr;
    Resolved target = Resolve(*href, own ? own->File() : nullptr);
    if (!target) return;
    if ((target.flags & kUrlSameDocument) && base_ == page_.ObjectURL.get()) {
      // This very page (an empty reference, or one of its fragments); a
      // record made for it goes again. Against a BASE address the same
      // reference names the BASE's document, an object like any other.
      const NewLink within(kKindLinkWithinPage, textPtr, href->c_str());
      lst_Append(&page_.Links[kLinksWithinPage], LINK::Create(map_, page_, page_, within));
      return;
    }
    PageReference reference(KindOfReference(target.Url()));
    reference.text = textPtr;
    reference.address = href->c_str();
    reference.name = "";
    reference.frame = frame_;
    anchor_ = page_.AddReference(target.Give(), reference);
  }

  // What an anchor's target is, by its scheme and its content kind.
  static uint32_t KindOfReference(const CObjectUrl& url) {
    // The scheme goes first: a mail or FTP address is an internet service whatever its file name
    // looks like.
    if (url.SchemeId() != kSchemeHttp) return kKindInternet;
    const uint32_t kind = url.contentKind;
    if (kind == kContentHtml) return kKindPage;
    // Both ends of each range are included: unless it is kContentHtml, 0x3001 is a gateway, 0x1FFE
    // an image, and 0x1FFF falls through to media.
    if (kind >= 0x3001 && kind <= 0x3FFE) return kKindGateway;
    if (kind >= 0x1001 && kind <= 0x1FFE) return kKindImage;
    return kKindMedia;
  }

  // `address` resolved against the current base in the map's URL table.
  Resolved Resolve(const std::string& address, const char* defaultFile) {
    Resolved resolved;
    auto made = std::make_unique<CObjectUrl>(map_.UrlTable.get());
    CUrl* result = made->Parse(address.c_str(), base_, defaultFile);
    if (!result) return resolved;
    // Taken from the record just parsed, since the flags belong to this reference and not to the
    // table's shared record.
    resolved.flags = made->Flags();
    if (result == made.get()) {
      resolved.made = std::move(made);
      return resolved;
    }
    // The map's own record is refused because the map already owns it, and AddReference would take
    // over a record that has no document. So is a record that this map's table does not own.
    auto* registered = dynamic_cast<CObjectUrl*>(result);
    if (registered && registered != map_.ObjectURL.get() &&
        registered->Owner() == map_.UrlTable.get()) {
      resolved.registered = registered;
    }
    return resolved;
  }

  PAGE& page_;
  SITE& map_;
  HtmlSource& source_;
  // Not owned: points to the page's address or into baseRecord_, which lives as long as the
  // reader.
  CUrl* base_;
  std::unique_ptr<CUrl> baseRecord_;
  // The target that an ISMAP image maps onto. App, Applet and GeneralReference set it, and an
  // anchor's end tag clears it.
  DocumentObject* anchor_ = nullptr;
  uint8_t frame_ = 0;
  bool titleSeen_ = false;
};

const PageReader::Handler PageReader::kHandlers[] = {
    nullptr,                         // kNone
    &PageReader::Title,              // kTitle
    &PageReader::Heading,            // kHeading
    &PageReader::Base,               // kBase
    &PageReader::Form,               // kForm
    &PageReader::ImageReference,     // kImage
    &PageReader::GeneralReference,   // kReference
    &PageReader::FrameReference,     // kFrame
    &PageReader::App,                // kApp
    &PageReader::Applet,             // kApplet
};

// A local page without a path yet takes the one of its file under the
// server root; the URL records whether that file is there.
void FindLocalPage(PAGE& page, SITE& map) {
  if (page.LocalPath || !page.ObjectURL) return;
  CObjectUrl& url = *page.ObjectURL;
  const char* root = map.Server ? map.Server->ServerRoot : nullptr;
  page.LocalPath =
      map.Pool.Intern(url.PathText(root, map.Server ? map.Server->HomeFile : nullptr).c_str());
  uint64_t size = 0;
  int64_t modified = 0;
  const bool present =
      IsRegularFile(page.LocalPath) && FileSizeAndTime(page.LocalPath, &size, &modified) == 0;
  url.size = present ? static_cast<uint32_t>(size) : 0;
  url.date = present ? static_cast<int32_t>(modified) : 0;
  url.status = present ? kStatusLocalPresent : kStatusLocalMissing;
}

}  // namespace

LINK* PAGE::FindLinkTo(const LinkList& list, const DocumentObject* target) {
  for (const lst_Node<LINK>* node : list) {
    if (node->data && node->data->Referenced == target) return node->data;
  }
  return nullptr;
}

DocumentObject* PAGE::AddReference(CObjectUrl* url, const PageReference& reference) {
  if (!url || !site) return nullptr;
  SITE& map = *site;
  DocumentObject* target = AsDocument(url->object);
  const char* text = reference.text;
  if (!target) {
    NewObject made(kKindMedia, this, LevelBelow(Level));
    made.name = reference.name;
    made.note = text;
    made.local = map.IsWithinSite(url) && map.Server && map.Server->bLocal ? 1 : 0;
    made.frame = reference.frame;
    std::unique_ptr<CObjectUrl> owned(url);
    switch (reference.kind) {
      case kKindPage:
        made.kind = kKindPage;
        target = PAGE::Create(map, made, std::move(owned));
        break;
      case kKindGateway:
        made.kind = kKindGateway;
        target = GATEWAY::Create(map, made, std::move(owned));
        break;
      case kKindImage: {
        // An image's name is its ALT text.
        ImageFacts image;
        image.alt = reference.name;
        image.isMap = reference.isMap;
        image.inLine = reference.inLine;
        made.kind = kKindImage;
        made.name = nullptr;
        target = IMAGE::Create(map, made, std::move(owned), image);
        break;
      }
      case kKindInternet:
        made.kind = kKindInternet;
        target = INTERNET::Create(map, made, std::move(owned));
        break;
      default:
        target = MEDIA::Create(map, made, std::move(owned));
        break;
    }
    target->PrivateNotes = map.Pool.Intern(AnalysisNote().c_str());
    const NewLink discovery(kKindLinkFirstDiscovery, text, reference.address);
    lst_Append(&Links[kLinksFirstDiscovery], LINK::Create(map, *this, *target, discovery));
    return target;
  }

  for (PageLinkList list : kSearchOrder) {
    if (LINK* link = FindLinkTo(Links[list], target)) {
      ++link->NumRefs;
      return target;
    }
  }
  uint32_t linkKind = kKindLinkOtherSite;
  if (target == this) {
    linkKind = kKindLinkWithinPage;
  } else if (map.IsWithinSite(target->ObjectURL.get())) {
    linkKind = target->Level < Level    ? kKindLinkUpward
               : target->Level == Level ? kKindLinkSameLevel
                                        : kKindLinkDeeper;
  }
  lst_Append(LinksOfKind(linkKind),
             LINK::Create(map, *this, *target, NewLink(linkKind, text, reference.address)));
  return target;
}

AnalyseResult PAGE::Analyse(bool queueChildren, bool skipRobots) {
  if (!site) return kAnalyseCannotOpen;
  SITE& map = *site;
  if (bDynamic) {
    if (!bLocal) {
      if (!Fetch(map, false, skipRobots)) return kAnalyseFetchFailed;
      if (ObjectURL) PageSize = ObjectURL->size;
    } else {
      FindLocalPage(*this, map);
    }
    bDynamic = 0;
    TotalSize = PageSize;
    std::optional<HtmlSource> source;
    if (LocalPath && *LocalPath) source = HtmlSource::Open(LocalPath);
    if (!source) {
      bInstance = 0;
      if (bLocal && ObjectURL) ObjectURL->status = kStatusLocalMissing;
      ReleaseFetched();
      return kAnalyseCannotOpen;
    }
    if (bLocal) {
      if (ObjectURL) ObjectURL->status = kStatusLocalPresent;
      Services().SetStatusPrompt(LocalPath);
    }
    bInstance = 1;
    PageReader(*this, map, *source).ReadTags();
    ReleaseFetched();
  }
  if (queueChildren) {
    for (lst_Node<LINK>* node : Links[kLinksFirstDiscovery]) {
      if (node->data && node->data->Referenced && IsRequested(*node->data->Referenced)) lst_Append(&map.VisitQueue, node->data);
    }
  }
  return kAnalysed;
}
