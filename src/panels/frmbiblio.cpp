/*
 * Builds and drives the library assistant window: a home page with three choices, a themed search
 * page (genre, then world or action, then tonality) and a univers page that narrows the works step
 * by step. createControls makes every control from one design table, binds each to its member and
 * wires the clicks. onLoad takes the assistant object from the installed source or the content
 * base, and each handler changes the assistant's criteria through m_assistant and passes the
 * resulting document list to the main window through m_role. Handlers run inside trapped(), and a
 * QPointer check follows each step that may destroy the window.
 */
#include "panels/frmbiblio.h"

#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/dpiscale.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/dialoglook.h"
#include "core/ui/errorhandler.h"
#include "core/ui/htmlhelp.h"
#include "core/ui/sideplace.h"
#include "host/designslot.h"
#include "host/error.h"
#include "host/gdi.h"
#include "host/lineshape.h"
#include "host/resources.h"
#include "host/services.h"
#include "host/units.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/library/errors.h"
#include "outside/library/libraryassistant.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace {

// The whole window at its design size (8850 x 5340 twips), in pixels.
constexpr int kDesignWidth = 590;
// The design size in twips over 15 twips per pixel: 8850 / 15 = 590 and 5340 / 15 = 356.
constexpr int kDesignHeight = 356;
// Rolled up: the page's title picture and the caption.
constexpr int kRolledExtra = 33;
// The pages' frames sit this far below their title picture.
constexpr int kPageGap = 18;

// Colours as host::ColorRef values; kOver and kDown are the reset captions' colours under the
// pointer and while pressed, and kDisabled is the greyed caption of checks and resets.
constexpr host::ColorRef kWindowBack = 0x7D4123;
constexpr host::ColorRef kBackContent = 0x7D5214;
constexpr host::ColorRef kWhite = 0xFFFFFF;
constexpr host::ColorRef kDisabled = 0xBEBEBE;
constexpr host::ColorRef kOver = 0x00A0FF;
constexpr host::ColorRef kDown = 0x00EAFF;
constexpr host::ColorRef kLilac = 0xC29484;
constexpr host::ColorRef kTitleText = 0xEFDED6;
constexpr host::ColorRef kSeparator = 0xD1A982;

// Captions of the assistant's criteria; CriterionIndex looks them up when the classics page resets
// and when the discovery choice draws a work.
const QString kClassic = QStringLiteral("Un classique");
const QString kDiscovery = QStringLiteral("À découvrir");

// Every list goes to the main window with an empty title.
const QString kNoTitle;

// A function-local static, so the source exists before first use; setAssistantSource replaces it,
// and onLoad reads it, so a source set after the window is loaded takes effect only at the next
// load.
frmBiblio::AssistantSource& assistantSource() {
    static frmBiblio::AssistantSource source;
    return source;
}

// Every picture of the window comes from the resources through host::blackTransparent.
QPixmap picture(int id) {
    return host::blackTransparent(host::resBitmap(id));
}

// The picture is set under host::ignoringErrors and the geometry is set after it; a negative index
// leaves the label without a control index.
QLabel* makePicture(QWidget* parent, const char* name, int index, int resource,
                    const QRect& place) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    if (index >= 0)
        host::setControlIndex(l, index);
    host::ignoringErrors([&] { l->setPixmap(picture(resource)); });
    l->setGeometry(place);
    return l;
}

// Text labels are anchored top-left, so a wrapped text grows downwards from its place.
QLabel* makeText(QWidget* parent, const char* name, int index, const QString& text,
                 const QFont& font, host::ColorRef colour, const QRect& place) {
    QLabel* l = dialoglook::makeLabel(parent, text, font, colour);
    l->setObjectName(QString::fromLatin1(name));
    if (index >= 0)
        host::setControlIndex(l, index);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setGeometry(place);
    return l;
}

// Walks the colour slots from BackNormal through BackToggleDisabled by number, so every back slot
// must lie in that range of the enum.
void setAllBacks(tlmSimpleButton* b, host::ColorRef back) {
    for (int slot = tlmSimpleButton::BackNormal; slot <= tlmSimpleButton::BackToggleDisabled;
         ++slot)
        b->setColor(tlmSimpleButton::ColorSlot(slot), back);
}

// A picture button: its pictures for the states normal, over and down from first on.
tlmSimpleButton* makePictureButton(QWidget* parent, const char* name, int index, int first,
                                   const QRect& place, host::ColorRef back) {
    // Uses three consecutive resources, first to first + 2, for normal, over and down, and first
    // again for disabled; for the second choice button, kPicChoice + 3 gives kPicChoice + 3 to +
    // 5, so the three choice buttons use three consecutive triples.
    auto* b = new tlmSimpleButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    if (index >= 0)
        host::setControlIndex(b, index);
    b->setBorderSize(0);
    setAllBacks(b, back);
    host::ignoringErrors([&] {
        b->setPicture(picture(first));
        b->setPictureOver(picture(first + 1));
        b->setPictureDown(picture(first + 2));
        b->setPictureDisabled(picture(first));
    });
    b->setGeometry(place);
    return b;
}

QWidget* makeFrame(QWidget* parent, const char* name, const QRect& place) {
    auto* frame = new QWidget(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place);
    return frame;
}

