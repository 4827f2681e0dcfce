#include "core/dpiscale.h"

#include "host/controls.h"
#include "host/error.h"
#include "host/units.h"

#include <QVariant>

namespace {

int scaled(int v, double factor) {
    return host::roundHalfEven(v * factor);
}

} // namespace

void ScaleControlForDpi(QWidget* control, double factor) {
    if (!control || factor == 1.0)
        return;
    const QString t = host::controlTypeName(control);
    if (t == QLatin1String("Line")) {
        for (const char* name : {"X1", "X2", "Y1", "Y2"}) {
            host::ignoringErrors([&] {
                host::setNamedProperty(control, name,
                                       host::namedProperty(control, name).toDouble() * factor);
            });
        }
        return;
    }
    QRect g = control->geometry();
    if (t != QLatin1String("Image"))
        g.setSize(QSize(scaled(g.width(), factor), scaled(g.height(), factor)));
    g.moveTopLeft(QPoint(scaled(g.x(), factor), scaled(g.y(), factor)));
    control->setGeometry(g);
    // The button keeps its own font, which it draws with in every state: QWidget's font
    // would be replaced by it at the next hover.
    if (host::isControlOfType(control, QLatin1String("tlmSimpleButton"))) {
        host::ignoringErrors([&] {
            QFont f = host::namedProperty(control, "Font").value<QFont>();
            if (f.pointSizeF() > 0) {
                f.setPointSizeF(f.pointSizeF() * factor);
                host::setNamedProperty(control, "Font", f);
            }
        });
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
    for (QWidget* c : host::formControls(form))
        ScaleControlForDpi(c, factor);
}
