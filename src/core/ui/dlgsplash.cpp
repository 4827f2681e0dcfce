/*
 * Runs the start-up splash: a frameless, borderless window that paints one cached picture and lays
 * a white child widget over it as the progress bar. Loading runs setUp, which sizes the bar,
 * starts a timer whose ticks creep the bar forward, floats the window and places it. A setUp
 * failure releases the timer, reports the error and unloads the window. setProgress only ever
 * widens the bar, snapped to whole pixels, and both it and Progress load the window first. Only an
 * unload from code is let through, and unloading releases the timer.
 */
#include "core/ui/dlgsplash.h"

#include "core/ctimer.h"
#include "core/dpiscale.h"
#include "core/ui/showmsgbox.h"
#include "core/ui/startup.h"
#include "host/error.h"
#include "host/units.h"

#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>

namespace {

// Design values, in twips at 15 twips a pixel.
constexpr int kWidth = 5895;
constexpr int kHeight = 4410;
constexpr int kBarLeft = 2400;
constexpr int kBarTop = 3285;
constexpr int kBarHeight = 150;
constexpr int kBarFull = 1545;
constexpr int kTimerInterval = 20;
constexpr int kCreep = 3;
// At 15 twips a pixel the window is 393 x 294 pixels, matching drawPicture's size. The bar starts
// at 160, 219, is 10 pixels high and is at most 103 pixels wide.
constexpr int kRaise = 500; // twips above the middle of the screen

// "Object creation failed": the one error whose message names the timer.
constexpr int kCannotCreateObject = 429;

} // namespace

