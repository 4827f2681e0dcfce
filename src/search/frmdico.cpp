#include "search/frmdico.h"

#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "core/mainmodule.h"
#include "core/settings.h"
#include "core/ui/dialoglook.h"
#include "core/ui/errorhandler.h"
#include "core/ui/frmmessage.h"
#include "core/ui/sideplace.h"
#include "host/error.h"
#include "host/gdi.h"
#include "host/resources.h"
#include "outside/lexicon/lexicon.h"
#include "outside/library/contentbase.h"
#include "outside/library/settingsfile.h"
#include "outside/print/rtf.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <algorithm>

const QString frmDico::kInvalid = QStringLiteral("Attention ! cette expression est invalide");
const QString frmDico::kCannotLoad = QStringLiteral("Impossible de charger le dictionnaire");

namespace {

// The whole window at its design size, in pixels: also its smallest size.
constexpr int kDesignWidth = 406;
constexpr int kDesignHeight = 384;
// The line under the banner, in the client area.
constexpr int kRuleY = 80;
constexpr int kBannerWidth = 406;
constexpr int kBannerHeight = 79;
constexpr int kDefLeft = 1;
constexpr int kDefTop = 81;
constexpr int kWordLeft = 3;
constexpr int kButtonGap = 6;
constexpr int kWordGap = 4;

constexpr host::ColorRef kWindowBack = 0x583105;
constexpr host::ColorRef kDisabledBack = 0xBEBEBE;

// The longest word the lexicon is asked for before it is cut at a blank.
constexpr int kCutLength = 32;

// "Argument ou appel de procédure incorrect": a definition that holds nothing.
constexpr qint32 kErrInvalidCall = 5;

// Kept for the run, beside each other and outside the window object: a window made again
// after an unload must neither open the lexicon twice nor report its failure twice.
struct LexiconState {
    qint32 handle = 0;
    bool unusable = false;
};
LexiconState& lexiconState() {
    static LexiconState s;
    return s;
}

bool isStripped(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'"' || u == u'\u00AB' || u == u'\u00BB';
}

// Only U+0020 goes: a tab or a non-breaking space at an end belongs to what was selected.
QString trimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

struct FixedWord {
    const char16_t* word;
    const char16_t* text;
};
// The program's own name is no French word: the lexicon has nothing to say about it.
constexpr FixedWord kFixedWords[] = {
    {u"Talmora", u"Talmora : le nom de l'encyclopédie que vous consultez.\nCe nom propre n'a "
                 u"pas d'autre définition."},
    {u"CD-Talmora", u"CD-Talmora : l'encyclopédie en langue française que vous consultez."},
};

QString lexiconErrorDescription(qint32 code) {
    switch (code) {
    case outside::kLexiconBadHandle:
        return QStringLiteral("Le dictionnaire n'est pas ouvert.");
    case outside::kLexiconEmptyWord:
        return QStringLiteral("Le mot à définir est vide.");
    case outside::kLexiconUnreadable:
        return QStringLiteral("Le dictionnaire est illisible ou endommagé.");
    default:
        return QStringLiteral("Le dictionnaire a répondu par l'erreur %1.").arg(code);
    }
}

// The lexicon hands RTF over as text; the reader takes bytes. Text that is not RTF goes as
// UTF-8 (the reader's plain-text reading); RTF keeps every character above 127 as \uN?,
// so nothing becomes a code-page guess.
QByteArray definitionBytes(const QString& rtf) {
    if (!rtf.trimmed().startsWith(QLatin1String("{\\rtf")))
        return rtf.toUtf8();
    QByteArray out;
    out.reserve(rtf.size());
    for (QChar c : rtf) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            out += char(u);
        else
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
    }
    return out;
}

} // namespace

