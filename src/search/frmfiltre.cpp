#include "search/frmfiltre.h"

#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/mainmodule.h"
#include "core/settings.h"
#include "core/ui/dialoglook.h"
#include "core/ui/sideplace.h"
#include "host/error.h"
#include "host/keys.h"
#include "host/lineshape.h"
#include "host/resources.h"
#include "host/units.h"
#include "outside/library/library.h"
#include "outside/library/types.h"
#include "outside/tlist/tlist.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <vector>

namespace {

// Design values in pixels of the client area.
constexpr int kClientWidth = 191; // the 197-pixel window less its 3-pixel frame each side
constexpr int kListWidth = 179;
constexpr int kShapeTop = 41;
constexpr int kMargin = 10; // from the outline to the button, from the button to the bottom
constexpr int kButtonLeft = 128;
constexpr int kButtonWidth = 58;
constexpr int kButtonHeight = 17;
constexpr host::ColorRef kTextColour = 0x7D4123;
constexpr host::ColorRef kDisabledBack = 0xBEBEBE;
constexpr int kIconResource = 2011;
constexpr int kAllMediaRow = 2;
constexpr int kFirstMediaKind = 3;
const QString kFilterKey = QStringLiteral("filter");

struct FilterRow {
    const char* prefix; // UTF-8; the leading blank sets a sub-row off
    qint32 mask;        // as the program writes it: 32 bits
};

// The 32-bit mask of the types named.
constexpr qint32 typesMask(std::initializer_list<qint32> types) {
    qint64 mask = 0;
    for (const qint32 t : types)
        mask |= outside::typeBit(t);
    return static_cast<qint32>(mask);
}

namespace doctype = domain::doctype;

constexpr FilterRow kRows[frmFiltre::kRowCount] = {
    // Every type but the classification nodes, sign-extended as a 32-bit mask is.
    {"Tous les documents (", static_cast<qint32>(~outside::typeBit(doctype::kClassificationNode))},
    {" Les articles (", static_cast<qint32>(doctype::kTextMask)},
    {"Tous les médias (", static_cast<qint32>(doctype::kMediaMask)},
    {" Les photos (",
     typesMask({doctype::kPhoto, doctype::kArtwork, doctype::kPictureWithAnimation})},
    {" Les figures & tableaux (",
     typesMask({doctype::kEconomySheet, doctype::kCountrySheet, doctype::kExperiment})},
    {" Les vidéos & animations (", typesMask({doctype::kVideo, doctype::kAnimationWithPiece,
                                              doctype::kInteractivePiece, doctype::kAnimation})},
    {" Les extraits musicaux (", typesMask({doctype::kMusicalExtract})},
    {" Les cartes (", typesMask({doctype::kCountryMap, doctype::kAnimatedMap, doctype::kMap})},
};

// The outline is one pixel larger than the list on every side; the button comes below it.
int buttonTop(int rows) {
    return kShapeTop + frmFiltre::kRowHeight * rows + 1 + kMargin;
}

int px(int designPixels) {
    return host::twipsToPixelsX(designPixels * 15.0);
}
int py(int designPixels) {
    return host::twipsToPixelsY(designPixels * 15.0);
}

} // namespace

