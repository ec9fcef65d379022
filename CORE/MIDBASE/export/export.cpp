// The text export of a map: tab-separated lines for use in other programs.
#include <array>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <string_view>

#include "export/replacing_file.h"
#include "filters/label_set.h"
#include "model/site.h"
#include "model/text_helpers.h"

namespace {

constexpr int kMaskBytes = 6;
constexpr int kMaskBits = 45;
constexpr const char* kLineEnd = "\r\n";

// Bits of the column mask that select kinds of objects.
enum KindBit : int {
  kBitPages = 0,
  kBitImages = 1,
  kBitMedia = 2,
  kBitGateways = 3,
  kBitInternet = 4,
  kBitLinks = 5,
};

class ColumnMask {
 public:
  explicit ColumnMask(const uint8_t* bytes) {
    for (int i = 0; i < kMaskBytes; ++i) bytes_[i] = bytes ? bytes[i] : 0xFF;
  }
  bool Has(int bit) const { return bit < kMaskBits && (bytes_[bit / 8] >> (bit % 8)) & 1; }

 private:
  std::array<uint8_t, kMaskBytes> bytes_{};
};

// One line of the export. Cells begin with a tab; texts of the map are
// written as they are, except that CR, LF and TAB become a space so that a
// cell never breaks its row or its columns.
class Line {
 public:
  explicit Line(std::string& out) : out_(out) {}

  void Raw(std::string_view text) { out_.append(text); }
  void Clean(const char* text) {
    for (const char* c = text; *c; ++c) {
      out_ += (*c == '\r' || *c == '\n' || *c == '\t') ? ' ' : *c;
    }
  }
  void Quoted(const char* text) {
    out_ += '"';
    Clean(text);
    out_ += '"';
  }
  // A text cell; a lone tab for an absent text.
  void Text(const char* text) {
    out_ += '\t';
    if (text) Quoted(text);
  }
  void Number(int64_t value) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "\t%" PRId64, value);
    out_ += digits;
  }
  // A number cell of another object; a lone tab for none.
  void NumberOf(const MapObject* object) {
    if (object) {
      Number(object->ObjectNumber);
    } else {
      Empty();
    }
  }
  void Flag(uint8_t value) { Word(value ? "TRUE" : "FALSE"); }
  void Word(const char* word) {
    out_ += '\t';
    out_ += word;
  }
  void Empty() { out_ += '\t'; }
  void End() { out_ += kLineEnd; }

 private:
  std::string& out_;
};

// Column groups: which rows have the column and which kind bits let the
// group be written at all.
enum class Group { kMapObject, kDocument, kPage, kImage, kGateway, kLink };

bool GroupWritten(Group group, const ColumnMask& mask) {
  switch (group) {
    case Group::kMapObject:
      return true;
    case Group::kDocument:
      for (int bit = kBitPages; bit <= kBitInternet; ++bit) {
        if (mask.Has(bit)) return true;
      }
      return false;
    case Group::kPage:
      return mask.Has(kBitPages);
    case Group::kImage:
      return mask.Has(kBitImages);
    case Group::kGateway:
      return mask.Has(kBitGateways);
    case Group::kLink:
      return mask.Has(kBitLinks);
  }
  return false;
}

bool GroupApplies(Group group, ObjectClass rowClass) {
  switch (group) {
    case Group::kMapObject:
      return true;
    case Group::kDocument:
      return rowClass != ObjectClass::kLink;
    case Group::kPage:
      return rowClass == ObjectClass::kPage;
    case Group::kImage:
      return rowClass == ObjectClass::kImage;
    case Group::kGateway:
      return rowClass == ObjectClass::kGateway;
    case Group::kLink:
      return rowClass == ObjectClass::kLink;
  }
  return false;
}

