#include "core/dpiscale.h"

#include "host/units.h"

#include <QVariant>

namespace {

// The class name without its namespace, as the layouts name control types.
QString typeName(const QObject* o) {
    const QString full = QString::fromLatin1(o->metaObject()->className());
    const int sep = full.lastIndexOf(QLatin1String("::"));
    return sep < 0 ? full : full.mid(sep + 2);
}

// True when the object's class, or one it derives from, has that name.
bool isOfType(const QObject* o, QLatin1String name) {
    for (const QMetaObject* m = o->metaObject(); m; m = m->superClass()) {
        const QString full = QString::fromLatin1(m->className());
        const int sep = full.lastIndexOf(QLatin1String("::"));
        if ((sep < 0 ? full : full.mid(sep + 2)) == name)
            return true;
    }
    return false;
}

int scaled(int v, double factor) {
    return host::roundHalfEven(v * factor);
}

// A widget that only holds other controls (a frame, a picture box, a bare panel):
// the controls inside it belong to the form. Anything else is a control of its own.
bool isPlainContainer(const QWidget* w) {
    const QString t = typeName(w);
    return t == QLatin1String("QWidget") || t == QLatin1String("QFrame") ||
           t == QLatin1String("QGroupBox") || t == QLatin1String("Frame") ||
           t == QLatin1String("PictureBox") || w->property("isContainer").toBool();
}

void collect(QWidget* parent, QList<QWidget*>& out) {
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        out.append(w);
        if (isPlainContainer(w))
            collect(w, out);
    }
}

} // namespace

QList<QWidget*> FormControls(QWidget* form) {
    QList<QWidget*> out;
    if (form)
        collect(form, out);
    return out;
}

void ScaleControlForDpi(QWidget* control, double factor) {
    if (!control || factor == 1.0)
        return;
    const QString t = typeName(control);
    if (t == QLatin1String("Line")) {
        for (const char* name : {"X1", "X2", "Y1", "Y2"}) {
            const QVariant v = control->property(name);
            if (v.isValid())
                control->setProperty(name, v.toDouble() * factor);
        }
        return;
    }
    QRect g = control->geometry();
    if (t != QLatin1String("Image"))
        g.setSize(QSize(scaled(g.width(), factor), scaled(g.height(), factor)));
    g.moveTopLeft(QPoint(scaled(g.x(), factor), scaled(g.y(), factor)));
    control->setGeometry(g);
    if (isOfType(control, QLatin1String("tlmSimpleButton"))) {
        QFont f = control->font();
        if (f.pointSizeF() > 0) {
            f.setPointSizeF(f.pointSizeF() * factor);
            control->setFont(f);
        }
    }
}

void ScaleControlsForDpi(const QList<QWidget*>& controls) {
    const int tppx = host::twipsPerPixelX();
    if (tppx == 15)
        return;
    const double factor = tppx / 15.0;
    for (QWidget* c : controls)
        ScaleControlForDpi(c, factor);
}

void ScaleFormForDpi(QWidget* form, bool resizeForm) {
    const int tppx = host::twipsPerPixelX();
    if (tppx == 15 || !form)
        return;
    const double factor = tppx / 15.0;
    if (resizeForm) {
        // Qt sizes a window by its inner area; the frame keeps its size by itself.
        const QSize inner = form->size();
        form->resize(scaled(inner.width(), factor), scaled(inner.height(), factor));
    }
    for (QWidget* c : FormControls(form))
        ScaleControlForDpi(c, factor);
}
