/*
 * Draws the base's pictures, sounds, movie descriptions and videos from their recipes, all in
 * memory. drawPicture builds a Canvas over a QImage with a random generator seeded from the
 * recipe, calls the painter registered for the recipe's motif, then overlays the recipe's button
 * boxes and title. synthesizeSound turns a list of "NOTE/SECONDS" strings into 16-bit mono PCM
 * wrapped in a WAV header. movieJson writes a movie source as indented JSON, and mjpegAvi packs a
 * list of frames as JPEG chunks into an AVI, using the Riff helper to patch chunk sizes once each
 * chunk's content is written.
 */
#include "mediagen.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtEndian>
#include <cmath>
#include <functional>

namespace mkbase {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Lets a recipe override any subset of a painter's colours by position; indexes past the recipe's
// list use the painter's own default.
QColor colorAt(const QList<QColor>& colors, int i, const QColor& fallback) {
    return i < colors.size() ? colors[i] : fallback;
}

// Shared state for one picture: the painter, the full image rectangle, the recipe and one random
// generator. Every helper draws from the same generator in call order, so moving or adding a
// random draw changes all the random values after it, and with them the picture.
struct Canvas {
    QPainter& p;
    QRectF r;
    const ImageRecipe& s;
    QRandomGenerator rng;
    double w() const { return r.width(); }
    double h() const { return r.height(); }
    QColor c(int i, const QColor& fallback) const { return colorAt(s.colors, i, fallback); }
    // The recipe's phase is the frame counter of an animation: painters shift positions by it so
    // that successive phases of one recipe give successive frames.
    double phase() const { return s.phase; }
};

// The gradient runs from the top to horizon × height; below that the bottom colour is padded out,
// since the fill covers the whole rectangle.
void sky(Canvas& k, const QColor& top, const QColor& bottom, double horizon = 1.0) {
    QLinearGradient g(0, 0, 0, k.h() * horizon);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    k.p.fillRect(k.r, g);
}

// The gradient reaches 2.2 × radius; it is solid up to 0.45 of that, about the given radius, then
// fades to the same colour at zero alpha, which gives the halo.
void sun(Canvas& k, QPointF at, double radius, const QColor& color) {
    QRadialGradient g(at, radius * 2.2);
    g.setColorAt(0, color);
    g.setColorAt(0.45, color);
    QColor halo = color;
    halo.setAlpha(0);
    g.setColorAt(1, halo);
    k.p.setPen(Qt::NoPen);
    k.p.setBrush(g);
    k.p.drawEllipse(at, radius * 2.2, radius * 2.2);
}

// A ridge of hills across the picture, from a seeded random walk.
void hills(Canvas& k, double baseY, double amplitude, const QColor& color, int bumps) {
    // Each crest is independent of the last, between baseY − amplitude and baseY − 0.3 ×
    // amplitude. The first control point stays at the previous crest's height and the second at
    // the new one, so every crest and trough has a flat tangent and the ridge rolls smoothly.
    QPainterPath path;
    path.moveTo(0, k.h());
    path.lineTo(0, baseY);
    const double step = k.w() / bumps;
    double y = baseY;
    for (int i = 1; i <= bumps; ++i) {
        const double ny = baseY - amplitude * (0.3 + 0.7 * k.rng.generateDouble());
        path.cubicTo(QPointF((i - 0.6) * step, y), QPointF((i - 0.4) * step, ny),
                     QPointF(i * step, ny));
        y = ny;
    }
    path.lineTo(k.w(), k.h());
    path.closeSubpath();
    k.p.setPen(Qt::NoPen);
    k.p.setBrush(color);
    k.p.drawPath(path);
}

// Layers are drawn back to front: sky, smoke, cone, lava streams, then the glowing crater mouth
// over the streams' tops.
void drawVolcan(Canvas& k) {
    sky(k, k.c(0, QColor(0x2b, 0x3a, 0x67)), k.c(1, QColor(0xe0, 0x8a, 0x4a)), 0.8);
    const double w = k.w(), h = k.h();
    // Smoke: rising puffs, moved up by the phase.
    k.p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        // Seven puffs spread evenly over t in [0, 1); the phase shifts them all up by 0.07 per
        // step and fmod wraps each back to the crater, so the column loops. Higher puffs are
        // larger and more transparent.
        const double t = std::fmod(i / 7.0 + k.phase() * 0.07, 1.0);
        QColor smoke(90, 90, 95, static_cast<int>(170 * (1 - t)));
        k.p.setBrush(smoke);
        const double radius = w * (0.04 + 0.08 * t);
        k.p.drawEllipse(QPointF(w * (0.5 + 0.12 * t * std::sin(i)), h * (0.33 - 0.3 * t)), radius,
                        radius * 0.8);
    }
    QPainterPath cone;
    cone.moveTo(w * 0.08, h);
    cone.lineTo(w * 0.43, h * 0.36);
    cone.lineTo(w * 0.57, h * 0.36);
    cone.lineTo(w * 0.92, h);
    cone.closeSubpath();
    QLinearGradient g(0, h * 0.36, 0, h);
    g.setColorAt(0, k.c(2, QColor(0x4a, 0x3b, 0x35)));
    g.setColorAt(1, k.c(3, QColor(0x22, 0x1c, 0x1a)));
    k.p.setBrush(g);
    k.p.drawPath(cone);
    // Lava running down, longer with the phase.
    const double run = 0.25 + 0.05 * (k.s.phase % 10);
    QPen lava(k.c(4, QColor(0xff, 0x6a, 0x10)), std::max(2.0, w / 90));
    lava.setCapStyle(Qt::RoundCap);
    k.p.setPen(lava);
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath flow;
        flow.moveTo(w * (0.5 + side * 0.04), h * 0.37);
        flow.cubicTo(QPointF(w * (0.5 + side * 0.10), h * (0.37 + run * 0.4)),
                     QPointF(w * (0.5 + side * 0.08), h * (0.37 + run * 0.7)),
                     QPointF(w * (0.5 + side * 0.16), h * (0.37 + run)));
        k.p.drawPath(flow);
    }
    k.p.setPen(Qt::NoPen);
    k.p.setBrush(k.c(4, QColor(0xff, 0x6a, 0x10)));
    k.p.drawEllipse(QPointF(w * 0.5, h * 0.36), w * 0.07, h * 0.02);
}

