// The link assistant as a reader uses it, on the real main window over the sample base: the
// links button of an article, its tabs walked with Ctrl+Tab, a row opened, the links page, the
// tab filed in the archives; a theme path shortened to the window and whole once it is
// widened; the links of a links page asked by a zone of a page's movie.
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/settings.h"
#include "listcontrols/tlmclassif.h"
#include "mainfixture.h"
#include "outside/library/library.h"
#include "outside/tlist/tlist.h"
#include "panels/frmonglet.h"
#include "panels/frmpanier.h"
#include "search/frmthesaurus.h"
#include "support/testing.h"
#include "xdisplay.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace mainwindow_test;

// Readable texts in the failures of this file.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

constexpr qint32 Volcano = 2001, Ocean = 2002, HundredYearsWar = 2003;

const QString kBattlesPath =
    QStringLiteral("Histoire > Histoire de France > Le Moyen Âge > La guerre de Cent Ans > "
                   "Les batailles de la guerre de Cent Ans");

// The tabs of the assistant whose caption does not show whole in its window: each pixel of
// a caption as its tab draws it alone must be what the window shows there, so a neighbour
// stacked over part of it, or the window's edge, is found. Empty when all read whole.
QStringList captionsNotWhole(frmOnglet* w) {
    const QImage shown = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QStringList out;
    for (tlmSimpleButton* tab : w->cmdOnglet) {
        if (!tab->isVisible())
            continue;
        const QImage own = tab->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString text = tab->fittedCaption();
        const QFontMetricsF fm(tab->font(), tab);
        const int tw = qRound(fm.horizontalAdvance(text));
        const int th = qRound(fm.height());
        const QRect box(
            qRound((tab->width() + tab->CaptionPaddingLeft() - tab->CaptionPaddingRight() - tw) /
                   2.0),
            qRound((tab->height() - th) / 2.0), tw, th);
        // The tab's paper: the colour of most pixels of the caption's box.
        QHash<QRgb, int> counts;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (own.rect().contains(x, y))
                    ++counts[own.pixel(x, y)];
        QRgb paper = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(paper))
                paper = it.key();
        const QPoint at = tab->mapTo(w, QPoint(0, 0));
        int ink = 0, hidden = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                if (!own.rect().contains(x, y) || own.pixel(x, y) == paper)
                    continue;
                ++ink;
                const QPoint p = at + QPoint(x, y);
                if (!shown.rect().contains(p) || shown.pixel(p) != own.pixel(x, y))
                    ++hidden;
            }
        if (text != tab->Caption() || ink == 0 || hidden > 0)
            out << QStringLiteral("« %1 » drawn « %2 »: %3 of %4 pixels hidden")
                       .arg(tab->Caption(), text)
                       .arg(hidden)
                       .arg(ink);
    }
    return out;
}

