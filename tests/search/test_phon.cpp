// The approximate-forms window: what each way out of it gives the caller, when it does
// not open, the keys whose press it did not see, and a fresh window per call.
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/contentfixture.h"
#include "core/ui/frmmessage.h"
#include "host/error.h"
#include "host/form.h"
#include "host/services.h"
#include "outside/library/approxforms.h"
#include "outside/library/errors.h"
#include "outside/tlist/tlist.h"
#include "search/frmphon.h"
#include "support/listrows.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Tests frmPhon::GetForme, which puts up a window of approximate forms of an expression and, when
// one is chosen, writes that form back into the expression. UseForms swaps the form list in
// through frmPhon::setFormSource. Every modal widget goes through Reader's scripted runner, which
// shows the window, plays the case's keys or clicks on it, then hides it. Windows are held by
// QPointer, so flushDeletes, which delivers pending deferred deletions at once, lets a test see
// that the window was destroyed along with its call. Phon's TearDown also flushes before the
// content fixture is taken down.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Forms as the library would give them; an index listed in failAt raises that error.
class Forms : public outside::EntryList {
public:
    // failAt defaults to -1, an index no row has, so by default every title is readable; failCode
    // is the error raised at that index.
    explicit Forms(QStringList titles, int failAt = -1, int failCode = 0)
        : m_titles(std::move(titles)), m_failAt(failAt), m_failCode(failCode) {}
    qint32 Count() const override { return qint32(m_titles.size()); }
    QString ItemTitle(qint32 i) const override {
        // The error is raised here rather than in Count, so the window learns the list's size
        // first and only meets the error while reading that row.
        if (i == m_failAt)
            outside::raise(m_failCode, QStringLiteral("forme illisible"));
        return m_titles.value(i);
    }
    qint32 ItemType(qint32) const override { return 0; }
    qint32 ItemID(qint32) const override { return 0; }
    // Delegates to ItemTitle so the failing row fails whichever way its text is read.
    QString ItemTextPart(qint32 i, int) const override { return ItemTitle(i); }

private:
    QStringList m_titles;
    int m_failAt;
    int m_failCode;
};

// The window's forms come from `source` for the test's time; the expressions asked are kept.
struct UseForms {
    // The installed source records each expression it is asked for, then returns make's list. The
    // lambda captures this, so a UseForms must stay where it was built while its source is
    // installed.
    explicit UseForms(std::function<std::shared_ptr<const outside::EntryList>()> make) {
        previous = frmPhon::setFormSource([this, make](const QString& expr) {
            asked << expr;
            return make();
        });
    }
    // Makes a fresh Forms on each call, so no two windows share a list.
    explicit UseForms(const QStringList& titles)
        : UseForms([titles] { return std::make_shared<Forms>(titles); }) {}
    // Puts back the previous source. Nested UseForms, as in EachCallHasAFreshWindow, are destroyed
    // in reverse order and so restore in turn.
    ~UseForms() { frmPhon::setFormSource(std::move(previous)); }
    frmPhon::FormSource previous;
    QStringList asked;
};

// The reader: each window shown is made visible, answered with `act`, then hidden if it
// is still up; messages are noted and closed.
struct Reader {
    // With act left empty, a window is shown and hidden without being touched.
    std::function<void(frmPhon*)> act;
    QList<QPointer<frmPhon>> windows;
    QStringList messages;
    bool stillShown = false;
    // Called for each modal widget. A message's label text is kept. A frmPhon is shown, activated
    // and given list focus, so keys sent to it land as they would when on screen; then act runs.
    // Returning 1 answers every modal.
    host::ScriptedModalRunner runner{[this](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w))
            messages << m->lbl->text();
        if (auto* d = qobject_cast<frmPhon*>(w)) {
            windows << d;
            d->show();
            d->activateWindow();
            d->tlist->setFocus();
            if (act)
                act(d);
            // Records whether act left the window open; the hide that follows ends the call for a
            // case that did.
            stillShown = d->isVisible();
            d->hide();
        }
        return 1;
    }};
    // Declared after runner, so it is built after the runner and torn down before it; the override
    // holds for the reader's whole life.
    host::ServiceOverride<host::ModalRunner> use{runner};
};

