// The keyword window "Préciser la recherche ": its design, layout, keyword list, the
// reader's choice of a keyword, and the showing of what the keyword search finds (the
// search itself is the service of keywordsearch.cpp).
#include "search/frmthesaurus.h"

#include "controls/tlmsimplebutton.h"
#include "core/dataerror.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/ui/dialoglook.h"
#include "core/ui/errorhandler.h"
#include "core/ui/frmmessage.h"
#include "core/ui/sideplace.h"
#include "host/colors.h"
#include "host/error.h"
#include "host/form.h"
#include "host/lineshape.h"
#include "host/resources.h"
#include "host/services.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "outside/tlist/tlist.h"
#include "search/frmphon.h"
#include "search/keywordsearch.h"
#include "search/pageparams.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace {

// The design, in pixels of the window.
constexpr int kDesignWidth = 451;
constexpr int kDesignHeight = 434;
constexpr int kRolledUpMinWidth = 430;
constexpr int kRolledUpHeight = 100;
// Where it is first wanted on the main window: in the lower right corner, a little in.
constexpr int kOffset = 24;
constexpr int kIconResource = 2007;

constexpr int kLabelLeft = 21;
constexpr int kLabelTops[] = {15, 34, 52}; // Lbl(0), LblRequete, Lbl(1)
constexpr QSize kCancelSize(117, 20);
constexpr QSize kInternetSize(184, 17);
constexpr QSize kPictureSize(10, 20);
constexpr int kHeaderHeight = 30;
constexpr int kRuleY = 29;
constexpr int kRowHeight = 22;
// The list draws a header's text 3 pixels inside its cell on each side.
constexpr int kHeaderTextMargins = 8;
// Room for the list's vertical scroll bar once the rows no longer fit.
constexpr int kScrollBarRoom = 13;

constexpr host::ColorRef kLabelColour = 0x69412D;
constexpr host::ColorRef kListFrame = 0xE6D2C8;
constexpr host::ColorRef kText = 0x7D4123;
constexpr host::ColorRef kListBack = 0xFFF5F0;
constexpr host::ColorRef kSelectedBack = 0xD5B6A8;

QLabel* makeLabel(QWidget* parent, const QString& text, bool bold, bool wrap) {
    QLabel* l =
        dialoglook::makeLabel(parent, text, dialoglook::font("Arial", 8.25, bold), kLabelColour);
    l->setWordWrap(wrap);
    return l;
}

// "Annuler la précision": the look of the dialogs' cancelling button, with a frame of its
// own under the mouse and when pressed; its toggled looks repeat the plain ones.
void applyCancelLook(tlmSimpleButton* b) {
    b->setBorderSize(0);
    struct Look {
        host::ColorRef fore, back, shadow, border;
    };
    const Look looks[] = {
        {0x7D4123, 0xFFF5F0, 0xFFF5F0, 0xFFF5F0}, // normal
        {0x7D4123, 0x00A0FF, 0xC8F0FF, 0x4BC3FA}, // hovered
        {0x7D4123, 0x00EAFF, 0x034D69, 0xC8F0FF}, // pressed
        {0xC29484, 0xDBC5C0, 0xCCCCCC, 0x666666}, // disabled
    };
    for (int i = 0; i < 4; ++i) {
        const auto state = static_cast<tlmSimpleButton::ColorSlot>(i);
        b->setColor(static_cast<tlmSimpleButton::ColorSlot>(tlmSimpleButton::ForeNormal + state),
                    looks[i].fore);
        b->setColor(
            static_cast<tlmSimpleButton::ColorSlot>(tlmSimpleButton::ForeToggleNormal + state),
            looks[i].fore);
        b->setColor(static_cast<tlmSimpleButton::ColorSlot>(tlmSimpleButton::BackNormal + state),
                    looks[i].back);
        b->setColor(
            static_cast<tlmSimpleButton::ColorSlot>(tlmSimpleButton::BackToggleNormal + state),
            looks[i].back);
        b->setColor(static_cast<tlmSimpleButton::ColorSlot>(tlmSimpleButton::ShadowNormal + state),
                    looks[i].shadow);
        b->setColor(static_cast<tlmSimpleButton::ColorSlot>(tlmSimpleButton::BorderNormal + state),
                    looks[i].border);
    }
}

