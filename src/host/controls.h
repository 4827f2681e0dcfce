#pragma once
// A window's controls as the program's services see them, and their properties by name.
//
// The controls of a form are the widgets placed on it, at any depth of containers: a plain
// frame or panel, or a control that lets the window place controls inside it (a button
// holding an arrow marks itself with setControlContainer). The widgets a composite control
// builds for itself (a keyword box's text box and list, a thumbnail grid's scroll bar) are
// its own business and are not the form's. Every service that walks "each control of the
// window" (layout scaling, tool tips) walks formControls().
//
// Properties by name: the services that set a property they only know by its name (a
// control's "ShowTips") go through setNamedProperty, which writes
// declared properties (Q_PROPERTY) only. Writing a name the object does not declare raises
// error 438 instead of quietly creating a property that nothing reads.
#include <QList>
#include <QVariant>
#include <QWidget>

namespace host {

// Error numbers of writing or reading a property by name.
inline constexpr qint32 kErrNoSuchProperty = 438; // not declared (or not writable)
inline constexpr qint32 kErrTypeMismatch = 13;    // declared, but the value does not fit

// The class name without its namespace, as the layouts name control types ("Line").
QString controlTypeName(const QObject* o);
// True when the object's class, or one it derives from, has that type name.
bool isControlOfType(const QObject* o, QLatin1String name);

// Marks w as a control that holds controls the window places inside it.
void setControlContainer(QWidget* w, bool on);
// True for a plain frame or panel, and for a control marked as a container.
bool isControlContainer(const QWidget* w);

// The controls placed on form, at any depth of containers, in creation order; nested
// windows are not included.
QList<QWidget*> formControls(QWidget* form);

// True when o declares the property name.
bool hasNamedProperty(const QObject* o, const char* name);
// Writes the declared property name of o; raises kErrNoSuchProperty when o does not
// declare it writable, kErrTypeMismatch when the value cannot be given to it.
void setNamedProperty(QObject* o, const char* name, const QVariant& value);
// Reads the declared property name of o; raises kErrNoSuchProperty when o does not
// declare it.
QVariant namedProperty(const QObject* o, const char* name);

} // namespace host