DicoWord cleanDicoWord(const QString& word) {
    qsizetype from = 0, to = word.size();
    while (from < to && isStripped(word[from]))
        ++from;
    while (to > from && isStripped(word[to - 1]))
        --to;
    QString w = word.mid(from, to - from);
    if (w.size() > 2 && (w[1] == u'\'' || w[1] == u'\u2019'))
        w.remove(0, 2);
    DicoWord out{w, w};
    if (w.size() > kCutLength) {
        // The text before the last blank among the first 32 characters; nothing when none.
        const qsizetype blank = w.left(kCutLength).lastIndexOf(u' ');
        out.lookup = blank > 0 ? w.left(blank) : QString();
    }
    return out;
}

// ---- the definition box ----

DicoDefinitionBox::DicoDefinitionBox(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setAcceptRichText(true);
    setUndoRedoEnabled(false);
}

void DicoDefinitionBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QTextEdit::mouseDoubleClickEvent(e);
    emit DblClick();
}

// ---- the window ----

frmDico::frmDico(QWidget* parent) : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmDico"));
    setWindowTitle(QStringLiteral("Dictionnaire"));
    dialoglook::initDialog(this);
    dialoglook::fillBackground(this, host::toQColor(kWindowBack));

    imgDico = new QLabel(this);
    imgDico->setObjectName(QStringLiteral("imgDico"));
    // Kept against the right edge: a narrower client area shows the picture's right part,
    // and nothing of it covers the frame.
    imgDico->setAlignment(Qt::AlignRight | Qt::AlignTop);

    txtMot = new QLineEdit(this);
    txtMot->setObjectName(QStringLiteral("txtMot"));
    txtMot->setFont(dialoglook::font("Verdana", 8.25));
    dialoglook::fillBackground(txtMot, Qt::white);
    txtMot->setFrame(false);

    cmdDefine = new tlmSimpleButton(this);
    cmdDefine->setObjectName(QStringLiteral("cmdDefine"));
    cmdDefine->setCaption(QStringLiteral("Définir"));
    cmdDefine->setFont(dialoglook::font("Verdana", 6.75));
    dialoglook::applyButtonLook(cmdDefine, dialoglook::ButtonRole::Accept, kDisabledBack);
    cmdDefine->setShadowColor(0xC8F0FF);
    cmdDefine->setShadowColorOver(0xC8F0FF);
    cmdDefine->setShadowColorDown(0x034D69);
    cmdDefine->setShadowColorDisabled(0xCCCCCC);
    host::setToolTipText(cmdDefine, QStringLiteral("Lance la recherche"));
    connect(cmdDefine, &tlmSimpleButton::Click, this, [this] { cmdDefine_Click(); });

    txtDef = new DicoDefinitionBox(this);
    txtDef->setObjectName(QStringLiteral("txtDef"));
    // The window's dark base must not reach the definition: black text on white.
    dialoglook::fillBackground(txtDef, Qt::white);
    QPalette defPalette = txtDef->palette();
    defPalette.setColor(QPalette::Text, Qt::black);
    txtDef->setPalette(defPalette);
    connect(txtDef, &DicoDefinitionBox::DblClick, this, [this] { txtDef_DblClick(); });

    imgDico->setGeometry(0, 0, kBannerWidth, kBannerHeight);
    txtMot->setGeometry(kWordLeft, 56, 168, 21);
    cmdDefine->setGeometry(173, 56, 52, 20);
    txtDef->setGeometry(kDefLeft, kDefTop, 355, 139);
    setTabOrder(txtMot, cmdDefine);
    setTabOrder(cmdDefine, txtDef);
}

frmDico::~frmDico() = default;

frmDico* frmDico::instance() {
    frmDico* f = host::SingleForm<frmDico>::instance();
    if (!f->isLoaded()) {
        // Loaded first, then the lexicon opened: once for the run.
        f->load();
        if (!lexiconState().unusable && lexiconState().handle == 0)
            f->openLexicon();
    }
    return f;
}

frmDico* frmDico::existing() {
    return host::SingleForm<frmDico>::existing();
}

