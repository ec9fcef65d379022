/*
 * Builds a fixed graph of objects for the search tests: the constructor creates pages, images,
 * gateways, a media file and a mail address on the site of TestMap, names them and links each from
 * its page. Creation order counts, because searches hand back their hits in list order and the
 * tests compare whole lists. The member pointers give the tests direct access and own nothing
 * here. Tests change the objects freely, so one that needs the initial state builds its own map.
 */
#pragma once
// A small map to search: a home page with two child pages (one of them on
// another site), a page below one of them, images, gateways, a media file, a
// mail address and links of several kinds. Every document object carries a
// Name and every link a hyperlink text, by which the tests name them.
#include <string>
#include <vector>

#include "../model/model_test_util.h"
#include "search/search_query.h"

class SearchMap : public TestMap {
 public:
  // This is 86,400,000, a multiple of 86400 that leaves int32_t ample room for the offsets the
  // tests add; the home page's time falls one hour into that day.
  static constexpr int32_t kDay = 1000 * 86400;  // the start of a day
  static constexpr int32_t kHomeTime = kDay + 3600;

  SearchMap() : TestMap("http://www.example.com/docs/", "/docs", "index.html") {
    home = Page("index.html");
    Name(home, "Home page");
    home->Title = Text("Welcome");
    Heading(home, "Introduction");
    Heading(home, "Contact us");
    home->PageSize = 1000;
    // The page's own 1000 plus the 2048 given to the logo below; it is a plain number, so a
    // changed size has to be carried over by hand.
    home->TotalSize = 3048;
    home->ObjectURL->date = kHomeTime;
    home->ObjectURL->status = 200;
    site->HomePage = home;

    guide = Child("guide.html", home, "To the guide");
    Name(guide, "User guide");
    guide->Title = Text("The Guide");
    Heading(guide, "Chapter one");
    guide->PageSize = 5000;
    guide->ObjectURL->status = 200;
    guide->ObjectURL->date = kDay + 86400 * 3;

    // The missing page: hidden, not found and 404. Its date is left unset, which date searches
    // take as earlier than any day.
    more = Child("deep/more.html", guide, "More");
    Name(more, "More");
    more->bVisible = 0;
    more->bInstance = 0;
    more->ObjectURL->status = 404;

    other = Child("http://other.example.org/start.html", home, "Elsewhere");
    Name(other, "Other site");
    other->PublicNotes = Text("Off-site partner");

    // The number given to NewObject is the level that field 4 compares, one more than the page's:
    // 2 below the home page, 3 below the guide.
    logo = IMAGE::Create(*site, NewObject(kKindImage, home, 2).Named("Logo").Noted(""),
                         Url("logo.gif"), ImageFacts().Alt("Company logo").Map().InLine());
    logo->Size = 2048;
    Discovered(home, logo, "logo.gif");
    photo = IMAGE::Create(*site, NewObject(kKindImage, guide, 3).Named("Photo").Noted(""),
                          Url("pics/photo.jpg"), ImageFacts().Alt("Photo"));
    photo->Size = 100;
    Discovered(guide, photo, "photo");

    find = GATEWAY::Create(*site, NewObject(kKindGateway, home, 2).Named("find").Noted(""),
                           Url("cgi-bin/find?q=1"));
    find->bPost = 0;
    Discovered(home, find, "Find");
    post = GATEWAY::Create(*site, NewObject(kKindGateway, guide, 3).Named("post").Noted(""),
                           Url("cgi-bin/post"));
    Discovered(guide, post, "Post");

    report = MEDIA::Create(*site, NewObject(kKindMedia, guide, 3).Named("report").Noted(""),
                           Url("files/report.pdf"));
    Discovered(guide, report, "Report");
    mail = INTERNET::Create(*site, NewObject(kKindInternet, home, 2).Named("mail").Noted(""),
                            Url("mailto:info@example.com"));
    Discovered(home, mail, "Write to us");

    // `back` is the only link to the home page. `broken` is the second one to the missing page, so
    // a search for broken links finds two.
    back = LinkTo(guide, home, kKindLinkUpward, "Back home", "index.html");
    broken = LinkTo(home, more, kKindLinkDeeper, "Broken one", "deep/more.html");
  }

  // The names of objects (the hyperlink texts of links), in list order.
  static std::string NameOf(const MapObject* object) {
    // The const_cast only serves the lookup; nothing is changed here. A missing text becomes an
    // empty name, since a std::string cannot be made from null.
    if (const LINK* link = As<LINK>(const_cast<MapObject*>(object))) {
      return link->HyperLink ? link->HyperLink : "";
    }
    const DocumentObject* document = AsDocument(const_cast<MapObject*>(object));
    return document && document->Name ? document->Name : "";
  }

  const char* Text(const char* text) { return site->Pool.Intern(text); }
  void Name(DocumentObject* object, const char* name) { object->Name = Text(name); }
  void Heading(PAGE* page, const char* text) { lst_Append(&page->Headings, Text(text)); }

  LINK* LinkTo(PAGE* source, DocumentObject* target, uint32_t kind, const char* text,
               const char* address) {
    LINK* link = LINK::Create(*site, *source, *target, NewLink(kind, text, address));
    lst_Append(source->LinksOfKind(kind), link);
    return link;
  }
  LINK* Discovered(PAGE* source, DocumentObject* target, const char* text) {
    return LinkTo(source, target, kKindLinkFirstDiscovery, text, "");
  }
  PAGE* Child(const char* address, PAGE* parent, const char* text) {
    PAGE* page = Page(address, parent);
    Discovered(parent, page, text);
    return page;
  }

  PAGE* home = nullptr;
  PAGE* guide = nullptr;
  PAGE* more = nullptr;
  PAGE* other = nullptr;
  IMAGE* logo = nullptr;
  IMAGE* photo = nullptr;
  GATEWAY* find = nullptr;
  GATEWAY* post = nullptr;
  MEDIA* report = nullptr;
  INTERNET* mail = nullptr;
  LINK* back = nullptr;
  LINK* broken = nullptr;
};
