// Where an article lands as a reader reaches it on the sample base, and where it comes back:
// the result list takes it to the first hit of its search; every other road that names a part
// of it goes to that part, hits held or not; the history and « Mes archives » bring it back to
// where the reader left it. Each is checked by the place of the text on screen.
#include "controls/tlmbmparrow.h"
#include "core/domain.h"
#include "core/settings.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmpiclist.h"
#include "mainfixture.h"
#include "outside/chrono/chronoview.h"
#include "panels/frmpanier.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace {

using namespace mainwindow_test;

constexpr qint32 kVolcano = 2001;

// « Volcan » reached from the search « volcan » (Enter), in the default window.
class FromTheVolcanoSearch : public WithSampleVolcanInTheDefaultWindow {
protected:
    outside::MvPane* pane() const { return main->mvArticle->ScrollingPane(); }
    QScrollBar* bar() const { return pane()->verticalScrollBar(); }

    // How far below the top of the text's view the heading that reads `heading` stands, in
    // pixels.
    int headingBelowTheTop(const QString& heading) const {
        const QTextCursor found = pane()->document()->find(heading);
        if (found.isNull()) {
            ADD_FAILURE() << "no heading " << heading.toStdString();
            return -1;
        }
        return pane()->cursorRect(QTextCursor(found.block())).top();
    }
    // The first paragraph, the one above the first heading, shows from its first line.
    bool firstParagraphInSight() const {
        const QTextCursor heading =
            pane()->document()->find(QStringLiteral("Naissance d'un volcan"));
        if (heading.isNull())
            return false;
        const QRect top = pane()->cursorRect(QTextCursor(heading.block().previous()));
        return top.top() >= 0 && pane()->viewport()->rect().contains(top.center());
    }

    // The list put away with F9, as a reader does to see the whole article and its strip.
    void closeTheList() {
        if (main->frmNavig[1]->isVisible())
            QTest::keyClick(main, Qt::Key_F9);
        ASSERT_FALSE(main->frmNavig[1]->isVisible());
    }