void drawPaysage(Canvas& k) {
    // The sun drifts right by 2% of the width per phase; the far hills are drawn before the near
    // ones so the nearer ridge covers them.
    sky(k, k.c(0, QColor(0x6f, 0xa8, 0xdc)), k.c(1, QColor(0xd8, 0xec, 0xf8)), 0.7);
    sun(k, QPointF(k.w() * (0.2 + 0.02 * k.phase()), k.h() * 0.22), k.h() * 0.06,
        QColor(0xff, 0xe0, 0x70));
    hills(k, k.h() * 0.55, k.h() * 0.15, k.c(2, QColor(0x6a, 0x8f, 0x5a)), 4);
    hills(k, k.h() * 0.75, k.h() * 0.12, k.c(3, QColor(0x3f, 0x6b, 0x35)), 6);
    k.p.setBrush(QColor(0x2f, 0x4a, 0x25));
    // Six triangular trees, one per 15% of the width with a random nudge, all standing in the
    // lowest fifth of the picture.
    for (int i = 0; i < 6; ++i) {
        const double x = k.w() * (0.1 + 0.15 * i + 0.05 * k.rng.generateDouble());
        const double y = k.h() * (0.8 + 0.1 * k.rng.generateDouble());
        QPolygonF tree;
        tree << QPointF(x, y - k.h() * 0.12) << QPointF(x - k.w() * 0.025, y)
             << QPointF(x + k.w() * 0.025, y);
        k.p.drawPolygon(tree);
    }
}

void drawMer(Canvas& k) {
    sky(k, k.c(0, QColor(0x8c, 0xc0, 0xe8)), k.c(1, QColor(0xf0, 0xf4, 0xf8)), 0.5);
    // The horizon is at half height; the sky gradient ends there so the sea fill meets it.
    const double sea = k.h() * 0.5;
    QLinearGradient g(0, sea, 0, k.h());
    g.setColorAt(0, k.c(2, QColor(0x1f, 0x6f, 0xa0)));
    g.setColorAt(1, k.c(3, QColor(0x0b, 0x2f, 0x52)));
    k.p.fillRect(QRectF(0, sea, k.w(), k.h() - sea), g);
    k.p.setPen(QPen(QColor(255, 255, 255, 150), std::max(1.0, k.h() / 150)));
    k.p.setBrush(Qt::NoBrush);
    // Six wave lines evenly spaced in the sea, lower rows with more segments (8, 10 … 18); the
    // phase and the row both shift the sine so rows move out of step.
    for (int row = 0; row < 6; ++row) {
        const double y = sea + (k.h() - sea) * (row + 0.5) / 6;
        QPainterPath wave;
        wave.moveTo(0, y);
        const int n = 8 + row * 2;
        for (int i = 0; i <= n; ++i)
            wave.lineTo(k.w() * i / n, y + std::sin(i * 1.7 + k.phase() * 0.8 + row) * k.h() / 80);
        k.p.drawPath(wave);
    }
    // A sail.
    const double bx = k.w() * (0.3 + 0.03 * k.phase());
    k.p.setPen(Qt::NoPen);
    k.p.setBrush(QColor(0x5a, 0x3a, 0x20));
    k.p.drawRect(QRectF(bx - k.w() * 0.06, sea + k.h() * 0.02, k.w() * 0.12, k.h() * 0.03));
    k.p.setBrush(QColor(0xf4, 0xee, 0xe0));
    QPolygonF sail;
    sail << QPointF(bx, sea - k.h() * 0.15) << QPointF(bx, sea + k.h() * 0.015)
         << QPointF(bx + k.w() * 0.07, sea + k.h() * 0.015);
    k.p.drawPolygon(sail);
}

// A head and shoulders silhouette on a vignette, with no random draws, so its picture depends only
// on size and colours.
void drawPortrait(Canvas& k) {
    QRadialGradient g(k.r.center(), k.w() * 0.7);
    g.setColorAt(0, k.c(0, QColor(0xd9, 0xc7, 0xa5)));
    g.setColorAt(1, k.c(1, QColor(0x7a, 0x62, 0x48)));
    k.p.fillRect(k.r, g);
    k.p.setPen(Qt::NoPen);
    k.p.setBrush(k.c(2, QColor(0x3a, 0x2e, 0x28)));
    const double cx = k.w() / 2;
    k.p.drawEllipse(QPointF(cx, k.h() * 0.40), k.w() * 0.16, k.h() * 0.2);
    QPainterPath shoulders;
    shoulders.moveTo(cx - k.w() * 0.38, k.h());
    shoulders.cubicTo(QPointF(cx - k.w() * 0.36, k.h() * 0.68),
                      QPointF(cx - k.w() * 0.1, k.h() * 0.62), QPointF(cx, k.h() * 0.62));
    shoulders.cubicTo(QPointF(cx + k.w() * 0.1, k.h() * 0.62),
                      QPointF(cx + k.w() * 0.36, k.h() * 0.68), QPointF(cx + k.w() * 0.38, k.h()));
    shoulders.closeSubpath();
    k.p.drawPath(shoulders);
}

