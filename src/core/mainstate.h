#pragma once
// The main window's shared state: what the window's pieces of work (navigator, layout,
// document display, article view, media, search) read and write between them. One plain
// record owned by frmMain and handed to its components; the values are those the window
// has once its load handler ran.
#include "core/mainmodule.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>
#include <vector>

class CTimer;

namespace outside {
class ContentBase;
class Document;
class DocumentList;
class HiliteSet;
} // namespace outside

// State of the article view kept between viewer events.
struct ArticleViewState {
    qint16 mouseState = 0;   // buttons held over the article
    qint64 lastEdgeMove = 0; // tick of the last mouse move near an edge
    qint16 MapRegion = 0;    // map region highlighted last, cleared before the next
};

struct MainState {
    // Current navigation mode (0 home, 10 encyclopedia ... 110 chronology); 10 once
    // the window is initialised.
    qint32 m_NavMode = 0;
    // The result list shown in the navigator; written only by ApplyDocList.
    std::shared_ptr<outside::DocumentList> m_DocList;
    // The document shown in the article view; written by the display at its commit.
    std::shared_ptr<outside::Document> m_Document;
    // Search hits shown in the article.
    std::shared_ptr<outside::HiliteSet> m_Hilites;
    // The hits of the search that gave the result list: each row opened shows them again,
    // whatever hits the article showed meanwhile. Handed with its list by the keyword window
    // and by the search in the results; a list from elsewhere (but the search in the
    // sources) or another disc drops them.
    std::shared_ptr<outside::HiliteSet> m_ResultHilites;
    // Origin code of the result list being applied; not 0 only inside SetDocList.
    qint32 m_SearchOrigin = 0;
    // Document type whose layout was applied last, -1 before the first.
    qint32 m_LayoutType = -1;
    // The shown document's Context when it was shown: with its id, the "already shown"
    // test of the display. Scrolling does not change it.
    qint32 m_DocAnchor = 0;
    // m_Document was made current by the graph without being displayed: the "already
    // shown" test must not hold for it. Cleared at the next commit of the display.
    bool m_DocNotDisplayed = false;
    // Where the reader is in the shown document, as the history and the archives keep it: the
    // part its display went to; -1 when the display took the text to a search's first hit or
    // to no part at all (the reader is at no place a part names); a medium's part once the
    // media strip took the text there.
    qint32 m_DocPlace = -1;
    // Media anchors of the shown article and the one the article is at (-1 none).
    std::vector<AnchorEntry> m_MediaAnchors;
    qint16 m_MediaIndex = 0;
    // Summary sections of the shown article and the one the article is at (-1 none).
    std::vector<AnchorEntry> m_SomAnchors;
    qint16 m_SomIndex = 0;
    // The mode is a thematic section (any mode but 0, 10, 80, 90 and 110).
    bool bThematic = false;
    // Extra width of the navigator in pixels, per list kind (0 text, 1 pictures); both
    // always hold the same value.
    std::array<qint32, 2> m_NavigWidth{0, 0};
    // Article zoom percentages, normal and zoomed (95/110, or 110/130 in large fonts).
    std::array<qint16, 2> m_ZoomBase{95, 110};
    // Zoomed article text is on.
    bool bFontZoom = false;
    // The video player's placeholder: the template folder followed by "black.avi".
    QString m_EmptyMediaFile;
    // Top of the navigator's lists (pixels): the highest place of the splitter.
    qint32 m_NavigTop = 0;
    // Remembered splitter place below m_NavigTop.
    qint32 m_NavigSplitOffset = 0;
    // Direction of the Ctrl+L zoom steps.
    bool bZoomKeyDown = false;
    bool bZoomKeyUp = false;
    ArticleViewState m_ViewState;
    // The content base of the run; released last at shutdown.
    std::shared_ptr<outside::ContentBase> m_Tlm;

    // The content base of the run; a window without one cannot show content, and asking
    // raises the library's "base unusable" error.
    outside::ContentBase& contentBase() const;
};
