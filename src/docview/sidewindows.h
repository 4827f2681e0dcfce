#pragma once
// The main window's commands that open the side windows around the shown document: the
// summary, the sources, the legend and the author in the secondary windows, the gallery
// of the article's media, the link assistant and the personal archives, to which the
// shown document can also be added; and the print dialog.
#include <QString>
#include <QtGlobal>
#include <memory>

class QObject;
class frmMain;
struct MainState;

namespace outside {
class Document;
class DocumentList;
} // namespace outside

class SideWindows {
public:
    // Connects the side buttons, the print button and the authors menu.
    SideWindows(frmMain& window, MainState& state);
    ~SideWindows();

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
    frmMain& w;
    MainState& st;
    std::unique_ptr<QObject> m_receiver;
};
