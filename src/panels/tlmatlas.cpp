/*
 * Builds and runs the atlas panel: two option buttons, a place-name box and, once Init has run, a
 * map player, laid out above two bands of BottomHeight at the panel's foot. setDocument takes only
 * country-map documents and loads the navigation movie while the panel is shown. On a new document
 * ID it refreshes whether the second option can be chosen, then re-announces the option and text
 * through OptionClicked and TextChanged. Option clicks, text edits, Enter and map commands each
 * become a signal inside host::guarded. Hiding the panel empties the player, and showing it passes
 * the held document to setDocument again.
 */
#include "panels/tlmatlas.h"

#include "controls/tlmradio.h"
#include "core/domain.h"
#include "core/ui/dialoglook.h"
#include "host/error.h"
#include "host/form.h"
#include "host/gdi.h"
#include "host/keys.h"
#include "host/propertybag.h"
#include "host/units.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/media/flashplayer.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <functional>

namespace {

// Passed to host::guarded and host::ignoringErrors-free handlers alike as the place name under
// which a failure in any of this panel's signal handlers is reported.
const QString kWhere = QStringLiteral("tlmAtlas");

// Measures of the panel, in pixels.
constexpr int kMapLeft = 16;
constexpr int kMapTop = 14;
// With kMapLeft and kMapTop these fix the player's size: for SW 200, SH 300 and BH 26 it is 200 -
// 13 - 16 = 171 wide and 300 - 52 - 8 - 14 = 226 high.
constexpr int kMapRightMargin = 13;
constexpr int kMapBottomMargin = 8; // above the bands
// Option 0 and the place-name box share this left edge, and layOut mirrors it on the right, so the
// box is SW - 50 wide.
constexpr int kOptionLeft = 25;
constexpr int kOptionRightMargin = 13;
constexpr int kOptionMarginH = 4; // between the mark and the caption

// The place-name box: a focus that arrives selects the whole text, so that typing replaces
// it; Enter (either key) validates and goes no further, so no window acts on it as well.
class PlaceNameBox : public QLineEdit {
public:
    explicit PlaceNameBox(QWidget* parent) : QLineEdit(parent) {}
    // Called in place of passing Enter on; when unset, Enter is still accepted and goes nowhere.
    std::function<void()> onEnter;

protected:
    // Accepting the ShortcutOverride makes Qt deliver Enter to the box as an ordinary key press
    // instead of firing a shortcut; any other key follows the line edit's normal handling.
    bool event(QEvent* e) override {
        // A window shortcut on Enter would take the key before the box hears it.
        if (e->type() == QEvent::ShortcutOverride &&
            host::virtualKey(static_cast<QKeyEvent*>(e)) == host::VK_RETURN) {
            e->accept();
            return true;
        }
        return QLineEdit::event(e);
    }
    // The base handler runs first, so the box already has focus when the selection is set; an
    // empty box has nothing to select and is left alone.
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        if (!text().isEmpty())
            setSelection(0, static_cast<int>(text().size()));
    }
    // Enter is accepted here so it does not travel on to the parent widgets; every other key is
    // typed as usual.
    void keyPressEvent(QKeyEvent* e) override {
        if (host::virtualKey(e) != host::VK_RETURN) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        e->accept();
        if (onEnter)
            onEnter();
    }
};

} // namespace

// buildChildren must come before ReadProperties: setForeColor, setBottomColor and setValue reach
// into m_optAtlas, and setBottomHeight lays out m_txtAtlas. The player does not exist yet, so
// layOut skips it until Init.
tlmAtlas::tlmAtlas(QWidget* parent) : tlmControl(parent) {
    buildChildren();
    // A panel made in code is as a stored layout without values reads it.
    ReadProperties(host::PropertyBag());
}

tlmAtlas::~tlmAtlas() {
    m_document.reset();
}

