/*
 * Shows one day of the ephemeris from g_ContentBase, one entry at a time. In mode 0 that is the
 * entry's title in the date band, its text in mvText, and the thumbnail and legend of its first
 * linked media; in mode 1 it is the day's quote instead. SetDate asks the library for a day and
 * hands its first entry to SetDocument. The arrows step through the day's entries, clicks on the
 * date change the day, the picture, legend or type icon raise GoDocument, and the links button
 * raises LinksClicked. SetDate and SetDocument run each step through RunDataStep and stop at the
 * first that reports failure. Below the date band, UsefulHeight places the text, picture and
 * legend, and painting draws the separators from it.
 */
#include "panels/tlmephemeride.h"

#include "controls/tlmsimplebutton.h"
#include "controls/transparentblit.h"
#include "core/docaddress.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/mainmodule.h"
#include "core/ui/dialoglook.h"
#include "core/ui/errorhandler.h"
#include "host/error.h"
#include "host/form.h"
#include "host/gdi.h"
#include "host/propertybag.h"
#include "host/resources.h"
#include "host/units.h"
#include "listcontrols/tlmpicture.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/library/ephemerisday.h"
#include "outside/textengine/medview.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// The band holding the arrows: 217 wide, with the next arrow at x 189 ending 10 pixels from the
// right, as the previous one starts 10 from the left.
constexpr int kFondWidth = 217;
constexpr int kFondHeight = 36;
// The title band runs from 0 to 139 and the date band from 139 to 171 (32 high). The arrow band
// begins at 172, just below.
constexpr int kTitleBandBottom = 139;
constexpr int kDateBandBottom = 171;
// The width of the cell at the right of the date band where the links button sits; the date label
// must end left of it.
constexpr int kLinksCell = 32;

QPixmap buttonPicture(int id) {
    return host::blackTransparent(host::resBitmap(id));
}

// The four pictures are consecutive resources: base for normal, then over, down and disabled.
void setButtonPictures(tlmSimpleButton* b, int base) {
    b->setPicture(buttonPicture(base));
    b->setPictureOver(buttonPicture(base + 1));
    b->setPictureDown(buttonPicture(base + 2));
    b->setPictureDisabled(buttonPicture(base + 3));
}

void setTextColour(QLabel* label, tlmControl::ColorRef c) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, host::toQColor(c));
    label->setPalette(pal);
}

// The text without its last character (a pair of surrogates counts as one).
void dropLastCharacter(QString& text) {
    // For "ab" followed by an emoji stored as two UTF-16 units, n is 4 and 2 units go; for "abc",
    // one goes. An empty text stays empty.
    const qsizetype n = text.size();
    text.chop(n >= 2 && text.at(n - 1).isLowSurrogate() && text.at(n - 2).isHighSurrogate() ? 2
                                                                                            : 1);
}

} // namespace

// The constituents must exist before ReadProperties, whose setters reach mvText, cmdLinks and the
// labels. setMode(0) ends with SetDate(-1, -1), so a panel made while g_ContentBase exists loads a
// day at once.
tlmEphemeride::tlmEphemeride(QWidget* parent) : tlmControl(parent) {
    buildConstituents();
    // A panel made in code is as a stored layout without values reads it.
    ReadProperties(host::PropertyBag());
    InitLayout();
    setMode(0);
}

tlmEphemeride::~tlmEphemeride() {
    m_Document.reset();
    m_Media.reset();
}

