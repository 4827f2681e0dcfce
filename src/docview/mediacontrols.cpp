/*
 * Connects the media buttons, the media strip, the Flash and video players' events and the video
 * menu to handlers, each run under host::guarded with its own place name. A handler works out the
 * player in use by asking the players themselves, drives that player, and passes new media to the
 * MediaArea through RemovePicture and SetPicture, which also set the buttons. While a Flash movie
 * plays, a timer polls it and releases Play and Stop once it stops. The video player's context
 * menu changes its display size and switches it between the media area and the whole window.
 */
#include "docview/mediacontrols.h"

#include "docview/mediaarea.h"

#include "controls/tlmsimplebutton.h"
#include "core/ctimer.h"
#include "core/dataerror.h"
#include "core/docaddress.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/mainstate.h"
#include "core/mainwindowport.h"
#include "core/ui/errorhandler.h"
#include "docview/sidewindows.h"
#include "host/error.h"
#include "host/services.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmpicture.h"
#include "outside/library/htmlpage.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QObject>
#include <algorithm>

namespace {

// Poll period given to the play watch's timer; EndPlayWatch sets the interval to 0 to stop it.
constexpr qint32 kWatchInterval = 100;
// The frame's top outside full screen; full screen is recognised by the frame's top being 0, so
// this must stay above 0 or the full-screen toggle could not tell the two layouts apart.
constexpr int kVideoTop = kVideoFrameTop;
// The video player's display sizes: its own, half, double, fitted to the player.
constexpr qint32 kOwnSize = 0;
constexpr qint32 kHalfSize = 1;
constexpr qint32 kDoubleSize = 2;
constexpr qint32 kFitSize = 4;

namespace mediarole = outside::mediarole;

// The player in use is asked of the players each time: the picture, the Flash and the
// interactive piece player are in use while shown, the video and sound player while enabled.
bool pictureInUse(const MediaControls::Controls& c) {
    return !c.picAMP->isHidden();
}
bool flashInUse(const MediaControls::Controls& c) {
    return !c.swfAMP->isHidden();
}
bool videoInUse(const MediaControls::Controls& c) {
    return c.wmpAMP->isEnabled();
}
bool pieceInUse(const MediaControls::Controls& c) {
    return !c.swdAMP->isHidden();
}

bool videoEmpty(const MediaControls::Controls& c, const MainState& st) {
    // A player holding the placeholder file counts as empty, so Play then loads the document's
    // media instead of playing the placeholder.
    const QString f = c.wmpAMP->FileName();
    return f.isEmpty() || f == st.m_EmptyMediaFile;
}

// The button's Enabled follows its Toggle: a toggle stays clickable, a plain button that
// only shows a running media greys out.
void enableAsToggle(tlmSimpleButton* b) {
    b->setEnabled(b->Toggle());
}

// Unpresses the button, then Enabled follows Toggle: for example, a non-toggle Play ends up
// unpressed and greyed out.
void release(tlmSimpleButton* b) {
    b->setValue(false);
    enableAsToggle(b);
}

// The strip's anchor of a thumbnail; an index beyond the table fails as an array would.
qint32 anchorPart(const MainState& st, int index) {
    // Any negative or too-large index throws, so callers' host::Error handlers treat it like any
    // other data error before any state is changed.
    if (index < 0 || static_cast<size_t>(index) >= st.m_MediaAnchors.size())
        throw host::Error(9, QStringLiteral("L'indice n'appartient pas à la sélection."));
    return st.m_MediaAnchors[static_cast<size_t>(index)].n;
}

} // namespace

