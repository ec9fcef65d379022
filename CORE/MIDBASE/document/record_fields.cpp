/*
 * Pairs each field of a document's records with a small function that hands the matching member to
 * a FieldIo, and turns a save filter into the list of rows one class of record needs. PlanRecord
 * walks the constant tables, keeps pointers to the rows whose fields the filter sets, and notes
 * the type codes of set fields in the step-over ranges. A walker such as MapWriter then runs the
 * planned rows over every record of the class. Members are passed by reference, so a row itself
 * fixes no direction: the FieldIo decides what happens to the value. Table order is the order of
 * fields in the document, so moving a row changes the format.
 */
#include "document/record_fields.h"

#include <iterator>

#include "document/save_filter.h"

#include "model/site.h"

namespace {

using Form = FieldForm;
using Row = FieldRow<MapObject>;

// A row's record as the class the table is for (the walkers hand every
// table only records of its class).
DocumentObject& Doc(MapObject& o) { return static_cast<DocumentObject&>(o); }
// None of these casts is checked. MapWriter::Record picks the plan by object.RecordClass, so that
// value must agree with the object's real type; a PAGE row run on a LINK would be undefined
// behaviour.
SERVER& Server(MapObject& o) { return static_cast<SERVER&>(o); }
SITE& Site(MapObject& o) { return static_cast<SITE&>(o); }
PAGE& Page(MapObject& o) { return static_cast<PAGE&>(o); }
LINK& Link(MapObject& o) { return static_cast<LINK&>(o); }
IMAGE& Image(MapObject& o) { return static_cast<IMAGE&>(o); }
GATEWAY& Gateway(MapObject& o) { return static_cast<GATEWAY&>(o); }

// N is deduced from the array, so the count follows when a row is added or removed. The result
// points at the array and copies nothing, so the array must have static storage.
template <size_t N>
constexpr ObjectFields TableOf(const Row (&rows)[N]) {
  return {rows, N};
}

// These rows start the record of every class, before any URL or document fields. ParentPage is a
// pointer in memory but a number in the document: MapWriter writes 0 for no page and for a page
// numbered -1. HyperLink also has rows in kPageRows and kLinkRows under field numbers of those
// tables, all reaching the same member, so a page or link whose filter sets both fields carries
// the text twice.
constexpr Row kMapObjectRows[] = {
    {MapObjectField::kObjectNumber, kFieldDword, Form::kDword,
     [](FieldIo& io, MapObject& o) { io.Dword(o.ObjectNumber); }},
    {MapObjectField::kObjectType, kFieldDword, Form::kDword,
     [](FieldIo& io, MapObject& o) { io.Dword(o.ObjectType); }},
    {MapObjectField::kParentPage, kFieldDword, Form::kNumber,
     [](FieldIo& io, MapObject& o) { io.Page(o.ParentPage); }},
    {MapObjectField::kVisible, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(o.bVisible); }},
    {MapObjectField::kIsOpen, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(o.bIsOpen); }},
    {MapObjectField::kLevel, kFieldDword, Form::kDword,
     [](FieldIo& io, MapObject& o) { io.Dword(o.Level); }},
    {MapObjectField::kHyperLink, kFieldText, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(o.HyperLink); }},
};

// After the URL record. Some codes differ from the forms: the table is the
// one documents have always carried, and known fields are read by their
// forms.
constexpr Row kDocumentRows[] = {
    {DocumentField::kName, kFieldText, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(Doc(o).Name); }},
    {DocumentField::kPublicNotes, kFieldText, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(Doc(o).PublicNotes); }},
    {DocumentField::kPrivateNotes, kFieldText, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(Doc(o).PrivateNotes); }},
    {DocumentField::kOwner, kFieldByte, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(Doc(o).Owner); }},
    {DocumentField::kLocal, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(Doc(o).bLocal); }},
    {DocumentField::kShowTo, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(Doc(o).bShowTo); }},
    {DocumentField::kDynamic, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(Doc(o).bDynamic); }},
    {DocumentField::kInstance, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(Doc(o).bInstance); }},
    {DocumentField::kFrame, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(Doc(o).bFrame); }},
    {DocumentField::kReferences, kFieldDword, Form::kDword,
     [](FieldIo& io, MapObject& o) { io.Dword(Doc(o).References); }},
    // Only a local object has a local file.
    {DocumentField::kLocalPath, kFieldText, Form::kText,
     [](FieldIo& io, MapObject& o) { io.KeptText(Doc(o).LocalPath, Doc(o).bLocal != 0); }},
    {DocumentField::kSourcePath, kFieldText, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(Doc(o).SourcePath); }},
    {DocumentField::kRoutes, kFieldDwordList2, Form::kIdList,
     [](FieldIo& io, MapObject& o) { io.Links(Doc(o).Routes); }},
    {DocumentField::kExcluded, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(Doc(o).bExcluded); }},
};

