// Compare and update of two maps of one site.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "map_builder.h"
#include "model/site.h"
#include "progress_recorder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

// The objects of the one site that both maps hold, by role.
struct SiteObjects {
  // The pointers are borrowed: the objects belong to the site inside the MapBuilder, so a
  // SiteObjects must not be used after its builder is gone.
  PAGE* home;
  PAGE* a;
  PAGE* b;
  PAGE* c;  // under a
  IMAGE* image;
  MEDIA* media;
  GATEWAY* gateway;
  INTERNET* mail;
};

constexpr const char* kSite = "http://www.example.com/";

// Hangs `object` under `page` through a first-discovery link.
template <class T>
T* Hang(MapBuilder& map, PAGE* page, T* object) {
  // Returns the object, so creating and hanging it fit in one expression. BuildSite uses this for
  // everything but pages, which it makes with Child.
  map.Link(page, object, kKindLinkFirstDiscovery);
  return object;
}

// Both maps are built by this one function, so they start out equal. The tests rely on its order:
// home, a, b and c are numbered 1 to 4, then image, media, gateway and mail 5 to 8. An object
// added here shifts those numbers and the expected call counts.
SiteObjects BuildSite(MapBuilder& map) {
  SiteObjects o{};
  o.home = map.Page(kSite);
  o.a = map.Child("/a.html", o.home);
  o.b = map.Child("/b.html", o.home);
  o.c = map.Child("/c.html", o.a);
  o.image = Hang(map, o.home, map.Image("/logo.gif", o.home));
  o.media = Hang(map, o.a, map.Media("/tune.wav", o.a));
  o.gateway = Hang(map, o.b, map.Gateway("/cgi-bin/find", o.b));
  o.mail = Hang(map, o.home, map.Internet("mailto:web@example.com", o.home));
  return o;
}

template <class T>
std::vector<MapObject*> Objects(const lst_List<lst_Node<T>>& list) {
  // Gathers the objects as MapObject pointers, so one ElementsAre can compare lists that mix
  // pages, images and other classes.
  std::vector<MapObject*> objects;
  for (lst_Node<T>* node : list) objects.push_back(node->data);
  return objects;
}

class CompareTest : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration, so both builders must stay declared
  // above `t` and `s`, which BuildSite fills from them.
  CompareTest() : target(kSite), source(kSite), t(BuildSite(target)), s(BuildSite(source)) {}

  // Compares target with source, reporting into the lists (the changed
  // list only when asked).
  int Run(bool update, bool withChangedList = true) {
    progress.observe = [this](const ProgressCall& call) {
      if (call.state == kProgressWorking && !target.site->CompareWork) {
        workRecordWhileRunning = false;
      }
    };
    return target.site->Compare(*source.site,
                                CompareOptions().Updating(update).Lists(
                                    &newList, withChangedList ? &changedList : nullptr, &orphans),
                                &ProgressRecorder::Callback, &progress);
  }

  MapBuilder target;
  MapBuilder source;
  SiteObjects t;
  SiteObjects s;
  ObjectList newList;
  ObjectList changedList;
  ObjectList orphans;
  ProgressRecorder progress;
  bool workRecordWhileRunning = true;  // the work record was there at each working call
};

TEST_F(CompareTest, IdenticalMapsGiveNothingAndMatchingNumbers) {
  EXPECT_EQ(Run(false), kMapOk);
  EXPECT_EQ(newList.count, 0u);
  EXPECT_EQ(changedList.count, 0u);
  EXPECT_EQ(orphans.count, 0u);
  // Pages, images, media, gateways, internet services.
  const std::vector<std::pair<MapObject*, MapObject*>> pairs = {
      {t.home, s.home}, {t.a, s.a},         {t.b, s.b},       {t.c, s.c},
      {t.image, s.image}, {t.media, s.media}, {t.gateway, s.gateway}, {t.mail, s.mail}};
  int32_t number = 1;
  for (const auto& [o, counterpart] : pairs) {
    EXPECT_EQ(o->ObjectNumber, number);
    EXPECT_EQ(counterpart->ObjectNumber, number);
    EXPECT_EQ(counterpart->bMatched, 1);
    EXPECT_EQ(o->bChanged, 0);
    ++number;
  }
  for (LINK* link : source.site->Links) EXPECT_EQ(link->ObjectNumber, -1);
  EXPECT_TRUE(workRecordWhileRunning);
  EXPECT_EQ(target.site->CompareWork, nullptr);
}