dlgSplash::dlgSplash(QWidget* parent)
    : host::Form(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    // loadedInstance finds the window by this name.
    setObjectName(QStringLiteral("dlgSplash"));
    setWindowTitle(QStringLiteral("CD-Talmora"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(host::twipsToPixelsX(kWidth), host::twipsToPixelsY(kHeight));
    m_shape = new QWidget(this);
    m_shape->setObjectName(QStringLiteral("Shape1"));
    m_shape->setAutoFillBackground(true);
    QPalette pal = m_shape->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_shape->setPalette(pal);
    // The bar starts at zero width.
    m_shape->setGeometry(host::twipsToPixelsX(kBarLeft), host::twipsToPixelsY(kBarTop), 0,
                         host::twipsToPixelsY(kBarHeight));
}

dlgSplash::~dlgSplash() = default;

dlgSplash* dlgSplash::loadedInstance() {
    return qobject_cast<dlgSplash*>(host::findLoadedForm(QStringLiteral("dlgSplash")));
}

int dlgSplash::Progress() {
    load();
    // m_BarWidth is 0 until setUp runs, or when it fails; the check avoids dividing by zero.
    if (m_BarWidth <= 0)
        return 0;
    // For example, m_shapeWidth 780 of 1545 gives 50.49, which rounds to 50.
    return host::roundHalfEven(m_shapeWidth * 100.0 / m_BarWidth);
}

void dlgSplash::setProgress(int value) {
    load();
    // load may have run onLoad, whose failure unloads the window again.
    if (!isLoaded())
        return; // the splash could not set itself up and went away
    value = std::clamp(value, 0, 100);
    // A value at or below the shown percentage changes nothing, so the bar never shrinks.
    if (Progress() >= value)
        return;
    const int tppx = host::twipsPerPixelX();
    // A width in twips lands on whole pixels, as every control's does.
    const int px = host::roundHalfEven(double(m_BarWidth) * value / 100.0 / tppx);
    m_shapeWidth = double(px) * tppx;
    m_shape->resize(px, m_shape->height());
    repaint();
}

void dlgSplash::setFloating(bool on) {
    load();
    // Setting a window flag hides a top-level widget in Qt. For that reason the position is kept
    // and the window is shown again only if it was visible.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    const bool visible = isVisible();
    const QPoint where = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    move(where);
    if (visible)
        show();
}

void dlgSplash::onLoad() {
    try {
        setUp();
    } catch (const host::Error& e) {
        // The timer may already exist when a later step throws.
        releaseTimer();
        ShowMsgBox(e.code() == kCannotCreateObject
                       ? QStringLiteral("Impossible de créer l'objet SSubTimer6.CTimer")
                       : e.description(),
                   0, kLoadErrorTitle);
        unload();
    }
}

void dlgSplash::setUp() {
    const int tppx = host::twipsPerPixelX();
    // At 15 twips a pixel this is 1545. At 12 it is 1236, which is 103 pixels either way.
    m_BarWidth = host::roundHalfEven(tppx * double(kBarFull) / 15.0);
    m_Timer = std::make_unique<CTimer>();
    connect(m_Timer.get(), &CTimer::ThatTime, this, [this] {
        host::guarded([this] { m_Timer_ThatTime(); }, QStringLiteral("dlgSplash.m_Timer.ThatTime"));
    });
    m_Timer->setInterval(kTimerInterval);
    m_shapeWidth = 0;
    m_shape->resize(0, m_shape->height());
    ScaleFormForDpi(this, true);
    setFloating(true);
    // The middle of the screen, raised a little.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    const int tppy = host::twipsPerPixelY();
    const int left = (area.width() * tppx - width() * tppx) / 2;
    const int top = (area.height() * tppy - height() * tppy) / 2 - kRaise;
    // Centred in twips, then raised by kRaise. For example, a 1920 x 1080 screen at 15 gives left
    // (28800 − 5895) / 2 = 11452, which is 763 pixels, and top 5895 − 500 = 5395, which is 359
    // pixels.
    move(area.x() + left / tppx, area.y() + top / tppy);
    repaint();
}

void dlgSplash::m_Timer_ThatTime() {
    // Each tick adds 3 to the rounded percentage. setProgress clamps it at 100.
    setProgress(Progress() + kCreep);
}

void dlgSplash::onQueryUnload(bool& cancel, host::UnloadMode mode) {
    // Only the program closes the splash; the user cannot.
    cancel = mode != host::UnloadMode::Code;
}

void dlgSplash::onUnload(bool& cancel) {
    Q_UNUSED(cancel);
    releaseTimer();
}

void dlgSplash::releaseTimer() {
    if (m_Timer) {
        // The null check lets both the failed load and onUnload call this, in either order.
        m_Timer->setInterval(0);
        m_Timer.reset();
    }
}

void dlgSplash::paintEvent(QPaintEvent*) {
    // The picture is drawn once and kept. It is stretched to the window's current rect.
    if (m_picture.isNull())
        m_picture = drawPicture();
    QPainter p(this);
    p.drawPixmap(rect(), m_picture);
}

QPixmap dlgSplash::drawPicture() {
    const int w = 393, h = 294;
    QPixmap pm(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    // Night-blue background, lighter towards the top.
    QLinearGradient bg(0, 0, 0, h);
    bg.setColorAt(0.0, QColor(0x2D, 0x4F, 0x8A));
    bg.setColorAt(1.0, QColor(0x0F, 0x1F, 0x3D));
    p.fillRect(0, 0, w, h, bg);

    // A large pale globe on the right, with meridians and parallels.
    const QPointF c(300, 120);
    const double r = 118;
    QRadialGradient glow(c, r);
    glow.setColorAt(0.0, QColor(0x7F, 0xA8, 0xE0, 120));
    glow.setColorAt(1.0, QColor(0x7F, 0xA8, 0xE0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xC8, 0xD8, 0xF0, 90), 1.0));
    p.drawEllipse(c, r * 0.8, r * 0.8);
    for (int i = 1; i < 4; ++i)
        p.drawEllipse(c, r * 0.8 * i / 4.0, r * 0.8);
    for (int i = -2; i <= 2; ++i) {
        const double y = c.y() + i * r * 0.8 / 3.0;
        // The half chord makes each parallel end on the 0.8r circle. For example, at i = 2 the
        // offset is 62.9, giving a half of about 70.4. max() keeps the root from going negative.
        const double half = std::sqrt(std::max(0.0, r * r * 0.64 - (y - c.y()) * (y - c.y())));
        p.drawLine(QPointF(c.x() - half, y), QPointF(c.x() + half, y));
    }

    // An open book at the lower left.
    p.setPen(QPen(QColor(0xF2, 0xE8, 0xD0), 1.5));
    p.setBrush(QColor(0xF2, 0xE8, 0xD0, 40));
    QPainterPath left, right;
    left.moveTo(30, 180);
    left.cubicTo(50, 170, 70, 170, 90, 182);
    left.lineTo(90, 206);
    left.cubicTo(70, 194, 50, 194, 30, 204);
    left.closeSubpath();
    right.moveTo(90, 182);
    right.cubicTo(110, 170, 130, 170, 150, 180);
    right.lineTo(150, 204);
    right.cubicTo(130, 194, 110, 194, 90, 206);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);

    // The name and what it is.
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Liberation Serif"));
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(24, 60, 340, 56), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("CD-Talmora"));
    QFont sub(QStringLiteral("Arial"));
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(QColor(0xDD, 0xE6, 0xF5));
    p.drawText(QRect(26, 114, 340, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Encyclopédie multimédia"));

    // The bar's track: the bar itself is drawn over it at 160, 219 (103 x 10 pixels).
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0x8F, 0xA9, 0xD4));
    p.setBrush(QColor(0x12, 0x26, 0x4A));
    p.drawRect(158, 217, 106, 13);
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(QColor(0xC8, 0xD6, 0xEE));
    p.drawText(QRect(120, 236, 184, 16), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Chargement en cours..."));
    p.end();
    return pm;
}
