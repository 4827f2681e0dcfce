#include "docview/printdialogs.h"

#include "controls/tlmradio.h"
#include "controls/tlmsimplebutton.h"
#include "core/mainmodule.h"
#include "core/settings.h"
#include "core/ui/dialoglook.h"
#include "core/ui/frmmessage.h"
#include "core/ui/sideplace.h"
#include "docview/printexport.h"
#include "host/error.h"
#include "host/resources.h"
#include "host/services.h"
#include "host/units.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr host::ColorRef kText = 0x7D4123;
constexpr host::ColorRef kDisabled = 0xBEBEBE;
constexpr int kOptionHeight = 255;
constexpr int kButtonWidth = 885;
constexpr int kButtonHeight = 255;

// An option of a dialog, in twips from its frame's top-left corner; group is the index of
// its heading, whose text is the option's tag.
struct OptionPlace {
    PrintPart kind;
    const char* caption;
    int group;
    int left, top, width;
};

struct HeadingPlace {
    const char* text;
    int left, top;
};

// What the two dialogs differ in; places are twips from the client area's top-left corner.
struct Design {
    const char* name;
    const char* title;
    int width, height;
    int icon;
    QRect frame;
    std::span<const OptionPlace> options;
    std::span<const HeadingPlace> headings;
    QPoint action, cancel;
    // Chosen at loading: the first enabled one of these, failing them the first enabled one
    // on screen.
    std::span<const PrintPart> preferred;
};

// A dialog's options are an array indexed by the part each one gives.
size_t indexOf(PrintPart kind) {
    return size_t(kind);
}
PrintPart partAt(size_t index) {
    return PrintPart(qint32(index));
}

constexpr OptionPlace kPrintOptions[] = {
    {PrintPart::ResultList, "Mode liste", 0, 180, 210, 1455},
    {PrintPart::WholeText, "En totalité", 1, 180, 825, 1455},
    {PrintPart::Selection, "Sélection seulement", 1, 180, 1065, 2190},
    {PrintPart::Summary, "Sommaire", 1, 180, 1305, 1530},
    {PrintPart::Sources, "Sources", 1, 180, 1545, 1530},
    {PrintPart::SummaryArticleAndSources, "Sommaire, article et sources", 1, 180, 1785, 2670},
    {PrintPart::ShownMedium, "Média plein écran", 2, 180, 2325, 1770},
    {PrintPart::MediumAndText, "Média et légende", 2, 180, 2565, 1725},
    {PrintPart::ArchiveList, "Liste", 3, 180, 3180, 1455},
    {PrintPart::ArchiveTexts, "Texte(s)", 3, 180, 3420, 1455},
    {PrintPart::ArchiveMedia, "Média(s)", 3, 180, 3660, 1455},
    {PrintPart::ArchiveTextsAndMedia, "Texte(s) et média(s)", 3, 180, 3900, 2085},
};
constexpr HeadingPlace kPrintHeadings[] = {{"NAVIGATEUR EN COURS", 0, 0},
                                           {"TEXTE AFFICHÉ", -15, 615},
                                           {"MÉDIA AFFICHÉ", 0, 2130},
                                           {"MES ARCHIVES", 0, 2970}};
// The selection, else the whole text, else the media.
constexpr PrintPart kPrintPreferred[] = {PrintPart::Selection, PrintPart::WholeText,
                                         PrintPart::ShownMedium};

constexpr OptionPlace kExportOptions[] = {
    {PrintPart::ResultList, "liste de résultats", 0, 180, 225, 1785},
    {PrintPart::Selection, "sélection", 1, 195, 795, 1455},
    {PrintPart::WholeText, "totalité", 1, 195, 1035, 1455},
    {PrintPart::Sources, "sources", 1, 195, 1275, 1455},
    {PrintPart::ArchiveList, "liste", 2, 195, 1800, 1455},
    {PrintPart::ArchiveTexts, "texte", 2, 195, 2040, 1455},
};
constexpr HeadingPlace kExportHeadings[] = {
    {"NAVIGATEUR", 0, 0}, {"TEXTE AFFICHÉ", 0, 570}, {"MES ARCHIVES", 0, 1575}};
constexpr PrintPart kExportPreferred[] = {PrintPart::Selection, PrintPart::WholeText};

