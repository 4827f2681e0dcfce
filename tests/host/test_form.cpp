/*
 * Drives host::Form through ProbeForm, a subclass whose handlers count their calls and can be told
 * to cancel, throw or unload again, so each test can check the order and number of load,
 * query-unload, unload, key and activate events. The tests cover loading once, the registry of
 * loaded forms, deferred deletion after unload, close-means-hide against quitting, key preview
 * routing, activation and modal runs, then the control helpers for tags, tool tips, control arrays
 * and the wait cursor. Tests that unload end with flushDeletes so QPointer checks see the
 * deletion, and tests that install an error sink reset it to nullptr before asserting.
 */
#include "host/error.h"
#include "host/form.h"
#include "host/keys.h"
#include "host/services.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace host;

namespace {

// A form that records what its handlers saw.
class ProbeForm : public Form {
public:
    // The object name is what isFormLoaded(QString) and findLoadedForm look up, so each test gives
    // its form a name no other test uses.
    explicit ProbeForm(const QString& name, QWidget* parent = nullptr) : Form(parent) {
        setObjectName(name);
    }
    // Counts onLoad calls; tests expect 1 however many show, hide and load calls come before.
    int loads = 0;
    // The UnloadMode of each onQueryUnload call in order: Code for unload(), ControlMenu for a
    // user close, AppWindows when the application quits.
    QList<UnloadMode> queries;
    int unloads = 0;
    // Copied into the cancel flag of the query or unload handler, so a test can refuse the unload
    // at either stage.
    bool cancelQuery = false;
    bool cancelUnload = false;
    bool throwInUnload = false;
    // Makes the query handler call unload() on its own form while it is already unloading.
    bool unloadSelfInQuery = false;
    QStringList keys; // "down:<vk>" / "up:<vk>"
    // Virtual key the key handlers report as consumed; 0 consumes nothing, since formKeyDown also
    // requires a non-zero key.
    int consumeVk = 0;
    // Pairs presses with releases; acted counts the releases the tracker accepts as ending a press
    // seen in this form.
    KeyTracker tracker;
    int acted = 0;

protected:
    void onLoad() override {
        ++loads;
        load(); // touching the form inside its load handler does not load it again
    }
    void onQueryUnload(bool& cancel, UnloadMode mode) override {
        queries << mode;
        cancel = cancelQuery;
        if (unloadSelfInQuery)
            unload(); // re-entry while unloading does nothing
    }
    void onUnload(bool& cancel) override {
        ++unloads;
        cancel = cancelUnload;
        if (throwInUnload)
            throw Error(makeErrorNumber(77), QStringLiteral("dans Unload"));
    }
    // Consumes only when tracker.press returns a non-zero key equal to consumeVk, while the logged
    // entry always uses virtualKey(e).
    bool formKeyDown(QKeyEvent* e) override {
        const int vk = tracker.press(e);
        keys << QStringLiteral("down:%1").arg(virtualKey(e));
        return vk != 0 && vk == consumeVk;
    }
    // Unlike formKeyDown, the release is consumed by comparing virtualKey(e) directly, whether or
    // not the tracker accepted it.
    bool formKeyUp(QKeyEvent* e) override {
        keys << QStringLiteral("up:%1").arg(virtualKey(e));
        if (tracker.release(e))
            ++acted;
        return virtualKey(e) == consumeVk;
    }
    // throwInActivate makes this throw error 78 so the test can check it reaches the error sink.
    void onActivate() override {
        ++activations;
        if (throwInActivate)
            throw Error(makeErrorNumber(78), QStringLiteral("dans Activate"));
    }

public:
    int activations = 0;
    bool throwInActivate = false;
};

// A control that records the keys that reach it.
class KeyEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Keys that actually reached the control, compared against what the form previewed.
    QStringList seen;

protected:
    // Logged before the base class handles it, so a key the form consumed never appears here.
    void keyPressEvent(QKeyEvent* e) override {
        seen << QStringLiteral("down:%1").arg(virtualKey(e));
        QLineEdit::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        seen << QStringLiteral("up:%1").arg(virtualKey(e));
        QLineEdit::keyReleaseEvent(e);
    }
};