// Each option is sized to its mark, its margin and its caption, plus 2 pixels each way. The height
// is the taller of the mark and the font's line.
void tlmAtlas::buildChildren() {
    dialoglook::OptionLook look;
    look.font = dialoglook::font("Arial", 6.75);
    look.colour = kDefaultForeColor;
    look.disabledColour = 0xBEBEBE;
    look.marginH = kOptionMarginH;
    look.alignV = 2;
    const QString captions[2] = {QStringLiteral("tous les toponymes"),
                                 QStringLiteral("carte affichée")};
    for (int i = 0; i < 2; ++i) {
        tlmRadio* r = dialoglook::makeOption(this, QStringLiteral("optAtlas"), i, captions[i],
                                             QStringLiteral("Toponymes"), look);
        const QFontMetrics fm(r->Font());
        r->resize(r->BoxSize() + r->MarginH() + fm.horizontalAdvance(captions[i]) + 2,
                  std::max(r->BoxSize(), fm.height()) + 2);
        m_optAtlas[i] = r;
        // i is captured by value, so each option reports its own index.
        connect(r, &tlmControl::Click, this, [this, i] {
            host::guarded(
                [&] {
                    emit OptionClicked(i);
                    // The text is sent again on every option click, even when it is empty, so the
                    // receiver can redo its list under the new option.
                    emit TextChanged(m_txtAtlas->text());
                },
                kWhere);
        });
    }

    auto* box = new PlaceNameBox(this);
    box->setObjectName(QStringLiteral("txtAtlas"));
    box->setFont(dialoglook::font("Arial", 8.25));
    // A plain white text box, whatever colours the navigator around the panel has.
    dialoglook::fillBackground(box, Qt::white);
    {
        QPalette pal = box->palette();
        pal.setColor(QPalette::Text, Qt::black);
        box->setPalette(pal);
    }
    // Only the height is fixed here; layOut sets the position and the width.
    box->resize(box->width(), box->sizeHint().height());
    host::setToolTipText(box, QStringLiteral("Taper les premières lettres du toponyme"));
    // The text sent on Enter is trimmed, unlike the one TextChanged carries.
    box->onEnter = [this] {
        host::guarded([&] { emit TextValidated(m_txtAtlas->text().trimmed()); }, kWhere);
    };
    m_txtAtlas = box;
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Clearing the box raises no TextChanged; only an option click sends an empty text.
        if (!text.isEmpty())
            host::guarded([&] { emit TextChanged(text); }, kWhere);
    });
    // Focus given to the panel goes to the box, which then selects its whole text.
    setFocusProxy(box);
}

// If making the player throws before m_swfNAV is set, the panel stays without a player, the
// document setter skips the map, and a later Init may try again.
void tlmAtlas::Init() {
    // The panel holds one map player; a second call would add another under the same name.
    if (m_swfNAV)
        return;
    host::ignoringErrors([&] {
        auto* swf = new outside::FlashPlayer(this);
        swf->setObjectName(QStringLiteral("swfNAV"));
        m_swfNAV = swf;
        connect(swf, &outside::FlashPlayer::FSCommand, this,
                [this](const QString& command, const QString&) {
                    // Only the command goes out; the FSCommand's second argument is dropped.
                    host::guarded([&] { emit HotspotClicked(command); }, kWhere);
                });
        swf->setMenu(false);
        swf->setLoop(false);
        swf->setPlaying(false);
        // The player never takes keyboard focus, so typing stays in the place-name box.
        swf->setFocusPolicy(Qt::NoFocus);
        swf->setVisible(true);
        // The player did not exist at any earlier layout, so it is placed now.
        layOut();
    });
}

// ---- the map document ----

void tlmAtlas::emptyMap() {
    if (!m_swfNAV)
        return;
    // The two steps are guarded apart, so a failed Stop still clears the movie.
    host::ignoringErrors([&] { m_swfNAV->Stop(); });
    host::ignoringErrors([&] { m_swfNAV->setMovie(QString()); });
}

void tlmAtlas::refreshOptions(const std::shared_ptr<outside::Document>& doc) {
    // A map without a movie medium, or one whose list cannot be read, has no place names
    // of its own: the option is disabled rather than left as the previous map set it.
    bool hasList = false;
    // Any failure while reading the media leaves hasList false, which disables option 1.
    host::ignoringErrors([&] {
        const auto media = doc->Media(outside::mediarole::kMovie);
        if (!media)
            return;
        // The library answers an empty list for a medium that has none.
        const auto list = media->List();
        // A null list counts as empty: for example a movie medium whose list has 0 items leaves
        // "carte affichée" disabled.
        hasList = list && list->Count() > 0;
    });
    m_optAtlas[1]->setEnabled(hasList);
}