// The decorative mark beside "Annuler la précision".
QPixmap markPicture() {
    QPixmap pix(kPictureSize);
    pix.fill(host::toQColor(dialoglook::kBack));
    QPainter p(&pix);
    p.fillRect(QRect(3, 4, 4, 12), host::toQColor(dialoglook::kOutline));
    p.fillRect(QRect(4, 5, 2, 10), host::toQColor(kText));
    return pix;
}

} // namespace

frmThesaurus::frmThesaurus(QWidget* parent, host::RoleRef<KeywordWindowRole> role)
    : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint), m_role(std::move(role)) {
    setObjectName(QStringLiteral("frmThesaurus"));
    setWindowTitle(QStringLiteral("Préciser la recherche "));
    // The reader's close only hides the window; the program's unloads go through.
    setCloseMeansHide(true);
    dialoglook::initDialog(this);
    createControls();
}

frmThesaurus::~frmThesaurus() = default;

frmThesaurus* frmThesaurus::instance() {
    frmThesaurus* f = host::SingleForm<frmThesaurus>::instance();
    // Using the object loads it, hidden: the main window's shutdown unloads it then.
    if (!f->isLoaded())
        f->load();
    return f;
}

frmThesaurus* frmThesaurus::existing() {
    return host::SingleForm<frmThesaurus>::existing();
}

void frmThesaurus::createControls() {
    Lbl[0] = makeLabel(
        this,
        QStringLiteral("Vous pouvez préciser le mot clé qui correspond le mieux à votre requête :"),
        false, false);
    LblRequete = makeLabel(this, QString(), true, false);
    Lbl[1] = makeLabel(this, QString(), false, true);
    Lbl[0]->setObjectName(QStringLiteral("Lbl"));
    host::setControlIndex(Lbl[0], 0);
    Lbl[1]->setObjectName(QStringLiteral("Lbl"));
    host::setControlIndex(Lbl[1], 1);
    LblRequete->setObjectName(QStringLiteral("LblRequete"));

    // The frame's outline is drawn by the window's own painting (see paintEvent).
    shapeTList = new host::LineShape(host::LineShape::Kind::Rectangle, this);
    shapeTList->setColor(dialoglook::kOutline);

    cadreTlist = new QFrame(this);
    cadreTlist->setObjectName(QStringLiteral("cadreTlist"));
    cadreTlist->setFrameShape(QFrame::NoFrame);
    cadreTlist->setAutoFillBackground(true);
    QPalette pal = cadreTlist->palette();
    pal.setColor(QPalette::Window, host::toQColor(kListFrame));
    cadreTlist->setPalette(pal);
    lstThesaurus = new outside::TList(cadreTlist);
    lstThesaurus->setObjectName(QStringLiteral("lstThesaurus"));

    // The rule under the list's header lies over the list: it is drawn on a clear strip
    // that lets the mouse through to the header.
    auto* ruleStrip = new QWidget(cadreTlist);
    ruleStrip->setObjectName(QStringLiteral("lnStrip"));
    ruleStrip->setAttribute(Qt::WA_TransparentForMouseEvents);
    ruleStrip->setFocusPolicy(Qt::NoFocus);
    ruleStrip->raise();
    ln = new host::LineShape(host::LineShape::Kind::Line, ruleStrip);
    ln->setColor(kText);

    for (int i = 1; i <= 2; ++i) {
        cmdSearch[i] = new tlmSimpleButton(this);
        cmdSearch[i]->setObjectName(QStringLiteral("cmdSearch"));
        host::setControlIndex(cmdSearch[i], i);
    }
    tlmSimpleButton* cancel = cmdSearch[1];
    cancel->setCaption(QStringLiteral("Annuler la précision"));
    cancel->setFont(dialoglook::font("Arial", 8.25));
    applyCancelLook(cancel);
    const QString cancelTip = QStringLiteral("Annuler le choix dans la liste des mots-clés");
    host::setTag(cancel, cancelTip);
    host::setToolTipText(cancel, cancelTip);
    cancel->resize(kCancelSize);

    tlmSimpleButton* internet = cmdSearch[2];
    internet->setCaption(QStringLiteral("Étendre la recherche sur Internet"));
    internet->setFont(dialoglook::font("MS Sans Serif", 8.25));
    // A link-like button: only its text changes colour on the window's background.
    dialoglook::applyTextButtonLook(internet, 0xC29484, 0xBEBEBE);
    internet->setCaptionAlignH(0);
    internet->setCaptionPaddingLeft(28);
    internet->setPictureAlignH(0);
    internet->setPicturePaddingRight(10);
    internet->setPicture(dialoglook::arrowPicture(0xC29484));
    internet->setPictureOver(dialoglook::arrowPicture(0x00A0FF));
    internet->setPictureDown(dialoglook::arrowPicture(0x00EAFF));
    internet->setPictureDisabled(dialoglook::arrowPicture(0xBEBEBE));
    internet->resize(kInternetSize);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    pal = Picture1->palette();
    pal.setColor(QPalette::Window, host::toQColor(dialoglook::kBack));
    Picture1->setPalette(pal);
    Picture1->setPixmap(markPicture());
    Picture1->resize(kPictureSize);

    const QString where = QStringLiteral("frmThesaurus");
    for (int i = 1; i <= 2; ++i)
        connect(cmdSearch[i], &tlmControl::Click, this, [this, i, where] {
            host::guarded([this, i] { cmdSearch_Click(i); }, where + ".cmdSearch.Click");
        });
    connect(lstThesaurus, &outside::TList::itemClick, this, [this, where](int row, int) {
        host::guarded([this, row] { lstThesaurus_ItemClick(row); },
                      where + ".lstThesaurus.ItemClick");
    });
    // Our list raises its cell click for the header only, which is no row: nothing is chosen
    // then, whatever the button.
    connect(lstThesaurus, &outside::TList::cellClick, this,
            [this, where](outside::TListCell cell, int button) {
                if (button != 1)
                    return;
                host::guarded([this, cell] { lstThesaurus_ItemClick(cell.gridRow - 1); },
                              where + ".lstThesaurus.CellClick");
            });
    connect(lstThesaurus, &outside::TList::keyPress, this, [this, where](int& keyAscii) {
        if (keyAscii != 13 && keyAscii != 32)
            return;
        const int row = lstThesaurus->listIndex();
        keyAscii = 0;
        host::guarded([this, row] { lstThesaurus_ItemClick(row); },
                      where + ".lstThesaurus.KeyPress");
    });
    // The clicks before the double click have chosen the row already.
    connect(lstThesaurus, &outside::TList::cellDblClick, this,
            [this](outside::TListCell) { hideForm(); });
    // The close button closed the window already (the close is refused and hides it).
    connect(&titleBar, &tlmTitleBar::Click, this, [this](int button) {
        if (button == 1)
            hideForm();
    });
    connect(&titleBar, &tlmTitleBar::Resize, this,
            [this](int w, int h) { setGeometry(x(), y(), w, h); });
}