// unload leaves the form alive until deferred deletion; sending posted DeferredDelete events runs
// those deletions without an event loop, so a QPointer is null afterwards.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(Form, CreatedIsNotLoadedAndLoadsOnce) {
    QPointer<ProbeForm> f = new ProbeForm("frmProbe");
    EXPECT_FALSE(f->isLoaded());
    EXPECT_FALSE(isFormLoaded(f));
    EXPECT_FALSE(isFormLoaded("frmProbe")); // asking never loads it
    EXPECT_EQ(f->loads, 0);

    QSignalSpy loaded(f.data(), &Form::loaded);
    // The first showForm loads the form; the later show, hide and load calls find it loaded and
    // must not run onLoad again.
    f->showForm();
    f->hideForm();
    f->load();
    f->showForm();
    EXPECT_EQ(f->loads, 1);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_TRUE(isFormLoaded(f));
    EXPECT_TRUE(isFormLoaded("frmProbe"));
    EXPECT_EQ(findLoadedForm("frmProbe"), f.data());

    // unload returns true when neither handler cancels.
    EXPECT_TRUE(f->unload());
    flushDeletes();
    EXPECT_TRUE(f.isNull());
    EXPECT_FALSE(isFormLoaded("frmProbe"));
}

TEST(Form, HideKeepsTheFormLoadedUnloadDeletesItLater) {
    QPointer<ProbeForm> f = new ProbeForm("frmHide");
    f->showForm();
    f->hideForm();
    EXPECT_TRUE(f->isHidden());
    EXPECT_TRUE(isFormLoaded(f));
    EXPECT_EQ(f->unloads, 0);

    QSignalSpy unloaded(f.data(), &Form::unloaded);
    EXPECT_TRUE(f->unload());
    // Still alive until the event loop deletes it: a handler may unload its own form.
    ASSERT_FALSE(f.isNull());
    // Between unload and deletion the form reports isUnloading and the registry no longer lists
    // it.
    EXPECT_TRUE(f->isUnloading());
    EXPECT_FALSE(isFormLoaded(f));
    EXPECT_TRUE(f->isHidden());
    EXPECT_EQ(unloaded.count(), 1);
    // A direct unload() reaches the query handler as UnloadMode::Code, exactly once.
    EXPECT_EQ(f->queries, QList<UnloadMode>{UnloadMode::Code});
    f->showForm(); // a form on its way out is not shown again
    EXPECT_TRUE(f->isHidden());
    flushDeletes();
    EXPECT_TRUE(f.isNull());
}

// The registry follows load order, not creation order: a is created first but b loads first, so
// the list is {b, a}; c is never loaded and never listed.
TEST(Form, RegistryKeepsLoadOrderAndForgetsDeletedForms) {
    auto* a = new ProbeForm("frmA");
    auto* b = new ProbeForm("frmB");
    auto* c = new ProbeForm("frmC");
    b->load();
    a->load();
    EXPECT_EQ(loadedForms(), (QList<Form*>{b, a}));
    delete a; // deleted without unload (e.g. with its parent): leaves the registry too
    EXPECT_EQ(loadedForms(), (QList<Form*>{b}));
    b->unload();
    EXPECT_TRUE(loadedForms().isEmpty());
    delete c;
    flushDeletes();
}

// A cancelled query stops before onUnload runs (unloads stays 0); a cancelled onUnload also keeps
// the form loaded; the third call with both flags off goes through.
TEST(Form, QueryUnloadOrUnloadMayCancel) {
    auto* f = new ProbeForm("frmCancel");
    f->load();
    f->cancelQuery = true;
    EXPECT_FALSE(f->unload());
    EXPECT_TRUE(isFormLoaded(f));
    EXPECT_EQ(f->unloads, 0);
    f->cancelQuery = false;
    f->cancelUnload = true;
    EXPECT_FALSE(f->unload());
    EXPECT_TRUE(isFormLoaded(f));
    f->cancelUnload = false;
    EXPECT_TRUE(f->unload());
    EXPECT_FALSE(isFormLoaded(f));
    flushDeletes();
}

