#pragma once
// The real main window, loaded and shown over the small content base of the fixture, with
// the user's settings cleared around each test; its shutdown runs at the end of the test.
#include "controls/tlmsimplebutton.h"
#include "core/contentfixture.h"
#include "core/globals.h"
#include "core/library.h"
#include "core/ui/frmdialog.h"
#include "core/ui/frmmessage.h"
#include "core/ui/sideplace.h"
#include "docview/frmsecond.h"
#include "host/form.h"
#include "host/services.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/frmmain.h"
#include "outside/library/basewriter.h"
#include "outside/library/documentlist.h"
#include "outside/library/library.h"
#include "outside/media/flashmovie.h"
#include "outside/media/flashplayer.h"
#include "outside/textengine/medview.h"
#include "outside/tlist/tlist.h"
#include "search/frmthesaurus.h"
#include "support/listrows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace mainwindow_test {

// The least a base needs for the main window to start on it: a home page with a text to
// show, and the world map that every base has (document 8).
inline void addHomeAndWorldMap(outside::BaseWriter& w,
                               const QString& homeTitle = QStringLiteral("Accueil")) {
    w.addDocument(outside::DocumentRecord::of(0, 0, homeTitle));
    w.addTopic(0, outside::TopicKind::Text, QString(), QStringLiteral("<p>Accueil</p>"));
    w.addMedia({0, 1, 1, 0, {}, {}, {}});
    w.addDocument(outside::DocumentRecord::of(8, 3, QStringLiteral("Les pays du monde")));
    w.setRootDocument(3, 8);
}

// The three secondary windows the start routine gives the main window once it is made.
inline void addSecondaryWindows(frmMain* main) {
    main->m_secondWnd = main->adoptSecondWindow(new frmSecond(main));
    main->m_mediaWnd = main->adoptSecondWindow(new frmSecond(main));
    main->m_somWnd = main->adoptSecondWindow(new frmSecond(main));
}

// A control's own Visible setting (on while only its container is hidden).
inline bool ownVisible(const QWidget* w) {
    return !w->isHidden();
}

// A hit set of no search, to hand around.
inline std::shared_ptr<outside::HiliteSet> someHits() {
    return std::make_shared<outside::HiliteSet>(nullptr, outside::SearchQuery(), QVector<qint32>(),
                                                nullptr);
}

// Selects the first occurrence of text in the viewer's scrolling pane.
inline void selectInViewer(outside::Medview* viewer, const QString& text) {
    outside::MvPane* pane = viewer->ScrollingPane();
    const int at = pane->toPlainText().indexOf(text);
    ASSERT_GE(at, 0) << text.toStdString();
    QTextCursor c(pane->document());
    c.setPosition(at);
    c.setPosition(at + static_cast<int>(text.size()), QTextCursor::KeepAnchor);
    pane->setTextCursor(c);
    ASSERT_TRUE(viewer->HasSelection());
}

class WithMainWindow : public core_test::WithContentBase {
protected:
    void SetUp() override {
        WithContentBase::SetUp();
        main = new frmMain;
        main->showForm();
    }
    void TearDown() override {
        if (main)
            main->unload(host::UnloadMode::Code);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WithContentBase::TearDown();
    }

    QPointer<frmMain> main;
};

// The real main window initialised over the content base of a folder (its home page shown),
// as the start routine leaves it, with every message recorded and answered with OK and
// every disc request cancelled.
class InitialisedMainWindow : public ::testing::Test {
protected:
    void open(const QString& folder) {
        g_ContentBase = std::make_shared<outside::ContentBase>(folder);
        g_History = ContentBaseHistory(g_ContentBase);
        main = new frmMain;
        main->DoInitialize();
        ASSERT_EQ(main->DocumentID(), 0);
        messages.clear();
    }
    // The sample base the build makes.
    void openSample() {
        const QString db = qEnvironmentVariable("TALMORA_SAMPLE_DB");
        ASSERT_TRUE(QFile::exists(db)) << "no sample base at " << db.toStdString();
        ASSERT_NO_FATAL_FAILURE(open(QFileInfo(db).absolutePath()));
    }
    void TearDown() override {
        if (main)
            main->unload(host::UnloadMode::Code);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_History.reset();
        g_ContentBase.reset();
    }