// Field 115 is the pool, written first of the document's pools; 117 is the
// server record's own pool, written before its other fields.
constexpr Row kServerRows[] = {
    {ServerField::kDomain, kFieldText, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(Server(o).ServerDomain); }},
    {ServerField::kAddress, kFieldByte, Form::kFourBytes,
     [](FieldIo& io, MapObject& o) { io.Bytes(Server(o).ServerIPAddress, 4); }},
    {ServerField::kRoot, kFieldByte, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(Server(o).ServerRoot); }},
    {ServerField::kReserved115, kFieldByte, Form::kNone, nullptr},
    {ServerField::kHomeFile, kFieldByte, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(Server(o).HomeFile); }},
    {ServerField::kPool, kFieldText, Form::kPool, nullptr},
    {ServerField::kTexts, kFieldNone, Form::kTextList,
     [](FieldIo& io, MapObject& o) { io.Texts(Server(o).Texts); }},
    {ServerField::kReserved119, kFieldText, Form::kNone, nullptr},
    {ServerField::kReserved120, kFieldPool, Form::kNone, nullptr},
    {ServerField::kReserved121, kFieldTextList, Form::kNone, nullptr},
    {ServerField::kMimeVersion, kFieldPathList, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(Server(o).MimeVersion); }},
    {ServerField::kSoftware, kFieldPathList, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(Server(o).ServerSoftware); }},
    {ServerField::kReserved124, kFieldByteList, Form::kNone, nullptr},
    {ServerField::kReserved125, kFieldText, Form::kNone, nullptr},
    {ServerField::kReserved126, kFieldText, Form::kNone, nullptr},
};

// The count rows ignore their object and name only a class, because the number belongs to the walk
// and not to SITE: MapWriter answers from the counts made when the objects were numbered. The site
// record is written before the objects, so the counts precede the records they count. The pool row
// has no function, since MapWriter::Write puts the site's pool out ahead of the server and site
// records.
constexpr Row kSiteRows[] = {
    {SiteField::kHomePage, kFieldDword, Form::kNumber,
     [](FieldIo& io, MapObject& o) { io.HomePage(Site(o).HomePage); }},
    {SiteField::kSiteRoot, kFieldText, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(Site(o).SiteRoot); }},
    {SiteField::kReserved114, kFieldByteList, Form::kNone, nullptr},
    {SiteField::kPool, kFieldPool, Form::kPool, nullptr},
    {SiteField::kReserved116, kFieldPathList, Form::kNone, nullptr},
    {SiteField::kReserved117, kFieldTextList, Form::kNone, nullptr},
    {SiteField::kReserved118, kFieldDwordList2, Form::kNone, nullptr},
    {SiteField::kCarried, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(Site(o).bCarried); }},
    {SiteField::kAllowExpansion, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(Site(o).bAllowExpansion); }},
    {SiteField::kLinksAsIcons, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(Site(o).bLinksAsIcons); }},
    {SiteField::kDisplayFilter, kFieldByteList, Form::kFlagSet,
     [](FieldIo& io, MapObject& o) { io.FlagSet(Site(o).DisplayFilter); }},
    {SiteField::kPublishFilter, kFieldByteList, Form::kFlagSet,
     [](FieldIo& io, MapObject& o) { io.FlagSet(Site(o).PublishFilter); }},
    {SiteField::kSearchFilter, kFieldByteList, Form::kFlagSet,
     [](FieldIo& io, MapObject& o) { io.FlagSet(Site(o).SearchFilter); }},
    {SiteField::kLabelSet, kFieldByteList, Form::kLabelSet,
     [](FieldIo& io, MapObject& o) { io.LabelSet(Site(o).LabelSet); }},
    {SiteField::kObeyRobots, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(Site(o).bObeyRobots); }},
    {SiteField::kPageCount, kFieldDwordList, Form::kDword,
     [](FieldIo& io, MapObject&) { io.RecordCount(ObjectClass::kPage); }},
    {SiteField::kImageCount, kFieldDwordList, Form::kDword,
     [](FieldIo& io, MapObject&) { io.RecordCount(ObjectClass::kImage); }},
    {SiteField::kGatewayCount, kFieldDwordList, Form::kDword,
     [](FieldIo& io, MapObject&) { io.RecordCount(ObjectClass::kGateway); }},
    {SiteField::kMediaCount, kFieldDwordList, Form::kDword,
     [](FieldIo& io, MapObject&) { io.RecordCount(ObjectClass::kMedia); }},
    {SiteField::kInternetCount, kFieldDwordList, Form::kDword,
     [](FieldIo& io, MapObject&) { io.RecordCount(ObjectClass::kInternet); }},
    {SiteField::kLinkCount, kFieldDwordList, Form::kDword,
     [](FieldIo& io, MapObject&) { io.RecordCount(ObjectClass::kLink); }},
    {SiteField::kCreationTime, kFieldDword, Form::kDword,
     [](FieldIo& io, MapObject& o) { io.Dword(Site(o).CreationTime); }},
    {SiteField::kCompareTime, kFieldDword, Form::kDword,
     [](FieldIo& io, MapObject& o) { io.Dword(Site(o).CompareTime); }},
    {SiteField::kThirdTime, kFieldDword, Form::kDword,
     [](FieldIo& io, MapObject& o) { io.Dword(Site(o).ThirdTime); }},
};