void tlmEphemeride::buildConstituents() {
    picEphemeride = new QLabel(this);
    picEphemeride->setObjectName(QStringLiteral("picEphemeride"));
    // The title picture is placed by InitLayout, so that its bottom sits at y 133, above the date
    // band.
    picEphemeride->setPixmap(host::blackTransparent(host::resBitmap(kTitlePicture)));
    picEphemeride->resize(61, 14);

    lblDate = dialoglook::makeLabel(this, QString(), dialoglook::font("Arial", 12, true),
                                    kDefaultForeColor);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    lblDate->adjustSize();
    // Presses on the date are caught in eventFilter to change the day.
    lblDate->installEventFilter(this);

    cmdLinks = new tlmSimpleButton(this);
    cmdLinks->setObjectName(QStringLiteral("cmdLinks"));
    cmdLinks->resize(18, 19);
    cmdLinks->setBorderSize(0);
    setButtonPictures(cmdLinks, kLinksPictures);
    // Disabled until SetDocument has shown an entry.
    cmdLinks->setEnabled(false);

    frmFond = new QFrame(this);
    frmFond->setObjectName(QStringLiteral("frmFond"));
    frmFond->setFrameShape(QFrame::NoFrame);
    frmFond->resize(kFondWidth, kFondHeight);
    picFond = new QLabel(frmFond);
    picFond->setObjectName(QStringLiteral("picFond"));
    picFond->setGeometry(0, 0, kFondWidth, kFondHeight);
    picFond->setPixmap(host::resBitmap(kBandPicture));
    cmdPrevious = new tlmSimpleButton(frmFond);
    cmdPrevious->setObjectName(QStringLiteral("cmdPrevious"));
    cmdPrevious->setGeometry(10, 6, 18, 16);
    cmdNext = new tlmSimpleButton(frmFond);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdNext->setGeometry(189, 6, 18, 16);
    // The arrows keep kDefaultBackColor in all four states, because setBackColor does not reach
    // them.
    for (tlmSimpleButton* b : {cmdPrevious, cmdNext}) {
        b->setBorderSize(0);
        // The band's own colour around the arrow.
        b->setBackColor(kDefaultBackColor);
        b->setBackColorOver(kDefaultBackColor);
        b->setBackColorDown(kDefaultBackColor);
        b->setBackColorDisabled(kDefaultBackColor);
    }
    setButtonPictures(cmdPrevious, kPreviousPictures);
    setButtonPictures(cmdNext, kNextPictures);

    mvText = new outside::Medview(this);
    mvText->setObjectName(QStringLiteral("mvText"));

    picMedia = new tlmPicture(this);
    picMedia->setObjectName(QStringLiteral("picMedia"));
    picMedia->resize(140, 96);
    picMedia->setStretch(true);
    picMedia->setAlignH(2);
    picMedia->setAlignV(2);
    picMedia->setMenu(false);

    picType = new QLabel(this);
    picType->setObjectName(QStringLiteral("picType"));
    picType->resize(16, 16);
    // picType and lblLegend are filtered so that a left click on either opens the media.
    picType->installEventFilter(this);

    lblLegend =
        dialoglook::makeLabel(this, QString(), dialoglook::font("Arial", 9), kDefaultForeColor);
    lblLegend->setObjectName(QStringLiteral("lblLegend"));
    lblLegend->adjustSize();
    lblLegend->installEventFilter(this);

    frmFortune = new QFrame(this);
    frmFortune->setObjectName(QStringLiteral("frmFortune"));
    frmFortune->setFrameShape(QFrame::NoFrame);
    lblFortune = dialoglook::makeLabel(frmFortune, QString(), dialoglook::font("Verdana", 8.25),
                                       kDefaultForeColor);
    lblFortune->setObjectName(QStringLiteral("lblFortune"));
    lblFortune->setWordWrap(true);
    lblFortune->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // No exception leaves a handler: a failure is reported once and the panel stays.
    connect(cmdPrevious, &tlmControl::Click, this, [this] {
        // SetDocument checks the range, so Previous at index 0 and Next on the last entry do
        // nothing.
        host::guarded([this] { SetDocument(m_Index - 1); }, QStringLiteral("cmdPrevious.Click"));
    });
    connect(cmdNext, &tlmControl::Click, this, [this] {
        host::guarded([this] { SetDocument(m_Index + 1); }, QStringLiteral("cmdNext.Click"));
    });
    connect(cmdLinks, &tlmControl::Click, this, [this] {
        host::guarded(
            [this] {
                if (m_Document)
                    emit LinksClicked(m_Document);
            },
            QStringLiteral("cmdLinks.Click"));
    });
    // RaiseGoDocument guards itself, so this handler needs no guard of its own.
    connect(picMedia, &tlmControl::DblClick, this, [this] { RaiseGoDocument(); });
}