void frmThesaurus::FillKeywordList(outside::TList* list,
                                   const std::shared_ptr<outside::KeywordMatches>& keywords) {
    Lbl[1]->setText(QString());
    if (!list)
        return;
    host::Error error;
    {
        // Painting and the pointer come back however the filling ends.
        struct RedrawOn {
            outside::TList* list;
            ~RedrawOn() { list->setRedraw(true); }
        } redrawOn{list};
        std::optional<host::WaitCursor> wait;
        if (keywords) {
            list->setRedraw(false);
            list->clear();
            try {
                wait.emplace();
                list->setAppendFlag(false);
                const qint32 n = keywords->Count();
                for (qint32 i = 0; i < n; ++i) {
                    list->addItem(QStringLiteral(" ") + keywords->ItemTitle(i) + QLatin1Char('\t') +
                                  QString::number(keywords->ResultCount(i)));
                    const int row = list->newIndex();
                    list->setRowStyle(row, 1);
                    list->setRowFlag(row, -1);
                    list->setCellBold(row, 0, keywords->MatchKind(i) == 1);
                }
                Lbl[1]->setText(QStringLiteral("( %1 possibilité%2 )")
                                    .arg(n)
                                    .arg(n > 1 ? QStringLiteral("s") : QString()));
                if (list->listCount() > 0)
                    list->setRowHeight(kRowHeight);
                layOut();
            } catch (const host::Error& e) {
                error = e;
            }
        }
        // An error leaves the rows added so far as they are, the selection too.
        if (!error.isSet())
            list->setListIndex(-1);
    }
    HandleDataError(error, nullptr, 0);
}