class OngletByHand : public WithSampleMainWindow {
protected:
    void SetUp() override {
        WithSampleMainWindow::SetUp();
        if (HasFatalFailure())
            return;
        // As the start routine gives it to the main window.
        main->m_OngletWnd = new frmOnglet(main, *main);
        // The archives are not saved at the end: no file to ask for.
        g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("0"));
    }
    void TearDown() override {
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
        if (main) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        }
        WithSampleMainWindow::TearDown();
    }

    frmOnglet* assistant() const { return main->m_OngletWnd; }

    QStringList rows() const {
        QStringList out;
        for (int r = 0; r < assistant()->tlist->listCount(); ++r)
            out << assistant()->tlist->itemText(r);
        return out;
    }
    QStringList shownTabs() const {
        QStringList out;
        for (tlmSimpleButton* b : assistant()->cmdOnglet)
            if (b->isVisible())
                out << b->Caption();
        return out;
    }
    // The caption of the pressed tab; "" when none is.
    QString pressedTab() const {
        QString out;
        for (tlmSimpleButton* b : assistant()->cmdOnglet)
            if (b->isVisible() && b->Value())
                out += b->Caption();
        return out;
    }
    void clickTab(const QString& caption) {
        tlmSimpleButton* tab = shownButton(assistant(), caption);
        ASSERT_NE(tab, nullptr) << caption.toStdString();
        clickShown(tab);
    }
    void clickRow(const QString& text) {
        outside::TList* list = assistant()->tlist;
        const int row = static_cast<int>(rows().indexOf(text));
        ASSERT_GE(row, 0) << text.toStdString();
        list->ensureVisible(row);
        clickShown(list->viewport(), rowCentre(list, row));
    }
    // A key pressed and released where the reader types: the assistant's focused control.
    void keyInAssistant(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QApplication::setActiveWindow(assistant());
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != assistant())
            target = assistant();
        QTest::keyClick(target, key, mods);
    }
    // The tool tip the list shows with the pointer moved over row, as the window system
    // brings the move.
    QString toolTipOver(int row) {
        outside::TList* list = assistant()->tlist;
        QTest::mouseMove(assistant()->windowHandle(),
                         list->viewport()->mapTo(assistant(), rowCentre(list, row)));
        return host::toolTipText(list->viewport());
    }

    static QString page(const QString& name) {
        QFile f(g_ContentBase->PageFolder() + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The links page was filled for the document and brought before the reader once.
    void expectLinksPage(const QString& title, qint32 id) {
        const QString filled = page(QStringLiteral("qzlinks.htm"));
        EXPECT_TRUE(filled.contains(QStringLiteral("<h1>%1</h1>").arg(title)))
            << filled.toStdString();
        EXPECT_TRUE(filled.contains(QStringLiteral("Page de liens n° %1.").arg(id)))
            << filled.toStdString();
        ASSERT_EQ(opener.opened.size(), 1);
        EXPECT_EQ(opener.opened.first(),
                  QUrl::fromLocalFile(g_ContentBase->PageFolder() + QStringLiteral("qzlinks.htm")));
    }

    host::RecordingPageOpener opener;
    host::ServiceOverride<host::PageOpener> useOpener{opener};
};

TEST_F(OngletByHand, AnArticlesLinksByTabRowsLinksPageAndArchives) {
    searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    clickLinksButton(main);
    frmOnglet* w = assistant();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Assistant de Navigation "));
    EXPECT_EQ(w->lblTitle->Caption(), QStringLiteral("Volcan"));
    EXPECT_TRUE(w->lblTitle->isVisible());
    // Centred on the reader, unless that hides the article's first lines.
    expectAtOrClearOfThePage(
        w, main->frameGeometry().center() -
               QPoint(w->frameGeometry().width(), w->frameGeometry().height()) / 2);

    // The article's links by kind: no reading suggestions for an article of this type.
    EXPECT_EQ(shownTabs(), QStringList({"Documents liés", "Mots clés associés", "Thèmes associés",
                                        "Contextes", "Liens Internet"}));
    EXPECT_EQ(pressedTab(), QStringLiteral("Documents liés"));
    EXPECT_EQ(rows(),
              QStringList({" Océan", " Le roman d'aventures", " Photosynthèse", " Coulée de lave",
                           " Cratère au lever du jour", " Carte géologique de l'île",
                           " Autour des volcans", " Dossier : la Terre en mouvement"}));
    EXPECT_TRUE(w->cmdPanierAdd->isVisible());

    // Ctrl+Tab walks the tabs shown, and comes back to the first.
    const struct {
        const char* tab;
        QStringList rows;
        bool addButton;
    } walk[] = {
        {"Mots clés associés", {" volcan"}, true},
        {"Thèmes associés",
         {" Sciences > Sciences de la Terre", " Sciences > Sciences de la Terre > Volcans"},
         true},
        {"Contextes", {" Les volcans dans les légendes"}, true},
        {"Liens Internet", {" Autres liens", " En savoir plus..."}, false},
    };
    for (const auto& step : walk) {
        SCOPED_TRACE(step.tab);
        keyInAssistant(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(pressedTab(), QString::fromUtf8(step.tab));
        EXPECT_EQ(rows(), step.rows);
        EXPECT_EQ(w->cmdPanierAdd->isVisible(), step.addButton);
    }

    // "Autres liens": the links page of the article.
    clickRow(QStringLiteral(" Autres liens"));
    expectLinksPage(QStringLiteral("Volcan"), Volcano);
    EXPECT_EQ(main->DocumentID(), Volcano);

    keyInAssistant(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(pressedTab(), QStringLiteral("Documents liés"));

    // A row opens its document in the main window; the assistant stays on the article.
    clickRow(QStringLiteral(" Océan"));
    EXPECT_EQ(main->DocumentID(), Ocean);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Title(), QStringLiteral("Volcan"));

    // The tab filed in the archives, in a folder named after the article.
    clickShown(w->cmdPanierAdd);
    frmPanier* panier = frmPanier::instance();
    ASSERT_TRUE(panier->Folder());
    outside::TList* tree = panier->tlist;
    int folder = -1;
    QStringList filed;
    for (int r = 0; r < tree->listCount(); ++r) {
        if (tree->itemLevel(r) == 0 && tree->itemText(r).trimmed() == QStringLiteral("Volcan"))
            folder = r;
        else if (folder >= 0 && tree->parentIndex(r) == folder)
            filed << tree->itemText(r).trimmed();
    }
    ASSERT_GE(folder, 0);
    EXPECT_EQ(filed,
              QStringList({"Océan", "Le roman d'aventures", "Photosynthèse", "Coulée de lave",
                           "Cratère au lever du jour", "Carte géologique de l'île",
                           "Autour des volcans", "Dossier : la Terre en mouvement"}));

    // The reader puts the window aside, Esc hides it; the next request shows it there.
    w->move(w->pos() + QPoint(-40, 30));
    const QPoint place = w->pos();
    keyInAssistant(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    clickLinksButton(main);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pos(), place);
    EXPECT_EQ(pressedTab(), QStringLiteral("Documents liés"));
}

// The assistant opened by a click takes the keyboard: Ctrl+Tab, pressed where the keyboard
// is, goes to its next tab at once and Esc closes it; the same when a later click opens it
// again where the reader left it.
TEST_F(OngletByHand, OpenedByAClickItTakesTheKeyboardForCtrlTab) {
    RUN_ON_AN_X_DISPLAY();
    showsAsOnADesktop(assistant());
    searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        QApplication::setActiveWindow(main);
        ASSERT_EQ(QApplication::activeWindow(), main.data());
        clickLinksButton(main);
        frmOnglet* w = assistant();
        ASSERT_TRUE(w->isVisible());
        ASSERT_EQ(pressedTab(), QStringLiteral("Documents liés"));
        EXPECT_EVENTUALLY_EQ(QApplication::activeWindow(), static_cast<QWidget*>(w), 20000);
        keyWhereTheKeyboardIs(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(pressedTab(), QStringLiteral("Mots clés associés"));
        keyWhereTheKeyboardIs(Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(OngletByHand, AThemePathIsCutToTheWindowAndWholeOnceWidened) {
    searchFor(main, QStringLiteral("guerre de cent ans"));
    ASSERT_EQ(main->DocumentID(), HundredYearsWar);
    clickLinksButton(main);
    frmOnglet* w = assistant();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->Title(), QStringLiteral("Guerre de Cent Ans"));
    clickTab(QStringLiteral("Thèmes associés"));
    ASSERT_EQ(pressedTab(), QStringLiteral("Thèmes associés"));

    // At the window's first size the path loses its middle parts.
    ASSERT_EQ(rows().size(), 1);
    const QString cut = rows().first();
    EXPECT_TRUE(cut.startsWith(QStringLiteral(" Histoire > "))) << cut.toStdString();
    EXPECT_TRUE(cut.endsWith(QStringLiteral(" > ... > Les batailles de la guerre de Cent Ans")))
        << cut.toStdString();
    EXPECT_NE(cut, QStringLiteral(" ") + kBattlesPath);
    EXPECT_EQ(toolTipOver(0), kBattlesPath);

    // Widened, the window shows it whole, and the tool tip has nothing more to say.
    w->resize(1200, w->height());
    EXPECT_EQ(rows(), QStringList{QStringLiteral(" ") + kBattlesPath});
    EXPECT_EQ(toolTipOver(0), QString());

    // The row opens the theme in the classification.
    clickRow(QStringLiteral(" ") + kBattlesPath);
    ASSERT_TRUE(main->classif->Document());
    EXPECT_EQ(main->classif->Document()->Title(),
              QStringLiteral("Les batailles de la guerre de Cent Ans"));
}

TEST_F(OngletByHand, ALinksPageAskedByAPagesMovieZone) {
    searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    clickArticleLink(main, QStringLiteral("le coin des volcans"));
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Le coin des volcans"));
    const qint32 page = main->DocumentID();

    clickMovieZone(main->swfAMP, QStringLiteral("qz:lnk?doc=339"));
    frmOnglet* w = assistant();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->Title(), QStringLiteral("Liens : volcans du monde"));
    EXPECT_EQ(shownTabs(), QStringList{QStringLiteral("Liens Internet")});
    EXPECT_EQ(pressedTab(), QStringLiteral("Liens Internet"));
    EXPECT_EQ(rows(), QStringList({" Observatoire des volcans actifs",
                                   " Atlas mondial des éruptions", "Liens : volcans du monde"}));
    EXPECT_FALSE(w->cmdPanierAdd->isVisible());

    clickRow(QStringLiteral("Liens : volcans du monde"));
    expectLinksPage(QStringLiteral("Liens : volcans du monde"), 339);
    EXPECT_EQ(main->DocumentID(), page);
}

} // namespace

// Every tab's caption reads whole, whichever tab is chosen, at the width the assistant opens
// and at a wider one.
TEST_F(OngletByHand, EachTabsCaptionReadsWholeWhicheverIsChosen) {
    searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(main->DocumentID(), Volcano);
    clickLinksButton(main);
    frmOnglet* w = assistant();
    ASSERT_TRUE(w->isVisible());
    const QStringList tabs = shownTabs();
    ASSERT_EQ(tabs.size(), 5);
    for (int width : {w->width(), w->width() + 120}) {
        w->resize(width, w->height());
        for (const QString& chosen : tabs) {
            SCOPED_TRACE(testing::Message()
                         << chosen.toStdString() << " chosen, " << w->width() << " px wide");
            clickTab(chosen);
            ASSERT_EQ(pressedTab(), chosen);
            const QStringList notWhole = captionsNotWhole(w);
            EXPECT_TRUE(notWhole.isEmpty()) << notWhole.join(QLatin1Char('\n')).toStdString();
        }
    }
}