const Design kPrintDesign{"frmPrint",
                          "Impression",
                          3390,
                          4785,
                          2013,
                          QRect(210, 105, 2880, 4200),
                          kPrintOptions,
                          kPrintHeadings,
                          QPoint(660, 4395),
                          QPoint(1695, 4395),
                          kPrintPreferred};
const Design kExportDesign{"frmExport",
                           "Exportation",
                           3300,
                           3015,
                           2008,
                           QRect(225, 120, 2475, 2340),
                           kExportOptions,
                           kExportHeadings,
                           QPoint(615, 2610),
                           QPoint(1665, 2610),
                           kExportPreferred};

// The dialog's look and its option frame, options and headings, all options disabled
// until loading asks which ones have something to give.
QWidget* buildDialog(host::Form* dialog, const Design& d, std::span<tlmRadio*> options,
                     std::span<QLabel*> headings, const QString& arrayName) {
    dialog->setObjectName(QString::fromLatin1(d.name));
    dialog->setWindowTitle(QString::fromUtf8(d.title));
    dialoglook::initDialog(dialog);
    QWidget* frame = dialoglook::makeFrame(dialog, QStringLiteral("fraOptions"));
    const QFont headingFont = dialoglook::font("Arial", 9, true);
    for (size_t i = 0; i < d.headings.size(); ++i)
        headings[i] =
            dialoglook::makeHeading(frame, QStringLiteral("Lbl"), int(i),
                                    QString::fromUtf8(d.headings[i].text), headingFont, kText);
    dialoglook::OptionLook look;
    look.font = dialoglook::font("Arial", 9);
    look.colour = kText;
    look.disabledColour = kDisabled;
    look.marginH = 9;
    look.alignV = 2;
    for (const OptionPlace& o : d.options) {
        tlmRadio* r = dialoglook::makeOption(frame, arrayName, int(indexOf(o.kind)),
                                             QString::fromUtf8(o.caption),
                                             headings[size_t(o.group)]->text(), look);
        r->setEnabled(false);
        options[indexOf(o.kind)] = r;
    }
    return frame;
}

// The action and the cancelling buttons below the options, in Arial 8.25, connected to
// their clicks; the action button's tool tip is actionTip.
tlmSimpleButton* makeButtons(host::Form* dialog, const QString& name, const QString& caption,
                             const QString& actionTip, tlmSimpleButton*& cancel,
                             const std::function<void()>& actionClick,
                             const std::function<void()>& cancelClick) {
    const auto make = [dialog](const QString& n, const QString& c, dialoglook::ButtonRole role,
                               const std::function<void()>& click) {
        tlmSimpleButton* b = dialoglook::makeButton(dialog, n, c, role, kDisabled);
        b->setFont(dialoglook::font("Arial", 8.25));
        const QString where = dialog->objectName() + QLatin1Char('.') + n;
        QObject::connect(b, &tlmControl::Click, dialog,
                         [click, where] { host::guarded(click, where); });
        return b;
    };
    tlmSimpleButton* action = make(name, caption, dialoglook::ButtonRole::Accept, actionClick);
    host::setTag(action, actionTip);
    host::setToolTipText(action, actionTip);
    cancel = make(QStringLiteral("cmdCancel"), QStringLiteral("Annuler"),
                  dialoglook::ButtonRole::Cancel, cancelClick);
    return action;
}

// Each option enabled when the target can give it now. A choice that no longer applies is
// dropped; without a choice, the first enabled one of the design's preferred ones is chosen,
// else the first enabled one on screen, so that the action button always has something to
// act on. With nothing to give, the action button is disabled rather than usable in looks
// and silent in deed.
void offerOptions(std::span<tlmRadio* const> options, const Design& d, tlmSimpleButton* action,
                  PrintExportTarget* target) {
    for (size_t index = 0; index < options.size(); ++index)
        if (tlmRadio* r = options[index]) {
            r->setEnabled(target && target->IsPrintable(partAt(index)));
            if (!r->Enabled() && r->Value())
                r->setValue(false);
        }
    const auto chosen = [&] {
        for (tlmRadio* r : options)
            if (r && r->Value())
                return true;
        return false;
    };
    if (!chosen()) {
        std::vector<PrintPart> order(d.preferred.begin(), d.preferred.end());
        for (const OptionPlace& o : d.options)
            order.push_back(o.kind);
        for (PrintPart kind : order)
            if (options[indexOf(kind)]->Enabled()) {
                options[indexOf(kind)]->setValue(true);
                break;
            }
    }
    action->setEnabled(chosen());
}