    // Shown and active, as the start routine leaves it.
    void showWindow() {
        main->showForm();
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }

    // The program's messages by their text, other modal windows by their name; disc
    // requests are counted apart.
    QStringList messages;
    int discRequests = 0;
    host::ScriptedModalRunner runner{[this](QWidget* w) {
        if (auto* d = qobject_cast<frmDialog*>(w)) {
            ++discRequests;
            QTest::keyClick(d, Qt::Key_Escape);
            return 0;
        }
        if (auto* m = qobject_cast<frmMessage*>(w))
            messages << m->lbl->text();
        else
            messages << w->objectName();
        return 1;
    }};
    host::ServiceOverride<host::ModalRunner> use{runner};
    QPointer<frmMain> main;
};

// The reader about to be started by the start routine on the sample base: the user's
// settings cleared before and after, every message box recorded and answered with OK.
class SampleReader {
public:
    SampleReader() {
        core_test::userSettings().clear();
        qputenv("TALMORA_DATA", QByteArrayLiteral(TALMORA_BINARY_DIR "/sample/"));
    }
    ~SampleReader() {
        qunsetenv("TALMORA_DATA");
        core_test::userSettings().clear();
    }
    SampleReader(const SampleReader&) = delete;
    SampleReader& operator=(const SampleReader&) = delete;

    QStringList messages;

private:
    host::ScriptedModalRunner runner{[this](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w))
            messages << box->text();
        return 1;
    }};
    host::ServiceOverride<host::ModalRunner> use{runner};
};

// The real main window over the build's sample base, initialised as the start routine
// leaves it (mode 10, the home page shown), shown and active, the user's settings cleared
// around it.
class WithSampleMainWindow : public InitialisedMainWindow {
protected:
    void SetUp() override {
        core_test::userSettings().clear();
        ASSERT_NO_FATAL_FAILURE(openSample());
        ASSERT_NO_FATAL_FAILURE(showWindow());
    }
    void TearDown() override {
        InitialisedMainWindow::TearDown();
        core_test::userSettings().clear();
    }
};

// The sample's main window with the three secondary windows the start routine gives it;
// whatever window a test leaves open is hidden at its end.
// Hides every window of the program but main.
inline void hideAllBut(const QWidget* main) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible())
            w->hide();
}

class WithSampleSideWindows : public WithSampleMainWindow {
protected:
    void SetUp() override {
        WithSampleMainWindow::SetUp();
        if (HasFatalFailure())
            return;
        addSecondaryWindows(main);
    }
    void TearDown() override {
        hideAllBut(main);
        WithSampleMainWindow::TearDown();
    }
};

// Opens the first entry of the main window's result list titled title, as choosing its row
// does.
inline void openListEntry(frmMain* main, const QString& title) {
    const std::shared_ptr<outside::DocumentList> dl = main->DocList();
    ASSERT_TRUE(dl);
    for (qint32 i = 0; i < dl->Count(); ++i)
        if (dl->ItemTitle(i) == title) {
            main->showDocument(dl->Item(i));
            return;
        }
    FAIL() << "no entry " << title.toStdString();
}

// The program's notices on screen now (modeless ones never reach the modal runner).
inline QStringList shownNotices() {
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<frmMessage*>(w))
            if (m->isVisible())
                out << m->lbl->text();
    return out;
}

// The sample's article "Volcan" (2001), reached as a reader does: "volcan" typed in the
// search box and Enter.
class WithSampleVolcanArticle : public WithSampleMainWindow {
protected:
    void SetUp() override {
        WithSampleMainWindow::SetUp();
        if (HasFatalFailure())
            return;
        main->txtSearch->setFocus();
        QTest::keyClicks(main->txtSearch, QStringLiteral("volcan"));
        QTest::keyClick(main->txtSearch, Qt::Key_Return);
        ASSERT_EQ(main->DocumentID(), 2001);
    }
    void TearDown() override {
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
        WithSampleMainWindow::TearDown();
    }
};

