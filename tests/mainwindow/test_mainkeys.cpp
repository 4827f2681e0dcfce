// The main window's keyboard shortcuts on the real window over the sample base, driven
// with key events: which keys act, which the focused control still receives, and the
// shortcuts whose steps have rules of their own (help by section, zoom steps, window
// sizes, the almanac's hidden mode, copy, paste and search).
#include "controls/tlmbmparrow.h"
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/ui/frmabout.h"
#include "core/ui/htmlhelp.h"
#include "listcontrols/tlmclassif.h"
#include "mainfixture.h"
#include "mainwindow/mainkeys.h"
#include "outside/chrono/chronoview.h"
#include "outside/help/helpviewer.h"
#include "outside/help/htmlhelp.h"
#include "outside/library/archivefolder.h"
#include "panels/frmpanier.h"
#include "panels/tlmephemeride.h"
#include "search/frmdico.h"
#include "search/frmsearchin.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace navmode = domain::navmode;

using namespace mainwindow_test;

namespace {

// The only message the paste test accepts; any other text in `messages` after a pasted search
// fails it.
const QString kNothingFound =
    QStringLiteral("Aucun résultat trouvé, voulez-vous étendre la recherche sur Internet ?");

// Records the keys whose release reached a control.
class ReleasesSeen : public QObject {
public:
    // The filter is installed on the watched control itself, so it sees each event sent to that
    // control before the control handles it.
    explicit ReleasesSeen(QWidget* w) : m_watched(w) { w->installEventFilter(this); }
    // QPointer clears itself if the control is destroyed first, so a control deleted during a key
    // press leaves nothing to unhook.
    ~ReleasesSeen() override {
        if (m_watched)
            m_watched->removeEventFilter(this);
    }
    // Qt key codes of every KeyRelease that arrived, in order; repeats are kept.
    QList<int> keys;

protected:
    // Returning false lets every event go on to the control, so watching never changes what a key
    // does there.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyRelease)
            keys << static_cast<QKeyEvent*>(e)->key();
        return false;
    }

private:
    QPointer<QWidget> m_watched;
};

// The three kinds of control a key is pressed from: the search text box, the article viewer's
// scrolling pane, and a plain button (cmdSearch).
enum class Focus { SearchBox, Article, Button };

class MainKeysTest : public WithSampleVolcanArticle {
protected:
    // A fatal failure in the base fixture leaves no window to set up, so the rest is skipped.
    void SetUp() override {
        WithSampleVolcanArticle::SetUp();
        if (HasFatalFailure())
            return;
        // A search window is created up front because several tests read its visibility and
        // WindowType after a key.
        main->m_searchWnd = new frmSearchIn(main, *main);
        // The window's own help file is beside the program; the build writes it here.
        HtmlHelpInit(0, QStringLiteral(TALMORA_BINARY_DIR "/tlm9.chm"));
        // Clearing the clipboard and `messages` means each test sees only what its own keys put
        // there.
        QGuiApplication::clipboard()->clear();
        messages.clear();
    }

    // Focus is given before a key is sent; press() then targets whatever widget holds it.
    QWidget* focusOn(Focus f) {
        QWidget* target = f == Focus::SearchBox ? static_cast<QWidget*>(main->txtSearch)
                          : f == Focus::Article
                              ? static_cast<QWidget*>(main->mvArticle->ScrollingPane())
                              : main->cmdSearch;
        target->setFocus();
        return target;
    }

    // Presses and releases key on the window's focused control; true when that control
    // received the release.
    bool press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Falls back to the main window when nothing inside it holds the focus, so a key always
        // has a target.
        QWidget* target = main->focusWidget() ? main->focusWidget() : main.data();
        // Only the target is watched, so a release that a window shortcut consumes before the
        // control handles it makes press() return false.
        ReleasesSeen seen(target);
        // keyClick sends the press and then the release of the same key.
        QTest::keyClick(target, key, mods);
        return seen.keys.contains(key);
    }

    QString clipboard() const { return QGuiApplication::clipboard()->text(); }
};

// One row of the table test: the key, its exact modifiers, the control focused first, a set-up
// step, a check step, and whether the release must reach that control.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    Focus focus;
    // `before` may use ASSERT; a fatal failure there ends the whole loop rather than pressing the
    // key on a half-prepared window.
    std::function<void(frmMain*)> before;
    std::function<void(frmMain*)> after;
    bool reachesControl;
};

} // namespace