qint32 frmDico::LexiconHandle() {
    return lexiconState().handle;
}

bool frmDico::LexiconUnusable() {
    return lexiconState().unusable;
}

void frmDico::ForgetLexicon() {
    LexiconState& s = lexiconState();
    if (s.handle >= 1)
        host::ignoringErrors([&] { outside::lexicon().fini(s.handle); });
    s = LexiconState();
}

QString frmDico::FixedWordText(const QString& word) {
    for (const FixedWord& f : kFixedWords)
        if (word == QStringView(f.word))
            return QString::fromUtf16(f.text);
    return QString();
}

void frmDico::onLoad() {
    host::ignoringErrors([this] { ApplyToolTips(this); });
    host::ignoringErrors([this] { imgDico->setPixmap(host::resBitmap(kBannerResource)); });
    // A sizable window: the frame is set before the title bar hooks it.
    tlmTitleBar::setThickFrame(this, true);
    titleBar.setAutosize(false);
    titleBar.SubClass(this);
    titleBar.setSizeX(kDesignWidth);
    titleBar.setSizeY(kDesignHeight);
    titleBar.setResIcon(host::resBitmap(kIconResource));
    resize(kDesignWidth, kDesignHeight);
    host::ignoringErrors([this] { sideplace::atCursor(this); });
    dialoglook::setMainWindowOwner(this);
    m_keys.clear();
    layOut();
}

void frmDico::openLexicon() {
    LexiconState& s = lexiconState();
    host::Error failure;
    {
        host::WaitCursor wait;
        try {
            if (!g_ContentBase)
                host::raiseNoObject();
            // The setting ends with its separator: the names are appended as they are. A
            // relative folder is the program's, whatever the working folder is.
            QString folder =
                g_ContentBase->GetSetting(outside::kMachineRoot, QStringLiteral("Index"));
            if (QDir::isRelativePath(folder))
                folder = QCoreApplication::applicationDirPath() + u'/' + folder;
            s.handle = outside::lexicon().init(outside::kLexiconFixed,
                                               folder + QLatin1String(outside::kLexiconDicName),
                                               folder + QLatin1String(outside::kLexiconRefName));
        } catch (const host::Error& e) {
            failure = e;
        }
    }
    if (failure.isSet()) {
        s.handle = 0;
        s.unusable = true;
        HandleDataError(failure, nullptr, 0);
        unload();
        return;
    }
    if (s.handle < 0) {
        s.unusable = true;
        ShowMessage(kCannotLoad);
    }
}

void frmDico::Define(const QString& expr) {
    txtMot->setText(trimBlanks(expr));
    txtDef->clear();
    if (!txtMot->text().isEmpty())
        Lookup(txtMot->text());
    if (isUnloading() || isVisible())
        return;
    sideplace::atCursor(this);
    if (lexiconState().unusable)
        unload();
    else
        showModal();
}

void frmDico::ShowWithoutWord() {
    if (lexiconState().unusable) {
        unload();
        return;
    }
    showModal();
}

void frmDico::showPlainDefinition(const QString& text) {
    txtDef->setPlainText(text);
}

void frmDico::Lookup(const QString& word) {
    LexiconState& s = lexiconState();
    if (s.unusable) {
        unload();
        return;
    }
    const DicoWord cleaned = cleanDicoWord(word);
    if (cleaned.lookup.isEmpty()) {
        showPlainDefinition(kInvalid);
        return;
    }
    const QString fixed = FixedWordText(cleaned.whole);
    if (!fixed.isEmpty()) {
        showPlainDefinition(fixed);
        return;
    }
    host::PendingError pending;
    pending.run([&] {
        const qint16 result =
            outside::lexicon().demande(cleaned.lookup, 0, m_lemma, outside::kLexiconLemmaMax,
                                       m_definition, outside::kLexiconDefinitionMax, s.handle);
        if (result != outside::kLexiconOk)
            throw host::Error(result, lexiconErrorDescription(result));
        // What stands before the first NUL, less the padding character the lexicon puts
        // before it; a NUL first (or none) leaves nothing to show.
        const qsizetype nul = m_definition.indexOf(QChar(0));
        if (nul <= 0)
            throw host::Error(kErrInvalidCall,
                              QStringLiteral("Argument ou appel de procédure incorrect"));
        outside::readRtf(definitionBytes(m_definition.left(nul - 1)), *txtDef->document());
    });
    if (pending.isSet())
        HandleDataError(pending.error(), nullptr, 0);
}

