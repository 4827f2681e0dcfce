// The main window's one-time layout, as its load handler runs it: the chronology filter
// strip built from the content base's category tree, the pixel grid of the frame, the
// navigation column, the idle media players and the Flash player's hook.
#include "controls/tlmdragger.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/contentfixture.h"
#include "core/windowhook.h"
#include "host/lineshape.h"
#include "host/resources.h"
#include "host/units.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmclassif.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmpicture.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/chrono/chronoview.h"
#include "outside/graph/graphview.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"
#include "panels/tlmatlas.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using mainwindow_test::ownVisible;

// A content base with or without the tree of chronology filter categories: three
// categories of 3, 1 and 0 entries.
// The window's messages are recorded and answered, as the start routine's are.
class InitLayout : public mainwindow_test::InitialisedMainWindow {
protected:
    enum : qint32 {
        Tree = 700,
        Wars = 710,     // 711, 712, 713
        Sciences = 720, // 721
        Arts = 730,     // none
    };

    void writeBase(bool withTree) {
        core_test::userSettings().clear();
        outside::BaseWriter w(dir.filePath(QStringLiteral("talmora.db")));
        mainwindow_test::addHomeAndWorldMap(w);
        auto doc = [&](qint32 id, int type, const char* title) {
            w.addDocument(outside::DocumentRecord::of(id, type, QString::fromUtf8(title)));
        };
        doc(Tree, 35, "Catégories de la chronologie");
        doc(Wars, 30, "Guerres et batailles");
        doc(Sciences, 30, "Sciences");
        doc(Arts, 30, "Arts");
        doc(711, 30, "Guerre de Cent Ans");
        doc(712, 30, "Guerres de religion");
        doc(713, 30, "Antiquité");
        doc(721, 30, "Astronomie");
        for (qint32 c : {Wars, Sciences, Arts})
            w.addChild(Tree, c);
        for (qint32 e : {711, 712, 713})
            w.addChild(Wars, e);
        w.addChild(Sciences, 721);
        if (withTree)
            w.setKindTree(35, Tree);
        w.finish();
        g_ContentBase = std::make_shared<outside::ContentBase>(dir.path());
        g_History = ContentBaseHistory(g_ContentBase);
    }

    // A window created but not loaded: what its design gives it.
    void create() { main = new frmMain; }

    // The load handler runs the layout once, then the rest of the load; the window is not
    // shown, so nothing but the load has moved the controls.
    void load() {
        if (!main)
            create();
        main->load();
        ASSERT_TRUE(main->isLoaded());
    }

    void TearDown() override {
        // A window created but never loaded has nothing to unload: it goes with its test.
        if (main && !main->isLoaded())
            delete main.data();
        InitialisedMainWindow::TearDown();
        core_test::userSettings().clear();
    }

    QTemporaryDir dir;
};

// The rows of a menu as caption and value.
QList<std::pair<QString, qint32>> rows(const tlmDynMenu* m) {
    QList<std::pair<QString, qint32>> r;
    for (int i = 0; i < m->count(); ++i)
        r.append({m->Caption(i), m->Value(i)});
    return r;
}

} // namespace

TEST_F(InitLayout, FilterStripFromThreeCategoriesOfThreeOneAndNoEntries) {
    writeBase(true);
    load();
    const QStringList captions = {QStringLiteral("Guerres et batailles"),
                                  QStringLiteral("Sciences"),
                                  QStringLiteral("Arts"),
                                  QStringLiteral("nofilter"),
                                  QStringLiteral("nofilter"),
                                  QStringLiteral("nofilter")};
    const QList<QList<std::pair<QString, qint32>>> menus = {
        {{QStringLiteral("Guerre de Cent Ans"), 711},
         {QStringLiteral("Guerres de religion"), 712},
         {QStringLiteral("Antiquité"), 713},
         {QStringLiteral("Afficher tous les évènements"), Wars}},
        {{QStringLiteral("Astronomie"), 721}},
        {},
        {},
        {},
        {}};
    // Measured in the window's font, which is not the one the buttons draw with: the test
    // tells the two apart.
    const QFontMetrics window(main->font());
    ASSERT_NE(window.horizontalAdvance(captions[0]),
              QFontMetrics(main->cmdChronoFilter[0]->font()).horizontalAdvance(captions[0]));
    int left = 130;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const tlmSimpleButton* b = main->cmdChronoFilter[size_t(i)];
        const tlmDynMenu* m = main->ppChronoFilter[size_t(i)];
        EXPECT_EQ(b->Caption(), captions[i]);
        EXPECT_EQ(b->isEnabled(), i < 3);
        EXPECT_EQ(b->PopupMenu(), i < 3 ? m : nullptr);
        EXPECT_EQ(rows(m), menus[i]);
        const int width = window.horizontalAdvance(captions[i]) + (i < 4 ? 12 : 0) + 20;
        EXPECT_EQ(b->geometry(), QRect(left, 76, width, 20));
        EXPECT_EQ(m->pos(), QPoint(left, 97));
        EXPECT_EQ(m->ItemOffsetX(), 15);
        EXPECT_FALSE(m->RememberSelection());
        EXPECT_TRUE(m->Autosize());
        ASSERT_TRUE(m->CurrentIndexPicture().has_value());
        EXPECT_EQ(m->CurrentIndexPicture()->toImage(),
                  main->ppHist->CurrentIndexPicture()->toImage());
        left += width - 1;
    }
    EXPECT_EQ(main->frmChronoMove->geometry(), QRect(89, 77, 41, 18));
    EXPECT_FALSE(main->cmdChronoStopFilter->isEnabled());
    EXPECT_FALSE(main->cmdChronoNext->isEnabled());
    EXPECT_FALSE(main->cmdChronoPrevious->isEnabled());
}