const char* KindName(uint32_t kind) {
  if (IsPageKind(kind)) return "PAGE";
  if (IsImageKind(kind)) return "IMAGE";
  if (IsMediaKind(kind)) return "MEDIA";
  if (IsGatewayKind(kind)) return "GATEWAY";
  if (IsInternetKind(kind)) return "INTERNET";
  if (IsLinkKind(kind)) return "LINK";
  return "UNKNOWN";
}

const char* LanguageName(uint16_t language) {
  static constexpr const char* kNames[] = {"Unknown", "PERL", "C", "Visual Basic"};
  return language < 4 ? kNames[language] : kNames[0];
}

const char* ReturnTypeName(uint16_t returnType) {
  static constexpr const char* kNames[] = {"Unknown", "URL", "HTML", "Either URL or HTML"};
  return returnType < 4 ? kNames[returnType] : kNames[0];
}

void LastModification(Line& line, const PAGE& page) {
  const int32_t date = page.ObjectURL ? page.ObjectURL->date : -1;
  char text[32] = {};
  if (date == -1 || TimeText(date, text, sizeof text) != 0) {
    line.Text("????");
  } else {
    line.Text(text);
  }
}

// Fields, in the record's own terms; numbers as the 32-bit values they are.
const DocumentObject& Doc(const MapObject& o) { return static_cast<const DocumentObject&>(o); }
const PAGE& Page(const MapObject& o) { return static_cast<const PAGE&>(o); }
const IMAGE& Image(const MapObject& o) { return static_cast<const IMAGE&>(o); }
const GATEWAY& Gateway(const MapObject& o) { return static_cast<const GATEWAY&>(o); }
const LINK& Link(const MapObject& o) { return static_cast<const LINK&>(o); }
int32_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

struct Column {
  int bit;
  const char* name;
  Group group;
  void (*write)(Line&, const MapObject&);
};

