// The secondary document window on the real main window over a small base made here: the
// word-count line, the window per document type, the viewer's hotspots and right-button
// menu, closing, placement, the first display and rolling up.
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/globals.h"
#include "docview/frmsecond.h"
#include "docview/sidewindows.h"
#include "host/form.h"
#include "host/services.h"
#include "host/units.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "panels/neighbours.h"
#include "support/testing.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

namespace doctype = domain::doctype;

using DocPtr = std::shared_ptr<outside::Document>;

// WordCountText returns the count line ending in "\r\n" followed by the page line, and the cases
// sit on each side of a band edge: 0 to 749 words give one page, 750 to 1250 give two, 1251 gives
// three, 1750 to 2250 give "environ 4" and 2251 gives "environ 5", so 2000 words read as about 4
// pages.
TEST(FrmSecondWordCount, PagesAreHalfPagesToEven) {
    struct Case {
        qint32 words;
        const char* second;
    };
    const Case cases[] = {
        {0, "Soit une page standard"},           {499, "Soit une page standard"},
        {500, "Soit une page standard"},         {749, "Soit une page standard"},
        {750, "Soit deux pages standard"},       {1250, "Soit deux pages standard"},
        {1251, "Soit trois pages standard"},     {1750, "Soit environ 4 pages standard"},
        {2000, "Soit environ 4 pages standard"}, {2250, "Soit environ 4 pages standard"},
        {2251, "Soit environ 5 pages standard"},
    };
    for (const Case& c : cases) {
        // The word count labels any failing case, so the edge that moved can be read straight from
        // the output.
        SCOPED_TRACE(c.words);
        EXPECT_EQ(frmSecond::WordCountText(c.words),
                  QStringLiteral("Cet article comporte %1 mots\r\n").arg(c.words) +
                      QString::fromUtf8(c.second));
    }
}

// Each test gets a fresh base in a temporary directory, opened in an initialised and shown main
// window; every side window a test makes is listed so TearDown can dispose of it before the main
// window goes.
class FrmSecondTest : public mainwindow_test::InitialisedMainWindow {
protected:
    // These are the document ids written to the base; the hotspot tests also build addresses from
    // them as id * 4096 plus an offset.
    enum : qint32 {
        Article = 100, // type 17, 2000 words
        Photo = 101,   // type 20
        Dossier = 102, // type 23
        Sources = 110, // type 24
        Author = 120,  // type 25
        Legend = 130,  // type 2, with a credit line
        Legend2 = 131, // another legend
    };

