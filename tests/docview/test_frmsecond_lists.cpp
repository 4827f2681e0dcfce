// The secondary window's lists on the real main window over a small base made here: the
// gallery of an article's media (duplicates dropped), the chronology events list with its
// arrows, opening a row in the main window and the gallery's two buttons.
#include "controls/tlmbmparrow.h"
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/mainmodule.h"
#include "docview/frmsecond.h"
#include "docview/sidewindows.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/chrono/chronoview.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/tlist/tlist.h"
#include "panels/neighbours.h"

#include <QDir>
#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace doctype = domain::doctype;

using DocPtr = std::shared_ptr<outside::Document>;
using ListPtr = std::shared_ptr<outside::DocumentList>;

constexpr qint64 kMediaMask = 0x1FFF8;
constexpr qint64 kChronoMask = qint64(1) << doctype::kChronologyEntry;

class SecondLists : public mainwindow_test::InitialisedMainWindow {
protected:
    enum : qint32 {
        Article = 200, // its media list: an author, then A, B, A, C
        Lone = 201,    // its media list: A twice
        A = 301,
        B = 302,
        C = 303,
        Author = 400,
        Events3 = 500, // a filter whose links are a media and three events
        Events1 = 501,
        Events0 = 502,
        Repeats = 503, // links E1, E2, E1
        E1 = 511,
        E2 = 512,
        E3 = 513,
        ChronoPage = 11,
    };

