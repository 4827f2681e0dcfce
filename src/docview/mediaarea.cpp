#include "docview/mediaarea.h"

#include "controls/tlmsimplebutton.h"
#include "controls/tlmzoom.h"
#include "core/dataerror.h"
#include "core/domain.h"
#include "core/mainstate.h"
#include "core/mainwindowport.h"
#include "core/ui/errorhandler.h"
#include "core/ui/frmmessage.h"
#include "docview/flashsync.h"
#include "docview/mediacontrols.h"
#include "docview/mediaplacement.h"
#include "docview/typelooks.h"
#include "host/error.h"
#include "host/resources.h"
#include "listcontrols/tlmpicture.h"
#include "outside/library/errors.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace {

// The media area: the client area less these margins.
constexpr qint32 kAreaLeft = 35;
constexpr qint32 kAreaTop = 130;
constexpr qint32 kAreaRight = 35;
constexpr qint32 kAreaBottom = 35;
constexpr qint32 kVideoTop = kVideoFrameTop;
// A picture beside an article.
constexpr QRect kBesideArticle(10, 105, 200, 200);

// What the picture shows when the players are emptied.
constexpr int kPlaceholderPicture = 404;
// The dark scheme's background (&H2D1405) as red, green, blue.
const QString kFlashBackground = QStringLiteral("05142D");
const QString kEmptyMovie = QStringLiteral("a");

namespace mediakind = outside::mediakind;
namespace mediarole = outside::mediarole;

// The video player's options, set after every file in this order.
constexpr std::array<std::pair<qint32, bool>, 3> kPlayerOptions{
    {{1021, false}, {23, false}, {1014, true}}};

const QString kVideoPlayerSource = QStringLiteral("Windows Media Player");

void checkVideoPlayer(outside::MediaPlayer* wmp) {
    if (wmp->HasError())
        throw host::Error(wmp->ErrorCode(), wmp->ErrorDescription(), kVideoPlayerSource);
}

void setPlayerOptions(outside::MediaPlayer* wmp) {
    for (const auto& [id, on] : kPlayerOptions)
        wmp->setOption(id, on);
}

const QString kOnlyOnDvd =
    QStringLiteral("Ce document n'est disponible que dans la version DVD-Rom du CD-Talmora");

const QString kNoSoundOutput =
    QStringLiteral("Cet ordinateur n'a pas de sortie son : les sons ne peuvent pas être joués. "
                   "Branchez ou activez une sortie audio, puis rouvrez le document.");

// The menu commands of the Flash player.
enum MenuCommand {
    CmdStop = 20025,
    CmdZoomOut = 20030,
    CmdShowAll = 20034,
    CmdPlayPause = 20039,
    CmdFrameOn = 20040,
    CmdFrameBack = 20041,
    CmdZoomIn = 20042,
};

bool shown(const QWidget* w) {
    return !w->isHidden();
}

} // namespace

MediaArea::MediaArea(const Controls& controlsOfArea, MainState& state, MediaControls& mediaControls,
                     FlashSync& flashSync, MainWindowPort& window)
    : c(controlsOfArea), st(state), controls(mediaControls), flash(flashSync), win(window) {
    m_menuCommand = QObject::connect(c.swfAMP, &outside::FlashPlayer::menuCommand, c.swfAMP,
                                     [this](int id) { swfMenuCommand(id); });
    // A video or sound slow to start shows the busy pointer over the window: a sound has no
    // picture of its own to say it.
    m_loading = QObject::connect(c.wmpAMP, &outside::MediaPlayer::LoadingChange, c.wmpAMP,
                                 [this](bool loading) {
                                     if (loading)
                                         c.window.setCursor(Qt::BusyCursor);
                                     else
                                         c.window.unsetCursor();
                                 });
}

MediaArea::~MediaArea() {
    QObject::disconnect(m_menuCommand);
    QObject::disconnect(m_loading);
}

void MediaArea::placePicture() {
    if (shown(c.frmArticle)) {
        c.picAMP->setGeometry(kBesideArticle);
        c.picAMP->show();
    } else {
        place->PlaceMediaControl(c.picAMP, true, kAreaLeft, kAreaTop, kAreaRight, kAreaBottom);
    }
}

