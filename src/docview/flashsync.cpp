#include "docview/flashsync.h"

#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "controls/tlmzoom.h"
#include "core/domain.h"
#include "core/mainstate.h"
#include "core/mainwindowport.h"
#include "docview/mediacontrols.h"
#include "docview/sidewindows.h"
#include "host/error.h"
#include "outside/graph/graphview.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"

#include <QObject>

namespace {

using DocPtr = std::shared_ptr<outside::Document>;

namespace mediarole = outside::mediarole;

// Bits of a map's context: the region, and the layer bits above it (any from bit 12 up:
// relief; only bits 9 to 11: the middle layer).
constexpr qint32 kRegionMask = 0x1FF;
constexpr qint32 kLayerBits = static_cast<qint32>(0xFFFFFE00u);
constexpr qint32 kReliefBits = static_cast<qint32>(0xFFFFF000u);
// A place document's Value(0): its top four bits put it on the relief layer.
constexpr qint16 kPlaceReliefBits = static_cast<qint16>(0xF000);

constexpr qint32 kWholeMovie = 1;
constexpr qint32 kRegionZoom = 3;
constexpr int kStripLeft = 218;

// The timeline strip's empty movie.
const QString kNoMovie = QStringLiteral("a");

} // namespace

FlashSync::FlashSync(const Controls& controls, MainState& state, MediaControls& mediaControls,
                     SideWindows& sideWindows, MainWindowPort& window)
    : c(controls), st(state), media(mediaControls), side(sideWindows), win(window) {
    QObject* r = &m_receiver;
    // The player sends its command as a copy of its own, so a handler may load another
    // movie into the player that sent it.
    const auto onCommand = [this, r](outside::FlashPlayer* player, const QString& where,
                                     void (FlashSync::*handler)(const QString&, const QString&)) {
        QObject::connect(player, &outside::FlashPlayer::FSCommand, r,
                         [this, where, handler](const QString& command, const QString& args) {
                             host::guarded([&] { (this->*handler)(command, args); }, where);
                         });
    };
    onCommand(c.swfAMP, QStringLiteral("swfAMP.FSCommand"), &FlashSync::swfAMP_FSCommand);
    onCommand(c.swfTL, QStringLiteral("swfTL.FSCommand"), &FlashSync::swfTL_FSCommand);
    QObject::connect(c.qzGraph, &outside::GraphView::DocumentChanged, r, [this](const DocPtr&) {
        host::guarded([&] { qzGraph_DocumentChanged(); },
                      QStringLiteral("qzGraph.DocumentChanged"));
    });
    QObject::connect(c.qzGraph, &outside::GraphView::LinksRequested, r, [this](const DocPtr& doc) {
        const DocPtr held = doc;
        host::guarded([&] { qzGraph_LinksRequested(held); },
                      QStringLiteral("qzGraph.LinksRequested"));
    });
}

FlashSync::~FlashSync() = default;

void FlashSync::SyncFlashWithDoc() {
    const DocPtr doc = st.m_Document;
    if (!doc || !doc->HasMedia(mediarole::kMovie) || doc->Context() < 0)
        return;
    const qint32 context = doc->Context();
    const qint32 type = doc->Type();
    outside::FlashPlayer* swf = c.swfAMP;
    const bool homePage = type == domain::doctype::kHome || type == domain::doctype::kSecondaryHome;

    if (homePage) {
        // A home page's movie steps on past a step that fails.
        host::ignoringErrors([&] { swf->GotoFrame(1); });
        host::ignoringErrors([&] { swf->Play(); });
        host::ignoringErrors(
            [&] { swf->SetVariable(QStringLiteral("mov"), QString::number(context)); });
    } else if (type == domain::doctype::kCountryMap) {
        if (context == 0) {
            swf->GotoFrame(0);
            swf->Zoom(0);
            c.cmdZoom->setValue(kWholeMovie);
        } else {
            const qint32 region = context & kRegionMask;
            const std::shared_ptr<outside::HotspotList> regions =
                doc->Media(mediarole::kMovie)->List();
            qint16 left = 0, top = 0, right = 0, bottom = 0;
            regions->GetRect(region - 1, left, top, right, bottom);
            if ((context & kLayerBits) != 0) {
                swf->GotoFrame((context & kReliefBits) != 0 ? 2 : 1);
            } else {
                // No layer asked: the region's place document knows where it lies.
                const DocPtr place = regions->Item(context - 1);
                const auto value = static_cast<qint16>(place->Value(0));
                swf->GotoFrame((value & kPlaceReliefBits) != 0 ? 2 : 1);
            }
            // A player that refuses an unknown target would fail here on the first region
            // of a run ("0H"); ours ignores it.
            swf->TGotoFrame(QString::number(st.m_ViewState.MapRegion) + QLatin1Char('H'), 0);
            swf->TGotoFrame(QString::number(region) + QLatin1Char('H'), 1);
            swf->SetZoomRect(left, top, right, bottom);
            st.m_ViewState.MapRegion = static_cast<qint16>(region);
            c.cmdZoom->setValue(kRegionZoom);
        }
        // A two-frame map shows its frames on the outer buttons.
        const qint32 frame = swf->CurrentFrame();
        if (swf->TotalFrames() == 2) {
            c.cmdAtlasFrames[0]->setValue(frame == 0);
            c.cmdAtlasFrames[1]->setValue(false);
            c.cmdAtlasFrames[2]->setValue(frame == 1);
        } else {
            for (int i = 0; i < 3; ++i)
                c.cmdAtlasFrames[static_cast<size_t>(i)]->setValue(frame == i);
        }
    } else if (type == domain::doctype::kMap || type == domain::doctype::kEconomySheet ||
               type == domain::doctype::kCountrySheet) {
        swf->GotoFrame(context);
    }

    // Other documents stop at a failure, which goes to the caller.
    const auto watch = [&] {
        if (swf->Playing())
            media.StartPlayWatch();
    };
    if (homePage)
        host::ignoringErrors(watch);
    else
        watch();
}

