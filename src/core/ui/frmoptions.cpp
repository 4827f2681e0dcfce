/*
 * The options dialog builds its widgets in the constructor, places them and fills them from the
 * stored settings in onLoad, and answers the user through slots wrapped in host::guarded. The
 * volume slider is four hand-drawn frmOptionsPicture widgets. The knob's left edge in twips,
 * m_knobLeft, maps to a level from 0 to 2000 over the travel, which is the track width minus the
 * knob width. Every knob move sets the main window's player volume at once. "Valider" stores the
 * three radio choices through the content base and unloads, while "Annuler" only unloads.
 */
#include "core/ui/frmoptions.h"

#include "controls/tlmradio.h"
#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "core/mainmodule.h"
#include "core/settings.h"
#include "core/ui/dialoglook.h"
#include "core/ui/errorhandler.h"
#include "core/ui/sideplace.h"
#include "host/controls.h"
#include "host/error.h"
#include "host/gdi.h"
#include "host/keys.h"
#include "host/resources.h"
#include "host/units.h"
#include "outside/library/contentbase.h"
#include "outside/library/errors.h"
#include "outside/media/mediaplayer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>
#include <utility>

namespace {

// Design values in twips (client area, 15 twips a pixel).
constexpr int kClientWidth = 3645;
constexpr int kClientHeight = 4170;
constexpr host::ColorRef kHeadingColour = 0x7D4123;
constexpr host::ColorRef kDisabledBack = 0xE0E0E0;
constexpr int kIconResource = 2009;

// The slider's pictures: left, top, width, height.
constexpr int kStepDown[4] = {255, 1350, 120, 195};
// The travel is 2295 - 105 = 2190 twips, so the knob's left edge runs from 585 to 2775. The
// default knob left of 1725 stands for level (1725 - 585) * 2000 / 2190 ≈ 1041.
constexpr int kTrack[4] = {585, 1335, 2295, 195};
constexpr int kKnob[4] = {1725, 1320, 105, 225};
constexpr int kStepUp[4] = {3090, 1350, 255, 195};

const QString kSliderTip = QStringLiteral("Régler le volume sonore");
const QString kKnobTip = QStringLiteral("Modifier le niveau sonore");
const QString kNoSoundTip = QStringLiteral("Aucun gestionnaire audio installé.");

// The palette colour is only drawn when autoFillBackground is on, so both steps are needed for the
// frame to show the colour.
void fillWith(QWidget* w, host::ColorRef back) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, host::toQColor(back));
    w->setPalette(pal);
}

// A setting stored by "Valider"; without a content base there is nowhere to keep it.
void storeSetting(const QString& name, const QString& value) {
    // The check raises BaseUnusable before SaveSetting is reached with no base. cmdSave_Click then
    // handles the raised error instead of unloading.
    if (!g_ContentBase)
        outside::raise(outside::code::BaseUnusable,
                       QStringLiteral("La base documentaire n'est pas ouverte."));
    g_ContentBase->SaveSetting(outside::kUserRoot, name, value);
}

} // namespace

// ---- frmOptionsPicture ----