void MediaArea::placeVideoFrame() {
    place->PlaceMediaControl(c.frmWMP, shown(c.frmWMP), 0, kVideoTop, 0, 0);
    c.wmpAMP->setGeometry(0, 0, c.frmWMP->width(), c.frmWMP->height());
}

// The steps of one SetPicture, each on its own: a failure is passed over unless the failure
// rule ends the whole operation (the players emptied); after that no step runs.
class MediaArea::Steps {
public:
    explicit Steps(MediaArea& area) : a(area) {}
    void operator()(const std::function<void()>& body) {
        if (ended)
            return;
        host::PendingError failure;
        if (!failure.run(body))
            ended = a.endsOnFailure(failure.error(), path);
    }
    QString path; // the item's file, which the failure rule looks at

private:
    MediaArea& a;
    bool ended = false;
};

void MediaArea::SetPicture(const std::shared_ptr<outside::MediaItem>& item, const QString& title,
                           const QString& credit) {
    Steps step(*this);

    // Preparation.
    const qint32 kind = item ? item->Kind() : 0;
    if (item)
        step([&] {
            qint32 category = 0;
            item->Category(category);
            // The commentary's item reads no file path.
            if (category != mediarole::kCommentary)
                step.path = item->FilePath();
        });

    if (mediakind::isPicture(kind))
        showPicture(step, *item);
    else if (kind == mediakind::kFlash)
        playMovie(step);
    else if (kind == mediakind::kVideo)
        playVideo(step);
    else if (kind == mediakind::kSound)
        playSound(step, *item);
    else if (kind == mediakind::kPiece)
        openPiece(step);

    step([&] {
        if (!title.isEmpty()) {
            c.picAMP->setCaption(title);
            c.picAMP->setCopyright(credit);
        }
    });
}

void MediaArea::showPicture(Steps& step, outside::MediaItem& item) {
    tlmPicture* pic = c.picAMP;
    const QString& path = step.path;
    step([&] {
        const auto picture = item.Picture();
        if (picture)
            pic->setPicture(QPixmap::fromImage(picture->image), picture->width, picture->height);
        else
            pic->setPicture(tlmControl::Picture());
        // A file that is there but shows nothing is said, not left as a blank frame; the
        // reader knows it by its name, not by where the base keeps it.
        if (!picture && !path.isEmpty() && QFileInfo(path).isFile())
            host::ignoringErrors([&] {
                ShowErrorMessage(outside::MediaPlayer::kErrCannotOpen,
                                 QStringLiteral("L'image « %1 » ne peut pas être lue : elle "
                                                "est endommagée ou d'un format inconnu.")
                                     .arg(QFileInfo(path).fileName()));
            });
    });
    step([&] {
        if (st.m_Document) {
            pic->setCopyright(st.m_Document->CreditLine());
            pic->setCaption(st.m_Document->Title());
        }
    });
    step([&] { pic->setZoomFactor(c.cmdMedZoom->Value() && !shown(c.frmArticle) ? 2.0f : 1.0f); });
    // Beside an article the picture is too small for a menu of its own.
    step([&] { pic->setMenu(!shown(c.frmArticle)); });
    step([&] { placePicture(); });
}