// The columns in bit order.
const Column kColumns[] = {
    {6, "ObjectType", Group::kMapObject,
     [](Line& l, const MapObject& o) { l.Word(KindName(o.ObjectType)); }},
    {7, "ObjectNumber", Group::kMapObject,
     [](Line& l, const MapObject& o) { l.Number(o.ObjectNumber); }},
    {8, "ParentPage", Group::kMapObject,
     [](Line& l, const MapObject& o) { l.NumberOf(o.ParentPage); }},
    {9, "bVisible", Group::kMapObject, [](Line& l, const MapObject& o) { l.Flag(o.bVisible); }},
    {10, "bIsOpen", Group::kMapObject, [](Line& l, const MapObject& o) { l.Flag(o.bIsOpen); }},
    {11, "Level", Group::kMapObject, [](Line& l, const MapObject& o) { l.Number(o.Level); }},
    {12, "Name", Group::kDocument, [](Line& l, const MapObject& o) { l.Text(Doc(o).Name); }},
    {13, "PublicNotes", Group::kDocument,
     [](Line& l, const MapObject& o) { l.Text(Doc(o).PublicNotes); }},
    {14, "PrivateNotes", Group::kDocument,
     [](Line& l, const MapObject& o) { l.Text(Doc(o).PrivateNotes); }},
    {15, "Owner", Group::kDocument, [](Line& l, const MapObject& o) { l.Text(Doc(o).Owner); }},
    {16, "bLocal", Group::kDocument, [](Line& l, const MapObject& o) { l.Flag(Doc(o).bLocal); }},
    {17, "bShowTo", Group::kDocument,
     [](Line& l, const MapObject& o) { l.Flag(Doc(o).bShowTo); }},
    {18, "bDynamic", Group::kDocument,
     [](Line& l, const MapObject& o) { l.Flag(Doc(o).bDynamic); }},
    {19, "bInstance", Group::kDocument,
     [](Line& l, const MapObject& o) { l.Flag(Doc(o).bInstance); }},
    {20, "References", Group::kDocument,
     [](Line& l, const MapObject& o) { l.Number(Doc(o).References); }},
    {21, "LocalPath", Group::kDocument,
     [](Line& l, const MapObject& o) { l.Text(Doc(o).LocalPath); }},
    {22, "SourcePath", Group::kDocument,
     [](Line& l, const MapObject& o) { l.Text(Doc(o).SourcePath); }},
    {23, "Title", Group::kPage, [](Line& l, const MapObject& o) { l.Text(Page(o).Title); }},
    {24, "HTMLVersion", Group::kPage,
     [](Line& l, const MapObject& o) { l.Text(Page(o).HTMLVersion); }},
    {25, "PageSize", Group::kPage,
     [](Line& l, const MapObject& o) { l.Number(Signed(Page(o).PageSize)); }},
    {26, "TotalSize", Group::kPage,
     [](Line& l, const MapObject& o) { l.Number(Signed(Page(o).TotalSize)); }},
    {27, "LastModification", Group::kPage,
     [](Line& l, const MapObject& o) { LastModification(l, Page(o)); }},
    {28, "HyperLink", Group::kPage, [](Line& l, const MapObject& o) { l.Text(o.HyperLink); }},
    {29, "bIncludeFrom", Group::kPage,
     [](Line& l, const MapObject& o) { l.Number(Page(o).bIncludeFrom); }},
    {30, "BrokenLinks", Group::kPage,
     [](Line& l, const MapObject& o) { l.Number(Page(o).BrokenLinks); }},
    {31, "AltString", Group::kImage,
     [](Line& l, const MapObject& o) { l.Text(Image(o).AltString); }},
    {32, "bIsMap", Group::kImage, [](Line& l, const MapObject& o) { l.Flag(Image(o).bIsMap); }},
    {33, "bInLine", Group::kImage,
     [](Line& l, const MapObject& o) { l.Flag(Image(o).bInLine); }},
    {34, "ImageMap", Group::kImage,
     [](Line& l, const MapObject& o) { l.NumberOf(Image(o).ImageMap); }},
    {35, "Size", Group::kImage, [](Line& l, const MapObject& o) { l.Number(Image(o).Size); }},
    {36, "Language", Group::kGateway,
     [](Line& l, const MapObject& o) { l.Text(LanguageName(Gateway(o).Language)); }},
    {37, "bPost", Group::kGateway,
     [](Line& l, const MapObject& o) { l.Word(Gateway(o).bPost ? "POST" : "GET"); }},
    {38, "ReturnType", Group::kGateway,
     [](Line& l, const MapObject& o) { l.Text(ReturnTypeName(Gateway(o).ReturnType)); }},
    {39, "Referenced", Group::kLink,
     [](Line& l, const MapObject& o) { l.NumberOf(Link(o).Referenced); }},
    {40, "NumRefs", Group::kLink, [](Line& l, const MapObject& o) { l.Number(Link(o).NumRefs); }},
    {41, "bVirtual", Group::kLink,
     [](Line& l, const MapObject& o) { l.Flag(Link(o).bVirtual); }},
    {42, "bBetweenSites", Group::kLink,
     [](Line& l, const MapObject& o) { l.Flag(Link(o).bBetweenSites); }},
    {43, "HyperLink", Group::kLink, [](Line& l, const MapObject& o) { l.Text(o.HyperLink); }},
    {44, "RealURL", Group::kLink, [](Line& l, const MapObject& o) { l.Text(Link(o).RealURL); }},
};

bool ColumnWritten(const Column& column, const ColumnMask& mask) {
  return GroupWritten(column.group, mask) && mask.Has(column.bit);
}

// "(none)" stands for a root the map does not have.
const char* RootText(const char* root) { return root && *root ? root : "(none)"; }