frmOptionsPicture::frmOptionsPicture(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {
    // With the opaque-paint attribute off, whatever the picture does not paint, such as around the
    // loudspeaker, shows the parent's background.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// Each picture is drawn from its current width and height, so it follows the geometry that onLoad
// gives it.
void frmOptionsPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor dark = host::toQColor(0x7D4123);
    const QColor mid = host::toQColor(0xC29484);
    const QColor light = host::toQColor(0xFFF5F0);
    const int w = width(), h = height();
    switch (m_kind) {
    case Track: {
        // A groove across the middle, with end marks.
        const int y = h / 2;
        // The groove is three pixels high around h/2, with a dark line above it, a light line
        // below it, and a seven-pixel tick at each end.
        host::gdiBox(p, 0, y - 1, w - 1, y + 1, mid);
        host::gdiLine(p, 0, y - 1, w, y - 1, dark);
        host::gdiLine(p, 0, y + 2, w, y + 2, light);
        host::gdiLine(p, 0, y - 3, 0, y + 4, dark);
        host::gdiLine(p, w - 1, y - 3, w - 1, y + 4, dark);
        break;
    }
    case Knob:
        host::gdiBox(p, 0, 0, w - 1, h - 1, host::toQColor(0xB2742D));
        host::gdiFrame(p, 0, 0, w - 1, h - 1, dark);
        host::gdiLine(p, 1, 1, w - 1, 1, light);
        break;
    case StepDown:
    case StepUp: {
        // A loudspeaker; the step-up one sends sound waves.
        p.setRenderHint(QPainter::Antialiasing, true);
        const double cy = h / 2.0;
        // The body is at most 8 pixels wide. The polygon is a 4-pixel neck from 0 to 0.4 * body
        // that flares to 90% of the height at x = body.
        const double body = std::min(8.0, double(w));
        QPainterPath speaker;
        speaker.moveTo(0, cy - 2);
        speaker.lineTo(body * 0.4, cy - 2);
        speaker.lineTo(body, cy - h * 0.45);
        speaker.lineTo(body, cy + h * 0.45);
        speaker.lineTo(body * 0.4, cy + 2);
        speaker.lineTo(0, cy + 2);
        speaker.closeSubpath();
        p.fillPath(speaker, dark);
        if (m_kind == StepUp) {
            p.setPen(QPen(dark, 1.2));
            // This draws three arcs of radius 2.5, 5 and 7.5 centred on the body's right edge. Qt
            // counts angles in sixteenths of a degree, so each arc spans -50 to +50 degrees and
            // opens to the right.
            for (int i = 1; i <= 3; ++i) {
                const double r = 2.5 * i;
                p.drawArc(QRectF(body - r, cy - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
            }
        }
        break;
    }
    }
}

void frmOptionsPicture::mousePressEvent(QMouseEvent* e) {
    // Only a left press arms a click. m_secondPress is cleared so that a fresh press after a
    // double click counts again.
    m_pressed = e->button() == Qt::LeftButton;
    m_secondPress = false;
    // The pixel position becomes twips; at 15 twips a pixel, x = 4 sends 60.
    emit MouseDown(host::vbButton(e->button()), e->position().x() * host::twipsPerPixelX());
}

void frmOptionsPicture::mouseMoveEvent(QMouseEvent* e) {
    emit MouseMove(host::vbButtons(e->buttons()), e->position().x() * host::twipsPerPixelX());
}

void frmOptionsPicture::mouseReleaseEvent(QMouseEvent* e) {
    // A click needs a left press and a left release inside the picture, so dragging off the
    // picture before releasing gives no click.
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->pos());
    m_pressed = false;
    // The release that ends a double click only finishes it: the double click acted.
    const bool second = m_secondPress;
    m_secondPress = false;
    if (click && !second)
        emit Click();
}

void frmOptionsPicture::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    // Qt sends the double-click event instead of the second press. Setting m_pressed here lets the
    // release be seen as a left press, and m_secondPress then keeps it from emitting Click. A
    // double click therefore gives Click after the first release, then DblClick.
    m_pressed = true;
    m_secondPress = true;
    emit DblClick();
}

// ---- frmOptions ----

frmOptions::frmOptions(QWidget* parent, host::RoleRef<OptionsRole> role)
    : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint), m_role(std::move(role)) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    dialoglook::initDialog(this);

    const QStringList headings = {QStringLiteral("Activer les bulles d'aide"),
                                  QStringLiteral("Réglage du volume sonore"),
                                  QStringLiteral("Taille des polices"),
                                  QStringLiteral("Conserver les requêtes et vos archives")};
    // The four labels share the object name "lbl" and are told apart by control index 0 to 3.
    // Index 1 is the volume heading, which has no radio group.
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(headings[i], this);
        l->setObjectName(QStringLiteral("lbl"));
        host::setControlIndex(l, i);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setFont(dialoglook::font("Arial", 9.75, true));
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, host::toQColor(kHeadingColour));
        l->setPalette(pal);
        lbl[i] = l;
    }

    const QFont radioFont = dialoglook::font("MS Sans Serif", 8.25);
    // Each radio pair gets its own frame as parent, and each radio carries its group's heading in
    // its tag.
    auto makeGroup = [&](int frameIndex, const char* name, std::array<tlmRadio*, 2>& group,
                         const QString& heading, const QString& first, const QString& second) {
        auto* frame = new QWidget(this);
        frame->setObjectName(QStringLiteral("frame%1").arg(frameIndex));
        fillWith(frame, dialoglook::kBack);
        frames[frameIndex] = frame;
        const QString captions[2] = {first, second};
        for (int i = 0; i < 2; ++i) {
            auto* r = new tlmRadio(frame);
            r->setObjectName(QString::fromLatin1(name));
            host::setControlIndex(r, i);
            r->setFont(radioFont);
            r->setForeColor(kHeadingColour);
            r->setHiliteColor(kHeadingColour);
            r->setBackColor(dialoglook::kBack);
            r->setMarginH(8);
            r->setCaption(captions[i]);
            host::setTag(r, heading);
            group[i] = r;
        }
    };
    // Frames 0, 1 and 2 hold the tooltip, font and save groups. Their headings are 0, 2 and 3
    // because heading 1 belongs to the slider.
    makeGroup(0, "optTooltip", optTooltip, headings[0], QStringLiteral("oui"),
              QStringLiteral("non"));
    makeGroup(1, "optFont", optFont, headings[2], QStringLiteral("petite"),
              QStringLiteral("grande"));
    makeGroup(2, "optSave", optSave, headings[3], QStringLiteral("oui"), QStringLiteral("non"));

    Image2 = new frmOptionsPicture(frmOptionsPicture::StepDown, this);
    Image2->setObjectName(QStringLiteral("Image2"));
    lnCursor = new frmOptionsPicture(frmOptionsPicture::Track, this);
    lnCursor->setObjectName(QStringLiteral("lnCursor"));
    imgCursor = new frmOptionsPicture(frmOptionsPicture::Knob, this);
    imgCursor->setObjectName(QStringLiteral("imgCursor"));
    Image3 = new frmOptionsPicture(frmOptionsPicture::StepUp, this);
    Image3->setObjectName(QStringLiteral("Image3"));
    // The four slider pictures share one tip at first; onLoad replaces the knob's tip.
    for (QWidget* w : {static_cast<QWidget*>(Image2), static_cast<QWidget*>(lnCursor),
                       static_cast<QWidget*>(imgCursor), static_cast<QWidget*>(Image3)})
        host::setToolTipText(w, kSliderTip);
    // The knob (top 1320, height 225) overlaps the track (top 1335, height 195), so it is raised
    // to stay above it.
    imgCursor->raise();

    cmdSave = dialoglook::makeButton(this, QStringLiteral("cmdSave"), QStringLiteral("Valider"),
                                     dialoglook::ButtonRole::Accept, kDisabledBack);
    cmdCancel = dialoglook::makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Annuler"),
                                       dialoglook::ButtonRole::Cancel, kDisabledBack);

    const QString where = QStringLiteral("frmOptions");
    // Each handler runs through host::guarded under a name such as "frmOptions.cmdSave.Click".
    connect(cmdSave, &tlmControl::Click, this, [this, where] {
        host::guarded([this] { cmdSave_Click(); }, where + ".cmdSave.Click");
    });
    connect(cmdCancel, &tlmControl::Click, this, [this, where] {
        host::guarded([this] { cmdCancel_Click(); }, where + ".cmdCancel.Click");
    });
    // A double click on a picture chooses it as a click does.
    const std::pair<void (frmOptionsPicture::*)(), QString> events[] = {
        {&frmOptionsPicture::Click, QStringLiteral(".Click")},
        {&frmOptionsPicture::DblClick, QStringLiteral(".DblClick")}};
    // Click and DblClick of each arrow call the same handler, so a double click steps the knob
    // twice.
    for (const auto& [sig, event] : events) {
        connect(Image2, sig, this, [this, name = where + ".Image2" + event] {
            host::guarded([this] { Image2_Click(); }, name);
        });
        connect(Image3, sig, this, [this, name = where + ".Image3" + event] {
            host::guarded([this] { Image3_Click(); }, name);
        });
    }
    connect(imgCursor, &frmOptionsPicture::MouseDown, this, [this, where](int button, double x) {
        host::guarded([&] { imgCursor_MouseDown(button, x); }, where + ".imgCursor.MouseDown");
    });
    connect(imgCursor, &frmOptionsPicture::MouseMove, this, [this, where](int button, double x) {
        host::guarded([&] { imgCursor_MouseMove(button, x); }, where + ".imgCursor.MouseMove");
    });
}