void MediaArea::playMovie(Steps& step) {
    outside::FlashPlayer* swf = c.swfAMP;
    // The full menu everywhere but on the home page.
    step([&] { swf->setMenu(win.DocumentType() != domain::doctype::kHome); });
    // Parked while it loads.
    step([&] {
        swf->setPlaying(false);
        swf->Stop();
        place->PlaceMediaControl(swf, false, kAreaLeft, kAreaTop, kAreaRight, kAreaBottom);
        swf->setMovie(step.path);
        swf->setPlaying(false);
        swf->Stop();
    });
    // The home page's movie keeps the player's own loop setting.
    step([&] {
        if (win.DocumentType() != domain::doctype::kHome)
            swf->setLoop(false);
    });
    step([&] {
        switch (win.DocumentType()) {
        case domain::doctype::kHome:
            swf->Play();
            swf->setPlaying(true);
            break;
        case domain::doctype::kCountryMap:
            // A country map's layers: countries alone, or countries and cities.
            if (swf->TotalFrames() == 2) {
                c.cmdAtlasFrames[0]->setCaption(QStringLiteral("Pays"));
                c.cmdAtlasFrames[1]->setEnabled(false);
            } else if (swf->TotalFrames() == 3) {
                c.cmdAtlasFrames[0]->setCaption(QStringLiteral("Villes"));
                c.cmdAtlasFrames[1]->setEnabled(true);
            }
            flash.SyncFlashWithDoc();
            break;
        case domain::doctype::kAnimation:
            // The layout disables the play button of an animation that starts at once.
            if (!c.cmdPlay->Enabled())
                swf->Play();
            break;
        case domain::doctype::kMap:
        case domain::doctype::kEconomySheet:
        case domain::doctype::kCountrySheet:
            c.frmBackCmdFrames->setVisible(swf->TotalFrames() > 1);
            controls.Update_CmdFrames();
            break;
        case domain::doctype::kArtwork:
            // Frame 1 carries the analysis of the work.
            swf->GotoFrame(c.cmdAnalyse->Value() ? 1 : 0);
            break;
        case domain::doctype::kPictureWithAnimation:
            if (c.cmdPlay->Value())
                swf->Play();
            break;
        default:
            swf->Play();
            swf->setPlaying(true);
            break;
        }
    });
    step([&] {
        if (win.DocumentType() == domain::doctype::kHome) {
            place->PlaceFlash();
            swf->setAlignMode(swf->AlignMode());
            if (swf->isHidden())
                swf->show();
        } else {
            place->PlaceMediaControl(swf, true, kAreaLeft, kAreaTop, kAreaRight, kAreaBottom);
        }
    });
    step([&] { swf->lower(); });
    step([&] { swf->setBGColor(kFlashBackground); });
    step([&] {
        if (swf->Playing())
            controls.StartPlayWatch();
    });
}

void MediaArea::playVideo(Steps& step) {
    outside::MediaPlayer* wmp = c.wmpAMP;
    // The video starts at double size.
    step([&] {
        c.cmdMedZoom->setEnabled(true);
        c.cmdMedZoom->setValue(true);
        c.cmdPlay->setToggle(true);
        wmp->setEnabled(true);
        wmp->setDisplaySize(2);
        wmp->setAutoStart(c.cmdPlay->Value());
        wmp->setFileName(step.path);
    });
    step([&] {
        place->PlaceMediaControl(c.frmWMP, true, 0, kVideoTop, 0, 0);
        wmp->resize(c.frmWMP->size());
    });
    step([&] { checkVideoPlayer(wmp); });
    step([&] { setPlayerOptions(wmp); });
}

void MediaArea::playSound(Steps& step, outside::MediaItem& item) {
    outside::MediaPlayer* wmp = c.wmpAMP;
    // A sound plays with no player on screen.
    step([&] {
        c.frmWMP->hide();
        wmp->setEnabled(true);
    });
    step([&] {
        const bool sound = wmp->SoundAvailable();
        for (tlmSimpleButton* b : {c.cmdPlaySon, c.cmdPlayCommentaire}) {
            b->setValue(sound && b->Value());
            b->setEnabled(sound);
        }
        // A greyed "Jouer" alone does not say why.
        if (!sound && !std::exchange(m_silenceSaid, true))
            host::ignoringErrors([] { ShowMessage(kNoSoundOutput, MsgOk, QString(), 0); });
    });
    // A sound button pressed by the layout starts the sound at once.
    step([&] { wmp->setAutoStart(c.cmdPlaySon->Value() || c.cmdPlayCommentaire->Value()); });
    step([&] {
        if (item.HasFile()) {
            step.path = item.FilePath();
            wmp->setFileName(step.path);
        } else {
            c.cmdPlaySon->setValue(false);
        }
    });
    step([&] {
        checkVideoPlayer(wmp);
        setPlayerOptions(wmp);
    });
}

void MediaArea::openPiece(Steps& step) {
    // A piece plays by itself: the play button stays pressed and out of reach.
    step([&] {
        c.cmdPlay->setValue(true);
        c.cmdPlay->setToggle(false);
        c.cmdPlay->setEnabled(c.cmdPlay->Toggle());
        c.cmdStop->setEnabled(true);
        c.cmdMedZoom->setEnabled(false);
    });
    step([&] { place->PlaceShockwave(); });
    step([&] {
        if (!st.m_Document)
            outside::raise(outside::code::InvalidArgument,
                           QStringLiteral("Aucun document n'est affiché"));
        const auto mainMedia = st.m_Document->Media(mediarole::kMain);
        if (!mainMedia)
            outside::raise(outside::code::InvalidArgument,
                           QStringLiteral("Le document n'a pas de média principal"));
        c.swdAMP->Open(step.path, mainMedia->FilePath());
        c.swdAMP->show();
    });
}