TEST_F(MainKeysTest, KeysActByTheirExactModifiersAndAreConsumedOrPassedOn) {
    // Needs at least three hits so that positions 1 and 2 both exist; it sets the current hit
    // before the key steps it.
    const auto hitsAt = [](qint32 position) {
        return [position](frmMain* m) {
            ASSERT_TRUE(m->Hilites());
            ASSERT_GE(m->Hilites()->Count(), 3);
            m->Hilites()->SetPosition(position);
        };
    };
    const auto hitIs = [](qint32 position) {
        return [position](frmMain* m) { EXPECT_EQ(m->Hilites()->Position(), position); };
    };
    // The navigator is shown or hidden, and cmdNavig is set to true and enabled, so F9 and F10
    // start from a known state that they can toggle.
    const auto navigatorShown = [](bool shown) {
        return [shown](frmMain* m) {
            m->setNavigator(shown);
            ASSERT_EQ(m->Navigator(), shown);
            m->cmdNavig->setValue(true);
            m->cmdNavig->setEnabled(true); // as over a list with media
        };
    };
    // Checks both the navigator's visibility and cmdNavig's value, because F9 changes the first
    // and F10 the second.
    const auto navigatorIs = [](bool shown, bool listValue) {
        return [shown, listValue](frmMain* m) {
            EXPECT_EQ(m->Navigator(), shown);
            EXPECT_EQ(m->cmdNavig->Value(), listValue);
        };
    };
    const auto clipboardHolds = [](const QString& text) {
        return [text](frmMain*) { EXPECT_EQ(QGuiApplication::clipboard()->text(), text); };
    };
    // "volcan" is selected and "avant" put on the clipboard; if "avant" is still there afterwards,
    // no copy took place.
    const auto selectionAndClipboard = [](frmMain* m) {
        selectInViewer(m->mvArticle, QStringLiteral("volcan"));
        QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    };
    const auto searchWindowShown = [](bool shown) {
        return [shown](frmMain* m) { EXPECT_EQ(m->m_searchWnd->isVisible(), shown); };
    };
    const auto searchBoxHolds = [](const QString& text) {
        return [text](frmMain* m) { EXPECT_EQ(m->txtSearch->text(), text); };
    };
    // Empties the search box and focuses it, overriding the case's focus: Enter then meets an
    // empty box, and Ctrl+Shift+W starts from no text.
    const auto noSearchText = [](frmMain* m) {
        m->txtSearch->clear();
        m->txtSearch->setFocus();
    };
    const auto nothing = [](frmMain*) {};

    const KeyCase cases[] = {
        {"F7: the previous hit", Qt::Key_F7, Qt::NoModifier, Focus::SearchBox, hitsAt(2), hitIs(1),
         false},
        {"F8: the next hit", Qt::Key_F8, Qt::NoModifier, Focus::Article, hitsAt(1), hitIs(2),
         false},
        {"Shift+F7: nothing", Qt::Key_F7, Qt::ShiftModifier, Focus::SearchBox, hitsAt(2), hitIs(2),
         true},
        {"Alt+S: highlighting off, the reader's choice recorded", Qt::Key_S, Qt::AltModifier,
         Focus::Article,
         [](frmMain* m) {
             // Hits must exist and their command bar must be shown; with the flag cleared and the
             // button on, the check can see that Alt+S changed both.
             ASSERT_TRUE(m->Hilites());
             ASSERT_FALSE(m->frmCmdHilites->isHidden());
             m->bUserForceNoHilite = false;
             m->cmdHilitesOF->setValue(true);
         },
         [](frmMain* m) {
             EXPECT_TRUE(m->bUserForceNoHilite);
             EXPECT_FALSE(m->cmdHilitesOF->Value());
         },
         false},
        {"Alt+S without hits: nothing", Qt::Key_S, Qt::AltModifier, Focus::Article,
         [](frmMain* m) {
             // Without hits, Alt+S is still consumed (the row expects false) but leaves the flag
             // and the button as they were.
             m->setHilites(nullptr);
             m->bUserForceNoHilite = false;
             m->cmdHilitesOF->setValue(true);
         },
         [](frmMain* m) {
             EXPECT_FALSE(m->bUserForceNoHilite);
             EXPECT_TRUE(m->cmdHilitesOF->Value());
         },
         false},
        {"Ctrl+Alt+C: nothing", Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, Focus::Button,
         selectionAndClipboard, clipboardHolds(QStringLiteral("avant")), true},
        {"Ctrl+Shift+U outside mode 10: consumed, nothing", Qt::Key_U,
         Qt::ControlModifier | Qt::ShiftModifier, Focus::SearchBox,
         [](frmMain* m) { m->setNavMode(navmode::kArt); }, searchWindowShown(false), false},
        {"F10 with the navigator hidden: nothing", Qt::Key_F10, Qt::NoModifier, Focus::SearchBox,
         navigatorShown(false), navigatorIs(false, true), false},
        {"F10 with the navigator shown: the other list", Qt::Key_F10, Qt::NoModifier,
         Focus::SearchBox, navigatorShown(true), navigatorIs(true, false), false},
        {"F10 while the view button is off: nothing", Qt::Key_F10, Qt::NoModifier, Focus::SearchBox,
         [navigatorShown](frmMain* m) {
             // Same state as "navigator shown", then cmdNavig is disabled, so F10 must leave its
             // value true.
             navigatorShown(true)(m);
             m->cmdNavig->setEnabled(false);
         },
         [navigatorIs](frmMain* m) {
             navigatorIs(true, true)(m);
             // Re-enabling the button keeps it usable for the cases that follow.
             m->cmdNavig->setEnabled(true);
         },
         false},
        {"F9: the navigator shown", Qt::Key_F9, Qt::NoModifier, Focus::SearchBox,
         navigatorShown(false), navigatorIs(true, true), false},
        {"F9: the navigator hidden", Qt::Key_F9, Qt::NoModifier, Focus::Article,
         navigatorShown(true), navigatorIs(false, true), false},
        {"keypad *: as F9", Qt::Key_Asterisk, Qt::ControlModifier | Qt::KeypadModifier,
         Focus::Article, navigatorShown(false), navigatorIs(true, true), false},
        {"keypad * without Ctrl: nothing", Qt::Key_Asterisk, Qt::KeypadModifier, Focus::Article,
         navigatorShown(false), navigatorIs(false, true), true},
        {"Alt+Q: not listed, passed on", Qt::Key_Q, Qt::AltModifier, Focus::Article, nothing,
         [](frmMain* m) { EXPECT_EQ(m->DocumentID(), 2001); }, true},
        {"Enter in the box: not listed, left to the box", Qt::Key_Return, Qt::NoModifier,
         Focus::SearchBox, noSearchText, searchBoxHolds(QString()), true},
        {"Alt+Left: the previous document", Qt::Key_Left, Qt::AltModifier, Focus::Article, nothing,
         [](frmMain* m) { EXPECT_EQ(m->DocumentID(), 0); }, false},
        {"Ctrl+Shift+W: the test word searched", Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier,
         Focus::Article, noSearchText,
         [](frmMain* m) {
             // The box holds MainKeys::kTestWord, and the search it ran produced a document list
             // with at least one entry.
             EXPECT_EQ(m->txtSearch->text(), MainKeys::kTestWord);
             ASSERT_TRUE(m->DocList());
             EXPECT_GE(m->DocList()->Count(), 1);
         },
         false},
    };
    // Each row is traced by its name, so a failure names the key that broke.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case from the article as the search left it.
        main->setNavMode(navmode::kEncyclopedia);
        main->showDocument(main->GetDoc(2001));
        // Focus is set before `before` runs, so a step such as noSearchText can move it elsewhere.
        focusOn(c.focus);
        c.before(main);
        // Stops at the first fatal failure in a set-up step, rather than running the remaining
        // rows on that state.
        if (HasFatalFailure())
            return;
        // Consumed keys (false) act as window shortcuts; true means the focused control also got
        // the key.
        EXPECT_EQ(press(c.key, c.mods), c.reachesControl);
        c.after(main);
    }
    // No case may raise a message box or error message.
    EXPECT_EQ(messages, QStringList());
}