// Each link row names one slot of Links, so the field number and the slot index must be changed
// together. MapWriter writes a list as a count and then the object numbers, leaving out links
// numbered -1: a list of three links with one left out becomes the count 2 and two numbers, 12
// bytes in all. Base goes through Address rather than Text, which lets a FieldIo treat it
// differently, though MapWriter handles both alike.
constexpr Row kPageRows[] = {
    {PageField::kReserved112, kFieldNone, Form::kNone, nullptr},
    {PageField::kReserved113, kFieldByteList, Form::kNone, nullptr},
    {PageField::kTitle, kFieldText, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(Page(o).Title); }},
    {PageField::kHtmlVersion, kFieldText, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(Page(o).HTMLVersion); }},
    {PageField::kPageSize, kFieldDword, Form::kDword,
     [](FieldIo& io, MapObject& o) { io.Dword(Page(o).PageSize); }},
    {PageField::kTotalSize, kFieldDword, Form::kDword,
     [](FieldIo& io, MapObject& o) { io.Dword(Page(o).TotalSize); }},
    {PageField::kHyperLink, kFieldText, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(o.HyperLink); }},
    {PageField::kIncludeFrom, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(Page(o).bIncludeFrom); }},
    {PageField::kHeadings, kFieldTextList, Form::kTextList,
     [](FieldIo& io, MapObject& o) { io.Texts(Page(o).Headings); }},
    {PageField::kLinksWithinPage, kFieldDwordList2, Form::kIdList,
     [](FieldIo& io, MapObject& o) { io.Links(Page(o).Links[kLinksWithinPage]); }},
    {PageField::kLinksFirstDiscovery, kFieldDwordList2, Form::kIdList,
     [](FieldIo& io, MapObject& o) { io.Links(Page(o).Links[kLinksFirstDiscovery]); }},
    {PageField::kLinksDeeper, kFieldDwordList2, Form::kIdList,
     [](FieldIo& io, MapObject& o) { io.Links(Page(o).Links[kLinksDeeper]); }},
    {PageField::kLinksSameLevel, kFieldDwordList2, Form::kIdList,
     [](FieldIo& io, MapObject& o) { io.Links(Page(o).Links[kLinksSameLevel]); }},
    {PageField::kLinksUpward, kFieldDwordList2, Form::kIdList,
     [](FieldIo& io, MapObject& o) { io.Links(Page(o).Links[kLinksUpward]); }},
    {PageField::kLinksOtherSite, kFieldDwordList2, Form::kIdList,
     [](FieldIo& io, MapObject& o) { io.Links(Page(o).Links[kLinksOtherSite]); }},
    {PageField::kBrokenLinks, kFieldDword, Form::kDword,
     [](FieldIo& io, MapObject& o) { io.Dword(Page(o).BrokenLinks); }},
    {PageField::kReserved128, kFieldByteList, Form::kNone, nullptr},
    {PageField::kReserved129, kFieldByteList, Form::kNone, nullptr},
    {PageField::kBase, kFieldText, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Address(Page(o).Base); }},
};