void frmThesaurus::lstThesaurus_ItemClick(int index) {
    if (index == -1)
        return;
    // A row chosen while « Annuler la précision » waits for its ranking is the reader's
    // latest word: that ranking is given up, its list never covers this one. Any other
    // search under way owns the state.
    if (SearchRunning() && !GiveUpWaitingSearch())
        return;
    cmdSearch[1]->setEnabled(true);
    cmdSearch[2]->setEnabled(true);
    if (!m_Keywords)
        return; // no search has filled the list
    if (!RunDataStep(m_Viewer, 0, [&] { m_DocList = m_Keywords->Results(index); }))
        return;
    if (!RunDataStep(m_Viewer, 0, [&] {
            if (m_DocList)
                m_DocList->SetCaption(ResultListCaption(m_Keywords->ItemTitle(index)));
        }))
        return;
    KeywordWindowRole* main = m_role.get();
    if (m_DocList) {
        if (!RunDataStep(m_Viewer, 0, [&] { CheckDataAvailable(m_Viewer); }))
            return;
        // From the hit search on nothing stops the choice: without hits the list is
        // shown all the same, never with the hits of an earlier search.
        m_Hilites = nullptr;
        host::ignoringErrors([&] {
            if (m_Viewer)
                m_Hilites = m_DocList->Hits(m_Viewer->ScrollingPane(), m_LastSearch);
        });
        host::ignoringErrors([&] {
            if (main)
                main->setResultHilites(m_Hilites);
        });
        host::ignoringErrors([&] {
            if (main && m_Hilites) {
                bool on = true;
                main->SetHilitesButtonState(on);
            }
        });
    }
    host::ignoringErrors([&] {
        if (main)
            main->SetDocList(m_DocList, QString(), domain::listorigin::kKeywords);
    });
}

void frmThesaurus::cmdSearch_Click(int index) {
    if (index == 1) {
        // A search under way owns the state this one would write.
        if (SearchRunning())
            return;
        cmdSearch[2]->setEnabled(false);
        if (const int chosen = lstThesaurus->listIndex(); chosen != -1) {
            const RunningSearch running;
            const QPointer<frmThesaurus> self(this);
            lstThesaurus->setListIndex(-1);
            if (!RunDataStep(m_Viewer, 0, [&] { CheckDataAvailable(m_Viewer); }))
                return;
            bool found = false;
            m_GivenUp = false;
            if (!RunDataStep(m_Viewer, 0, [&] { found = FullText(m_Viewer, m_LastSearch); }) ||
                !self)
                return;
            // A row chosen meanwhile gave the ranking up, or came as it ended: the list shown
            // is that row's.
            if (m_GivenUp || lstThesaurus->listIndex() != -1) {
                // Nothing shown changed: the choice is still the one shown.
                if (lstThesaurus->listIndex() == -1)
                    lstThesaurus->setListIndex(chosen);
                cmdSearch[2]->setEnabled(true);
                return;
            }
            KeywordWindowRole* main = m_role.get();
            if (!found) {
                // The keywords were offered over an emptied list, the texts holding the
                // expression nowhere: cancelling the choice goes back to that list.
                m_DocList = nullptr;
                m_Hilites = nullptr;
                if (!RunDataStep(m_Viewer, 0, [&] {
                        if (main) {
                            main->setResultHilites(nullptr);
                            main->SetDocList(nullptr, QString(), domain::listorigin::kKeywords);
                        }
                    }))
                    return;
            } else {
                if (!RunDataStep(m_Viewer, 0, [&] {
                        if (main)
                            main->setResultHilites(m_Hilites);
                    }))
                    return;
                if (!RunDataStep(m_Viewer, 0, [&] {
                        if (main)
                            main->SetDocList(m_DocList, QString(), domain::listorigin::kKeywords);
                    }))
                    return;
            }
        }
        cmdSearch[1]->setEnabled(false);
        return;
    }
    if (index != 2)
        return;
    const int row = lstThesaurus->listIndex();
    if (row == -1 || !m_Keywords || !g_ContentBase)
        return;
    // The page names the keyword itself, not the row with its count.
    QString params;
    if (!RunDataStep(m_Viewer, 0, [&] {
            params = qznappParams(g_ContentBase->DataPath(), m_Keywords->ItemTitle(row),
                                  m_Keywords->ItemID(row));
        }))
        return;
    RunDataStep(m_Viewer, 0, [&] {
        outside::HtmlPage page;
        page.FillTemplate(g_ContentBase->TemplateFolder() + QStringLiteral("qznapp.htp"),
                          g_ContentBase->PageFolder() + QStringLiteral("qznapp.htm"), params);
    });
}