    // The inner braces end the writer's lifetime, after finish, before open reads the same
    // directory.
    void SetUp() override {
        {
            outside::BaseWriter w(root.filePath(QStringLiteral("talmora.db")));
            mainwindow_test::addHomeAndWorldMap(w);
            // The forty repeats give each article a long body rather than a single sentence.
            const QString filler = QStringLiteral("<p>Des roches et des cendres.</p>").repeated(40);
            // Each plain document is a record, one text topic holding the body and one media row;
            // the lambda reads the id before the record is handed to addDocument.
            auto text = [&](outside::DocumentRecord r, const QString& body) {
                const qint32 id = r.id;
                w.addDocument(r);
                w.addTopic(id, outside::TopicKind::Text, QString(), body);
                w.addMedia({id, 1, 1, 0, {}, {}, {}});
            };
            // Articles also carry a word count of 2000 and a summary topic, which the summary
            // window's word-count line and page estimate are checked against.
            auto article = [&](qint32 id, int type, const QString& title) {
                auto r = outside::DocumentRecord::of(id, type, title);
                r.wordCount = 2000;
                text(r, QStringLiteral("<p>Texte de ") + title + QStringLiteral(".</p>") + filler);
                w.addTopic(id, outside::TopicKind::Summary, QString(),
                           QStringLiteral("<p>Sommaire de ") + title + QStringLiteral("</p>"));
            };
            article(Article, 17, QStringLiteral("Volcan"));
            article(Photo, 20, QStringLiteral("Photosynthèse"));
            article(Dossier, 23, QStringLiteral("Dossier : histoire"));
            // Sources gets no summary topic, only its text; "volcan" in its body is what the hit
            // test searches for.
            text(outside::DocumentRecord::of(Sources, doctype::kSources,
                                             QStringLiteral("Sources : Volcan")),
                 QStringLiteral("<p>Ouvrages consultés sur le volcan et sa lave.</p>"));
            // The two name parts are expected back as "Bastien Rioux", so the window's title puts
            // part1 before part0.
            auto author =
                outside::DocumentRecord::of(Author, doctype::kAuthor, QStringLiteral("Rioux"));
            author.part0 = QStringLiteral("Rioux");
            author.part1 = QStringLiteral("Bastien");
            text(author, QStringLiteral("<p>Géologue.</p>"));
            // Links from the author to two articles give the author document neighbours in the
            // base.
            w.addLink(Author, Article);
            w.addLink(Author, Photo);
            // The credit holds markup on purpose: the legend window must show it as literal
            // characters, not bold text.
            auto legend = outside::DocumentRecord::of(Legend, 2, QStringLiteral("Nature morte"));
            legend.credit = QStringLiteral("© <b>Musée</b>");
            // The quoted words and "fruits" in this body are the selections the right-click test
            // makes.
            text(legend, QStringLiteral("<p>Une « nature morte » aux fruits.</p>"));
            text(outside::DocumentRecord::of(Legend2, 2, QStringLiteral("Coulée de lave")),
                 QStringLiteral("<p>La lave descend.</p>"));
            w.finish();
        }
        open(root.path());
        showWindow();
    }
    // The outlets are cleared first because several tests set lambdas that capture their own
    // locals by reference; those must not be called after the test body ends.
    void TearDown() override {
        neighbours::outlets() = {};
        // A QPointer that went null already belongs to a destroyed window and is skipped; a loaded
        // window is unloaded through the code path, and an unloaded one is deleted directly.
        for (const QPointer<frmSecond>& w : windows) {
            // A window never loaded has nothing to unload: it goes here.
            if (w && !w->isLoaded())
                delete w.data();
            else if (w)
                w->unload(host::UnloadMode::Code);
        }
        // The main window goes down only after every side window has been dealt with.
        InitialisedMainWindow::TearDown();
    }

    // A window as the start routine makes them: created, not loaded.
    frmSecond* newWindow() {
        // The window is handed to the main window first and then tracked, so TearDown finds it
        // even when the test fails early.
        auto* w = main->adoptSecondWindow(new frmSecond);
        windows << w;
        return w;
    }
    DocPtr doc(qint32 id) { return g_ContentBase->GetDocument(id); }

    // QTemporaryDir removes the directory and the base inside it when the fixture is destroyed.
    QTemporaryDir root;
    QList<QPointer<frmSecond>> windows;
};

// With a null document nothing is set up: the type stays 0, the window stays hidden and holds no
// document.
TEST_F(FrmSecondTest, NoDocumentChangesNothing) {
    frmSecond* w = newWindow();
    w->DisplayDocument(nullptr, 0);
    EXPECT_EQ(w->WindowType(), 0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->Doc());
}

// Before the first display the viewer has no title path; the first display must open one without
// leaving any message behind.
TEST_F(FrmSecondTest, FirstDisplayOpensTheTitleWithoutAMessage) {
    frmSecond* w = newWindow();
    ASSERT_TRUE(w->mvText->TitlePath().isEmpty());
    w->DisplayDocument(doc(Sources), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w->mvText->TitlePath().isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->mvText->ScrollingPane()->toPlainText().contains(QStringLiteral("Ouvrages")));
    EXPECT_EQ(w->Doc()->ID(), Sources);
}

