#include "host/form.h"
#include "host/modalreturn.h"

#include "host/error.h"
#include "host/services.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTextDocument>
#include <QVariant>
#include <algorithm>

namespace host {

namespace {

const char* const kTagProperty = "hostTag";
const char* const kToolTipProperty = "hostToolTipText";
const char* const kIndexProperty = "hostControlIndex";

QList<Form*>& registry() {
    static QList<Form*> forms;
    return forms;
}

bool g_quitting = false;

} // namespace

void bringToFront(QWidget* w) {
    // The headless platform of the tests has no stacking order and warns on raise().
    if (w && QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->raise();
}

// One application-wide filter serves every form.
//
// Quitting: the application's quit closes its windows before aboutToQuit; the filter
// marks the program as quitting first, so close-means-hide forms unload then.
//
// Key preview: Qt hands an unhandled key event to each parent in turn, and application
// filters see every one of those steps; the form must see the key once, at its first
// receiver. A step of that walk is recognised as the same event object arriving at the
// parent of the previous receiver.
class KeyPreviewFilter : public QObject {
public:
    explicit KeyPreviewFilter(QObject* parent) : QObject(parent) {}

    static void ensureInstalled() {
        static QPointer<KeyPreviewFilter> filter;
        if (!filter && qApp) {
            filter = new KeyPreviewFilter(qApp);
            qApp->installEventFilter(filter);
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, filter,
                             [] { g_quitting = true; });
        }
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t == QEvent::Quit && watched == qApp) {
            g_quitting = true;
            return false;
        }
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease) {
            m_handled = {};
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        auto* k = static_cast<QKeyEvent*>(e);

        // A handler that watches the whole application for a while (a search waiting for
        // its ranking) puts its watcher before this filter in Qt's list, and Qt's walk of
        // that list then comes to this filter a second time with the same delivery. A
        // keyboard cannot release or press one key twice with nothing in between, so the
        // same event at the same control, with no other event since, is that second call.
        const Delivery delivery{e, t, k->key(), k->timestamp(), w};
        if (m_handled.event && delivery == m_handled)
            return false;
        m_handled = {};

        const bool propagated = delivery == m_walk;
        m_walk = delivery;
        m_walk.receiver = w->isWindow() ? nullptr : w->parentWidget();
        if (propagated)
            return false;

        Form* form = owningForm(w);
        if (!form || !form->keyPreview() || !form->isLoaded() || form->isUnloading())
            return false;
        // A handler may run events (a search that waits for its ranking does): the keys met
        // there must not make this event's walk to the parents look like a new key.
        const Delivery walk = m_walk;
        const bool consumed = form->previewKey(k);
        m_walk = walk;
        if (!consumed) {
            m_handled = delivery;
            return false;
        }
        // Consumed: the control never sees it; the walk to the parents stops too.
        k->accept();
        m_walk = {};
        return true;
    }

private:
    // One key event at one control.
    struct Delivery {
        const QEvent* event = nullptr;
        QEvent::Type type = QEvent::None;
        int key = 0;
        quint64 timestamp = 0;
        QPointer<QWidget> receiver;
        bool operator==(const Delivery& o) const {
            return event == o.event && type == o.type && key == o.key && timestamp == o.timestamp &&
                   receiver == o.receiver;
        }
    };

    static Form* owningForm(QWidget* w) {
        for (QWidget* p = w; p; p = p->parentWidget()) {
            if (auto* f = qobject_cast<Form*>(p))
                return f;
            if (p->isWindow())
                break;
        }
        return nullptr;
    }

    // The step of Qt's walk to the parents expected next: this event at the last receiver's
    // parent.
    Delivery m_walk;
    Delivery m_handled;
};

// ---- Form ----

Form::Form(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    KeyPreviewFilter::ensureInstalled();
}

Form::~Form() {
    registry().removeAll(this);
}

void Form::load() {
    if (m_loaded || m_unloading)
        return;
    // Marked loaded first: code in the load handler that touches the form must not
    // load it again.
    m_loaded = true;
    registry().append(this);
    onLoad();
    emit loaded();
}

void Form::showForm() {
    if (m_unloading)
        return;
    load();
    show();
    bringToFront(this);
}

void Form::hideForm() {
    if (m_unloading)
        return;
    load();
    hide();
}

int Form::showModal() {
    if (m_unloading)
        return 0;
    load();
    return runModalGivingTheKeyboardBack(this);
}

bool Form::unload(UnloadMode mode) {
    if (!m_loaded || m_unloading)
        return true;
    if (m_inUnloadHandlers)
        return false; // asked again from its own unload handlers: the first request decides
    bool cancel = false;
    runUnloadHandler([&] { onQueryUnload(cancel, mode); }, ".QueryUnload");
    if (cancel && mode != UnloadMode::AppWindows)
        return false;
    return finishUnload();
}

void Form::runUnloadHandler(const std::function<void()>& handler, const char* what) {
    const bool outer = !m_inUnloadHandlers;
    m_inUnloadHandlers = true;
    guarded(handler, objectName() + QLatin1String(what));
    if (outer)
        m_inUnloadHandlers = false;
}

