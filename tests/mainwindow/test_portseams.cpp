// The atlas views built from their own controls over bare widgets, the main window replaced
// by a recording port: what reaches the window from the atlas panel and the almanac.
#include "controls/tlmsimplebutton.h"
#include "controls/tlmzoom.h"
#include "core/mainstate.h"
#include "docview/frmsecond.h"
#include "docview/sidewindows.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/atlasviews.h"
#include "outside/media/flashplayer.h"
#include "panels/tlmatlas.h"
#include "panels/tlmephemeride.h"
#include "support/fakeport.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <gtest/gtest.h>

namespace {

using porttest::FakePort;

class AtlasViewsOverPort : public ::testing::Test {
protected:
    // The side windows the almanac's links go to, over buttons of their own.
    std::array<tlmSimpleButton, 11> sideButtons;
    tlmDynMenu ppAuthor;
    tlmPicList plMedia;
    QPointer<frmSecond> secondWnd;
    QPointer<frmSecond> mediaWnd;
    QPointer<frmSecond> somWnd;
    qint32 mediasDocId = 0;

    tlmZoom cmdZoom;
    tlmSimpleButton cmdFicheEconomie;
    tlmSimpleButton cmdFichePays;
    std::array<tlmSimpleButton, 3> cmdAtlasFrames;
    tlmSimpleButton cmdPlanisphere;
    tlmAtlas frmAtlas;
    tlmVirtualList tltList;
    tlmEphemeride ephAccueil;
    outside::FlashPlayer swfAMP;

    QWidget window;
    MainState state;
    FakePort port;
    SideWindows side{{window,
                      &sideButtons[0],
                      &sideButtons[1],
                      &sideButtons[2],
                      &sideButtons[3],
                      &sideButtons[4],
                      &sideButtons[5],
                      &sideButtons[6],
                      {&sideButtons[7], &sideButtons[8]},
                      {&sideButtons[9], &sideButtons[10]},
                      &ppAuthor,
                      &plMedia,
                      secondWnd,
                      mediaWnd,
                      somWnd,
                      mediasDocId},
                     state,
                     port};
    AtlasViews views{{&cmdZoom,
                      &cmdFicheEconomie,
                      &cmdFichePays,
                      {&cmdAtlasFrames[0], &cmdAtlasFrames[1], &cmdAtlasFrames[2]},
                      &cmdPlanisphere,
                      &frmAtlas,
                      &tltList,
                      &ephAccueil,
                      &swfAMP},
                     state,
                     side,
                     port};
};

// The panel's map commands go to the window's link commands as they are, with no list.
TEST_F(AtlasViewsOverPort, AMapCommandGoesToTheWindowsLinkCommands) {
    emit frmAtlas.HotspotClicked(QStringLiteral("qz:atl?doc=401"));
    EXPECT_EQ(port.calls, QStringList{QStringLiteral("DoCommandHotspot(qz:atl?doc=401,null)")});
}

// The sheet buttons ask nothing of the window while the shown document has no sheet.
TEST_F(AtlasViewsOverPort, SheetButtonsWithoutADocumentAskNothing) {
    emit cmdFichePays.Click();
    emit cmdFicheEconomie.Click();
    EXPECT_EQ(port.calls, QStringList());
}

} // namespace