// The fault mended: a focused button saw the press of Space, not its release, and was left
// drawn pressed. It is back to normal and not clicked; the play button is.
TEST_F(MainKeysTest, SpacePlaysUnlessATextBoxHasTheFocusAndLeavesNoButtonPressed) {
    // The play button is made visible and enabled so that Space has something to click; the last
    // part disables it again.
    main->cmdPlay->setVisible(true);
    main->cmdPlay->setEnabled(true);
    QSignalSpy play(main->cmdPlay, &tlmControl::Click);
    QSignalSpy search(main->cmdSearch, &tlmControl::Click);

    focusOn(Focus::SearchBox);
    main->txtSearch->setText(QStringLiteral("volcan"));
    // With the cursor at the end and nothing selected, the space is appended: "volcan" becomes
    // "volcan ".
    main->txtSearch->end(false);
    // In a text box, Space belongs to the box: the release reaches it and play is not clicked.
    EXPECT_TRUE(press(Qt::Key_Space));
    EXPECT_EQ(main->txtSearch->text(), QStringLiteral("volcan "));
    EXPECT_EQ(play.count(), 0);

    focusOn(Focus::Button);
    // Only the press is sent; the button shows itself pressed as soon as Space goes down.
    QTest::keyPress(main->cmdSearch, Qt::Key_Space);
    ASSERT_EQ(main->cmdSearch->State(), tlmControl::StatePressed);
    // The watcher is installed after the press, so it records only what happens to the release.
    ReleasesSeen seen(main->cmdSearch);
    QTest::keyRelease(main->cmdSearch, Qt::Key_Space);
    // The release is kept from the button, so the button is not clicked, yet its state must still
    // go back to normal.
    EXPECT_TRUE(seen.keys.isEmpty());
    EXPECT_EQ(play.count(), 1);
    EXPECT_EQ(search.count(), 0);
    EXPECT_EQ(main->cmdSearch->State(), tlmControl::StateNormal);

    // Disabled, the play button is not clicked; the key is used up all the same.
    main->cmdPlay->setEnabled(false);
    // The focus is still on cmdSearch; with play disabled the key is consumed and no click is
    // added.
    EXPECT_FALSE(press(Qt::Key_Space));
    EXPECT_EQ(play.count(), 1);
    EXPECT_EQ(search.count(), 0);
}

TEST_F(MainKeysTest, CtrlSpaceStopsTheMediaAndStillReachesTheFocusedButton) {
    main->cmdStop->setVisible(true);
    main->cmdStop->setEnabled(true);
    QSignalSpy stop(main->cmdStop, &tlmControl::Click);
    QSignalSpy search(main->cmdSearch, &tlmControl::Click);
    focusOn(Focus::Button);
    // Ctrl+Space clicks stop and is also passed on: the focused search button is clicked too, and
    // its release is seen.
    EXPECT_TRUE(press(Qt::Key_Space, Qt::ControlModifier));
    EXPECT_EQ(stop.count(), 1);
    EXPECT_EQ(search.count(), 1);
}

