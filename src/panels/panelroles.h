#pragma once
// What the panels (the archives, the library, the link assistant) and the neighbours' routes
// ask of the main window; the main window plays these roles and hands each its own.
#include <QString>
#include <QtGlobal>
#include <memory>

namespace outside {
class Document;
class DocumentList;
class Medview;
} // namespace outside

// The archives, the library and the link assistant.
class PanelRole {
public:
    // The document shown in the article view, nullptr when none; showing one.
    virtual std::shared_ptr<outside::Document> Document() const = 0;
    virtual void showDocument(const std::shared_ptr<outside::Document>& doc) = 0;
    // Shows doc as the roads back do: at the place its Context names, or at its text's top
    // when it names none; a search's hits left from another document do not move it.
    virtual void returnToDocument(const std::shared_ptr<outside::Document>& doc) = 0;
    // Shows dl in the result list under strTitle; origin says who asked.
    virtual void SetDocList(const std::shared_ptr<outside::DocumentList>& dl,
                            const QString& strTitle, qint32 origin) = 0;
    // The article's viewer, nullptr before the window made it: a panel hands it to the
    // central error handler (which relocates the data the viewer reads) and to the searches
    // whose hits the viewer marks; it never drives it.
    virtual outside::Medview* ArticleViewer() const = 0;

protected:
    ~PanelRole() = default;
};

// What the secondary windows' links ask of the main window, through the neighbours' routes
// (neighbours.h); the main window hands it to each secondary window it takes.
class NeighbourRole {
public:
    // Link commands ("qz:" or "qz."): true when cmd was one; dl may be nullptr.
    virtual bool DoCommandHotspot(const QString& cmd,
                                  const std::shared_ptr<outside::DocumentList>& dl) = 0;
    // Goes to a context number (document id x 4096 + a 12-bit part).
    virtual void Doc_GoContext(qint32 context, bool noScroll) = 0;

protected:
    ~NeighbourRole() = default;
};