frmOptions::~frmOptions() = default;

// m_role is empty when the dialog was made without a role; callers then get nullptr and treat the
// volume as no sound.
outside::MediaPlayer* frmOptions::mainMediaPlayer() const {
    const OptionsRole* main = m_role.get();
    return main ? main->mediaPlayer() : nullptr;
}

frmOptions* frmOptions::instance() {
    return host::SingleForm<frmOptions>::instance();
}

QRect frmOptions::clientRect(int x, int y, int w, int h) const {
    return dialoglook::clientRect(this, x, y, w, h);
}

int frmOptions::trackLeft() const {
    return kTrack[0];
}
int frmOptions::trackWidth() const {
    return kTrack[2];
}
int frmOptions::knobWidth() const {
    return kKnob[2];
}

// The level is round-half-even((left - 585) * 2000 / travel). For example, 585 gives 0 and 2775
// gives 2000. A travel of zero or less returns 0 rather than dividing by it.
qint16 frmOptions::levelAt(int left) const {
    const int s = travel();
    if (s <= 0)
        return 0;
    return static_cast<qint16>(host::roundHalfEven(double(left - trackLeft()) * kMaxLevel / s));
}

qint16 frmOptions::levelOfKnob() const {
    return levelAt(m_knobLeft);
}

// The stored left edge and the widget move together. The top and size always come from kKnob, so
// only the horizontal place changes.
void frmOptions::moveKnob(int left) {
    m_knobLeft = left;
    imgCursor->setGeometry(clientRect(left, kKnob[1], kKnob[2], kKnob[3]));
}