    // « Volcan » reached with no search behind it: another section, then the encyclopedia's
    // page, its zone « Les familles de volcans », and « Volcans rouges » typed in the
    // navigator's box, Enter. That rubric's list opens « Volcan » at the section it names, « Les
    // types d'éruptions »; the search's hits are gone, and no row brings them back.
    void reachTheVolcanoByARubric() {
        chooseSection(main, 0); // « Accueil »
        chooseSection(main, 1); // « Encyclopédie »
        clickMovieZone(main->swfAMP, QStringLiteral("qz:nav?x=3"));
        QLineEdit* box = main->aclList->textBox();
        ASSERT_TRUE(box->isVisible());
        clickShown(box, QPoint(box->width() / 3, box->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClicks(box, QStringLiteral("Volcans r"));
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_EQ(main->DocumentID(), kVolcano);
        ASSERT_EQ(main->Hilites(), nullptr);
    }
    // The heading that reads `heading` stands at the top of the text's view, or as high as
    // the text lets it when the rest of the text is shorter than the view.
    void expectHeadingAtTheTop(const QString& heading, int firstHit) {
        const int below = headingBelowTheTop(heading);
        if (bar()->value() < bar()->maximum()) {
            EXPECT_EQ(below, 0) << "the first hit is at " << firstHit << ", the text at "
                                << bar()->value();
        } else {
            EXPECT_GE(below, 0) << "the text at its end, " << bar()->value();
        }
    }

    // One notch of the wheel over the strip shows its next medium; a press on it brings the
    // article to that medium's place, which is returned.
    int moveToAMediumByTheStrip() {
        tlmPicList* strip = main->plMedia;
        EXPECT_GE(strip->ListCount(), 2);
        const QPoint cell = strip->CellOrigin(0) + QPoint(8, 8);
        const int before = bar()->value();
        wheelShown(strip, cell, -1);
        EXPECT_GT(strip->FirstPic(), 0);
        clickShown(strip, cell);
        EXPECT_EQ(strip->ListIndex(), strip->FirstPic());
        EXPECT_NE(bar()->value(), before);
        return bar()->value();
    }
    // A double click on the strip's medium at its first place opens that medium.
    void openTheStripsMedium() {
        tlmPicList* strip = main->plMedia;
        dclickShown(strip, strip->CellOrigin(0) + QPoint(8, 8));
        ASSERT_NE(main->DocumentID(), kVolcano);
    }

    void chooseInTheHistoryMenu(const QString& title) {
        tlmDynMenu* menu = main->ppHist;
        ASSERT_NO_FATAL_FAILURE(openMenuByMouse(main, main->cmdHist, menu));
        // The newest entry of that title: the menu lists the newest first.
        int row = 0;
        while (row < menu->count() && menu->Caption(row) != title)
            ++row;
        ASSERT_LT(row, menu->count()) << title.toStdString();
        clickMenuRow(menu, row);
    }
};

// ---- where a road leads ----

// The roads by which a reader comes to « Volcan » (or, for the events list, to the chronology).
enum class Road {
    ResultRow,   // a row of the result list
    SectionLink, // in « Océan », the link « volcans sous-marins » to a section of « Volcan »
    AuthorRow,   // the row « Volcan » of Bastien Rioux's window, which names his section
    EventsRow,   // a row of the chronology's events list
    BackArrow,   // the history's back arrow, after a medium opened from the strip
    HistoryMenu, // « Historique » › « Volcan », the same
    GalleryBack, // the gallery's « Revenir à l'article », the same
};

struct RoadCase {
    Road road;
    bool hitsHeld;
};
void PrintTo(const RoadCase& c, std::ostream* os) {
    *os << "road " << static_cast<int>(c.road) << (c.hitsHeld ? ", the hits held" : ", no hits");
}

class Arrivals : public FromTheVolcanoSearch, public ::testing::WithParamInterface<RoadCase> {};

} // namespace

// A search's result list opens an article at the search's first hit; every other road that
// names a part of the article opens it there, whether the search's hits are held or dropped;
// the roads back come back to the medium's place the strip recorded.
TEST_P(Arrivals, LandWhereTheRoadLeads) {
    const RoadCase c = GetParam();
    const int firstHit = bar()->value();
    ASSERT_TRUE(main->Hilites());
    ASSERT_GT(main->Hilites()->Count(), 0);
    if (!c.hitsHeld) {
        ASSERT_NO_FATAL_FAILURE(reachTheVolcanoByARubric());
    }
    const auto hitsAsAsked = [&] {
        EXPECT_EQ(main->Hilites() != nullptr, c.hitsHeld) << "the hits held";
    };
    switch (c.road) {
    case Road::ResultRow: {
        // Another row, then the row « Volcan » again.
        const QStringList rows = resultTitles(main);
        ASSERT_GE(rows.size(), 2);
        clickResultRow(main, rows.at(rows.at(0) == QStringLiteral("Volcan") ? 1 : 0));
        ASSERT_NE(main->DocumentID(), kVolcano);
        hitsAsAsked();
        clickResultRow(main, QStringLiteral("Volcan"));
        ASSERT_EQ(main->DocumentID(), kVolcano);
        if (c.hitsHeld) {
            // The row names the section « Naissance d'un volcan »; the search's first hit
            // comes first.
            EXPECT_EQ(main->Hilites()->Position(), 0);
            EXPECT_EQ(bar()->value(), firstHit);
            EXPECT_GT(headingBelowTheTop(QStringLiteral("Naissance d'un volcan")), 20);
        } else {
            expectHeadingAtTheTop(QStringLiteral("Les types d'éruptions"), firstHit);
        }
        break;
    }
    case Road::SectionLink:
        // « Océan » by its row of the search's list, or by the link « les fonds océaniques ».
        if (c.hitsHeld)
            clickResultRow(main, QStringLiteral("Océan"));
        else
            clickArticleLink(main, QStringLiteral("les fonds océaniques"));
        ASSERT_EQ(main->Document()->Title(), QStringLiteral("Océan"));
        ASSERT_NO_FATAL_FAILURE(closeTheList());
        hitsAsAsked();
        clickArticleLink(main, QStringLiteral("volcans sous-marins"));
        ASSERT_EQ(main->DocumentID(), kVolcano);
        expectHeadingAtTheTop(QStringLiteral("Naissance d'un volcan"), firstHit);
        break;
    case Road::AuthorRow: {
        ASSERT_NO_FATAL_FAILURE(closeTheList());
        ASSERT_NO_FATAL_FAILURE(chooseAuthor(main, QStringLiteral("Bastien Rioux")));
        frmSecond* author = main->m_secondWnd;
        ASSERT_TRUE(author->isVisible());
        ASSERT_EQ(author->tlist->itemText(0).trimmed(), QStringLiteral("Volcan"));
        hitsAsAsked();
        clickShown(author->tlist->viewport(), rowCentre(author->tlist, 0));
        ASSERT_EQ(main->DocumentID(), kVolcano);
        expectHeadingAtTheTop(QStringLiteral("Vivre près d'un volcan"), firstHit);
        break;
    }
    case Road::EventsRow: {
        ASSERT_NO_FATAL_FAILURE(closeTheList());
        // The article's « Chronologie », then « Guerres et batailles » › « Guerre de Cent Ans »:
        // the filter's events list.
        ASSERT_TRUE(main->cmdChronologie->isVisible());
        clickShown(main->cmdChronologie);
        ASSERT_EQ(main->DocumentType(), domain::doctype::kChronologyEntry);
        int button = -1;
        for (int i = 0; i < 6; ++i)
            if (main->cmdChronoFilter[static_cast<size_t>(i)]->Caption() ==
                QStringLiteral("Guerres et batailles"))
                button = i;
        ASSERT_GE(button, 0);
        tlmDynMenu* menu = main->ppChronoFilter[static_cast<size_t>(button)];
        int row = -1;
        for (int i = 0; i < menu->count(); ++i)
            if (menu->Caption(i) == QStringLiteral("Guerre de Cent Ans"))
                row = i;
        ASSERT_GE(row, 0);
        chooseMenuRow(main, main->cmdChronoFilter[static_cast<size_t>(button)], menu, row);
        frmSecond* events = main->m_secondWnd;
        ASSERT_TRUE(events->isVisible());
        ASSERT_EQ(events->WindowType(), frmSecond::kEvents);
        ASSERT_GT(events->tlist->listCount(), 1);
        // The list opened at the pointer, over the filters: put aside, as a reader drags it.
        events->move(main->mapToGlobal(QPoint(main->width(), main->height())) -
                     QPoint(events->frameGeometry().width(), events->frameGeometry().height()));
        hitsAsAsked();
        clickShown(events->tlist->viewport(), rowCentre(events->tlist, 1));
        EXPECT_EQ(main->qzChrono->selectedEvent(),
                  events->tlist->itemData(QStringLiteral("docid"), 1).toInt());
        EXPECT_EQ(main->DocumentType(), domain::doctype::kChronologyEntry);
        break;
    }
    case Road::BackArrow:
    case Road::HistoryMenu:
    case Road::GalleryBack: {
        ASSERT_NO_FATAL_FAILURE(closeTheList());
        const int place = moveToAMediumByTheStrip();
        ASSERT_NE(place, firstHit);
        ASSERT_NO_FATAL_FAILURE(openTheStripsMedium());
        frmSecond* gallery = main->m_mediaWnd.data();
        hitsAsAsked();
        if (c.road == Road::GalleryBack) {
            ASSERT_NE(gallery, nullptr);
            ASSERT_TRUE(gallery->isVisible());
            ASSERT_TRUE(gallery->cmdBackDocPic->isVisible());
            clickShown(gallery->cmdBackDocPic);
        } else {
            if (gallery)
                gallery->hide();
            if (c.road == Road::BackArrow)
                clickShown(main->cmdNavHist[0]);
            else
                ASSERT_NO_FATAL_FAILURE(chooseInTheHistoryMenu(QStringLiteral("Volcan")));
        }
        ASSERT_EQ(main->DocumentID(), kVolcano);
        EXPECT_EQ(bar()->value(), place) << "the first hit is at " << firstHit;
        break;
    }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, Arrivals,
    ::testing::Values(RoadCase{Road::ResultRow, true}, RoadCase{Road::ResultRow, false},
                      RoadCase{Road::SectionLink, true}, RoadCase{Road::SectionLink, false},
                      RoadCase{Road::AuthorRow, true}, RoadCase{Road::AuthorRow, false},
                      RoadCase{Road::EventsRow, true}, RoadCase{Road::EventsRow, false},
                      RoadCase{Road::BackArrow, true}, RoadCase{Road::BackArrow, false},
                      RoadCase{Road::HistoryMenu, true}, RoadCase{Road::HistoryMenu, false},
                      RoadCase{Road::GalleryBack, true}, RoadCase{Road::GalleryBack, false}),
    [](const ::testing::TestParamInfo<RoadCase>& info) {
        std::string name;
        switch (info.param.road) {
        case Road::ResultRow:
            name = "AResultRow";
            break;
        case Road::SectionLink:
            name = "ALinkToASection";
            break;
        case Road::AuthorRow:
            name = "AnAuthorRow";
            break;
        case Road::EventsRow:
            name = "AnEventsRow";
            break;
        case Road::BackArrow:
            name = "TheBackArrow";
            break;
        case Road::HistoryMenu:
            name = "TheHistoryMenu";
            break;
        case Road::GalleryBack:
            name = "TheGallerysWayBack";
            break;
        }
        return name + (info.param.hitsHeld ? "WithTheHits" : "WithoutHits");
    });

// ---- where the reader left it ----

namespace {

// What the reader did in « Volcan » before leaving it for another search.
enum class Stay { Nothing, StripMovedIt };
// How the reader comes back to it.
enum class Back { Arrow, HistoryMenu, Archives };

struct LeftCase {
    Stay stay;
    Back back;
};
void PrintTo(const LeftCase& c, std::ostream* os) {
    *os << "stay " << static_cast<int>(c.stay) << ", back " << static_cast<int>(c.back);
}

class WhereTheReaderLeftIt : public FromTheVolcanoSearch,
                             public ::testing::WithParamInterface<LeftCase> {};

} // namespace

// « Volcan » left after a second search comes back where the reader left it, by the history
// as by « Mes archives »: at its top where the result list opened it at the search's first hit,
// at a medium's place where the strip had moved it.
TEST_P(WhereTheReaderLeftIt, TheArticleComesBackThere) {
    const LeftCase c = GetParam();
    g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("0"));
    ASSERT_NO_FATAL_FAILURE(closeTheList());
    if (c.stay == Stay::StripMovedIt)
        moveToAMediumByTheStrip();
    const int left = bar()->value();
    if (c.stay == Stay::Nothing) {
        ASSERT_TRUE(firstParagraphInSight());
    }
    if (c.back == Back::Archives) {
        tlmSimpleButton* add = main->cmdPanierAdd[0];
        ASSERT_TRUE(add->isVisible() && add->isEnabled());
        clickShown(add);
    }

    if (frmThesaurus* t = frmThesaurus::existing())
        t->hide();
    searchFor(main, QStringLiteral("océan"));
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Océan"));
    ASSERT_NO_FATAL_FAILURE(closeTheList());

    switch (c.back) {
    case Back::Arrow:
        clickShown(main->cmdNavHist[0]);
        break;
    case Back::HistoryMenu:
        ASSERT_NO_FATAL_FAILURE(chooseInTheHistoryMenu(QStringLiteral("Volcan")));
        break;
    case Back::Archives: {
        clickShown(main->cmdPanier);
        frmPanier* panier = frmPanier::instance();
        ASSERT_TRUE(panier->isVisible());
        ASSERT_EQ(panier->tlist->itemText(0).trimmed(), QStringLiteral("Volcan"));
        QApplication::setActiveWindow(panier);
        dclickShown(panier->tlist->viewport(), rowCentre(panier->tlist, 0));
        break;
    }
    }
    ASSERT_EQ(main->DocumentID(), kVolcano);
    EXPECT_EQ(bar()->value(), left);
    if (c.stay == Stay::Nothing) {
        EXPECT_TRUE(firstParagraphInSight()) << "the text at " << bar()->value();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roads, WhereTheReaderLeftIt,
                         ::testing::Values(LeftCase{Stay::Nothing, Back::Arrow},
                                           LeftCase{Stay::Nothing, Back::HistoryMenu},
                                           LeftCase{Stay::Nothing, Back::Archives},
                                           LeftCase{Stay::StripMovedIt, Back::Arrow},
                                           LeftCase{Stay::StripMovedIt, Back::HistoryMenu},
                                           LeftCase{Stay::StripMovedIt, Back::Archives}),
                         [](const ::testing::TestParamInfo<LeftCase>& info) {
                             const std::string stay = info.param.stay == Stay::Nothing
                                                          ? "AtTheFirstHit"
                                                          : "AtAMediumOfTheStrip";
                             switch (info.param.back) {
                             case Back::Arrow:
                                 return stay + "ByTheBackArrow";
                             case Back::HistoryMenu:
                                 return stay + "ByTheHistoryMenu";
                             case Back::Archives:
                                 return stay + "ByMesArchives";
                             }
                             return stay;
                         });
