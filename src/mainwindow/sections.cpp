#include "mainwindow/sections.h"
#include "mainwindow/maincontrols.h"

#include "controls/tlmdragger.h"
#include "controls/tlmmaskpicture.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/mainstate.h"
#include "core/mainwindowport.h"
#include "docview/frmsecond.h"
#include "docview/mediaarea.h"
#include "host/error.h"
#include "host/form.h"
#include "host/lineshape.h"
#include "host/resources.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmclassif.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/navigator.h"
#include "outside/library/library.h"
#include "panels/frmbiblio.h"
#include "panels/tlmatlas.h"
#include "search/frmfiltre.h"
#include "search/frmsearchin.h"
#include "search/frmthesaurus.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

constexpr qint32 kSectionName = 1500;
constexpr qint32 kSectionTip = 2000;
constexpr qint32 kSectionPicture = 1001; // + mode: normal, then hovered and pressed
namespace navmode = domain::navmode;

// The header's height: thematic sections show the rubric line below the search band.
constexpr int kHeaderThematic = 132;
constexpr int kHeaderPlain = 106;

// Hides a window of the program when it is there and shown; asking never loads it.
void hideIfShown(host::Form* f) {
    if (f && f->isLoaded() && f->isVisible())
        f->hideForm();
}

} // namespace

SectionModes::SectionModes(const MainControls& controls, MainState& state, NavigatorPane& navigator,
                           MediaArea& mediaArea, MainWindowPort& window)
    : c(controls), st(state), nav(navigator), media(mediaArea), win(window) {
    QObject::connect(c.cmdSection, &tlmControl::Click, &m_receiver, [this] {
        host::guarded([this] { cmdSection_Click(); }, QStringLiteral("cmdSection.Click"));
    });
}

SectionModes::~SectionModes() = default;

bool SectionModes::isThematic(qint32 mode) {
    return navmode::isThematic(mode);
}

