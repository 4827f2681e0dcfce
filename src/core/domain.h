#pragma once
// The reader's numbers, named once: document types, navigation modes, the scopes of the
// search menu and the rows of the tools menu. They stay plain integers: the content base
// stores the types, the settings ("Recent n") store the modes, and menus and link
// commands carry both as values.
#include <QtGlobal>

namespace domain {

// Document types (Document::Type), as far as the windows tell them apart. In a type mask
// (outside/library/types.h) type t is the bit 2^t.
namespace doctype {
inline constexpr qint32 kHome = 0; // the home page, document 0
inline constexpr qint32 kTextPage = 1;
inline constexpr qint32 kCountryMap = 3;  // with its country and economy sheets
inline constexpr qint32 kAnimatedMap = 4; // a movie over a map
inline constexpr qint32 kVideo = 5;
inline constexpr qint32 kAnimationWithPiece = 6; // a movie, with an interactive piece on demand
inline constexpr qint32 kInteractivePiece = 7;   // the piece plays first, then the movie
inline constexpr qint32 kAnimation = 8;          // plays as it opens
inline constexpr qint32 kMap = 9; // a map whose context is a frame, as the sheets' is
inline constexpr qint32 kMusicalExtract = 10;
inline constexpr qint32 kPhoto = 11;
inline constexpr qint32 kArtwork = 12;              // the work, then its analysis
inline constexpr qint32 kPictureWithAnimation = 13; // the picture, then its animation
inline constexpr qint32 kEconomySheet = 14;         // of a country map
inline constexpr qint32 kCountrySheet = 15;
inline constexpr qint32 kExperiment = 16; // sound commentary, lab page, animation
// Types 17 to 20 are laid out as articles; 17, 18 and 20 are the article proper.
inline constexpr qint32 kArticle = 17;
inline constexpr qint32 kLiteraryArticle = 18; // a work: its reading suggestions link alike
inline constexpr qint32 kArticlePage = 19;
inline constexpr qint32 kArticleWithSummary = 20; // opens at its summary (docpart::kSummary)
// Types 21 to 23: text pages with links, laid out alike.
inline constexpr qint32 kFirstLinkedTextPage = 21;
inline constexpr qint32 kLastLinkedTextPage = 23;
inline constexpr qint32 kSources = 24; // shown as its article, with the sources window
inline constexpr qint32 kAuthor = 25;
inline constexpr qint32 kInternetPage = 26; // shown as a links page, not in the viewer
inline constexpr qint32 kTheme = 27;        // stands for its first classification node
inline constexpr qint32 kClassificationNode = 28;
inline constexpr qint32 kChronologyEntry = 29;
inline constexpr qint32 kKeyword = 30; // its links become the result list
// Types 31 and 32: a part of an article, shown as the article at the part's place.
inline constexpr qint32 kFirstArticlePart = 31;
inline constexpr qint32 kLastArticlePart = 32;
inline constexpr qint32 kSecondaryHome = 33; // a home page with a movie of its own
inline constexpr qint32 kSectionHome = 50;   // a rubric with links of its own, laid out as home
inline constexpr qint32 kLinksPage = 51;     // shown as a links page, not in the viewer
inline constexpr qint32 kGraph = 53;

// Types 3 to 16: the media, shown in the picture list.
inline constexpr qint64 kMediaMask = 0x1FFF8;
// Types 17 to 22: articles and text pages; a list of these only offers no type filter.
inline constexpr qint64 kTextMask = 0x7E0000;

inline constexpr bool isArticle(qint32 t) {
    return t == kArticle || t == kLiteraryArticle || t == kArticleWithSummary;
}
inline constexpr bool isLaidOutAsArticle(qint32 t) {
    return t >= kArticle && t <= kArticleWithSummary;
}
inline constexpr bool isLinkedTextPage(qint32 t) {
    return t >= kFirstLinkedTextPage && t <= kLastLinkedTextPage;
}
inline constexpr bool isArticlePart(qint32 t) {
    return t >= kFirstArticlePart && t <= kLastArticlePart;
}
} // namespace doctype

// Navigation modes (frmMain::NavMode); the section's caption is string 1500 + mode.
namespace navmode {
inline constexpr qint32 kHome = 0;
inline constexpr qint32 kEncyclopedia = 10;
inline constexpr qint32 kMediaLibrary = 20;
inline constexpr qint32 kArt = 30;
inline constexpr qint32 kMusic = 40;
inline constexpr qint32 kLibrary = 50;
inline constexpr qint32 kHistoricalAtlas = 60;
inline constexpr qint32 kSciences = 70;
inline constexpr qint32 kCountries = 80;
inline constexpr qint32 kSport = 90;
inline constexpr qint32 kAuthors = 100;
inline constexpr qint32 kChronology = 110;

// A thematic section: every mode but home, encyclopedia, countries, sport and chronology.
inline constexpr bool isThematic(qint32 mode) {
    return mode != kHome && mode != kEncyclopedia && mode != kCountries && mode != kSport &&
           mode != kChronology;
}
} // namespace navmode

// The rows of the search menu ("Rechercher"): the scoped-search dialog's scopes (its
// WindowType) and the two rows that switch section.
namespace scope {
inline constexpr qint32 kNone = 0;
inline constexpr qint32 kEncyclopedia = 10; // "dans l'encyclopédie": the encyclopedia section
inline constexpr qint32 kByAuthor = 90;     // "par auteur": the authors' section
inline constexpr qint32 kResults = 110;
inline constexpr qint32 kDocument = 120;
inline constexpr qint32 kSources = 130;
inline constexpr qint32 kArchives = 140;
} // namespace scope

// Where a result list comes from (SetDocList's origin, read while the list is applied): the
// navigation mode or the search scope that made it, or one of these.
namespace listorigin {
inline constexpr qint32 kNone = 0;
inline constexpr qint32 kKeywords = scope::kEncyclopedia; // the keyword search
inline constexpr qint32 kFilter = 150;                    // the list in view, filtered again
inline constexpr qint32 kTree = 160;                      // a node of the classification tree
inline constexpr qint32 kAuthor = 170;                    // the articles of an author
} // namespace listorigin

// Parts of a document address (core/docaddress.h) where the summary and the notes begin.
namespace docpart {
inline constexpr qint32 kSummary = 0x100; // the summary's start; + i: the entry of section i
inline constexpr qint32 kNotes = 0x400;
} // namespace docpart

// The rows of the tools menu ("Outils"), also reached by their keys.
namespace tool {
inline constexpr qint32 kDictionary = 1;
inline constexpr qint32 kPrint = 2;
inline constexpr qint32 kExport = 3;
inline constexpr qint32 kOptions = 4;
inline constexpr qint32 kHelp = 5;
inline constexpr qint32 kServerPage = 6; // no row: the on-line services page of the templates
} // namespace tool

} // namespace domain