// Every case runs at two scales and two font sizes, so seven cases make 28 windows, each unloaded
// at the end of its pass. The least sizes track twips rather than pixels: 213 pixels at 15 twips
// is 3195 twips, and 267 at 12 is 3204. All three article types become a summary; a photo or
// dossier shows context 256 whatever context it was given.
TEST_F(FrmSecondTest, EachDocumentTypeGivesItsWindow) {
    struct Case {
        qint32 id;
        qint32 context;
        qint32 type;
        const char* caption;
        const char* title;
        qint32 shownContext;
        int zoom, zoomLarge;
        bool autosize;
        QSize min15, min12; // least size in pixels at 15 and 12 twips a pixel
        int widthFactor;    // the new type's width, in least widths (0: the summary rectangle)
    };
    const Case cases[] = {
        {Article, 0, 1, "Sommaire", "", 0, 72, 72, false, {213, 298}, {267, 373}, 0},
        {Article, 256, 1, "Sommaire", "", 256, 72, 72, false, {213, 298}, {267, 373}, 0},
        {Photo, 0, 1, "Sommaire", "", 256, 72, 72, false, {213, 298}, {267, 373}, 0},
        {Dossier, 5, 1, "Sommaire", "", 256, 72, 72, false, {213, 298}, {267, 373}, 0},
        {Sources, 0, 2, "Sources", "Sources : Volcan", 0, 72, 72, false, {213, 298}, {267, 373}, 2},
        {Author, 0, 4, "Auteur", "Bastien Rioux", 0, 72, 72, false, {255, 315}, {319, 394}, 1},
        {Legend, 0, 5, "Légende", "Nature morte", 0, 80, 95, true, {180, 304}, {225, 380}, 2},
    };
    for (const Case& c : cases) {
        for (int tpp : {15, 12}) {
            for (bool large : {false, true}) {
                SCOPED_TRACE(testing::Message() << "doc " << c.id << " context " << c.context
                                                << " at " << tpp << (large ? " large" : ""));
                // The override lasts until the end of this iteration, so the window made below is
                // laid out at that scale only.
                host::TwipsPerPixelOverride scale(tpp, tpp);
                main->setFontLarge(large);
                frmSecond* w = newWindow();
                w->DisplayDocument(doc(c.id), c.context);
                EXPECT_EQ(w->WindowType(), c.type);
                EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
                EXPECT_EQ(w->Title(), QString::fromUtf8(c.title));
                // The title label is checked only when the case expects a title; summaries have
                // none.
                if (*c.title != '\0') {
                    EXPECT_TRUE(w->lblTitle->isVisibleTo(w));
                }
                EXPECT_EQ(w->ShownContext(), c.shownContext);
                EXPECT_EQ(w->mvText->Zoom(), large ? c.zoomLarge : c.zoom);
                EXPECT_EQ(w->titleBar.Autosize(), c.autosize);
                const QSize least = tpp == 15 ? c.min15 : c.min12;
                EXPECT_EQ(QSize(w->titleBar.SizeX(), w->titleBar.SizeY()), least);
                EXPECT_EQ(w->titleBar.SizeXMin(), least.width());
                // A width factor of 2 at 15 twips gives Sources 426 by 298 and the legend 360 by
                // 304; summaries take the summary rectangle instead, checked in its own test.
                if (c.widthFactor > 0) {
                    EXPECT_EQ(w->size(), QSize(c.widthFactor * least.width(), least.height()));
                }
                EXPECT_EQ(w->lblArtInfos->isVisibleTo(w), c.type == frmSecond::kSummary);
                EXPECT_EQ(w->lblCopyright->isVisibleTo(w), c.type == frmSecond::kLegend);
                // A legend's selection on its dark back, the other texts' beige.
                EXPECT_EQ(w->mvText->ScrollingPane()->palette().color(QPalette::Highlight),
                          c.type == frmSecond::kLegend ? QColor(58, 105, 149)
                                                       : QColor(174, 163, 145));
                EXPECT_TRUE(w->isVisible());
                EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
                // Each pass unloads its window so the next one starts from a new, never-displayed
                // window.
                w->unload(host::UnloadMode::Code);
            }
        }
    }
    // The large font is set back on the main window before teardown.
    main->setFontLarge(false);
}

// The label shows the two lines joined by a single "\n", unlike the "\r\n" WordCountText returns.
TEST_F(FrmSecondTest, SummaryShowsTheWordCountAndALegendItsCreditAsText) {
    frmSecond* w = newWindow();
    w->DisplayDocument(doc(Article), 0);
    EXPECT_EQ(w->lblArtInfos->text(),
              QStringLiteral("Cet article comporte 2000 mots\nSoit environ 4 pages standard"));
    // Below the word-count line, the text takes the rest of the window.
    EXPECT_EQ(w->mvText->geometry().bottom() + 1 + 10, w->lblArtInfos->geometry().top());

    // The same window switches from summary to legend, so the summary's label must be hidden
    // again.
    w->DisplayDocument(doc(Legend), 0);
    EXPECT_EQ(w->lblCopyright->textFormat(), Qt::PlainText);
    EXPECT_EQ(w->lblCopyright->text(), QStringLiteral("© <b>Musée</b>"));
    EXPECT_FALSE(w->lblArtInfos->isVisibleTo(w));
    // The title band: the text starts below it when there is a title.
    EXPECT_EQ(w->mvText->y() - w->contentsRect().top(), 1 + 37);
}