// For a date label 19 high, y = 139 + 6.5 = 145.5, which rounds to 146 (half-even). The links
// button is centred on y 155, the date band's middle, and mvText starts at 208, just below the
// arrow band.
void tlmEphemeride::InitLayout() {
    frmFond->move(0, 172);
    mvText->move(3, frmFond->y() + frmFond->height());
    lblDate->move(12, host::roundHalfEven(kTitleBandBottom + (32 - lblDate->height()) / 2.0));
    cmdLinks->move(cmdLinks->x(), host::roundHalfEven(155 - cmdLinks->height() / 2.0));
    picEphemeride->move(lblDate->x(), 133 - picEphemeride->height());
    frmFortune->move(0, 174);
    lblFortune->move(3, 0);
}

// ---- properties ----

void tlmEphemeride::setMode(qint32 mode) {
    m_Mode = mode;
    for (QWidget* w : {static_cast<QWidget*>(mvText), static_cast<QWidget*>(picMedia),
                       static_cast<QWidget*>(cmdLinks), static_cast<QWidget*>(lblLegend),
                       static_cast<QWidget*>(picType)})
        w->setVisible(mode == 0);
    frmFortune->setVisible(mode == 1);
    lblFortune->setVisible(mode == 1);
    Refresh();
    SetDate(-1, -1);
}

// Setting the same height does nothing, not even a relayout.
void tlmEphemeride::setUsefulHeight(qint32 height) {
    if (height == m_UsefulHeight)
        return;
    m_UsefulHeight = height;
    PropertyChanged(QStringLiteral("UsefulHeight"));
    Relayout();
    Refresh();
}

void tlmEphemeride::setFillColor(ColorRef c) {
    if (c == m_FillColor)
        return;
    m_FillColor = c;
    PropertyChanged(QStringLiteral("FillColor"));
    Refresh();
}

// The colour spreads to the viewer's two panes, all four states of the links button, the picture,
// and the quote's label and frame.
void tlmEphemeride::setBackColor(ColorRef c) {
    m_BackColor = c;
    mvText->setBackColorScrolling(c);
    mvText->setBackColorNonScrolling(c);
    cmdLinks->setBackColor(c);
    cmdLinks->setBackColorDown(c);
    cmdLinks->setBackColorOver(c);
    cmdLinks->setBackColorDisabled(c);
    picMedia->setBackColor(c);
    QPalette pal = lblFortune->palette();
    pal.setColor(QPalette::Window, host::toQColor(c));
    lblFortune->setPalette(pal);
    dialoglook::fillBackground(frmFortune, host::toQColor(c));
    PropertyChanged(QStringLiteral("BackColor"));
    Refresh();
}

tlmControl::ColorRef tlmEphemeride::ForeColor() const {
    return m_ForeColor;
}

void tlmEphemeride::setForeColor(ColorRef c) {
    m_ForeColor = c;
    for (QLabel* l : {lblDate, lblLegend, lblFortune})
        setTextColour(l, c);
    mvText->setTextColour41(c);
    mvText->setTextColour40(c);
    // The entry's running text is written in the same colour as its links.
    for (QWidget* pane : {static_cast<QWidget*>(mvText->NonScrollingPane()),
                          static_cast<QWidget*>(mvText->ScrollingPane())}) {
        QPalette pal = pane->palette();
        pal.setColor(QPalette::Text, host::toQColor(c));
        pane->setPalette(pal);
    }
    PropertyChanged(QStringLiteral("ForeColor"));
    Refresh();
}

void tlmEphemeride::setBorderColor(ColorRef c) {
    m_BorderColor = c;
    PropertyChanged(QStringLiteral("BorderColor"));
    Refresh();
}