TEST_F(InitLayout, WithoutTheCategoryTreeTheStripKeepsItsDesignAndTheLayoutGoesOn) {
    writeBase(false);
    create();
    QList<QRect> design;
    for (const tlmSimpleButton* b : main->cmdChronoFilter)
        design << b->geometry();
    const QRect moveFrame = main->frmChronoMove->geometry();
    load();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const tlmSimpleButton* b = main->cmdChronoFilter[size_t(i)];
        EXPECT_EQ(b->Caption(), QStringLiteral("Filtre %1").arg(i));
        EXPECT_EQ(b->PopupMenu(), nullptr);
        EXPECT_EQ(main->ppChronoFilter[size_t(i)]->count(), 0);
        EXPECT_EQ(b->geometry(), design[i]);
    }
    EXPECT_EQ(main->frmChronoMove->geometry(), moveFrame);
    EXPECT_FALSE(main->cmdChronoStopFilter->isEnabled());
    EXPECT_FALSE(main->cmdChronoNext->isEnabled());
    EXPECT_FALSE(main->cmdChronoPrevious->isEnabled());
    // The steps after the strip ran.
    EXPECT_EQ(main->lblCopyright->geometry(), QRect(10, 305, 200, 800));
    EXPECT_TRUE(windowhook::isHooked(main->swfAMP));
    EXPECT_FALSE(main->frmCmdnHilites->isEnabled());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// Geometry as the layout leaves it: -1 for a value the layout keeps.
struct Place {
    const char* name;
    std::function<QWidget*(frmMain&)> control;
    int left, top, width, height;
};

