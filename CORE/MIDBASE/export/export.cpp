// The text export of a map: tab-separated lines for use in other programs.
#include <array>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "document/map_document.h"
#include "document/save_filter.h"
#include "export/replacing_file.h"
#include "filters/label_set.h"
#include "model/site.h"
#include "model/text_helpers.h"

namespace {

constexpr int kMaskBytes = 6;
// The highest column bit is 44, so the last three of the 48 bits in the six bytes are ignored.
constexpr int kMaskBits = 45;
constexpr const char* kLineEnd = "\r\n";

// One set of bits answers two questions: which classes get rows, through each class's export bit,
// and which columns are written, through bits 6 to 44. A column needs its own bit and a selected
// class that its group covers.
class ColumnMask {
 public:
  explicit ColumnMask(const uint8_t* bytes) {
    // Without a mask every bit counts as set, which selects all exportable classes and all
    // columns. A mask that is given must have at least six bytes; they are copied, so the caller's
    // array is not needed afterwards.
    for (int i = 0; i < kMaskBytes; ++i) bytes_[i] = bytes ? bytes[i] : 0xFF;
  }
  bool Has(int bit) const {
    // Bit 28, for example, is bit 4 of byte 3. The lower bound matters because a class that is not
    // exported has a negative export bit, which must answer false instead of becoming a shift or
    // an index.
    return bit >= 0 && bit < kMaskBits && (bytes_[bit / 8] >> (bit % 8)) & 1;
  }
  // Whether the mask selects the rows of a class (its kind bit).
  bool Selects(ObjectClass cls) const { return Has(ClassRecord(cls).exportBit); }

 private:
  std::array<uint8_t, kMaskBytes> bytes_{};
};

// One line of the export. Cells begin with a tab; texts of the map are
// written as they are, except that CR, LF and TAB become a space so that a
// cell never breaks its row or its columns.
class Line {
 public:
  // The string is borrowed and must outlive the Line. Export clears and refills the same string
  // between rows while this object stays in use.
  explicit Line(std::string& out) : out_(out) {}