// Every connection has m_receiver as its context object, so the handlers are disconnected when
// this object and its receiver go away.
MediaControls::MediaControls(const Controls& controls, MainState& state, SideWindows& sideWindows,
                             MainWindowPort& window)
    : c(controls), st(state), side(sideWindows), win(window) {
    QObject* r = &m_receiver;
    const auto onClick = [this, r](tlmSimpleButton* button, const QString& where,
                                   void (MediaControls::*handler)()) {
        // Each lambda keeps its own copy of the place name and the member-function pointer, so one
        // helper serves every button.
        QObject::connect(button, &tlmControl::Click, r, [this, where, handler] {
            host::guarded([&] { (this->*handler)(); }, where);
        });
    };
    onClick(c.cmdPlay, QStringLiteral("cmdPlay.Click"), &MediaControls::cmdPlay_Click);
    onClick(c.cmdStop, QStringLiteral("cmdStop.Click"), &MediaControls::cmdStop_Click);
    onClick(c.cmdMedZoom, QStringLiteral("cmdMedZoom.Click"), &MediaControls::cmdMedZoom_Click);
    onClick(c.cmdAnalyse, QStringLiteral("cmdAnalyse.Click"), &MediaControls::cmdAnalyse_Click);
    onClick(c.cmdInteractivite, QStringLiteral("cmdInteractivite.Click"),
            &MediaControls::cmdInteractivite_Click);
    onClick(c.cmdPlaySon, QStringLiteral("cmdPlaySon.Click"), &MediaControls::cmdPlaySon_Click);
    onClick(c.cmdPlayCommentaire, QStringLiteral("cmdPlayCommentaire.Click"),
            &MediaControls::cmdPlayCommentaire_Click);
    onClick(c.cmdPlayLabo, QStringLiteral("cmdPlayLabo.Click"), &MediaControls::cmdPlayLabo_Click);
    // The frame button's index is captured; cmdFrames_Click treats index 0 as back and any other
    // index as forward.
    for (int i = 0; i < static_cast<int>(c.cmdFrames.size()); ++i) {
        QObject::connect(c.cmdFrames[i], &tlmControl::Click, r, [this, i] {
            host::guarded([&] { cmdFrames_Click(i); }, QStringLiteral("cmdFrames.Click"));
        });
    }

    QObject::connect(c.plMedia, &tlmPicList::PreviewClick, r,
                     [this](const std::shared_ptr<outside::Document>& doc, int index) {
                         host::guarded([&] { plMedia_PreviewClick(doc, index); },
                                       QStringLiteral("plMedia.PreviewClick"));
                     });
    QObject::connect(c.plMedia, &tlmPicList::PreviewDblClick, r,
                     [this](const std::shared_ptr<outside::Document>& doc, int index) {
                         host::guarded([&] { plMedia_PreviewDblClick(doc, index); },
                                       QStringLiteral("plMedia.PreviewDblClick"));
                     });

    QObject::connect(c.swfAMP, &outside::FlashPlayer::OnReadyStateChange, r, [this](qint32 s) {
        host::guarded([&] { swfAMP_OnReadyStateChange(s); },
                      QStringLiteral("swfAMP.OnReadyStateChange"));
    });
    QObject::connect(c.wmpAMP, &outside::MediaPlayer::PlayStateChange, r,
                     [this](qint32 oldState, qint32 newState) {
                         host::guarded([&] { wmpAMP_PlayStateChange(oldState, newState); },
                                       QStringLiteral("wmpAMP.PlayStateChange"));
                     });
    // Queued: the message waits for the player's backend to be done with its own call.
    QObject::connect(
        c.wmpAMP, &outside::MediaPlayer::Error, r,
        [this] { host::guarded([&] { wmpAMP_Error(); }, QStringLiteral("wmpAMP.Error")); },
        Qt::QueuedConnection);
    QObject::connect(c.wmpAMP, &outside::MediaPlayer::MouseButton, r,
                     [this](qint16 button, qint16 shift, qint32 x, qint32 y) {
                         host::guarded([&] { wmpAMP_MouseButton(button, shift, x, y); },
                                       QStringLiteral("wmpAMP.MouseButton"));
                     });
    for (int i = 0; i < static_cast<int>(c.mnuWMP_Zoom.size()); ++i) {
        QObject::connect(c.mnuWMP_Zoom[i], &QAction::triggered, r, [this, i] {
            host::guarded([&] { mnuWMP_Zoom_Click(i); }, QStringLiteral("mnuWMP_Zoom.Click"));
        });
    }
    QObject::connect(c.mnuWMP_FullScreen, &QAction::triggered, r, [this] {
        host::guarded([&] { mnuWMP_FullScreen_Click(); },
                      QStringLiteral("mnuWMP_FullScreen.Click"));
    });
    // Made checkable so wmpAMP_MouseButton can show whether the video is currently full screen.
    c.mnuWMP_FullScreen->setCheckable(true);
}