// Player volumes from -2000 to 0 map to levels 0 to 2000. For example, -500 gives 1500, and
// anything below -2000 gives 0.
qint16 frmOptions::GetVolumeLevel() const {
    outside::MediaPlayer* player = mainMediaPlayer();
    if (!player || !player->SoundAvailable())
        return kNoSound;
    return static_cast<qint16>(std::clamp<qint32>(player->Volume() + 2000, 0, kMaxLevel));
}

// The clamped level is written back to the caller. For example, 2500 becomes 2000 and gives volume
// 0; 1500 gives -500.
void frmOptions::SetVolumeLevel(qint16& level) {
    level = std::clamp<qint16>(level, 0, kMaxLevel);
    if (outside::MediaPlayer* player = mainMediaPlayer())
        player->setVolume(level - 2000);
}

void frmOptions::onLoad() {
    dialoglook::setUpFrame(this, titleBar, kClientWidth, kClientHeight);

    lbl[0]->setGeometry(clientRect(255, 135, 3200, 225));
    lbl[1]->setGeometry(clientRect(255, 945, 3200, 225));
    lbl[2]->setGeometry(clientRect(255, 1710, 3200, 225));
    lbl[3]->setGeometry(clientRect(255, 2565, 3200, 450));
    const int frameTops[3] = {360, 1950, 3030};
    for (int g = 0; g < 3; ++g) {
        // All three frames share a left edge and size. Inside each frame the two radios sit at 30
        // and 240 twips from its top.
        frames[g]->setGeometry(clientRect(480, frameTops[g], 1000, 450));
        const std::array<tlmRadio*, 2>& group = g == 0 ? optTooltip : g == 1 ? optFont : optSave;
        for (int i = 0; i < 2; ++i)
            group[i]->setGeometry(host::twipsToPixelsX(0), host::twipsToPixelsY(i == 0 ? 30 : 240),
                                  host::twipsToPixelsX(800), host::twipsToPixelsY(195));
    }
    Image2->setGeometry(clientRect(kStepDown[0], kStepDown[1], kStepDown[2], kStepDown[3]));
    lnCursor->setGeometry(clientRect(kTrack[0], kTrack[1], kTrack[2], kTrack[3]));
    Image3->setGeometry(clientRect(kStepUp[0], kStepUp[1], kStepUp[2], kStepUp[3]));
    // This first places the knob at its design position; the volume read below moves it again.
    moveKnob(kKnob[0]);
    cmdSave->setGeometry(clientRect(900, 3765, 825, 255));
    cmdCancel->setGeometry(clientRect(1875, 3765, 825, 255));

    // Each step on its own: a setting that cannot be read leaves its default choice.
    host::PendingError ignored;
    ignored.run([&] {
        const OptionsRole* main = m_role.get();
        (main && main->FontLarge() ? optFont[1] : optFont[0])->setValue(true);
    });
    ignored.run([&] {
        const bool keep = ReadSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("1")) ==
                          QLatin1String("1");
        (keep ? optSave[0] : optSave[1])->setValue(true);
    });
    ignored.run([&] {
        const bool tips = ReadSetting(outside::kUserRoot, kSettingToolTips, QStringLiteral("1")) ==
                          QLatin1String("1");
        (tips ? optTooltip[0] : optTooltip[1])->setValue(true);
    });
    ignored.clear();

    // The level starts at kNoSound, so a failed read is treated like a player without sound.
    qint16 level = kNoSound;
    ignored.run([&] { level = GetVolumeLevel(); });
    if (level == kNoSound) {
        host::setToolTipText(imgCursor, kNoSoundTip);
        level = 0;
    } else {
        host::setToolTipText(imgCursor, kKnobTip);
    }
    // The knob's place comes from the level. For example, level 1500 gives 585 +
    // roundHalfEven(1500 * 2190 / 2000 = 1642.5) = 585 + 1642 = 2227.
    moveKnob(trackLeft() + host::roundHalfEven(double(level) * travel() / kMaxLevel));

    titleBar.setResIcon(host::resBitmap(kIconResource));
    // The dialog is placed at the cursor after every control has its geometry, so the placement
    // uses the final layout.
    sideplace::atCursor(this);
    // The knob's own tool tip stays whatever the setting: it is no control of ours.
    ApplyToolTips(this);
}