TEST_F(MainKeysTest, CtrlCCopiesFromTheArticleUnlessATextBoxHasTheFocus) {
    // The search box copies its own selection; the viewer is not asked.
    focusOn(Focus::SearchBox);
    main->txtSearch->setText(QStringLiteral("lave"));
    main->txtSearch->selectAll();
    // True: the text box received the key and did the copying itself.
    EXPECT_TRUE(press(Qt::Key_C, Qt::ControlModifier));
    EXPECT_EQ(clipboard(), QStringLiteral("lave"));

    // In the article: the selection.
    focusOn(Focus::Article);
    selectInViewer(main->mvArticle, QStringLiteral("volcan"));
    // The clipboard is cleared so that whatever it holds afterwards came from this press.
    QGuiApplication::clipboard()->clear();
    // False: with the article focused, the window handles Ctrl+C.
    EXPECT_FALSE(press(Qt::Key_C, Qt::ControlModifier));
    EXPECT_EQ(clipboard(), QStringLiteral("volcan"));

    // Without a selection: the whole text.
    main->mvArticle->Copy(1);
    const QString whole = clipboard();
    ASSERT_GT(whole.size(), QStringLiteral("Volcan").size());
    // The selection is dropped by giving the pane a copy of its own cursor with no selection.
    QTextCursor c = main->mvArticle->ScrollingPane()->textCursor();
    c.clearSelection();
    main->mvArticle->ScrollingPane()->setTextCursor(c);
    ASSERT_FALSE(main->mvArticle->HasSelection());
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(press(Qt::Key_C, Qt::ControlModifier));
    EXPECT_EQ(clipboard(), whole);
}

TEST_F(MainKeysTest, F1OpensTheHelpPageOfTheSection) {
    // Each navigation mode paired with the help topic F1 must open; 0 and 90 both fall back to
    // "index".
    const std::pair<qint32, const char*> pages[] = {
        {10, "encyclopedie"}, {20, "mediatheque"},  {30, "art"},      {40, "musique"},
        {50, "bibliotheque"}, {60, "atlas"},        {70, "sciences"}, {80, "pays"},
        {100, "auteurs"},     {110, "chronologie"}, {0, "index"},     {90, "index"},
    };
    for (const auto& [mode, topic] : pages) {
        SCOPED_TRACE(mode);
        main->setNavMode(mode);
        ASSERT_EQ(main->NavMode(), mode);
        // F1 is consumed in every mode and opens the help viewer.
        EXPECT_FALSE(press(Qt::Key_F1));
        ASSERT_NE(outside::htmlhelp::viewer(), nullptr);
        EXPECT_EQ(outside::htmlhelp::viewer()->currentTopic(), QString::fromLatin1(topic));
        // Over the reader, not in a corner of the screen.
        const QRect help = outside::htmlhelp::viewer()->frameGeometry();
        // The help frame's centre must lie within one pixel (Manhattan distance) of the main
        // window's frame centre; the message prints the help frame's geometry if it does not.
        EXPECT_LE((help.center() - main->frameGeometry().center()).manhattanLength(), 1)
            << help.x() << "," << help.y() << " " << help.width() << "x" << help.height();
        // Shown afresh each time: the next press must open its own page.
        outside::htmlhelp::closeAll();
    }
    EXPECT_EQ(messages, QStringList());
}

// The reader started without its help file (the tests' program has none beside it): F1 says
// so as the tools menu's « Aide » does, in a section that has a page of its own as in one
// that opens the whole file.
class HelpFileMissing : public WithSampleMainWindow {};

TEST_F(HelpFileMissing, F1SaysTheHelpFileIsMissingInEverySection) {
    // Unlike MainKeysTest, this fixture never calls HtmlHelpInit, so the help path stays the
    // default one, and no file exists there.
    ASSERT_FALSE(QFile::exists(defaultHelpFilePath()));
    ASSERT_EQ(HtmlHelpPath(), defaultHelpFilePath());
    // The expected message quotes the full default path in double quotes.
    const QString missing =
        QStringLiteral("Impossible de trouver le fichier d'aide \"%1\"").arg(defaultHelpFilePath());
    // Covers a section with its own help topic, the chronology, and the home section.
    for (qint32 mode : {navmode::kEncyclopedia, navmode::kChronology, navmode::kHome}) {
        SCOPED_TRACE(mode);
        main->setNavMode(mode);
        ASSERT_EQ(main->NavMode(), mode);
        // Messages are cleared for each mode, so each F1 must produce exactly one message.
        messages.clear();
        main->txtSearch->setFocus();
        keyWhereTheKeyboardIs(Qt::Key_F1);
        EXPECT_EQ(messages, QStringList{missing});
        // No viewer is opened when the file is missing.
        EXPECT_EQ(outside::htmlhelp::viewer(), nullptr);
    }
}

TEST_F(MainKeysTest, CtrlLStepsTheZoomBetweenItsBoundsAndNeedsAnOpenTitle) {
    struct Run {
        int from;
        QList<int> steps;
    };
    // Each press moves the zoom by 25 in the current direction and turns back when the next step
    // would leave the range; from 95 it turns at 170 and at 70, and from 110 at 185 and at 60.
    const Run runs[] = {
        {95, {120, 145, 170, 145, 120, 95, 70, 95, 120}},
        {110, {135, 160, 185, 160, 135, 110, 85, 60, 85}},
    };
    focusOn(Focus::Article);
    for (const Run& r : runs) {
        SCOPED_TRACE(r.from);
        // Both direction flags are cleared, so each run starts as a fresh window would, and its
        // first press steps up.
        main->state().bZoomKeyUp = false;
        main->state().bZoomKeyDown = false;
        main->mvArticle->setZoom(r.from);
        QList<int> seen;
        for (int i = 0; i < r.steps.size(); ++i) {
            // Each press is consumed; the zoom is read after each one to record the sequence.
            EXPECT_FALSE(press(Qt::Key_L, Qt::ControlModifier));
            seen << main->mvArticle->Zoom();
        }
        EXPECT_EQ(seen, r.steps);
    }

    // With no title path open, Ctrl+L is still consumed but leaves the zoom at 95.
    main->mvArticle->setTitlePath(QString());
    main->mvArticle->setZoom(95);
    EXPECT_FALSE(press(Qt::Key_L, Qt::ControlModifier));
    EXPECT_EQ(main->mvArticle->Zoom(), 95);
}

