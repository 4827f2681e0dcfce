// The article's extras built from their own controls over bare widgets, the main window
// replaced by a recording port: what reaches the window when the reader changes the hits.
#include "controls/tlmsimplebutton.h"
#include "core/mainstate.h"
#include "docview/articleextras.h"
#include "docview/frmsecond.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "outside/library/search.h"
#include "outside/textengine/medview.h"
#include "support/fakeport.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using porttest::FakePort;

class ArticleExtrasOverPort : public ::testing::Test {
protected:
    QWidget window;
    outside::Medview mvArticle;
    QFrame frmArticle;
    QLabel lblAuthor;
    tlmSimpleButton cmdAuthor;
    tlmDynMenu ppAuthor;
    tlmPicList plMedia;
    QPointer<frmSecond> somWnd;
    QPointer<QWidget> hookedView;
    WindowHook* hook = nullptr;

    MainState state;
    FakePort port;
    ArticleExtras extras{{.window = window,
                          .mvArticle = &mvArticle,
                          .frmArticle = &frmArticle,
                          .lblAuthor = &lblAuthor,
                          .cmdAuthor = &cmdAuthor,
                          .ppAuthor = &ppAuthor,
                          .plMedia = &plMedia,
                          .m_somWnd = somWnd,
                          .m_MVhWnd = hookedView,
                          .m_MVHook = hook},
                         state,
                         port};
};

// The viewer's command links and its links to another document go to the window: a command
// whole, whatever its length (cut short it could run another command than the one written),
// a place elsewhere as a context jump that scrolls.
TEST_F(ArticleExtrasOverPort, LinksOutOfTheArticleGoToTheWindow) {
    for (const int length : {63, 64, 100, 1000}) {
        SCOPED_TRACE(length);
        port.calls.clear();
        const QString command = QStringLiteral("qz:lnk?doc=").leftJustified(length, '7');
        bool handled = false;
        emit mvArticle.HotspotClick(0, command, 0, handled);
        EXPECT_EQ(port.calls,
                  QStringList{QStringLiteral("DoCommandHotspot(%1,null)").arg(command)});
        EXPECT_TRUE(handled);
    }
    port.calls.clear();
    bool handled = false;
    emit mvArticle.HotspotClick(1, QString(), 7 * 4096 + 3, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(port.calls, QStringList{QStringLiteral("Doc_GoContext(%1,0)").arg(7 * 4096 + 3)});
}

// The reader's change of the hits turns the window's hit buttons off; the set goes only
// with its last hit. Without a set the window hears nothing.
TEST_F(ArticleExtrasOverPort, HitsChangedInTheViewTurnTheWindowsButtonsOff) {
    struct Case {
        const char* name;
        bool hitsHeld;
        int hitsLeft;
        QStringList calls;
        bool hitsKept;
    };
    const Case cases[] = {
        {"no hits held", false, 0, {}, false},
        {"some hits left", true, 3, {"SetHilitesButtonState(0)"}, true},
        {"the last hit gone", true, 0, {"SetHilitesButtonState(0)"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.calls.clear();
        state.m_Hilites = c.hitsHeld
                              ? std::make_shared<outside::HiliteSet>(
                                    nullptr, outside::SearchQuery::parse(QStringLiteral("volcan")),
                                    QVector<qint32>{}, nullptr)
                              : nullptr;
        emit mvArticle.HighlightsChanged(c.hitsLeft);
        EXPECT_EQ(port.calls, c.calls);
        EXPECT_EQ(state.m_Hilites != nullptr, c.hitsKept);
    }
}

} // namespace