// Only the three colours are reset; UsefulHeight and FillColor keep their values.
void tlmEphemeride::InitProperties() {
    setBorderColor(kDefaultBorderColor);
    setForeColor(kDefaultForeColor);
    setBackColor(kDefaultBackColor);
}

void tlmEphemeride::ReadProperties(const host::PropertyBag& bag) {
    setUsefulHeight(bag.readInt(QStringLiteral("UsefulHeight"), kDefaultUsefulHeight));
    setFillColor(bag.readColor(QStringLiteral("FillColor"), kDefaultFillColor));
    setBackColor(bag.readColor(QStringLiteral("BackColor"), kDefaultBackColor));
    setForeColor(bag.readColor(QStringLiteral("ForeColor"), kDefaultForeColor));
    setBorderColor(bag.readColor(QStringLiteral("BorderColor"), kDefaultBorderColor));
}

void tlmEphemeride::WriteProperties(host::PropertyBag& bag) const {
    bag.write(QStringLiteral("UsefulHeight"), m_UsefulHeight, kDefaultUsefulHeight);
    bag.write(QStringLiteral("FillColor"), m_FillColor, kDefaultFillColor);
    bag.write(QStringLiteral("BackColor"), m_BackColor, kDefaultBackColor);
    bag.write(QStringLiteral("ForeColor"), ForeColor(), kDefaultForeColor);
    bag.write(QStringLiteral("BorderColor"), m_BorderColor, kDefaultBorderColor);
}

// ---- the day and its entries ----

qint32 tlmEphemeride::currentId() const {
    // 0 stands for "no entry" in the id passed to RunDataStep.
    return m_Document ? m_Document->ID() : 0;
}

void tlmEphemeride::SetDate(qint32 day, qint32 month) {
    // Without a content base nothing changes, including the day already held.
    if (!g_ContentBase)
        return;
    const auto step = [this](const std::function<void()>& f) {
        return RunDataStep(mvText, currentId(), f);
    };
    std::shared_ptr<outside::EphemerisDay> ephemeris;
    if (!step([&] {
            ephemeris = g_ContentBase->GetEphemerisDay();
            // -1 and -1, as setMode passes them, are handed to the library as they are, and the
            // library chooses the day.
            ephemeris->SetDate(static_cast<qint16>(day), static_cast<qint16>(month));
        }))
        return;
    // Whatever day the library chose, the panel counts in the calendar of 2000.
    if (!step([&] { m_Date = QDate(2000, ephemeris->Month(), ephemeris->Day()); }))
        return;
    // The new day replaces the old one only once its date has been read.
    m_Day = ephemeris;
    qint32 count = 0;
    if (!step([&] { count = m_Day->Count(); }))
        return;
    if (count > 0) {
        // A day with entries shows its first one, and SetDocument does the rest.
        SetDocument(0);
        return;
    }
    // A day without entries clears the viewer's topic, the date, the legend and its tooltip, and
    // disables the links button.
    if (!step([&] { mvText->setTopic(0); }))
        return;
    if (!step([&] {
            setAutoSizedText(lblDate, QString());
            setAutoSizedText(lblLegend, QString());
            host::setToolTipText(lblLegend, QString());
        }))
        return;
    step([&] { cmdLinks->setEnabled(false); });
}

