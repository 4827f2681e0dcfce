#pragma once
// Full-text search (SearchObject and the list searches), hit sets (HiliteSet) and the
// keyword index (KeywordIndex, KeywordMatches).
//
// A search expression is read, never executed: blanks separate words, all words are
// required, "..." is a phrase ("..."* makes its last word a prefix), a trailing * makes a
// prefix, French elisions (l', d', qu'...) and a few short words typed alone (le, la, de,
// et..., compared as typed: « dû » is searched) are ignored, accents, case and
// ligatures do not count. Every other character (quotes, %, _, parentheses, -, NEAR,
// OR, AND) is text: the index query is built from double-quoted folded words and bound
// as one parameter, so what the reader types can neither change a statement nor make
// SQLite fail. A repeated term counts once, at most 16 words are kept and a prefix needs
// two letters, so that no typed expression costs much more than an ordinary search.
#include "outside/library/basedata.h"
#include "outside/library/documentlist.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace outside {

// A run of characters in a topic's plain text (UTF-16 code units).
struct TextRange {
    int start = 0;
    int length = 0;
    bool operator==(const TextRange& o) const { return start == o.start && length == o.length; }
};

struct SearchTerm {
    QStringList words;   // folded; more than one = a phrase
    bool prefix = false; // the last word is a prefix
};

class SearchQuery {
public:
    // At most this many words are kept (those of a phrase count one by one, a repeated
    // term once); the rest of the expression is ignored.
    static constexpr int kMaxWords = 16;
    // A prefix ("vo*") has at least this many characters: a query holding a shorter one
    // (volcan x*, "choqua l"*, jean-p*) keeps no word at all, and says why.
    static constexpr int kMinPrefixLength = 2;

    static SearchQuery parse(const QString& expression);
    bool isEmpty() const { return m_terms.isEmpty(); }
    const QVector<SearchTerm>& terms() const { return m_terms; }
    // The same query as an index of SQLite's (FTS5, columns title, body, grp) reads it,
    // restricted to the group letters of filter ("E;M;" ...; "" = every group): what our
    // own index must answer alike (the tests and the figures compare them). Empty when
    // there is no usable word.
    QString ftsExpression(const QString& filter = QString()) const;
    // Occurrences of the terms in a plain text, in text order.
    QVector<TextRange> find(QStringView plain) const;
    // Why an expression keeps no word to search, in the reader's words, with what to type
    // instead: words too common to be searched alone, prefixes too short. Empty when the
    // query keeps a word, or when nothing was set aside (no letter typed).
    QString unusableReason() const;

private:
    QVector<SearchTerm> m_terms;
    QStringList m_commonWords;   // as typed
    QStringList m_shortPrefixes; // as typed, star included
};

// What a viewer pane gives a hit set: the text engine's scrolling pane implements it.
class HitPane {
public:
    virtual ~HitPane() = default;
    // The pane as a QObject: a hit set forgets a pane once it is destroyed (Count 0).
    virtual QObject* hitPaneObject() = 0;
    // A title is open in the pane (GetSearchObject raises 2001 otherwise).
    virtual bool hasTitle() const = 0;
    // The document and topic kind (0 text, 1 summary, 2 notes) now shown; false: none.
    virtual bool shownTopic(qint32& docId, int& topicKind) const = 0;
    // Paints hits in the shown topic (empty: removes them); current = index or -1.
    virtual void showHits(const QVector<TextRange>& hits, int current) = 0;
    // Scrolls so that hit is in view.
    virtual void scrollToHit(const TextRange& hit) = 0;
    // The plain text of the shown topic as far as the pane shows it, where its hits are
    // counted (a topic is not read a second time, nor counted past what is shown); a null
    // string leaves them to the topic as the base holds it.
    virtual QString shownPlainText() const { return QString(); }
};

// Search hits for a viewer: the query, the documents in scope and the pane. Count is
// the number of occurrences in the topic the pane shows when its document is in
// scope, else 0; it is computed when the shown topic changes.
class HiliteSet {
public:
    HiliteSet(BasePtr base, SearchQuery query, const QVector<qint32>& scope, HitPane* pane);
    // The scope of a search's own list, read straight from its entries.
    HiliteSet(BasePtr base, SearchQuery query, const QVector<ListEntry>& scope, HitPane* pane);

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    // Recomputes the hits for the topic now shown; position back to -1.
    void Refresh();
    // The neighbouring hit (-1 or +1) becomes current, without wrapping, and is scrolled to.
    void Move(int step);
    // Sets the position without scrolling (0 = first hit).
    void SetPosition(qint32 position);
    bool AtFirst() const;
    bool AtLast() const;
    qint32 Count() const;
    qint32 Position() const;