TEST_F(MainKeysTest, AltF12CyclesTheWindowSizes) {
    // Compares outer frame sizes, window decoration included, not client sizes.
    const auto outer = [this] { return main->frameGeometry().size(); };
    main->showMaximized();
    // Events are processed so that the maximised state has taken effect before it is asserted.
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->isMaximized());

    // Alt+F12 is also passed on to the focused control. From maximised, the first press gives a
    // normal 800×580 frame.
    EXPECT_TRUE(press(Qt::Key_F12, Qt::AltModifier));
    EXPECT_FALSE(main->isMaximized());
    EXPECT_EQ(outer(), QSize(800, 580));
    const QPoint at = main->frameGeometry().topLeft();

    // The second press gives 1024×748 and keeps the top-left corner where the first size put it.
    EXPECT_TRUE(press(Qt::Key_F12, Qt::AltModifier));
    EXPECT_EQ(outer(), QSize(1024, 748));
    EXPECT_EQ(main->frameGeometry().topLeft(), at);

    EXPECT_TRUE(press(Qt::Key_F12, Qt::AltModifier));
    EXPECT_TRUE(main->isMaximized());

    // Any other normal size is maximised.
    main->showNormal();
    main->resize(900, 600);
    QCoreApplication::processEvents();
    ASSERT_FALSE(main->isMaximized());
    EXPECT_TRUE(press(Qt::Key_F12, Qt::AltModifier));
    EXPECT_TRUE(main->isMaximized());
}

TEST_F(MainKeysTest, AltF11SwitchesTheAlmanacOnlyForTheExactArchiveTitle) {
    // Holds the archive folders saved under each test title; it is removed when the test ends.
    QTemporaryDir dir;
    struct Case {
        const char* title; // nullptr: no archives window
        qint32 from;
        qint32 to;
    };
    // Only the exact title "plume vert" switches mode 0 to 1; a capital letter, a doubled space, a
    // trailing space, or no archives window leaves 0, and from 1 any other title, or none, goes
    // back to 0.
    const Case cases[] = {
        {"plume vert", 0, 1}, {"Plume vert", 0, 0}, {"plume  vert", 0, 0}, {"plume vert ", 0, 0},
        {nullptr, 0, 0},      {"autre", 1, 0},      {nullptr, 1, 0},
    };
    focusOn(Focus::Article);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title ? c.title : "(no archives)");
        if (c.title) {
            frmPanier* archives = frmPanier::instance();
            // instance() creates the archives window if needed; the default folder is loaded and
            // then saved under the case's title, and the assert checks the title follows the file
            // name.
            archives->DefaultFolderLoad();
            ASSERT_TRUE(archives->Folder());
            archives->Folder()->SaveAs(dir.filePath(QString::fromUtf8(c.title) + ".qz"));
            ASSERT_EQ(archives->Folder()->Title(), QString::fromUtf8(c.title));
        } else if (frmPanier* archives = host::SingleForm<frmPanier>::existing()) {
            archives->unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        main->ephAccueil->setMode(c.from);
        // Alt+F11 is also passed on to the focused control.
        EXPECT_TRUE(press(Qt::Key_F11, Qt::AltModifier));
        EXPECT_EQ(main->ephAccueil->mode(), c.to);
        // The key neither opens nor closes the archives window.
        EXPECT_EQ(host::SingleForm<frmPanier>::existing() != nullptr, c.title != nullptr);
    }
}

TEST_F(MainKeysTest, F11FoldsOrUnfoldsTheClassificationWhileItIsEnabled) {
    focusOn(Focus::Article);
    ASSERT_TRUE(main->classif->isEnabled());
    // Starts from whatever state the sample left; two presses must return to it.
    const bool folded = main->classif->Folded();
    EXPECT_FALSE(press(Qt::Key_F11));
    EXPECT_EQ(main->classif->Folded(), !folded);
    EXPECT_FALSE(press(Qt::Key_F11));
    EXPECT_EQ(main->classif->Folded(), folded);

    // While disabled, F11 is still consumed but the folding stays as it was.
    main->classif->setEnabled(false);
    EXPECT_FALSE(press(Qt::Key_F11));
    EXPECT_EQ(main->classif->Folded(), folded);
}

TEST_F(MainKeysTest, CtrlVSearchesTheClipboardTextBlankedAndTrimmed) {
    QSignalSpy search(main->cmdSearch, &tlmControl::Click);
    focusOn(Focus::Article);
    // Tab, CR and LF each become a blank and the ends are trimmed: "  a\tb\r\n" becomes "a b", and
    // the search button is clicked once.
    QGuiApplication::clipboard()->setText(QStringLiteral("  a\tb\r\n"));
    EXPECT_FALSE(press(Qt::Key_V, Qt::ControlModifier));
    EXPECT_EQ(main->txtSearch->text(), QStringLiteral("a b"));
    EXPECT_EQ(search.count(), 1);
}