void tlmEphemeride::SetDocument(qint32 index) {
    // Nothing happens without a day or for an index outside 0 to Count - 1.
    if (!m_Day || index < 0 || index >= m_Day->Count())
        return;
    const auto step = [this](const std::function<void()>& f) {
        return RunDataStep(mvText, currentId(), f);
    };
    if (!step([&] {
            m_Document = m_Day->Item(index);
            m_Index = index;
        }))
        return;
    if (!step([&] {
            const qint32 count = m_Day->Count();
            // With 3 entries at index 2, previous is enabled and next disabled. In mode 1 both are
            // disabled, whatever the index.
            cmdPrevious->setEnabled(m_Mode == 0 && index > 0);
            cmdNext->setEnabled(m_Mode == 0 && index < count - 1);
        }))
        return;
    // A viewer without a title fails here first: the relocation opens it and the step runs
    // again.
    if (!step([&] {
            mvText->ShowContext(DocContextString(m_Document->ID(), 0));
            mvText->setZoom(75);
            // At 15 twips per pixel (96 dpi) the zoom stays at 75. Otherwise it scales with the X
            // ratio: at 12 twips per pixel, 12 × 75 / 15 / 1.2 = 50.
            if (host::twipsPerPixelY() != 15)
                mvText->setZoom(host::roundHalfEven(host::twipsPerPixelX() * 75.0 / 15 / 1.2));
            mvText->setOption22(false);
            mvText->setOption21(false);
        }))
        return;
    if (!step([&] {
            const QString title = m_Document->Title();
            // In the quote mode the year goes: the title up to and including its last blank.
            setAutoSizedText(
                lblDate, m_Mode == 0 ? title : title.left(title.lastIndexOf(QLatin1Char(' ')) + 1));
        }))
        return;
    if (!step([&] { ShowMedia(); }))
        return;
    // Enabled last, so any earlier failed step leaves the button as it was.
    step([&] { cmdLinks->setEnabled(true); });
}

void tlmEphemeride::ShowMedia() {
    // An entry without media shows no picture and no legend: what is on screen always
    // belongs to the entry, and opens the document it shows.
    const auto media = m_Document->Links()->Filter(domain::doctype::kMediaMask);
    // Only the first link whose type fits kMediaMask counts. Without one, m_Media is null and the
    // picture is emptied.
    m_Media = media->Count() > 0 ? media->Item(0) : nullptr;
    std::shared_ptr<outside::MediaPicture> picture;
    if (m_Media && m_Media->HasMedia(outside::mediarole::kThumbnail)) {
        if (const auto item = m_Media->Media(outside::mediarole::kThumbnail))
            picture = item->Picture();
    }
    if (picture)
        picMedia->setPicture(QPixmap::fromImage(picture->image), picture->width, picture->height);
    else
        picMedia->setPicture(tlmControl::Picture());
    // The tooltip holds the media's full title; FitLegend reads its text from there.
    host::setToolTipText(lblLegend, m_Media ? m_Media->Title() : QString());
    // The quote belongs to the day, whatever the entry links.
    if (m_Mode == 1)
        ShowQuote();
    else
        FitLegend();
    // The repaint lets paintSurface draw the icon for the new media's type.
    Refresh(); // the type icon
}

void tlmEphemeride::ShowQuote() {
    // A quote that cannot be read leaves the one shown.
    host::ignoringErrors([this] {
        // The day of the year counted from 0: 1 January gives 0 and 31 December gives 365.
        const qint32 n = static_cast<qint32>(QDate(2000, 1, 1).daysTo(m_Date));
        const auto quote = g_ContentBase->GetDocument(g_ContentBase->RootDocumentId(52) + n);
        if (quote)
            lblFortune->setText(quote->Title().replace(QLatin1Char('#'), QLatin1Char('\n')));
    });
}

void tlmEphemeride::FitLegend() {
    // The room left beside the icon: with a width of 217 and a 16-pixel icon, 194 pixels.
    const int room = width() - 6 - picType->width() - 1;
    QString text = host::toolTipText(lblLegend);
    const QFontMetrics fm(lblLegend->font());
    if (fm.horizontalAdvance(text) > room) {
        const int dots = fm.horizontalAdvance(QStringLiteral("..."));
        // Characters are dropped until the text fits in room minus the dots, keeping at least one,
        // and then "..." is added.
        while (fm.horizontalAdvance(text) >= room - dots && text.size() > 1)
            dropLastCharacter(text);
        text += QStringLiteral("...");
    }
    setAutoSizedText(lblLegend, text);
    // The icon and the text are centred together, with the label placed 1 pixel right of the icon.
    picType->move(
        host::roundHalfEven((width() - (fm.horizontalAdvance(text) + picType->width())) / 2.0),
        picType->y());
    lblLegend->move(picType->x() + picType->width() + 1, lblLegend->y());
}