  void Raw(std::string_view text) { out_.append(text); }
  // The text must not be null; Text tests for that before it comes here.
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
    // An empty text still gets its pair of quotes, so a reader of the export can tell it from an
    // absent one.
    if (text) Quoted(text);
  }
  void Number(int64_t value) {
    // The longest result is a tab, 20 characters for the lowest 64-bit value and the closing zero,
    // 22 bytes in all.
    char digits[24];
    std::snprintf(digits, sizeof digits, "\t%" PRId64, value);
    out_ += digits;
  }
  // A number cell of another object; a lone tab for none.
  void NumberOf(const MapObject* object) {
    if (object) {
      // This is the number that NumberObjects gave the other object, so numbering has to come
      // before any row is written.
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

// The rows a column group belongs to: every row, the rows of the classes
// with document fields, or those of one class. A group is written when the
// mask selects a class it belongs to.
struct Group {
  enum Rows : uint8_t { kEvery, kDocument, kClass } rows;
  ObjectClass cls;  // with kClass
};
// The class is read for kClass groups alone; in this group and the next, kServer merely fills the
// member.
constexpr Group kMapObjectGroup{Group::kEvery, ObjectClass::kServer};
constexpr Group kDocumentGroup{Group::kDocument, ObjectClass::kServer};
constexpr Group kPageGroup{Group::kClass, ObjectClass::kPage};
constexpr Group kImageGroup{Group::kClass, ObjectClass::kImage};
constexpr Group kGatewayGroup{Group::kClass, ObjectClass::kGateway};
constexpr Group kLinkGroup{Group::kClass, ObjectClass::kLink};

bool GroupApplies(const Group& group, ObjectClass rowClass) {
  switch (group.rows) {
    case Group::kEvery:
      return true;
    case Group::kDocument:
      return ClassRecord(rowClass).documentFields;
    case Group::kClass:
      return rowClass == group.cls;
  }
  return false;
}

bool GroupWritten(const Group& group, const ColumnMask& mask) {
  // These columns depend on their own bits alone, even when the mask selects no class.
  if (group.rows == Group::kEvery) return true;
  // One selected class is enough. A mask that selects only links drops Name to SourcePath from the
  // header and the rows even if their bits are set, as links have no document fields.
  for (ObjectClass cls : kRecordOrder) {
    if (mask.Selects(cls) && GroupApplies(group, cls)) return true;
  }
  return false;
}

// The ObjectType cell: the name of the class whose kinds hold the kind,
// among the classes the export writes rows of.
const char* KindName(uint32_t kind) {
  const ObjectClassRecord* record = ClassRecordOfKind(kind);
  // A kind that belongs to no class and a kind whose class is not exported both end as UNKNOWN.
  return record && record->exportBit >= 0 ? record->name : "UNKNOWN";
}

const char* LanguageName(uint16_t language) {
  static constexpr const char* kNames[] = {"Unknown", "PERL", "C", "Visual Basic"};
  // Values 0 to 3 index the table; a larger one, such as 7 from a document, must not reach past
  // its end and reads as Unknown.
  return language < 4 ? kNames[language] : kNames[0];
}

const char* ReturnTypeName(uint16_t returnType) {
  static constexpr const char* kNames[] = {"Unknown", "URL", "HTML", "Either URL or HTML"};
  return returnType < 4 ? kNames[returnType] : kNames[0];
}

void LastModification(Line& line, const PAGE& page) {
  // A page without a URL is treated like one whose date is -1, the value for no known date. Both
  // give the question marks, as does a date that TimeText cannot turn into text.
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
// These casts check nothing. They hold because WriteRow calls a column's writer only after
// GroupApplies has matched the column's group with the row's class, so a column must be given the
// group of the type it casts to.
const PAGE& Page(const MapObject& o) { return static_cast<const PAGE&>(o); }
const IMAGE& Image(const MapObject& o) { return static_cast<const IMAGE&>(o); }
const GATEWAY& Gateway(const MapObject& o) { return static_cast<const GATEWAY&>(o); }
const LINK& Link(const MapObject& o) { return static_cast<const LINK&>(o); }
// A stored 0xFFFFFFFF is thus exported as -1 and not as 4294967295.
int32_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

// Ties a mask bit to a header name, the rows it has a value for and the function that writes the
// value. That function must add exactly one cell, tab included, or the cells after it shift
// against the header. Names may repeat: HyperLink stands at bit 28 for pages and at bit 43 for
// links.
struct Column {
  int bit;
  const char* name;
  Group group;
  void (*write)(Line&, const MapObject&);
};

// The columns in bit order.
const Column kColumns[] = {
    {6, "ObjectType", kMapObjectGroup,
     [](Line& l, const MapObject& o) { l.Word(KindName(o.ObjectType)); }},
    {7, "ObjectNumber", kMapObjectGroup,
     [](Line& l, const MapObject& o) { l.Number(o.ObjectNumber); }},
    {8, "ParentPage", kMapObjectGroup,
     [](Line& l, const MapObject& o) { l.NumberOf(o.ParentPage); }},
    {9, "bVisible", kMapObjectGroup, [](Line& l, const MapObject& o) { l.Flag(o.bVisible); }},
    {10, "bIsOpen", kMapObjectGroup, [](Line& l, const MapObject& o) { l.Flag(o.bIsOpen); }},
    {11, "Level", kMapObjectGroup, [](Line& l, const MapObject& o) { l.Number(o.Level); }},
    {12, "Name", kDocumentGroup, [](Line& l, const MapObject& o) { l.Text(Doc(o).Name); }},
    {13, "PublicNotes", kDocumentGroup,
     [](Line& l, const MapObject& o) { l.Text(Doc(o).PublicNotes); }},
    {14, "PrivateNotes", kDocumentGroup,
     [](Line& l, const MapObject& o) { l.Text(Doc(o).PrivateNotes); }},
    {15, "Owner", kDocumentGroup, [](Line& l, const MapObject& o) { l.Text(Doc(o).Owner); }},
    {16, "bLocal", kDocumentGroup, [](Line& l, const MapObject& o) { l.Flag(Doc(o).bLocal); }},
    {17, "bShowTo", kDocumentGroup,
     [](Line& l, const MapObject& o) { l.Flag(Doc(o).bShowTo); }},
    {18, "bDynamic", kDocumentGroup,
     [](Line& l, const MapObject& o) { l.Flag(Doc(o).bDynamic); }},
    {19, "bInstance", kDocumentGroup,
     [](Line& l, const MapObject& o) { l.Flag(Doc(o).bInstance); }},
    {20, "References", kDocumentGroup,
     [](Line& l, const MapObject& o) { l.Number(Doc(o).References); }},
    {21, "LocalPath", kDocumentGroup,
     [](Line& l, const MapObject& o) { l.Text(Doc(o).LocalPath); }},
    {22, "SourcePath", kDocumentGroup,
     [](Line& l, const MapObject& o) { l.Text(Doc(o).SourcePath); }},
    {23, "Title", kPageGroup, [](Line& l, const MapObject& o) { l.Text(Page(o).Title); }},
    {24, "HTMLVersion", kPageGroup,
     [](Line& l, const MapObject& o) { l.Text(Page(o).HTMLVersion); }},
    {25, "PageSize", kPageGroup,
     [](Line& l, const MapObject& o) { l.Number(Signed(Page(o).PageSize)); }},
    {26, "TotalSize", kPageGroup,
     [](Line& l, const MapObject& o) { l.Number(Signed(Page(o).TotalSize)); }},
    {27, "LastModification", kPageGroup,
     [](Line& l, const MapObject& o) { LastModification(l, Page(o)); }},
    {28, "HyperLink", kPageGroup, [](Line& l, const MapObject& o) { l.Text(o.HyperLink); }},
    {29, "bIncludeFrom", kPageGroup,
     [](Line& l, const MapObject& o) { l.Number(Page(o).bIncludeFrom); }},
    {30, "BrokenLinks", kPageGroup,
     [](Line& l, const MapObject& o) { l.Number(Page(o).BrokenLinks); }},
    {31, "AltString", kImageGroup,
     [](Line& l, const MapObject& o) { l.Text(Image(o).AltString); }},
    {32, "bIsMap", kImageGroup, [](Line& l, const MapObject& o) { l.Flag(Image(o).bIsMap); }},
    {33, "bInLine", kImageGroup,
     [](Line& l, const MapObject& o) { l.Flag(Image(o).bInLine); }},
    {34, "ImageMap", kImageGroup,
     [](Line& l, const MapObject& o) { l.NumberOf(Image(o).ImageMap); }},
    {35, "Size", kImageGroup, [](Line& l, const MapObject& o) { l.Number(Image(o).Size); }},
    {36, "Language", kGatewayGroup,
     [](Line& l, const MapObject& o) { l.Text(LanguageName(Gateway(o).Language)); }},
    {37, "bPost", kGatewayGroup,
     [](Line& l, const MapObject& o) { l.Word(Gateway(o).bPost ? "POST" : "GET"); }},
    {38, "ReturnType", kGatewayGroup,
     [](Line& l, const MapObject& o) { l.Text(ReturnTypeName(Gateway(o).ReturnType)); }},
    {39, "Referenced", kLinkGroup,
     [](Line& l, const MapObject& o) { l.NumberOf(Link(o).Referenced); }},
    {40, "NumRefs", kLinkGroup, [](Line& l, const MapObject& o) { l.Number(Link(o).NumRefs); }},
    {41, "bVirtual", kLinkGroup,
     [](Line& l, const MapObject& o) { l.Flag(Link(o).bVirtual); }},
    {42, "bBetweenSites", kLinkGroup,
     [](Line& l, const MapObject& o) { l.Flag(Link(o).bBetweenSites); }},
    {43, "HyperLink", kLinkGroup, [](Line& l, const MapObject& o) { l.Text(o.HyperLink); }},
    {44, "RealURL", kLinkGroup, [](Line& l, const MapObject& o) { l.Text(Link(o).RealURL); }},
};

// The columns the mask writes, in bit order.
std::vector<const Column*> WrittenColumns(const ColumnMask& mask) {
  // The header and all rows are written from this one list, which keeps them aligned. The pointers
  // stay valid because they lead into the constant table.
  std::vector<const Column*> columns;
  for (const Column& column : kColumns) {
    if (GroupWritten(column.group, mask) && mask.Has(column.bit)) columns.push_back(&column);
  }
  return columns;
}

// "(none)" stands for a root the map does not have.
const char* RootText(const char* root) { return root && *root ? root : "(none)"; }

void WriteSiteBlock(Line& line, const SITE& site, const ObjectCounts& counts) {
  const SERVER* server = site.Server;
  static const uint8_t kNoAddress[4] = {};
  const uint8_t* address = server ? server->ServerIPAddress : kNoAddress;
  char text[64];
  line.Raw("SITE Info:");
  line.End();
  // The tab is part of the name here because Quoted adds none; the count lines below leave it to
  // Number.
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
  // The counts come in the order of kCountOrder.
  static constexpr const char* kCountNames[] = {
      "Number of Pages",    "Number of Images",  "Number of Gateways",
      "Number of Internet Services", "Number of Medias", "Number of Links"};
  int64_t total = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    // Names and counts are matched by index alone, so a change to kCountOrder needs the same
    // change in the names.
    line.Raw(kCountNames[i]);
    line.Number(counts[i]);
    line.End();
    total += counts[i];
  }
  line.Raw("    Total");
  line.Number(total);
  line.End();
  // An empty line parts the site block from the column header.
  line.End();
}

void WriteHeader(Line& line, const std::vector<const Column*>& columns) {
  // The label is the first cell of the line, so it has no tab before it, and no mask bit can turn
  // it off.
  line.Raw("ObjectLabel");
  for (const Column* column : columns) line.Word(column->name);
  line.End();
}

void WriteRow(Line& line, const std::vector<const Column*>& columns, const MapObject& object) {
  line.Quoted(NodeLabelText(&object, false).c_str());
  for (const Column* column : columns) {
    // The test guards the casts in the column writers. A column of another class still gets its
    // tab, so an image row has an empty cell under Title and each row has as many cells as the
    // header.
    if (GroupApplies(column->group, object.RecordClass)) {
      column->write(line, object);
    } else {
      line.Empty();
    }
  }
  line.End();
}

}  // namespace

MapResult SITE::Export(const char* path, const uint8_t* maskBytes, ProgressCallback callback,
                 void* context) {
  ReplacingFile file;
  // A missing path or a file that cannot be created ends the export before the objects are
  // renumbered.
  if (!path || !*path || !file.Create(path)) return kMapCannotOpen;
  const ColumnMask mask(maskBytes);
  const std::vector<const Column*> columns = WrittenColumns(mask);
  ObjectCounts counts{};
  // Gives the objects their numbers and fills the counts for the site block, which therefore
  // covers the whole map whatever the mask selects. It has to precede the rows, whose
  // ObjectNumber, ParentPage, Referenced and ImageMap cells show these numbers.
  NumberObjects(kNumberAll, counts);

  std::string text;
  Line line(text);
  WriteSiteBlock(line, *this, counts);
  WriteHeader(line, columns);
  file.Write(text);

  // The total is the number of objects of the first selected class in the
  // order of the counts.
  uint32_t total = 0;
  // If the mask selects no class the total stays 0, and the file holds just the site block and the
  // header.
  for (ObjectClass cls : kCountOrder) {
    if (!mask.Selects(cls)) continue;
    total = ClassRecord(cls).countIn(*this);
    break;
  }

  // The callback is asked once before the first row and can stop the export there. Without a
  // callback the answer stays kProgressGoOn and all selected rows are written.
  int answer = callback ? callback(context, kProgressWorking, 0, total) : kProgressGoOn;
  uint32_t done = 0;
  // The rows stand in the order of a document's records.
  for (ObjectClass cls : kRecordOrder) {
    if (!mask.Selects(cls)) continue;
    // The answer is part of the loop condition, so a stop in one class also keeps the rows of the
    // later classes from starting.
    for (const MapObject* object = ClassRecord(cls).firstIn(*this);
         object && answer == kProgressGoOn; object = object->next) {
      // The line appends to this string; without the clearing, each write would repeat the rows
      // before it.
      text.clear();
      WriteRow(line, columns, *object);
      file.Write(text);
      // The row is already written when the callback is asked, so a stop at the third row leaves
      // three rows in the file.
      if (callback) answer = callback(context, kProgressWorking, ++done, total);
    }
  }
  const bool stopped = answer == kProgressStop;
  // The closing call reports how the export ended; its answer is not used.
  if (callback) callback(context, stopped ? kProgressStopped : kProgressFinished, done, total);
  // A stopped export is committed too, with the rows written so far. A failed commit takes
  // precedence over the stop in the result.
  if (!file.Commit()) return kMapCannotOpen;
  return stopped ? kMapStopped : kMapOk;
}
