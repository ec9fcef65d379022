/*
 * Runs page text through CHtmlScanner and compares the tags, attributes, texts and roles it
 * reports with expected values. An HtmlSource holds the page and the read position, while the
 * scanner holds the values of the tag read last. Control therefore goes tag by tag: NextTag first,
 * then GetAttr, Role or GetText for that tag, until kHtmlEndOfFile. Most page cases pass through
 * Walk, which turns a whole page into one line of text, so a case is just a pair of strings. Other
 * tests call the scanner directly to check position, long runs of unclosed tags, entities and
 * reading from disk.
 */
#include "html/html_scanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct AttrName {
  uint32_t id;
  const char* name;
};
// Walk asks for attributes in the order of this table, so its output follows the table and not the
// tag: "<IMG ISMAP=1 SRC=a>" is described with SRC before ISMAP. Moving an entry changes the
// expected strings of the cases that hold both attributes.
constexpr AttrName kAttrNames[] = {
    {kHtmlAttrSrc, "SRC"},       {kHtmlAttrIsMap, "ISMAP"},      {kHtmlAttrMethod, "METHOD"},
    {kHtmlAttrAction, "ACTION"}, {kHtmlAttrHref, "HREF"},        {kHtmlAttrAlt, "ALT"},
    {kHtmlAttrName, "NAME"},     {kHtmlAttrClass, "CLASS"},      {kHtmlAttrCode, "CODE"},
    {kHtmlAttrCodeBase, "CODEBASE"}, {kHtmlAttrBackground, "BACKGROUND"},
};

// The range test relies on the six heading ids being consecutive; H1, H2 and H3 print as 4, 5 and
// 6 in the cases. End tags carry kHtmlEndTag on top of the id, as in F001 for </TITLE>, so they do
// not match here and get no brackets.
bool TakesText(uint32_t id) {
  return id == kHtmlTitle || id == kHtmlAnchor || (id >= kHtmlH1 && id <= kHtmlH6);
}

// Reads a page as page analysis does and describes every tag: its id in
// hexadecimal, the attributes it gave, and for a title, heading or anchor
// the text up to its end tag in brackets.
std::string Walk(const std::string& html) {
  HtmlSource source(html);
  CHtmlScanner scanner;
  std::string out;
  for (;;) {
    // The next call replaces the attribute values, so everything about this tag has to be written
    // out before the loop comes round.
    const uint32_t id = scanner.NextTag(source);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", id);
    out += hex;
    for (const AttrName& attr : kAttrNames) {
      // A missing attribute and an empty one differ: "<A HREF=>" gives no value and prints
      // nothing, while a quoted empty HREF prints as HREF="".
      const auto value = scanner.GetAttr(attr.id);
      if (!value) continue;
      out += std::string(" ") + attr.name;
      // ISMAP counts by its presence alone, so a value given to it, as in ISMAP=1, is not printed.
      if (attr.id != kHtmlAttrIsMap) out += "=\"" + std::string(*value) + "\"";
    }
    // GetText does not move the read position, so tags inside the text are still met by the
    // following NextTag calls. That is why nested anchors show "two" twice: once within the outer
    // text "one two" and once as the text of the inner anchor.
    if (TakesText(id)) out += " [" + scanner.GetText(source, kHtmlEndTag + id) + "]";
    // The end of the file is described like a tag before returning, so each result ends in FFFF
    // without a separator after it.
    if (id == kHtmlEndOfFile) return out;
    out += "; ";
  }
}

std::string Repeat(const std::string& text, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += text;
  return out;
}

// One page and the line Walk must make of it; what names the case in a failure message.
struct WalkCase {
  const char* what;
  std::string html;
  std::string expected;
};