void frmThesaurus::onLoad() {
    resize(kDesignWidth, kDesignHeight);
    m_LoadWidth = width();
    m_LoadHeight = height();
    placeBesideNavigator();

    outside::TList* list = lstThesaurus;
    list->setLeftMargin(10);
    list->setFont(dialoglook::font("Arial", 10));
    const QString countHeader = QStringLiteral("Nombre de résultats");
    list->setColumnHeader(1, countHeader);
    // The count column is as wide as its header needs.
    list->setColumnWidth(1, std::max(list->columnWidth(1),
                                     QFontMetrics(list->font()).horizontalAdvance(countHeader) +
                                         kHeaderTextMargins));
    list->setColumnHeader(0, QStringLiteral("   Mots clés"));
    list->setHeaderHeight(kHeaderHeight);
    list->setBackColor(kListBack);
    list->setForeColor(kText);
    list->setSelForeColor(kText);
    list->setSelBackColor(kSelectedBack);

    cmdSearch[2]->setEnabled(false);
    cmdSearch[1]->setEnabled(false);

    // A sizable window: the frame is set before the title bar hooks it.
    tlmTitleBar::setThickFrame(this, true);
    titleBar.setAutosize(true);
    titleBar.SubClass(this);
    titleBar.setSizeX(m_LoadWidth);
    titleBar.setSizeY(m_LoadHeight);
    titleBar.setSizeXMin(kRolledUpMinWidth);
    titleBar.setSizeYMin(kRolledUpHeight);
    titleBar.setResIcon(host::resBitmap(kIconResource));

    ln->setLine(0, kRuleY, list->width(), kRuleY);

    dialoglook::setMainWindowOwner(this);
    m_keys.clear();
    layOut();
}

void frmThesaurus::onUnload(bool& cancel) {
    Q_UNUSED(cancel);
    m_Viewer = nullptr;
    m_Hilites = nullptr;
    m_DocList = nullptr;
    m_Keywords = nullptr;
    m_search.Reset();
}

bool frmThesaurus::formKeyDown(QKeyEvent* e) {
    m_keys.press(e);
    return false;
}

bool frmThesaurus::formKeyUp(QKeyEvent* e) {
    // Enter is the list's (it chooses the selected row): the window takes Esc and Ctrl+W.
    return dialoglook::hideOnRelease(this, e, m_keys);
}

void frmThesaurus::paintEvent(QPaintEvent* e) {
    host::Form::paintEvent(e);
    QPainter p(this);
    dialoglook::paintOutline(p, contentsRect());
    // The title bar takes the window's painting over, so the frame around the list is
    // drawn here rather than by the shapes' own painter.
    if (shapeTList->isOwnVisible())
        shapeTList->paint(p);
}

void frmThesaurus::resizeEvent(QResizeEvent* e) {
    host::Form::resizeEvent(e);
    if (isLoaded())
        layOut();
}

// Left to itself a new window goes where the window system puts it, at worst the screen's
// corner far from the reader. Once, at load (or at its first showing when the main window
// was not shown yet), it is wanted in the main window's lower right corner, and goes to the
// nearest place inside the reader that leaves the document's first lines, its medium and
// the result list in sight, as every side window does. It keeps the place the reader gives
// it while that is on the reader.
void frmThesaurus::placeBesideNavigator() {
    const QWidget* main = mainWindow();
    if (!main || !main->isVisible())
        return;
    m_placed = true;
    const QSize size = frameGeometry().size();
    const QPoint corner(main->width() - size.width() - kOffset,
                        main->height() - size.height() - kOffset);
    sideplace::place(this, main->mapToGlobal(corner));
}

void frmThesaurus::showEvent(QShowEvent* e) {
    // Loaded before the main window showed, or left away from it since: back beside the
    // reader.
    if (const QWidget* main = mainWindow();
        !m_placed || (main && !main->frameGeometry().intersects(frameGeometry())))
        placeBesideNavigator();
    host::Form::showEvent(e);
    host::ignoringErrors([this] { lstThesaurus->setFocus(); });
}

void frmThesaurus::onActivate() {
    lstThesaurus->setFocus();
}

