// The keyword search of the base: the keyword index, then the full text.
#include "search/keywordsearch.h"

#include "core/dataerror.h"
#include "host/error.h"
#include "outside/library/library.h"

namespace {

// The library's number of err when it is code, else the error goes on to the caller.
bool isCode(const host::Error& err, int code) {
    return HResultCode(err.number()) == code;
}

} // namespace

KeywordLookup KeywordSearchService::Lookup(outside::ContentBase& base, const QString& expr) {
    if (!m_index)
        m_index = base.KeywordIndex();
    KeywordLookup r;
    try {
        r.keywords = m_index->Lookup(expr, false, 3, 7, r.count);
    } catch (const host::Error& e) {
        if (isCode(e, outside::code::NoKeyword))
            r.outcome = KeywordOutcome::NoKeyword;
        else if (isCode(e, outside::code::UnusableExpression))
            r.outcome = KeywordOutcome::UnusableExpression;
        else
            throw;
    }
    return r;
}

FullTextMatch KeywordSearchService::FullText(outside::ContentBase& base, outside::HitPane* pane,
                                             const QString& expr, const QString& filter,
                                             const outside::SearchWait& wait) {
    const std::shared_ptr<outside::SearchObject> so = base.GetSearchObject(pane);
    FullTextMatch m;
    try {
        m.list = so->Search(expr, filter, wait);
    } catch (const host::Error& e) {
        if (!isCode(e, outside::code::NothingFound))
            throw;
        return m;
    }
    m.givenUp = !m.list;
    if (m.list)
        m.list->SetCaption(ResultListCaption(expr));
    m.hits = so->Hilites();
    return m;
}

KeywordSearchResult KeywordSearchService::Documents(outside::ContentBase& base,
                                                    const KeywordLookup& lookup,
                                                    outside::HitPane* pane, const QString& expr,
                                                    const QString& filter,
                                                    const outside::SearchWait& wait) {
    KeywordSearchResult r;
    r.keywords = lookup.keywords;
    const std::shared_ptr<outside::KeywordMatches>& keywords = lookup.keywords;
    const bool oneKeyword = lookup.count == 1 && keywords;
    if (oneKeyword && IsPlainMatchKind(keywords->MatchKind(0))) {
        r.outcome = KeywordOutcome::Found;
        r.list = keywords->Results(0);
        r.hits = r.list->HitsWithFilter(pane, expr, filter);
        r.caption = ResultListCaption(keywords->ItemTitle(0));
        return r;
    }
    const FullTextMatch text = FullText(base, pane, expr, filter, wait);
    if (text.givenUp) {
        r.outcome = KeywordOutcome::GivenUp;
        return r;
    }
    if (text.list) {
        r.outcome = KeywordOutcome::Found;
        r.list = text.list;
        r.hits = text.hits;
        r.chooseKeyword = keywords != nullptr;
        return r;
    }
    if (oneKeyword) {
        // The full text found nothing: no hits go with this list, and an earlier search's
        // must not light up its documents.
        r.outcome = KeywordOutcome::Found;
        r.list = keywords->Results(0);
        r.caption = ResultListCaption(keywords->ItemTitle(0));
        return r;
    }
    if (keywords) {
        // Several keywords, none in the full text: they are offered for a choice over an
        // emptied list rather than leaving an older search's list standing.
        r.outcome = KeywordOutcome::Found;
        r.chooseKeyword = true;
        return r;
    }
    r.outcome =
        lookup.outcome == KeywordOutcome::Found ? KeywordOutcome::NothingFound : lookup.outcome;
    return r;
}

KeywordSearchResult KeywordSearchService::Run(outside::ContentBase& base, outside::HitPane* pane,
                                              const QString& expr, const QString& filter,
                                              const outside::SearchWait& wait) {
    return Documents(base, Lookup(base, expr), pane, expr, filter, wait);
}
