// The link assistant's list: theme paths and their fitting, the rows a tab gives, opening a
// row, the cut paths' tool tips and the adding of a tab's rows to the archives.
#include "panels/ongletfixture.h"

#include "core/settings.h"
#include "host/error.h"
#include "listcontrols/tlmclassif.h"
#include "panels/frmpanier.h"
#include "support/listrows.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>

namespace onglet_test {
namespace {

// A list that fails to give the title of one entry, and notes the pointer while it is read.
class FailingList : public outside::DocumentList {
public:
    FailingList(const outside::DocumentList& list, qint32 failing)
        : DocumentList(list), m_failing(failing) {}
    QString ItemTitle(qint32 index) const override {
        const QCursor* c = QGuiApplication::overrideCursor();
        shapes << (c ? int(c->shape()) : -1);
        if (index == m_failing)
            throw host::Error(5, QStringLiteral("Titre illisible"));
        return DocumentList::ItemTitle(index);
    }
    mutable QList<int> shapes;

private:
    qint32 m_failing;
};

TEST_F(LinkAssistant, ThemePathRunsFromBelowTheRoot) {
    EXPECT_EQ(frmOnglet::ThemePath(doc(ClassRoot)), QString());
    EXPECT_EQ(frmOnglet::ThemePath(doc(History)), QStringLiteral("Histoire"));
    EXPECT_EQ(frmOnglet::ThemePath(doc(France)), QStringLiteral("Histoire > Histoire de France"));
    EXPECT_EQ(frmOnglet::ThemePath(doc(Battles)), kBattlesPath);
    EXPECT_EQ(frmOnglet::ThemePath(nullptr), QString());
    // Each other's parent: the walk ends after 64 parents.
    const QStringList cycle = frmOnglet::ThemePath(doc(CycleA)).split(" > ");
    EXPECT_EQ(cycle.size(), 65);
    EXPECT_EQ(cycle.last(), QStringLiteral("Œuvre A"));
    EXPECT_EQ(cycle.first(), QStringLiteral("Œuvre A"));
}

TEST_F(LinkAssistant, FitPathKeepsTheEndsAndCutsTheMiddle) {
    showLinksOf(Work);
    wnd->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    const QFontMetrics fm(wnd->font());
    const QString candidates[] = {
        kBattlesPath,
        QStringLiteral("Histoire > Histoire de France > Le Moyen Âge > ... > "
                       "Les batailles de la guerre de Cent Ans"),
        QStringLiteral(
            "Histoire > Histoire de France > ... > Les batailles de la guerre de Cent Ans"),
        QStringLiteral("Histoire > ... > Les batailles de la guerre de Cent Ans"),
    };
    QString text;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // Room for candidate k by one pixel, none for the one before.
        wnd->tlist->resize(fm.horizontalAdvance(candidates[k]) + 21, 100);
        EXPECT_EQ(wnd->FitPath(kBattlesPath, text), k > 0);
        EXPECT_EQ(text, candidates[k]);
        // Exactly the width: no room, the next candidate.
        if (k < 3) {
            wnd->tlist->resize(fm.horizontalAdvance(candidates[k]) + 20, 100);
            wnd->FitPath(kBattlesPath, text);
            EXPECT_EQ(text, candidates[k + 1]);
        }
    }
    // Nothing fits: the first, "..." and the last, shortened.
    wnd->tlist->resize(30, 100);
    EXPECT_TRUE(wnd->FitPath(kBattlesPath, text));
    EXPECT_EQ(text, candidates[3]);
    // One or two parts are never cut.
    for (const QString& path :
         {QStringLiteral("Histoire"), QStringLiteral("Histoire > Moyen Âge"), QString()}) {
        EXPECT_FALSE(wnd->FitPath(path, text));
        EXPECT_EQ(text, path);
    }
}

TEST_F(LinkAssistant, RowsOpenThroughTheUnfilteredIndex) {
    // The list handed over is itself a filtered copy: an article and a context of War's four
    // links, at 1 and 3 of the unfiltered list.
    const ListPtr filtered = linksOf(War)->Filter(outside::typeBit(17) | outside::typeBit(1));
    main->ShowLinksInAssistant(filtered, doc(War), -1);
    ASSERT_EQ(shownTabs(wnd), (QStringList{"Documents liés", "Contextes"}));
    EXPECT_EQ(wnd->tlist->itemData(frmOnglet::kAbsIndex, 0).toInt(), 1);
    wnd->tlist->setListIndex(0);
    wnd->OpenRow(1);
    EXPECT_EQ(main->DocumentID(), Author);
    // The row's document comes with its link context.
    EXPECT_EQ(main->Document()->Context(), 5);

    wnd->cmdOnglet_Click(4);
    EXPECT_EQ(rowTexts(wnd->tlist), QStringList{" Le contexte"});
    EXPECT_EQ(wnd->tlist->itemData(frmOnglet::kAbsIndex, 0).toInt(), 3);
    wnd->tlist->setListIndex(0);
    wnd->OpenRow(1);
    EXPECT_EQ(main->DocumentID(), Context);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(LinkAssistant, InternetRowsOfTheLinksPageTitles) {
    showLinksOf(Volcano);
    wnd->cmdOnglet_Click(5);
    ASSERT_EQ(rowTexts(wnd->tlist), (QStringList{" Site des volcans", " AuTres LiEns",
                                                 " EN SAVOIR PLUS...", " autres liens "}));
    const bool linksPage[] = {false, true, true, false};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(wnd->tlist->itemDataExists(frmOnglet::kDocId, r), linksPage[r]);
        if (linksPage[r]) {
            EXPECT_EQ(wnd->tlist->itemData(frmOnglet::kDocId, r).toInt(), -1);
        }
        EXPECT_EQ(wnd->tlist->itemData(frmOnglet::kAbsIndex, r).toInt(), r);
    }
    // Not a links page itself: no extra row, and the button is hidden on this tab.
    EXPECT_TRUE(wnd->cmdPanierAdd->isHidden());
    EXPECT_EQ(wnd->tlist->sortMode(), 0);
}

TEST_F(LinkAssistant, ThemeRowsAreSortedPaths) {
    showLinksOf(War);
    wnd->cmdOnglet_Click(3);
    outside::TList* t = wnd->tlist;
    EXPECT_EQ(t->sortMode(), 2);
    ASSERT_EQ(t->listCount(), 3);
    const QStringList paths = {QStringLiteral("Histoire"),
                               QStringLiteral("Histoire > Histoire de France"), kBattlesPath};
    const qint32 ids[] = {History, France, Battles};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(t->itemData(frmOnglet::kFullPath, r).toString(), paths[r]);
        EXPECT_EQ(t->itemData(frmOnglet::kSortKey, r).toString(), paths[r]);
        EXPECT_EQ(t->itemData(frmOnglet::kDocId, r).toInt(), ids[r]);
        QString fitted;
        const bool cut = wnd->FitPath(paths[r], fitted);
        EXPECT_EQ(t->itemText(r), " " + fitted);
        EXPECT_EQ(t->itemData(frmOnglet::kCut, r).toBool(), cut);
    }
    // At the least width the five parts are cut; widened they come back whole.
    EXPECT_TRUE(t->itemData(frmOnglet::kCut, 2).toBool());
    wnd->resize(1400, wnd->height());
    EXPECT_EQ(t->itemText(2), " " + kBattlesPath);
    EXPECT_FALSE(t->itemData(frmOnglet::kCut, 2).toBool());
    wnd->resize(442, wnd->height());
    EXPECT_TRUE(t->itemData(frmOnglet::kCut, 2).toBool());
}