MediaControls::~MediaControls() = default;

// ---- play and stop ----

void MediaControls::cmdPlay_Click() {
    try {
        // Stop is enabled first; the catch below disables it again if playing fails.
        c.cmdStop->setEnabled(true);
        const auto doc = win.Document();

        if (videoInUse(c)) {
            outside::MediaPlayer* wmp = c.wmpAMP;
            if (c.cmdPlay->Value()) {
                // Pressing Play on an empty video player loads the document's main media;
                // SetPicture then sets the buttons, so the handler returns.
                if (videoEmpty(c, st) && doc && doc->HasMedia(mediarole::kMain)) {
                    area->SetPicture(doc->Media(mediarole::kMain), QString(), QString());
                    return;
                }
                const qint32 s = wmp->PlayState();
                // Only from state 0 or 1 does it play; an unpressed Play pauses only in state 2,
                // the state wmpAMP_PlayStateChange treats as playing.
                if (s == 0 || s == 1)
                    wmp->Play();
            } else if (wmp->PlayState() == 2) {
                wmp->Pause();
            }
        }

        if (pieceInUse(c)) {
            // For an interactive piece, Play does the interactivity button's work, with its errors
            // ignored, and then releases Play.
            host::ignoringErrors([this] { cmdInteractivite_Click(); });
            release(c.cmdPlay);
        }

        if (flashInUse(c)) {
            outside::FlashPlayer* swf = c.swfAMP;
            // A non-toggle Play has no pressed value, so a click on it while enabled always means
            // play; a toggle plays when pressed and stops when released.
            if (c.cmdPlay->Value() || (!c.cmdPlay->Toggle() && c.cmdPlay->Enabled())) {
                // An empty movie gets the main media, or failing that the movie media, and the
                // handler returns without starting the watch.
                if (swf->IsEmpty()) {
                    std::shared_ptr<outside::MediaItem> item;
                    if (doc && doc->HasMedia(mediarole::kMain))
                        item = doc->Media(mediarole::kMain);
                    else if (doc && doc->HasMedia(mediarole::kMovie))
                        item = doc->Media(mediarole::kMovie);
                    if (item)
                        area->SetPicture(item, QString(), QString());
                    return;
                }
                swf->Play();
            } else {
                swf->StopPlay();
            }
            enableAsToggle(c.cmdPlay);
        }

        // The watch starts whenever the Flash player reports that it plays, whichever branch ran
        // above.
        if (c.swfAMP->Playing())
            StartPlayWatch();

        // A picture with an animation: play brings the animation in place of the picture.
        if (pictureInUse(c) && doc && doc->Type() == domain::doctype::kPictureWithAnimation &&
            doc->HasMedia(mediarole::kMain)) {
            c.cmdPlay->setValue(true);
            const auto item = doc->Media(mediarole::kMain);
            // Parks the players the item does not use, including the picture, before SetPicture
            // shows the animation.
            area->RemovePicture(item);
            area->SetPicture(item, QString(), QString());
        }
    } catch (const host::Error& e) {
        // After the error is reported, Play and Stop go back to idle.
        HandleDataError(e, nullptr, 0);
        release(c.cmdPlay);
        c.cmdStop->setEnabled(false);
    }
}