// Every text given to the date label is refitted.
void tlmEphemeride::setAutoSizedText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
    if (label == lblDate)
        FitDate();
}

void tlmEphemeride::FitDate() {
    // A long date (« 14 décembre 2451 av. J.-C. ») goes down in half points until it fits
    // the cell left of the links button, not below a size still easy to read; it stays
    // centred in its band.
    constexpr double kDesignPoints = 12;
    constexpr double kLeastPoints = 7;
    // Each call starts again at 12 points, so a shorter date grows back. When room is 0 or less,
    // the size is kept at 12 and the width is clamped to 0.
    const int room = width() - kLinksCell - lblDate->x();
    QFont f = lblDate->font();
    double points = kDesignPoints;
    f.setPointSizeF(points);
    // From 12 down to 7 in half points takes at most 10 steps; a date still too wide at 7 points
    // is cut by the width limit below.
    while (room > 0 && points > kLeastPoints &&
           QFontMetricsF(f, lblDate).horizontalAdvance(lblDate->text()) > room - 1) {
        points -= 0.5;
        f.setPointSizeF(points);
    }
    // The font is set, and the label resized, only when the size changed.
    if (f != lblDate->font()) {
        lblDate->setFont(f);
        lblDate->adjustSize();
    }
    const int h = lblDate->sizeHint().height();
    lblDate->setGeometry(lblDate->x(), host::roundHalfEven(kTitleBandBottom + (32 - h) / 2.0),
                         std::min(lblDate->width(), std::max(room, 0)), h);
}

// ---- layout and look ----

void tlmEphemeride::resizeEvent(QResizeEvent* e) {
    tlmControl::resizeEvent(e);
    Relayout();
}

// The ephemeris text ends at UsefulHeight - 155, just above the line at UsefulHeight - 152. For a
// UsefulHeight of 520 and mvText at 208, that makes it 157 high.
void tlmEphemeride::Relayout() {
    // Each step on its own: one that fails leaves the others to run.
    const int sw = width();
    const int sh = height();
    host::ignoringErrors([&] { mvText->resize(sw - 6, (m_UsefulHeight - 155) - mvText->y()); });
    host::ignoringErrors([&] {
        frmFortune->resize(sw - 1, sh - frmFortune->y() - 2);
        lblFortune->setGeometry(3, 0, frmFortune->width() - 4, frmFortune->height());
    });
    host::ignoringErrors([&] {
        // The picture is centred on UsefulHeight - 88, halfway between the lines at 152 and 24
        // above UsefulHeight.
        picMedia->move(host::roundHalfEven((sw - picMedia->width()) / 2.0),
                       host::roundHalfEven(m_UsefulHeight - 88 - picMedia->height() / 2.0));
    });
    host::ignoringErrors([&] {
        // The icon and the legend are centred on UsefulHeight - 12, in the 24-pixel strip below
        // the last line.
        picType->move(picType->x(),
                      host::roundHalfEven(m_UsefulHeight - 12 - picType->height() / 2.0));
        lblLegend->move(lblLegend->x(),
                        host::roundHalfEven(m_UsefulHeight - 12 - lblLegend->height() / 2.0));
        FitLegend();
    });
    host::ignoringErrors([&] {
        lblDate->resize(sw - kLinksCell - lblDate->x(), lblDate->height());
        FitDate();
    });
    host::ignoringErrors([&] {
        // The button is centred on SW - 16, the middle of the 32-pixel links cell.
        cmdLinks->move(host::roundHalfEven(sw - 16 - cmdLinks->width() / 2.0), cmdLinks->y());
    });
}