// « Volcan » from the search, in the default window (800 x 600), with the secondary windows
// the start routine gives the main window; whatever window a test leaves open is hidden at
// its end.
class WithSampleVolcanInTheDefaultWindow : public WithSampleVolcanArticle {
protected:
    void SetUp() override {
        WithSampleVolcanArticle::SetUp();
        if (HasFatalFailure())
            return;
        addSecondaryWindows(main);
        main->resize(800, 600);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main && w->isVisible())
                w->hide();
        WithSampleVolcanArticle::TearDown();
    }
};

// Scrolls the main window's article until the link's text is in view, as a reader would,
// and clicks it.
inline void clickArticleLink(frmMain* main, const QString& text) {
    outside::MvPane* pane = main->mvArticle->ScrollingPane();
    const QTextCursor found = pane->document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor c(pane->document());
    c.setPosition(found.selectionStart() + 1);
    QScrollBar* bar = pane->verticalScrollBar();
    bar->setValue(bar->value() + pane->cursorRect(c).top() - 20);
    const QPoint at = pane->cursorRect(c).center();
    ASSERT_TRUE(pane->viewport()->rect().contains(at));
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, at);
}

// Where a person clicks to reach row `row` of a list: the middle of the row in the list's
// viewport, the list scrolled as it is.
using testsupport::rowCentre;

// Types word in the main window's search box, as a reader does, and presses Enter; accented
// letters go in as a keyboard would insert them (QTest types ASCII only).
inline void searchFor(frmMain* main, const QString& word) {
    main->txtSearch->setFocus();
    main->txtSearch->selectAll();
    for (const QChar c : word) {
        if (c.unicode() < 128)
            QTest::keyClick(main->txtSearch, c.toLatin1());
        else
            main->txtSearch->insert(QString(c));
    }
    QTest::keyClick(main->txtSearch, Qt::Key_Return);
}

// How the program's windows stack on the screen: an open popup menu above every window; the
// tool windows (the secondary windows, owned or not) above the main window.
inline int stackingRank(const QWidget* window) {
    if (qobject_cast<const tlmPopupMenu*>(window))
        return 2;
    const Qt::WindowType type = window->windowType();
    return type == Qt::Tool || type == Qt::Dialog ? 1 : 0;
}

// A side window stands where its own rule put its frame's top-left corner (wanted, on the
// screen), unless that frame would cover what the page shows (what comes first, or what the
// reader may want next): then it covers none of what comes first.
// placed: the size the window was placed with, when it differs from the frame it shows now
// (a window placed for its whole height may show rolled up); slack: how far the frame may
// stand from wanted (a centred frame rounds either way; a frame held inside the reader's
// inner edge stands a border's width in).
inline void expectAtOrClearOfThePage(const QWidget* window, QPoint wanted, QSize placed = {},
                                     int slack = 2) {
    const QRect frame = window->frameGeometry();
    const sideplace::InSight page = sideplace::pageInSight();
    const QList<QRect>& first = page.first;
    const QList<QRect> shown = page.first + page.next;
    const QRect there(wanted, placed.isValid() ? placed : frame.size());
    if (std::none_of(shown.begin(), shown.end(),
                     [&](const QRect& r) { return r.intersects(there); })) {
        EXPECT_LE((frame.topLeft() - wanted).manhattanLength(), slack)
            << "at " << frame.x() << "," << frame.y() << ", wanted " << wanted.x() << ","
            << wanted.y();
        return;
    }
    for (const QRect& r : first)
        EXPECT_FALSE(r.intersects(frame))
            << "over " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " at "
            << frame.x() << "," << frame.y();
}

