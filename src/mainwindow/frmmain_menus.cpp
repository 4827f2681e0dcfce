// The main window's popup menus.
#include "mainwindow/frmmain.h"

#include "controls/tlmsimplebutton.h"
#include "host/error.h"
#include "host/resources.h"
#include "listcontrols/tlmdynmenu.h"

#include <QLineEdit>

namespace {

// The sections menu from top to bottom; each row's value is its navigation mode and its
// caption the section's name (string 1500 + mode).
constexpr qint32 kSectionRows[] = {0, 10, 110, 20, 90, 60, 80, 50, 30, 40, 70, 100};
constexpr qint32 kSectionName = 1500;
// The menus open right below the menu bar.
constexpr int kBelowMenuBar = 21;
constexpr int kSectionsMenuWidth = 146;

// The zoom menu: each row's value is added to the normal zoom base. The captions are
// labels, not the zoom applied ("125 %" brings the normal base to the zoomed one).
struct ZoomRow {
    const char* caption;
    qint32 offset;
};
constexpr ZoomRow kZoomRows[] = {
    {"75 %", -25}, {"100 %", 0}, {"125 %", 15}, {"150 %", 50}, {"175 %", 75}};
// An article opens at the normal base.
constexpr int kZoomRowNormal = 1;

} // namespace

void frmMain::InitPopupMenus() {
    for (qint32 mode : kSectionRows)
        ppNav->AddItem(host::resString(kSectionName + mode), mode);
    ppNav->setGeometry(cmdNav->x(), kBelowMenuBar, kSectionsMenuWidth, ppNav->height());
    cmdNav->setPopupMenu(ppNav);
    connect(ppNav, &tlmDynMenu::ItemSelect, this, [this](int, const QString&, qint32 value) {
        host::guarded([&] { ppNav_ItemSelect(value); });
    });
    // Emptied, the menu drops its design width: from the first request on, its width is
    // that of the widest caption.
    ppHistReq->Clear();
    ppHistReq->move(cmdHistReq->x(), kBelowMenuBar);
    cmdHistReq->setPopupMenu(ppHistReq);
    connect(ppHistReq, &tlmDynMenu::ItemSelect, this,
            [this](int, const QString& caption, qint32 value) {
                host::guarded([&] { ppHistReq_ItemSelect(caption, value); });
            });
    if (ppMvZoom->count() == 0) {
        for (const ZoomRow& row : kZoomRows)
            ppMvZoom->AddItem(QString::fromUtf8(row.caption), row.offset);
        ppMvZoom->setSelectedIndex(kZoomRowNormal);
    }
    cmdMvZoom->setPopupMenu(ppMvZoom);
}

// Only the value counts: the search menu and the link commands call this with a mode.
void frmMain::ppNav_ItemSelect(qint32 value) {
    setNavMode(value);
    if (host::hasResString(kSectionName + NavMode()))
        cmdSection->setCaption(host::resString(kSectionName + NavMode()));
    // Choosing the current section again still opens its home page.
    cmdSection_Click();
    if (!txtSearch->isHidden())
        host::ignoringErrors([this] { txtSearch->setFocus(); });
    PlayPicture();
}
