/*
 * Connects the main window's atlas and home-page controls to handlers that show documents, change
 * the bound document list, or drive the swfAMP player. The handlers read the shared MainState for
 * the current document, the list and the content base. They reach the window through
 * MainWindowPort and the side windows. Every connection uses m_receiver as its context, so the
 * connections end when it is destroyed with this object. Most handlers run through untrapped,
 * which sends a host::Error to HandleDataError; the frame buttons and the text-change handler run
 * only under host::guarded.
 */
#include "mainwindow/atlasviews.h"

#include "controls/tlmsimplebutton.h"
#include "controls/tlmzoom.h"
#include "core/domain.h"
#include "core/mainstate.h"
#include "core/mainwindowport.h"
#include "core/ui/errorhandler.h"
#include "docview/sidewindows.h"
#include "host/error.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/maincontrols.h"
#include "outside/library/library.h"
#include "outside/library/types.h"
#include "outside/media/flashplayer.h"
#include "panels/tlmatlas.h"
#include "panels/tlmephemeride.h"

#include <QObject>
#include <functional>

namespace {

namespace doctype = domain::doctype;

// These values go to the player's Zoom once per step up or down of the zoom bar.
constexpr qint32 kZoomIn = 50;
constexpr qint32 kZoomOut = 200;

// A handler that traps nothing itself: the failure that ends it is reported to the reader
// through the central handler, and the program goes on.
void untrapped(const char* name, const std::function<void()>& body) {
    host::guarded(
        [&] {
            // A host::Error is caught and reported here; any other exception is left to
            // host::guarded under the handler's name.
            try {
                body();
            } catch (const host::Error& e) {
                HandleDataError(e, nullptr, 0);
            }
        },
        QLatin1String(name));
}

} // namespace

AtlasViews::AtlasViews(const MainControls& controls, MainState& state, SideWindows& sideWindows,
                       MainWindowPort& window)
    : c(controls), st(state), side(sideWindows), win(window) {
    QObject* r = &m_receiver;
    // i is captured by value, so each button's click passes its own index.
    for (int i = 0; i < static_cast<int>(c.cmdAtlasFrames.size()); ++i) {
        QObject::connect(c.cmdAtlasFrames[static_cast<size_t>(i)], &tlmControl::Click, r,
                         [this, i] {
                             // Every step ignores its own failure.
                             host::guarded([&] { cmdAtlasFrames_Click(i); },
                                           QStringLiteral("cmdAtlasFrames.Click"));
                         });
    }
    QObject::connect(c.cmdFichePays, &tlmControl::Click, r,
                     [this] { untrapped("cmdFichePays.Click", [&] { cmdFichePays_Click(); }); });
    QObject::connect(c.cmdFicheEconomie, &tlmControl::Click, r, [this] {
        untrapped("cmdFicheEconomie.Click", [&] { cmdFicheEconomie_Click(); });
    });
    QObject::connect(c.cmdPlanisphere, &tlmControl::Click, r, [this] {
        untrapped("cmdPlanisphere.Click", [&] { cmdPlanisphere_Click(); });
    });
    // Only the reader's clicks zoom: a value written by the display moves no view.
    QObject::connect(c.cmdZoom, &tlmZoom::UserChangedValue, r, [this](int oldValue, int newValue) {
        untrapped("cmdZoom.UserChangedValue",
                  [&] { cmdZoom_UserChangedValue(oldValue, newValue); });
    });
    QObject::connect(c.frmAtlas, &tlmAtlas::HotspotClicked, r, [this](const QString& command) {
        untrapped("frmAtlas.HotspotClicked", [&] { frmAtlas_HotspotClicked(command); });
    });
    QObject::connect(c.frmAtlas, &tlmAtlas::OptionClicked, r, [this](qint32 index) {
        untrapped("frmAtlas.OptionClicked", [&] { frmAtlas_OptionClicked(index); });
    });
    QObject::connect(c.frmAtlas, &tlmAtlas::TextChanged, r, [this](const QString& text) {
        host::guarded([&] { frmAtlas_TextChanged(text); }, QStringLiteral("frmAtlas.TextChanged"));
    });
    QObject::connect(c.frmAtlas, &tlmAtlas::TextValidated, r, [this](const QString& text) {
        untrapped("frmAtlas.TextValidated", [&] { frmAtlas_TextValidated(text); });
    });
    QObject::connect(c.ephAccueil, &tlmEphemeride::GoDocument, r,
                     [this](const std::shared_ptr<outside::Document>& pdoc) {
                         untrapped("ephAccueil.GoDocument", [&] { ephAccueil_GoDocument(pdoc); });
                     });
    QObject::connect(c.ephAccueil, &tlmEphemeride::LinksClicked, r,
                     [this](const std::shared_ptr<outside::Document>& pdoc) {
                         untrapped("ephAccueil.LinksClicked",
                                   [&] { ephAccueil_LinksClicked(pdoc); });
                     });
}

AtlasViews::~AtlasViews() = default;

