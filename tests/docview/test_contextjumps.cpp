// Context jumps on the real main window over a small base made here: inside the shown
// article only the viewer (and the summary window) move, an author's notice opens beside
// the article, another document opens at its part, and a missing one reaches the caller.
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/globals.h"
#include "docview/frmsecond.h"
#include "host/error.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/basewriter.h"
#include "outside/library/htmltext.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "support/testing.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <climits>
#include <gtest/gtest.h>

namespace {

namespace doctype = domain::doctype;

using DocPtr = std::shared_ptr<outside::Document>;

// Each row pairs a context with the document number expected from it. 5 * 4096 + 0x103 is 20739,
// and shifting it right by 12 leaves 5. INT_MAX is 0x7FFFFFFF, and bits 12 to 30 of it give
// 0x7FFFF, that is 524287. -1 has every bit set, so it gives the same 524287.
TEST(DocIDFromCtx, KeepsBitsTwelveToThirty) {
    const struct {
        qint32 context;
        qint32 id;
    } cases[] = {
        {5 * 4096 + 0x103, 5},
        {0, 0},
        {0xFFF, 0},
        {-1, 524287},                    // the sign bit is dropped, not the number negated
        {INT_MIN + 5 * 4096 + 0x103, 5}, // only the sign bit set above the document
        {INT_MAX, 524287},
    };
    // The context is printed in hex on failure, so the document and part fields of a failing row
    // can be read straight from the message.
    for (const auto& c : cases)
        EXPECT_EQ(frmMain::DocIDFromCtx(c.context), c.id) << Qt::hex << c.context;
}

// The base is written into a temporary folder and holds two articles, Article and Other. Each has
// 240 paragraphs and four anchored parts. Article also has a four-line summary, and there is an
// author notice. SetUp then opens the base, shows the window, adopts both secondary windows and
// shows Article.
class ContextJumps : public mainwindow_test::InitialisedMainWindow {
protected:
    // A context for one of these documents is its number times 4096 plus a part, as Article * 4096
    // + 0x103 gives 0x5103.
    enum : qint32 { Article = 5, Other = 6, Author = 7 };

    // Every paragraph names the document and its zero-padded three-digit number, so each
    // paragraph's start can be found by searching for that pair. Paragraph 7 of document 5 reads
    // "Texte 5, paragraphe 007".
    static QString body(qint32 id) {
        QString html;
        for (int i = 0; i < 240; ++i)
            html += QStringLiteral("<p>Texte %1, paragraphe %2 : la lave descend lentement "
                                   "vers la mer sous un ciel de cendres.</p>")
                        .arg(id)
                        .arg(i, 3, 10, QLatin1Char('0'));
        return html;
    }
    // The offset is taken from the plain text of the same HTML the base receives, so the offsets
    // passed to addAnchor match the text the viewer holds. Paragraph 50 of document 5 is found by
    // searching "Texte 5, paragraphe 050".
    static int offsetOf(qint32 id, int paragraph) {
        const QString plain = outside::plainTextOfHtml(body(id));
        // At the paragraph's start, as the viewer reports the address of the line at its top.
        const int at = plain.indexOf(QStringLiteral("Texte %1, paragraphe %2")
                                         .arg(id)
                                         .arg(paragraph, 3, 10, QLatin1Char('0')));
        // A negative offset means the label was not found and the anchor written would be wrong.
        // EXPECT reports this without stopping SetUp.
        EXPECT_GE(at, 0);
        return at;
    }

    // The writer sits in its own block, so it is destroyed after finish() and before open() reads
    // the folder.
    void SetUp() override {
        {
            outside::BaseWriter w(root.filePath(QStringLiteral("tlm/talmora.db")));
            mainwindow_test::addHomeAndWorldMap(w);
            // Both articles get the same layout: a text topic, one media entry, and parts 0 to 3
            // anchored at paragraphs 0, 50, 100 and 150.
            for (qint32 id : {qint32(Article), qint32(Other)}) {
                w.addDocument(outside::DocumentRecord::of(id, doctype::kArticle,
                                                          QStringLiteral("A%1").arg(id)));
                w.addTopic(id, outside::TopicKind::Text, QString(), body(id));
                w.addMedia({id, 1, 1, 0, {}, {}, {}});
                for (int part = 0; part < 4; ++part)
                    w.addAnchor(id, part, offsetOf(id, 50 * part));
            }
            // The article's summary: one line per section, parts 0x100 + i.
            w.addMedia({Article, 2, 1, 0, {}, {}, {}});
            QString summary;
            for (int i = 0; i < 4; ++i)
                summary += QStringLiteral("<p>Section %1</p>").arg(i);
            w.addTopic(Article, outside::TopicKind::Summary, QString(), summary);
            // The summary anchors are computed from the summary's own plain text, so part 0x100 +
            // i lands on the line "Section i".
            const QString plain = outside::plainTextOfHtml(summary);
            for (int i = 0; i < 4; ++i)
                w.addAnchor(Article, 0x100 + i, plain.indexOf(QStringLiteral("Section %1").arg(i)));

            // The name is stored in two pieces. The notice's expected title, "Bastien Rioux", puts
            // part1 before part0.
            auto author =
                outside::DocumentRecord::of(Author, doctype::kAuthor, QStringLiteral("Rioux"));
            author.part0 = QStringLiteral("Rioux");
            author.part1 = QStringLiteral("Bastien");
            w.addDocument(author);
            w.addTopic(Author, outside::TopicKind::Text, QString(),
                       QStringLiteral("<p>Bastien Rioux enseigne les sciences de la Terre.</p>"));
            w.finish();
        }
        open(root.filePath(QStringLiteral("tlm")));
        showWindow();
        // As the start routine gives them.
        main->m_secondWnd = main->adoptSecondWindow(new frmSecond(main));
        main->m_somWnd = main->adoptSecondWindow(new frmSecond(main));
        // Every test starts with Article in the main window, and show() asserts that the window
        // reports it.
        show(Article);
    }