void MediaControls::cmdStop_Click() {
    c.cmdPlay->setValue(false);
    c.cmdStop->setEnabled(false);

    if (videoInUse(c)) {
        c.wmpAMP->Stop();
        // Rewinds to the start so the next Play begins from the beginning.
        c.wmpAMP->setCurrentPosition(0.0);
    }
    if (pieceInUse(c)) {
        // Rewinds before stopping, leaving the piece at its start for the next Play.
        c.swdAMP->Rewind();
        c.swdAMP->StopMovie();
        enableAsToggle(c.cmdPlay);
    }

    const auto doc = win.Document();
    if (!flashInUse(c) || !doc)
        return;
    outside::FlashPlayer* swf = c.swfAMP;
    const qint32 type = doc->Type();
    if (type == domain::doctype::kPictureWithAnimation) {
        // The animation gives way to the document's picture again.
        swf->Stop();
        swf->Rewind();
        swf->setMovie(QStringLiteral("a"));
        enableAsToggle(c.cmdPlay);
        // The movie media is shown again only when the document has one.
        if (const auto item = doc->Media(mediarole::kMovie)) {
            area->RemovePicture(item);
            area->SetPicture(item, QString(), QString());
        }
    } else if (type == domain::doctype::kAnimation || type == domain::doctype::kAnimatedMap) {
        swf->Stop();
        swf->Rewind();
        enableAsToggle(c.cmdPlay);
    }
    // Other movies keep running: only the buttons changed.
}

// ---- sound buttons ----

void MediaControls::cmdPlaySon_Click() {
    playSound(c.cmdPlaySon);
}

void MediaControls::cmdPlayCommentaire_Click() {
    playSound(c.cmdPlayCommentaire);
}

void MediaControls::playSound(tlmSimpleButton* button) {
    // The sound buttons act only while the video and sound player is enabled.
    if (!videoInUse(c))
        return;
    outside::MediaPlayer* wmp = c.wmpAMP;
    try {
        if (button->Value()) {
            // A machine without sound leaves the button unpressed, with no message.
            if (!wmp->SoundAvailable()) {
                button->setValue(false);
                return;
            }
            const auto doc = win.Document();
            // Whichever button was pressed, an empty player is loaded with the commentary file; a
            // loaded player just plays what it holds.
            if (videoEmpty(c, st) && doc && doc->HasMedia(mediarole::kCommentary)) {
                QString path;
                try {
                    path = doc->Media(mediarole::kCommentary)->FilePath();
                } catch (const host::Error& e) {
                    // The sound is on a disc that is not in the drive: no message.
                    if (HResultCode(e.number()) == outside::code::OtherDisc) {
                        button->setValue(false);
                        return;
                    }
                    // Any other failure reaches the outer catch.
                    throw;
                }
                wmp->setFileName(path);
            }
            wmp->Play();
        } else {
            wmp->Stop();
            // The commentary resumes where it was; the extract starts again.
            if (button == c.cmdPlaySon)
                wmp->setCurrentPosition(0.0);
        }
    } catch (const host::Error& e) {
        HandleDataError(e, nullptr, 0);
        // The button is flipped back: a press that failed is released, a release that failed is
        // pressed again.
        button->setValue(!button->Value());
    }
}

// ---- interactivity, magnifier, analysis, drawing levels ----

void MediaControls::cmdInteractivite_Click() {
    const auto doc = win.Document();
    // Only the two document types that carry an interactive piece react.
    if (!doc || (doc->Type() != domain::doctype::kAnimationWithPiece &&
                 doc->Type() != domain::doctype::kInteractivePiece))
        return;
    // Running Stop's own handler first stops the players and unpresses Play; Play is then forced
    // into a pressed toggle.
    c.cmdStop->CallClick();
    c.cmdPlay->setToggle(true);
    c.cmdPlay->setValue(true);
    enableAsToggle(c.cmdPlay);
    c.cmdStop->setEnabled(true);
    // When the interactivity button is pressed, the interactive media is shown, otherwise the main
    // media.
    const auto item =
        doc->Media(c.cmdInteractivite->Value() ? mediarole::kInteractive : mediarole::kMain);
    area->RemovePicture(item);
    area->SetPicture(item, QString(), QString());
}

