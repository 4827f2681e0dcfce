// The result-type filter window over the real main window: its rows built from the result
// list, the choice of a row handing the main window a filtered list, its keys and its
// closing.
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/ui/titlebar.h"
#include "host/form.h"
#include "host/lineshape.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/library.h"
#include "outside/tlist/tlist.h"
#include "search/frmfiltre.h"

#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace doctype = domain::doctype;
namespace navmode = domain::navmode;

using ListPtr = std::shared_ptr<outside::DocumentList>;
using outside::typeBit;

QStringList rowsOf(const frmFiltre* f) {
    QStringList rows;
    for (int i = 0; i < f->tlFiltres->listCount(); ++i)
        rows << f->tlFiltres->itemText(i);
    return rows;
}

// A base of articles 100 to 111, photos 200 to 204, maps 300 to 302 and one document each
// of types 51 and 28, with the lists the filter is tried on.
class Filter : public mainwindow_test::InitialisedMainWindow {
protected:
    enum : qint32 {
        Type51 = 400,
        Type28 = 401,
        ArticlesAndPhotos = 900, // 12 articles, 3 photos
        PhotosAndMap = 901,      // 2 photos, 1 map
        MapsAlone = 902,         // 3 maps
        ArticleAnd51 = 903,
        ArticleAnd28 = 904,
        Only28 = 905,
        Large = 906, // 40,000 entries: 33,000 photos, 7,000 articles
    };

    void SetUp() override {
        {
            outside::BaseWriter w(root.filePath(QStringLiteral("talmora.db")));
            mainwindow_test::addHomeAndWorldMap(w);
            auto doc = [&](qint32 id, int type) {
                w.addDocument(
                    outside::DocumentRecord::of(id, type, QStringLiteral("Doc %1").arg(id)));
                w.addTopic(id, outside::TopicKind::Text, QString(),
                           QStringLiteral("<p>Doc %1</p>").arg(id));
                w.addMedia({id, 1, 1, 0, {}, {}, {}});
            };
            for (qint32 id = 100; id <= 111; ++id)
                doc(id, 17);
            for (qint32 id = 200; id <= 204; ++id)
                doc(id, 11);
            for (qint32 id = 300; id <= 302; ++id)
                doc(id, 9);
            doc(Type51, 51);
            doc(Type28, 28);
            auto list = [&](qint32 id, const QList<qint32>& links) {
                w.addDocument(outside::DocumentRecord::of(id, 47, QStringLiteral("Liste")));
                for (qint32 to : links)
                    w.addLink(id, to);
            };
            list(ArticlesAndPhotos,
                 {100, 200, 101, 102, 103, 201, 104, 105, 106, 107, 108, 202, 109, 110, 111});
            list(PhotosAndMap, {200, 300, 201});
            list(MapsAlone, {300, 301, 302});
            list(ArticleAnd51, {100, Type51});
            list(ArticleAnd28, {100, Type28});
            list(Only28, {Type28});
            w.addDocument(outside::DocumentRecord::of(Large, 47, QStringLiteral("Longue")));
            for (qint32 k = 0; k < 40000; ++k)
                w.addLink(Large, k % 40 < 33 ? 200 + k % 5 : 100 + k % 12);
            w.finish();
        }
        open(root.path());
        showWindow();
        // A section whose lists open no document by themselves, where the filter is offered.
        main->setNavMode(navmode::kHome);
    }
    void TearDown() override {
        InitialisedMainWindow::TearDown();
        flushDeletes();
    }

    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ListPtr links(qint32 id) const { return g_ContentBase->GetDocument(id)->Links(); }

    // The list shown, then the filter button clicked: the window it opened.
    frmFiltre* openOn(qint32 list) {
        main->SetDocList(links(list), QString(), 0);
        return reopen();
    }
    frmFiltre* reopen() {
        EXPECT_TRUE(main->cmdFiltrer->CallClick());
        frmFiltre* f = frmFiltre::existing();
        EXPECT_TRUE(f && f->isVisible());
        return f;
    }