void AtlasViews::cmdAtlasFrames_Click(int index) {
    // The clicked button keeps what its own click made of it, released included: the layer
    // is shown all the same.
    for (int i = 0; i < static_cast<int>(c.cmdAtlasFrames.size()); ++i)
        if (i != index)
            host::ignoringErrors(
                [&] { c.cmdAtlasFrames[static_cast<size_t>(i)]->setValue(false); });
    // The frame is the button's index, capped at the movie's last frame and floored at 0. With
    // three frames, button 3 goes to frame 2; if counting fails, the index is used as it is.
    qint32 frame = index;
    host::ignoringErrors([&] {
        const qint32 total = c.swfAMP->TotalFrames();
        if (frame > total - 1)
            frame = total - 1;
    });
    if (frame < 0)
        frame = 0;
    host::ignoringErrors([&] { c.swfAMP->GotoFrame(frame); });
}

namespace {

// The first sheet of type `type` among the document's links; nullptr when it has none.
std::shared_ptr<outside::Document> firstSheet(const std::shared_ptr<outside::Document>& doc,
                                              int type) {
    // Each test returns nullptr on a missing part: no document, no links, no link of that type, or
    // an empty filtered list.
    if (!doc || !doc->HasLinks())
        return nullptr;
    const std::shared_ptr<outside::DocumentList> links = doc->Links();
    if (!links || !links->HasType(type))
        return nullptr;
    // Only the links whose type matches the type's bit are kept.
    const std::shared_ptr<outside::DocumentList> sheets = links->Filter(outside::typeBit(type));
    if (!sheets || sheets->Count() < 1)
        return nullptr;
    return sheets->Item(0);
}

} // namespace

void AtlasViews::cmdFichePays_Click() {
    // Nothing happens when the current document has no country sheet.
    if (const auto sheet = firstSheet(st.m_Document, doctype::kCountrySheet))
        win.showDocument(sheet);
}

void AtlasViews::cmdFicheEconomie_Click() {
    if (const auto sheet = firstSheet(st.m_Document, doctype::kEconomySheet))
        win.showDocument(sheet);
}

void AtlasViews::cmdPlanisphere_Click() {
    // The world map is the root of the country-map kind tree; without a tree nothing happens.
    const std::shared_ptr<outside::DocumentTree> tree =
        st.contentBase().GetKindTree(doctype::kCountryMap);
    if (tree)
        win.showDocument(tree->Root());
}

// Example: going from 2 to 5 calls Zoom(kZoomIn) three times; going from 5 to 2 calls
// Zoom(kZoomOut) three times.
void AtlasViews::cmdZoom_UserChangedValue(qint32 oldValue, qint32 newValue) {
    // One player step per step of the bar.
    for (qint32 i = oldValue; i < newValue; ++i)
        c.swfAMP->Zoom(kZoomIn);
    for (qint32 i = newValue; i < oldValue; ++i)
        c.swfAMP->Zoom(kZoomOut);
}

void AtlasViews::ephAccueil_GoDocument(const std::shared_ptr<outside::Document>& pdoc) {
    win.showDocument(pdoc);
}

void AtlasViews::ephAccueil_LinksClicked(const std::shared_ptr<outside::Document>& pdoc) {
    // A null document shows nothing; otherwise the side window lists its links.
    if (pdoc)
        side.ShowLinks(pdoc, pdoc->Links());
}

void AtlasViews::frmAtlas_HotspotClicked(const QString& command) {
    win.DoCommandHotspot(command, nullptr);
}

void AtlasViews::frmAtlas_OptionClicked(qint32 index) {
    // Option 0 binds the toponym list in countries mode with an empty title.
    if (index == 0) {
        win.SetDocList(st.contentBase().ToponymList(), QString(), domain::navmode::kCountries);
        return;
    }
    const std::shared_ptr<outside::Document> map = c.frmAtlas->Document();
    // Any other option needs the atlas panel's document to be a country map with a movie. The
    // movie's list is bound, titled "Atlas : " plus the map's title.
    if (!map || map->Type() != doctype::kCountryMap || !map->HasMedia(outside::mediarole::kMovie))
        return;
    const std::shared_ptr<outside::MediaItem> media = map->Media(outside::mediarole::kMovie);
    std::shared_ptr<outside::DocumentList> places;
    if (media)
        places = media->List();
    if (places)
        win.SetDocList(places, QStringLiteral("Atlas : ") + map->Title(),
                       domain::navmode::kCountries);
}

void AtlasViews::frmAtlas_TextChanged(const QString& text) {
    // Only a selection: the row opens on the reader's click or Enter.
    qint32 index = 0;
    // index starts at 0, so with no list bound entry 0 is selected. The two steps ignore their
    // errors apart, so a failed search still leaves the selection step to run.
    host::ignoringErrors([&] {
        if (const std::shared_ptr<outside::DocumentList> list = st.m_DocList)
            list->FindPrefix(text, index);
    });
    host::ignoringErrors([&] { c.tltList->setListIndex(index); });
}

void AtlasViews::frmAtlas_TextValidated(const QString& text) {
    // The place opens first; whatever became of it, the reader types on in the panel.
    try {
        const std::shared_ptr<outside::DocumentList> list = st.m_DocList;
        qint32 index = 0;
        // Opens only when the list has a selection and the prefix is found. The row is selected,
        // then ItemClickQZ is raised on the list as a click raises it.
        if (list && c.tltList->ListIndex() >= 0 && list->FindPrefix(text, index)) {
            c.tltList->setListIndex(index);
            emit c.tltList->ItemClickQZ(index, list->ItemID(index));
        }
    } catch (const host::Error& e) {
        HandleDataError(e, nullptr, 0);
    }
    // Focus returns to the atlas panel whether the open succeeded or not.
    host::ignoringErrors([&] { c.frmAtlas->setFocus(); });
}