// Referenced is stored as the target's object number. MapWriter writes 0 when there is no target
// or the target is numbered -1, so a link may be in a document that does not hold its target;
// TargetKind is a field of its own and is written in either case if the filter sets it.
constexpr Row kLinkRows[] = {
    {LinkField::kReferenced, kFieldDword, Form::kNumber,
     [](FieldIo& io, MapObject& o) { io.Target(Link(o).Referenced); }},
    {LinkField::kTargetKind, kFieldDword, Form::kDword,
     [](FieldIo& io, MapObject& o) { io.Dword(Link(o).TargetKind); }},
    {LinkField::kNumRefs, kFieldDword, Form::kDword,
     [](FieldIo& io, MapObject& o) { io.Dword(Link(o).NumRefs); }},
    {LinkField::kVirtual, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(Link(o).bVirtual); }},
    {LinkField::kBetweenSites, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(Link(o).bBetweenSites); }},
    {LinkField::kHyperLink, kFieldText, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(o.HyperLink); }},
    {LinkField::kRealUrl, kFieldText, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Address(Link(o).RealURL); }},
};

// ImageMap is stored by object number, as a link's target is. Target takes a reference to a
// DocumentObject pointer, so the member must have exactly that pointer type; a pointer to a
// derived class would not bind.
constexpr Row kImageRows[] = {
    {ImageField::kAltString, kFieldText, Form::kText,
     [](FieldIo& io, MapObject& o) { io.Text(Image(o).AltString); }},
    {ImageField::kIsMap, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(Image(o).bIsMap); }},
    {ImageField::kInLine, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(Image(o).bInLine); }},
    {ImageField::kSize, kFieldDword, Form::kDword,
     [](FieldIo& io, MapObject& o) { io.Dword(Image(o).Size); }},
    {ImageField::kImageMap, kFieldDword, Form::kNumber,
     [](FieldIo& io, MapObject& o) { io.Target(Image(o).ImageMap); }},
};

// Language and ReturnType go through Word and take two bytes each, unlike the four-byte numbers of
// the other tables, so widening either member would also mean a new form and a new call here.
constexpr Row kGatewayRows[] = {
    {GatewayField::kLanguage, kFieldWord, Form::kWord,
     [](FieldIo& io, MapObject& o) { io.Word(Gateway(o).Language); }},
    {GatewayField::kPost, kFieldByte, Form::kByte,
     [](FieldIo& io, MapObject& o) { io.Byte(Gateway(o).bPost); }},
    {GatewayField::kReturnType, kFieldWord, Form::kWord,
     [](FieldIo& io, MapObject& o) { io.Word(Gateway(o).ReturnType); }},
    {GatewayField::kReserved115, kFieldByteList, Form::kNone, nullptr},
};

}  // namespace