// A toggle with a box before its caption.
tlmSimpleButton* makeCheck(QWidget* parent, const char* name, int index, const QString& caption,
                           const QRect& place) {
    // The box picture sits 3 pixels in and the caption 22 pixels in, so the caption starts clear
    // of the box; the off pictures serve the untoggled normal, over and down states and the on
    // pictures the toggled ones.
    auto* b = new tlmSimpleButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    host::setControlIndex(b, index);
    b->setBorderSize(0);
    b->setToggle(true);
    b->setFont(dialoglook::font("MS Sans Serif", 8.25));
    b->setPictureAlignH(0);
    b->setPicturePaddingLeft(3);
    b->setCaptionAlignH(0);
    b->setCaptionPaddingLeft(22);
    setAllBacks(b, kWindowBack);
    for (int slot = tlmSimpleButton::ForeNormal; slot <= tlmSimpleButton::ForeToggleDisabled;
         ++slot)
        b->setColor(tlmSimpleButton::ColorSlot(slot), kWhite);
    b->setForeColorDisabled(kDisabled);
    b->setForeColorToggleDisabled(kDisabled);
    host::ignoringErrors([&] {
        const QPixmap off = picture(frmBiblio::kPicCheckOff), on = picture(frmBiblio::kPicCheckOn);
        b->setPicture(off);
        b->setPictureOver(off);
        b->setPictureDown(off);
        b->setPictureDisabled(picture(frmBiblio::kPicCheckOffDisabled));
        b->setPictureToggle(on);
        b->setPictureToggleOver(on);
        b->setPictureToggleDown(on);
        b->setPictureToggleDisabled(picture(frmBiblio::kPicCheckOnDisabled));
    });
    b->setCaption(caption);
    b->setGeometry(place);
    return b;
}

// A reset button: its mark, then its caption.
tlmSimpleButton* makeReset(QWidget* parent, const char* name, int index, const QString& caption,
                           const QRect& place, host::ColorRef fore) {
    // Only the caption colour changes with the pointer: fore while idle, kOver on hover, kDown
    // while pressed.
    auto* b = new tlmSimpleButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    host::setControlIndex(b, index);
    b->setBorderSize(0);
    setAllBacks(b, kWindowBack);
    b->setFont(dialoglook::font("MS Sans Serif", 8.25));
    b->setCaption(caption);
    b->setCaptionAlignH(0);
    b->setForeColor(fore);
    b->setForeColorOver(kOver);
    b->setForeColorDown(kDown);
    b->setForeColorDisabled(kDisabled);
    b->setPictureAlignH(0);
    host::ignoringErrors([&] { b->setPicture(picture(frmBiblio::kPicResetMark)); });
    b->setGeometry(place);
    return b;
}

// What a row of the window's design makes.
enum class Kind {
    Image,          // a picture of the resources
    ImageButton,    // pictures for normal, over and down from the first on, on its back colour
    BackButton,     // an image button in its colour through and through
    ChoiceButton,   // an image button whose picture stands 15 pixels in from its left
    HelpButton,     // pictures for normal, over and down, in the button's own colours
    ResetAssistant, // the reset mark and a caption 17 pixels in
    ResetGenre,     // the reset mark, 3 pixels in, and a caption at the top, 18 pixels in
    Check,          // a toggle with a box before its caption
    Text,           // bold, wrapped
    Count,          // a count of works
    Frame,          // a group of controls
    Line,
};

// Bit flags tested with &, so a row is hidden when its Hidden bit is set.
enum Flags : unsigned { Shown = 0, Hidden = 1 };

using Slot = host::design::Slot<frmBiblio>;

// One control of the design table; control names and binds the member, container names the widget
// it is placed in.
struct Row {
    Slot control;
    Slot container;
    Kind kind;
    int place[4]; // left, top, width, height in pixels (a line: x1, y1, x2, y2)
    unsigned flags = Shown;
    int picture = 0;            // the first picture's resource
    host::ColorRef colour = 0;  // a button's back, a text's or a reset caption's colour, a line's
    const char* text = nullptr; // the caption, UTF-8
    const char* tip = nullptr;
};

// Turns one design row into its control; name and index come from the row's slot, place is read as
// a rectangle except for lines, and a missing caption gives an empty text.
QObject* makeControl(const Row& d, QWidget* parent) {
    const char* name = d.control.name;
    const int index = d.control.index;
    const QRect place(d.place[0], d.place[1], d.place[2], d.place[3]);
    const QString text = d.text ? QString::fromUtf8(d.text) : QString();
    switch (d.kind) {
    case Kind::Image:
        return makePicture(parent, name, index, d.picture, place);
    case Kind::ImageButton:
        return makePictureButton(parent, name, index, d.picture, place, d.colour);
    case Kind::BackButton: {
        tlmSimpleButton* b = makePictureButton(parent, name, index, d.picture, place, d.colour);
        // Loops over all ColorSlotCount slots, fore slots included, so the back button is one
        // colour in every state, not only its back.
        for (int slot = 0; slot < tlmSimpleButton::ColorSlotCount; ++slot)
            b->setColor(tlmSimpleButton::ColorSlot(slot), d.colour);
        return b;
    }
    case Kind::ChoiceButton: {
        tlmSimpleButton* b = makePictureButton(parent, name, index, d.picture, place, d.colour);
        b->setPicturePaddingLeft(15);
        b->setPictureAlignH(0);
        return b;
    }
    case Kind::HelpButton: {
        // Unlike the other buttons, it gets no control index and no back colours, and has no
        // disabled picture.
        auto* b = new tlmSimpleButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setBorderSize(0);
        host::ignoringErrors([&] {
            b->setPicture(picture(d.picture));
            b->setPictureOver(picture(d.picture + 1));
            b->setPictureDown(picture(d.picture + 2));
        });
        b->setGeometry(place);
        return b;
    }
    case Kind::ResetAssistant: {
        tlmSimpleButton* b = makeReset(parent, name, index, text, place, d.colour);
        b->setCaptionPaddingLeft(17);
        return b;
    }
    case Kind::ResetGenre: {
        tlmSimpleButton* b = makeReset(parent, name, index, text, place, d.colour);
        b->setCaptionAlignV(0);
        b->setCaptionPaddingLeft(18);
        b->setCaptionPaddingTop(1);
        b->setPicturePaddingLeft(3);
        return b;
    }
    case Kind::Check:
        return makeCheck(parent, name, index, text, place);
    case Kind::Text: {
        QLabel* l = makeText(parent, name, index, text, dialoglook::font("Arial", 8.25, true),
                             d.colour, place);
        l->setWordWrap(true);
        return l;
    }
    case Kind::Count:
        return makeText(parent, name, index, text, dialoglook::font("Arial", 9), d.colour, place);
    case Kind::Frame: {
        QWidget* frame = makeFrame(parent, name, place);
        if (index >= 0)
            host::setControlIndex(frame, index);
        return frame;
    }
    case Kind::Line: {
        auto* line = new host::LineShape(host::LineShape::Kind::Line, parent);
        line->setObjectName(QString::fromLatin1(name));
        // For a line the four place values are its end points, not a rectangle.
        line->setLine(d.place[0], d.place[1], d.place[2], d.place[3]);
        line->setColor(d.colour);
        return line;
    }
    }
    // Reached only for a kind the switch does not handle; the caller then binds nullptr and skips
    // the widget steps.
    return nullptr;
}

