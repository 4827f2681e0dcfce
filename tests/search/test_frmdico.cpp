// The dictionary window over a lexicon of the test's own: the cleaning of the word, the
// lookup and what reaches the central handler, a failed opening, the keys, the close
// button, the double-click and the layout.
#include "controls/tlmsimplebutton.h"
#include "core/contentfixture.h"
#include "core/shownmessages.h"
#include "core/ui/errorhandler.h"
#include "core/ui/frmmessage.h"
#include "host/form.h"
#include "host/services.h"
#include "outside/library/settingsfile.h"
#include "search/fakelexicon.h"
#include "search/frmdico.h"
#include "support/testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

using search_test::UsingFakeLexicon;

namespace {

// Builds 40 letters 'a' with a blank at each given position; text40({10, 35}) has blanks at
// indexes 9 and 34.
QString text40(std::initializer_list<int> blanks) {
    QString s(40, u'a');
    for (int at : blanks)
        s[at - 1] = u' '; // positions counted from 1
    return s;
}

// whole is what the word box keeps and lookup is what the lexicon is asked. A single letter and an
// apostrophe (straight or curly) in front of a word are dropped, but "qu'il", "aujourd'hui" and a
// bare "l'" keep theirs.
TEST(DicoWordTest, CleaningTable) {
    struct Case {
        QString input, whole, lookup;
    };
    // Exactly 32 characters with no blank is kept as it is, so the cut applies only past 32.
    const QString bare32(32, u'b');
    const Case cases[] = {
        {QStringLiteral("  « l'homme »  "), QStringLiteral("homme"), QStringLiteral("homme")},
        {QStringLiteral("aujourd'hui"), QStringLiteral("aujourd'hui"),
         QStringLiteral("aujourd'hui")},
        {QStringLiteral("qu'il"), QStringLiteral("qu'il"), QStringLiteral("qu'il")},
        {QStringLiteral("l'"), QStringLiteral("l'"), QStringLiteral("l'")},
        {QStringLiteral("l’eau"), QStringLiteral("eau"), QStringLiteral("eau")},
        {QStringLiteral("\"volcan\""), QStringLiteral("volcan"), QStringLiteral("volcan")},
        {QStringLiteral("lave chaude"), QStringLiteral("lave chaude"),
         QStringLiteral("lave chaude")},
        // Only blanks, quotes and guillemets: nothing left.
        {QStringLiteral(" \"«» \" "), QString(), QString()},
        {QString(), QString(), QString()},
        // Other white space is part of the word.
        {QStringLiteral("\u00A0mot\t"), QStringLiteral("\u00A0mot\t"),
         QStringLiteral("\u00A0mot\t")},
        // The cut of a long text at the last blank of its first 32 characters.
        {text40({10, 35}), text40({10, 35}), QString(9, u'a')},
        {text40({10, 32}), text40({10, 32}), text40({10}).left(31)},
        {text40({}), text40({}), QString()},
        {text40({33}), text40({33}), QString()},
        {bare32, bare32, bare32},
    };
    // In the cut rows, the last blank within the first 32 characters decides the lookup. Blanks at
    // 10 and 35 give the 9 letters before position 10. Blanks at 10 and 32 give the first 31
    // characters. No blank there, or only one at 33, gives an empty lookup.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        const DicoWord w = cleanDicoWord(c.input);
        EXPECT_EQ(w.whole, c.whole);
        EXPECT_EQ(w.lookup, c.lookup);
    }
}

// The window over the fake lexicon and a small content base; every modal window is
// recorded (the dictionary, the messages) and answered at once, or by `onShow`.
class DicoTest : public core_test::WithContentBase {
protected:
    // The window is unloaded and its deferred deletion delivered before the content base goes. The
    // window is then gone, and the lexicon closed, while the base it read its settings from still
    // exists.
    void TearDown() override {
        if (frmDico* d = frmDico::existing())
            d->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WithContentBase::TearDown();
    }

    // instance() makes the window, and so opens the lexicon, when none exists; shownDefinition
    // uses existing() and needs a window already made.
    frmDico* dico() { return frmDico::instance(); }
    QString shownDefinition() { return frmDico::existing()->txtDef->toPlainText(); }

