// The almanac, the chronology and the theme tree as a reader meets them: the reader started
// on the sample base through the real start routine on a 14 July, each scenario from a
// fresh start, driven by clicks and keys.
#include "controls/tlmbmparrow.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/ctimer.h"
#include "core/domain.h"
#include "core/globals.h"
#include "docview/frmsecond.h"
#include "host/form.h"
#include "host/services.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmclassif.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpicture.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/appmain.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/chrono/chronoview.h"
#include "outside/library/library.h"
#include "outside/library/types.h"
#include "outside/textengine/medview.h"
#include "outside/tlist/tlist.h"
#include "panels/tlmephemeride.h"
#include "support/testing.h"
#include "xdisplay.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace doctype = domain::doctype;

namespace {

// The real clock, but today is 14 July.
class July14 : public host::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2024, 7, 14), QTime::currentTime()); }
};

// The reader started through the start routine on the sample base, on 14 July; closed at
// the end of the test.
class ChronoEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Main(), StartResult::Running);
        main = frmMain::instance();
        ASSERT_NE(main, nullptr);
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }
    void TearDown() override {
        if (main)
            main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(reader.messages.isEmpty()) << reader.messages.join('\n').toStdString();
    }

    static void letEventsRun() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QString title() const { return main->lblTitle->Caption(); }
    std::shared_ptr<outside::Document> doc(qint32 id) const {
        return g_ContentBase->GetDocument(id);
    }
    // The filter button captioned so, -1 when none is.
    int filterButton(const QString& caption) const {
        for (int i = 0; i < 6; ++i)
            if (main->cmdChronoFilter[static_cast<size_t>(i)]->Caption() == caption)
                return i;
        return -1;
    }
    static int rowOf(const tlmDynMenu* menu, const QString& caption) {
        for (int i = 0; i < menu->count(); ++i)
            if (menu->Caption(i) == caption)
                return i;
        return -1;
    }
    // A left click on the event drawn on the timeline.
    void clickEvent(qint32 id) {
        const QRect r = main->qzChrono->eventRect(id);
        ASSERT_FALSE(r.isEmpty()) << id;
        mainwindow_test::clickShown(main->qzChrono, r.center());
    }
    // The ids of the timeline's events in view are all among the filter's entries.
    void expectInViewOnly(const QSet<qint32>& entries) const {
        const QList<qint32> shown = main->qzChrono->visibleEvents();
        EXPECT_FALSE(shown.isEmpty());
        for (qint32 id : shown)
            EXPECT_TRUE(entries.contains(id)) << id;
    }
    static QSet<qint32> entriesOf(const std::shared_ptr<outside::Document>& filter) {
        QSet<qint32> ids;
        const auto links = filter->Links()->Filter(outside::typeBit(29));
        for (qint32 i = 0; i < links->Count(); ++i)
            ids.insert(links->ItemID(i));
        return ids;
    }

    // A key pressed and released on the window's focused control, as a person types it.
    void press(Qt::Key key) {
        QWidget* target = main->focusWidget() ? main->focusWidget() : main.data();
        QTest::keyClick(target, key);
    }

    July14 today;
    host::ServiceOverride<host::Clock> useToday{today};
    mainwindow_test::SampleReader reader;
    QPointer<frmMain> main;
};

} // namespace