void MediaControls::cmdMedZoom_Click() {
    // Beside an article the media keeps its size.
    if (!c.frmArticle->isHidden())
        return;
    // The first player in use wins: the picture, then a visible video frame, then the Flash movie.
    const bool in = c.cmdMedZoom->Value();
    if (pictureInUse(c))
        c.picAMP->setZoomFactor(in ? 2.0f : 1.0f);
    else if (!c.frmWMP->isHidden())
        c.wmpAMP->setDisplaySize(in ? kDoubleSize : kOwnSize);
    else if (flashInUse(c))
        c.swfAMP->Zoom(in ? 50 : 200);
}

void MediaControls::cmdAnalyse_Click() {
    if (flashInUse(c))
        c.swfAMP->GotoFrame(c.cmdAnalyse->Value() ? 1 : 0);
}

void MediaControls::cmdFrames_Click(int index) {
    // Index 0 steps back one frame, any other index forward one.
    const qint32 step = index == 0 ? -1 : 1;
    host::ignoringErrors([&] {
        outside::FlashPlayer* swf = c.swfAMP;
        const qint32 total = swf->TotalFrames();
        // A movie without frames has no level to go to.
        if (total > 0)
            swf->GotoFrame((swf->CurrentFrame() + step + total) % total);
    });
    host::ignoringErrors([this] { Update_CmdFrames(); });
}

void MediaControls::Update_CmdFrames() {
    outside::FlashPlayer* swf = c.swfAMP;
    // Each button is set under its own ignoringErrors, so a failure on one leaves the other set;
    // with 5 frames, frame 4 disables forward and frame 0 disables back.
    host::ignoringErrors([&] { c.cmdFrames[0]->setEnabled(swf->CurrentFrame() > 0); });
    host::ignoringErrors(
        [&] { c.cmdFrames[1]->setEnabled(swf->CurrentFrame() < swf->TotalFrames() - 1); });
}

// ---- media strip ----

void MediaControls::plMedia_PreviewClick(const std::shared_ptr<outside::Document>& doc, int index) {
    // The strip's document is not used; the anchor is looked up in the document shown in the
    // window.
    Q_UNUSED(doc);
    try {
        const auto shown = win.Document();
        if (!shown)
            host::raiseNoObject();
        // The anchor is read first, so an index outside the table changes neither the place nor
        // the stored index.
        const qint32 part = anchorPart(st, index);
        win.Doc_GoContext(MakeDocAddress(shown->ID(), part), true);
        st.m_MediaIndex = static_cast<qint16>(index);
        // The reader is at that medium's place now: the history and the archives keep it.
        st.m_DocPlace = part;
        if (g_History)
            g_History->SetContext(part);
    } catch (const host::Error& e) {
        HandleDataError(e, nullptr, 0);
    }
}

void MediaControls::plMedia_PreviewDblClick(const std::shared_ptr<outside::Document>& doc,
                                            int index) {
    if (!doc)
        return;
    qint32 n = 0;
    // The gallery corrects its row for the duplicates it drops; the strip's own index
    // still names the anchor below.
    qint32 row = index;
    // ShowContextMedia returns a count; it may change row, which is why index, not row, is used
    // for the anchor below.
    host::ignoringErrors([&] { n = side.ShowContextMedia(row, -1); });
    // Each later step has its own ignoringErrors, so a failing one does not stop the document from
    // being shown.
    host::ignoringErrors([&] {
        if (g_History)
            g_History->SetContext(anchorPart(st, index));
    });
    host::ignoringErrors([&] {
        if (st.m_ResultHilites)
            win.setHilites(st.m_ResultHilites);
    });
    // With more than one medium, the media stay selected while the document is shown, and the flag
    // is cleared afterwards whatever happened.
    if (n > 1)
        side.setMediaSelected(true);
    host::ignoringErrors([&] { win.showDocument(doc); });
    side.setMediaSelected(false);
}

