// The link assistant window: its design, the tabs and their selection, the keys, the size
// and the painting. The list of a tab is frmonglet_list.cpp.
#include "panels/frmonglet.h"

#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/mainmodule.h"
#include "core/ui/dialoglook.h"
#include "core/ui/errorhandler.h"
#include "core/ui/sideplace.h"
#include "host/colors.h"
#include "host/error.h"
#include "host/keys.h"
#include "host/lineshape.h"
#include "host/resources.h"
#include "host/units.h"
#include "outside/library/archivefolder.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/library/types.h"
#include "outside/tlist/tlist.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace {

namespace doctype = domain::doctype;

constexpr host::ColorRef kText = 0x7D4123;
constexpr host::ColorRef kHovered = 0x00A0FF;
constexpr host::ColorRef kPressed = 0x00EAFF;
constexpr host::ColorRef kTabBack = 0xD5B6A8;
constexpr host::ColorRef kTabToggled = 0xFFF5F0;
constexpr host::ColorRef kTabDisabled = 0xFFFFFF;

constexpr int kCaptionIcon = 2003;
// The window's design size, twips.
constexpr int kDesignWidth = 8100;
constexpr int kDesignHeight = 5505;
// The size each DisplayList asks for, pixels: the minimum wins where it is larger.
constexpr int kAskedWidth = 400;
constexpr int kAskedHeight = 300;

// The tab row, twips: its top, its height, the widths of the tabs, where the first one
// starts, and how much neighbours overlap at least and at most.
constexpr int kTabTop = 690;
constexpr int kTabHeight = 330;
constexpr std::array<int, frmOnglet::kTabCount> kTabWidths = {1575, 1935, 2325, 1935, 1500, 1530};
constexpr int kTabStart = 70;
constexpr int kLeastOverlap = 120;
constexpr int kMostOverlap = 900;
// Room around a tab's caption, pixels: on each side, and beside the slanted right side.
constexpr int kCaptionMargin = 3;

constexpr int kTitleLeft = 500; // twips
constexpr int kTitleTop = 120;
constexpr int kTitleHeight = 360;
constexpr int kPanierLeft = 480;
constexpr int kPanierWidth = 2430;
constexpr int kPanierHeight = 375;
constexpr int kListLeft = 11; // pixels
constexpr int kFirstColumnWidth = 2000;

const char* const kCaptions[frmOnglet::kTabCount] = {
    "Documents liés",  "Mots clés associés", "Suggestions de lecture",
    "Thèmes associés", "Contextes",          "Liens Internet",
};

// The masks of the tabs as loaded, and the folder types of their archive folders.
const LinkTab kLoadedTabs[frmOnglet::kTabCount] = {
    {outside::maskFromLong(qint32(0x93FBFFFD)), 0},
    {0x40000000, 4},
    {0x40000, 2},
    {frmOnglet::kThemesMask, 5},
    {0x2, 3},
    {frmOnglet::kInternetMask, 1},
};

// Tab 0 for a reading suggestion (its own type goes to tab 2), and for any other document.
constexpr qint64 kLinkedOfWork = outside::maskFromLong(qint32(0x93FBFFFD));
constexpr qint64 kLinkedOther = outside::maskFromLong(qint32(0x93FFFFFD));
constexpr qint64 kSuggestions = 0x40000;

constexpr int kShift = host::kShiftBit;
constexpr int kCtrl = host::kCtrlBit;

} // namespace

frmOnglet::frmOnglet(QWidget* parent, host::RoleRef<PanelRole> role)
    : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint), m_role(std::move(role)) {
    setObjectName(QStringLiteral("frmOnglet"));
    setWindowTitle(QStringLiteral("Assistant de Navigation "));
    // Closed by the reader it hides; the window lives for the run.
    setCloseMeansHide(true);
    // Whenever the reader comes to the window, the keyboard goes to its list.
    setActivateOnOwnFocus(true);
    // The window's background, and every key seen here before its controls.
    dialoglook::initDialog(this);
    for (int i = 0; i < kTabCount; ++i)
        m_Tabs[i] = kLoadedTabs[i];
    createControls();
}

frmOnglet::~frmOnglet() = default;

