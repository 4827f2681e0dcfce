/*
 * Builds and runs the about box. The constructor creates the banner label, the credits scroller
 * and the version label, and ties the title bar's click to unload. onLoad then sizes the frame
 * from twip design values, draws the banner and credits pictures in code, and starts the credits
 * scrolling. A left click released on the version label goes through eventFilter to StartSysInfo,
 * which starts the tool named by the machine-wide settings or shows the unavailable message.
 * formKeyDown records each press so that formKeyUp can match Esc or W releases that unload the
 * box.
 */
#include "core/ui/frmabout.h"

#include "controls/tlmpicscroller.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/dialoglook.h"
#include "core/ui/showmsgbox.h"
#include "host/colors.h"
#include "host/error.h"
#include "host/keys.h"
#include "host/services.h"
#include "host/units.h"
#include "outside/library/settingsfile.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#ifndef TALMORA_VERSION_MAJOR
// Each version part the build leaves undefined counts as 0, so with none defined programVersion
// gives "0.0.0".
#define TALMORA_VERSION_MAJOR 0
#endif
#ifndef TALMORA_VERSION_MINOR
#define TALMORA_VERSION_MINOR 0
#endif
#ifndef TALMORA_VERSION_PATCH
#define TALMORA_VERSION_PATCH 0
#endif

namespace {

// Design values in twips (client area, 15 twips a pixel).
constexpr int kClientWidth = 6990;
constexpr int kClientHeight = 4350;
constexpr host::ColorRef kBack = 0x512B11;
constexpr host::ColorRef kVersionColour = 0x7D4123;
// Banner width 6885 plus the 45-twip left margin is 6930, leaving 60 twips (4 pixels) to its right
// within the 6990-twip client width.
constexpr int kBannerWidth = 6885, kBannerHeight = 1365;
// kMargin is the banner's left and top offset, and also the gap kept from the right edge by the
// version label and from the bottom by the scroller.
constexpr int kMargin = 45;
constexpr int kScrollerLeft = 60, kScrollerTop = 1380;
// The credits picture's width in pixels: the strip is as wide as its picture.
constexpr int kCreditsWidth = 456;

// A program the information tool may be: a full path to an executable file.
bool isRunnable(const QString& path) {
    // An empty or relative path is refused outright, so the current folder never decides which
    // program runs.
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QFileInfo info(path);
    // Both a regular file and the executable permission are needed: a folder or a missing path
    // fails isFile.
    return info.isFile() && info.isExecutable();
}

} // namespace