void frmThesaurus::layOut() {
    // Smaller than at load (rolled up): the height goes back to the load height, which the
    // title bar holds at the rolled-up height while the window is rolled up.
    if (width() < m_LoadWidth || height() < m_LoadHeight) {
        resize(width(), m_LoadHeight);
        return;
    }
    const QRect c = contentsRect();
    const QPoint o = c.topLeft();
    const int W = c.width(), H = c.height();

    const int labelWidth = std::max(0, W - 2 * kLabelLeft);
    QLabel* const labels[] = {Lbl[0], LblRequete, Lbl[1]};
    for (int i = 0; i < 3; ++i) {
        QLabel* l = labels[i];
        const int h = l->wordWrap() ? l->heightForWidth(labelWidth) : l->sizeHint().height();
        l->setGeometry(o.x() + kLabelLeft, o.y() + kLabelTops[i], labelWidth, std::max(0, h));
    }

    cmdSearch[1]->move(o + QPoint(18, H - 49));
    cmdSearch[2]->move(o + QPoint(W - cmdSearch[2]->width() - 12, H - 44));
    Picture1->move(o + QPoint(8, cmdSearch[1]->y() - o.y() - 7));
    cadreTlist->setGeometry(o.x() + 9, o.y() + 86, std::max(0, W - 17), std::max(0, H - 143));
    shapeTList->setRect(
        QRect(o.x() + 8, o.y() + 85, cadreTlist->width() + 2, cadreTlist->height() + 2));
    lstThesaurus->setGeometry(0, 0, cadreTlist->width(), cadreTlist->height());

    outside::TList* list = lstThesaurus;
    const bool overflow = list->rowHeight() * list->listCount() > list->height();
    list->setColumnWidth(0, list->width() - list->columnWidth(1) - (overflow ? kScrollBarRoom : 0));
    QWidget* ruleStrip = ln->container();
    ruleStrip->setGeometry(0, 0, list->width(), kRuleY + 1);
    ruleStrip->raise();
    ln->setLine(0, kRuleY, list->width(), kRuleY);

    titleBar.setSizeXMin(titleBar.SizeX());
    update();
}

// ---- the search ----

namespace {

bool& searchRunningFlag() {
    static bool running = false;
    return running;
}

// Internet offers made so far: a repeated search that made its own offer is not followed
// by a second one for the same word.
int& internetOffers() {
    static int offers = 0;
    return offers;
}

outside::ContentBase& contentBase() {
    if (!g_ContentBase)
        outside::raise(outside::code::BaseUnusable,
                       QStringLiteral("La base documentaire n'est pas ouverte."));
    return *g_ContentBase;
}

outside::HitPane* paneOf(const outside::Medview* viewer) {
    return viewer ? viewer->ScrollingPane() : nullptr;
}

outside::SearchRun*& waitingRun() {
    static outside::SearchRun* run = nullptr;
    return run;
}

// Échap, wherever the keyboard is, gives up the search that waits for its ranking; the
// key goes no further. A modal window in front (a message, « À propos », the options
// opened meanwhile) answers its own Échap first: the search goes on behind it.
class EscapeGivesUp : public QObject {
public:
    explicit EscapeGivesUp(outside::SearchRun& run) : m_run(run) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~EscapeGivesUp() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            !QApplication::activeModalWidget()) {
            m_run.cancel();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    outside::SearchRun& m_run;
};

// Counts the searches begun: a search whose wait ended under a loop that outlasted it (a
// window opened meanwhile) finds on its way back whether another began since.
quint64& searchesBegun() {
    static quint64 begun = 0;
    return begun;
}

// The window answers while a search's ranking runs: it paints, takes keys and clicks, and
// shows the busy pointer; Échap or a new search gives the search up. All of that ends with
// the ranking, even when a window opened meanwhile still runs its own loop above this one:
// the pointer is the reader's again, Échap is that window's, and a new search may begin.
// One that does makes this one's answer stale: it is then given up on the way back.
bool waitAnswering(outside::SearchRun& run) {
    std::optional<host::WaitCursor> busy(std::in_place);
    auto escape = std::make_unique<EscapeGivesUp>(run);
    outside::SearchRun* const outer = std::exchange(waitingRun(), &run);
    const quint64 begun = searchesBegun();
    const bool running = searchRunningFlag();
    bool ended = false;
    const bool done = run.waitAnswering([&] {
        ended = true;
        busy.reset();
        escape.reset();
        waitingRun() = outer;
        searchRunningFlag() = false;
    });
    if (!ended) {
        waitingRun() = outer;
        return done;
    }
    const bool stale = searchesBegun() != begun;
    if (!stale)
        searchRunningFlag() = running;
    return done && !stale;
}

} // namespace