void frmOnglet::createControls() {
    lblTitle = new tlmTitle(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(dialoglook::font("Arial", 12, true));
    lblTitle->setForeColor(kText);
    lblTitle->setBackColor(dialoglook::kBack);
    lblTitle->hide();

    for (int i = 0; i < kTabCount; ++i) {
        auto* b = new tlmSimpleButton(this);
        cmdOnglet[i] = b;
        b->setObjectName(QStringLiteral("cmdOnglet"));
        host::setControlIndex(b, i);
        b->setCaption(QString::fromUtf8(kCaptions[i]));
        b->setToggle(true);
        b->setOnglet(true);
        b->setFont(dialoglook::font("Arial", 8.25));
        b->setFontToggle(dialoglook::font("Arial", 8.25, true));
        b->setForeColor(kText);
        b->setForeColorOver(kHovered);
        b->setForeColorDown(kPressed);
        b->setForeColorToggle(kText);
        b->setForeColorToggleOver(kText);
        b->setForeColorToggleDown(kText);
        b->setBackColor(kTabBack);
        b->setBackColorOver(kTabBack);
        b->setBackColorDown(kTabBack);
        b->setBackColorToggle(kTabToggled);
        b->setBackColorToggleOver(kTabToggled);
        b->setBackColorToggleDown(kTabToggled);
        b->setBackColorDisabled(kTabDisabled);
        b->setBackColorToggleDisabled(kTabDisabled);
        for (auto slot : {tlmSimpleButton::ShadowNormal, tlmSimpleButton::ShadowOver,
                          tlmSimpleButton::ShadowDown, tlmSimpleButton::ShadowDisabled,
                          tlmSimpleButton::BorderNormal, tlmSimpleButton::BorderOver,
                          tlmSimpleButton::BorderDown, tlmSimpleButton::BorderDisabled})
            b->setColor(slot, dialoglook::kOutline);
        b->resize(host::twipsToPixelsX(kTabWidths[i]), host::twipsToPixelsY(kTabHeight));
        if (i == 0 || i == kTabCount - 1)
            b->hide();
    }

    cmdPanierAdd = new tlmSimpleButton(this);
    cmdPanierAdd->setObjectName(QStringLiteral("cmdPanierAdd"));
    cmdPanierAdd->setCaption(QStringLiteral("Ajouter dans Mes archives"));
    cmdPanierAdd->setFont(dialoglook::font("Arial", 8.25));
    dialoglook::applyTextButtonLook(cmdPanierAdd, dialoglook::kOutline, dialoglook::kOutline);
    cmdPanierAdd->resize(host::twipsToPixelsX(kPanierWidth), host::twipsToPixelsY(kPanierHeight));

    tlist = new outside::TList(this);
    tlist->setObjectName(QStringLiteral("tlist"));
    // Moves without a button reach the tool tip of the cut paths.
    tlist->setMouseTracking(true);
    tlist->viewport()->setMouseTracking(true);

    Shapetl = new host::LineShape(host::LineShape::Kind::Rectangle, this);
    Shapetl->setObjectName(QStringLiteral("Shapetl"));
    Shapetl->setColor(dialoglook::kOutline);
    Line1 = new host::LineShape(host::LineShape::Kind::Line, this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setColor(dialoglook::kOutline);

    const QString where = objectName();
    for (int i = 0; i < kTabCount; ++i)
        connect(cmdOnglet[i], &tlmControl::Click, this, [this, i, where] {
            host::guarded([&] { selectTabByReader(i); }, where + ".cmdOnglet.Click");
        });
    connect(cmdPanierAdd, &tlmControl::Click, this, [this, where] {
        host::guarded([this] { cmdPanierAdd_Click(); }, where + ".cmdPanierAdd.Click");
    });
    connect(tlist, &outside::TList::itemClick, this, [this, where](int, int button) {
        host::guarded([&] { tlist_Click(button); }, where + ".tlist.ItemClick");
    });
    connect(tlist, &outside::TList::cellClick, this, [this, where](outside::TListCell, int button) {
        host::guarded([&] { tlist_Click(button); }, where + ".tlist.CellClick");
    });
    connect(tlist, &outside::TList::mouseMove, this,
            [this](int button, int shift, int x, int y) { RowToolTip(button, shift, x, y); });
    connect(&titleBar, &tlmTitleBar::Click, this, [this](int button) {
        // The title bar rolls the window up by itself.
        if (button == 1)
            host::ignoringErrors([this] { hideForm(); });
    });
    // Rolling up and down changes the height only; the title bar gives whole-window sizes.
    connect(&titleBar, &tlmTitleBar::Resize, this,
            [this](int, int height) { resize(width(), height); });
}

// ---- load ----

void frmOnglet::onLoad() {
    m_TwipsPerPixelX = host::twipsPerPixelX();
    m_TwipsPerPixelY = host::twipsPerPixelY();
    // A sizable window: the frame is set before the title bar hooks it.
    tlmTitleBar::setThickFrame(this, true);
    titleBar.SubClass(this);
    titleBar.setSizeX(550);
    titleBar.setSizeY(host::roundHalfEven(4560.0 / m_TwipsPerPixelY));
    titleBar.setSizeXMin(550);
    const QMargins frame = contentsMargins();
    titleBar.setSizeYMin(frame.top() + frame.bottom() + 36);
    titleBar.setResIcon(host::resBitmap(kCaptionIcon));
    titleBar.setAutosize(true);
    dialoglook::setMainWindowOwner(this);

    for (int i = 0; i < kTabCount; ++i)
        m_Tabs[i] = kLoadedTabs[i];
    InitLayout();
    resize(host::twipsToPixelsX(kDesignWidth) + frame.left() + frame.right(),
           host::twipsToPixelsY(kDesignHeight) + frame.top() + frame.bottom());
}

void frmOnglet::onUnload(bool& cancel) {
    Q_UNUSED(cancel);
    m_List.reset();
    m_Document.reset();
    m_ThemeSet.reset();
}

QPoint frmOnglet::clientPoint(int xTwips, int yTwips) const {
    return contentsRect().topLeft() +
           QPoint(host::roundHalfEven(double(xTwips) / m_TwipsPerPixelX),
                  host::roundHalfEven(double(yTwips) / m_TwipsPerPixelY));
}

void frmOnglet::InitLayout() {
    const QPoint o = contentsRect().topLeft();
    lblTitle->setGeometry(QRect(clientPoint(kTitleLeft, kTitleTop),
                                QSize(lblTitle->width(), host::twipsToPixelsY(kTitleHeight))));
    const int tabTop = host::roundHalfEven(double(kTabTop) / m_TwipsPerPixelY);
    const int tabBottom = tabTop + host::roundHalfEven(double(kTabHeight) / m_TwipsPerPixelY);
    tlist->move(o.x() + kListLeft, o.y() + tabBottom + 15);
    Shapetl->setRect(
        QRect(tlist->x() - 1, tlist->y() - 1, tlist->width() + 2, tlist->height() + 2));
    tlist->setColumnWidth(0, kFirstColumnWidth);
    tlist->clear();
    Line1->setLine(o.x(), o.y() + tabBottom - 1, Line1->line().x2(), o.y() + tabBottom - 1);
    for (int i = 0; i < kTabCount; ++i)
        cmdOnglet[i]->move(cmdOnglet[i]->x(), o.y() + tabTop);
    cmdPanierAdd->move(clientPoint(kPanierLeft, 0).x(), cmdPanierAdd->y());

    // The least width at which all six tabs fit with their captions whole.
    m_SizeX = leastWidth();
    titleBar.setSizeX(m_SizeX);
}

int frmOnglet::mostOverlap() const {
    int most = kMostOverlap;
    for (int i = 0; i < kTabCount; ++i) {
        const tlmSimpleButton* tab = cmdOnglet[i];
        if (!tab->Enabled())
            continue;
        const QFontMetricsF fm(tab->Font(), tab);
        // The tab stacked over one side hides the overlap; the slant takes a quarter of the
        // height on the right.
        const double caption = std::ceil(fm.horizontalAdvance(tab->Caption())) + 1 +
                               2 * kCaptionMargin + tab->height() / 4.0;
        most = std::min(most, kTabWidths[i] - int(std::ceil(caption * m_TwipsPerPixelX)));
    }
    return std::max(most, kLeastOverlap);
}

int frmOnglet::leastWidth() const {
    int sum = 0;
    int n = 0;
    for (int i = 0; i < kTabCount; ++i)
        if (cmdOnglet[i]->Enabled()) {
            sum += kTabWidths[i];
            ++n;
        }
    const int border = width() - contentsRect().width();
    const int tabs =
        kTabStart + 2 * kListLeft * m_TwipsPerPixelX + sum - mostOverlap() * std::max(0, n - 1);
    return border + (tabs + m_TwipsPerPixelX - 1) / m_TwipsPerPixelX;
}

void frmOnglet::fitTabRow() {
    const int inner = contentsRect().width() * m_TwipsPerPixelX;
    int total = kTabStart + 2 * kListLeft * m_TwipsPerPixelX;
    int n = 0;
    for (int i = 0; i < kTabCount; ++i)
        if (cmdOnglet[i]->Enabled()) {
            total += kTabWidths[i];
            ++n;
        }
    if (n == 0)
        return;
    m_Overlap = kLeastOverlap;
    if (n > 1)
        m_Overlap = std::clamp(host::roundHalfEven(double(total - inner) / (n - 1)), kLeastOverlap,
                               std::max(kLeastOverlap, mostOverlap()));
    int x = kTabStart;
    for (int i = 0; i < kTabCount; ++i)
        if (cmdOnglet[i]->Enabled()) {
            placeTab(i, x);
            x += kTabWidths[i] - m_Overlap;
        }
    padCaptions();
}

void frmOnglet::padCaptions() {
    const int covered = host::roundHalfEven(double(m_Overlap) / m_TwipsPerPixelX);
    for (int i = 0; i < kTabCount; ++i) {
        tlmSimpleButton* tab = cmdOnglet[i];
        const int slant = host::roundHalfEven(tab->height() / 4.0);
        // Left of the chosen tab a tab lies under its right neighbour; right of it, under its
        // left one. The chosen tab lies over both.
        const bool left = m_CurrentTab >= 0 && i < m_CurrentTab;
        const bool right = m_CurrentTab >= 0 && i > m_CurrentTab;
        tab->setCaptionPaddingLeft(right ? covered : 0);
        tab->setCaptionPaddingRight(left ? covered : right ? slant : 0);
    }
}

int frmOnglet::SizeX() const {
    return titleBar.SizeX();
}

int frmOnglet::SizeY() const {
    return titleBar.SizeY();
}

// ---- showing a document's links ----

QString frmOnglet::Title() const {
    return lblTitle->Caption();
}

void frmOnglet::SetTitle(const QString& text) {
    if (text == lblTitle->Caption())
        return;
    lblTitle->setCaption(text);
    lblTitle->setVisible(!text.isEmpty());
}

void frmOnglet::Display() {
    showForm();
}

void frmOnglet::placeTab(int index, int leftTwips) {
    m_TabLeft[index] = leftTwips;
    cmdOnglet[index]->move(clientPoint(leftTwips, 0).x(), cmdOnglet[index]->y());
}

void frmOnglet::DisplayList(const std::shared_ptr<outside::DocumentList>& plist,
                            const std::shared_ptr<outside::Document>& pdoc, qint32 indexToSelect) {
    Q_UNUSED(indexToSelect);
    if (!plist || !pdoc)
        return;
    try {
        load();
        m_List = plist;
        m_ThemeSet.reset();
        m_TextWidths.clear();
        m_Document = pdoc;
        SetTitle(pdoc->Title());
        const qint32 type = pdoc->Type();
        m_Tabs[0].Mask = type == doctype::kLiteraryArticle ? kLinkedOfWork : kLinkedOther;
        m_Tabs[2].Mask = type == doctype::kLiteraryArticle ? kSuggestions : 0;

        const qint64 present = m_List->TypesPresent();
        // A links page asked for from a home page has its Internet tab even without links.
        bool fromHome = false;
        if (type == doctype::kLinksPage)
            if (const PanelRole* main = m_role.get())
                if (const auto shown = main->Document())
                    fromHome = shown->Type() == doctype::kSecondaryHome;
        int x = kTabStart;
        int first = 0;
        for (int i = 0; i < kTabCount; ++i) {
            const qint64 mask = m_Tabs[i].Mask;
            const bool applies = (present & mask) != 0 || (mask == kInternetMask && fromHome);
            cmdOnglet[i]->setVisible(applies);
            cmdOnglet[i]->setEnabled(applies);
            if (applies) {
                placeTab(i, x);
                x += kTabWidths[i] - kLeastOverlap;
            } else if (first == i) {
                first = i + 1;
            }
        }
        if (first < kTabCount)
            cmdOnglet_Click(first);
        else
            showNoTab();

        m_SizeX = leastWidth();
        titleBar.setSizeX(m_SizeX);
        resize(width(), kAskedHeight);
        resize(kAskedWidth, height());
        // The same size gives no resize: the row is fitted to the width all the same.
        fitTabRow();
        if (!isVisible()) {
            showForm();
            // Centred once shown, at the size its minimum gave it.
            if (!m_Placed)
                sideplace::centredOnReader(this);
            m_Placed = true;
            titleBar.TakeKeyboard(this);
            return;
        }
        update();
        titleBar.TakeKeyboard(this);
    } catch (const host::Error& e) {
        HandleDataError(e, nullptr, 0);
    }
}

void frmOnglet::showNoTab() {
    tlist->clear();
    cmdPanierAdd->hide();
    m_CurrentTab = -1;
}

void frmOnglet::cmdOnglet_Click(int index) {
    if (index < 0 || index >= kTabCount)
        return;
    // The selected tab above all; on each side a nearer tab above a farther one, and
    // every tab right of it below those left of it.
    for (int i = index; i >= 0; --i) {
        cmdOnglet[i]->setValue(i == index);
        if (i == index)
            cmdOnglet[i]->raise();
        else
            cmdOnglet[i]->lower();
    }
    for (int i = index; i < kTabCount; ++i) {
        cmdOnglet[i]->setValue(i == index);
        if (i == index)
            cmdOnglet[i]->raise();
        else
            cmdOnglet[i]->lower();
    }
    const qint64 mask = m_Tabs[index].Mask;
    cmdPanierAdd->setVisible(mask != kInternetMask);

    std::shared_ptr<outside::DocumentList> shown;
    const bool themes = mask == kThemesMask;
    if (themes) {
        // Gathered once for each document shown: the themes linked to its theme entries.
        if (!m_ThemeSet) {
            m_ThemeSet = g_ContentBase->NewArchiveFolder();
            const auto entries = m_List->Filter(kThemesMask);
            for (qint32 e = 0; e < entries->Count(); ++e) {
                const auto linked = entries->Item(e)->Links()->Filter(0x10000000);
                for (qint32 t = 0; t < linked->Count(); ++t)
                    m_ThemeSet->AddDocument(linked->Item(t), -1);
            }
        }
        shown = m_ThemeSet;
    } else {
        shown = m_List->Filter(mask);
    }
    FillLinkList(shown, themes);

    // A links page's own page ends its Internet links.
    host::ignoringErrors([&] {
        if (mask == kInternetMask && m_Document && m_Document->Type() == doctype::kLinksPage) {
            tlist->setRedraw(false);
            const int row = tlist->addItem(m_Document->Title());
            tlist->setItemData(kDocId, row, QVariant::fromValue<qint16>(-1));
            const QPixmap picture = GetResPicture(26);
            tlist->setItemPicture(row, 1, picture);
            tlist->setItemPicture(row, 2, picture);
        }
    });
    host::ignoringErrors([this] { tlist->setRedraw(true); });
    m_CurrentTab = index;
    padCaptions();
}

void frmOnglet::selectTabByReader(int index) {
    try {
        cmdOnglet_Click(index);
    } catch (const host::Error& e) {
        HandleDataError(e, nullptr, 0);
    }
}

int frmOnglet::nextTab(int step) const {
    if (m_CurrentTab < 0)
        return -1;
    int i = m_CurrentTab;
    for (;;) {
        i = (i + kTabCount + step) % kTabCount;
        if (i == m_CurrentTab)
            return -1;
        if (cmdOnglet[i]->Enabled())
            return i;
    }
}

// ---- keys ----

bool frmOnglet::formKeyDown(QKeyEvent* e) {
    m_keys.press(e);
    const int mods = host::shiftState(e->modifiers());
    const int key = e->key();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (mods & kCtrl)) {
        int step = 0;
        if (key == Qt::Key_Tab && mods == kCtrl)
            step = 1;
        else if (mods == (kCtrl | kShift))
            step = -1;
        if (step == 0)
            return false;
        const int next = nextTab(step);
        if (next >= 0)
            selectTabByReader(next);
        return true;
    }
    if (key == Qt::Key_Insert) {
        // Held down, the chord files the tab once: its repeats would file it again and again.
        if (mods == (kCtrl | kShift) && !m_repeats.repeats(e))
            cmdPanierAdd_Click();
        return true;
    }
    return false;
}

bool frmOnglet::formKeyUp(QKeyEvent* e) {
    m_repeats.released(e);
    // The release counts even when the press went to another window.
    const std::optional<host::KeyStroke> k = m_keys.anyRelease(e);
    if (!k)
        return false;
    const bool esc = k->key == host::VK_ESCAPE;
    const bool ctrlW = k->key == 'W' && k->shift == kCtrl;
    if (!esc && !ctrlW)
        return false;
    hideForm();
    return true;
}

// ---- size and painting ----

void frmOnglet::resizeEvent(QResizeEvent* e) {
    host::Form::resizeEvent(e);
    if (isLoaded())
        Form_Resize();
}

void frmOnglet::Form_Resize() {
    const QRect c = contentsRect();
    const QPoint o = c.topLeft();
    host::ignoringErrors(
        [&] { lblTitle->resize(c.width() - (lblTitle->x() - o.x()) - 2, lblTitle->height()); });
    // Rolled up, or smaller than the tabs need: only painted.
    if (width() < titleBar.SizeX() || height() < titleBar.SizeY()) {
        update();
        return;
    }
    host::ignoringErrors([&] { fitTabRow(); });
    host::ignoringErrors([&] { tlist->resize(c.width() - 2 * kListLeft, tlist->height()); });
    host::ignoringErrors([&] {
        if (m_CurrentTab < 0 || m_Tabs[m_CurrentTab].Mask != kThemesMask)
            return;
        // The paths are cut for the new width again, painted once at the end.
        tlist->setRedraw(false);
        for (int r = 0; r < tlist->listCount(); ++r) {
            host::ignoringErrors([&] {
                QString text;
                const bool cut = FitPath(tlist->itemData(kFullPath, r).toString(), text);
                tlist->setItemData(kCut, r, cut);
                text.prepend(QLatin1Char(' '));
                if (tlist->itemText(r) != text)
                    tlist->setItemText(r, text);
            });
        }
        tlist->setRedraw(true);
    });
    host::ignoringErrors([&] {
        tlist->resize(tlist->width(), c.height() - (tlist->y() - o.y()) - 40);
        Shapetl->setRect(
            QRect(tlist->x() - 1, tlist->y() - 1, tlist->width() + 2, tlist->height() + 2));
    });
    host::ignoringErrors([&] {
        const QLine l = Line1->line();
        Line1->setLine(l.x1(), l.y1(), width(), l.y2());
    });
    host::ignoringErrors(
        [&] { cmdPanierAdd->move(cmdPanierAdd->x(), tlist->y() + tlist->height() + 5); });
    update();
}

void frmOnglet::paintEvent(QPaintEvent* e) {
    host::Form::paintEvent(e);
    QPainter p(this);
    const QRect c = contentsRect();
    p.setPen(host::toQColor(dialoglook::kOutline));
    // A one-pixel pen outlines width + 1 pixels: the rectangle ends on the last column.
    p.drawRect(QRect(c.topLeft(), QSize(c.width() - 1, c.height() - 1)));
    // The title bar takes the window's painting over: the shapes are drawn here.
    if (Shapetl->isOwnVisible())
        Shapetl->paint(p);
    if (Line1->isOwnVisible())
        Line1->paint(p);
    host::ignoringErrors([&] {
        if (m_Document)
            DrawTypeIcon(p, GetResPicture(m_Document->Type()), c.x() + 10, c.y() + 20);
    });
}

void frmOnglet::DrawTypeIcon(QPainter& p, const QPixmap& picture, int x, int y) const {
    if (picture.isNull())
        return;
    const auto px = [](int pixels, int twipsPerPixel) {
        return host::roundHalfEven(host::himetricToTwips(host::pixelsToHimetric(pixels)) /
                                   twipsPerPixel);
    };
    const int w = px(picture.width(), m_TwipsPerPixelX);
    const int h = px(picture.height(), m_TwipsPerPixelY);
    const int top = host::roundHalfEven(y - h / 2.0);
    p.drawPixmap(QRect(x, top, w, h), picture);
}

void frmOnglet::onActivate() {
    if (tlist->isVisible())
        tlist->setFocus();
}