// The long cases sit right at the limits. For tokens, "<IMG", 122 times x and "SRC = a.gif" make 1
// + 122 + 3 = 126, and the name is kept. "<A" with 125 times x makes 126, so the IMG after them is
// the 127th and is taken as the name. For values, 254 characters are kept and 255 give no value.
std::vector<WalkCase> WalkCases() {
  // A text is cut at 89 characters before its entities are decoded. With 85 times x in front, only
  // "&amp" of "&amp;y" still fits, 85 + 4 = 89; it decodes to & even without its semicolon, and
  // the y is lost.
  const std::string x89(89, 'x');
  return {
      {"lower-case anchor", "<a href=x.html>go</a>", R"(2 HREF="x.html" [go]; F002; FFFF)"},
      {"capitals, blanks round = and before >", "<A HREF = x.html >go</A >",
       R"(2 HREF="x.html" [go]; F002; FFFF)"},
      {"image with ISMAP", "<IMG SRC=a.gif ISMAP>", R"(3 SRC="a.gif" ISMAP; FFFF)"},
      {"image without ISMAP, single quotes kept", "<img src=\"a.gif\" alt='x y'>",
       R"(3 SRC="a.gif" ALT="'x"; FFFF)"},
      {"ISMAP given a value", "<IMG ISMAP=1 SRC=a>", R"(3 SRC="a" ISMAP; FFFF)"},
      {"a > inside quotes ends the tag", "<A HREF=\"x>y.html\">z</A>",
       R"(2 HREF="x" [y.html">z]; F002; FFFF)"},
      {"= and then the end of the tag", "<A HREF=>", "2 []; FFFF"},
      {"empty quoted value", "<A HREF=\"\">x</A>", R"(2 HREF="" [x]; F002; FFFF)"},
      {"quoted blanks: one space per run of one byte", "<A HREF=\"a  b\t\t c\">",
       R"(2 HREF="a b  c" []; FFFF)"},
      {"a quote inside a token", "<A HREF=a\"b c\"d>", R"(2 HREF="ab c" []; FFFF)"},
      {"= inside quotes", "<A HREF=\"x=y\">", R"(2 HREF="x=y" []; FFFF)"},
      {"a later value wins", "<A HREF=x HREF=y>", R"(2 HREF="y" []; FFFF)"},
      {"frame, form, applet, body, embed, app, base, area",
       "<FRAME NAME=f SRC=f.html><FORM ACTION=/cgi METHOD=post><APPLET CODE=c CODEBASE=b>"
       "<BODY BACKGROUND=bg.gif><EMBED SRC=e><APP SRC=s CLASS=k><BASE HREF=h><AREA HREF=r ALT=a>",
       R"(C SRC="f.html" NAME="f"; A METHOD="post" ACTION="/cgi"; 10 CODE="c" CODEBASE="b"; )"
       R"(11 BACKGROUND="bg.gif"; 12 SRC="e"; B SRC="s" CLASS="k"; E HREF="h"; )"
       R"(F HREF="r" ALT="a"; FFFF)"},
      {"an attribute of another tag is not taken", "<A SRC=x HREF=y>",
       R"(2 HREF="y" []; FFFF)"},
      {"end tags", "</TITLE></ A></title x></h6>", "F001; 0; F001; F009; FFFF"},
      {"unknown tag has no attributes", "<A HREF=x><P HREF=y>", R"(2 HREF="x" []; 0; FFFF)"},
      {"empty tag", "<>", "0; FFFF"},
      {"text between tags is skipped", "plain <b>bold</b> text", "0; 0; FFFF"},
      {"end of file inside a tag", "<A HREF=x", "FFFF"},
      {"comment holding a tag", "<!-- <A HREF=x> --><A HREF=y>",
       R"(0; 2 HREF="y" []; FFFF)"},
      {"DOCTYPE declaration", "<!DOCTYPE html>", "0; FFFF"},
      {"comment end needs two dashes and >", "<!-- a -> b --->x<TITLE>t</TITLE>",
       "0; 1 [t]; F001; FFFF"},
      {"unterminated comment ends after its first >", "<!-- a > b <A HREF=x>t</A>",
       R"(0; 2 HREF="x" [t]; F002; FFFF)"},
      {"comment without any >", "<!-- <A HREF=x", "FFFF"},
      {"entities in a title", "<TITLE>Caf&eacute; &amp; Bar</TITLE>",
       "1 [Caf\xE9 & Bar]; F001; FFFF"},
      {"title of 100 characters cut to 89", "<TITLE>" + std::string(100, 'x') + "</TITLE>",
       "1 [" + x89 + "]; F001; FFFF"},
      {"limit counts entities undecoded", "<TITLE>" + std::string(85, 'x') + "&amp;y</TITLE>",
       "1 [" + std::string(85, 'x') + "&]; F001; FFFF"},
      {"whitespace collapsed, tags left out",
       "<TITLE>\n  Hello \t<B>World</B> \r\n</TITLE>", "1 [Hello World]; 0; 0; F001; FFFF"},
      {"text ends at the end of the file", "<H2>abc", "5 [abc]; FFFF"},
      {"text ends at a tag that cannot be read", "<H1>abc<b", "4 [abc]; FFFF"},
      {"text skips a comment", "<H3>a<!-- </H3> -->b</H3>", "6 [ab]; 0; F006; FFFF"},
      {"nested anchors", "<A HREF=1>one <A HREF=2>two</A> three</A>",
       R"(2 HREF="1" [one two]; 2 HREF="2" [two]; F002; F002; FFFF)"},
      {"byte 0xFF is an ordinary byte", "<A HREF=\xFF.html>\xFF</A>",
       "2 HREF=\"\xFF.html\" [\xFF]; F002; FFFF"},
      {"254-character token kept", "<A HREF=" + std::string(254, 'h') + ">",
       "2 HREF=\"" + std::string(254, 'h') + "\" []; FFFF"},
      {"255-character value gives no value", "<A HREF=" + std::string(255, 'h') + ">",
       "2 []; FFFF"},
      {"over-long quoted value: the walk goes on after it",
       "<AREA HREF=\"" + std::string(300, 'h') + "\" ALT=x>", R"(F ALT="x"; FFFF)"},
      {"over-long tag name", "<" + std::string(300, 'A') + " HREF=x>", "0; FFFF"},
      {"126 tokens keep the name", "<IMG" + Repeat(" x", 122) + " SRC = a.gif>",
       R"(3 SRC="a.gif"; FFFF)"},
      {"the 127th token becomes the name", "<A" + Repeat(" x", 125) + " IMG SRC = a.gif>",
       R"(3 SRC="a.gif"; FFFF)"},
      {"130 tokens, unknown 127th", "<IMG SRC = a.gif" + Repeat(" x", 122) + " zz y y y>",
       "0; FFFF"},
  };
}