frmFiltre::frmFiltre(QWidget* parent, host::RoleRef<ResultFilterRole> role)
    : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint), m_role(std::move(role)) {
    setObjectName(QStringLiteral("frmFiltre"));
    setWindowTitle(QStringLiteral("Filtrer"));
    dialoglook::initDialog(this);

    lblTitre = new QLabel(QStringLiteral("Vous pouvez choisir d'afficher :"), this);
    lblTitre->setObjectName(QStringLiteral("lblTitre"));
    lblTitre->setTextFormat(Qt::PlainText);
    lblTitre->setFont(dialoglook::font("Arial", 8.25));
    QPalette pal = lblTitre->palette();
    pal.setColor(QPalette::WindowText, host::toQColor(kTextColour));
    lblTitre->setPalette(pal);

    Shape1 = new host::LineShape(host::LineShape::Kind::Rectangle, this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setColor(kTextColour);

    listFrame = new QWidget(this);
    listFrame->setObjectName(QStringLiteral("listFrame"));
    tlFiltres = new outside::TList(listFrame);
    tlFiltres->setObjectName(QStringLiteral("tlFiltres"));
    tlFiltres->setRowHeight(py(kRowHeight));
    // Every row left is in view: the list is as high as its rows.
    tlFiltres->setScrollBars(0);
    for (int i = 0; i < kRowCount; ++i)
        tlFiltres->addItem(QString());

    btnOk = dialoglook::makeButton(this, QStringLiteral("btnOk"), QStringLiteral("Valider"),
                                   dialoglook::ButtonRole::Accept, kDisabledBack);

    const QString where = QStringLiteral("frmFiltre");
    connect(btnOk, &tlmControl::Click, this,
            [this, where] { host::guarded([this] { unload(); }, where + ".btnOk.Click"); });
    connect(tlFiltres, &outside::TList::itemClick, this, [this, where](int row, int button) {
        if (row >= 0 && button == 1)
            host::guarded([this] { ApplySelectedRow(); }, where + ".tlFiltres.ItemClick");
    });
}

frmFiltre::~frmFiltre() = default;

frmFiltre* frmFiltre::instance() {
    return host::SingleForm<frmFiltre>::instance();
}

frmFiltre* frmFiltre::existing() {
    return host::SingleForm<frmFiltre>::existing();
}

qint64 frmFiltre::FilterRowMask(int row) {
    if (row < 0 || row >= kRowCount)
        return 0;
    return outside::maskFromLong(kRows[row].mask);
}

qint64 frmFiltre::rowFilter(int row) const {
    if (row < 0 || row >= tlFiltres->listCount())
        return 0;
    return tlFiltres->itemData(kFilterKey, row).toLongLong();
}

QRect frmFiltre::clientRect(int x, int y, int w, int h) const {
    return dialoglook::clientRect(this, x * 15, y * 15, w * 15, h * 15);
}

void frmFiltre::onLoad() {
    try {
        buildRows();
    } catch (...) {
        // A window half built would show rows of no list; the next opening builds anew.
        unload();
        throw;
    }
}

void frmFiltre::buildRows() {
    ResultFilterRole* main = m_role.get();
    const std::shared_ptr<outside::DocumentList> list = main ? main->DocList() : nullptr;
    const qint64 present = list ? list->TypesPresent() : 0;
    std::array<qint64, kRowCount> masks{};
    std::array<qint32, kRowCount> counts{};
    for (int i = 0; i < kRowCount; ++i) {
        masks[i] = present & FilterRowMask(i);
        counts[i] = list ? list->CountOfTypes(masks[i]) : 0;
        tlFiltres->setItemText(i, QString::fromUtf8(kRows[i].prefix) + QString::number(counts[i]) +
                                      QLatin1Char(')'));
        tlFiltres->setItemData(kFilterKey, i, QVariant::fromValue<qint64>(masks[i]));
    }
    // The fixed number of each row left, in the list's order.
    std::vector<int> fixedRow(kRowCount);
    std::iota(fixedRow.begin(), fixedRow.end(), 0);
    for (int i = kRowCount - 1; i >= 0; --i) {
        if (counts[i] <= 0) {
            tlFiltres->removeItem(i);
            fixedRow.erase(fixedRow.begin() + i);
        }
    }
    // "All media" says nothing more than a kind that holds every medium of the list. The
    // kinds are compared by their fixed row: the removals shifted the list's indexes.
    const auto allMedia = std::find(fixedRow.begin(), fixedRow.end(), kAllMediaRow);
    if (allMedia != fixedRow.end()) {
        for (int i = kFirstMediaKind; i < kRowCount; ++i) {
            if (counts[i] == counts[kAllMediaRow]) {
                tlFiltres->removeItem(static_cast<int>(allMedia - fixedRow.begin()));
                break;
            }
        }
    }

    // The client area ends below the button: its height follows the rows left.
    const int rows = tlFiltres->listCount();
    dialoglook::setUpFrame(this, titleBar, kClientWidth * 15,
                           (buttonTop(rows) + kButtonHeight + kMargin) * 15);
    layOut(rows);

    const int selected =
        list ? tlFiltres->findItemData(kFilterKey, QVariant::fromValue<qint64>(list->TypeFilter()))
             : -1;
    tlFiltres->setListIndex(selected);

    titleBar.setResIcon(host::resBitmap(kIconResource));
    sideplace::atCursor(this);
    ApplyToolTips(this);
}

void frmFiltre::layOut(int rows) {
    const int listHeight = kRowHeight * rows;
    lblTitre->setGeometry(clientRect(12, 16, 163, 17));
    Shape1->setRect(clientRect(8, kShapeTop, kListWidth + 2, listHeight + 1));
    listFrame->setGeometry(clientRect(9, kShapeTop + 1, kListWidth, std::max(0, listHeight - 1)));
    tlFiltres->setGeometry(0, 0, px(kListWidth), py(listHeight));
    btnOk->setGeometry(clientRect(kButtonLeft, buttonTop(rows), kButtonWidth, kButtonHeight));
}

void frmFiltre::ApplySelectedRow() {
    const int row = tlFiltres->listIndex();
    if (row < 0)
        return;
    const qint64 mask = rowFilter(row);
    ResultFilterRole* main = m_role.get();
    const std::shared_ptr<outside::DocumentList> list = main ? main->DocList() : nullptr;
    if (!list)
        return;
    if (mask == list->TypeFilter())
        return;
    if (list->CountOfTypes(mask) <= 0)
        return;
    main->SetDocList(list->Filter(mask), QString(), domain::listorigin::kFilter);
}

bool frmFiltre::formKeyDown(QKeyEvent* e) {
    m_keys.press(e);
    // Enter belongs to the window, which acts at its release: the button that has the focus
    // must not take its press for the start of a click it will never finish.
    return host::virtualKey(e) == host::VK_RETURN && host::shiftState(e->modifiers()) == 0;
}

bool frmFiltre::formKeyUp(QKeyEvent* e) {
    switch (dialoglook::releaseAction(e, m_keys)) {
    case dialoglook::KeyAction::Hide:
        hideForm();
        return true;
    case dialoglook::KeyAction::Cancel:
        unload();
        return true;
    case dialoglook::KeyAction::Validate: {
        // Enter on a row is the row chosen and « Valider » at once: the filter applies and
        // the window goes, as the reader who pressed it expects.
        const QPointer<frmFiltre> alive(this);
        host::ignoringErrors([this] { ApplySelectedRow(); });
        if (alive && !alive->isUnloading())
            unload();
        return true;
    }
    case dialoglook::KeyAction::None:
        break;
    }
    return false;
}

void frmFiltre::paintEvent(QPaintEvent* e) {
    host::Form::paintEvent(e);
    QPainter p(this);
    dialoglook::paintOutline(p, contentsRect());
    // The title bar's hook takes the window's paint events before the shapes' own painter
    // sees them: the outline around the list is drawn here.
    Shape1->paint(p);
}