// Pasted text is the reader's: whatever it holds is searched as words, never as syntax,
// and a huge one neither freezes the window nor overflows the box.
TEST_F(MainKeysTest, PastedSyntaxAndOversizedTextIsSearchedAsText) {
    // 100000 characters, more than the box allows; the box must keep only its first maxLength()
    // characters.
    const QString huge = QString(100000, QLatin1Char('v'));
    struct Paste {
        QString text;
        QString box;
    };
    // Quote, parenthesis and "NEAR(" stay as typed; NUL becomes one blank, and each tab one blank,
    // so two tabs give two spaces.
    const Paste pastes[] = {
        {QStringLiteral("\""), QStringLiteral("\"")},
        {QStringLiteral("("), QStringLiteral("(")},
        {QStringLiteral("NEAR("), QStringLiteral("NEAR(")},
        {huge, huge.left(main->txtSearch->maxLength())},
        {QStringLiteral("vol") + QChar(0) + QStringLiteral("can\t\tlave"),
         QStringLiteral("vol can  lave")},
    };
    QSignalSpy search(main->cmdSearch, &tlmControl::Click);
    focusOn(Focus::Article);
    for (const Paste& p : pastes) {
        SCOPED_TRACE(p.text.left(20).toStdString());
        messages.clear();
        // Each paste must add exactly one search click.
        const int before = search.count();
        QGuiApplication::clipboard()->setText(p.text);
        EXPECT_FALSE(press(Qt::Key_V, Qt::ControlModifier));
        EXPECT_EQ(search.count(), before + 1);
        EXPECT_EQ(main->txtSearch->text(), p.box);
        // Either results or the nothing-found question: never an error.
        for (const QString& m : std::as_const(messages))
            EXPECT_EQ(m, kNothingFound);
        // A thesaurus window that a search leaves open is hidden, and the article refocused, so
        // every paste starts from the same state.
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
        focusOn(Focus::Article);
    }
}

// The pure text rule behind pasting, without the window: control characters become blanks, ends
// are trimmed, and the result is cut to maxLength.
TEST(MainKeysText, SearchBoxTextIsBlankedTrimmedAndCut) {
    struct Case {
        QString in;
        int maxLength;
        QString out;
    };
    // QChar(31) becomes a blank and is trimmed away; "volcan" cut at 3 is "vol"; an empty input
    // stays empty.
    const Case cases[] = {
        {QStringLiteral("  a\tb\r\n"), 32767, QStringLiteral("a b")},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), 32767, QStringLiteral("a b")},
        {QString(QChar(31)) + QStringLiteral("x"), 32767, QStringLiteral("x")},
        {QStringLiteral("volcan"), 3, QStringLiteral("vol")},
        {QString(), 10, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainKeys::searchBoxText(c.in, c.maxLength), c.out) << c.in.toStdString();
}

TEST_F(MainKeysTest, CtrlShiftJSearchesTodayInFrenchWhateverTheSystemLanguage) {
    // A fixed clock from which the expected "1 août" follows; the override lasts until the end of
    // the test.
    host::ManualClock clock(1000, QDateTime(QDate(2024, 8, 1), QTime(9, 0)));
    host::ServiceOverride<host::Clock> useClock(clock);
    // The default locale is kept and restored right after the press, so later tests see it
    // unchanged.
    const QLocale kept;
    // With an English default, getting a French month name shows the text does not follow the
    // system language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QSignalSpy search(main->cmdSearch, &tlmControl::Click);
    // Starts in the art section; the key must switch to the encyclopaedia before searching.
    main->setNavMode(navmode::kArt);
    focusOn(Focus::Article);
    // Left to the focused control as well.
    EXPECT_TRUE(press(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier));
    QLocale::setDefault(kept);
    EXPECT_EQ(main->NavMode(), navmode::kEncyclopedia);
    EXPECT_EQ(main->txtSearch->text(), QStringLiteral("1 août"));
    EXPECT_EQ(search.count(), 1);
}

TEST_F(MainKeysTest, F12ShowsTheDocumentsIdInfoAndTitleAsPlainText) {
    QStringList titles, texts;
    QList<Qt::TextFormat> formats;
    // Message boxes are recorded instead of shown: title, text and text format, each answered with
    // 1.
    host::ScriptedModalRunner boxes{[&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            titles << box->windowTitle();
            texts << box->text();
            formats << box->textFormat();
        }
        return 1;
    }};
    host::ServiceOverride<host::ModalRunner> useBoxes(boxes);
    focusOn(Focus::Article);
    // Left to the focused control as well.
    EXPECT_TRUE(press(Qt::Key_F12));
    EXPECT_EQ(titles, QStringList{QStringLiteral("Document")});
    // Document ID, viewer info and title, joined by CR LF in that order.
    EXPECT_EQ(texts, QStringList{QStringLiteral("2001\r\n") + main->mvArticle->Info() +
                                 QStringLiteral("\r\n") + main->Document()->Title()});
    // Plain text format, so the title and info are shown as written and not read as markup.
    EXPECT_EQ(formats, QList<Qt::TextFormat>{Qt::PlainText});
}

// Insert and Delete typed in a text box edit the text and nothing else.
TEST_F(MainKeysTest, InsertAddsTheShownDocumentToTheArchiveRootOutsideATextBox) {
    // instance() creates the archives window and loads the default folder, so its item count can
    // be compared.
    frmPanier* archives = frmPanier::instance();
    archives->DefaultFolderLoad();
    ASSERT_TRUE(archives->Folder());
    const qint32 before = archives->Folder()->Count();
    focusOn(Focus::SearchBox);
    // In the search box, Insert reaches the box and adds nothing.
    EXPECT_TRUE(press(Qt::Key_Insert));
    EXPECT_EQ(archives->Folder()->Count(), before);
    focusOn(Focus::Article);
    // From the article the key is consumed and the shown document 2001 is appended at index
    // `before`, without showing the archives window.
    EXPECT_FALSE(press(Qt::Key_Insert));
    ASSERT_EQ(archives->Folder()->Count(), before + 1);
    EXPECT_EQ(archives->Folder()->ItemID(before), 2001);
    EXPECT_FALSE(archives->isVisible());
}