    void clickRow(frmFiltre* f, int row) {
        const int h = f->tlFiltres->rowHeight();
        QTest::mouseClick(f->tlFiltres->viewport(), Qt::LeftButton, {},
                          QPoint(40, row * h + h / 2));
    }

    QTemporaryDir root;
};

// The rows a list is offered, by the kinds it holds.
TEST_F(Filter, TheRowsNameTheKindsTheListHolds) {
    const struct {
        const char* name;
        qint32 list;
        QStringList rows;
        int selected;
    } cases[] = {
        {"articles and photos: all media go with the photos",
         ArticlesAndPhotos,
         {"Tous les documents (15)", " Les articles (12)", " Les photos (3)"},
         0},
        {"photos and a map: all media stay",
         PhotosAndMap,
         {"Tous les documents (3)", "Tous les médias (3)", " Les photos (2)", " Les cartes (1)"},
         0},
        // The maps are the fourth media kind but the second row left after the articles
        // went: compared by their row, all media goes.
        {"maps alone", MapsAlone, {"Tous les documents (3)", " Les cartes (3)"}, 0},
        {"a type-51 entry counts among all documents",
         ArticleAnd51,
         {"Tous les documents (2)", " Les articles (1)"},
         0},
        // The list's own mask holds type 28, which no row has: nothing is selected.
        {"type 28 beside an article",
         ArticleAnd28,
         {"Tous les documents (1)", " Les articles (1)"},
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmFiltre* f = openOn(c.list);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(rowsOf(f), c.rows);
        EXPECT_EQ(f->tlFiltres->listIndex(), c.selected);
        EXPECT_EQ(f->contentsRect().height(), 79 + 22 * int(c.rows.size()));
        f->unload();
        flushDeletes();
    }
}

TEST_F(Filter, EachRowCarriesTheMaskOfItsKindInTheList) {
    frmFiltre* f = openOn(ArticlesAndPhotos);
    ASSERT_NE(f, nullptr);
    const qint64 articles = typeBit(doctype::kArticle);
    const qint64 photos = typeBit(doctype::kPhoto);
    EXPECT_EQ(f->rowFilter(0), articles | photos);
    EXPECT_EQ(f->rowFilter(1), articles);
    EXPECT_EQ(f->rowFilter(2), photos);
    // Every type but 28, the types above 31 included.
    const qint64 all = frmFiltre::FilterRowMask(0);
    EXPECT_FALSE(outside::maskHasType(all, 28));
    for (int t : {0, 1, 17, 27, 29, 31, 32, 51, 53})
        EXPECT_TRUE(outside::maskHasType(all, t)) << t;
}

// The look of the design: 197 pixels wide, the list's rows of 22 pixels inside the outline,
// the button 10 pixels below it, the client area ending 10 pixels below the button.
TEST_F(Filter, LooksAsDesignedForItsRows) {
    frmFiltre* f = openOn(ArticlesAndPhotos);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Filtrer"));
    EXPECT_EQ(f->width(), 197);
    const QRect c = f->contentsRect();
    EXPECT_EQ(c.size(), QSize(191, 145));
    auto inClient = [&](const QRect& r) { return r.translated(-c.topLeft()); };
    EXPECT_EQ(inClient(f->lblTitre->geometry()), QRect(12, 16, 163, 17));
    EXPECT_EQ(f->lblTitre->text(), QStringLiteral("Vous pouvez choisir d'afficher :"));
    EXPECT_EQ(inClient(f->Shape1->rect()), QRect(8, 41, 181, 67));
    EXPECT_EQ(inClient(f->listFrame->geometry()), QRect(9, 42, 179, 65));
    EXPECT_EQ(f->tlFiltres->geometry(), QRect(0, 0, 179, 66));
    EXPECT_EQ(f->tlFiltres->rowHeight(), 22);
    EXPECT_EQ(inClient(f->btnOk->geometry()), QRect(128, 118, 58, 17));
    EXPECT_EQ(f->btnOk->Caption(), QStringLiteral("Valider"));
    EXPECT_EQ(host::toolTipText(f->btnOk),
              QStringLiteral("Valider votre choix et fermer la fenêtre"));
    EXPECT_FALSE(f->titleBar.Autosize());
    EXPECT_FALSE(f->titleBar.ResIcon().isNull());
    EXPECT_EQ(f->parentWidget(), main.data());

    // The client edges' outline and the outline around the list.
    const QImage img = f->grab().toImage();
    const QColor edge(0x84, 0x94, 0xC2);
    const QColor shape(0x23, 0x41, 0x7D);
    EXPECT_EQ(img.pixelColor(c.left(), c.top() + 30), edge);
    EXPECT_EQ(img.pixelColor(c.right(), c.top() + 30), edge);
    EXPECT_EQ(img.pixelColor(c.left() + 90, c.bottom()), edge);
    EXPECT_EQ(img.pixelColor(c.left() + 8, c.top() + 60), shape);
    EXPECT_EQ(img.pixelColor(c.left() + 90, c.top() + 41 + 66), shape);
    EXPECT_EQ(img.pixelColor(c.left() + 90, c.top() + 30), QColor(0xD6, 0xDE, 0xEF));
}

// Only type 28: no row is left; the window shows its title, an outline one pixel high and
// "Valider" to close it.
TEST_F(Filter, AListOfNoKindLeavesNoRowAndTheButton) {
    frmFiltre* f = openOn(Only28);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->tlFiltres->listCount(), 0);
    const QRect c = f->contentsRect();
    EXPECT_EQ(c.height(), 79);
    EXPECT_EQ(f->tlFiltres->height(), 0);
    EXPECT_EQ(f->listFrame->height(), 0);
    EXPECT_EQ(f->Shape1->rect().height(), 1);
    EXPECT_EQ(f->btnOk->geometry().translated(-c.topLeft()), QRect(128, 52, 58, 17));
    QTest::mouseClick(f->btnOk, Qt::LeftButton);
    EXPECT_EQ(frmFiltre::existing(), nullptr);
    flushDeletes();

    // Enter with no row to apply only closes it, as « Valider » does.
    f = reopen();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f->tlFiltres, Qt::Key_Return);
    EXPECT_EQ(main->DocList()->Count(), 1);
    EXPECT_EQ(frmFiltre::existing(), nullptr);
}

