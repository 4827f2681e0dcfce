// The secondary document window: its design, window types, text display, layout,
// painting, viewer events, keys and closing. Its lists are in frmsecond_lists.cpp.
#include "docview/frmsecond.h"

#include "controls/tlmbmparrow.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "host/error.h"
#include "host/lineshape.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "outside/tlist/tlist.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>

frmSecond::frmSecond(QWidget* parent) : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSecond"));
    // Closed by the user it hides; the main window's own windows stay for the run.
    setCloseMeansHide(true);
    createControls();
}

frmSecond::~frmSecond() = default;

void frmSecond::createControls() {
    lblTitle = new tlmTitle(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    cmdBackDocPic = new tlmSimpleButton(this);
    cmdBackDocPic->setObjectName(QStringLiteral("cmdBackDocPic"));
    Line1 = new host::LineShape(host::LineShape::Kind::Line, this);
    Line1->setObjectName(QStringLiteral("Line1"));

    frameNavig = new QFrame(this);
    frameNavig->setObjectName(QStringLiteral("frameNavig"));
    for (int i = 0; i < 2; ++i) {
        cmdNavList[i] = new tlmBmpArrow(frameNavig);
        cmdNavList[i]->setObjectName(QStringLiteral("cmdNavList"));
        host::setControlIndex(cmdNavList[i], i);
    }

    frameLinks = new QFrame(this);
    frameLinks->setObjectName(QStringLiteral("frameLinks"));
    shapetl = new host::LineShape(host::LineShape::Kind::Rectangle, frameLinks);
    shapetl->setObjectName(QStringLiteral("shapetl"));
    tlist = new outside::TList(frameLinks);
    tlist->setObjectName(QStringLiteral("tlist"));

    mvText = new outside::Medview(this);
    mvText->setObjectName(QStringLiteral("mvText"));
    cmdPanierAdd = new tlmSimpleButton(this);
    cmdPanierAdd->setObjectName(QStringLiteral("cmdPanierAdd"));
    lblCopyright = new QLabel(this);
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    lblCopyright->setTextFormat(Qt::PlainText);
    lblArtInfos = new QLabel(this);
    lblArtInfos->setObjectName(QStringLiteral("lblArtInfos"));
    lblArtInfos->setTextFormat(Qt::PlainText);

    const QString where = QStringLiteral("frmSecond");
    connect(tlist, &outside::TList::itemClick, this, [this, where](int row, int button) {
        host::guarded([&] { tlist_ItemClick(row, button); }, where + ".tlist_ItemClick");
    });
    // Our list raises its cell click for the header only, which is no row.
    connect(tlist, &outside::TList::cellClick, this,
            [this, where](outside::TListCell cell, int button) {
                if (cell.row() < 0)
                    return;
                host::guarded([&] { tlist_ItemClick(cell.row(), button); },
                              where + ".tlist_CellClick");
            });
    connect(tlist, &outside::TList::keyPress, this, [this, where](int& keyAscii) {
        host::guarded([&] { tlist_KeyPress(keyAscii); }, where + ".tlist_KeyPress");
    });
    for (int i = 0; i < 2; ++i)
        connect(cmdNavList[i], &tlmControl::Click, this, [this, i, where] {
            host::guarded([&] { cmdNavList_Click(i); }, where + ".cmdNavList_Click");
        });
    connect(cmdBackDocPic, &tlmControl::Click, this, [this, where] {
        host::guarded([&] { cmdBackDocPic_Click(); }, where + ".cmdBackDocPic_Click");
    });
    connect(cmdPanierAdd, &tlmControl::Click, this, [this, where] {
        host::guarded([&] { cmdPanierAdd_Click(); }, where + ".cmdPanierAdd_Click");
    });
    connect(mvText, &outside::Medview::HotspotClick, this,
            [this, where](int kind, const QString& text, qint32 address, bool& handled) {
                host::guarded([&] { mvText_HotspotClick(kind, text, address, handled); },
                              where + ".mvText_HotspotClick");
            });
    connect(mvText, &outside::Medview::MouseButton, this,
            [this, where](int button, int shift, int x, int y) {
                host::guarded([&] { mvText_MouseButton(button, shift, x, y); },
                              where + ".mvText_MouseButton");
            });
    connect(&titleBar, &tlmTitleBar::Click, this, [this, where](int n) {
        host::guarded([&] { titleBar_Click(n); }, where + ".titleBar_Click");
    });
    connect(&titleBar, &tlmTitleBar::Resize, this, [this, where](int width, int height) {
        host::guarded([&] { titleBar_Resize(width, height); }, where + ".titleBar_Resize");
    });
}

QString frmSecond::Title() const {
    return lblTitle->Caption();
}

QString frmSecond::WordCountText(qint32 words) {
    Q_UNUSED(words);
    return QString();
}

void frmSecond::DisplayDocument(const std::shared_ptr<outside::Document>& doc, qint32 context) {
    Q_UNUSED(doc);
    Q_UNUSED(context);
}

void frmSecond::onLoad() {}

void frmSecond::onQueryUnload(bool& cancel, host::UnloadMode mode) {
    Q_UNUSED(cancel);
    Q_UNUSED(mode);
}

void frmSecond::onUnload(bool& cancel) {
    Q_UNUSED(cancel);
    m_List.reset();
    m_Doc.reset();
    m_Hilites.reset();
}

bool frmSecond::formKeyUp(QKeyEvent* e) {
    Q_UNUSED(e);
    return false;
}

void frmSecond::resizeEvent(QResizeEvent* e) {
    host::Form::resizeEvent(e);
}

void frmSecond::paintEvent(QPaintEvent* e) {
    host::Form::paintEvent(e);
}

void frmSecond::changeEvent(QEvent* e) {
    host::Form::changeEvent(e);
}

void frmSecond::focusInEvent(QFocusEvent* e) {
    host::Form::focusInEvent(e);
}

void frmSecond::PlaceControls() {}

void frmSecond::SetWindowType(qint32 type) {
    Q_UNUSED(type);
}

void frmSecond::SetTitle(const QString& title) {
    Q_UNUSED(title);
}

void frmSecond::Resize() {}

void frmSecond::mvText_HotspotClick(int kind, const QString& text, qint32 address, bool& handled) {
    Q_UNUSED(kind);
    Q_UNUSED(text);
    Q_UNUSED(address);
    Q_UNUSED(handled);
}

void frmSecond::mvText_MouseButton(int button, int shift, int x, int y) {
    Q_UNUSED(button);
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
}

void frmSecond::titleBar_Click(int nButtonNumber) {
    Q_UNUSED(nButtonNumber);
}

void frmSecond::titleBar_Resize(int width, int height) {
    Q_UNUSED(width);
    Q_UNUSED(height);
}