TEST_F(MainKeysTest, DeleteDropsTheChronologyFilterOnlyWhileItsButtonCanBeUsed) {
    QSignalSpy stopFilter(main->cmdChronoStopFilter, &tlmControl::Click);
    struct Case {
        Focus focus;
        bool chronoShown;
        bool buttonEnabled;
        int clicks;
    };
    // Delete clicks the stop-filter button from the article or a button, only while the chronology
    // is shown and the button is enabled, and never from the search box.
    const Case cases[] = {{Focus::Article, true, true, 1},
                          {Focus::Button, true, true, 1},
                          {Focus::Article, false, true, 0},
                          {Focus::Article, true, false, 0},
                          {Focus::SearchBox, true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.focus) << c.chronoShown << c.buttonEnabled);
        stopFilter.clear();
        focusOn(c.focus);
        main->qzChrono->setVisible(c.chronoShown);
        main->cmdChronoStopFilter->setEnabled(c.buttonEnabled);
        // The search box keeps the key for its text.
        EXPECT_EQ(press(Qt::Key_Delete), c.focus == Focus::SearchBox);
        EXPECT_EQ(stopFilter.count(), c.clicks);
    }
}

TEST_F(MainKeysTest, MenuKeysOpenTheirButtonsMenusOnlyWhileTheButtonCanBeUsed) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        tlmSimpleButton* button;
        tlmDynMenu* menu;
        bool enabled;
    };
    const Case cases[] = {
        {"Alt+P", Qt::Key_P, Qt::AltModifier, main->cmdNav, main->ppNav, true},
        {"Alt+H", Qt::Key_H, Qt::AltModifier, main->cmdHist, main->ppHist, true},
        {"Alt+H, no history", Qt::Key_H, Qt::AltModifier, main->cmdHist, main->ppHist, false},
        {"Alt+O", Qt::Key_O, Qt::AltModifier, main->cmdTool, main->ppTool, true},
        {"Alt+R", Qt::Key_R, Qt::AltModifier, main->cmdFind, main->ppFind, true},
        {"F3", Qt::Key_F3, Qt::NoModifier, main->cmdHistReq, main->ppHistReq, true},
        {"Ctrl+H", Qt::Key_H, Qt::ControlModifier, main->cmdHistReq, main->ppHistReq, true},
        {"F3, no recent request", Qt::Key_F3, Qt::NoModifier, main->cmdHistReq, main->ppHistReq,
         false},
        {"Ctrl+H, no recent request", Qt::Key_H, Qt::ControlModifier, main->cmdHistReq,
         main->ppHistReq, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Disabling the button stands for "no history" or "no recent request".
        c.button->setEnabled(c.enabled);
        focusOn(Focus::Article);
        // The key is consumed whether or not the menu opens.
        EXPECT_FALSE(press(c.key, c.mods));
        EXPECT_EQ(c.menu->isVisible(), c.enabled);
        // The fixture's hooked menu must be the one the key opened, and none when the button is
        // disabled.
        EXPECT_EQ(hookedMenu(), c.enabled ? c.menu : nullptr);
        if (c.menu->isVisible()) {
            // A menu takes no key closer than 80 ms to the last one.
            QTest::qWait(100);
            QTest::keyClick(c.menu, Qt::Key_Escape);
        }
        // Each case must leave its menu closed, or the next key would go to it.
        ASSERT_FALSE(c.menu->isVisible());
    }
}

// Typing in the search box, the letter of an Alt key opens its menu and types nothing:
// the window's keys are no characters of the box.
TEST_F(MainKeysTest, AnAltLetterTypesNothingInTheSearchBox) {
    for (Qt::Key key : {Qt::Key_P, Qt::Key_O, Qt::Key_R, Qt::Key_S}) {
        SCOPED_TRACE(key);
        focusOn(Focus::SearchBox);
        main->txtSearch->setText(QStringLiteral("vol"));
        main->txtSearch->end(false);
        // The key is sent straight to the box, as typing there would.
        QTest::keyClick(main->txtSearch, key, Qt::AltModifier);
        EXPECT_EQ(main->txtSearch->text(), QStringLiteral("vol"));
        // Alt+S opens no menu, so only an opened one is closed.
        if (tlmDynMenu* open = hookedMenu()) {
            QTest::qWait(100);
            QTest::keyClick(open, Qt::Key_Escape);
        }
    }
    // Other letters with Alt, and the same letters without it, are the box's.
    focusOn(Focus::SearchBox);
    // Without Alt, C and P are ordinary characters: "vol" becomes "volcp".
    QTest::keyClick(main->txtSearch, Qt::Key_C);
    QTest::keyClick(main->txtSearch, Qt::Key_P);
    EXPECT_EQ(main->txtSearch->text(), QStringLiteral("volcp"));
}

