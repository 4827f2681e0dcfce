// A reader goes from section to section through "Parcours", with the mouse, on the
// sample base.
#include "mainfixture.h"

#include "controls/tlmmaskpicture.h"
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "host/resources.h"
#include "listcontrols/tlmdynmenu.h"

#include <QLineEdit>
#include <QWindow>

namespace navmode = domain::navmode;

namespace {

class SectionsByMouse : public mainwindow_test::WithSampleMainWindow {
protected:
    // `row` is a row of the Parcours menu, in the menu's order, not a mode value.
    void choose(int row) { mainwindow_test::chooseSection(main, row); }
    bool showsPicture(qint32 bitmap) const {
        const tlmControl::Picture& p = main->cmdSection->currentPicture();
        return p && p->toImage() == host::resBitmap(bitmap).toImage();
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
};

} // namespace

// Rows 3, 8 and 1 are Médiathèque (mode 20), Art (mode 30) and Encyclopédie (mode 10), whose home
// pages are documents 2, 3 and 1.
TEST_F(SectionsByMouse, MediaLibraryThenArtThenBackToTheEncyclopedia) {
    choose(3); // Médiathèque
    EXPECT_EQ(main->NavMode(), navmode::kMediaLibrary);
    EXPECT_EQ(main->DocumentID(), 2);
    EXPECT_TRUE(main->cmdSection->isVisible());
    EXPECT_EQ(main->cmdSection->Caption(), QStringLiteral("Médiathèque"));
    EXPECT_TRUE(showsPicture(1021));
    EXPECT_EQ(host::toolTipText(main->cmdSection),
              QStringLiteral("Retourner à la page d'accueil Médiathèque"));
    // The button stays disabled while its own section's home page is shown.
    EXPECT_FALSE(main->cmdSection->Enabled());
    EXPECT_FALSE(main->txtSearch->isVisible());
    EXPECT_TRUE(main->imgCourbeG->HasLines());

    choose(8); // Art
    EXPECT_EQ(main->NavMode(), navmode::kArt);
    EXPECT_EQ(main->DocumentID(), 3);
    EXPECT_TRUE(main->cmdFiltrer->isHidden());
    EXPECT_EQ(main->cmdSection->Caption(), QStringLiteral("Art"));
    EXPECT_TRUE(showsPicture(1031));

    choose(1); // Encyclopédie
    EXPECT_EQ(main->NavMode(), navmode::kEncyclopedia);
    EXPECT_EQ(main->DocumentID(), 1);
    EXPECT_TRUE(main->txtSearch->isVisible());
    EXPECT_FALSE(main->cmdSection->isVisible());
    EXPECT_EQ(focus(), main->txtSearch);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

TEST_F(SectionsByMouse, EverySectionOfTheMenuOpensItsHomePage) {
    const struct {
        qint32 mode;
        const char* name;
    } rows[] = {
        {0, "Accueil"},      {10, "Encyclopédie"}, {110, "Chronologie"},
        {20, "Médiathèque"}, {90, "Sport"},        {60, "Atlas historique"},
        {80, "Les pays"},    {50, "Bibliothèque"}, {30, "Art"},
        {40, "Musique"},     {70, "Sciences"},     {100, "Les auteurs Talmora"},
    };
    for (int row = 0; row < 12; ++row) {
        const auto& r = rows[row];
        SCOPED_TRACE(r.name);
        // From an article, so that each home page really opens.
        main->showDocument(g_ContentBase->GetDocument(2001));
        ASSERT_EQ(main->DocumentID(), 2001);
        choose(row);
        EXPECT_EQ(main->NavMode(), r.mode);
        // The home page number is mode / 10; for example, Sport, mode 90, opens document 9.
        EXPECT_EQ(main->DocumentID(), r.mode / 10);
        EXPECT_EQ(main->cmdSection->Caption(), QString::fromUtf8(r.name));
        EXPECT_FALSE(main->cmdSection->Enabled());
        // Modes 0 and 10 show the search field with focus instead of the section button. They have
        // no picture or tip to check, hence the continue.
        const bool home = r.mode == 0 || r.mode == 10;
        EXPECT_EQ(main->txtSearch->isVisible(), home);
        EXPECT_EQ(main->cmdSection->isVisible(), !home);
        if (home) {
            EXPECT_EQ(focus(), main->txtSearch);
            continue;
        }
        // The normal face is bitmap mode + 1001: Art, mode 30, gives 1031.
        EXPECT_TRUE(showsPicture(r.mode + 1001));
        EXPECT_EQ(host::toolTipText(main->cmdSection),
                  QStringLiteral("Retourner à la page d'accueil ") + QString::fromUtf8(r.name));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

TEST_F(SectionsByMouse, TheSectionButtonLeadsBackToTheSectionsHomePage) {
    // Row 9 is Musique, mode 40, whose home page is document 4.
    choose(9); // Musique
    main->showDocument(g_ContentBase->GetDocument(2001));
    ASSERT_TRUE(main->cmdSection->Enabled());
    // The click goes to the window handle at the button's centre in window coordinates, so that it
    // reaches the button through the window's own hit test.
    const QPoint onSection = main->cmdSection->mapTo(main, main->cmdSection->rect().center());
    QTest::mouseMove(main->windowHandle(), onSection);
    QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, onSection);
    EXPECT_EQ(main->DocumentID(), 4);
    EXPECT_FALSE(main->cmdSection->Enabled());
}