TEST_F(ChronoEndToEnd, TheChronologyPagedFilteredCancelledAndLeftForAnArticle) {
    outside::ChronoView* chrono = main->qzChrono;
    // "Parcours", "Chronologie": the page, the oldest events first.
    mainwindow_test::chooseSection(main, 2);
    ASSERT_EQ(main->DocumentType(), doctype::kChronologyEntry);
    EXPECT_EQ(title(), QStringLiteral("Chronologie"));
    EXPECT_TRUE(chrono->isVisible());
    EXPECT_EQ(chrono->Count(), 250);
    EXPECT_EQ(chrono->FirstVisible(), 0);
    letEventsRun();
    const qint32 page = chrono->PageSize();

    // Next page twice, previous once.
    ASSERT_TRUE(main->cmdChronoNext->Enabled());
    mainwindow_test::clickShown(main->cmdChronoNext);
    letEventsRun();
    EXPECT_TRUE(main->cmdChronoPrevious->Enabled());
    mainwindow_test::clickShown(main->cmdChronoNext);
    letEventsRun();
    mainwindow_test::clickShown(main->cmdChronoPrevious);
    letEventsRun();
    EXPECT_EQ(chrono->FirstVisible(), page);

    // "Guerres et batailles", "Guerre de Cent Ans".
    const int wars = filterButton(QStringLiteral("Guerres et batailles"));
    ASSERT_GE(wars, 0);
    tlmDynMenu* warsMenu = main->ppChronoFilter[static_cast<size_t>(wars)];
    const int hundredYears = rowOf(warsMenu, QStringLiteral("Guerre de Cent Ans"));
    ASSERT_GE(hundredYears, 0);
    mainwindow_test::chooseMenuRow(main, main->cmdChronoFilter[static_cast<size_t>(wars)], warsMenu,
                                   hundredYears);
    letEventsRun();
    EXPECT_EQ(title(), QStringLiteral("Chronologie - Guerre de Cent Ans"));
    const auto keyword = doc(warsMenu->Value(hundredYears));
    EXPECT_EQ(chrono->FilterID(), keyword->ID());
    const QSet<qint32> entries = entriesOf(keyword);
    EXPECT_EQ(chrono->Count(), entries.size());
    expectInViewOnly(entries);
    frmSecond* events = main->m_secondWnd.data();
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(events->isVisible());
    EXPECT_EQ(events->WindowType(), frmSecond::kEvents);
    EXPECT_EQ(events->tlist->listCount(), entries.size());

    // "Annuler la sélection": every event again, the window gone, the page buttons back. The
    // list opened at the pointer, over the button: put aside first, as a reader drags it.
    events->move(main->mapToGlobal(QPoint(main->width(), main->height())) -
                 QPoint(events->frameGeometry().width(), events->frameGeometry().height()));
    EXPECT_EQ(main->cmdChronoStopFilter->Caption(), QStringLiteral("Annuler la sélection"));
    mainwindow_test::clickShown(main->cmdChronoStopFilter);
    EXPECT_EQ(chrono->FilterID(), -1);
    EXPECT_EQ(chrono->Count(), 250);
    EXPECT_EQ(title(), QStringLiteral("Chronologie"));
    EXPECT_FALSE(events->isVisible());
    letEventsRun();
    EXPECT_TRUE(main->cmdChronoNext->Enabled() || main->cmdChronoPrevious->Enabled());

    // The keyword box clicked where the screen shows it: what is typed replaces its caption,
    // completes after the pause, and Esc brings the caption back.
    QLineEdit* box = main->aclKeywords->textBox();
    const QString prompt = box->text();
    ASSERT_TRUE(prompt.startsWith(QStringLiteral("Choisissez parmi les"))) << prompt.toStdString();
    // The events window had the keyboard; the window system hands it back to the main window
    // that the reader clicks.
    QApplication::setActiveWindow(main);
    mainwindow_test::clickShown(box, QPoint(box->width() / 3, box->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->selectedText(), prompt);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("gu"));
    EXPECT_EQ(box->text(), QStringLiteral("gu"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() != QStringLiteral("gu"); }, 30000));
    EXPECT_EQ(box->text(), QStringLiteral("Guerre de Cent Ans"));
    EXPECT_EQ(box->selectedText(), QStringLiteral("erre de Cent Ans"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(box->text(), prompt);
    EXPECT_EQ(chrono->FilterID(), -1);

    // Clicked again, "Volc" typed and Enter: "Volcans" chosen.
    mainwindow_test::clickShown(box, QPoint(box->width() / 2, box->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Volc"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_GT(chrono->FilterID(), 0);
    const auto volcanoes = doc(chrono->FilterID());
    EXPECT_EQ(volcanoes->Title(), QStringLiteral("Volcans"));
    EXPECT_EQ(title(), QStringLiteral("Chronologie - Volcans"));
    const QSet<qint32> volcanic = entriesOf(volcanoes);
    expectInViewOnly(volcanic);

    // An event clicked shows its article; the article's "Chronologie" brings the page back
    // on its first entry, the filter kept.
    const qint32 picked = chrono->visibleEvents().value(0);
    const auto articles = doc(picked)->Links()->Filter(outside::typeBit(18) | outside::typeBit(19));
    ASSERT_GT(articles->Count(), 0);
    const bool listed = events->isVisible();
    clickEvent(picked);
    ASSERT_EQ(main->DocumentID(), articles->ItemID(0));
    EXPECT_FALSE(chrono->isVisible());
    // The events list belongs to the chronology: it does not stay over the article.
    EXPECT_TRUE(listed);
    EXPECT_FALSE(events->isVisible());
    const auto itsEntries = doc(articles->ItemID(0))->Links()->Filter(outside::typeBit(29));
    ASSERT_GT(itsEntries->Count(), 0);
    ASSERT_TRUE(main->cmdChronologie->isVisible());
    mainwindow_test::clickShown(main->cmdChronologie);
    EXPECT_EQ(main->DocumentType(), doctype::kChronologyEntry);
    EXPECT_TRUE(chrono->isVisible());
    EXPECT_EQ(chrono->selectedEvent(), itsEntries->ItemID(0));
    EXPECT_EQ(chrono->FilterID(), volcanoes->ID());
    EXPECT_EQ(title(), QStringLiteral("Chronologie - Volcans"));
}

namespace {

// What the almanac panel shows of an entry.
struct AlmanacEntry {
    const char* date;
    const char* textPart; // a phrase of its text
    qint32 media;         // the media document whose picture and title it shows
};

} // namespace

TEST_F(ChronoEndToEnd, TheAlmanacShowsTodaysEntriesAndStepsToTheNextDayAndBack) {
    tlmEphemeride* almanac = main->ephAccueil;
    ASSERT_EQ(main->DocumentID(), 0);
    ASSERT_TRUE(almanac->isVisible());
    const auto expectShown = [&](const AlmanacEntry& e) {
        SCOPED_TRACE(e.date);
        EXPECT_EQ(almanac->lblDate->text(), QString::fromUtf8(e.date));
        EXPECT_TRUE(
            almanac->mvText->ScrollingPane()->toPlainText().contains(QString::fromUtf8(e.textPart)))
            << almanac->mvText->ScrollingPane()->toPlainText().toStdString();
        const auto media = doc(e.media);
        EXPECT_EQ(almanac->lblLegend->text(), media->Title());
        const auto picture = media->Media(6)->Picture();
        ASSERT_TRUE(picture);
        ASSERT_TRUE(almanac->picMedia->picture().has_value());
        EXPECT_EQ(
            almanac->picMedia->picture()->toImage().convertToFormat(QImage::Format_ARGB32),
            QPixmap::fromImage(picture->image).toImage().convertToFormat(QImage::Format_ARGB32));
    };
    const AlmanacEntry bastille{"14 juillet 1789", "forteresse de la Bastille", 4113};
    const AlmanacEntry federation{"14 juillet 1790", "Champ-de-Mars", 4113};
    const AlmanacEntry reims{"17 juillet 1429", "Jeanne d'Arc assiste au sacre", 4102};

    // The home page: 14 July's first entry, the first of three.
    expectShown(bastille);
    EXPECT_FALSE(almanac->cmdPrevious->Enabled());
    EXPECT_TRUE(almanac->cmdNext->Enabled());

    // The next-entry button: the second entry.
    mainwindow_test::clickShown(almanac->cmdNext);
    expectShown(federation);
    EXPECT_TRUE(almanac->cmdPrevious->Enabled());
    EXPECT_TRUE(almanac->cmdNext->Enabled());

    // A left click on the date: 15 and 16 July have no entry, 17 July shows its first.
    mainwindow_test::clickShown(almanac->lblDate);
    EXPECT_EQ(almanac->Date(), QDate(2000, 7, 17));
    expectShown(reims);
    EXPECT_FALSE(almanac->cmdPrevious->Enabled());

    // A right click on the date steps back over the empty days to 14 July.
    mainwindow_test::clickShown(almanac->lblDate, QPoint(-1, -1), Qt::RightButton);
    EXPECT_EQ(almanac->Date(), QDate(2000, 7, 14));
    expectShown(bastille);
    EXPECT_TRUE(almanac->cmdNext->Enabled());
    EXPECT_EQ(main->DocumentID(), 0);
}

namespace {

// What the theme tree shows at a node.
struct TreeNode {
    QStringList chain; // the upper list, from the top row down to the node
    QStringList lower; // the lower list
    int selectedLower; // the lower list's selected row, -1 none
    int listCount;     // the entries of the result list
};

} // namespace

TEST_F(ChronoEndToEnd, TheThemeTreeUnfoldedOverAnArticleWalkedDownAndUpAndFolded) {
    tlmClassif* tree = main->classif;
    outside::TList* chain = tree->tlArbo();
    outside::TList* lower = tree->tlChildren();

    // "volcan", Enter: the article and its list.
    mainwindow_test::searchFor(main, QStringLiteral("volcan"));
    const qint32 article = main->DocumentID();
    ASSERT_EQ(doc(article)->Title(), QStringLiteral("Volcan"));
    EXPECT_GT(main->tltList->ListCount(), 0);
    ASSERT_TRUE(tree->Folded());
    ASSERT_TRUE(tree->isEnabled());
    EXPECT_FALSE(chain->isVisible());

    // kept: the document left in view; none: the node's list opened its first document.
    const auto expectNode = [&](const TreeNode& n, std::optional<qint32> kept = std::nullopt) {
        SCOPED_TRACE(n.chain.join(QStringLiteral(" > ")).toStdString());
        ASSERT_EQ(chain->listCount(), n.chain.size());
        for (int row = 0; row < chain->listCount(); ++row) {
            EXPECT_EQ(chain->itemText(row), n.chain[row]);
            EXPECT_EQ(chain->itemLevel(row), row);
            EXPECT_EQ(chain->itemBold(row), row == chain->listCount() - 1) << row;
        }
        EXPECT_EQ(chain->listIndex(), chain->listCount() - 1);
        QStringList rows;
        for (int row = 0; row < lower->listCount(); ++row)
            rows << lower->itemText(row);
        EXPECT_EQ(rows, n.lower);
        EXPECT_EQ(lower->listIndex(), n.selectedLower);
        EXPECT_EQ(main->tltList->ListCount(), n.listCount);
        // A node chosen opens its list's first document, as every list of the encyclopedia
        // does; the reader's article stays under the tree only unfolded.
        EXPECT_EQ(main->DocumentID(), kept.value_or(main->DocList()->ItemID(0)));
    };
    const auto openLower = [&](const QString& text) {
        const int row = lower->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        mainwindow_test::clickShown(lower->viewport(), mainwindow_test::rowCentre(lower, row));
    };
    const QString top = QStringLiteral("Thèmes généraux");
    const QString sciences = QStringLiteral("Sciences");
    const QString earth = QStringLiteral("Sciences de la Terre");
    const QString volcanoes = QStringLiteral("Volcans");
    const TreeNode atSciences{
        {top, sciences},
        {QStringLiteral("Sciences de la Terre (18)"), QStringLiteral("Sciences de la vie (1)")},
        -1,
        22};

    // F11: the root, its four themes and its list.
    press(Qt::Key_F11);
    ASSERT_FALSE(tree->Folded());
    EXPECT_EQ(tree->width(), tlmClassif::kUnfoldedWidth);
    EXPECT_TRUE(chain->isVisible());
    EXPECT_TRUE(lower->isVisible());
    expectNode({{top},
                {QStringLiteral("Sciences (22)"), QStringLiteral("Histoire (28)"),
                 QStringLiteral("Arts et lettres"), QStringLiteral("Sports (3)")},
                -1,
                58},
               article);

    // "Sciences", "Sciences de la Terre", "Volcans".
    openLower(QStringLiteral("Sciences (22)"));
    expectNode(atSciences);
    openLower(QStringLiteral("Sciences de la Terre (18)"));
    expectNode({{top, sciences, earth},
                {QStringLiteral("Volcans (9)"), QStringLiteral("Océans (7)")},
                -1,
                18});
    openLower(QStringLiteral("Volcans (9)"));
    // A node without children: its siblings below, itself selected among them.
    expectNode({{top, sciences, earth, volcanoes},
                {QStringLiteral("Volcans (9)"), QStringLiteral("Océans (7)")},
                0,
                9});

    // Level-up twice: "Sciences".
    mainwindow_test::clickShown(tree->cmdLevelUp());
    EXPECT_EQ(chain->listCount(), 3);
    mainwindow_test::clickShown(tree->cmdLevelUp());
    expectNode(atSciences);

    // F11 folds it.
    press(Qt::Key_F11);
    EXPECT_TRUE(tree->Folded());
    EXPECT_EQ(tree->width(), tlmClassif::kFoldedWidth);
    EXPECT_FALSE(chain->isVisible());
    EXPECT_FALSE(lower->isVisible());
    EXPECT_EQ(main->DocumentID(), main->DocList()->ItemID(0));
}

// A filter menu walked by its initials, as a person types them: E reaches the keyword under
// an accented capital, and Enter chooses it.
TEST_F(ChronoEndToEnd, AFilterMenuReachesAnAccentedRowByItsInitial) {
    mainwindow_test::chooseSection(main, 2);
    ASSERT_EQ(main->DocumentType(), doctype::kChronologyEntry);
    const int letters = filterButton(QStringLiteral("Lettres"));
    ASSERT_GE(letters, 0);
    tlmSimpleButton* button = main->cmdChronoFilter[static_cast<size_t>(letters)];
    tlmDynMenu* menu = main->ppChronoFilter[static_cast<size_t>(letters)];
    ASSERT_GE(rowOf(menu, QStringLiteral("Écrivains")), 0);
    ASSERT_NO_FATAL_FAILURE(mainwindow_test::openMenuByMouse(main, button, menu));
    // Keys at a person's pace: the menu takes none closer than 80 ms to the last.
    const auto key = [&](Qt::Key k) {
        QTest::qWait(100);
        QTest::keyPress(menu, k);
        QTest::qWait(100);
        QTest::keyRelease(menu, k);
    };
    key(Qt::Key_E);
    ASSERT_GE(menu->SelectedIndex(), 0);
    EXPECT_EQ(menu->Caption(menu->SelectedIndex()), QStringLiteral("Écrivains"));
    key(Qt::Key_Return);
    EXPECT_FALSE(menu->isVisible());
    letEventsRun();
    EXPECT_EQ(title(), QStringLiteral("Chronologie - Écrivains"));
    EXPECT_EQ(doc(main->qzChrono->FilterID())->Title(), QStringLiteral("Écrivains"));
}

// A filter opens its events list with no row chosen: the list's ◄ then opens the last event
// and its ► the first, as the navigator's arrows do; from there they step round the list.
TEST_F(ChronoEndToEnd, TheEventsListsArrowsWithNoRowChosenOpenTheLastAndTheFirst) {
    mainwindow_test::chooseSection(main, 2);
    ASSERT_EQ(main->DocumentType(), doctype::kChronologyEntry);
    const int wars = filterButton(QStringLiteral("Guerres et batailles"));
    ASSERT_GE(wars, 0);
    tlmSimpleButton* button = main->cmdChronoFilter[static_cast<size_t>(wars)];
    tlmDynMenu* menu = main->ppChronoFilter[static_cast<size_t>(wars)];
    const int hundredYears = rowOf(menu, QStringLiteral("Guerre de Cent Ans"));
    ASSERT_GE(hundredYears, 0);
    frmSecond* events = main->m_secondWnd.data();
    ASSERT_NE(events, nullptr);
    const auto openTheList = [&] {
        QApplication::setActiveWindow(main);
        mainwindow_test::chooseMenuRow(main, button, menu, hundredYears);
        letEventsRun();
        ASSERT_TRUE(events->isVisible());
        ASSERT_EQ(events->WindowType(), frmSecond::kEvents);
        ASSERT_GT(events->tlist->listCount(), 2);
        // The list opened at the pointer, over the button: put aside, as a reader drags it.
        events->move(main->mapToGlobal(QPoint(main->width(), main->height())) -
                     QPoint(events->frameGeometry().width(), events->frameGeometry().height()));
        EXPECT_EQ(events->tlist->listIndex(), -1);
    };
    const auto docOfRow = [&](int row) {
        return events->tlist->itemData(QStringLiteral("docid"), row).toInt();
    };

    ASSERT_NO_FATAL_FAILURE(openTheList());
    const int n = events->tlist->listCount();
    mainwindow_test::clickShown(events->cmdNavList[0]);
    EXPECT_EQ(events->tlist->listIndex(), n - 1);
    EXPECT_EQ(main->qzChrono->selectedEvent(), docOfRow(n - 1));
    // From the last, ► goes round to the first.
    mainwindow_test::clickShown(events->cmdNavList[1]);
    EXPECT_EQ(events->tlist->listIndex(), 0);
    EXPECT_EQ(main->qzChrono->selectedEvent(), docOfRow(0));

    // The list opened again: ► first.
    mainwindow_test::clickShown(main->cmdChronoStopFilter);
    ASSERT_FALSE(events->isVisible());
    ASSERT_NO_FATAL_FAILURE(openTheList());
    mainwindow_test::clickShown(events->cmdNavList[1]);
    EXPECT_EQ(events->tlist->listIndex(), 0);
    EXPECT_EQ(main->qzChrono->selectedEvent(), docOfRow(0));
    // From the first, ◄ goes round to the last.
    mainwindow_test::clickShown(events->cmdNavList[0]);
    EXPECT_EQ(events->tlist->listIndex(), n - 1);
    EXPECT_EQ(main->qzChrono->selectedEvent(), docOfRow(n - 1));
}

// The keyword box's caption put back by Esc while the box keeps the keyboard is selected
// whole: what is typed next replaces it, whether the text before found nothing or had been
// completed.
TEST_F(ChronoEndToEnd, TypingAfterEscInTheKeywordBoxReplacesTheCaption) {
    mainwindow_test::chooseSection(main, 2);
    ASSERT_EQ(main->DocumentType(), doctype::kChronologyEntry);
    QLineEdit* box = main->aclKeywords->textBox();
    const QString prompt = box->text();
    ASSERT_TRUE(prompt.startsWith(QStringLiteral("Choisissez parmi les"))) << prompt.toStdString();
    const struct {
        const char* typed;
        const char* completed; // what the pause makes of it; nullptr: Esc comes before
    } cases[] = {{"zq", nullptr}, {"gu", "Guerre de Cent Ans"}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.typed);
        mainwindow_test::clickShown(box, QPoint(box->width() / 3, box->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClicks(box, QString::fromLatin1(t.typed));
        ASSERT_EQ(box->text(), QString::fromLatin1(t.typed));
        if (t.completed) {
            ASSERT_EVENTUALLY_EQ(box->text(), QString::fromUtf8(t.completed), 20000);
        }
        QTest::keyClick(box, Qt::Key_Escape);
        ASSERT_EQ(box->text(), prompt);
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText(), prompt);
        QTest::keyClicks(box, QStringLiteral("gu"));
        EXPECT_EQ(box->text(), QStringLiteral("gu"));
        EXPECT_EVENTUALLY_EQ(box->text(), QStringLiteral("Guerre de Cent Ans"), 20000);
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_EQ(box->text(), prompt);
        EXPECT_EQ(main->qzChrono->FilterID(), -1);
        // The next round clicks the box again, as a person does after looking away.
        main->setFocus();
    }
}

// The reader types in the keyword box and leaves it before the completion's pause is over:
// once the pause has passed, the box stays closed, the keyboard stays where the reader put
// it and the box shows what leaving left; nothing is chosen.
TEST_F(ChronoEndToEnd, TheKeywordBoxLeftBeforeItsPauseLetsTheKeyboardGo) {
    RUN_ON_AN_X_DISPLAY();
    tlmAutoCompList* keywords = main->aclKeywords;
    QLineEdit* box = keywords->textBox();
    QSignalSpy chosen(keywords, &tlmAutoCompList::ItemSelected);
    const auto typeAtTheKeyboard = [](const QString& text) {
        QWidget* typing = QApplication::focusWidget();
        ASSERT_NE(typing, nullptr);
        QTest::keyClicks(typing, text);
    };
    const struct {
        const char* name;
        std::function<void()> leave;
        std::function<QWidget*()> keyboard; // where the keyboard ends; nullptr: not in the box
        const char* typedAfter;             // typed once the pause has passed
    } roads[] = {
        {"Esc", [&] { press(Qt::Key_Escape); }, [&] { return box; }, ""},
        {"a click in the year box", [&] { mainwindow_test::clickShown(main->txtSearchYear); },
         [&] { return main->txtSearchYear; }, "1789"},
        {"a click on the next page's button",
         [&] {
             ASSERT_TRUE(main->cmdChronoNext->Enabled());
             mainwindow_test::clickShown(main->cmdChronoNext);
         },
         [&] { return main->cmdChronoNext; }, ""},
        {"« Parcours », « Accueil »: the box hidden",
         [&] { mainwindow_test::chooseSection(main, 0); }, [] { return nullptr; }, ""},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        if (main->DocumentType() != doctype::kChronologyEntry)
            mainwindow_test::chooseSection(main, 2);
        ASSERT_EQ(main->DocumentType(), doctype::kChronologyEntry);
        letEventsRun();
        const QString prompt = box->text();
        ASSERT_TRUE(prompt.startsWith(QStringLiteral("Choisissez parmi les")))
            << prompt.toStdString();
        main->txtSearchYear->clear();
        mainwindow_test::clickShown(box, QPoint(box->width() / 3, box->height() / 2));
        ASSERT_EVENTUALLY_EQ(QApplication::focusWidget(), static_cast<QWidget*>(box), 30000);
        typeAtTheKeyboard(QStringLiteral("gu"));
        ASSERT_NO_FATAL_FAILURE(road.leave());
        // The pause passes: the countdown has either run out or been stopped.
        ASSERT_EVENTUALLY(keywords->timer()->Interval() == 0, 30000);
        letEventsRun();
        ASSERT_NO_FATAL_FAILURE(typeAtTheKeyboard(QString::fromLatin1(road.typedAfter)));
        EXPECT_FALSE(keywords->isDropped());
        EXPECT_EQ(keywords->height(), keywords->MinSize());
        if (QWidget* keyboard = road.keyboard())
            EXPECT_EQ(QApplication::focusWidget(), keyboard);
        else
            EXPECT_NE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        EXPECT_EQ(box->text(), prompt);
        // What was typed after leaving went where the keyboard went.
        EXPECT_EQ(main->txtSearchYear->text(), QString::fromLatin1(road.typedAfter));
        EXPECT_EQ(chosen.count(), 0);
        EXPECT_EQ(main->qzChrono->FilterID(), -1);
    }
}

// The keyword box's list open on a browsed entry, the reader clicks the chronology's title:
// the list closes as Esc closes it, the prompt comes back and nothing is chosen.
TEST_F(ChronoEndToEnd, AClickOnTheTitleClosesTheKeywordList) {
    tlmAutoCompList* keywords = main->aclKeywords;
    QLineEdit* box = keywords->textBox();
    QSignalSpy chosen(keywords, &tlmAutoCompList::ItemSelected);
    mainwindow_test::chooseSection(main, 2);
    ASSERT_EQ(main->DocumentType(), doctype::kChronologyEntry);
    letEventsRun();
    const QString prompt = box->text();
    mainwindow_test::clickShown(box, QPoint(box->width() / 3, box->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClicks(box, QStringLiteral("gu"));
    ASSERT_EVENTUALLY_EQ(box->text(), QStringLiteral("Guerre de Cent Ans"), 30000);
    ASSERT_TRUE(keywords->isDropped());

    mainwindow_test::clickShown(main->lblTitle);
    EXPECT_FALSE(keywords->isDropped());
    EXPECT_EQ(keywords->height(), keywords->MinSize());
    EXPECT_EQ(box->text(), prompt);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(main->qzChrono->FilterID(), -1);
}