void drawCarte(Canvas& k) {
    k.p.fillRect(k.r, k.c(0, QColor(0x9d, 0xc6, 0xe0)));
    k.p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    // Seven lines each way split the map into an 8 × 8 grid.
    for (int i = 1; i < 8; ++i) {
        k.p.drawLine(QPointF(k.w() * i / 8, 0), QPointF(k.w() * i / 8, k.h()));
        k.p.drawLine(QPointF(0, k.h() * i / 8), QPointF(k.w(), k.h() * i / 8));
    }
    // A land mass: a star-shaped polygon with seeded radii, smoothed.
    QPainterPath land;
    const int n = 24;
    QList<QPointF> pts;
    // 24 points around the centre at radii from 0.28 to 0.40 of the width, stretched by 1.1
    // vertically.
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        const double rad = 0.28 + 0.12 * k.rng.generateDouble();
        pts << QPointF(k.w() * (0.5 + rad * std::cos(a)), k.h() * (0.5 + rad * 1.1 * std::sin(a)));
    }
    // The path starts at the midpoint between the last and first points and curves through
    // midpoints with each point as control, so the outline is smooth and closes without a corner.
    land.moveTo((pts[n - 1] + pts[0]) / 2);
    for (int i = 0; i < n; ++i)
        land.quadTo(pts[i], (pts[i] + pts[(i + 1) % n]) / 2);
    k.p.setPen(QPen(k.c(2, QColor(0x6b, 0x5a, 0x3c)), std::max(1.0, k.w() / 300)));
    k.p.setBrush(k.c(1, QColor(0xe8, 0xdc, 0xb0)));
    k.p.drawPath(land);
    k.p.setPen(Qt::NoPen);
    k.p.setBrush(QColor(0xa0, 0x20, 0x20));
    // Five town dots, all within the central 30% of each dimension so they fall on the land.
    for (int i = 0; i < 5; ++i) {
        const QPointF c(k.w() * (0.35 + 0.3 * k.rng.generateDouble()),
                        k.h() * (0.35 + 0.3 * k.rng.generateDouble()));
        k.p.drawEllipse(c, k.w() / 120 + 1, k.w() / 120 + 1);
    }
}

void drawTableau(Canvas& k) {
    k.p.fillRect(k.r, k.c(0, QColor(0x5b, 0x3a, 0x1e)));
    // The frame is 8% of the shorter side; the clip keeps the shapes painted on the canvas off the
    // frame.
    const double m = std::min(k.w(), k.h()) * 0.08;
    const QRectF canvas = k.r.adjusted(m, m, -m, -m);
    k.p.fillRect(canvas, k.c(1, QColor(0xf1, 0xe6, 0xcf)));
    k.p.setClipRect(canvas);
    k.p.setPen(Qt::NoPen);
    // Nine random shapes: every third one (i = 0, 3, 6) a circle, the rest rectangles 2r wide and
    // 1.2r high.
    for (int i = 0; i < 9; ++i) {
        QColor c = QColor::fromHsv(static_cast<int>(k.rng.bounded(360)), 120 + k.rng.bounded(100),
                                   150 + k.rng.bounded(90), 200);
        k.p.setBrush(c);
        const QPointF at(canvas.left() + canvas.width() * k.rng.generateDouble(),
                         canvas.top() + canvas.height() * k.rng.generateDouble());
        const double r = canvas.width() * (0.05 + 0.12 * k.rng.generateDouble());
        if (i % 3 == 0)
            k.p.drawEllipse(at, r, r);
        else
            k.p.drawRect(QRectF(at.x() - r, at.y() - r * 0.6, r * 2, r * 1.2));
    }
    // Odd phases add the composition overlay, so alternating phases toggle it.
    if (k.s.phase % 2 == 1) {
        // Analysis overlay: the composition's lines.
        k.p.setPen(QPen(QColor(0xd0, 0x10, 0x10), std::max(1.5, k.w() / 200), Qt::DashLine));
        k.p.setBrush(Qt::NoBrush);
        k.p.drawLine(canvas.topLeft(), canvas.bottomRight());
        k.p.drawLine(canvas.topRight(), canvas.bottomLeft());
        k.p.drawLine(QPointF(canvas.left() + canvas.width() / 3, canvas.top()),
                     QPointF(canvas.left() + canvas.width() / 3, canvas.bottom()));
        k.p.drawLine(QPointF(canvas.left(), canvas.top() + canvas.height() * 2 / 3),
                     QPointF(canvas.right(), canvas.top() + canvas.height() * 2 / 3));
    }
}