class Phon : public core_test::WithContentBase {
protected:
    // Pending deletions run before the base teardown, while the content they may touch is still
    // there.
    void TearDown() override {
        flushDeletes();
        WithContentBase::TearDown();
    }
    // A member, so every test in this fixture has its modals answered by the reader.
    Reader reader;
};

// Row 0, volcan, is the row selected when the window opens, as the layout test checks.
const QStringList kForms = {QStringLiteral("volcan"), QStringLiteral("vulcain"),
                            QStringLiteral("volcans")};

using testsupport::rowCentre;

} // namespace

// Every case makes one GetForme call from "volquan" with the same three forms. A choice writes the
// row's text into expr; a cancel leaves it. windows grows by one per call, which the final count
// checks.
TEST_F(Phon, EachWayOutGivesItsResultAndExpression) {
    UseForms forms(kForms);
    const struct {
        const char* name;
        std::function<void(frmPhon*)> act;
        bool chosen;
        const char* expr;
        bool stillShown;
    } cases[] = {
        {"Chercher", [](frmPhon* d) { QTest::mouseClick(d->cmdSearch, Qt::LeftButton); }, true,
         "volcan", false},
        {"Chercher on another row",
         [](frmPhon* d) {
             // Down moves the selection from row 0 to row 1, vulcain.
             QTest::keyClick(d->tlist, Qt::Key_Down);
             QTest::mouseClick(d->cmdSearch, Qt::LeftButton);
         },
         true, "vulcain", false},
        {"Chercher with no row",
         [](frmPhon* d) {
             // With no row selected, Chercher ends the call with false and leaves the expression
             // as it was.
             d->tlist->setListIndex(-1);
             QTest::mouseClick(d->cmdSearch, Qt::LeftButton);
         },
         false, "volquan", false},
        {"double-click",
         [](frmPhon* d) {
             // As the window system delivers it: a click, then the double click.
             const QPoint row2 = rowCentre(d->tlist, 2);
             // Row 2 is volcans. The plain click is sent before the double click, in the order the
             // comment above describes.
             QTest::mouseClick(d->tlist->viewport(), Qt::LeftButton, {}, row2);
             QTest::mouseDClick(d->tlist->viewport(), Qt::LeftButton, {}, row2);
         },
         true, "volcans", false},
        {"Enter", [](frmPhon* d) { QTest::keyClick(d, Qt::Key_Return); }, true, "volcan", false},
        {"keypad Enter", [](frmPhon* d) { QTest::keyClick(d, Qt::Key_Enter, Qt::KeypadModifier); },
         true, "volcan", false},
        {"Shift+Enter does nothing",
         [](frmPhon* d) { QTest::keyClick(d, Qt::Key_Return, Qt::ShiftModifier); }, true, "volcan",
         true},
        {"Enter on Annuler is the button's",
         [](frmPhon* d) {
             // With focus on Annuler, Return presses that button, so the case cancels instead of
             // choosing.
             d->cmdCancel->setFocus();
             QTest::keyClick(d->cmdCancel, Qt::Key_Return);
         },
         false, "volquan", false},
        {"Annuler", [](frmPhon* d) { QTest::mouseClick(d->cmdCancel, Qt::LeftButton); }, false,
         "volquan", false},
        {"Esc", [](frmPhon* d) { QTest::keyClick(d, Qt::Key_Escape); }, false, "volquan", false},
        {"Shift+Esc does nothing",
         [](frmPhon* d) { QTest::keyClick(d, Qt::Key_Escape, Qt::ShiftModifier); }, true, "volcan",
         true},
        {"Ctrl+W", [](frmPhon* d) { QTest::keyClick(d, Qt::Key_W, Qt::ControlModifier); }, false,
         "volquan", false},
        {"close button",
         [](frmPhon* d) {
             // Press and release go separately onto the centre of the title bar's button at index
             // 1.
             const QPoint onClose = d->titleBar.buttonRect(1).center();
             QTest::mousePress(d, Qt::LeftButton, {}, onClose);
             QTest::mouseRelease(d, Qt::LeftButton, {}, onClose);
         },
         false, "volquan", false},
        {"system close",
         [](frmPhon* d) {
             // After close() the window is still loaded, and the case still expects false with the
             // expression unchanged.
             d->close();
             EXPECT_TRUE(d->isLoaded()); // only the call unloads it
         },
         false, "volquan", false},
    };
    // In the two Shift cases the keys did nothing, so the window is still shown after act. The
    // reader's hide then ends the call, and the expectations count row 0 as chosen.
    for (const auto& c : cases) {
        reader.act = c.act;
        QString expr = QStringLiteral("volquan");
        EXPECT_EQ(frmPhon::GetForme(expr), c.chosen) << c.name;
        EXPECT_EQ(expr, QString::fromUtf8(c.expr)) << c.name;
        EXPECT_EQ(reader.stillShown, c.stillShown) << c.name;
        // The window went with the call.
        flushDeletes();
        // ASSERT, so that last() is never taken on an empty list.
        ASSERT_FALSE(reader.windows.isEmpty());
        EXPECT_TRUE(reader.windows.last().isNull()) << c.name;
        // Besides the pointer going null, the host no longer reports frmPhon as loaded.
        EXPECT_FALSE(host::isFormLoaded(QStringLiteral("frmPhon"))) << c.name;
    }
    // One window per case, and no case raised a message.
    EXPECT_EQ(reader.windows.size(), int(std::size(cases)));
    EXPECT_TRUE(reader.messages.isEmpty());
}