TEST_F(CompareTest, CallbackCountsEachObjectThenOneCallThenTheFinalOne) {
  EXPECT_EQ(Run(false), kMapOk);
  ASSERT_EQ(progress.calls.size(), 10u);  // 8 objects, the empty step, the final call
  for (uint32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(progress.calls[i].state, kProgressWorking);
    EXPECT_EQ(progress.calls[i].done, i);
    EXPECT_EQ(progress.calls[i].total, 8u);
  }
  EXPECT_EQ(progress.calls[9].state, kProgressFinished);
  EXPECT_EQ(progress.calls[9].done, 9u);
}

TEST_F(CompareTest, ObjectsOfOneSideAreNewOrOrphanedInClassOrder) {
  PAGE* extra = target.Child("/extra.html", t.home);
  IMAGE* newImage = target.Image("/new.gif", extra);
  GATEWAY* oldGateway = source.Gateway("/cgi-bin/old", s.b);
  MEDIA* oldMedia = source.Media("/old.wav", s.b);
  PAGE* oldPage = source.Child("/old.html", s.home);
  // The same URL in another class is no counterpart.
  MEDIA* mediaAsImage = source.Media("/new.gif", s.home);

  EXPECT_EQ(Run(false), kMapOk);
  EXPECT_THAT(Objects(newList), ElementsAre(extra, newImage));
  EXPECT_THAT(Objects(orphans), ElementsAre(oldPage, oldMedia, mediaAsImage, oldGateway));
  EXPECT_EQ(oldPage->ObjectNumber, -1);
  EXPECT_EQ(oldPage->bMatched, 0);
  EXPECT_EQ(extra->ObjectNumber, 5);  // after the four pages both maps hold
}

TEST_F(CompareTest, FirstSourceObjectOfAnAddressIsTheCounterpart) {
  auto url = std::make_unique<CObjectUrl>();
  url->Parse("/a.html", source.site->ObjectURL.get(), nullptr);
  PAGE* duplicate = PAGE::Create(*source.site, NewObject(kKindPage, s.home, 2).Named("").Noted(""),
                                 std::move(url));
  EXPECT_EQ(Run(false), kMapOk);
  EXPECT_EQ(s.a->bMatched, 1);
  EXPECT_THAT(Objects(orphans), ElementsAre(duplicate));
}

// A difference made in the source and whether it makes the target's
// counterpart changed.
struct Difference {
  // Serves both as the printed value and as the test's name, so it must stay unique after its
  // spaces have become underscores.
  const char* what;
  // Changes one thing in the source and returns the source object that was changed.
  std::function<MapObject*(SiteObjects&, MapBuilder&)> make;
  bool changed;
};

// GoogleTest finds this overload by the argument's type and prints the description; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Difference& difference, std::ostream* out) { *out << difference.what; }

class CompareDifferenceTest : public CompareTest,
                              public ::testing::WithParamInterface<Difference> {};

TEST_P(CompareDifferenceTest, ChangedOrNot) {
  MapObject* object = GetParam().make(s, source);
  EXPECT_EQ(Run(false), kMapOk);
  // The target object of the same number.
  MapObject* counterpart = nullptr;
  for (PAGE* p : target.site->Pages) {
    if (p->ObjectNumber == object->ObjectNumber) counterpart = p;
  }
  for (IMAGE* p : target.site->Images) {
    if (p->ObjectNumber == object->ObjectNumber) counterpart = p;
  }
  for (MEDIA* p : target.site->Media) {
    if (p->ObjectNumber == object->ObjectNumber) counterpart = p;
  }
  for (GATEWAY* p : target.site->Gateways) {
    if (p->ObjectNumber == object->ObjectNumber) counterpart = p;
  }
  for (INTERNET* p : target.site->Internet) {
    if (p->ObjectNumber == object->ObjectNumber) counterpart = p;
  }
  ASSERT_NE(counterpart, nullptr);
  if (GetParam().changed) {
    EXPECT_THAT(Objects(changedList), ElementsAre(counterpart));
  } else {
    EXPECT_EQ(changedList.count, 0u);
  }
  EXPECT_EQ(counterpart->bChanged, GetParam().changed ? 1 : 0);
  EXPECT_EQ(newList.count, 0u);
  EXPECT_EQ(orphans.count, 0u);
}

// The text is interned in the pool of the map that owns the field. The object is returned so that
// a row can change and return it in a single expression.
MapObject* Pooled(MapBuilder& map, const char** field, const char* text, MapObject* object) {
  *field = map.site->Pool.Intern(text);
  return object;
}