// What a click at `at` in w reaches, as the window system would deliver it: the control
// its window shows there, or nullptr when another window covers the place: one that w's
// window owns (it floats over it) or one that stacks higher.
inline QWidget* reachedBy(QWidget* w, QPoint at) {
    QWidget* top = w->window();
    const QPoint global = w->mapToGlobal(at);
    const auto owns = [](const QWidget* owner, const QWidget* window) {
        for (const QWidget* o = window->parentWidget(); o; o = o->parentWidget())
            if (o == owner)
                return true;
        return false;
    };
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* other : windows) {
        if (other == top || !other->isVisible() || !other->frameGeometry().contains(global))
            continue;
        if (owns(top, other) || stackingRank(other) > stackingRank(top))
            return nullptr;
    }
    const QPoint inTop = top->mapFromGlobal(global);
    if (QWidget* child = top->childAt(inTop))
        return child;
    // A window without controls (a menu) is what its own surface shows.
    return top->rect().contains(inTop) ? top : nullptr;
}

// The point `at` of w (its middle by default) in w's window, once checked that a press there
// reaches w or one of its children; fails when anything else covers the place.
inline void shownPoint(QWidget* w, QPoint& at, QPoint& inTop) {
    ASSERT_TRUE(w && w->isVisible()) << (w ? w->objectName().toStdString() : "no widget");
    if (at == QPoint(-1, -1))
        at = w->rect().center();
    QWidget* under = reachedBy(w, at);
    ASSERT_TRUE(under && (under == w || w->isAncestorOf(under)))
        << w->objectName().toStdString() << " is covered by "
        << (under ? under->objectName().toStdString() : std::string("a window over it"));
    inTop = w->mapTo(w->window(), at);
}

// A mouse click with button at `at` in w (its middle by default), delivered where the window
// shows it to whatever control is really there; fails when anything else covers the place.
inline void clickShown(QWidget* w, QPoint at = QPoint(-1, -1),
                       Qt::MouseButton button = Qt::LeftButton) {
    QPoint inTop;
    ASSERT_NO_FATAL_FAILURE(shownPoint(w, at, inTop));
    QTest::mouseClick(w->window()->windowHandle(), button, {}, inTop);
}

// A double click at `at` in w (its middle by default), delivered as clickShown delivers one.
inline void dclickShown(QWidget* w, QPoint at = QPoint(-1, -1)) {
    QPoint inTop;
    ASSERT_NO_FATAL_FAILURE(shownPoint(w, at, inTop));
    QTest::mouseDClick(w->window()->windowHandle(), Qt::LeftButton, {}, inTop);
}

// Runs `run` in a window of 800 x 600, then in a maximised one, named by `size`; a fatal
// failure in the first stops there.
inline void inASmallAndAMaximisedWindow(QWidget* main,
                                        const std::function<void(const char* size)>& run) {
    main->showNormal();
    main->resize(800, 600);
    QCoreApplication::processEvents();
    run("800 x 600");
    if (::testing::Test::HasFatalFailure())
        return;
    main->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->isMaximized());
    run("maximised");
}

// The pointer moved to `at` in w, on the window that shows w.
inline void pointerTo(QWidget* w, QPoint at) {
    QWidget* top = w->window();
    QTest::mouseMove(top->windowHandle(), w->mapTo(top, at));
}

// Clicks visual row `row` (0 at the top) of an open menu where the screen shows it, through
// whatever is really there.
inline void clickMenuRow(tlmDynMenu* menu, int row, int x = 50) {
    const int h = menu->ItemHeight();
    const QPoint at(x, h * row + h / 2);
    ASSERT_EQ(reachedBy(menu, at), menu)
        << "row " << row << " of " << menu->objectName().toStdString() << " is covered";
    // The pointer comes onto the row, which lights it, then clicks.
    pointerTo(menu, at);
    clickShown(menu, at);
}

// A desktop's window manager gives a window shown next to the active one no keyboard of its
// own; the headless platform of the tests activates every window it shows. The window made
// to show as the desktop shows it: active only when the program asks.
inline void showsAsOnADesktop(QWidget* window) {
    window->setAttribute(Qt::WA_ShowWithoutActivating);
}

// A key pressed and released where the keyboard is, as a person types it: the focused control
// of the active window, or that window itself; fails when no window of the program has it.
inline void keyWhereTheKeyboardIs(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << "no window has the keyboard";
    QTest::keyClick(target, key, mods);
}

