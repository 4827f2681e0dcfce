// The links of an article as a reader follows them, on the real main window over the sample
// base: a section change, another article at its section, the links page, and the Internet
// offer of a word found nowhere.
#include "controls/tlmbmparrow.h"
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/ui/frmmessage.h"
#include "mainfixture.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "search/frmthesaurus.h"

#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QUrl>
#include <gtest/gtest.h>

namespace navmode = domain::navmode;

using namespace mainwindow_test;

namespace {

class LinksByHand : public WithSampleMainWindow {
protected:
    void SetUp() override {
        WithSampleMainWindow::SetUp();
        if (HasFatalFailure())
            return;
        searchFor(main, QStringLiteral("volcan"));
        ASSERT_EQ(main->DocumentID(), 2001);
    }
    void TearDown() override {
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
        WithSampleMainWindow::TearDown();
    }
    // Scrolls the article until the link's text is in view, as a reader would, and clicks
    // it.
    void clickLink(const QString& text) { clickArticleLink(main, text); }
    void back() {
        QWindow* win = main->windowHandle();
        const QPoint at = main->cmdNavHist[0]->mapTo(main, main->cmdNavHist[0]->rect().center());
        QTest::mousePress(win, Qt::LeftButton, {}, at);
        QTest::mouseRelease(win, Qt::LeftButton, {}, at);
    }
    static QString page(const QString& name) {
        QFile f(g_ContentBase->PageFolder() + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    host::RecordingPageOpener opener;
    host::ServiceOverride<host::PageOpener> useOpener{opener};
};

TEST_F(LinksByHand, SectionOtherArticleLinksPageAndTheInternetOffer) {
    // A section command: the Art section and its home page.
    clickLink(QStringLiteral("les paysages peints de la section Art"));
    EXPECT_EQ(main->NavMode(), navmode::kArt);
    EXPECT_EQ(main->cmdSection->Caption(), QStringLiteral("Art"));
    EXPECT_EQ(main->DocumentID(), 3);

    // Back to "Volcan" by the history arrow; a jump into another article opens it at
    // that section.
    back();
    ASSERT_EQ(main->DocumentID(), 2001);
    clickLink(QStringLiteral("les fonds océaniques"));
    EXPECT_EQ(main->Document()->Title(), QStringLiteral("Océan"));
    EXPECT_EQ(main->Document()->Context(), 0x001);

    // The links page of the article's path.
    back();
    ASSERT_EQ(main->DocumentID(), 2001);
    opener.opened.clear();
    clickLink(QStringLiteral("les actualités en ligne"));
    EXPECT_TRUE(page(QStringLiteral("qzlinks.htm"))
                    .contains(QStringLiteral("Actualités en ligne du parcours Volcan")));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.first(),
              QUrl::fromLocalFile(g_ContentBase->PageFolder() + QStringLiteral("qzlinks.htm")));

    // A word found nowhere, "Oui" to the question: its Internet page holds the word, escaped.
    host::ScriptedModalRunner yes([](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w))
            QTest::mouseClick(m->cmdMessage[1], Qt::LeftButton);
        return qobject_cast<host::Form*>(w) ? static_cast<host::Form*>(w)->modalResult() : 0;
    });
    host::ServiceOverride<host::ModalRunner> useYes(yes);
    opener.opened.clear();
    searchFor(main, QStringLiteral("zzq<b>x"));
    const QString searchPage = page(QStringLiteral("qzsearch.htm"));
    EXPECT_TRUE(searchPage.contains(QStringLiteral("zzq&lt;b&gt;x"))) << searchPage.toStdString();
    EXPECT_FALSE(searchPage.contains(QStringLiteral("<b>x")));
    ASSERT_EQ(opener.opened.size(), 1);
}

} // namespace