// Each case gives the source nothing to show: an empty list, a null list, a NoKeyword error or a
// BaseUnusable error. All four return false, leave expr as is, ask the source exactly once and
// open no window; only BaseUnusable puts up a message.
TEST_F(Phon, WithoutFormsNoWindowOpens) {
    const struct {
        const char* name;
        std::function<std::shared_ptr<const outside::EntryList>()> make;
        bool reported;
    } cases[] = {
        {"no form", [] { return std::make_shared<Forms>(QStringList()); }, false},
        {"no list", [] { return nullptr; }, false},
        {"304",
         []() -> std::shared_ptr<const outside::EntryList> {
             // The declared return type lets a lambda whose body only raises fit the
             // std::function.
             outside::raise(outside::code::NoKeyword, QStringLiteral("aucune forme"));
         },
         false},
        {"another error",
         []() -> std::shared_ptr<const outside::EntryList> {
             outside::raise(outside::code::BaseUnusable, QStringLiteral("base illisible"));
         },
         true},
    };
    for (const auto& c : cases) {
        // Built inside the loop, so each case's source is installed and restored on its own and
        // asked starts empty.
        UseForms forms(c.make);
        reader.messages.clear();
        QString expr = QStringLiteral("xyzzy");
        EXPECT_FALSE(frmPhon::GetForme(expr)) << c.name;
        EXPECT_EQ(expr, QStringLiteral("xyzzy")) << c.name;
        EXPECT_EQ(forms.asked, QStringList{QStringLiteral("xyzzy")}) << c.name;
        // windows is never cleared in this loop, so the check also covers every earlier case.
        EXPECT_TRUE(reader.windows.isEmpty()) << c.name;
        EXPECT_EQ(reader.messages.size(), c.reported ? 1 : 0) << c.name;
    }
}