void tlmAtlas::setDocument(const std::shared_ptr<outside::Document>& doc) {
    // nullptr empties the map and resets the option to 0. m_LastID becomes -1, so the next map
    // whose ID differs from -1 counts as new and gets its options refreshed.
    if (!doc) {
        emptyMap();
        m_LastID = -1;
        host::ignoringErrors([&] { setValue(0); });
        m_document.reset();
    } else {
        // Documents of other types change nothing and raise no PropertyChanged.
        if (doc->Type() != domain::doctype::kCountryMap)
            return;
        if (!isHidden() && m_swfNAV)
            host::ignoringErrors([&] {
                // A place has no movie of its own: it shows its country's.
                auto map = doc->HasMedia(outside::mediarole::kNavigationMovie)
                               ? doc
                               : doc->Parents()->Item(0);
                if (map && map->HasMedia(outside::mediarole::kNavigationMovie))
                    m_swfNAV->setMovie(
                        map->Media(outside::mediarole::kNavigationMovie)->FilePath());
            });
        // The options are refreshed only for a new ID. Showing map 7 again after map 7, as
        // setVisible does, raises no event; map 9 after map 7 refreshes them.
        if (!m_LastID || *m_LastID != doc->ID()) {
            refreshOptions(doc);
            host::ignoringErrors([&] {
                // The option and text are re-announced only when option 1 is selected or the panel
                // held no document before. If option 1 has just become disabled, it falls back to
                // 0 first.
                if (Value() == 1 || !m_document) {
                    if (!m_optAtlas[1]->Enabled())
                        setValue(0);
                    // The handlers read the panel's document.
                    m_document = doc;
                    emit OptionClicked(Value());
                    emit TextChanged(m_txtAtlas->text());
                }
            });
            m_LastID = doc->ID();
        }
        // Held for every map document, including one with the same ID.
        m_document = doc;
    }
    PropertyChanged(QStringLiteral("Document"));
}

// ---- properties ----

qint32 tlmAtlas::Value() const {
    // Only option 0 is read: any state in which it is not selected reads as 1.
    return m_optAtlas[0]->Value() ? 0 : 1;
}

// Examples: 3 gives 1, 4 gives 0, -2 gives 0 and -3 gives -1, which changes nothing.
// PropertyChanged is raised even when the option was already selected.
void tlmAtlas::setValue(qint32 value) {
    // A negative odd value names no option (value mod 2 keeps the sign): nothing changes.
    const int index = value % 2;
    if (index < 0)
        return;
    m_optAtlas[index]->setValue(true);
    m_optAtlas[1 - index]->setValue(false);
    PropertyChanged(QStringLiteral("Value"));
}

void tlmAtlas::setBackColor(ColorRef c) {
    m_backColor = c;
    PropertyChanged(QStringLiteral("BackColor"));
    Refresh();
}

void tlmAtlas::setForeColor(ColorRef c) {
    m_foreColor = c;
    for (tlmRadio* r : m_optAtlas)
        r->setForeColor(c);
    PropertyChanged(QStringLiteral("ForeColor"));
    Refresh();
}

void tlmAtlas::setBorderColor(ColorRef c) {
    m_borderColor = c;
    PropertyChanged(QStringLiteral("BorderColor"));
    Refresh();
}

// No field holds this colour; option 0's back colour is read as the source.
tlmControl::ColorRef tlmAtlas::BottomColor() const {
    return m_optAtlas[0]->BackColor();
}

void tlmAtlas::setBottomColor(ColorRef c) {
    for (tlmRadio* r : m_optAtlas)
        r->setBackColor(c);
    PropertyChanged(QStringLiteral("BottomColor"));
    Refresh();
}

// The band height moves the player, the box and the options, so they are laid out again before the
// repaint.
void tlmAtlas::setBottomHeight(qint32 height) {
    m_bottomHeight = height;
    PropertyChanged(QStringLiteral("BottomHeight"));
    layOut();
    Refresh();
}

void tlmAtlas::InitProperties() {
    setBorderColor(kDefaultBorderColor);
    setForeColor(kDefaultForeColor);
    setBackColor(kDefaultBackColor);
    setBottomColor(kDefaultBottomColor);
    setBottomHeight(kDefaultBottomHeight);
    setValue(0);
}

// A key missing from the bag takes its default, which is why the constructor's empty bag yields
// the defaults.
void tlmAtlas::ReadProperties(const host::PropertyBag& bag) {
    setBorderColor(bag.readColor(QStringLiteral("BorderColor"), kDefaultBorderColor));
    setForeColor(bag.readColor(QStringLiteral("ForeColor"), kDefaultForeColor));
    setBackColor(bag.readColor(QStringLiteral("BackColor"), kDefaultBackColor));
    setBottomColor(bag.readColor(QStringLiteral("BottomColor"), kDefaultBottomColor));
    setBottomHeight(bag.readInt(QStringLiteral("BottomHeight"), kDefaultBottomHeight));
    setValue(bag.readInt(QStringLiteral("Value"), 0));
}