TEST(HtmlScanner, WalksPages) {
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all failing cases.
  for (const WalkCase& c : WalkCases()) {
    EXPECT_EQ(Walk(c.html), c.expected) << c.what;
  }
}

TEST(HtmlScanner, GetTextLeavesPositionTagAndValues) {
  HtmlSource source("<A HREF=x>a<IMG SRC=y>b</A>");
  CHtmlScanner scanner;
  ASSERT_EQ(scanner.NextTag(source), kHtmlAnchor);
  const size_t position = source.Position();
  EXPECT_EQ(scanner.GetText(source, kHtmlEndTag + kHtmlAnchor), "ab");
  // The same call again must give the same text, which it could not if the first had used up any
  // input.
  EXPECT_EQ(scanner.GetText(source, kHtmlEndTag + kHtmlAnchor), "ab");
  EXPECT_EQ(source.Position(), position);
  EXPECT_EQ(scanner.GetAttr(kHtmlAttrHref), "x");
  ASSERT_EQ(scanner.NextTag(source), kHtmlImg);
  EXPECT_EQ(scanner.GetAttr(kHtmlAttrSrc), "y");
  // HREF belonged to the anchor; reading the IMG tag has dropped it, so no value leaks from one
  // tag to the next.
  EXPECT_EQ(scanner.GetAttr(kHtmlAttrHref), std::nullopt);
  // The text now starts after the IMG tag, so the "a" before it is gone.
  EXPECT_EQ(scanner.GetText(source, kHtmlEndTag + kHtmlAnchor), "b");
}

// GetText also works before any NextTag, from the start of the page and without the leading
// blanks. Once the end of the file is reached it gives an empty string, and GetAttr gives no
// value.
TEST(HtmlScanner, GetTextAtStartAndEnd) {
  HtmlSource source("  head text</TITLE>");
  CHtmlScanner scanner;
  EXPECT_EQ(scanner.GetText(source, kHtmlEndTag + kHtmlTitle), "head text");
  EXPECT_EQ(scanner.NextTag(source), kHtmlEndTag + kHtmlTitle);
  EXPECT_EQ(scanner.NextTag(source), kHtmlEndOfFile);
  EXPECT_EQ(scanner.GetText(source, kHtmlEndTag + kHtmlTitle), "");
  EXPECT_EQ(scanner.GetAttr(kHtmlAttrHref), std::nullopt);
}