// An author's viewer is sized to the text engine's Option20 height in twips turned into pixels,
// and is 2 pixels narrower than the contents.
TEST_F(FrmSecondTest, AnAuthorsTextIsAsHighAsItNeeds) {
    frmSecond* w = newWindow();
    w->DisplayDocument(doc(Author), 0);
    ASSERT_EQ(w->WindowType(), frmSecond::kAuthor);
    EXPECT_EQ(w->mvText->height(), host::twipsToPixelsY(w->mvText->Option20()));
    EXPECT_GT(w->mvText->height(), 0);
    EXPECT_EQ(w->mvText->width(), w->contentsRect().width() - 2);
}

// Reading pixels needs the window exposed and painted first; the 37-pixel row matches the title
// band measured in the summary test.
TEST_F(FrmSecondTest, TheOutlineAndTheTitleRuleArePainted) {
    frmSecond* w = newWindow();
    w->DisplayDocument(doc(Legend), 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QPoint o = w->contentsRect().topLeft();
    const QColor outline(0x84, 0x94, 0xC2);
    EXPECT_EQ(testing_support::pixel(w, o.x(), o.y() + 60), outline);
    EXPECT_EQ(testing_support::pixel(w, o.x() + 100, o.y() + 37), outline);
    EXPECT_EQ(testing_support::pixel(w, o.x() + w->contentsRect().width() - 1, o.y() + 60),
              outline);
    // The legend's rule along the viewer's bottom edge.
    EXPECT_EQ(testing_support::pixel(w, o.x() + 100, w->mvText->y() + w->mvText->height()),
              outline);
}

// The hit list is built over the Sources list (bit kSources of the mask) for "volcan" and parked
// at position -1 before redisplay.
TEST_F(FrmSecondTest, HitsAreShownFromTheFirstOne) {
    frmSecond* w = newWindow();
    w->DisplayDocument(doc(Sources), 0);
    const auto hil = g_ContentBase->SortedList(qint64(1) << doctype::kSources)
                         ->Hits(w->mvText->ScrollingPane(), QStringLiteral("volcan"));
    ASSERT_TRUE(hil);
    hil->SetPosition(-1);
    w->setHilites(hil);
    const QSize size = w->mvText->size();
    // Redisplaying the same document with hits set must show them, move to the first hit and leave
    // the viewer's size alone.
    w->DisplayDocument(doc(Sources), 0);
    EXPECT_TRUE(hil->Visible());
    EXPECT_GT(hil->Count(), 0);
    EXPECT_EQ(hil->Position(), 0);
    EXPECT_FALSE(w->mvText->ScrollingPane()->hits().isEmpty());
    EXPECT_EQ(w->mvText->size(), size);
}

// Both outlets are replaced by recorders; the command outlet accepts only commands starting with
// "qz:", so the window's handled flag can be seen to follow the outlet's answer.
TEST_F(FrmSecondTest, HotspotsGoToTheMainWindowOrStayWithTheViewer) {
    QStringList commands;
    std::vector<qint32> jumps;
    neighbours::outlets().commandHotspot = [&](const QString& cmd, const neighbours::ListPtr&) {
        commands << cmd;
        return cmd.startsWith(QStringLiteral("qz:"));
    };
    neighbours::outlets().goContext = [&](qint32 context, bool noScroll) {
        EXPECT_FALSE(noScroll);
        jumps.push_back(context);
    };
    frmSecond* w = newWindow();
    w->DisplayDocument(doc(Article), 0);
    // Builds a "qz:" command padded with x to the given length, to check long commands are never
    // cut.
    const auto command = [](int length) {
        return QStringLiteral("qz:").leftJustified(length, 'x');
    };
    struct Case {
        int kind;
        QString text;
        qint32 address;
        bool handled;
        QString command; // "" none
        qint32 jump;     // -1 none
    };
    // Kind 1 carries an address of id * 4096 plus an offset: offset 0 on the article and 0x200 on
    // the photo jump to that address and count as handled, while 0x105 and 0x400 on the article
    // neither jump nor count. Kind 0 is a command string.
    const Case cases[] = {
        {1, {}, Article * 4096 + 0x000, true, {}, Article * 4096},
        {1, {}, Article * 4096 + 0x105, false, {}, -1},
        {1, {}, Photo * 4096 + 0x200, true, {}, Photo * 4096 + 0x200},
        {1, {}, Article * 4096 + 0x400, false, {}, -1},
        // Handed over whole, whatever its length.
        {0, command(64), 0, true, command(64), -1},
        {0, command(100), 0, true, command(100), -1},
        {0, command(1000), 0, true, command(1000), -1},
        {0, QStringLiteral("autre chose"), 0, false, QStringLiteral("autre chose"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " address " << Qt::hex << c.address);
        commands.clear();
        jumps.clear();
        // The flag starts at the opposite of the expected answer so that an unchanged flag fails
        // the check.
        bool handled = !c.handled;
        // The signal is emitted as if the viewer had been clicked; the handled flag comes back
        // through the reference argument.
        emit w->mvText->HotspotClick(c.kind, c.text, c.address, handled);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(commands, c.command.isEmpty() ? QStringList() : QStringList{c.command});
        EXPECT_EQ(jumps, c.jump < 0 ? std::vector<qint32>() : std::vector<qint32>{c.jump});
    }
    EXPECT_TRUE(messages.isEmpty());
}

// A go-to that throws still counts as handled, and the error reaches the reader exactly once in
// the fixture's messages.
TEST_F(FrmSecondTest, AFailingHotspotIsReportedOnce) {
    neighbours::outlets().goContext = [](qint32, bool) {
        throw host::Error(5, QStringLiteral("Appel de procédure incorrect"));
    };
    frmSecond* w = newWindow();
    w->DisplayDocument(doc(Sources), 0);
    bool handled = false;
    emit w->mvText->HotspotClick(1, QString(), Article * 4096, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(messages.size(), 1);
}

// Every way the reader closes the window gives the gallery's button back.
TEST_F(FrmSecondTest, ClosingHidesAndReenablesTheMediaButton) {
    // Ctrl+Shift+W is the only way among these that must leave the window shown and the gallery's
    // button disabled.
    enum class How { Esc, CtrlW, CtrlWCtrlLetGoFirst, CtrlShiftW, CloseButton, WindowSystem };
    struct Case {
        How how;
        bool hidden;
        bool mediasEnabled;
    };
    const Case cases[] = {
        {How::Esc, true, true},
        {How::CtrlW, true, true},
        {How::CtrlWCtrlLetGoFirst, true, true},
        {How::CtrlShiftW, false, false},
        {How::CloseButton, true, true},
        {How::WindowSystem, true, true},
    };
    // One window is reused: each case redisplays the legend and hideForm puts it back to hidden
    // for the next.
    frmSecond* w = newWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        w->DisplayDocument(doc(Legend), 0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // The button is disabled before each close so that re-enabling it can be seen.
        main->cmdMedias->setEnabled(false);
        QWidget* pane = w->mvText->ScrollingPane();
        switch (c.how) {
        case How::Esc:
            // Only the release counts: the press went elsewhere.
            QTest::keyRelease(pane, Qt::Key_Escape);
            break;
        case How::CtrlW:
            QTest::keyRelease(pane, Qt::Key_W, Qt::ControlModifier);
            break;
        case How::CtrlWCtrlLetGoFirst: {
            // The W went down here with Ctrl: Ctrl+W still, whichever key is let go first.
            const auto send = [pane](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers held) {
                QKeyEvent e(type, key, held);
                QCoreApplication::sendEvent(pane, &e);
            };
            // Ctrl goes down, W goes down with Ctrl held, Ctrl comes up, then W comes up with no
            // modifier left.
            send(QEvent::KeyPress, Qt::Key_Control, {});
            send(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
            send(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
            send(QEvent::KeyRelease, Qt::Key_W, {});
            break;
        }
        case How::CtrlShiftW:
            QTest::keyRelease(pane, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
            break;
        case How::CloseButton: {
            // Button 1 of the title bar is pressed and released at its centre, in the window's own
            // coordinates.
            const QPoint at = w->titleBar.buttonRect(1).center();
            QTest::mousePress(w->windowHandle(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, at);
            break;
        }
        case How::WindowSystem:
            // close() goes through the same close event the window system sends.
            w->close();
            break;
        }
        EXPECT_EQ(w->isHidden(), c.hidden);
        EXPECT_EQ(main->cmdMedias->isEnabled(), c.mediasEnabled);
        // Closing only hides: the window stays loaded to be shown again.
        EXPECT_TRUE(w->isLoaded());
        w->hideForm();
    }
    // The program's end unloads it.
    w->unload(host::UnloadMode::AppWindows);
    // Unloading at the program's end also drops the document.
    EXPECT_FALSE(w->isLoaded());
    EXPECT_FALSE(w->Doc());
}

// The main window is placed 20 pixels inside the available screen and capped at 900 by 700 so it
// fits wholly on it.
TEST_F(FrmSecondTest, AHiddenWindowOpensAtThePointerInsideTheMainWindow) {
    // A main window wholly on the screen: a side window never leaves the screen either.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    main->setGeometry(screen.x() + 20, screen.y() + 20, std::min(900, screen.width() - 40),
                      std::min(700, screen.height() - 40));
    const QRect m = main->frameGeometry();
    frmSecond* w = newWindow();
    struct Case {
        QPoint cursor;
        QPoint expected; // the window's position; the size is (SizeXLast + 15) x SizeYLast
    };
    // A first display and hide record the last size used below: the width is SizeXLast plus 15
    // pixels.
    w->DisplayDocument(doc(Sources), 0);
    w->hideForm();
    const int wide = w->titleBar.SizeXLast() + 15;
    const int high = w->titleBar.SizeYLast();
    // A pointer well inside places the corner on it; at the bottom right the window is pulled in
    // so its right and bottom edges meet the main window's; near the right edge only x is pulled
    // in and y stays at the pointer.
    const Case cases[] = {
        {m.topLeft() + QPoint(20, 30), m.topLeft() + QPoint(20, 30)},
        {m.bottomRight(), QPoint(m.x() + m.width() - wide, m.y() + m.height() - high)},
        {QPoint(m.x() + m.width() - 10, m.y() + 40), QPoint(m.x() + m.width() - wide, m.y() + 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor.x() << "," << c.cursor.y());
        QCursor::setPos(c.cursor);
        // Platforms that cannot move the pointer leave nothing to measure, so the test stops
        // there.
        if (QCursor::pos() != c.cursor)
            GTEST_SKIP() << "the platform does not move the pointer";
        w->DisplayDocument(doc(Sources), 0);
        // There, unless it would hide what the main window's page shows first.
        mainwindow_test::expectAtOrClearOfThePage(w, c.expected, QSize(wide, high), 8);
        w->hideForm();
    }
    // A main window smaller than the window: never a negative corner.
    main->setGeometry(0, 0, 120, 100);
    QCursor::setPos(QPoint(10, 10));
    w->DisplayDocument(doc(Sources), 0);
    EXPECT_GE(w->x(), 0);
    EXPECT_GE(w->y(), 0);
}

// The window is moved and enlarged by hand, then shown again with another legend: the same type
// keeps the reader's geometry and only changes the title.
TEST_F(FrmSecondTest, AVisibleWindowStaysWhereTheReaderLeftIt) {
    frmSecond* w = newWindow();
    w->DisplayDocument(doc(Legend), 0);
    w->move(234, 156);
    w->resize(w->width() + 40, w->height() + 30);
    const QRect before = w->geometry();
    QCursor::setPos(QPoint(500, 400));
    w->DisplayDocument(doc(Legend2), 0);
    EXPECT_EQ(w->geometry(), before);
    EXPECT_EQ(w->Title(), QStringLiteral("Coulée de lave"));
    // A new type gives the type's size, in place.
    w->DisplayDocument(doc(Sources), 0);
    EXPECT_EQ(w->pos(), before.topLeft());
    EXPECT_EQ(w->size(), QSize(2 * w->titleBar.SizeX(), w->titleBar.SizeY()));
}

TEST_F(FrmSecondTest, AHiddenSummaryGoesToTheSummaryRectangle) {
    main->setGeometry(50, 40, 1000, 760);
    frmSecond* w = newWindow();
    w->DisplayDocument(doc(Article), 0);
    // The side part gives the summary rectangle in twips; each value is turned to pixels on its
    // own axis before comparing.
    const auto [x, y, wd, h] = main->parts().side.GetSommaireRect();
    const QRect expected(host::twipsToPixelsX(x), host::twipsToPixelsY(y), host::twipsToPixelsX(wd),
                         host::twipsToPixelsY(h));
    EXPECT_EQ(w->geometry(), expected);
    // The rectangle is also kept as the last size, which the next display of a hidden window uses.
    EXPECT_EQ(w->titleBar.SizeXLast(), expected.width());
    EXPECT_EQ(w->titleBar.SizeYLast(), expected.height());
}

// The popup is seen through the fixture's messages, which record the menu's object name when it
// opens.
TEST_F(FrmSecondTest, RightClickOpensTheMainWindowsMenuOverTheText) {
    frmSecond* w = newWindow();
    w->DisplayDocument(doc(Legend), 0);
    struct Case {
        QString selection; // "" none
        int button;
        bool searchBefore;
        bool menu;
        bool define;
        QString tag;
    };
    // The quoted selection becomes a tag with spaces where the guillemets were and disables
    // Define; " fruits" and a lone space keep Define on; button 1 or a click without a selection
    // opens no menu and leaves the flags as set.
    const Case cases[] = {
        {QStringLiteral("« nature morte »"), 2, true, true, false,
         QStringLiteral(" nature morte ")},
        {QStringLiteral(" fruits"), 2, false, true, true, QStringLiteral(" fruits")},
        {QStringLiteral(" "), 2, true, true, true, QStringLiteral(" ")},
        {QStringLiteral("fruits"), 1, true, false, true, {}},
        {QString(), 2, true, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection.toStdString() + " button " + std::to_string(c.button));
        messages.clear();
        // Each pass resets Define to enabled, Search to the case's value and the menu's tag to
        // empty, so every effect comes from this click alone.
        main->mnuMV_Define->setEnabled(true);
        main->mnuMV_Search->setEnabled(c.searchBefore);
        host::setTag(main->mnuMV, QString());
        // Clears the previous pass's selection so the no-selection case really has none.
        QTextCursor none = w->mvText->ScrollingPane()->textCursor();
        none.clearSelection();
        w->mvText->ScrollingPane()->setTextCursor(none);
        if (!c.selection.isEmpty())
            mainwindow_test::selectInViewer(w->mvText, c.selection);
        // Only the button number differs between the cases; the other arguments are the same each
        // time.
        emit w->mvText->MouseButton(c.button, 0, 5, 5);
        EXPECT_EQ(messages.contains(main->mnuMV->objectName()), c.menu);
        EXPECT_EQ(main->mnuMV_Define->isEnabled(), c.define);
        EXPECT_EQ(host::tag(main->mnuMV), c.tag);
        // The search entry keeps what the main window gave it.
        EXPECT_EQ(main->mnuMV_Search->isEnabled(), c.searchBefore);
    }
}

// The window is enlarged first so unrolling can be seen to return to the reader's size, not the
// type's size.
TEST_F(FrmSecondTest, ARolledUpWindowIsNotLaidOutAndUnrollsToItsLastHeight) {
    frmSecond* w = newWindow();
    w->DisplayDocument(doc(Legend), 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->resize(w->width() + 30, w->height() + 50);
    const QSize unrolled = w->size();
    const QRect text = w->mvText->geometry();
    const QRect credit = w->lblCopyright->geometry();

    // Rolled up: the frame and caption and 36 pixels.
    const QMargins frame = w->contentsMargins();
    // The rolled-up height is the frame's top and bottom margins plus 36 pixels.
    EXPECT_EQ(w->titleBar.SizeYMin(), frame.top() + frame.bottom() + 36);
    // Minimize rolls the window up; the viewer and credit keep their geometry because a rolled-up
    // window is not laid out again.
    w->titleBar.Minimize();
    ASSERT_TRUE(w->titleBar.Minimized());
    EXPECT_EQ(w->height(), w->titleBar.SizeYMin());
    EXPECT_EQ(w->width(), unrolled.width());
    EXPECT_EQ(w->mvText->geometry(), text);
    EXPECT_EQ(w->lblCopyright->geometry(), credit);

    // A second Minimize unrolls to the full enlarged size with the viewer where it was.
    w->titleBar.Minimize();
    EXPECT_FALSE(w->titleBar.Minimized());
    EXPECT_EQ(w->size(), unrolled);
    EXPECT_EQ(w->mvText->geometry(), text);
}

} // namespace