void frmDico::cmdDefine_Click() {
    const QString word = trimBlanks(txtMot->text());
    if (!word.isEmpty())
        Lookup(word);
}

void frmDico::txtDef_DblClick() {
    const QString selected = txtDef->textCursor().selectedText();
    if (!selected.isEmpty())
        Define(selected);
}

void frmDico::focusWord() {
    host::ignoringErrors([this] {
        txtMot->setFocus();
        txtMot->selectAll();
    });
}

void frmDico::onQueryUnload(bool& cancel, host::UnloadMode mode) {
    // The reader's close empties the window and hides it; it stays for the next word.
    if (mode != host::UnloadMode::ControlMenu)
        return;
    cancel = true;
    txtDef->clear();
    txtMot->clear();
    hideForm();
}

void frmDico::onUnload(bool& cancel) {
    Q_UNUSED(cancel);
    LexiconState& s = lexiconState();
    if (s.handle >= 1)
        host::ignoringErrors([&] { outside::lexicon().fini(s.handle); });
    s.handle = 0;
}

bool frmDico::formKeyDown(QKeyEvent* e) {
    m_keys.press(e);
    return false;
}

bool frmDico::formKeyUp(QKeyEvent* e) {
    // Ctrl+W and Esc hide: both texts stay for the next opening.
    const dialoglook::KeyAnswer hide{[this] { hideForm(); }, {}};
    const auto define = [this] {
        cmdDefine_Click();
        if (isVisible())
            focusWord();
    };
    return dialoglook::answerKey(e, m_keys, focusWidget(),
                                 {.hide = hide,
                                  .cancel = hide,
                                  .validate = {define, [this] { return cmdDefine->isEnabled(); }}});
}

void frmDico::layOut() {
    const QRect c = contentsRect();
    const QPoint o = c.topLeft();
    const int SW = c.width(), SH = c.height();
    txtDef->setGeometry(o.x() + kDefLeft, o.y() + kDefTop, std::max(0, SW - 2 * kDefLeft),
                        std::max(0, SH - kDefTop - kDefLeft));
    cmdDefine->move(o.x() + SW - cmdDefine->width() - kButtonGap, cmdDefine->y());
    txtMot->resize(std::max(0, cmdDefine->x() - o.x() - kWordLeft - kWordGap), txtMot->height());
    txtMot->move(o.x() + kWordLeft, o.y() + 56);
    cmdDefine->move(cmdDefine->x(), o.y() + 56);
    const int bannerLeft = SW - kBannerWidth;
    imgDico->setGeometry(o.x() + std::max(0, bannerLeft), o.y(), std::min(kBannerWidth, SW),
                         kBannerHeight);
    update();
}

void frmDico::paintEvent(QPaintEvent* e) {
    host::Form::paintEvent(e);
    QPainter p(this);
    const QRect c = contentsRect();
    dialoglook::paintOutline(p, c);
    host::gdiLine(p, c.left(), c.top() + kRuleY, c.left() + c.width(), c.top() + kRuleY,
                  host::toQColor(dialoglook::kOutline));
}

void frmDico::resizeEvent(QResizeEvent* e) {
    host::Form::resizeEvent(e);
    if (isLoaded() && !isMinimized())
        layOut();
}

void frmDico::showEvent(QShowEvent* e) {
    host::Form::showEvent(e);
    focusWord();
}

void frmDico::onActivate() {
    focusWord();
}
