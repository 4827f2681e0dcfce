#pragma once
// The keyword search as a service of the base, with no window: from a typed expression to
// the list, the hits and the keywords the reader is to be shown. How the search ended is
// returned, nothing found and no keyword included; only the base's own failures (data to
// locate again, a base that cannot be used) are thrown, for the caller's locate-and-retry.
#include "outside/library/search.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace outside {
class ContentBase;
class DocumentList;
class HiliteSet;
class HitPane;
class KeywordIndex;
class KeywordMatches;
} // namespace outside

// A keyword whose match kind has no bit but those of 1 (exact) and 4 (variant) is plain:
// when it is the only keyword found, its own documents are the result at once.
constexpr bool IsPlainMatchKind(qint32 kind) {
    return (kind & 5) == kind;
}

// The caption of a result list of the keyword search: what was searched, a keyword's
// text or the typed expression.
inline QString ResultListCaption(const QString& what) {
    return QStringLiteral("Liste des résultats correspondant à la requête : ") + what;
}

// How a keyword search ended; the numbers are the library's.
enum class KeywordOutcome : qint32 {
    // A list to show, or keywords to choose from.
    Found = 0,
    // Nothing found, and the keyword index knew no keyword near the expression: the
    // approximate forms of the word may find something.
    NoKeyword = 304,
    // Nothing found: the expression holds no word the index searches (ignored words only,
    // no letter).
    UnusableExpression = 506,
    // Nothing found otherwise.
    NothingFound = 603,
    // The reader gave the search up while its ranking ran (no number of the library's):
    // nothing is to be shown or said.
    GivenUp = -1,
};

// The keyword index's answer to an expression.
struct KeywordLookup {
    KeywordOutcome outcome = KeywordOutcome::Found;    // Found, NoKeyword or UnusableExpression
    std::shared_ptr<outside::KeywordMatches> keywords; // nullptr when none
    qint16 count = -1;                                 // the keywords found
};

// A full-text search: the list and its hits, both nullptr when the texts hold nothing or
// the search was given up.
struct FullTextMatch {
    std::shared_ptr<outside::DocumentList> list;
    std::shared_ptr<outside::HiliteSet> hits;
    bool givenUp = false;
};

// What a search found.
struct KeywordSearchResult {
    KeywordOutcome outcome = KeywordOutcome::NothingFound;
    std::shared_ptr<outside::KeywordMatches> keywords;
    // Found: the result list (nullptr when keywords found in no text are offered over an
    // emptied list) and its hits (nullptr: none go with it).
    std::shared_ptr<outside::DocumentList> list;
    std::shared_ptr<outside::HiliteSet> hits;
    // The caption handed with the list; empty: the list keeps its own.
    QString caption;
    // The keywords are offered for the reader's choice.
    bool chooseKeyword = false;
};

class KeywordSearchService {
public:
    // Every group of the base: the filter of a search from the search box.
    static QString AllGroups() { return QStringLiteral("E;M;P;D;T;V;C;"); }

    // The keyword index's answer; the index is asked of base once.
    KeywordLookup Lookup(outside::ContentBase& base, const QString& expr);
    // From the keyword index's answer to what is shown: one keyword of a plain kind gives
    // its documents at once; otherwise the full text gives the list, offered with the
    // keywords when there are some; a full text that finds nothing leaves the one keyword's
    // documents, or the keywords over an emptied list, or nothing found.
    // With a wait, the full text is ranked off this thread while wait runs (SearchObject).
    KeywordSearchResult Documents(outside::ContentBase& base, const KeywordLookup& lookup,
                                  outside::HitPane* pane, const QString& expr,
                                  const QString& filter, const outside::SearchWait& wait = {});
    // Lookup, then Documents.
    KeywordSearchResult Run(outside::ContentBase& base, outside::HitPane* pane, const QString& expr,
                            const QString& filter, const outside::SearchWait& wait = {});
    // The full text of expr in the groups of filter; the list carries its caption.
    static FullTextMatch FullText(outside::ContentBase& base, outside::HitPane* pane,
                                  const QString& expr, const QString& filter,
                                  const outside::SearchWait& wait = {});

    // Forgets the keyword index (the window unloaded).
    void Reset() { m_index = nullptr; }

private:
    std::shared_ptr<outside::KeywordIndex> m_index;
};