void drawMusique(Canvas& k) {
    QLinearGradient g(0, 0, k.w(), k.h());
    g.setColorAt(0, k.c(0, QColor(0x2a, 0x1b, 0x3d)));
    g.setColorAt(1, k.c(1, QColor(0x6b, 0x3f, 0x7a)));
    k.p.fillRect(k.r, g);
    const QColor ink = k.c(2, QColor(0xf3, 0xe9, 0xd2));
    k.p.setPen(QPen(ink, std::max(1.0, k.h() / 160)));
    // Five staff lines, 6% of the height apart.
    const double top = k.h() * 0.35, gap = k.h() * 0.06;
    for (int i = 0; i < 5; ++i)
        k.p.drawLine(QPointF(k.w() * 0.08, top + i * gap), QPointF(k.w() * 0.92, top + i * gap));
    k.p.setBrush(ink);
    for (int i = 0; i < 7; ++i) {
        const double x = k.w() * (0.18 + 0.11 * i);
        // bounded(9) gives 0 to 8, halved to 0 to 4 gaps, so each note head sits on a line or a
        // space between the top and bottom lines.
        const double y = top + gap * (k.rng.bounded(9) * 0.5);
        // Save and restore keep the rotation to the note head; the stem is drawn afterwards in
        // unrotated coordinates.
        k.p.save();
        k.p.translate(x, y);
        k.p.rotate(-20);
        k.p.drawEllipse(QPointF(0, 0), gap * 0.65, gap * 0.45);
        k.p.restore();
        k.p.drawLine(QPointF(x + gap * 0.58, y - gap * 0.1), QPointF(x + gap * 0.58, y - gap * 3));
    }
}

void drawPlante(Canvas& k) {
    sky(k, k.c(0, QColor(0xe9, 0xf5, 0xd8)), k.c(1, QColor(0xbf, 0xe0, 0x9a)));
    sun(k, QPointF(k.w() * 0.82, k.h() * 0.18), k.h() * 0.07, QColor(0xff, 0xd8, 0x50));
    const QColor leaf = k.c(2, QColor(0x3c, 0x8c, 0x3a));
    k.p.setPen(QPen(QColor(0x2d, 0x5e, 0x25), std::max(2.0, k.w() / 120)));
    k.p.drawLine(QPointF(k.w() * 0.45, k.h()), QPointF(k.w() * 0.45, k.h() * 0.3));
    k.p.setPen(Qt::NoPen);
    k.p.setBrush(leaf);
    // Six leaves alternate sides up the stem, each tilted 35° ± 5° with a sway that moves with the
    // phase.
    for (int i = 0; i < 6; ++i) {
        const double y = k.h() * (0.85 - 0.1 * i);
        const int side = i % 2 ? 1 : -1;
        k.p.save();
        k.p.translate(k.w() * 0.45, y);
        k.p.rotate(side * (35 + 5 * std::sin(k.phase() + i)));
        k.p.drawEllipse(QPointF(side * k.w() * 0.1, 0), k.w() * 0.1, k.h() * 0.035);
        k.p.restore();
    }
    // Light arrows from the sun.
    k.p.setPen(QPen(QColor(0xe0, 0xa0, 0x10), std::max(1.0, k.w() / 250), Qt::DashLine));
    for (int i = 0; i < 3; ++i)
        k.p.drawLine(QPointF(k.w() * 0.78, k.h() * (0.25 + 0.05 * i)),
                     QPointF(k.w() * 0.55, k.h() * (0.45 + 0.1 * i)));
}

void drawChateau(Canvas& k) {
    sky(k, k.c(0, QColor(0x4f, 0x5d, 0x86)), k.c(1, QColor(0xd7, 0xa7, 0x80)), 0.8);
    // Hills go first so the castle stands in front of them; its base line matches the hills' base
    // at 80% of the height.
    hills(k, k.h() * 0.8, k.h() * 0.06, QColor(0x4b, 0x55, 0x3a), 3);
    const QColor stone = k.c(2, QColor(0x3b, 0x34, 0x3c));
    k.p.setPen(Qt::NoPen);
    k.p.setBrush(stone);
    const double base = k.h() * 0.8;
    k.p.drawRect(QRectF(k.w() * 0.3, base - k.h() * 0.25, k.w() * 0.4, k.h() * 0.25));
    // Two towers, each 10% wide, topped by three merlons 3.5% of the width apart.
    for (double x : {0.26, 0.64}) {
        k.p.drawRect(QRectF(k.w() * x, base - k.h() * 0.4, k.w() * 0.1, k.h() * 0.4));
        for (int i = 0; i < 3; ++i)
            k.p.drawRect(
                QRectF(k.w() * (x + 0.035 * i), base - k.h() * 0.44, k.w() * 0.025, k.h() * 0.04));
    }
    for (int i = 0; i < 7; ++i)
        k.p.drawRect(
            QRectF(k.w() * (0.3 + 0.058 * i), base - k.h() * 0.28, k.w() * 0.03, k.h() * 0.03));
    k.p.setBrush(QColor(0x1a, 0x14, 0x12));
    QPainterPath gate;
    gate.addRoundedRect(QRectF(k.w() * 0.46, base - k.h() * 0.12, k.w() * 0.08, k.h() * 0.12),
                        k.w() * 0.04, k.w() * 0.04);
    k.p.drawPath(gate);
    k.p.setBrush(QColor(0xb0, 0x1e, 0x1e));
    QPolygonF flag;
    const double fx = k.w() * 0.31;
    // The flag's tip reaches further in three steps of the phase, so it flaps over a three-frame
    // cycle.
    flag << QPointF(fx, base - k.h() * 0.56)
         << QPointF(fx + k.w() * (0.08 + 0.01 * (k.s.phase % 3)), base - k.h() * 0.53)
         << QPointF(fx, base - k.h() * 0.5);
    k.p.drawPolygon(flag);
    k.p.setPen(QPen(stone, 2));
    k.p.drawLine(QPointF(fx, base - k.h() * 0.56), QPointF(fx, base - k.h() * 0.44));
}

