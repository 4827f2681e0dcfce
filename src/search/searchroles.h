#pragma once
// What the search windows ask of the main window, each window its own few calls; the main
// window plays these roles and hands each window its own when it makes it.
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <memory>

namespace outside {
class DocumentList;
class HiliteSet;
} // namespace outside

// The main window's search bar.
class SearchBarRole {
public:
    // The navigation mode; a search moves it to the search section.
    virtual qint32 NavMode() const = 0;
    virtual void setNavMode(qint32 mode) = 0;
    // Records a request (text as typed, navigation mode kind) as the newest recent request.
    virtual void AddHistReq(const QString& text, qint32 kind) = 0;

protected:
    ~SearchBarRole() = default;
};

// The keyword window "Préciser la recherche ".
class KeywordWindowRole {
public:
    // The hits and the result list of its choice, and the hit buttons' state (bOn comes back
    // as the effective one). The hits are shown at once and kept with the list: each row of
    // it opened shows them again.
    virtual void setResultHilites(const std::shared_ptr<outside::HiliteSet>& hil) = 0;
    virtual void SetHilitesButtonState(bool& bOn) = 0;
    virtual void SetDocList(const std::shared_ptr<outside::DocumentList>& dl,
                            const QString& strTitle, qint32 origin) = 0;
    // It takes the place of the scope prompt, the secondary window and the summary window:
    // each is hidden when shown, in this order.
    virtual void HideSideWindowsForKeywords() = 0;
    // Where the open navigator lies in the main window (its header, its lists, their drag
    // bars), in the window's coordinates; empty while it is closed. The keyword window keeps
    // clear of it.
    virtual QRect NavigatorArea() const = 0;
    // Brings the Internet search page for word before the reader.
    virtual void SearchWordOnInternet(const QString& word) = 0;
    // The section shown, and the section switched to.
    virtual qint32 NavMode() const = 0;
    virtual void setNavMode(qint32 mode) = 0;

protected:
    ~KeywordWindowRole() = default;
};

// The filter window: it narrows the result list shown.
class ResultFilterRole {
public:
    virtual std::shared_ptr<outside::DocumentList> DocList() const = 0;
    virtual void SetDocList(const std::shared_ptr<outside::DocumentList>& dl,
                            const QString& strTitle, qint32 origin) = 0;

protected:
    ~ResultFilterRole() = default;
};

// The scope prompt "Rechercher dans".
class ScopeSearchRole {
public:
    // Searches expr (trimmed in place) in the scope mode (110 the result list, 120 the
    // article, 130 the sources, 140 the personal archives).
    virtual void SearchIn(qint32& mode, QString& expr) = 0;

protected:
    ~ScopeSearchRole() = default;
};