TEST_F(Phon, AFormTheLibraryCannotGiveIsLeftOutOrEndsTheCall) {
    // "No form" for one entry leaves that row out.
    {
        // Row 0 raises NoKeyword, so volcan is left out and the list opens on vulcain.
        UseForms forms([] { return std::make_shared<Forms>(kForms, 0, outside::code::NoKeyword); });
        QStringList rows;
        reader.act = [&](frmPhon* d) {
            for (int i = 0; i < d->tlist->listCount(); ++i)
                rows << d->tlist->itemText(i);
            // Enter takes the first row shown, vulcain.
            QTest::keyClick(d, Qt::Key_Return);
        };
        QString expr = QStringLiteral("volquan");
        EXPECT_TRUE(frmPhon::GetForme(expr));
        EXPECT_EQ(rows, (QStringList{QStringLiteral("vulcain"), QStringLiteral("volcans")}));
        EXPECT_EQ(expr, QStringLiteral("vulcain"));
    }
    // Any other error is reported, shows nothing and takes the loaded window away.
    {
        // Row 1 raises BaseUnusable, so reading stops at row 1 and the window is never shown.
        UseForms forms(
            [] { return std::make_shared<Forms>(kForms, 1, outside::code::BaseUnusable); });
        // Cleared because the first block added a window.
        reader.windows.clear();
        reader.messages.clear();
        QString expr = QStringLiteral("volquan");
        EXPECT_FALSE(frmPhon::GetForme(expr));
        EXPECT_EQ(expr, QStringLiteral("volquan"));
        EXPECT_TRUE(reader.windows.isEmpty());
        // The one message shown carries the raised text.
        EXPECT_EQ(reader.messages, QStringList{QStringLiteral("(104) forme illisible")});
        EXPECT_FALSE(host::isFormLoaded(QStringLiteral("frmPhon")));
    }
}

TEST_F(Phon, AKeyPressedBeforeTheWindowOpenedDoesNothing) {
    UseForms forms(kForms);
    QWidget elsewhere;
    // Enter and Esc went down in the search box and come up in the window.
    QTest::keyPress(&elsewhere, Qt::Key_Return);
    QTest::keyPress(&elsewhere, Qt::Key_Escape);
    bool shownAfterReleases = false;
    reader.act = [&](frmPhon* d) {
        QTest::keyRelease(d, Qt::Key_Return);
        QTest::keyRelease(d, Qt::Key_Escape);
        // A Ctrl+W release with no press is ignored the same way.
        QTest::keyRelease(d, Qt::Key_W, Qt::ControlModifier);
        // Still visible means none of the three releases acted.
        shownAfterReleases = d->isVisible();
        // A key pressed and released in the window acts.
        QTest::keyClick(d->tlist, Qt::Key_Down);
        // Down, then Return on the list, chooses row 1.
        QTest::keyClick(d->tlist, Qt::Key_Return);
    };
    QString expr = QStringLiteral("volquan");
    EXPECT_TRUE(frmPhon::GetForme(expr));
    EXPECT_TRUE(shownAfterReleases);
    EXPECT_EQ(expr, QStringLiteral("vulcain"));
}

TEST_F(Phon, EachCallHasAFreshWindow) {
    UseForms first(kForms);
    QStringList rows;
    QStringList words;
    reader.act = [&](frmPhon* d) {
        words << d->lblMot->Caption();
        for (int i = 0; i < d->tlist->listCount(); ++i)
            rows << d->tlist->itemText(i);
        // Only the press reaches this window: its release comes in the next one.
        QTest::keyPress(d, Qt::Key_Escape);
        // Chercher ends the first call on row 0 while Escape is still down.
        QTest::mouseClick(d->cmdSearch, Qt::LeftButton);
    };
    QString expr = QStringLiteral("volquan");
    EXPECT_TRUE(frmPhon::GetForme(expr));
    flushDeletes();

    // A second source installed over the first; destruction undoes the two in reverse order.
    UseForms second(QStringList{QStringLiteral("guerre")});
    bool shownAfterRelease = false;
    reader.act = [&](frmPhon* d) {
        words << d->lblMot->Caption();
        for (int i = 0; i < d->tlist->listCount(); ++i)
            rows << d->tlist->itemText(i);
        // This is the release of the Escape pressed in the first window. The window staying
        // visible shows that a fresh window ignores it.
        QTest::keyRelease(d, Qt::Key_Escape);
        shownAfterRelease = d->isVisible();
        QTest::mouseClick(d->cmdSearch, Qt::LeftButton);
    };
    expr = QStringLiteral("gerre");
    EXPECT_TRUE(frmPhon::GetForme(expr));
    EXPECT_EQ(expr, QStringLiteral("guerre"));
    EXPECT_TRUE(shownAfterRelease);

    ASSERT_EQ(reader.windows.size(), 2);
    EXPECT_TRUE(reader.windows[0].isNull()); // the first went with its call
    EXPECT_EQ(words, (QStringList{QStringLiteral("volquan"), QStringLiteral("gerre")}));
    // Rows gathered over both calls: the three forms of the first call, then guerre from the
    // second.
    EXPECT_EQ(rows, QStringList(kForms) << QStringLiteral("guerre"));
}