// The URL record's rows reach the URL's stored texts.
struct UrlRecordFields {
  // Lambdas written inside this member function have the same access to CObjectUrl as
  // UrlRecordFields itself, which rows at namespace scope would not get.
  static const FieldTable<CObjectUrl>& Table() {
    using UrlRow = FieldRow<CObjectUrl>;
    // The text rows pass both the stored text and the text to write, because the two can differ,
    // as they do for the MIME text. The query row also hands over the fragment, so a FieldIo can
    // deal with the two together; MapWriter uses only the query. The password row passes no value
    // at all, and MapWriter writes a zero in its place so that the fields after it keep their
    // positions. kPresent has no function: PlanRecord reads it as the switch for the whole URL
    // record.
    static constexpr UrlRow kRows[] = {
        {UrlField::kPresent, kFieldNone, Form::kNone, nullptr},
        {UrlField::kFlags, kFieldDword, Form::kDword,
         [](FieldIo& io, CObjectUrl& u) { io.Dword(u.flags_); }},
        {UrlField::kScheme, kFieldDword, Form::kDword,
         [](FieldIo& io, CObjectUrl& u) { io.Dword(u.schemeId_); }},
        {UrlField::kCanonical, kFieldText, Form::kText,
         [](FieldIo& io, CObjectUrl& u) { io.UrlString(u.canonical_, u.canonical_.Get()); }},
        {UrlField::kDirectory, kFieldText, Form::kText,
         [](FieldIo& io, CObjectUrl& u) { io.UrlString(u.directory_, u.directory_.Get()); }},
        {UrlField::kGiven, kFieldText, Form::kText,
         [](FieldIo& io, CObjectUrl& u) { io.UrlString(u.given_, u.given_.Get()); }},
        {UrlField::kFile, kFieldText, Form::kText,
         [](FieldIo& io, CObjectUrl& u) { io.UrlString(u.file_, u.file_.Get()); }},
        {UrlField::kQuery, kFieldText, Form::kText,
         [](FieldIo& io, CObjectUrl& u) { io.UrlQuery(u.query_, u.fragment_); }},
        {UrlField::kUser, kFieldText, Form::kText,
         [](FieldIo& io, CObjectUrl& u) { io.UrlString(u.user_, u.user_.Get()); }},
        {UrlField::kPassword, kFieldText, Form::kText,
         [](FieldIo& io, CObjectUrl&) { io.Password(); }},
        {UrlField::kHost, kFieldText, Form::kText,
         [](FieldIo& io, CObjectUrl& u) { io.UrlString(u.host_, u.host_.Get()); }},
        {UrlField::kPort, kFieldText, Form::kText,
         [](FieldIo& io, CObjectUrl& u) { io.UrlString(u.port_, u.port_.Get()); }},
        {UrlField::kFragment, kFieldDword, Form::kText,
         [](FieldIo& io, CObjectUrl& u) { io.UrlString(u.fragment_, u.fragment_.Get()); }},
        {UrlField::kContentKind, kFieldDword, Form::kDword,
         [](FieldIo& io, CObjectUrl& u) { io.Dword(u.contentKind); }},
        {UrlField::kStatus, kFieldText, Form::kDword,
         [](FieldIo& io, CObjectUrl& u) { io.Dword(u.status); }},
        // A URL without a MIME text of its own holds that of its content
        // kind, as a reader fills it in.
        {UrlField::kMime, kFieldDword, Form::kText,
         [](FieldIo& io, CObjectUrl& u) { io.UrlString(u.mime_, u.RecordedMimeText()); }},
        {UrlField::kDate, kFieldDword, Form::kDword,
         [](FieldIo& io, CObjectUrl& u) { io.Dword(u.date); }},
        {UrlField::kSize, kFieldText, Form::kDword,
         [](FieldIo& io, CObjectUrl& u) { io.Dword(u.size); }},
    };
    // Static storage matters here: plans keep pointers to single rows long after this call has
    // returned.
    static constexpr FieldTable<CObjectUrl> kTable{kRows, std::size(kRows)};
    return kTable;
  }
};

// TableOf is constexpr and the arrays are constants, so these tables are ready before any dynamic
// initialisation runs and can be pointed to from other static data.
const ObjectFields kMapObjectFields = TableOf(kMapObjectRows);
const ObjectFields kDocumentFields = TableOf(kDocumentRows);
const ObjectFields kServerFields = TableOf(kServerRows);
const ObjectFields kSiteFields = TableOf(kSiteRows);
const ObjectFields kPageFields = TableOf(kPageRows);
const ObjectFields kLinkFields = TableOf(kLinkRows);
const ObjectFields kGatewayFields = TableOf(kGatewayRows);
const ObjectFields kImageFields = TableOf(kImageRows);
// For a class that adds no fields. PlanRecord dereferences the class's table pointer without a
// test, so such a class needs this empty table rather than a null pointer.
const ObjectFields kNoOwnFields{nullptr, 0};

const FieldTable<CObjectUrl>& UrlFields() { return UrlRecordFields::Table(); }