// A row chosen hands the main window the filtered list and the window stays; the row in
// force changes nothing; "Tous les documents" after the photos widens the list again.
TEST_F(Filter, ChoosingARowFiltersTheMainWindowsList) {
    frmFiltre* f = openOn(ArticlesAndPhotos);
    ASSERT_NE(f, nullptr);
    const ListPtr all = main->DocList();

    clickRow(f, 0); // in force since the opening
    EXPECT_EQ(main->DocList(), all);

    clickRow(f, 2);
    const ListPtr photos = main->DocList();
    ASSERT_NE(photos, all);
    EXPECT_EQ(photos->Count(), 3);
    EXPECT_EQ(photos->TypeFilter(), typeBit(doctype::kPhoto));
    EXPECT_EQ(photos->Ids(), (QVector<qint32>{200, 201, 202}));
    EXPECT_EQ(main->tltList->DocList(), photos);
    EXPECT_EQ(frmFiltre::existing(), f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->tlFiltres->listIndex(), 2);

    clickRow(f, 2);
    EXPECT_EQ(main->DocList(), photos);

    clickRow(f, 0);
    EXPECT_EQ(main->DocList()->Count(), 15);
    EXPECT_EQ(main->DocList()->Ids(), all->Ids());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

// Enter applies the selected row at its release, wherever its press went, even on the
// button, and closes the window as « Valider » does; with a modifier it does nothing. Rows
// moved with the arrows apply only then.
TEST_F(Filter, EnterAppliesTheSelectedRowAndCloses) {
    frmFiltre* f = openOn(ArticlesAndPhotos);
    ASSERT_NE(f, nullptr);
    const ListPtr all = main->DocList();
    f->tlFiltres->setFocus();
    QTest::keyClick(f->tlFiltres, Qt::Key_Down);
    EXPECT_EQ(f->tlFiltres->listIndex(), 1);
    EXPECT_EQ(main->DocList(), all);

    QTest::keyClick(f->tlFiltres, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(f->tlFiltres, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(main->DocList(), all);
    EXPECT_EQ(frmFiltre::existing(), f);

    QTest::keyRelease(f->tlFiltres, Qt::Key_Return); // no press seen
    EXPECT_EQ(main->DocList()->Count(), 12);
    EXPECT_EQ(frmFiltre::existing(), nullptr);
    flushDeletes();

    f = openOn(ArticlesAndPhotos);
    ASSERT_NE(f, nullptr);
    f->tlFiltres->setListIndex(2);
    f->btnOk->setFocus();
    QPointer<tlmSimpleButton> button = f->btnOk;
    QTest::keyClick(f->btnOk, Qt::Key_Return);
    EXPECT_EQ(main->DocList()->Count(), 3);
    EXPECT_EQ(frmFiltre::existing(), nullptr);
    // Never taken for a click by the Enter the window took.
    EXPECT_TRUE(!button || button->State() == 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

// Ctrl+W hides: the next opening shows the same rows and selection, whatever list the main
// window holds. "Valider", Esc and the close button unload: the next opening builds anew.
TEST_F(Filter, CtrlWHidesAndTheOtherWaysOutUnload) {
    frmFiltre* f = openOn(ArticlesAndPhotos);
    ASSERT_NE(f, nullptr);
    clickRow(f, 2);
    QTest::keyClick(f->tlFiltres, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->isLoaded());
    EXPECT_EQ(reopen(), f);
    EXPECT_EQ(rowsOf(f),
              (QStringList{"Tous les documents (15)", " Les articles (12)", " Les photos (3)"}));
    EXPECT_EQ(f->tlFiltres->listIndex(), 2);

    const struct {
        const char* name;
        std::function<void(frmFiltre*)> close;
    } ways[] = {
        {"Valider", [](frmFiltre* w) { QTest::mouseClick(w->btnOk, Qt::LeftButton); }},
        {"Esc", [](frmFiltre* w) { QTest::keyClick(w->tlFiltres, Qt::Key_Escape); }},
        {"close button",
         [](frmFiltre* w) {
             const QPoint onClose = w->titleBar.buttonRect(1).center();
             QTest::mousePress(w, Qt::LeftButton, {}, onClose);
             QTest::mouseRelease(w, Qt::LeftButton, {}, onClose);
         }},
        {"system close", [](frmFiltre* w) { w->close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const QPointer<frmFiltre> before = frmFiltre::existing();
        ASSERT_TRUE(before);
        QTest::keyClick(before->tlFiltres, Qt::Key_Escape, Qt::ShiftModifier);
        EXPECT_TRUE(before->isVisible());
        way.close(before);
        EXPECT_EQ(frmFiltre::existing(), nullptr);
        flushDeletes();
        EXPECT_TRUE(before.isNull());
        // Built again from the photos list now shown.
        frmFiltre* again = reopen();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(rowsOf(again), (QStringList{"Tous les documents (3)", " Les photos (3)"}));
    }
    EXPECT_EQ(main->DocList()->Count(), 3);
}

// Counts above 32767 are counted and compared in full.
TEST_F(Filter, FortyThousandEntriesAreCountedInFull) {
    frmFiltre* f = openOn(Large);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(rowsOf(f), (QStringList{"Tous les documents (40000)", " Les articles (7000)",
                                      " Les photos (33000)"}));
    clickRow(f, 2);
    EXPECT_EQ(main->DocList()->Count(), 33000);
    EXPECT_EQ(main->DocList()->TypeFilter(), typeBit(doctype::kPhoto));
}

} // namespace
