#include "panels/frmbiblio.h"

#include "controls/tlmsimplebutton.h"
#include "core/dpiscale.h"
#include "core/globals.h"
#include "core/mainwindowport.h"
#include "core/settings.h"
#include "core/ui/dialoglook.h"
#include "core/ui/errorhandler.h"
#include "core/ui/htmlhelp.h"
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
constexpr int kDesignHeight = 356;
// Rolled up: the page's title picture and the caption.
constexpr int kRolledExtra = 33;
// The pages' frames sit this far below their title picture.
constexpr int kPageGap = 18;

constexpr host::ColorRef kWindowBack = 0x7D4123;
constexpr host::ColorRef kBackContent = 0x7D5214;
constexpr host::ColorRef kWhite = 0xFFFFFF;
constexpr host::ColorRef kDisabled = 0xBEBEBE;
constexpr host::ColorRef kOver = 0x00A0FF;
constexpr host::ColorRef kDown = 0x00EAFF;
constexpr host::ColorRef kLilac = 0xC29484;
constexpr host::ColorRef kTitleText = 0xEFDED6;
constexpr host::ColorRef kSeparator = 0xD1A982;

const QString kClassic = QStringLiteral("Un classique");
const QString kDiscovery = QStringLiteral("À découvrir");

// Every list goes to the main window with an empty title.
const QString kNoTitle;

constexpr const char16_t* kGenres[] = {u"Autobiographie et essai", u"Poésie", u"Roman et récit",
                                       u"Théâtre"};
constexpr const char16_t* kActions[] = {u"Destin",    u"Érotisme",   u"Errance ", u"Mort",
                                        u"Rencontre", u"Séparation", u"Violence"};
constexpr const char16_t* kMondes[] = {u"Amour",       u"Beauté",    u"Bonheur",
                                       u"Désir",       u"Étrangeté", u"Humour",
                                       u"Imagination", u"Mémoire",   u"Ruse"};
constexpr const char16_t* kTonalites[] = {u"Angoisse",  u"Gaieté",    u"Ironie",
                                          u"Nostalgie", u"Optimisme", u"Passion",
                                          u"Rêverie",   u"Révolte",   u"Scepticisme"};
constexpr int kUniversWidths[] = {177, 176, 183, 175, 188, 181};

frmBiblio::AssistantSource& assistantSource() {
    static frmBiblio::AssistantSource source;
    return source;
}

QPixmap picture(int id) {
    return host::blackTransparent(host::resBitmap(id));
}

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

void setAllBacks(tlmSimpleButton* b, host::ColorRef back) {
    for (int slot = tlmSimpleButton::BackNormal; slot <= tlmSimpleButton::BackToggleDisabled;
         ++slot)
        b->setColor(tlmSimpleButton::ColorSlot(slot), back);
}

// A picture button: its pictures for the states normal, over and down from first on.
tlmSimpleButton* makePictureButton(QWidget* parent, const char* name, int index, int first,
                                   const QRect& place, host::ColorRef back) {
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

void setCount(QLabel* label, const std::shared_ptr<outside::DocumentList>& list) {
    label->setText(list ? QString::number(list->Count()) : QStringLiteral("0"));
}

} // namespace

frmBiblio::frmBiblio(QWidget* parent) : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmBiblio"));
    setWindowTitle(QStringLiteral("Assistant"));
    setKeyPreview(true);
    dialoglook::fillBackground(this, host::toQColor(kWindowBack));
    createControls();
}

frmBiblio::~frmBiblio() = default;

frmBiblio* frmBiblio::instance() {
    return host::SingleForm<frmBiblio>::instance();
}

frmBiblio* frmBiblio::existing() {
    return host::SingleForm<frmBiblio>::existing();
}

void frmBiblio::setAssistantSource(AssistantSource source) {
    assistantSource() = std::move(source);
}

void frmBiblio::showAssistant() {
    frmBiblio* f = instance();
    if (!f->isLoaded()) {
        f->load();
        dialoglook::centreOnOwner(f);
    }
    f->showForm();
    // Hidden, the window lost the activation and rolled up: asked for again, it comes
    // forward active, which unrolls it to the size the reader left it at.
    host::bringToFront(f);
    f->activateWindow();
}

// ---- controls ----

QWidget* frmBiblio::makeFrame(QWidget* parent, const char* name, const QRect& place) {
    auto* frame = new QWidget(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place);
    return frame;
}