// Presses and releases button with the mouse where the window shows it: its menu opens.
inline void openMenuByMouse(frmMain* main, tlmSimpleButton* button, tlmDynMenu* menu) {
    QWindow* win = main->windowHandle();
    const QPoint onButton = button->mapTo(main, button->rect().center());
    QTest::mouseMove(win, onButton);
    QTest::mousePress(win, Qt::LeftButton, {}, onButton);
    QTest::mouseRelease(win, Qt::LeftButton, {}, onButton);
    ASSERT_TRUE(menu->isVisible());
}

// Presses and releases button with the mouse, which opens its menu, then clicks row `row` of
// that menu: the menu closes and reports its choice.
inline void chooseMenuRow(frmMain* main, tlmSimpleButton* button, tlmDynMenu* menu, int row) {
    ASSERT_NO_FATAL_FAILURE(openMenuByMouse(main, button, menu));
    clickMenuRow(menu, row);
    ASSERT_FALSE(menu->isVisible());
}

// Presses and releases "Parcours" with the mouse, then clicks row `row` of its menu (0
// "Accueil", 1 "Encyclopédie", 2 "Chronologie", 3 "Médiathèque", ... 6 "Les pays").
inline void chooseSection(frmMain* main, int row) {
    chooseMenuRow(main, main->cmdNav, main->ppNav, row);
}

// Opens the shown article's authors menu with the mouse and clicks the author's row: the
// author's window opens.
inline void chooseAuthor(frmMain* main, const QString& author) {
    int row = -1;
    for (int i = 0; i < main->ppAuthor->count(); ++i)
        if (main->ppAuthor->Caption(i) == author)
            row = i;
    ASSERT_GE(row, 0) << author.toStdString();
    ASSERT_NO_FATAL_FAILURE(openMenuByMouse(main, main->cmdAuthor, main->ppAuthor));
    clickMenuRow(main->ppAuthor, row, 20);
}

// Clicks the main window's links button where the shown document puts it.
inline void clickLinksButton(frmMain* main) {
    tlmSimpleButton* shown = nullptr;
    for (tlmSimpleButton* b : main->cmdDocLinks)
        if (b->isVisible() && b->isEnabled())
            shown = b;
    ASSERT_NE(shown, nullptr);
    clickShown(shown);
}

// The visible button of window whose caption, trimmed, is caption (nullptr when none).
inline tlmSimpleButton* shownButton(QWidget* window, const QString& caption) {
    const QList<tlmSimpleButton*> buttons = window->findChildren<tlmSimpleButton*>();
    for (tlmSimpleButton* b : buttons)
        if (b->isVisible() && b->Caption().trimmed() == caption)
            return b;
    return nullptr;
}

// The program's questions answered as a person answers them: the message window shown for
// real and waiting in its own loop, then the person's act on it (a click on a button where
// the screen shows it, a key where the keyboard is). The texts asked are recorded. An act
// that leaves the question open fails the test and closes it without an answer.
class PersonAtTheMessages : public host::ModalRunner {
public:
    using Act = std::function<void(frmMessage*)>;
    // What the person does at each question: the next act in turn, the last one again
    // once they are used up.
    std::vector<Act> acts;
    QStringList texts;

    int run(QWidget* dialog) override {
        QPointer<frmMessage> m = qobject_cast<frmMessage*>(dialog);
        if (!m)
            return host::ModalRunner::run(dialog);
        texts << m->lbl->text();
        Act act;
        if (!acts.empty()) {
            act = acts.front();
            if (acts.size() > 1)
                acts.erase(acts.begin());
        }
        QTimer::singleShot(0, m, [m, act] {
            // The question has the keyboard once the program sees it as its active window.
            if (act &&
                QTest::qWaitFor([&] { return m && QApplication::activeWindow() == m; }, 30000))
                act(m);
            if (m && m->isVisible()) {
                ADD_FAILURE() << "the question stayed open: " << m->lbl->text().toStdString();
                m->hide();
            }
        });
        return host::ModalRunner::run(dialog);
    }

private:
    host::ServiceOverride<host::ModalRunner> m_use{*this};
};

