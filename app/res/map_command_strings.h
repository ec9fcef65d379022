#pragma once
// The texts of the search, compare and update, statistics and publish
// windows, by string id. Ids below 1000 are the ones the program's files
// and messages have always used; the choice tables' labels and the publish
// messages have ids of their own from 2001 on.
// The map documents' own texts (string 18, the empty search's question and
// caption, "Search Results") are in res/document_strings.h.
namespace ids {
constexpr int kChangedAndNewTitle = 24;   // "Changed and New Objects"
constexpr int kOrphanedTitle = 25;        // "Orphaned Objects"
constexpr int kComparingCaption = 96;     // "Comparing..."
constexpr int kUpdatingCaption = 97;      // "Updating..."
constexpr int kSameSourceAndTarget = 98;
constexpr int kNoCompareChoice = 99;
constexpr int kCloseButton = 114;         // "Close"
constexpr int kNotSameSite = 116;
constexpr int kObjectsFound = 439;        // "%ld Objects found"

// Object types of the search.
constexpr int kAllObjects = 2001;
constexpr int kLinks = 2002;
constexpr int kInternetServices = 2003;
constexpr int kPages = 2004;
constexpr int kImages = 2005;
constexpr int kGateways = 2006;
constexpr int kOther = 2007;
// Fields.
constexpr int kAllTextFields = 2010;
constexpr int kNoField = 2011;
constexpr int kFullUrl = 2012;
constexpr int kName = 2013;
constexpr int kNotes = 2014;
constexpr int kHiddenAlternateRoutes = 2015;
constexpr int kUnreachable = 2016;
constexpr int kHttpStatus = 2017;
constexpr int kHidden = 2018;
constexpr int kHierarchyLevel = 2019;
constexpr int kHyperlinkText = 2020;
constexpr int kMimeType = 2021;
constexpr int kTitle = 2022;
constexpr int kSize = 2023;
constexpr int kLoadSize = 2024;
constexpr int kModificationDate = 2025;
constexpr int kHeadings = 2026;
constexpr int kBrokenLinkCount = 2027;
constexpr int kBetweenSites = 2028;
constexpr int kBroken = 2029;
constexpr int kLinkUrl = 2030;
constexpr int kMethod = 2031;
constexpr int kAltString = 2032;
constexpr int kImageMap = 2033;
constexpr int kInlineImage = 2034;
// Modifiers.
constexpr int kContains = 2040;
constexpr int kStartsWith = 2041;
constexpr int kEndsWith = 2042;
constexpr int kMatchesExactly = 2043;
constexpr int kEquals = 2044;
constexpr int kNotEqualTo = 2045;
constexpr int kGreaterThan = 2046;
constexpr int kLessThan = 2047;
constexpr int kGreaterOrEquals = 2048;
constexpr int kLessOrEquals = 2049;
// Truth values, And/Or, scopes.
constexpr int kTrue = 2050;
constexpr int kFalse = 2051;
constexpr int kAnd = 2052;
constexpr int kOr = 2053;
constexpr int kEntireMap = 2054;
constexpr int kVisibleMap = 2055;
constexpr int kScopeSearchResults = 2056;
// The publish list's rows (with kGateways, kImages, kInternetServices).
constexpr int kApplications = 2060;
constexpr int kAudio = 2061;
constexpr int kText = 2062;
constexpr int kUnrecognized = 2063;
constexpr int kVideo = 2064;
constexpr int kVistrels = 2065;
// Publish messages ("%1": the path) and its Browse filter.
constexpr int kPublishOverwrite = 2070;
constexpr int kPublishCannotAccess = 2071;
constexpr int kPublishCannotOpen = 2072;
constexpr int kPublishFilter = 2073;
constexpr int kPublishExtension = 2074;  // "vtl"
}  // namespace ids

// The text of one of these ids, or null when it is none of them.
const char* FindMapCommandString(int id);
