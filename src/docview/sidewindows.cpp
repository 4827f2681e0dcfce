#include "docview/sidewindows.h"

#include "mainwindow/frmmain.h"

#include <QObject>

SideWindows::SideWindows(frmMain& window, MainState& state)
    : w(window), st(state), m_receiver(std::make_unique<QObject>()) {}

SideWindows::~SideWindows() = default;

void SideWindows::cmdSom_Click() {}

void SideWindows::cmdSources_Click() {}

void SideWindows::cmdLegende_Click() {}

void SideWindows::cmdAuthor_Click() {}

void SideWindows::ppAuthor_ItemSelect(qint32 index, const QString& caption, qint32 value) {
    Q_UNUSED(index);
    Q_UNUSED(caption);
    Q_UNUSED(value);
}

qint32 SideWindows::ShowContextMedia(qint32& index, qint32 docId) {
    Q_UNUSED(index);
    Q_UNUSED(docId);
    return 1;
}

void SideWindows::cmdMedias_Click() {}

void SideWindows::cmdDocLinks_Click(int index) {
    Q_UNUSED(index);
}

void SideWindows::ShowLinks(const std::shared_ptr<outside::Document>& doc,
                            const std::shared_ptr<outside::DocumentList>& dl) {
    Q_UNUSED(doc);
    Q_UNUSED(dl);
}

void SideWindows::cmdPanier_Click() {}

void SideWindows::cmdPanierAdd_Click(int index) {
    Q_UNUSED(index);
}

SideWindows::Rect SideWindows::SommaireRect(qint32 left, qint32 top, qint32 height,
                                            qint32 stripWidthPixels, qint32 twipsPerPixelX,
                                            qint32 twipsPerPixelY, qint32 captionFramePixels) {
    Q_UNUSED(left);
    Q_UNUSED(top);
    Q_UNUSED(height);
    Q_UNUSED(stripWidthPixels);
    Q_UNUSED(twipsPerPixelX);
    Q_UNUSED(twipsPerPixelY);
    Q_UNUSED(captionFramePixels);
    return {};
}

SideWindows::Rect SideWindows::GetSommaireRect() const {
    return {};
}