void drawLivre(Canvas& k) {
    k.p.fillRect(k.r, k.c(0, QColor(0x6e, 0x2c, 0x1f)));
    const QColor paper = k.c(1, QColor(0xf6, 0xef, 0xdc));
    k.p.setPen(QPen(QColor(0x8a, 0x7a, 0x60), 1));
    k.p.setBrush(paper);
    const double cx = k.w() / 2, top = k.h() * 0.2, bottom = k.h() * 0.85;
    // side −1 draws the left page and +1 its mirror on the right, both from the spine at cx.
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath page;
        page.moveTo(cx, top + k.h() * 0.04);
        page.cubicTo(QPointF(cx + side * k.w() * 0.15, top - k.h() * 0.04),
                     QPointF(cx + side * k.w() * 0.3, top), QPointF(cx + side * k.w() * 0.4, top));
        page.lineTo(cx + side * k.w() * 0.4, bottom);
        page.cubicTo(QPointF(cx + side * k.w() * 0.3, bottom),
                     QPointF(cx + side * k.w() * 0.15, bottom - k.h() * 0.04),
                     QPointF(cx, bottom + k.h() * 0.03));
        page.closeSubpath();
        k.p.drawPath(page);
        k.p.setPen(QPen(QColor(0x9a, 0x90, 0x80), std::max(1.0, k.h() / 200)));
        // Nine text lines per page, each of random length between 22% and 28% of the width from
        // the centre.
        for (int i = 0; i < 9; ++i) {
            const double y = top + k.h() * 0.08 + i * (bottom - top - k.h() * 0.12) / 9;
            const double len = 0.28 - 0.06 * k.rng.generateDouble();
            k.p.drawLine(QPointF(cx + side * k.w() * 0.06, y), QPointF(cx + side * k.w() * len, y));
        }
        // The text lines changed the pen, so the outline pen is restored before the second page is
        // drawn.
        k.p.setPen(QPen(QColor(0x8a, 0x7a, 0x60), 1));
    }
}

void drawMotif(Canvas& k) {
    QLinearGradient g(0, 0, k.w(), k.h());
    g.setColorAt(0, k.c(0, QColor(0x1e, 0x3c, 0x5a)));
    g.setColorAt(1, k.c(1, QColor(0x5a, 0x8c, 0xb4)));
    k.p.fillRect(k.r, g);
    k.p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        // The random hue is drawn as the fallback argument even when the recipe supplies colours 2
        // to 4, so the generator's sequence, and the circles' sizes and places, are the same
        // either way.
        QColor c = colorAt(k.s.colors, 2 + i % 3, QColor::fromHsv(k.rng.bounded(360), 90, 240));
        c.setAlpha(110);
        k.p.setBrush(c);
        const double r = std::min(k.w(), k.h()) * (0.05 + 0.15 * k.rng.generateDouble());
        // The phase moves each circle down 3% of the height per step; fmod wraps it back to the
        // top.
        k.p.drawEllipse(QPointF(k.w() * k.rng.generateDouble(),
                                k.h() * std::fmod(k.rng.generateDouble() + k.phase() * 0.03, 1.0)),
                        r, r);
    }
}

// A screen of a home movie: a gradient, a title line; the boxes are its buttons.
void drawEcran(Canvas& k) {
    QLinearGradient g(0, 0, 0, k.h());
    g.setColorAt(0, k.c(0, QColor(0x12, 0x2b, 0x51)));
    g.setColorAt(1, k.c(1, QColor(0x05, 0x0d, 0x1c)));
    k.p.fillRect(k.r, g);
    k.p.setPen(Qt::NoPen);
    // Five nested translucent circles, each larger and more opaque, whose centre sways sideways
    // with the phase.
    for (int i = 0; i < 5; ++i) {
        QColor c = k.c(2, QColor(0x3d, 0x7a, 0xc0));
        c.setAlpha(40 + 10 * i);
        k.p.setBrush(c);
        const double r = k.h() * (0.2 + 0.08 * i);
        k.p.drawEllipse(
            QPointF(k.w() * (0.75 + 0.02 * std::sin(k.phase() * 0.5 + i)), k.h() * 0.45), r, r);
    }
}

