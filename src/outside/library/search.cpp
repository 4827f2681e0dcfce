#include "outside/library/search.h"

#include "outside/library/document.h"
#include "outside/library/errors.h"
#include "outside/library/rank.h"
#include "outside/library/searchthread.h"
#include "outside/library/sqlite.h"
#include "outside/library/textfold.h"
#include "outside/library/topicstore.h"

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace outside {

namespace {

QString quoted(const QStringList& words) {
    QString w = words.join(QLatin1Char(' '));
    w.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + w + QLatin1Char('"');
}

} // namespace

SearchQuery SearchQuery::parse(const QString& expression) {
    SearchQuery q;
    // Each word costs the index a pass of its own, and a short prefix a pass over much of
    // the vocabulary: a repeated term counts once and the words after the first few are
    // ignored (a phrase is cut), so that nothing a reader types costs much more than an
    // ordinary search.
    int words = 0;
    // A prefix of one letter, or a star after none (`*`, `×*`: no word to begin), would
    // stand for a large part of the vocabulary, and the query without it finds far more than
    // was asked (every document holding the other words): a query holding one is refused
    // whole, and says why. A star begins a word with the letters right before it only: after
    // a separator (`magma-*`, `"volcan "*`) it has none, however close a word stands.
    auto prefixLetters = [](QStringView typed, const QVector<WordToken>& words) {
        if (words.isEmpty())
            return qsizetype(0);
        const WordToken& last = words.back();
        return last.start + last.length == typed.size() && !last.elision ? last.folded.size()
                                                                         : qsizetype(0);
    };
    auto keep = [&q, &words](SearchTerm t) {
        const bool repeated =
            std::any_of(q.m_terms.cbegin(), q.m_terms.cend(), [&](const SearchTerm& o) {
                return o.prefix == t.prefix && o.words == t.words;
            });
        if (repeated)
            return;
        if (t.words.size() > kMaxWords - words) {
            t.words.resize(kMaxWords - words);
            t.prefix = false; // the prefix was the last word, now cut
        }
        words += static_cast<int>(t.words.size());
        q.m_terms.append(std::move(t));
    };
    const int n = static_cast<int>(expression.size());
    int i = 0;
    while (i < n && words < kMaxWords) {
        const QChar c = expression[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('"')) {
            int end = expression.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                end = n;
            SearchTerm t;
            const QStringView inside = QStringView(expression).mid(i + 1, end - i - 1);
            const QVector<WordToken> split = splitWords(inside);
            for (const auto& w : split)
                t.words.append(w.folded);
            // A star right after the closing quote makes the phrase's last word a prefix,
            // as it does to a word.
            int after = end + 1;
            while (after < n && expression[after] == QLatin1Char('*')) {
                t.prefix = true;
                ++after;
            }
            if (t.prefix) {
                const qsizetype letters = prefixLetters(inside, split);
                if (letters < kMinPrefixLength) {
                    q.m_shortPrefixes.append(expression.mid(i, after - i));
                    if (letters > 0)
                        t.words.removeLast();
                    t.prefix = false;
                }
            }
            if (!t.words.isEmpty())
                keep(std::move(t));
            i = after;
            continue;
        }
        int end = i;
        while (end < n && !expression[end].isSpace() && expression[end] != QLatin1Char('"'))
            ++end;
        QStringView run = QStringView(expression).mid(i, end - i);
        i = end;
        const QStringView typed = run;
        SearchTerm t;
        while (run.endsWith(QLatin1Char('*'))) {
            t.prefix = true;
            run.chop(1);
        }
        QString lastTyped;
        const QVector<WordToken> split = splitWords(run);
        for (const auto& w : split)
            if (!w.elision) {
                t.words.append(w.folded);
                lastTyped = run.mid(w.start, w.length).toString();
            }
        if (t.prefix) {
            const qsizetype letters = prefixLetters(run, split);
            if (letters < kMinPrefixLength) {
                q.m_shortPrefixes.append(typed.toString());
                if (letters > 0)
                    t.words.removeLast();
                t.prefix = false;
            }
        }
        if (t.words.isEmpty())
            continue;
        // A lone short word is ignored unless the reader asked for a prefix of it. The word
        // as typed, not folded, is compared: "dû", "sûr" or "dé" are words of their own.
        if (t.words.size() == 1 && !t.prefix && isStopWord(lastTyped.toLower())) {
            q.m_commonWords.append(lastTyped);
            continue;
        }
        keep(std::move(t));
    }
    if (!q.m_shortPrefixes.isEmpty())
        q.m_terms.clear();
    return q;
}

QString SearchQuery::unusableReason() const {
    if (!m_terms.isEmpty())
        return QString();
    // Each word or prefix once, as first typed, in the sentence for one or for several.
    auto said = [](const QStringList& items, const QString& one, const QString& several) {
        QStringList shown, seen;
        for (const QString& item : items)
            if (!seen.contains(item.toLower())) {
                seen.append(item.toLower());
                shown.append(QStringLiteral("« ") + item + QStringLiteral(" »"));
            }
        return (shown.size() == 1 ? one : several).arg(shown.join(QStringLiteral(", ")));
    };
    // Short enough for the message window, both kinds together included.
    QStringList says;
    if (!m_commonWords.isEmpty())
        says.append(said(m_commonWords,
                         QStringLiteral("Le mot %1 est trop courant : presque tous les articles "
                                        "le contiennent."),
                         QStringLiteral("Les mots %1 sont trop courants : presque tous les "
                                        "articles les contiennent.")));
    // The typed text goes in last, alone: a "%2" typed stays as typed.
    const QString letters = QStringLiteral(" : tapez au moins ") +
                            QString::number(kMinPrefixLength) +
                            QStringLiteral(" lettres avant l'étoile (« vol* »).");
    if (!m_shortPrefixes.isEmpty())
        says.append(said(m_shortPrefixes,
                         QStringLiteral("Le début de mot %1 est trop court") + letters,
                         QStringLiteral("Les débuts de mot %1 sont trop courts") + letters));
    if (!m_commonWords.isEmpty() && m_shortPrefixes.isEmpty())
        says.append(QStringLiteral("Ajoutez un mot plus précis, ou une expression entre "
                                   "guillemets : \"coulée de lave\"."));
    return says.join(QLatin1Char('\n'));
}

QString SearchQuery::ftsExpression(const QString& filter) const {
    if (m_terms.isEmpty())
        return QString();
    QStringList parts;
    for (const auto& t : m_terms) {
        QString part = quoted(t.words) + (t.prefix ? QStringLiteral("*") : QString());
        // Group letters are one-letter tokens of their own column: only a term that could
        // be one of them needs keeping to title and body (a column filter costs time).
        const bool couldBeGroup = t.words.size() == 1 && t.words[0].size() == 1;
        if (couldBeGroup)
            part = QStringLiteral("{title body} : ") + part;
        parts.append(part);
    }
    QString expr = QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    const QStringList groups = groupLetters(filter);
    if (!groups.isEmpty()) {
        QStringList g;
        for (const auto& letter : groups)
            g.append(quoted({letter.toLower()}));
        expr += QStringLiteral(" AND grp : (") + g.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    } else if (!filter.trimmed().isEmpty()) {
        // A filter naming no group letter matches nothing rather than everything.
        expr += QStringLiteral(" AND grp : (\"-\")");
    }
    return expr;
}

QVector<TextRange> SearchQuery::find(QStringView plain) const {
    QVector<TextRange> hits;
    if (m_terms.isEmpty())
        return hits;
    int longest = 1;
    for (const auto& term : m_terms)
        longest = std::max(longest, static_cast<int>(term.words.size()));
    // The text's last words, as many as the longest phrase has, in a ring whose strings keep
    // their room: a topic of megabytes is walked once, without a string made for each word.
    std::vector<WordToken> last(static_cast<size_t>(longest));
    qint64 seen = 0;
    forEachWord(plain, [&](const WordView& v) {
        WordToken& slot = last[static_cast<size_t>(seen % longest)];
        slot.folded.resize(0);
        slot.folded.append(v.folded);
        slot.start = v.start;
        slot.length = v.length;
        ++seen;
        for (const auto& term : m_terms) {
            const int k = static_cast<int>(term.words.size());
            if (k == 0 || k > seen)
                continue;
            bool match = true;
            for (int j = 0; j < k && match; ++j) {
                const QString& want = term.words[j];
                const QString& have = last[static_cast<size_t>((seen - k + j) % longest)].folded;
                match = (term.prefix && j == k - 1) ? have.startsWith(want) : have == want;
            }
            if (match) {
                const WordToken& first = last[static_cast<size_t>((seen - k) % longest)];
                hits.append({first.start, slot.start + slot.length - first.start});
            }
        }
    });
    std::sort(hits.begin(), hits.end(), [](const TextRange& a, const TextRange& b) {
        return a.start != b.start ? a.start < b.start : a.length > b.length;
    });
    // Overlapping occurrences (a word that is also part of a phrase) count once.
    QVector<TextRange> merged;
    for (const auto& h : hits)
        if (merged.isEmpty() || h.start >= merged.back().start + merged.back().length)
            merged.append(h);
    return merged;
}

QVector<qint32> fullTextSearch(BaseData& base, const SearchQuery& query, const QString& filter,
                               bool ranked) {
    QVector<qint32> ids;
    if (query.isEmpty())
        return ids;
    if (!ranked) {
        const std::vector<RankHit> hits = base.rankData().score(query, filter);
        ids.reserve(static_cast<qsizetype>(hits.size()));
        for (const RankHit& h : hits)
            ids.append(h.id);
        return ids;
    }
    auto data = base.rankData().search(query, filter);
    data->ensureAllOrdered();
    ids.reserve(data->entries.size());
    for (const ListEntry& e : data->entries)
        ids.append(e.id);
    return ids;
}

HiliteSet::HiliteSet(BasePtr base, SearchQuery query, const QVector<qint32>& scope, HitPane* pane)
    : m_base(std::move(base)), m_query(std::move(query)), m_pane(pane),
      m_paneObject(pane ? pane->hitPaneObject() : nullptr) {
    for (qint32 id : scope)
        addToScope(id);
}

HiliteSet::HiliteSet(BasePtr base, SearchQuery query, const QVector<ListEntry>& scope,
                     HitPane* pane)
    : m_base(std::move(base)), m_query(std::move(query)), m_pane(pane),
      m_paneObject(pane ? pane->hitPaneObject() : nullptr) {
    // Sized once: a common word's list holds most of the base.
    qint32 last = -1;
    for (const ListEntry& e : scope)
        last = std::max(last, e.id);
    if (last >= 0)
        m_scope.resize(static_cast<size_t>(last) / 64 + 1, 0);
    for (const ListEntry& e : scope)
        addToScope(e.id);
}

// A bit per id: a ranked search's tens of thousands of ids cost no sort.
void HiliteSet::addToScope(qint32 id) {
    if (id < 0)
        return;
    const size_t word = static_cast<size_t>(id) / 64;
    if (word >= m_scope.size())
        m_scope.resize(word + 1, 0);
    m_scope[word] |= quint64(1) << (id % 64);
}

HitPane* HiliteSet::pane() const {
    return m_paneObject ? m_pane : nullptr;
}

bool HiliteSet::InScope(qint32 docId) const {
    if (docId < 0 || static_cast<size_t>(docId) / 64 >= m_scope.size())
        return false;
    return (m_scope[static_cast<size_t>(docId) / 64] >> (docId % 64)) & 1;
}

QVector<TextRange> HiliteSet::HitsIn(qint32 docId, int topicKind) const {
    if (!InScope(docId))
        return {};
    const auto topic = TopicStore(m_base).GetTopic(docId, topicKind);
    return topic ? m_query.find(topic->plain) : QVector<TextRange>();
}

void HiliteSet::sync() const {
    qint32 doc = -1;
    int kind = -1;
    HitPane* p = pane();
    if (!p || !p->shownTopic(doc, kind)) {
        doc = -1;
        kind = -1;
    }
    if (doc == m_docId && kind == m_kind)
        return;
    m_docId = doc;
    m_kind = kind;
    m_position = -1;
    const QString shown = doc >= 0 && InScope(doc) ? p->shownPlainText() : QString();
    m_hits = doc < 0          ? QVector<TextRange>()
             : shown.isNull() ? HitsIn(doc, kind)
                              : m_query.find(shown);
}

void HiliteSet::repaint() {
    if (HitPane* p = pane())
        p->showHits(m_visible ? m_hits : QVector<TextRange>(), m_visible ? m_position : -1);
}

void HiliteSet::SetVisible(bool visible) {
    sync();
    m_visible = visible;
    repaint();
}

void HiliteSet::Refresh() {
    m_docId = -2; // force a new reading of the shown topic
    sync();
    m_position = -1;
    if (m_visible)
        repaint();
}

void HiliteSet::Move(int step) {
    sync();
    const qint32 n = static_cast<qint32>(m_hits.size());
    if (n == 0)
        return;
    m_position = std::clamp(m_position + (step < 0 ? -1 : 1), qint32(0), n - 1);
    if (HitPane* p = pane()) {
        p->scrollToHit(m_hits[m_position]);
        if (m_visible)
            repaint();
    }
}

void HiliteSet::SetPosition(qint32 position) {
    sync();
    const qint32 n = static_cast<qint32>(m_hits.size());
    m_position = n == 0 ? std::min(position, qint32(0)) : std::clamp(position, qint32(-1), n - 1);
    if (m_visible)
        repaint();
}

qint32 HiliteSet::Count() const {
    sync();
    return static_cast<qint32>(m_hits.size());
}

qint32 HiliteSet::Position() const {
    sync();
    return m_position;
}

bool HiliteSet::AtFirst() const {
    sync();
    return m_position <= 0;
}

bool HiliteSet::AtLast() const {
    sync();
    return m_position >= static_cast<qint32>(m_hits.size()) - 1;
}

struct SearchRun::State {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::shared_ptr<ListData> list;
    std::exception_ptr error;
    QEventLoop* loop = nullptr; // the waiting thread's, while it runs
    // The waiting thread's: the wait is over, and what it had set up for itself is gone.
    bool over = false;
    std::function<void()> onOver;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    // Set when the base was opened again under the search, which then ran on a file gone.
    std::shared_ptr<std::atomic<bool>> cut = std::make_shared<std::atomic<bool>>(false);

    // On the waiting thread, once.
    void end() {
        over = true;
        if (const std::function<void()> f = std::exchange(onOver, {}))
            f();
    }
    // The wait is over for the waiting thread at its next event, in whichever loop runs
    // then; the loop of the wait itself quits. Under mutex.
    void endSoon() {
        if (!loop)
            return;
        QEventLoop* const l = loop;
        QMetaObject::invokeMethod(
            l,
            [this, l] {
                if (!over)
                    end();
                l->quit();
            },
            Qt::QueuedConnection);
    }
};

SearchRun::SearchRun() : m_state(std::make_shared<State>()) {}

SearchRun::~SearchRun() = default;

bool SearchRun::cancelled() const {
    return m_state->cancelled->load();
}

void SearchRun::cancel() {
    const std::lock_guard lock(m_state->mutex);
    if (m_state->over)
        return;
    m_state->cancelled->store(true);
    m_state->endSoon();
    m_state->ended.notify_all();
}

bool SearchRun::waitAnswering(const std::function<void()>& ended) {
    // Short enough not to be seen, long enough for most searches: they end without the
    // window's events run in between.
    constexpr auto kGlance = std::chrono::milliseconds(40);
    std::unique_lock lock(m_state->mutex);
    m_state->ended.wait_for(lock, kGlance, [this] { return m_state->done || cancelled(); });
    m_state->onOver = ended;
    if (!m_state->done && !cancelled()) {
        QEventLoop loop;
        m_state->loop = &loop;
        lock.unlock();
        loop.exec();
        lock.lock();
        m_state->loop = nullptr;
    }
    const bool done = m_state->done && !cancelled();
    m_state->over = true;
    lock.unlock();
    // Ended within the glance: nothing ran meanwhile.
    if (const std::function<void()> f = std::exchange(m_state->onOver, {}))
        f();
    return done;
}

std::shared_ptr<DocumentList> SearchObject::Search(const QString& expression, const QString& filter,
                                                   const SearchWait& wait) {
    const SearchQuery query = SearchQuery::parse(expression);
    std::shared_ptr<ListData> data;
    if (wait && !query.isEmpty()) {
        SearchRun run;
        const std::shared_ptr<SearchRun::State> state = run.m_state;
        m_base->searchThread().post(
            [state, query, filter](const std::function<BaseData&()>& base) {
                std::shared_ptr<ListData> list;
                std::exception_ptr error;
                try {
                    SearchThread::beforeSearch(*state->cancelled);
                    if (!state->cancelled->load())
                        list = base().rankData().search(query, filter);
                } catch (...) {
                    error = std::current_exception();
                }
                const std::lock_guard lock(state->mutex);
                state->list = std::move(list);
                state->error = error;
                state->done = true;
                state->endSoon();
                state->ended.notify_all();
            },
            state->cancelled, state->cut);
        // The pane may go with its window while the caller's events run: its hits then
        // have nowhere to be shown, and the search is given up.
        const QPointer<QObject> paneObject(m_pane ? m_pane->hitPaneObject() : nullptr);
        const bool done = wait(run);
        if (state->cut->load() && !(m_pane && !paneObject))
            // Not the reader's give-up: the caller's locate-and-retry runs it again on the
            // file opened now, or says why it cannot.
            raise(code::NotATitle,
                  QStringLiteral("La recherche a été interrompue : la base documentaire a été "
                                 "ouverte de nouveau : ") +
                      m_base->titlePath());
        if (!done || (m_pane && !paneObject)) {
            run.cancel();
            return nullptr;
        }
        const std::lock_guard lock(state->mutex);
        if (state->error)
            std::rethrow_exception(state->error);
        data = state->list;
    } else {
        // Ranked as the list is read: only its first page is ordered now.
        const std::atomic<bool> kept{false};
        SearchThread::beforeSearch(kept);
        data = m_base->rankData().search(query, filter);
    }
    if (data->entries.isEmpty())
        raiseNothingFound(expression);
    // Any order: the hit set keeps a membership.
    m_hilites = std::make_shared<HiliteSet>(m_base, query, data->entries, m_pane);
    return std::make_shared<DocumentList>(m_base, std::move(data));
}

// List searches: the same index query, kept to the list's own documents.

std::shared_ptr<HiliteSet> DocumentList::HitsWithFilter(HitPane* pane, const QString& expression,
                                                        const QString& filter) const {
    const SearchQuery query = SearchQuery::parse(expression);
    const QVector<qint32> matches = fullTextSearch(*m_base, query, filter, false);
    const QSet<qint32> found(matches.cbegin(), matches.cend());
    QVector<qint32> scope;
    for (qint32 id : Ids())
        if (found.contains(id))
            scope.append(id);
    return std::make_shared<HiliteSet>(m_base, query, std::move(scope), pane);
}

std::shared_ptr<HiliteSet> DocumentList::Hits(HitPane* pane, const QString& expression) const {
    return HitsWithFilter(pane, expression, QString());
}

std::shared_ptr<HiliteSet> DocumentList::SearchIn(HitPane* pane, const QString& expression,
                                                  const QString& filter,
                                                  std::shared_ptr<DocumentList>& found) const {
    const SearchQuery query = SearchQuery::parse(expression);
    const QVector<qint32> matches = fullTextSearch(*m_base, query, filter, false);
    const QSet<qint32> matching(matches.cbegin(), matches.cend());
    auto data = std::make_shared<ListData>();
    QVector<qint32> scope;
    m_root->ensureAllOrdered();
    const qint32 n = Count();
    for (qint32 i = 0; i < n; ++i) {
        const qint32 r = m_rows ? (*m_rows)[i] : i;
        const ListEntry& e = m_root->entries[r];
        if (!matching.contains(e.id))
            continue;
        data->entries.append(e);
        if (!m_root->titles.isEmpty())
            data->titles.append(m_root->titles[r]);
        scope.append(e.id);
    }
    if (data->entries.isEmpty()) {
        found.reset();
        raiseNothingFound(expression);
    }
    if (data->titles.size() != data->entries.size())
        data->titles.clear();
    found = std::make_shared<DocumentList>(m_base, std::move(data));
    return std::make_shared<HiliteSet>(m_base, query, std::move(scope), pane);
}

KeywordMatches::KeywordMatches(BasePtr base, std::shared_ptr<const ListData> root,
                               QVector<qint16> kinds)
    : DocumentList(std::move(base), std::move(root)), m_kinds(std::move(kinds)) {}

std::shared_ptr<DocumentList> KeywordMatches::Results(qint32 index) const {
    auto links = Item(index)->Links();
    links->SetCaption(QString(""));
    return links;
}

qint16 KeywordMatches::MatchKind(qint32 index) const {
    return m_kinds[rootIndex(index)];
}

qint32 KeywordMatches::ResultCount(qint32 index) const {
    auto q = m_base->query("SELECT count(*) FROM link WHERE from_id = ?1");
    q->bind(1, ItemID(index));
    return q->step() ? q->integer(0) : 0;
}

std::shared_ptr<KeywordMatches> KeywordIndex::Lookup(const QString& expression, bool,
                                                     qint32 minWordLength, qint32 kinds,
                                                     qint16& count) {
    constexpr int kMax = 100;
    const QString norm = foldKeyword(expression);
    QStringList words;
    for (const auto& w : splitWords(norm))
        words.append(w.folded);
    bool anyLetter = false;
    for (QChar c : norm)
        anyLetter = anyLetter || c.isLetter();
    const bool onlyIgnored =
        std::all_of(words.cbegin(), words.cend(), [](const QString& w) { return isStopWord(w); });
    if (!anyLetter || words.isEmpty() || onlyIgnored) {
        count = 0;
        raise(code::UnusableExpression,
              QStringLiteral("Expression inutilisable pour la recherche : ") + expression);
    }

    QVector<qint32> ids;
    QVector<qint16> found;
    QSet<qint32> seen;
    auto take = [&](qint32 id, qint16 kind) {
        if (ids.size() < kMax && !seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
            found.append(kind);
        }
    };
    for (int kind : {1, 4}) {
        if (!(kinds & kind))
            continue;
        auto q = m_base->query("SELECT f.keyword_id FROM keyword_form f JOIN document d ON d.id = "
                               "f.keyword_id WHERE f.norm = ?1 AND f.match_kind = ?2 "
                               "ORDER BY d.sort_key, d.id");
        q->bind(1, norm).bind(2, kind);
        while (q->step())
            take(static_cast<qint32>(q->int64(0)), static_cast<qint16>(kind));
    }
    if ((kinds & 2) && ids.size() < kMax) {
        // As in the full-text search, a repeated word counts once and the words after the
        // first few are ignored: each costs the index a pass over its prefix.
        QStringList parts;
        for (const auto& w : words) {
            const QString part = quoted({w}) + QLatin1Char('*');
            if (w.size() >= std::max(1, minWordLength) && !isStopWord(w) && !parts.contains(part))
                parts.append(part);
            if (parts.size() == SearchQuery::kMaxWords)
                break;
        }
        if (!parts.isEmpty()) {
            auto q = m_base->query("SELECT keyword_fts.keyword_id FROM keyword_fts JOIN document d "
                                   "ON d.id = keyword_fts.keyword_id WHERE keyword_fts MATCH ?1 "
                                   "ORDER BY d.sort_key, d.id");
            q->bind(1, QStringLiteral("norm : (") + parts.join(QStringLiteral(" AND ")) +
                           QLatin1Char(')'));
            while (q->step())
                take(static_cast<qint32>(q->int64(0)), 2);
        }
    }
    count = static_cast<qint16>(ids.size());
    if (ids.isEmpty())
        raise(code::NoKeyword, QStringLiteral("Aucun mot clé ne correspond"));
    auto data = std::make_shared<ListData>();
    for (qint32 id : ids)
        data->entries.append({id, -1});
    return std::make_shared<KeywordMatches>(m_base, std::move(data), std::move(found));
}

} // namespace outside
