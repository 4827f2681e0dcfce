// The keyword search as a service of the base, with no window: what each kind of typed
// expression ends in, and that only the base's own failures are thrown.
#include "outside/library/smallbase.h"

#include "core/dataerror.h"
#include "outside/library/contentbase.h"
#include "outside/library/documentlist.h"
#include "outside/library/errors.h"
#include "search/keywordsearch.h"

#include <gtest/gtest.h>

namespace {

using smallbase::QuietPane;

class KeywordService : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        smallbase::build(dir.path());
        base = std::make_unique<outside::ContentBase>(dir.path());
    }
    KeywordSearchResult run(const QString& expr) {
        return search.Run(*base, &pane, expr, KeywordSearchService::AllGroups());
    }

    QTemporaryDir dir;
    std::unique_ptr<outside::ContentBase> base;
    QuietPane pane;
    KeywordSearchService search;
};

QStringList idsOf(const std::shared_ptr<outside::DocumentList>& list) {
    QStringList ids;
    for (qint32 i = 0; list && i < list->Count(); ++i)
        ids << QString::number(list->ItemID(i));
    ids.sort();
    return ids;
}

} // namespace

TEST_F(KeywordService, EachExpressionEndsInItsOutcome) {
    using enum KeywordOutcome;
    const struct {
        const char* typed;
        KeywordOutcome outcome;
        qint32 keywords;     // -1: no keyword set
        const char* caption; // handed with the list; "" its own
        const char* listCaption;
        QStringList ids; // of the list; empty: none
        bool hits;
        bool choose;
    } rows[] = {
        // One exact keyword, or one variant: its documents at once, with the typed word's hits.
        {"volcan", Found, 1, "volcan", "", {"10", "11", "12"}, true, false},
        {"volcans", Found, 1, "volcan", "", {"10", "11", "12"}, true, false},
        // No keyword, the full text finds: its list, its own caption, no choice.
        {"montagne", Found, -1, "", "montagne", {"10"}, true, false},
        // One partial keyword found in no text: its documents, without hits.
        {"mondiale", Found, 1, "Guerre mondiale", "", {}, false, false},
        // Several keywords found in no text: offered over an emptied list.
        {"guerre", Found, 2, "", "", {}, false, true},
        {"xyzzy", NoKeyword, -1, "", "", {}, false, false},
        {"le la", UnusableExpression, -1, "", "", {}, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        const KeywordSearchResult found = run(QString::fromUtf8(r.typed));
        EXPECT_EQ(found.outcome, r.outcome);
        EXPECT_EQ(found.keywords ? found.keywords->Count() : -1, r.keywords);
        EXPECT_EQ(found.caption,
                  *r.caption ? ResultListCaption(QString::fromUtf8(r.caption)) : QString());
        if (*r.listCaption) {
            ASSERT_NE(found.list, nullptr);
            EXPECT_EQ(found.list->Caption(), ResultListCaption(QString::fromUtf8(r.listCaption)));
        }
        EXPECT_EQ(idsOf(found.list), r.ids);
        EXPECT_EQ(found.hits != nullptr, r.hits);
        EXPECT_EQ(found.chooseKeyword, r.choose);
    }
}

// The keyword index answered nothing and raised nothing: the full text decides alone.
TEST_F(KeywordService, NothingInTheTextsWithoutAKeywordIs603) {
    const KeywordSearchResult found = search.Documents(
        *base, KeywordLookup{}, &pane, QStringLiteral("xyzzy"), KeywordSearchService::AllGroups());
    EXPECT_EQ(found.outcome, KeywordOutcome::NothingFound);
    EXPECT_EQ(found.list, nullptr);
}

// What the window must locate again or report is no outcome: it is thrown as it came.
TEST_F(KeywordService, APaneWithoutATitleIsThrownNotReturned) {
    struct NoTitle : QuietPane {
        bool hasTitle() const override { return false; }
    } noTitle;
    try {
        search.Run(*base, &noTitle, QStringLiteral("montagne"), KeywordSearchService::AllGroups());
        ADD_FAILURE() << "nothing thrown";
    } catch (const host::Error& e) {
        EXPECT_EQ(HResultCode(e.number()), outside::code::NoTitleInPane);
    }
}