// Texts of the three home-page choices, shown in lblTitre 0 to 2.
const char* const kClassicsText = "L'Assistant bibliothécaire ne vous propose que des ouvrages de "
                                  "référence. C'est ici le rayon des valeurs sûres.";
const char* const kPathsText =
    "Chaque œuvre est marquée par une atmosphère, un monde qui lui est propre. Selon vos goûts, "
    "vos intérêts, votre humeur, l'Assistant bibliothécaire vous suggère une série de parcours "
    "littéraires toujours renouvelés.";
const char* const kDiscoveryText = "Envie d'aventure ? Laissez l'Assistant choisir pour vous un "
                                   "titre parmi une petite centaine d'œuvres hors des sentiers "
                                   "battus.";

// With no list the count reads "0".
void setCount(QLabel* label, const std::shared_ptr<outside::DocumentList>& list) {
    label->setText(list ? QString::number(list->Count()) : QStringLiteral("0"));
}

} // namespace

// A frameless tool window; keys reach the form before its controls, and the controls exist from
// construction, before load.
frmBiblio::frmBiblio(QWidget* parent, host::RoleRef<PanelRole> role)
    : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint), m_role(std::move(role)) {
    setObjectName(QStringLiteral("frmBiblio"));
    setWindowTitle(QStringLiteral("Assistant"));
    setKeyPreview(true);
    // The reader's close only hides the window: its page and selection stay.
    setCloseMeansHide(true);
    // The window's own back is painted in kWindowBack, the colour the design's buttons and checks
    // use for their backs.
    dialoglook::fillBackground(this, host::toQColor(kWindowBack));
    createControls();
}

frmBiblio::~frmBiblio() = default;

// Both go through host::SingleForm<frmBiblio>, so the window is held as a single instance.
frmBiblio* frmBiblio::instance() {
    return host::SingleForm<frmBiblio>::instance();
}

frmBiblio* frmBiblio::existing() {
    return host::SingleForm<frmBiblio>::existing();
}

// Takes effect at the next onLoad, where a non-empty source is preferred to the content base.
void frmBiblio::setAssistantSource(AssistantSource source) {
    assistantSource() = std::move(source);
}

void frmBiblio::showAssistant() {
    // Load and centring happen only the first time or after an unload, so a window that was only
    // hidden keeps its place.
    frmBiblio* f = instance();
    if (!f->isLoaded()) {
        f->load();
        sideplace::centredOnReader(f);
    }
    f->showForm();
    // Hidden, the window lost the activation and rolled up: asked for again, it comes
    // forward active, which unrolls it to the size the reader left it at.
    host::bringToFront(f);
    // The title bar takes the keyboard last, after the window is in front.
    f->titleBar.TakeKeyboard();
}

// ---- controls ----