    // The window on screen as a modal show leaves it, for the keys and the mouse.
    frmDico* onScreen(const QString& word) {
        frmDico* d = dico();
        d->Define(word);
        // The runner answered Define's modal show without displaying anything, so the window is
        // put up here and activated so that the key and mouse events below reach it.
        d->showForm();
        d->activateWindow();
        QCoreApplication::processEvents();
        return d;
    }

    // Declared before the runner, so the fake lexicon's override is in place before any window is
    // made and outlives the runner.
    UsingFakeLexicon lexicon;
    search_test::FakeLexicon& fake = lexicon.fake;
    QStringList shown;    // the dictionary's modal shows, by window name
    QStringList messages; // the message window's texts
    std::function<void(QWidget*)> onShow;
    // A message window answers 1 and leaves its label text. Any other modal window leaves its
    // object name, runs onShow if set, and answers 0.
    host::ScriptedModalRunner runner{[this](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w)) {
            messages << m->lbl->text();
            return 1;
        }
        shown << w->objectName();
        if (onShow)
            onShow(w);
        return 0;
    }};
    host::ServiceOverride<host::ModalRunner> useRunner{runner};
};

// The index folder ends with a slash, so the expected paths are the folder and file name joined
// with no separator.
TEST_F(DicoTest, DefineOpensTheLexiconOnceAndShowsTheDefinitionLessItsPadding) {
    const QString folder =
        g_ContentBase->GetSetting(outside::kMachineRoot, QStringLiteral("Index"));
    ASSERT_TRUE(folder.endsWith(u'/'));
    dico()->Define(QStringLiteral("  « l'homme »  "));
    // The word box drops only the outer blanks, keeping the guillemets and the elision, while the
    // lexicon is asked the cleaned "homme".
    EXPECT_EQ(dico()->txtMot->text(), QStringLiteral("« l'homme »"));
    EXPECT_EQ(fake.words, QStringList{QStringLiteral("homme")});
    EXPECT_EQ(fake.lastHandle, 7);
    EXPECT_EQ(shownDefinition(), QStringLiteral("une définition"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmDico")});
    dico()->Define(QStringLiteral("lave"));
    // Two Defines, one init: the handle from the first opening is reused.
    EXPECT_EQ(fake.inits, 1);
    EXPECT_EQ(fake.dicPaths, QStringList{folder + QStringLiteral("dicotlm.dic")});
    EXPECT_EQ(fake.refPaths, QStringList{folder + QStringLiteral("dicotlm.ref")});
    EXPECT_TRUE(messages.isEmpty());
    // The lexicon is closed with the window, not before.
    EXPECT_EQ(fake.finis, 0);
    dico()->unload();
    EXPECT_EQ(fake.finis, 1);
    // Unloading closes the lexicon and puts the stored handle back to 0.
    EXPECT_EQ(frmDico::LexiconHandle(), 0);
}

// Only plain spaces are stripped. The tab and the non-breaking space reach the lexicon, both from
// Define and from the button, which rereads the word box.
TEST_F(DicoTest, TabsAndNonBreakingSpacesAtTheEndsReachTheLexicon) {
    const QString word = QStringLiteral("\u00A0mot\t");
    dico()->Define(QStringLiteral(" ") + word + QStringLiteral(" "));
    EXPECT_EQ(dico()->txtMot->text(), word);
    emit dico()->cmdDefine->Click();
    EXPECT_EQ(fake.words, (QStringList{word, word}));
}

// A relative Index setting is taken from the program's folder. cleanPath makes the comparison
// independent of doubled separators.
TEST_F(DicoTest, RelativeIndexFolderIsTheProgramsAndTheWorkingFolderStays) {
    g_ContentBase->SaveSetting(outside::kMachineRoot, QStringLiteral("Index"),
                               QStringLiteral("dico/"));
    const QString before = QDir::currentPath();
    dico();
    ASSERT_EQ(fake.dicPaths.size(), 1);
    EXPECT_EQ(QDir::cleanPath(fake.dicPaths[0]),
              QDir::cleanPath(QCoreApplication::applicationDirPath() +
                              QStringLiteral("/dico/dicotlm.dic")));
    // Resolving the relative folder must not leave the process in another current directory.
    EXPECT_EQ(QDir::currentPath(), before);
}

// "Talmora" alone, even in guillemets, is answered from the window's own text without asking the
// lexicon; any other case or an added letter goes to the lexicon.
TEST_F(DicoTest, FixedWordsAnswerInTheirExactCaseOnly) {
    struct Case {
        QString word;
        bool fixed;
    };
    const Case cases[] = {{QStringLiteral("Talmora"), true},
                          {QStringLiteral("« Talmora »"), true},
                          {QStringLiteral("talmora"), false},
                          {QStringLiteral("TALMORA"), false},
                          {QStringLiteral("Talmoras"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        // Cleared per case, so each case checks only the asks it makes.
        fake.words.clear();
        dico()->Define(c.word);
        if (c.fixed) {
            EXPECT_TRUE(fake.words.isEmpty());
            EXPECT_EQ(shownDefinition(), frmDico::FixedWordText(QStringLiteral("Talmora")));
        } else {
            EXPECT_EQ(fake.words.size(), 1);
            EXPECT_EQ(shownDefinition(), QStringLiteral("une définition"));
        }
    }
}

TEST_F(DicoTest, InvalidExpressionIsSaidInTheBoxWithoutAskingTheLexicon) {
    // A 40-letter run with no blank cuts to nothing. Guillemets and a quote clean to nothing. Both
    // show kInvalid with no message and no lexicon call.
    for (const QString& word : {text40({}), QStringLiteral("«\"»")}) {
        dico()->Define(word);
        EXPECT_EQ(shownDefinition(), frmDico::kInvalid);
    }
    EXPECT_TRUE(fake.words.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    // A long text is asked for as cut.
    dico()->Define(text40({10, 35}));
    EXPECT_EQ(fake.words, QStringList{QString(9, u'a')});
}

TEST_F(DicoTest, LookupFailuresReachTheCentralHandler) {
    // Lookup failures then come up as message windows, which the runner counts.
    InstallCentralErrorHandler();
    struct Case {
        const char* what;
        qint16 result;
        QString definition;
    };
    // Three ways a lookup fails: a non-zero code, a definition whose terminator comes first, and
    // one with no terminator at all.
    const Case cases[] = {
        {"a non-zero result", outside::kLexiconUnreadable, QString()},
        {"a NUL first", 0, QString(QChar(0)) + QStringLiteral("reste")},
        {"no NUL at all", 0, QStringLiteral("sans fin")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A definition on show, then the failing word through Define: the box is empty.
        fake.result = 0;
        fake.definition = QStringLiteral("avant\n") + QChar(0);
        dico()->Define(QStringLiteral("mot"));
        ASSERT_EQ(shownDefinition(), QStringLiteral("avant"));
        messages.clear();
        fake.result = c.result;
        // With a non-zero result the fake returns before touching the definition, so it is left as
        // it was.
        if (c.result == 0)
            fake.definition = c.definition;
        dico()->Define(QStringLiteral("autre"));
        EXPECT_EQ(messages.size(), 1);
        // Through Define the failing word empties the definition box.
        EXPECT_TRUE(shownDefinition().isEmpty());

        // Through the button the previous definition stays.
        fake.result = 0;
        fake.definition = QStringLiteral("avant\n") + QChar(0);
        dico()->Define(QStringLiteral("mot"));
        messages.clear();
        fake.result = c.result;
        if (c.result == 0)
            fake.definition = c.definition;
        dico()->txtMot->setText(QStringLiteral("autre"));
        emit dico()->cmdDefine->Click();
        EXPECT_EQ(messages.size(), 1);
        // Through the button the failing lookup leaves the last good definition on show.
        EXPECT_EQ(shownDefinition(), QStringLiteral("avant"));
    }
    // The lexicon's own code is the error's number and its description is ours.
    fake.result = outside::kLexiconUnreadable;
    messages.clear();
    dico()->Define(QStringLiteral("mot"));
    ASSERT_EQ(messages.size(), 1);
    // The message is the window's own description for kLexiconUnreadable, not text from the
    // lexicon.
    EXPECT_EQ(messages[0], QStringLiteral("Le dictionnaire est illisible ou endommagé."));
}

TEST_F(DicoTest, FailedOpeningIsReportedOnceAndTheWindowNeverShows) {
    // The handle init answers is what fails here; the later comment in this test treats it as
    // negative.
    fake.handle = outside::kLexiconFileMissing;
    dico()->Define(QStringLiteral("volcan"));
    EXPECT_EQ(messages, QStringList{frmDico::kCannotLoad});
    // The failure is remembered beyond this window, so later Defines neither open again nor report
    // again.
    EXPECT_TRUE(frmDico::LexiconUnusable());
    dico()->Define(QStringLiteral("lave"));
    dico()->ShowWithoutWord();
    // A window made again after those unloads neither opens nor reports anything.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dico()->Define(QStringLiteral("cendre"));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(fake.words.isEmpty());
    EXPECT_EQ(fake.inits, 1);
    EXPECT_EQ(fake.finis, 0); // a negative handle is never closed
}

TEST_F(DicoTest, OpeningWithoutContentBaseIsReportedAndLeavesTheWindowUnusable) {
    InstallCentralErrorHandler();
    // Without a content base the lexicon's folder cannot be read, so init is never called and the
    // window is marked unusable as after a failed opening.
    g_ContentBase.reset();
    dico()->Define(QStringLiteral("volcan"));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(frmDico::LexiconUnusable());
    EXPECT_EQ(fake.inits, 0);
    dico()->Define(QStringLiteral("lave"));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(DicoTest, EscAndCtrlWHideKeepingBothTexts) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool hides;
    };
    // Esc and Ctrl+W hide the window; Esc with Shift is not taken as a close.
    const Case cases[] = {{Qt::Key_Escape, Qt::NoModifier, true},
                          {Qt::Key_W, Qt::ControlModifier, true},
                          {Qt::Key_Escape, Qt::ShiftModifier, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        frmDico* d = onScreen(QStringLiteral("volcan"));
        ASSERT_TRUE(d->isVisible());
        QTest::keyClick(d->txtMot, c.key, c.mods);
        EXPECT_EQ(d->isVisible(), !c.hides);
        EXPECT_EQ(d->txtMot->text(), QStringLiteral("volcan"));
        EXPECT_EQ(shownDefinition(), QStringLiteral("une définition"));
        // Hidden again, so the next case's onScreen shows the same window afresh.
        d->hideForm();
    }
}

TEST_F(DicoTest, CloseButtonAndSystemCloseEmptyBothBoxesAndKeepTheWindow) {
    for (bool button : {true, false}) {
        SCOPED_TRACE(button ? "close button" : "system close");
        QPointer<frmDico> d = onScreen(QStringLiteral("volcan"));
        if (button) {
            // Title-bar button 1 is the close button; it is pressed and released at its centre.
            const QPoint at = d->titleBar.buttonRect(1).center();
            QTest::mousePress(d, Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(d, Qt::LeftButton, Qt::NoModifier, at);
        } else {
            d->close();
        }
        // Deferred deletions are delivered so a window wrongly scheduled for deletion would be
        // gone by the checks below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(d->isLoaded());
        EXPECT_EQ(frmDico::existing(), d.data());
        EXPECT_TRUE(d->txtMot->text().isEmpty());
        EXPECT_TRUE(shownDefinition().isEmpty());
    }
    // Closing this way neither closes the lexicon nor opens it again.
    EXPECT_EQ(fake.finis, 0);
    EXPECT_EQ(fake.inits, 1);
}

TEST_F(DicoTest, EnterInTheWordBoxLooksTheTypedWordUp) {
    frmDico* d = onScreen(QStringLiteral("volcan"));
    // selectAll makes the typed word replace "volcan" rather than add to it.
    d->txtMot->setFocus();
    d->txtMot->selectAll();
    QTest::keyClicks(d->txtMot, QStringLiteral("cendre"));
    QTest::keyClick(d->txtMot, Qt::Key_Return);
    EXPECT_EQ(fake.words, (QStringList{QStringLiteral("volcan"), QStringLiteral("cendre")}));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->txtMot->text(), QStringLiteral("cendre"));
    // An empty box asks nothing.
    d->txtMot->clear();
    QTest::keyClick(d->txtMot, Qt::Key_Return);
    // Enter on an empty box asks the lexicon nothing, so the count stays at 2.
    EXPECT_EQ(fake.words.size(), 2);
}

TEST_F(DicoTest, DoubleClickDefinesTheWordUnderItAndNothingElsewhere) {
    // Empty paragraphs under the line: a double-click there selects nothing.
    fake.definition = QStringLiteral("roche fondue\n\n\n\n\n\n\n") + QChar(0);
    frmDico* d = onScreen(QStringLiteral("lave"));
    QWidget* area = d->txtDef->viewport();
    // Far below the only line: nothing to select, nothing asked.
    QTest::mouseDClick(area, Qt::LeftButton, Qt::NoModifier,
                       QPoint(area->width() - 5, area->height() - 5));
    EXPECT_EQ(fake.words, QStringList{QStringLiteral("lave")});
    EXPECT_EQ(shown.size(), 1);
    // On "roche": that word is defined in the window on screen, not shown a second time.
    const QRect first = d->txtDef->cursorRect(QTextCursor(d->txtDef->document()));
    // Eight pixels right of the first cursor position lies inside "roche", the first word.
    QTest::mouseDClick(area, Qt::LeftButton, Qt::NoModifier, first.center() + QPoint(8, 0));
    EXPECT_EQ(fake.words, (QStringList{QStringLiteral("lave"), QStringLiteral("roche")}));
    EXPECT_EQ(d->txtMot->text(), QStringLiteral("roche"));
    // The word is defined in the window already up; no second modal show is made.
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(DicoTest, LayoutFollowsTheWindowAndPaintsTheLineUnderTheBanner) {
    frmDico* d = onScreen(QStringLiteral("volcan"));
    // The opening size, also given to the title bar.
    EXPECT_EQ(d->size(), QSize(406, 384));
    EXPECT_EQ(d->titleBar.SizeX(), 406);
    EXPECT_EQ(d->titleBar.SizeY(), 384);
    EXPECT_FALSE(d->imgDico->pixmap().isNull());
    for (const QSize size : {QSize(406, 384), QSize(600, 500)}) {
        d->resize(size);
        QCoreApplication::processEvents();
        const QRect c = d->contentsRect();
        const int SW = c.width(), SH = c.height();
        SCOPED_TRACE(SW);
        // The definition box sits 1 pixel in from each side and 81 from the top, and ends 1 pixel
        // above the bottom: top + 81 + (SH - 82) = top + SH - 1.
        EXPECT_EQ(d->txtDef->geometry(), QRect(c.left() + 1, c.top() + 81, SW - 2, SH - 82));
        EXPECT_EQ(d->cmdDefine->geometry().right() - c.left() + 1, SW - 6);
        EXPECT_EQ(d->txtMot->x() - c.left(), 3);
        // A 4-pixel gap separates the word box from the button, 3 pixels in from the left; the
        // button ends 6 pixels from the right.
        EXPECT_EQ(d->txtMot->geometry().right() + 1 + 4, d->cmdDefine->x());
        EXPECT_EQ(d->imgDico->geometry().right(), c.right());
        const QImage img = testing_support::grabImage(d);
        const QColor outline = host::toQColor(0xC29484);
        // The outline colour on row 80 under the banner and on both side edges at row 90.
        EXPECT_EQ(img.pixelColor(c.left() + SW / 2, c.top() + 80), outline);
        EXPECT_EQ(img.pixelColor(c.left(), c.top() + 90), outline);
        EXPECT_EQ(img.pixelColor(c.right(), c.top() + 90), outline);
        // The definition reads black on white, whatever the window's own colour.
        EXPECT_EQ(img.pixelColor(c.left() + SW / 2, c.bottom() - 5), QColor(Qt::white));
    }
}

TEST_F(DicoTest, RtfDefinitionIsShownAsFormattedText) {
    fake.definition = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}"
                                     "{\\b volcan}\\par montagne \\u233?ruptive, cône}\n") +
                      QChar(0);
    dico()->Define(QStringLiteral("volcan"));
    EXPECT_EQ(shownDefinition(), QStringLiteral("volcan\nmontagne éruptive, cône"));
    QTextCursor c(dico()->txtDef->document());
    c.movePosition(QTextCursor::NextCharacter);
    // The cursor placed after the first character reads its format, which is bold from {\b
    // volcan}.
    EXPECT_TRUE(c.charFormat().font().bold());
}

} // namespace
