#include "model/object_classes.h"

#include "document/record_fields.h"
#include "model/site.h"

namespace {

// A class's list in the SITE, and the reader's default-made objects.
template <class T, lst_List<T> SITE::*List>
MapObject* FirstIn(const SITE& site) {
  return (site.*List).head;
}

template <class T, lst_List<T> SITE::*List>
uint32_t CountIn(const SITE& site) {
  return (site.*List).count;
}

template <class T, lst_List<T> SITE::*List>
MapObject* AppendEmpty(SITE& site) {
  return lst_AppendRecord(&(site.*List), std::make_unique<T>());
}

// A page also knows its map.
MapObject* AppendEmptyPage(SITE& site) {
  auto* page = static_cast<PAGE*>(AppendEmpty<PAGE, &SITE::Pages>(site));
  page->site = &site;
  return page;
}

// Indexed by the class number less one. Per class: the class, its name,
// kinds; its list (first, count, append) and count field; its save filter
// section (offset, bytes); whether it has document fields; its field-type
// slice (offset, first field, fields), own fields and the own fields
// stepped over; its export bit, visit rule and local name.
const ObjectClassRecord kClassRecords[kObjectClassCount] = {
    {ObjectClass::kServer, "SERVER", kServerKinds,
     nullptr, nullptr, nullptr, 0,
     {5, 19}, true, {112, 112, 40}, &kServerFields, {124, 152},
     -1, VisitRule::kNever, nullptr},
    {ObjectClass::kSite, "SITE", kSiteKinds,
     nullptr, nullptr, nullptr, 0,
     {24, 22}, true, {152, 112, 64}, &kSiteFields, {136, 176},
     -1, VisitRule::kNever, nullptr},
    {ObjectClass::kPage, "PAGE", kPageKinds,
     FirstIn<PAGE, &SITE::Pages>, CountIn<PAGE, &SITE::Pages>, AppendEmptyPage,
     SiteField::kPageCount,
     {46, 22}, true, {216, 112, 64}, &kPageFields, {131, 176},
     0, VisitRule::kAnalyse, nullptr},
    {ObjectClass::kLink, "LINK", kLinkKinds,
     FirstIn<LINK, &SITE::Links>, CountIn<LINK, &SITE::Links>, AppendEmpty<LINK, &SITE::Links>,
     SiteField::kLinkCount,
     {68, 8}, false, {280, 32, 32}, &kLinkFields, {39, 64},
     5, VisitRule::kNever, nullptr},
    {ObjectClass::kGateway, "GATEWAY", kGatewayKinds,
     FirstIn<GATEWAY, &SITE::Gateways>, CountIn<GATEWAY, &SITE::Gateways>,
     AppendEmpty<GATEWAY, &SITE::Gateways>, SiteField::kGatewayCount,
     {76, 17}, true, {392, 112, 24}, &kGatewayFields, {116, 136},
     3, VisitRule::kHeadOnly, nullptr},
    {ObjectClass::kImage, "IMAGE", kImageKinds,
     FirstIn<IMAGE, &SITE::Images>, CountIn<IMAGE, &SITE::Images>,
     AppendEmpty<IMAGE, &SITE::Images>, SiteField::kImageCount,
     {93, 18}, true, {312, 112, 32}, &kImageFields, {117, 144},
     1, VisitRule::kWholeWhenKept, "image"},
    {ObjectClass::kInternet, "INTERNET", kInternetKinds,
     FirstIn<INTERNET, &SITE::Internet>, CountIn<INTERNET, &SITE::Internet>,
     AppendEmpty<INTERNET, &SITE::Internet>, SiteField::kInternetCount,
     {111, 17}, true, {368, 112, 24}, &kNoOwnFields, {112, 136},
     4, VisitRule::kNever, nullptr},
    {ObjectClass::kMedia, "MEDIA", kMediaKinds,
     FirstIn<MEDIA, &SITE::Media>, CountIn<MEDIA, &SITE::Media>,
     AppendEmpty<MEDIA, &SITE::Media>, SiteField::kMediaCount,
     {128, 20}, true, {344, 112, 24}, &kNoOwnFields, {112, 136},
     2, VisitRule::kWholeWhenKept, "media"},
};

}  // namespace

const ObjectClassRecord& ClassRecord(ObjectClass cls) {
  return kClassRecords[static_cast<size_t>(cls) - 1];
}

const ObjectClassRecord* ClassRecordOfKind(uint32_t kind) {
  for (const ObjectClassRecord& record : kClassRecords) {
    if (record.kinds.Holds(kind)) return &record;
  }
  return nullptr;
}

const ObjectClassRecord* ClassRecords() { return kClassRecords; }