TEST_F(LinkAssistant, EmptyMissingAndFailingLists) {
    showLinksOf(Work);
    ASSERT_GT(wnd->tlist->listCount(), 0);
    // Nothing to show: an empty list, and no hourglass left behind.
    for (const ListPtr& list : {ListPtr(), linksOf(Picture)}) {
        wnd->FillLinkList(list, false);
        EXPECT_EQ(wnd->tlist->listCount(), 0);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(wnd->tlist->redraw());
    }
    EXPECT_TRUE(messages.isEmpty());

    // A title that cannot be read: the fill goes on, one message at the end, the pointer back.
    auto failing = std::make_shared<FailingList>(*linksOf(Volcano), 1);
    wnd->FillLinkList(failing, false);
    EXPECT_EQ(wnd->tlist->listCount(), 5);
    EXPECT_EQ(wnd->tlist->itemText(1), QStringLiteral(" "));
    EXPECT_EQ(wnd->tlist->itemText(2), QStringLiteral(" EN SAVOIR PLUS..."));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Titre illisible")))
        << messages[0].toStdString();
    EXPECT_EQ(failing->shapes.value(0), int(Qt::WaitCursor));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(wnd->tlist->redraw());
}

TEST_F(LinkAssistant, OpeningRows) {
    host::RecordingPageOpener opener;
    host::ServiceOverride<host::PageOpener> useOpener(opener);
    struct OpenCase {
        const char* name;
        int row;
        int button;
        qint32 page; // the document whose links page opened; 0: none
    };
    // Internet links of a links page: a site, "Autres liens", the page's own row. The
    // site is a links page of its own too, which the main window opens.
    const OpenCase cases[] = {
        {"right button", 0, 2, 0},
        {"no row", -1, 1, 0},
        {"links page row of the list", 1, 1, LinksPageWithLinks},
        {"the links page's own row", 2, 1, LinksPageWithLinks},
        {"another row", 0, 1, Site},
    };
    const QString pagePath = g_ContentBase->PageFolder() + QStringLiteral("qzlinks.htm");
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        opener.opened.clear();
        QFile::remove(pagePath);
        main->showDocument(doc(CourseHome));
        ASSERT_EQ(main->DocumentID(), CourseHome);
        showLinksOf(LinksPageWithLinks);
        ASSERT_EQ(wnd->CurrentTab(), 5);
        ASSERT_EQ(wnd->tlist->listCount(), 3);
        wnd->tlist->setListIndex(c.row);
        wnd->OpenRow(c.button);
        EXPECT_EQ(main->DocumentID(), CourseHome);
        EXPECT_EQ(opener.opened.size(), c.page ? 1 : 0);
        if (!c.page)
            continue;
        // The page holds the document's title as text and its own number.
        QFile page(pagePath);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        const QString title = doc(c.page)->Title().toHtmlEscaped();
        EXPECT_TRUE(html.contains("<h1>" + title + "</h1>")) << html.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("n° %1.").arg(c.page))) << html.toStdString();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    // Any other row: the main window shows it with its link context.
    showLinksOf(War);
    wnd->tlist->setListIndex(0);
    wnd->OpenRow(1);
    EXPECT_EQ(main->DocumentID(), Author);
    EXPECT_EQ(main->Document()->Context(), 5);

    // A theme row opens the theme by its id.
    showLinksOf(War);
    wnd->cmdOnglet_Click(3);
    const int row = wnd->tlist->findItemData(frmOnglet::kDocId, qint32(France));
    ASSERT_GE(row, 0);
    QTest::mouseClick(wnd->tlist->viewport(), Qt::LeftButton, {},
                      testsupport::rowCentre(wnd->tlist, row));
    EXPECT_EQ(wnd->tlist->listIndex(), row);
    ASSERT_TRUE(main->classif->Document());
    EXPECT_EQ(main->classif->Document()->ID(), France);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(LinkAssistant, CutPathsShowTheirFullPathAsToolTip) {
    showLinksOf(War);
    wnd->cmdOnglet_Click(3);
    outside::TList* t = wnd->tlist;
    const int battles = t->findItemData(frmOnglet::kDocId, qint32(Battles));
    const int history = t->findItemData(frmOnglet::kDocId, qint32(History));
    ASSERT_TRUE(t->itemData(frmOnglet::kCut, battles).toBool());
    // No button held: the list follows the pointer.
    EXPECT_TRUE(t->viewport()->hasMouseTracking());
    const auto moveTo = [&](const QPoint& at) {
        QMouseEvent move(QEvent::MouseMove, at, t->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(t->viewport(), &move);
    };
    moveTo(testsupport::rowCentre(t, battles));
    EXPECT_EQ(host::toolTipText(t->viewport()), kBattlesPath);
    moveTo(testsupport::rowCentre(t, history));
    EXPECT_EQ(host::toolTipText(t->viewport()), QString());
    // Off the rows.
    wnd->RowToolTip(0, 0, 5, t->height() - 2);
    EXPECT_EQ(host::toolTipText(t->viewport()), QString());
    // "œ" and "Œ" are written "OE"; markup stays text.
    t->setItemData(frmOnglet::kFullPath, battles, QStringLiteral("Œuvres > cœur > <b>x</b>"));
    const QPoint at = testsupport::rowCentre(t, battles);
    wnd->RowToolTip(0, 0, at.x(), at.y());
    EXPECT_EQ(host::toolTipText(t->viewport()), QStringLiteral("OEuvres > cOEur > <b>x</b>"));
    EXPECT_FALSE(t->viewport()->toolTip().contains(QStringLiteral("<b>")));
    // Another tab: no tip.
    wnd->cmdOnglet_Click(0);
    wnd->RowToolTip(0, 0, at.x(), at.y());
    EXPECT_EQ(host::toolTipText(t->viewport()), QString());
}

// The real archives window beside the assistant.
class AddToArchives : public LinkAssistant {
protected:
    void SetUp() override {
        LinkAssistant::SetUp();
        if (!HasFatalFailure())
            archives();
    }
};

TEST_F(AddToArchives, InternetLinksWithoutTheLinksPageRows) {
    showLinksOf(LinksPageWithLinks);
    ASSERT_EQ(wnd->CurrentTab(), 5);
    ASSERT_TRUE(wnd->cmdPanierAdd->isHidden());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        QTest::keyClick(wnd->tlist, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
        // One folder of Internet links, named after the document, found again the second time.
        const auto root = panier->Folder();
        ASSERT_EQ(root->FolderCount(), 1);
        const auto folder = root->Folder(0);
        EXPECT_EQ(folder->FolderType(), 1);
        EXPECT_EQ(folder->Name(), doc(LinksPageWithLinks)->Title());
        EXPECT_EQ(folder->Ids(), QVector<qint32>(round, Site));
        EXPECT_FALSE(panier->tlist->expanded(0));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(AddToArchives, TheButtonFilesTheTabWithContexts) {
    showLinksOf(War);
    QTest::mouseClick(wnd->cmdPanierAdd, Qt::LeftButton, {}, wnd->cmdPanierAdd->rect().center());
    const auto folder = panier->Folder()->Folder(0);
    EXPECT_EQ(folder->FolderType(), 0);
    EXPECT_EQ(folder->Name(), QStringLiteral("Guerre de Cent Ans"));
    EXPECT_EQ(folder->Ids(), QVector<qint32>{Author});
    EXPECT_EQ(folder->ItemContext(0), 5);
    // Themes by their ids.
    wnd->cmdOnglet_Click(3);
    wnd->cmdPanierAdd_Click();
    const auto themes = panier->Folder()->Folder(1);
    EXPECT_EQ(themes->FolderType(), 5);
    EXPECT_EQ(themes->Ids(), (QVector<qint32>{History, France, Battles}));
}

TEST_F(AddToArchives, AnArchiveErrorStopsTheAddingOnce) {
    QStringList calls;
    auto& o = neighbours::outlets();
    o.beginUpdate = [&] { calls << "begin"; };
    o.endUpdate = [&] { calls << "end"; };
    o.addFolder = [&](qint32 type, const QString& title) {
        calls << QStringLiteral("folder %1 %2").arg(type).arg(title);
        return 4;
    };
    o.addDocument = [&](const DocPtr& d, qint32, qint32 row) {
        calls << QStringLiteral("doc %1 in %2").arg(d->ID()).arg(row);
        throw host::Error(5, QStringLiteral("Archive pleine"));
    };
    o.collapseFolder = [&](qint32 row) { calls << QStringLiteral("collapse %1").arg(row); };
    showLinksOf(Volcano);
    wnd->cmdOnglet_Click(5);
    QTest::keyClick(wnd->tlist, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(calls, (QStringList{"begin", "folder 1 Volcan", "doc 151 in 4", "end"}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Archive pleine")));
}

} // namespace
} // namespace onglet_test