// ---- Flash player ----

void MediaControls::swfAMP_OnReadyStateChange(qint32 state) {
    // Every new movie starts with the magnifier released.
    if (state == 4)
        c.cmdMedZoom->setValue(false);
}

// ---- the play watch ----

void MediaControls::StartPlayWatch() {
    // The timer is created once, with the window as its parent; later calls only set its interval
    // again.
    if (!c.tmrSWF) {
        c.tmrSWF = std::make_unique<CTimer>(&c.window);
        QObject::connect(c.tmrSWF.get(), &CTimer::ThatTime, &m_receiver, [this] {
            // m_inTick brackets the tick so that EndPlayWatch, when called from inside it, does
            // not destroy the timer whose signal is still running.
            m_inTick = true;
            host::guarded([this] { tmrSWF_ThatTime(); }, QStringLiteral("tmrSWF.ThatTime"));
            m_inTick = false;
        });
    }
    c.tmrSWF->setInterval(kWatchInterval);
}

void MediaControls::EndPlayWatch() {
    if (!c.tmrSWF)
        return;
    // The interval is set to 0 first, so no further tick arrives while the timer waits to be
    // deleted.
    c.tmrSWF->setInterval(0);
    if (m_inTick) {
        // The timer is still sending this tick: it goes once the tick has returned.
        c.tmrSWF.release()->deleteLater();
    } else {
        c.tmrSWF.reset();
    }
}

void MediaControls::tmrSWF_ThatTime() {
    outside::FlashPlayer* swf = c.swfAMP;
    const bool shown = !swf->isHidden();
    // The watch ends as soon as the movie is hidden or has stopped playing.
    if (!shown || !swf->Playing()) {
        // A hidden player belongs to another document: its buttons are not this movie's.
        if (shown) {
            // Only buttons the code itself has not hidden are changed.
            if (c.cmdPlay->isOwnVisible())
                release(c.cmdPlay);
            if (c.cmdStop->isOwnVisible()) {
                const qint32 frame = swf->CurrentFrame();
                // Stop remains usable only inside the movie: frame 0 or a frame at or past the
                // total disables it.
                c.cmdStop->setEnabled(frame < swf->TotalFrames() && frame > 0);
            }
        }
        EndPlayWatch();
    }
    // The frame buttons are updated on each tick, including the last one.
    Update_CmdFrames();
}

// ---- the video player ----

void MediaControls::wmpAMP_PlayStateChange(qint32 oldState, qint32 newState) {
    Q_UNUSED(oldState);
    // States outside 0 to 2 leave the buttons as they are.
    if (newState < 0 || newState > 2)
        return;
    const bool playing = newState == 2;
    c.cmdPlay->setValue(playing);
    enableAsToggle(c.cmdPlay);
    // Stop is usable in every handled state except 0; the extract button mirrors Play.
    c.cmdStop->setEnabled(newState != 0);
    c.cmdPlaySon->setValue(playing);
}

void MediaControls::wmpAMP_Error() {
    outside::MediaPlayer* wmp = c.wmpAMP;
    // Another file may have come meanwhile: its buttons are its own.
    if (!wmp->HasError())
        return;
    // Stopped, even where no play state changed (a press on a file that failed before).
    wmpAMP_PlayStateChange(wmp->PlayState(), 0);
    c.cmdPlayCommentaire->setValue(false);
    ShowErrorMessage(wmp->ErrorCode(), wmp->ErrorDescription());
}

