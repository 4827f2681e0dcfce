#pragma once
// The main window: the program's one top-level window. One object, one set of
// fields; its members are defined in the folder that owns each piece of work
// (frame and navigation here, the document view in docview/, the search in
// search/, panels and archives in panels/).
#include "core/mainmodule.h"
#include "host/form.h"

#include <QPointer>
#include <memory>
#include <vector>

class CTimer;
class QLabel;
class QLineEdit;
class frmOnglet;
class frmSearchIn;
class frmSecond;

namespace outside {
class ChronoView;
class ContentBase;
class Document;
class MediaPlayer;
class DocumentList;
class HiliteSet;
} // namespace outside

class frmMain : public host::Form {
    Q_OBJECT
    // Read by name by the core's services, which do not know this window.
    Q_PROPERTY(qint32 NavMode READ NavMode WRITE setNavMode)
    Q_PROPERTY(bool FontLarge READ FontLarge WRITE setFontLarge)
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The main window of the run, nullptr before it is created and once it is gone.
    static frmMain* instance();

    // Second-stage start-up, called once by the start routine after the content base
    // and the history exist. Touching the window loads it first.
    void DoInitialize();

    // Current navigation mode (0, 10, 20, ..., 110).
    qint32 NavMode() const { return m_NavMode; }
    void setNavMode(qint32 mode);

    // The article font: large chooses the zoom bases 110 and 130 %, small 95 and 110 %;
    // large exactly when the normal base is 110. Each run starts small.
    bool FontLarge() const { return m_ZoomBase[0] == 110; }
    void setFontLarge(bool large);

    // The document shown in the article view; nullptr when none.
    std::shared_ptr<outside::Document> Document() const { return m_Document; }
    void setDocument(const std::shared_ptr<outside::Document>& doc);
    // The shown document's id and type, -1 when no document is shown.
    qint32 DocumentID() const;
    qint32 DocumentType() const;

    // The current result list, nullptr when none.
    std::shared_ptr<outside::DocumentList> DocList() const { return m_DocList; }

    qint32 SearchOrigin() const { return m_SearchOrigin; }
    void setSearchOrigin(qint32 origin) { m_SearchOrigin = origin; }

    // Window variables handed over by the start routine; nullptr until then.
    QPointer<frmSearchIn> m_searchWnd;
    QPointer<frmSecond> m_secondWnd;
    QPointer<frmSecond> m_mediaWnd;
    QPointer<frmSecond> m_somWnd;
    QPointer<frmOnglet> m_OngletWnd;

    bool bMediaSelected = false;
    bool bUserForceNoHilite = false;
    qint32 m_MediasDocId = 0;

    // The hit set shown in the article, as the disc-change handler drops it directly.
    std::shared_ptr<outside::HiliteSet> m_Hilites;

    // The content base's disc request: the players stop, the disc dialog answers, and
    // unless the reader cancelled the hit sets of the old data are dropped.
    void m_Tlm_AskForCD(qint16 numCD, QString& bStrPath, bool& Cancel);

    // Controls.
    QLineEdit* txtSearch = nullptr;
    QLabel* lblTitle = nullptr;
    outside::ChronoView* qzChrono = nullptr;
    // The video and sound player; the options dialog sets its volume.
    outside::MediaPlayer* wmpAMP = nullptr;

signals:
    // A disc change went through and the main window dropped its hit sets: a window
    // that keeps hit sets of its own (the keyword window) drops them too.
    void DiscChanged();

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel, host::UnloadMode mode) override;
    void onUnload(bool& cancel) override;

private:
    void createControls();
    void runShutdown();

    qint32 m_NavMode = 0;
    std::shared_ptr<outside::DocumentList> m_DocList;
    std::shared_ptr<outside::Document> m_Document;
    qint32 m_SearchOrigin = 0;
    qint32 m_LayoutType = -1;
    qint32 m_DocAnchor = 0;
    std::vector<AnchorEntry> m_MediaAnchors;
    int m_MediaIndex = 0;
    std::vector<AnchorEntry> m_SomAnchors;
    int m_SomIndex = 0;
    bool bThematic = false;
    int m_NavigWidth[2] = {0, 0};
    int m_ZoomBase[2] = {95, 110};
    bool bFontZoom = false;
    QString m_EmptyMediaFile;
    int m_NavigTop = 0;
    int m_NavigSplitOffset = 0;
    bool bZoomKeyDown = false;
    bool bZoomKeyUp = false;
    // The watch timer of a playing Flash movie, nullptr while none plays.
    std::unique_ptr<CTimer> tmrSWF;
    std::shared_ptr<outside::ContentBase> m_Tlm;
    bool m_shutDown = false;
};