// Every failure up to the section button reaches the caller: a half-switched window is no
// state to go on from.
void SectionModes::setNavMode(qint32 mode) {
    if (mode == st.m_NavMode)
        return;

    media.StopPicture();
    hideIfShown(frmThesaurus::existing());
    hideIfShown(c.m_secondWnd.data());
    hideIfShown(c.m_searchWnd.data());

    st.bThematic = isThematic(mode);
    st.m_NavMode = mode;
    const bool searchGroup = mode == navmode::kHome || mode == navmode::kEncyclopedia;

    // The search box enables it again once it holds a word.
    c.cmdSearchInternet->setVisible(mode == navmode::kEncyclopedia);
    c.cmdSearchInternet->setEnabled(false);
    c.cmdRub->hide();
    c.lblRub->hide();
    // Where the search box shows, the rubric's label stands right of « chercher » on its row
    // instead of over it.
    c.lblRub->move(searchGroup ? c.cmdSearch->x() + c.cmdSearch->width() + 4 : 0, c.lblRub->y());
    c.txtSearch->setVisible(searchGroup);
    c.frmSearchIndent->setVisible(searchGroup);
    c.cadreTxtSearch->setVisible(searchGroup);
    c.cmdSearch->setVisible(searchGroup);
    c.cmdHistReq->setVisible(searchGroup);
    c.cmdSection->setVisible(!searchGroup);
    c.imgCourbeG->setHasLines(!searchGroup);
    c.cmdFiltrer->setVisible(mode == navmode::kHome || mode == navmode::kEncyclopedia ||
                             mode == navmode::kMediaLibrary);
    c.cmdSearchAgain->setVisible(searchGroup);
    c.cmdPlanisphere->setVisible(mode == navmode::kCountries);
    c.cmdPlanisphere->setEnabled(mode == navmode::kCountries);
    // The navigator's show button returns with the next result list.
    c.cmdNavShow->setEnabled(false);
    host::setTag(c.aclList, mode == navmode::kAuthors ? QStringLiteral("1") : QStringLiteral("0"));
    nav.setNavigator(false);
    c.frmAtlas->setDocument(nullptr);

    // The header, with the result count at its bottom; the list frame right below it.
    QFrame* header = c.frmNavig[0];
    QFrame* lists = c.frmNavig[1];
    const int headerHeight = st.bThematic ? kHeaderThematic : kHeaderPlain;
    header->resize(header->width(), headerHeight);
    c.frmResCount->move(c.frmResCount->x(), headerHeight - c.frmResCount->height());
    lists->move(lists->x(), header->y() + header->height());
    // In the countries the lists start below the atlas panel.
    st.m_NavigTop = lists->y() + (mode == navmode::kCountries ? c.frmAtlas->height() : 0);
    // The bar beside the header overlaps the list frame's top edge by one pixel.
    c.drgNavig[1]->move(c.drgNavig[1]->x(), lists->y() - c.drgNavig[1]->height() + 1);
    c.frmAtlas->setVisible(mode == navmode::kCountries);
    placeTextList(*c.tltList, *c.frmAtlas, mode);
    c.classif->setFolded(true);
    c.classif->setEnabled(mode == navmode::kEncyclopedia);

    c.tltList->setDocList(nullptr);
    c.lblResCount->clear();
    if (mode == navmode::kAuthors && st.m_Tlm) {
        const std::shared_ptr<outside::DocumentList> authors = st.m_Tlm->AuthorList();
        authors->SetCaption(QStringLiteral("Recherchez dans la liste..."));
        c.aclList->setDocList(authors);
    } else {
        c.aclList->setDocList(nullptr);
    }
    if (mode == navmode::kEncyclopedia || mode == navmode::kMediaLibrary)
        c.tltList->setAutoSelect(true);

    // At once: the next list applied in this same turn asks whether the dialog is there.
    if (frmFiltre* filter = frmFiltre::existing())
        filter->unload(host::UnloadMode::Code);
    hideIfShown(frmBiblio::existing());

    win.SetDocList(nullptr, QString(), domain::listorigin::kNone);
    win.setHilites(nullptr);
    nav.LayoutNavigator();
    c.Ln[3]->setVisible(st.bThematic);
    c.Ln[4]->setVisible(st.bThematic);

    showSectionButton(mode);

    if (searchGroup)
        host::ignoringErrors([this] { c.txtSearch->setFocus(); });
}

void SectionModes::placeTextList(tlmVirtualList& list, const tlmAtlas& atlas, qint32 mode) {
    const int oldTop = list.y();
    const int newTop = mode == navmode::kCountries ? atlas.y() + atlas.height() : 1;
    const int height = std::max(0, list.height() + oldTop - newTop);
    list.setGeometry(list.x(), newTop, list.width(), height);
}

void SectionModes::showSectionButton(qint32 mode) {
    tlmSimpleButton* button = c.cmdSection;
    const tlmSimpleButton::PictureSlot faces[] = {
        tlmSimpleButton::PicNormal, tlmSimpleButton::PicOver, tlmSimpleButton::PicDown};
    for (int i = 0; i < 3; ++i) {
        const qint32 id = mode + kSectionPicture + i;
        host::ignoringErrors([&] {
            if (host::hasResBitmap(id))
                button->setPicture(faces[i], host::resBitmap(id));
        });
    }
    // A new picture shows by itself only in the look it belongs to; the button is often
    // disabled here (the previous section's home page is on screen), and disabling it
    // again when the new home page opens changes no flag, so nothing would re-choose it.
    host::ignoringErrors([&] { button->ApplyState(button->State()); });
    host::ignoringErrors([&] {
        if (host::hasResString(kSectionName + mode))
            button->setCaption(host::resString(kSectionName + mode));
    });
    // The tag keeps the tip for when tips are switched on; the tool tip itself follows the
    // reader's tip setting, as every other control's does.
    host::ignoringErrors([&] {
        if (!host::hasResString(kSectionTip + mode))
            return;
        const QString tip = host::resString(kSectionTip + mode);
        host::setTag(button, tip);
        if (button->ShowTips())
            host::setToolTipText(button, tip);
    });
}

void SectionModes::cmdSection_Click() {
    win.showDocument(win.GetDoc(st.m_NavMode / 10));
}