// The loading steps: frame and places, the options the target can give, the preselection,
// the icon, tool tips and the place at the mouse.
void loadDialog(host::Form* dialog, tlmTitleBar& titleBar, const Design& d, QWidget* frame,
                std::span<tlmRadio* const> options, std::span<QLabel* const> headings,
                tlmSimpleButton* action, tlmSimpleButton* cancel, PrintExportTarget* target) {
    using host::twipsToPixelsX;
    using host::twipsToPixelsY;
    dialoglook::setUpFrame(dialog, titleBar, d.width, d.height);
    frame->setGeometry(dialoglook::clientRect(dialog, d.frame.x(), d.frame.y(), d.frame.width(),
                                              d.frame.height()));
    for (const OptionPlace& o : d.options)
        options[indexOf(o.kind)]->setGeometry(twipsToPixelsX(o.left), twipsToPixelsY(o.top),
                                              twipsToPixelsX(o.width),
                                              twipsToPixelsY(kOptionHeight));
    for (size_t i = 0; i < d.headings.size(); ++i) {
        headings[i]->adjustSize();
        headings[i]->move(twipsToPixelsX(d.headings[i].left), twipsToPixelsY(d.headings[i].top));
    }
    action->setGeometry(
        dialoglook::clientRect(dialog, d.action.x(), d.action.y(), kButtonWidth, kButtonHeight));
    cancel->setGeometry(
        dialoglook::clientRect(dialog, d.cancel.x(), d.cancel.y(), kButtonWidth, kButtonHeight));

    offerOptions(options, d, action, target);

    titleBar.setResIcon(host::resBitmap(d.icon));
    ApplyToolTips(dialog);
    sideplace::atCursor(dialog);
}

// The kind of the first selected option in array order; none when no option is.
std::optional<PrintPart> firstSelected(std::span<tlmRadio* const> options) {
    for (size_t index = 0; index < options.size(); ++index)
        if (options[index] && options[index]->Value())
            return partAt(index);
    return std::nullopt;
}

} // namespace

// ---- PrintExportDialog ----

PrintExportDialog::PrintExportDialog(QWidget* parent)
    : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {}

bool PrintExportDialog::stillOffered(PrintPart kind, const QString& caption,
                                     const QString& nothingDone) {
    PrintExportTarget* to = target();
    if (to && to->IsPrintable(kind))
        return true;
    // The window changed since the options were offered: what it shows now is not what the
    // option meant, and nothing goes out in its place.
    ShowMessage(QStringLiteral("« %1 » ne s'applique plus à ce qui est affiché : %2.")
                    .arg(caption, nothingDone));
    offerOptions();
    return false;
}

void PrintExportDialog::cmdCancel_Click() {
    unload();
}

bool PrintExportDialog::formKeyDown(QKeyEvent* e) {
    m_keys.press(e);
    return false;
}

bool PrintExportDialog::formKeyUp(QKeyEvent* e) {
    return dialoglook::answerKey(
        e, m_keys, focusWidget(),
        {.hide = {[this] { ctrlW(); }, {}},
         .cancel = {[this] { cmdCancel_Click(); }, [this] { return cmdCancel->Enabled(); }},
         .validate = {[this] { actionClick(); }, [this] { return actionButton()->Enabled(); }}});
}

void PrintExportDialog::paintEvent(QPaintEvent* e) {
    host::Form::paintEvent(e);
    QPainter p(this);
    dialoglook::paintOutline(p, contentsRect());
}

// ---- frmPrint ----

frmPrint::frmPrint(QWidget* parent) : PrintExportDialog(parent) {
    fraOptions = buildDialog(this, kPrintDesign, optPrint, Lbl, QStringLiteral("optPrint"));
    // The print button says nothing more than its caption.
    cmdPrint = makeButtons(
        this, QStringLiteral("cmdPrint"), QStringLiteral("Imprimer"), QString(), cmdCancel,
        [this] { cmdPrint_Click(); }, [this] { cmdCancel_Click(); });
}

frmPrint::~frmPrint() = default;