// Each row changes a single thing, so a failure names the field at fault. The rows with false are
// differences that must not be reported.
const Difference kDifferences[] = {
    {"page size", [](SiteObjects& o, MapBuilder&) { o.a->PageSize = 10; return o.a; }, true},
    {"total size", [](SiteObjects& o, MapBuilder&) { o.a->TotalSize = 10; return o.a; }, true},
    {"headings",
     [](SiteObjects& o, MapBuilder& m) {
       lst_Append(&o.a->Headings, m.site->Pool.Intern("Intro"));
       return o.a;
     },
     true},
    {"links of a list",
     [](SiteObjects& o, MapBuilder& m) {
       // Both pages exist in both maps, so only the source's list of links from c grows and no
       // object becomes new.
       m.Link(o.c, o.b, kKindLinkSameLevel);
       return o.c;
     },
     true},
    {"page date", [](SiteObjects& o, MapBuilder&) { o.a->ObjectURL->date = 5; return o.a; }, true},
    {"title",
     [](SiteObjects& o, MapBuilder& m) { return Pooled(m, &o.a->Title, "Other", o.a); }, true},
    {"HTML version",
     [](SiteObjects& o, MapBuilder& m) { return Pooled(m, &o.a->HTMLVersion, "2.0", o.a); },
     true},
    {"status", [](SiteObjects& o, MapBuilder&) { o.b->ObjectURL->status = 404; return o.b; },
     true},
    {"content kind",
     [](SiteObjects& o, MapBuilder&) { o.b->ObjectURL->contentKind = 7; return o.b; }, true},
    {"URL size", [](SiteObjects& o, MapBuilder&) { o.b->ObjectURL->size = 7; return o.b; }, true},
    {"MIME text",
     [](SiteObjects& o, MapBuilder&) {
       o.b->ObjectURL->SetMimeText("text/plain");
       return o.b;
     },
     true},
    {"level", [](SiteObjects& o, MapBuilder&) { o.c->Level = 2; return o.c; }, true},
    {"hyperlink text",
     [](SiteObjects& o, MapBuilder& m) { return Pooled(m, &o.c->HyperLink, "see", o.c); }, true},
    {"image map flag", [](SiteObjects& o, MapBuilder&) { o.image->bIsMap = 1; return o.image; },
     true},
    {"image in line", [](SiteObjects& o, MapBuilder&) { o.image->bInLine = 0; return o.image; },
     true},
    {"image size", [](SiteObjects& o, MapBuilder&) { o.image->Size = 99; return o.image; }, true},
    {"ALT text",
     [](SiteObjects& o, MapBuilder& m) { return Pooled(m, &o.image->AltString, "Logo", o.image); },
     true},
    {"gateway language",
     [](SiteObjects& o, MapBuilder&) { o.gateway->Language = 1; return o.gateway; }, true},
    {"gateway method", [](SiteObjects& o, MapBuilder&) { o.gateway->bPost = 0; return o.gateway; },
     true},
    {"gateway return type",
     [](SiteObjects& o, MapBuilder&) { o.gateway->ReturnType = 2; return o.gateway; }, true},
    {"media status",
     [](SiteObjects& o, MapBuilder&) { o.media->ObjectURL->status = 200; return o.media; }, true},
    {"internet service level",
     [](SiteObjects& o, MapBuilder&) { o.mail->Level = 7; return o.mail; }, true},
    // Annotations and tree state are no changes.
    {"name", [](SiteObjects& o, MapBuilder& m) { return Pooled(m, &o.a->Name, "Mine", o.a); },
     false},
    {"private notes",
     [](SiteObjects& o, MapBuilder& m) { return Pooled(m, &o.a->PrivateNotes, "x", o.a); }, false},
    {"open in the tree", [](SiteObjects& o, MapBuilder&) { o.a->bIsOpen = 1; return o.a; }, false},
    {"empty title against none",
     [](SiteObjects& o, MapBuilder& m) { return Pooled(m, &o.a->Title, "", o.a); }, false},
};

INSTANTIATE_TEST_SUITE_P(Fields, CompareDifferenceTest, ::testing::ValuesIn(kDifferences),
                         [](const ::testing::TestParamInfo<Difference>& param) {
                           std::string name;
                           for (const char* c = param.param.what; *c; ++c) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "page size" becomes "page_size". The cast is needed
                             // because isalnum is undefined for negative char values.
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           }
                           return name;
                         });

