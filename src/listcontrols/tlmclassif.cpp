/*
 * Shows a classification tree as two lists: the upper one holds the chain from the top row down to
 * the current node, and the lower one holds the current node's children, or its siblings when it
 * has none. A left click or Enter on either list, or the level-up button, reads the target node
 * from the row's kDocId data and passes it to setDocument. setDocument rebuilds both lists and
 * emits NewDocList with the node's filtered document list. A toggle button on the side bar folds
 * the panel to the bar's width or unfolds it, and unfolding sends the current node's list again.
 * No node is shown unless the global content base exists and gives a root.
 */
#include "listcontrols/tlmclassif.h"

#include "controls/tlmdragger.h"
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/globals.h"
#include "host/error.h"
#include "host/form.h"
#include "host/gdi.h"
#include "host/resources.h"
#include "host/services.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/library/types.h"
#include "outside/tlist/tlist.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {

// Measures of the panel, in pixels.
constexpr int kListLeft = 11;
// With kListLeft, these place the upper list at 11,22, 254 by 148; its frame ends at row 170, so
// the lower list starts at 171 + kGap = 193.
constexpr int kArboTop = 22;
constexpr int kListWidth = 254;
constexpr int kArboHeight = 148;
constexpr int kGap = 22; // between the upper frame and the lower list, and below the lower list
constexpr int kBarWidth = 13;
constexpr int kFoldButtonWidth = 11;
constexpr int kFoldButtonHeight = 45;
// The title pictures sit this far right of the lists' left edge, at x 13, just above each frame.
constexpr int kTitleInset = 2;

// A list paints nothing while it is being refilled, and paints again on every way out.
class RedrawOff {
public:
    // Redraw is off for the guard's whole life and back on in the destructor, also when a library
    // error unwinds out of the filling.
    explicit RedrawOff(outside::TList* list) : m_list(list) { m_list->setRedraw(false); }
    ~RedrawOff() { m_list->setRedraw(true); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    outside::TList* m_list;
};

// The one-pixel frame drawn round a list: 11,22 254x148 gives 10,21 256x150.
QRect frameAround(const QRect& r) {
    return r.adjusted(-1, -1, 1, 1);
}

QPixmap picture(int id) {
    return host::resBitmap(id);
}

} // namespace

tlmClassif::tlmClassif(QWidget* parent) : QWidget(parent) {
    m_tlArbo = new outside::TList(this);
    m_tlChildren = new outside::TList(this);
    for (int i = 0; i < 3; ++i)
        m_picTitle[i] = new QLabel(this);
    m_picArrow = new QLabel(this);
    m_cmdLevelUp = new tlmSimpleButton(this);
    m_dragger = new tlmDragger(this);
    m_cmdFold = new tlmSimpleButton(m_dragger);
    initLayout();

    using outside::TList;
    using outside::TListCell;
    // Both lists share the handlers; each lambda captures the list that fired, so itemClick can
    // tell the upper list from the lower one.
    for (TList* list : {m_tlArbo, m_tlChildren}) {
        connect(list, &TList::itemClick, this, [this, list](int row, int button) {
            host::guarded([&] { itemClick(list, row, button); }, QStringLiteral("tlmClassif"));
        });
        connect(list, &TList::cellClick, this, [this, list](TListCell cell, int button) {
            host::guarded([&] { itemClick(list, cell.row(), button); },
                          QStringLiteral("tlmClassif"));
        });
        // Key code 13 acts as a left click on the list's selected row; the caller's code is set to
        // 0 before the click runs.
        connect(list, &TList::keyPress, this, [this, list](int& keyAscii) {
            if (keyAscii != 13)
                return;
            keyAscii = 0;
            host::guarded([&] { itemClick(list, list->listIndex(), 1); },
                          QStringLiteral("tlmClassif"));
        });
    }
    // The second-to-last upper row is the current node's parent: with rows top, A, B and current,
    // n is 4 and row 2 (B) is opened. With only the top row, nothing happens.
    connect(m_cmdLevelUp, &tlmSimpleButton::Click, this, [this] {
        host::guarded(
            [&] {
                const int n = m_tlArbo->listCount();
                if (n > 1)
                    itemClick(m_tlArbo, n - 2, 1);
            },
            QStringLiteral("tlmClassif"));
    });
    connect(m_cmdFold, &tlmSimpleButton::Click, this,
            [this] { host::guarded([&] { runFolding(); }, QStringLiteral("tlmClassif")); });
    // A double click on the bar acts as a click on the fold button.
    connect(m_dragger, &tlmDragger::DblClick, this, [this] { m_cmdFold->CallClick(); });

    // The root is shown at once; its list reaches no one yet, as the host connects later.
    if (g_ContentBase)
        host::ignoringErrors([&] { m_RootID = g_ContentBase->RootDocumentId(28); });
    // A root id of 0 means there is no root: nothing is shown now, and setDocument refuses every
    // node later.
    if (m_RootID != 0)
        host::guarded([&] { setDocument(g_ContentBase->GetDocument(m_RootID)); },
                      QStringLiteral("tlmClassif"));
}

