/*
 * Names controls by their class name without its namespace and walks a form's widget tree, going
 * down only into containers. A widget counts as a container by its class name or by a dynamic
 * property that setControlContainer sets. Properties are written and read by name through the
 * meta-object, and a host::Error is raised when the name is undeclared or the value does not fit.
 */
#include "host/controls.h"

#include "host/error.h"

#include <QMetaProperty>

namespace host {

namespace {

// A dynamic property: setControlContainer sets or clears it, and isControlContainer reads it.
const char* const kContainerProperty = "hostControlContainer";

QString withoutNamespace(const char* className) {
    const QString full = QString::fromLatin1(className);
    // The last separator is used, so "a::b::Line" gives "Line".
    const int sep = full.lastIndexOf(QLatin1String("::"));
    return sep < 0 ? full : full.mid(sep + 2);
}

void collect(QWidget* parent, QList<QWidget*>& out) {
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Non-widget children and nested windows are skipped, and so is everything below them.
        if (!w || w->isWindow())
            continue;
        out.append(w);
        // Each widget is listed before its children; a composite control is listed but its inner
        // widgets are not.
        if (isControlContainer(w))
            collect(w, out);
    }
}

QString describe(const QObject* o, const char* name) {
    return QStringLiteral("%1.%2").arg(controlTypeName(o), QString::fromLatin1(name));
}

} // namespace

QString controlTypeName(const QObject* o) {
    return o ? withoutNamespace(o->metaObject()->className()) : QString();
}

bool isControlOfType(const QObject* o, QLatin1String name) {
    // The superclass chain is walked, so a derived class matches its base's name; a null object
    // gives false.
    for (const QMetaObject* m = o ? o->metaObject() : nullptr; m; m = m->superClass())
        if (withoutNamespace(m->className()) == name)
            return true;
    return false;
}

void setControlContainer(QWidget* w, bool on) {
    if (w)
        w->setProperty(kContainerProperty, on ? QVariant(true) : QVariant());
}

bool isControlContainer(const QWidget* w) {
    if (!w)
        return false;
    const QString t = controlTypeName(w);
    // Only the most derived class name is compared, so a renamed subclass of QFrame needs the
    // mark.
    return t == QLatin1String("QWidget") || t == QLatin1String("QFrame") ||
           t == QLatin1String("QGroupBox") || t == QLatin1String("Frame") ||
           t == QLatin1String("PictureBox") || w->property(kContainerProperty).toBool();
}

QList<QWidget*> formControls(QWidget* form) {
    QList<QWidget*> out;
    if (form)
        collect(form, out);
    return out;
}

bool hasNamedProperty(const QObject* o, const char* name) {
    return o && o->metaObject()->indexOfProperty(name) >= 0;
}

void setNamedProperty(QObject* o, const char* name, const QVariant& value) {
    // A null object is ignored without an error.
    if (!o)
        return;
    const int index = o->metaObject()->indexOfProperty(name);
    // A declared but read-only property is refused as error 438, the same as an undeclared one.
    if (index < 0 || !o->metaObject()->property(index).isWritable())
        throw Error(kErrNoSuchProperty,
                    QStringLiteral("Propriété ou méthode non gérée par cet objet : ") +
                        describe(o, name));
    // setProperty returns false when the value cannot be converted to the property's type.
    if (!o->setProperty(name, value))
        throw Error(kErrTypeMismatch, QStringLiteral("Type incompatible : ") + describe(o, name));
}

QVariant namedProperty(const QObject* o, const char* name) {
    // A null object gives an invalid QVariant, whereas an undeclared name raises.
    if (!o)
        return QVariant();
    if (!hasNamedProperty(o, name))
        throw Error(kErrNoSuchProperty,
                    QStringLiteral("Propriété ou méthode non gérée par cet objet : ") +
                        describe(o, name));
    return o->property(name);
}

} // namespace host
