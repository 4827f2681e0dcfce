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

namespace outside {
class Document;
class DocumentList;
class HiliteSet;
} // namespace outside

class MainWindowPort {
public:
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

    // Shows dl in the result list under strTitle; origin says who asked.
    virtual void SetDocList(const std::shared_ptr<outside::DocumentList>& dl,
                            const QString& strTitle, qint32 origin) = 0;

    // The hit set shown in the article.
    virtual std::shared_ptr<outside::HiliteSet> Hilites() const = 0;
    virtual void setHilites(const std::shared_ptr<outside::HiliteSet>& hil) = 0;

    // Link commands ("qz:" or "qz."): true when cmd was one; dl may be nullptr.
    virtual bool DoCommandHotspot(const QString& cmd,
                                  const std::shared_ptr<outside::DocumentList>& dl) = 0;

    // Opens or closes the navigator pane.
    virtual void setNavigator(bool show) = 0;
    // The shown document's type, -1 when none is shown.
    virtual qint32 DocumentType() const = 0;
    // The content base's document whose id is docId rounded; nullptr without a base.
    virtual std::shared_ptr<outside::Document> GetDoc(double docId) const = 0;
    // The current result list, nullptr when none.
    virtual std::shared_ptr<outside::DocumentList> DocList() const = 0;
    // The hit buttons: bOn comes back as the effective state.
    virtual void SetHilitesButtonState(bool& bOn) = 0;
    // The search bar's "chercher".
    virtual void cmdSearch_Click() = 0;
    // Goes to a context number (document id x 4096 + a 12-bit part).
    virtual void Doc_GoContext(qint32 context, bool noScroll) = 0;
    // The link assistant shows dl, the links of doc, row indexToSelect.
    virtual void ShowLinksInAssistant(const std::shared_ptr<outside::DocumentList>& dl,
                                      const std::shared_ptr<outside::Document>& doc,
                                      qint32 indexToSelect) = 0;

protected:
    MainWindowPort() = default;
    ~MainWindowPort() = default;
    MainWindowPort(const MainWindowPort&) = delete;
    MainWindowPort& operator=(const MainWindowPort&) = delete;
};
