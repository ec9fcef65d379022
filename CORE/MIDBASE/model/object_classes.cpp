#include "model/object_classes.h"

#include "model/site.h"

namespace {

template <class T>
MapObject* FirstOf(const lst_List<T>& list) {
  return list.head;
}

// Indexed by the class number less one.
constexpr ObjectClassRecord kClassRecords[kObjectClassCount] = {
    {ObjectClass::kServer, "SERVER", kServerKinds, nullptr, nullptr, 0, {5, 19}, true,
     {112, 112, 40}, {112, 124}, {124, 152}, -1, VisitRule::kNever, nullptr},
    {ObjectClass::kSite, "SITE", kSiteKinds, nullptr, nullptr, 0, {24, 22}, true,
     {152, 112, 64}, {112, 136}, {136, 176}, -1, VisitRule::kNever, nullptr},
    {ObjectClass::kPage, "PAGE", kPageKinds,
     [](const SITE& site) { return FirstOf(site.Pages); },
     [](const SITE& site) { return site.Pages.count; }, 124, {46, 22}, true, {216, 112, 64},
     {112, 131}, {131, 176}, 0, VisitRule::kAnalyse, nullptr},
    {ObjectClass::kLink, "LINK", kLinkKinds,
     [](const SITE& site) { return FirstOf(site.Links); },
     [](const SITE& site) { return site.Links.count; }, 129, {68, 8}, false, {280, 32, 32},
     {32, 39}, {39, 64}, 5, VisitRule::kNever, nullptr},
    {ObjectClass::kGateway, "GATEWAY", kGatewayKinds,
     [](const SITE& site) { return FirstOf(site.Gateways); },
     [](const SITE& site) { return site.Gateways.count; }, 126, {76, 17}, true, {392, 112, 24},
     {112, 116}, {116, 136}, 3, VisitRule::kHeadOnly, nullptr},
    {ObjectClass::kImage, "IMAGE", kImageKinds,
     [](const SITE& site) { return FirstOf(site.Images); },
     [](const SITE& site) { return site.Images.count; }, 125, {93, 18}, true, {312, 112, 32},
     {112, 117}, {117, 144}, 1, VisitRule::kWholeWhenKept, "image"},
    {ObjectClass::kInternet, "INTERNET", kInternetKinds,
     [](const SITE& site) { return FirstOf(site.Internet); },
     [](const SITE& site) { return site.Internet.count; }, 128, {111, 17}, true, {368, 112, 24},
     {112, 112}, {112, 136}, 4, VisitRule::kNever, nullptr},
    {ObjectClass::kMedia, "MEDIA", kMediaKinds,
     [](const SITE& site) { return FirstOf(site.Media); },
     [](const SITE& site) { return site.Media.count; }, 127, {128, 20}, true, {344, 112, 24},
     {112, 112}, {112, 136}, 2, VisitRule::kWholeWhenKept, "media"},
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

static_assert([] {
  for (size_t i = 0; i < kObjectClassCount; ++i) {
    if (static_cast<size_t>(kClassRecords[i].cls) != i + 1) return false;
  }
  return true;
}());