void frmPrint::Open(PrintExportTarget* target) {
    auto* dialog = new frmPrint;
    dialog->setTarget(target);
    dialog->showModal();
}

void frmPrint::onLoad() {
    loadDialog(this, titleBar, kPrintDesign, fraOptions, optPrint, Lbl, cmdPrint, cmdCancel,
               target());
}

void frmPrint::cmdPrint_Click() {
    if (const auto kind = firstSelected(optPrint))
        DoPrint(*kind);
}

void frmPrint::offerOptions() {
    ::offerOptions(optPrint, kPrintDesign, cmdPrint, target());
}

void frmPrint::DoPrint(PrintPart kind) {
    if (!stillOffered(kind, optPrint[indexOf(kind)]->Caption(),
                      QStringLiteral("rien n'a été imprimé")))
        return;
    PrintExportTarget* to = target();
    // What is printed names the PDF a file printing writes, and its file.
    host::appPrinter().setDocName(to ? to->ProposedName(kind) : QString());
    // A cancelled setup leaves the dialog as it was, its choice with it.
    if (!host::printSetup().setup(this, host::appPrinter()))
        return;
    // The next print to a file and the next export start where this one went.
    host::rememberOutputFolder(host::appPrinter().outputFileName());
    // Gone before the printing starts: the printing may take a while.
    unload();
    if (to)
        to->PrintExport(kind, QString());
}

// ---- frmExport ----

frmExport::frmExport(QWidget* parent) : PrintExportDialog(parent) {
    fraOptions = buildDialog(this, kExportDesign, optExport, Lbl, QStringLiteral("optExport"));
    cmdExport = makeButtons(
        this, QStringLiteral("cmdExport"), QStringLiteral("Exporter"),
        QStringLiteral("Exporter votre sélection"), cmdCancel, [this] { cmdExport_Click(); },
        [this] { cmdCancel_Click(); });
}

frmExport::~frmExport() = default;

frmExport* frmExport::instance() {
    return host::SingleForm<frmExport>::instance();
}

frmExport* frmExport::existing() {
    return host::SingleForm<frmExport>::existing();
}

void frmExport::Open(PrintExportTarget* target) {
    // A dialog hidden by Ctrl+W comes back at its place and with its choice, without loading
    // again, but offers what the window can give now: its content may have changed since.
    frmExport* dialog = instance();
    dialog->setTarget(target);
    if (dialog->isLoaded())
        dialog->offerOptions();
    dialog->showModal();
}

void frmExport::offerOptions() {
    ::offerOptions(optExport, kExportDesign, cmdExport, target());
}

void frmExport::onLoad() {
    loadDialog(this, titleBar, kExportDesign, fraOptions, optExport, Lbl, cmdExport, cmdCancel,
               target());
}

QString frmExport::GetSaveFile(PrintPart kind) {
    const bool list = kind == PrintPart::ResultList || kind == PrintPart::ArchiveList;
    const QString extension = list ? QStringLiteral("txt") : QStringLiteral("rtf");
    const QString name = target() ? host::fileNameOf(target()->ProposedName(kind)) : QString();
    // The save dialog asks before a file is replaced; the file itself is left to the export,
    // which replaces it only once the new one is complete. It starts where the last print to a
    // file or export went.
    const QString file = host::fileDialogs().saveFile(
        this, QStringLiteral("Enregistrer sous"),
        QDir(host::outputFolder())
            .filePath(name.isEmpty() ? QString() : name + QLatin1Char('.') + extension),
        list ? QStringLiteral("Fichiers Texte (*.txt);;Tous fichiers (*)")
             : QStringLiteral("Fichiers RTF (*.rtf);;Tous fichiers (*)"),
        extension);
    host::rememberOutputFolder(file);
    return file;
}

void frmExport::cmdExport_Click() {
    if (const auto kind = firstSelected(optExport))
        DoExport(*kind);
}

void frmExport::DoExport(PrintPart kind) {
    if (!stillOffered(kind, optExport[indexOf(kind)]->Caption(),
                      QStringLiteral("rien n'a été exporté")))
        return;
    PrintExportTarget* to = target();
    const QString file = GetSaveFile(kind);
    if (file.isEmpty())
        return;
    unload();
    if (to)
        to->PrintExport(kind, file);
}
