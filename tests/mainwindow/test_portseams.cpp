// The atlas views built over bare widgets, the main window replaced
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
#include "mainwindow/maincontrols.h"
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
    SideWindows side{{.window = window,
                      .cmdSom = &sideButtons[0],
                      .cmdSources = &sideButtons[1],
                      .cmdLegende = &sideButtons[2],
                      .cmdAuthor = &sideButtons[3],
                      .cmdMedias = &sideButtons[4],
                      .cmdPanier = &sideButtons[5],
                      .cmdPrint = &sideButtons[6],
                      .cmdDocLinks = {&sideButtons[7], &sideButtons[8]},
                      .cmdPanierAdd = {&sideButtons[9], &sideButtons[10]},
                      .ppAuthor = &ppAuthor,
                      .plMedia = &plMedia,
                      .m_secondWnd = secondWnd,
                      .m_mediaWnd = mediaWnd,
                      .m_somWnd = somWnd},
                     state,
                     port};
    host::Form form;
    MainControls controls{form};
    AtlasViews views{atlasControls(), state, side, port};

    // The window's record with the atlas's controls in it; the views read no other.
    const MainControls& atlasControls() {
        controls.cmdZoom = &cmdZoom;
        controls.cmdFicheEconomie = &cmdFicheEconomie;
        controls.cmdFichePays = &cmdFichePays;
        controls.cmdAtlasFrames = {&cmdAtlasFrames[0], &cmdAtlasFrames[1], &cmdAtlasFrames[2]};
        controls.cmdPlanisphere = &cmdPlanisphere;
        controls.frmAtlas = &frmAtlas;
        controls.tltList = &tltList;
        controls.ephAccueil = &ephAccueil;
        controls.swfAMP = &swfAMP;
        return controls;
    }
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