// The re-entrant unload inside the query handler is ignored, so onUnload runs once; its Error 77
// goes to the sink instead of out of unload(), which still returns true and finishes.
TEST(Form, ErrorInUnloadHandlerIsReportedAndUnloadGoesOn) {
    QList<Error> seen;
    // Captures reported errors; reset to nullptr below before asserting so later tests are not
    // routed here.
    setErrorSink([&](const Error& e) { seen << e; });
    QPointer<ProbeForm> f = new ProbeForm("frmThrow");
    f->load();
    f->throwInUnload = true;
    f->unloadSelfInQuery = true;
    EXPECT_NO_THROW(EXPECT_TRUE(f->unload()));
    setErrorSink(nullptr);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].code(), 77);
    EXPECT_EQ(f->unloads, 1);
    EXPECT_FALSE(isFormLoaded(f));
    flushDeletes();
    EXPECT_TRUE(f.isNull());
}

// On a close-means-hide form, close() returns false and hides; the query sees ControlMenu and
// onUnload does not run. With the quitting flag set, close unloads and the query sees AppWindows.
TEST(Form, CloseMeansHideUnlessQuittingOrUnloaded) {
    QPointer<ProbeForm> f = new ProbeForm("frmSecondProbe");
    f->setCloseMeansHide(true);
    f->showForm();
    EXPECT_FALSE(f->close()); // the user's close: refused, the window hides
    EXPECT_TRUE(f->isHidden());
    EXPECT_TRUE(isFormLoaded(f));
    EXPECT_EQ(f->queries, QList<UnloadMode>{UnloadMode::ControlMenu});
    EXPECT_EQ(f->unloads, 0);

    f->showForm();
    // The quitting flag outlives this call, so it is cleared right after the close.
    setApplicationQuitting(true);
    EXPECT_TRUE(f->close()); // the program ends: the close goes through
    setApplicationQuitting(false);
    EXPECT_FALSE(isFormLoaded(f));
    EXPECT_EQ(f->queries.last(), UnloadMode::AppWindows);
    EXPECT_EQ(f->unloads, 1);
    flushDeletes();
    EXPECT_TRUE(f.isNull());

    QPointer<ProbeForm> g = new ProbeForm("frmSecondProbe2");
    g->setCloseMeansHide(true);
    g->showForm();
    EXPECT_TRUE(g->unload()); // the program's own unload is not turned into a hide
    flushDeletes();
    EXPECT_TRUE(g.isNull());
}

// Goes through the real QCoreApplication::quit path instead of setting the flag by hand; the flag
// stays set after exec returns, so the test clears it.
TEST(Form, QuittingTheApplicationUnloadsCloseMeansHideForms) {
    QPointer<ProbeForm> f = new ProbeForm("frmAtQuit");
    f->setCloseMeansHide(true);
    f->showForm();
    QList<UnloadMode> modes;
    int unloads = 0;
    // Values are copied inside the slot, at the moment of unload, because f is deleted by
    // flushDeletes before they are checked.
    QObject::connect(f, &Form::unloaded, [&] {
        modes = f->queries;
        unloads = f->unloads;
    });
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    // A timeout exits with 1, which fails the expectation on exec's result of 0.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); }); // never hang the run
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(applicationQuitting());
    setApplicationQuitting(false);
    EXPECT_EQ(modes, QList<UnloadMode>{UnloadMode::AppWindows});
    EXPECT_EQ(unloads, 1);
    flushDeletes();
    EXPECT_TRUE(f.isNull());
    EXPECT_FALSE(isFormLoaded("frmAtQuit"));
}

// Without close-means-hide, close() unloads; a cancelled query makes close return false and leaves
// the form visible and loaded.
TEST(Form, PlainFormUnloadsOnCloseAndQueryMayRefuse) {
    QPointer<ProbeForm> f = new ProbeForm("frmPlain");
    f->showForm();
    f->cancelQuery = true;
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(isFormLoaded(f));
    f->cancelQuery = false;
    EXPECT_TRUE(f->close());
    EXPECT_FALSE(isFormLoaded(f));
    EXPECT_EQ(f->unloads, 1);
    flushDeletes();
    EXPECT_TRUE(f.isNull());
}

