#pragma once
// The main window's commands that open the side windows around the shown document: the
// summary, the sources, the legend and the author in the secondary windows, the gallery
// of the article's media, the link assistant and the personal archives, to which the
// shown document can also be added; and the print dialog.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>

class MainWindowPort;
class PrintExportTarget;
class QObject;
class QWidget;
class frmSecond;
class tlmDynMenu;
class tlmPicList;
class tlmSimpleButton;
struct MainState;

namespace outside {
class Document;
class DocumentList;
} // namespace outside

class SideWindows {
public:
    // What it drives: the main window's side buttons and authors menu, and the secondary
    // windows the start routine hands the main window (null until then).
    struct Controls {
        QWidget& window;
        tlmSimpleButton* cmdSom;
        tlmSimpleButton* cmdSources;
        tlmSimpleButton* cmdLegende;
        tlmSimpleButton* cmdAuthor;
        tlmSimpleButton* cmdMedias;
        tlmSimpleButton* cmdPanier;
        tlmSimpleButton* cmdPrint;
        std::array<tlmSimpleButton*, 2> cmdDocLinks;
        std::array<tlmSimpleButton*, 2> cmdPanierAdd;
        tlmDynMenu* ppAuthor;
        tlmPicList* plMedia;
        QPointer<frmSecond>& m_secondWnd;
        QPointer<frmSecond>& m_mediaWnd;
        QPointer<frmSecond>& m_somWnd;
    };

    // Connects the side buttons, the print button and the authors menu.
    SideWindows(const Controls& controls, MainState& state, MainWindowPort& window);
    ~SideWindows();
    // The print dialog's target, made after these commands: handed over by attach() before
    // any event (until then the dialog offers nothing).
    void attach(PrintExportTarget& printing) { m_printing = &printing; }

    void cmdSom_Click();
    void cmdSources_Click();
    void cmdLegende_Click();
    void cmdAuthor_Click();
    void ppAuthor_ItemSelect(qint32 index, const QString& caption, qint32 value);
    qint32 ShowContextMedia(qint32& index, qint32 docId);
    void cmdMedias_Click();
    void cmdDocLinks_Click(int index);
    void ShowLinks(const std::shared_ptr<outside::Document>& doc,
                   const std::shared_ptr<outside::DocumentList>& dl);
    void cmdPanier_Click();
    void cmdPanierAdd_Click(int index);

    // The media gallery's own state: the article whose media it lists, and whether the
    // document being shown was chosen in it (or in the media strip of an article with more
    // than one media), which the document display reads to offer the gallery's button
    // again and to keep the gallery open.
    qint32 mediasDocId() const { return m_MediasDocId; }
    void setMediasDocId(qint32 docId) { m_MediasDocId = docId; }
    bool mediaSelected() const { return m_MediaSelected; }
    void setMediaSelected(bool selected) { m_MediaSelected = selected; }
    // A media chosen in the gallery, one of article's media (nullptr: the gallery's
    // article stays), is shown with the flag up while it is written.
    void showChosenMedia(const std::shared_ptr<outside::Document>& media,
                         const std::shared_ptr<outside::Document>& article);
    // The gallery's button, off while the gallery is open, is usable again.
    void enableMediasButton();

    // The summary window's rectangle in twips: the main window's left column from 95
    // pixels below the top of its client area down to its bottom edge, as wide as the
    // media strip. left, top and height are the main window's, in twips; captionFrame is
    // the height in pixels of its caption and frame above the client area.
    struct Rect {
        qint32 x = 0, y = 0, w = 0, h = 0;
    };
    static Rect SommaireRect(qint32 left, qint32 top, qint32 height, qint32 stripWidthPixels,
                             qint32 twipsPerPixelX, qint32 twipsPerPixelY,
                             qint32 captionFramePixels);
    // The same for the main window as it stands.
    Rect GetSommaireRect() const;

private:
    Controls c;
    MainState& st;
    MainWindowPort& win;
    PrintExportTarget* m_printing = nullptr;
    qint32 m_MediasDocId = 0;
    bool m_MediaSelected = false;
    // The connections' receiver, last so that it goes first and takes them with it.
    QObject m_receiver;
};