tlmSimpleButton* frmBiblio::makeCheck(QWidget* parent, const char* name, int index,
                                      const QString& caption, const QRect& place) {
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
        const QPixmap off = picture(kPicCheckOff), on = picture(kPicCheckOn);
        b->setPicture(off);
        b->setPictureOver(off);
        b->setPictureDown(off);
        b->setPictureDisabled(picture(kPicCheckOffDisabled));
        b->setPictureToggle(on);
        b->setPictureToggleOver(on);
        b->setPictureToggleDown(on);
        b->setPictureToggleDisabled(picture(kPicCheckOnDisabled));
    });
    b->setCaption(caption);
    b->setGeometry(place);
    return b;
}

void frmBiblio::createControls() {
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("picClient"));
    QWidget* c = m_client;

    // Window level.
    imgLeft = makePicture(c, "imgLeft", -1, kPicSide, QRect(0, 54, 135, 277));
    imgTitreAssistant =
        makePicture(c, "imgTitreAssistant", -1, kPicTitleHome, QRect(0, 0, 481, 54));
    imgTitre[0] = makePicture(c, "imgTitre", 0, kPicTitleClassics, QRect(0, 0, 587, 54));
    imgTitre[1] = makePicture(c, "imgTitre", 1, kPicTitlePaths, QRect(0, 0, 427, 54));
    imgLeftAssistant =
        makePicture(c, "imgLeftAssistant", -1, kPicSideHome, QRect(122, 54, 32, 277));

    cmdBackContent =
        makePictureButton(c, "cmdBackContent", -1, kPicBack, QRect(12, 7, 64, 23), kBackContent);
    for (int slot = 0; slot < tlmSimpleButton::ColorSlotCount; ++slot)
        cmdBackContent->setColor(tlmSimpleButton::ColorSlot(slot), kBackContent);
    host::setToolTipText(cmdBackContent, QStringLiteral("Retour à l'accueil de l'assistant"));

    // The help button keeps the button's own colours.
    cmdHelp = new tlmSimpleButton(c);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setBorderSize(0);
    host::ignoringErrors([&] {
        cmdHelp->setPicture(picture(kPicHelp));
        cmdHelp->setPictureOver(picture(kPicHelp + 1));
        cmdHelp->setPictureDown(picture(kPicHelp + 2));
    });
    cmdHelp->setGeometry(432, 11, 20, 23);
    host::setToolTipText(cmdHelp, QStringLiteral("Aide"));

    const QFont small = dialoglook::font("MS Sans Serif", 8.25);
    auto makeReset = [&](QWidget* parent, int index, const QString& caption, const QRect& place,
                         host::ColorRef fore) {
        auto* b = new tlmSimpleButton(parent);
        b->setObjectName(QStringLiteral("cmdReset"));
        host::setControlIndex(b, index);
        b->setBorderSize(0);
        setAllBacks(b, kWindowBack);
        b->setFont(small);
        b->setCaption(caption);
        b->setCaptionAlignH(0);
        b->setForeColor(fore);
        b->setForeColorOver(kOver);
        b->setForeColorDown(kDown);
        b->setForeColorDisabled(kDisabled);
        b->setPictureAlignH(0);
        host::ignoringErrors([&] { b->setPicture(picture(kPicResetMark)); });
        b->setGeometry(place);
        return b;
    };
    cmdReset[1] = makeReset(c, 1, QStringLiteral("Réinitialiser l'assistant"),
                            QRect(435, 38, 127, 16), kLilac);
    cmdReset[1]->setCaptionPaddingLeft(17);

    static const int kChoiceTops[] = {81, 144, 239};
    static const int kChoiceWidths[] = {137, 203, 210};
    for (int i = 0; i < 3; ++i) {
        cmdChoixAssist[i] =
            makePictureButton(c, "cmdChoixAssist", i, kPicChoice + 3 * i,
                              QRect(153, kChoiceTops[i], kChoiceWidths[i], 20), kWindowBack);
        cmdChoixAssist[i]->setPicturePaddingLeft(15);
        cmdChoixAssist[i]->setPictureAlignH(0);
    }
    const QFont titleFont = dialoglook::font("Arial", 8.25, true);
    const QString texts[] = {
        QStringLiteral("L'Assistant bibliothécaire ne vous propose que des ouvrages de "
                       "référence. C'est ici le rayon des valeurs sûres."),
        QStringLiteral("Chaque œuvre est marquée par une atmosphère, un monde qui lui est "
                       "propre. Selon vos goûts, vos intérêts, votre humeur, l'Assistant "
                       "bibliothécaire vous suggère une série de parcours littéraires "
                       "toujours renouvelés."),
        QStringLiteral("Envie d'aventure ? Laissez l'Assistant choisir pour vous un titre "
                       "parmi une petite centaine d'œuvres hors des sentiers battus."),
    };
    const QRect titlePlaces[] = {QRect(193, 101, 381, 43), QRect(193, 164, 381, 67),
                                 QRect(193, 260, 381, 43)};
    for (int i = 0; i < 3; ++i) {
        lblTitre[i] = makeText(c, "lblTitre", i, texts[i], titleFont, kTitleText, titlePlaces[i]);
        lblTitre[i]->setWordWrap(true);
    }
    const QFont countFont = dialoglook::font("Arial", 9);
    lblDocCount[0] = makeText(c, "lblDocCount", 0, QStringLiteral("0"), countFont, kWhite,
                              QRect(549, 27, 42, 20));

    // Page 0.
    frmAssistant[0] = makeFrame(c, "frmAssistant", QRect(168, 0, 413, 248));
    host::setControlIndex(frmAssistant[0], 0);
    QWidget* p0 = frmAssistant[0];
    frmGenre = makeFrame(p0, "frmGenre", QRect(0, 0, 142, 132));
    makePicture(frmGenre, "imgGenre", -1, kPicHeadGenre, QRect(0, 0, 65, 12));
    static const int kGenreTops[] = {30, 53, 77, 101};
    for (int i = 0; i < 4; ++i)
        chkGenre << makeCheck(frmGenre, "chkGenre", i, QString::fromUtf16(kGenres[i]),
                              QRect(0, kGenreTops[i], 134, 18));
    host::setToolTipText(chkGenre[0], QString::fromUtf16(kGenres[0]));

    cmdReset[0] =
        makeReset(p0, 0, QStringLiteral("Changer de genre"), QRect(6, 151, 107, 22), kWhite);
    cmdReset[0]->setCaptionAlignV(0);
    cmdReset[0]->setCaptionPaddingLeft(18);
    cmdReset[0]->setCaptionPaddingTop(1);
    cmdReset[0]->setPicturePaddingLeft(3);

    frmMonde = makeFrame(p0, "frmMonde", QRect(145, 0, 151, 243));
    makePicture(frmMonde, "imgMonde", -1, kPicHeadMonde, QRect(0, 0, 131, 12));
    for (int k = 0; k < 9; ++k)
        chkMonde << makeCheck(frmMonde, "chkMonde", k, QString::fromUtf16(kMondes[k]),
                              QRect(0, 29 + 24 * k, 134, 18));
    frmAction = makeFrame(p0, "frmAction", QRect(145, 0, 151, 243));
    makePicture(frmAction, "imgAction", -1, kPicHeadAction, QRect(0, 0, 68, 12));
    for (int k = 0; k < 7; ++k)
        chkAction << makeCheck(frmAction, "chkAction", k, QString::fromUtf16(kActions[k]),
                               QRect(0, 29 + 24 * k, 134, 18));
    // Before any genre the action group is in front.
    frmMonde->hide();

    frmTonalite = makeFrame(p0, "frmTonalite", QRect(297, 0, 91, 244));
    makePicture(frmTonalite, "imgTonalite", -1, kPicHeadTonalite, QRect(0, 0, 79, 12));
    for (int k = 0; k < 9; ++k)
        chkTonalite << makeCheck(frmTonalite, "chkTonalite", k, QString::fromUtf16(kTonalites[k]),
                                 QRect(0, 29 + 24 * k, 134, 18));

    // Page 1.
    frmAssistant[1] = makeFrame(c, "frmAssistant", QRect(168, 0, 493, 263));
    host::setControlIndex(frmAssistant[1], 1);
    QWidget* p1 = frmAssistant[1];
    makePicture(p1, "imgUnivers", -1, kPicHeadUnivers, QRect(0, 0, 176, 13));
    frmUnivers = makeFrame(p1, "frmUnivers", QRect(12, 30, 184, 140));
    for (int k = 0; k < kUniversCount; ++k)
        chkUnivers << makeCheck(frmUnivers, "chkUnivers", k, QStringLiteral("Choix %1").arg(k + 1),
                                QRect(11, 24 * k, kUniversWidths[k], 18));
    lnSeparator = new host::LineShape(host::LineShape::Kind::Line, p1);
    lnSeparator->setObjectName(QStringLiteral("lnSeparator"));
    lnSeparator->setLine(197, 31, 197, 168);
    lnSeparator->setColor(kSeparator);
    imgCount = makePicture(p1, "imgCount", -1, kPicCountLabel, QRect(214, 94, 157, 15));
    lblDocCount[1] = makeText(p1, "lblDocCount", 1, QStringLiteral("0"), countFont, kWhite,
                              QRect(376, 95, 42, 20));
    cmdAffiner =
        makePictureButton(p1, "cmdAffiner", -1, kPicRefine, QRect(241, 219, 166, 20), kWindowBack);
    host::setToolTipText(cmdAffiner, QStringLiteral("Proposer de nouveaux univers"));
    imgFleche = makePicture(p1, "imgFleche", -1, kPicArrow, QRect(9, 180, 9, 7));
    lblHistory = makeText(p1, "lblHistory", -1, QString(), dialoglook::font("Arial", 8.25, true),
                          kLilac, QRect(27, 177, 382, 30));
    lblHistory->setWordWrap(true);

    // Hidden at load: the home shows no page.
    cmdHelp->hide();
    cmdReset[1]->hide();
    for (int i = 0; i < 2; ++i) {
        lblDocCount[i]->hide();
        imgTitre[i]->hide();
        frmAssistant[i]->hide();
    }
    cmdAffiner->hide();

    // The handlers.
    connect(cmdBackContent, &tlmControl::Click, this, [this] { cmdBackContent_Click(); });
    connect(cmdHelp, &tlmControl::Click, this, [this] { cmdHelp_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(cmdReset[i], &tlmControl::Click, this, [this, i] { cmdReset_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(cmdChoixAssist[i], &tlmControl::Click, this,
                [this, i] { cmdChoixAssist_Click(i); });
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
        if (button == 1)
            hideForm();
    });
    connect(&titleBar, &tlmTitleBar::Resize, this,
            [this](int w, int h) { setGeometry(x(), y(), w, h); });
}

// ---- load, unload, keys ----

void frmBiblio::onLoad() {
    m_TwipsPerPixelX = host::twipsPerPixelX();
    m_TwipsPerPixelY = host::twipsPerPixelY();
    if (const AssistantSource& source = assistantSource())
        m_assistant = source();
    else if (g_ContentBase)
        m_assistant = g_ContentBase->GetLibraryAssistant();
    else
        host::raiseNoObject();
    resize(kDesignWidth, kDesignHeight);
    ScaleFormForDpi(this, true);

    host::ignoringErrors([this] { ApplyToolTips(this); });
    // Close and roll-up buttons; rolled up, the page's title picture stays in view.
    titleBar.setAutosize(true);
    titleBar.SubClass(this);
    titleBar.setSizeX(width());
    titleBar.setSizeY(height());
    titleBar.setSizeXMin(titleBar.SizeX());
    titleBar.setSizeYMin(imgTitre[0]->height() + kRolledExtra);
    titleBar.setResIcon(host::resBitmap(kIconResource));

    dialoglook::setMainWindowOwner(this);
    m_keys.clear();
    layOut();
}

void frmBiblio::onQueryUnload(bool& cancel, host::UnloadMode mode) {
    // The reader's close only hides the window: its page and selection stay.
    if (mode != host::UnloadMode::ControlMenu)
        return;
    cancel = true;
    hideForm();
}

void frmBiblio::onUnload(bool& cancel) {
    Q_UNUSED(cancel);
    m_assistant.reset();
}

bool frmBiblio::formKeyDown(QKeyEvent* e) {
    m_keys.press(e);
    return false;
}

bool frmBiblio::formKeyUp(QKeyEvent* e) {
    // Enter and Space are the focused button's.
    return dialoglook::hideOnRelease(this, e, m_keys);
}

void frmBiblio::layOut() {
    m_client->setGeometry(contentsRect());
}

void frmBiblio::resizeEvent(QResizeEvent* e) {
    host::Form::resizeEvent(e);
    layOut();
}

// ---- handlers ----

void frmBiblio::trapped(const std::function<void()>& body) {
    host::PendingError pending;
    pending.run(body);
    HandleDataError(pending.error(), nullptr, 0);
}

qint16 frmBiblio::criterionOf(outside::LibraryAssistant& a, const tlmSimpleButton* button) {
    return a.CriterionIndex(button->Caption().trimmed());
}

void frmBiblio::handOver(const std::shared_ptr<outside::DocumentList>& list, qint32 origin) {
    host::appClock().doEvents();
    if (MainWindowPort* main = MainWindowPort::current())
        main->SetDoclist(list, kNoTitle, origin);
}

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
        const std::shared_ptr<outside::LibraryAssistant> a = m_assistant;
        if (!a)
            return;
        if (index == 2) {
            a->Restart(1);
            host::randomSource().reseed();
            a->SetCriterion(a->CriterionIndex(kDiscovery), true);
            const std::shared_ptr<outside::DocumentList> list = a->Results();
            const qint32 n = list ? list->Count() : 0;
            const auto pick = static_cast<qint32>(host::randomSource().next() * n);
            // No list is no work to pick, as an empty one.
            if (!list)
                outside::raise(outside::code::IndexOutOfRange,
                               QStringLiteral("Indice %1 hors de la liste (0 à -1)").arg(pick));
            const std::shared_ptr<outside::Document> work = list->Item(pick);
            if (MainWindowPort* main = MainWindowPort::current())
                main->setDocument(work);
            unload();
            return;
        }
        if (index != 0 && index != 1)
            return;
        imgLeftAssistant->hide();
        imgTitreAssistant->hide();
        imgTitre[index]->show();
        imgTitre[1 - index]->hide();
        for (int k = 0; k < 3; ++k) {
            lblTitre[k]->hide();
            cmdChoixAssist[k]->hide();
        }
        QPointer<frmBiblio> self(this);
        ResetAssistant(index);
        if (!self)
            return;
        frmAssistant[index]->show();
        imgFleche->hide();
        frmAssistant[index]->move(frmAssistant[index]->x(),
                                  imgTitre[index]->y() + imgTitre[index]->height() + kPageGap);
        lblDocCount[index]->show();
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
        handOver(list, kListOrigin);
    } else if (page == 1) {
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
        if (self)
            imgFleche->hide();
    }
}

