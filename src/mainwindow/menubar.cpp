#include "mainwindow/menubar.h"

#include "mainwindow/frmmain.h"

#include "controls/tlmsimplebutton.h"
#include "host/error.h"
#include "host/resources.h"
#include "listcontrols/tlmdynmenu.h"

#include "mainwindow/mainstate.h"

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

MenuBar::MenuBar(frmMain& window, MainState& state) : w(window), st(state) {}

MenuBar::~MenuBar() = default;

void MenuBar::InitPopupMenus() {
    for (qint32 mode : kSectionRows)
        w.ppNav->AddItem(host::resString(kSectionName + mode), mode);
    w.ppNav->setGeometry(w.cmdNav->x(), kBelowMenuBar, kSectionsMenuWidth, w.ppNav->height());
    w.cmdNav->setPopupMenu(w.ppNav);
    QObject::connect(w.ppNav, &tlmDynMenu::ItemSelect, &w,
                     [this](int, const QString&, qint32 value) {
                         host::guarded([&] { ppNav_ItemSelect(value); });
                     });
    // Emptied, the menu drops its design width: from the first request on, its width is
    // that of the widest caption.
    w.ppHistReq->Clear();
    w.ppHistReq->move(w.cmdHistReq->x(), kBelowMenuBar);
    w.cmdHistReq->setPopupMenu(w.ppHistReq);
    QObject::connect(w.ppHistReq, &tlmDynMenu::ItemSelect, &w,
                     [this](int, const QString& caption, qint32 value) {
                         host::guarded([&] { w.ppHistReq_ItemSelect(caption, value); });
                     });
    if (w.ppMvZoom->count() == 0) {
        for (const ZoomRow& row : kZoomRows)
            w.ppMvZoom->AddItem(QString::fromUtf8(row.caption), row.offset);
        w.ppMvZoom->setSelectedIndex(kZoomRowNormal);
    }
    w.cmdMvZoom->setPopupMenu(w.ppMvZoom);
}

// Only the value counts: the search menu and the link commands call this with a mode.
void MenuBar::ppNav_ItemSelect(qint32 value) {
    w.setNavMode(value);
    if (host::hasResString(kSectionName + w.NavMode()))
        w.cmdSection->setCaption(host::resString(kSectionName + w.NavMode()));
    // Choosing the current section again still opens its home page.
    w.cmdSection_Click();
    if (!w.txtSearch->isHidden())
        host::ignoringErrors([this] { w.txtSearch->setFocus(); });
    w.PlayPicture();
}

void MenuBar::ppHist_ItemSelect(int index) {
    Q_UNUSED(index);
}

void MenuBar::ppFind_ItemSelect(qint32 value) {
    Q_UNUSED(value);
}

void MenuBar::ppTool_ItemSelect(qint32 value) {
    Q_UNUSED(value);
}