TEST_F(InitLayout, TheWindowStandsOnItsPixelGrid) {
    writeBase(true);
    create();
    // What the layout sets, made different beforehand where the design already has it.
    main->imgCourbeD->setPixmap(QPixmap());
    main->setFontLarge(true);
    main->Line1->setVisible(true);
    main->cmdNavShow->setEnabled(true);
    load();
    const int W = main->width();

    const QLine lines[] = {{217, 21, W, 21}, {217, 53, W, 53}, {217, 20, 217, 95}, {0, 95, 218, 95},
                           {217, 76, W, 76}, {0, 76, 218, 76}, {217, 95, W, 95}};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(main->Lnform[size_t(i)]->line(), lines[i]) << "Lnform(" << i << ")";

    const int authorRight = main->lblAuthor->x() + main->lblAuthor->width();
    const Place places[] = {
        {"lblTitle", [](frmMain& m) { return m.lblTitle; }, 218, 23, -1, 30},
        {"lblAuthor", [](frmMain& m) { return m.lblAuthor; }, 240, 59, -1, -1},
        {"cmdAuthor", [](frmMain& m) { return m.cmdAuthor; }, authorRight + 1, 59, -1,
         main->lblAuthor->height()},
        {"cmdMedias", [](frmMain& m) { return m.cmdMedias; }, 217, 53, -1, 24},
        {"cmdDocLinks(1)", [](frmMain& m) { return m.cmdDocLinks[1]; }, -1, 21, -1, 33},
        {"cmdSom", [](frmMain& m) { return m.cmdSom; }, -1, 53, -1, 24},
        {"cmdPlay", [](frmMain& m) { return m.cmdPlay; }, -1, 53, -1, 24},
        {"cmdFichePays", [](frmMain& m) { return m.cmdFichePays; }, -1, 53, -1, 24},
        {"frmCmdnHilites", [](frmMain& m) { return m.frmCmdnHilites; }, -1, 54, -1, 22},
        {"frmBackCmdFrames", [](frmMain& m) { return m.frmBackCmdFrames; }, -1, 54, -1, 22},
        {"cmdFrames(0)", [](frmMain& m) { return m.cmdFrames[0]; }, -1, 6, -1, -1},
        {"frmSearchYear", [](frmMain& m) { return m.frmSearchYear; }, -1, 54, -1, 22},
        {"frmSelectKeyword", [](frmMain& m) { return m.frmSelectKeyword; }, -1, 54, -1, 22},
        {"aclKeywords", [](frmMain& m) { return m.aclKeywords; }, -1, 56, -1, -1},
        {"swfTL", [](frmMain& m) { return m.swfTL; }, 218, 55, 274, 19},
        {"qzGraph", [](frmMain& m) { return m.qzGraph; }, 218, 95, -1, -1},
        {"qzChrono", [](frmMain& m) { return m.qzChrono; }, 0, 96, -1, -1},
        {"plMedia", [](frmMain& m) { return m.plMedia; }, -1, 152, 218, -1},
        {"frmNavig(0)", [](frmMain& m) { return m.frmNavig[0]; }, 0, 17, 218, 106},
        {"frmNavig(1)", [](frmMain& m) { return m.frmNavig[1]; }, 0, 123, -1, -1},
        {"lblCopyright", [](frmMain& m) { return m.lblCopyright; }, 10, 305, 200, 800},
        {"classif", [](frmMain& m) { return m.classif; }, 1, 1, 13, -1},
        {"frmAtlas", [](frmMain& m) { return m.frmAtlas; }, 13, 0, 205, -1},
        {"tltList", [](frmMain& m) { return m.tltList; }, 15, 1, -1, -1},
        {"plList", [](frmMain& m) { return m.plList; }, 15, 1, -1, -1},
        {"drgNavig(1)", [](frmMain& m) { return m.drgNavig[1]; }, 217, -1, -1, -1},
        {"frmArticle", [](frmMain& m) { return m.frmArticle; }, 218, 77, -1, -1},
        {"picAMP", [](frmMain& m) { return m.picAMP; }, 35, 130, -1, -1},
        {"swfAMP", [](frmMain& m) { return m.swfAMP; }, 35, 130, -1, -1},
        {"frmWMP", [](frmMain& m) { return m.frmWMP; }, 35, 130, -1, -1},
        {"swdAMP", [](frmMain& m) { return m.swdAMP; }, 35, 130, -1, -1},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        const QRect g = p.control(*main)->geometry();
        if (p.left >= 0) {
            EXPECT_EQ(g.x(), p.left);
        }
        if (p.top >= 0) {
            EXPECT_EQ(g.y(), p.top);
        }
        if (p.width >= 0) {
            EXPECT_EQ(g.width(), p.width);
        }
        if (p.height >= 0) {
            EXPECT_EQ(g.height(), p.height);
        }
    }

    EXPECT_TRUE(main->classif->Folded());
    for (QWidget* player :
         {static_cast<QWidget*>(main->picAMP), static_cast<QWidget*>(main->swfAMP),
          static_cast<QWidget*>(main->frmWMP), static_cast<QWidget*>(main->swdAMP),
          static_cast<QWidget*>(main->plMedia)})
        EXPECT_FALSE(ownVisible(player)) << player->objectName().toStdString();
    // Both sent to the back, the Flash player last.
    QList<QWidget*> stack;
    for (QObject* o : main->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow())
            stack << c;
    ASSERT_GE(stack.size(), 2);
    EXPECT_EQ(stack[0], main->swfAMP);
    EXPECT_EQ(stack[1], main->qzChrono);
    EXPECT_EQ(main->qzChrono->Option13(), 1);

    // Idle players.
    const QString empty = g_ContentBase->TemplateFolder() + QStringLiteral("black.avi");
    EXPECT_EQ(main->state().m_EmptyMediaFile, empty);
    EXPECT_EQ(main->wmpAMP->FileName(), empty);
    EXPECT_FALSE(main->wmpAMP->AutoStart());

    // States.
    for (QWidget* c :
         {static_cast<QWidget*>(main->cmdFiltrer), static_cast<QWidget*>(main->cmdDocLinks[0]),
          static_cast<QWidget*>(main->cmdDocLinks[1]), static_cast<QWidget*>(main->cmdLegende),
          static_cast<QWidget*>(main->cmdPanierAdd[0]),
          static_cast<QWidget*>(main->cmdPanierAdd[1]), static_cast<QWidget*>(main->cmdNavShow),
          static_cast<QWidget*>(main->frmCmdHilites), static_cast<QWidget*>(main->frmCmdnHilites)})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_FALSE(main->Line1->isOwnVisible());
    EXPECT_TRUE(main->cmdNavig->Value());
    EXPECT_FALSE(main->Navigator());
    EXPECT_FALSE(main->FontLarge());
    EXPECT_EQ(main->state().m_ZoomBase[0], 95);
    EXPECT_EQ(main->imgCourbeD->pixmap().toImage(), host::resBitmap(202).toImage());
}