bool MediaArea::endsOnFailure(const host::Error& error, const QString& path) {
    if (!path.isEmpty() && !QFileInfo::exists(path)) {
        host::ignoringErrors([&] { ShowMessage(kOnlyOnDvd, MsgOk, QString(), 0); });
        emptyPlayers();
        return true;
    }
    if (HResultCode(error.number()) == outside::code::OtherDisc) {
        emptyPlayers();
        return true;
    }
    return false;
}

void MediaArea::emptyPlayers() {
    using host::ignoringErrors;
    ignoringErrors([&] { c.swfAMP->setMovie(kEmptyMovie); });
    ignoringErrors([&] { c.swfAMP->hide(); });
    ignoringErrors([&] { c.wmpAMP->setAutoStart(false); });
    ignoringErrors([&] { c.wmpAMP->setFileName(st.m_EmptyMediaFile); });
    ignoringErrors([&] { c.frmWMP->hide(); });
    ignoringErrors([&] { c.picAMP->setPicture(host::resBitmap(kPlaceholderPicture)); });
    // Placed, not only made visible: the picture may still be parked outside the window.
    ignoringErrors([&] { placePicture(); });
    // Nothing plays any more: the buttons say so, not "Pause" over the placeholder. A piece
    // left the play button a pressed plain button, which a release does not reach: it gets
    // back the toggle its document's layout gives it first.
    ignoringErrors([&] {
        if (const std::optional<bool> toggle = playButtonToggle(win.DocumentType()))
            c.cmdPlay->setToggle(*toggle);
    });
    ignoringErrors([&] { c.cmdPlay->setValue(false); });
    ignoringErrors([&] { c.cmdPlay->setEnabled(c.cmdPlay->Toggle()); });
    ignoringErrors([&] { c.cmdStop->setEnabled(false); });
}

void MediaArea::RemovePicture(const std::shared_ptr<outside::MediaItem>& item) {
    using host::ignoringErrors;
    qint32 kind = 0;
    ignoringErrors([&] { kind = item ? item->Kind() : 0; });
    auto park = [this](QWidget* control) {
        place->PlaceMediaControl(control, false, kAreaLeft, kAreaTop, kAreaRight, kAreaBottom);
    };
    outside::FlashPlayer* swf = c.swfAMP;
    outside::MediaPlayer* wmp = c.wmpAMP;
    if (kind != mediakind::kFlash) {
        ignoringErrors([&] { swf->setPlaying(false); });
        ignoringErrors([&] { park(swf); });
        ignoringErrors([&] { swf->Stop(); });
        ignoringErrors([&] { swf->setMovie(kEmptyMovie); });
        ignoringErrors([&] { swf->setBGColor(QString()); });
    }
    if (kind != mediakind::kVideo && kind != mediakind::kSound) {
        ignoringErrors([&] { wmp->Stop(); });
        ignoringErrors([&] { controls.SetWmpFullScreen(false); });
        ignoringErrors([&] { wmp->setAutoStart(false); });
        ignoringErrors([&] { wmp->setFileName(st.m_EmptyMediaFile); });
        ignoringErrors([&] { wmp->setEnabled(false); });
        ignoringErrors([&] { park(c.frmWMP); });
    }
    if (kind != mediakind::kPiece) {
        ignoringErrors([&] { c.swdAMP->StopMovie(); });
        ignoringErrors([&] { park(c.swdAMP); });
    }
    ignoringErrors([&] { park(c.picAMP); });
    ignoringErrors([&] { c.picAMP->setFullScreen(false); });
    ignoringErrors([&] { c.picAMP->setCopyright(QString()); });
    ignoringErrors([&] { c.picAMP->setCaption(QString()); });
}