TEST_F(Phon, LooksAndKeepsItsDistancesAsDesigned) {
    UseForms forms(kForms);
    reader.act = [](frmPhon* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Formes approchantes"));
        EXPECT_EQ(d->tlist->listIndex(), 0);
        EXPECT_EQ(d->tlist->rowHeight(), 19);
        EXPECT_EQ(d->cmdSearch->Caption(), QStringLiteral("Chercher"));
        EXPECT_EQ(d->cmdCancel->Caption(), QStringLiteral("Annuler"));
        EXPECT_EQ(host::toolTipText(d->cmdCancel), QStringLiteral("Annuler et fermer la fenêtre"));
        const QRect c = d->contentsRect();
        // In a client area of 179 by 209, lblMot sits at (18,11) and stops one pixel short of the
        // right edge (width 160). The list starts at 46 and leaves 40 below it (height 123).
        // Annuler sits 16 from the right and bottom, at (106,176), and Chercher sits 15 to its
        // left, at (31,176).
        EXPECT_EQ(c.size(), QSize(179, 209));
        auto inClient = [&](QWidget* w) { return w->geometry().translated(-c.topLeft()); };
        EXPECT_EQ(inClient(d->lblMot), QRect(18, 11, 179 - 18 - 1, 17));
        EXPECT_EQ(inClient(d->tlist), QRect(1, 46, 177, 209 - 46 - 40));
        EXPECT_EQ(inClient(d->cmdCancel), QRect(179 - 16 - 57, 209 - 16 - 17, 57, 17));
        EXPECT_EQ(inClient(d->cmdSearch), QRect(179 - 16 - 57 - 15 - 60, 209 - 16 - 17, 60, 17));

        // The outline and the line above the list.
        const QImage img = d->grab().toImage();
        // The outline colour appears on the left edge and along y 45, the line just above the
        // list; inside at y 30 is the fill colour.
        const QColor outline(0x84, 0x94, 0xC2);
        EXPECT_EQ(img.pixelColor(c.left(), c.top() + 30), outline);
        EXPECT_EQ(img.pixelColor(c.left() + 90, c.top() + 45), outline);
        EXPECT_EQ(img.pixelColor(c.left() + 90, c.top() + 30), QColor(0xD6, 0xDE, 0xEF));

        // Larger: the distances to the edges hold; smaller: it grows back.
        d->resize(d->width() + 50, d->height() + 30);
        EXPECT_EQ(inClient(d->tlist), QRect(1, 46, 227, 239 - 46 - 40));
        EXPECT_EQ(inClient(d->cmdCancel).topLeft(), QPoint(229 - 16 - 57, 239 - 16 - 17));
        // Shrinking below the designed size puts the client back at 179 by 209.
        d->resize(100, 80);
        EXPECT_EQ(d->contentsRect().size(), QSize(179, 209));
        // Closes the window on row 0, so the call returns true.
        QTest::keyClick(d, Qt::Key_Return);
    };
    QString expr = QStringLiteral("volquan");
    EXPECT_TRUE(frmPhon::GetForme(expr));
}

// No UseForms here, so the window's forms come from the source in place without an override, over
// the fixture's base.
TEST_F(Phon, TheLibrarysFormsOfAMisspeltWord) {
    // The library's approximate forms over the small base, whose texts say "volcan".
    QString first;
    reader.act = [&](frmPhon* d) {
        // Reads the row selected when the window opens, before Enter takes it.
        first = d->tlist->itemText(d->tlist->listIndex());
        QTest::keyClick(d, Qt::Key_Return);
    };
    QString expr = QStringLiteral("volquan");
    EXPECT_TRUE(frmPhon::GetForme(expr));
    EXPECT_EQ(first, QStringLiteral("volcan"));
    EXPECT_EQ(expr, QStringLiteral("volcan"));
    EXPECT_TRUE(reader.messages.isEmpty());
}