TEST(Form, KeyPreviewSeesKeysOnceBeforeTheControl) {
    auto* f = new ProbeForm("frmKeys");
    auto* edit = new KeyEdit(f);
    f->setKeyPreview(true);
    f->showForm();

    // keyClick sends a press and then a release to the edit.
    QTest::keyClick(edit, Qt::Key_A);
    // Once each, though the line edit leaves some keys to its parents.
    EXPECT_EQ(f->keys, QStringList({"down:65", "up:65"}));
    EXPECT_EQ(edit->seen, QStringList({"down:65", "up:65"}));
    EXPECT_EQ(edit->text(), QStringLiteral("a"));

    // Escape is ignored by the line edit and walks up to the form: still seen once.
    f->keys.clear();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(f->keys, QStringList({"down:27", "up:27"}));
    // 2 counts the release of A and the release of Escape, each paired with its press; acted is
    // not cleared between them.
    EXPECT_EQ(f->acted, 2);

    // A consumed key never reaches the control.
    f->keys.clear();
    edit->seen.clear();
    // 'B' is the virtual key 66 logged below, so the press is consumed, and formKeyUp consumes the
    // release by the same comparison: the edit sees neither.
    f->consumeVk = 'B';
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_EQ(f->keys, QStringList({"down:66", "up:66"}));
    EXPECT_TRUE(edit->seen.isEmpty());
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
    f->unload();
    flushDeletes();
}

// The activate handler runs when the window comes forward, and on the window's own focus only
// when asked; an error in it is reported, never thrown into the event loop.
TEST(Form, TheActivateHandlerRunsWhenTheWindowComesForward) {
    // The error sink collects the error thrown at the end of the test; it is reset to nullptr
    // before the assertions.
    QList<Error> seen;
    setErrorSink([&](const Error& e) { seen << e; });
    auto* f = new ProbeForm("frmActivate");
    auto* edit = new QLineEdit(f);
    // StrongFocus lets the form itself take focus in the loop below.
    f->setFocusPolicy(Qt::StrongFocus);
    f->showForm();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // Becoming the active window runs onActivate once.
    EXPECT_EQ(f->activations, 1);

    for (const bool onOwnFocus : {false, true}) {
        SCOPED_TRACE(onOwnFocus);
        f->setActivateOnOwnFocus(onOwnFocus);
        // Focus goes to the edit first, so setFocus on the form is a real focus change onto the
        // form; only when setActivateOnOwnFocus(true) does that run onActivate again.
        edit->setFocus();
        const int before = f->activations;
        f->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), f);
        EXPECT_EQ(f->activations, before + (onOwnFocus ? 1 : 0));
    }

    f->throwInActivate = true;
    edit->setFocus();
    // The throwing activate handler must not let error 78 escape setFocus; it is expected in the
    // sink instead.
    EXPECT_NO_THROW(f->setFocus());
    setErrorSink(nullptr);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].code(), 78);
    f->unload();
    flushDeletes();
}