tlmClassif::~tlmClassif() = default;

void tlmClassif::initLayout() {
    m_tlArbo->setGeometry(kListLeft, kArboTop, kListWidth, kArboHeight);
    m_tlArbo->setScrollBars(0);
    m_shapeTl[0] = frameAround(m_tlArbo->geometry());

    const QPixmap titles[3] = {picture(PicTheme), picture(PicSubThemes), picture(PicThemes)};
    for (int i = 0; i < 3; ++i) {
        m_picTitle[i]->setPixmap(titles[i]);
        m_picTitle[i]->resize(titles[i].size());
    }
    m_picTitle[0]->move(m_tlArbo->x() + kTitleInset, m_shapeTl[0].top() - m_picTitle[0]->height());

    m_cmdLevelUp->setBackColor(0xFFFFFF);
    m_cmdLevelUp->setBorderSize(0);
    const QPixmap up = host::blackTransparent(picture(PicLevelUp));
    m_cmdLevelUp->setPicture(up);
    // Without a picture, the button still gets a 29 by 17 size at the frame's lower right.
    m_cmdLevelUp->resize(up.isNull() ? QSize(29, 17) : up.size());
    // The button is right-aligned with the upper frame, just below it: x is 266 minus the button's
    // width, y is 171.
    m_cmdLevelUp->move(m_shapeTl[0].left() + m_shapeTl[0].width() - m_cmdLevelUp->width(),
                       m_shapeTl[0].bottom() + 1);

    // Height 0 for now; resizeEvent gives the lower list the panel's remaining height.
    m_tlChildren->setGeometry(kListLeft, m_shapeTl[0].bottom() + 1 + kGap, kListWidth, 0);
    m_tlChildren->setScrollBars(2);
    m_shapeTl[1] = frameAround(m_tlChildren->geometry());
    // Both lower titles share one place above the lower frame, and setDocument shows only one of
    // them at a time.
    for (int i = 1; i < 3; ++i)
        m_picTitle[i]->move(m_picTitle[0]->x(), m_shapeTl[1].top() - m_picTitle[i]->height());

    m_dragger->setCaption(QString());
    m_dragger->setdraggable(false);
    m_dragger->setCornerWidth(0);
    m_dragger->setBorderStyle(0);
    m_dragger->setMarginText(1);
    m_dragger->setMarginTop(1);
    m_dragger->setMarginLeft(1);
    m_dragger->setMarginRight(1);
    m_dragger->setBackColor(kBackColor);

    m_cmdFold->setToggle(true);
    m_cmdFold->setBorderSize(0);
    for (auto slot : {tlmSimpleButton::BackNormal, tlmSimpleButton::BackOver,
                      tlmSimpleButton::BackDown, tlmSimpleButton::BackToggleNormal,
                      tlmSimpleButton::BackToggleOver, tlmSimpleButton::BackToggleDown})
        m_cmdFold->setColor(slot, kBackColor);
    m_cmdFold->setColor(tlmSimpleButton::BackDisabled, kDisabledBarColor);
    m_cmdFold->setColor(tlmSimpleButton::BackToggleDisabled, kDisabledBarColor);
    const QPixmap unfold = host::blackTransparent(picture(PicFoldOpen));
    const QPixmap fold = host::blackTransparent(picture(PicFoldClose));
    for (auto slot : {tlmSimpleButton::PicNormal, tlmSimpleButton::PicOver,
                      tlmSimpleButton::PicDown, tlmSimpleButton::PicDisabled})
        m_cmdFold->setPicture(slot, unfold);
    for (auto slot : {tlmSimpleButton::PicToggleNormal, tlmSimpleButton::PicToggleOver,
                      tlmSimpleButton::PicToggleDown, tlmSimpleButton::PicToggleDisabled})
        m_cmdFold->setPicture(slot, fold);
    m_cmdFold->resize(kFoldButtonWidth, kFoldButtonHeight);
    // Value false is folded, so the panel starts folded, matching the lists hidden below.
    m_cmdFold->setValue(false);
    host::setToolTipText(m_cmdFold, QStringLiteral("Plier/Déplier l'arbre Talmora (F11)"));
    placeBar();

    const QPixmap arrow = picture(PicArrow);
    m_picArrow->setPixmap(arrow);
    m_picArrow->resize(arrow.size());
    // The arrow picture sits one pixel right of the upper frame, level with its top, at 267,21.
    m_picArrow->move(m_shapeTl[0].left() + m_shapeTl[0].width() + 1, m_shapeTl[0].top());

    // The panel starts folded: the host places it at the bar's width.
    m_tlArbo->hide();
    m_tlChildren->hide();
    m_picTitle[0]->setVisible(false);
    m_picTitle[1]->setVisible(false);
    m_picTitle[2]->setVisible(false);
}

