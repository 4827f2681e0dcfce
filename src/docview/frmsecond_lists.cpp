// The secondary window's lists: the media of an article, the chronology events and an
// author's links; opening a row in the main window, the events list's arrows and the
// media window's two buttons.
#include "docview/frmsecond.h"

#include "outside/library/library.h"
#include "outside/tlist/tlist.h"

void frmSecond::DisplayList(const std::shared_ptr<outside::DocumentList>& plist,
                            const std::shared_ptr<outside::Document>& pdoc, qint32 wndType,
                            qint32& indexToSelect) {
    Q_UNUSED(plist);
    Q_UNUSED(pdoc);
    Q_UNUSED(wndType);
    Q_UNUSED(indexToSelect);
}

void frmSecond::FillList(outside::TList* list, const std::shared_ptr<outside::DocumentList>& dl,
                         bool openFirst, bool pictures, bool noDuplicates, qint32& indexToSelect) {
    Q_UNUSED(list);
    Q_UNUSED(dl);
    Q_UNUSED(openFirst);
    Q_UNUSED(pictures);
    Q_UNUSED(noDuplicates);
    Q_UNUSED(indexToSelect);
}

void frmSecond::openSelectedRow() {}

void frmSecond::tlist_ItemClick(int row, int button) {
    Q_UNUSED(row);
    Q_UNUSED(button);
}

void frmSecond::tlist_KeyPress(int& keyAscii) {
    Q_UNUSED(keyAscii);
}

void frmSecond::cmdNavList_Click(int index) {
    Q_UNUSED(index);
}

void frmSecond::cmdBackDocPic_Click() {}

void frmSecond::cmdPanierAdd_Click() {}

void frmSecond::LayoutLinks(int top, int height) {
    Q_UNUSED(top);
    Q_UNUSED(height);
}

int frmSecond::ListBottom(int rows) const {
    Q_UNUSED(rows);
    return 0;
}