// No comment here has its "-->", so each one ends after its own first > and gives a single 0; the
// anchor behind them all must still be found.
TEST(HtmlScanner, ThousandUnterminatedComments) {
  const std::string html = Repeat("<!-- a > ", 1000) + "<A HREF=x>t</A>";
  std::string expected = Repeat("0; ", 1000) + R"(2 HREF="x" [t]; F002; FFFF)";
  EXPECT_EQ(Walk(html), expected);
}

TEST(HtmlScanner, ThousandUnterminatedAnchors) {
  constexpr int kCount = 1000;
  std::string html;
  for (int i = 0; i < kCount; ++i) html += "<a href=" + std::to_string(i) + ">w ";
  HtmlSource source(html);
  CHtmlScanner scanner;
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(scanner.NextTag(source), kHtmlAnchor);
    EXPECT_EQ(scanner.GetAttr(kHtmlAttrHref), std::to_string(i));
    // With no end tag, the text of anchor i runs through the remaining kCount - i words to the end
    // of the file, cut to 89 characters. With 45 words left, 90 characters are cut to 89 and end
    // in w; with 44 left, all 88 fit and the last blank has to be stripped, leaving 87.
    std::string expected = Repeat("w ", static_cast<size_t>(kCount - i)).substr(0, 89);
    while (!expected.empty() && expected.back() == ' ') expected.pop_back();
    EXPECT_EQ(scanner.GetText(source, kHtmlEndTag + kHtmlAnchor), expected) << i;
  }
  EXPECT_EQ(scanner.NextTag(source), kHtmlEndOfFile);
}

// Each anchor's text passes over all the start tags after it and stops at the single </a>, so all
// 1000 give "end".
TEST(HtmlScanner, ThousandEmptyAnchorsBeforeOneEnd) {
  const std::string html = Repeat("<a href=x>", 1000) + "end</a>";
  HtmlSource source(html);
  CHtmlScanner scanner;
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(scanner.NextTag(source), kHtmlAnchor);
    ASSERT_EQ(scanner.GetText(source, kHtmlEndTag + kHtmlAnchor), "end");
  }
}

// Names are matched by case and as prefixes, so "&lte;" becomes "<e;", and a semicolon right after
// the name is swallowed. Decoded output is not decoded again: "&amp;amp;" gives "&amp;". Of the
// numbers tried, 9, 10 and 13 become a blank, 32, 65 and 255 become that byte, and 0, 7, 31 and
// 256 stay as written.
TEST(HtmlScanner, DecodeEntities) {
  const struct {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"Caf&eacute; &amp; Bar", "Caf\xE9 & Bar"},
      {"&lt;&gt;&quot;", "<>\""},
      {"&ampx;", "&x;"},
      {"&unknown;", "&unknown;"},
      {"&lte;", "<e;"},
      {"&amp", "&"},
      {"&amp x", "& x"},
      {"&amp;amp;", "&amp;"},
      {"&eacute", "\xE9"},
      {"&AMP;", "&AMP;"},
      {"&Eacute;&eacute;", "\xC9\xE9"},
      {"&nbsp;&yuml;", "\xA0\xFF"},
      {"&brkbar;&die;&hibar;", "\xA6\xA8\xAF"},
      {"&ensp;&emsp;&endash;&emdash;", "  --"},
      {"&", "&"},
      {"& x", "& x"},
      {"&;", "&;"},
      {"a&&amp;b", "a&&b"},
      {"&abcdefghij;", "&abcdefghij;"},
      {"&#65;", "A"},
      {"&#65", "A"},
      {"&#65x;", "A"},
      {"&#32;&#255;", " \xFF"},
      {"a&#9;b&#10;c&#13;d", "a b c d"},
      {"&#7;", "&#7;"},
      {"&#31;", "&#31;"},
      {"&#0;", "&#0;"},
      {"&#256;", "&#256;"},
      {"&#-65;", "&#-65;"},
      {"&#x41;", "&#x41;"},
      {"&#;", "&#;"},
  };
  for (const auto& c : cases) {
    // DecodeEntities changes its argument in place, so it works on a copy and c.text stays
    // available for the message.
    std::string text = c.text;
    CHtmlScanner::DecodeEntities(text);
    EXPECT_EQ(text, c.decoded) << c.text;
  }
}