void WriteSiteBlock(Line& line, const SITE& site, const std::array<uint32_t, 6>& counts) {
  const SERVER* server = site.Server;
  static const uint8_t kNoAddress[4] = {};
  const uint8_t* address = server ? server->ServerIPAddress : kNoAddress;
  char text[64];
  line.Raw("SITE Info:");
  line.End();
  line.Raw("ServerDomain\t");
  line.Quoted(server && server->ServerDomain ? server->ServerDomain : "");
  line.End();
  std::snprintf(text, sizeof text, "ServerIPAddress\t%d.%d.%d.%d", address[0], address[1],
                address[2], address[3]);
  line.Raw(text);
  line.End();
  line.Raw("ServerRoot\t");
  line.Quoted(RootText(server ? server->ServerRoot : nullptr));
  line.End();
  line.Raw("SiteRoot\t");
  line.Quoted(RootText(site.SiteRoot));
  line.End();
  // The counts come in the order pages, images, gateways, internet
  // services, media, links.
  static constexpr const char* kCountNames[] = {
      "Number of Pages",    "Number of Images",  "Number of Gateways",
      "Number of Internet Services", "Number of Medias", "Number of Links"};
  int64_t total = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    line.Raw(kCountNames[i]);
    line.Number(counts[i]);
    line.End();
    total += counts[i];
  }
  line.Raw("    Total");
  line.Number(total);
  line.End();
  line.End();
}

void WriteHeader(Line& line, const ColumnMask& mask) {
  line.Raw("ObjectLabel");
  for (const Column& column : kColumns) {
    if (ColumnWritten(column, mask)) line.Word(column.name);
  }
  line.End();
}

void WriteRow(Line& line, const ColumnMask& mask, const MapObject& object) {
  line.Quoted(NodeLabelText(&object, false).c_str());
  for (const Column& column : kColumns) {
    if (!ColumnWritten(column, mask)) continue;
    if (GroupApplies(column.group, object.RecordClass)) {
      column.write(line, object);
    } else {
      line.Empty();
    }
  }
  line.End();
}

// The object lists in the order their rows are written, each with its kind
// bit.
struct RowList {
  int bit;
  MapObject* head;
  uint32_t count;
};

}  // namespace

MapResult SITE::Export(const char* path, const uint8_t* maskBytes, ProgressCallback callback,
                 void* context) {
  ReplacingFile file;
  if (!path || !*path || !file.Create(path)) return kMapCannotOpen;
  const ColumnMask mask(maskBytes);
  std::array<uint32_t, 6> counts{};
  NumberObjects(0, counts);

  std::string text;
  Line line(text);
  WriteSiteBlock(line, *this, counts);
  WriteHeader(line, mask);
  file.Write(text);

  const RowList rows[] = {
      {kBitPages, Pages.head, Pages.count},          {kBitImages, Images.head, Images.count},
      {kBitGateways, Gateways.head, Gateways.count}, {kBitMedia, Media.head, Media.count},
      {kBitInternet, Internet.head, Internet.count}, {kBitLinks, Links.head, Links.count},
  };
  // The total is the count of the first selected kind, in this order.
  uint32_t total = 0;
  for (int bit : {kBitPages, kBitImages, kBitGateways, kBitInternet, kBitMedia, kBitLinks}) {
    if (!mask.Has(bit)) continue;
    for (const RowList& list : rows) {
      if (list.bit == bit) total = list.count;
    }
    break;
  }

  int answer = callback ? callback(context, kProgressWorking, 0, total) : kProgressGoOn;
  uint32_t done = 0;
  for (const RowList& list : rows) {
    if (!mask.Has(list.bit)) continue;
    for (const MapObject* object = list.head; object && answer == kProgressGoOn; object = object->next) {
      text.clear();
      WriteRow(line, mask, *object);
      file.Write(text);
      if (callback) answer = callback(context, kProgressWorking, ++done, total);
    }
  }
  const bool stopped = answer == kProgressStop;
  if (callback) callback(context, stopped ? kProgressStopped : kProgressFinished, done, total);
  if (!file.Commit()) return kMapCannotOpen;
  return stopped ? kMapStopped : kMapOk;
}