TEST_F(CompareTest, WithoutChangedListNothingIsChangedButUpdateStillCopies) {
  s.a->PageSize = 10;
  s.a->Name = source.site->Pool.Intern("Section A");
  EXPECT_EQ(Run(true, false), kMapOk);
  EXPECT_EQ(t.a->bChanged, 0);
  EXPECT_STREQ(t.a->Name, "Section A");
}

TEST_F(CompareTest, UpdateCopiesAnnotationsIntoTheTargetPool) {
  StringPool& pool = source.site->Pool;
  s.image->Name = pool.Intern("Logo");
  s.image->PublicNotes = pool.Intern("public");
  s.image->Owner = pool.Intern("Jo");
  s.image->bShowTo = 0;
  s.image->bVisible = 0;
  s.image->bIsOpen = 1;
  t.image->Owner = target.site->Pool.Intern("someone else");
  target.site->bModified = 0;

  EXPECT_EQ(Run(true), kMapOk);
  EXPECT_STREQ(t.image->Name, "Logo");
  EXPECT_STREQ(t.image->PublicNotes, "public");
  EXPECT_STREQ(t.image->Owner, "Jo");
  EXPECT_EQ(t.image->bShowTo, 0);
  EXPECT_EQ(t.image->bVisible, 0);
  EXPECT_EQ(t.image->bIsOpen, 1);
  for (const char* text : {t.image->Name, t.image->PublicNotes, t.image->Owner}) {
    EXPECT_EQ(target.site->Pool.Find(text), text) << text;
  }
  EXPECT_NE(t.image->Name, s.image->Name);
  EXPECT_EQ(target.site->bModified, 1);
}

TEST_F(CompareTest, ANameThatWasTheOldTitleFollowsTheNewTitle) {
  StringPool& pool = source.site->Pool;
  s.a->Title = pool.Intern("Old title");
  s.a->Name = pool.Intern("Old title");
  s.b->Title = pool.Intern("Old title");
  s.b->Name = pool.Intern("Chosen name");
  t.a->Title = target.site->Pool.Intern("New title");
  t.b->Title = target.site->Pool.Intern("New title");
  EXPECT_EQ(Run(true), kMapOk);
  EXPECT_STREQ(t.a->Name, "New title");
  EXPECT_STREQ(t.b->Name, "Chosen name");
}

TEST_F(CompareTest, UpdateStampsThePrivateNotes) {
  s.a->PrivateNotes = source.site->Pool.Intern("abc");
  s.b->PrivateNotes = source.site->Pool.Intern("");
  t.c->PrivateNotes = target.site->Pool.Intern("dropped");
  EXPECT_EQ(Run(true), kMapOk);
  const char* stamp = "Object Updated - [A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] "
                      "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}";
  EXPECT_THAT(t.a->PrivateNotes, MatchesRegex(std::string("abc\r\n") + stamp));
  EXPECT_THAT(t.b->PrivateNotes, MatchesRegex(stamp));
  EXPECT_THAT(t.c->PrivateNotes, MatchesRegex(stamp));
}

TEST_F(CompareTest, CompareOnlyLeavesTheTargetAsItWas) {
  s.a->Name = source.site->Pool.Intern("Section A");
  target.site->bModified = 0;
  EXPECT_EQ(Run(false), kMapOk);
  EXPECT_EQ(t.a->Name, target.site->Pool.Intern(""));
  EXPECT_EQ(t.a->PrivateNotes, nullptr);
  EXPECT_EQ(target.site->bModified, 0);
  EXPECT_GE(target.site->CompareTime, 0);
}

TEST_F(CompareTest, StopKeepsWhatWasFoundAndLeavesOrphansUntouched) {
  target.Child("/new.html", t.home);  // the fifth page, compared last of the pages
  s.a->PageSize = 1;
  source.Child("/gone.html", s.home);
  target.site->bModified = 0;
  progress.answer = [](const ProgressCall& call) {
    return call.done == 3 ? kProgressStop : kProgressGoOn;
  };

  EXPECT_EQ(Run(true), kMapStopped);
  EXPECT_THAT(Objects(changedList), ElementsAre(t.a));
  EXPECT_EQ(newList.count, 0u);
  EXPECT_EQ(orphans.count, 0u);
  EXPECT_EQ(t.b->ObjectNumber, 3);  // three steps ran
  EXPECT_EQ(t.c->ObjectNumber, -1);
  EXPECT_EQ(target.site->bModified, 1);
  ASSERT_EQ(progress.calls.size(), 5u);
  EXPECT_EQ(progress.calls.back().state, kProgressStopped);
  EXPECT_EQ(progress.calls.back().done, 4u);
  EXPECT_EQ(target.site->CompareWork, nullptr);
}