    // For the text engine: the hits of any topic of a document in scope (empty otherwise).
    QVector<TextRange> HitsIn(qint32 docId, int topicKind) const;
    bool InScope(qint32 docId) const;
    const SearchQuery& Query() const { return m_query; }

private:
    void addToScope(qint32 id);
    HitPane* pane() const; // nullptr once the pane is gone
    void sync() const;     // follows the pane's shown topic
    void repaint();

    BasePtr m_base;
    SearchQuery m_query;
    std::vector<quint64> m_scope; // bit id % 64 of word id / 64: the id is in scope
    HitPane* m_pane = nullptr;
    QPointer<QObject> m_paneObject;
    bool m_visible = false;
    mutable qint32 m_docId = -1;
    mutable int m_kind = -1;
    mutable QVector<TextRange> m_hits;
    mutable qint32 m_position = -1;
};

// Ids of the documents matching expression under a group filter: ranked (bm25, title
// weighted 5, then title order) or in id order. No usable word gives none.
QVector<qint32> fullTextSearch(BaseData& base, const SearchQuery& query, const QString& filter,
                               bool ranked);

// A search's ranking under way on the base's search thread, while the thread that asked
// for it waits (SearchObject::Search).
class SearchRun {
public:
    SearchRun();
    ~SearchRun();
    SearchRun(const SearchRun&) = delete;
    SearchRun& operator=(const SearchRun&) = delete;

    // Gives the search up: its list is dropped, and its reads of the base stop at their
    // next step. On the waiting thread; nothing once the wait has ended (the waiting
    // thread has seen the ranking done).
    void cancel();
    bool cancelled() const;
    // Runs the calling thread's events (paints, keys, timers) until the ranking is done or
    // given up; a ranking done within a glance is waited for without them. True when done.
    // ended runs on the waiting thread as soon as the wait is over, from whatever event
    // loop runs then (a window opened meanwhile may hold this frame for long after).
    bool waitAnswering(const std::function<void()>& ended = {});

private:
    friend class SearchObject;
    struct State;
    std::shared_ptr<State> m_state;
};

// How a search waits for its ranking, run on the base's search thread: given the run under
// way, returns once it is done (true) or given up (false).
using SearchWait = std::function<bool(SearchRun&)>;

class SearchObject {
public:
    SearchObject(BasePtr base, HitPane* pane) : m_base(std::move(base)), m_pane(pane) {}
    // The documents of the title that match; 603 ("Aucun document ne contient : ...")
    // when none does or the expression has no usable word. With a wait, the ranking runs on
    // the base's search thread while wait runs; nullptr when the search was given up.
    std::shared_ptr<DocumentList> Search(const QString& expression, const QString& filter,
                                         const SearchWait& wait = {});
    // The hits of the last Search (Nothing before).
    std::shared_ptr<HiliteSet> Hilites() const { return m_hilites; }

private:
    BasePtr m_base;
    HitPane* m_pane = nullptr;
    std::shared_ptr<HiliteSet> m_hilites;
};

// Keywords found by a lookup: a list of keyword documents (ItemTitle the keyword,
// ItemID its number) with their kinds and results.
class KeywordMatches : public DocumentList {
public:
    KeywordMatches(BasePtr base, std::shared_ptr<const ListData> root, QVector<qint16> kinds);
    // The keyword's documents (its links, with their contexts), caption "".
    std::shared_ptr<DocumentList> Results(qint32 index) const;
    // 1 exact, 4 variant, 2 partial.
    qint16 MatchKind(qint32 index) const;
    qint32 ResultCount(qint32 index) const;

private:
    QVector<qint16> m_kinds;
};

class KeywordIndex {
public:
    explicit KeywordIndex(BasePtr base) : m_base(std::move(base)) {}
    // Keywords for expression: exact (kind 1), variants (4), then partial matches (2:
    // every word of at least minWordLength letters begins a word of the keyword), by
    // kinds mask (7 = all), at most 100. count := the number found. Raises 304 when none,
    // 506 for an expression without a letter or made of ignored words only.
    // restrict is accepted and ignored (the base has one keyword set).
    std::shared_ptr<KeywordMatches> Lookup(const QString& expression, bool restrict,
                                           qint32 minWordLength, qint32 kinds, qint16& count);

private:
    BasePtr m_base;
};

} // namespace outside