// A step is a tenth of the travel, 219 twips. For example, a knob at 700 goes to max(585, 481) =
// 585, which is level 0.
void frmOptions::Image2_Click() {
    if (m_knobLeft <= trackLeft())
        return;
    const int left = std::max(trackLeft(), m_knobLeft - host::roundHalfEven(travel() / 10.0));
    moveKnob(left);
    qint16 level = levelOfKnob();
    SetVolumeLevel(level);
}

// No step is taken once the knob's right edge reaches the track's end. A step past it is capped at
// 585 + 2295 - 105 = 2775. For example, 2700 + 219 = 2919 is capped to 2775, which is level 2000.
void frmOptions::Image3_Click() {
    if (m_knobLeft + knobWidth() >= trackLeft() + trackWidth())
        return;
    int left = m_knobLeft + host::roundHalfEven(travel() / 10.0);
    if (left + knobWidth() > trackLeft() + trackWidth())
        left = trackLeft() + trackWidth() - knobWidth();
    moveKnob(left);
    qint16 level = levelOfKnob();
    SetVolumeLevel(level);
}

// Only a left press records the grab point, in twips of the knob's own surface.
void frmOptions::imgCursor_MouseDown(int button, double x) {
    if (button == 1)
        m_GrabX = host::roundHalfEven(x);
}