void FlashSync::SetTimeLine() {
    outside::FlashPlayer* strip = c.swfTL;
    bool animatedMap = false;
    host::ignoringErrors(
        [&] { animatedMap = win.DocumentType() == domain::doctype::kAnimatedMap; });
    if (!animatedMap) {
        host::ignoringErrors([&] { strip->hide(); });
        host::ignoringErrors([&] { strip->setMovie(kNoMovie); });
        return;
    }

    const DocPtr doc = st.m_Document;
    bool child = false;
    host::ignoringErrors([&] { child = doc && doc->IsChild(); });
    if (!child)
        return;

    DocPtr parent;
    host::ignoringErrors([&] { parent = doc->Parents()->Item(0); });

    // The strip keeps its movie while the documents share a parent: only the position moves.
    host::ignoringErrors([&] {
        if (!parent->HasMedia(mediarole::kMovie))
            return;
        const QString path = parent->Media(mediarole::kMovie)->FilePath();
        if (path != strip->Movie()) {
            strip->setBGColor(QString());
            strip->setMovie(path);
        }
    });

    host::ignoringErrors([&] {
        const std::shared_ptr<outside::DocumentList> siblings = parent->Children();
        const qint32 id = doc->ID();
        const qint32 n = siblings->Count();
        for (qint32 i = 0; i < n; ++i) {
            if (siblings->ItemID(i) != id)
                continue;
            bool ok = false;
            const double shown = strip->GetVariable(QStringLiteral("/:numchr")).toDouble(&ok);
            if (!ok || shown != static_cast<double>(i + 1)) {
                strip->SetVariable(QStringLiteral("/:numchr"), QString::number(i + 1));
                strip->TPlay(QStringLiteral("/synchro"));
            }
            return;
        }
    });

    host::ignoringErrors([&] { strip->move(kStripLeft, strip->y()); });
    host::ignoringErrors([&] { strip->show(); });
}

void FlashSync::swfAMP_FSCommand(const QString& command, const QString& args) {
    Q_UNUSED(args);
    const DocPtr doc = st.m_Document;
    if (!doc)
        return;
    // The map's regions, else the movie's own list; the command runs even without a list.
    int role = 0;
    if (doc->HasMedia(mediarole::kMovie))
        role = mediarole::kMovie;
    else if (doc->HasMedia(mediarole::kMain))
        role = mediarole::kMain;
    if (role == 0)
        return;
    const std::shared_ptr<outside::DocumentList> list = doc->Media(role)->List();
    win.DoCommandHotspot(command, list);
}

void FlashSync::swfTL_FSCommand(const QString& command, const QString& args) {
    Q_UNUSED(args);
    host::ignoringErrors([&] {
        const qint32 type = win.DocumentType();
        if (type == domain::doctype::kAnimatedMap) {
            const DocPtr doc = st.m_Document;
            win.DoCommandHotspot(command, doc->Parents()->Item(0)->Children());
        } else if (type == domain::doctype::kChronologyEntry) {
            win.DoCommandHotspot(command, nullptr);
        }
    });
}

void FlashSync::qzGraph_DocumentChanged() {
    c.lblTitle->setCaption(c.qzGraph->Caption());
    // Current without being displayed: asking for it again must show it.
    st.m_Document = c.qzGraph->Document();
    st.m_DocNotDisplayed = true;
}

void FlashSync::qzGraph_LinksRequested(const std::shared_ptr<outside::Document>& doc) {
    if (!doc)
        return;
    side.ShowLinks(doc, doc->Links());
}
