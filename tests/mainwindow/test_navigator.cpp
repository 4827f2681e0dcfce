// The navigator of the real main window: result lists applied to its two views, rows
// opened, previous and next, its layout and drag bar, the theme list and the rubric menu.
// Lists of known shapes come from a small base made here; the keyword lists from the
// sample base.
#include "controls/tlmbmparrow.h"
#include "controls/tlmdragger.h"
#include "controls/tlmmaskpicture.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/globals.h"
#include "host/form.h"
#include "host/lineshape.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmclassif.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "mainwindow/navigator.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/library/types.h"
#include "search/frmfiltre.h"
#include "search/frmthesaurus.h"

#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace navmode = domain::navmode;

namespace {

using ListPtr = std::shared_ptr<outside::DocumentList>;
using outside::typeBit;

using mainwindow_test::ownVisible;
using mainwindow_test::someHits;

// Records the origin under which the text list is given a list, inside the apply.
struct OriginSpy {
    explicit OriginSpy(frmMain* m) {
        QObject::connect(m->tltList, &tlmVirtualList::propertyChanged, &context,
                         [this, m](const QString& name) {
                             if (name == QLatin1String("DocList") && m->tltList->DocList())
                                 origin = m->SearchOrigin();
                         });
    }
    QObject context;
    std::optional<qint32> origin;
};

// A base whose lists have the shapes the navigator cares about: articles 100 to 111 with
// their text, photos 200 to 202 with their pictures, a text page, lists of 12, 1 and 0
// entries, a mixed list with media at rows 1, 3 and 5, rubrics, an author and a keyword.
class Navigator : public mainwindow_test::InitialisedMainWindow {
protected:
    enum : qint32 {
        TextPage = 300,
        Elsewhere = 120,      // an article in no list
        Twelve = 900,         // 12 articles
        One = 901,            // 1 article
        None = 902,           // no entry
        Mixed = 903,          // 18, photo, 17, photo, 17, photo, 17, 17
        StartsWithPage = 904, // the text page, then articles
        WithContexts = 905,   // articles, two with a context
        KeywordFirst = 906,   // the keyword alone
        Rubric = 950,         // sub-rubrics 951 and 952
        SubRubricA = 951,
        SubRubricB = 952,
        RubricOfLinks = 960,
        Author = 970,
        Keyword = 980, // type 30: 101, 200, 103
    };

