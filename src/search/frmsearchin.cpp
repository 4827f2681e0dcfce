/*
 * Asks for terms to search within one scope and hands them to the main window through
 * ScopeSearchRole, staying open between searches. setWindowType picks the scope and its question;
 * an unknown scope stores kNone, which makes SearchIn do nothing. SearchIn empties the box, shows
 * the window and gives the box the keyboard. "Rechercher" sends the trimmed text with the current
 * scope, then selects the text again, while "Annuler", Esc and closing only hide the window. Key
 * presses are recorded on press and acted on at release.
 */
#include "search/frmsearchin.h"

#include "controls/tlmsimplebutton.h"
#include "core/mainmodule.h"
#include "core/settings.h"
#include "core/ui/dialoglook.h"
#include "core/ui/sideplace.h"
#include "host/error.h"
#include "host/resources.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>

namespace {

// Design values in twips (client area, 15 twips a pixel).
constexpr int kClientWidth = 3450;
constexpr int kClientHeight = 2040;
constexpr int kIconResource = 2014;
constexpr host::ColorRef kLabelColour = 0x7D4123;
constexpr host::ColorRef kDisabledBack = 0xBEBEBE;

// Any other scope gives an empty string, which setWindowType takes to mean an unknown scope.
QString question(qint32 scope) {
    switch (scope) {
    case domain::scope::kResults:
        return QStringLiteral("dans les résultats ?");
    case domain::scope::kDocument:
        return QStringLiteral("dans le document ?");
    case domain::scope::kSources:
        return QStringLiteral("dans les sources ?");
    case domain::scope::kArchives:
        return QStringLiteral("dans vos archives ?");
    default:
        return QString();
    }
}

// This wraps dialoglook's label with an object name and top-left alignment.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text) {
    QLabel* l = dialoglook::makeLabel(parent, text, dialoglook::font("Arial", 9), kLabelColour);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

// The constructor builds and wires the controls; onLoad places them from twip rectangles.
frmSearchIn::frmSearchIn(QWidget* parent, host::RoleRef<ScopeSearchRole> role)
    : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint), m_role(std::move(role)) {
    setObjectName(QStringLiteral("frmSearchIn"));
    setWindowTitle(QStringLiteral("Rechercher dans..."));
    dialoglook::initDialog(this);
    // Never unloaded by the reader: the next search finds it where it was left.
    setCloseMeansHide(true);

    Label1 = makeLabel(this, "Label1", QStringLiteral("Vous voulez rechercher"));
    Label2 = makeLabel(this, "Label2", QStringLiteral("le ou les termes suivants :"));
    lblWhere = makeLabel(this, "lblWhere", question(domain::scope::kDocument));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    // The form watches the box's events itself; see eventFilter.
    txtSearch->installEventFilter(this);

    const QFont buttonFont = dialoglook::font("Arial", 8.25);
    cmdSearchIn =
        dialoglook::makeButton(this, QStringLiteral("cmdSearchIn"), QStringLiteral("Rechercher"),
                               dialoglook::ButtonRole::Accept, kDisabledBack);
    // The prompt stays open after a search: the accepting button's "fermer" would be wrong.
    host::setTag(cmdSearchIn, QString());
    host::setToolTipText(cmdSearchIn, QString());
    cmdCancel = dialoglook::makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Annuler"),
                                       dialoglook::ButtonRole::Cancel, kDisabledBack);
    for (tlmSimpleButton* b : {cmdSearchIn, cmdCancel})
        b->setFont(buttonFont);

    connect(cmdSearchIn, &tlmControl::Click, this, [this] {
        host::guarded([this] { cmdSearchIn_Click(); },
                      QStringLiteral("frmSearchIn.cmdSearchIn.Click"));
    });
    connect(cmdCancel, &tlmControl::Click, this, [this] {
        host::guarded([this] { cmdCancel_Click(); }, QStringLiteral("frmSearchIn.cmdCancel.Click"));
    });
}

frmSearchIn::~frmSearchIn() = default;

frmSearchIn* frmSearchIn::instance() {
    return host::SingleForm<frmSearchIn>::instance();
}

// An unknown type leaves lblWhere with its previous text but stores kNone. For example,
// setWindowType(kSources) sets the label to "dans les sources ?".
void frmSearchIn::setWindowType(qint32 type) {
    const QString text = question(type);
    if (text.isEmpty()) {
        m_WindowType = domain::scope::kNone;
        return;
    }
    m_WindowType = type;
    lblWhere->setText(text);
}