void tlmClassif::placeBar() {
    // The bar's last column lies outside the panel.
    m_dragger->setGeometry(width() - kBarWidth + 1, 0, kBarWidth, height());
    // The button is centred vertically on the bar: a 300-pixel panel puts the 45-pixel button at y
    // 127.
    m_cmdFold->move(0, (m_dragger->height() - m_cmdFold->height()) / 2);
}

void tlmClassif::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeBar();
    // The lower list reaches down to kGap above the panel's bottom: a 400-pixel panel gives 400 -
    // 193 - 22 = 185, and a shorter one gives 0.
    const int listHeight = std::max(0, height() - m_tlChildren->y() - kGap);
    m_tlChildren->resize(m_tlChildren->width(), listHeight);
    m_shapeTl[1] = frameAround(m_tlChildren->geometry());
    update();
}

void tlmClassif::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        // The panel's own setting, not the one it inherits from a disabled container.
        const bool own = !testAttribute(Qt::WA_ForceDisabled);
        m_cmdFold->setEnabled(own);
        // Qt disables the button with the panel first, so its own flag changes unheard.
        QEvent change(QEvent::EnabledChange);
        QCoreApplication::sendEvent(m_cmdFold, &change);
        // The bar's colour follows the panel's own setting.
        m_dragger->setBackColor(own ? kBackColor : kDisabledBarColor);
    }
    QWidget::changeEvent(e);
}

void tlmClassif::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), host::toQColor(kBackColor));
    const QColor frame = host::toQColor(kFrameColor);
    // Each frame is four one-pixel strips on the rectangle's edges; an empty rectangle draws none.
    for (const QRect& r : m_shapeTl) {
        if (r.width() <= 0 || r.height() <= 0)
            continue;
        p.fillRect(r.left(), r.top(), r.width(), 1, frame);
        p.fillRect(r.left(), r.bottom(), r.width(), 1, frame);
        p.fillRect(r.left(), r.top(), 1, r.height(), frame);
        p.fillRect(r.right(), r.top(), 1, r.height(), frame);
    }
}