frmAbout::frmAbout(QWidget* parent) : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Au sujet de CD-Talmora"));
    // Without autoFillBackground the palette's Window colour set below would not be painted behind
    // the children.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, host::toQColor(kBack));
    setPalette(pal);
    setKeyPreview(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(false);

    tlmPicScroller1 = new tlmPicScroller(this);
    tlmPicScroller1->setObjectName(QStringLiteral("tlmPicScroller1"));

    lblVersion = new QLabel(QStringLiteral("Version"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setTextFormat(Qt::PlainText);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The label sits over the banner, so its own background is left unpainted and the banner shows
    // around the text.
    lblVersion->setAttribute(Qt::WA_TranslucentBackground);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    lblVersion->setFont(f);
    QPalette lp = lblVersion->palette();
    lp.setColor(QPalette::WindowText, host::toQColor(kVersionColour));
    lblVersion->setPalette(lp);
    // The filter turns the label's mouse release into the click handled in eventFilter.
    lblVersion->installEventFilter(this);
    // Keeps the label above the banner picture, which it overlaps from 60 twips down.
    lblVersion->raise();

    connect(&titleBar, &tlmTitleBar::Click, this, [this](int n) {
        // Only click number 1 from the title bar unloads; every other number is ignored.
        if (n == 1)
            host::guarded([this] { unload(); }, QStringLiteral("frmAbout.titleBar.Click"));
    });
}

frmAbout::~frmAbout() = default;

QString frmAbout::versionText(int major, int minor, int revision) {
    // Plain decimal numbers joined by dots: (4, 10, 2) gives "4.10.2".
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString frmAbout::programVersion() {
    return versionText(TALMORA_VERSION_MAJOR, TALMORA_VERSION_MINOR, TALMORA_VERSION_PATCH);
}

void frmAbout::onLoad() {
    // Each step is wrapped on its own in host::ignoringErrors. The frame comes first because the
    // placements below read this form's contentsRect and clientRect.
    host::ignoringErrors(
        [&] { dialoglook::setUpFrame(this, titleBar, kClientWidth, kClientHeight); });
    host::ignoringErrors([&] {
        lblVersion->setText(programVersion());
        // 2160 x 225 twips is 144 x 15 pixels at 15 twips a pixel.
        lblVersion->resize(host::twipsToPixelsX(2160), host::twipsToPixelsY(225));
    });
    const int innerWidth = host::twipsToPixelsX(kClientWidth);
    const int innerHeight = host::twipsToPixelsY(kClientHeight);
    host::ignoringErrors([&] {
        const QPoint origin = contentsRect().topLeft();
        // Right-aligned within the inner width: 6990 twips is 466 px, so x = origin + 466 - 144 -
        // 3 = origin + 319, and y = origin + 4.
        lblVersion->move(origin.x() + innerWidth - lblVersion->width() -
                             host::twipsToPixelsX(kMargin),
                         origin.y() + host::twipsToPixelsY(60));
    });
    host::ignoringErrors([&] {
        Image1->setPixmap(bannerPicture());
        Image1->setGeometry(
            dialoglook::clientRect(this, kMargin, kMargin, kBannerWidth, kBannerHeight));
    });
    host::ignoringErrors([&] {
        const QPixmap credits = creditsPicture();
        tlmPicScroller1->setPicture(credits);
        const QSize shown = tlmControl::pictureSizeInPixels(credits);
        // A zero-sized clientRect is used only for its converted top-left corner.
        const QPoint at = dialoglook::clientRect(this, kScrollerLeft, kScrollerTop, 0, 0).topLeft();
        const int top = host::twipsToPixelsY(kScrollerTop);
        // The height fills down to the bottom margin: 290 - 3 - 92 = 195 pixels for the 4350-twip
        // client height.
        tlmPicScroller1->setGeometry(at.x(), at.y(), shown.width(),
                                     innerHeight - host::twipsToPixelsY(kMargin) - top);
        tlmPicScroller1->setPixelsPerSecond(20);
        tlmPicScroller1->setScrolling(true);
    });
    host::ignoringErrors([&] { ApplyToolTips(this); });
}

void frmAbout::showEvent(QShowEvent* e) {
    // Only a show asked for by the program recentres; a spontaneous one, coming from the window
    // system, keeps the box where it is.
    if (!e->spontaneous()) {
        // Centred on its owner, or on the screen without one.
        QRect area;
        // A hidden owner is passed over for the primary screen; with neither, the box is not
        // moved.
        if (QWidget* owner = parentWidget(); owner && owner->isVisible())
            area = owner->frameGeometry();
        else if (const QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->geometry();
        // An 800-pixel-wide owner at x 100 and a 470-pixel-wide box give x = 100 + (800 - 470) / 2
        // = 265.
        if (area.isValid())
            move(area.x() + (area.width() - width()) / 2,
                 area.y() + (area.height() - height()) / 2);
    }
    host::Form::showEvent(e);
}

bool frmAbout::formKeyDown(QKeyEvent* e) {
    m_keys.press(e);
    return false;
}

bool frmAbout::formKeyUp(QKeyEvent* e) {
    // A release that matches no recorded stroke is left unhandled.
    const std::optional<host::KeyStroke> k = m_keys.anyRelease(e);
    if (!k)
        return false;
    const int vk = k->key;
    const int shift = k->shift;
    // Esc counts only with no modifier and W only with shift value 2; any other combination, such
    // as Shift+Esc, is left unhandled.
    if ((vk == host::VK_ESCAPE && shift == 0) || (vk == 'W' && shift == 2)) {
        unload();
        return true;
    }
    return false;
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release inside the label counts, so a press dragged off the label before
    // release starts nothing.
    if (watched == lblVersion && event->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton && lblVersion->rect().contains(m->pos())) {
            host::guarded([this] { StartSysInfo(); }, QStringLiteral("frmAbout.lblVersion.Click"));
            return true;
        }
    }
    return host::Form::eventFilter(watched, event);
}

bool frmAbout::GetKeyValue(const QString& name, QString& value) {
    value.clear();
    // The machine's own file only: a user's settings must never choose a program to run.
    value = outside::settingValue(outside::kMachineRoot, name);
    // An empty value reads as absent, the same as a missing one.
    return !value.isEmpty();
}

void frmAbout::StartSysInfo() {
    try {
        QString path;
        // A non-empty path setting decides alone: when it names no runnable program, the folder
        // setting is not tried and the message follows.
        if (GetKeyValue(kSysInfoPathKey, path)) {
            if (isRunnable(path) && host::programStarter().start(path))
                return;
        } else if (GetKeyValue(kSysInfoFolderKey, path)) {
            // A relative folder gives a relative tool path, which isRunnable refuses.
            const QString tool = QDir(path).filePath(kSysInfoFileName);
            if (isRunnable(tool) && host::programStarter().start(tool))
                return;
        }
    } catch (const std::exception&) {
        // Whatever went wrong, the reader is told the tool is unavailable.
    }
    // Reached on every path that did not return after a successful start, including one that threw
    // a std::exception.
    ShowMsgBox(kUnavailable, 0, QStringLiteral("CD-Talmora"));
}

QPixmap frmAbout::bannerPicture() {
    const int w = host::twipsToPixelsX(kBannerWidth), h = host::twipsToPixelsY(kBannerHeight);
    // The pixmap starts unfilled; the gradient fill over pm.rect() then covers every pixel.
    QPixmap pm(w, h);
    QPainter p(&pm);
    // The gradient runs diagonally from the top-left corner to the bottom-right one.
    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0.0, host::toQColor(0x8A4A1E));
    sky.setColorAt(0.55, host::toQColor(0xD9B48C));
    sky.setColorAt(1.0, host::toQColor(0xF5E9DF));
    p.fillRect(pm.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A few open pages fanned out on the left: the encyclopaedia.
    for (int i = 0; i < 5; ++i) {
        p.save();
        // At the design size h is 91 pixels, so the pages pivot at about (50, 82) and turn from
        // -60 to -4 degrees in steps of 14.
        p.translate(h * 0.55, h * 0.9);
        p.rotate(-60 + i * 14);
        p.setPen(QPen(host::toQColor(0x7D4123), 1));
        // Odd and even pages alternate between two fills so neighbouring pages stay apart.
        p.setBrush(host::toQColor(i % 2 ? 0xFFF5F0 : 0xEFDED6));
        p.drawRect(QRectF(0, -h * 0.05, h * 0.62, h * 0.1));
        p.restore();
    }
    QFont title(QStringLiteral("Verdana"));
    title.setPixelSize(h * 36 / 100);
    title.setBold(true);
    p.setFont(title);
    p.setPen(host::toQColor(0xFFFFFF));
    // Text starts right of the h-wide square the pages occupy: x = 101, width 459 - 91 - 20 = 348,
    // bottom at 63, above the subtitle's top at 65.
    const QRect textArea(h + 10, 0, w - h - 20, h * 70 / 100);
    p.drawText(textArea, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("CD-Talmora"));
    QFont sub(QStringLiteral("Verdana"));
    sub.setPixelSize(h * 14 / 100);
    p.setFont(sub);
    p.setPen(host::toQColor(0x512B11));
    p.drawText(QRect(h + 12, h * 72 / 100, w - h - 20, h * 25 / 100), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("L'encyclopédie en langue française"));
    return pm;
}

QPixmap frmAbout::creditsPicture() {
    struct Line {
        QString text;
        bool heading;
    };
    const QList<Line> lines = {
        {QStringLiteral("CD-Talmora"), true},
        {QStringLiteral("Encyclopédie multimédia en langue française"), false},
        {QString(), false},
        {QStringLiteral("Conception"), true},
        {QStringLiteral("L'équipe éditoriale de CD-Talmora"), false},
        {QString(), false},
        {QStringLiteral("Rédaction des articles"), true},
        {QStringLiteral("Les auteurs de l'encyclopédie"), false},
        {QStringLiteral("et leurs relecteurs"), false},
        {QString(), false},
        {QStringLiteral("Illustrations, cartes et médias"), true},
        {QStringLiteral("Le service iconographique"), false},
        {QStringLiteral("L'atelier de cartographie"), false},
        {QString(), false},
        {QStringLiteral("Programme de lecture"), true},
        {QStringLiteral("L'équipe de développement"), false},
        {QString(), false},
        {QStringLiteral("Aide et documentation"), true},
        {QStringLiteral("L'équipe de documentation"), false},
        {QString(), false},
        {QStringLiteral("Merci de votre lecture !"), true},
        {QString(), false},
        {QString(), false},
    };
    QFont heading(QStringLiteral("Verdana"));
    heading.setPixelSize(13);
    heading.setBold(true);
    QFont body(QStringLiteral("Verdana"));
    body.setPixelSize(12);
    const int lineHeight = 18;
    // 23 lines of 18 pixels plus 40 gives 454 pixels: 20 above the first line and 20 below the
    // last.
    const int h = int(lines.size()) * lineHeight + 40;
    QPixmap pm(kCreditsWidth, h);
    // Filled with the form's background so blank lines and the edges match the box around the
    // scroller.
    pm.fill(host::toQColor(kBack));
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    int y = 20;
    for (const Line& l : lines) {
        p.setFont(l.heading ? heading : body);
        p.setPen(host::toQColor(l.heading ? 0x00EAFF : 0xEFDED6));
        p.drawText(QRect(0, y, kCreditsWidth, lineHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                   l.text);
        // Empty lines draw nothing but still take their 18 pixels.
        y += lineHeight;
    }
    return pm;
}