namespace {

// Appends pointers to the table's own rows, in table order whatever the filter looks like: with
// only Name and Owner set, the document part holds two rows, Name first. The table must outlive
// the plan.
template <class Record>
void PlanRows(std::vector<const FieldRow<Record>*>& rows, const FieldTable<Record>& table,
              const SaveFilterRecord& record, ObjectClass cls) {
  for (const FieldRow<Record>& row : table) {
    // A row without a function is passed over even when the filter sets its field. Walkers can
    // therefore call row->io with no null test, and such fields add nothing to RowsSize.
    if (row.io && record.Has(cls, row.number)) rows.push_back(&row);
  }
}

// Collects the codes of fields that have to be stepped over, for which the code is the only guide
// to their size. Field numbers are not kept, so the codes must stay in ascending field order to
// match the data.
void PlanSkips(std::vector<uint8_t>& skips, const FieldSlice& slice, const FieldRange& range,
               const SaveFilterRecord& record, ObjectClass cls, const FieldTypeTable& codes) {
  // The range is half open: with first 5 and last 8, fields 5, 6 and 7 are tested, and if the
  // filter sets 5 and 7, two codes are added.
  for (int field = range.first; field < range.last; ++field) {
    if (record.Has(cls, field)) skips.push_back(slice.CodeOf(codes, field));
  }
}

// The fewest bytes of a stepped-over field, by its code.
constexpr uint8_t kCodeSizes[] = {0, 1, 2, 4, 4, 12, 4, 4, 4, 5, 4};

// Adds up the least size of each code: codes 2, 5 and 9 give 2 + 12 + 5 = 19 bytes. A code past
// the end of kCodeSizes, 11 or more, adds nothing, which keeps the array access in range and the
// sum a lower bound.
uint64_t SkippedSize(const std::vector<uint8_t>& codes) {
  uint64_t size = 0;
  for (uint8_t code : codes) size += code < std::size(kCodeSizes) ? kCodeSizes[code] : 0;
  return size;
}

// Sizes go by the form and not by the type code, because the two disagree in places: Owner has a
// byte code but is stored as a text, and must be counted as one.
template <class Record>
uint64_t RowsSize(const std::vector<const FieldRow<Record>*>& rows) {
  uint64_t size = 0;
  for (const FieldRow<Record>* row : rows) size += MinimumSize(row->form);
  return size;
}

}  // namespace

// Builds the plan in the order a record is laid out: map fields, URL record, document fields, own
// fields. The plan depends only on the filter, the class and the codes, so one plan serves all
// records of a class; MapWriter makes them once, in its constructor, and uses the same ones for
// both walks, which keeps the texts of the second walk in step with those collected in the first.
RecordPlan PlanRecord(const SaveFilterRecord& record, ObjectClass cls, const FieldTypeTable& codes) {
  const ObjectClassRecord& classRecord = ClassRecord(cls);
  RecordPlan plan;
  PlanRows(plan.map, kMapObjectFields, record, cls);
  // The caller's codes are used only for the step-over lists; planned rows carry their own forms.
  PlanSkips(plan.mapSkips, kMapObjectSlice, kMapObjectStepOver, record, cls, codes);
  // MapWriter casts the object to DocumentObject on the strength of this flag, so it may be set
  // only for classes derived from DocumentObject.
  plan.documentFields = classRecord.documentFields;
  if (plan.documentFields) {
    plan.url = record.Has(cls, UrlField::kPresent);
    // With kPresent clear, the URL rows stay empty even if the filter sets single URL fields such
    // as the host. The document fields below are planned either way.
    if (plan.url) PlanRows(plan.urlRows, UrlFields(), record, cls);
    PlanRows(plan.document, kDocumentFields, record, cls);
    PlanSkips(plan.documentSkips, kDocumentObjectSlice, kDocumentStepOver, record, cls, codes);
  }
  PlanRows(plan.own, *classRecord.fields, record, cls);
  PlanSkips(plan.ownSkips, classRecord.ownSlice, classRecord.stepOver, record, cls, codes);
  return plan;
}

// A lower bound for one record and not its length, since texts and lists can take more. Parts the
// plan leaves out, such as the URL of a class without document fields, have empty lists and add 0,
// so no flag needs testing here. A new list in RecordPlan has to be added to this sum as well.
uint64_t RecordPlan::MinimumRecordSize() const {
  return RowsSize(map) + SkippedSize(mapSkips) + RowsSize(urlRows) + RowsSize(document) +
         SkippedSize(documentSkips) + RowsSize(own) + SkippedSize(ownSkips);
}