    void SetUp() override {
        QDir(root.path()).mkpath(QStringLiteral("tlm/media/disc1"));
        QImage picture(16, 12, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        ASSERT_TRUE(picture.save(root.filePath(QStringLiteral("tlm/media/disc1/photo.png"))));
        {
            outside::BaseWriter w(root.filePath(QStringLiteral("tlm/talmora.db")));
            w.addDisc(1, QStringLiteral("Disque 1"), QStringLiteral("disc1"));
            mainwindow_test::addHomeAndWorldMap(w);
            auto text = [&](qint32 id, const QString& title) {
                w.addTopic(id, outside::TopicKind::Text, QString(),
                           QStringLiteral("<p><a name=\"0x000\"></a>%1</p>").arg(title));
                w.addMedia({id, 1, 1, 0, {}, {}, {}});
            };
            for (qint32 id = 100; id <= 111; ++id) {
                const QString title = QStringLiteral("Article %1").arg(id);
                w.addDocument(outside::DocumentRecord::of(id, id == 102 ? 18 : 17, title));
                text(id, title);
            }
            for (qint32 id = 200; id <= 202; ++id) {
                w.addDocument(
                    outside::DocumentRecord::of(id, 11, QStringLiteral("Photo %1").arg(id)));
                const QString file = QStringLiteral("photo.png");
                w.addMedia({id, 6, 2, 1, file, file, {}});
                w.addMedia({id, 5, 2, 1, file, file, {}});
            }
            w.addDocument(outside::DocumentRecord::of(Elsewhere, 17, QStringLiteral("Ailleurs")));
            text(Elsewhere, QStringLiteral("Ailleurs"));
            w.addDocument(
                outside::DocumentRecord::of(TextPage, 1, QStringLiteral("Mode d'emploi")));
            text(TextPage, QStringLiteral("Mode d'emploi"));

            auto list = [&](qint32 id, int type, const QString& title, QList<qint32> links) {
                w.addDocument(outside::DocumentRecord::of(id, type, title));
                for (qint32 to : links)
                    w.addLink(id, to);
            };
            list(Twelve, 47, QStringLiteral("Douze"),
                 {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111});
            list(One, 47, QStringLiteral("Un"), {100});
            list(None, 47, QStringLiteral("Aucun"), {});
            list(Mixed, 47, QStringLiteral("Mêlée"), {102, 200, 100, 201, 101, 202, 103, 104});
            list(StartsWithPage, 47, QStringLiteral("Page d'abord"), {TextPage, 100, 101});
            w.addDocument(
                outside::DocumentRecord::of(WithContexts, 47, QStringLiteral("Contextes")));
            w.addLink(WithContexts, 100, 1);
            w.addLink(WithContexts, 101);
            w.addLink(WithContexts, 103, 2);
            list(Keyword, 30, QStringLiteral("basalte"), {101, 200, 103});
            list(KeywordFirst, 47, QStringLiteral("Mot clé d'abord"), {Keyword});

            auto rubric = outside::DocumentRecord::of(Rubric, 42, QStringLiteral("Familles"));
            rubric.part0 = QStringLiteral("Familles");
            rubric.part1 = QStringLiteral("Choisissez une famille");
            w.addDocument(rubric);
            list(SubRubricA, 34, QStringLiteral("Rouges"), {100, 200});
            list(SubRubricB, 34, QStringLiteral("Grises"), {101});
            w.addChild(Rubric, SubRubricA);
            w.addChild(Rubric, SubRubricB);
            list(RubricOfLinks, 47, QStringLiteral("Liens seuls"), {103, 104, 201});
            auto author =
                outside::DocumentRecord::of(Author, 25, QStringLiteral("Claire Dumontel"));
            author.part0 = QStringLiteral("Dumontel");
            author.part1 = QStringLiteral("Claire");
            w.addDocument(author);
            w.addLink(Author, 100);
            w.addLink(Author, 105);
            w.finish();
        }
        open(root.filePath(QStringLiteral("tlm")));
        // Shown, as the start routine leaves it: the drag bar reports its own resizes.
        showWindow();
    }
    void TearDown() override {
        InitialisedMainWindow::TearDown();
        delete frmThesaurus::existing();
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Talmora", "CD-Talmora")
            .remove("DataPath");
    }

    ListPtr links(qint32 id) const { return g_ContentBase->GetDocument(id)->Links(); }
    QString count() const { return main->lblResCount->text(); }
    bool textView() const { return main->cmdNavig->Value(); }
    // Switches the view as the reader does: the button flips and reports its click.
    void switchView() { ASSERT_TRUE(main->cmdNavig->CallClick()); }
    // A mode, with the list frame where the mode switch puts it (its lists one pixel below
    // its top, the bar's highest place at that top) and room for the lists below.
    void mode(qint32 m) {
        main->setNavMode(m);
        main->state().m_NavigTop = main->frmNavig[1]->y();
        for (QWidget* list :
             {static_cast<QWidget*>(main->tltList), static_cast<QWidget*>(main->plList)})
            list->move(list->x(), 1);
        main->state().m_NavigSplitOffset = 300;
    }

    QTemporaryDir root;
};

} // namespace

// One row: the window prepared, a list applied under an origin, what the navigator shows.
struct ApplyCase {
    const char* name;
    std::function<void(frmMain&)> prepare;
    std::function<ListPtr()> list;
    qint32 opened; // the document shown afterwards
    const char* count;
    bool steps;                    // previous/next enabled
    std::optional<bool> navigator; // nullopt: as it was before
    bool viewEnabled;
    bool filterEnabled;
    bool textViewAfter;
};

TEST_F(Navigator, ApplyingAListByItsShape) {
    const ApplyCase cases[] = {
        {"12 entries in mode 10: the first opens", nullptr, [&] { return links(Twelve); }, 100,
         "1/12 résultats", true, true, false, false, true},
        {"1 entry", nullptr, [&] { return links(One); }, 100, "1 résultat", false, true, false,
         false, true},
        {"an empty list leaves the pane shown", [](frmMain& m) { m.setNavigator(true); },
         [&] { return links(None); }, Elsewhere, "", false, true, false, false, true},
        {"nothing leaves the pane hidden", nullptr, [] { return ListPtr(); }, Elsewhere, "", false,
         false, false, false, true},
        {"articles and pictures: a filter and a picture view", nullptr,
         [&] { return links(Mixed); }, 102, "1/8 résultats", true, true, true, true, true},
        // The text list is bound while still hidden: its first row is chosen, not opened.
        {"a list without media types forces the text view",
         [&](frmMain& m) {
             m.SetDocList(links(Mixed), QString(), 0);
             switchView();
             ASSERT_FALSE(m.cmdNavig->Value());
         },
         [&] { return links(Twelve); }, Elsewhere, "1/12 résultats", true, true, false, false,
         true},
        {"a picture view chosen last stays for a list with media",
         [&](frmMain& m) {
             m.SetDocList(links(Mixed), QString(), 0);
             switchView();
         },
         [&] { return links(RubricOfLinks); }, Elsewhere, "1 résultat", true, true, true, true,
         false},
        {"mode 30: a list of articles opens nothing", [&](frmMain&) { mode(30); },
         [&] { return links(Twelve); }, Elsewhere, "12 résultats", true, true, false, false, true},
        {"mode 30: a list that starts with a text page opens it", [&](frmMain&) { mode(30); },
         [&] { return links(StartsWithPage); }, TextPage, "1/3 résultats", true, true, false, true,
         true},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        mode(10);
        main->SetDocList(nullptr, QString(), 0);
        main->setNavigator(false);
        if (c.prepare)
            c.prepare(*main);
        main->showDocument(g_ContentBase->GetDocument(Elsewhere));
        const bool before = main->Navigator();
        main->SetDocList(c.list(), QString(), 0);
        EXPECT_EQ(main->DocumentID(), c.opened);
        EXPECT_EQ(count(), QString::fromUtf8(c.count));
        EXPECT_EQ(main->cmdNavList[0]->Enabled(), c.steps);
        EXPECT_EQ(main->cmdNavList[1]->Enabled(), c.steps);
        EXPECT_EQ(main->Navigator(), c.navigator.value_or(before));
        EXPECT_EQ(main->cmdNavig->Enabled(), c.viewEnabled);
        EXPECT_EQ(main->cmdFiltrer->Enabled(), c.filterEnabled);
        EXPECT_EQ(textView(), c.textViewAfter);
        EXPECT_EQ(ownVisible(main->tltList), c.textViewAfter);
        EXPECT_EQ(ownVisible(main->plList), !c.textViewAfter);
        EXPECT_EQ(main->SearchOrigin(), 0);
    }
}

// What each origin code keeps: the user's hit switch and the filter dialog (150), the tree
// (150, 160), the result list's hits (10, 110, 130); bold rows with a context (10).
// Codes the navigator does not know act as a plain list.
TEST_F(Navigator, ApplyingAListByItsOrigin) {
    const struct {
        qint32 origin;
        bool keepsUserHitSwitch, keepsTree, keepsFilter, keepsKeywordHits, bold;
    } cases[] = {
        {0, false, false, false, false, false},     {10, false, false, false, true, true},
        {110, false, false, false, true, false},    {130, false, false, false, true, false},
        {150, true, true, true, false, false},      {160, false, true, false, false, false},
        {170, false, false, false, false, false},   {50, false, false, false, false, false},
        {12345, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        mode(30);
        main->SetDocList(links(WithContexts), QString(), 0);
        // The filter dialog, open on the list shown.
        frmFiltre::instance()->showForm();
        ASSERT_TRUE(host::isFormLoaded(frmFiltre::existing()));
        main->bUserForceNoHilite = true;
        main->classif->setFolded(false);
        const auto hits = someHits();
        main->state().m_ResultHilites = hits;
        OriginSpy spy(main);

        main->SetDocList(links(WithContexts), QString(), c.origin);

        EXPECT_EQ(spy.origin, std::optional<qint32>(c.origin));
        EXPECT_EQ(main->bUserForceNoHilite, c.keepsUserHitSwitch);
        EXPECT_EQ(main->classif->Folded(), !c.keepsTree);
        EXPECT_EQ(frmFiltre::existing() != nullptr, c.keepsFilter);
        EXPECT_EQ(main->state().m_ResultHilites, c.keepsKeywordHits ? hits : nullptr);
        EXPECT_EQ(main->tltList->BoldIfContext(), c.bold);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The first entry is a keyword: opening it applies the keyword's list inside the first
// apply, and what the navigator shows is that list's.
TEST_F(Navigator, AKeywordOpenedByTheApplyLeavesItsOwnList) {
    mode(10);
    main->SetDocList(links(KeywordFirst), QString(), 10);
    ASSERT_NE(main->DocList(), nullptr);
    EXPECT_EQ(main->DocList()->Caption(), QStringLiteral("Mot clé: basalte"));
    EXPECT_EQ(main->DocList()->Count(), 3);
    EXPECT_EQ(main->DocumentID(), 101);
    EXPECT_EQ(count(), QStringLiteral("1/3 résultats"));
    EXPECT_TRUE(main->cmdNavList[0]->Enabled());
    EXPECT_TRUE(main->cmdNavList[1]->Enabled());
    EXPECT_TRUE(main->cmdNavig->Enabled());
    EXPECT_EQ(main->SearchOrigin(), 0);
}

// Rows of the two views are matched through the list they both come from: the mixed list
// has its media at rows 1, 3 and 5.
TEST_F(Navigator, RowsAreMatchedAcrossTheViews) {
    mode(10);
    main->SetDocList(links(Mixed), QString(), 0);
    main->tltList->setListIndex(5);
    switchView();
    EXPECT_EQ(main->plList->ListCount(), 3);
    EXPECT_EQ(main->plList->ListIndex(), 2);
    EXPECT_EQ(count(), QStringLiteral("3/3 résultats"));

    main->plList->setListIndex(0);
    switchView();
    EXPECT_EQ(main->tltList->ListIndex(), 1);
    EXPECT_EQ(count(), QStringLiteral("2/8 résultats"));
    // Not a medium: the picture view keeps its own choice.
    main->tltList->setListIndex(4);
    switchView();
    EXPECT_EQ(main->plList->ListIndex(), 0);
    EXPECT_EQ(main->DocumentID(), 102); // switching opens nothing
}

// The result list is itself a filtered copy (the type filter took the first entry away):
// a thumbnail still opens its own entry.
TEST_F(Navigator, AThumbnailOfAFilteredListOpensItsOwnEntry) {
    mode(10);
    const ListPtr mixed = links(Mixed);
    main->SetDocList(mixed->Filter(typeBit(11) | typeBit(17)), QString(), 150);
    ASSERT_EQ(main->DocList()->Count(), 7);
    switchView();
    ASSERT_EQ(main->plList->ListCount(), 3);
    main->plList->repaint();
    const QPoint second = main->plList->CellOrigin(1) + QPoint(20, 20);
    ASSERT_EQ(main->plList->PicListHitTest(second.x(), second.y()), 1);
    QTest::mouseClick(main->plList, Qt::LeftButton, {}, second);
    EXPECT_EQ(main->DocumentID(), 201);
    EXPECT_EQ(count(), QStringLiteral("2/3 résultats"));
}

// Previous and next wrap round the list; with nothing chosen, next goes to the first row
// and previous to the last.
TEST_F(Navigator, PreviousAndNextWrapRound) {
    const struct {
        qint32 from;
        int button; // 0 previous, 1 next
        qint32 to;
    } cases[] = {{11, 1, 0}, {0, 0, 11}, {-1, 1, 0}, {-1, 0, 11}, {4, 1, 5}, {4, 0, 3}};
    mode(10);
    main->SetDocList(links(Twelve), QString(), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.button ? " next" : " previous"));
        main->tltList->setListIndex(c.from);
        ASSERT_EQ(main->tltList->ListIndex(), c.from);
        ASSERT_TRUE(main->cmdNavList[c.button]->CallClick());
        EXPECT_EQ(main->tltList->ListIndex(), c.to);
        EXPECT_EQ(main->DocumentID(), 100 + c.to);
        EXPECT_EQ(count(), QStringLiteral("%1/12 résultats").arg(c.to + 1));
    }
    // In the picture view the steps go through the media only.
    main->SetDocList(links(Mixed), QString(), 0);
    switchView();
    ASSERT_TRUE(main->cmdNavList[1]->CallClick());
    EXPECT_EQ(main->DocumentID(), 200);
    ASSERT_TRUE(main->cmdNavList[0]->CallClick());
    EXPECT_EQ(main->DocumentID(), 202);
    // A new list, nothing chosen: previous goes to the last picture.
    main->SetDocList(links(Mixed), QString(), 0);
    if (main->cmdNavig->Value())
        switchView();
    ASSERT_EQ(main->plList->ListIndex(), -1);
    ASSERT_TRUE(main->cmdNavList[0]->CallClick());
    EXPECT_EQ(main->DocumentID(), 202);
    EXPECT_EQ(main->plList->ListIndex(), 2);
    // A disabled button does nothing.
    main->SetDocList(links(One), QString(), 0);
    main->showDocument(g_ContentBase->GetDocument(Elsewhere));
    emit main->cmdNavList[1]->Click();
    EXPECT_EQ(main->DocumentID(), Elsewhere);
}

// A list filtered to a mask with a media type but holding no medium: the picture view is
// offered and empty while the list is long. Stepping there opens nothing.
TEST_F(Navigator, StepsInAnEmptyPictureViewDoNothing) {
    mode(10);
    main->SetDocList(links(Mixed), QString(), 0);
    switchView();
    main->SetDocList(links(Twelve)->Filter(typeBit(11) | typeBit(17)), QString(), 150);
    ASSERT_TRUE(main->cmdNavig->Enabled());
    ASSERT_FALSE(textView());
    ASSERT_EQ(main->plList->ListCount(), 0);
    ASSERT_TRUE(main->cmdNavList[1]->Enabled());
    const qint32 shown = main->DocumentID();
    EXPECT_TRUE(main->cmdNavList[1]->CallClick());
    EXPECT_TRUE(main->cmdNavList[0]->CallClick());
    EXPECT_EQ(main->DocumentID(), shown);
    EXPECT_EQ(count(), QString());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Navigator, TheWidthDraggedInOneViewIsTheOthers) {
    mode(10);
    main->SetDocList(links(Mixed), QString(), 0);
    tlmDragger* bar = main->drgNavig[0];
    EXPECT_EQ(bar->width(), tlmClassif::kFoldedWidth + 250);
    bar->resize(400, bar->height());
    EXPECT_EQ(main->state().m_NavigWidth[0], 400 - tlmClassif::kFoldedWidth);
    EXPECT_EQ(main->state().m_NavigWidth[1], 400 - tlmClassif::kFoldedWidth);
    EXPECT_EQ(main->frmNavig[1]->width(), 400);
    EXPECT_TRUE(ownVisible(main->drgNavig[1]));
    EXPECT_EQ(main->drgNavig[1]->width(), 400 - 218 + 1);
    for (int k = 0; k < 2; ++k) {
        switchView();
        EXPECT_EQ(bar->width(), 400);
        EXPECT_EQ(main->frmNavig[1]->width(), 400);
        EXPECT_EQ(main->tltList->size(), main->plList->size());
        EXPECT_EQ(main->tltList->width(), 400 - 2 - main->classif->x() - main->classif->width());
    }
    // Never narrower than the tree and 250 pixels, nor wider than the window.
    bar->resize(100, bar->height());
    EXPECT_EQ(bar->width(), tlmClassif::kFoldedWidth + 250);
    bar->resize(5000, bar->height());
    EXPECT_EQ(bar->width(), main->width());
}

// Mode 80 fixes the navigator at the header's width; the next mode gives it back its
// narrowest width.
TEST_F(Navigator, TheCountriesModeKeepsTheHeadersWidth) {
    mode(10);
    main->SetDocList(links(Mixed), QString(), 0);
    tlmDragger* bar = main->drgNavig[0];
    bar->resize(400, bar->height());
    // A list of place names, which the reader can drag.
    mode(80);
    main->SetDocList(links(Mixed), QString(), 80);
    ASSERT_TRUE(bar->draggable());
    EXPECT_EQ(bar->width(), 218);
    EXPECT_EQ(main->frmNavig[1]->width(), 218);
    EXPECT_FALSE(ownVisible(main->drgNavig[1]));
    bar->resize(400, bar->height());
    EXPECT_EQ(bar->width(), 218);
    mode(10);
    main->parts().navigator.LayoutNavigator();
    EXPECT_EQ(bar->width(), tlmClassif::kFoldedWidth + 250);
    EXPECT_EQ(main->state().m_NavigWidth[0], 250);
}

// With the tree folded the bar keeps the lists' height: none without a list (and it cannot
// be dragged), the last one with a list, never less than 160 pixels.
TEST_F(Navigator, AFoldedTreePutsTheBarAtTheTopWithoutAList) {
    mode(10);
    const qint32 top = main->state().m_NavigTop;
    tlmDragger* bar = main->drgNavig[0];
    main->SetDocList(links(Twelve), QString(), 0);
    EXPECT_EQ(bar->y(), top + 300);
    EXPECT_TRUE(bar->draggable());
    EXPECT_EQ(main->frmNavig[1]->height(), bar->y() - main->frmNavig[1]->y());

    main->SetDocList(nullptr, QString(), 0);
    EXPECT_EQ(bar->y(), top);
    EXPECT_FALSE(bar->draggable());
    EXPECT_EQ(main->frmNavig[1]->height(), 0);
    EXPECT_EQ(main->tltList->height(), 0);

    main->SetDocList(links(Twelve), QString(), 0);
    EXPECT_EQ(bar->y(), top + 300);
    EXPECT_TRUE(bar->draggable());

    main->SetDocList(nullptr, QString(), 0);
    main->state().m_NavigSplitOffset = 40;
    main->SetDocList(links(Twelve), QString(), 0);
    EXPECT_EQ(bar->y(), top + 160);
    EXPECT_EQ(main->state().m_NavigSplitOffset, 160);
    // The reader drags it lower: that is the place the next list comes back to.
    bar->move(bar->x(), top + 250);
    main->parts().navigator.LayoutNavigator();
    EXPECT_EQ(main->state().m_NavigSplitOffset, 250);

    // Unfolded, the lists start right of the tree and keep 300 pixels.
    main->classif->setFolded(false);
    EXPECT_EQ(main->tltList->x(), main->classif->x() + tlmClassif::kUnfoldedWidth + 1);
    EXPECT_EQ(main->plList->x(), main->tltList->x());
    EXPECT_EQ(bar->minHeight(), top + 300);
    EXPECT_EQ(bar->width(), tlmClassif::kUnfoldedWidth + 250);
    EXPECT_TRUE(main->classif->focusPolicy() & Qt::TabFocus);
    main->classif->setFolded(true);
    EXPECT_FALSE(main->classif->focusPolicy() & Qt::TabFocus);
}

TEST_F(Navigator, ShowingAndHidingThePane) {
    mode(10);
    main->SetDocList(links(Twelve), QString(), 0);
    ASSERT_TRUE(main->Navigator());
    EXPECT_TRUE(main->cmdNavShow->Value());
    QWidget* parts[] = {main->frmNavig[0], main->frmNavig[1], main->drgNavig[0]};
    for (QWidget* w : parts)
        EXPECT_TRUE(ownVisible(w));
    EXPECT_TRUE(main->Line1->isOwnVisible());
    EXPECT_TRUE(ownVisible(main->drgNavig[1])); // the lists are wider than the header
    EXPECT_FALSE(ownVisible(main->aclList));

    ASSERT_TRUE(main->cmdNavShow->CallClick());
    EXPECT_FALSE(main->Navigator());
    for (QWidget* w : parts)
        EXPECT_FALSE(ownVisible(w));
    EXPECT_FALSE(ownVisible(main->drgNavig[1]));
    EXPECT_FALSE(main->Line1->isOwnVisible());

    // The theme box comes with the pane when it belongs to it and has a list to offer.
    host::setTag(main->aclList, QStringLiteral("1"));
    ASSERT_TRUE(main->cmdNavShow->CallClick());
    EXPECT_TRUE(main->Navigator());
    EXPECT_FALSE(ownVisible(main->aclList)) << "an empty box";
    ASSERT_TRUE(main->cmdNavShow->CallClick());
    main->aclList->setDocList(links(Twelve));
    ASSERT_TRUE(main->cmdNavShow->CallClick());
    EXPECT_TRUE(main->Navigator());
    EXPECT_TRUE(ownVisible(main->aclList));

    // The small buttons lose their hover look on the curve around them.
    main->cmdNavList[1]->setState(2);
    emit main->imgCourbeG->MouseMove(0, 0, 10, 10);
    EXPECT_EQ(main->cmdNavList[1]->State(), 0);
}

// The filter dialog opens on a list only.
TEST_F(Navigator, TheFilterButtonOpensTheDialogOnAList) {
    mode(10);
    emit main->cmdFiltrer->Click();
    EXPECT_EQ(frmFiltre::existing(), nullptr);
    main->SetDocList(links(Mixed), QString(), 0);
    ASSERT_TRUE(main->cmdFiltrer->CallClick());
    ASSERT_NE(frmFiltre::existing(), nullptr);
    EXPECT_TRUE(frmFiltre::existing()->isVisible());
}

// The theme list's choice becomes the result list, titled by the mode.
TEST_F(Navigator, AThemeBecomesTheListTitledByTheMode) {
    const struct {
        const char* name;
        qint32 mode;
        QString caption; // the theme list's
        QString title;   // the result list's
    } cases[] = {
        {"a section: the theme list's caption", 30, QStringLiteral("C"),
         QStringLiteral("C - Claire Dumontel")},
        {"a section: the rubric label for an empty caption", 30, QString(),
         QStringLiteral("Rubrique - Claire Dumontel")},
        {"the authors", 100, QStringLiteral("C"),
         QStringLiteral("Liste des articles correspondant à l'auteur : Claire Dumontel")},
        {"the encyclopedia: no title", 10, QStringLiteral("C"), QString()},
    };
    main->lblRub->setCaption(QStringLiteral("Rubrique"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mode(c.mode);
        const ListPtr themes = g_ContentBase->SortedList(typeBit(25));
        themes->SetCaption(c.caption);
        main->aclList->setDocList(themes);
        OriginSpy spy(main);
        emit main->aclList->ItemSelected(Author, 0);
        ASSERT_NE(main->DocList(), nullptr);
        EXPECT_EQ(main->DocList()->Ids(), links(Author)->Ids());
        EXPECT_EQ(main->DocList()->Caption(), c.title);
        EXPECT_EQ(spy.origin, std::optional<qint32>(170));
        EXPECT_TRUE(main->Navigator());
    }
    // A choice the list cannot give ends quietly.
    emit main->aclList->ItemSelected(0, 7);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Navigator, ARubricWithSubRubricsFillsTheThemeList) {
    mode(30);
    main->SetDocList(links(Twelve), QString(), 0);
    main->setNavigator(false);
    emit main->ppRub->ItemSelect(0, QStringLiteral("Familles"), Rubric);
    EXPECT_EQ(main->cmdRub->Caption(), QStringLiteral("Familles"));
    ASSERT_NE(main->aclList->DocList(), nullptr);
    EXPECT_EQ(main->aclList->DocList()->Ids(), (QVector<qint32>{SubRubricA, SubRubricB}));
    EXPECT_EQ(main->aclList->DocList()->Caption(), QStringLiteral("Choisissez une famille"));
    EXPECT_EQ(host::tag(main->aclList), QStringLiteral("1"));
    EXPECT_EQ(main->DocList(), nullptr);
    EXPECT_TRUE(main->Navigator());
    EXPECT_TRUE(ownVisible(main->aclList));

    // A sub-rubric chosen in the theme list: its links, titled by the rubric.
    emit main->aclList->ItemSelected(SubRubricA, 0);
    ASSERT_NE(main->DocList(), nullptr);
    EXPECT_EQ(main->DocList()->Ids(), (QVector<qint32>{100, 200}));
    EXPECT_EQ(main->DocList()->Caption(), QStringLiteral("Choisissez une famille - Rouges"));
}

TEST_F(Navigator, ARubricOfLinksOnlyBecomesTheList) {
    mode(40);
    main->aclList->setDocList(nullptr);
    OriginSpy spy(main);
    emit main->ppRub->ItemSelect(1, QStringLiteral("Liens seuls"), RubricOfLinks);
    EXPECT_EQ(main->cmdRub->Caption(), QStringLiteral("Liens seuls"));
    ASSERT_NE(main->DocList(), nullptr);
    EXPECT_EQ(main->DocList()->Ids(), links(RubricOfLinks)->Ids());
    EXPECT_EQ(spy.origin, std::optional<qint32>(40));
    EXPECT_EQ(main->aclList->DocList(), nullptr);
    EXPECT_TRUE(main->Navigator());
    // A rubric that cannot be read changes nothing but the caption, and the pane stays.
    emit main->ppRub->ItemSelect(2, QStringLiteral("Perdue"), 424242);
    EXPECT_EQ(main->cmdRub->Caption(), QStringLiteral("Perdue"));
    EXPECT_EQ(main->DocList()->Ids(), links(RubricOfLinks)->Ids());
    EXPECT_TRUE(main->Navigator());
}

// The classification tree's list: applied under its own code, the tree left unfolded.
TEST_F(Navigator, TheTreesListKeepsTheTreeOpen) {
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen);
        mode(10);
        main->classif->setFolded(false);
        main->tltList->setAutoSelect(false);
        const qint32 shown = main->DocumentID();
        ASSERT_NE(shown, 100);
        OriginSpy spy(main);
        emit main->classif->NewDocList(links(Twelve), chosen);
        EXPECT_EQ(spy.origin, std::optional<qint32>(160));
        EXPECT_FALSE(main->classif->Folded());
        EXPECT_EQ(main->tltList->ListCount(), 12);
        // A node the reader chose opens the first document of its list, as every list of the
        // encyclopedia does; the list an unfolding resends leaves the document in view.
        EXPECT_EQ(main->DocumentID(), chosen ? 100 : shown);
        EXPECT_FALSE(main->tltList->AutoSelect());
    }
}

TEST_F(Navigator, TheHistoryArrowsShowThePreviousAndNextDocuments) {
    mode(10);
    main->SetDocList(links(Twelve), QString(), 0);
    ASSERT_TRUE(main->cmdNavList[1]->CallClick());
    ASSERT_EQ(main->DocumentID(), 101);
    ASSERT_TRUE(main->cmdNavHist[0]->Enabled());
    ASSERT_TRUE(main->cmdNavHist[0]->CallClick());
    EXPECT_EQ(main->DocumentID(), 100);
    EXPECT_TRUE(main->cmdNavHist[1]->Enabled());
    ASSERT_TRUE(main->cmdNavHist[1]->CallClick());
    EXPECT_EQ(main->DocumentID(), 101);
}

// The keyword lists of the sample: contexts drawn bold under the keyword search's code,
// media only, mixed.
class SampleNavigator : public mainwindow_test::InitialisedMainWindow {
protected:
    void SetUp() override { openSample(); }
    ListPtr keyword(const QString& word) {
        qint16 n = 0;
        const auto matches = g_ContentBase->KeywordIndex()->Lookup(word, false, 3, 7, n);
        return matches->Results(0);
    }
};

TEST_F(SampleNavigator, KeywordLists) {
    const struct {
        const char* word;
        qint32 count, media;
        bool filter;
    } cases[] = {{"volcan", 7, 5, true}, {"lave", 3, 3, true}, {"découverte", 10, 6, true}};
    main->setNavMode(navmode::kEncyclopedia);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const ListPtr list = keyword(QString::fromUtf8(c.word));
        ASSERT_EQ(list->Count(), c.count);
        main->SetDocList(list, QString(), 10);
        EXPECT_TRUE(main->tltList->BoldIfContext());
        EXPECT_EQ(main->DocumentID(), list->ItemID(0));
        EXPECT_EQ(main->lblResCount->text(), QStringLiteral("1/%1 résultats").arg(c.count));
        EXPECT_EQ(main->cmdFiltrer->Enabled(), c.filter);
        EXPECT_TRUE(main->cmdNavig->Enabled());
        ASSERT_TRUE(main->cmdNavig->CallClick());
        EXPECT_EQ(main->plList->ListCount(), c.media);
        ASSERT_TRUE(main->cmdNavig->CallClick());
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// The window's own layout reaches the navigator's handlers before any base, list, mode or
// document exists.
TEST(NavigatorUnloaded, HandlersCopeWithAWindowNotYetSetUp) {
    frmMain main;
    emit main.drgNavig[0]->ChangeSize(0, main.frmNavig[1]->y() + 200, 400, 17);
    EXPECT_EQ(main.frmNavig[1]->size(), QSize(400, 200));
    emit main.cmdNavig->Click();
    main.parts().navigator.LayoutNavigator();
    main.parts().navigator.UpdateResultCount();
    emit main.cmdNavList[1]->Click();
    emit main.cmdNavHist[0]->Click();
    emit main.tltList->ItemClickQZ(0, 0);
    emit main.plList->PreviewClick(nullptr, 0);
    emit main.cmdFiltrer->Click();
    EXPECT_EQ(main.DocumentID(), -1);
    EXPECT_EQ(frmFiltre::existing(), nullptr);
    EXPECT_TRUE(main.lblResCount->text().isEmpty());
}