void frmSearchIn::SearchIn() {
    // Until a known scope is set, SearchIn neither clears the box nor shows the window.
    if (m_WindowType == domain::scope::kNone)
        return;
    txtSearch->clear();
    // A key pressed during an earlier showing and released now is not the reader's here.
    m_keys.clear();
    showForm();
    // What the reader types next goes into its box.
    titleBar.TakeKeyboard(txtSearch);
}

// The rectangles are in twips at 15 a pixel; for example, the box's 3000 twips are 200 design
// pixels wide.
void frmSearchIn::onLoad() {
    dialoglook::setUpFrame(this, titleBar, kClientWidth, kClientHeight);
    Label1->setGeometry(dialoglook::clientRect(this, 225, 90, 2085, 255));
    Label2->setGeometry(dialoglook::clientRect(this, 225, 360, 2610, 270));
    txtSearch->setGeometry(dialoglook::clientRect(this, 195, 660, 3000, 330));
    lblWhere->setGeometry(dialoglook::clientRect(this, 225, 1110, 2205, 270));
    cmdSearchIn->setGeometry(dialoglook::clientRect(this, 615, 1605, 1095, 255));
    cmdCancel->setGeometry(dialoglook::clientRect(this, 1890, 1605, 885, 255));
    titleBar.setResIcon(host::resBitmap(kIconResource));
    // Loaded once and never unloaded: this is the only time it goes to the cursor.
    sideplace::atCursor(this);
    ApplyToolTips(this);
}

// The window moves only vertically, and only while it is visible and overlaps area. It goes 8
// pixels below area, or 8 pixels above it if that would cross the bottom of the available screen.
// For example, with area bottom 500, frame height 150 and available bottom 599, 509 + 150 = 659 >
// 600, so y = area.top - 158.
void frmSearchIn::StandClearOf(const QRect& area) {
    const QRect frame = frameGeometry();
    if (!isVisible() || !frame.intersects(area))
        return;
    const QScreen* screen = this->screen();
    // With no screen, room is empty and the bottom check is skipped.
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const int gap = 8;
    int y = area.bottom() + 1 + gap;
    // bottom() + 1 is used because QRect's bottom is inclusive.
    if (!room.isEmpty() && y + frame.height() > room.bottom() + 1)
        y = area.top() - gap - frame.height();
    move(x(), y); // a window's place is its frame's
}

void frmSearchIn::cmdSearchIn_Click() {
    QString expr = txtSearch->text().trimmed();
    // Blank or whitespace-only text sends nothing, but the text is selected again in every case so
    // the reader can type over it.
    if (!expr.isEmpty()) {
        if (ScopeSearchRole* main = m_role.get()) {
            qint32 mode = m_WindowType;
            main->SearchIn(mode, expr);
        }
    }
    host::ignoringErrors([this] { selectText(); });
}

void frmSearchIn::cmdCancel_Click() {
    hideForm();
}

void frmSearchIn::selectText() {
    txtSearch->setFocus();
    txtSearch->selectAll();
}

bool frmSearchIn::formKeyDown(QKeyEvent* e) {
    // The press is recorded first so formKeyUp can pair it with its release.
    m_keys.press(e);
    const int vk = host::virtualKey(e);
    // Typed in the box, Enter and Esc would only beep: they act at their release.
    return (vk == host::VK_RETURN || vk == host::VK_ESCAPE) && focusWidget() == txtSearch;
}

bool frmSearchIn::formKeyUp(QKeyEvent* e) {
    // Neither action has an enable test, and AnyModifiers lets Enter and Esc act whatever
    // modifiers are held.
    return dialoglook::answerKey(e, m_keys, focusWidget(),
                                 {.cancel = {[this] { cmdCancel_Click(); }, {}},
                                  .validate = {[this] { cmdSearchIn_Click(); }, {}},
                                  .set = dialoglook::KeySet::AnyModifiers});
}

bool frmSearchIn::eventFilter(QObject* watched, QEvent* event) {
    // Selecting all on focus makes the next typing replace the previous terms. The event is still
    // passed on to the base filter.
    if (watched == txtSearch && event->type() == QEvent::FocusIn)
        txtSearch->selectAll();
    return host::Form::eventFilter(watched, event);
}

bool frmSearchIn::event(QEvent* e) {
    // Every activation gives the box the focus, with errors ignored. The base class still handles
    // the event.
    if (e->type() == QEvent::WindowActivate)
        host::ignoringErrors([this] { txtSearch->setFocus(); });
    return host::Form::event(e);
}

void frmSearchIn::paintEvent(QPaintEvent* e) {
    host::Form::paintEvent(e);
    QPainter p(this);
    dialoglook::paintOutline(p, contentsRect());
}