TEST_F(CompareTest, AnswerZeroFinishesAtOnceAsIfNothingWereLeft) {
  progress.answer = [](const ProgressCall& call) {
    return call.done == 1 ? kProgressEndNow : kProgressGoOn;
  };
  EXPECT_EQ(Run(false), kMapOk);
  // Only the home page was compared: every other source object is orphaned.
  EXPECT_EQ(orphans.count, 7u);
  EXPECT_EQ(progress.calls.back().state, kProgressFinished);
  EXPECT_EQ(progress.calls.back().done, 2u);
}

TEST_F(CompareTest, OtherAnswersGoOnAndNoCallbackIsNeeded) {
  progress.answer = [](const ProgressCall&) { return 7; };
  EXPECT_EQ(Run(false), kMapOk);
  EXPECT_EQ(t.mail->ObjectNumber, 8);
  EXPECT_EQ(target.site->Compare(*source.site, CompareOptions(), nullptr, nullptr), kMapOk);
  EXPECT_EQ(s.mail->ObjectNumber, 8);
}

// Routes: in the source, c hangs under a; the target's c hangs under b.
class CompareRouteTest : public CompareTest {
 protected:
  CompareRouteTest() {
    // Move the target's c under b: b's first-discovery link, a keeps a
    // deeper link.
    LINK* fromB = target.Link(t.b, t.c, kKindLinkDeeper);
    EXPECT_EQ(t.c->SetMainRoute(fromB, false), kRouteSet);
    EXPECT_EQ(t.c->ParentPage, t.b);
  }
};

TEST_F(CompareRouteTest, UpdateGivesTheMainRouteFromTheSourceParent) {
  EXPECT_EQ(Run(true), kMapOk);
  EXPECT_EQ(t.c->ParentPage, t.a);
  EXPECT_EQ(t.c->Level, 3);
  std::vector<MapObject*> targets;
  for (lst_Node<LINK>* node : t.a->Links[kLinksFirstDiscovery]) targets.push_back(node->data->Referenced);
  EXPECT_THAT(targets, ::testing::Contains(t.c));
}

TEST_F(CompareRouteTest, CompareOnlyLeavesRoutes) {
  EXPECT_EQ(Run(false), kMapOk);
  EXPECT_EQ(t.c->ParentPage, t.b);
}

TEST_F(CompareRouteTest, WithoutALinkFromTheSourceParentTheRouteStays) {
  for (LinkList& list : t.a->Links) lst_FreeNodes(&list);
  EXPECT_EQ(Run(true), kMapOk);
  EXPECT_EQ(t.c->ParentPage, t.b);
}

TEST(CompareRoutes, WithoutThePageToRouteFromTheRouteStays) {
  MapBuilder target(kSite);
  MapBuilder source(kSite);
  PAGE* home = target.Page(kSite);
  PAGE* c = target.Child("/c.html", home);
  PAGE* sourceHome = source.Page(kSite);
  PAGE* onlyInSource = source.Child("/a.html", sourceHome);
  source.Child("/c.html", onlyInSource);
  EXPECT_EQ(target.site->Compare(*source.site, CompareOptions().Updating(), nullptr, nullptr),
            kMapOk);
  EXPECT_EQ(c->ParentPage, home);
}

TEST(CompareRoutes, ARouteThatWouldMakeACycleIsRefusedAndTheCompareGoesOn) {
  // Source: home > x > y. Target: home > y > x, with a link from x to y.
  MapBuilder target(kSite);
  MapBuilder source(kSite);
  PAGE* home = target.Page(kSite);
  PAGE* y = target.Child("/y.html", home);
  PAGE* x = target.Child("/x.html", y);
  target.Link(x, y, kKindLinkUpward);
  target.Link(home, x, kKindLinkDeeper);
  IMAGE* image = target.Image("/i.gif", x);
  PAGE* sourceHome = source.Page(kSite);
  PAGE* sourceX = source.Child("/x.html", sourceHome);
  source.Child("/y.html", sourceX);
  source.Image("/i.gif", sourceX);

  EXPECT_EQ(target.site->Compare(*source.site, CompareOptions().Updating(), nullptr, nullptr),
            kMapOk);
  // y first: its route from x would put x above itself and is refused; x
  // then follows the source to hang under home.
  EXPECT_EQ(y->ParentPage, home);
  EXPECT_EQ(x->ParentPage, home);
  EXPECT_EQ(image->ObjectNumber, 4);
}

}  // namespace