bool frmThesaurus::GiveUpWaitingSearch() {
    outside::SearchRun* run = waitingRun();
    if (!run)
        return false;
    run->cancel();
    return true;
}

bool frmThesaurus::SearchRunning() {
    return searchRunningFlag();
}

frmThesaurus::RunningSearch::RunningSearch() : m_outer(searchRunningFlag()) {
    searchRunningFlag() = true;
    ++searchesBegun();
}

frmThesaurus::RunningSearch::~RunningSearch() {
    searchRunningFlag() = m_outer;
}

qint32 frmThesaurus::Found() const {
    return m_Keywords ? m_Keywords->Count() : 0;
}

bool frmThesaurus::retryingData(const QPointer<outside::Medview>& viewer,
                                const std::function<void()>& step) {
    const QPointer<frmThesaurus> self(this);
    DataStepRules rules;
    rules.anyFailure = true;
    rules.stopsSilently = [&](const host::Error&) { return self.isNull(); };
    rules.stillThere = [&] { return !self.isNull(); };
    // The window's own event loops may have closed the program meanwhile.
    return RunDataStep(viewer.data(), 0, step, rules) && !self.isNull();
}

bool frmThesaurus::Search(outside::Medview* viewer, QString& expr, qint32& mode,
                          const std::function<bool()>& readerAtWork) {
    mode = domain::scope::kEncyclopedia;
    m_UserChoice = false;
    m_GivenUp = false;
    cmdSearch[1]->setEnabled(false);
    cmdSearch[2]->setEnabled(false);
    expr = expr.trimmed();
    setLastSearch(QString());
    if (expr.isEmpty())
        return false;

    const QPointer<outside::Medview> view(viewer);
    const QPointer<frmThesaurus> self(this);
    // The section the list is asked for: a search asked from the home page is the
    // encyclopedia's.
    const qint32 startedIn = [this] {
        const KeywordWindowRole* main = m_role.get();
        const qint32 now = main ? main->NavMode() : domain::navmode::kEncyclopedia;
        return now == domain::navmode::kHome ? domain::navmode::kEncyclopedia : now;
    }();
    KeywordLookup lookup;
    if (!retryingData(view, [&] {
            CheckDataAvailable(view.data());
            m_Viewer = view.data();
            m_Keywords = nullptr;
            m_MediaviewFilter = KeywordSearchService::AllGroups();
            lookup = m_search.Lookup(contentBase(), expr);
        }))
        return false;
    m_Keywords = lookup.keywords;
    // Keywords found make the search a success, whatever comes of the rest.
    const bool keywordsFound = lookup.count > 0;
    if (keywordsFound)
        setLastSearch(expr);

    KeywordSearchResult found;
    if (!retryingData(view, [&] {
            found = m_search.Documents(contentBase(), lookup, paneOf(view.data()), expr,
                                       m_MediaviewFilter, waitAnswering);
        }))
        return keywordsFound;
    if (found.outcome == KeywordOutcome::GivenUp) {
        m_GivenUp = true;
        return false;
    }
    const bool readerBusy = readerAtWork && readerAtWork();

    if (found.outcome != KeywordOutcome::Found)
        return offerOtherSearches(view.data(), expr, mode, found.outcome);

    // A search's list belongs to the section it was asked in, as a search asked from the
    // home page goes to the encyclopedia first: the reader who went to another section while
    // the ranking ran (the home page, the chronology…) is taken back, or the list would stand
    // over a page that has none.
    if (KeywordWindowRole* main = m_role.get();
        main && main->NavMode() != startedIn &&
        !retryingData(view, [main, startedIn] { main->setNavMode(startedIn); }))
        return keywordsFound;

    m_DocList = found.list;
    m_Hilites = found.hits;
    if (found.chooseKeyword) {
        FillKeywordList(lstThesaurus, m_Keywords);
        LblRequete->setText(QStringLiteral("\" ") + expr + QStringLiteral(" \""));
        if (KeywordWindowRole* main = m_role.get())
            main->HideSideWindowsForKeywords();
        // The hidden windows go before this one shows: shown at once, it would come up
        // under them, and a click queued on one of them would land on nothing.
        host::doEvents();
        if (!self)
            return true;
        m_UserChoice = true;
        showForm();
    }
    const bool firstShowing = found.chooseKeyword && !m_everShown;
    m_everShown = m_everShown || found.chooseKeyword;
    const bool shown = retryingData(view, [&] {
        if (KeywordWindowRole* main = m_role.get()) {
            main->setResultHilites(m_Hilites);
            main->SetDocList(m_DocList, found.caption, domain::listorigin::kKeywords);
        }
    });
    // Placed at its load, before the list it comes with opened the navigator (and a theme
    // shown first unfolded its tree): placed again beside them, once.
    if (firstShowing && self && isVisible())
        placeBesideNavigator();
    // Shown for the reader's choice: the next key, an arrow in the list or Échap, is the
    // window's, as when the reader asks for it again; unless the reader, meanwhile, typed or
    // clicked elsewhere: the rest of that typing goes where the reader put it.
    if (found.chooseKeyword && self && isVisible() && !readerBusy)
        titleBar.TakeKeyboard(lstThesaurus);
    return shown || keywordsFound || found.chooseKeyword;
}