// A map region lit over its map: the picture is transparent but for a translucent fill
// and a bright outline, so the land stays readable beneath.
void drawZone(Canvas& k) {
    // The outline is a 25th of the shorter side, at least 2 pixels; the rectangle is inset by half
    // of it so the whole stroke stays inside the image.
    const double pen = std::max(2.0, std::min(k.w(), k.h()) / 25);
    k.p.setPen(QPen(k.c(1, QColor(0xff, 0xe6, 0x3c)), pen));
    k.p.setBrush(k.c(0, QColor(0xff, 0xd6, 0x00, 90)));
    k.p.drawRect(k.r.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
}

using Painter = std::function<void(Canvas&)>;

// Built once on first use. As a QMap the keys stay sorted, so knownMotifs lists them in
// alphabetical order.
const QMap<QString, Painter>& painters() {
    static const QMap<QString, Painter> map = {
        {QStringLiteral("volcan"), drawVolcan},
        {QStringLiteral("paysage"), drawPaysage},
        {QStringLiteral("mer"), drawMer},
        {QStringLiteral("portrait"), drawPortrait},
        {QStringLiteral("carte"), drawCarte},
        {QStringLiteral("tableau"), drawTableau},
        {QStringLiteral("musique"), drawMusique},
        {QStringLiteral("plante"), drawPlante},
        {QStringLiteral("chateau"), drawChateau},
        {QStringLiteral("livre"), drawLivre},
        {QStringLiteral("motif"), drawMotif},
        {QStringLiteral("ecran"), drawEcran},
        {QStringLiteral("noir"), [](Canvas& k) { k.p.fillRect(k.r, Qt::black); }},
        {QStringLiteral("zone"), drawZone},
    };
    return map;
}

// An FNV-1a hash over the text's UTF-16 code units, so a given text always yields the same seed
// and the same picture on every run.
quint32 seedOf(const QString& text) {
    quint32 h = 2166136261u;
    for (const QChar c : text) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

} // namespace

// Every key accepted by drawPicture without falling back to the default motif.
QStringList knownMotifs() {
    return painters().keys();
}

// Only "zone" pictures keep an alpha channel; the rest are opaque.
bool isTransparentMotif(const QString& motif) {
    return motif == QLatin1String("zone");
}

QImage drawPicture(const ImageRecipe& recipe) {
    const bool transparent = isTransparentMotif(recipe.motif);
    // Opaque pictures use RGB32 and start black; the transparent motif starts fully transparent so
    // only what its painter draws shows over the page.
    QImage img(recipe.size, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    img.fill(transparent ? Qt::transparent : Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The seed is the recipe's seed, or its output path when that is empty, with the motif
    // appended, so two motifs at one path still differ.
    Canvas k{p, QRectF(QPointF(0, 0), QSizeF(recipe.size)), recipe,
             QRandomGenerator(
                 seedOf((recipe.seed.isEmpty() ? recipe.out.path : recipe.seed) + recipe.motif))};
    // A motif with no painter falls back to the "motif" painter rather than failing.
    const auto it = painters().constFind(recipe.motif);
    (it != painters().cend() ? *it : painters().value(QStringLiteral("motif")))(k);

    // The text scale is a 22nd of the shorter side, at least 8 pixels: a 640 × 480 picture gives
    // 480 / 22 ≈ 21.8, so a title of 28 pixels.
    const double unit = std::max(8.0, std::min(recipe.size.width(), recipe.size.height()) / 22.0);
    // Boxes are drawn after the motif so they stay on top; each has corners of a quarter of its
    // height and bold text at 38% of its height, never under 9 pixels, wrapped and centred.
    for (const ImageRecipe::Box& b : recipe.boxes) {
        const QRectF r(QPointF(b.l, b.t), QPointF(b.r, b.b));
        QPainterPath path;
        path.addRoundedRect(r, r.height() / 4, r.height() / 4);
        p.setPen(QPen(QColor(255, 255, 255, 180), 1.5));
        p.setBrush(QColor(255, 255, 255, 45));
        p.drawPath(path);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(std::max(9, static_cast<int>(r.height() * 0.38)));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, b.text);
    }
    if (!recipe.text.isEmpty()) {
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPixelSize(static_cast<int>(unit * 1.3));
        f.setBold(true);
        p.setFont(f);
        const QFontMetricsF fm(f);
        // Screen pictures put the title at the top, left-aligned at the leftmost box's left edge,
        // or at one unit in when there are no boxes.
        if (recipe.motif == QLatin1String("ecran")) {
            // The title lines up with the page's zones: the reader may cover the picture's
            // left band (the home page's almanac, the navigator), never the zones.
            double left = unit;
            if (!recipe.boxes.isEmpty()) {
                left = recipe.boxes.front().l;
                for (const ImageRecipe::Box& b : recipe.boxes)
                    left = std::min<double>(left, b.l);
            }
            p.setPen(QColor(0xf4, 0xe9, 0xc8));
            p.drawText(QRectF(left, unit, recipe.size.width() - left - unit, fm.height() * 1.5),
                       Qt::AlignLeft | Qt::AlignVCenter, recipe.text);
        } else {
            // Other pictures get a darkened band 1.6 lines tall across the bottom, with the title
            // centred and cut with an ellipsis to fit half a unit in from each side.
            const QRectF band(0, recipe.size.height() - fm.height() * 1.6, recipe.size.width(),
                              fm.height() * 1.6);
            p.fillRect(band, QColor(0, 0, 0, 120));
            p.setPen(Qt::white);
            p.drawText(band, Qt::AlignCenter,
                       fm.elidedText(recipe.text, Qt::ElideRight, band.width() - unit));
        }
    }
    // Ends painting before the image is returned, so the returned copy holds every stroke.
    p.end();
    return img;
}

// ---------------------------------------------------------------------------------------------
// Sounds

namespace {

// Expects a letter A to G, an optional # or b, then the octave. The name becomes a MIDI number,
// and A4 (69) is 440 Hz: "A4" gives (4 + 1) × 12 + 9 = 69, so 440 Hz; "C#5" gives 73, so 440 ×
// 2^(4/12) ≈ 554.4 Hz.
double noteFrequency(const QString& name) {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    const int letter = name[0].unicode() - 'A';
    int i = 1;
    int semitone = semis[letter];
    if (name[i] == QLatin1Char('#')) {
        ++semitone;
        ++i;
    } else if (name[i] == QLatin1Char('b')) {
        --semitone;
        ++i;
    }
    const int octave = name.mid(i).toInt();
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// WAV and AVI fields are little-endian whatever the host's byte order.
void putLe16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
void putLe32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

// Each note is "NAME/SECONDS", with "R" for a rest of silence. Notes follow one another with no
// gap; "A4/0.5" yields 0.5 × 22050 = 11025 samples.
QByteArray synthesizeSound(const QString& wave, const QStringList& notes) {
    constexpr int rate = 22050;
    QList<float> samples;
    for (const QString& n : notes) {
        const int slash = n.indexOf(QLatin1Char('/'));
        const double seconds = n.mid(slash + 1).toDouble();
        const int count = static_cast<int>(seconds * rate);
        const QString name = n.left(slash);
        const double f = name == QLatin1String("R") ? 0 : noteFrequency(name);
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate;
            double v = 0;
            if (f > 0) {
                // A 10 ms fade-in and a 30 ms fade-out on each note prevent clicks where one note
                // meets the next.
                const double attack = std::min(1.0, t / 0.01);
                const double release = std::min(1.0, (seconds - t) / 0.03);
                // The wave name picks the timbre: organ adds three harmonics at fixed levels, bell
                // adds inharmonic partials at 2.76 and 5.4 times the pitch with a decay, pluck
                // sums six harmonics at 1/h that die faster the higher they are, and any other
                // name gives a plain sine with a slow decay.
                if (wave == QLatin1String("organ")) {
                    v = 0.5 * std::sin(2 * kPi * f * t) + 0.25 * std::sin(4 * kPi * f * t) +
                        0.12 * std::sin(6 * kPi * f * t) + 0.06 * std::sin(8 * kPi * f * t);
                    v *= attack * release;
                } else if (wave == QLatin1String("bell")) {
                    v = (0.6 * std::sin(2 * kPi * f * t) + 0.3 * std::sin(2 * kPi * f * 2.76 * t) +
                         0.15 * std::sin(2 * kPi * f * 5.4 * t)) *
                        std::exp(-3.0 * t) * attack * release;
                } else if (wave == QLatin1String("pluck")) {
                    v = 0;
                    for (int h = 1; h <= 6; ++h)
                        v += std::sin(2 * kPi * f * h * t) * std::exp(-t * (2.0 + h * 1.5)) / h;
                    v *= attack * release * 0.9;
                } else {
                    v = std::sin(2 * kPi * f * t) * attack * release * std::exp(-0.6 * t);
                }
            }
            samples << static_cast<float>(v);
        }
    }
    QByteArray data;
    data.reserve(samples.size() * 2);
    for (float s : samples)
        putLe16(data, static_cast<quint16>(
                          static_cast<qint16>(std::clamp(s, -1.0f, 1.0f) * 0.8f * 32767)));
    // The RIFF size counts everything after its own field: "WAVE", the 24-byte fmt chunk and the
    // 8-byte data header make 36, plus the samples.
    QByteArray out;
    out += "RIFF";
    putLe32(out, static_cast<quint32>(36 + data.size()));
    out += "WAVEfmt ";
    putLe32(out, 16);
    putLe16(out, 1); // PCM
    putLe16(out, 1); // mono
    putLe32(out, rate);
    // Byte rate and block alignment follow from one 16-bit channel: two bytes per sample.
    putLe32(out, rate * 2);
    putLe16(out, 2);
    putLe16(out, 16);
    out += "data";
    putLe32(out, static_cast<quint32>(data.size()));
    out += data;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Movies

QByteArray movieJson(const MovieSource& m) {
    // Optional frame and hotspot fields are written only when set, so plain frames stay as just an
    // image.
    QJsonObject o;
    o.insert(QStringLiteral("format"), QStringLiteral("talmora-movie/1"));
    o.insert(QStringLiteral("width"), m.size.width());
    o.insert(QStringLiteral("height"), m.size.height());
    o.insert(QStringLiteral("rate"), m.rate);
    o.insert(QStringLiteral("loop"), m.loop);
    QJsonArray frames;
    for (const auto& f : m.frames) {
        QJsonObject fo;
        fo.insert(QStringLiteral("image"), f.image);
        if (f.stop)
            fo.insert(QStringLiteral("stop"), true);
        if (!f.label.isEmpty())
            fo.insert(QStringLiteral("label"), f.label);
        frames.append(fo);
    }
    o.insert(QStringLiteral("frames"), frames);
    if (!m.sprites.isEmpty()) {
        QJsonObject sprites;
        // Sprites form one object keyed by name, so a later sprite with the same name replaces the
        // earlier one.
        for (const auto& sp : m.sprites)
            sprites.insert(sp.name,
                           QJsonObject{{QStringLiteral("rect"), QJsonArray{sp.l, sp.t, sp.r, sp.b}},
                                       {QStringLiteral("image"), sp.image}});
        o.insert(QStringLiteral("sprites"), sprites);
    }
    QJsonArray hotspots;
    for (const auto& h : m.hotspots) {
        QJsonObject ho;
        ho.insert(QStringLiteral("id"), h.id);
        ho.insert(QStringLiteral("rect"), QJsonArray{h.l, h.t, h.r, h.b});
        // A hotspot with a negative first frame gets no frame range.
        if (h.firstFrame >= 0)
            ho.insert(QStringLiteral("frames"), QJsonArray{h.firstFrame, h.lastFrame});
        ho.insert(QStringLiteral("command"), h.command);
        hotspots.append(ho);
    }
    o.insert(QStringLiteral("hotspots"), hotspots);
    // Each pair list becomes a JSON object; a repeated key keeps the last value.
    auto object = [](const QList<QPair<QString, QString>>& pairs) {
        QJsonObject x;
        for (const auto& [k, v] : pairs)
            x.insert(k, v);
        return x;
    };
    o.insert(QStringLiteral("variables"), object(m.variables));
    o.insert(QStringLiteral("watch"), object(m.watches));
    o.insert(QStringLiteral("actions"), object(m.actions));
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// ---------------------------------------------------------------------------------------------
// Videos

namespace {

void putFourCC(QByteArray& out, const char* cc) {
    out.append(cc, 4);
}

// A RIFF chunk or list, its size patched in when closed.
class Riff {
public:
    // Writes into the caller's array; the caller must keep it alive for the Riff's lifetime.
    explicit Riff(QByteArray& out) : m_out(out) {}
    // Writes the id and a zero size, and remembers where that size lies; a list type, when given,
    // is part of the content and so counted in the size.
    void open(const char* id, const char* listType = nullptr) {
        putFourCC(m_out, id);
        m_starts.append(m_out.size());
        putLe32(m_out, 0);
        if (listType)
            putFourCC(m_out, listType);
    }
    // Closes the most recently opened chunk, so opens and closes must nest. The size counts the
    // bytes after the size field; the pad byte that keeps the next chunk on an even offset is
    // added after the size is patched, so it is not counted.
    void close() {
        const qsizetype start = m_starts.takeLast();
        const quint32 size = static_cast<quint32>(m_out.size() - start - 4);
        qToLittleEndian(size, m_out.data() + start);
        if (m_out.size() % 2)
            m_out.append('\0');
    }

private:
    QByteArray& m_out;
    QList<qsizetype> m_starts;
};

} // namespace

// Every frame becomes a JPEG first so the largest size is known before the headers, which give it
// as the buffer size and, times the rate, as the peak byte rate.
QByteArray mjpegAvi(const QList<QImage>& frames, int rate) {
    QList<QByteArray> jpegs;
    quint32 largest = 0;
    for (const QImage& f : frames) {
        QByteArray j;
        QBuffer b(&j);
        b.open(QIODevice::WriteOnly);
        f.convertToFormat(QImage::Format_RGB888).save(&b, "JPEG", 80);
        largest = std::max<quint32>(largest, static_cast<quint32>(j.size()));
        jpegs << j;
    }
    // The dimensions come from the first frame; with no frames a 16 × 16 header is written.
    const int w = frames.isEmpty() ? 16 : frames.first().width();
    const int h = frames.isEmpty() ? 16 : frames.first().height();
    QByteArray out;
    Riff riff(out);
    riff.open("RIFF", "AVI ");
    riff.open("LIST", "hdrl");
    riff.open("avih");
    // Microseconds per frame: at 25 frames per second, 1000000 / 25 = 40000.
    putLe32(out, static_cast<quint32>(1000000 / rate)); // microseconds per frame
    putLe32(out, largest * static_cast<quint32>(rate)); // max bytes per second
    putLe32(out, 0);                                    // padding granularity
    putLe32(out, 0x10);                                 // AVIF_HASINDEX
    putLe32(out, static_cast<quint32>(jpegs.size()));   // total frames
    putLe32(out, 0);                                    // initial frames
    putLe32(out, 1);                                    // streams
    putLe32(out, largest);                              // suggested buffer size
    putLe32(out, static_cast<quint32>(w));
    putLe32(out, static_cast<quint32>(h));
    for (int i = 0; i < 4; ++i)
        putLe32(out, 0);
    riff.close();
    riff.open("LIST", "strl");
    riff.open("strh");
    putFourCC(out, "vids");
    putFourCC(out, "MJPG");
    putLe32(out, 0); // flags
    putLe16(out, 0); // priority
    putLe16(out, 0); // language
    putLe32(out, 0); // initial frames
    // Scale 1 with rate as the rate field gives rate frames per second.
    putLe32(out, 1); // scale
    putLe32(out, static_cast<quint32>(rate));
    putLe32(out, 0); // start
    putLe32(out, static_cast<quint32>(jpegs.size()));
    putLe32(out, largest);
    putLe32(out, 0xFFFFFFFFu); // quality
    putLe32(out, 0);           // sample size
    putLe16(out, 0);
    putLe16(out, 0);
    putLe16(out, static_cast<quint16>(w));
    putLe16(out, static_cast<quint16>(h));
    riff.close();
    // The stream format gives 24-bit frames of w × h × 3 bytes, with MJPG as the compression.
    riff.open("strf"); // BITMAPINFOHEADER
    putLe32(out, 40);
    putLe32(out, static_cast<quint32>(w));
    putLe32(out, static_cast<quint32>(h));
    putLe16(out, 1);
    putLe16(out, 24);
    putFourCC(out, "MJPG");
    putLe32(out, static_cast<quint32>(w * h * 3));
    for (int i = 0; i < 4; ++i)
        putLe32(out, 0);
    riff.close();
    riff.close(); // strl
    riff.close(); // hdrl
    riff.open("LIST", "movi");
    // out.size() is just past the "movi" list type, so minus 4 points at it. The first frame's
    // chunk then has offset 4, and each later one its predecessor's offset plus 8 header bytes and
    // its padded size.
    const qsizetype moviData = out.size() - 4; // index offsets count from the "movi" fourcc
    QList<QPair<quint32, quint32>> index;
    for (const QByteArray& j : jpegs) {
        // The offset is taken before open, so it points at the chunk's "00dc" id as the index
        // requires.
        index.append({static_cast<quint32>(out.size() - moviData), static_cast<quint32>(j.size())});
        riff.open("00dc");
        out += j;
        riff.close();
    }
    riff.close(); // movi
    // The index follows the movi list, one 16-byte entry per frame, each marked as a key frame
    // since every JPEG stands alone.
    riff.open("idx1");
    for (const auto& [offset, size] : index) {
        putFourCC(out, "00dc");
        putLe32(out, 0x10); // key frame
        putLe32(out, offset);
        putLe32(out, size);
    }
    riff.close();
    riff.close(); // RIFF
    return out;
}

} // namespace mkbase