// The bar's bound settings report at once, and the navigator sizes the list frame from
// each report, before the navigator layout moves the bar to the list top of the mode.
TEST_F(InitLayout, TheDragBarReportsEachChangeAndTheListFrameFollowsAtOnce) {
    writeBase(true);
    create();
    struct Report {
        QRect bar;
        int frameHeight;
    };
    QList<Report> reports;
    QObject::connect(main->drgNavig[0], &tlmDragger::ChangeSize, main,
                     [&](int l, int t, int w, int h) {
                         reports.append({QRect(l, t, w, h), main->frmNavig[1]->height()});
                     });
    const int designTop = main->drgNavig[0]->y();
    load();
    ASSERT_GE(reports.size(), 2);
    // Its width first, at its design place; then its Top at the list frame's top + 160.
    EXPECT_EQ(reports[0].bar.topLeft(), QPoint(0, designTop));
    EXPECT_EQ(reports[0].bar.width(), 218);
    EXPECT_EQ(reports[0].frameHeight, designTop - 123);
    EXPECT_EQ(reports[1].bar.topLeft(), QPoint(0, 283));
    EXPECT_EQ(reports[1].bar.width(), 218);
    EXPECT_EQ(reports[1].frameHeight, 160);
    // The navigator layout then gives the bar its own bounds.
    EXPECT_EQ(main->drgNavig[0]->y(), main->state().m_NavigTop);
}

TEST_F(InitLayout, FoldingAnOpenTreeLaysTheNavigatorOutAgain) {
    writeBase(true);
    create();
    main->classif->setFolded(false);
    QSignalSpy folding(main->classif, &tlmClassif::FoldingChange);
    main->InitLayout();
    EXPECT_EQ(folding.count(), 1);
    EXPECT_TRUE(main->classif->Folded());
    EXPECT_EQ(main->tltList->x(), 15);
    EXPECT_EQ(main->frmAtlas->geometry().left(), 13);
}

TEST_F(InitLayout, TheShutdownRemovesTheFlashHook) {
    writeBase(true);
    load();
    QPointer<QWidget> player = main->swfAMP;
    ASSERT_TRUE(windowhook::isHooked(player));
    main->unload(host::UnloadMode::Code);
    ASSERT_TRUE(player);
    EXPECT_FALSE(windowhook::isHooked(player));
}

// At 120 dpi the controls are rescaled first; the grid stays in pixels.
TEST_F(InitLayout, AtTwelveTwipsAPixelTheColumnKeepsItsPixels) {
    host::TwipsPerPixelOverride tpp(12, 12);
    writeBase(true);
    load();
    EXPECT_EQ(main->classif->pos(), QPoint(1, 1));
    const QRect atlas = main->frmAtlas->geometry();
    EXPECT_EQ(atlas.x() + atlas.width(), 218);
    // The upper frame keeps its rescaled design Top; the lower one follows its 106 pixels.
    EXPECT_EQ(main->frmNavig[1]->y(), main->frmNavig[0]->y() + 106);
    EXPECT_EQ(main->cmdChronoFilter[0]->x(), 130);
    const QRect move = main->frmChronoMove->geometry();
    EXPECT_EQ(move.x() + move.width(), 130);
    EXPECT_EQ(main->Lnform[4]->line(), QLine(217, 76, main->width(), 76));
}

using InitLayoutOverSample = mainwindow_test::WithSampleMainWindow;

// Six categories: six enabled buttons with their menus, chained from x 130.
TEST_F(InitLayoutOverSample, SixCategoriesGiveSixFilters) {
    int left = 130;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const tlmSimpleButton* b = main->cmdChronoFilter[size_t(i)];
        EXPECT_TRUE(b->isEnabled());
        EXPECT_NE(b->Caption(), QStringLiteral("nofilter"));
        EXPECT_EQ(b->PopupMenu(), main->ppChronoFilter[size_t(i)]);
        EXPECT_GT(main->ppChronoFilter[size_t(i)]->count(), 0);
        EXPECT_EQ(b->x(), left);
        left += b->width() - 1;
    }
}
