// The secondary document window: its design, window types, text display, layout,
// painting, viewer events, keys and closing. Its lists are in frmsecond_lists.cpp.
#include "docview/frmsecond.h"

#include "controls/tlmbmparrow.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/dataerror.h"
#include "core/docaddress.h"
#include "core/domain.h"
#include "core/mainmodule.h"
#include "core/ui/dialoglook.h"
#include "core/ui/errorhandler.h"
#include "core/ui/sideplace.h"
#include "host/colors.h"
#include "host/error.h"
#include "host/lineshape.h"
#include "host/resources.h"
#include "host/services.h"
#include "host/units.h"
#include "outside/library/library.h"
#include "outside/library/search.h"
#include "outside/textengine/medview.h"
#include "outside/tlist/tlist.h"
#include "panels/neighbours.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace {

// Colours as host::ColorRef values: the text, the arrows' hovered and pressed shades, and the
// viewer's hit background that PlaceControls sets.
constexpr host::ColorRef kText = 0x7D4123;
constexpr host::ColorRef kHovered = 0x00A0FF;
constexpr host::ColorRef kPressed = 0x00EAFF;
constexpr host::ColorRef kHitBack = 0x2A4958;
// Selections: a legend's pale text on its dark back, the other texts' beige.
constexpr host::ColorRef kLegendSelection = 0x95693A; // RGB(58, 105, 149)
constexpr host::ColorRef kTextSelection = 0x91A3AE;   // RGB(174, 163, 145)

// The title band, and the title's margins in it.
constexpr int kTitleBand = 37;
constexpr int kTitleLeft = 11;
constexpr int kInfoLeft = 19;
constexpr int kInfoHeight = 38;
constexpr int kPanierLeft = 34;
constexpr QSize kPanierSize(160, 17);
constexpr QSize kArrowSize(17, 17);
// Resource number of the bitmap both history arrows load; the second arrow shows it mirrored.
constexpr int kHistoryArrow = 4905;

// For each window type, the caption used as window title and the least size in twips, which
// SetWindowType turns into pixels for the title bar.
struct TypeLook {
    qint32 type;
    const char* caption;
    int minWidthTwips, minHeightTwips;
};
// Searched in order by lookOf; a type missing here gets an empty caption and the 3200 x 4475 twip
// fallback in SetWindowType.
constexpr TypeLook kTypes[] = {
    {frmSecond::kSummary, "Sommaire", 3200, 4475},
    {frmSecond::kSources, "Sources", 3200, 4475},
    {frmSecond::kAuthor, "Auteur", 3825, 4725},
    {frmSecond::kLegend, "Légende", 2700, 4560},
    {frmSecond::kMedia, "Médias de l'article", 3825, 4725},
    {frmSecond::kEvents, "Liste des événements", 3825, 4725},
};

// Returns the first entry for the type, or null when none matches; every caller here checks for
// null.
const TypeLook* lookOf(qint32 type) {
    for (const TypeLook& t : kTypes)
        if (t.type == type)
            return &t;
    return nullptr;
}

// autoFillBackground is what makes the palette's Window colour actually paint the label's back;
// plain text keeps captions from being read as rich text.
void setLabelLook(QLabel* l, double points) {
    l->setTextFormat(Qt::PlainText);
    l->setFont(dialoglook::font("Arial", points));
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, host::toQColor(kText));
    pal.setColor(QPalette::Window, host::toQColor(dialoglook::kBack));
    l->setPalette(pal);
}

// Frames get the dialog background and no border, so they blend with the window they sit in.
void setFrameLook(QFrame* f) {
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, host::toQColor(dialoglook::kBack));
    f->setPalette(pal);
}

} // namespace

// A frameless tool window: the title bar object, hooked to it in onLoad, supplies the caption, the
// buttons and rolling up.
frmSecond::frmSecond(QWidget* parent) : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSecond"));
    // Closed by the user it hides; the main window's own windows stay for the run.
    setCloseMeansHide(true);
    // Whenever the reader comes to the window, the keyboard goes to its list.
    setActivateOnOwnFocus(true);
    // The window's background, and every key seen here before its controls.
    dialoglook::initDialog(this);
    // Replaced by the type's caption the first time SetWindowType gets a type different from the
    // current one.
    setWindowTitle(QStringLiteral("Titre"));
    // The controls are only created here; onLoad places them, and resizeEvent lays them out only
    // once isLoaded() is true.
    createControls();
}

frmSecond::~frmSecond() = default;