void frmBiblio::ApplyCriterion(qint16 criterion) {
    const std::shared_ptr<outside::LibraryAssistant> a = m_assistant;
    if (!a)
        return;
    a->SetCriterion(criterion, true);
    const std::shared_ptr<outside::DocumentList> list = a->Results();
    setCount(lblDocCount[0], list);
    QPointer<frmBiblio> self(this);
    handOver(list, kListOrigin);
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
    if (group[index]->Value()) {
        // A third theme drops the oldest one.
        if (pair.older != -1) {
            group[pair.older]->setValue(false);
            a->SetCriterion(criterionOf(*a, group[pair.older]), false);
        }
        pair.older = pair.newest;
        pair.newest = index;
    } else {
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
        int shown = 0;
        while (shown < chkUnivers.size() && !chkUnivers[shown]->isHidden())
            ++shown;
        std::shared_ptr<outside::DocumentList> list;
        tlmSimpleButton* button = chkUnivers[index];
        const bool switchedOn = button->Value();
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
        if (list && list->Count() > kMaxUniversWorks)
            list = nullptr;
        if (!list) {
            lblDocCount[1]->setText(QStringLiteral("0"));
            cmdAffiner->hide();
        } else {
            lblDocCount[1]->setText(QString::number(list->Count()));
            cmdAffiner->setVisible(!switchedOn || (list->Count() > 5 && shown > 1));
        }
        handOver(list, kListOrigin);
    });
}

void frmBiblio::drawUnivers(outside::LibraryAssistant& a) {
    bool chosen = false;
    for (tlmSimpleButton* b : chkUnivers)
        if (b->Value() && b->Enabled()) {
            const QString path = lblHistory->text();
            lblHistory->setText(path.isEmpty() ? b->Caption()
                                               : path + QStringLiteral(" > ") + b->Caption());
            chosen = true;
        }
    imgFleche->setVisible(chosen);
    // The chosen univers stays in the selection while the new ones are drawn.
    a.DrawUnivers(kUniversCount);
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
        if (a)
            drawUnivers(*a);
    });
}

void frmBiblio::cmdReset_Click(int index) {
    trapped([this, index] { ResetAssistant(index); });
}

void frmBiblio::cmdHelp_Click() {
    trapped([] { HtmlHelpContext(kHelpContext); });
}