// ---- folding ----

bool tlmClassif::Folded() const {
    // The fold button's value is the open state, so false means folded.
    return !m_cmdFold->Value();
}

void tlmClassif::setFolded(bool folded) {
    if (folded == Folded())
        return;
    // The value is flipped first, because runFolding reads the new state from the button.
    m_cmdFold->setValue(!m_cmdFold->Value());
    runFolding();
}

void tlmClassif::runFolding() {
    const bool open = m_cmdFold->Value();
    m_tlArbo->setVisible(open);
    m_tlChildren->setVisible(open);
    resize(open ? kUnfoldedWidth : kFoldedWidth, height());
    emit FoldingChange();
    if (!open)
        return;
    // Painted now, not through the event loop, so that no click or close runs before the
    // list is sent: without it the open panel is painted only once the list it sends has
    // been shown, which may take a while.
    repaint();
    // Sent as not chosen, since the node did not change; with no current node, SendList does
    // nothing.
    SendList(m_Document, false);
}

// ---- the current node ----

void tlmClassif::setDocument(const std::shared_ptr<outside::Document>& pdoc) {
    // Only a classification node is shown, and only while the base and a root exist; any other
    // document leaves the panel as it was.
    if (m_RootID == 0 || !pdoc || !g_ContentBase ||
        pdoc->Type() != domain::doctype::kClassificationNode)
        return;
    // Opening the node already shown does nothing: no rows are rebuilt and no list is sent.
    if (m_Document && m_Document->ID() == pdoc->ID())
        return;
    const outside::ContentBase& base = *g_ContentBase;

    // Everything is read before a row changes, so that a library error leaves the panel
    // as it was.
    QVector<qint32> ids{pdoc->ID()};
    {
        std::shared_ptr<outside::Document> up = pdoc;
        // Walks up through each node's first parent, at most kMaxAncestorLevels steps, leaving out
        // the root's id because the top row stands for it. For current C under B under A under the
        // root, ids is C, B, A.
        for (int level = 0; level < kMaxAncestorLevels && up->IsChild(); ++level) {
            up = up->Parents()->Item(0);
            if (up->ID() != m_RootID)
                ids.append(up->ID());
        }
    }
    struct ChainRow {
        QString title;
        qint32 id;
    };
    QVector<ChainRow> chain;
    std::shared_ptr<outside::Document> node;
    // Read back from the base topmost first, so chain runs A, B, C; node ends as the current node
    // as the base returns it, and that node's list is the one sent.
    for (qsizetype i = ids.size() - 1; i >= 0; --i) {
        node = base.GetDocument(ids[i]);
        if (node->IsChild())
            chain.append({node->Title(), node->ID()});
    }
    const bool isChild = pdoc->IsChild();
    const bool hasChildren = pdoc->HasChildren();
    std::shared_ptr<outside::DocumentList> lower;
    // A node with children shows them below; a leaf shows its siblings, the children of its first
    // parent.
    if (hasChildren)
        lower = pdoc->Children();
    else if (isChild)
        lower = pdoc->Parents()->Item(0)->Children();

    {
        RedrawOff off(m_tlArbo);
        m_tlArbo->clear();
        // The top row stands for the root and carries its id, so a click on it goes back to the
        // root.
        int row = m_tlArbo->addItem(kTopRowText);
        m_tlArbo->setItemData(kDocId, row, m_RootID);
        // Level-up needs a parent row above the current node.
        m_cmdLevelUp->setEnabled(isChild);
        // Each ancestor goes under the row before it: a title holding "\" stays at its level.
        for (const ChainRow& c : chain) {
            row = m_tlArbo->addItem(c.title, row);
            m_tlArbo->setItemBold(row, false);
            m_tlArbo->setItemData(kDocId, row, c.id);
        }
        const int last = m_tlArbo->listCount() - 1;
        // The last row is the current node: selected, and the only bold row.
        m_tlArbo->setListIndex(last);
        m_tlArbo->setItemBold(last, true);
    }
    const int rows = m_tlArbo->listCount();
    // With ancestors shown, titles 0 and 1 appear; with the top row alone, title 2 replaces them.
    m_picTitle[0]->setVisible(rows > 1);
    m_picTitle[1]->setVisible(rows > 1);
    m_picTitle[2]->setVisible(rows == 1);

    m_Document = pdoc;
    fillChildren(m_tlChildren, lower);
    // For a leaf, the lower list holds its siblings, and the leaf's own row is selected among
    // them.
    if (!hasChildren)
        m_tlChildren->setListIndex(m_tlChildren->findItemData(kDocId, pdoc->ID()));
    SendList(node, true);
}