bool frmThesaurus::offerOtherSearches(outside::Medview* viewer, QString& expr, qint32& mode,
                                      KeywordOutcome outcome) {
    // Words too common or prefixes too short, set aside on purpose: no form and no other
    // site would find more, but the reader can type something that finds.
    if (const QString why = outside::SearchQuery::parse(expr).unusableReason(); !why.isEmpty()) {
        ShowMessage(why, MsgOk);
        return false;
    }
    const QPointer<frmThesaurus> self(this);
    const QPointer<outside::Medview> view(viewer);
    // Held here: the window may be gone after the forms window or the message.
    const host::RoleRef<KeywordWindowRole> role = m_role;
    // The word was searched and found nothing: the list behind the forms window and the
    // question is no longer the answer of an earlier search, rows and count alike.
    m_DocList = nullptr;
    m_Hilites = nullptr;
    host::ignoringErrors([&] {
        if (KeywordWindowRole* main = role.get())
            main->SetDocList(nullptr, QString(), domain::listorigin::kKeywords);
    });
    bool result = false;
    const int offersBefore = internetOffers();
    // The approximate forms only when the keyword index knew no keyword near the word.
    if (outcome == KeywordOutcome::NoKeyword && frmPhon::GetForme(expr)) {
        // The forms window is gone from the screen before the new search paints its
        // results; without it the list would be filled under a window still shown.
        host::doEvents();
        if (!self)
            return false;
        result = Search(view.data(), expr, mode);
    }
    if (!result && internetOffers() == offersBefore) {
        ++internetOffers();
        if (ShowMessage(QStringLiteral("Aucun résultat trouvé, voulez-vous étendre la "
                                       "recherche sur Internet ?"),
                        MsgYesNo, QString(), 1) == host::ResultYes) {
            if (KeywordWindowRole* main = role.get())
                main->SearchWordOnInternet(expr);
        }
    }
    return result;
}

bool frmThesaurus::FullText(outside::Medview* viewer, const QString& expr) {
    // Ranked off the window's thread, as the box's searches are: the window answers, and
    // Échap gives it up.
    const FullTextMatch m = KeywordSearchService::FullText(contentBase(), paneOf(viewer), expr,
                                                           m_MediaviewFilter, waitAnswering);
    m_GivenUp = m.givenUp;
    // A keyword chosen while it ranked (the choice is cleared before) is the reader's latest
    // word: its list stands, and this one is dropped.
    if (!m.list || lstThesaurus->listIndex() != -1)
        return false;
    m_DocList = m.list;
    m_Hilites = m.hits;
    return true;
}

void frmThesaurus::SearchAgain() {
    // A search under way owns the state; the window is only for a search that filled it.
    if (SearchRunning() || !m_UserChoice || !m_Keywords)
        return;
    const RunningSearch running;
    m_DocList = nullptr;
    m_Hilites = nullptr;
    const QPointer<frmThesaurus> self(this);
    if (KeywordWindowRole* main = m_role.get())
        main->HideSideWindowsForKeywords();
    // As after a search: the hidden windows go before this one shows.
    host::doEvents();
    if (!self)
        return;
    showForm();
    // Asked for by the reader (the button, Ctrl+Shift+P): the next key, Échap or an arrow
    // in the list, is the window's.
    titleBar.TakeKeyboard(lstThesaurus);
}