void MediaControls::wmpAMP_MouseButton(qint16 button, qint16 shift, qint32 x, qint32 y) {
    Q_UNUSED(shift);
    // Only presses with bit 2 set in button open the menu.
    if (!(button & 2))
        return;
    // SetWmpFullScreen puts the frame at top 0 for full screen and at kVideoTop otherwise, so the
    // frame's top tells the mode.
    const bool full = c.frmWMP->y() == 0;
    const qint32 size = c.wmpAMP->DisplaySize();
    // The first zoom entry is off in full screen or at double size, the second is on only at
    // double size, and the third is off at double size.
    c.mnuWMP_Zoom[0]->setEnabled(!full && size != kDoubleSize);
    c.mnuWMP_Zoom[1]->setEnabled(size == kDoubleSize);
    c.mnuWMP_Zoom[2]->setEnabled(size != kDoubleSize);
    c.mnuWMP_FullScreen->setChecked(full);
    // The menu opens at the click point, converted from player coordinates to the screen, and runs
    // modally.
    c.mnuWMP->move(c.wmpAMP->mapToGlobal(QPoint(x, y)));
    host::modalRunner().run(c.mnuWMP);
}

void MediaControls::mnuWMP_Zoom_Click(int index) {
    outside::MediaPlayer* wmp = c.wmpAMP;
    const qint32 size = wmp->DisplaySize();
    switch (index) {
    case 0:
        // Toggles between own and double size; from any other size, for example half, it goes back
        // to own size.
        wmp->setDisplaySize(size == kOwnSize ? kDoubleSize : kOwnSize);
        break;
    case 1:
        // Own size goes to half size, and any other size back to own size.
        wmp->setDisplaySize(size == kOwnSize ? kHalfSize : kOwnSize);
        break;
    case 2:
        wmp->setDisplaySize(kDoubleSize);
        break;
    default:
        return;
    }
    // A size change the player rejects is reported through its own error code and description.
    if (wmp->HasError())
        ShowErrorMessage(wmp->ErrorCode(), wmp->ErrorDescription());
}

void MediaControls::mnuWMP_FullScreen_Click() {
    // A frame below the top is in the normal layout, so this switches to full screen; a frame at 0
    // goes back.
    SetWmpFullScreen(c.frmWMP->y() > 0);
}

void MediaControls::SetWmpFullScreen(bool full) {
    QFrame* frame = c.frmWMP;
    outside::MediaPlayer* wmp = c.wmpAMP;
    const int width = c.window.width();
    const int height = c.window.height();
    if (full) {
        // Player and frame cover the whole window, and the frame is raised above the other
        // widgets.
        wmp->setGeometry(0, 0, width, height);
        frame->setGeometry(0, 0, width, height);
        frame->raise();
        wmp->setDisplaySize(kFitSize);
    } else {
        // Back in the media area, right of the open result list.
        frame->setGeometry(0, kVideoTop, width, std::max(0, height - kVideoTop));
        // The area can reposition or park the frame before the player is sized to it.
        if (area)
            area->placeVideoFrame();
        // The player is sized after the area has placed the frame, so it fills the frame's final
        // size.
        wmp->setGeometry(0, 0, frame->width(), frame->height());
        frame->lower();
        wmp->setDisplaySize(kDoubleSize);
    }
}

// ---- the lab page ----

void MediaControls::cmdPlayLabo_Click() {
    const auto doc = win.Document();
    if (!doc || !doc->HasMedia(mediarole::kLabPage))
        return;
    try {
        outside::HtmlPage page;
        // The page object is local; the lab page is opened from the media's file path.
        page.OpenPage(doc->Media(mediarole::kLabPage)->FilePath());
    } catch (const host::Error& e) {
        // A lab file on a disc that is not in the drive is simply not opened.
        if (HResultCode(e.number()) == outside::code::OtherDisc)
            return;
        // Any other failure is shown with its number and description.
        ShowErrorMessage(e.number(), e.description());
    }
}