    void SetUp() override {
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("tlm")));
        {
            outside::BaseWriter w(root.filePath(QStringLiteral("tlm/talmora.db")));
            mainwindow_test::addHomeAndWorldMap(w);
            auto doc = [&](qint32 id, int type, const QString& title) {
                w.addDocument(outside::DocumentRecord::of(id, type, title));
                w.addTopic(id, outside::TopicKind::Text, QString(),
                           QStringLiteral("<p>%1</p>").arg(title));
            };
            doc(A, doctype::kPictureWithAnimation, QStringLiteral("Coulée de lave"));
            doc(B, doctype::kPictureWithAnimation, QStringLiteral("Cratère"));
            doc(C, doctype::kPictureWithAnimation, QStringLiteral("Fumerolles"));
            // Pictures with their thumbnails, as the main window shows them.
            QImage img(40, 30, QImage::Format_RGB32);
            img.fill(Qt::darkRed);
            ASSERT_TRUE(img.save(root.filePath(QStringLiteral("tlm/image.png"))));
            for (qint32 id : {qint32(A), qint32(B), qint32(C)})
                for (int role : {3, 6})
                    w.addMedia({id, role, 2, 0, QStringLiteral("image.png"), {}, {}});
            doc(Author, doctype::kAuthor, QStringLiteral("Rioux"));
            // The media stand at parts 10 to 14 of the articles' text.
            const QString text = QStringLiteral("Le volcan gronde et la lave descend vers la mer.");
            for (qint32 article : {qint32(Article), qint32(Lone)}) {
                w.addDocument(outside::DocumentRecord::of(
                    article, 17, QStringLiteral("Volcan %1").arg(article)));
                w.addTopic(article, outside::TopicKind::Text, QString(),
                           QStringLiteral("<p>%1</p>").arg(text));
                for (int part = 10; part < 15; ++part)
                    w.addAnchor(article, part, 3 * (part - 10));
            }
            const qint64 list = w.addMedia({Article, 1, 1, 0, {}, {}, {}});
            // Anchors 10 + the entry's place, contexts 20 + its place.
            const qint32 entries[] = {Author, A, B, A, C};
            for (int i = 0; i < 5; ++i)
                w.addHotspot(list, {entries[i], i + 1, 10 + i, 20 + i, {}, {}});
            const qint64 lone = w.addMedia({Lone, 1, 1, 0, {}, {}, {}});
            for (int i = 0; i < 2; ++i)
                w.addHotspot(lone, {A, i + 1, 10 + i, -1, {}, {}});

            w.addDocument(outside::DocumentRecord::of(ChronoPage, doctype::kChronologyEntry,
                                                      QStringLiteral("Chronologie")));
            w.setRootDocument(doctype::kChronologyEntry, ChronoPage);
            // The chronology's layout reads its keyword holder.
            w.addDocument(outside::DocumentRecord::of(12, 36, QStringLiteral("Mots clés")));
            w.setRootDocument(36, 12);
            const char* events[] = {"1815 : Waterloo", "1830 : les Trois Glorieuses",
                                    "1848 : la Deuxième République"};
            for (int i = 0; i < 3; ++i) {
                auto r = outside::DocumentRecord::of(E1 + i, doctype::kChronologyEntry,
                                                     QStringLiteral("Événement %1").arg(i));
                r.part0 = QString::fromUtf8(events[i]);
                w.addDocument(r);
                w.addTopic(E1 + i, outside::TopicKind::Text, QString(), QStringLiteral("<p>É</p>"));
                // Events of the timeline, so that showing one marks it there.
                w.addChronoEvent({E1 + i, 1815 + 15 * i, std::nullopt, std::nullopt, 0});
            }
            for (qint32 filter :
                 {qint32(Events3), qint32(Events1), qint32(Events0), qint32(Repeats)})
                doc(filter, doctype::kArticle, QStringLiteral("Filtre %1").arg(filter));
            for (qint32 to : {qint32(A), qint32(E1), qint32(E2), qint32(E3)})
                w.addLink(Events3, to);
            w.addLink(Events1, E2);
            w.addLink(Events0, A);
            for (qint32 to : {qint32(E1), qint32(E2), qint32(E1)})
                w.addLink(Repeats, to);
            w.finish();
        }
        open(root.filePath(QStringLiteral("tlm")));
        showWindow();
        wnd = main->adoptSecondWindow(new frmSecond(main));
    }
    void TearDown() override {
        neighbours::outlets() = {};
        InitialisedMainWindow::TearDown();
        core_test::userSettings().remove("DataPath");
    }

    DocPtr doc(qint32 id) const { return g_ContentBase->GetDocument(id); }
    // The article's media as the main window hands them to the gallery.
    ListPtr mediaOf(qint32 article) const {
        return doc(article)->Media(1)->List()->Filter(kMediaMask);
    }
    // A filter's chronology entries, as the chronology hands them to the events list.
    ListPtr eventsOf(qint32 filter) const { return doc(filter)->Links()->Filter(kChronoMask); }

    qint32 showGallery(qint32 article, qint32 index) {
        wnd->DisplayList(mediaOf(article), doc(article), frmSecond::kMedia, index);
        return index;
    }
    void showEvents(qint32 filter) {
        qint32 none = -1;
        wnd->DisplayList(eventsOf(filter), doc(filter), frmSecond::kEvents, none);
    }

    // The document the main window shows; a chronology entry is shown selected in its page.
    qint32 shown() const {
        return main->DocumentID() == ChronoPage ? main->qzChrono->selectedEvent()
                                                : main->DocumentID();
    }

    QStringList rowTexts() const {
        QStringList texts;
        for (int r = 0; r < wnd->tlist->listCount(); ++r)
            texts << wnd->tlist->itemText(r);
        return texts;
    }
    qint32 data(const char* key, int row) const {
        return wnd->tlist->itemData(QString::fromLatin1(key), row).toInt();
    }

    // The list laid out with room for its rows (the window's layout does it once shown).
    void giveRoom() {
        wnd->frameLinks->setGeometry(1, 40, 240, 200);
        wnd->tlist->setGeometry(11, 11, 220, 180);
    }
    QPoint rowCentre(int row) const { return mainwindow_test::rowCentre(wnd->tlist, row); }

    QTemporaryDir root;
    QPointer<frmSecond> wnd;
};

