#pragma once
// What the main window's own parts may ask of the main window, without knowing its class:
// the few calls that belong to the window as a whole. The other windows get only their role
// of it (search/searchroles.h, panels/panelroles.h) when they are made.
//
// Keep it narrow: a part that drives a control gets a reference to that control; a part
// that calls a sibling part gets a reference to that part; only what changes the window's
// state as a whole (the document, the list, the mode, the hits) comes through here.
#include "core/domain.h"

#include <QString>
#include <QtGlobal>
#include <memory>

class QPoint;
class QWidget;

namespace outside {
class Document;
class DocumentList;
class HiliteSet;
} // namespace outside

class MainWindowPort {
public:
    // The registered main window (globals.h) as a port, nullptr without one: only for the
    // secondary window's calls, which go up as signals instead; then it goes.
    static MainWindowPort* current();

    // 17, 18 and 20: the article proper.
    static bool IsArticleType(qint32 t) { return domain::doctype::isArticle(t); }
    // The media types 3 to 16: what the picture view, the media strip and the gallery show.
    static constexpr qint64 kMediaTypes = domain::doctype::kMediaMask;

    // Current navigation mode (0, 10, 20, ..., 110); setting it changes the section.
    virtual qint32 NavMode() const = 0;
    virtual void setNavMode(qint32 mode) = 0;

    // The document shown in the article view, nullptr when none. Setting it shows it
    // (nullptr does nothing); no error ever leaves the display.
    virtual std::shared_ptr<outside::Document> Document() const = 0;
    virtual void showDocument(const std::shared_ptr<outside::Document>& doc) = 0;
    // Shows a document the history arrows brought back: an article whose entry recorded a
    // place opens there, a search's hits notwithstanding.
    virtual void showHistoryDocument(const std::shared_ptr<outside::Document>& doc) = 0;
    // Applies the layout and colours of document type t.
    virtual void setDocumentType(qint32 t) = 0;

    // Shows dl in the result list under strTitle; origin says who asked.
    virtual void SetDocList(const std::shared_ptr<outside::DocumentList>& dl,
                            const QString& strTitle, qint32 origin) = 0;

    // The hit set shown in the article.
    virtual std::shared_ptr<outside::HiliteSet> Hilites() const = 0;
    virtual void setHilites(const std::shared_ptr<outside::HiliteSet>& hil) = 0;

    // Link commands ("qz:" or "qz."): true when cmd was one; dl may be nullptr.
    virtual bool DoCommandHotspot(const QString& cmd,
                                  const std::shared_ptr<outside::DocumentList>& dl) = 0;

    // ---- calls the document view's parts need (added by their owners) ----

    // The navigator pane is open; setting it opens or closes it.
    virtual bool Navigator() const = 0;
    virtual void setNavigator(bool show) = 0;
    // The article font is the large one.
    virtual bool FontLarge() const = 0;
    // The shown document's type, -1 when none is shown.
    virtual qint32 DocumentType() const = 0;
    // The content base's document whose id is docId rounded; nullptr without a base.
    virtual std::shared_ptr<outside::Document> GetDoc(double docId) const = 0;
    // The current result list, nullptr when none.
    virtual std::shared_ptr<outside::DocumentList> DocList() const = 0;
    virtual void UpdateResultCount() = 0;
    // A section chosen in the sections menu (its mode as value).
    virtual void ppNav_ItemSelect(qint32 value) = 0;
    // The media buttons of document type t.
    virtual void ResetMediaButtons(qint32 t) = 0;
    // The players placed in the client area (see frmMain).
    virtual void PlaceFlash() = 0;
    virtual void PlaceShockwave() = 0;
    virtual void PlaceMediaControl(QWidget* control, bool show, qint32 left, qint32 top,
                                   qint32 right, qint32 bottom) = 0;
    virtual void UpdateHistoryButtons() = 0;
    // The article paints now, not at the next turn of the event loop.
    virtual void RepaintArticle() = 0;
    // The hit buttons: bOn comes back as the effective state.
    virtual void SetHilitesButtonState(bool& bOn) = 0;
    // The search bar's "chercher".
    virtual void cmdSearch_Click() = 0;
    // Goes to a context number (document id x 4096 + a 12-bit part).
    virtual void Doc_GoContext(qint32 context, bool noScroll) = 0;
    // The summary window's rectangle, twips.
    virtual void GetSommaireRect(qint32& x, qint32& y, qint32& w, qint32& h) const = 0;
    // The media gallery: a document chosen in it is being shown (the display offers the
    // gallery's button again), the article whose media it lists, its button usable again.
    virtual void setMediaSelected(bool selected) = 0;
    virtual void setMediasDocId(qint32 docId) = 0;
    virtual void enableMediasButton() = 0;
    // The article's menu over a secondary window's selection, at the global position at.
    virtual void showSecondaryViewerMenu(const QString& selected, const QPoint& at) = 0;

protected:
    MainWindowPort() = default;
    ~MainWindowPort() = default;
    MainWindowPort(const MainWindowPort&) = delete;
    MainWindowPort& operator=(const MainWindowPort&) = delete;
};