void tlmEphemeride::paintSurface(QPainter& p) {
    const int sw = width();
    const int sh = height();
    const int uh = m_UsefulHeight;
    const QColor fill = host::toQColor(m_FillColor);
    const QColor border = host::toQColor(m_BorderColor);
    p.fillRect(rect(), host::toQColor(m_BackColor));
    host::gdiBox(p, 0, 0, sw, kTitleBandBottom, fill);
    host::gdiLine(p, sw - 1, 0, sw - 1, kTitleBandBottom, border);
    host::gdiFrame(p, 0, 0, sw, kTitleBandBottom, host::toQColor(0xFF));
    host::gdiFrame(p, 0, kTitleBandBottom, sw - 1, uh, border);
    host::gdiLine(p, 0, kDateBandBottom, sw, kDateBandBottom, border);
    host::gdiLine(p, sw - kLinksCell, kTitleBandBottom + 1, sw - kLinksCell, kDateBandBottom,
                  m_Mode == 0 ? border : host::toQColor(m_BackColor));
    if (m_Mode != 0)
        return;
    host::gdiLine(p, 0, uh - 24, sw, uh - 24, border);
    host::gdiLine(p, 0, uh - 152, sw, uh - 152, border);
    // A panel taller than its useful height has the space below filled with FillColor.
    if (sh > uh)
        host::gdiBox(p, 0, uh + 1, sw - 1, sh - 1, fill);
    if (m_Media) {
        const QPixmap icon = GetResPicture(m_Media->Type());
        const QSize size = pictureSizeInPixels(icon);
        // The icon is drawn on the panel's surface at picType's place; picType itself carries no
        // picture.
        DrawTransparentBitmap(p, picType->x(), picType->y(), size.width(), size.height(), icon);
    }
}

// ---- the reader's clicks ----

bool tlmEphemeride::eventFilter(QObject* watched, QEvent* e) {
    // Any button pressed on the date is consumed here and handed to DateMouseDown.
    if (watched == lblDate && e->type() == QEvent::MouseButtonPress) {
        const int button = vbButton(static_cast<QMouseEvent*>(e)->button());
        host::guarded([&] { DateMouseDown(button); }, QStringLiteral("lblDate.MouseDown"));
        return true;
    }
    const bool press = e->type() == QEvent::MouseButtonPress;
    if ((watched == lblLegend || watched == picType) &&
        (press || e->type() == QEvent::MouseButtonRelease)) {
        auto* me = static_cast<QMouseEvent*>(e);
        // A left press only records the widget. The left release counts as a click when it ends on
        // the same widget, within its rectangle. Other buttons go on to the base filter.
        if (press && me->button() == Qt::LeftButton) {
            m_pressedOn = watched;
            return true;
        }
        if (!press && me->button() == Qt::LeftButton) {
            const bool click =
                m_pressedOn == watched &&
                static_cast<QWidget*>(watched)->rect().contains(me->position().toPoint());
            m_pressedOn = nullptr;
            if (click)
                RaiseGoDocument();
            return true;
        }
    }
    return tlmControl::eventFilter(watched, e);
}

void tlmEphemeride::DateMouseDown(int button) {
    if (button == 0)
        return;
    // Before any day has been dated, a click on the date loads 1 January.
    if (!m_Date.isValid()) {
        SetDate(1, 1);
        return;
    }
    QDate next;
    // Code 1 moves a day on, 2 a day back and 4 to 1 January; any other code does nothing.
    if (button == 1)
        next = m_Date.addDays(1);
    else if (button == 2)
        next = m_Date.addDays(-1);
    else if (button == 4)
        next = QDate(2000, 1, 1);
    else
        return;
    // The year is dropped: 31 December goes on to 1 January and back.
    SetDate(next.day(), next.month());
}

void tlmEphemeride::RaiseGoDocument() {
    host::guarded(
        [this] {
            // Without a media for the current entry, nothing is raised.
            if (m_Media)
                emit GoDocument(m_Media);
        },
        QStringLiteral("GoDocument"));
}