TEST_F(SecondLists, GalleryRowsDropDuplicatesAndKeepTheChosenMedia) {
    // [A, B, A, C]: the second A is dropped, the row to select still shows the entry asked
    // for; the second A selects A's row, as the main window opens A.
    const struct { qint32 index, corrected; } cases[] = {{-1, -1}, {0, 0}, {1, 1}, {2, 0}, {3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(showGallery(Article, c.index), c.corrected);
        EXPECT_EQ(wnd->tlist->listIndex(), c.corrected);
        EXPECT_EQ(rowTexts(),
                  QStringList({QStringLiteral(" Coulée de lave"), QStringLiteral(" Cratère"),
                               QStringLiteral(" Fumerolles")}));
    }
    // Each row knows its document, its place in the list filled and its place in the
    // article's whole list (the author comes first there).
    const struct { qint32 docid, index, source; } rows[] = {{A, 0, 1}, {B, 1, 2}, {C, 3, 4}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(data("docid", r), rows[r].docid);
        EXPECT_EQ(data("index", r), rows[r].index);
        EXPECT_EQ(data("source", r), rows[r].source);
        const QPixmap type = GetResPicture(13);
        EXPECT_EQ(wnd->tlist->itemPicture(r, 1).toImage(), type.toImage());
        EXPECT_EQ(wnd->tlist->itemPicture(r, 2).toImage(), type.toImage());
    }
    EXPECT_FALSE(wnd->tlist->appendFlag());
    EXPECT_TRUE(wnd->tlist->redraw());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(main->parts().side.mediasDocId(), Article);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(SecondLists, EventsListKeepsDuplicatesAndShowsTheEntriesText) {
    qint32 none = -1;
    wnd->DisplayList(doc(Repeats)->Links(), doc(Repeats), frmSecond::kEvents, none);
    EXPECT_EQ(rowTexts(), QStringList({QStringLiteral(" 1815 : Waterloo"),
                                       QStringLiteral(" 1830 : les Trois Glorieuses"),
                                       QStringLiteral(" 1815 : Waterloo")}));
    EXPECT_EQ(data("docid", 2), E1);
    EXPECT_EQ(data("index", 2), 2);
    EXPECT_EQ(none, -1);
    EXPECT_EQ(wnd->tlist->listIndex(), -1);
    EXPECT_TRUE(wnd->isVisible());
    EXPECT_TRUE(mainwindow_test::ownVisible(wnd->frameNavig));
    EXPECT_TRUE(mainwindow_test::ownVisible(wnd->frameLinks));
    EXPECT_TRUE(wnd->cmdNavList[0]->isEnabled());
    EXPECT_TRUE(wnd->cmdNavList[1]->isEnabled());
}

TEST_F(SecondLists, GalleryOfOneMediaStaysHiddenYetNamesItsArticle) {
    EXPECT_EQ(showGallery(Lone, 1), 0);
    EXPECT_EQ(wnd->tlist->listCount(), 1);
    EXPECT_TRUE(wnd->isHidden());
    EXPECT_EQ(main->parts().side.mediasDocId(), Lone);

    showGallery(Article, 0);
    EXPECT_TRUE(wnd->isVisible());
}

TEST_F(SecondLists, EventsListsOfNoneOrOneRowShowWithTheArrowsOff) {
    for (qint32 filter : {qint32(Events0), qint32(Events1)}) {
        SCOPED_TRACE(filter);
        wnd->hideForm();
        showEvents(filter);
        EXPECT_TRUE(wnd->isVisible());
        EXPECT_TRUE(mainwindow_test::ownVisible(wnd->frameNavig));
        EXPECT_EQ(mainwindow_test::ownVisible(wnd->frameLinks), filter == Events1);
        EXPECT_FALSE(wnd->cmdNavList[0]->isEnabled());
        EXPECT_FALSE(wnd->cmdNavList[1]->isEnabled());
    }
}

TEST_F(SecondLists, NoListOrNoDocumentChangesNothing) {
    qint32 index = 1;
    wnd->DisplayList(nullptr, doc(Article), frmSecond::kMedia, index);
    wnd->DisplayList(mediaOf(Article), nullptr, frmSecond::kMedia, index);
    EXPECT_TRUE(wnd->isHidden());
    EXPECT_EQ(index, 1);
    EXPECT_EQ(wnd->List(), nullptr);
    EXPECT_EQ(main->parts().side.mediasDocId(), 0);
}

TEST_F(SecondLists, WindowIsAsHighAsItsRows) {
    // Frame and caption, the 38-pixel title band, the arrows of an events list, and room
    // for four rows of 27 pixels under the list's top when there are rows.
    const auto frame = [&] { return wnd->height() - wnd->contentsRect().height(); };
    const auto fourRows = [&] { return wnd->tlist->y() + 4 * 27 + 12; };

    showGallery(Article, -1);
    EXPECT_EQ(wnd->height(), frame() + 38 + fourRows());
    EXPECT_EQ(wnd->titleBar.SizeY(), wnd->height());

    showEvents(Events3);
    EXPECT_EQ(wnd->height(), frame() + 38 + wnd->frameNavig->height() + fourRows());
    EXPECT_EQ(wnd->titleBar.SizeY(), wnd->height());

    showEvents(Events0);
    EXPECT_EQ(wnd->height(), frame() + 38 + wnd->frameNavig->height());
    EXPECT_EQ(wnd->titleBar.SizeY(), wnd->height());
}

TEST_F(SecondLists, RowsOpenByClickEnterAndSpace) {
    // The events list holds a filtered copy: row 1 is entry 2 of the filter's links.
    const struct {
        const char* way;
        std::function<void()> open;
    } ways[] = {
        {"click",
         [this] { QTest::mouseClick(wnd->tlist->viewport(), Qt::LeftButton, {}, rowCentre(1)); }},
        {"Enter",
         [this] {
             wnd->tlist->setListIndex(1);
             QTest::keyClick(wnd->tlist, Qt::Key_Return);
         }},
        {"Space",
         [this] {
             wnd->tlist->setListIndex(1);
             QTest::keyClick(wnd->tlist, Qt::Key_Space);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        main->showDocument(doc(Article));
        showEvents(Events3);
        giveRoom();
        w.open();
        EXPECT_EQ(shown(), E2);
        EXPECT_EQ(wnd->tlist->listIndex(), 1);
        EXPECT_FALSE(mainwindow_test::ownVisible(main->cmdMedias));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(SecondLists, OnlyEnterAndSpaceAreTakenFromTheList) {
    showEvents(Events3);
    wnd->tlist->setListIndex(0);
    for (int key : {int('a'), 27, 8}) {
        int k = key;
        wnd->tlist_KeyPress(k);
        EXPECT_EQ(k, key);
    }
    EXPECT_EQ(main->DocumentID(), 0);
    for (int key : {13, 32}) {
        int k = key;
        wnd->tlist_KeyPress(k);
        EXPECT_EQ(k, 0);
    }
    EXPECT_EQ(shown(), E1);
}

TEST_F(SecondLists, RightButtonAndNoSelectionOpenNothing) {
    showEvents(Events3);
    giveRoom();
    QTest::mouseClick(wnd->tlist->viewport(), Qt::RightButton, {}, rowCentre(1));
    EXPECT_EQ(main->DocumentID(), 0);

    wnd->tlist->setListIndex(-1);
    wnd->tlist_ItemClick(0, 1);
    int enter = 13;
    wnd->tlist_KeyPress(enter);
    EXPECT_EQ(main->DocumentID(), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(SecondLists, MediaIsShownAsChosenInTheGalleryOnlyWhileItIsWritten) {
    showGallery(Article, -1);
    main->parts().side.setMediasDocId(0);
    wnd->tlist->setListIndex(2);
    int enter = 13;
    wnd->tlist_KeyPress(enter);
    EXPECT_EQ(main->DocumentID(), C) << messages.join("|").toStdString();
    // The document display shows the gallery's button only for a media chosen here.
    EXPECT_TRUE(mainwindow_test::ownVisible(main->cmdMedias));
    EXPECT_FALSE(main->parts().side.mediaSelected());
    EXPECT_EQ(main->parts().side.mediasDocId(), Article);

    // The events list's documents are not the gallery's.
    showEvents(Events3);
    wnd->tlist->setListIndex(0);
    wnd->tlist_KeyPress(enter = 13);
    EXPECT_EQ(shown(), E1);
    EXPECT_FALSE(mainwindow_test::ownVisible(main->cmdMedias));
}

TEST_F(SecondLists, ArrowsWrapAroundTheEventsList) {
    // n rows, the selected row, the arrow (0 previous, 1 next), the row then selected and
    // opened (-1: nothing happens, the arrows being off). With no row chosen, ◄ opens the
    // last row and ► the first.
    const struct {
        qint32 filter;
        int selected, arrow, opened;
    } cases[] = {
        {Events0, -1, 0, -1}, {Events0, -1, 1, -1}, {Events1, -1, 0, -1}, {Events1, -1, 1, -1},
        {Events1, 0, 0, -1},  {Events1, 0, 1, -1},  {Events3, -1, 0, 2},  {Events3, -1, 1, 0},
        {Events3, 0, 0, 2},   {Events3, 0, 1, 1},   {Events3, 2, 0, 1},   {Events3, 2, 1, 0},
    };
    const qint32 events[] = {E1, E2, E3};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.filter << " row " << c.selected << " arrow " << c.arrow);
        main->showDocument(doc(Article));
        showEvents(c.filter);
        wnd->tlist->setListIndex(c.selected);
        wnd->cmdNavList_Click(c.arrow);
        if (c.opened < 0) {
            EXPECT_EQ(wnd->tlist->listIndex(), c.selected);
            EXPECT_EQ(main->DocumentID(), Article);
        } else {
            EXPECT_EQ(wnd->tlist->listIndex(), c.opened);
            EXPECT_EQ(shown(), events[c.opened]);
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(SecondLists, BackToTheArticleAtTheChosenMedia) {
    showGallery(Article, -1);
    wnd->cmdBackDocPic_Click();
    EXPECT_EQ(main->DocumentID(), 0);

    // Row 2 shows C, entry 4 of the article's list, anchored at part 14.
    wnd->tlist->setListIndex(2);
    wnd->cmdBackDocPic_Click();
    EXPECT_EQ(main->DocumentID(), Article);
    EXPECT_EQ(main->Document()->Context(), 14);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(SecondLists, AnEntryThatFailsIsLeftOutAndReportedOnceAtTheEnd) {
    // Two entries name documents the base lacks.
    auto base = std::make_shared<outside::BaseData>();
    base->open(root.filePath(QStringLiteral("tlm/talmora.db")));
    auto entries = std::make_shared<outside::ListData>();
    entries->entries = {{E1, -1}, {999, -1}, {E2, -1}, {998, -1}, {E3, -1}};
    const auto list = std::make_shared<outside::DocumentList>(base, entries);
    qint32 none = -1;
    wnd->DisplayList(list, doc(Events3), frmSecond::kEvents, none);
    EXPECT_EQ(rowTexts(), QStringList({QStringLiteral(" 1815 : Waterloo"),
                                       QStringLiteral(" 1830 : les Trois Glorieuses"),
                                       QStringLiteral(" 1848 : la Deuxième République")}));
    EXPECT_EQ(data("index", 2), 4);
    ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    // The last failure is the one reported.
    EXPECT_TRUE(messages[0].contains(QStringLiteral("998"))) << messages[0].toStdString();
    EXPECT_TRUE(wnd->tlist->redraw());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(wnd->isVisible());
}

// Watches the personal archives' calls.
struct ArchiveSpy {
    ArchiveSpy() {
        auto& o = neighbours::outlets();
        o.beginUpdate = [this] { calls << QStringLiteral("begin"); };
        o.endUpdate = [this] { calls << QStringLiteral("end"); };
        o.addFolder = [this](qint32 type, const QString& title) {
            calls << QStringLiteral("folder %1 %2").arg(type).arg(title);
            return 7;
        };
        o.addDocument = [this](const DocPtr& d, qint32 context, qint32 folder) {
            calls << QStringLiteral("add %1 %2 in %3").arg(d->ID()).arg(context).arg(folder);
        };
        o.collapseFolder = [this](qint32 folder) {
            calls << QStringLiteral("collapse %1").arg(folder);
        };
        o.showArchives = [this] { calls << QStringLiteral("show"); };
    }
    QStringList calls;
};

TEST_F(SecondLists, EveryMediaGoesToTheArticlesArchiveFolder) {
    ArchiveSpy spy;
    showGallery(Article, -1);
    const QString title = wnd->Title();
    ASSERT_EQ(title, QStringLiteral("Volcan 200"));
    const QStringList once = {
        QStringLiteral("begin"),           QStringLiteral("folder 6 Volcan 200"),
        QStringLiteral("add 301 21 in 7"), QStringLiteral("add 302 22 in 7"),
        QStringLiteral("add 301 23 in 7"), QStringLiteral("add 303 24 in 7"),
        QStringLiteral("collapse 7"),      QStringLiteral("end")};
    wnd->cmdPanierAdd_Click();
    EXPECT_EQ(spy.calls, once);
    // Again: the archives find the folder of that type and title, which is collapsed again.
    spy.calls.clear();
    wnd->cmdPanierAdd_Click();
    EXPECT_EQ(spy.calls, once);
}

TEST_F(SecondLists, OnlyTheGalleryAddsToTheArchives) {
    ArchiveSpy spy;
    showEvents(Events3);
    wnd->cmdPanierAdd_Click();
    EXPECT_TRUE(spy.calls.isEmpty()) << spy.calls.join('|').toStdString();
}

} // namespace