void frmBiblio::createControls() {
    // m_client must exist before the design table, because Client is the container of the
    // top-level rows.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("picClient"));

    using enum Kind;
#define Ctl(member, ...) TALMORA_DESIGN_SLOT(frmBiblio, member, __VA_ARGS__)
#define Unbound(name) TALMORA_DESIGN_UNBOUND(frmBiblio, name)
    // The slot of m_client, used as the container of every row placed directly in the window.
    constexpr Slot Client = Ctl(m_client);
    // One row a control, a container before what it holds; pages and groups hidden at load
    // (the home shows no page, and before any genre the action group is in front).
    // clang-format off
    static const Row kDesign[] = {
        {Ctl(imgLeft), Client, Image, {0, 54, 135, 277}, Shown, kPicSide},
        {Ctl(imgTitreAssistant), Client, Image, {0, 0, 481, 54}, Shown, kPicTitleHome},
        {Ctl(imgTitre, 0), Client, Image, {0, 0, 587, 54}, Hidden, kPicTitleClassics},
        {Ctl(imgTitre, 1), Client, Image, {0, 0, 427, 54}, Hidden, kPicTitlePaths},
        {Ctl(imgLeftAssistant), Client, Image, {122, 54, 32, 277}, Shown, kPicSideHome},
        {Ctl(cmdBackContent), Client, BackButton, {12, 7, 64, 23}, Shown, kPicBack, kBackContent, nullptr, "Retour à l'accueil de l'assistant"},
        {Ctl(cmdHelp), Client, HelpButton, {432, 11, 20, 23}, Hidden, kPicHelp, 0, nullptr, "Aide"},
        {Ctl(cmdReset, 1), Client, ResetAssistant, {435, 38, 127, 16}, Hidden, kPicResetMark, kLilac, "Réinitialiser l'assistant"},
        {Ctl(cmdChoixAssist, 0), Client, ChoiceButton, {153, 81, 137, 20}, Shown, kPicChoice, kWindowBack},
        {Ctl(cmdChoixAssist, 1), Client, ChoiceButton, {153, 144, 203, 20}, Shown, kPicChoice + 3, kWindowBack},
        {Ctl(cmdChoixAssist, 2), Client, ChoiceButton, {153, 239, 210, 20}, Shown, kPicChoice + 6, kWindowBack},
        {Ctl(lblTitre, 0), Client, Text, {193, 101, 381, 43}, Shown, 0, kTitleText, kClassicsText},
        {Ctl(lblTitre, 1), Client, Text, {193, 164, 381, 67}, Shown, 0, kTitleText, kPathsText},
        {Ctl(lblTitre, 2), Client, Text, {193, 260, 381, 43}, Shown, 0, kTitleText, kDiscoveryText},
        {Ctl(lblDocCount, 0), Client, Count, {549, 27, 42, 20}, Hidden, 0, kWhite, "0"},
        {Ctl(frmAssistant, 0), Client, Frame, {168, 0, 413, 248}, Hidden},
        {Ctl(frmGenre), Ctl(frmAssistant, 0), Frame, {0, 0, 142, 132}},
        {Unbound(imgGenre), Ctl(frmGenre), Image, {0, 0, 65, 12}, Shown, kPicHeadGenre},
        {Ctl(chkGenre, 0), Ctl(frmGenre), Check, {0, 30, 134, 18}, Shown, 0, 0, "Autobiographie et essai", "Autobiographie et essai"},
        {Ctl(chkGenre, 1), Ctl(frmGenre), Check, {0, 53, 134, 18}, Shown, 0, 0, "Poésie"},
        {Ctl(chkGenre, 2), Ctl(frmGenre), Check, {0, 77, 134, 18}, Shown, 0, 0, "Roman et récit"},
        {Ctl(chkGenre, 3), Ctl(frmGenre), Check, {0, 101, 134, 18}, Shown, 0, 0, "Théâtre"},
        {Ctl(cmdReset, 0), Ctl(frmAssistant, 0), ResetGenre, {6, 151, 107, 22}, Shown, kPicResetMark, kWhite, "Changer de genre"},
        {Ctl(frmMonde), Ctl(frmAssistant, 0), Frame, {145, 0, 151, 243}, Hidden},
        {Unbound(imgMonde), Ctl(frmMonde), Image, {0, 0, 131, 12}, Shown, kPicHeadMonde},
        {Ctl(chkMonde, 0), Ctl(frmMonde), Check, {0, 29, 134, 18}, Shown, 0, 0, "Amour"},
        {Ctl(chkMonde, 1), Ctl(frmMonde), Check, {0, 53, 134, 18}, Shown, 0, 0, "Beauté"},
        {Ctl(chkMonde, 2), Ctl(frmMonde), Check, {0, 77, 134, 18}, Shown, 0, 0, "Bonheur"},
        {Ctl(chkMonde, 3), Ctl(frmMonde), Check, {0, 101, 134, 18}, Shown, 0, 0, "Désir"},
        {Ctl(chkMonde, 4), Ctl(frmMonde), Check, {0, 125, 134, 18}, Shown, 0, 0, "Étrangeté"},
        {Ctl(chkMonde, 5), Ctl(frmMonde), Check, {0, 149, 134, 18}, Shown, 0, 0, "Humour"},
        {Ctl(chkMonde, 6), Ctl(frmMonde), Check, {0, 173, 134, 18}, Shown, 0, 0, "Imagination"},
        {Ctl(chkMonde, 7), Ctl(frmMonde), Check, {0, 197, 134, 18}, Shown, 0, 0, "Mémoire"},
        {Ctl(chkMonde, 8), Ctl(frmMonde), Check, {0, 221, 134, 18}, Shown, 0, 0, "Ruse"},
        {Ctl(frmAction), Ctl(frmAssistant, 0), Frame, {145, 0, 151, 243}},
        {Unbound(imgAction), Ctl(frmAction), Image, {0, 0, 68, 12}, Shown, kPicHeadAction},
        {Ctl(chkAction, 0), Ctl(frmAction), Check, {0, 29, 134, 18}, Shown, 0, 0, "Destin"},
        {Ctl(chkAction, 1), Ctl(frmAction), Check, {0, 53, 134, 18}, Shown, 0, 0, "Érotisme"},
        {Ctl(chkAction, 2), Ctl(frmAction), Check, {0, 77, 134, 18}, Shown, 0, 0, "Errance "},
        {Ctl(chkAction, 3), Ctl(frmAction), Check, {0, 101, 134, 18}, Shown, 0, 0, "Mort"},
        {Ctl(chkAction, 4), Ctl(frmAction), Check, {0, 125, 134, 18}, Shown, 0, 0, "Rencontre"},
        {Ctl(chkAction, 5), Ctl(frmAction), Check, {0, 149, 134, 18}, Shown, 0, 0, "Séparation"},
        {Ctl(chkAction, 6), Ctl(frmAction), Check, {0, 173, 134, 18}, Shown, 0, 0, "Violence"},
        {Ctl(frmTonalite), Ctl(frmAssistant, 0), Frame, {297, 0, 91, 244}},
        {Unbound(imgTonalite), Ctl(frmTonalite), Image, {0, 0, 79, 12}, Shown, kPicHeadTonalite},
        {Ctl(chkTonalite, 0), Ctl(frmTonalite), Check, {0, 29, 134, 18}, Shown, 0, 0, "Angoisse"},
        {Ctl(chkTonalite, 1), Ctl(frmTonalite), Check, {0, 53, 134, 18}, Shown, 0, 0, "Gaieté"},
        {Ctl(chkTonalite, 2), Ctl(frmTonalite), Check, {0, 77, 134, 18}, Shown, 0, 0, "Ironie"},
        {Ctl(chkTonalite, 3), Ctl(frmTonalite), Check, {0, 101, 134, 18}, Shown, 0, 0, "Nostalgie"},
        {Ctl(chkTonalite, 4), Ctl(frmTonalite), Check, {0, 125, 134, 18}, Shown, 0, 0, "Optimisme"},
        {Ctl(chkTonalite, 5), Ctl(frmTonalite), Check, {0, 149, 134, 18}, Shown, 0, 0, "Passion"},
        {Ctl(chkTonalite, 6), Ctl(frmTonalite), Check, {0, 173, 134, 18}, Shown, 0, 0, "Rêverie"},
        {Ctl(chkTonalite, 7), Ctl(frmTonalite), Check, {0, 197, 134, 18}, Shown, 0, 0, "Révolte"},
        {Ctl(chkTonalite, 8), Ctl(frmTonalite), Check, {0, 221, 134, 18}, Shown, 0, 0, "Scepticisme"},
        {Ctl(frmAssistant, 1), Client, Frame, {168, 0, 493, 263}, Hidden},
        {Unbound(imgUnivers), Ctl(frmAssistant, 1), Image, {0, 0, 176, 13}, Shown, kPicHeadUnivers},
        {Ctl(frmUnivers), Ctl(frmAssistant, 1), Frame, {12, 30, 184, 140}},
        {Ctl(chkUnivers, 0), Ctl(frmUnivers), Check, {11, 0, 177, 18}, Shown, 0, 0, "Choix 1"},
        {Ctl(chkUnivers, 1), Ctl(frmUnivers), Check, {11, 24, 176, 18}, Shown, 0, 0, "Choix 2"},
        {Ctl(chkUnivers, 2), Ctl(frmUnivers), Check, {11, 48, 183, 18}, Shown, 0, 0, "Choix 3"},
        {Ctl(chkUnivers, 3), Ctl(frmUnivers), Check, {11, 72, 175, 18}, Shown, 0, 0, "Choix 4"},
        {Ctl(chkUnivers, 4), Ctl(frmUnivers), Check, {11, 96, 188, 18}, Shown, 0, 0, "Choix 5"},
        {Ctl(chkUnivers, 5), Ctl(frmUnivers), Check, {11, 120, 181, 18}, Shown, 0, 0, "Choix 6"},
        {Ctl(lnSeparator), Ctl(frmAssistant, 1), Line, {197, 31, 197, 168}, Shown, 0, kSeparator},
        {Ctl(imgCount), Ctl(frmAssistant, 1), Image, {214, 94, 157, 15}, Shown, kPicCountLabel},
        {Ctl(lblDocCount, 1), Ctl(frmAssistant, 1), Count, {376, 95, 42, 20}, Hidden, 0, kWhite, "0"},
        {Ctl(cmdAffiner), Ctl(frmAssistant, 1), ImageButton, {241, 219, 166, 20}, Hidden, kPicRefine, kWindowBack, nullptr, "Proposer de nouveaux univers"},
        {Ctl(imgFleche), Ctl(frmAssistant, 1), Image, {9, 180, 9, 7}, Shown, kPicArrow},
        {Ctl(lblHistory), Ctl(frmAssistant, 1), Text, {27, 177, 382, 30}, Shown, 0, kLilac},
    };
    // clang-format on
#undef Unbound
#undef Ctl
    // Rows are taken in table order and container.widget() reads the container's bound member, so
    // a container must appear before the controls it holds; binding comes before hiding so a
    // hidden control is still bound.
    for (const Row& d : kDesign) {
        // Lines are not widgets; they get bound but skip the tooltip and hidden steps below.
        QObject* o = makeControl(d, d.container.widget(*this));
        if (d.control.bind)
            d.control.bind(*this, o);
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            continue;
        if (d.tip)
            host::setToolTipText(w, QString::fromUtf8(d.tip));
        if (d.flags & Hidden)
            w->hide();
    }

    // The handlers.
    connect(cmdBackContent, &tlmControl::Click, this, [this] { cmdBackContent_Click(); });
    // cmdReset 0 resets the genre page and cmdReset 1 the univers page, matching the page numbers
    // of ResetAssistant.
    connect(cmdHelp, &tlmControl::Click, this, [this] { cmdHelp_Click(); });
    // The counts 2 and 3 match the number of cmdReset and cmdChoixAssist rows in the design table.
    for (int i = 0; i < 2; ++i)
        connect(cmdReset[i], &tlmControl::Click, this, [this, i] { cmdReset_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(cmdChoixAssist[i], &tlmControl::Click, this,
                [this, i] { cmdChoixAssist_Click(i); });
    // Connects each button of a group to handler with the button's position in the group, so
    // handler(i) sees the same index the design table gave the button.
    auto wire = [this](const QVector<tlmSimpleButton*>& group, void (frmBiblio::*handler)(int)) {
        for (int i = 0; i < group.size(); ++i)
            connect(group[i], &tlmControl::Click, this,
                    [this, handler, i] { (this->*handler)(i); });
    };
    wire(chkGenre, &frmBiblio::chkGenre_Click);
    wire(chkAction, &frmBiblio::chkAction_Click);
    wire(chkMonde, &frmBiblio::chkMonde_Click);
    wire(chkTonalite, &frmBiblio::chkTonalite_Click);
    wire(chkUnivers, &frmBiblio::chkUnivers_Click);
    connect(cmdAffiner, &tlmControl::Click, this, [this] { cmdAffiner_Click(); });

    // The close button closed the window already (the close is refused and hides it).
    connect(&titleBar, &tlmTitleBar::Click, this, [this](int button) {
        // Title-bar button 1 hides the window rather than closing it.
        if (button == 1)
            hideForm();
    });
    // The title bar's resize keeps the window's position and applies the new size.
    connect(&titleBar, &tlmTitleBar::Resize, this,
            [this](int w, int h) { setGeometry(x(), y(), w, h); });
}

// ---- load, unload, keys ----

void frmBiblio::onLoad() {
    // Twips per pixel are read at each load, before any scaling.
    m_TwipsPerPixelX = host::twipsPerPixelX();
    m_TwipsPerPixelY = host::twipsPerPixelY();
    // The installed source wins; without it the content base's assistant is used, and with neither
    // the load fails through host::raiseNoObject.
    if (const AssistantSource& source = assistantSource())
        m_assistant = source();
    else if (g_ContentBase)
        m_assistant = g_ContentBase->GetLibraryAssistant();
    else
        host::raiseNoObject();
    // The window is first set to its design size and then scaled, so the scaling starts from the
    // same size at each load.
    resize(kDesignWidth, kDesignHeight);
    ScaleFormForDpi(this, true);

    host::ignoringErrors([this] { ApplyToolTips(this); });
    // Close and roll-up buttons; rolled up, the page's title picture stays in view.
    titleBar.setAutosize(true);
    titleBar.SubClass(this);
    titleBar.setSizeX(width());
    titleBar.setSizeY(height());
    // The minimum width is the width after scaling, so the window cannot be made narrower than its
    // design.
    titleBar.setSizeXMin(titleBar.SizeX());
    // Rolled up, the window keeps the page's title picture plus kRolledExtra: a 54-pixel title
    // gives a minimum height of 54 + 33 = 87.
    titleBar.setSizeYMin(imgTitre[0]->height() + kRolledExtra);
    titleBar.setResIcon(host::resBitmap(kIconResource));

    dialoglook::setMainWindowOwner(this);
    // Key presses from an earlier session are dropped, so a release after reloading does not match
    // a stale press.
    m_keys.clear();
    layOut();
}

void frmBiblio::onUnload(bool& cancel) {
    // The unload is never refused; the assistant object is released, and onLoad takes a new one.
    Q_UNUSED(cancel);
    m_assistant.reset();
}

bool frmBiblio::formKeyDown(QKeyEvent* e) {
    // Only records the press, returning false, so that formKeyUp can check the release against it.
    m_keys.press(e);
    return false;
}

bool frmBiblio::formKeyUp(QKeyEvent* e) {
    // Enter and Space are the focused button's.
    return dialoglook::hideOnRelease(this, e, m_keys);
}

void frmBiblio::layOut() {
    // The client area follows the form's contents rect, so the design's positions are relative to
    // it.
    m_client->setGeometry(contentsRect());
}

void frmBiblio::resizeEvent(QResizeEvent* e) {
    host::Form::resizeEvent(e);
    layOut();
}

// ---- handlers ----

void frmBiblio::trapped(const std::function<void()>& body) {
    // The body runs under a PendingError, and what it caught is passed to HandleDataError
    // afterwards, so a failing handler reports its error rather than leaving the handler through
    // it.
    host::PendingError pending;
    pending.run(body);
    HandleDataError(pending.error(), nullptr, 0);
}

qint16 frmBiblio::criterionOf(outside::LibraryAssistant& a, const tlmSimpleButton* button) {
    // Captions are trimmed before lookup, so a caption such as "Errance " with a trailing blank
    // still finds "Errance".
    return a.CriterionIndex(button->Caption().trimmed());
}

void frmBiblio::handOver(const std::shared_ptr<outside::DocumentList>& list, qint32 origin) {
    // Without it the page and its count show only after the main window has taken the list.
    repaint();
    // Without a main window role nothing is handed over.
    if (PanelRole* main = m_role.get())
        main->SetDocList(list, kNoTitle, origin);
}

// Returns to the home page: both pages and their counts are hidden and the counts reset to "0",
// the home pictures and the three choices come back, and the button states are set back to 0.
void frmBiblio::cmdBackContent_Click() {
    trapped([this] {
        frmAssistant[0]->hide();
        frmAssistant[1]->hide();
        for (QLabel* count : lblDocCount) {
            count->setText(QStringLiteral("0"));
            count->hide();
        }
        cmdHelp->hide();
        cmdReset[1]->hide();
        imgTitre[0]->hide();
        imgTitre[1]->hide();
        imgLeftAssistant->show();
        imgTitreAssistant->show();
        for (int i = 0; i < 3; ++i) {
            lblTitre[i]->show();
            cmdChoixAssist[i]->show();
            cmdChoixAssist[i]->setState(0);
        }
        cmdBackContent->setState(0);
    });
}

void frmBiblio::cmdChoixAssist_Click(int index) {
    trapped([this, index] {
        // A local copy of the shared pointer keeps the assistant alive for the whole handler, even
        // if the window unloads and resets m_assistant.
        const std::shared_ptr<outside::LibraryAssistant> a = m_assistant;
        if (!a)
            return;
        // The discovery choice shows one work drawn at random and unloads the window instead of
        // opening a page.
        if (index == 2) {
            a->Restart(1);
            host::randomSource().reseed();
            a->SetCriterion(a->CriterionIndex(kDiscovery), true);
            const std::shared_ptr<outside::DocumentList> list = a->Results();
            const qint32 n = list ? list->Count() : 0;
            // The random value times the count gives the index: with next() at 0.5 and 80 works,
            // pick is 40.
            const auto pick = static_cast<qint32>(host::randomSource().next() * n);
            // No list is no work to pick, as an empty one.
            if (!list)
                outside::raise(outside::code::IndexOutOfRange,
                               QStringLiteral("Indice %1 hors de la liste (0 à -1)").arg(pick));
            // Hands the drawn work to the main window, then unloads, which releases the assistant
            // through onUnload.
            const std::shared_ptr<outside::Document> work = list->Item(pick);
            if (PanelRole* main = m_role.get())
                main->showDocument(work);
            unload();
            return;
        }
        if (index != 0 && index != 1)
            return;
        imgLeftAssistant->hide();
        imgTitreAssistant->hide();
        // Page 0 shows its title imgTitre[0] and page 1 imgTitre[1]; the other title is hidden.
        imgTitre[index]->show();
        imgTitre[1 - index]->hide();
        for (int k = 0; k < 3; ++k) {
            lblTitre[k]->hide();
            cmdChoixAssist[k]->hide();
        }
        // ResetAssistant hands a list to the main window, so the window may be gone afterwards;
        // the QPointer tells whether to go on.
        QPointer<frmBiblio> self(this);
        ResetAssistant(index);
        if (!self)
            return;
        frmAssistant[index]->show();
        imgFleche->hide();
        // The page sits kPageGap below its title picture: a title at y 0 and 54 pixels high puts
        // the page at y 72.
        frmAssistant[index]->move(frmAssistant[index]->x(),
                                  imgTitre[index]->y() + imgTitre[index]->height() + kPageGap);
        lblDocCount[index]->show();
        // Help is offered only on the univers page.
        cmdHelp->setVisible(index == 1);
        cmdHelp->setState(0);
        cmdReset[index]->show();
        cmdReset[index]->setState(0);
        cmdBackContent->setState(0);
    });
}

void frmBiblio::ResetAssistant(int page) {
    const std::shared_ptr<outside::LibraryAssistant> a = m_assistant;
    if (!a)
        return;
    // Page 0: all theme checks off and disabled, genres on offer again, both theme pairs emptied,
    // and the classics criterion applied to a restarted assistant.
    if (page == 0) {
        for (auto* group : {&chkAction, &chkMonde, &chkTonalite})
            for (tlmSimpleButton* b : *group) {
                b->setValue(false);
                b->setEnabled(false);
            }
        for (tlmSimpleButton* b : chkGenre) {
            b->setValue(false);
            b->setEnabled(true);
        }
        m_actionThemes = ThemePair();
        m_worldThemes = ThemePair();
        a->Restart(1);
        a->SetCriterion(a->CriterionIndex(kClassic), true);
        const std::shared_ptr<outside::DocumentList> list = a->Results();
        setCount(lblDocCount[0], list);
        // The classics' list is handed over, so the main window shows them before any genre is
        // chosen.
        handOver(list, domain::navmode::kLibrary);
    } else if (page == 1) {
        // Page 1: the history is emptied and the assistant restarted with 0, then drawUnivers
        // draws the first univers; the main window is handed no list.
        lblHistory->clear();
        for (tlmSimpleButton* b : chkUnivers) {
            b->setEnabled(false);
            b->setValue(false);
        }
        a->Restart(0);
        lblDocCount[1]->setText(QStringLiteral("0"));
        drawUnivers(*a);
        cmdAffiner->show();
        QPointer<frmBiblio> self(this);
        handOver(nullptr, 0);
        // imgFleche is hidden after the handover, only if the window survived it, since
        // drawUnivers may have shown it.
        if (self)
            imgFleche->hide();
    }
}

void frmBiblio::ApplyCriterion(qint16 criterion) {
    const std::shared_ptr<outside::LibraryAssistant> a = m_assistant;
    if (!a)
        return;
    // The criterion is applied first, so Results, the count and the enabling below all reflect it.
    a->SetCriterion(criterion, true);
    const std::shared_ptr<outside::DocumentList> list = a->Results();
    setCount(lblDocCount[0], list);
    QPointer<frmBiblio> self(this);
    handOver(list, domain::navmode::kLibrary);
    if (!self)
        return;
    // The genre buttons are not touched; buttons that are on keep their state.
    for (auto* group : {&chkAction, &chkMonde, &chkTonalite})
        for (tlmSimpleButton* b : *group)
            if (!b->Value())
                b->setEnabled(a->IsSelectable(criterionOf(*a, b)));
}

void frmBiblio::chkGenre_Click(int index) {
    trapped([this, index] {
        const std::shared_ptr<outside::LibraryAssistant> a = m_assistant;
        if (!a)
            return;
        // The genre is chosen once per reset.
        for (tlmSimpleButton* b : chkGenre)
            b->setEnabled(false);
        // Genres 0 and 1 lead to the worlds, the others to the actions; both frames share one
        // place, so the one shown hides the other.
        const bool worlds = index <= 1;
        QWidget* front = worlds ? frmMonde : frmAction;
        QWidget* back = worlds ? frmAction : frmMonde;
        front->show();
        front->raise();
        back->hide();
        for (tlmSimpleButton* b : worlds ? chkMonde : chkAction)
            b->setEnabled(true);
        for (tlmSimpleButton* b : chkTonalite)
            b->setEnabled(true);
        ApplyCriterion(criterionOf(*a, chkGenre[index]));
    });
}

void frmBiblio::themeClicked(QVector<tlmSimpleButton*>& group, ThemePair& pair, int index) {
    const std::shared_ptr<outside::LibraryAssistant> a = m_assistant;
    if (!a)
        return;
    // Keeps at most two themes on per group: pair.newest is the last one switched on and
    // pair.older the one before it.
    if (group[index]->Value()) {
        // A third theme drops the oldest one.
        if (pair.older != -1) {
            group[pair.older]->setValue(false);
            a->SetCriterion(criterionOf(*a, group[pair.older]), false);
        }
        pair.older = pair.newest;
        pair.newest = index;
    } else {
        // Switching off the newest moves the older one up: with older B and newest C, switching C
        // off leaves newest B and older -1; switching B off leaves newest C.
        if (pair.older != index)
            pair.newest = pair.older;
        pair.older = -1;
    }
    ApplyCriterion(criterionOf(*a, group[index]));
}

void frmBiblio::chkAction_Click(int index) {
    trapped([this, index] { themeClicked(chkAction, m_actionThemes, index); });
}

void frmBiblio::chkMonde_Click(int index) {
    trapped([this, index] { themeClicked(chkMonde, m_worldThemes, index); });
}

void frmBiblio::chkTonalite_Click(int index) {
    trapped([this, index] {
        const std::shared_ptr<outside::LibraryAssistant> a = m_assistant;
        if (!a)
            return;
        // Only one tonality stays on: every other tonality that is on is switched off and its
        // criterion cleared before the clicked one is applied.
        for (int k = 0; k < chkTonalite.size(); ++k)
            if (k != index && chkTonalite[k]->Value()) {
                chkTonalite[k]->setValue(false);
                a->SetCriterion(criterionOf(*a, chkTonalite[k]), false);
            }
        ApplyCriterion(criterionOf(*a, chkTonalite[index]));
    });
}

void frmBiblio::chkUnivers_Click(int index) {
    trapped([this, index] {
        const std::shared_ptr<outside::LibraryAssistant> a = m_assistant;
        if (!a)
            return;
        // Counts the univers buttons from the first up to the first hidden one, that is those
        // drawUnivers showed.
        int shown = 0;
        while (shown < chkUnivers.size() && !chkUnivers[shown]->isHidden())
            ++shown;
        std::shared_ptr<outside::DocumentList> list;
        tlmSimpleButton* button = chkUnivers[index];
        const bool switchedOn = button->Value();
        // The assistant's SetCriterion returns the list here; switching on clears every other
        // shown univers that is on, so at most one univers is chosen.
        if (!switchedOn) {
            list = a->SetCriterion(criterionOf(*a, button), false);
        } else {
            for (int k = 0; k < chkUnivers.size(); ++k)
                if (k != index && chkUnivers[k]->Value() && !chkUnivers[k]->isHidden()) {
                    chkUnivers[k]->setValue(false);
                    a->SetCriterion(criterionOf(*a, chkUnivers[k]), false);
                }
            list = a->SetCriterion(criterionOf(*a, button), true);
        }
        // A list with more than kMaxUniversWorks works counts as no list: the count shows "0",
        // refining is hidden and nothing is shown.
        if (list && list->Count() > kMaxUniversWorks)
            list = nullptr;
        if (!list) {
            lblDocCount[1]->setText(QStringLiteral("0"));
            cmdAffiner->hide();
        } else {
            lblDocCount[1]->setText(QString::number(list->Count()));
            // Refining is offered after switching a univers off, or when the list holds more than
            // 5 works and more than one univers was shown: 12 works with 3 univers shown offers
            // it, 4 works does not.
            cmdAffiner->setVisible(!switchedOn || (list->Count() > 5 && shown > 1));
        }
        handOver(list, domain::navmode::kLibrary);
    });
}

void frmBiblio::drawUnivers(outside::LibraryAssistant& a) {
    bool chosen = false;
    // Each chosen univers is appended to the history with " > ": history "Mer" and choice "Nuit"
    // give "Mer > Nuit"; this must come before the values are cleared below.
    for (tlmSimpleButton* b : chkUnivers)
        if (b->Value() && b->Enabled()) {
            const QString path = lblHistory->text();
            lblHistory->setText(path.isEmpty() ? b->Caption()
                                               : path + QStringLiteral(" > ") + b->Caption());
            chosen = true;
        }
    // The arrow before the history shows only when a univers was added to it.
    imgFleche->setVisible(chosen);
    // The chosen univers stays in the selection while the new ones are drawn.
    a.DrawUnivers(kUniversCount);
    // The first a.Count() buttons take the drawn titles and show enabled; the rest are disabled
    // and hidden; every button ends switched off.
    for (int k = 0; k < chkUnivers.size(); ++k) {
        tlmSimpleButton* b = chkUnivers[k];
        if (k < a.Count()) {
            b->setCaption(a.ItemTitle(k));
            b->show();
            b->setEnabled(true);
        } else {
            b->setEnabled(false);
            b->hide();
        }
        b->setValue(false);
    }
}

void frmBiblio::cmdAffiner_Click() {
    trapped([this] {
        const std::shared_ptr<outside::LibraryAssistant> a = m_assistant;
        // Refining draws new univers from the current choice, with the history extended first.
        if (a)
            drawUnivers(*a);
    });
}

void frmBiblio::cmdReset_Click(int index) {
    // The reset index is also the page number ResetAssistant expects.
    trapped([this, index] { ResetAssistant(index); });
}

void frmBiblio::cmdHelp_Click() {
    // The help call runs inside trapped, so a failure opening the page is reported through
    // HandleDataError.
    trapped([] { HtmlHelpPage(kHelpContext); });
}