    DocPtr doc(qint32 id) const { return g_ContentBase->GetDocument(id); }
    // The ASSERT ends the calling test when the window does not report the document afterwards.
    void show(qint32 id) {
        main->showDocument(doc(id));
        ASSERT_EQ(main->DocumentID(), id);
    }
    // The context string the article viewer shows last.
    QString viewerContext() const {
        const QString info = main->mvArticle->Info();
        const int at = info.indexOf(QStringLiteral("Rubrique : "));
        // "Rubrique : " is 11 characters long, and the 10 characters after it hold the context, as
        // in "0x00005103". An empty string means the label is absent.
        return at < 0 ? QString() : info.mid(at + 11, 10);
    }
    // The summary window opens on Article at part 0x100, its first section, and is made visible
    // before it is returned.
    frmSecond* openSummary() {
        main->m_somWnd->DisplayDocument(doc(Article), 0x100);
        main->m_somWnd->show();
        return main->m_somWnd;
    }

    QTemporaryDir root;
};

TEST_F(ContextJumps, InsideTheShownDocumentOnlyTheViewerMoves) {
    // The history position is taken before the jump, so the test can show that a move inside the
    // shown document adds no history entry.
    const qint32 position = g_History->Position();
    main->Doc_GoContext(Article * 4096 + 0x103, true);
    EXPECT_EQ(viewerContext(), QStringLiteral("0x00005103"));
    EXPECT_EQ(main->DocumentID(), Article);
    EXPECT_EQ(g_History->Position(), position);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ContextJumps, TheSummaryFollowsUnlessNoScroll) {
    frmSecond* som = openSummary();
    // With false, a jump to part 3 is expected to take the summary along: its index becomes 3 and
    // its window shows part 0x103.
    main->Doc_GoContext(Article * 4096 + 0x003, false);
    EXPECT_EQ(viewerContext(), QStringLiteral("0x00005003"));
    EXPECT_EQ(main->state().m_SomIndex, 3);
    EXPECT_EQ(som->ShownContext(), 0x103);

    // From the media strip: the viewer moves, the summary stays where it was.
    main->Doc_GoContext(Article * 4096 + 0x001, true);
    EXPECT_EQ(viewerContext(), QStringLiteral("0x00005001"));
    EXPECT_EQ(main->state().m_SomIndex, 3);
    EXPECT_EQ(som->ShownContext(), 0x103);
}

TEST_F(ContextJumps, APlaceTheViewerCannotShowIsIgnored) {
    // Part 2 is set first as a known place to compare with after the jump that fails.
    main->Doc_GoContext(Article * 4096 + 0x002, false);
    // No notes in this article: the viewer raises, the jump does not happen, nobody is told.
    EXPECT_NO_THROW(main->Doc_GoContext(Article * 4096 + 0x400, false));
    EXPECT_EQ(viewerContext(), QStringLiteral("0x00005002"));
    EXPECT_EQ(main->DocumentID(), Article);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ContextJumps, AnAuthorOpensBesideTheArticleWhichStaysAsItWas) {
    // Part 2 is set first, so the checks after the click can show that the notice left the viewer
    // there.
    main->Doc_GoContext(Article * 4096 + 0x002, true);
    const QString title = main->lblTitle->Caption();
    const qint32 position = g_History->Position();
    const bool forward = g_History->CanGoForward();
    const QRect viewer = main->mvArticle->geometry();

    // The article viewer's own hotspot event, as a click on the author's name gives it.
    bool handled = false;
    emit main->mvArticle->HotspotClick(1, QStringLiteral("0x00007000"), Author * 4096, handled);
    // handled set to true means the main window took the click itself.
    EXPECT_TRUE(handled);

    frmSecond* second = main->m_secondWnd;
    ASSERT_TRUE(second->isVisible());
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Auteur"));
    EXPECT_EQ(second->Title(), QStringLiteral("Bastien Rioux"));
    // The notice is shown from its beginning, context 0.
    EXPECT_EQ(second->ShownContext(), 0);

    // Each check compares with a value taken before the click: document, title, viewer place,
    // history position and forward state, and viewer geometry.
    EXPECT_EQ(main->DocumentID(), Article);
    EXPECT_EQ(main->lblTitle->Caption(), title);
    EXPECT_EQ(viewerContext(), QStringLiteral("0x00005002"));
    EXPECT_EQ(g_History->Position(), position);
    EXPECT_EQ(g_History->CanGoForward(), forward);
    EXPECT_EQ(main->mvArticle->geometry(), viewer);
}

TEST_F(ContextJumps, AnotherDocumentOpensAtItsPart) {
    // Part 2 of document 6: the main window changes document, and the new document's own context
    // becomes that part.
    main->Doc_GoContext(Other * 4096 + 0x002, false);
    ASSERT_EQ(main->DocumentID(), Other);
    EXPECT_EQ(main->Document()->Context(), 0x002);
    EXPECT_EQ(viewerContext(), QStringLiteral("0x00006002"));
    // A jump to another document is expected to leave the side window closed.
    EXPECT_FALSE(main->m_secondWnd->isVisible());
}

TEST_F(ContextJumps, ADocumentTheBaseLacksReachesTheCaller) {
    // Document 99 was never written. The lookup error leaves Doc_GoContext as host::Error, and the
    // shown article stays.
    EXPECT_THROW(main->Doc_GoContext(99 * 4096, false), host::Error);
    EXPECT_EQ(main->DocumentID(), Article);
}

TEST_F(ContextJumps, AHotspotOfTheSummaryWindowMovesTheMainArticle) {
    frmSecond* som = openSummary();
    bool handled = false;
    // The click comes from the summary window's own viewer with part 1 of Article. The main
    // article moves there and the summary index follows to 1.
    emit som->mvText->HotspotClick(1, QStringLiteral("0x00005001"), Article * 4096 + 0x001,
                                   handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(main->DocumentID(), Article);
    EXPECT_EQ(viewerContext(), QStringLiteral("0x00005001"));
    EXPECT_EQ(main->state().m_SomIndex, 1);
    EXPECT_TRUE(messages.isEmpty());
}

// The sample's "Violon": its author's name leads to the notice, beside the article.
class SampleContextJumps : public mainwindow_test::WithSampleMainWindow {
protected:
    // A fatal failure in the base SetUp returns early, so nothing runs on a window that was not
    // set up.
    void SetUp() override {
        WithSampleMainWindow::SetUp();
        if (HasFatalFailure())
            return;
        mainwindow_test::addSecondaryWindows(main);
        main->showDocument(main->GetDoc(2009));
        ASSERT_EQ(main->DocumentID(), 2009);
    }
    // The article viewer's scrolling pane holds the text document whose character formats carry
    // the links.
    outside::MvPane* pane() const { return main->mvArticle->ScrollingPane(); }
    // Every anchor href in the pane is collected, block by block and fragment by fragment.
    // Fragments without a link are skipped.
    QStringList hrefs() const {
        QStringList out;
        for (QTextBlock b = pane()->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (const QString h = it.fragment().charFormat().anchorHref(); !h.isEmpty())
                    out << h;
        return out;
    }
};

TEST_F(SampleContextJumps, TheAuthorsNameOpensTheNoticeBesideTheArticle) {
    // The commands this article offers the reader, each closed so none ends on a bare word.
    const QStringList links = hrefs();
    for (const char* cmd : {"qz:cmd?web2&", "qz:cmd?chrono&", "qz:cmd?help&"})
        EXPECT_TRUE(links.contains(QLatin1String(cmd))) << cmd;

    // The cursor goes one character into the name, so the click point lies inside the link.
    // ensureCursorVisible scrolls it into the viewport before cursorRect gives that point.
    const QTextCursor found = pane()->document()->find(QStringLiteral("Bastien Rioux"));
    ASSERT_FALSE(found.isNull());
    QTextCursor c(pane()->document());
    c.setPosition(found.selectionStart() + 1);
    pane()->setTextCursor(c);
    pane()->ensureCursorVisible();
    QTest::mouseClick(pane()->viewport(), Qt::LeftButton, {}, pane()->cursorRect(c).center());

    // The notice opens in the side window, while the main window keeps document 2009 and its
    // title.
    ASSERT_TRUE(main->m_secondWnd->isVisible());
    EXPECT_EQ(main->m_secondWnd->Title(), QStringLiteral("Bastien Rioux"));
    EXPECT_EQ(main->DocumentID(), 2009);
    EXPECT_EQ(main->lblTitle->Caption(), QStringLiteral("Violon"));
}

} // namespace
