#pragma once
// Windows with the life cycle the program's windows are written for:
//
//   created    the object exists, nothing of it has run yet (not loaded);
//   loaded     load() (or the first showForm()/hideForm()) ran onLoad() once and put
//              the form in the registry of loaded forms;
//   shown / hidden   showForm() / hideForm(); a hidden form stays loaded;
//   unloaded   unload() ran onQueryUnload() and onUnload(), took the form out of the
//              registry, hid it and scheduled its deletion (deleteLater, so that a form
//              may unload itself from inside one of its own handlers). Hold forms in
//              QPointer when they may be unloaded under you.
//
// Closing a window (the window system's close, or QWidget::close()) is the user's
// unload request (UnloadMode::ControlMenu). A "close means hide" form hides instead
// and stays loaded, unless the program is quitting or unload() asked for it. While the
// program quits (UnloadMode::AppWindows) the handlers run but cannot cancel: nothing may
// keep the program from ending.
//
// Key preview: with keyPreview() on, formKeyDown()/formKeyUp() see every key press and
// release that goes to the form or to any control in it, once, before the control
// does; returning true consumes the key (the control never sees it). With key preview
// off they see the keys that reach the form itself (its own focus, or a key its
// focused control left unhandled).
//
// Every control (any QWidget) carries host properties: its tag text, its tool-tip
// text (always plain text) and its index within a control array.
#include <QCursor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace host {

// Why a form is being unloaded (the QueryUnload mode numbers).
enum class UnloadMode {
    ControlMenu = 0, // the user closed the window
    Code = 1,        // the program called unload()
    AppWindows = 2,  // the session or the application is ending
};

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~Form() override;

    bool isLoaded() const { return m_loaded; }
    // True from the moment unload() decided to go on until the object is deleted.
    bool isUnloading() const { return m_unloading; }

    // Loads the form when it is not loaded yet: puts it in the registry, then runs
    // onLoad() once. An error raised by onLoad() reaches the caller; the form stays
    // loaded (as far as its handler went). Does nothing on a loaded form.
    void load();

    // Loads the form if needed, then shows it (and raises it) / hides it.
    void showForm();
    void hideForm();

    // Loads the form if needed, then shows it modally through the modal dialog
    // runner (host/services.h), so that tests answer without a nested loop.
    // Returns the runner's answer: by default modalResult() once the form is hidden.
    // The window that had the keyboard when it was shown gets it back, on the control that
    // had it, when it is still on screen: a window system hands it to whichever window it
    // likes once the modal form goes, often the program's main window.
    int showModal();
    int modalResult() const { return m_modalResult; }
    void setModalResult(int r) { m_modalResult = r; }

    // Runs onQueryUnload(mode) then onUnload(); either may cancel (returns false, the
    // form stays loaded). An error raised by a handler is reported to the error sink
    // and the unload goes on. On success the form leaves the registry, is hidden and
    // deleted later. Unloading a form that is not loaded does nothing (returns true).
    bool unload(UnloadMode mode = UnloadMode::Code);

    void setCloseMeansHide(bool on) { m_closeMeansHide = on; }
    bool closeMeansHide() const { return m_closeMeansHide; }

    void setKeyPreview(bool on);
    bool keyPreview() const { return m_keyPreview; }

    // With it on, the form taking the focus itself (the window given the focus rather than
    // one of its controls) runs onActivate() too, so the keyboard never rests on the bare
    // window.
    void setActivateOnOwnFocus(bool on) { m_activateOnOwnFocus = on; }

signals:
    void loaded();
    void unloaded();

protected:
    // The load handler: runs once, on first use.
    virtual void onLoad() {}
    // The query-unload handler: set cancel to keep the form loaded.
    virtual void onQueryUnload(bool& cancel, UnloadMode mode) {
        Q_UNUSED(cancel);
        Q_UNUSED(mode);
    }
    // The unload handler: release what the form holds; set cancel to keep it loaded.
    virtual void onUnload(bool& cancel) { Q_UNUSED(cancel); }

    // Key handlers of the form (see key preview above). Return true to consume the key.
    // They run inside host::guarded: an error never leaves them.
    virtual bool formKeyDown(QKeyEvent* e) {
        Q_UNUSED(e);
        return false;
    }
    virtual bool formKeyUp(QKeyEvent* e) {
        Q_UNUSED(e);
        return false;
    }
    // The activate handler: the window became the active window. A window that hands the
    // keyboard to one of its controls whenever the reader comes to it does so here. It runs
    // inside host::guarded.
    virtual void onActivate() {}

    void changeEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    friend class KeyPreviewFilter;
    bool previewKey(QKeyEvent* e);
    void runActivate();
    bool finishUnload();
    void runUnloadHandler(const std::function<void()>& handler, const char* what);

    bool m_loaded = false;
    bool m_unloading = false;
    bool m_inUnloadHandlers = false;
    bool m_closeMeansHide = false;
    bool m_keyPreview = false;
    bool m_activateOnOwnFocus = false;
    int m_modalResult = 0;
};

// ---- registry of loaded forms ----

// Loaded forms in the order they were loaded.
QList<Form*> loadedForms();
bool isFormLoaded(const Form* form);
// By object name (the form's name, e.g. "frmMain"); asking never loads a form.
bool isFormLoaded(const QString& name);
Form* findLoadedForm(const QString& name);

// The one window of class F that the program keeps and makes again once it has unloaded
// (the message box, the disc dialog, the options dialog).
template <class F> class SingleForm {
public:
    // The window while it exists and is not unloading, else nullptr.
    static F* existing() {
        F* f = slot();
        return f && !f->isUnloading() ? f : nullptr;
    }
    // The window, or a new one (created, not loaded) when there is none.
    static F* instance() {
        if (!existing())
            slot() = maker() ? maker()() : new F;
        return slot();
    }
    // How a new window is made from now on: the main window, while it lives, makes it with
    // its part of the main window in hand; an empty maker makes it bare again.
    static void makeWith(std::function<F*()> make) { maker() = std::move(make); }

private:
    static QPointer<F>& slot() {
        static QPointer<F> p;
        return p;
    }
    static std::function<F*()>& maker() {
        static std::function<F*()> m;
        return m;
    }
};

// The program is quitting: close-means-hide forms accept their close from now on.
// QCoreApplication::aboutToQuit sets it too.
void setApplicationQuitting(bool quitting);
bool applicationQuitting();

// ---- host properties of every control ----

// Tag text: free text kept by the hosting window for the control.
void setTag(QWidget* w, const QString& tag);
QString tag(const QWidget* w);

// Tool-tip text, shown as plain text ("<b>" stays "<b>"); "" removes the tool tip.
void setToolTipText(QWidget* w, const QString& text);
QString toolTipText(const QWidget* w);

// Control arrays: members share their object name and carry an index (-1: not in an array).
void setControlIndex(QWidget* w, int index);
int controlIndex(const QWidget* w);
// The members of the array `name` inside container (searched recursively), by index.
QList<QWidget*> controlArray(const QWidget* container, const QString& name);
// The member of the array with that index, or nullptr.
QWidget* controlAt(const QWidget* container, const QString& name, int index);
template <class T> T* controlAt(const QWidget* container, const QString& name, int index) {
    return qobject_cast<T*>(controlAt(container, name, index));
}

// Raises a window above its siblings (a no-op on the headless test platform).
void bringToFront(QWidget* w);

// ---- wait cursor ----

// Shows the wait cursor for its lifetime, so every exit path restores the previous one.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace host