// x is measured on the knob, which moves with the drag, so x - m_GrabX is the displacement. For
// example, a knob at 1000 grabbed at 50 and moved to x = 80 goes to 1030. Without a sound device
// the knob never moves.
void frmOptions::imgCursor_MouseMove(int button, double x) {
    if (!(button & 1))
        return;
    try {
        outside::MediaPlayer* player = mainMediaPlayer();
        if (!player || !player->SoundAvailable())
            return;
        const int left = host::roundHalfEven(m_knobLeft + x - m_GrabX);
        if (left < trackLeft() || left + knobWidth() > trackLeft() + trackWidth())
            return; // beyond an end: the knob stays where it last fitted
        moveKnob(left);
        qint16 level = levelOfKnob();
        SetVolumeLevel(level);
    } catch (const host::Error& e) {
        HandleDataError(e, nullptr, 0);
    }
}

// The settings are stored in order: tool tips, font, then auto-save. If one store fails, the
// earlier ones stay stored and the dialog stays open, because unload is reached only at the end.
void frmOptions::cmdSave_Click() {
    try {
        const bool tips = optTooltip[0]->Value();
        storeSetting(kSettingToolTips, tips ? QStringLiteral("1") : QStringLiteral("0"));
        ApplyToolTips(nullptr, tips);
        const bool large = optFont[1]->Value();
        storeSetting(kSettingLargeFonts, large ? QStringLiteral("1") : QStringLiteral("0"));
        if (OptionsRole* main = m_role.get())
            main->setFontLarge(large);
        const bool keep = optSave[0]->Value();
        storeSetting(kSettingAutoSave, keep ? QStringLiteral("1") : QStringLiteral("0"));
        // Without auto-save the last archive file is forgotten.
        if (!keep) {
            // File1 is stored as an empty string before the main window is told that auto-save is
            // off.
            storeSetting(QStringLiteral("File1"), QStringLiteral(""));
            if (OptionsRole* main = m_role.get())
                main->autoSaveTurnedOff();
        }
        unload();
    } catch (const host::Error& e) {
        HandleDataError(e, nullptr, 0);
    }
}

void frmOptions::cmdCancel_Click() {
    unload();
}

// Presses are only recorded in m_keys; returning false leaves the key unconsumed, and the action
// is chosen on key up.
bool frmOptions::formKeyDown(QKeyEvent* e) {
    m_keys.press(e);
    return false;
}

// Escape-style cancel and validate go through the same handlers as the buttons, so validating from
// the keyboard stores and unloads exactly as "Valider" does.
bool frmOptions::formKeyUp(QKeyEvent* e) {
    // Ctrl+W hides: the window stays loaded with its choices, nothing stored.
    return dialoglook::answerKey(e, m_keys, focusWidget(),
                                 {.hide = {[this] { hideForm(); }, {}},
                                  .cancel = {[this] { cmdCancel_Click(); }, {}},
                                  .validate = {[this] { cmdSave_Click(); }, {}}});
}

void frmOptions::paintEvent(QPaintEvent* e) {
    // The base form paints first so that the outline is drawn over it.
    host::Form::paintEvent(e);
    QPainter p(this);
    // The outline starts one pixel in from the left edge, along the other three.
    dialoglook::paintOutline(p, contentsRect().adjusted(host::twipsToPixelsX(15), 0, 0, 0));
}