// Each value is paired with the same default ReadProperties uses for its key; BottomColor is
// written as read back from option 0.
void tlmAtlas::WriteProperties(host::PropertyBag& bag) const {
    bag.write(QStringLiteral("BorderColor"), m_borderColor, kDefaultBorderColor);
    bag.write(QStringLiteral("ForeColor"), m_foreColor, kDefaultForeColor);
    bag.write(QStringLiteral("BackColor"), m_backColor, kDefaultBackColor);
    bag.write(QStringLiteral("BottomHeight"), m_bottomHeight, kDefaultBottomHeight);
    bag.write(QStringLiteral("Value"), Value(), 0);
    bag.write(QStringLiteral("BottomColor"), BottomColor(), kDefaultBottomColor);
}

// ---- shown and hidden ----

void tlmAtlas::setVisible(bool visible) {
    // Read before the base call, which changes isHidden.
    const bool wasShown = !isHidden();
    tlmControl::setVisible(visible);
    // show() on a panel already shown reloads nothing.
    if (visible == wasShown)
        return;
    if (visible)
        setDocument(m_document); // the same map: the movie again, no event
    else
        emptyMap();
}

// ---- layout and look ----

void tlmAtlas::resizeEvent(QResizeEvent* e) {
    tlmControl::resizeEvent(e);
    layOut();
}

// For SW 200, SH 300 and BH 26, the box is centred on y 261 (the upper band's middle) and the
// options on y 287 (the lower one's). Option 1 is right-aligned 13 pixels from the edge.
void tlmAtlas::layOut() {
    const int sw = width();
    const int sh = height();
    const int bh = m_bottomHeight;
    if (m_swfNAV)
        m_swfNAV->setGeometry(kMapLeft, kMapTop, sw - kMapRightMargin - kMapLeft,
                              sh - 2 * bh - kMapBottomMargin - kMapTop);
    tlmRadio* opt0 = m_optAtlas[0];
    // Half-even rounding: an option 15 high gives 300 - 13 - 7.5 = 279.5, which rounds to 280.
    opt0->move(kOptionLeft, host::roundHalfEven(sh - bh / 2.0 - opt0->height() / 2.0));
    m_optAtlas[1]->move(sw - kOptionRightMargin - m_optAtlas[1]->width(), opt0->y());
    m_txtAtlas->setGeometry(opt0->x(),
                            host::roundHalfEven(sh - 3.0 * bh / 2.0 - m_txtAtlas->height() / 2.0),
                            sw - 2 * opt0->x(), m_txtAtlas->height());
}

void tlmAtlas::paintSurface(QPainter& p) {
    const int sw = width();
    const int sh = height();
    const double bh = m_bottomHeight;
    const QColor border = host::toQColor(m_borderColor);
    const auto y = [&](double fromBottom) { return host::roundHalfEven(sh - fromBottom); };
    p.fillRect(rect(), host::toQColor(m_backColor));
    // The two bands are filled from 2 BH above the bottom down to the panel's foot.
    host::gdiBox(p, 0, y(2 * bh), sw, sh, host::toQColor(BottomColor()));
    // An upright line at x 10 joins the middles of the two bands, with a spur to x 21 at each
    // middle.
    host::gdiLine(p, 10, y(3 * bh / 2), 10, y(bh / 2), host::toQColor(kBandLineColor));
    host::gdiLine(p, 10, y(bh / 2), 21, y(bh / 2), border);
    host::gdiLine(p, 10, y(3 * bh / 2), 21, y(3 * bh / 2), border);
    // Short ticks centred on the middle of each band.
    host::gdiLine(p, 21, y(5 * bh / 3), 21, y(4 * bh / 3), border);
    host::gdiLine(p, 21, y(2 * bh / 3), 21, y(bh / 3), border);
    // One pixel around the map.
    host::gdiFrame(p, kMapLeft - 1, kMapTop - 1, sw - kMapRightMargin, y(2 * bh + kMapBottomMargin),
                   border);
    host::gdiLine(p, 0, y(bh), sw, y(bh), border);
    host::gdiLine(p, 0, y(2 * bh), sw, y(2 * bh), border);
    host::gdiFrame(p, 0, 0, sw - 1, sh - 1, border);
}