void MediaArea::StopPicture() {
    using host::ignoringErrors;
    tlmPicture* pic = c.picAMP;
    outside::FlashPlayer* swf = c.swfAMP;
    outside::MediaPlayer* wmp = c.wmpAMP;
    ignoringErrors([&] { pic->setFullScreen(false); });
    ignoringErrors([&] { pic->setCopyright(QString()); });
    ignoringErrors([&] { pic->setCaption(QString()); });
    ignoringErrors([&] { swf->setPlaying(false); });
    ignoringErrors([&] { swf->Stop(); });
    ignoringErrors([&] {
        const qint32 type = win.DocumentType();
        if (type == domain::doctype::kAnimatedMap) // an animated map is emptied
            swf->setMovie(kEmptyMovie);
        else if (type == domain::doctype::kPictureWithAnimation ||
                 type == domain::doctype::kAnimation)
            c.cmdStop->CallClick();
    });
    ignoringErrors([&] { controls.SetWmpFullScreen(false); });
    ignoringErrors([&] { wmp->setAutoStart(false); });
    ignoringErrors([&] { wmp->Stop(); });
    ignoringErrors([&] {
        place->PlaceMediaControl(c.frmWMP, false, kAreaLeft, kAreaTop, kAreaRight, kAreaBottom);
    });
    ignoringErrors([&] { wmp->setFileName(st.m_EmptyMediaFile); });
    ignoringErrors([&] { c.swdAMP->StopMovie(); });
    ignoringErrors([&] { c.cmdPlay->setEnabled(c.cmdPlay->Toggle()); });
    ignoringErrors([&] { c.cmdPlay->setValue(false); });
    ignoringErrors([&] { c.cmdStop->setEnabled(false); });
}

bool MediaArea::SWF_WindowProc(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // The window's shortcuts work while the player has the focus: the key goes to the window
    // as it came (Alt combinations too), and the player never sees it.
    QCoreApplication::postEvent(&c.window, static_cast<QKeyEvent*>(event)->clone());
    return true;
}

void MediaArea::swfMenuCommand(int id) {
    using host::ignoringErrors;
    outside::FlashPlayer* swf = c.swfAMP;
    const bool playControls = shown(c.cmdPlay) || shown(c.cmdStop);
    // The map zoom bar's marker only: the map is zoomed by a click on the bar itself.
    auto moveZoomMarker = [this](int value) {
        if (shown(c.cmdZoom))
            c.cmdZoom->setValue(value);
    };
    auto setMagnifier = [this](bool on) {
        if (shown(c.cmdMedZoom))
            c.cmdMedZoom->setValue(on);
    };
    auto followFrame = [&] {
        ignoringErrors([&] { c.cmdAnalyse->setValue(swf->CurrentFrame() > 0); });
        ignoringErrors([&] { controls.Update_CmdFrames(); });
    };
    switch (id) {
    case CmdStop:
        if (playControls) {
            ignoringErrors([&] { c.cmdPlay->setValue(false); });
            ignoringErrors([&] { c.cmdStop->setEnabled(false); });
        }
        followFrame();
        break;
    case CmdZoomOut:
        ignoringErrors([&] { moveZoomMarker(c.cmdZoom->Value() - 1); });
        ignoringErrors([&] { setMagnifier(false); });
        break;
    case CmdShowAll:
        ignoringErrors([&] { moveZoomMarker(1); });
        ignoringErrors([&] { setMagnifier(false); });
        break;
    case CmdPlayPause:
        if (playControls) {
            ignoringErrors([&] {
                if (!swf->Playing())
                    controls.EndPlayWatch();
            });
            ignoringErrors([&] { c.cmdPlay->setValue(swf->Playing()); });
            ignoringErrors([&] { c.cmdStop->setEnabled(true); });
            ignoringErrors([&] {
                if (swf->Playing())
                    controls.StartPlayWatch();
            });
        }
        // On the first frame here, where the other commands ask for a later one.
        ignoringErrors([&] { c.cmdAnalyse->setValue(swf->CurrentFrame() == 0); });
        break;
    case CmdFrameOn:
    case CmdFrameBack:
        followFrame();
        break;
    case CmdZoomIn:
        ignoringErrors([&] { moveZoomMarker(c.cmdZoom->Value() + 1); });
        ignoringErrors([&] { setMagnifier(true); });
        break;
    default:
        break;
    }
}