// The question's button of that caption clicked where the message window shows it.
inline PersonAtTheMessages::Act clickAnswer(const QString& caption) {
    return [caption](frmMessage* m) {
        tlmSimpleButton* button = shownButton(m, caption);
        ASSERT_NE(button, nullptr) << caption.toStdString();
        clickShown(button);
    };
}

// A key pressed and released where the keyboard is, at the question.
inline PersonAtTheMessages::Act keyAnswer(Qt::Key key) {
    return [key](frmMessage*) { keyWhereTheKeyboardIs(key); };
}

// The zone of the player's movie that sends command, clicked where the player draws it in
// its present view.
inline void clickMovieZone(outside::FlashPlayer* player, const QString& command) {
    const std::optional<outside::FlashMovie> movie = outside::readFlashMovie(player->Movie());
    ASSERT_TRUE(movie) << player->Movie().toStdString();
    const outside::FlashMovie::Hotspot* zone = nullptr;
    for (const auto& h : movie->hotspots)
        if (h.command == command && h.activeOn(player->CurrentFrame()))
            zone = &h;
    ASSERT_NE(zone, nullptr) << command.toStdString() << " in " << player->Movie().toStdString();
    const QPoint at = player->MovieToWidget(QRectF(zone->rect)).center().toPoint();
    ASSERT_TRUE(player->rect().contains(at)) << command.toStdString();
    clickShown(player, at);
}

// The titles of the main window's result list, in its order.
inline QStringList resultTitles(const frmMain* main) {
    QStringList out;
    const std::shared_ptr<outside::DocumentList> dl = main->DocList();
    for (qint32 i = 0; dl && i < dl->Count(); ++i)
        out << dl->ItemTitle(i);
    return out;
}

// The row of the main window's result list titled title, scrolled into view and clicked.
inline void clickResultRow(frmMain* main, const QString& title) {
    const qint32 index = static_cast<qint32>(resultTitles(main).indexOf(title));
    ASSERT_GE(index, 0) << title.toStdString();
    main->tltList->setListIndex(index); // scrolls it into view, as the reader's wheel would
    outside::TList* grid = main->tltList->ListInt();
    clickShown(grid->viewport(), rowCentre(grid, index - std::max(0, main->tltList->topIndex())));
}

// A box's text typed over as a reader does: a click in it, Ctrl+A, the new text.
inline void typeOver(QLineEdit* box, const QString& text) {
    clickShown(box);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

// The titles of the documents an archive file holds, as a later run reads them: none when the
// file is not there or cannot be read.
inline QStringList archiveTitlesIn(const QString& path) {
    QStringList titles;
    if (!QFileInfo::exists(path))
        return titles;
    host::ignoringErrors([&] {
        const auto archive = g_ContentBase->NewArchiveFolder();
        archive->Open(path);
        for (qint32 i = 0; i < archive->DocumentCount(); ++i)
            titles << archive->ItemTitle(i);
    });
    return titles;
}

// Copies the build's sample base, media included, into folder (made if needed).
inline void copySampleBase(const QString& folder) {
    const QDir sample(QFileInfo(qEnvironmentVariable("TALMORA_SAMPLE_DB")).absolutePath());
    QDirIterator it(sample.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = QDir(folder).filePath(sample.relativeFilePath(from));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(to).absolutePath()));
        ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    }
}

} // namespace mainwindow_test

#include <QWheelEvent>

namespace mainwindow_test {

// Turns the mouse wheel by `notches` (positive: away from the reader, up) with the pointer at
// `at` in w, delivered to whatever control the window shows there; fails when anything else
// covers the place.
inline void wheelShown(QWidget* w, QPoint at, int notches) {
    QPoint inTop;
    ASSERT_NO_FATAL_FAILURE(shownPoint(w, at, inTop));
    QWidget* top = w->window();
    QWidget* under = top->childAt(inTop);
    ASSERT_NE(under, nullptr);
    pointerTo(w, at);
    const QPoint local = under->mapFrom(top, inTop);
    QWheelEvent e(QPointF(local), QPointF(top->mapToGlobal(inTop)), QPoint(),
                  QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &e);
}

} // namespace mainwindow_test