void tlmClassif::fillChildren(outside::TList* list,
                              const std::shared_ptr<outside::DocumentList>& entries) {
    RedrawOff off(list);
    list->clear();
    // The list stays disabled when there are no entries or the count cannot be read.
    list->setEnabled(false);
    // A library error ends the filling; the rows added so far stay.
    host::ignoringErrors([&] {
        const qint32 count = entries ? entries->Count() : 0;
        if (count <= 0)
            return;
        list->setEnabled(true);
        const host::WaitCursor wait;
        for (qint32 i = 0; i < count; ++i) {
            std::shared_ptr<outside::Document> doc;
            qint32 n = 0;
            // An item or value that fails to read gives a row with no count and no children flag;
            // a failing title or id ends the filling.
            host::ignoringErrors([&] { doc = entries->Item(i); });
            host::ignoringErrors([&] {
                if (doc)
                    n = doc->Value(0);
            });
            QString text = entries->ItemTitle(i);
            // A positive value is shown as a count after the title: value 12 turns Histoire into
            // Histoire (12).
            if (n > 0)
                text += QStringLiteral(" (%1)").arg(n);
            const int row = list->addItem(text);
            list->setRowStyle(row, 2);
            list->setItemData(kDocId, row, entries->ItemID(i));
            // Flag 1 marks rows whose node has children of its own.
            list->setRowFlag(row, doc && doc->HasChildren() ? 1 : 0);
        }
    });
}

void tlmClassif::SendList(const std::shared_ptr<outside::Document>& docClassif, bool chosen) {
    // Without a node (no base, no root) there is no list to send.
    if (!docClassif || !docClassif->HasLinks())
        return;
    // The list comes from the node's first link, through that document's own links filtered by
    // kListMask.
    const std::shared_ptr<outside::Document> holder = docClassif->Links()->Item(0);
    std::shared_ptr<outside::DocumentList> dl =
        holder->Links()->Filter(outside::maskFromLong(kListMask));
    // chosen is true when the reader moved to this node, and false when unfolding sends the
    // unchanged node again.
    emit NewDocList(dl, chosen);
}

// ---- moving by the lists ----

void tlmClassif::itemClick(outside::TList* list, int row, int button) {
    // Only button 1 opens a row; the Enter handler and level-up pass 1 so that they count as such
    // a click.
    if (button != 1)
        return;
    // The lower list opens its selected row, whatever row the event names.
    openRow(list, list == m_tlArbo ? row : list->listIndex());
}

void tlmClassif::openRow(outside::TList* list, int row) {
    const QVariant id = list->itemData(kDocId, row);
    // A row without a document id, or a missing base, opens nothing.
    if (!id.isValid() || !g_ContentBase)
        return;
    // setDocument ignores a document that is not a classification node or is already current.
    setDocument(g_ContentBase->GetDocument(id.toInt()));
}