// The keys that stand for a choice of the search or tools menu reach that choice: the
// scope prompt on its scope, the tools' windows.
TEST_F(MainKeysTest, KeysReachTheSearchAndToolsChoices) {
    // Where a dialog comes up: anywhere, at the mouse pointer, or centred on the window.
    enum class Placed { Anywhere, AtPointer, OverTheWindow };
    // Read by the runner below; set only around each press, so only that press's dialog is
    // measured.
    Placed placement = Placed::Anywhere;
    // A point inside the window, in screen coordinates; the mouse pointer is put there before each
    // key.
    const QPoint pointer = main->mapToGlobal(QPoint(40, 30));
    QStringList dialogs;
    // Message boxes are recorded by their text and answered 1; other dialogs by their title and
    // answered 2; when a placement is wanted, the dialog is shown briefly so its frame can be
    // measured.
    host::ScriptedModalRunner answers{[&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            dialogs << box->text();
            return 1;
        }
        dialogs << w->windowTitle();
        if (placement != Placed::Anywhere) {
            w->show();
            QCoreApplication::processEvents();
            const QRect frame = w->frameGeometry();
            if (placement == Placed::AtPointer)
                expectAtOrClearOfThePage(w, pointer);
            else
                expectAtOrClearOfThePage(w, main->frameGeometry().center() -
                                                QPoint(frame.width(), frame.height()) / 2);
            // The about box's version, clicked: the information tool is not there.
            if (auto* about = qobject_cast<frmAbout*>(w))
                clickShown(about->lblVersion);
            // Hidden again after measuring, before the runner returns its answer.
            w->hide();
        }
        return 2;
    }};
    host::ServiceOverride<host::ModalRunner> useAnswers(answers);
    // Makes a current list with documents 2001 and 0, so Ctrl+Shift+R has more than one result.
    const auto twoEntries = [](frmMain* m) {
        const std::shared_ptr<outside::ArchiveFolder> list = g_ContentBase->NewArchiveFolder();
        list->AddDocument(m->GetDoc(2001), -1);
        list->AddDocument(m->GetDoc(0), -1);
        m->SetDocList(list, QString(), 0);
    };
    const auto oneEntry = [](frmMain* m) {
        const std::shared_ptr<outside::ArchiveFolder> list = g_ContentBase->NewArchiveFolder();
        list->AddDocument(m->GetDoc(2001), -1);
        m->SetDocList(list, QString(), 0);
    };
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::function<void(frmMain*)> before;
        qint32 scope; // 0: the scope prompt stays hidden
        QStringList dialogs;
        Placed placed = Placed::Anywhere;
    };
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // `scope` is the WindowType the search window must take; 0 means it must stay hidden.
    const Case cases[] = {
        {"Ctrl+F: in the document", Qt::Key_F, Qt::ControlModifier, nullptr, 120, {}},
        {"Ctrl+F without the article: nothing",
         Qt::Key_F,
         Qt::ControlModifier,
         [](frmMain* m) { m->frmArticle->hide(); },
         0,
         {}},
        {"Ctrl+Shift+R, two results, mode 80: in the results",
         Qt::Key_R,
         ctrlShift,
         [&](frmMain* m) {
             // Switches to the countries section before the two-entry list is set.
             m->setNavMode(navmode::kCountries);
             twoEntries(m);
         },
         110,
         {}},
        {"Ctrl+Shift+R, one result: nothing", Qt::Key_R, ctrlShift, oneEntry, 0, {}},
        {"Ctrl+Shift+U in mode 10: in the sources", Qt::Key_U, ctrlShift, nullptr, 130, {}},
        {"F4: the options, at the pointer",
         Qt::Key_F4,
         Qt::NoModifier,
         nullptr,
         0,
         {QStringLiteral("Options")},
         Placed::AtPointer},
        {"F2: the about box, centred on the window moved aside; its version clicked",
         Qt::Key_F2,
         Qt::NoModifier,
         [](frmMain* m) { m->move(m->pos() + QPoint(90, 60)); },
         0,
         {QStringLiteral("Au sujet de CD-Talmora"),
          QStringLiteral("Les informations système ne sont pas disponibles pour le moment.")},
         Placed::OverTheWindow},
        {"Ctrl+P: print",
         Qt::Key_P,
         Qt::ControlModifier,
         nullptr,
         0,
         {QStringLiteral("Impression")}},
        {"Ctrl+S: export",
         Qt::Key_S,
         Qt::ControlModifier,
         nullptr,
         0,
         {QStringLiteral("Exportation")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from document 2001 in the encyclopaedia with the search window hidden,
        // so the window's visibility after the press comes from that press alone.
        main->setNavMode(navmode::kEncyclopedia);
        main->showDocument(main->GetDoc(2001));
        main->m_searchWnd->hide();
        dialogs.clear();
        focusOn(Focus::Article);
        if (c.before)
            c.before(main);
        placement = c.placed;
        // The pointer is placed at `pointer` so that a dialog opened at the pointer can be checked
        // against it.
        QCursor::setPos(pointer);
        EXPECT_FALSE(press(c.key, c.mods));
        // Reset right after the press, so dialogs opened later are not measured.
        placement = Placed::Anywhere;
        EXPECT_EQ(main->m_searchWnd->isVisible(), c.scope != 0);
        if (c.scope) {
            EXPECT_EQ(main->m_searchWnd->WindowType(), c.scope);
        }
        EXPECT_EQ(dialogs, c.dialogs);
    }

    // Ctrl+D: the dictionary on the selected word.
    dialogs.clear();
    focusOn(Focus::Article);
    // A selected word in the article gives Ctrl+D its word.
    selectInViewer(main->mvArticle, QStringLiteral("volcan"));
    EXPECT_FALSE(press(Qt::Key_D, Qt::ControlModifier));
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("Dictionnaire")});
    // The dictionary window is unloaded so it does not outlive the test.
    if (frmDico* dico = frmDico::existing())
        dico->unload();
}