void frmSecond::createControls() {
    lblTitle = new tlmTitle(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(dialoglook::font("Arial", 12, true));
    lblTitle->setForeColor(kText);
    lblTitle->setBackColor(dialoglook::kBack);
    // Shown exactly while it has a title.
    lblTitle->hide();
    // Back button, visible only in the media window; its three pictures follow the normal, hovered
    // and pressed colours.
    cmdBackDocPic = new tlmSimpleButton(this);
    cmdBackDocPic->setObjectName(QStringLiteral("cmdBackDocPic"));
    dialoglook::applyTextButtonLook(cmdBackDocPic, kText, dialoglook::kOutline);
    cmdBackDocPic->setPicture(dialoglook::arrowPicture(kText, true));
    cmdBackDocPic->setPictureOver(dialoglook::arrowPicture(kHovered, true));
    cmdBackDocPic->setPictureDown(dialoglook::arrowPicture(kPressed, true));
    cmdBackDocPic->setPictureAlignH(0);
    cmdBackDocPic->setPicturePaddingLeft(6);
    host::setToolTipText(cmdBackDocPic, QStringLiteral("Revenir à l'article"));
    // Vertical separator to the right of the back button; placeTitleBand positions it and
    // paintEvent draws it.
    Line1 = new host::LineShape(host::LineShape::Kind::Line, this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setColor(dialoglook::kOutline);

    // History navigation frame, laid out only for the event-list type in Resize.
    frameNavig = new QFrame(this);
    frameNavig->setObjectName(QStringLiteral("frameNavig"));
    setFrameLook(frameNavig);
    const QString navTips[] = {QStringLiteral("Revenir au document précédent"),
                               QStringLiteral("Aller au document suivant")};
    // Both arrows share one object name and are told apart by control index; both start disabled.
    for (int i = 0; i < 2; ++i) {
        tlmBmpArrow* a = new tlmBmpArrow(frameNavig);
        cmdNavList[i] = a;
        a->setObjectName(QStringLiteral("cmdNavList"));
        host::setControlIndex(a, i);
        a->setPicture(host::resBitmap(kHistoryArrow));
        a->setShapeColor(kText);
        a->setShapeColorOver(kHovered);
        a->setShapeColorDown(kPressed);
        a->setShapeColorDisabled(dialoglook::kOutline);
        a->setBackColor(dialoglook::kBack);
        a->setBackColorOver(dialoglook::kBack);
        a->setBackColorDown(dialoglook::kBack);
        a->setBackColorDisabled(dialoglook::kBack);
        a->resize(kArrowSize);
        a->setEnabled(false);
        host::setToolTipText(a, navTips[i]);
    }
    cmdNavList[1]->setFlipHorizontal(true);

    // Holds the list and its outline rectangle; DisplayDocument hides it, and the author type
    // shows it only when the list has rows.
    frameLinks = new QFrame(this);
    frameLinks->setObjectName(QStringLiteral("frameLinks"));
    setFrameLook(frameLinks);
    shapetl = new host::LineShape(host::LineShape::Kind::Rectangle, frameLinks);
    shapetl->setObjectName(QStringLiteral("shapetl"));
    shapetl->setColor(dialoglook::kOutline);
    tlist = new outside::TList(frameLinks);
    tlist->setObjectName(QStringLiteral("tlist"));

    mvText = new outside::Medview(this);
    mvText->setObjectName(QStringLiteral("mvText"));
    // Shown only in the media window, where SetWindowType raises it above the other controls.
    cmdPanierAdd = new tlmSimpleButton(this);
    cmdPanierAdd->setObjectName(QStringLiteral("cmdPanierAdd"));
    cmdPanierAdd->setCaption(QStringLiteral("Ajouter dans Mes archives"));
    cmdPanierAdd->setFont(dialoglook::font("Arial", 8.25));
    cmdPanierAdd->setCaptionAlignH(1);
    dialoglook::applyTextButtonLook(cmdPanierAdd, dialoglook::kOutline, dialoglook::kOutline);
    cmdPanierAdd->resize(kPanierSize);
    // Word-wrapped, so Resize can ask heightForWidth for the height it needs at the window's
    // width.
    lblCopyright = new QLabel(this);
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    setLabelLook(lblCopyright, 9.75);
    lblCopyright->setWordWrap(true);
    lblArtInfos = new QLabel(this);
    lblArtInfos->setObjectName(QStringLiteral("lblArtInfos"));
    setLabelLook(lblArtInfos, 8.25);

    // Prefix of the name each guarded handler reports under, for example
    // "frmSecond.tlist.ItemClick".
    const QString where = QStringLiteral("frmSecond");
    // Every handler below runs inside host::guarded, tagged with the control and the event, so
    // each failure is reported under its own name.
    connect(tlist, &outside::TList::itemClick, this, [this, where](int row, int button) {
        host::guarded([&] { tlist_ItemClick(row, button); }, where + ".tlist.ItemClick");
    });
    // Our list raises its cell click for the header only, which is no row.
    connect(tlist, &outside::TList::cellClick, this,
            [this, where](outside::TListCell cell, int button) {
                // A negative row is the header; a real row goes to the same handler as an item
                // click.
                if (cell.row() < 0)
                    return;
                host::guarded([&] { tlist_ItemClick(cell.row(), button); },
                              where + ".tlist.CellClick");
            });
    // The key code is passed by reference, so tlist_KeyPress receives the list's own variable
    // rather than a copy.
    connect(tlist, &outside::TList::keyPress, this, [this, where](int& keyAscii) {
        host::guarded([&] { tlist_KeyPress(keyAscii); }, where + ".tlist.KeyPress");
    });
    // i is captured by value, so each arrow reports its own index: 0 for back and 1 for forward,
    // as the tooltips say.
    for (int i = 0; i < 2; ++i)
        connect(cmdNavList[i], &tlmControl::Click, this, [this, i, where] {
            host::guarded([&] { cmdNavList_Click(i); }, where + ".cmdNavList.Click");
        });
    connect(cmdBackDocPic, &tlmControl::Click, this, [this, where] {
        host::guarded([&] { cmdBackDocPic_Click(); }, where + ".cmdBackDocPic.Click");
    });
    connect(cmdPanierAdd, &tlmControl::Click, this, [this, where] {
        host::guarded([&] { cmdPanierAdd_Click(); }, where + ".cmdPanierAdd.Click");
    });
    // handled is passed by reference; mvText_HotspotClick sets it to tell the viewer whether the
    // click was taken.
    connect(mvText, &outside::Medview::HotspotClick, this,
            [this, where](int kind, const QString& text, qint32 address, bool& handled) {
                host::guarded([&] { mvText_HotspotClick(kind, text, address, handled); },
                              where + ".mvText.HotspotClick");
            });
    connect(mvText, &outside::Medview::TopicDisplayed, this, [this, where](int) {
        host::guarded(
            [&] {
                if (m_Hilites)
                    m_Hilites->Refresh();
            },
            where + ".mvText.TopicDisplayed");
    });
    connect(mvText, &outside::Medview::MouseButton, this,
            [this, where](int button, int shift, int x, int y) {
                host::guarded([&] { mvText_MouseButton(button, shift, x, y); },
                              where + ".mvText.MouseButton");
            });
    connect(&titleBar, &tlmTitleBar::Click, this, [this, where](int n) {
        host::guarded([&] { titleBar_Click(n); }, where + ".titleBar.Click");
    });
    connect(&titleBar, &tlmTitleBar::Resize, this, [this, where](int width, int height) {
        host::guarded([&] { titleBar_Resize(width, height); }, where + ".titleBar.Resize");
    });
}

// The caption of the title label, which is empty for a summary.
QString frmSecond::Title() const {
    return lblTitle->Caption();
}

// Pages are words / 500 rounded half to even, and never fewer than one: 499 words give 1, 1250
// give 2.5, which rounds to 2, and 1750 give 3.5, which rounds to 4 and so reads "environ 4".
QString frmSecond::WordCountText(qint32 words) {
    // A half page goes to the even neighbour: 2250 words make 4 pages, not 5.
    const qint32 pages = words < 500 ? 1 : host::roundHalfEven(words / 500.0);
    // One to three pages are spelled out in words; any larger count is shown as a number.
    QString second;
    switch (pages) {
    case 1:
        second = QStringLiteral("Soit une page standard");
        break;
    case 2:
        second = QStringLiteral("Soit deux pages standard");
        break;
    case 3:
        second = QStringLiteral("Soit trois pages standard");
        break;
    default:
        second = QStringLiteral("Soit environ %1 pages standard").arg(pages);
        break;
    }
    // The two lines are joined by CR LF; DisplayDocument removes the CR before putting the text in
    // its label.
    return QStringLiteral("Cet article comporte %1 mots\r\n").arg(words) + second;
}

// Fills the window in a fixed order of steps, each run through RunDataStep with the viewer and the
// document's id; the first step that returns false ends the display, leaving the window as far as
// it got. A null document changes nothing.
void frmSecond::DisplayDocument(const std::shared_ptr<outside::Document>& doc, qint32 context) {
    if (!doc)
        return;
    // Makes sure the form is loaded, so onLoad has placed the controls and hooked the title bar
    // before any step uses them.
    load();
    const qint32 id = doc->ID();
    auto step = [&](const std::function<void()>& f) { return RunDataStep(mvText, id, f); };

    // Starts from a bare window: the list is emptied and every optional panel hidden, and later
    // steps show only what the type needs.
    if (!step([&] {
            tlist->clear();
            frameLinks->hide();
            frameNavig->hide();
            lblArtInfos->hide();
            lblCopyright->hide();
        }))
        return;
    // Types from kArticle to kLastLinkedTextPage show as a summary, and the two with a summary
    // part have the context forced to it whatever the caller asked. Sources and author get their
    // own types, and any other document shows as a legend. context is captured by reference, so a
    // forced value also feeds MakeDocAddress and the scroll below.
    if (!step([&] {
            const qint32 docType = doc->Type();
            qint32 type = kLegend;
            if (docType >= domain::doctype::kArticle &&
                docType <= domain::doctype::kLastLinkedTextPage) {
                type = kSummary;
                if (docType == domain::doctype::kArticleWithSummary ||
                    docType == domain::doctype::kLastLinkedTextPage)
                    context = domain::docpart::kSummary;
            } else if (docType == domain::doctype::kSources) {
                type = kSources;
            } else if (docType == domain::doctype::kAuthor) {
                type = kAuthor;
            }
            // Stored before SetWindowType, which may resize and place the window.
            m_ShownContext = context;
            SetWindowType(type);
            m_Doc = doc;
        }))
        return;
    // An author's title is text part 1, a space, then part 0. A summary gets an empty title, so
    // SetTitle hides the label and Resize starts the text at the top.
    if (!step([&] {
            if (doc->Type() == domain::doctype::kAuthor)
                SetTitle(doc->TextPart(1) + QLatin1Char(' ') + doc->TextPart(0));
            else
                SetTitle(m_WindowType == kSummary ? QString() : doc->Title());
        }))
        return;
    if (!step([&] { CheckDataAvailable(mvText); }))
        return;
    // The highlights are hidden until the final step has laid the window out again.
    if (!step([&] {
            mvText->show();
            if (m_Hilites)
                m_Hilites->SetVisible(false);
        }))
        return;
    qint32 address = 0;
    // The address built here is kept for the scroll step further down.
    if (!step([&] {
            address = MakeDocAddress(id, context);
            mvText->ShowContext(ContextStringFromAddress(address));
        }))
        return;
    // A legend zooms to 95 when the large-font measure is set and returns true, else to 80, and
    // colours only its scrolling pane's selection; other types zoom to 72 and colour both panes.
    if (!step([&] {
            if (m_WindowType == kLegend) {
                const bool large = m_Measures.largeFont && m_Measures.largeFont();
                mvText->setZoom(large ? 95 : 80);
                outside::MVSetSelectionColor(mvText->ScrollingPane(), -1,
                                             mvText->BackColorScrolling(), kLegendSelection);
            } else {
                mvText->setZoom(72);
                outside::MVSetSelectionColor(mvText->ScrollingPane(), -1,
                                             mvText->BackColorScrolling(), kTextSelection);
                outside::MVSetSelectionColor(mvText->NonScrollingPane(), -1,
                                             mvText->BackColorNonScrolling(), kTextSelection);
            }
        }))
        return;
    if (!step([&] {
            if (mvText->HasNonScrollingRegion()) {
                mvText->setOption21(m_WindowType == kSummary);
                mvText->setOption22(m_WindowType == kSummary);
                mvText->setOption19(false);
            } else {
                mvText->setOption19(true);
                mvText->setOption20(0);
            }
        }))
        return;
    // Scrolls only for a nonzero context, which includes the summary part forced earlier.
    if (context != 0 && !step([&] { ScrollViewerToAddress(mvText, address, false); }))
        return;
    // Fills the type's own panel: the word count for a summary, the links list for an author, the
    // credit line for a legend.
    if (!step([&] {
            switch (m_WindowType) {
            case kSummary: {
                qint32 words = 0;
                doc->WordCount(words);
                // A label breaks lines at the line feed alone.
                lblArtInfos->setText(WordCountText(words).remove(QLatin1Char('\r')));
                lblArtInfos->show();
                break;
            }
            case kAuthor: {
                m_List = doc->Links();
                qint32 none = -1;
                FillList(tlist, m_List, false, true, false, none);
                // The links frame shows only when FillList actually produced rows.
                frameLinks->setVisible(tlist->listCount() > 0);
                break;
            }
            case kLegend:
                lblCopyright->setText(doc->CreditLine());
                lblCopyright->show();
                break;
            default:
                break;
            }
        }))
        return;
    // Runs after every panel's visibility and text are set, since Resize lays out from the
    // caption, the type and the list's row count.
    if (!step([&] { Resize(); }))
        return;
    // The jiggle by one pixel below makes the viewer repaint with the highlights now visible.
    if (m_Hilites && !step([&] {
            m_Hilites->Refresh();
            m_Hilites->SetVisible(true);
            m_Hilites->SetPosition(0);
            // Growing and shrinking the viewer repaints it with the hits, without reloading
            // the topic.
            mvText->resize(mvText->width(), mvText->height() + 1);
            mvText->resize(mvText->width(), mvText->height() - 1);
        }))
        return;
    // Shown and given the keyboard only when hidden; an already visible window keeps the place and
    // size the reader gave it, as placeWindow also returns early in that case.
    if (!isVisible())
        step([&] {
            showForm();
            titleBar.TakeKeyboard();
        });
}

void frmSecond::onLoad() {
    // Fixed sizes and offsets are set once, before the title bar takes over the window.
    PlaceControls();
    // A sizable window: the frame is set before the title bar hooks it.
    tlmTitleBar::setThickFrame(this, true);
    titleBar.SubClass(this);
    // No minimum size before a type gives one; rolled up, 300 pixels wide and the frame
    // and caption plus 36 pixels high.
    titleBar.setSizeX(0);
    titleBar.setSizeY(0);
    titleBar.setSizeXMin(300);
    const QMargins frame = contentsMargins();
    titleBar.setSizeYMin(frame.top() + frame.bottom() + 36);
    // Owned by the main window through dialoglook, like the other dialogs that use it.
    dialoglook::setMainWindowOwner(this);
}

void frmSecond::onQueryUnload(bool& cancel, host::UnloadMode mode) {
    // The reader's close only hides the window; the program's end unloads it.
    if (mode == host::UnloadMode::ControlMenu) {
        closeByReader();
        cancel = true;
        return;
    }
    // The program is ending: listeners hear of the close, and a failure among them does not stop
    // the unload.
    host::ignoringErrors([this] { emit closing(); });
}

// Drops the shared document, list and highlights, so the window no longer holds them once
// unloaded.
void frmSecond::onUnload(bool& cancel) {
    Q_UNUSED(cancel);
    m_List.reset();
    m_Doc.reset();
    m_Hilites.reset();
}

// closing is emitted before hiding, and each step ignores errors, so a failing listener still
// leaves the window hidden.
void frmSecond::closeByReader() {
    host::ignoringErrors([this] { emit closing(); });
    host::ignoringErrors([this] { hideForm(); });
}

// Only records the press for formKeyUp; returning false lets the key go on to the controls.
bool frmSecond::formKeyDown(QKeyEvent* e) {
    m_keys.press(e);
    return false;
}

bool frmSecond::formKeyUp(QKeyEvent* e) {
    // The release counts even when the press went to another window.
    const std::optional<host::KeyStroke> k = m_keys.anyRelease(e);
    if (!k)
        return false;
    // Esc with no modifier, or Ctrl+W with Ctrl alone, since the shift state must equal kCtrlBit
    // exactly: Ctrl+Shift+W does not close.
    const bool esc = k->key == host::VK_ESCAPE && k->shift == 0;
    const bool ctrlW = k->key == 'W' && k->shift == host::kCtrlBit;
    if (!esc && !ctrlW)
        return false;
    // The key is consumed once it has closed the window.
    closeByReader();
    return true;
}

void frmSecond::resizeEvent(QResizeEvent* e) {
    host::Form::resizeEvent(e);
    // Before load the controls are unplaced and the title bar is not hooked, so no layout is done.
    if (isLoaded())
        Resize();
}

// Draws the window outline and its separator lines over the form's own painting, in the outline
// colour.
void frmSecond::paintEvent(QPaintEvent* e) {
    host::Form::paintEvent(e);
    QPainter p(this);
    p.setPen(host::toQColor(dialoglook::kOutline));
    const QRect c = contentsRect();
    const QPoint o = c.topLeft();
    const int right = c.width() - 1;
    // A one-pixel pen outlines width + 1 pixels: the rectangle ends on the last column.
    p.drawRect(QRect(o, QSize(right, c.height() - 1)));
    // Under the title band, even when a summary's text covers it.
    p.drawLine(o + QPoint(0, kTitleBand), o + QPoint(right, kTitleBand));
    // For a summary or a legend, a line under the viewer separates the text from the label laid
    // out below it.
    if (m_WindowType == kSummary || m_WindowType == kLegend) {
        const int y = mvText->y() + mvText->height();
        p.drawLine(QPoint(o.x(), y), QPoint(o.x() + right, y));
    }
    // The title bar takes the window's painting over: the separator is drawn here rather
    // than by the shapes' own painter.
    if (Line1->isOwnVisible())
        Line1->paint(p);
}

// The list takes focus only when it is shown, which is when the author or event types have rows.
void frmSecond::onActivate() {
    if (tlist->isVisible())
        tlist->setFocus();
}

void frmSecond::PlaceControls() {
    // One pixel less than the title band, so the band's line at kTitleBand stays visible under the
    // label.
    lblTitle->resize(lblTitle->width(), kTitleBand - 1);
    lblArtInfos->move(kInfoLeft, lblArtInfos->y());
    lblArtInfos->resize(lblArtInfos->width(), kInfoHeight);
    lblCopyright->move(kInfoLeft, lblCopyright->y());

    cmdBackDocPic->resize(host::twipsToPixelsX(435), host::twipsToPixelsY(360));
    placeTitleBand();

    frameLinks->move(1, frameLinks->y());
    tlist->move(11, 11);
    // The outline rectangle sits one pixel outside the list on every side: list at (11, 11),
    // rectangle at (10, 10) and two pixels larger.
    shapetl->setRect(QRect(10, 10, tlist->width() + 2, tlist->height() + 2));
    tlist->clear();

    frameNavig->move(frameLinks->x(), frameNavig->y());
    // The back arrow lines up with the list's left edge; the frame ends one pixel below the
    // arrows.
    cmdNavList[0]->move(tlist->x(), 11);
    cmdNavList[1]->move(cmdNavList[1]->x(), cmdNavList[0]->y());
    frameNavig->resize(frameNavig->width(), cmdNavList[0]->y() + cmdNavList[0]->height() + 1);

    // The media window's controls start hidden; SetWindowType shows them for that type only.
    cmdBackDocPic->hide();
    cmdPanierAdd->hide();
    Line1->setVisible(false);
    mvText->setColour44(kHitBack);
}

// Only a change of type resets the sizes, look and place; for the same type placeWindow alone
// runs. Author, media and events open at their least size, other types except the summary at twice
// the least width. A summary keeps the last size, since placeWindow then takes it from the summary
// rectangle.
void frmSecond::SetWindowType(qint32 type) {
    if (type != m_WindowType) {
        m_WindowType = type;
        const TypeLook* look = lookOf(type);
        setWindowTitle(look ? QString::fromUtf8(look->caption) : QString());
        // The legend, media and event windows size themselves through the title bar; the others do
        // not.
        titleBar.setAutosize(type == kLegend || type == kMedia || type == kEvents);

        // The fallback for a type missing from kTypes is the summary's size.
        const int minW = host::twipsToPixelsX(look ? look->minWidthTwips : 3200);
        const int minH = host::twipsToPixelsY(look ? look->minHeightTwips : 4475);
        titleBar.setSizeX(minW);
        titleBar.setSizeY(minH);
        titleBar.setSizeXMin(minW);

        if (type == kAuthor || type == kMedia || type == kEvents) {
            m_TypeWidth = minW;
            m_TypeHeight = minH;
        } else if (type != kSummary) {
            m_TypeWidth = 2 * minW;
            m_TypeHeight = minH;
        }
        titleBar.setSizeXLast(m_TypeWidth);
        titleBar.setSizeYLast(m_TypeHeight);
        resize(m_TypeWidth, m_TypeHeight);

        // A new type shows whatever of its look and place can be had.
        host::ignoringErrors([&] {
            setWindowIcon(host::resIcon(500 + type));
            titleBar.setResIcon(host::resBitmap(2000 + type));
            const bool media = type == kMedia;
            placeTitleBand();
            cmdBackDocPic->setVisible(media);
            cmdPanierAdd->move(kPanierLeft, cmdPanierAdd->y());
            cmdPanierAdd->setVisible(media);
            if (media)
                cmdPanierAdd->raise();
            Line1->setVisible(media);
            // Placed here, inside the guarded block; the return below keeps placeWindow from
            // running a second time.
            placeWindow();
        });
        return;
    }
    placeWindow();
}

// A hidden summary window takes its place and size, in twips, from the summary rectangle, and
// nothing is done when no rectangle callback is set. Other types open at the cursor with their
// last size, converted to twips with 15 pixels added to the width.
void frmSecond::placeWindow() {
    if (isVisible())
        return; // where the reader left it
    if (m_WindowType == kSummary) {
        if (!m_Measures.summaryRect)
            return;
        const QRect r = m_Measures.summaryRect();
        m_TypeWidth = host::twipsToPixelsX(r.width());
        m_TypeHeight = host::twipsToPixelsY(r.height());
        titleBar.setSizeXLast(m_TypeWidth);
        titleBar.setSizeYLast(m_TypeHeight);
        move(host::twipsToPixelsX(r.x()), host::twipsToPixelsY(r.y()));
        resize(m_TypeWidth, m_TypeHeight);
        return;
    }
    int w = int(host::pixelsToTwipsX(titleBar.SizeXLast() + 15));
    int h = int(host::pixelsToTwipsY(titleBar.SizeYLast()));
    sideplace::atCursor(this, w, h);
}

void frmSecond::SetTitle(const QString& title) {
    // Skips an unchanged caption; an empty one hides the label, which Resize reads to decide where
    // the text starts.
    if (title == lblTitle->Caption())
        return;
    lblTitle->setCaption(title);
    lblTitle->setVisible(!title.isEmpty());
}

// The title band's controls stand in the client area, below the title bar; the title
// moves right of the back button in the media window.
void frmSecond::placeTitleBand() {
    // Every position is offset by the client area's top-left, so the controls stay clear of the
    // frame.
    const QPoint o = contentsRect().topLeft();
    cmdBackDocPic->move(o.x() + host::twipsToPixelsX(15), o.y() + host::twipsToPixelsY(120));
    const int lineX = cmdBackDocPic->x() + cmdBackDocPic->width() + 3;
    Line1->setLine(lineX, o.y() + host::twipsToPixelsY(135), lineX,
                   o.y() + host::twipsToPixelsY(465));
    // In the media window the title starts 7 pixels past the back button's right edge, 4 pixels
    // right of the separator, which stands 3 pixels past that edge.
    const int titleLeft = m_WindowType == kMedia
                              ? cmdBackDocPic->x() - o.x() + cmdBackDocPic->width() + 7
                              : kTitleLeft;
    lblTitle->move(o.x() + titleLeft, o.y() + 1);
}

// Lays the controls out from the top and bottom of the client area inward. top starts at 1, or at
// 38 when a title shows (1 + kTitleBand), and each panel placed moves top down or bottom up.
void frmSecond::Resize() {
    const QRect c = contentsRect();
    const QPoint o = c.topLeft();
    const int W = c.width(), H = c.height();

    placeTitleBand();
    const int titleLeft = lblTitle->x() - o.x();
    // The title is resized only when some width is left for it.
    if (W - titleLeft - 2 > 0)
        lblTitle->resize(W - titleLeft - 2, lblTitle->height());

    // Rolled up (smaller than the type's least size): nothing to lay out.
    if (width() >= titleBar.SizeX() && height() >= titleBar.SizeY()) {
        int top = 1 + (lblTitle->Caption().isEmpty() ? 0 : kTitleBand);
        int bottom = H - 1;
        if (m_WindowType == kSummary) {
            // The word-count label sits 1 pixel above the bottom; the text ends 10 pixels above
            // the label.
            const int infoTop = H - lblArtInfos->height() - 1;
            lblArtInfos->setGeometry(o.x() + kInfoLeft, o.y() + infoTop, W - 2 * kInfoLeft,
                                     lblArtInfos->height());
            bottom = infoTop - 10;
        }
        if (m_WindowType == kLegend) {
            const int w = W - 2 * kInfoLeft;
            const int h = std::max(0, lblCopyright->heightForWidth(w));
            const int labelTop = bottom - h - 1;
            lblCopyright->setGeometry(o.x() + kInfoLeft, o.y() + labelTop, w, h);
            bottom = labelTop - 1;
        }
        // The media and event windows have no text viewer in this layout.
        if (m_WindowType != kMedia && m_WindowType != kEvents) {
            if (m_WindowType == kAuthor) {
                // An author's viewer is as tall as the viewer reports through Option20, converted
                // from twips, and is not cut to the window.
                mvText->resize(mvText->width(), host::twipsToPixelsY(4000));
                // The text's height depends on the width it is given, so it is read again
                // once the viewer has that width.
                for (int i = 0; i < 2; ++i)
                    mvText->setGeometry(o.x() + 1, o.y() + top, W - 2,
                                        host::twipsToPixelsY(mvText->Option20()));
            } else if (top < bottom) {
                // The viewer is resized only when there is room between top and bottom.
                mvText->setGeometry(o.x() + 1, o.y() + top, W - 2, bottom - top);
            }
            top += mvText->height() + 1;
        }
        if (m_WindowType == kMedia) {
            // The archive button stands 14 pixels above the bottom.
            const int buttonTop = bottom - cmdPanierAdd->height() - 14;
            cmdPanierAdd->move(o.x() + kPanierLeft, o.y() + buttonTop);
            bottom = buttonTop - 7;
        }
        if (m_WindowType == kEvents) {
            frameNavig->setGeometry(o.x() + 1, o.y() + top, W - 2, frameNavig->height());
            // The forward arrow mirrors the back arrow: its gap to the frame's right edge equals
            // the back arrow's gap to the left edge.
            cmdNavList[1]->move(frameNavig->width() - cmdNavList[0]->x() - cmdNavList[1]->width(),
                                cmdNavList[1]->y());
            top += frameNavig->height() + 1;
        }
        // The links area is laid out only when the list has rows; the author and event types keep
        // 10 more pixels free at the bottom.
        if (tlist->listCount() > 0) {
            frameLinks->setGeometry(o.x() + 1, frameLinks->y(), W - 2, frameLinks->height());
            tlist->resize(frameLinks->width() - 2 * tlist->x(), tlist->height());
            shapetl->setRect(
                QRect(tlist->x() - 1, tlist->y() - 1, tlist->width() + 2, tlist->height() + 2));
            if (m_WindowType == kAuthor || m_WindowType == kEvents)
                bottom -= 10;
            // Window pixels: the client area's offset is included.
            LayoutLinks(o.y() + top, bottom - top);
        }
    }
    // The separator lines depend on the viewer's new geometry, so the window is repainted.
    update();
}

// Each handler call is caught, and the error is reported once, after handled has its value; only
// the most recent error is kept.
void frmSecond::mvText_HotspotClick(int kind, const QString& text, qint32 address, bool& handled) {
    host::Error last;
    auto attempt = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const host::Error& e) {
            last = e;
        }
    };
    if (kind == 0) {
        // Content text: handed over whole, as text only; a command cut short could run
        // another command than the one written.
        attempt([&] { handled = neighbours::DoCommandHotspot(m_main.get(), text, nullptr); });
    } else {
        // The bits compared with the docpart constants, which name the part of the document the
        // address falls in.
        const qint32 part = address & 0xF00;
        // The summary's own links and the notes are the viewer's.
        if (part == domain::docpart::kSummary || part == domain::docpart::kNotes) {
            // Left unhandled, so the viewer acts on the click itself.
            handled = false;
        } else {
            // Counted as handled before the jump, so the flag stays set even when the jump fails.
            handled = true;
            attempt([&] { neighbours::Doc_GoContext(m_main.get(), address, false); });
        }
    }
    if (last.isSet())
        HandleDataError(last, nullptr, 0);
}

// A context menu only for a button value with bit 2 set and with text selected; the point is sent
// in screen coordinates.
void frmSecond::mvText_MouseButton(int button, int shift, int x, int y) {
    Q_UNUSED(shift);
    if (!(button & 2) || !mvText->HasSelection())
        return;
    emit viewerMenuRequested(mvText->SelectedText(), mvText->mapToGlobal(QPoint(x, y)));
}

// Only the title bar's button 1 closes the window, through the reader's close path.
void frmSecond::titleBar_Click(int nButtonNumber) {
    if (nButtonNumber != 1)
        return; // the title bar rolls the window up by itself
    closeByReader();
}

void frmSecond::titleBar_Resize(int width, int height) {
    Q_UNUSED(width);
    // Rolling up and down changes the height only; the title bar gives whole-window sizes.
    resize(this->width(), height);
}
