#pragma once
// What the other windows and the main window's own parts may ask of the main window,
// without knowing its class: the few calls that belong to the window as a whole. The
// main window registers itself when it is created; current() is nullptr before that and
// after it is gone.
//
// Keep it narrow: a part that drives a control gets a reference to that control; a part
// that calls a sibling part gets a reference to that part; only what changes the window's
// state as a whole (the document, the list, the mode, the hits) comes through here.
#include <QString>
#include <QtGlobal>
#include <memory>

namespace outside {
class Document;
class DocumentList;
class HiliteSet;
class Medview;
} // namespace outside

class MainWindowPort {
public:
    static MainWindowPort* current();
    static void setCurrent(MainWindowPort* port);

    // Current navigation mode (0, 10, 20, ..., 110); setting it changes the section.
    virtual qint32 NavMode() const = 0;
    virtual void setNavMode(qint32 mode) = 0;

    // The document shown in the article view, nullptr when none. Setting it shows it
    // (nullptr does nothing); no error ever leaves the display.
    virtual std::shared_ptr<outside::Document> Document() const = 0;
    virtual void setDocument(const std::shared_ptr<outside::Document>& doc) = 0;
    // Applies the layout and colours of document type t.
    virtual void setDocumentType(qint32 t) = 0;

    // Shows dl in the result list under strTitle; origin says who asked.
    virtual void SetDoclist(const std::shared_ptr<outside::DocumentList>& dl,
                            const QString& strTitle, qint32 origin) = 0;

    // The hit set shown in the article.
    virtual std::shared_ptr<outside::HiliteSet> Hilites() const = 0;
    virtual void setHilites(const std::shared_ptr<outside::HiliteSet>& hil) = 0;

    // Link commands ("qz:" or "qz."): true when cmd was one; dl may be nullptr.
    virtual bool DoCommandHotspot(const QString& cmd,
                                  const std::shared_ptr<outside::DocumentList>& dl) = 0;

    // ---- calls the document view's parts need (added by their owners) ----

    // ---- calls the search windows need ----

    // ---- calls the panels need ----

    // The article's viewer, nullptr before the window made it: a panel hands it to the
    // central error handler (which relocates the data the viewer reads) and to the searches
    // whose hits the viewer marks; it never drives it.
    virtual outside::Medview* ArticleViewer() const = 0;

protected:
    MainWindowPort() = default;
    ~MainWindowPort() = default;
    MainWindowPort(const MainWindowPort&) = delete;
    MainWindowPort& operator=(const MainWindowPort&) = delete;
};