TEST(Form, KeyPreviewThroughTheWindowSystemPath) {
    // Keys as the platform delivers them: to the window, then to its focused control.
    auto* f = new ProbeForm("frmWindowKeys");
    auto* edit = new KeyEdit(f);
    f->setKeyPreview(true);
    f->showForm();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    // Sending to the window handle makes Qt route the key to the focused edit; previewed keys are
    // logged once and Q still types into the edit.
    QTest::keyClick(f->windowHandle(), Qt::Key_Escape);
    QTest::keyClick(f->windowHandle(), Qt::Key_Q);
    EXPECT_EQ(f->keys, QStringList({"down:27", "up:27", "down:81", "up:81"}));
    EXPECT_EQ(edit->text(), QStringLiteral("q"));
    // 'W' is consumed, so the Ctrl+W press must not reach the edit; only the press is checked.
    f->consumeVk = 'W';
    QTest::keyClick(f->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(edit->seen.contains(QStringLiteral("down:87")));
    f->unload();
    flushDeletes();
}

// A handler that waits (a search waiting for its ranking) may watch the whole application
// for a while; the key it handles is still seen once, though Qt's list of application
// watchers changed under it.
TEST(Form, AKeyWhoseHandlerWatchesTheApplicationIsSeenOnce) {
    // A filter that passes every event on, since QObject::eventFilter returns false by default.
    struct Watcher : QObject {};
    struct WatchingForm : ProbeForm {
        using ProbeForm::ProbeForm;
        bool formKeyDown(QKeyEvent* e) override {
            return watchWhile([&] { return ProbeForm::formKeyDown(e); });
        }
        bool formKeyUp(QKeyEvent* e) override {
            return watchWhile([&] { return ProbeForm::formKeyUp(e); });
        }
        // Installs and removes an application event filter around the handler, so Qt's filter list
        // changes during dispatch of that key; two clicks must still log exactly four entries.
        bool watchWhile(const std::function<bool()>& handle) {
            Watcher watcher;
            qApp->installEventFilter(&watcher);
            const bool consumed = handle();
            qApp->removeEventFilter(&watcher);
            return consumed;
        }
    };
    auto* f = new WatchingForm("frmWatching");
    auto* edit = new KeyEdit(f);
    f->setKeyPreview(true);
    f->showForm();
    QTest::keyClick(edit, Qt::Key_J);
    QTest::keyClick(edit, Qt::Key_J);
    EXPECT_EQ(f->keys, QStringList({"down:74", "up:74", "down:74", "up:74"}));
    EXPECT_EQ(f->acted, 2);
    f->unload();
    flushDeletes();
}

TEST(Form, ReleaseWithoutPressInTheFormIsNotActedOn) {
    auto* f = new ProbeForm("frmTrack");
    auto* edit = new KeyEdit(f);
    f->setKeyPreview(true);
    f->showForm();
    // The tracker never saw the press, so this release must not count in acted.
    QTest::keyRelease(edit, Qt::Key_Escape); // pressed elsewhere, released here
    EXPECT_EQ(f->acted, 0);
    QTest::keyPress(edit, Qt::Key_Escape);
    QTest::keyPress(edit, Qt::Key_Escape, Qt::NoModifier); // no auto-repeat flag: a new press
    // Two presses and one release count as one action: acted becomes 1, not 2.
    QTest::keyRelease(edit, Qt::Key_Escape);
    EXPECT_EQ(f->acted, 1);
    f->unload();
    flushDeletes();
}

// Without key preview the form's handlers see only keys a control passes on.
TEST(Form, KeyPreviewOffLeavesKeysToTheControls) {
    auto* f = new ProbeForm("frmNoPreview");
    auto* button = new QPushButton(f);
    auto* edit = new KeyEdit(f);
    f->showForm();
    QTest::keyClick(edit, Qt::Key_A); // the edit takes it
    EXPECT_TRUE(f->keys.isEmpty());
    QTest::keyClick(button, Qt::Key_F5); // the button leaves it to the form
    EXPECT_EQ(f->keys, QStringList({"down:116", "up:116"}));
    f->unload();
    flushDeletes();
}

// other is a separate top-level widget, not a child of f, so keys sent to it stay out of f's log.
TEST(Form, KeysOfAnotherWindowAreNotPreviewed) {
    auto* f = new ProbeForm("frmOwner");
    f->setKeyPreview(true);
    f->showForm();
    KeyEdit other;
    other.show();
    QTest::keyClick(&other, Qt::Key_A);
    EXPECT_TRUE(f->keys.isEmpty());
    f->unload();
    flushDeletes();
}

// A plain std::runtime_error from formKeyDown is still turned into one sink report, and since the
// handler consumed nothing the X reaches the edit.
TEST(Form, ExceptionInKeyHandlerDoesNotEndTheProgram) {
    struct Thrower : Form {
        bool formKeyDown(QKeyEvent*) override { throw std::runtime_error("touche"); }
    };
    QList<Error> seen;
    setErrorSink([&](const Error& e) { seen << e; });
    auto* f = new Thrower;
    auto* edit = new QLineEdit(f);
    f->setKeyPreview(true);
    f->showForm();
    QTest::keyClick(edit, Qt::Key_X);
    setErrorSink(nullptr);
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(edit->text(), QStringLiteral("x")); // the failed handler consumed nothing
    f->unload();
    flushDeletes();
}

// showModal must load the form before handing it to the runner, which the script checks, and
// returns the script's result; runner.count shows it ran once.
TEST(Form, ShowModalGoesThroughTheRunner) {
    ScriptedModalRunner runner([](QWidget* w) {
        auto* f = qobject_cast<Form*>(w);
        EXPECT_TRUE(f && f->isLoaded());
        return ResultYes;
    });
    // Routes modalRunner() to the scripted runner for this test.
    ServiceOverride<ModalRunner> use(runner);
    auto* f = new ProbeForm("frmAsk");
    EXPECT_EQ(f->showModal(), ResultYes);
    EXPECT_EQ(f->loads, 1);
    EXPECT_EQ(runner.count(), 1);
    f->unload();
    flushDeletes();
}

TEST(Form, DefaultModalRunnerReturnsWhenTheFormHides) {
    // The test main answers dialogs without showing them; this one is about the real runner.
    host::ModalRunner real;
    host::ServiceOverride<host::ModalRunner> useReal(real);
    auto* f = new ProbeForm("frmModal");
    // Runs once run() has started waiting; setting the result and then hiding is what makes run
    // return ResultCancel.
    QTimer::singleShot(0, f, [f] {
        f->setModalResult(ResultCancel);
        f->hideForm();
    });
    EXPECT_EQ(modalRunner().run(f), ResultCancel);
    EXPECT_TRUE(f->isHidden());
    // After run returns, the window is left non-modal.
    EXPECT_EQ(f->windowModality(), Qt::NonModal);
    delete f;
}

// Checks per-widget tags, tool tip text and control arrays built from object names plus indexes.
TEST(Controls, TagToolTipAndIndex) {
    QWidget form;
    auto* b = new QPushButton(&form);
    EXPECT_EQ(tag(b), QString());
    setTag(b, QStringLiteral("Valider votre choix et fermer la fenêtre"));
    EXPECT_EQ(tag(b), QStringLiteral("Valider votre choix et fermer la fenêtre"));

    // A title holding markup is shown as written, not interpreted.
    setToolTipText(b, QStringLiteral("<b>Rome</b> & l'Empire"));
    EXPECT_EQ(toolTipText(b), QStringLiteral("<b>Rome</b> & l'Empire"));
    // The stored tool tip has the markup escaped, while toolTipText returns the text as it was
    // set.
    EXPECT_TRUE(b->toolTip().contains(QStringLiteral("&lt;b&gt;")));
    setToolTipText(b, QStringLiteral("Imprimer"));
    EXPECT_EQ(b->toolTip(), QStringLiteral("Imprimer"));
    // An empty text clears the tool tip.
    setToolTipText(b, QString());
    EXPECT_TRUE(b->toolTip().isEmpty());

    // A control with no index set reports -1.
    EXPECT_EQ(controlIndex(b), -1);
    auto* inner = new QWidget(&form);
    QList<QPushButton*> made;
    // Indexes are set out of order (3, 0, 5) and index 5 sits in a nested widget; controlArray
    // searches nested widgets and sorts by index, giving made[1], made[0], made[2].
    for (int i : {3, 0, 5}) {
        auto* m = new QPushButton(i == 5 ? inner : &form); // arrays may sit in a frame
        m->setObjectName(QStringLiteral("cmdChronoFilter"));
        setControlIndex(m, i);
        made << m;
    }
    auto* stray = new QPushButton(&form); // same name, no index: not a member
    stray->setObjectName(QStringLiteral("cmdChronoFilter"));
    const QList<QWidget*> arr = controlArray(&form, QStringLiteral("cmdChronoFilter"));
    ASSERT_EQ(arr.size(), 3);
    EXPECT_EQ(arr[0], made[1]);
    EXPECT_EQ(arr[1], made[0]);
    EXPECT_EQ(arr[2], made[2]);
    EXPECT_EQ(controlAt<QPushButton>(&form, QStringLiteral("cmdChronoFilter"), 5), made[2]);
    // No member has index 1, so controlAt returns nullptr.
    EXPECT_EQ(controlAt(&form, QStringLiteral("cmdChronoFilter"), 1), nullptr);
}

// The WaitCursor sets a wait override cursor and its destructor removes it while the thrown Error
// unwinds the try block.
TEST(Controls, WaitCursorRestoresOnEveryExit) {
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        WaitCursor wait;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw Error(1, QStringLiteral("x"));
    } catch (const Error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