TEST(HtmlSource, OpensFiles) {
  const std::string path = std::string(ORVALE_BINARY_DIR) + "/html_source_test.html";
  {
    // The inner block closes the stream, and so writes the file out, before it is opened for
    // reading. The length 18 is given because the literal holds a zero byte at which a plain C
    // string would end: 7 for the start tag, 3 for the text, 8 for the end tag.
    std::ofstream out(path, std::ios::binary);
    out << std::string("<TITLE>a\0b</TITLE>", 18);
  }
  auto source = HtmlSource::Open(path);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->Size(), 18u);
  CHtmlScanner scanner;
  EXPECT_EQ(scanner.NextTag(*source), kHtmlTitle);
  EXPECT_EQ(scanner.GetText(*source, kHtmlEndTag + kHtmlTitle), std::string("a\0b", 3));
  std::remove(path.c_str());
  EXPECT_FALSE(HtmlSource::Open(path));
}

}  // namespace

namespace {

// The role's number is the index, so the names must stay in the order of HtmlTagRole and a new
// role needs its name here. Comparing names rather than numbers makes a failure readable.
const char* RoleName(HtmlTagRole role) {
  static const char* const kNames[] = {"none",      "title", "heading", "base",
                                       "form",      "image", "reference", "frame",
                                       "app",       "applet"};
  return kNames[static_cast<size_t>(role)];
}

// The tag table says what each tag means: its role, whether its text runs
// to its end tag, and which attribute gives the address, the text, the map
// flag, the class and the code base.
TEST(HtmlScanner, EachKnownTagHasItsRoleAndItsAttributesTheirUses) {
  struct Case {
    const char* html;
    HtmlTagRole role;
    bool textToEndTag;
    const char* uses;  // address|text|map|class|codebase, "-" for none
  } cases[] = {
      {"<TITLE>", HtmlTagRole::kTitle, true, "-|-|-|-|-"},
      {"<h3>", HtmlTagRole::kHeading, true, "-|-|-|-|-"},
      {"<BASE HREF=b/>", HtmlTagRole::kBase, false, "b/|-|-|-|-"},
      {"<form action=a.pl method=post>", HtmlTagRole::kForm, false, "a.pl|post|-|-|-"},
      {"<IMG SRC=a.gif ISMAP ALT=x>", HtmlTagRole::kImage, false, "a.gif|x||-|-"},
      {"<BODY BACKGROUND=b.gif>", HtmlTagRole::kImage, false, "b.gif|-|-|-|-"},
      {"<A HREF=x.html>", HtmlTagRole::kReference, true, "x.html|-|-|-|-"},
      {"<AREA HREF=y.html ALT=y>", HtmlTagRole::kReference, false, "y.html|y|-|-|-"},
      {"<EMBED SRC=z.mov>", HtmlTagRole::kReference, false, "z.mov|-|-|-|-"},
      {"<FRAME SRC=f.html NAME=main>", HtmlTagRole::kFrame, false, "f.html|main|-|-|-"},
      {"<APP SRC=a.app CLASS=c>", HtmlTagRole::kApp, false, "a.app|-|-|c|-"},
      {"<APPLET CODE=k.class CODEBASE=lib>", HtmlTagRole::kApplet, false, "k.class|-|-|-|lib"},
      {"</A>", HtmlTagRole::kNone, false, "-|-|-|-|-"},
      {"<P CLASS=x>", HtmlTagRole::kNone, false, "-|-|-|-|-"},
      {"<!-- <A HREF=x> -->", HtmlTagRole::kNone, false, "-|-|-|-|-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    HtmlSource source(c.html);
    CHtmlScanner scanner;
    // The returned id is not needed; the call loads the tag whose role and attributes are asked
    // for below.
    scanner.NextTag(source);
    EXPECT_STREQ(RoleName(scanner.Role()), RoleName(c.role));
    EXPECT_EQ(scanner.TextToEndTag(), c.textToEndTag);
    std::string uses;
    for (HtmlAttrUse use : {HtmlAttrUse::kAddress, HtmlAttrUse::kText, HtmlAttrUse::kMapFlag,
                            HtmlAttrUse::kClass, HtmlAttrUse::kCodeBase}) {
      const auto value = scanner.GetAttr(use);
      // The test on use sets the bar even when the address was an empty string, so the five fields
      // keep their places.
      if (!uses.empty() || use != HtmlAttrUse::kAddress) uses += "|";
      // ISMAP is present with an empty value, which leaves nothing between two bars, as in
      // "a.gif|x||-|-"; "-" stands for no value at all.
      uses += value ? std::string(*value) : "-";
    }
    EXPECT_EQ(uses, c.uses);
  }
}

}  // namespace