bool Form::finishUnload() {
    bool cancel = false;
    runUnloadHandler([&] { onUnload(cancel); }, ".Unload");
    if (cancel && !applicationQuitting())
        return false;
    m_unloading = true;
    m_loaded = false;
    registry().removeAll(this);
    hide();
    emit unloaded();
    deleteLater();
    return true;
}

void Form::setKeyPreview(bool on) {
    m_keyPreview = on;
}

bool Form::previewKey(QKeyEvent* e) {
    bool consumed = false;
    guarded([&] { consumed = e->type() == QEvent::KeyPress ? formKeyDown(e) : formKeyUp(e); },
            objectName() + QStringLiteral(".Key"));
    return consumed;
}

void Form::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        runActivate();
}

void Form::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    if (m_activateOnOwnFocus)
        runActivate();
}

void Form::runActivate() {
    guarded([this] { onActivate(); }, objectName() + QStringLiteral(".Activate"));
}

void Form::closeEvent(QCloseEvent* e) {
    if (m_unloading) {
        e->accept();
        return;
    }
    if (!m_loaded) {
        // Never loaded: nothing of it ran, nothing to unload; just let the window go.
        e->accept();
        return;
    }
    if (m_inUnloadHandlers) {
        e->ignore();
        return;
    }
    const bool quitting = applicationQuitting();
    const UnloadMode mode = quitting ? UnloadMode::AppWindows : UnloadMode::ControlMenu;
    bool cancel = false;
    runUnloadHandler([&] { onQueryUnload(cancel, mode); }, ".QueryUnload");
    if (quitting)
        cancel = false;
    if (!cancel && m_closeMeansHide && mode == UnloadMode::ControlMenu) {
        e->ignore();
        hide();
        return;
    }
    if (cancel) {
        e->ignore();
        return;
    }
    if (finishUnload())
        e->accept();
    else
        e->ignore();
}

void Form::keyPressEvent(QKeyEvent* e) {
    if (!m_keyPreview && m_loaded) {
        bool consumed = false;
        guarded([&] { consumed = formKeyDown(e); }, objectName() + QStringLiteral(".KeyDown"));
        if (consumed) {
            e->accept();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

void Form::keyReleaseEvent(QKeyEvent* e) {
    if (!m_keyPreview && m_loaded) {
        bool consumed = false;
        guarded([&] { consumed = formKeyUp(e); }, objectName() + QStringLiteral(".KeyUp"));
        if (consumed) {
            e->accept();
            return;
        }
    }
    QWidget::keyReleaseEvent(e);
}

// ---- registry ----

QList<Form*> loadedForms() {
    return registry();
}

bool isFormLoaded(const Form* form) {
    return form && registry().contains(const_cast<Form*>(form));
}

Form* findLoadedForm(const QString& name) {
    for (Form* f : registry())
        if (f->objectName() == name)
            return f;
    return nullptr;
}

bool isFormLoaded(const QString& name) {
    return findLoadedForm(name) != nullptr;
}

void setApplicationQuitting(bool quitting) {
    g_quitting = quitting;
}
bool applicationQuitting() {
    return g_quitting || QCoreApplication::closingDown();
}

// ---- host properties ----

void setTag(QWidget* w, const QString& tag) {
    if (w)
        w->setProperty(kTagProperty, tag);
}

QString tag(const QWidget* w) {
    return w ? w->property(kTagProperty).toString() : QString();
}

void setToolTipText(QWidget* w, const QString& text) {
    if (!w)
        return;
    w->setProperty(kToolTipProperty, text);
    // A tool tip that looks like markup is shown as rich text by Qt: escape it so a "<"
    // in a title stays a character.
    w->setToolTip(Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap)
                                            : text);
}

QString toolTipText(const QWidget* w) {
    return w ? w->property(kToolTipProperty).toString() : QString();
}

void setControlIndex(QWidget* w, int index) {
    if (w)
        w->setProperty(kIndexProperty, index < 0 ? QVariant() : QVariant(index));
}

int controlIndex(const QWidget* w) {
    if (!w)
        return -1;
    const QVariant v = w->property(kIndexProperty);
    return v.isValid() ? v.toInt() : -1;
}

QList<QWidget*> controlArray(const QWidget* container, const QString& name) {
    QList<QWidget*> out;
    if (!container)
        return out;
    const QList<QWidget*> found = container->findChildren<QWidget*>(name);
    for (QWidget* w : found)
        if (controlIndex(w) >= 0)
            out << w;
    std::stable_sort(out.begin(), out.end(), [](const QWidget* a, const QWidget* b) {
        return controlIndex(a) < controlIndex(b);
    });
    return out;
}

QWidget* controlAt(const QWidget* container, const QString& name, int index) {
    if (!container || index < 0)
        return nullptr;
    const QList<QWidget*> found = container->findChildren<QWidget*>(name);
    for (QWidget* w : found)
        if (controlIndex(w) == index)
            return w;
    return nullptr;
}

// ---- wait cursor ----

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace host
